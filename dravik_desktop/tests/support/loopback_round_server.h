#pragma once
// A stand-in for a round server's "/ws" on 127.0.0.1 with a port the system
// picks: it records every connection and every text message the client sends,
// and the test answers by hand. Waits run the event loop, bounded.

#include <QCoreApplication>
#include <QHostAddress>
#include <QWebSocket>
#include <QWebSocketServer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "model/json_util.h"
#include "online/online_test_support.h"

namespace dravik::test {

class LoopbackRoundServer {
 public:
  struct Heard {
    int connection;  // from 0, in the order the connections came
    json::object message;
  };

  LoopbackRoundServer() : server_(QStringLiteral("round"), QWebSocketServer::NonSecureMode) { listen(0); }
  ~LoopbackRoundServer() {
    for (QWebSocket* s : clients_) s->disconnect();
  }

  /// Listens again (after `stop`) on the same port.
  bool listen(quint16 port) {
    if (!server_.listen(QHostAddress(QHostAddress::LocalHost), port)) return false;
    port_ = server_.serverPort();
    QObject::connect(&server_, &QWebSocketServer::newConnection, &server_, [this] {
      while (QWebSocket* s = server_.nextPendingConnection()) {
        const int index = static_cast<int>(clients_.size());
        clients_.push_back(s);
        s->setParent(&server_);
        s->setMaxAllowedIncomingMessageSize(std::size_t{64} << 20);
        QObject::connect(s, &QWebSocket::textMessageReceived, s, [this, index](const QString& text) {
          const json::value v = parseJson(text.toStdString());
          heard.push_back({index, v.is_object() ? v.get_object() : json::object{}});
          if (onText) onText(index, heard.back().message);
        });
        QObject::connect(s, &QWebSocket::disconnected, s, [this] { ++ended; });
        if (onConnection) onConnection(index);
      }
    });
    return true;
  }
  /// Stops listening; open connections stay.
  void stop() {
    server_.close();
    QObject::disconnect(&server_, &QWebSocketServer::newConnection, nullptr, nullptr);
  }

  QUrl url() const { return QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port_)); }
  quint16 port() const { return port_; }
  int connections() const { return static_cast<int>(clients_.size()); }
  QWebSocket* latest() const { return clients_.empty() ? nullptr : clients_.back(); }

  void sendText(const std::string& text) { latest()->sendTextMessage(QString::fromStdString(text)); }
  void send(const json::object& message) { sendText(json::serialize(message)); }
  void sendBinary(const std::string& bytes) {
    latest()->sendBinaryMessage(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  }
  /// Ends the latest connection without a closing handshake (what was sent goes out first).
  void cut() {
    latest()->flush();
    latest()->abort();
  }

  /// The messages of one op the client sent, oldest first.
  std::vector<Heard> ofOp(std::string_view op) const {
    std::vector<Heard> out;
    for (const Heard& h : heard)
      if (const json::value* o = h.message.if_contains("op"); o && o->is_string() && o->get_string() == op)
        out.push_back(h);
    return out;
  }
  bool waitForConnections(int n, int ms = 10000) {
    return waitUntil([&] { return connections() >= n; }, ms);
  }
  bool waitForOp(std::string_view op, std::size_t n, int ms = 10000) {
    return waitUntil([&] { return ofOp(op).size() >= n; }, ms);
  }

  std::vector<Heard> heard;
  int ended = 0;  // connections that have ended
  std::function<void(int)> onConnection;
  std::function<void(int, const json::object&)> onText;

 private:
  QWebSocketServer server_;
  std::vector<QWebSocket*> clients_;
  quint16 port_ = 0;
};

}  // namespace dravik::test
