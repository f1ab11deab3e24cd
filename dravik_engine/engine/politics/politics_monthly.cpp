// The monthly step of politics and the seven factions: each faction pulls a
// quarter of the way toward what the country's budget, laws and economy give it.

#include <algorithm>

#include "engine/core/sim.h"
#include "engine/politics/politics_system.h"
#include "model/enum_table.h"
#include "rules/laws.h"

namespace dravik {

namespace {

constexpr double kFactionPull = 0.25;

/// The option in force of each law the factions read; 1 is the default of all of them.
struct FactionLaws {
  explicit FactionLaws(const CountryState& c)
      : taxes(c.lawOption(lawDef("taxes"))),
        trade(c.lawOption(lawDef("trade"))),
        conscription(c.lawOption(lawDef("conscription"))),
        press(c.lawOption(lawDef("press"))),
        subsidies(c.lawOption(lawDef("subsidies"))) {}
  int taxes, trade, conscription, press, subsidies;
};

}  // namespace

void PoliticsSystem::monthly() {
  for (CountryState& c : sim_.state.countries) {
    if (!c.alive) continue;
    _updateFactions(c);
    if (_election(c)) continue;  // the campaign waits on the player; no coup on top of it
    _coup(c);
  }
}

void PoliticsSystem::_updateFactions(CountryState& c) {
  const GameState& s = sim_.state;
  const auto share = [&c](BudgetLine line) { return c.budget.valueOr(line, 0); };
  const FactionLaws law(c);
  const double jobless = c.unemployment - 0.05;
  double levels = 0;
  for (const auto& [branch, level] : c.tech) levels += static_cast<double>(level);

  double target[enumCount<Faction>] = {};
  target[enumIndex(Faction::military)] =
      share(BudgetLine::defense) * 1200 + 30 + (c.readiness - 50) / 2 + (s.atWarAny(c.index) ? 5 : 0);
  target[enumIndex(Faction::business)] = c.growth * 400 + 50 +
                                         (law.taxes == 0   ? 10
                                          : law.taxes == 2 ? -15
                                                           : 0) +
                                         (law.trade == 2 ? 8 : 0) - c.corruption / 6;
  target[enumIndex(Faction::workers)] = 50 - jobless * 300 + share(BudgetLine::social) * 250 +
                                        (law.subsidies == 0   ? -12
                                         : law.subsidies == 2 ? 10
                                                              : 0);
  target[enumIndex(Faction::farmers)] =
      50 - c.shortage[enumIndex(Good::food)] * 40 + (law.subsidies == 2 ? 8 : 0) + (law.trade == 0 ? 8 : 0);
  target[enumIndex(Faction::youth)] = 50 - jobless * 400 + share(BudgetLine::education) * 300 +
                                      (law.press == 2   ? 8
                                       : law.press == 0 ? -10
                                                        : 0) -
                                      (law.conscription >= 2 ? 10 : 0);
  target[enumIndex(Faction::technocrats)] =
      share(BudgetLine::research) * 1000 + 40 + share(BudgetLine::education) * 200 + 0.8 * levels;
  target[enumIndex(Faction::traditional)] =
      (law.press == 2 ? 47 : 55) + c.stability / 6 + (law.press == 0 ? 5 : 0);

  for (std::size_t f = 0; f < c.factions.size(); ++f)
    c.factions[f] += (std::clamp(target[f], 0.0, 100.0) - c.factions[f]) * kFactionPull;
}

}  // namespace dravik
