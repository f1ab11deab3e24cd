// The administration page and the routes that steer the running world's
// affairs: the round's players, a clean slate, the wars and a white peace,
// one bloc per player, the council's seats, president and dissolution, the
// owner's truce and the lifting of every sanction. All but the page pass the
// router's administration check first. The engine's notices to players go out
// with the route's broadcast.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "admin_page.h"
#include "data/world_atlas.h"
#include "engine/council_system.h"
#include "engine/diplomacy_system.h"
#include "engine/season_system.h"
#include "engine/sim.h"
#include "engine/war_system.h"
#include "model/json_util.h"
#include "net/body_fields.h"
#include "owner_words.h"
#include "player_registry.h"
#include "rules/era.h"
#include "server.h"

namespace dravik {

namespace {

constexpr std::size_t kMostPermanentSeats = 5;
constexpr double kDissolveHours = 24;
constexpr double kLongestDissolve = 168;
constexpr double kLongestTruce = 336;

const char* const kConfirm = "أكّد العملية";
const char* const kNoWar = "الحرب غير موجودة أو انتهت";
const char* const kTooManySeats = "خمسة أعضاء دائمين على الأكثر";
const char* const kPresidentPlays = "الرئيس يجب أن يكون لاعباً في الجولة";

bool _isTrue(const json::object& body, std::string_view key) {
  const json::value* v = body.if_contains(key);
  return v && v->is_bool() && v->get_bool();
}

// Hours for the English log: whole ones without decimals.
std::string _hoursFigure(double x) {
  if (std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 9e15) return std::to_string(static_cast<std::int64_t>(x));
  char text[32];
  std::snprintf(text, sizeof text, "%g", x);
  return text;
}

// Game days of a span of real minutes, rounded up; none without a pace of play.
std::int64_t _daysOfMinutes(double minutes, double perDay) {
  if (!(perDay > 0) || !(minutes > 0)) return 0;
  return static_cast<std::int64_t>(std::ceil(minutes / perDay));
}

// The provinces occupied inside the war: occupier and owner both take part in it.
int _occupiedIn(const GameState& world, const War& war) {
  int n = 0;
  for (const ProvinceState& p : world.provinces)
    n += p.occupier >= 0 && war.involves(p.occupier) && war.involves(p.owner) ? 1 : 0;
  return n;
}

json::array _sideNames(const GameState& world, const std::vector<std::int64_t>& countries) {
  json::array out;
  for (const std::int64_t c : countries) out.emplace_back(world.nameOf(static_cast<int>(c)));
  return out;
}

}  // namespace

void DravikServer::_addAffairsRoutes() {
  static const MemberRoute<DravikServer> kRoutes[] = {
      {"GET", "/admin", Access::Page, &DravikServer::_adminPage},
      {"GET", "/admin/round", Access::Admin, &DravikServer::_roundView},
      {"POST", "/admin/round/clean", Access::Admin, &DravikServer::_cleanRound},
      {"GET", "/admin/wars", Access::Admin, &DravikServer::_warsView},
      {"POST", "/admin/war/peace", Access::Admin, &DravikServer::_makePeace},
      {"POST", "/admin/blocs/one", Access::Admin, &DravikServer::_oneBloc},
      {"POST", "/admin/council", Access::Admin, &DravikServer::_seatCouncil},
      {"POST", "/admin/council/dissolve", Access::Admin, &DravikServer::_dissolveCouncil},
      {"POST", "/admin/owner-truce", Access::Admin, &DravikServer::_setOwnerTruce},
      {"POST", "/admin/sanctions/lift-all", Access::Admin, &DravikServer::_liftAllSanctions},
  };
  addMemberRoutes(routes_, *this, kRoutes);
}

void DravikServer::_adminPage(const HttpRequest&, HttpReply reply, ReplyTo done) {
  adminPageReply(reply);
  done(std::move(reply));
}

void DravikServer::_roundView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  const GameState& world = round_->state();
  ScopedEra era(world.era);
  const SeasonSystem season(*round_->sim);
  json::array registered;
  for (const PlayerRecord* a : _registered()) registered.push_back(a->contactJson());
  json::array playing;
  for (const PlayerRecord* a : _humans()) {
    const int c = static_cast<int>(*a->country);
    json::object entry = a->contactJson();
    entry["countryAr"] = world.nameOf(c);
    entry["points"] = static_cast<std::int64_t>(std::llround(season.points(c)));
    playing.push_back(std::move(entry));
  }
  _reply(reply, done,
         json::object{{"id", round_->id},
                      {"registration", round_->registration},
                      {"start", writeUtcTime(round_->start)},
                      {"end", writeUtcTime(round_->end)},
                      {"max", round_->maxPlayers},
                      {"registered", std::move(registered)},
                      {"playing", std::move(playing)}});
}

void DravikServer::_cleanRound(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  if (!_isTrue(_body(request), "confirm")) return _replyError(reply, done, kConfirm, 400);
  GameState& world = round_->state();
  ScopedEra era(world.era);
  round_->sim->season().cleanSlate();
  world.addNews(NewsItem(world.day, NewsKind::world,
                         "بداية جديدة: حُلّت كل التكتلات والتحالفات والمعاهدات وانتهت الحروب. كل دولة "
                         "الآن وحدها، والتحالفات يبنيها اللاعبون",
                         {.importance = 3}));
  markChanged();
  const std::uint64_t since = _failedWrites();
  _save();
  _log("owner cleaned the running round: no blocs, treaties or wars");
  _answerWhenWritten(since, std::move(reply), done, _overview(), "the owner's /admin/round/clean");
}

void DravikServer::_warsView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  const GameState& world = round_->state();
  ScopedEra era(world.era);
  json::array wars;
  for (const War& w : world.wars) {
    if (!w.active) continue;
    wars.push_back(json::object{{"id", w.id},
                                {"name", w.name},
                                {"since", w.startDay},
                                {"attackers", _sideNames(world, w.attackers)},
                                {"defenders", _sideNames(world, w.defenders)},
                                {"occupied", _occupiedIn(world, w)}});
  }
  _reply(reply, done, json::object{{"wars", std::move(wars)}});
}

void DravikServer::_makePeace(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const std::int64_t id = bodyInt(_body(request), "war", -1);
  GameState& world = round_->state();
  ScopedEra era(world.era);
  const auto it = std::find_if(world.wars.begin(), world.wars.end(),
                               [id](const War& w) { return w.active && w.id == id; });
  if (it == world.wars.end()) return _replyError(reply, done, kNoWar, 404);
  const int returned = _occupiedIn(world, *it);
  const std::string name = it->name;
  std::vector<std::int64_t> sides = it->attackers;
  sides.insert(sides.end(), it->defenders.begin(), it->defenders.end());
  round_->sim->war().makePeace(*it, PeaceTerms{.white = true}, true, true);
  world.addNews(NewsItem(world.day, NewsKind::peace,
                         "إدارة اللعبة تنهي " + name + " بسلام أبيض وتعيد الأراضي المحتلة لأصحابها",
                         {.countries = std::move(sides), .importance = 3}));
  markChanged();
  const std::uint64_t since = _failedWrites();
  _save();
  _routeNotices();
  _broadcast();
  _log("owner ended " + name + " with a white peace (" + std::to_string(returned) + " provinces returned)");
  _answerWhenWritten(since, std::move(reply), done,
                     json::object{{"ok", true}, {"name", name}, {"returned", returned}},
                     "the owner's /admin/war/peace");
}

void DravikServer::_oneBloc(const HttpRequest&, HttpReply reply, ReplyTo done) {
  GameState& world = round_->state();
  ScopedEra era(world.era);
  const std::vector<OneBlocExit> exits = round_->sim->diplomacy().keepOneBloc();
  const std::uint64_t since = _failedWrites();
  if (!exits.empty()) {
    markChanged();
    _save();
    _routeNotices();
    _broadcast();
  }
  _log("one bloc per player: " + std::to_string(exits.size()) + " players tidied");
  json::array players;
  for (const OneBlocExit& e : exits) {
    json::array left;
    for (const std::string& bloc : e.left) left.emplace_back(bloc);
    players.push_back(json::object{{"country", world.nameOf(e.country)}, {"left", std::move(left)}});
  }
  _answerWhenWritten(since, std::move(reply), done,
                     json::object{{"ok", true}, {"players", std::move(players)}},
                     "the owner's /admin/blocs/one");
}

void DravikServer::_seatCouncil(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  GameState& world = round_->state();
  ScopedEra era(world.era);
  std::vector<std::int64_t> seats;
  if (const json::value* list = body.if_contains("countries"); list && !list->is_null()) {
    if (!list->is_array()) throw std::runtime_error("field \"countries\" is not a list");
    for (const json::value& v : list->get_array()) {
      if (!isJsonNumber(v)) continue;
      const double whole = std::trunc(jsonReal(v));
      if (!(whole >= 0 && whole < world.n())) continue;
      const auto c = static_cast<std::int64_t>(whole);
      if (std::find(seats.begin(), seats.end(), c) == seats.end()) seats.push_back(c);
    }
  }
  if (seats.size() > kMostPermanentSeats) return _replyError(reply, done, kTooManySeats, 400);
  std::int64_t president = bodyInt(body, "president", world.settings.councilPresident);
  if (president >= world.n() || (president >= 0 && !seating_->ownerOf(static_cast<int>(president))))
    return _replyError(reply, done, kPresidentPlays, 400);
  if (president < 0) president = -1;
  world.settings.setCouncilSeats(seats);
  world.settings.setCouncilPresident(president);
  round_->sim->council().reseat();
  markChanged();
  std::string named;
  for (const std::int64_t c : seats) named += (named.empty() ? "" : ", ") + world.nameOf(static_cast<int>(c));
  _log("council seats: " + (seats.empty() ? std::string("automatic") : named) + "; president: " +
       (president < 0 ? std::string("rotating") : world.nameOf(static_cast<int>(president))));
  _reply(reply, done, _overview());
}

void DravikServer::_dissolveCouncil(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const double asked = bodyReal(_body(request), "hours", kDissolveHours);
  const double hours = std::isfinite(asked) ? std::clamp(asked, 1.0, kLongestDissolve) : kDissolveHours;
  GameState& world = round_->state();
  ScopedEra era(world.era);
  const std::int64_t days = _daysOfMinutes(hours * 60, round_->realMinutesPerDay());
  round_->sim->council().dissolve(static_cast<int>(days));
  const std::int64_t election = world.council.nextElection;
  markChanged();
  const std::uint64_t since = _failedWrites();
  _save();
  _routeNotices();
  _broadcast();
  _log("owner dissolved the council; elections in " + _hoursFigure(hours) + "h (day " +
       std::to_string(election) + ")");
  _answerWhenWritten(since, std::move(reply), done, json::object{{"ok", true}, {"electionDay", election}},
                     "the owner's /admin/council/dissolve");
}

void DravikServer::_setOwnerTruce(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  const double asked = bodyReal(body, "hours", 0);
  const double hours = std::isfinite(asked) ? std::clamp(asked, 0.0, kLongestTruce) : 0.0;
  const std::string at = bodyText(body, "at");
  GameState& world = round_->state();
  ScopedEra era(world.era);
  CouncilSystem& council = round_->sim->council();
  if (hours > 0) {
    const UtcTime now = clock_();
    const UtcTime start = parseUtcTime(at).value_or(now);
    const double perDay = round_->realMinutesPerDay();
    const auto ahead = std::chrono::duration_cast<std::chrono::seconds>(start - now).count();
    const std::int64_t offset = ahead > 0 ? _daysOfMinutes(static_cast<double>(ahead) / 60.0, perDay) : 0;
    const std::int64_t from = world.day + offset;
    const std::int64_t until = from + _daysOfMinutes(hours * 60, perDay);
    council.setOwnerTruce(from, until);
    std::string shown = writeUtcTime(std::chrono::time_point_cast<std::chrono::milliseconds>(start));
    shown[10] = ' ';
    _log("owner forced a truce from day " + std::to_string(from) + " to day " + std::to_string(until) + " (" +
         _hoursFigure(hours) + "h from " + shown + ")");
    _ownerAct("إيقاف إجباري للحرب " + hoursAr(hours) + " يبدأ " + writeUtcTime(start));
  } else {
    council.setOwnerTruce(-1, -1);
    _log("owner cancelled the forced truce");
    _ownerAct("إلغاء الإيقاف الإجباري للحرب");
  }
  markChanged();
  const std::uint64_t since = _failedWrites();
  _save();
  _routeNotices();
  _broadcast();
  _answerWhenWritten(since, std::move(reply), done,
                     json::object{{"ok", true}, {"ownerTruce", affairsViews_->ownerTruce()}},
                     "the owner's /admin/owner-truce");
}

void DravikServer::_liftAllSanctions(const HttpRequest&, HttpReply reply, ReplyTo done) {
  ScopedEra era(round_->state().era);
  const int freed = round_->sim->council().liftAllSanctions();
  markChanged();
  const std::uint64_t since = _failedWrites();
  _save();
  _routeNotices();
  _broadcast();
  _log("owner lifted every sanction (" + std::to_string(freed) + " countries)");
  _ownerAct("رفع كل العقوبات عن كل الدول (" + std::to_string(freed) + " دولة)");
  _answerWhenWritten(since, std::move(reply), done, json::object{{"ok", true}, {"freed", freed}},
                     "the owner's /admin/sanctions/lift-all");
}

}  // namespace dravik
