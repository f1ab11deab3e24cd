// The administration routes of the server's settings: the push service and its
// test, the round reset, the maintenance switch, the oldest client builds, the
// round's market lists, the Telegram channel link and the round announcement.
// The router has passed the administration check.

#include <algorithm>
#include <regex>
#include <set>

#include "data_files.h"
#include "engine/sim.h"
#include "model/enum_table.h"
#include "model/enums.h"
#include "model/json_util.h"
#include "net/body_fields.h"
#include "net/http_client.h"
#include "player_registry.h"
#include "push_sender.h"
#include "server.h"

namespace dravik {

namespace {

// That is 65536 bytes, and the check in _setPushKey lets a body of exactly this length through.
constexpr std::size_t kServiceAccountLimit = std::size_t{1} << 16;
// Serves as the ceiling of a clamp, so a higher build number is lowered to it without an error.
constexpr std::int64_t kHighestBuild = 1048576;
const char* const kTelegramExample = "https://t.me/zentar";

// Returns the text between the first and last characters that are not whitespace, inner blanks
// untouched: " a b " becomes "a b". Callers can tell blank input by the empty result.
std::string _asTrim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n\f\v");
  // Text with nothing but whitespace has no first position, and substr would throw on npos.
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(" \t\r\n\f\v") - first + 1));
}

// Accepts only a JSON boolean that is true; the text "true", the number 1 and a missing key all
// give false without throwing.
bool _asIsTrue(const json::object& body, std::string_view key) {
  const json::value* v = body.if_contains(key);
  return v && v->is_bool() && v->get_bool();
}

// The whole address must fit: https, one of the two hosts, then one or more of the listed
// characters. A plain http address or one with a query part is refused.
bool _asTelegramLink(const std::string& url) {
  static const std::regex link("https://(t\\.me|telegram\\.me)/[A-Za-z0-9_+/-]+");
  return std::regex_match(url, link);
}

}  // namespace

// The rows carry member pointers only, and *this supplies the server they are called on. A new
// settings route needs its row here to be reachable through this table.
void DravikServer::_addAdminSettingsRoutes() {
  static const MemberRoute<DravikServer> kRoutes[] = {
      {"POST", "/admin/push-config", Access::Admin, &DravikServer::_setPushKey},
      {"POST", "/admin/push-test", Access::Admin, &DravikServer::_testPush},
      {"POST", "/admin/round/reset", Access::Admin, &DravikServer::_roundReset},
      {"POST", "/admin/maintenance", Access::Admin, &DravikServer::_maintenanceSwitch},
      {"GET", "/admin/market", Access::Admin, &DravikServer::_marketView},
      {"POST", "/admin/market", Access::Admin, &DravikServer::_setMarket},
      {"POST", "/admin/min-build", Access::Admin, &DravikServer::_setMinBuild},
      {"POST", "/admin/telegram", Access::Admin, &DravikServer::_setTelegram},
      {"POST", "/admin/announce", Access::Admin, &DravikServer::_setAnnouncement},
  };
  addMemberRoutes(routes_, *this, kRoutes);
}

// Parses the key at once, has it verified off the strand, and returns to the strand to store it
// and pass it to the nodes. A key that fails either check replaces nothing.
void DravikServer::_setPushKey(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  // The file itself is the body, not a map of fields.
  if (request.body.size() > kServiceAccountLimit) throw std::runtime_error("service account too large");
  // Copied because the lambdas below still need the text after this call, when the request
  // reference may no longer be valid.
  const std::string text = request.body;
  std::shared_ptr<PushSender> sender;
  try {
    // Only a format error becomes a 400 here; another exception leaves the handler.
    sender = alerts_->senderOf(text);
  } catch (const PushFormatError& e) {
    return _replyError(reply, done, e.what(), 400);
  }
  // This takes the reply over, so the code after it answers through later alone.
  auto later = _replyLater(std::move(reply), done);
  // The proof asks the token service: off the strand.
  http_->run([this, sender, text, later, done] {
    // Holds the reason for a failed proof until the strand step can answer with it; empty means
    // the key was accepted.
    std::optional<std::string> failure;
    try {
      sender->verify();
    } catch (const std::exception& e) {
      failure = e.what();
    }
    post([this, sender, text, later, done, failure] {
      _guard(done, [&] {
        if (failure)
          return later(json::object{{"error", "رفضت جوجل هذا المفتاح أو تعذر الاتصال بها: " + *failure}},
                       400);
        // Saving precedes the swap on the next line, so a throw while saving leaves the former
        // sender in use.
        PushSender::save(_firebaseFile(), text);
        alerts_->sender = sender;
        const std::string project = sender->projectId();
        _log("Firebase push key set for project " + project);
        // Copied to every ready node, one after the other; those answering 200 count.
        auto targets = std::make_shared<std::vector<NodeRecord>>();
        // Takes copies of the matching records, which keeps the list fixed while the nodes are
        // asked one by one.
        for (const NodeRecord& r : nodes->records())
          if (r.status == "ready" && !r.domain.empty()) targets->push_back(r);
        // Shared, as the callbacks that raise it run after this block has ended.
        auto copied = std::make_shared<int>(0);
        // Passes itself along as self, since a lambda has no name for itself inside its own body.
        // Each callback owns a copy of the step and so keeps what it captured alive. For three
        // targets i goes 0, 1, 2, and the call with 3 gives the answer.
        auto step = [this, targets, copied, text, project, later](const auto& self, std::size_t i) -> void {
          if (i >= targets->size()) {
            // Goes through post because this point can be reached from a node's callback; with no
            // targets it is reached straight away and copied is 0.
            post([later, copied, project] {
              later(json::object{{"ok", true}, {"project", project}, {"copied", *copied}}, 200);
            });
            return;
          }
          // The next node is asked only from this callback, so no two copies run at once and the
          // shared count needs no lock between them.
          nodes->forward((*targets)[i], "POST", "/admin/push-config", text,
                         [this, self, i, copied, name = (*targets)[i].name](int status, std::string) {
                           if (status == 200)
                             ++*copied;
                           else
                             _log("could not copy the push key to " + name);
                           // Moves on whatever the status was, so a node that refuses the key
                           // lowers the count but does not hold up the rest or the answer.
                           self(self, i + 1);
                         });
        };
        step(step, 0);
      });
    });
  });
}

// Checks the key, the player and the devices in that order, each with its own refusal, before the
// reply is handed over. The sending itself runs off the strand.
void DravikServer::_testPush(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const std::string name = _asTrim(bodyText(_body(request), "name"));
  if (!alerts_->sender) return _replyError(reply, done, "ارفع مفتاح Firebase أولاً", 409);
  // Points into the player registry and is used only within this call; the job below gets a copy
  // of the device list instead.
  const PlayerRecord* account = nullptr;
  for (const auto& a : players_->all()) {
    if (a->name == name) {
      account = a.get();
      break;
    }
  }
  if (!account) return _replyError(reply, done, "لا يوجد لاعب بهذا الاسم", 404);
  // The devices are filed under the player's token, not the name. A missing entry and an empty
  // list are treated alike below.
  const auto devices = alerts_->devices.find(account->token);
  if (devices == alerts_->devices.end() || devices->second.empty())
    return _replyError(reply, done, "هذا اللاعب لم يفتح نسخة تدعم الإشعارات الفورية بعد", 409);
  auto later = _replyLater(std::move(reply), done);
  // Counts this test as running until its closing strand step lowers it again; an early return
  // between the two would leave the count too high.
  ++alerts_->pushesRunning;
  // Holds its own sender and list, so a key set during the sending affects only later pushes.
  http_->run([this, sender = alerts_->sender, list = devices->second, later] {
    int sent = 0;
    std::optional<std::string> failure;
    for (const std::string& device : list) {
      // Caught per device, so the loop goes on after a failure; a later failure overwrites the
      // text of an earlier one.
      try {
        // A device reported gone is kept: only a real alert's answer drops it.
        if (sender->send(device, "وصلك هذا الإشعار من إدارة اللعبة واللعبة مغلقة", "dravik_world",
                         "زنتار: تجربة الإشعارات"))
          ++sent;
      } catch (const std::exception& e) {
        failure = e.what();
      }
    }
    post([this, sent, failure, later] {
      --alerts_->pushesRunning;
      // A single delivery makes the test a success, even if other devices failed. With none, the
      // last exception's text is sent, or a general one if each send merely returned false.
      if (sent > 0) return later(json::object{{"ok", true}, {"sent", sent}}, 200);
      later(json::object{{"error", failure.value_or("لم يصل لأي جهاز")}}, 502);
    });
  });
}

// Needs a literal true in "confirm" before it does anything. "start" is optional: if it is not a
// text, the round is reset with an empty time.
void DravikServer::_roundReset(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  if (!_asIsTrue(body, "confirm")) return _replyError(reply, done, "أكّد العملية", 400);
  const json::value* start = body.if_contains("start");
  const std::optional<UtcTime> at =
      start && start->is_string() ? parseUtcTime(start->get_string()) : std::nullopt;
  // Refuses the present moment along with the past, since the start must be strictly later than
  // the clock.
  if (at && !(*at > clock_())) return _replyError(reply, done, "اختر موعداً في المستقبل", 400);
  // Must be read before _resetRound: the later check needs the count as it stood before this reset
  // queued its writes.
  const std::uint64_t since = _failedWrites();
  _resetRound(at);
  _broadcast();
  // The overview is made after the reset, so the answer describes the new round.
  _answerWhenWritten(since, std::move(reply), done, _overview(), "the owner's round reset");
}

// The fields are all read before the switch is turned, so one that cannot be read as its type
// stops the request with maintenance unchanged. Without "minutes", 10 is passed on.
void DravikServer::_maintenanceSwitch(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  const bool on = bodyBool(body, "on");
  const bool closedRound = bodyBool(body, "closed");
  const std::int64_t minutes = bodyInt(body, "minutes", 10);
  const std::string message = bodyText(body, "message");
  // Marks the failures known before the switch, so that those of its own writes can be told from
  // older ones.
  const std::uint64_t since = _failedWrites();
  setMaintenance(on, closedRound, message, minutes);
  _answerWhenWritten(since, std::move(reply), done,
                     json::object{{"maintenance", _maintenanceJson()}, {"minBuild", minBuild}},
                     "the owner's maintenance");
}

void DravikServer::_marketView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  _reply(reply, done, _marketJson());
}

// Sets both lists from the request in full, so sending only "bans" clears the added units.
void DravikServer::_setMarket(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  // Keys look like "g:" or "u:" followed by the enum's name, and the prefix tells a good from a
  // unit with the same name.
  std::set<std::string> valid;
  for (Good g : allValues<Good>()) valid.insert("g:" + std::string(toName(g)));
  for (UnitType u : allValues<UnitType>()) valid.insert("u:" + std::string(toName(u)));
  // Entries as texts, the valid keys kept once each in their order.
  auto keys = [&](std::string_view field, bool unitsOnly) {
    std::vector<std::string> out;
    const json::value* list = body.if_contains(field);
    if (!list || list->is_null()) return out;
    // Thrown while the lists are still local, before the log line and the change to the world.
    if (!list->is_array()) throw std::runtime_error("field \"" + std::string(field) + "\" is not a list");
    for (const json::value& entry : list->get_array()) {
      const std::string key = entry.is_string() ? std::string(entry.get_string()) : writeJson(entry);
      // Unknown keys are skipped silently. With unitsOnly a valid "g:" key is skipped too, so
      // goods can be banned but not added.
      if (!valid.contains(key) || (unitsOnly && !key.starts_with("u:"))) continue;
      // Drops repeats while keeping the first position: a list of A, B, A gives A, B, an order
      // that a set would not keep.
      if (std::find(out.begin(), out.end(), key) == out.end()) out.push_back(key);
    }
    return out;
  };
  std::vector<std::string> bans = keys("bans", false);
  std::vector<std::string> adds = keys("adds", true);
  auto joined = [](const std::vector<std::string>& list) {
    std::string text;
    for (const std::string& key : list) text += (text.empty() ? "" : ", ") + key;
    return text;
  };
  // Must come before the lists are moved into the world, or the line could show them empty.
  _log("owner set the round market: banned " + joined(bans) + "; added " + joined(adds));
  GameState& world = round_->state();
  world.marketBans = std::move(bans);
  world.marketAdds = std::move(adds);
  // The world has already taken the new lists here, so what is marked and broadcast includes them.
  markChanged();
  _broadcast();
  _reply(reply, done, _marketJson());
}

// Changes one of two limits, chosen by "pc", in the file and in memory alike. Without "minBuild"
// the chosen limit's present value is used, and the result is held within 0 and the ceiling.
void DravikServer::_setMinBuild(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  const bool pc = _asIsTrue(body, "pc");
  const std::int64_t value =
      std::clamp(bodyInt(body, "minBuild", pc ? pcMinBuild : minBuild), std::int64_t{0}, kHighestBuild);
  const std::filesystem::path file = dataFile("app.json");
  // Reading the whole file first preserves the entries this route does not set.
  json::object app = readJsonMap(file);
  if (pc) {
    // A missing "pc" appears here as null and is turned into an object; a present value of another
    // kind is not overwritten but raises an error.
    json::value& desktop = app["pc"];
    if (desktop.is_null()) desktop = json::object();
    if (!desktop.is_object()) throw std::runtime_error("app.json: \"pc\" is not an object");
    desktop.get_object()["minBuild"] = value;
  } else {
    app["minBuild"] = value;
  }
  // If this throws, the limit in memory is not changed, so the server does not run with a value
  // the file lacks.
  writeAtomic(file, writeIndentedJson(app));
  (pc ? pcMinBuild : minBuild) = value;
  // Only passed back to the caller, as null when the file has no such entry; this route does not
  // change it.
  const json::value* build = app.if_contains("build");
  _reply(reply, done,
         json::object{{"maintenance", _status().at("maintenance")},
                      {"minBuild", minBuild},
                      {"build", build ? *build : json::value(nullptr)}});
}

// Sets the channel link, or removes its entry if the address is blank after trimming. A malformed
// address is refused before the file is read.
void DravikServer::_setTelegram(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const std::string url = _asTrim(bodyText(_body(request), "url"));
  if (!url.empty() && !_asTelegramLink(url))
    return _replyError(reply, done, std::string("اكتب رابط القناة كاملاً مثل ") + kTelegramExample, 400);
  const std::filesystem::path file = dataFile("app.json");
  json::object app = readJsonMap(file);
  if (url.empty())
    app.erase("telegram");
  else
    app["telegram"] = url;
  writeAtomic(file, writeIndentedJson(app));
  _log("owner set the Telegram channel: " + url);
  _reply(reply, done, json::object{{"ok", true}, {"telegram", url}});
}

// Writes a complete new announcement over the former one; there is no merging, so the caller must
// send all of its parts each time.
void DravikServer::_setAnnouncement(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  const std::string title = _asTrim(bodyText(body, "title"));
  const std::string text = _asTrim(bodyText(body, "body"));
  const std::string blocPrize = _asTrim(bodyText(body, "blocPrize"));
  json::array prizes;
  // A missing or null list means no prizes, while a value of another type is an error.
  if (const json::value* list = body.if_contains("prizes"); list && !list->is_null()) {
    if (!list->is_array()) throw std::runtime_error("field \"prizes\" is not a list");
    for (const json::value& prize : list->get_array()) {
      if (!prize.is_string()) throw std::runtime_error("a prize is not a text");
      std::string kept = _asTrim(prize.get_string());
      // Blank prizes are left out after trimming, so ["", " 100 "] is stored as ["100"].
      if (!kept.empty()) prizes.emplace_back(std::move(kept));
    }
  }
  // Reached only when each field has been read, so a bad prize leaves the former announcement in
  // place.
  writeAtomic(dataFile("announce.json"), writeJson(json::object{{"title", title},
                                                                {"body", text},
                                                                {"prizes", std::move(prizes)},
                                                                {"blocPrize", blocPrize},
                                                                {"updated", writeUtcTime(clock_())}}));
  _reply(reply, done, json::object{{"ok", true}});
}

}  // namespace dravik
