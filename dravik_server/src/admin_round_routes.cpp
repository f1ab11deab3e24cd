// The administration routes over the round as a whole and its players: start,
// change, replace, end and finish the round, its settings, the records (status,
// winners, history, log, notices, complaints), the player list and duplicates,
// owner actions, builds and their rush, gold, notices to every player and the
// account recovery requests. The router has passed the administration check.

#include "admin_round_routes.h"

#include <algorithm>

#include "account_recovery.h"
#include "admin_page.h"
#include "admin_players.h"
#include "data/world_atlas.h"
#include "data_files.h"
#include "engine/core/sim.h"
#include "model/json_util.h"
#include "net/body_fields.h"
#include "net/json_reply.h"
#include "owner_actions.h"
#include "owner_messages.h"
#include "owner_overview.h"
#include "player_registry.h"
#include "round_affairs_views.h"
#include "round_broadcast.h"
#include "round_finish.h"
#include "session_ledger.h"

namespace dravik {

namespace {

// Bounds both a single gift and the balance, 1,073,741,824 in each case. The two added together
// stay far inside 64 bits.
constexpr std::int64_t kAdminGoldCeiling = std::int64_t{1} << 30;
// Measured in code points by _arCharacters, so Arabic text gets the same room as Latin text.
constexpr std::size_t kLongestNotice = 400;

// A text of blanks alone gives an empty string, which the callers then treat as missing. Blanks
// inside the text are kept.
std::string _arTrim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(" \t\r\n\f\v") - first + 1));
}

// Characters as the owner counts them: code points, not bytes.
std::size_t _arCharacters(std::string_view utf8) {
  // In UTF-8 each byte of a character after its first has the form 10xxxxxx, so only the other
  // bytes are counted. 400 Arabic letters of two bytes each are 800 bytes and still count as 400.
  return static_cast<std::size_t>(std::count_if(
      utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Exactly JSON true: any other value, a text "true" among them, is no.
bool _arIsTrue(const json::object& body, std::string_view key) {
  const json::value* v = body.if_contains(key);
  return v && v->is_bool() && v->get_bool();
}

// Works on its own copy, so the caller's body keeps the keys; _roundCreate still reads "confirm"
// and "start" from it afterwards. Erasing a key that is not there does nothing.
json::object _arWithout(json::object body, std::initializer_list<std::string_view> keys) {
  for (std::string_view key : keys) body.erase(key);
  return body;
}

}  // namespace

RoundAdminRoutes::RoundAdminRoutes(Wiring wiring) : w_(std::move(wiring)) {}

// The overview with the saving state added. The routes that change, create or end a round answer
// with it too, and build it after their change, so the page gets the new state with the reply.
json::object RoundAdminRoutes::_ownerView() const {
  json::object view = w_.overview.view();
  view["saving"] = w_.keeping.savingState();
  return view;
}

// Joins the name to the data directory without checking it; callers here pass fixed file names and
// never text from a request.
std::filesystem::path RoundAdminRoutes::_file(std::string_view name) const {
  return std::filesystem::path(w_.config.dataDir) / std::string(name);
}

void RoundAdminRoutes::addRoutes(RouteTable& routes) {
  _addRoundRoutes(routes);
  _addSettingsRoutes(routes);
}

void RoundAdminRoutes::_addRoundRoutes(RouteTable& routes) {
  // Each row ties a method and path to a handler and to the access it needs. A new route needs the
  // Admin access written in its row, because the handlers do not check the caller themselves.
  static const MemberRoute<RoundAdminRoutes> kRoutes[] = {
      {"POST", "/admin/round/start", Access::Admin, &RoundAdminRoutes::_roundStart},
      {"POST", "/admin/round/update", Access::Admin, &RoundAdminRoutes::_roundUpdate},
      {"POST", "/admin/round/create", Access::Admin, &RoundAdminRoutes::_roundCreate},
      {"POST", "/admin/round/end", Access::Admin, &RoundAdminRoutes::_roundEnd},
      {"POST", "/admin/new-round", Access::Admin, &RoundAdminRoutes::_roundFinishNow},
      {"GET", "/admin/settings", Access::Admin, &RoundAdminRoutes::_settingsView},
      {"POST", "/admin/settings", Access::Admin, &RoundAdminRoutes::_changeSettings},
      {"GET", "/admin/overview", Access::Admin, &RoundAdminRoutes::_overviewView},
      // The page itself asks for the token; it is served to anyone, as "/admin" is.
      {"GET", "/admin/store", Access::Page, &RoundAdminRoutes::_adminPage},
      {"GET", "/admin/status", Access::Admin, &RoundAdminRoutes::_statusView},
      {"GET", "/admin/winners", Access::Admin, &RoundAdminRoutes::_winnersView},
      {"GET", "/admin/history", Access::Admin, &RoundAdminRoutes::_historyView},
      {"GET", "/admin/log", Access::Admin, &RoundAdminRoutes::_logView},
      {"GET", "/admin/notices", Access::Admin, &RoundAdminRoutes::_noticesView},
      {"GET", "/admin/complaints", Access::Admin, &RoundAdminRoutes::_complaintsView},
      {"GET", "/admin/players", Access::Admin, &RoundAdminRoutes::_playersView},
      {"GET", "/admin/dupes", Access::Admin, &RoundAdminRoutes::_dupesView},
      {"POST", "/admin/players/action", Access::Admin, &RoundAdminRoutes::_actOnPlayer},
      {"POST", "/admin/builds", Access::Admin, &RoundAdminRoutes::_buildsView},
      {"POST", "/admin/builds/rush", Access::Admin, &RoundAdminRoutes::_hurryBuilds},
      {"POST", "/admin/gold", Access::Admin, &RoundAdminRoutes::_giveGold},
      {"POST", "/admin/broadcast", Access::Admin, &RoundAdminRoutes::_sendNotice},
      {"GET", "/admin/recoveries", Access::Admin, &RoundAdminRoutes::_recoveriesView},
      {"POST", "/admin/recoveries/decide", Access::Admin, &RoundAdminRoutes::_decideRecovery},
  };
  // The handlers are called on this object, so it has to live as long as the route table serves
  // requests.
  addMemberRoutes(routes, *this, kRoutes);
}

// The round's strand never waits for the disk: a route answers once the writes of its change ran.

// ---- round control -----------------------------------------------------------------------

void RoundAdminRoutes::_saveSettings() {
  // Only queues the write of the settings as they stand now, so it must follow apply(). Routes
  // that call it answer through answerWhenWritten, which ties the reply to the outcome.
  w_.keeping.writeQueued(_file("settings.json"), w_.settings.fileText(), "settings.json");
}

// Starts the round that is waiting in sign-up. A round already running or one with nobody
// registered is refused with 409 before anything changes.
void RoundAdminRoutes::_roundStart(const HttpRequest&, HttpReply reply, ReplyTo done) {
  if (!w_.round->registration) return replyError(reply, done, "الجولة بدأت بالفعل", 409);
  if (w_.members.registered().empty()) return replyError(reply, done, "لا يوجد مسجلون", 409);
  // The count of failed writes is read before the step queues its own, here and in the other
  // changing routes. Read later, it could already include a failure of this very change, and the
  // reply would miss it.
  const std::uint64_t since = w_.keeping.failedWrites();
  w_.steps.startRound();
  w_.broadcast.request();
  w_.answers.answerWhenWritten(since, std::move(reply), done, json::object{{"ok", true}},
                               "the owner's round start");
}

void RoundAdminRoutes::_roundUpdate(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const std::uint64_t since = w_.keeping.failedWrites();
  // The step itself judges the body and gives the refusal text. The broadcast follows only a
  // change that went through.
  if (auto refused = w_.steps.updateRound(readBodyMap(request.body)))
    return replyError(reply, done, *refused, 400);
  w_.broadcast.request();
  w_.answers.answerWhenWritten(since, std::move(reply), done, _ownerView(), "the owner's round change");
}

// Replaces the current round with one open for sign-up. A round still in sign-up is rebuilt under
// the same id with its accounts kept; a running one is finished first and, when confirmed, reset.
// Settings are applied before either, so the new round is made with them.
void RoundAdminRoutes::_roundCreate(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  const std::uint64_t since = w_.keeping.failedWrites();
  // The settings are kept even when a check below refuses.
  w_.settings.apply(_arWithout(body, {"mode", "pace"}));
  _saveSettings();
  const bool confirmed = _arIsTrue(body, "confirm");
  // Confirmation is asked for only when human players would lose a running round. A round in
  // sign-up, or a running one without people, goes on without it.
  if (!w_.round->registration && !w_.members.humans().empty() && !confirmed)
    return replyError(reply, done, "الجولة الحالية جارية وفيها لاعبون: أكّد إنهاءها أولاً", 409);
  const json::value* start = body.if_contains("start");
  // A "start" that is missing, not a text or not readable as a time counts as not given, and the
  // branches below then choose their own start.
  const std::optional<UtcTime> at =
      start && start->is_string() ? parseUtcTime(start->get_string()) : std::nullopt;
  // A minute of grace covers the time between choosing and sending: at 12:00:00 a start of
  // 11:59:30 is accepted and one of 11:58:50 refused.
  if (at && *at < w_.clock() - std::chrono::seconds(60))
    return replyError(reply, done, "اختر موعداً في المستقبل", 400);
  if (w_.round->registration) {
    // The signed-up accounts stay signed up for the fresh world, which waits as the old one did.
    std::vector<std::string> kept;
    // Tokens are kept instead of record pointers, and each account is looked up again after the
    // new round is made, so nothing here depends on what that step does to the records.
    for (const PlayerRecord* a : w_.members.registered()) kept.push_back(a->token);
    const std::int64_t id = w_.round->id;
    // The id and the start are copied before newRound, since afterwards w_.round shows the new
    // round's values.
    const UtcTime waitsUntil = w_.round->start;
    // The owner's creation opens the new round's sign-up at once and logs it in one line.
    w_.steps.newRound(id, false);
    // Ties each account to the rebuilt round again. A token that no longer finds an account is
    // skipped.
    for (const std::string& token : kept)
      if (PlayerRecord* a = w_.players->byToken(token)) a->setRoundId(id);
    // One save after the loop stores the whole set, instead of one for each account.
    w_.players->save();
    // Without a new time, the round keeps the start the players were already waiting for.
    w_.steps.openRegistration(at.value_or(waitsUntil), false);
  } else {
    // Without "confirm" this is reached only when no human plays in the running round, and the
    // branch then ends with the finish.
    w_.roundEnd.finish();
    // The page promises the next round with its sign-up, not the finished one again: a
    // confirmed creation replaces the finished round as a reset does, then opens sign-up.
    if (confirmed) {
      w_.steps.resetRound(std::nullopt, false);
      // With no start given, sign-up runs for the configured hours from now: 24 hours set at noon
      // mean a start at noon the next day.
      w_.steps.openRegistration(at.value_or(w_.clock() + std::chrono::hours(w_.settings.registrationHours)),
                                false);
    }
  }
  // Written after both branches, so the id and times are those of the round now in place.
  w_.log("owner created round " + std::to_string(w_.round->id) + ", open for sign-up: starts " +
         writeUtcTime(w_.round->start) + ", ends " + writeUtcTime(w_.round->end));
  w_.answers.answerWhenWritten(since, std::move(reply), done, _ownerView(), "the owner's round creation");
}

// Unlike /admin/new-round, this refuses while sign-up is still open and answers with the owner's
// whole view.
void RoundAdminRoutes::_roundEnd(const HttpRequest&, HttpReply reply, ReplyTo done) {
  if (w_.round->registration) return replyError(reply, done, "الجولة لم تبدأ بعد", 409);
  const std::uint64_t since = w_.keeping.failedWrites();
  w_.roundEnd.finish();
  w_.answers.answerWhenWritten(since, std::move(reply), done, _ownerView(), "the owner's round end");
}

void RoundAdminRoutes::_roundFinishNow(const HttpRequest&, HttpReply reply, ReplyTo done) {
  const std::uint64_t since = w_.keeping.failedWrites();
  // The reply below reads the round id after this call, so it names whichever round is current
  // once finishing is over.
  w_.roundEnd.finish();
  w_.answers.answerWhenWritten(since, std::move(reply), done,
                               json::object{{"ok", true}, {"round", w_.round->id}},
                               "the owner's round finish");
}

void RoundAdminRoutes::_settingsView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  replyJson(reply, done, w_.settings.toJson());
}

// Applies and saves the settings, then brings the running round in line with them. The reply
// carries the settings as they stand afterwards, not what was sent, so the page shows what was
// really taken over.
void RoundAdminRoutes::_changeSettings(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const std::uint64_t since = w_.keeping.failedWrites();
  // Neither the mode nor the pace changes here: they belong to the next round.
  w_.settings.apply(_arWithout(readBodyMap(request.body), {"mode", "pace"}));
  _saveSettings();
  // Has to come after apply(), so that protection is worked out from the new values. The round is
  // then marked changed, as its state may differ now.
  w_.steps.syncProtection();
  w_.keeping.markChanged();
  // One snapshot serves both the log line and the reply, so the two cannot disagree.
  const json::object now = w_.settings.toJson();
  w_.log("settings changed: " + writeJson(now));
  w_.answers.answerWhenWritten(since, std::move(reply), done, now, "the owner's settings");
}

// ---- records -----------------------------------------------------------------------------

void RoundAdminRoutes::_adminPage(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  w_.adminPage(request, std::move(reply), std::move(done));
}

void RoundAdminRoutes::_overviewView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  replyJson(reply, done, _ownerView());
}

void RoundAdminRoutes::_statusView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  json::array list;
  // The country is used as an atlas index without a check, relying on humans() to give only
  // accounts that hold a country of this round's atlas.
  for (const PlayerRecord* a : w_.members.humans())
    list.push_back(json::object{{"name", a->name},
                                {"country", w_.atlas->countries[static_cast<std::size_t>(*a->country)].id},
                                {"seen", writeUtcTime(a->seen)}});
  std::int64_t connections = 0;
  // Counts open sessions, not accounts: one player with three and another with one make 4, so the
  // number can exceed the list of players.
  for (const auto& [token, open] : w_.ledger.sessions) connections += static_cast<std::int64_t>(open.size());
  replyJson(reply, done,
            json::object{{"round", w_.round->metaJson()},
                         {"day", w_.round->state().day},
                         {"players", std::move(list)},
                         {"connections", connections},
                         {"saving", w_.keeping.savingState()}});
}

void RoundAdminRoutes::_winnersView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  // Winners are written through the queue, so it is emptied before the file is read. Without this,
  // a round finished a moment ago could be absent from the answer.
  w_.keeping.queue().drain();
  replyJson(reply, done, readJsonList(_file("winners.json")));
}

void RoundAdminRoutes::_historyView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  // The history comes from the round-end object, the winners from their file; the queue is emptied
  // first for the sake of the file.
  w_.keeping.queue().drain();
  replyJson(
      reply, done,
      json::object{{"history", w_.roundEnd.history()}, {"winners", readJsonList(_file("winners.json"))}});
}

void RoundAdminRoutes::_logView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  json::array lines;
  // The lines come from the logger itself, not from a file, so there is no queue to wait for.
  for (const std::string& line : w_.log.lines()) lines.emplace_back(line);
  replyJson(reply, done, json::object{{"lines", std::move(lines)}});
}

void RoundAdminRoutes::_noticesView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  // Behind every notice queued so far, so the list holds them.
  w_.keeping.queue().drain();
  replyJson(reply, done,
            json::object{{"round", w_.round->id}, {"notices", readJsonList(_file("notices.json"))}});
}

void RoundAdminRoutes::_complaintsView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  // Lets complaints still waiting to be written reach the file before it is read.
  w_.keeping.queue().drain();
  replyJson(reply, done, json::object{{"list", readJsonList(_file("complaints.json"))}});
}

// ---- players -----------------------------------------------------------------------------

void RoundAdminRoutes::_playersView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  replyJson(reply, done, w_.adminPlayers.playersJson());
}

void RoundAdminRoutes::_dupesView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  replyJson(reply, done, w_.adminPlayers.dupes());
}

// Words the log line, runs the action, then logs it and answers with the fresh player list. The
// order matters: an action may take the country away, and a refused one must leave no line.
void RoundAdminRoutes::_actOnPlayer(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  // The line names the account and its country as they were before the action.
  const std::optional<std::string> line = w_.ownerActions.actionAr(body);
  const std::uint64_t since = w_.keeping.failedWrites();
  // A refusal returns here, before the line is recorded.
  if (auto refused = w_.ownerActions.playerAction(body)) return replyError(reply, done, *refused, 400);
  if (line) w_.ownerActions.ownerAct(*line);
  json::object out{{"ok", true}};
  // Built after the action, so the list shows its result. Its keys go beside "ok" at the top
  // level, as /admin/players gives them, and the page can read both replies the same way.
  for (auto& [key, value] : w_.adminPlayers.playersJson()) out[key] = std::move(value);
  w_.answers.answerWhenWritten(since, std::move(reply), done, std::move(out),
                               "an owner's action on a player");
}

void RoundAdminRoutes::_buildsView(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  // The reply comes at once, without waiting for a write, because reading the builds changes
  // nothing. The second part holds text only when there is no view.
  auto [view, refused] = w_.adminPlayers.builds(bodyText(readBodyMap(request.body), "token"));
  if (!view) return replyError(reply, done, refused, 400);
  replyJson(reply, done, *view);
}

// Rushes the work, then sends the builds as they now stand. The positions in the building queue
// may have shifted, so the page must go by this reply and not by its earlier list.
void RoundAdminRoutes::_hurryBuilds(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  if (auto refused = w_.adminPlayers.rushBuilds(body)) return replyError(reply, done, *refused, 400);
  json::object out{{"ok", true}};
  // If the account has no builds view after the rush, the reply is still a success and carries
  // "ok" alone.
  if (auto [view, refused] = w_.adminPlayers.builds(bodyText(body, "token")); view)
    for (auto& [key, value] : *view) out[key] = std::move(value);
  replyJson(reply, done, out);
}

// Adds gold to one account, or takes it with a negative amount. It settles which account is meant,
// checks that the change can be kept, and only then touches the balance.
void RoundAdminRoutes::_giveGold(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  const std::string name = _arTrim(bodyText(body, "name"));
  // A missing amount reads as 0, which is refused below together with an unknown account.
  const std::int64_t amount = bodyInt(body, "amount", 0);
  // The account by its id; by name only when one account alone bears it, never the later of two.
  PlayerRecord* account = nullptr;
  // A token that is given decides alone: if it finds nobody, the name is not tried, so a mistyped
  // id cannot land on a namesake.
  if (const std::string token = bodyText(body, "token"); !token.empty()) {
    account = w_.players->byToken(token);
  } else {
    // The loop leaves the last match in account, which is used only when the count is 1; two or
    // more are refused before that.
    int named = 0;
    for (const auto& a : w_.players->all())
      if (a->name == name) account = a.get(), ++named;
    if (named > 1) return replyError(reply, done, "هذا الاسم لأكثر من حساب: اختر الحساب بمعرّفه", 409);
  }
  if (!account || amount == 0) return replyError(reply, done, "not found", 404);
  // Stands before any change. When it returns true the reply has already been given, so the
  // handler must leave without answering again.
  if (refusedUnkept(w_.keeping, reply, done)) return;
  // The step is limited before it is added, so the sum cannot overflow even for the largest amount
  // a body can carry.
  const std::int64_t step = std::clamp(amount, -kAdminGoldCeiling, kAdminGoldCeiling);
  const std::uint64_t since = w_.keeping.failedWrites();
  // The balance never drops below 0 or rises above the ceiling: 50 gold with an amount of -80 ends
  // at 0, not -30.
  account->gold = std::clamp(account->gold + step, std::int64_t{0}, kAdminGoldCeiling);
  w_.players->save();
  // Sent after the new balance is set, so the wallet the player receives already includes the
  // change.
  w_.ledger.pushWallet(*account, "هدية: " + std::to_string(amount) + " ذهب من إدارة اللعبة");
  w_.answers.answerWhenWritten(since, std::move(reply), done,
                               json::object{{"ok", true}, {"gold", account->gold}},
                               "the owner's gold to " + account->name);
}

// Two ways through: "everyone" pushes to all and answers later from a callback, while a notice to
// the round is sent, recorded and answered right here. Both record the notice and the owner's act
// with the numbers reached.
void RoundAdminRoutes::_sendNotice(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  const std::string text = _arTrim(bodyText(body, "text"));
  // The text is measured after trimming: exactly 400 characters pass, 401 are refused, and a text
  // of blanks counts as empty.
  if (text.empty() || _arCharacters(text) > kLongestNotice)
    return replyError(reply, done, "اكتب الرسالة (حتى 400 حرف)", 400);
  if (_arIsTrue(body, "everyone")) {
    // The round gets the message as well only if "inGame" is also true; otherwise the count stays
    // 0. The phone flag is false here because pushEveryone reports the phones itself.
    const int inGame = _arIsTrue(body, "inGame") ? w_.ownerMessages.broadcastMessage(text, false) : 0;
    // The reply is moved into later, since it is answered from the callback, possibly after this
    // handler has returned. From here on reply must not be used.
    auto later = w_.answers.later(std::move(reply), done);
    // Text, count and reply holder are captured by value, because the locals may be gone when the
    // push finishes. Only this is held as a pointer, so the object must outlive the push.
    w_.ownerMessages.pushEveryone(text, [this, text, inGame, later](int players, int phones) {
      // Read inside the callback, just before the notice is recorded, so write failures that
      // happen during the push are not charged to this notice.
      const std::uint64_t since = w_.keeping.failedWrites();
      // The record says "everyone+round" only if the message reached at least one player in the
      // round; asking for it is not enough.
      w_.ownerMessages.recordNotice(text, inGame < 1 ? "everyone" : "everyone+round", players, phones);
      w_.ownerActions.ownerAct("إشعار للجميع: " + text);
      w_.answers.giveWhenWritten(
          since, later, json::object{{"ok", true}, {"sent", players}, {"phones", phones}, {"inGame", inGame}},
          "the owner's notice to everyone");
    });
    return;
  }
  const bool phone = _arIsTrue(body, "phone");
  const std::uint64_t since = w_.keeping.failedWrites();
  const int sent = w_.ownerMessages.broadcastMessage(text, phone);
  // This path learns no separate number of phones, so none is recorded, which differs from
  // recording 0.
  w_.ownerMessages.recordNotice(text, phone ? "round+phone" : "round", sent, std::nullopt);
  w_.ownerActions.ownerAct("إشعار للجولة: " + text);
  w_.answers.answerWhenWritten(since, std::move(reply), done, json::object{{"ok", true}, {"sent", sent}},
                               "the owner's notice to the round");
}

// Joins each stored request with the account it names, so the owner can compare the two before
// deciding. Requests whose account is gone stay in the list with placeholder values.
void RoundAdminRoutes::_recoveriesView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  json::array list;
  for (const json::value& entry : readJsonList(_file("recoveries.json"))) {
    // An entry that is not an object is passed over, so one odd entry does not fail the whole
    // list.
    if (!entry.is_object()) continue;
    json::object item = entry.get_object();
    const json::value* token = item.if_contains("token");
    const PlayerRecord* account =
        token && token->is_string() ? w_.players->byToken(token->get_string()) : nullptr;
    const json::value* device = item.if_contains("device");
    // True only when the account was found, the request holds a device as text and the two are
    // equal; in every other case the owner sees no match.
    const bool sameDevice =
        account && device && device->is_string() && account->device == device->get_string();
    // The device id opens the account: the owner sees only whether it matches.
    item.erase("token");
    // token and device point into item, so neither may be used past these erases; the account and
    // the match were worked out before for that reason.
    item.erase("device");
    const std::optional<int> country = account ? w_.members.countryOf(*account) : std::nullopt;
    item["name"] = account ? account->name : std::string("—");
    item["realName"] = account ? account->rn : std::string();
    item["accountPhone"] = account ? account->ph : std::string();
    item["countryAr"] = country ? json::value(w_.round->state().nameOf(*country)) : json::value(nullptr);
    item["seen"] = account ? json::value(writeUtcTime(account->seen)) : json::value(nullptr);
    item["sameDevice"] = sameDevice;
    list.push_back(std::move(item));
  }
  replyJson(reply, done, json::object{{"list", std::move(list)}});
}

// Marks one request approved or rejected and notes the time. Only the entry's status changes here;
// the log line and the reply follow when a matching request was found.
void RoundAdminRoutes::_decideRecovery(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  const json::value id = body.contains("id") ? body.at("id") : json::value(nullptr);
  // Only JSON true approves. A missing "approve", or the text "true", rejects, so a malformed
  // request cannot approve by accident.
  const std::string status = _arIsTrue(body, "approve") ? "approved" : "rejected";
  // Set from inside the callback through a reference, so the check below relies on
  // changeRecoveries having run the callback before it returns.
  bool found = false;
  // One read-change-write on the strand, as the recovery route does it.
  w_.recovery.changeRecoveries([&](json::array& list) {
    for (json::value& entry : list) {
      json::object* r = entry.if_object();
      const json::value* rid = r ? r->if_contains("id") : nullptr;
      // Compared as JSON values, type included: the text "7" does not match the number 7. An entry
      // without an id is skipped, so a body without one cannot hit it by both being absent.
      if (!rid || *rid != id) continue;
      (*r)["status"] = status;
      (*r)["decidedAt"] = writeUtcTime(w_.clock());
      found = true;
      // Stops at the first match and reports a change; the false after the loop reports that the
      // list was left as it was.
      return true;
    }
    return false;
  });
  if (!found) return replyError(reply, done, "الطلب غير موجود", 404);
  // A text id is logged bare; any other kind is written as JSON, so a numeric id is readable too.
  w_.log("owner " + status + " the account recovery " +
         (id.is_string() ? std::string(id.get_string()) : writeJson(id)));
  replyJson(reply, done, json::object{{"ok", true}});
}

}  // namespace dravik
