// The routes that steer the running world's affairs: the round's players, a
// clean slate, the wars and a white peace, one bloc per player, the council's
// seats, president and dissolution, the owner's truce and the lifting of
// every sanction. All pass the router's administration check first. The
// engine's notices to players go out with the route's broadcast.

#include "admin_affairs_routes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/council/council_system.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/season/season_system.h"
#include "engine/war/war_system.h"
#include "model/json_util.h"
#include "net/body_fields.h"
#include "net/json_reply.h"
#include "owner_actions.h"
#include "owner_overview.h"
#include "owner_words.h"
#include "player_registry.h"
#include "round_affairs_views.h"
#include "round_broadcast.h"
#include "rules/era.h"
#include "seating.h"
#include "teams.h"

namespace dravik {

namespace {

// Works on the live world of the current round, reached through the desk on each call, with the
// world's era held for the length of the handler. The two views read the world and answer at once.
// The changing handlers check the body first, act through one of the simulation's systems or the
// council settings, and mark the round changed. Most then note the count of failed writes, save,
// and pass the reply to answerWhenWritten, so the answer waits for the write. That count has to be
// taken before the save, and the values for the reply are read after the change.
constexpr std::size_t kMostPermanentSeats = 5;
// Used both when the body gives no hours and when the number given is not finite.
constexpr double kDissolveHours = 24;
// Real hours. A longer wish is cut down to this, not refused: 500 becomes 168, a week.
constexpr double kLongestDissolve = 168;
// Real hours as well, two weeks at the most; zero hours cancel the truce.
constexpr double kLongestTruce = 336;

const char* const kConfirm = "أكّد العملية";
const char* const kNoWar = "الحرب غير موجودة أو انتهت";
const char* const kTooManySeats = "خمسة أعضاء دائمين على الأكثر";
const char* const kPresidentPlays = "الرئيس يجب أن يكون لاعباً في الجولة";

// Accepts the JSON value true alone. A missing key, the text "true" and the number 1 all count as
// no, so a confirmation has to be sent on purpose.
bool _isTrue(const json::object& body, std::string_view key) {
  const json::value* v = body.if_contains(key);
  return v && v->is_bool() && v->get_bool();
}

// Hours for the English log: whole ones without decimals.
std::string _hoursFigure(double x) {
  // Below 9e15 a double still holds whole numbers exactly and the cast fits 64 bits. So 24.0 is
  // written "24", while 1.5, infinity and NaN go on to the general format.
  if (std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 9e15)
    return std::to_string(static_cast<std::int64_t>(x));
  char text[32];
  std::snprintf(text, sizeof text, "%g", x);
  return text;
}

// Game days of a span of real minutes, rounded up; none without a pace of play.
std::int64_t _daysOfMinutes(double minutes, double perDay) {
  // Both tests are negated so that NaN fails them too and never reaches the division or the cast.
  if (!(perDay > 0) || !(minutes > 0)) return 0;
  // With 60 real minutes to a game day, 1440 minutes make 24 days, and 90 minutes make 1.5, so 2:
  // a span is never shorter in the game than was asked.
  return static_cast<std::int64_t>(std::ceil(minutes / perDay));
}

// The provinces occupied inside the war: occupier and owner both take part in it.
int _occupiedIn(const GameState& world, const War& war) {
  int n = 0;
  // A negative occupier means that nobody occupies the province; testing it first keeps that
  // number away from involves. Land held by a country outside this war is not counted.
  for (const ProvinceState& p : world.provinces)
    n += p.occupier >= 0 && war.involves(p.occupier) && war.involves(p.owner) ? 1 : 0;
  return n;
}

// Keeps the order of the war's own list; the numbers must be valid countries of this world.
json::array _sideNames(const GameState& world, const std::vector<std::int64_t>& countries) {
  json::array out;
  for (const std::int64_t c : countries) out.emplace_back(world.nameOf(static_cast<int>(c)));
  return out;
}

}  // namespace

// The desk holds references to the server's own objects, among them the pointer to the round, so a
// handler called after a reset finds the new round. Those objects must outlive this one.
AffairsRoutes::AffairsRoutes(Wiring wiring) : w_(std::move(wiring)) {}

void AffairsRoutes::addRoutes(RouteTable& routes) {
  // The handlers do not check the caller themselves, so a new route has to be given Access::Admin
  // here.
  static const MemberRoute<AffairsRoutes> kRoutes[] = {
      {"GET", "/admin/round", Access::Admin, &AffairsRoutes::_roundView},
      {"POST", "/admin/round/clean", Access::Admin, &AffairsRoutes::_cleanRound},
      {"GET", "/admin/wars", Access::Admin, &AffairsRoutes::_warsView},
      {"POST", "/admin/war/peace", Access::Admin, &AffairsRoutes::_makePeace},
      {"POST", "/admin/blocs/one", Access::Admin, &AffairsRoutes::_oneBloc},
      {"POST", "/admin/council", Access::Admin, &AffairsRoutes::_seatCouncil},
      {"POST", "/admin/council/dissolve", Access::Admin, &AffairsRoutes::_dissolveCouncil},
      {"POST", "/admin/owner-truce", Access::Admin, &AffairsRoutes::_setOwnerTruce},
      {"POST", "/admin/sanctions/lift-all", Access::Admin, &AffairsRoutes::_liftAllSanctions},
  };
  addMemberRoutes(routes, *this, kRoutes);
}

void AffairsRoutes::_roundView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  const GameState& world = w_.round->state();
  ScopedEra era(world.era);
  // Built on the running simulation just for this reading; it serves to work out the points below.
  const SeasonSystem season(*w_.round->sim);
  json::array registered;
  for (const PlayerRecord* a : w_.members.registered()) registered.push_back(a->contactJson());
  json::array playing;
  for (const PlayerRecord* a : w_.members.humans()) {
    // Relies on humans() giving accounts that hold a country; the registered ones above may have
    // none, and are listed with their contact data alone.
    const int c = static_cast<int>(*a->country);
    json::object entry = a->contactJson();
    entry["countryAr"] = world.nameOf(c);
    // Points go out as whole numbers, halves rounded away from zero: 12.5 is shown as 13.
    entry["points"] = static_cast<std::int64_t>(std::llround(season.points(c)));
    playing.push_back(std::move(entry));
  }
  replyJson(reply, done,
            json::object{{"id", w_.round->id},
                         {"registration", w_.round->registration},
                         {"start", writeUtcTime(w_.round->start)},
                         {"end", writeUtcTime(w_.round->end)},
                         {"max", w_.round->maxPlayers},
                         {"registered", std::move(registered)},
                         {"playing", std::move(playing)}});
}

void AffairsRoutes::_cleanRound(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  // Comes before the world is touched, since the clean slate cannot be taken back by another route
  // here.
  if (!_isTrue(readBodyMap(request.body), "confirm")) return replyError(reply, done, kConfirm, 400);
  GameState& world = w_.round->state();
  ScopedEra era(world.era);
  w_.round->sim->season().cleanSlate();
  world.addNews(NewsItem(world.day, NewsKind::world,
                         "بداية جديدة: حُلّت كل التكتلات والتحالفات والمعاهدات وانتهت الحروب. كل دولة "
                         "الآن وحدها، والتحالفات يبنيها اللاعبون",
                         {.importance = 3}));
  w_.keeping.markChanged();
  // Taken before the save, so that a failure of this save is told apart from those counted
  // earlier.
  const std::uint64_t since = w_.keeping.failedWrites();
  w_.keeping.save();
  w_.log("owner cleaned the running round: no blocs, treaties or wars");
  // The view is built now, after the change, although the reply itself leaves later.
  w_.answers.answerWhenWritten(since, std::move(reply), done, w_.overview.view(),
                               "the owner's /admin/round/clean");
}

void AffairsRoutes::_warsView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  const GameState& world = w_.round->state();
  ScopedEra era(world.era);
  json::array wars;
  for (const War& w : world.wars) {
    // Ended wars stay in the world's list, so each reader has to skip them.
    if (!w.active) continue;
    wars.push_back(json::object{{"id", w.id},
                                {"name", w.name},
                                {"since", w.startDay},
                                {"attackers", _sideNames(world, w.attackers)},
                                {"defenders", _sideNames(world, w.defenders)},
                                {"occupied", _occupiedIn(world, w)}});
  }
  replyJson(reply, done, json::object{{"wars", std::move(wars)}});
}

void AffairsRoutes::_makePeace(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  // A missing number becomes -1, which is then looked up like another id and normally ends in the
  // 404 below.
  const std::int64_t id = bodyInt(readBodyMap(request.body), "war", -1);
  GameState& world = w_.round->state();
  ScopedEra era(world.era);
  // The id must belong to a war still being fought; an ended one gets the same answer as an
  // unknown one.
  const auto it = std::find_if(world.wars.begin(), world.wars.end(),
                               [id](const War& w) { return w.active && w.id == id; });
  if (it == world.wars.end()) return replyError(reply, done, kNoWar, 404);
  // Counted before the peace, because the count looks at the occupiers and the peace gives the
  // land back.
  const int returned = _occupiedIn(world, *it);
  // Name and sides are copied before makePeace, which gets the war itself to change. Nothing after
  // that call reads the war through the iterator.
  const std::string name = it->name;
  // Attackers and defenders go into one list, so the news item names both sides as concerned.
  std::vector<std::int64_t> sides = it->attackers;
  sides.insert(sides.end(), it->defenders.begin(), it->defenders.end());
  w_.round->sim->war().makePeace(*it, PeaceTerms{.white = true}, true, true);
  world.addNews(NewsItem(world.day, NewsKind::peace,
                         "إدارة اللعبة تنهي " + name + " بسلام أبيض وتعيد الأراضي المحتلة لأصحابها",
                         {.countries = std::move(sides), .importance = 3}));
  w_.keeping.markChanged();
  const std::uint64_t since = w_.keeping.failedWrites();
  w_.keeping.save();
  w_.notices.routeNotices();
  w_.broadcast.request();
  w_.log("owner ended " + name + " with a white peace (" + std::to_string(returned) + " provinces returned)");
  w_.answers.answerWhenWritten(since, std::move(reply), done,
                               json::object{{"ok", true}, {"name", name}, {"returned", returned}},
                               "the owner's /admin/war/peace");
}

void AffairsRoutes::_oneBloc(const HttpRequest&, HttpReply reply, ReplyTo done) {
  GameState& world = w_.round->state();
  ScopedEra era(world.era);
  // Tidies the blocs in place and returns an entry for each country that had to leave some, with
  // the names of the blocs it left.
  const std::vector<OneBlocExit> exits = w_.round->sim->diplomacy().keepOneBloc();
  // Outside the condition, because the reply needs the count even when there was nothing to save.
  const std::uint64_t since = w_.keeping.failedWrites();
  // No exits means that no country left a bloc, so the save, the notices and the broadcast are
  // left out. The log line and the answer still follow, with an empty list.
  if (!exits.empty()) {
    w_.keeping.markChanged();
    w_.keeping.save();
    w_.notices.routeNotices();
    w_.broadcast.request();
  }
  w_.log("one bloc per player: " + std::to_string(exits.size()) + " players tidied");
  json::array players;
  for (const OneBlocExit& e : exits) {
    json::array left;
    for (const std::string& bloc : e.left) left.emplace_back(bloc);
    players.push_back(json::object{{"country", world.nameOf(e.country)}, {"left", std::move(left)}});
  }
  w_.answers.answerWhenWritten(since, std::move(reply), done,
                               json::object{{"ok", true}, {"players", std::move(players)}},
                               "the owner's /admin/blocs/one");
}

void AffairsRoutes::_seatCouncil(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  GameState& world = w_.round->state();
  ScopedEra era(world.era);
  std::vector<std::int64_t> seats;
  // A missing or null list leaves the seats empty, which stands for automatic seating. A value of
  // another kind is an error and throws before a setting is changed.
  if (const json::value* list = body.if_contains("countries"); list && !list->is_null()) {
    if (!list->is_array()) throw std::runtime_error("field \"countries\" is not a list");
    for (const json::value& v : list->get_array()) {
      // Entries that are no numbers are passed over, and so are countries out of range; neither
      // refuses the request.
      if (!isJsonNumber(v)) continue;
      const double whole = std::trunc(jsonReal(v));
      // The range is checked while the number is still a double, so the cast below cannot
      // overflow, and NaN fails the test. Truncation comes first: 4.9 means country 4, and -0.5
      // becomes country 0.
      if (!(whole >= 0 && whole < world.n())) continue;
      const auto c = static_cast<std::int64_t>(whole);
      // Repeats are dropped and the first order kept, so the limit below counts different
      // countries: 3, 3, 7 takes two seats.
      if (std::find(seats.begin(), seats.end(), c) == seats.end()) seats.push_back(c);
    }
  }
  if (seats.size() > kMostPermanentSeats) return replyError(reply, done, kTooManySeats, 400);
  // Without the field the present president stays, and he passes the same check as a new one.
  std::int64_t president = bodyInt(body, "president", world.settings.councilPresident);
  // The upper bound is tested before the narrowing cast and the lookup of the player. A negative
  // number skips the lookup, as it asks for no fixed president.
  if (president >= world.n() || (president >= 0 && !w_.seating.ownerOf(static_cast<int>(president))))
    return replyError(reply, done, kPresidentPlays, 400);
  // All negative numbers are kept as -1, the one form that stands for a rotating president.
  if (president < 0) president = -1;
  world.settings.setCouncilSeats(seats);
  world.settings.setCouncilPresident(president);
  // Comes after both settings, so that the council is seated anew with the new seats and president
  // together.
  w_.round->sim->council().reseat();
  // This route marks the change without saving at once, and its answer does not wait for a write.
  w_.keeping.markChanged();
  std::string named;
  for (const std::int64_t c : seats) named += (named.empty() ? "" : ", ") + world.nameOf(static_cast<int>(c));
  w_.log("council seats: " + (seats.empty() ? std::string("automatic") : named) + "; president: " +
         (president < 0 ? std::string("rotating") : world.nameOf(static_cast<int>(president))));
  replyJson(reply, done, w_.overview.view());
}

void AffairsRoutes::_dissolveCouncil(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const double asked = bodyReal(readBodyMap(request.body), "hours", kDissolveHours);
  // Clamping would let NaN through, so numbers that are not finite take the default first. Zero
  // and negative hours become one hour.
  const double hours = std::isfinite(asked) ? std::clamp(asked, 1.0, kLongestDissolve) : kDissolveHours;
  GameState& world = w_.round->state();
  ScopedEra era(world.era);
  // With 10 real minutes to a game day, the default 24 hours are 1440 minutes, so 144 game days.
  const std::int64_t days = _daysOfMinutes(hours * 60, w_.round->realMinutesPerDay());
  w_.round->sim->council().dissolve(static_cast<int>(days));
  // Read back from the council after the dissolution, so the log and the answer give the day the
  // world really holds.
  const std::int64_t election = world.council.nextElection;
  w_.keeping.markChanged();
  const std::uint64_t since = w_.keeping.failedWrites();
  w_.keeping.save();
  w_.notices.routeNotices();
  w_.broadcast.request();
  w_.log("owner dissolved the council; elections in " + _hoursFigure(hours) + "h (day " +
         std::to_string(election) + ")");
  w_.answers.answerWhenWritten(since, std::move(reply), done,
                               json::object{{"ok", true}, {"electionDay", election}},
                               "the owner's /admin/council/dissolve");
}

void AffairsRoutes::_setOwnerTruce(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  const double asked = bodyReal(body, "hours", 0);
  // Missing, negative and non-finite hours all end as zero, and zero takes the branch that cancels
  // the truce.
  const double hours = std::isfinite(asked) ? std::clamp(asked, 0.0, kLongestTruce) : 0.0;
  const std::string at = bodyText(body, "at");
  GameState& world = w_.round->state();
  ScopedEra era(world.era);
  CouncilSystem& council = w_.round->sim->council();
  if (hours > 0) {
    const UtcTime now = w_.clock();
    // A start that is missing or cannot be read means now.
    const UtcTime start = parseUtcTime(at).value_or(now);
    const double perDay = w_.round->realMinutesPerDay();
    const auto ahead = std::chrono::duration_cast<std::chrono::seconds>(start - now).count();
    // A start in the past gives no offset: the truce begins today and keeps its full length. With
    // 60 real minutes to a day, a start 90 minutes ahead gives 2 days, so on day 10 the truce runs
    // from day 12.
    const std::int64_t offset = ahead > 0 ? _daysOfMinutes(static_cast<double>(ahead) / 60.0, perDay) : 0;
    const std::int64_t from = world.day + offset;
    // The length is rounded up on its own and counted from the first day: 24 hours at that pace
    // make day 12 to day 36.
    const std::int64_t until = from + _daysOfMinutes(hours * 60, perDay);
    council.setOwnerTruce(from, until);
    std::string shown = writeUtcTime(std::chrono::time_point_cast<std::chrono::milliseconds>(start));
    // Position 10 is the sign between the ten-character date and the time; a blank there makes the
    // log line easier to read. The owner's log below keeps the time as written.
    shown[10] = ' ';
    w_.log("owner forced a truce from day " + std::to_string(from) + " to day " + std::to_string(until) +
           " (" + _hoursFigure(hours) + "h from " + shown + ")");
    w_.actions.ownerAct("إيقاف إجباري للحرب " + hoursAr(hours) + " يبدأ " + writeUtcTime(start));
  } else {
    // The pair of -1 stands for no truce, so a planned one that has not begun is cancelled as
    // well.
    council.setOwnerTruce(-1, -1);
    w_.log("owner cancelled the forced truce");
    w_.actions.ownerAct("إلغاء الإيقاف الإجباري للحرب");
  }
  w_.keeping.markChanged();
  const std::uint64_t since = w_.keeping.failedWrites();
  w_.keeping.save();
  w_.notices.routeNotices();
  w_.broadcast.request();
  // The view is asked after the change, so the answer shows the new truce, or its absence.
  w_.answers.answerWhenWritten(since, std::move(reply), done,
                               json::object{{"ok", true}, {"ownerTruce", w_.views.ownerTruce()}},
                               "the owner's /admin/owner-truce");
}

void AffairsRoutes::_liftAllSanctions(const HttpRequest&, HttpReply reply, ReplyTo done) {
  ScopedEra era(w_.round->state().era);
  // The number of countries freed; zero is no refusal, and the save and both log entries follow
  // all the same.
  const int freed = w_.round->sim->council().liftAllSanctions();
  w_.keeping.markChanged();
  const std::uint64_t since = w_.keeping.failedWrites();
  w_.keeping.save();
  w_.notices.routeNotices();
  w_.broadcast.request();
  w_.log("owner lifted every sanction (" + std::to_string(freed) + " countries)");
  w_.actions.ownerAct("رفع كل العقوبات عن كل الدول (" + std::to_string(freed) + " دولة)");
  w_.answers.answerWhenWritten(since, std::move(reply), done, json::object{{"ok", true}, {"freed", freed}},
                               "the owner's /admin/sanctions/lift-all");
}

}  // namespace dravik
