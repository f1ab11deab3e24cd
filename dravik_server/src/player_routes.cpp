// The game client's HTTP calls beside its WebSocket: joining and asking for a
// team place, the account and team views, missions, the store, the refused pre-registration and the
// administrators' forum.

#include <algorithm>

#include "command_desk.h"
#include "data/world_atlas.h"
#include "data_files.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/message_system.h"
#include "engine/season/mission_system.h"
#include "engine/season/store_items.h"
#include "missions.h"
#include "model/json_util.h"
#include "net/body_fields.h"
#include "net/json_reply.h"
#include "net/peer_ranges.h"
#include "online/protocol.h"
#include "player_registry.h"
#include "player_routes.h"
#include "request_text.h"
#include "round_broadcast.h"
#include "seating.h"
#include "security/credentials.h"
#include "shared_records.h"
#include "teams.h"

namespace dravik {

namespace {

const char* const kPrUnknown = "غير معروف";
const char* const kPrTooManyTries = "محاولات كثيرة، حاول بعد ربع ساعة";
const char* const kPrBadAdminKey = "رمز الإدارة غير صحيح";
// Also compared with the refusal text from askToAssist to recognise a guessed code, so the two
// texts must match exactly or guesses would no longer be counted.
const char* const kPrWrongInvite = "رمز الدعوة غير صحيح. اطلبه من صاحب الدولة (شاشة فريق الحكم)";
// Both bounds are inclusive and count characters after trimming: 8 and 80 pass, 7 and 81 are
// refused.
constexpr std::size_t kPrShortestDevice = 8;
constexpr std::size_t kPrLongestDevice = 80;
constexpr std::size_t kPrAssistTries = 10;
constexpr std::size_t kPrJoinTries = 10;
// The lowest build that players must be held to, on both kinds of client, before an administrator
// may post; the refusal text in _adminChatSend names the same number.
constexpr std::int64_t kPrAdminBuild = 22;
constexpr auto kPrTryWindow = std::chrono::minutes(15);

// The index must lie within the atlas; callers pass one taken from a seated player.
std::string _prCountryId(const WorldAtlas& atlas, int country) {
  return atlas.countries[static_cast<std::size_t>(country)].id;
}

// The address's tries of the last 15 minutes, an IPv6 client's by its /64.
std::size_t _prRecent(TryCounts& tries, const std::string& address, UtcTime now) {
  return tries.recent(tryKeyOf(address), now);
}

}  // namespace

// Two separate counters, so wrong invite codes do not use up an address's joins, nor the other way
// round.
PlayerRoutes::PlayerRoutes(Wiring wiring)
    : w_(std::move(wiring)),
      assistTries_(kPrAssistTries, kPrTryWindow),
      joinTries_(kPrJoinTries, kPrTryWindow) {}

void PlayerRoutes::addRoutes(RouteTable& routes) {
  static const MemberRoute<PlayerRoutes> kRoutes[] = {
      {"POST", "/api/join", Access::Player, &PlayerRoutes::_joinRoute},
      {"POST", "/api/register", Access::Player, &PlayerRoutes::_registerRoute},
      {"POST", "/api/assist", Access::Player, &PlayerRoutes::_assistRoute},
      {"POST", "/api/me", Access::Player, &PlayerRoutes::_meView},
      {"POST", "/api/team", Access::Player, &PlayerRoutes::_teamView},
      {"POST", "/api/team/act", Access::Player, &PlayerRoutes::_teamActRoute},
      {"POST", "/api/missions", Access::Player, &PlayerRoutes::_missionsRoute},
      {"GET", "/api/store", Access::Player, &PlayerRoutes::_storeView},
      {"POST", "/api/store/me", Access::Player, &PlayerRoutes::_storeMine},
      {"POST", "/api/admin-chat", Access::Player, &PlayerRoutes::_adminChatView},
      {"POST", "/api/admin-chat/send", Access::Player, &PlayerRoutes::_adminChatSend},
  };
  addMemberRoutes(routes, *this, kRoutes);
}

// Seats a device in the round and answers with its token. The order matters: the device's length,
// then the address's tries, then whether the disk can keep a change, and after these the seating
// itself, so a refusal by one of the checks leaves the seating untouched.
void PlayerRoutes::_joinRoute(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  const std::string device = trimmedText(bodyText(body, "device"));
  const std::size_t length = charCount(device);
  if (length < kPrShortestDevice || length > kPrLongestDevice)
    return replyError(reply, done, "معرّف الجهاز غير صالح", 400);
  // Device ids are the client's own and may be short: an address
  // that keeps naming devices nobody has is held off, the known ones too.
  const std::string address = w_.answers.clientIp(request);
  if (_prRecent(joinTries_, address, w_.clock()) >= kPrJoinTries)
    return replyError(reply, done, kPrTooManyTries, 429);
  // Counted before the outcome is known, so a try with a new device costs one even if the seat is
  // then refused. A device that has an account adds nothing.
  if (!w_.players->byDevice(device)) joinTries_.add(tryKeyOf(address), w_.clock());
  // A seat the disk cannot keep is not given: refused now, never answered as failed after it was made.
  if (refusedUnkept(w_.keeping, reply, done)) return;
  // Read before the seat is made, so a failed write of this join counts as new when the answer is
  // decided.
  const std::uint64_t since = w_.keeping.failedWrites();
  const auto [found, refusal] = w_.seating.join(device, bodyText(body, "name"), bodyText(body, "country"));
  // No account means the seating refused, and its own text tells the player why.
  if (!found) return replyError(reply, done, refusal, 409);
  // The account may have no country, in which case "country" and "countryAr" go out as null rather
  // than being left out.
  const std::optional<int> country = w_.members.countryOf(*found);
  json::object seated{
      {"token", found->token},
      {"country", country ? json::value(_prCountryId(*w_.atlas, *country)) : json::value(nullptr)},
      {"countryAr", country ? json::value(w_.round->state().nameOf(*country)) : json::value(nullptr)},
      {"profile", found->profileJson()},
      {"round", w_.status.roundInfo().toJson()}};
  // The token goes out once the account holding it is on the disk.
  w_.answers.answerWhenWritten(since, std::move(reply), done, std::move(seated),
                               "the join of " + found->name);
}

void PlayerRoutes::_registerRoute(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  const std::string address = w_.answers.clientIp(request);
  // The reply is moved into give, so each answer below has to go through give; reply is empty from
  // here on.
  auto give = w_.answers.later(std::move(reply), done);
  // Asks first whether the player is registered on another server. The callback may run after this
  // method has returned, so body and address are captured by value instead of referring to the
  // request.
  w_.records->registeredElsewhere(body, [this, body, address, give](std::optional<std::string> where) {
    if (where)
      return give(json::object{{"error", "أنت مسجل في «" + *where +
                                             "». يمكن لكل لاعب التسجيل في جولة واحدة فقط في الوقت نفسه: "
                                             "العب جولتك حتى نهايتها، أو حتى تسقط دولتك، ثم سجّل في غيرها"}},
                  409);
    // A running round is joined, not signed up for; one waiting for its start takes the
    // sign-up screen's details, which the owner needs to reach its winners.
    if (!w_.round->registration || w_.round->finished)
      return give(json::object{{"error", "هذا الخادم لا يستخدم التسجيل المسبق"}}, 409);
    const std::string device = trimmedText(bodyText(body, "device"));
    const std::size_t length = charCount(device);
    if (length < kPrShortestDevice || length > kPrLongestDevice)
      return give(json::object{{"error", "معرّف الجهاز غير صالح"}}, 400);
    // Shares joinTries_ with joining: six joins and four sign-ups with unknown devices within 15
    // minutes fill the ten, and the next call of either kind gets 429.
    if (_prRecent(joinTries_, address, w_.clock()) >= kPrJoinTries)
      return give(json::object{{"error", kPrTooManyTries}}, 429);
    if (!w_.players->byDevice(device)) joinTries_.add(tryKeyOf(address), w_.clock());
    // Taken inside the callback, right before the sign-up, so failures that happened while the
    // other servers were being asked are not blamed on it.
    const std::uint64_t since = w_.keeping.failedWrites();
    // The whole body is passed on, as the personal details are read from it there.
    const auto [account, refusal] = w_.seating.signUpWithDetails(device, body);
    if (!account) return give(json::object{{"error", refusal}}, 400);
    w_.answers.giveWhenWritten(since, give,
                               json::object{{"token", account->token}, {"recovery", account->rec}},
                               "the sign-up of " + account->name);
  });
}

// Asks for a place in a leader's team by invite code. It answers with the account's token and
// recovery code, so the client can come back as the same account.
void PlayerRoutes::_assistRoute(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  // Invite codes are short: an address that keeps guessing is held off.
  const std::string address = w_.answers.clientIp(request);
  if (_prRecent(assistTries_, address, w_.clock()) >= kPrAssistTries)
    return replyError(reply, done, kPrTooManyTries, 429);
  if (refusedUnkept(w_.keeping, reply, done)) return;
  const std::uint64_t since = w_.keeping.failedWrites();
  const auto [found, refusal] = w_.teams.askToAssist(body);
  if (!found) {
    // Unlike a join, a try is counted after the outcome, and just for a wrong code. Other refusals
    // cost nothing, so a player with a valid code is not locked out by them.
    if (refusal == kPrWrongInvite) assistTries_.add(tryKeyOf(address), w_.clock());
    return replyError(reply, done, refusal, 409);
  }
  // An account without a recovery code gets one here, as the answer has to carry one. The failure
  // count was taken earlier, so this save is covered by the check before the answer.
  if (found->rec.empty()) {
    found->rec = w_.players->newRecoveryCode();
    w_.keeping.markChanged();
    w_.players->save();
  }
  const bool leads = w_.members.leads(*found);
  // Picks the country to name: a leader's own, else the one he asked to join, else the one he
  // already assists. With aPen empty and aOf 7, country 7 is named.
  std::optional<std::int64_t> country = leads ? found->country : found->aPen;
  if (!country && found->aOf) country = found->aOf;
  const GameState& world = w_.round->state();
  // The stored number is 64-bit and may not fit this round's world, so its range is checked before
  // it is narrowed to int for nameOf.
  const bool known = country && *country >= 0 && *country < world.n();
  // The token and the recovery code go out once the account holding them is on the disk.
  w_.answers.answerWhenWritten(
      since, std::move(reply), done,
      json::object{
          {"token", found->token},
          {"status", leads ? "leader" : "pending"},
          {"countryAr", known ? json::value(world.nameOf(static_cast<int>(*country))) : json::value(nullptr)},
          {"recovery", found->rec}},
      "the team request of " + found->name);
}

void PlayerRoutes::_meView(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  PlayerRecord* a = w_.players->byToken(bodyText(readBodyMap(request.body), "token"));
  if (!a) return replyError(reply, done, kPrUnknown, 404);
  const GameState& world = w_.round->state();
  json::object view;
  // Both parts are needed: a sign-up from an earlier round leaves reg set, but its round number no
  // longer matches.
  view["registered"] = a->round == w_.round->id && a->reg;
  const std::optional<int> country = w_.members.countryOf(*a);
  view["playing"] = country.has_value();
  if (country) {
    view["country"] = _prCountryId(*w_.atlas, *country);
    view["countryAr"] = world.nameOf(*country);
  }
  if (w_.members.assists(*a)) view["assistant"] = true;
  // A request holds for the round it was made in: with aRnd 4 in round 5 it is not shown. The
  // range check also covers a stored index the current world does not have.
  if (a->aPen && a->aRnd == w_.round->id && *a->aPen >= 0 && *a->aPen < world.n())
    view["pendingAr"] = world.nameOf(static_cast<int>(*a->aPen));
  view["name"] = a->name;
  // The recovery code is shown once the account has a phone number, not before.
  if (!a->rec.empty() && !a->ph.empty()) view["recovery"] = a->rec;
  // Noted before refCodeOf runs, which may give the account its first code. Comparing the two
  // moments below tells whether a code was made by this request.
  const bool hadCode = !a->rc.empty();
  const std::uint64_t since = w_.keeping.failedWrites();
  if (a->reg && !w_.commands.noGold()) {
    std::int64_t invited = 0;
    std::int64_t paid = 0;
    // Goes through every account, as the link is stored on the invited side: rb holds the
    // inviter's token. Three accounts with this token, one of them with rp set, give invited 3 and
    // paid 1.
    for (const auto& other : w_.players->all()) {
      if (other->rb != a->token) continue;
      ++invited;
      if (other->rp) ++paid;
    }
    view["invite"] = json::object{
        {"code", w_.changes.refCodeOf(*a)}, {"invited", invited}, {"paid", paid}, {"gold", 100}, {"days", 3}};
  }
  // Nothing new to keep: either the code existed before, or none was made because the account is
  // not registered or gold is off. The view can go out at once.
  if (hadCode || a->rc.empty()) return replyJson(reply, done, view);
  // A new invite code is shown once it is kept: a friend may sign up with it at once.
  w_.players->save();
  w_.answers.answerWhenWritten(since, std::move(reply), done, std::move(view),
                               "the invite code of " + a->name);
}

void PlayerRoutes::_teamView(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  PlayerRecord* a = w_.players->byToken(bodyText(readBodyMap(request.body), "token"));
  if (!a) return replyError(reply, done, kPrUnknown, 404);
  // Empty when the player has no team in this round, which is answered with 404 rather than an
  // empty view.
  std::optional<json::object> team = w_.teams.teamJson(*a);
  if (!team) return replyError(reply, done, "لست في فريق حكم في هذه الجولة", 404);
  replyJson(reply, done, *team);
}

void PlayerRoutes::_teamActRoute(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  PlayerRecord* a = w_.players->byToken(bodyText(body, "token"));
  if (!a) return replyError(reply, done, kPrUnknown, 404);
  // Checked before the act, so a change the disk cannot keep is refused while the team is still as
  // it was.
  if (refusedUnkept(w_.keeping, reply, done)) return;
  const std::uint64_t since = w_.keeping.failedWrites();
  // An empty result means the act was done; text is the reason it was refused.
  if (std::optional<std::string> refusal = w_.teams.act(*a, body))
    return replyError(reply, done, *refusal, 409);
  // Read again after the act, since the act may have taken the player out of the team. Then there
  // is no team to show and the answer is "left": true.
  std::optional<json::object> team = w_.teams.teamJson(*a);
  // A team's change (a renewed invite code among them) is answered once it is written.
  w_.answers.answerWhenWritten(since, std::move(reply), done,
                               team ? std::move(*team) : json::object{{"left", true}},
                               "the team act of " + a->name);
}

void PlayerRoutes::_missionsRoute(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  PlayerRecord* a = w_.players->byToken(bodyText(body, "token"));
  // The account must be in the current round, lead a country and be past registration; a player
  // who just assists has no missions and gets 403.
  if (!a || a->round != w_.round->id || !a->country || w_.round->registration)
    return replyError(reply, done, "المهام لمن يلعب في الجولة الجارية", 403);
  if (w_.commands.noGold()) return replyError(reply, done, w_.commands.noGoldAr(), 403);
  const json::value* claim = body.if_contains("claim");
  // A "claim" that is missing or not a string is no error: the request then falls through to the
  // plain view at the end.
  if (claim && claim->is_string()) {
    const std::string id(claim->get_string());
    const bool daily = bodyBool(body, "daily");
    MissionSystem& missions = w_.round->sim->missions();
    const std::vector<MissionDef> defs = daily ? missions.currentDaily() : missions.current();
    // The id comes from the client, so it must be among the missions offered now. A claim for
    // yesterday's daily mission or last week's weekly one stops here with 400.
    const bool current =
        std::any_of(defs.begin(), defs.end(), [&](const MissionDef& d) { return d.id == id; });
    if (!current)
      return replyError(reply, done,
                        daily ? "هذه المهمة ليست من مهام اليوم" : "هذه المهمة ليست من مهام هذا الأسبوع", 400);
    // The key joins the player's token and the mission, and daily and weekly missions build it
    // differently, so it must be made by the same function that the daily flag selects.
    const std::string key = daily ? w_.missions.dailyKey(a->token, id) : w_.missions.key(a->token, id);
    if (w_.missions.paid.contains(key)) return replyError(reply, done, "استلمت جائزة هذه المهمة", 409);
    // Taken after the checks and before the claim, so it brackets the claim's own writes.
    const std::uint64_t since = w_.keeping.failedWrites();
    if (std::optional<std::string> refusal = w_.missions.claim(*a, id, daily))
      return replyError(reply, done, *refusal, 409);
    // The answer follows the claim's commit, off the strand.
    return w_.answers.answerWhenWritten(since, std::move(reply), done, w_.missions.viewFor(*a),
                                        "the mission claim of " + a->name);
  }
  replyJson(reply, done, w_.missions.viewFor(*a));
}

void PlayerRoutes::_storeView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  // The store file is read again on every request, before the items are listed, so the settings
  // held in the wiring follow the file.
  w_.storeSettings = readJsonMap(w_.storeFile);
  json::object out;
  json::array items;
  if (!w_.commands.noGold()) {
    // An item's daily limit comes from storeLimit when that gives one, else from the item's own
    // perDay.
    for (const StoreItem& row : storeItems())
      items.push_back(json::object{{"id", row.id},
                                   {"name", row.name},
                                   {"desc", row.desc},
                                   {"icon", row.icon},
                                   {"price", row.price},
                                   {"perDay", w_.commands.storeLimit(row.id).value_or(row.perDay)},
                                   {"target", row.target},
                                   {"cosmetic", row.cosmetic}});
  }
  out["items"] = std::move(items);
  // With gold off the list is sent empty and this mark is added, so the client can tell a closed
  // store from one without goods.
  if (w_.commands.noGold()) out["noGold"] = true;
  replyJson(reply, done, out);
}

void PlayerRoutes::_storeMine(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const PlayerRecord* a = w_.players->byToken(bodyText(readBodyMap(request.body), "token"));
  if (!a) return replyError(reply, done, "انضم إلى جولة أولاً", 403);
  json::object uses;
  // Every store item gets an entry, 0 if unused today. usedToday compares dates, so yesterday's
  // counts show as 0 without being cleared.
  for (const StoreItem& row : storeItems()) uses[row.id] = a->usedToday(row.id, w_.clock());
  replyJson(reply, done, json::object{{"gold", a->gold}, {"supporter", a->sup}, {"uses", std::move(uses)}});
}

// The forum for the owner and his administrators. Wrong keys count against the address.
void PlayerRoutes::_withAdminKey(
    const HttpRequest& request, HttpReply& reply, const ReplyTo& done,
    std::function<void(std::function<void(const json::value&, int)>, std::string)> work) {
  const std::string address = w_.answers.clientIp(request);
  // A blocked address is turned away before its body is read or its key tested.
  if (w_.credentials.blocked(address, w_.clock())) return replyError(reply, done, kPrTooManyTries, 429);
  const json::object body = readBodyMap(request.body);
  // Takes the caller's reply, so from here work must answer through give on each of its paths;
  // otherwise the request stays unanswered.
  auto give = w_.answers.later(std::move(reply), done);
  w_.records->adminChatWho(
      body, address,
      [this, give, work = std::move(work), done](KeyCheck outcome, std::optional<std::string> who) {
        // Both outcomes give 429 but with different texts: "busy" invites another try soon, while
        // a lockout asks for a wait.
        if (outcome == KeyCheck::LockedOut || outcome == KeyCheck::Busy)
          return give(json::object{{"error", outcome == KeyCheck::Busy ? "busy" : kPrTooManyTries}}, 429);
        if (!who) return give(json::object{{"error", kPrBadAdminKey}}, 403);
        w_.answers.guard(done, [&] { work(give, *who); });
      });
}

void PlayerRoutes::_adminChatView(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  _withAdminKey(request, reply, done,
                [this](auto give, const std::string&) { give(w_.records->adminChat(), 200); });
}

void PlayerRoutes::_adminChatSend(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  // Read now and captured by value, as the callback may run after the request is gone.
  const std::string text = trimmedText(bodyText(readBodyMap(request.body), "text"));
  _withAdminKey(request, reply, done, [this, text](auto give, const std::string& who) {
    if (w_.round->registration || w_.round->finished)
      return give(json::object{{"error", "الجولة لم تبدأ أو انتهت"}}, 409);
    // Both minimums must reach the build: 22 for one kind of client and 21 for the other is still
    // refused.
    if (w_.status.minBuild(false) < kPrAdminBuild || w_.status.minBuild(true) < kPrAdminBuild)
      return give(json::object{{"error",
                                "الكتابة باسم Admin تحتاج أولاً تحديثاً إجبارياً لكل اللاعبين "
                                "(جوال وكمبيوتر) إلى الإصدار 22 أو أحدث"}},
                  409);
    // With who "desk" and text "hello" the post reads "Admin desk: hello". Empty text gets no
    // prefix, since with one it would no longer look empty to adminPost.
    const std::string posted = !who.empty() && !text.empty() ? "Admin " + who + ": " + text : text;
    // The post changes the world, as a player's does: none that the disk cannot keep.
    if (!w_.keeping.canKeep()) return give(json::object{{"error", kNotKeptAr}}, 503);
    if (std::optional<std::string> refusal = w_.round->sim->messages().adminPost(posted))
      return give(json::object{{"error", *refusal}}, 400);
    // Marked after adminPost has accepted the text, so a refused post causes no write.
    w_.keeping.markChanged();
    // Its record is flushed before the broadcast shows the post and before this answer.
    w_.keeping.journalPost(posted);
    w_.keeping.whenKept([this, give](bool) { give(w_.records->adminChat(), 200); });
    w_.broadcast.request();
    w_.log("admin" + (who.empty() ? std::string() : " " + who) + " posted in the world channel");
  });
}

}  // namespace dravik
