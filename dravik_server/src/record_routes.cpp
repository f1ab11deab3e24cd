// The administration routes of the shared records: an account's identity, the
// device bans, the foul-word lists, the owner key and the administrators' codes,
// and the registry. The router has passed the administration check.

#include <algorithm>
#include <memory>

#include "data/world_atlas.h"
#include "data_files.h"
#include "engine/chat_filter.h"
#include "engine/message_system.h"
#include "engine/sim.h"
#include "engine/title_view.h"
#include "model/json_util.h"
#include "net/body_fields.h"
#include "net/http_client.h"
#include "net/worker_pool.h"
#include "online/player_name.h"
#include "player_registry.h"
#include "rules/foul_words.h"
#include "security/credentials.h"
#include "security/secret_hash.h"
#include "server.h"
#include "shared_records.h"

namespace dravik {

// ---- routes ----------------------------------------------------------------------------------------

void DravikServer::_addRecordRoutes() {
  auto answer = [this](HttpReply& reply, const ReplyTo& done, const json::value& v, int status = 200) {
    _reply(reply, done, v, status);
  };
  auto error = [this](HttpReply& reply, const ReplyTo& done, const std::string& text, int status) {
    _replyError(reply, done, text, status);
  };
  auto later = [this](HttpReply reply, ReplyTo done) { return _replyLater(std::move(reply), std::move(done)); };
  auto count = [this] { return json::object{{"ok", true}, {"count", static_cast<std::int64_t>(bans.size())}}; };

  routes_.add("POST", "/admin/players/identity", Access::Admin,
              [this, answer, error](const HttpRequest& request, HttpReply reply, ReplyTo done) {
                const PlayerRecord* account = players_->byToken(bodyText(_body(request), "token"));
                if (!account) return error(reply, done, "اللاعب غير موجود", 404);
                answer(reply, done,
                       json::object{{"device", account->device}, {"phone", account->ph}, {"name", account->name},
                                    {"realName", account->rn}});
              });

  // ---- bans
  routes_.add("GET", "/admin/bans", Access::Admin, [this, answer](const HttpRequest&, HttpReply reply, ReplyTo done) {
    json::array shown;
    for (const json::value& entry : bans) {
      json::object copy = entry.get_object();
      copy.erase("device");
      shown.push_back(std::move(copy));
    }
    answer(reply, done, json::object{{"list", std::move(shown)}, {"hub", _isHub()}});
  });
  routes_.add("POST", "/admin/bans/add", Access::Admin,
              [this, later, count](const HttpRequest& request, HttpReply reply, ReplyTo done) {
                const json::object body = _body(request);
                const std::string node = bodyText(body, "node", "main");
                const std::string token = bodyText(body, "token");
                const std::string reason = _srTrim(bodyText(body, "reason"));
                auto give = later(std::move(reply), done);
                _banDevice(node.empty() ? "main" : node, token, reason,
                           [give, count](std::optional<std::string> refusal) {
                             if (refusal) return give(json::object{{"error", *refusal}}, 400);
                             give(count(), 200);
                           });
              });
  routes_.add("POST", "/admin/bans/remove", Access::Admin,
              [this, error, later, count](const HttpRequest& request, HttpReply reply, ReplyTo done) {
                const std::string at = bodyText(_body(request), "at");
                json::array rest;
                for (const json::value& entry : bans)
                  if (_srText(entry.get_object().if_contains("at")) != at) rest.push_back(entry);
                if (rest.size() == bans.size()) return error(reply, done, "الحظر غير موجود", 404);
                _setBans(std::move(rest));
                auto give = later(std::move(reply), done);
                _shareBans(std::nullopt, [this, give, count] {
                  _log("owner lifted a device ban");
                  give(count(), 200);
                });
              });
  routes_.add("POST", "/admin/bans/set", Access::Admin,
              [this, answer, error, count](const HttpRequest& request, HttpReply reply, ReplyTo done) {
                const json::object body = _body(request);
                const json::value* list = body.if_contains("list");
                if (!list || !list->is_array()) return error(reply, done, "قائمة غير صالحة", 400);
                json::array entries;
                for (const json::value& entry : list->get_array()) {
                  if (!entry.is_object()) throw std::runtime_error("a ban that is not an object");
                  entries.push_back(entry);
                }
                _setBans(std::move(entries));
                answer(reply, done, count());
              });

  // ---- foul words
  auto wordsView = [this] {
    json::object view = _badWordsJson();
    view["defaults"] = static_cast<std::int64_t>(kFoulWords.size());
    return view;
  };
  routes_.add("GET", "/admin/badwords", Access::Admin,
              [answer, wordsView](const HttpRequest&, HttpReply reply, ReplyTo done) { answer(reply, done, wordsView()); });
  routes_.add("POST", "/admin/badwords", Access::Admin,
              [this, later, wordsView](const HttpRequest& request, HttpReply reply, ReplyTo done) {
                _setBadWords(_body(request));
                auto give = later(std::move(reply), done);
                _shareBadWords(std::nullopt, [this, give, wordsView] {
                  _log("owner set the foul-word lists (" + std::to_string(chatFilter->added.size()) + " added, " +
                       std::to_string(chatFilter->allowed.size()) + " allowed)");
                  give(wordsView(), 200);
                });
              });
  routes_.add("POST", "/admin/badwords/set", Access::Admin,
              [this, answer](const HttpRequest& request, HttpReply reply, ReplyTo done) {
                _setBadWords(_body(request));
                answer(reply, done, json::object{{"ok", true}});
              });
  routes_.add("POST", "/admin/badwords/test", Access::Admin,
              [this, answer](const HttpRequest& request, HttpReply reply, ReplyTo done) {
                const json::object body = _body(request);
                const auto [text, hits] = chatFilter->clean(_srText(body.if_contains("text")));
                answer(reply, done, json::object{{"text", text}, {"hits", hits}});
              });

  // ---- the owner key and the administrators' codes
  auto keysView = [this](const std::string& shownCode = {}, const std::string& clear = {}) {
    json::array admins;
    for (const json::value& entry : adminCodes) {
      const json::object& o = entry.get_object();
      const std::string stored = _srField(o, "key");
      admins.push_back(json::object{{"name", _srField(o, "name")},
                                    {"key", stored == shownCode && !clear.empty() ? clear
                                                                                 : _srShownKey(stored, _srField(o, "tail"))},
                                    {"at", _srField(o, "at")}});
    }
    return json::object{{"key", _srShownKey(adminChatKey, adminChatTail)}, {"admins", std::move(admins)}};
  };
  routes_.add("GET", "/admin/adminchat", Access::Admin,
              [this, answer, keysView](const HttpRequest&, HttpReply reply, ReplyTo done) {
                json::object view = keysView();
                view["hub"] = _isHub() || nodes->records().empty();
                answer(reply, done, view);
              });
  routes_.add("POST", "/admin/adminchat/new", Access::Admin,
              [this, later](const HttpRequest&, HttpReply reply, ReplyTo done) {
                auto clear = std::make_shared<std::string>(random_.code(kSrKeyLength));
                auto give = later(std::move(reply), done);
                hashers_->run([this, clear, give] {
                  auto stored = std::make_shared<std::string>(hashSecret(*clear));
                  post([this, clear, stored, give] {
                    adminChatKey = *stored;
                    adminChatTail = _srTail(*clear);
                    _saveAdminChat();
                    _shareAdminChat(std::nullopt, [this, clear, give] {
                      _log("owner made a new admin chat key");
                      give(json::object{{"key", *clear}}, 200);
                      scrub(*clear);
                    });
                  });
                });
              });
  routes_.add("POST", "/admin/adminchat/add", Access::Admin,
              [this, error, later, keysView](const HttpRequest& request, HttpReply reply, ReplyTo done) {
                const std::string raw = bodyText(_body(request), "name");
                // cleanName gives a default name to an empty one: a leading letter tells them apart.
                if (cleanName("x" + raw) == "x") return error(reply, done, "اكتب اسم الأدمن (حتى 24 حرفاً)", 400);
                const std::string name = cleanName(raw);
                for (const json::value& entry : adminCodes)
                  if (_srField(entry.get_object(), "name") == name)
                    return error(reply, done, "هذا الاسم موجود: احذفه أولاً لتصنع له رمزاً جديداً", 409);
                auto clear = std::make_shared<std::string>(random_.code(kSrKeyLength));
                auto give = later(std::move(reply), done);
                hashers_->run([this, clear, give, name, keysView] {
                  auto stored = std::make_shared<std::string>(hashSecret(*clear));
                  post([this, clear, stored, give, name, keysView] {
                    // Another call may have taken the name while this code was hashed.
                    for (const json::value& entry : adminCodes)
                      if (_srField(entry.get_object(), "name") == name)
                        return give(json::object{{"error", "هذا الاسم موجود: احذفه أولاً لتصنع له رمزاً جديداً"}}, 409);
                    adminCodes.push_back(json::object{
                        {"name", name}, {"key", *stored}, {"tail", _srTail(*clear)}, {"at", writeUtcTime(now())}});
                    _saveAdminChat();
                    _shareAdminChat(std::nullopt, [this, clear, stored, give, name, keysView] {
                      _log("owner made an admin chat code for " + name);
                      give(keysView(*stored, *clear), 200);
                      scrub(*clear);
                    });
                  });
                });
              });
  routes_.add("POST", "/admin/adminchat/remove", Access::Admin,
              [this, later, keysView](const HttpRequest& request, HttpReply reply, ReplyTo done) {
                auto given = std::make_shared<std::string>(bodyText(_body(request), "key"));
                std::vector<std::string> stored;
                std::vector<std::string> shown;
                for (const json::value& entry : adminCodes) {
                  stored.push_back(_srField(entry.get_object(), "key"));
                  shown.push_back(_srShownKey(stored.back(), _srField(entry.get_object(), "tail")));
                }
                auto give = later(std::move(reply), done);
                // A code is named by its clear text or by the form the page shows.
                hashers_->run([this, given, stored, shown, give, keysView] {
                  auto matched = std::make_shared<std::set<std::string>>();
                  for (std::size_t i = 0; i < stored.size(); ++i)
                    if ((shown[i].size() > std::string_view(kSrShown).size() && *given == shown[i]) ||
                        matchesSecret(*given, stored[i]))
                      matched->insert(stored[i]);
                  scrub(*given);
                  post([this, matched, give, keysView] {
                    std::string names;
                    json::array kept;
                    for (const json::value& entry : adminCodes) {
                      if (matched->contains(_srField(entry.get_object(), "key"))) {
                        names += (names.empty() ? "" : ", ") + _srField(entry.get_object(), "name");
                      } else {
                        kept.push_back(entry);
                      }
                    }
                    adminCodes = std::move(kept);
                    _saveAdminChat();
                    _shareAdminChat(std::nullopt, [this, names, give, keysView] {
                      _log("owner removed the admin chat code of " + names);
                      give(keysView(), 200);
                    });
                  });
                });
              });
  routes_.add("POST", "/admin/adminchat/set", Access::Admin,
              [this, later](const HttpRequest& request, HttpReply reply, ReplyTo done) {
                const json::object body = _body(request);
                auto give = later(std::move(reply), done);
                _adminList(body, [this, give](std::optional<AdminKeys> keys) {
                  if (!keys) return give(json::object{{"error", "bad request"}}, 400);
                  adminChatKey = std::move(keys->key);
                  adminChatTail = std::move(keys->tail);
                  adminCodes = std::move(keys->admins);
                  _saveAdminChat();
                  give(json::object{{"ok", true}}, 200);
                });
              });

  // ---- the registry
  routes_.add("POST", "/admin/registry/state", Access::Admin,
              [this, answer](const HttpRequest& request, HttpReply reply, ReplyTo done) {
                const json::object body = _body(request);
                answer(reply, done, _registryState(bodyText(body, "phone"), bodyText(body, "device")));
              });
  routes_.add("POST", "/admin/registry-config", Access::Admin,
              [this, answer, error](const HttpRequest& request, HttpReply reply, ReplyTo done) {
                const json::object body = _body(request);
                const std::string url = _srTrim(bodyText(body, "url"));
                const std::string key = _srTrim(bodyText(body, "key"));
                if (url.rfind("https://", 0) != 0 || key.size() < kSrShortestRegistryKey)
                  return error(reply, done, "إعداد غير صالح", 400);
                registry = json::object{{"url", url}, {"key", key}};
                writeAtomic(dataFile("registry.json"), writeJson(registry));
                answer(reply, done, json::object{{"ok", true}});
              });
}

}  // namespace dravik
