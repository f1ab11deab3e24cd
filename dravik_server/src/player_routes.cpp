// The game client's HTTP calls beside its WebSocket: joining and asking for a
// team place, the account and team views, missions, the store, the refused pre-registration and the administrators' forum.

#include <algorithm>

#include "data/world_atlas.h"
#include "data_files.h"
#include "engine/message_system.h"
#include "engine/mission_system.h"
#include "engine/sim.h"
#include "engine/store_items.h"
#include "model/json_util.h"
#include "net/body_fields.h"
#include "online/protocol.h"
#include "player_registry.h"
#include "request_text.h"
#include "security/credentials.h"
#include "server.h"

namespace dravik {

namespace {

const char* const kPrUnknown = "غير معروف";
const char* const kPrTooManyTries = "محاولات كثيرة، حاول بعد ربع ساعة";
const char* const kPrBadAdminKey = "رمز الإدارة غير صحيح";
const char* const kPrWrongInvite = "رمز الدعوة غير صحيح. اطلبه من صاحب الدولة (شاشة فريق الحكم)";
constexpr std::size_t kPrShortestDevice = 8;
constexpr std::size_t kPrLongestDevice = 80;
constexpr std::size_t kPrAssistTries = 10;
constexpr std::size_t kPrJoinTries = 10;
constexpr std::int64_t kPrAdminBuild = 22;
constexpr auto kPrTryWindow = std::chrono::minutes(15);

std::string _prCountryId(const WorldAtlas& atlas, int country) {
  return atlas.countries[static_cast<std::size_t>(country)].id;
}

// Drops the times older than the window, then the addresses left without any; the address's times.
std::size_t _prRecent(std::unordered_map<std::string, std::deque<UtcTime>>& tries, const std::string& address,
                      UtcTime now) {
  for (auto it = tries.begin(); it != tries.end();) {
    std::deque<UtcTime>& times = it->second;
    while (!times.empty() && times.front() < now - kPrTryWindow) times.pop_front();
    it = times.empty() ? tries.erase(it) : std::next(it);
  }
  const auto found = tries.find(address);
  return found == tries.end() ? 0 : found->second.size();
}

}  // namespace

void DravikServer::_addPlayerRoutes() {
  static const MemberRoute<DravikServer> kRoutes[] = {
      {"POST", "/api/join", Access::Player, &DravikServer::_joinRoute},
      {"POST", "/api/register", Access::Player, &DravikServer::_registerRoute},
      {"POST", "/api/assist", Access::Player, &DravikServer::_assistRoute},
      {"POST", "/api/me", Access::Player, &DravikServer::_meView},
      {"POST", "/api/team", Access::Player, &DravikServer::_teamView},
      {"POST", "/api/team/act", Access::Player, &DravikServer::_teamActRoute},
      {"POST", "/api/missions", Access::Player, &DravikServer::_missionsRoute},
      {"GET", "/api/store", Access::Player, &DravikServer::_storeView},
      {"POST", "/api/store/me", Access::Player, &DravikServer::_storeMine},
      {"POST", "/api/admin-chat", Access::Player, &DravikServer::_adminChatView},
      {"POST", "/api/admin-chat/send", Access::Player, &DravikServer::_adminChatSend},
  };
  addMemberRoutes(routes_, *this, kRoutes);
}

void DravikServer::_joinRoute(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  const std::string device = trimmedText(bodyText(body, "device"));
  const std::size_t length = charCount(device);
  if (length < kPrShortestDevice || length > kPrLongestDevice)
    return _replyError(reply, done, "معرّف الجهاز غير صالح", 400);
  // Device ids are the client's own and may be short: an address
  // that keeps naming devices nobody has is held off, the known ones too.
  const std::string address = _clientIp(request);
  if (_prRecent(joinTries, address, now()) >= kPrJoinTries)
    return _replyError(reply, done, kPrTooManyTries, 429);
  if (!players_->byDevice(device)) joinTries[address].push_back(now());
  const std::uint64_t since = _failedWrites();
  const auto [found, refusal] = seating_->join(device, bodyText(body, "name"), bodyText(body, "country"));
  if (!found) return _replyError(reply, done, refusal, 409);
  const std::optional<int> country = _countryOf(*found);
  json::object seated{{"token", found->token},
                      {"country", country ? json::value(_prCountryId(*atlas_, *country)) : json::value(nullptr)},
                      {"countryAr", country ? json::value(round_->state().nameOf(*country)) : json::value(nullptr)},
                      {"profile", found->profileJson()},
                      {"round", _info().toJson()}};
  // The token goes out once the account holding it is on the disk.
  _answerWhenWritten(since, std::move(reply), done, std::move(seated),
                     "the join of " + found->name);
}

void DravikServer::_registerRoute(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  const std::string address = _clientIp(request);
  auto give = _replyLater(std::move(reply), done);
  _registeredElsewhere(body, [this, body, address, give](std::optional<std::string> where) {
    if (where)
      return give(json::object{{"error", "أنت مسجل في «" + *where +
                                             "». يمكن لكل لاعب التسجيل في جولة واحدة فقط في الوقت نفسه: "
                                             "العب جولتك حتى نهايتها، أو حتى تسقط دولتك، ثم سجّل في غيرها"}},
                  409);
    // A running round is joined, not signed up for; one waiting for its start takes the
    // sign-up screen's details, which the owner needs to reach its winners.
    if (!round_->registration || round_->finished)
      return give(json::object{{"error", "هذا الخادم لا يستخدم التسجيل المسبق"}}, 409);
    const std::string device = trimmedText(bodyText(body, "device"));
    const std::size_t length = charCount(device);
    if (length < kPrShortestDevice || length > kPrLongestDevice)
      return give(json::object{{"error", "معرّف الجهاز غير صالح"}}, 400);
    if (_prRecent(joinTries, address, now()) >= kPrJoinTries)
      return give(json::object{{"error", kPrTooManyTries}}, 429);
    if (!players_->byDevice(device)) joinTries[address].push_back(now());
    const std::uint64_t since = _failedWrites();
    const auto [account, refusal] = seating_->signUpWithDetails(device, body);
    if (!account) return give(json::object{{"error", refusal}}, 400);
    _giveWhenWritten(since, give, json::object{{"token", account->token}, {"recovery", account->rec}},
                     "the sign-up of " + account->name);
  });
}

void DravikServer::_assistRoute(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  // Invite codes are short: an address that keeps guessing is held off.
  const std::string address = _clientIp(request);
  if (_prRecent(assistTries, address, now()) >= kPrAssistTries)
    return _replyError(reply, done, kPrTooManyTries, 429);
  const auto [found, refusal] = teams_->askToAssist(body);
  if (!found) {
    if (refusal == kPrWrongInvite) assistTries[address].push_back(now());
    return _replyError(reply, done, refusal, 409);
  }
  if (found->rec.empty()) {
    found->rec = players_->newRecoveryCode();
    markChanged();
    players_->save();
  }
  const bool leads = _leads(*found);
  std::optional<std::int64_t> country = leads ? found->country : found->aPen;
  if (!country && found->aOf) country = found->aOf;
  const GameState& world = round_->state();
  const bool known = country && *country >= 0 && *country < world.n();
  _reply(reply, done,
         json::object{{"token", found->token},
                      {"status", leads ? "leader" : "pending"},
                      {"countryAr", known ? json::value(world.nameOf(static_cast<int>(*country)))
                                          : json::value(nullptr)},
                      {"recovery", found->rec}});
}

void DravikServer::_meView(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  PlayerRecord* a = players_->byToken(bodyText(_body(request), "token"));
  if (!a) return _replyError(reply, done, kPrUnknown, 404);
  const GameState& world = round_->state();
  json::object view;
  view["registered"] = a->round == round_->id && a->reg;
  const std::optional<int> country = _countryOf(*a);
  view["playing"] = country.has_value();
  if (country) {
    view["country"] = _prCountryId(*atlas_, *country);
    view["countryAr"] = world.nameOf(*country);
  }
  if (_isAssistant(*a)) view["assistant"] = true;
  if (a->aPen && a->aRnd == round_->id && *a->aPen >= 0 && *a->aPen < world.n())
    view["pendingAr"] = world.nameOf(static_cast<int>(*a->aPen));
  view["name"] = a->name;
  if (!a->rec.empty() && !a->ph.empty()) view["recovery"] = a->rec;
  if (a->reg && !_noGold()) {
    std::int64_t invited = 0;
    std::int64_t paid = 0;
    for (const auto& other : players_->all()) {
      if (other->rb != a->token) continue;
      ++invited;
      if (other->rp) ++paid;
    }
    view["invite"] = json::object{
        {"code", _refCodeOf(*a)}, {"invited", invited}, {"paid", paid}, {"gold", 100}, {"days", 3}};
  }
  _reply(reply, done, view);
}

void DravikServer::_teamView(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  PlayerRecord* a = players_->byToken(bodyText(_body(request), "token"));
  if (!a) return _replyError(reply, done, kPrUnknown, 404);
  std::optional<json::object> team = teams_->teamJson(*a);
  if (!team) return _replyError(reply, done, "لست في فريق حكم في هذه الجولة", 404);
  _reply(reply, done, *team);
}

void DravikServer::_teamActRoute(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  PlayerRecord* a = players_->byToken(bodyText(body, "token"));
  if (!a) return _replyError(reply, done, kPrUnknown, 404);
  const std::uint64_t since = _failedWrites();
  if (std::optional<std::string> refusal = teams_->act(*a, body))
    return _replyError(reply, done, *refusal, 409);
  std::optional<json::object> team = teams_->teamJson(*a);
  // A team's change (a renewed invite code among them) is answered once it is written.
  _answerWhenWritten(since, std::move(reply), done,
                     team ? std::move(*team) : json::object{{"left", true}},
                     "the team act of " + a->name);
}

void DravikServer::_missionsRoute(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  PlayerRecord* a = players_->byToken(bodyText(body, "token"));
  if (!a || a->round != round_->id || !a->country || round_->registration)
    return _replyError(reply, done, "المهام لمن يلعب في الجولة الجارية", 403);
  if (_noGold()) return _replyError(reply, done, _noGoldAr(), 403);
  const json::value* claim = body.if_contains("claim");
  if (claim && claim->is_string()) {
    const std::string id(claim->get_string());
    const bool daily = bodyBool(body, "daily");
    MissionSystem& missions = round_->sim->missions();
    const std::vector<MissionDef> defs = daily ? missions.currentDaily() : missions.current();
    const bool current =
        std::any_of(defs.begin(), defs.end(), [&](const MissionDef& d) { return d.id == id; });
    if (!current)
      return _replyError(reply, done,
                   daily ? "هذه المهمة ليست من مهام اليوم" : "هذه المهمة ليست من مهام هذا الأسبوع", 400);
    const std::string key = daily ? missions_->dailyKey(a->token, id) : missions_->key(a->token, id);
    if (missions_->paid.contains(key)) return _replyError(reply, done, "استلمت جائزة هذه المهمة", 409);
    const std::uint64_t since = _failedWrites();
    if (std::optional<std::string> refusal = missions_->claim(*a, id, daily))
      return _replyError(reply, done, *refusal, 409);
    // The answer follows the claim's commit, off the strand.
    return _answerWhenWritten(since, std::move(reply), done, missions_->viewFor(*a),
                              "the mission claim of " + a->name);
  }
  _reply(reply, done, missions_->viewFor(*a));
}

void DravikServer::_storeView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  storeSettings = readJsonMap(dataFile("store.json"));
  json::object out;
  json::array items;
  if (!_noGold()) {
    for (const StoreItem& row : storeItems())
      items.push_back(json::object{{"id", row.id},
                                   {"name", row.name},
                                   {"desc", row.desc},
                                   {"icon", row.icon},
                                   {"price", row.price},
                                   {"perDay", _storeLimit(row.id).value_or(row.perDay)},
                                   {"target", row.target},
                                   {"cosmetic", row.cosmetic}});
  }
  out["items"] = std::move(items);
  if (_noGold()) out["noGold"] = true;
  _reply(reply, done, out);
}

void DravikServer::_storeMine(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const PlayerRecord* a = players_->byToken(bodyText(_body(request), "token"));
  if (!a) return _replyError(reply, done, "انضم إلى جولة أولاً", 403);
  json::object uses;
  for (const StoreItem& row : storeItems()) uses[row.id] = a->usedToday(row.id, now());
  _reply(reply, done, json::object{{"gold", a->gold}, {"supporter", a->sup}, {"uses", std::move(uses)}});
}

// The forum for the owner and his administrators. Wrong keys count against the address.
void DravikServer::_withAdminKey(const HttpRequest& request, HttpReply& reply, const ReplyTo& done,
                                 std::function<void(std::function<void(const json::value&, int)>, std::string)> work) {
  const std::string address = _clientIp(request);
  if (credentials_->blocked(address, now())) return _replyError(reply, done, kPrTooManyTries, 429);
  const json::object body = _body(request);
  auto give = _replyLater(std::move(reply), done);
  _adminChatWho(body, address, [this, give, work = std::move(work), done](KeyCheck outcome, std::optional<std::string> who) {
    if (outcome == KeyCheck::LockedOut || outcome == KeyCheck::Busy)
      return give(json::object{{"error", outcome == KeyCheck::Busy ? "busy" : kPrTooManyTries}}, 429);
    if (!who) return give(json::object{{"error", kPrBadAdminKey}}, 403);
    _guard(done, [&] { work(give, *who); });
  });
}

void DravikServer::_adminChatView(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  _withAdminKey(request, reply, done, [this](auto give, const std::string&) { give(_adminChat(), 200); });
}

void DravikServer::_adminChatSend(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const std::string text = trimmedText(bodyText(_body(request), "text"));
  _withAdminKey(request, reply, done, [this, text](auto give, const std::string& who) {
    if (round_->registration || round_->finished)
      return give(json::object{{"error", "الجولة لم تبدأ أو انتهت"}}, 409);
    if (minBuild < kPrAdminBuild || pcMinBuild < kPrAdminBuild)
      return give(json::object{{"error", "الكتابة باسم Admin تحتاج أولاً تحديثاً إجبارياً لكل اللاعبين "
                                         "(جوال وكمبيوتر) إلى الإصدار 22 أو أحدث"}},
                  409);
    const std::string posted = !who.empty() && !text.empty() ? "Admin " + who + ": " + text : text;
    if (std::optional<std::string> refusal = round_->sim->messages().adminPost(posted))
      return give(json::object{{"error", *refusal}}, 400);
    markChanged();
    _broadcast();
    _log("admin" + (who.empty() ? std::string() : " " + who) + " posted in the world channel");
    give(_adminChat(), 200);
  });
}

}  // namespace dravik
