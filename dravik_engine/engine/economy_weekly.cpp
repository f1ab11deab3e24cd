// The weekly step: trade efficiency, the world price history and the slow
// repair of buildings away from the fighting.

#include <algorithm>
#include <initializer_list>

#include "data/world_atlas.h"
#include "engine/council_system.h"
#include "engine/economy_system.h"
#include "engine/naval_system.h"
#include "engine/sim.h"

namespace dravik {

namespace {

// One country's dependence on a strait. The id is a view of a string literal in the table below,
// so it needs no storage of its own.
struct Exposure {
  std::string_view country;  // atlas id
  double weight;             // share of its trade that passes the strait
};

// A strait with its exposed countries. The list does not own its elements; they last as long as
// the constant table that holds the row.
struct StraitExposure {
  std::string_view strait;
  std::initializer_list<Exposure> countries;
};

// clang-format off
const StraitExposure kStraitExposure[] = {
    {"hormuz", {{"KWT", 1.0}, {"IRQ", 0.9}, {"QAT", 1.0}, {"BHR", 1.0}, {"IRN", 0.85}, {"ARE", 0.6}, {"SAU", 0.5},
                {"OMN", 0.2}, {"IND", 0.1}, {"PAK", 0.1}, {"JPN", 0.1}, {"KOR", 0.1}, {"CHN", 0.08}}},
    {"bab_el_mandeb", {{"EGY", 0.4}, {"SAU", 0.2}, {"YEM", 0.5}, {"DJI", 0.8}, {"ERI", 0.6}, {"SDN", 0.3},
                       {"JOR", 0.5}, {"ISR", 0.2}, {"ITA", 0.1}, {"GRC", 0.1}, {"TUR", 0.08}, {"IND", 0.08},
                       {"PAK", 0.08}, {"SOM", 0.3}, {"ETH", 0.5}}},
    {"suez", {{"EGY", 0.3}, {"JOR", 0.2}, {"ISR", 0.2}, {"ITA", 0.15}, {"GRC", 0.2}, {"TUR", 0.12}, {"CYP", 0.2},
              {"LBN", 0.2}, {"SYR", 0.15}, {"SAU", 0.15}, {"ARE", 0.1}, {"IND", 0.1}, {"PAK", 0.1}, {"ESP", 0.05},
              {"FRA", 0.05}}},
    {"turkish_straits", {{"RUS", 0.25}, {"UKR", 0.8}, {"ROU", 0.4}, {"BGR", 0.4}, {"GEO", 0.6}, {"MDA", 0.4},
                         {"AZE", 0.2}, {"KAZ", 0.1}}},
    {"gibraltar", {{"MAR", 0.2}, {"ESP", 0.1}, {"DZA", 0.2}, {"TUN", 0.2}, {"LBY", 0.2}, {"ITA", 0.2}, {"GRC", 0.2},
                   {"TUR", 0.1}, {"EGY", 0.15}, {"ISR", 0.2}, {"LBN", 0.2}, {"SYR", 0.15}, {"CYP", 0.3},
                   {"MLT", 0.5}, {"HRV", 0.25}, {"SVN", 0.3}, {"ALB", 0.25}, {"MNE", 0.25}, {"FRA", 0.08}}},
    {"malacca", {{"SGP", 0.8}, {"MYS", 0.5}, {"CHN", 0.25}, {"JPN", 0.2}, {"KOR", 0.2}, {"TWN", 0.2}, {"THA", 0.2},
                 {"VNM", 0.15}, {"IDN", 0.2}, {"PHL", 0.1}, {"IND", 0.1}, {"BGD", 0.15}, {"MMR", 0.2},
                 {"LKA", 0.1}}},
    {"panama", {{"PAN", 0.6}, {"ECU", 0.3}, {"PER", 0.2}, {"CHL", 0.15}, {"COL", 0.2}, {"CRI", 0.2}, {"SLV", 0.3},
                {"NIC", 0.2}, {"GTM", 0.2}, {"HND", 0.2}, {"USA", 0.04}, {"MEX", 0.04}}},
    {"danish", {{"RUS", 0.15}, {"EST", 0.6}, {"LVA", 0.6}, {"LTU", 0.5}, {"FIN", 0.6}, {"POL", 0.3}, {"SWE", 0.3},
                {"DEU", 0.08}}},
    {"taiwan", {{"TWN", 0.6}, {"JPN", 0.15}, {"KOR", 0.15}, {"PHL", 0.2}, {"CHN", 0.08}}},
    {"kerch", {{"UKR", 0.2}, {"RUS", 0.05}}},
    {"mozambique", {{"MOZ", 0.4}, {"MDG", 0.4}, {"COM", 0.6}, {"ZAF", 0.08}, {"TZA", 0.15}, {"MWI", 0.3},
                    {"ZWE", 0.2}}},
    {"dover", {{"GBR", 0.2}, {"BEL", 0.3}, {"NLD", 0.2}, {"FRA", 0.1}, {"DEU", 0.1}, {"IRL", 0.2}, {"DNK", 0.1},
               {"NOR", 0.1}}},
};
// clang-format on

constexpr double kMinEfficiency = 0.05;
// Upper bound on the result, so treaties, blocs and bonuses together lift trade to 1.6 at the
// most.
constexpr double kMaxEfficiency = 1.6;
// Two years of weekly prices.
constexpr std::size_t kHistoryWeeks = 104;
constexpr std::int64_t kRepairAfterBattleDays = 14;
// Added to the condition each week, so a building at 0.5 needs 25 quiet weeks to be whole again.
constexpr double kWeeklyRepair = 0.02;

}  // namespace

// Returns 0 for an unlisted strait or country, which callers read as no exposure. The search ends
// at the first row for the strait, so a second row with the same name would be ignored.
double EconomySystem::straitExposure(std::string_view strait, std::string_view countryId) {
  for (const StraitExposure& row : kStraitExposure) {
    if (row.strait != strait) continue;
    for (const Exposure& e : row.countries)
      if (e.country == countryId) return e.weight;
    return 0;
  }
  return 0;
}

// Starts at 1, adds the trade bonuses and then subtracts sanctions, blockade and strait losses,
// clamping only at the end. Early bonuses can therefore offset later losses in full. The strait
// rule comes from the caller, and nothing is stored here.
double EconomySystem::tradeEfficiencyOf(int country, const StraitRuleFn& straitRule) const {
  const GameState& state = sim_.state;
  const CountryState& c = state.countries.at(static_cast<std::size_t>(country));
  // Used twice: it softens both the blockade and the strait losses below.
  const double pipeline = countryEffect(country, "pipeline");
  double e = 1 + 0.5 * c.mod("tradeIncome") + countryEffect(country, "trade");
  // Each free trade treaty adds 3 points of efficiency and each economic bloc 4, without a limit
  // of their own: two treaties and one bloc give 0.10.
  for (const Treaty* t : state.treatiesOf(country))
    if (t->type == TreatyType::freeTrade) e += 0.03;
  for (const Bloc* bloc : state.blocsOf(country))
    if (bloc->economic()) e += 0.04;
  e -= sim_.council().sanctionPressure(country);
  // Resistance and pipelines soften a blockade; they never turn it into a gain.
  e -= sim_.naval().blockadeLevel(country) * std::max(0.0, 1 - c.mod("blockadeResist") - pipeline);
  // The size check keeps a country index beyond the atlas from reading past its end.
  const WorldAtlas& atlas = sim_.atlas();
  const std::string_view id = static_cast<std::size_t>(country) < atlas.countries.size()
                                  ? std::string_view(atlas.countries[country].id)
                                  : "";
  for (const auto& [strait, holder] : state.straits) {
    const double w = straitExposure(strait, id);
    // Skips straits the country does not depend on before their rule is asked for. Written this
    // way, it also skips a weight that is not a number.
    if (!(w > 0)) continue;
    // A strait without a rule for this country counts as 0 and costs nothing.
    const double rule = straitRule(strait, country).value_or(0);
    // A rule from 0 up costs half its percentage, so 40 gives 0.2 and 100 gives 0.5. A negative
    // rule costs the whole exposure.
    const double loss = rule >= 0 ? rule / 100 * 0.5 : 1;
    // With exposure 0.5, a rule of 40 and a pipeline effect of 0.3 the loss is 0.5 * 0.2 * 0.7 =
    // 0.07. Pipelines remove at most four fifths of a loss, and a negative effect cannot enlarge
    // it.
    e -= w * loss * std::clamp(1 - pipeline, 0.2, 1.0);
  }
  return std::clamp(e, kMinEfficiency, kMaxEfficiency);
}

// Writes the figure for living countries; dead ones keep their last value. The rule holds a
// reference to the naval system and is used only within this call.
void EconomySystem::updateTradeEfficiency() {
  const NavalSystem& naval = sim_.naval();
  const StraitRuleFn rule = [&naval](std::string_view strait, int country) {
    return naval.straitRule(strait, country);
  };
  for (CountryState& c : sim_.state.countries)
    if (c.alive) c.tradeEfficiency = tradeEfficiencyOf(c.index, rule);
}

void EconomySystem::weekly() {
  GameState& state = sim_.state;
  updateTradeEfficiency();

  for (Good good : allValues<Good>()) {
    std::vector<double>& history = state.market.history[enumIndex(good)];
    history.push_back(price(good));
    // Drops the oldest prices from the front. Cutting to the limit instead of removing one entry
    // also shortens a history that was already too long.
    if (history.size() > kHistoryWeeks)
      history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(kHistoryWeeks));
  }

  // Effects are invalidated once after all repairs, and not at all in a week when nothing was
  // repaired.
  bool repaired = false;
  for (ProvinceState& p : state.provinces) {
    // Counted per province: after combat on day 100 its buildings mend in weekly steps from day
    // 114 on, and new combat restarts the wait.
    if (state.day - p.lastCombat < kRepairAfterBattleDays) continue;
    for (BuildingInstance& b : p.buildings) {
      if (b.condition >= 1) continue;
      // The cap stops the last step at full condition: 0.99 becomes 1, not 1.01.
      b.condition = std::min(1.0, b.condition + kWeeklyRepair);
      repaired = true;
    }
  }
  // Effects scale with condition.
  if (repaired) invalidateEffects();
}

}  // namespace dravik
