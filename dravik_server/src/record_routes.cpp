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

namespace {

// The count is read from the list at the moment of the call, so a handler calls this only after
// its own change to the bans is in place.
json::object _srBanCount(const json::array& bans) {
  return json::object{{"ok", true}, {"count", static_cast<std::int64_t>(bans.size())}};
}

// The owner key and the codes as the page shows them; the code stored as shownCode in clear, when given.
json::object _srKeysView(const std::string& ownerKey, const std::string& ownerTail, const json::array& codes,
                         const std::string& shownCode = {}, const std::string& clear = {}) {
  // Each stored entry must be an object, since get_object() throws on anything else. The stored
  // hash itself is not put in the view: an entry goes out as its clear code or as the form
  // _srShownKey builds.
  json::array admins;
  for (const json::value& entry : codes) {
    const json::object& o = entry.get_object();
    const std::string stored = _srField(o, "key");
    // A clear code replaces the shown form only for the entry whose stored hash equals shownCode.
    // The test on clear keeps every entry in its shown form when the caller passes no clear text.
    admins.push_back(json::object{{"name", _srField(o, "name")},
                                  {"key", stored == shownCode && !clear.empty() ? clear
                                                                               : _srShownKey(stored, _srField(o, "tail"))},
                                  {"at", _srField(o, "at")}});
  }
  return json::object{{"key", _srShownKey(ownerKey, ownerTail)}, {"admins", std::move(admins)}};
}

}  // namespace

// The handlers below make no access check of their own, so a route added here must carry
// Access::Admin as the others do.
void DravikServer::_addRecordRoutes() {
  static const MemberRoute<DravikServer> kRoutes[] = {
      {"POST", "/admin/players/identity", Access::Admin, &DravikServer::_playerIdentity},
      {"GET", "/admin/bans", Access::Admin, &DravikServer::_bansView},
      {"POST", "/admin/bans/add", Access::Admin, &DravikServer::_addBan},
      {"POST", "/admin/bans/remove", Access::Admin, &DravikServer::_removeBan},
      {"POST", "/admin/bans/set", Access::Admin, &DravikServer::_replaceBans},
      {"GET", "/admin/badwords", Access::Admin, &DravikServer::_badWordsView},
      {"POST", "/admin/badwords", Access::Admin, &DravikServer::_changeBadWords},
      {"POST", "/admin/badwords/set", Access::Admin, &DravikServer::_replaceBadWords},
      {"POST", "/admin/badwords/test", Access::Admin, &DravikServer::_testBadWords},
      {"GET", "/admin/adminchat", Access::Admin, &DravikServer::_adminKeysView},
      {"POST", "/admin/adminchat/new", Access::Admin, &DravikServer::_newOwnerKey},
      {"POST", "/admin/adminchat/add", Access::Admin, &DravikServer::_addAdminCode},
      {"POST", "/admin/adminchat/remove", Access::Admin, &DravikServer::_removeAdminCode},
      {"POST", "/admin/adminchat/set", Access::Admin, &DravikServer::_replaceAdminKeys},
      {"POST", "/admin/registry/state", Access::Admin, &DravikServer::_registryView},
      {"POST", "/admin/registry-config", Access::Admin, &DravikServer::_setRegistry},
  };
  addMemberRoutes(routes_, *this, kRoutes);
}

// An unknown token yields a null record and a 404. The record's fields are copied into the reply
// at once and the pointer is not kept past the call.
void DravikServer::_playerIdentity(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const PlayerRecord* account = players_->byToken(bodyText(_body(request), "token"));
  if (!account) return _replyError(reply, done, "اللاعب غير موجود", 404);
  _reply(reply, done,
         json::object{{"device", account->device}, {"phone", account->ph}, {"name", account->name},
                      {"realName", account->rn}});
}

// ---- device bans ---------------------------------------------------------------------------------

void DravikServer::_bansView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  json::array shown;
  // The erase works on a copy, so the stored ban keeps its device while the page never receives
  // it. The page can still name a ban by its "at", which is what _removeBan looks for.
  for (const json::value& entry : bans) {
    json::object copy = entry.get_object();
    copy.erase("device");
    shown.push_back(std::move(copy));
  }
  _reply(reply, done, json::object{{"list", std::move(shown)}, {"hub", _isHub()}});
}

// The answer comes from _banDevice's callback, so the reply is first moved into give. A text in
// the callback's argument is a refusal and becomes a 400; an empty optional means the ban stands.
void DravikServer::_addBan(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  const std::string node = bodyText(body, "node", "main");
  const std::string token = bodyText(body, "token");
  const std::string reason = trimmedText(bodyText(body, "reason"));
  auto give = _replyLater(std::move(reply), done);
  // A node sent as an empty string means the main server too, just like one left out.
  _banDevice(node.empty() ? "main" : node, token, reason, [this, give](std::optional<std::string> refusal) {
    if (refusal) return give(json::object{{"error", *refusal}}, 400);
    give(_srBanCount(bans), 200);
  });
}

// A ban is identified by its "at" text alone, so two bans that carry the same time are lifted
// together.
void DravikServer::_removeBan(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const std::string at = bodyText(_body(request), "at");
  json::array rest;
  for (const json::value& entry : bans)
    if (_srText(entry.get_object().if_contains("at")) != at) rest.push_back(entry);
  // Equal sizes mean that nothing was filtered out, and the request ends before anything is set or
  // shared. With three bans and one match, rest holds two and the removal goes on.
  if (rest.size() == bans.size()) return _replyError(reply, done, "الحظر غير موجود", 404);
  _setBans(std::move(rest));
  auto give = _replyLater(std::move(reply), done);
  // The local list is already replaced when sharing starts. The count is read in the callback, so
  // it includes changes made to the bans in the meantime.
  _shareBans(std::nullopt, [this, give] {
    _log("owner lifted a device ban");
    give(_srBanCount(bans), 200);
  });
}

// Takes a whole list in place of the current one and, unlike _removeBan, does not share it on.
void DravikServer::_replaceBans(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  const json::value* list = body.if_contains("list");
  if (!list || !list->is_array()) return _replyError(reply, done, "قائمة غير صالحة", 400);
  json::array entries;
  // Every entry is checked before _setBans runs, so one bad entry throws and leaves the old list
  // whole. Entries must be objects because _bansView and _removeBan call get_object() on each of
  // them.
  for (const json::value& entry : list->get_array()) {
    if (!entry.is_object()) throw std::runtime_error("a ban that is not an object");
    entries.push_back(entry);
  }
  _setBans(std::move(entries));
  _reply(reply, done, _srBanCount(bans));
}

// ---- foul words ----------------------------------------------------------------------------------

json::object DravikServer::_badWordsShown() const {
  json::object view = _badWordsJson();
  // Only the number of built-in words is sent, beside the lists that _badWordsJson gives.
  view["defaults"] = static_cast<std::int64_t>(kFoulWords.size());
  return view;
}

void DravikServer::_badWordsView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  _reply(reply, done, _badWordsShown());
}

// The lists take effect here first and are then shared. The log line and the reply are made in the
// callback and show the lists as they stand by then.
void DravikServer::_changeBadWords(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  _setBadWords(_body(request));
  auto give = _replyLater(std::move(reply), done);
  _shareBadWords(std::nullopt, [this, give] {
    _log("owner set the foul-word lists (" + std::to_string(chatFilter->added.size()) + " added, " +
         std::to_string(chatFilter->allowed.size()) + " allowed)");
    give(_badWordsShown(), 200);
  });
}

// The lists as the main server copies them: kept, not shared on.
void DravikServer::_replaceBadWords(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  _setBadWords(_body(request));
  _reply(reply, done, json::object{{"ok", true}});
}

void DravikServer::_testBadWords(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  // The sample goes through the live chatFilter, so the result reflects the lists currently set. A
  // body without "text" reaches _srText as a null pointer.
  const auto [text, hits] = chatFilter->clean(_srText(body.if_contains("text")));
  _reply(reply, done, json::object{{"text", text}, {"hits", hits}});
}

// ---- the owner key and the administrators' codes ---------------------------------------------------

void DravikServer::_adminKeysView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  json::object view = _srKeysView(adminChatKey, adminChatTail, adminCodes);
  // A server with no node records also counts as the hub here, whereas _bansView sends _isHub()
  // alone.
  view["hub"] = _isHub() || nodes->records().empty();
  _reply(reply, done, view);
}

// Runs in three stages: the key is hashed on a worker, the result is posted back to change the
// server's fields, and the reply leaves once sharing calls back. The stages hold one shared
// string, so a single scrub at the end reaches the copy they all use.
void DravikServer::_newOwnerKey(const HttpRequest&, HttpReply reply, ReplyTo done) {
  auto clear = std::make_shared<std::string>(random_.code(kSrKeyLength));
  auto give = _replyLater(std::move(reply), done);
  // The worker job touches only captured values. Server fields such as adminChatKey are changed
  // inside post, not on the hashing thread.
  hashers_->run([this, clear, give] {
    auto stored = std::make_shared<std::string>(hashSecret(*clear));
    post([this, clear, stored, give] {
      // Just the hash and the tail are kept, so the reply below is the one place where the owner
      // gets the full key.
      adminChatKey = *stored;
      adminChatTail = _srTail(*clear);
      _saveAdminChat();
      _shareAdminChat(std::nullopt, [this, clear, give] {
        _log("owner made a new admin chat key");
        give(json::object{{"key", *clear}}, 200);
        // The wipe must follow give, which still copies the clear key into the reply.
        scrub(*clear);
      });
    });
  });
}

void DravikServer::_addAdminCode(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const std::string raw = bodyText(_body(request), "name");
  // cleanName gives a default name to an empty one: a leading letter tells them apart.
  if (cleanName("x" + raw) == "x") return _replyError(reply, done, "اكتب اسم الأدمن (حتى 24 حرفاً)", 400);
  const std::string name = cleanName(raw);
  // Names are compared after cleaning, so two spellings that clean to the same name collide.
  // Refusing here saves making and hashing a code that could not be added.
  for (const json::value& entry : adminCodes)
    if (_srField(entry.get_object(), "name") == name)
      return _replyError(reply, done, "هذا الاسم موجود: احذفه أولاً لتصنع له رمزاً جديداً", 409);
  auto clear = std::make_shared<std::string>(random_.code(kSrKeyLength));
  auto give = _replyLater(std::move(reply), done);
  hashers_->run([this, clear, give, name] {
    auto stored = std::make_shared<std::string>(hashSecret(*clear));
    post([this, clear, stored, give, name] {
      // Another call may have taken the name while this code was hashed.
      for (const json::value& entry : adminCodes)
        if (_srField(entry.get_object(), "name") == name)
          return give(json::object{{"error", "هذا الاسم موجود: احذفه أولاً لتصنع له رمزاً جديداً"}}, 409);
      adminCodes.push_back(
          json::object{{"name", name}, {"key", *stored}, {"tail", _srTail(*clear)}, {"at", writeUtcTime(now())}});
      _saveAdminChat();
      _shareAdminChat(std::nullopt, [this, clear, stored, give, name] {
        _log("owner made an admin chat code for " + name);
        // The new entry's hash goes along with its clear text, so this one view shows the new code
        // in full and the rest in their shown form. Later views pass neither.
        give(_srKeysView(adminChatKey, adminChatTail, adminCodes, *stored, *clear), 200);
        scrub(*clear);
      });
    });
  });
}

// Matching is slow hashing work, so it runs on a worker against copies of the hashes and shown
// forms taken now. The two vectors run in parallel: index i names the same entry in both.
void DravikServer::_removeAdminCode(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  auto given = std::make_shared<std::string>(bodyText(_body(request), "key"));
  std::vector<std::string> stored;
  std::vector<std::string> shown;
  for (const json::value& entry : adminCodes) {
    stored.push_back(_srField(entry.get_object(), "key"));
    shown.push_back(_srShownKey(stored.back(), _srField(entry.get_object(), "tail")));
  }
  auto give = _replyLater(std::move(reply), done);
  // A code is named by its clear text or by the form the page shows.
  hashers_->run([this, given, stored, shown, give] {
    auto matched = std::make_shared<std::set<std::string>>();
    // A shown form counts only if it is longer than kSrShown, so one that adds nothing to that
    // text cannot select an entry. The plain comparison comes first and spares the hash check when
    // it succeeds.
    for (std::size_t i = 0; i < stored.size(); ++i)
      if ((shown[i].size() > std::string_view(kSrShown).size() && *given == shown[i]) ||
          matchesSecret(*given, stored[i]))
        matched->insert(stored[i]);
    // Both comparisons above need the given text, so it is wiped only after the loop. From here on
    // the hashes in matched are enough.
    scrub(*given);
    post([this, matched, give] {
      std::string names;
      json::array kept;
      // The live list is walked again, not the earlier copies, because it may have changed during
      // the matching. Removing by stored hash instead of by index keeps a code that was added
      // meanwhile.
      for (const json::value& entry : adminCodes) {
        if (matched->contains(_srField(entry.get_object(), "key"))) {
          names += (names.empty() ? "" : ", ") + _srField(entry.get_object(), "name");
        } else {
          kept.push_back(entry);
        }
      }
      adminCodes = std::move(kept);
      _saveAdminChat();
      _shareAdminChat(std::nullopt, [this, names, give] {
        _log("owner removed the admin chat code of " + names);
        give(_srKeysView(adminChatKey, adminChatTail, adminCodes), 200);
      });
    });
  });
}

void DravikServer::_replaceAdminKeys(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  auto give = _replyLater(std::move(reply), done);
  // The keys arrive through a callback, and an empty optional leaves the current ones untouched.
  // Otherwise key, tail and codes are replaced together, saved and not shared on.
  _adminList(body, [this, give](std::optional<AdminKeys> keys) {
    if (!keys) return give(json::object{{"error", "bad request"}}, 400);
    adminChatKey = std::move(keys->key);
    adminChatTail = std::move(keys->tail);
    adminCodes = std::move(keys->admins);
    _saveAdminChat();
    give(json::object{{"ok", true}}, 200);
  });
}

// ---- the registry --------------------------------------------------------------------------------

void DravikServer::_registryView(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  _reply(reply, done, _registryState(bodyText(body, "phone"), bodyText(body, "device")));
}

void DravikServer::_setRegistry(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  const std::string url = trimmedText(bodyText(body, "url"));
  const std::string key = trimmedText(bodyText(body, "key"));
  if (url.rfind("https://", 0) != 0 || key.size() < kSrShortestRegistryKey)
    return _replyError(reply, done, "إعداد غير صالح", 400);
  // The object is rebuilt from these two fields, so nothing else from an earlier setting survives
  // in memory or in the file.
  registry = json::object{{"url", url}, {"key", key}};
  writeAtomic(dataFile("registry.json"), writeJson(registry));
  _reply(reply, done, json::object{{"ok", true}});
}

}  // namespace dravik
