/*
 * Seeds a temporary folder, launches the server binary on it and learns the port by scanning its
 * standard output. The constructor does all of this in order, and any early return leaves the port
 * at 0, which is how a failed start shows. Output passes through one line splitter that the start
 * wait, the stop and the line query share, so nothing read by one is lost to the others.
 * Administration calls use the port and token fixed at construction.
 */
#include "support/round_server_process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTimer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

namespace dravik::test {
namespace {

constexpr int kStartMs = 90000;
constexpr int kStopMs = 60000;
constexpr int kAdminMs = 10000;
const QByteArray kStartMark = "listening on 127.0.0.1:";

}  // namespace

RoundServerProcess::RoundServerProcess(Options options) {
  if (!folder_.isValid()) return;
  const QString data = dataDir();
  QDir().mkpath(data);
  for (const auto& [name, content] : options.files) writeFile(name, content);
  const quint64 a = QRandomGenerator::system()->generate64();
  const quint64 b = QRandomGenerator::system()->generate64();
  token_ = QString::number(a, 16) + QString::number(b, 16);
  // The inner block closes the file, and so flushes the token to disk, before the child starts and
  // is pointed at it.
  const QString envFile = folder_.filePath(QStringLiteral("dravik.env"));
  {
    QFile env(envFile);
    if (!env.open(QIODevice::WriteOnly)) return;
    env.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    env.write("DRAVIK_ADMIN_TOKEN=" + token_.toLatin1() + "\n");
  }
  const QString assets = options.assets.isEmpty() ? QStringLiteral(DRAVIK_FIXTURES_DIR) : options.assets;
  QStringList args{QStringLiteral("--data-dir"),   data,
                   QStringLiteral("--assets-dir"), assets,
                   QStringLiteral("--host"),       QStringLiteral("127.0.0.1"),
                   QStringLiteral("--port"),       QStringLiteral("0"),
                   QStringLiteral("--env-file"),   envFile};
  args << options.args;
  process_ = std::make_unique<QProcess>();
  // Only standard output stays readable here, so the start line must arrive there; standard error
  // goes straight to the test's own.
  process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // A token set in the test's own environment must not reach the child beside the one in the file.
  env.remove(QStringLiteral("DRAVIK_ADMIN_TOKEN"));
  process_->setProcessEnvironment(env);
  process_->start(QStringLiteral(DRAVIK_SERVER_BINARY), args);
  if (!process_->waitForStarted(kStartMs)) return;
  const QDeadlineTimer deadline(kStartMs);
  while (!deadline.hasExpired() && process_->state() == QProcess::Running) {
    process_->waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    read_();
    for (const QString& line : lines_) {
      const qsizetype at = line.indexOf(QString::fromLatin1(kStartMark));
      if (at < 0) continue;
      port_ = line.mid(at + kStartMark.size()).toInt();
      return;
    }
  }
}

RoundServerProcess::~RoundServerProcess() {
  if (process_ && process_->state() != QProcess::NotRunning) stop();
}

QString RoundServerProcess::address() const {
  return QStringLiteral("http://127.0.0.1:") + QString::number(port_);
}

QString RoundServerProcess::dataDir() const {
  return folder_.filePath(QStringLiteral("data"));
}

void RoundServerProcess::writeFile(const QString& name, const QByteArray& content) const {
  QFile file(QDir(dataDir()).filePath(name));
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(content);
}

RoundServerProcess::Answer RoundServerProcess::admin(const QString& method, const QString& path,
                                                     const QByteArray& body) const {
  QNetworkAccessManager manager;
  QNetworkRequest request(QUrl(address() + path));
  request.setRawHeader("authorization", "Bearer " + token_.toLatin1());
  if (!body.isEmpty())
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
  QNetworkReply* reply = body.isEmpty() ? manager.sendCustomRequest(request, method.toLatin1())
                                        : manager.sendCustomRequest(request, method.toLatin1(), body);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(kAdminMs, &loop, &QEventLoop::quit);
  // A reply that has already finished would never quit the loop, leaving only the timer to end it.
  if (!reply->isFinished()) loop.exec();
  Answer answer;
  if (reply->isFinished()) {
    // A request that fails without an HTTP response has no such attribute, so its status is 0 too,
    // like a time-out.
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
  } else {
    reply->abort();
  }
  delete reply;
  return answer;
}

std::optional<int> RoundServerProcess::stop() {
  // A server that exited by itself also gives none here, whatever its exit code.
  if (!process_ || process_->state() == QProcess::NotRunning) return std::nullopt;
  process_->terminate();
  if (!process_->waitForFinished(kStopMs)) {
    process_->kill();
    process_->waitForFinished(kStopMs);
    return std::nullopt;
  }
  read_();
  if (process_->exitStatus() != QProcess::NormalExit) return std::nullopt;
  return process_->exitCode();
}

QStringList RoundServerProcess::lines() const {
  read_();
  return lines_;
}

// Works from const callers because the buffers are mutable. With "ab\ncd" pending, "ab" becomes a
// line and "cd" waits for its newline, so a port number is never read half-arrived and no UTF-8
// character is cut.
void RoundServerProcess::read_() const {
  if (!process_) return;
  pending_ += process_->readAllStandardOutput();
  qsizetype nl;
  while ((nl = pending_.indexOf('\n')) >= 0) {
    lines_ << QString::fromUtf8(pending_.left(nl));
    pending_.remove(0, nl + 1);
  }
}

}  // namespace dravik::test
