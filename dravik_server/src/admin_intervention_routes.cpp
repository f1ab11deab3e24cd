// The owner's hands in the running world: nuclear arms and their sanctions,
// output boosts, start protection for everyone and a shield for one country,
// the guardian countries, welcome gifts, press posts and court cases, held
// payments and reversed transfers. Every route checks all of its inputs
// before its first change; a refusal changes nothing and logs nothing. The
// engine's notices to players go out with the route's broadcast.

#include "admin_intervention_routes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "body_country.h"
#include "data/world_atlas.h"
#include "data_files.h"
#include "engine/core/sim.h"
#include "engine/council/council_system.h"
#include "engine/diplomacy/press_system.h"
#include "engine/economy/bonds_court.h"
#include "engine/economy/owner_boost.h"
#include "engine/navy_air/nuclear_system.h"
#include "engine/season/season_system.h"
#include "engine/season/transfer_guard.h"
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
#include "transfers_view.h"

namespace dravik {

namespace {

// Turns the owner's request into one change of the running world, or of the guardians' own file. A
// handler reads the body, finds the country or entry meant, and hands the change to the part of
// the simulation it belongs to; several of these return a refusal text, which ends the request
// before the round is marked changed. Changes of weight are then saved, with the failed-write
// count taken before, and their answers wait for the write. The smaller ones on press, court and
// held payments only mark the round and answer at once with the fresh list.
constexpr std::int64_t kMostWarheads = 1000;
// Real hours, so 30 days. Longer spans are cut down to this, whereas a wrong number of warheads is
// refused.
constexpr double kLongestProtection = 720;
// Real days, unlike the hours above.
constexpr double kLongestShield = 60;

const char* const kCountryMissing = "الدولة غير موجودة";
const char* const kWarheads = "عدد الرؤوس بين 1 و1000";
const char* const kNoBoost = "لا يوجد دعم إنتاج لهذه المادة";
const char* const kNotStarted = "الجولة لم تبدأ بعد";
const char* const kPickCountry = "اختر دولة";
const char* const kWelcomeIds = "اكتب رموز دول صحيحة (مثل POL, DZA)";

// Numbers for the English log: whole ones without decimals.
std::string _logFigure(double x) {
  // The bound keeps the cast within 64 bits and the double exact: 48.0 is written "48", and 12.5
  // falls through to the general format.
  if (std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 9e15)
    return std::to_string(static_cast<std::int64_t>(x));
  char text[32];
  std::snprintf(text, sizeof text, "%g", x);
  return text;
}

// Numbers that are not finite become 0, as rounding has no result for them. Halves go away from
// zero: 2.5 gives 3 and -2.5 gives -3.
std::int64_t _nearestWhole(double x) {
  return std::isfinite(x) ? static_cast<std::int64_t>(std::llround(x)) : 0;
}

// A missing key or a value that is no boolean matches neither true nor false. The caller thus
// picks its default by the value it asks for: protection needs "on" sent as true, while a
// withdrawn welcome gift needs it sent as false.
bool _bodyIs(const json::object& body, std::string_view key, bool value) {
  const json::value* v = body.if_contains(key);
  return v && v->is_bool() && v->get_bool() == value;
}

// An exact comparison, capitals included. Callers test for one word and treat whatever else
// arrives as the other choice.
bool _isText(const json::object& body, std::string_view key, std::string_view text) {
  const json::value* v = body.if_contains(key);
  return v && v->is_string() && v->get_string() == text;
}

// Makes " pol" and "POL" the same code; a text of blanks alone becomes empty.
std::string _trimUpper(std::string s) {
  const auto first = s.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string::npos) return {};
  s = s.substr(first, s.find_last_not_of(" \t\r\n\f\v") - first + 1);
  // Goes through unsigned char because toupper is undefined for the negative values that bytes
  // beyond ASCII may have.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// The separator goes in front of each part after the first, so there is none at the end, and an
// empty list gives an empty text.
std::string _joinedTexts(const std::vector<std::string>& parts, std::string_view by) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : std::string(by)) + p;
  return out;
}

// Game days of real hours, rounded up, at least one; capped at a boost without end.
std::int64_t _boostDays(double hours, double minutesPerDay) {
  // Zero, negative and NaN hours give 0 days, which the boost route describes as lasting for the
  // round.
  if (!(hours > 0)) return 0;
  // With 10 real minutes to a game day, 24 hours are 1440 minutes, so 144 days. Without a pace of
  // play there is nothing to divide by, and the boost gets one day.
  const double days = minutesPerDay > 0 ? std::ceil(60.0 * hours / minutesPerDay) : 1.0;
  // Clamped while still a double, so even infinite hours are cut to the cap before the cast.
  return static_cast<std::int64_t>(std::clamp(days, 1.0, static_cast<double>(OwnerBoost::kForever)));
}

// The number is used as an index without a check, so callers pass a country they have already
// found.
std::string _countryId(const WorldAtlas& atlas, int c) {
  return atlas.countries[static_cast<std::size_t>(c)].id;
}

// The exact atlas id, as the guardian and shield routes want it.
std::optional<int> _exactCountry(const WorldAtlas& atlas, const GameState& world, const json::object& body) {
  // The text is looked up just as it came, neither trimmed nor put in capitals.
  const std::optional<int> c = atlas.indexOf(std::string_view(bodyText(body, "country")));
  // The atlas and the world are counted separately, so an index the atlas knows must also lie
  // inside the world before it is used there.
  if (!c || *c >= world.n()) return std::nullopt;
  return c;
}

}  // namespace

InterventionRoutes::InterventionRoutes(Wiring wiring) : w_(std::move(wiring)) {}

void InterventionRoutes::addRoutes(RouteTable& routes) {
  // Where a path stands twice, GET shows the list and POST changes it. The handlers do not check
  // the caller themselves, so a new line needs Access::Admin too.
  static const MemberRoute<InterventionRoutes> kRoutes[] = {
      {"POST", "/admin/nukes", Access::Admin, &InterventionRoutes::_armNukes},
      {"POST", "/admin/nukes/lift", Access::Admin, &InterventionRoutes::_liftNukes},
      {"POST", "/admin/boost", Access::Admin, &InterventionRoutes::_boostOutput},
      {"POST", "/admin/boost/remove", Access::Admin, &InterventionRoutes::_endBoost},
      {"POST", "/admin/protection", Access::Admin, &InterventionRoutes::_setProtection},
      {"POST", "/admin/protect-country", Access::Admin, &InterventionRoutes::_shieldCountry},
      {"GET", "/admin/guardians", Access::Admin, &InterventionRoutes::_guardiansView},
      {"POST", "/admin/guardian", Access::Admin, &InterventionRoutes::_setGuardian},
      {"GET", "/admin/welcome", Access::Admin, &InterventionRoutes::_welcomeView},
      {"POST", "/admin/welcome", Access::Admin, &InterventionRoutes::_giveWelcome},
      {"GET", "/admin/affairs", Access::Admin, &InterventionRoutes::_affairsView},
      {"POST", "/admin/affairs", Access::Admin, &InterventionRoutes::_removeAffair},
      {"GET", "/admin/held", Access::Admin, &InterventionRoutes::_heldView},
      {"POST", "/admin/held", Access::Admin, &InterventionRoutes::_settleHeld},
      {"GET", "/admin/transfers", Access::Admin, &InterventionRoutes::_transfersView},
      {"POST", "/admin/transfers/reverse", Access::Admin, &InterventionRoutes::_undoTransfer},
  };
  addMemberRoutes(routes, *this, kRoutes);
}

// ---- nuclear arms --------------------------------------------------------------------------
void InterventionRoutes::_armNukes(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  GameState& world = w_.round->state();
  ScopedEra era(world.era);
  const std::optional<int> country = bodyCountry(body, *w_.atlas, w_.round->state());
  // The order matters: the country is used as an index only once it is known to exist. A country
  // no longer alive gets the same answer as an unknown one.
  if (!country || !world.countries[static_cast<std::size_t>(*country)].alive)
    return replyError(reply, done, kCountryMissing, 404);
  const std::int64_t warheads = bodyInt(body, "warheads", 0);
  // A missing number was read as 0 and is refused here, before the weapons are given.
  if (warheads < 1 || warheads > kMostWarheads) return replyError(reply, done, kWarheads, 400);
  w_.round->sim->nuclear().arm(*country, warheads);
  w_.keeping.markChanged();
  // Noted before the save, so that answerWhenWritten can tell a failure of this save from older
  // ones.
  const std::uint64_t since = w_.keeping.failedWrites();
  w_.keeping.save();
  // The English log names the country by its atlas id; the owner's log below uses its name in the
  // game.
  w_.log("owner gave " + _countryId(*w_.atlas, *country) + " " + std::to_string(warheads) +
         " nuclear warheads and ICBMs");
  w_.actions.ownerAct("سلاح نووي لـ" + world.nameOf(*country) + ": " + std::to_string(warheads) + " رأس");
  w_.answers.answerWhenWritten(since, std::move(reply), done, w_.overview.view(), "the owner's /admin/nukes");
}

void InterventionRoutes::_liftNukes(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const std::optional<int> country = bodyCountry(readBodyMap(request.body), *w_.atlas, w_.round->state());
  if (!country) return replyError(reply, done, kCountryMissing, 404);
  GameState& world = w_.round->state();
  ScopedEra era(world.era);
  // The council either lifts the sanctions or returns the reason why not. A reason leaves the
  // handler before the round is marked, saved or logged.
  if (auto refused = w_.round->sim->council().liftNuclear(*country))
    return replyError(reply, done, *refused, 409);
  w_.keeping.markChanged();
  const std::uint64_t since = w_.keeping.failedWrites();
  w_.keeping.save();
  w_.notices.routeNotices();
  w_.broadcast.request();
  w_.log("owner lifted the nuclear sanctions on " + _countryId(*w_.atlas, *country) +
         " and cancelled its program");
  w_.actions.ownerAct("رفع عقوبات النووي عن " + world.nameOf(*country) + " وإلغاء برنامجها");
  w_.answers.answerWhenWritten(since, std::move(reply), done, w_.overview.view(),
                               "the owner's /admin/nukes/lift");
}

// ---- output boosts -------------------------------------------------------------------------
void InterventionRoutes::_boostOutput(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  const std::optional<int> country = bodyCountry(body, *w_.atlas, w_.round->state());
  const std::string key = bodyText(body, "key");
  const double pct = bodyReal(body, "pct", 0);
  const double hours = bodyReal(body, "hours", 0);
  if (!country) return replyError(reply, done, kCountryMissing, 404);
  GameState& world = w_.round->state();
  ScopedEra era(world.era);
  // Hours of zero or less pass 0 days on to the boost.
  const std::int64_t days = _boostDays(hours, w_.round->realMinutesPerDay());
  // The material and the percentage are judged here and not earlier; a refusal text means that no
  // boost was set.
  if (auto refused = OwnerBoost::set(*w_.round->sim, *country, key, days, pct))
    return replyError(reply, done, *refused, 400);
  w_.keeping.markChanged();
  const std::uint64_t since = w_.keeping.failedWrites();
  w_.keeping.save();
  // The log keeps the fraction of the percentage, while the owner's log shows it as a whole
  // number.
  w_.log("owner boosted " + _countryId(*w_.atlas, *country) + " " + key + " by " + _logFigure(pct) +
         "% for " + (hours > 0 ? _logFigure(hours) + " h" : std::string("the round")));
  // A material without a label is shown by its key. The plus sign is added for positive numbers
  // only, as negative ones bring their own minus: "+25%" and "-10%".
  w_.actions.ownerAct("دعم إنتاج " + world.nameOf(*country) + " من " +
                      OwnerBoost::labelOf(key).value_or(key) + ": " + (pct > 0 ? "+" : "") +
                      std::to_string(_nearestWhole(pct)) + "% " +
                      (hours > 0 ? "لمدة " + hoursAr(hours) : std::string("حتى نهاية الجولة")));
  w_.answers.answerWhenWritten(since, std::move(reply), done, w_.overview.view(), "the owner's /admin/boost");
}

void InterventionRoutes::_endBoost(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  const std::optional<int> country = bodyCountry(body, *w_.atlas, w_.round->state());
  const std::string key = bodyText(body, "key");
  if (!country) return replyError(reply, done, kCountryMissing, 404);
  GameState& world = w_.round->state();
  ScopedEra era(world.era);
  // False means there was no such boost, so the request ends before the save and the logs.
  if (!OwnerBoost::remove(*w_.round->sim, *country, key)) return replyError(reply, done, kNoBoost, 404);
  w_.keeping.markChanged();
  const std::uint64_t since = w_.keeping.failedWrites();
  w_.keeping.save();
  w_.log("owner ended the " + _countryId(*w_.atlas, *country) + " " + key + " boost");
  w_.actions.ownerAct("إيقاف دعم إنتاج " + world.nameOf(*country) + " من " +
                      OwnerBoost::labelOf(key).value_or(key));
  w_.answers.answerWhenWritten(since, std::move(reply), done, w_.overview.view(),
                               "the owner's /admin/boost/remove");
}

// ---- protection ----------------------------------------------------------------------------
void InterventionRoutes::_setProtection(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  // Start protection belongs to a running round, so it is refused while the round still takes
  // registrations.
  if (w_.round->registration) return replyError(reply, done, kNotStarted, 400);
  // Only a true sent as a boolean restores the protection; a body without the field lifts it.
  const bool on = _bodyIs(body, "on", true);
  // Without hours in the body the length comes from the round's settings, and it passes the same
  // limits.
  const double asked = bodyReal(body, "hours", w_.settings.protectHours);
  const double hours = std::clamp(asked, 0.0, kLongestProtection);
  // Rounded to the nearest game day, unlike the shield below, which rounds up. Lifting passes 0
  // days.
  const std::int64_t days = on ? w_.round->daysOfRealHours(hours, DayRounding::nearest) : 0;
  ScopedEra era(w_.round->state().era);
  w_.round->sim->season().setProtection(days, on);
  // One text for all players. The length is left out when the hours are zero, so nobody is told of
  // a protection for 0 hours.
  const std::string text =
      on ? "أعادت إدارة اللعبة حماية البداية لكل الدول" +
               (hours > 0 ? " لمدة " + std::to_string(_nearestWhole(hours)) + " ساعة" : std::string()) +
               ": لا حروب جديدة بين اللاعبين حتى تنتهي"
         : std::string("رفعت إدارة اللعبة حماية البداية عن كل الدول: صار إعلان الحرب ممكناً");
  // Each playing account is told by itself, on top of what the engine may have to say.
  for (PlayerRecord* a : w_.members.humans()) w_.notices.tell(*a, text);
  w_.keeping.markChanged();
  const std::uint64_t since = w_.keeping.failedWrites();
  w_.keeping.save();
  w_.log(on ? "owner restored newcomer protection for everyone (" + std::to_string(_nearestWhole(hours)) +
                  " h)"
            : std::string("owner lifted newcomer protection from everyone"));
  w_.answers.answerWhenWritten(since, std::move(reply), done, json::object{{"ok", true}},
                               "the owner's /admin/protection");
}

void InterventionRoutes::_shieldCountry(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  GameState& world = w_.round->state();
  ScopedEra era(world.era);
  const std::optional<int> country = _exactCountry(*w_.atlas, w_.round->state(), body);
  // The test for existence must stand before the index, as in the nuclear route.
  if (!country || !world.countries[static_cast<std::size_t>(*country)].alive)
    return replyError(reply, done, kPickCountry, 400);
  // Zero days lift the shield, so a missing or negative number lifts it too.
  const double days = std::clamp(bodyReal(body, "days", 0), 0.0, kLongestShield);
  const std::string name = world.nameOf(*country);
  if (days > 0) {
    // What is kept is the day the shield ends, not its length. Two real days are 48 hours; at 10
    // real minutes to a game day that makes 288 days, so a shield given on day 50 ends on day 338.
    // A new one replaces the old, even if it ends sooner.
    world.shields.insertOrAssign(*country, world.day + w_.round->daysOfRealHours(24 * days, DayRounding::up));
  } else {
    world.shields.erase(*country);
  }
  const std::string text = days > 0 ? "وضعت إدارة اللعبة " + name + " تحت الحماية لمدة " + daysAr(days) +
                                          " بالوقت الحقيقي: لا حرب عليها ولا منها حتى تنتهي"
                                    : "رفعت إدارة اللعبة الحماية الخاصة عن " + name;
  // The assistants are added to the playing accounts, so a leader's helpers hear of the shield as
  // well as the leader.
  std::vector<PlayerRecord*> told = w_.members.humans();
  for (PlayerRecord* a : w_.teams.assistants()) told.push_back(a);
  for (PlayerRecord* a : told)
    if (w_.members.countryOf(*a) == *country) w_.notices.tell(*a, text);
  w_.keeping.markChanged();
  w_.notices.routeNotices();
  w_.broadcast.request();
  // Taken after the notices and the broadcast request, but still before the save, which is the
  // order that counts.
  const std::uint64_t since = w_.keeping.failedWrites();
  w_.keeping.save();
  if (days > 0) {
    w_.log("owner protected " + name + " for " + _logFigure(days) + " real days");
    w_.actions.ownerAct("حماية " + name + " لمدة " + daysAr(days));
  } else {
    w_.log("owner lifted the protection of " + name);
    w_.actions.ownerAct("رفع الحماية الخاصة عن " + name);
  }
  w_.answers.answerWhenWritten(since, std::move(reply), done, json::object{{"ok", true}},
                               "the owner's /admin/protect-country");
}

// ---- guardians -----------------------------------------------------------------------------
void InterventionRoutes::_guardiansView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  const GameState& world = w_.round->state();
  ScopedEra era(world.era);
  json::array list;
  // The guardians are kept by atlas id and not by number, so an id the current atlas does not know
  // can be in the set. It is still listed, with -1 asked for its name.
  for (const std::string& id : w_.guardians)
    list.push_back(
        json::object{{"id", id}, {"ar", world.nameOf(w_.atlas->indexOf(std::string_view(id)).value_or(-1))}});
  replyJson(reply, done, json::object{{"list", std::move(list)}});
}

void InterventionRoutes::_setGuardian(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  const std::optional<int> country = _exactCountry(*w_.atlas, w_.round->state(), body);
  if (!country) return replyError(reply, done, kPickCountry, 400);
  // As with the protection, a body without "on" set to true switches the guardian off.
  const bool on = _bodyIs(body, "on", true);
  const std::string id = _countryId(*w_.atlas, *country);
  // The change is made on a copy, so the set in use stays untouched until the file is written.
  // Adding a guardian twice or removing an absent one leaves the copy equal to the set.
  std::set<std::string> next = w_.guardians;
  if (on)
    next.insert(id);
  else
    next.erase(id);
  json::array list;
  for (const std::string& g : next) list.emplace_back(g);
  // Written before the set changes: a failed write leaves both as they were.
  writeAtomic(w_.guardiansFile, writeJson(json::object{{"list", list}}));
  w_.guardians = std::move(next);
  w_.log(std::string(on ? "automatic defender on" : "automatic defender off") + " for " + id);
  replyJson(reply, done, json::object{{"ok", true}, {"list", std::move(list)}});
}

// ---- welcome gifts -------------------------------------------------------------------------
void InterventionRoutes::_welcomeView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  replyJson(reply, done, w_.views.welcome());
}

void InterventionRoutes::_giveWelcome(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  GameState& world = w_.round->state();
  ScopedEra era(world.era);
  std::vector<int> countries;
  // A missing or null list is left empty and refused below; a value of another kind throws.
  if (const json::value* list = body.if_contains("countries"); list && !list->is_null()) {
    if (!list->is_array()) throw std::runtime_error("field \"countries\" is not a list");
    for (const json::value& v : list->get_array()) {
      // An entry that is no text is turned into its JSON form, so the number 5 is looked up as "5"
      // and is judged like other codes.
      const std::string id = _trimUpper(v.is_string() ? std::string(v.get_string()) : writeJson(v));
      const std::optional<int> c = w_.atlas->indexOf(std::string_view(id));
      // One unknown code refuses the whole list. All codes are settled before the first gift, so
      // no country gets one from a refused request.
      if (!c || *c >= world.n()) return replyError(reply, done, kWelcomeIds, 400);
      countries.push_back(*c);
    }
  }
  if (countries.empty()) return replyError(reply, done, kWelcomeIds, 400);
  // With neither field sent, the gift is given, and given now where it can be.
  const bool withdraw = _bodyIs(body, "on", false);
  const bool later = _bodyIs(body, "now", false);
  SeasonSystem& season = w_.round->sim->season();
  std::vector<std::string> given;
  std::vector<std::string> queued;
  for (const int c : countries) {
    const std::string key = SeasonSystem::welcomeKey(c);
    // Withdrawing takes away the mark of a gift that waits. It puts nothing in either list, so the
    // answer shows both empty.
    if (withdraw) {
      world.stats.erase(key);
      continue;
    }
    const PlayerRecord* leader = w_.seating.ownerOf(c);
    // Given at once only if a player leads the country, the owner did not ask to wait, and the
    // season holds a record of the country. If one of these fails, the gift is queued.
    if (leader && !later && world.seasonRecords.contains(c)) {
      season.welcome(c);
      given.push_back(world.nameOf(c) + " (" + leader->name + ")");
    } else {
      // The mark holds the game day on which it was set; asking again moves it to the present day.
      world.stats.insertOrAssign(key, static_cast<double>(world.day));
      queued.push_back(world.nameOf(c));
    }
  }
  w_.log("owner welcome: given " + _joinedTexts(given, ", ") + "; waiting " + _joinedTexts(queued, ", "));
  // A withdrawal leaves both lists empty, so it appears in the server's log but not in the
  // owner's.
  if (!given.empty() || !queued.empty()) {
    std::vector<std::string> all = given;
    all.insert(all.end(), queued.begin(), queued.end());
    w_.actions.ownerAct("هدية الترحيب: " + _joinedTexts(all, "، "));
  }
  w_.notices.routeNotices();
  w_.broadcast.request();
  json::array givenList;
  for (const std::string& g : given) givenList.emplace_back(g);
  json::array queuedList;
  for (const std::string& q : queued) queuedList.emplace_back(q);
  json::object out{{"ok", true}, {"given", std::move(givenList)}, {"queued", std::move(queuedList)}};
  // The fields of the welcome view join the answer beside the result. It is built after the gifts,
  // so it shows them; a field of the same name would replace the one set above.
  for (auto& [k, v] : w_.views.welcome()) out[k] = std::move(v);
  // Behind the owner's log line queued above.
  w_.answers.answerWhenWritten(w_.keeping.failedWrites(), std::move(reply), done, std::move(out),
                               "the owner's welcome gift");
}

// ---- press posts and court cases -----------------------------------------------------------
void InterventionRoutes::_affairsView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  replyJson(reply, done, w_.views.affairs());
}

void InterventionRoutes::_removeAffair(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  const std::int64_t id = bodyInt(body, "id", -1);
  // Whatever is not exactly "press" is taken as a court case.
  const bool press = _isText(body, "what", "press");
  ScopedEra era(w_.round->state().era);
  Sim& sim = *w_.round->sim;
  // The same number can be asked of the press or of the court, so the kind decides who gets it. A
  // returned text means that nothing was removed; a missing id arrives as -1.
  if (auto refused = press ? sim.press().remove(id) : sim.court().cancel(id))
    return replyError(reply, done, *refused, 400);
  w_.log(std::string("owner removed ") + (press ? "press post" : "court case") + " " + std::to_string(id));
  w_.keeping.markChanged();
  w_.notices.routeNotices();
  w_.broadcast.request();
  // Built after the removal, and sent without waiting for a write.
  replyJson(reply, done, w_.views.affairs());
}

// ---- held payments and reversed transfers --------------------------------------------------
void InterventionRoutes::_heldView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  replyJson(reply, done, w_.transfers.held());
}

void InterventionRoutes::_settleHeld(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  const std::int64_t id = bodyInt(body, "id", -1);
  // Only the word "cancel" cancels. A missing or different action releases the payment, so a
  // caller that means to stop one has to spell it exactly.
  const bool cancel = _isText(body, "action", "cancel");
  ScopedEra era(w_.round->state().era);
  TransferGuard& guard = w_.round->sim->guard();
  // The guard settles the payment or returns its reason for refusing, in which case neither the
  // log nor the round is touched.
  if (auto refused = cancel ? guard.cancel(id) : guard.release(id))
    return replyError(reply, done, *refused, 400);
  w_.log(std::string("owner ") + (cancel ? "cancelled" : "released") + " held payment " + std::to_string(id));
  w_.keeping.markChanged();
  w_.notices.routeNotices();
  w_.broadcast.request();
  replyJson(reply, done, w_.transfers.held());
}

void InterventionRoutes::_transfersView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  replyJson(reply, done, w_.transfers.list());
}

void InterventionRoutes::_undoTransfer(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  // The place in the list and the day of the transfer are handed on together; one that is missing
  // arrives as -1.
  const std::int64_t index = bodyInt(body, "i", -1);
  const std::int64_t day = bodyInt(body, "d", -1);
  // A refusal leaves before the save, and its text goes to the owner as it stands.
  if (auto refused = w_.transfers.reverse(index, day)) return replyError(reply, done, *refused, 400);
  // Money moved between two treasuries: saved at once and shown to both sides.
  w_.keeping.markChanged();
  // Between the mark and the save, as in the other saved changes: the count must not yet include a
  // failure of this one.
  const std::uint64_t since = w_.keeping.failedWrites();
  w_.keeping.save();
  w_.notices.routeNotices();
  w_.broadcast.request();
  // The list is read again after the reversal, so the answer shows the transfers as they now
  // stand.
  w_.answers.answerWhenWritten(since, std::move(reply), done, w_.transfers.list(),
                               "the owner's /admin/transfers/reverse");
}

}  // namespace dravik
