/*
 * Turns each server call into one HTTP request whose outcome arrives as a QFuture: parsed JSON or
 * an OnlineException. The public methods build a path and a body and pass them through
 * sendRequest, or through secret_ where a key or recovery code travels, to request_, which starts
 * an ApiCall. That object runs the request under one time limit after another, sorts failures from
 * answers and parses the body; continuations then check the shape and pick out fields. Everything
 * runs on the calling thread's event loop, and calls share nothing but that thread's network
 * manager.
 */
#include "features/online/online_api.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPromise>
#include <QThread>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <boost/json.hpp>

#include <memory>

#include "core/qt_text.h"
#include "core/server_text.h"
#include "ui/ui_clock.h"

namespace dravik {
namespace {

// As it never returns, a check that calls it needs no else branch: the code after it can use the
// value, and _apiRound can end in its catch.
[[noreturn]] void _apiUnclear() {
  throw OnlineException(qtext(OnlineText::unclear));
}

// The reference points into `v` and lives no longer than it. Callers read it inside the
// continuation that holds the answer, or copy it.
const json::object& _apiObject(const json::value& v) {
  if (!v.is_object()) _apiUnclear();
  return v.get_object();
}

// Returns a copy, so the list outlives the answer it came from.
json::array _apiList(const json::value& v) {
  if (!v.is_array()) _apiUnclear();
  return v.get_array();
}

QString _apiText8(const json::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

/// A text the answer must hold.
QString _apiText(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  // A field of another kind fails like a missing one: a token sent as the number 5 ends the call
  // as unclear. An empty text passes.
  if (!v || !v->is_string()) _apiUnclear();
  return _apiText8(v->get_string());
}

/// A text the answer may leave out (absent or null); any other kind is a fault.
std::optional<QString> _apiMaybeText(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  if (!v || v->is_null()) return std::nullopt;
  if (!v->is_string()) _apiUnclear();
  return _apiText8(v->get_string());
}

RoundInfo _apiRound(const json::value& v) {
  _apiObject(v);
  // A standard exception from fromJson becomes the unclear-answer failure, so whoever waits on
  // round or join gets an OnlineException with a text to show.
  try {
    return RoundInfo::fromJson(v);
  } catch (const std::exception&) {
    _apiUnclear();
  }
}

json::string _apiJ(const QString& text) {
  return json::string(text.toStdString());
}

// Gives back a future that has already failed, so a call refused before sending reaches the caller
// the same way as one that failed on the network, not as a throw from the call itself.
template <class T>
QFuture<T> _apiFailed(const OnlineException& e) {
  QPromise<T> promise;
  promise.start();
  promise.setException(std::make_exception_ptr(e));
  promise.finish();
  return promise.future();
}

// The one network manager of this thread's calls. A manager of its own per call held a thread and its
// sockets each: a server list of 20,000 entries made thousands of both, and the program ran out of files.
// Nothing is kept from one call to the next: no cookies, no redirects followed.
QNetworkAccessManager& _apiManager() {
  // One per thread, because a QNetworkAccessManager may be used only on the thread it belongs to.
  // The QPointer turns null when the application or the ending thread deletes the manager, and a
  // later call then makes a new one instead of using a dead pointer.
  static thread_local QPointer<QNetworkAccessManager> manager;
  if (!manager) {
    manager = new QNetworkAccessManager;
    manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QCoreApplication* app = QCoreApplication::instance();
    // Decides who deletes the manager: on the application's thread the application as its parent,
    // on another thread the end of that thread.
    if (app && app->thread() == QThread::currentThread())
      manager->setParent(app);
    else
      QObject::connect(QThread::currentThread(), &QThread::finished, manager.data(), &QObject::deleteLater);
  }
  return *manager;
}

// One request on the thread's manager. It deletes itself, and its reply, once it has answered.
class ApiCall : public QObject {
 public:
  explicit ApiCall(int sendMs = OnlineApi::kSendMs) : sendMs_(sendMs) { promise_.start(); }
  QFuture<json::value> future() { return promise_.future(); }

  void send(const QByteArray& method, QNetworkRequest request, const std::optional<QByteArray>& body) {
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    QNetworkAccessManager& manager = _apiManager();
    // Three limits follow one another on this timer: sendMs_ until the request is out, kHeadMs
    // until the status arrives, kBodyMs for the rest. Arriving body data does not extend the last
    // one.
    timer_ = UiClock::current().createTimer();
    // Failing ends the timer; that happens after its callback, not inside it.
    timer_->onTimeout = [this] {
      // If the answer comes between the timeout and this queued call, done_ is already set and
      // fail_ does nothing.
      QMetaObject::invokeMethod(
          this, [this] { fail_(qtext(OnlineText::noAnswer)); }, Qt::QueuedConnection);
    };
    timer_->start(sendMs_);
    reply_ =
        body ? manager.sendCustomRequest(request, method, *body) : manager.sendCustomRequest(request, method);
    connect(reply_, &QNetworkReply::requestSent, this, [this] {
      // A server may answer before the whole request is out. Without the headSeen_ test, the limit
      // for the head would then replace the one already running for the body.
      if (!headSeen_ && timer_) timer_->start(OnlineApi::kHeadMs);
    });
    connect(reply_, &QNetworkReply::metaDataChanged, this, [this] { head_(); });
    connect(reply_, &QNetworkReply::readyRead, this, [this] { take_(); });
    connect(reply_, &QNetworkReply::finished, this, [this] { finished_(); });
  }

 private:
  void head_() {
    // This signal can come more than once, or before a status is known. The first time with a
    // valid status counts.
    if (headSeen_ || !reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) return;
    headSeen_ = true;
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    // A body announced as too large is refused before it is read; one of exactly kMaxBody passes.
    // The return matters, as fail_ drops the timer that is started below.
    if (length.isValid() && length.toLongLong() > OnlineApi::kMaxBody)
      return fail_(qtext(OnlineText::unclear));
    timer_->start(OnlineApi::kBodyMs);
  }

  void take_() {
    body_ += reply_->readAll();
    // Holds the limit for a body that came without a length or with a false one, and keeps memory
    // bounded while it arrives.
    if (body_.size() > OnlineApi::kMaxBody) fail_(qtext(OnlineText::unclear));
  }

  void finished_() {
    if (done_) return;
    body_ += reply_->readAll();
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Qt numbers errors by layer. Connection refused is 1 and counts as a broken link; a 404 gives
    // 203 and a 500 gives 401, so both go on to their body.
    const QNetworkReply::NetworkError error = reply_->error();
    // Errors from 200 to 299 and from 400 are HTTP statuses, whose body still tells the reason.
    const bool linkFailed = error != QNetworkReply::NoError && (error < 200 || (error >= 300 && error < 400));
    // A valid status alone is not enough: a connection closed in the middle of the body has one
    // too, but what arrived is only a part.
    if (!status.isValid() || linkFailed) {
      if (error == QNetworkReply::TimeoutError) return fail_(qtext(OnlineText::noAnswer));
      if (error >= 300 && error < 400) return fail_(qtext(OnlineText::unclear));
      return fail_(qtext(OnlineText::noConnection));
    }
    // Checked again because the last read above may have added bytes that take_ never saw.
    if (body_.size() > OnlineApi::kMaxBody) return fail_(qtext(OnlineText::unclear));
    boost::system::error_code ec;
    // With an error code given, bad JSON is reported instead of thrown. An empty body or an HTML
    // page ends here as unclear, and even with a 502 the failure then carries no status.
    json::value value =
        json::parse(std::string_view(body_.constData(), static_cast<std::size_t>(body_.size())), ec);
    if (ec) return fail_(qtext(OnlineText::unclear));
    const int code = status.toInt();
    if (code >= 400) {
      // A 403 with {"error": "closed"} fails with the text "closed" and status 403; a 500 whose
      // body is a list fails with the general text and its number.
      const json::value* error = value.is_object() ? value.get_object().if_contains("error") : nullptr;
      // Shown on a line of its own wherever a call fails: no mark of it may turn the line around.
      if (error && error->is_string()) return fail_(oneLineText(_apiText8(error->get_string())), code);
      return fail_(qtext("رفض الخادم الطلب (") + QString::number(code) + QStringLiteral(")"), code);
    }
    // Cleaning up comes first because finish() can run continuations at once. The promise is still
    // usable after end_, since deleteLater only schedules the deletion.
    end_();
    promise_.addResult(std::move(value));
    promise_.finish();
  }

  void fail_(const QString& text, std::optional<int> status = std::nullopt) {
    // The first outcome wins. A timeout, an oversized body and the end of the reply can follow
    // each other, but the promise may be finished only once.
    if (done_) return;
    end_();
    promise_.setException(std::make_exception_ptr(OnlineException(text, status)));
    promise_.finish();
  }

  // Closes the reply on every path; the timer goes at once, the clock it came from may not outlive the call.
  void end_() {
    done_ = true;
    timer_.reset();
    if (reply_) {
      // Must come before abort(), which emits finished and would otherwise lead back into
      // finished_.
      reply_->disconnect(this);
      reply_->abort();
      reply_->deleteLater();
    }
    deleteLater();
  }

  // The manager owns its replies and may take this one down with it; the pointer is then null and
  // end_ skips it.
  QPointer<QNetworkReply> reply_;
  std::unique_ptr<UiTimer> timer_;
  QPromise<json::value> promise_;
  QByteArray body_;
  int sendMs_;
  bool headSeen_ = false;
  bool done_ = false;
};

}  // namespace

// Keeps the scheme, host and port. A bare host with port 8080 and a path becomes an http address
// with that port and no path.
QUrl OnlineApi::parseAddress(const QString& text) {
  QString address = text.trimmed();
  if (address.isEmpty()) throw OnlineException(qtext(OnlineText::noAddress));
  if (!address.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) &&
      !address.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) {
    // Another scheme is not a server of ours: "http://" before "file://x" would ask a host named "file".
    if (address.contains(QStringLiteral("://"))) throw OnlineException(qtext(OnlineText::badAddress));
    // Has to happen before QUrl reads the text: in a bare host with a port, the host would be
    // taken for the scheme.
    address.prepend(QStringLiteral("http://"));
  }
  QUrl url(address, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) throw OnlineException(qtext(OnlineText::badAddress));
  // Only where the server is: a name and password in the address would go out with every call.
  url.setUserInfo(QString());
  url.setPath(QString());
  url.setQuery(QString());
  url.setFragment(QString());
  return url;
}

OnlineApi::OnlineApi(QUrl base) : base_(std::move(base)) {}

// A bad address throws right here, not through a future, so it shows before any call is made.
OnlineApi OnlineApi::at(const QString& address) {
  return OnlineApi(parseAddress(address));
}

QUrl OnlineApi::wsUri() const {
  QUrl ws = base_;
  // QUrl stores the scheme in lower case, so an address typed with HTTPS also gets wss. Host and
  // port stay those of the base.
  ws.setScheme(base_.scheme() == QStringLiteral("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
  ws.setPath(QStringLiteral("/ws"));
  return ws;
}

// True for https and for this machine. No name is looked up: apart from localhost, a host counts
// as local only when it is itself a loopback address.
bool OnlineApi::secure() const {
  if (base_.scheme() == QStringLiteral("https")) return true;
  const QString host = base_.host();
  return host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 ||
         QHostAddress(host).isLoopback();
}

QFuture<json::value> OnlineApi::sendRequest(const QString& method, const QString& path,
                                            const std::optional<json::object>& body,
                                            const std::optional<QString>& authorization) const {
  return request_(method, path, body, authorization, kSendMs);
}

QFuture<json::value> OnlineApi::request_(const QString& method, const QString& path,
                                         const std::optional<json::object>& body,
                                         const std::optional<QString>& authorization, int sendMs) const {
  QUrl url = base_;
  // setPath would encode a question mark as part of the path, so the query is split off:
  // "/api/version?p=windows" gives the path "/api/version" and the query "p=windows".
  const qsizetype mark = path.indexOf(QLatin1Char('?'));
  url.setPath(mark < 0 ? path : path.left(mark));
  if (mark >= 0) url.setQuery(path.mid(mark + 1));
  QNetworkRequest request(url);
  if (authorization) request.setRawHeader("authorization", authorization->toUtf8());
  std::optional<QByteArray> bytes;
  if (body) {
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json; charset=utf-8"));
    bytes = QByteArray::fromStdString(json::serialize(*body));
  }
  // Nobody owns the call; it deletes itself through the event loop, so the calling thread must run
  // one or the future never finishes.
  auto* call = new ApiCall(sendMs);
  QFuture<json::value> answer = call->future();
  call->send(method.toLatin1(), request, bytes);
  return answer;
}

QFuture<json::value> OnlineApi::secret_(const QString& method, const QString& path,
                                        const std::optional<json::object>& body,
                                        const std::optional<QString>& authorization) const {
  // The refusal comes before a request is built, so the key or code in the body or header never
  // leaves over plain http to another machine.
  if (!secure()) return _apiFailed<json::value>(OnlineException(qtext(OnlineText::secureOnly)));
  return sendRequest(method, path, body, authorization);
}

namespace {

QFuture<json::object> _apiObjectOf(QFuture<json::value> answer) {
  // Runs only for an answer that arrived; a failed future skips it and hands its exception on. A
  // throw in here fails the returned future, and the object is returned as a copy.
  return answer.then([](const json::value& v) { return _apiObject(v); });
}

QFuture<json::array> _apiListOf(QFuture<json::value> answer) {
  return answer.then([](const json::value& v) { return _apiList(v); });
}

}  // namespace

QFuture<RoundInfo> OnlineApi::round() const {
  return sendRequest(QStringLiteral("GET"), QStringLiteral("/api/round")).then([](const json::value& v) {
    return _apiRound(v);
  });
}

QFuture<json::array> OnlineApi::history() const {
  return _apiListOf(sendRequest(QStringLiteral("GET"), QStringLiteral("/api/history")));
}

QFuture<json::array> OnlineApi::servers() const {
  return _apiListOf(sendRequest(QStringLiteral("GET"), QStringLiteral("/api/servers")));
}

QFuture<json::object> OnlineApi::hall() const {
  // Only the first limit differs from the other calls; those for the head and the body are the
  // same.
  return _apiObjectOf(request_(QStringLiteral("GET"), QStringLiteral("/api/hall"), std::nullopt, std::nullopt,
                               kHallConnectMs));
}

QFuture<json::object> OnlineApi::announce() const {
  return _apiObjectOf(sendRequest(QStringLiteral("GET"), QStringLiteral("/api/announce")));
}

QFuture<json::object> OnlineApi::version() const {
  return _apiObjectOf(sendRequest(QStringLiteral("GET"), QStringLiteral("/api/version?p=windows")));
}

QFuture<json::object> OnlineApi::storeInfo() const {
  return _apiObjectOf(sendRequest(QStringLiteral("GET"), QStringLiteral("/api/store")));
}

QFuture<JoinResult> OnlineApi::join(const QString& device, const QString& name,
                                    const std::optional<QString>& country) const {
  json::object body{{"device", _apiJ(device)}, {"name", _apiJ(name)}};
  // Without a country the field is left out, not sent as null.
  if (country) body["country"] = _apiJ(*country);
  return sendRequest(QStringLiteral("POST"), QStringLiteral("/api/join"), body)
      .then([](const json::value& v) {
        const json::object& o = _apiObject(v);
        JoinResult r;
        r.token = _apiText(o, "token");
        // The value is not kept; the call is there to fail an answer that lacks the field.
        _apiText(o, "country");
        r.countryAr = _apiText(o, "countryAr");
        const json::value* round = o.if_contains("round");
        if (!round) _apiUnclear();
        r.round = _apiRound(*round);
        return r;
      });
}

QFuture<json::object> OnlineApi::me(const QString& token) const {
  return _apiObjectOf(
      sendRequest(QStringLiteral("POST"), QStringLiteral("/api/me"), json::object{{"token", _apiJ(token)}}));
}

QFuture<RecoverResult> OnlineApi::recover(const QString& device, const QString& phone,
                                          const QString& code) const {
  return secret_(QStringLiteral("POST"), QStringLiteral("/api/recover"),
                 json::object{{"device", _apiJ(device)}, {"phone", _apiJ(phone)}, {"code", _apiJ(code)}})
      .then([](const json::value& v) {
        const json::object& o = _apiObject(v);
        // The token is required, while a missing or null name becomes an empty text.
        return RecoverResult{_apiText(o, "token"), _apiMaybeText(o, "name").value_or(QString())};
      });
}

QFuture<RegisterResult> OnlineApi::registerAccount(const json::object& body) const {
  return sendRequest(QStringLiteral("POST"), QStringLiteral("/api/register"), body)
      .then([](const json::value& v) {
        const json::object& o = _apiObject(v);
        return RegisterResult{_apiText(o, "token"), _apiMaybeText(o, "recovery")};
      });
}

QFuture<AssistResult> OnlineApi::assist(const json::object& body) const {
  return sendRequest(QStringLiteral("POST"), QStringLiteral("/api/assist"), body)
      .then([](const json::value& v) {
        const json::object& o = _apiObject(v);
        AssistResult r;
        r.token = _apiText(o, "token");
        r.recovery = _apiMaybeText(o, "recovery");
        r.countryAr = _apiMaybeText(o, "countryAr").value_or(QString());
        // A missing or null status compares unequal and gives false; a status that is not a text
        // fails the call.
        r.leader = _apiMaybeText(o, "status") == QStringLiteral("leader");
        return r;
      });
}

QFuture<json::object> OnlineApi::missions(const QString& token, const std::optional<QString>& claim,
                                          bool daily) const {
  // A plain read sends the token alone. Claiming a daily mission adds its id as "claim" and
  // "daily": true; for a weekly one "daily" is left out.
  json::object body{{"token", _apiJ(token)}};
  if (claim) body["claim"] = _apiJ(*claim);
  if (daily) body["daily"] = true;
  return _apiObjectOf(sendRequest(QStringLiteral("POST"), QStringLiteral("/api/missions"), body));
}

QFuture<json::object> OnlineApi::team(const QString& token) const {
  return _apiObjectOf(sendRequest(QStringLiteral("POST"), QStringLiteral("/api/team"),
                                  json::object{{"token", _apiJ(token)}}));
}

QFuture<json::object> OnlineApi::teamAct(const QString& token, const QString& action,
                                         const std::optional<QString>& id,
                                         const std::optional<std::vector<QString>>& roles) const {
  json::object body{{"token", _apiJ(token)}, {"action", _apiJ(action)}};
  if (id) body["id"] = _apiJ(*id);
  // No roles and an empty list differ: the first leaves the field out, the second sends [].
  if (roles) {
    json::array list;
    for (const QString& role : *roles) list.push_back(_apiJ(role));
    body["roles"] = std::move(list);
  }
  return _apiObjectOf(sendRequest(QStringLiteral("POST"), QStringLiteral("/api/team/act"), body));
}

QFuture<json::object> OnlineApi::wallet(const QString& token) const {
  return _apiObjectOf(sendRequest(QStringLiteral("POST"), QStringLiteral("/api/store/me"),
                                  json::object{{"token", _apiJ(token)}}));
}

QFuture<json::object> OnlineApi::adminChat(const QString& key) const {
  return _apiObjectOf(
      secret_(QStringLiteral("POST"), QStringLiteral("/api/admin-chat"), json::object{{"key", _apiJ(key)}}));
}

QFuture<json::object> OnlineApi::adminSend(const QString& key, const QString& text) const {
  return _apiObjectOf(secret_(QStringLiteral("POST"), QStringLiteral("/api/admin-chat/send"),
                              json::object{{"key", _apiJ(key)}, {"text", _apiJ(text)}}));
}

QFuture<json::object> OnlineApi::owner(const QString& key, const QString& path,
                                       const std::optional<json::object>& body) const {
  // The body picks the method: none means GET, and even an empty object means POST. `path` comes
  // without a leading slash and may hold a query; the key travels in the authorization header, not
  // in the body.
  return _apiObjectOf(secret_(body ? QStringLiteral("POST") : QStringLiteral("GET"),
                              QStringLiteral("/admin/") + path, body, QStringLiteral("Owner ") + key));
}

OwnerCall OnlineApi::ownerCall() const {
  // Captures a copy of this object, so the returned function still works after the original is
  // gone.
  return [api = *this](const QString& key, const QString& path, const std::optional<json::object>& body) {
    return api.owner(key, path, body);
  };
}

}  // namespace dravik
