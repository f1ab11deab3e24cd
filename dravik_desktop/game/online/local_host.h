#pragma once
// The friends match's host: the whole round server runs inside this client on
// a worker thread of its own (host_channel.h), and this is the interface
// thread's handle on it. It empties the match's data folder, starts the worker,
// waits for it to listen, lists this machine's addresses for the friends, keeps
// the display awake while the match runs and stops the worker again. At most
// one match runs; it outlives the screens that show it.

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtNetwork/QHostAddress>

#include <functional>
#include <memory>
#include <optional>

#include "game/online/host_channel.h"

namespace dravik {

inline constexpr const char* kHostTooSlowText = "تأخر تشغيل المباراة";

class LocalHost : public std::enable_shared_from_this<LocalHost> {
 public:
  static constexpr int kStartLimitMs = 60'000;
  static constexpr int kStopLimitMs = 8'000;

  /// Where a match keeps and reads its files and how its worker starts; tests install their own.
  struct Setup {
    QString appData;  // the match's folder is this + "/friends_match"
    QString assets;   // holds geo/world.json and data/events.json
    int firstPort = 8080;
    /// Starts the worker; none: the round server's own.
    std::function<std::unique_ptr<HostWorker>(HostStart)> startWorker;
    /// The machine's interface addresses, none when they cannot be listed; none: the system's.
    std::function<std::optional<QList<QHostAddress>>()> interfaces;

    /// The user's application data folder, the program's assets and port 8080.
    static Setup fromBuild();
    /// The installed setup, else the build's.
    static const Setup& current();
    /// Installs a setup (nullptr puts the build's back). The caller keeps ownership.
    static void install(const Setup* setup);
  };

  /// Starts a match of `matchMinutes` real minutes with game days of `daySeconds` real seconds,
  /// after stopping one that runs. Fails with an OnlineException holding the worker's text or
  /// "تأخر تشغيل المباراة".
  static QFuture<std::shared_ptr<LocalHost>> start(double matchMinutes, double daySeconds);
  /// The running match, or none.
  static std::shared_ptr<LocalHost> current();
  /// The running match, or nullptr.
  static LocalHost* running() { return current().get(); }
  /// The machine's IPv4 addresses friends can reach, home networks first (see rank); loopback and
  /// link-local ones left out; empty when the interfaces cannot be listed.
  static QStringList addresses();
  /// 0 for "192.168.", 1 for "10.", 2 for "172.", 3 for every other address.
  static int rank(const QString& address);

  /// Sends "stop", waits at most 8 s for "stopped", ends the worker and lets the display sleep.
  QFuture<void> stop();
  int port() const { return port_; }
  /// "127.0.0.1:" + the port: the host player's own client joins through it.
  QString localAddress() const;
  /// The match's data folder of the setup now installed.
  static QString dataFolder();

  ~LocalHost();
  LocalHost(const LocalHost&) = delete;
  LocalHost& operator=(const LocalHost&) = delete;

 private:
  struct Starting;
  struct Stopping;
  LocalHost(int port, std::shared_ptr<HostChannel> replies, std::shared_ptr<HostChannel> commands,
            std::unique_ptr<HostWorker> worker);

  int port_;
  std::shared_ptr<HostChannel> replies_;
  std::shared_ptr<HostChannel> commands_;
  std::unique_ptr<HostWorker> worker_;
  bool stopping_ = false;
};

/// Ends a worker on a pool thread: its end may wait for a server that does not answer.
void endWorkerAside(std::unique_ptr<HostWorker> worker);

}  // namespace dravik
