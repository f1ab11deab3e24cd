// The administration routes of the server's settings: the push service and its
// test, the round reset, the maintenance switch, the oldest client builds, the
// round's market lists, the Telegram channel link and the round announcement.
// The router has passed the administration check.

#include "admin_round_routes.h"

#include <algorithm>
#include <regex>
#include <set>

#include "account_recovery.h"
#include "alerts.h"
#include "data_files.h"
#include "engine/core/sim.h"
#include "fleet/node_manager.h"
#include "model/enum_table.h"
#include "model/enums.h"
#include "model/json_util.h"
#include "net/body_fields.h"
#include "net/http_client.h"
#include "net/json_reply.h"
#include "owner_actions.h"
#include "owner_messages.h"
#include "owner_overview.h"
#include "player_registry.h"
#include "push_sender.h"
#include "round_affairs_views.h"
#include "round_broadcast.h"
#include "round_finish.h"

namespace dravik {

namespace {

// A shift of 16 gives 65536 bytes. _setPushKey refuses only larger bodies, so one of exactly this
// size still passes.
constexpr std::size_t kServiceAccountLimit = std::size_t{1} << 16;
// The upper end of the clamp in _setMinBuild: a larger number is stored as this one, not refused.
constexpr std::int64_t kHighestBuild = 1048576;
const char* const kTelegramExample = "https://t.me/zentar";

// Cuts the listed whitespace from both ends and leaves what stands between: for "  ab \n" first is
// 2 and the last kept index 3, so 3 - 2 + 1 = 2 characters stay. The result is an own copy, so it
// may outlive the viewed text.
std::string _asTrim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n\f\v");
  // Empty or all-blank text ends here; substr would throw if it were given npos as its start.
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(" \t\r\n\f\v") - first + 1));
}

// True only for the JSON literal true. A missing key, 1 or "true" counts as false and does not
// throw, so a reset cannot be confirmed by a value that merely looks true.
bool _asIsTrue(const json::object& body, std::string_view key) {
  const json::value* v = body.if_contains(key);
  return v && v->is_bool() && v->get_bool();
}

bool _asTelegramLink(const std::string& url) {
  // regex_match needs the whole text to fit, so at least one character must follow the slash, and
  // a "?", a "." or a space in the path fails it. Being static, the pattern is compiled once, on
  // the first call.
  static const std::regex link("https://(t\\.me|telegram\\.me)/[A-Za-z0-9_+/-]+");
  return std::regex_match(url, link);
}

}  // namespace

// Each row ties a method and path to a member function. The static table holds no object, only
// member pointers; the object they run on is the *this passed along with it.
void RoundAdminRoutes::_addSettingsRoutes(RouteTable& routes) {
  static const MemberRoute<RoundAdminRoutes> kRoutes[] = {
      {"POST", "/admin/push-config", Access::Admin, &RoundAdminRoutes::_setPushKey},
      {"POST", "/admin/push-test", Access::Admin, &RoundAdminRoutes::_testPush},
      {"POST", "/admin/round/reset", Access::Admin, &RoundAdminRoutes::_roundReset},
      {"POST", "/admin/maintenance", Access::Admin, &RoundAdminRoutes::_maintenanceSwitch},
      {"GET", "/admin/market", Access::Admin, &RoundAdminRoutes::_marketView},
      {"POST", "/admin/market", Access::Admin, &RoundAdminRoutes::_setMarket},
      {"POST", "/admin/min-build", Access::Admin, &RoundAdminRoutes::_setMinBuild},
      {"POST", "/admin/telegram", Access::Admin, &RoundAdminRoutes::_setTelegram},
      {"POST", "/admin/announce", Access::Admin, &RoundAdminRoutes::_setAnnouncement},
  };
  addMemberRoutes(routes, *this, kRoutes);
}

// Works in three stages: the key is parsed here, proved off the strand, then stored and copied to
// the nodes back on the strand. Until the proof succeeds, the file and the sender in use stay as
// they were.
void RoundAdminRoutes::_setPushKey(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  // The file itself is the body, not a map of fields.
  if (request.body.size() > kServiceAccountLimit) throw std::runtime_error("service account too large");
  // The later stages run after this handler has returned, so they hold their own copy of the body
  // and not the request.
  const std::string text = request.body;
  std::shared_ptr<PushSender> sender;
  try {
    sender = w_.alerts.senderOf(text);
  } catch (const PushFormatError& e) {
    return replyError(reply, done, e.what(), 400);
  }
  // The reply is moved away here, so from this point each answer must go through later.
  auto later = w_.answers.later(std::move(reply), done);
  // The proof asks the token service: off the strand.
  w_.http.run([this, sender, text, later, done] {
    // A failed proof is carried to the strand as text, because the answer is given there and the
    // exception must not leave this job.
    std::optional<std::string> failure;
    try {
      sender->verify();
    } catch (const std::exception& e) {
      failure = e.what();
    }
    w_.strand.post([this, sender, text, later, done, failure] {
      w_.answers.guard(done, [&] {
        if (failure)
          return later(json::object{{"error", "رفضت جوجل هذا المفتاح أو تعذر الاتصال بها: " + *failure}},
                       400);
        // The file comes first: if saving throws, the sender in use is not replaced and no node is
        // sent the key.
        PushSender::save(_file("firebase.json"), text);
        w_.alerts.sender = sender;
        const std::string project = sender->projectId();
        w_.log("Firebase push key set for project " + project);
        // Copied to every ready node, one after the other; those answering 200 count.
        auto targets = std::make_shared<std::vector<NodeRecord>>();
        // The records are copied, so changes to the node list while the copies are under way do
        // not disturb the indexes the steps count with.
        for (const NodeRecord& r : w_.nodes->records())
          if (r.status == "ready" && !r.domain.empty()) targets->push_back(r);
        auto copied = std::make_shared<int>(0);
        // A lambda cannot name itself, so it receives itself as self, and each callback keeps a
        // copy that holds the targets and the count alive. With two targets answering 200 and 500,
        // the steps run with i = 0, 1 and 2, and the last one reports copied 1.
        auto step = [this, targets, copied, text, project, later](const auto& self, std::size_t i) -> void {
          if (i >= targets->size()) {
            // With no ready node this is reached at once and reports 0. Otherwise it is reached
            // from a forward callback, hence the post back to the strand before answering.
            w_.strand.post([later, copied, project] {
              later(json::object{{"ok", true}, {"project", project}, {"copied", *copied}}, 200);
            });
            return;
          }
          w_.nodes->forward((*targets)[i], "POST", "/admin/push-config", text,
                            [this, self, i, copied, name = (*targets)[i].name](int status, std::string) {
                              if (status == 200)
                                ++*copied;
                              else
                                w_.log("could not copy the push key to " + name);
                              // Runs after a failure too; otherwise one unreachable node would end
                              // the chain and the request would get no answer.
                              self(self, i + 1);
                            });
        };
        step(step, 0);
      });
    });
  });
}

// The three refusals come while the reply is still in hand: no key set (409), no such player
// (404), no known device (409). Only then is the reply held back and the sending handed to the
// HTTP client.
void RoundAdminRoutes::_testPush(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const std::string name = _asTrim(bodyText(readBodyMap(request.body), "name"));
  if (!w_.alerts.sender) return replyError(reply, done, "ارفع مفتاح Firebase أولاً", 409);
  const PlayerRecord* account = nullptr;
  // The name must match exactly, upper and lower case included, and the first match is taken.
  for (const auto& a : w_.players->all()) {
    if (a->name == name) {
      account = a.get();
      break;
    }
  }
  if (!account) return replyError(reply, done, "لا يوجد لاعب بهذا الاسم", 404);
  const auto devices = w_.alerts.devices.find(account->token);
  // A player may have no entry or an entry with an empty list; both mean there is nothing to send
  // to.
  if (devices == w_.alerts.devices.end() || devices->second.empty())
    return replyError(reply, done, "هذا اللاعب لم يفتح نسخة تدعم الإشعارات الفورية بعد", 409);
  auto later = w_.answers.later(std::move(reply), done);
  // Raised before the job is handed over and lowered in its closing strand step, so the two must
  // stay paired for the count to be right.
  ++w_.alerts.pushesRunning;
  // The sender and the device list are captured by value: _setPushKey may replace the sender
  // meanwhile, and the list may change on the strand.
  w_.http.run([this, sender = w_.alerts.sender, list = devices->second, later] {
    int sent = 0;
    std::optional<std::string> failure;
    for (const std::string& device : list) {
      // The try stands inside the loop so that one failing device does not keep the others from
      // being tried. Only the last failure's text is kept.
      try {
        // A device reported gone is kept: only a real alert's answer drops it.
        if (sender->send(device, "وصلك هذا الإشعار من إدارة اللعبة واللعبة مغلقة", "dravik_world",
                         "زنتار: تجربة الإشعارات"))
          ++sent;
      } catch (const std::exception& e) {
        failure = e.what();
      }
    }
    w_.strand.post([this, sent, failure, later] {
      --w_.alerts.pushesRunning;
      // One success is enough: of three devices where one accepts, one is gone and one throws, the
      // answer is 200 with sent 1, and the failure goes unmentioned. The general text in the 502
      // serves when no device threw.
      if (sent > 0) return later(json::object{{"ok", true}, {"sent", sent}}, 200);
      later(json::object{{"error", failure.value_or("لم يصل لأي جهاز")}}, 502);
    });
  });
}

// Refuses before touching the round unless confirm is literally true. Without a text in "start"
// the reset runs with no planned time.
void RoundAdminRoutes::_roundReset(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  if (!_asIsTrue(body, "confirm")) return replyError(reply, done, "أكّد العملية", 400);
  const json::value* start = body.if_contains("start");
  const std::optional<UtcTime> at =
      start && start->is_string() ? parseUtcTime(start->get_string()) : std::nullopt;
  // The comparison is strict, so a start equal to the present moment is refused as well.
  if (at && !(*at > w_.clock())) return replyError(reply, done, "اختر موعداً في المستقبل", 400);
  // Taken before the reset, since it is the mark that later failures are measured against; read
  // afterwards, it could already include a failure the reset caused.
  const std::uint64_t since = w_.keeping.failedWrites();
  w_.steps.resetRound(at, true);
  w_.broadcast.request();
  w_.answers.answerWhenWritten(since, std::move(reply), done, _ownerView(), "the owner's round reset");
}

// setMaintenance holds the minutes within 1 to 1440, so 5000 becomes 1440. They count only when
// switching on without "closed"; a closed round gets no end time.
void RoundAdminRoutes::_maintenanceSwitch(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  const bool on = bodyBool(body, "on");
  const bool closedRound = bodyBool(body, "closed");
  const std::int64_t minutes = bodyInt(body, "minutes", 10);
  const std::string message = bodyText(body, "message");
  const std::uint64_t since = w_.keeping.failedWrites();
  setMaintenance(on, closedRound, message, minutes);
  // The answer's maintenance view is built after the switch, so it shows the new state.
  w_.answers.answerWhenWritten(
      since, std::move(reply), done,
      json::object{{"maintenance", w_.overview.maintenanceJson()}, {"minBuild", w_.minBuild}},
      "the owner's maintenance");
}

void RoundAdminRoutes::_marketView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  replyJson(reply, done, w_.affairs.market());
}

// Replaces both market lists as a whole: a field that is missing or null empties its list instead
// of leaving it as it was.
void RoundAdminRoutes::_setMarket(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  // The prefixes keep goods and units apart even if they share a name. The set is built from the
  // enums, so a new value is accepted without a change here.
  std::set<std::string> valid;
  for (Good g : allValues<Good>()) valid.insert("g:" + std::string(toName(g)));
  for (UnitType u : allValues<UnitType>()) valid.insert("u:" + std::string(toName(u)));
  // Entries as texts, the valid keys kept once each in their order.
  auto keys = [&](std::string_view field, bool unitsOnly) {
    std::vector<std::string> out;
    const json::value* list = body.if_contains(field);
    if (!list || list->is_null()) return out;
    // Both lists are read before the world is touched, so a throw here leaves the market
    // unchanged.
    if (!list->is_array()) throw std::runtime_error("field \"" + std::string(field) + "\" is not a list");
    for (const json::value& entry : list->get_array()) {
      // An entry that is not text becomes its JSON form, so 7 turns into "7"; having no prefix, it
      // is then skipped without an error.
      const std::string key = entry.is_string() ? std::string(entry.get_string()) : writeJson(entry);
      if (!valid.contains(key) || (unitsOnly && !key.starts_with("u:"))) continue;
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
  // Logged before the moves below, which take the contents out of both lists.
  w_.log("owner set the round market: banned " + joined(bans) + "; added " + joined(adds));
  GameState& world = w_.round->state();
  world.marketBans = std::move(bans);
  world.marketAdds = std::move(adds);
  w_.keeping.markChanged();
  w_.broadcast.request();
  replyJson(reply, done, w_.affairs.market());
}

// The build number is clamped: -5 becomes 0 and 2000000 becomes 1048576. If the field is missing,
// the present value is the default.
void RoundAdminRoutes::_setMinBuild(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  const bool pc = _asIsTrue(body, "pc");
  const std::int64_t value =
      std::clamp(bodyInt(body, "minBuild", pc ? w_.pcMinBuild : w_.minBuild), std::int64_t{0}, kHighestBuild);
  const std::filesystem::path file = _file("app.json");
  // The file is read and written back whole, so its other entries, such as "telegram", survive.
  json::object app = readJsonMap(file);
  if (pc) {
    // Indexing creates a null entry when "pc" is missing, and the next line makes it an object. An
    // entry of another type throws before anything is written.
    json::value& desktop = app["pc"];
    if (desktop.is_null()) desktop = json::object();
    if (!desktop.is_object()) throw std::runtime_error("app.json: \"pc\" is not an object");
    desktop.get_object()["minBuild"] = value;
  } else {
    app["minBuild"] = value;
  }
  // Written before the value in memory changes, so a failed write leaves the running limit as it
  // was.
  writeAtomic(file, writeIndentedJson(app));
  (pc ? w_.pcMinBuild : w_.minBuild) = value;
  const json::value* build = app.if_contains("build");
  replyJson(reply, done,
            json::object{{"maintenance", w_.status.status().at("maintenance")},
                         {"minBuild", w_.minBuild},
                         {"build", build ? *build : json::value(nullptr)}});
}

// An empty address is allowed and removes the link; any other must pass the pattern before the
// file is read.
void RoundAdminRoutes::_setTelegram(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const std::string url = _asTrim(bodyText(readBodyMap(request.body), "url"));
  if (!url.empty() && !_asTelegramLink(url))
    return replyError(reply, done, std::string("اكتب رابط القناة كاملاً مثل ") + kTelegramExample, 400);
  const std::filesystem::path file = _file("app.json");
  json::object app = readJsonMap(file);
  if (url.empty())
    app.erase("telegram");
  else
    app["telegram"] = url;
  writeAtomic(file, writeIndentedJson(app));
  w_.log("owner set the Telegram channel: " + url);
  replyJson(reply, done, json::object{{"ok", true}, {"telegram", url}});
}

// Builds the announcement anew from the request, so nothing from the former one, its prizes
// included, carries over.
void RoundAdminRoutes::_setAnnouncement(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  const std::string title = _asTrim(bodyText(body, "title"));
  const std::string text = _asTrim(bodyText(body, "body"));
  const std::string blocPrize = _asTrim(bodyText(body, "blocPrize"));
  json::array prizes;
  if (const json::value* list = body.if_contains("prizes"); list && !list->is_null()) {
    if (!list->is_array()) throw std::runtime_error("field \"prizes\" is not a list");
    for (const json::value& prize : list->get_array()) {
      // A prize that is not text refuses the whole request before the file is written, while a
      // blank one is just dropped: [" gold ", " "] is kept as ["gold"].
      if (!prize.is_string()) throw std::runtime_error("a prize is not a text");
      std::string kept = _asTrim(prize.get_string());
      if (!kept.empty()) prizes.emplace_back(std::move(kept));
    }
  }
  writeAtomic(_file("announce.json"), writeJson(json::object{{"title", title},
                                                             {"body", text},
                                                             {"prizes", std::move(prizes)},
                                                             {"blocPrize", blocPrize},
                                                             {"updated", writeUtcTime(w_.clock())}}));
  replyJson(reply, done, json::object{{"ok", true}});
}

}  // namespace dravik
