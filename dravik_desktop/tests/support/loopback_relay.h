#pragma once
// A TCP relay on 127.0.0.1 in front of a local server: every connection is
// passed through byte for byte until the test cuts them all, as a dropped
// network would.

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <utility>
#include <vector>

namespace dravik::test {

class LoopbackRelay {
 public:
  explicit LoopbackRelay(quint16 target) : target_(target) {
    server_.listen(QHostAddress(QHostAddress::LocalHost), 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
      while (QTcpSocket* near = server_.nextPendingConnection()) {
        auto* far = new QTcpSocket(&server_);
        near->setParent(&server_);
        pairs_.emplace_back(near, far);
        ++accepted;
        QObject::connect(near, &QTcpSocket::readyRead, far, [near, far] {
          if (far->state() == QAbstractSocket::ConnectedState) far->write(near->readAll());
        });
        QObject::connect(far, &QTcpSocket::connected, near, [near, far] { far->write(near->readAll()); });
        QObject::connect(far, &QTcpSocket::readyRead, near, [near, far] { near->write(far->readAll()); });
        QObject::connect(near, &QTcpSocket::disconnected, far, [far] { far->disconnectFromHost(); });
        QObject::connect(far, &QTcpSocket::disconnected, near, [near] { near->disconnectFromHost(); });
        far->connectToHost(QHostAddress(QHostAddress::LocalHost), target_);
      }
    });
  }

  quint16 port() const { return server_.serverPort(); }
  /// Ends every connection passed so far, both sides at once.
  void cut() {
    for (auto& [near, far] : pairs_) {
      if (near) near->abort();
      if (far) far->abort();
    }
    pairs_.clear();
  }

  int accepted = 0;

 private:
  quint16 target_;
  QTcpServer server_;
  std::vector<std::pair<QPointer<QTcpSocket>, QPointer<QTcpSocket>>> pairs_;
};

}  // namespace dravik::test
