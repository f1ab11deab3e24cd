// The records a fleet shares (device bans, the owner's foul-word lists, the
// owner key and the administrators' codes), their copies to the nodes, the
// administrators' view of the world forum and the cross-server registry.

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
#include "owner_actions.h"
#include "player_registry.h"
#include "round_broadcast.h"
#include "rules/foul_words.h"
#include "seating.h"
#include "security/credentials.h"
#include "security/secret_hash.h"
#include "shared_records.h"

namespace dravik {

SharedRecords::SharedRecords(Wiring wiring) : w_(std::move(wiring)) {}

// An absolute name would replace the data directory in the join, so callers pass bare file names
// such as "bans.json".
std::filesystem::path SharedRecords::_file(std::string_view name) const {
  return std::filesystem::path(w_.config.dataDir) / std::string(name);
}

// ---- the administrators' forum -------------------------------------------------------------------

void SharedRecords::adminChatWho(const json::object& body, const std::string& address,
                                 std::function<void(KeyCheck, std::optional<std::string>)> done) {
  // The owner first, then each code in list order: one try, one hash job.
  std::vector<std::string> names;
  // Grows in step with names: the index the key check reports is used to pick the name.
  std::vector<StoredKey> stored;
  if (!w_.keys.adminChatKey.empty()) {
    // The owner's entry has an empty name. With an owner key and codes A and B, index 0 gives ""
    // and index 2 gives B; without an owner key nothing is added here and index 0 is A.
    names.emplace_back();
    stored.push_back({w_.keys.adminChatKey, w_.keys.adminChatTail});
  }
  // get_object throws on anything but an object, so adminCodes must hold objects only, which is
  // how _adminList builds them.
  for (const json::value& entry : w_.keys.adminCodes) {
    const json::object& o = entry.get_object();
    names.push_back(_srField(o, "name"));
    stored.push_back({_srField(o, "key"), _srField(o, "tail")});
  }
  w_.keys.sameKey(address, bodyText(body, "key"), std::move(stored),
                  [names = std::move(names), done = std::move(done)](KeyCheck outcome, std::size_t i) {
                    // An empty name therefore means the owner, while nullopt means that no name
                    // goes with the outcome.
                    if (outcome == KeyCheck::Matched) return done(outcome, names[i]);
                    done(outcome, std::nullopt);
                  });
}

json::object SharedRecords::adminChat() const {
  Sim& sim = *w_.round->sim;
  const GameState& world = w_.round->state();
  json::array posts;
  for (const LeaderMessage& m : sim.messages().worldThread()) {
    // A sender of -2 marks an administrator's post: name, text and the owner flag are taken out of
    // the message by adminPostParts, and a post that does not split is left out.
    if (m.from == -2) {
      const std::optional<PostParts> parts = MessageSystem::adminPostParts(m);
      if (!parts) continue;
      posts.push_back(json::object{
          {"id", m.id},
          {"day", m.day},
          {"admin", true},
          {"name", parts->name},
          {"dev", parts->byOwner},
          {"title", parts->byOwner ? "🛠️ مطور اللعبة" : "🛡️ مشرف زنتار"},
          {"text", parts->text}});
      continue;
    }
    // Checked before the cast and the lookups below, which index by country: with 50 countries
    // only senders 0 to 49 pass, and other negative senders are dropped.
    if (m.from < 0 || m.from >= world.n()) continue;
    const int c = static_cast<int>(m.from);
    // Either list is enough to count as a player; SessionLedger::attach adds a country to humans
    // when a link of its account is attached.
    const bool player = std::find(world.players.begin(), world.players.end(), c) != world.players.end() ||
                        std::find(world.humans.begin(), world.humans.end(), c) != world.humans.end();
    json::object post{{"id", m.id},
                      {"day", m.day},
                      {"name", world.nameOf(c)},
                      {"flag", w_.atlas->countries[static_cast<std::size_t>(c)].id},
                      {"leader", world.countries[static_cast<std::size_t>(c)].leader},
                      {"player", player}};
    // The key is left out altogether when the country has no title.
    if (const std::optional<PlayerTitle> title = topTitleOf(sim, c))
      post["title"] = title->icon + " " + title->name;
    post["text"] = m.text;
    posts.push_back(std::move(post));
  }
  // Registration is tested first, so a round with both flags set is shown as "registration".
  const char* phase = w_.round->registration ? "registration" : w_.round->finished ? "finished" : "running";
  return json::object{
      {"roundId", w_.round->id}, {"day", world.day}, {"phase", phase}, {"posts", std::move(posts)}};
}

// Writes the keys as they stand in w_.keys, under the same three fields that shareAdminChat sends
// and _adminList reads.
void SharedRecords::saveAdminChat() {
  writeAtomic(_file("adminchat.json"), writeJson(json::object{{"key", w_.keys.adminChatKey},
                                                              {"tail", w_.keys.adminChatTail},
                                                              {"admins", w_.keys.adminCodes}}));
}

// Turns a record into ForumKeys in three steps: fields are read on the caller's thread, keys are
// hashed on a worker, and the result is handed to done on the strand. Nothing is stored here; done
// gets nullopt when hashing threw, so a half-built list is never passed on.
void SharedRecords::_adminList(const json::object& record,
                               std::function<void(std::optional<ForumKeys>)> done) {
  // What needs no hashing is read here; clear keys are hashed on a worker.
  struct Entry {
    std::string name;
    std::string key;
    std::string tail;
    std::string at;
  };
  // Held by shared pointer so that the worker job wipes these same strings, not a copy of them.
  auto owner = std::make_shared<Entry>();
  owner->key = bodyText(record, "key");
  // The tail cannot be worked out from a hash, so the one sent beside it is taken, cut to four
  // bytes ("12345" becomes "1234"); for a clear key it is derived from the key itself.
  owner->tail = isSecretHash(owner->key) ? _srField(record, "tail").substr(0, 4) : _srTail(owner->key);
  auto entries = std::make_shared<std::vector<Entry>>();
  if (const json::value* list = record.if_contains("admins"); list && list->is_array()) {
    for (const json::value& v : list->get_array()) {
      if (!v.is_object()) continue;
      const json::object& o = v.get_object();
      const json::value* name = o.if_contains("name");
      Entry e;
      e.name = trimmedText(name && name->is_string() ? std::string(name->get_string()) : std::string());
      e.key = _srText(o.if_contains("key"));
      // An entry without a name or with a key under kShortestSecret is skipped alone; the rest of
      // the list is still taken.
      if (e.name.empty() || e.key.size() < kShortestSecret) continue;
      e.tail = isSecretHash(e.key) ? _srField(o, "tail").substr(0, 4) : _srTail(e.key);
      e.at = _srText(o.if_contains("at"));
      entries->push_back(std::move(e));
    }
  }
  w_.keys.hashers().run([this, owner, entries, done = std::move(done)]() mutable {
    std::string key;
    json::array admins;
    std::string failure;
    try {
      // An empty owner key is valid and stays empty instead of being hashed: the record then has
      // no owner key.
      key = owner->key.empty() ? std::string() : storedSecret(owner->key);
      for (Entry& e : *entries) {
        std::string stored = storedSecret(e.key);
        // The given key is wiped as soon as its stored form exists; only that form goes into the
        // list.
        scrub(e.key);
        if (stored.empty()) continue;
        admins.push_back(json::object{{"name", e.name}, {"key", stored}, {"tail", e.tail}, {"at", e.at}});
      }
    } catch (const std::exception& e) {
      // Carried back as text, because logging and the call to done happen on the strand.
      failure = e.what();
    }
    scrub(owner->key);
    w_.strand.post([this, key = std::move(key), tail = owner->tail, admins = std::move(admins), failure,
                    done = std::move(done)]() mutable {
      if (!failure.empty()) {
        w_.log("could not hash the admin chat keys: " + failure);
        return done(std::nullopt);
      }
      // A tail is never kept without its key.
      if (key.empty()) tail.clear();
      done(ForumKeys{std::move(key), std::move(tail), std::move(admins)});
    });
  });
}

// ---- copies to the fleet -------------------------------------------------------------------------

void SharedRecords::_shareRecord(const std::string& path, const std::string& body, const std::string& what,
                                 const std::optional<std::string>& node, std::function<void()> done) {
  // A copy of the records, since the sending goes on after this call returns and the node list may
  // change meanwhile.
  auto targets = std::make_shared<std::vector<NodeRecord>>();
  // Takes nodes that are ready and have a domain; when node is given, only the one with that id.
  for (const NodeRecord& r : w_.nodes->records())
    if (r.status == "ready" && !r.domain.empty() && (!node || r.id == *node)) targets->push_back(r);
  // Sends to one node at a time. The lambda gets itself as an argument because it cannot name
  // itself, and each reply callback holds a copy, which keeps the targets and the body alive until
  // the last reply.
  auto step = [this, targets, path, body, what, done = std::move(done)](const auto& self,
                                                                        std::size_t i) -> void {
    // Also reached at once when there are no targets, so done is called in that case too.
    if (i >= targets->size()) return w_.strand.post([done] { done(); });
    const NodeRecord& target = (*targets)[i];
    w_.nodes->forward(target, "POST", path, body,
                      [this, self, i, what, name = target.name](int status, std::string) {
                        // A failed copy is logged and the chain goes on: if the second of three
                        // nodes answers 500, the third is still sent its copy. So done means that
                        // every target was tried, not that every one took it.
                        if (status != 200) w_.log("could not copy the " + what + " to " + name);
                        self(self, i + 1);
                      });
  };
  step(step, 0);
}

// Without a node the list goes to all ready nodes. The body is written out now, so later changes
// to the bans are not part of this sending.
void SharedRecords::shareBans(const std::optional<std::string>& node, std::function<void()> done) {
  _shareRecord("/admin/bans/set", writeJson(json::object{{"list", w_.bans}}), "device bans", node,
               std::move(done));
}

void SharedRecords::shareBadWords(const std::optional<std::string>& node, std::function<void()> done) {
  _shareRecord("/admin/badwords/set", writeJson(_badWordsJson()), "foul-word lists", node, std::move(done));
}

void SharedRecords::shareAdminChat(const std::optional<std::string>& node, std::function<void()> done) {
  // The nodes get the stored forms, never the clear keys.
  _shareRecord(
      "/admin/adminchat/set",
      writeJson(json::object{
          {"key", w_.keys.adminChatKey}, {"tail", w_.keys.adminChatTail}, {"admins", w_.keys.adminCodes}}),
      "admin chat key", node, std::move(done));
}

// ---- device bans ---------------------------------------------------------------------------------

void SharedRecords::_banDevice(const std::string& node, const std::string& token, const std::string& reason,
                               std::function<void(std::optional<std::string>)> done) {
  // Shared by both paths below, which differ only in where the identity comes from. It must run on
  // the strand, as it reads and replaces the ban list. done gets an error text, or nullopt once
  // the ban is set.
  auto ban = [this, reason, done](const json::object& identity) {
    const std::string device = _srText(identity.if_contains("device"));
    if (device.empty()) return done("لا يُعرف جهاز هذا اللاعب");
    // Duplicates are judged by device alone; a ban with the same phone but another device is still
    // added.
    for (const json::value& entry : w_.bans)
      if (entry.is_object() && _srText(entry.get_object().if_contains("device")) == device)
        return done("هذا الجهاز محظور مسبقاً");
    const std::string name = _srText(identity.if_contains("name"));
    json::array list = w_.bans;
    list.push_back(json::object{{"device", device},
                                {"phone", RoundSeating::cleanPhone(_srText(identity.if_contains("phone")))},
                                {"name", name},
                                {"realName", _srText(identity.if_contains("realName"))},
                                {"reason", reason},
                                {"at", writeUtcTime(w_.clock())}});
    // Must come before shareBans, which writes out w_.bans as it stands: the other way round the
    // nodes would get the list without this ban.
    _setBans(std::move(list));
    shareBans(std::nullopt, [this, name, done] {
      w_.log("owner banned the device of " + name + " in every round");
      done(std::nullopt);
    });
  };
  // "main" is this server's own round, whose accounts are at hand; any other value is a node id,
  // and that node is asked for the identity.
  if (node == "main") {
    const PlayerRecord* account = w_.players->byToken(token);
    if (!account) return done("اللاعب غير موجود");
    return ban(json::object{{"device", account->device},
                            {"phone", account->ph},
                            {"name", account->name},
                            {"realName", account->rn}});
  }
  const NodeRecord* record = w_.nodes->byId(node);
  if (!record) return done("الجولة غير موجودة");
  w_.nodes->forward(*record, "POST", "/admin/players/identity", writeJson(json::object{{"token", token}}),
                    [this, ban, done, name = record->name](int status, std::string body) {
                      // The reply is moved to the strand before ban touches the list.
                      w_.strand.post([ban, done, name, status, body = std::move(body)] {
                        std::optional<json::object> identity;
                        if (status == 200) {
                          // A body that does not parse, or is not an object, leaves identity empty
                          // and ends in the same error as a status other than 200.
                          try {
                            json::value v = parseJson(body);
                            if (v.is_object()) identity = std::move(v.get_object());
                          } catch (const std::exception&) {
                          }
                        }
                        if (!identity) return done("تعذر الوصول إلى اللاعب في " + name);
                        ban(*identity);
                      });
                    });
}

// Replaces the whole list, writes it, then puts out the banned accounts that have a part in this
// round.
void SharedRecords::_setBans(json::array list) {
  w_.bans = std::move(list);
  writeAtomic(_file("bans.json"), writeJson(json::object{{"list", w_.bans}}));
  bool removed = false;
  for (const auto& a : w_.players->all()) {
    if (!w_.seating.banOf(a->device, a->ph)) continue;
    // An account counts as in the round only if it carries the current round's id and is
    // registered or holds a country.
    const bool inRound = a->round == w_.round->id && (a->reg || a->country);
    // A banned account that is not in the round, has no open link and assists nobody is left as it
    // is.
    if (!inRound && !w_.members.online(a->token) && !w_.members.assists(*a)) continue;
    w_.ownerActions.removeFromRound(*a);
    removed = true;
  }
  // The ban list is already on disk here; without a removal neither the accounts nor the round
  // changed, so no save or broadcast is needed.
  if (!removed) return;
  // The removals are kept and shown at once: the accounts and the round saved, the world sent.
  w_.keeping.markChanged();
  w_.players->save();
  w_.keeping.save();
  w_.broadcast.request();
}

// ---- foul words ----------------------------------------------------------------------------------

std::set<std::string, std::less<>> SharedRecords::_wordList(const json::value* value) {
  // A missing value or one that is not an array gives an empty set, and repeated words fall
  // together.
  std::set<std::string, std::less<>> out;
  if (!value || !value->is_array()) return out;
  for (const json::value& w : value->get_array()) {
    std::string word = trimmedText(_srText(&w));
    // Measured after trimming, so an entry with nothing left is dropped, as is one longer than
    // kSrLongestWord.
    const std::size_t n = charCount(word);
    if (n >= 1 && n <= kSrLongestWord) out.insert(std::move(word));
  }
  return out;
}

// Replaces both sets in memory without writing the file. A list missing from the map clears its
// set, so a caller must pass both.
void SharedRecords::applyBadWords(const json::object& map) {
  w_.chatFilter->added = _wordList(map.if_contains("added"));
  w_.chatFilter->allowed = _wordList(map.if_contains("allowed"));
}

void SharedRecords::_setBadWords(const json::object& map) {
  applyBadWords(map);
  // Written from the filter, not from the map, so the file holds the trimmed and checked words.
  writeAtomic(_file("badwords.json"), writeJson(_badWordsJson()));
}

// Has the shape applyBadWords reads, and serves both the file and the copies to the nodes.
json::object SharedRecords::_badWordsJson() const {
  json::array added(w_.chatFilter->added.begin(), w_.chatFilter->added.end());
  json::array allowed(w_.chatFilter->allowed.begin(), w_.chatFilter->allowed.end());
  return json::object{{"added", std::move(added)}, {"allowed", std::move(allowed)}};
}

}  // namespace dravik
