/*
 * Runs the start and the stop of a friends match as two objects that own themselves, Starting and
 * Stopping, each behind a future. Each holds a shared pointer to itself until its finish() and is
 * driven by the worker's messages or by a time limit. Arrivals on the reply channel are queued to
 * the interface thread, where read() drains them. A successful start puts its LocalHost in the one
 * slot of _running(); stop() empties that slot first and then asks the worker to end.
 */
#include "game/online/local_host.h"

#include <QCoreApplication>
#include <QFile>
#include <QPromise>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>
#include <QtNetwork/QNetworkInterface>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/qt_text.h"
#include "game/online/online_exception.h"
#include "game/services/asset_folder.h"
#include "game/services/screen_keeper.h"
#include "ui/ui_clock.h"

namespace dravik {
namespace {

constexpr const char* kStartFailedText = "تعذر تشغيل المباراة: ";

// Borrowed, not owned: an installed setup must stay alive until install() is called again. Null
// stands for the build's setup.
const LocalHost::Setup* gSetup = nullptr;

std::shared_ptr<LocalHost>& _running() {
  static std::shared_ptr<LocalHost> host;
  return host;
}

/// Runs `read` on the interface thread after each message that arrives on the channel.
void _readOnUiThread(HostChannel& channel, std::function<void()> read) {
  // The arrival callback only queues `read`, so the work happens on the application's thread and
  // never inside the sender's call. Without an application object the arrival is ignored.
  channel.setOnArrival([read = std::move(read)] {
    if (QCoreApplication* app = QCoreApplication::instance())
      QMetaObject::invokeMethod(app, read, Qt::QueuedConnection);
  });
}

/// Runs `step` on the held object after the current event, if it still exists: a timer's end must not
/// destroy that timer inside its own callback.
template <class T, class Step>
void _afterThisEvent(const std::shared_ptr<T>& held, Step step) {
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(
        app,
        [weak = std::weak_ptr<T>(held), step] {
          // The locked pointer holds the object for the whole step, so the step may drop the
          // object's hold on itself.
          if (auto s = weak.lock()) step(*s);
        },
        Qt::QueuedConnection);
}

/// Empties the match's folder: a link in its place is removed, never followed.
std::error_code _freshFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  // The link test comes first because exists() follows links: a link whose target is gone would
  // count as absent and stay in the way of create_directories.
  if (std::filesystem::is_symlink(folder, ec))
    std::filesystem::remove(folder, ec);
  else if (std::filesystem::exists(folder, ec))
    std::filesystem::remove_all(folder, ec);
  // A folder that was not there is no error at this point, as exists() clears the code when it
  // finds the path absent. What is left is a real failure to look or to remove.
  if (ec) return ec;
  std::filesystem::create_directories(folder, ec);
  return ec;
}

// None means the file could not be opened; an empty file gives an empty string instead.
std::optional<std::string> _readAsset(const QString& assets, const char* name) {
  QFile file(assets + QLatin1Char('/') + QLatin1String(name));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll().toStdString();
}

}  // namespace

// ---- setup -----------------------------------------------------------------------------------

LocalHost::Setup LocalHost::Setup::fromBuild() {
  Setup s;
  s.appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  s.assets = assetFolder();
  return s;
}

const LocalHost::Setup& LocalHost::Setup::current() {
  // The build's setup is worked out once, at the first call, even when an installed one is
  // returned.
  static const Setup build = fromBuild();
  return gSetup ? *gSetup : build;
}

void LocalHost::Setup::install(const Setup* setup) {
  gSetup = setup;
}

QString LocalHost::dataFolder() {
  return Setup::current().appData + QStringLiteral("/friends_match");
}

void endWorkerAside(std::unique_ptr<HostWorker> worker) {
  if (!worker) return;
  // The shared hold makes the task copyable. Its reset destroys the worker on the pool thread, so
  // a destructor that joins, as ServerWorker's does, does not block the caller.
  std::shared_ptr<HostWorker> held(std::move(worker));
  (void)QtConcurrent::run([held = std::move(held)]() mutable { held.reset(); });
}

// ---- starting --------------------------------------------------------------------------------

struct LocalHost::Starting {
  QPromise<std::shared_ptr<LocalHost>> promise;
  // Keeps the start alive while only weak pointers and its own timer refer to it; finish() breaks
  // the cycle.
  std::shared_ptr<Starting> self;
  std::shared_ptr<HostChannel> replies;
  std::unique_ptr<HostWorker> worker;
  std::unique_ptr<UiTimer> limit;
  bool done = false;

  void begin(double minutes, double daySeconds) {
    const Setup& setup = Setup::current();
    const QString folder = dataFolder();
    // A failure here or at the assets comes before the channel, the timer and the worker exist, so
    // fail() has to cope with each of them being null.
    if (const std::error_code ec = _freshFolder(std::filesystem::path(folder.toStdString())))
      return fail(qtext(kStartFailedText) + QString::fromStdString(ec.message()));
    const std::optional<std::string> atlas = _readAsset(setup.assets, "geo/world.json");
    const std::optional<std::string> events = _readAsset(setup.assets, "data/events.json");
    if (!atlas || !events) return fail(qtext(kStartFailedText) + QStringLiteral("ملفات العالم غير موجودة"));
    replies = std::make_shared<HostChannel>();
    _readOnUiThread(*replies, [weak = std::weak_ptr<Starting>(self)] {
      if (auto s = weak.lock()) s->read();
    });
    HostStart start{.replies = replies,
                    .atlas = *atlas,
                    .events = *events,
                    .dataDir = folder.toStdString(),
                    .assetsDir = setup.assets.toStdString(),
                    .daySeconds = daySeconds,
                    .matchMinutes = minutes,
                    .firstPort = setup.firstPort};
    limit = UiClock::current().createTimer();
    // The raw `this` is enough, since the timer belongs to this object. The failure is queued
    // because finish() destroys the timer.
    limit->onTimeout = [this] {
      _afterThisEvent(self, [](Starting& s) { s.fail(qtext(kHostTooSlowText)); });
    };
    limit->start(kStartLimitMs);
    // Arrivals are queued, so even a worker that answers at once is read after begin() has
    // returned, with `worker` already in place for read() to move on.
    worker = setup.startWorker ? setup.startWorker(std::move(start)) : startServerWorker(std::move(start));
  }

  void read() {
    while (!done) {
      // Drains everything waiting, so a queued call may find the channel already empty and simply
      // returns.
      std::optional<HostMessage> m = replies->tryReceive();
      if (!m) return;
      if (m->kind == HostMessage::Kind::error) return fail(QString::fromStdString(m->text));
      if (m->kind != HostMessage::Kind::ready) continue;
      finish();
      // The constructor is private, which rules out make_shared. Handing the pointer to a
      // shared_ptr also sets up the shared_from_this() that stop() relies on.
      std::shared_ptr<LocalHost> host(
          new LocalHost(m->port, replies, std::move(m->commands), std::move(worker)));
      // The slot is filled before the promise is finished, so whoever continues on the future
      // already finds the match through current().
      _running() = host;
      ScreenKeeper::current().keepOn(true);
      promise.addResult(host);
      promise.finish();
    }
  }

  void fail(const QString& text) {
    // The time limit and an error message can both end a start; the first one wins and the promise
    // is settled once.
    if (done) return;
    finish();
    if (replies) replies->close();
    endWorkerAside(std::move(worker));
    promise.setException(std::make_exception_ptr(OnlineException(text)));
    promise.finish();
  }

  // Every caller holds the start while it runs, so dropping its own hold here is safe.
  void finish() {
    done = true;
    limit.reset();
    self.reset();
  }
};

QFuture<std::shared_ptr<LocalHost>> LocalHost::start(double matchMinutes, double daySeconds) {
  auto s = std::make_shared<Starting>();
  s->self = s;
  s->promise.start();
  QFuture<std::shared_ptr<LocalHost>> future = s->promise.future();
  // begin() empties the data folder, so it waits for the old match's stop, which ends after
  // kStopLimitMs at the latest. Without a running match it runs at once, and the returned future
  // may already hold a failure.
  if (std::shared_ptr<LocalHost> running = current()) {
    (void)running->stop().then(QCoreApplication::instance(),
                               [s, matchMinutes, daySeconds] { s->begin(matchMinutes, daySeconds); });
  } else {
    s->begin(matchMinutes, daySeconds);
  }
  return future;
}

std::shared_ptr<LocalHost> LocalHost::current() {
  return _running();
}

// ---- running ---------------------------------------------------------------------------------

LocalHost::LocalHost(int port, std::shared_ptr<HostChannel> replies, std::shared_ptr<HostChannel> commands,
                     std::unique_ptr<HostWorker> worker)
    : port_(port), replies_(std::move(replies)), commands_(std::move(commands)), worker_(std::move(worker)) {}

LocalHost::~LocalHost() {
  // Only at the program's end does a running match go without stop(): end its worker here.
  if (replies_) replies_->close();
  // Closed before the worker goes: the server's loop ends on a closed command channel, and the
  // worker's destructor waits for that thread. After stop() the worker has been moved out and the
  // reset does nothing.
  if (commands_) commands_->close();
  worker_.reset();
}

QString LocalHost::localAddress() const {
  return QStringLiteral("127.0.0.1:") + QString::number(port_);
}

// One stop in progress. It holds the LocalHost, which has already left the slot, until the worker
// has answered or the limit has passed.
struct LocalHost::Stopping {
  QPromise<void> promise;
  std::shared_ptr<Stopping> self;
  std::shared_ptr<LocalHost> host;
  std::unique_ptr<UiTimer> limit;
  bool done = false;

  void read() {
    while (!done) {
      std::optional<HostMessage> m = host->replies_->tryReceive();
      if (!m) return;
      if (m->kind == HostMessage::Kind::stopped) return finish();
    }
  }

  // Every caller holds the stop while it runs, so dropping its own hold here is safe.
  void finish() {
    if (done) return;
    done = true;
    limit.reset();
    host->replies_->close();
    endWorkerAside(std::move(host->worker_));
    // Done before the promise is finished: a start waiting on this stop turns the display hold on
    // again, and that must come later.
    ScreenKeeper::current().keepOn(false);
    promise.finish();
    self.reset();
  }
};

QFuture<void> LocalHost::stop() {
  std::shared_ptr<LocalHost> keep = shared_from_this();
  // Only this match's own entry is cleared. `keep` holds the object, since the slot may have been
  // its last owner.
  if (_running() == keep) _running().reset();
  // A repeated call sends nothing and gets a future that is already finished, without waiting for
  // the first stop.
  if (stopping_) {
    QPromise<void> done;
    done.start();
    done.finish();
    return done.future();
  }
  stopping_ = true;
  auto s = std::make_shared<Stopping>();
  s->self = s;
  s->host = keep;
  s->promise.start();
  QFuture<void> future = s->promise.future();
  _readOnUiThread(*replies_, [weak = std::weak_ptr<Stopping>(s)] {
    if (auto held = weak.lock()) held->read();
  });
  s->limit = UiClock::current().createTimer();
  s->limit->onTimeout = [raw = s.get()] {
    _afterThisEvent(raw->self, [](Stopping& held) { held.finish(); });
  };
  s->limit->start(kStopLimitMs);
  if (commands_) commands_->send({.kind = HostMessage::Kind::stop});
  // A message that came before the callback was set would not be announced again, so the channel
  // is read once by hand. `s` keeps the object through a finish() in this call.
  s->read();
  return future;
}

// ---- addresses -------------------------------------------------------------------------------

int LocalHost::rank(const QString& address) {
  if (address.startsWith(QLatin1String("192.168."))) return 0;
  if (address.startsWith(QLatin1String("10."))) return 1;
  if (address.startsWith(QLatin1String("172."))) return 2;
  return 3;
}

QStringList LocalHost::addresses() {
  const Setup& setup = Setup::current();
  const std::optional<QList<QHostAddress>> listed =
      setup.interfaces ? setup.interfaces()
                       : std::optional<QList<QHostAddress>>(QNetworkInterface::allAddresses());
  QStringList out;
  if (!listed) return out;
  for (const QHostAddress& a : *listed) {
    if (a.protocol() != QAbstractSocket::IPv4Protocol || a.isLoopback() || a.isLinkLocal()) continue;
    const QString text = a.toString();
    if (!out.contains(text)) out.push_back(text);
  }
  // Stable, so addresses of equal rank keep the order in which they were listed: ranks 1, 0, 1
  // become 0, then the first 1, then the second.
  std::stable_sort(out.begin(), out.end(),
                   [](const QString& a, const QString& b) { return rank(a) < rank(b); });
  return out;
}

}  // namespace dravik
