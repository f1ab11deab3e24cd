#pragma once
// What the tests of the administrators' forum and the owner console share: the
// online road's window and stand-in server, a manual clock for the polls, a
// server that holds its answers until told, and every Qt message of the run
// kept, so a test can tell that the code never reached one.

#include <QTcpServer>
#include <QTcpSocket>

#include "features/online/admin_chat_screen.h"
#include "online/road_fixture.h"
#include "ui/snack_bar.h"

namespace dravik::test {

/// Answers nothing until `release`: then every request held so far gets the body.
class HeldServer {
 public:
  HeldServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(&server_);
        held_.push_back(socket);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
      }
    });
  }
  QString address() const {
    return QStringLiteral("http://127.0.0.1:") + QString::number(server_.serverPort());
  }
  std::size_t held() const { return held_.size(); }
  void release(const json::value& body) {
    for (QTcpSocket* s : held_)
      if (s) s->write(httpAnswer(200, QByteArray::fromStdString(json::serialize(body))));
    held_.clear();
  }

 private:
  QTcpServer server_;
  std::vector<QPointer<QTcpSocket>> held_;
};

/// Every message Qt was given while it lives.
class CapturedMessages {
 public:
  CapturedMessages() {
    lines().clear();
    previous_ = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { lines() << text; });
  }
  ~CapturedMessages() { qInstallMessageHandler(previous_); }
  static QStringList& lines() {
    static QStringList kept;
    return kept;
  }
  bool mention(const QString& secret) const {
    for (const QString& l : lines())
      if (l.contains(secret, Qt::CaseInsensitive)) return true;
    return false;
  }

 private:
  QtMessageHandler previous_ = nullptr;
};

/// The manual clock, made before the window and gone after it: the HTTP calls' time limits run on it too.
struct ManualClockFirst {
  ManualClock clock;
};

class OwnerScreensTest : protected ManualClockFirst, public OnlineRoadTest {
 protected:
  OwnerScreensTest() { forgetRefusedAdminCodes(); }
  ~OwnerScreensTest() override {
    // The pages' timers go before the clock does.
    if (SnackBar* s = currentSnackBar()) s->remove();
    if (currentToast()) currentToast()->remove();
    while (app.pages().pop()) {
    }
    runFrame();
    runDeferredDeletes();
    // The calls still under way end (their time limits are this clock's timers) before the clock goes.
    waitUntil([this] { return clock.pendingTimers() == 0; });
    runDeferredDeletes();
    prefs()->setAdminKey({});
    forgetRefusedAdminCodes();
  }

  static json::object post(const char* name, const char* text, bool admin = false) {
    json::object p{{"name", name}, {"text", text}};
    if (admin) {
      p["admin"] = true;
      p["dev"] = false;
    } else {
      p["player"] = true;
      p["flag"] = "ARV";
    }
    return p;
  }
  static json::object forum(const char* phase, json::array posts = {}) {
    return json::object{{"roundId", 3}, {"phase", phase}, {"posts", std::move(posts)}};
  }
  /// The body of a request as JSON.
  static json::object bodyOf(const SeenRequest& r) { return json::parse(r.body.toStdString()).as_object(); }

  CapturedMessages messages;
};

}  // namespace dravik::test
