#pragma once
// The real dravik-server program as a child of the test: on 127.0.0.1, a port
// the system picks (read from its start line), a fresh data folder that may be
// seeded with files before the start, and an administration token of its own
// in its environment file. Stopped with SIGTERM. Every wait is bounded.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace dravik::test {

class RoundServerProcess {
 public:
  struct Options {
    /// Files put into the data folder before the start: name, content.
    std::vector<std::pair<QString, QByteArray>> files;
    /// Further program arguments.
    QStringList args;
    /// The assets folder; empty: the engine's small fixture world.
    QString assets;
  };

  /// An administration route's answer; status 0 when none came in time.
  struct Answer {
    int status = 0;
    QByteArray body;
  };

  /// Starts the program and waits (up to 90 s) for its start line.
  explicit RoundServerProcess(Options options = {});
  /// Stops a server that still runs.
  ~RoundServerProcess();
  RoundServerProcess(const RoundServerProcess&) = delete;
  RoundServerProcess& operator=(const RoundServerProcess&) = delete;

  /// False when the program exited or gave no start line in time.
  bool started() const { return port_ > 0; }
  int port() const { return port_; }
  /// "http://127.0.0.1:" + the port.
  QString address() const;
  QString dataDir() const;
  const QString& adminToken() const { return token_; }

  /// Calls an administration route with the token ("Bearer "); a body is sent as JSON.
  Answer admin(const QString& method, const QString& path, const QByteArray& body = {}) const;
  /// Writes a file into the data folder (read by the server at its start, or on each request for some).
  void writeFile(const QString& name, const QByteArray& content) const;

  /// SIGTERM, then a bounded wait: the exit code, none on a time-out (then killed) or a crash.
  std::optional<int> stop();
  /// What the program wrote to its standard output so far, line by line.
  QStringList lines() const;

 private:
  void read_() const;

  QTemporaryDir folder_;
  QString token_;
  std::unique_ptr<QProcess> process_;
  int port_ = 0;
  mutable QByteArray pending_;
  mutable QStringList lines_;
};

}  // namespace dravik::test
