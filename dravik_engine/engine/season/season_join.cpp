// A player joins an online round: the levelled start that puts every country
// on equal terms, the season record, the late-join boost and the welcome gift.
#include <algorithm>
#include <string>
#include <vector>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/facility_system.h"
#include "engine/season/season_system.h"
#include "model/game_state.h"
#include "rules/buildings.h"

namespace dravik {

namespace {

// The hours in these constants are real ones; _realDays turns them into game days at the round's
// own speed. Money is counted in millions, so the 1e6 gift is the trillion dollars named in the
// welcome message.
constexpr double kJoinLateHours = 12;
constexpr double kJoinBoostHours = 48;
constexpr double kWelcomeHours = 24;
constexpr double kWelcomeGift = 1e6;
constexpr double kJoinStockDays = 30;
constexpr double kJoinMunitions = 400;
constexpr std::string_view kWelcomePrefix = "welcome_";

// The tables below fill this by position, so a new field must take the same place in both.
// `content` sets approval and stability alike.
struct JoinStart {
  double population, gdp, growth, inflation, unemployment, tax, corruption, treasury, influence, content,
      legitimacy, readiness;
  std::int64_t infrastructure;
};

constexpr JoinStart kJoinModern{40'000'000, 5e5, 0.03, 0.03, 0.07, 0.27, 30, 1e6, 120, 62, 65, 75, 2};
constexpr JoinStart kJoinMedieval{3'000'000, 3e4, 0.01, 0.03, 0.07, 0.16, 30, 4e4, 120, 62, 65, 75, 1};

// Branches that open at level 2 in a medieval round; a branch not listed here opens at 0. Modern
// rounds give 2 to all branches.
bool joinMedievalBranch(TechBranch branch) {
  switch (branch) {
    case TechBranch::economy:
    case TechBranch::industry:
    case TechBranch::agriculture:
    case TechBranch::land:
    case TechBranch::naval:
    case TechBranch::society:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Does nothing for an index out of range or a country that already has a record, so a repeated
// join cannot level the country twice. The levelling runs before the record is filled: the start
// figures must describe the levelled country, or breakdown would score the levelling itself as
// growth, land or research.
void SeasonSystem::join(int country, bool eligible, std::optional<std::int64_t> protectDays) {
  GameState& s = sim_.state;
  if (country < 0 || country >= s.n() || of(country)) return;
  balanceStart(country);
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  c.bio.clear();

  SeasonRecord record;
  record.country = country;
  record.joinDay = static_cast<int>(s.day);
  record.eligible = eligible;
  // breakdown divides by this figure, so it is kept at 1 or above.
  record.startGdp = std::max(c.gdp, 1.0);
  record.startProvinces = static_cast<int>(sim_.index.controlled(country).size());
  record.startTech = static_cast<int>(_tech(c));
  record.levelled = true;

  // The first join sets the start of the season, so that player is zero days in and is not late.
  if (!s.stats.contains("seasonStart")) s.stats["seasonStart"] = static_cast<double>(s.day);
  const auto sinceStart = static_cast<std::int64_t>(static_cast<double>(s.day) - s.stats.at("seasonStart"));
  const bool late = s.settings.online && sinceStart > _realDays(kJoinLateHours);
  // protectionLeft adds the extra days to the round's own, so just the difference is stored. With
  // a round of 3 days, a request for 5 stores 2, and a request for 1 stores 0 and still leaves the
  // full 3.
  if (protectDays)
    record.extraProtectDays =
        static_cast<int>(std::max<std::int64_t>(*protectDays - s.settings.protectDays, 0));
  if (late) {
    // A late joiner's own protection counts from its join day: twice the round's.
    if (!protectDays) record.extraProtectDays = static_cast<int>(s.settings.protectDays);
    record.boostUntil = static_cast<int>(s.day + _realDays(kJoinBoostHours));
  }
  // The record must be in place before the notice and the gift below: the protection text and
  // welcome both look it up.
  s.seasonRecords.insertOrAssign(country, record);

  if (late) {
    std::string text = "انضممت متأخراً، فلك دفعة للحاق بالآخرين: ";
    if (protectedNow(country))
      text += "حماية " + protectionText(country, CountCase::after) + (realTime() ? " بالوقت الحقيقي" : "") +
              "، و";
    // The 50% and the 48 hours are plain text here. They have to match the 1.5 in catchUp and
    // kJoinBoostHours.
    text += "البناء والبحث أسرع بـ50% لمدة 48 ساعة حقيقية";
    sim_.notify(country, SimNotice(NoticeKind::success, std::move(text), {.alert = true, .topic = "world"}));
  }
  // A gift marked before the country joined is paid now. It comes after balanceStart, which
  // overwrites the treasury and would wipe out the money.
  if (s.stats.contains(welcomeKey(country))) welcome(country);
}

// Overwrites the country's economy, research, buildings and forces with the common start. A
// country that owns no province is left untouched.
void SeasonSystem::balanceStart(int country) {
  GameState& s = sim_.state;
  const std::vector<int> owned = sim_.index.owned(country);  // a copy: the index is rebuilt below
  if (owned.empty()) return;
  const bool medieval = s.medieval();
  const JoinStart& start = medieval ? kJoinMedieval : kJoinModern;
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  const WorldAtlas& atlas = sim_.atlas();

  // One factor for all provinces keeps their shares of the people. A country of 80 million in a
  // modern round gets 0.5, so a province of 10 million goes to 5 million. With no people on record
  // the factor is 1, which avoids dividing by zero.
  const double factor = c.population > 0 ? start.population / c.population : 1;
  for (const int index : owned) {
    ProvinceState& p = s.provinces[static_cast<std::size_t>(index)];
    p.population *= factor;
    p.builtGdp = 0;
    // The capital stands one level above the rest: 3 against 2 in a modern round, 2 against 1 in a
    // medieval one.
    p.infrastructure =
        start.infrastructure + (atlas.provinces.at(static_cast<std::size_t>(index)).capital ? 1 : 0);
  }
  c.population = start.population;
  c.gdp = start.gdp;
  c.baseGrowth = c.growth = start.growth;
  c.unemployment = c.baseUnemployment = start.unemployment;
  c.inflation = start.inflation;
  c.tax = start.tax;
  c.corruption = start.corruption;
  c.budget = {{BudgetLine::defense, 0.025},   {BudgetLine::health, 0.035},
              {BudgetLine::education, 0.035}, {BudgetLine::infrastructure, 0.025},
              {BudgetLine::security, 0.015},  {BudgetLine::social, 0.04},
              {BudgetLine::research, 0.008},  {BudgetLine::intelligence, 0.002}};
  c.laws.insertOrAssign("conscription", 1);
  c.treasury = start.treasury;
  c.debt = 0;
  c.loans.clear();
  c.armsImport = 0;
  c.suppliers.clear();
  // Loans the country owes to other states are dropped with its debt; loans where it is the lender
  // stay.
  std::erase_if(s.stateLoans, [country](const StateLoan& l) { return l.debtor == country; });

  for (const TechBranch branch : allValues<TechBranch>())
    c.tech.insertOrAssign(branch, !medieval || joinMedievalBranch(branch) ? 2 : 0);
  c.research.clear();

  // The levelled research and law take effect now, not at the monthly recount:
  // until then the country would play on its old levels, and a restart, which
  // rebuilds the modifiers from the save, would play the round another way.
  sim_.recomputeModifiers(c);

  c.warheads = 0;
  c.nuclearProgress = 0;
  c.nuclearPermit = false;
  c.nuclearIllegal = false;

  c.influence = start.influence;
  c.approval = c.stability = start.content;
  c.legitimacy = start.legitimacy;
  c.readiness = start.readiness;
  c.lastDayBalance = 0;
  c.ledger.clear();

  if (medieval) {
    _medievalFacilities(country);
    _medievalForces(country);
  } else {
    _standardFacilities(country);
    _standardForces(country);
  }
  // From here the order matters: buildings and forces are in place, then the index and the effects
  // are refreshed, and the stock comes last because it adds up the inputs of the buildings the
  // country now has.
  _standardRoom(country);
  sim_.index.rebuild();
  sim_.economy().invalidateEffects();
  _standardStock(country);
}

// Drops capacity work under way and sets a common base: seven for agriculture gives 10, while a
// category with base 0 gives 3 and is lifted to 5. With capStart empty, the next daily() notes the
// same minimum again.
void SeasonSystem::_standardRoom(int country) {
  CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  c.capWork.reset();
  c.capWork2.reset();
  c.capLevels.clear();
  c.capStart.clear();
  for (const BuildingCategory category : FacilitySystem::cappedCategories())
    c.capBase.insertOrAssign(category, std::max(seasonBaseCapacity(category) + 3, 5));
  c.capProvinces = static_cast<std::int64_t>(sim_.index.owned(country).size());
}

// Fills the store for thirty days of civil demand and building inputs. A level 2 building that
// takes 5 of a good needs 10 a day and so adds 300.
void SeasonSystem::_standardStock(int country) {
  GameState& s = sim_.state;
  GoodArray inputs{};
  for (const int p : sim_.index.owned(country)) {
    for (const BuildingInstance& b : s.provinces[static_cast<std::size_t>(p)].buildings)
      for (const auto& [good, quantity] : buildingDef(b.type).inputs)
        inputs[enumIndex(good)] += quantity * static_cast<double>(b.level);
  }
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  for (const Good good : allValues<Good>())
    c.stock[enumIndex(good)] =
        sim_.economy().civilDemand(country, good) * kJoinStockDays + inputs[enumIndex(good)] * kJoinStockDays;
  // Set after the loop, because munitions get a fixed amount in place of the computed one.
  c.stock[enumIndex(Good::munitions)] = kJoinMunitions;
}

// The mark is erased first, so one mark pays one gift.
void SeasonSystem::welcome(int country) {
  GameState& s = sim_.state;
  s.stats.erase(welcomeKey(country));
  SeasonRecord* record = s.seasonRecords.get(country);
  if (!record) return;
  record->welcomeUntil = static_cast<int>(s.day + _realDays(kWelcomeHours));
  s.countries.at(static_cast<std::size_t>(country)).treasury += kWelcomeGift;
  sim_.notify(country,
              SimNotice(NoticeKind::success,
                        "هدية من إدارة اللعبة لقائد " + s.nameOf(country) +
                            " الجديد: تريليون دولار في الخزينة، والبناء والبحث أسرع مرتين لمدة 24 ساعة "
                            "حقيقية",
                        {.pause = true, .alert = true, .topic = "world"}));
}

std::string SeasonSystem::welcomeKey(int country) {
  return std::string(kWelcomePrefix) + std::to_string(country);
}

// Reads the country numbers back out of the keys that welcomeKey writes, such as "welcome_12".
std::vector<int> SeasonSystem::welcoming() const {
  std::vector<int> out;
  for (const auto& [key, value] : sim_.state.stats) {
    if (!key.starts_with(kWelcomePrefix)) continue;
    // A key without a whole country number after the prefix names nobody.
    const std::string digits = key.substr(kWelcomePrefix.size());
    // Nine digits at most always fit an int, so stoi below cannot throw.
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
      continue;
    out.push_back(std::stoi(digits));
  }
  return out;
}

}  // namespace dravik
