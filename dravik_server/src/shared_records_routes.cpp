// The administration routes of the shared records: an account's identity, the
// device bans, the foul-word lists, the owner key and the administrators' codes,
// and the registry. The router has passed the administration check.

#include <algorithm>
#include <memory>

#include "admin_keys.h"
#include "data/world_atlas.h"
#include "data_files.h"
#include "engine/core/chat_filter.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/message_system.h"
#include "engine/politics/title_view.h"
#include "fleet/node_manager.h"
#include "model/json_util.h"
#include "net/body_fields.h"
#include "net/http_client.h"
#include "net/json_reply.h"
#include "net/worker_pool.h"
#include "online/player_name.h"
#include "player_registry.h"
#include "rules/foul_words.h"
#include "seating.h"
#include "security/credentials.h"
#include "security/secret_hash.h"
#include "shared_records.h"

namespace dravik {

namespace {

json::object _srBanCount(const json::array& bans) {
  return json::object{{"ok", true}, {"count", static_cast<std::int64_t>(bans.size())}};
}

// The owner key and the codes as the page shows them; the code stored as shownCode in clear, when given.
json::object _srKeysView(const std::string& ownerKey, const std::string& ownerTail, const json::array& codes,
                         const std::string& shownCode = {}, const std::string& clear = {}) {
  json::array admins;
  for (const json::value& entry : codes) {
    const json::object& o = entry.get_object();
    // A code appears in clear only if its stored form is the one asked for and a clear text was
    // given. After adding a code, that entry reads in full and the others as "…" with their tail.
    // The check for an empty clear text matters because the default shownCode would equal an entry
    // with no stored key.
    const std::string stored = _srField(o, "key");
    admins.push_back(json::object{
        {"name", _srField(o, "name")},
        {"key", stored == shownCode && !clear.empty() ? clear : _srShownKey(stored, _srField(o, "tail"))},
        {"at", _srField(o, "at")}});
  }
  return json::object{{"key", _srShownKey(ownerKey, ownerTail)}, {"admins", std::move(admins)}};
}

}  // namespace

void SharedRecords::addRoutes(RouteTable& routes) {
  // Built once and bound to this object below. A path may stand twice with different methods, as
  // /admin/bans/add and its neighbours stand apart from the GET view. The handlers of the bans,
  // badwords and adminchat "set" paths keep what they receive and start no copying to nodes
  // themselves.
  static const MemberRoute<SharedRecords> kRoutes[] = {
      {"POST", "/admin/players/identity", Access::Admin, &SharedRecords::_playerIdentity},
      {"GET", "/admin/bans", Access::Admin, &SharedRecords::_bansView},
      {"POST", "/admin/bans/add", Access::Admin, &SharedRecords::_addBan},
      {"POST", "/admin/bans/remove", Access::Admin, &SharedRecords::_removeBan},
      {"POST", "/admin/bans/set", Access::Admin, &SharedRecords::_replaceBans},
      {"GET", "/admin/badwords", Access::Admin, &SharedRecords::_badWordsView},
      {"POST", "/admin/badwords", Access::Admin, &SharedRecords::_changeBadWords},
      {"POST", "/admin/badwords/set", Access::Admin, &SharedRecords::_replaceBadWords},
      {"POST", "/admin/badwords/test", Access::Admin, &SharedRecords::_testBadWords},
      {"GET", "/admin/adminchat", Access::Admin, &SharedRecords::_adminKeysView},
      {"POST", "/admin/adminchat/new", Access::Admin, &SharedRecords::_newOwnerKey},
      {"POST", "/admin/adminchat/add", Access::Admin, &SharedRecords::_addAdminCode},
      {"POST", "/admin/adminchat/remove", Access::Admin, &SharedRecords::_removeAdminCode},
      {"POST", "/admin/adminchat/set", Access::Admin, &SharedRecords::_replaceAdminKeys},
      {"POST", "/admin/registry/state", Access::Admin, &SharedRecords::_registryView},
      {"POST", "/admin/registry-config", Access::Admin, &SharedRecords::_setRegistry},
  };
  addMemberRoutes(routes, *this, kRoutes);
}

void SharedRecords::_playerIdentity(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const PlayerRecord* account = w_.players->byToken(bodyText(readBodyMap(request.body), "token"));
  if (!account) return replyError(reply, done, "اللاعب غير موجود", 404);
  replyJson(reply, done,
            json::object{{"device", account->device},
                         {"phone", account->ph},
                         {"name", account->name},
                         {"realName", account->rn}});
}

// ---- device bans ---------------------------------------------------------------------------------

void SharedRecords::_bansView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  json::array shown;
  for (const json::value& entry : w_.bans) {
    // A copy is changed, so the stored ban keeps its device while the page receives the other
    // fields.
    json::object copy = entry.get_object();
    copy.erase("device");
    shown.push_back(std::move(copy));
  }
  replyJson(reply, done, json::object{{"list", std::move(shown)}, {"hub", w_.status.isHub()}});
}

void SharedRecords::_addBan(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  const std::string node = bodyText(body, "node", "main");
  const std::string token = bodyText(body, "token");
  const std::string reason = trimmedText(bodyText(body, "reason"));
  // The reply is moved away here, so from this point the answer can go out only through give.
  // Handlers with an early refusal send it before this step.
  auto give = w_.answers.later(std::move(reply), done);
  // An empty node name means this server, just as "main" does.
  _banDevice(node.empty() ? "main" : node, token, reason, [this, give](std::optional<std::string> refusal) {
    if (refusal) return give(json::object{{"error", *refusal}}, 400);
    give(_srBanCount(w_.bans), 200);
  });
}

void SharedRecords::_removeBan(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const std::string at = bodyText(readBodyMap(request.body), "at");
  // Bans are named by their "at" text, and each entry with that text is left out of the new list.
  json::array rest;
  for (const json::value& entry : w_.bans)
    if (_srText(entry.get_object().if_contains("at")) != at) rest.push_back(entry);
  // An equal size means that nothing matched. The refusal comes before the list is replaced, so an
  // unknown "at" changes nothing.
  if (rest.size() == w_.bans.size()) return replyError(reply, done, "الحظر غير موجود", 404);
  _setBans(std::move(rest));
  auto give = w_.answers.later(std::move(reply), done);
  // The list here has already changed; the answer waits until the copying to the nodes is done.
  shareBans(std::nullopt, [this, give] {
    w_.log("owner lifted a device ban");
    give(_srBanCount(w_.bans), 200);
  });
}

void SharedRecords::_replaceBans(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  const json::value* list = body.if_contains("list");
  if (!list || !list->is_array()) return replyError(reply, done, "قائمة غير صالحة", 400);
  json::array entries;
  for (const json::value& entry : list->get_array()) {
    // The views and the removal read each ban as an object without asking first. The throw comes
    // before _setBans, so one bad entry leaves the current list as it was.
    if (!entry.is_object()) throw std::runtime_error("a ban that is not an object");
    entries.push_back(entry);
  }
  // An empty list is accepted: it clears the bans and gives a count of 0.
  _setBans(std::move(entries));
  replyJson(reply, done, _srBanCount(w_.bans));
}

// ---- foul words ----------------------------------------------------------------------------------

json::object SharedRecords::_badWordsShown() const {
  json::object view = _badWordsJson();
  // Added to this view only; the count of built-in words is not part of the lists that can be
  // changed.
  view["defaults"] = static_cast<std::int64_t>(kFoulWords.size());
  return view;
}

void SharedRecords::_badWordsView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  replyJson(reply, done, _badWordsShown());
}

void SharedRecords::_changeBadWords(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  // The lists take effect here before they are copied to the nodes.
  _setBadWords(readBodyMap(request.body));
  auto give = w_.answers.later(std::move(reply), done);
  shareBadWords(std::nullopt, [this, give] {
    w_.log("owner set the foul-word lists (" + std::to_string(w_.chatFilter->added.size()) + " added, " +
           std::to_string(w_.chatFilter->allowed.size()) + " allowed)");
    // Read again after the copying, so the page sees the lists as they stand at that moment, not
    // the body it sent.
    give(_badWordsShown(), 200);
  });
}

// The lists as the main server copies them: kept, not shared on.
void SharedRecords::_replaceBadWords(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  _setBadWords(readBodyMap(request.body));
  replyJson(reply, done, json::object{{"ok", true}});
}

void SharedRecords::_testBadWords(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  // Uses the live filter, so the test reflects the current lists. A text that is not a string is
  // tested in its JSON form: the number 12 becomes "12".
  const auto [text, hits] = w_.chatFilter->clean(_srText(body.if_contains("text")));
  replyJson(reply, done, json::object{{"text", text}, {"hits", hits}});
}

// ---- the owner key and the administrators' codes ---------------------------------------------------

void SharedRecords::_adminKeysView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  // No clear text is passed, so each code is shown only by its tail.
  json::object view = _srKeysView(w_.keys.adminChatKey, w_.keys.adminChatTail, w_.keys.adminCodes);
  // A server with no node records also counts as a hub here, so a server standing alone shows the
  // same as a main one.
  view["hub"] = w_.status.isHub() || w_.nodes->records().empty();
  replyJson(reply, done, view);
}

void SharedRecords::_newOwnerKey(const HttpRequest&, HttpReply reply, ReplyTo done) {
  // One shared text goes through the worker, the strand and the sharing, so a single scrub at the
  // end clears it for all of them.
  auto clear = std::make_shared<std::string>(w_.random.code(kSrKeyLength));
  auto give = w_.answers.later(std::move(reply), done);
  // Hashing is slow by design and runs on a worker, which keeps the strand free for the round. The
  // keys themselves are changed only back on the strand.
  w_.keys.hashers().run([this, clear, give] {
    auto stored = std::make_shared<std::string>(hashSecret(*clear));
    w_.strand.post([this, clear, stored, give] {
      w_.keys.adminChatKey = *stored;
      // Key and tail change together, or the page would show the ending of another key. A clear
      // key ending in WXYZ leaves "WXYZ" here and is shown as "…WXYZ".
      w_.keys.adminChatTail = _srTail(*clear);
      saveAdminChat();
      shareAdminChat(std::nullopt, [this, clear, give] {
        w_.log("owner made a new admin chat key");
        // This answer is where the clear key is handed out; the record holds its hash and last
        // four characters, from which it cannot be shown again.
        give(json::object{{"key", *clear}}, 200);
        // Must come after give, which builds its answer from this text.
        scrub(*clear);
      });
    });
  });
}

void SharedRecords::_addAdminCode(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const std::string raw = bodyText(readBodyMap(request.body), "name");
  // cleanName gives a default name to an empty one: a leading letter tells them apart.
  if (cleanName("x" + raw) == "x") return replyError(reply, done, "اكتب اسم الأدمن (حتى 24 حرفاً)", 400);
  // The cleaned name is what is stored, so the duplicate check below has to compare that form and
  // not the raw text.
  const std::string name = cleanName(raw);
  for (const json::value& entry : w_.keys.adminCodes)
    if (_srField(entry.get_object(), "name") == name)
      return replyError(reply, done, "هذا الاسم موجود: احذفه أولاً لتصنع له رمزاً جديداً", 409);
  // Drawn only after the name has passed, so a refused request costs no hashing.
  auto clear = std::make_shared<std::string>(w_.random.code(kSrKeyLength));
  auto give = w_.answers.later(std::move(reply), done);
  w_.keys.hashers().run([this, clear, give, name] {
    auto stored = std::make_shared<std::string>(hashSecret(*clear));
    w_.strand.post([this, clear, stored, give, name] {
      // Another call may have taken the name while this code was hashed.
      for (const json::value& entry : w_.keys.adminCodes)
        if (_srField(entry.get_object(), "name") == name)
          return give(json::object{{"error", "هذا الاسم موجود: احذفه أولاً لتصنع له رمزاً جديداً"}}, 409);
      // The entry holds the hash, the tail and the time of making, not the clear code.
      w_.keys.adminCodes.push_back(json::object{
          {"name", name}, {"key", *stored}, {"tail", _srTail(*clear)}, {"at", writeUtcTime(w_.clock())}});
      saveAdminChat();
      shareAdminChat(std::nullopt, [this, clear, stored, give, name] {
        w_.log("owner made an admin chat code for " + name);
        // The stored form picks out the new entry, so this one answer shows its code in clear
        // beside the masked others.
        give(_srKeysView(w_.keys.adminChatKey, w_.keys.adminChatTail, w_.keys.adminCodes, *stored, *clear),
             200);
        scrub(*clear);
      });
    });
  });
}

void SharedRecords::_removeAdminCode(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  auto given = std::make_shared<std::string>(bodyText(readBodyMap(request.body), "key"));
  // Both forms are copied before the work is handed over, so the worker never reads adminCodes,
  // which the strand may change meanwhile. The two lists run in step: shown[i] belongs to
  // stored[i].
  std::vector<std::string> stored;
  std::vector<std::string> shown;
  for (const json::value& entry : w_.keys.adminCodes) {
    stored.push_back(_srField(entry.get_object(), "key"));
    shown.push_back(_srShownKey(stored.back(), _srField(entry.get_object(), "tail")));
  }
  auto give = w_.answers.later(std::move(reply), done);
  // A code is named by its clear text or by the form the page shows.
  w_.keys.hashers().run([this, given, stored, shown, give] {
    // Matches are kept as stored forms and not as positions, because the list may have grown or
    // shrunk by the time the strand applies them.
    auto matched = std::make_shared<std::set<std::string>>();
    // The shown form must be longer than "…" itself, so a code without a tail cannot be named by
    // the bare mark. The cheap comparison comes first; the hash check runs only when it fails.
    // There is no early end, so every matching entry is collected.
    for (std::size_t i = 0; i < stored.size(); ++i)
      if ((shown[i].size() > std::string_view(kSrShown).size() && *given == shown[i]) ||
          matchesSecret(*given, stored[i]))
        matched->insert(stored[i]);
    // The given text is no longer needed once the matching is over, so it is cleared before the
    // strand takes over.
    scrub(*given);
    w_.strand.post([this, matched, give] {
      std::string names;
      json::array kept;
      // Walks the list as it is now: a code added during the hashing is not in matched and stays.
      // The names are gathered here for the log, as the entries themselves are dropped.
      for (const json::value& entry : w_.keys.adminCodes) {
        if (matched->contains(_srField(entry.get_object(), "key"))) {
          names += (names.empty() ? "" : ", ") + _srField(entry.get_object(), "name");
        } else {
          kept.push_back(entry);
        }
      }
      // Replaced only after the walk, since the loop above still reads the old list.
      w_.keys.adminCodes = std::move(kept);
      saveAdminChat();
      shareAdminChat(std::nullopt, [this, names, give] {
        w_.log("owner removed the admin chat code of " + names);
        give(_srKeysView(w_.keys.adminChatKey, w_.keys.adminChatTail, w_.keys.adminCodes), 200);
      });
    });
  });
}

void SharedRecords::_replaceAdminKeys(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  auto give = w_.answers.later(std::move(reply), done);
  _adminList(body, [this, give](std::optional<ForumKeys> keys) {
    // A body that gives no usable record is refused before any of the three values is touched.
    if (!keys) return give(json::object{{"error", "bad request"}}, 400);
    // Owner key, tail and codes are replaced as one set, then written, so the file does not mix
    // old and new parts. Nothing is copied onward from here.
    w_.keys.adminChatKey = std::move(keys->key);
    w_.keys.adminChatTail = std::move(keys->tail);
    w_.keys.adminCodes = std::move(keys->admins);
    saveAdminChat();
    give(json::object{{"ok", true}}, 200);
  });
}

// ---- the registry --------------------------------------------------------------------------------

void SharedRecords::_registryView(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  // The main server's search reads "has" and "mode" from this answer; the other fields describe
  // the room left in the round.
  replyJson(reply, done, registryState(bodyText(body, "phone"), bodyText(body, "device")));
}

void SharedRecords::_setRegistry(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  const std::string url = trimmedText(bodyText(body, "url"));
  const std::string key = trimmedText(bodyText(body, "key"));
  // Both values are trimmed first, so blanks do not count towards the length: a key of 23
  // characters is refused, one of 24 accepted. The url is a prefix to which registeredElsewhere
  // adds its path.
  if (url.rfind("https://", 0) != 0 || key.size() < kSrShortestRegistryKey)
    return replyError(reply, done, "إعداد غير صالح", 400);
  // Both values are stored together, because registeredElsewhere asks the main server only when
  // neither is empty. The record in memory changes first and is then written whole.
  w_.registry = json::object{{"url", url}, {"key", key}};
  writeAtomic(_file("registry.json"), writeJson(w_.registry));
  replyJson(reply, done, json::object{{"ok", true}});
}

}  // namespace dravik
