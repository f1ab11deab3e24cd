#pragma once
// One round server's HTTP routes as the client calls them: one operation per
// route, each a fresh connection with its own limits, each answer checked for
// its shape. Every failure reaches the caller as an OnlineException with a
// text ready to show; nothing else leaves these futures.

#include <QFuture>
#include <QString>
#include <QUrl>

#include <boost/json/value.hpp>

#include <functional>
#include <optional>
#include <vector>

#include "game/online/online_exception.h"
#include "model/json_fwd.h"
#include "online/protocol.h"

namespace dravik {

/// The answer of joining a round.
struct JoinResult {
  QString token;
  QString countryAr;
  RoundInfo round;
};

/// The answer of recovering an account: its token and the leader name on it.
struct RecoverResult {
  QString token;
  QString name;
};

/// The answer of signing up: the token, and the recovery code when the server gave one.
struct RegisterResult {
  QString token;
  std::optional<QString> recovery;
};

/// The answer of asking to assist a country's leader.
struct AssistResult {
  QString token;
  std::optional<QString> recovery;
  QString countryAr;
  bool leader = false;  // already seated as the country's leader
};

/// The owner console's one operation, handed to its screens: (key, path under "/admin/", body).
using OwnerCall = std::function<QFuture<json::object>(const QString& key, const QString& path,
                                                      const std::optional<json::object>& body)>;

class OnlineApi {
 public:
  /// Answer size and waits of every call.
  static constexpr qint64 kMaxBody = 8 * 1024 * 1024;
  static constexpr int kSendMs = 8000;   // from the start to the request written
  static constexpr int kHeadMs = 15000;  // from then to the answer's head
  static constexpr int kBodyMs = 60000;  // from the head to the answer's end

  /// The base address of a typed address: "http://" put in front when it has no scheme, the path dropped.
  /// Fails with "اكتب عنوان الخادم أولاً" for blanks and "عنوان الخادم غير صحيح" for no host.
  static QUrl parseAddress(const QString& text);
  /// A client on a base made by parseAddress.
  explicit OnlineApi(QUrl base);
  /// A client on an address as typed or listed; fails as parseAddress does.
  static OnlineApi at(const QString& address);

  const QUrl& base() const { return base_; }
  /// The live link's address: ws or wss (for https) and "/ws".
  QUrl wsUri() const;
  /// Whether secrets may go to this server: https, or this machine.
  bool secure() const;

  QFuture<RoundInfo> round() const;
  QFuture<json::array> history() const;
  QFuture<json::array> servers() const;
  QFuture<json::object> announce() const;
  /// GET "/api/hall", the finished rounds: 10 s to reach the server, then 15 s for the answer to begin.
  QFuture<json::object> hall() const;
  static constexpr int kHallConnectMs = 10000;
  QFuture<json::object> version() const;
  QFuture<json::object> storeInfo() const;
  QFuture<JoinResult> join(const QString& device, const QString& name,
                           const std::optional<QString>& country = std::nullopt) const;
  QFuture<json::object> me(const QString& token) const;
  QFuture<RecoverResult> recover(const QString& device, const QString& phone, const QString& code) const;
  /// POST "/api/register" with the form as given.
  QFuture<RegisterResult> registerAccount(const json::object& body) const;
  QFuture<AssistResult> assist(const json::object& body) const;
  QFuture<json::object> missions(const QString& token, const std::optional<QString>& claim = std::nullopt,
                                 bool daily = false) const;
  QFuture<json::object> team(const QString& token) const;
  QFuture<json::object> teamAct(const QString& token, const QString& action,
                                const std::optional<QString>& id = std::nullopt,
                                const std::optional<std::vector<QString>>& roles = std::nullopt) const;
  QFuture<json::object> wallet(const QString& token) const;
  QFuture<json::object> adminChat(const QString& key) const;
  QFuture<json::object> adminSend(const QString& key, const QString& text) const;
  /// GET "/admin/" + path without a body, else POST; sent with "authorization": "Owner " + key.
  QFuture<json::object> owner(const QString& key, const QString& path,
                              const std::optional<json::object>& body = std::nullopt) const;
  /// owner() bound to this server.
  OwnerCall ownerCall() const;

  /// The one request every operation makes; a query after "?" in the path goes to the URI's query.
  QFuture<json::value> sendRequest(const QString& method, const QString& path,
                                   const std::optional<json::object>& body = std::nullopt,
                                   const std::optional<QString>& authorization = std::nullopt) const;

 private:
  /// `sendRequest` with its own time to reach the server and write the request.
  QFuture<json::value> request_(const QString& method, const QString& path,
                                const std::optional<json::object>& body,
                                const std::optional<QString>& authorization, int sendMs) const;
  /// The request, or a failure without sending when the server is not secure.
  QFuture<json::value> secret_(const QString& method, const QString& path,
                               const std::optional<json::object>& body,
                               const std::optional<QString>& authorization = std::nullopt) const;

  QUrl base_;
};

}  // namespace dravik
