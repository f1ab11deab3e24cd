#pragma once
// A stand-in HTTP server on 127.0.0.1 for the online client's tests: it
// records each request and answers it with bytes the test wrote, raw, so a
// test can send what no real server would (a wrong status line, a body cut
// short, no answer at all).

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <functional>
#include <vector>

namespace dravik::test {

struct SeenRequest {
  QByteArray method;
  QByteArray target;                     // path and query as sent
  QMap<QByteArray, QByteArray> headers;  // names in lower case
  QByteArray body;
};

/// An HTTP answer: status line, headers with the right length, and the body.
inline QByteArray httpAnswer(int status, const QByteArray& body,
                             const QByteArray& type = "application/json; charset=utf-8") {
  return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: " + type +
         "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

class FakeHttpServer : public QObject {
 public:
  /// What to write for a request; empty: hold the connection and write nothing.
  using Script = std::function<QByteArray(const SeenRequest&)>;

  explicit FakeHttpServer(Script script) : script_(std::move(script)) {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        auto* buffer = new QByteArray;
        QObject::connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
          *buffer += socket->readAll();
          take_(socket, *buffer);
        });
      }
    });
  }

  /// The same answer for every request.
  explicit FakeHttpServer(QByteArray answer)
      : FakeHttpServer([answer](const SeenRequest&) { return answer; }) {}

  int port() const { return server_.serverPort(); }
  QString address() const { return QStringLiteral("http://127.0.0.1:") + QString::number(port()); }
  const std::vector<SeenRequest>& requests() const { return requests_; }
  /// Writes more bytes on the latest connection (one held open by an empty answer).
  void write(const QByteArray& bytes) {
    if (last_) last_->write(bytes);
  }

 private:
  void take_(QTcpSocket* socket, QByteArray& buffer) {
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return;
    SeenRequest seen;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    seen.method = first.value(0);
    seen.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const qsizetype colon = lines[i].indexOf(':');
      if (colon > 0)
        seen.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
    }
    const qsizetype length = seen.headers.value("content-length", "0").toLongLong();
    if (buffer.size() < end + 4 + length) return;
    seen.body = buffer.mid(end + 4, length);
    buffer.clear();
    requests_.push_back(seen);
    last_ = socket;
    const QByteArray answer = script_(seen);
    if (answer.isEmpty()) return;
    socket->write(answer);
    socket->disconnectFromHost();
  }

  QTcpServer server_;
  Script script_;
  std::vector<SeenRequest> requests_;
  QPointer<QTcpSocket> last_;
};

}  // namespace dravik::test
