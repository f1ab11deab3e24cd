/*
 * Runs the round for its players day by day: it tallies what the score is made of, measures and
 * sells protection, speeds up newcomers and mends war damage. Whether a country is a player is
 * decided by its SeasonRecord. Counts and protection flags live in that record, shields in their
 * own map, and shield purchases and rebuild deadlines in the stats map under text keys. Real hours
 * become game days through _realDays, and deadlines are stored as day numbers. daily and
 * dailyRebuild work in steps of one day, so they must run once per game day.
 */
#include "engine/season/season_system.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/facility_system.h"
#include "engine/season/real_time.h"
#include "engine/war/war_system.h"
#include "model/game_state.h"

namespace dravik {

namespace {

// The price is in the treasury's millions, a trillion dollars. The messages below repeat the six
// hours, the limit of two, the price and the 72 hours as plain text, so a change here needs one
// there too.
constexpr double kShieldHours = 6;
constexpr double kShieldPrice = 1e6;
constexpr int kShieldsPerRound = 2;
constexpr double kRebuildHours = 72;
constexpr double kRepairPerDay = 0.05;
constexpr std::int64_t kRepairAfterBattleDays = 3;
constexpr double kGoodApproval = 60;
constexpr double kGoodStability = 55;

std::string seasonBoughtKey(int country) {
  return "pbuy_" + std::to_string(country);
}

// The same floor that _standardRoom sets at joining: military gives 6 + 3 = 9, and a category with
// base 0 is lifted to 5.
int seasonCapacityMinimum(BuildingCategory category) {
  return std::max(SeasonSystem::seasonBaseCapacity(category) + 3, 5);
}

}  // namespace

SeasonSystem::SeasonSystem(Sim& sim) : sim_(sim) {}

// Null means the country has not joined, which other methods use as the test for a player.
const SeasonRecord* SeasonSystem::of(int country) const {
  return sim_.state.seasonRecords.get(country);
}

bool SeasonSystem::realTime() const {
  return realtime::on(sim_.state.settings);
}

int SeasonSystem::_realDays(double hours) const {
  return realtime::seasonDays(sim_.state.settings, hours);
}

// Returns the reason for a refusal, or nullopt when the shield is bought. All refusals come before
// the first change, so a refused purchase costs nothing.
std::optional<std::string> SeasonSystem::buyProtection(int country) {
  GameState& s = sim_.state;
  if (!s.settings.online || !of(country)) return "شراء الحماية في جولات الأونلاين فقط";
  if (boughtCount(country) >= kShieldsPerRound) return "اشتريت الحماية 2 مرات في هذه الجولة: هذا الحد";
  // The shield's last day still counts as covered, so a new one can be bought from the day after.
  if (protectedNow(country) || shieldUntil(country) >= s.day) return "دولتك تحت الحماية الآن";
  CountryState& buyer = s.countries.at(static_cast<std::size_t>(country));
  // Written as a negated comparison so that a treasury that is not a number is refused as well.
  if (!(buyer.treasury >= kShieldPrice)) return "الخزينة لا تكفي: الحماية بتريليون دولار";

  buyer.treasury -= kShieldPrice;
  const std::int64_t end = s.day + _realDays(kShieldHours);
  s.shields.insertOrAssign(country, end);
  s.stats[seasonBoughtKey(country)] = static_cast<double>(boughtCount(country) + 1);
  // Leaving a war changes the list, so the wars are named by id first.
  std::vector<std::int64_t> wars;
  for (const War& w : s.wars)
    if (w.active && w.involves(country)) wars.push_back(w.id);
  for (const std::int64_t id : wars) {
    // Each war is looked up again, as a withdrawal may have ended it or changed the list since the
    // ids were taken.
    auto it = std::find_if(s.wars.begin(), s.wars.end(), [id](const War& w) { return w.id == id; });
    if (it == s.wars.end() || !it->active) continue;
    War& war = *it;
    // The list includes the country itself, so a size of 1 means it has no partner. Taking the
    // later date keeps a longer ceasefire whole: one until day 50 is not cut to a shield that ends
    // on day 44.
    if (war.alliesOf(country).size() == 1) {
      // Alone on its side: the war waits for the shield.
      war.ceasefireUntil = std::max(war.ceasefireUntil, end);
    } else {
      // Its allies fight on without it; the next listed country leads when it led.
      sim_.war()._withdraw(war, country);
    }
  }
  s.addNews(NewsItem(s.day, NewsKind::politics,
                     s.nameOf(country) + " تشتري حماية 6 ساعات: لا حرب عليها ولا منها حتى تنتهي",
                     {.countries = {country}, .importance = 2}));
  sim_.economy().updateTradeEfficiency();
  return std::nullopt;
}

int SeasonSystem::boughtCount(int country) const {
  return static_cast<int>(std::llround(sim_.state.stats.valueOr(seasonBoughtKey(country), 0)));
}

// -1 stands for no shield and lies before any day of play.
std::int64_t SeasonSystem::shieldUntil(int country) const {
  return sim_.state.shields.valueOr(country, -1);
}

// The speed factor for building and research. The welcome gift wins over the late-join boost and
// the two are not multiplied: a late joiner with both has 2 until the gift ends, then 1.5 until
// the boost does. Both last through their final day.
double SeasonSystem::catchUp(int country) const {
  const GameState& state = sim_.state;
  const SeasonRecord* record = state.seasonRecords.get(country);
  if (!record) return 1;
  if (record->welcomeUntil >= state.day) return 2;
  if (record->boostUntil >= state.day) return 1.5;
  return 1;
}

void SeasonSystem::resolutionPassed(int country) {
  if (SeasonRecord* record = sim_.state.seasonRecords.get(country)) record->resolutionsPassed += 1;
}

// Counts without limit; the cap on treaties is applied when breakdown scores them. Countries
// without a record are ignored, as in the two methods beside it.
void SeasonSystem::treatySigned(int country) {
  if (SeasonRecord* record = sim_.state.seasonRecords.get(country)) record->treatiesSigned += 1;
}

void SeasonSystem::operationWon(int country) {
  if (SeasonRecord* record = sim_.state.seasonRecords.get(country)) record->operationsWon += 1;
}

int SeasonSystem::seasonBaseCapacity(BuildingCategory category) {
  switch (category) {
    case BuildingCategory::agriculture:
      return 7;
    case BuildingCategory::energy:
      return 3;
    case BuildingCategory::mining:
    case BuildingCategory::industry:
      return 4;
    case BuildingCategory::civil:
      return 3;
    case BuildingCategory::military:
      return 6;
    default:
      return 0;
  }
}

// Adds one day to each living player's tallies, then makes sure the building capacity has reached
// the season's minimum.
void SeasonSystem::daily() {
  GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  const std::vector<BuildingCategory> capped = FacilitySystem::cappedCategories();
  for (auto& [country, record] : s.seasonRecords) {
    const auto index = static_cast<std::size_t>(country);
    if (country < 0 || index >= s.countries.size()) continue;
    CountryState& c = s.countries[index];
    if (!c.alive) continue;
    // Both conditions must hold on the same day, and the limits themselves count: approval 60 with
    // stability 55 is a good day.
    if (c.approval >= kGoodApproval && c.stability >= kGoodStability) record.goodDays += 1;
    const int capital = index < atlas.countries.size() ? atlas.countries[index].capitalProvince : -1;
    if (capital >= 0 && static_cast<std::size_t>(capital) < s.provinces.size() &&
        s.provinces[static_cast<std::size_t>(capital)].controller() != country)
      record.capitalLostDays += 1;
    for (const BuildingCategory category : capped) {
      const std::int64_t minimum = seasonCapacityMinimum(category);
      // capStart remembers the minimum already granted, so this does its work once per category
      // and again only if the minimum rises. A base above the minimum is kept: with a minimum of
      // 6, a base of 4 becomes 6 and a base of 10 stays.
      if (c.capStart.valueOr(category, 0) >= minimum) continue;
      c.capStart.insertOrAssign(category, minimum);
      c.capBase.insertOrAssign(category, std::max(c.capBase.valueOr(category, 0), minimum));
    }
  }
}

// The rebuilding flags are worked out once per country, so the province loop needs no key lookup,
// and a day with nobody rebuilding ends early.
void SeasonSystem::dailyRebuild() {
  GameState& s = sim_.state;
  std::vector<char> rebuilds(s.countries.size(), 0);
  bool any = false;
  for (std::size_t c = 0; c < s.countries.size(); ++c) {
    rebuilds[c] = rebuilding(static_cast<int>(c));
    any = any || rebuilds[c];
  }
  if (!any) return;
  bool mended = false;
  for (ProvinceState& p : s.provinces) {
    // The controller decides, not the owner, so occupied land is mended when its occupier is
    // rebuilding.
    const int controller = p.controller();
    if (controller < 0 || static_cast<std::size_t>(controller) >= rebuilds.size() ||
        !rebuilds[static_cast<std::size_t>(controller)])
      continue;
    // After combat on day 10, repairs begin on day 13.
    if (s.day - p.lastCombat < kRepairAfterBattleDays) continue;
    // A read-only check first, so that edit() is not called for provinces with nothing to mend.
    if (std::none_of(p.buildings.begin(), p.buildings.end(),
                     [](const BuildingInstance& b) { return b.condition < 1; }))
      continue;
    for (BuildingInstance& b : p.buildings.edit()) {
      if (!(b.condition < 1)) continue;
      // A building at half condition needs about ten days; the cap stops it from passing full
      // condition.
      b.condition = std::min(b.condition + kRepairPerDay, 1.0);
      mended = true;
    }
  }
  // Repaired buildings count again in the day's effects.
  if (mended) sim_.economy().invalidateEffects();
}

// Levelled players share tier 3 whatever the atlas says of their country, in keeping with the
// equal start.
int SeasonSystem::incomeTier(int country) const {
  const GameState& state = sim_.state;
  if (const SeasonRecord* record = state.seasonRecords.get(country); record && record->levelled) return 3;
  return state.atlasRef().countries.at(static_cast<std::size_t>(country)).income;
}

// Gives the days of start protection left, never below zero. With 30 days for the round, 10 extra,
// joining on day 100 and today day 120, 20 are left. The round-wide date can lengthen this but not
// shorten it, and a waiver cancels both. Bought shields are not counted here.
std::int64_t SeasonSystem::protectionLeft(int country) const {
  const GameState& state = sim_.state;
  const GameSettings& settings = state.settings;
  const SeasonRecord* record = state.seasonRecords.get(country);
  if (!record || settings.protectionOff || record->waived || record->droppedForGood) return 0;
  // The extra days count only while the round gives start protection at all.
  const std::int64_t own = settings.protectDays >= 1
                               ? settings.protectDays + record->extraProtectDays + record->joinDay - state.day
                               : 0;
  return std::max({own, settings.protectAllUntil - state.day, std::int64_t{0}});
}

std::optional<int> SeasonSystem::lastProtected() const {
  std::optional<int> best;
  std::int64_t bestLeft = 0;
  // In joining order; a tie keeps the earlier joiner.
  for (const auto& [country, record] : sim_.state.seasonRecords) {
    const std::int64_t left = protectionLeft(static_cast<int>(country));
    // Strictly greater, starting from zero: countries without protection are never picked, and the
    // result is empty when nobody has any.
    if (left > bestLeft) {
      best = static_cast<int>(country);
      bestLeft = left;
    }
  }
  return best;
}

// With 30 real minutes to a game day, 48 days left make 24 hours. Without real time there is no
// such figure, so it gives 0.
double SeasonSystem::protectionHoursLeft(int country) const {
  if (!realTime()) return 0;
  return static_cast<double>(protectionLeft(country)) * sim_.state.settings.realMinutesPerDay() / 60;
}

std::string SeasonSystem::protectionText(int country, CountCase where) const {
  const std::int64_t days = protectionLeft(country);
  // Minutes straight from the days, so that whole hours do not gain a minute by rounding.
  const double realMinutes = static_cast<double>(days) * sim_.state.settings.realMinutesPerDay();
  // Game days are the fallback when there is no positive real time to show, which covers zero days
  // left too.
  if (!(realMinutes > 0)) return countedText(days, nouns::day, where) + " في اللعبة";
  // Rounded up, so a remainder under a minute reads as one minute and not as none. Five days of 25
  // minutes are 125, shown as 2 hours and 5 minutes.
  const auto minutes = static_cast<std::int64_t>(std::ceil(realMinutes));
  const std::int64_t h = minutes / 60;
  const std::int64_t m = minutes % 60;
  if (h == 0) return countedText(m, nouns::minute, where);
  if (m == 0) return countedText(h, nouns::hour, where);
  return countedText(h, nouns::hour, where) + " و" + countedText(m, nouns::minute, where);
}

std::string SeasonSystem::rebuildKey(int country) {
  return "rebuild_" + std::to_string(country);
}

// Writes over an earlier deadline, so a second war's end starts the 72 hours afresh. Dead
// countries are skipped.
void SeasonSystem::startRebuild(int country) {
  GameState& state = sim_.state;
  if (!state.countries.at(static_cast<std::size_t>(country)).alive) return;
  state.stats[rebuildKey(country)] = static_cast<double>(state.day + _realDays(kRebuildHours));
  sim_.notify(country, SimNotice(NoticeKind::success,
                                 "انتهت الحرب: بدأت إعادة الإعمار لمدة 72 ساعة حقيقية. المباني المتضررة تُصلَح "
                                 "بسرعة والبناء أسرع مرة ونصف",
                                 {.topic = "world"}));
}

bool SeasonSystem::rebuilding(int country) const {
  // rebuildKey's text written in place: asked for every country every day, and for
  // every project under way, the number's own string and the joined one cost more
  // than the lookup.
  static constexpr std::string_view kPrefix = "rebuild_";
  // Twelve characters are enough for any 32-bit int with its sign, which takes at most 11, so
  // to_chars cannot run out of room. The prefix must stay the same as in rebuildKey, or the
  // deadline will not be found.
  char text[kPrefix.size() + 12];
  std::copy(kPrefix.begin(), kPrefix.end(), text);
  const char* end = std::to_chars(text + kPrefix.size(), text + sizeof text, country).ptr;
  const double* until = sim_.state.stats.get(std::string(text, static_cast<std::size_t>(end - text)));
  return until && *until >= static_cast<double>(sim_.state.day);
}

// Sets two flags: `waived` ends the protection now, and `droppedForGood` keeps setProtection from
// bringing it back.
std::optional<std::string> SeasonSystem::waiveProtection(int country) {
  GameState& s = sim_.state;
  SeasonRecord* record = s.seasonRecords.get(country);
  if (!record || !protectedNow(country)) return "لست تحت حماية البداية";
  record->waived = true;
  record->droppedForGood = true;
  s.addNews(NewsItem(s.day, NewsKind::politics, s.nameOf(country) + " تتخلى عن حمايتها وتدخل ساحة الصراع",
                     {.countries = {country}, .importance = 2}));
  return std::nullopt;
}

void SeasonSystem::setProtection(std::int64_t days, bool on) {
  GameState& s = sim_.state;
  // While this is set protectionLeft gives 0 for everyone, but the records keep their days, so
  // what remains of them counts again once it is lifted.
  s.settings.protectionOff = !on;
  if (on) {
    // Protection set aside by a finishing campaign comes back; a player's own waiver does not.
    for (auto& [key, record] : s.seasonRecords)
      if (!record.droppedForGood) record.waived = false;
    // With fewer than 1 day asked for, players get back just what is left of their own protection.
    // Seven days on day 100 cover all players until day 107.
    s.settings.protectAllUntil = days < 1 ? -1 : s.day + days;
  } else {
    s.settings.protectAllUntil = -1;
  }
  s.addNews(NewsItem(
      s.day, NewsKind::politics,
      on ? "إدارة اللعبة تعيد حماية البداية لكل الدول" : "إدارة اللعبة ترفع حماية البداية عن كل الدول",
      {.importance = 3}));
}

}  // namespace dravik
