// The round score of an online player: a fixed set of lines drawn from the
// season record and the present world, summed into the player's points.

#include <cmath>
#include <string>

#include "data/world_atlas.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/core/world_index.h"
#include "engine/economy/wonder_system.h"
#include "engine/season/season_scoring.h"
#include "engine/season/season_system.h"
#include "engine/season/strategic_points.h"
#include "model/game_state.h"

namespace dravik {

namespace {

// A gain or loss of a season line with its sign, counted as the money figures are: one and two keep their
// digits before the singular ("+1 إقليم", "-2 إقليم"), three to ten take the plural ("+3 أقاليم").
std::string signedCount(long long n, const CountedNoun& noun) {
  // amountText writes the minus of a negative number itself, so just the plus is added here; zero
  // takes a plus too.
  const std::string text = amountText(static_cast<double>(n), noun);
  return n < 0 ? text : "+" + text;
}

using namespace seasonScoring;

}  // namespace

// The sum over all branches. join stores it as startTech, and breakdown scores the difference from
// it.
std::int64_t SeasonSystem::_tech(const CountryState& country) {
  std::int64_t sum = 0;
  for (TechBranch branch : allValues<TechBranch>()) sum += country.techLevel(branch);
  return sum;
}

// Counts by who controls the province now, so an occupied capital counts for its occupier. The
// country's own capital is left out, as are atlas entries without a valid capital province.
int SeasonSystem::capitalsHeld(int country) const {
  const GameState& s = sim_.state;
  int held = 0;
  for (const CountryDef& def : sim_.atlas().countries) {
    if (def.index == country || def.capitalProvince < 0 ||
        static_cast<std::size_t>(def.capitalProvince) >= s.provinces.size())
      continue;
    // The comparison adds 1 when true and 0 when false.
    held += s.provinces[static_cast<std::size_t>(def.capitalProvince)].controller() == country;
  }
  return held;
}

// The first seven lines are present even at zero; the later ones appear when there is something to
// show. A country without a record gets an empty list, and so 0 points.
std::vector<SeasonLine> SeasonSystem::breakdown(int country) const {
  const GameState& s = sim_.state;
  const SeasonRecord* record = s.seasonRecords.get(country);
  if (!record) return {};
  const CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  std::vector<SeasonLine> lines;

  // Growth from 500,000 to 550,000 is 10% and earns 80 points; a shrinking economy gives a
  // negative line.
  const double growth = (c.gdp / record->startGdp - 1) * 100;
  lines.push_back({"نمو الاقتصاد", kPerGrowthPercent * growth, oneDecimal(growth) + "% منذ البداية"});
  // The count is made signed before subtracting, so a loss comes out negative. Three provinces won
  // give 150 points, two lost give -60: a loss costs less than a gain earns.
  const auto land = static_cast<std::int64_t>(sim_.index.controlled(country).size()) - record->startProvinces;
  lines.push_back({"الأراضي", static_cast<double>(land) * (land >= 0 ? kPerProvinceWon : kPerProvinceLost),
                   signedCount(land, nouns::province)});
  lines.push_back(
      {"المعارك", kPerBattle * record->battlesWon, countedText(record->battlesWon, nouns::wonBattle)});
  lines.push_back({"العمليات العسكرية", kPerOperation * record->operationsWon,
                   countedText(record->operationsWon, nouns::successfulOperation)});
  // The cap applies to the points and the text alike: 25 signed treaties show as 20 and earn 200.
  // Resolutions have no cap.
  const int treaties = std::min(record->treatiesSigned, kTreatyCap);
  lines.push_back({"الدبلوماسية", treaties * kPerTreaty + record->resolutionsPassed * kPerResolution,
                   countedText(treaties, nouns::treaty) + " · " +
                       countedText(record->resolutionsPassed, nouns::resolution) + " في المجلس"});
  // Measured from the levels held after the levelled start, so the free levels earn nothing.
  const std::int64_t research = _tech(c) - record->startTech;
  lines.push_back({"العلوم", static_cast<double>(research) * kPerResearchLevel,
                   signedCount(research, nouns::level) + " بحث"});
  lines.push_back({"رفاه الشعب", record->goodDays * kPerGoodDay,
                   countedText(record->goodDays, nouns::day) + " من الرضا والاستقرار"});

  if (const double w = sim_.wonders().wonderPoints(country); w > 0)
    lines.push_back(
        {"المشاريع العظمى", w,
         countedText(static_cast<long long>(sim_.wonders().ownedBy(country).size()), nouns::greatProject)});
  // Each strike takes away 5000 points, so two cost 10,000. The count lives in the stats map, not
  // in the season record.
  if (const double k = s.stats.valueOr("nukes_" + std::to_string(country), 0); k > 0)
    lines.push_back(
        {"استخدام السلاح النووي", -(k * 5000), countedText(std::llround(k), nouns::nuclearStrike)});
  // The rate is negative already, so no minus is written here: ten days lost give -5.
  if (record->capitalLostDays > 0) {
    lines.push_back({"العاصمة المحتلة", kPerCapitalLostDay * record->capitalLostDays,
                     countedText(record->capitalLostDays, nouns::day) + " تحت الاحتلال"});
  }
  if (const int v = capitalsHeld(country); v > 0)
    lines.push_back(
        {"عواصم الدول الأخرى", kPerForeignCapital * v, countedText(v, nouns::capital) + " بيدنا"});
  if (record->treasures > 0)
    lines.push_back({"كنوز الأحداث العالمية", kPerTreasure * record->treasures,
                     countedText(record->treasures, nouns::treasure)});
  // The points have been gathered in the record over time, while the text counts the sites held at
  // present. A player who has lost all sites keeps the points and sees a count of zero.
  if (record->sitePoints > 0) {
    lines.push_back(
        {"المواقع الاستراتيجية", record->sitePoints,
         countedText(static_cast<long long>(sim_.strategic().heldBy(country).size()), nouns::site) +
             " بيدنا الآن"});
  }
  return lines;
}

// Adds up the same lines the player is shown, so the total cannot drift from them. Nothing is
// cached or rounded.
double SeasonSystem::points(int country) const {
  double sum = 0;
  for (const SeasonLine& line : breakdown(country)) sum += line.points;
  return sum;
}

}  // namespace dravik
