// The administration routes over the round as a whole and its players: start,
// change, replace, end and finish the round, its settings, the records (status,
// winners, history, log, notices, complaints), the player list and duplicates,
// owner actions, builds and their rush, gold, notices to every player and the
// account recovery requests. The router has passed the administration check.

#include <algorithm>

#include "admin_page.h"
#include "admin_players.h"
#include "data/world_atlas.h"
#include "data_files.h"
#include "engine/sim.h"
#include "model/json_util.h"
#include "net/body_fields.h"
#include "player_registry.h"
#include "server.h"

namespace dravik {

namespace {

constexpr std::int64_t kAdminGoldCeiling = std::int64_t{1} << 30;
constexpr std::size_t kLongestNotice = 400;

std::string _arTrim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(" \t\r\n\f\v") - first + 1));
}

// Characters as the owner counts them: code points, not bytes.
std::size_t _arCharacters(std::string_view utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Exactly JSON true: any other value, a text "true" among them, is no.
bool _arIsTrue(const json::object& body, std::string_view key) {
  const json::value* v = body.if_contains(key);
  return v && v->is_bool() && v->get_bool();
}

json::object _arWithout(json::object body, std::initializer_list<std::string_view> keys) {
  for (std::string_view key : keys) body.erase(key);
  return body;
}

}  // namespace

void DravikServer::_addAdminRoundRoutes() {
  static const MemberRoute<DravikServer> kRoutes[] = {
      {"POST", "/admin/round/start", Access::Admin, &DravikServer::_roundStart},
      {"POST", "/admin/round/update", Access::Admin, &DravikServer::_roundUpdate},
      {"POST", "/admin/round/create", Access::Admin, &DravikServer::_roundCreate},
      {"POST", "/admin/round/end", Access::Admin, &DravikServer::_roundEnd},
      {"POST", "/admin/new-round", Access::Admin, &DravikServer::_roundFinishNow},
      {"GET", "/admin/settings", Access::Admin, &DravikServer::_settingsView},
      {"POST", "/admin/settings", Access::Admin, &DravikServer::_changeSettings},
      {"GET", "/admin/overview", Access::Admin, &DravikServer::_overviewView},
      // The page itself asks for the token; it is served to anyone, as "/admin" is.
      {"GET", "/admin/store", Access::Page, &DravikServer::_adminPage},
      {"GET", "/admin/status", Access::Admin, &DravikServer::_statusView},
      {"GET", "/admin/winners", Access::Admin, &DravikServer::_winnersView},
      {"GET", "/admin/history", Access::Admin, &DravikServer::_historyView},
      {"GET", "/admin/log", Access::Admin, &DravikServer::_logView},
      {"GET", "/admin/notices", Access::Admin, &DravikServer::_noticesView},
      {"GET", "/admin/complaints", Access::Admin, &DravikServer::_complaintsView},
      {"GET", "/admin/players", Access::Admin, &DravikServer::_playersView},
      {"GET", "/admin/dupes", Access::Admin, &DravikServer::_dupesView},
      {"POST", "/admin/players/action", Access::Admin, &DravikServer::_actOnPlayer},
      {"POST", "/admin/builds", Access::Admin, &DravikServer::_buildsView},
      {"POST", "/admin/builds/rush", Access::Admin, &DravikServer::_hurryBuilds},
      {"POST", "/admin/gold", Access::Admin, &DravikServer::_giveGold},
      {"POST", "/admin/broadcast", Access::Admin, &DravikServer::_sendNotice},
      {"GET", "/admin/recoveries", Access::Admin, &DravikServer::_recoveriesView},
      {"POST", "/admin/recoveries/decide", Access::Admin, &DravikServer::_decideRecovery},
  };
  addMemberRoutes(routes_, *this, kRoutes);
}

// The round's strand never waits for the disk: a route answers once the writes of its change ran.

// ---- round control -----------------------------------------------------------------------

void DravikServer::_saveSettings() {
  _writeQueued(dataFile("settings.json"), settings_.fileText(), "settings.json");
}

void DravikServer::_roundStart(const HttpRequest&, HttpReply reply, ReplyTo done) {
  if (!round_->registration) return _replyError(reply, done, "الجولة بدأت بالفعل", 409);
  if (_registered().empty()) return _replyError(reply, done, "لا يوجد مسجلون", 409);
  const std::uint64_t since = _failedWrites();
  _startRound();
  _broadcast();
  _answerWhenWritten(since, std::move(reply), done, json::object{{"ok", true}}, "the owner's round start");
}

void DravikServer::_roundUpdate(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const std::uint64_t since = _failedWrites();
  if (auto refused = _updateRound(_body(request))) return _replyError(reply, done, *refused, 400);
  _broadcast();
  _answerWhenWritten(since, std::move(reply), done, _overview(), "the owner's round change");
}

void DravikServer::_roundCreate(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  const std::uint64_t since = _failedWrites();
  // The settings are kept even when a check below refuses.
  settings_.apply(_arWithout(body, {"mode", "pace"}));
  _saveSettings();
  const bool confirmed = _arIsTrue(body, "confirm");
  if (!round_->registration && !_humans().empty() && !confirmed)
    return _replyError(reply, done, "الجولة الحالية جارية وفيها لاعبون: أكّد إنهاءها أولاً", 409);
  const json::value* start = body.if_contains("start");
  const std::optional<UtcTime> at = start && start->is_string() ? parseUtcTime(start->get_string()) : std::nullopt;
  if (at && *at < now() - std::chrono::seconds(60)) return _replyError(reply, done, "اختر موعداً في المستقبل", 400);
  if (round_->registration) {
    // The signed-up accounts stay signed up for the fresh world, which waits as the old one did.
    std::vector<std::string> kept;
    for (const PlayerRecord* a : _registered()) kept.push_back(a->token);
    const std::int64_t id = round_->id;
    const UtcTime waitsUntil = round_->start;
    _newRound(id);
    for (const std::string& token : kept)
      if (PlayerRecord* a = players_->byToken(token)) a->setRoundId(id);
    players_->save();
    _openRegistration(at.value_or(waitsUntil));
  } else {
    _finishRound();
    // The page promises the next round with its sign-up, not the finished one again: a
    // confirmed creation replaces the finished round as a reset does, then opens sign-up.
    if (confirmed) {
      _resetRound();
      _openRegistration(at.value_or(now() + std::chrono::hours(settings_.registrationHours)));
    }
  }
  _log("owner created round " + std::to_string(round_->id));
  _answerWhenWritten(since, std::move(reply), done, _overview(), "the owner's round creation");
}

void DravikServer::_roundEnd(const HttpRequest&, HttpReply reply, ReplyTo done) {
  if (round_->registration) return _replyError(reply, done, "الجولة لم تبدأ بعد", 409);
  const std::uint64_t since = _failedWrites();
  _finishRound();
  _answerWhenWritten(since, std::move(reply), done, _overview(), "the owner's round end");
}

void DravikServer::_roundFinishNow(const HttpRequest&, HttpReply reply, ReplyTo done) {
  const std::uint64_t since = _failedWrites();
  _finishRound();
  _answerWhenWritten(since, std::move(reply), done, json::object{{"ok", true}, {"round", round_->id}},
                     "the owner's round finish");
}

void DravikServer::_settingsView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  _reply(reply, done, settings_.toJson());
}

void DravikServer::_changeSettings(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const std::uint64_t since = _failedWrites();
  // Neither the mode nor the pace changes here: they belong to the next round.
  settings_.apply(_arWithout(_body(request), {"mode", "pace"}));
  _saveSettings();
  _syncProtection();
  markChanged();
  const json::object now = settings_.toJson();
  _log("settings changed: " + writeJson(now));
  _answerWhenWritten(since, std::move(reply), done, now, "the owner's settings");
}

// ---- records -----------------------------------------------------------------------------

void DravikServer::_overviewView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  _reply(reply, done, _overview());
}

void DravikServer::_statusView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  json::array list;
  for (const PlayerRecord* a : _humans())
    list.push_back(json::object{{"name", a->name},
                                {"country", atlas_->countries[static_cast<std::size_t>(*a->country)].id},
                                {"seen", writeUtcTime(a->seen)}});
  std::int64_t connections = 0;
  for (const auto& [token, open] : sessions) connections += static_cast<std::int64_t>(open.size());
  _reply(reply, done,
         json::object{{"round", round_->metaJson()},
                      {"day", round_->state().day},
                      {"players", std::move(list)},
                      {"connections", connections}});
}

void DravikServer::_winnersView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  saves_.drain();
  _reply(reply, done, readJsonList(dataFile("winners.json")));
}

void DravikServer::_historyView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  saves_.drain();
  _reply(reply, done, json::object{{"history", _readHistory()}, {"winners", readJsonList(dataFile("winners.json"))}});
}

void DravikServer::_logView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  json::array lines;
  for (const std::string& line : log_.lines()) lines.emplace_back(line);
  _reply(reply, done, json::object{{"lines", std::move(lines)}});
}

void DravikServer::_noticesView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  // Behind every notice queued so far, so the list holds them.
  saves_.drain();
  _reply(reply, done, json::object{{"round", round_->id}, {"notices", readJsonList(dataFile("notices.json"))}});
}

void DravikServer::_complaintsView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  saves_.drain();
  _reply(reply, done, json::object{{"list", readJsonList(dataFile("complaints.json"))}});
}

// ---- players -----------------------------------------------------------------------------

void DravikServer::_playersView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  _reply(reply, done, adminPlayers_->playersJson());
}

void DravikServer::_dupesView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  _reply(reply, done, adminPlayers_->dupes());
}

void DravikServer::_actOnPlayer(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  // The line names the account and its country as they were before the action.
  const std::optional<std::string> line = _actionAr(body);
  const std::uint64_t since = _failedWrites();
  if (auto refused = _playerAction(body)) return _replyError(reply, done, *refused, 400);
  if (line) _ownerAct(*line);
  json::object out{{"ok", true}};
  for (auto& [key, value] : adminPlayers_->playersJson()) out[key] = std::move(value);
  _answerWhenWritten(since, std::move(reply), done, std::move(out), "an owner's action on a player");
}

void DravikServer::_buildsView(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  auto [view, refused] = adminPlayers_->builds(bodyText(_body(request), "token"));
  if (!view) return _replyError(reply, done, refused, 400);
  _reply(reply, done, *view);
}

void DravikServer::_hurryBuilds(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  if (auto refused = adminPlayers_->rushBuilds(body)) return _replyError(reply, done, *refused, 400);
  json::object out{{"ok", true}};
  if (auto [view, refused] = adminPlayers_->builds(bodyText(body, "token")); view)
    for (auto& [key, value] : *view) out[key] = std::move(value);
  _reply(reply, done, out);
}

void DravikServer::_giveGold(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  const std::string name = _arTrim(bodyText(body, "name"));
  const std::int64_t amount = bodyInt(body, "amount", 0);
  // A name two accounts share gives the gold to the later one.
  PlayerRecord* account = nullptr;
  for (const auto& a : players_->all())
    if (a->name == name) account = a.get();
  if (!account || amount == 0) return _replyError(reply, done, "not found", 404);
  const std::int64_t step = std::clamp(amount, -kAdminGoldCeiling, kAdminGoldCeiling);
  const std::uint64_t since = _failedWrites();
  account->gold = std::clamp(account->gold + step, std::int64_t{0}, kAdminGoldCeiling);
  players_->save();
  _pushWallet(*account, "هدية: " + std::to_string(amount) + " ذهب من إدارة اللعبة");
  _answerWhenWritten(since, std::move(reply), done, json::object{{"ok", true}, {"gold", account->gold}},
                     "the owner's gold to " + account->name);
}

void DravikServer::_sendNotice(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  const std::string text = _arTrim(bodyText(body, "text"));
  if (text.empty() || _arCharacters(text) > kLongestNotice)
    return _replyError(reply, done, "اكتب الرسالة (حتى 400 حرف)", 400);
  if (_arIsTrue(body, "everyone")) {
    const int inGame = _arIsTrue(body, "inGame") ? _broadcastMessage(text) : 0;
    auto later = _replyLater(std::move(reply), done);
    _pushEveryone(text, [this, text, inGame, later](int players, int phones) {
      const std::uint64_t since = _failedWrites();
      _recordNotice(text, inGame < 1 ? "everyone" : "everyone+round", players, phones);
      _ownerAct("إشعار للجميع: " + text);
      _giveWhenWritten(since, later, json::object{{"ok", true}, {"sent", players}, {"phones", phones}, {"inGame", inGame}},
                       "the owner's notice to everyone");
    });
    return;
  }
  const bool phone = _arIsTrue(body, "phone");
  const std::uint64_t since = _failedWrites();
  const int sent = _broadcastMessage(text, phone);
  _recordNotice(text, phone ? "round+phone" : "round", sent);
  _ownerAct("إشعار للجولة: " + text);
  _answerWhenWritten(since, std::move(reply), done, json::object{{"ok", true}, {"sent", sent}},
                     "the owner's notice to the round");
}

void DravikServer::_recoveriesView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  json::array list;
  for (const json::value& entry : readJsonList(dataFile("recoveries.json"))) {
    if (!entry.is_object()) continue;
    json::object item = entry.get_object();
    const json::value* token = item.if_contains("token");
    const PlayerRecord* account = token && token->is_string() ? players_->byToken(token->get_string()) : nullptr;
    const json::value* device = item.if_contains("device");
    const bool sameDevice = account && device && device->is_string() && account->device == device->get_string();
    // The device id opens the account: the owner sees only whether it matches.
    item.erase("token");
    item.erase("device");
    const std::optional<int> country = account ? _countryOf(*account) : std::nullopt;
    item["name"] = account ? account->name : std::string("—");
    item["realName"] = account ? account->rn : std::string();
    item["accountPhone"] = account ? account->ph : std::string();
    item["countryAr"] = country ? json::value(round_->state().nameOf(*country)) : json::value(nullptr);
    item["seen"] = account ? json::value(writeUtcTime(account->seen)) : json::value(nullptr);
    item["sameDevice"] = sameDevice;
    list.push_back(std::move(item));
  }
  _reply(reply, done, json::object{{"list", std::move(list)}});
}

void DravikServer::_decideRecovery(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  const json::value id = body.contains("id") ? body.at("id") : json::value(nullptr);
  const std::string status = _arIsTrue(body, "approve") ? "approved" : "rejected";
  bool found = false;
  // One read-change-write on the strand, as the recovery route does it.
  _changeRecoveries([&](json::array& list) {
    for (json::value& entry : list) {
      json::object* r = entry.if_object();
      const json::value* rid = r ? r->if_contains("id") : nullptr;
      if (!rid || *rid != id) continue;
      (*r)["status"] = status;
      (*r)["decidedAt"] = writeUtcTime(clock_());
      found = true;
      return true;
    }
    return false;
  });
  if (!found) return _replyError(reply, done, "الطلب غير موجود", 404);
  _log("owner " + status + " the account recovery " + (id.is_string() ? std::string(id.get_string()) : writeJson(id)));
  _reply(reply, done, json::object{{"ok", true}});
}

}  // namespace dravik
