/*
 * Decides what a country's coast and arms industry allow: sailing, making a unit type, or raising
 * its arms level. The blocker methods return the reason for a refusal, or nothing when the way is
 * open. armsLevel() feeds the industry checks and the cost and length of the national program.
 * startProgram() pays and sets a countdown in the country's state, which daily() runs down and
 * turns into a higher bonus. daily() also compares the coast with the last recorded one to send
 * notices and hold fleets in port.
 */
#include "engine/war/geography_system.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "model/json_util.h"
#include "rules/era.h"
#include "rules/goods.h"
#include "rules/research_branches.h"
#include "rules/units.h"

namespace dravik {

namespace {

// Both text tables below are indexed from 0 to this level, and industryBlocker() spells the 3 out
// in its message, so a change here has to reach all of them.
constexpr int kTopLevel = 3;
constexpr double kProgramShareOfGdp = 0.02;
constexpr double kProgramLeastCost = 3000;
constexpr double kProgramYear = 365;

constexpr const char* kLevelTexts[] = {
    "بلا صناعة عسكرية ثقيلة: تشتري سلاحها المتطور",
    "صناعة عسكرية خفيفة: مدرعات ومدفعية وطائرات قديمة بالشراء",
    "صناعة عسكرية متوسطة: مقاتلات الجيل الرابع وسفن وصواريخ",
    "صناعة عسكرية متقدمة: حتى المقاتلات الشبحية من الجيل الخامس",
};
// 1200 makes swords, siege engines and, at the top, the first cannon.
constexpr const char* kMedievalLevelTexts[] = {
    "بلا دور سلاح: تشتري سلاحها من غيرها",
    "دور سلاح صغيرة: سيوف ورماح وأقواس",
    "دور سلاح وورش حصار: مجانيق وأبراج حصار",
    "صناعة سلاح متقدمة: حتى مدافع البارود",
};

// A deposit key that maps to no good is shown as it is.
std::string depositName(const std::string& key) {
  if (std::optional<Good> good = goodForDeposit(key)) return goodDef(*good).name;
  return key;
}

}  // namespace

GeographySystem::GeographySystem(Sim& sim) : sim_(sim) {}

// A level out of range takes the nearest text. The pointer refers to a string literal, so it stays
// valid for callers.
const char* GeographySystem::levelText(int level) {
  const auto at = static_cast<std::size_t>(std::clamp(level, 0, kTopLevel));
  return isMedieval() ? kMedievalLevelTexts[at] : kLevelTexts[at];
}

bool GeographySystem::hasCoast(int country) const {
  return !sim_.index.coasts(country).empty();
}

// Only naval bases and shipyards count, and only from their ready day on, so one still under
// construction does not open the sea.
bool GeographySystem::hasPortAbroad(int country) const {
  const GameState& s = sim_.state;
  return std::any_of(s.bases.begin(), s.bases.end(), [&](const ForeignBase& b) {
    return b.owner == country && (b.kind == BaseKind::naval || b.kind == BaseKind::shipyard) &&
           s.day >= b.readyDay;
  });
}

std::optional<std::string> GeographySystem::navyBlocker(int country) const {
  if (hasCoast(country) || hasPortAbroad(country)) return std::nullopt;
  return sim_.state.nameOf(country) +
         " بلا بحر ولا محيط: لا أسطول ولا نقل بحري حتى نملك أرضاً ساحلية (باحتلالها أو بشرائها من سوق "
         "الأراضي)، أو نوقّع معاهدة \"ميناء بحري وأحواض سفن\" مع دولة ساحلية ونبني فيها قاعدة بحرية أو حوض "
         "سفن";
}

std::optional<std::string> GeographySystem::unitBlocker(int country, UnitType type) const {
  if (unitDef(type).domain != UnitDomain::sea) return std::nullopt;
  return navyBlocker(country);
}

// Normally the atlas level plus the bonus, held between 0 and 3: atlas 2 with bonus 2 gives 3. For
// a levelled country in an online game with even arms the atlas part is left out, so the same
// country gets 2.
int GeographySystem::armsLevel(int country) const {
  const GameState& s = sim_.state;
  const CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  const std::int64_t gained = c.armsBonus;
  if (s.settings.online && s.settings.evenArms) {
    // The record may be absent, in which case the atlas level still counts.
    const SeasonRecord* record = s.seasonRecords.get(country);
    if (record && record->levelled) return static_cast<int>(std::clamp<std::int64_t>(gained, 0, kTopLevel));
  }
  const std::int64_t atlasLevel = sim_.atlas().countries.at(static_cast<std::size_t>(country)).armsIndustry;
  return static_cast<int>(std::clamp<std::int64_t>(atlasLevel + gained, 0, kTopLevel));
}

std::optional<std::string> GeographySystem::industryBlocker(int country, UnitType type) const {
  const int need = industryNeed(type);
  const int level = armsLevel(country);
  if (level >= need) return std::nullopt;
  return "صناعتنا العسكرية لا تصنع " + unitDef(type).plural + " (تحتاج المستوى " + std::to_string(need) +
         " من 3، ولدينا " + std::to_string(level) +
         "). اشترِها من دولة مصنّعة أو من سوق الدول، أو ارفع صناعتك ببرنامج التصنيع العسكري الوطني";
}

// Each step up takes longer: from level 1 the program lasts 365 * 2 = 730 days, or 365 at research
// speed 2. A speed of zero or less counts as 1, which avoids dividing by zero.
int GeographySystem::programDays(int country) const {
  const double speed = sim_.state.settings.researchSpeed > 0 ? sim_.state.settings.researchSpeed : 1;
  const double steps = armsLevel(country) + 1;
  return static_cast<int>(roundHalfAway(kProgramYear * steps / speed));
}

// The floor applies below a GDP of 150,000. At level 1, a GDP of 100,000 costs 3000 * 2 = 6000 and
// one of 1,000,000 costs 20,000 * 2 = 40,000.
double GeographySystem::programCost(int country) const {
  const CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  return std::max(kProgramShareOfGdp * c.gdp, kProgramLeastCost) * (armsLevel(country) + 1);
}

std::optional<std::string> GeographySystem::programBlocker(int country) const {
  const CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  const int level = armsLevel(country);
  if (level >= kTopLevel) return "صناعتنا العسكرية في أعلى مستوى";
  // A negative count means no program is running, so 0 or more blocks a second one.
  if (c.armsProgramDays >= 0) return "البرنامج قيد التنفيذ";
  // Research has to stay ahead of industry: level 0 needs research level 2, and level 2 needs
  // level 4.
  const int research = level + 2;
  if (c.techLevel(TechBranch::industry) < research)
    return "يحتاج بحث الصناعة مستوى " + std::to_string(research) + " أولاً";
  const double cost = programCost(country);
  if (c.treasury < cost)
    return "الخزينة لا تكفي (" + std::to_string(static_cast<std::int64_t>(roundHalfAway(cost))) + " مليون)";
  return std::nullopt;
}

// Cost and length are both taken from the level at the start, so later changes in GDP or research
// speed do not alter a running program.
std::optional<std::string> GeographySystem::startProgram(int country) {
  if (std::optional<std::string> refusal = programBlocker(country)) return refusal;
  CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  const double cost = programCost(country);
  c.treasury -= cost;
  c.ledger["military"] -= cost;
  c.armsProgramDays = programDays(country);
  return std::nullopt;
}

void GeographySystem::daily() {
  GameState& s = sim_.state;
  for (CountryState& c : s.countries) {
    if (!c.alive || c.armsProgramDays < 0) continue;
    c.armsProgramDays -= 1;
    if (c.armsProgramDays > 0) continue;
    // Back to the idle mark, so that another program can be started.
    c.armsProgramDays = -1;
    // Raised before the notice is built, so its text describes the level just reached.
    c.armsBonus += 1;
    sim_.notify(c.index,
                SimNotice(NoticeKind::success,
                          std::string("اكتمل برنامج التصنيع العسكري: ") + levelText(armsLevel(c.index)),
                          {.pause = true}));
    s.addNews(NewsItem(s.day, NewsKind::military, s.nameOf(c.index) + " ترفع قدراتها في التصنيع العسكري",
                       {.countries = {c.index}, .importance = 1}));
  }

  // Indexed by country. Dead countries are skipped below and stay 0, so the fleet loop leaves
  // their ships alone.
  std::vector<char> coastless(s.countries.size(), 0);
  for (CountryState& c : s.countries) {
    if (!c.alive) continue;
    const bool coast = hasCoast(c.index);
    // Empty the first time a country is looked at, so the starting state is recorded without a
    // notice and only a later change is announced.
    const std::optional<bool> before = c.hasCoast;
    c.hasCoast = coast;
    coastless[static_cast<std::size_t>(c.index)] = !coast;
    if (!before || *before == coast) continue;
    if (coast)
      sim_.notify(c.index,
                  SimNotice(NoticeKind::success,
                            "أصبح لنا ساحل: يمكننا الآن بناء حوض سفن وقاعدة بحرية وأسطول، ونقل جيوشنا بحراً",
                            {.pause = true}));
    else
      sim_.notify(c.index,
                  SimNotice(NoticeKind::warning,
                            "خسرنا آخر ساحل لنا: أساطيلنا عالقة لا تبحر، ولا نقل بحري حتى نستعيد أرضاً ساحلية",
                            {.pause = true}));
  }
  // Fleets of a country without a coast are stranded in port.
  for (Fleet& f : s.fleets) {
    // The owner is range-checked before it indexes the table, and fleets already in port are left
    // as they are.
    if (f.owner < 0 || static_cast<std::size_t>(f.owner) >= coastless.size() ||
        !coastless[static_cast<std::size_t>(f.owner)] || f.mission == FleetMission::port)
      continue;
    f.mission = FleetMission::port;
    f.targetCountry.reset();
    f.targetStrait.reset();
  }
}

// Returns strengths first, weaknesses second. Hiding figures leaves out the food and arms lines
// but keeps deposits and the coast.
std::pair<std::vector<std::string>, std::vector<std::string>> GeographySystem::profile(
    int country, bool hideFigures) const {
  const GameState& s = sim_.state;
  std::vector<std::string> strengths, weaknesses;

  OrderedMap<std::string, std::int64_t> largest;
  for (int p : sim_.index.controlled(country))
    for (const auto& [key, size] : s.provinces[static_cast<std::size_t>(p)].deposits) {
      // Keeps the largest single deposit of a kind, not the sum: two fields of size 2 do not reach
      // the 3 needed for a strength.
      std::int64_t& best = largest[key];
      best = std::max(best, size);
    }
  std::vector<std::string> rich;
  for (const auto& [key, size] : largest)
    if (size >= 3) rich.push_back(depositName(key));
  if (!rich.empty())
    strengths.push_back("ثروات وفيرة: " + joinTexts(rich, "، ") + " (إنتاج مضاعف من كل حقل ومنجم)");
  std::vector<std::string> lacking;
  // A key never seen counts as 0, so a missing deposit is reported like one of size 0.
  for (const char* key : {"oil", "gas", "uranium"})
    if (largest.valueOr(key, 0) < 1) lacking.push_back(depositName(key));
  if (!lacking.empty()) weaknesses.push_back("لا يوجد في أرضنا: " + joinTexts(lacking, "، ") + " (يُستورد)");

  if (!hideFigures) {
    const CountryState& c = s.countries.at(static_cast<std::size_t>(country));
    const double eaten = c.consumed[enumIndex(Good::food)];
    // Guards the division; with no food eaten there is no ratio and no line is written.
    if (eaten > 0) {
      const double ratio = c.produced[enumIndex(Good::food)] / eaten;
      const std::string percent = std::to_string(static_cast<std::int64_t>(std::lround(ratio * 100)));
      // Ratios from 0.6 up to just under 1.2 give no line: 90 produced for 100 eaten is silent,
      // 130 is a strength and 50 a weakness.
      if (ratio >= 1.2)
        strengths.push_back("سلة غذاء: ننتج " + percent + "% من حاجتنا من الغذاء ونصدّر الفائض");
      else if (ratio < 0.6)
        weaknesses.push_back("زراعة ضعيفة: ننتج " + percent + "% فقط من غذائنا والباقي يُستورد");
    }
    const int level = armsLevel(country);
    (level >= 1 ? strengths : weaknesses).emplace_back(levelText(level));
  }
  if (!hasCoast(country)) weaknesses.emplace_back("بلا بحر ولا محيط: لا أسطول ولا نقل بحري");
  return {std::move(strengths), std::move(weaknesses)};
}

}  // namespace dravik
