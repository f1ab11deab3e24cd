// The condition vocabulary of catalogue events: whether an event can happen to
// a country, and which province and neighbour it then refers to.
#include <algorithm>

#include "data/world_atlas.h"
#include "engine/core/event_fields.h"
#include "engine/core/event_system.h"
#include "engine/core/sim.h"
#include "engine/core/world_index.h"
#include "engine/season/season_system.h"

namespace dravik {

namespace {

// A missing key and a level of 0 both count as no deposit, so callers need not tell the two apart.
bool holdsDeposit(const ProvinceState& p, std::string_view key) {
  const std::int64_t* level = p.deposits.get(std::string(key));
  return level && *level > 0;
}

}  // namespace

// Settles which province the event refers to. A province already in the context that passes the
// filter is kept and costs no random draw, which lets several conditions of one event agree on the
// same place. Otherwise one is drawn from the matches and replaces it. When nothing matches, the
// result is false and the context stays as it was.
bool EventSystem::_pickProvince(int country, const std::function<bool(int)>& filter, EventContext& context) {
  const GameState& s = sim_.state;
  if (context.province && filter(*context.province)) return true;
  // The buffer is a member reused by each call, so a filter must not call _pickProvince itself.
  picks_.clear();
  for (int p : sim_.index.owned(country)) {
    // Provinces under an occupier are left out of the draw, although a province already in the
    // context is not tested for this above.
    if (s.provinces[static_cast<std::size_t>(p)].occupier < 0 && filter(p)) picks_.push_back(p);
  }
  if (picks_.empty()) return false;
  context.province = sim_.state.rng.pick(picks_);
  return true;
}

// Tests one condition and may also fill in the province or neighbour of the context and advance
// the game's random generator. The order in which callers run the conditions therefore affects
// both the outcome and the random sequence. A missing numeric "value" reads as 0.
bool EventSystem::_check(const json::object& condition, int country, EventContext& context) {
  GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  const CountryState& c = s.countries[static_cast<std::size_t>(country)];
  const CountryDef& def = atlas.countries[static_cast<std::size_t>(country)];
  const std::string_view type = fieldText(condition, "type");
  const double value = fieldNumber(condition, "value");
  auto provinceDef = [&](int p) -> const ProvinceDef& {
    return atlas.provinces[static_cast<std::size_t>(p)];
  };
  // Fallen countries are dropped here because the land neighbour index is not filtered by alive.
  auto livingNeighbors = [&](auto&& keep) {
    std::vector<int> out;
    for (int n : sim_.index.landNeighbors(country)) {
      if (s.countries[static_cast<std::size_t>(n)].alive && keep(n)) out.push_back(n);
    }
    return out;
  };

  if (type == "terrain") {
    // A terrain name that is missing or unknown is read as plains.
    const Terrain terrain = fromName<Terrain>(fieldText(condition, "value")).value_or(Terrain::plains);
    return _pickProvince(
        country, [&](int p) { return provinceDef(p).terrain == terrain; }, context);
  }
  // Answers yes or no without choosing a province, and counts occupied provinces too.
  if (type == "coastal") {
    const auto& owned = sim_.index.owned(country);
    return std::any_of(owned.begin(), owned.end(), [&](int p) { return provinceDef(p).coastal; });
  }
  // Taken from the atlas record, so conquests during the game do not change the answer.
  if (type == "landlocked") return def.landlocked;
  if (type == "river")
    return _pickProvince(
        country, [&](int p) { return provinceDef(p).river; }, context);
  if (type == "deposit") {
    const std::string_view key = fieldText(condition, "value");
    return _pickProvince(
        country, [&](int p) { return holdsDeposit(s.provinces[static_cast<std::size_t>(p)], key); }, context);
  }
  if (type == "noDeposit") {
    const std::string_view key = fieldText(condition, "value");
    const auto& owned = sim_.index.owned(country);
    // One owned province with the deposit is enough to fail the condition.
    if (std::any_of(owned.begin(), owned.end(),
                    [&](int p) { return holdsDeposit(s.provinces[static_cast<std::size_t>(p)], key); })) {
      return false;
    }
    // The absence holds for the whole country, so whichever unoccupied province is drawn will do.
    // The result is ignored on purpose: with no province to draw, the condition still passes and
    // the context has no province.
    if (!context.province)
      _pickProvince(
          country, [](int) { return true; }, context);
    return true;
  }
  if (type == "hasBuilding") {
    const std::optional<BuildingType> building = fromName<BuildingType>(fieldText(condition, "value"));
    if (!building) return false;
    // The search runs on a copy so that a province chosen earlier is not replaced. If the context
    // holds province 12 and the building stands in province 30, the condition passes and the
    // context still says 12.
    EventContext trial = context;
    if (!_pickProvince(
            country,
            [&](int p) { return s.provinces[static_cast<std::size_t>(p)].find(*building) != nullptr; },
            trial)) {
      return false;
    }
    if (!context.province) context.province = trial.province;
    return true;
  }
  if (type == "atWar") return s.atWarAny(country);
  if (type == "atPeace") return !s.atWarAny(country);
  if (type == "approvalBelow") return c.approval < value;
  if (type == "approvalAbove") return c.approval > value;
  if (type == "stabilityBelow") return c.stability < value;
  if (type == "stabilityAbove") return c.stability > value;
  // Debt is compared as a percentage of GDP: a debt of 600 on a GDP of 1000 gives 60. A GDP of 0
  // or less counts as 0 percent instead of dividing.
  if (type == "debtAbove") return (c.gdp > 0 ? c.debt / c.gdp * 100 : 0.0) > value;
  if (type == "treasuryAbove") return c.treasury > value;
  if (type == "gov") return fieldListHolds(condition, "value", c.government);
  if (type == "income") {
    const int tier = sim_.season().incomeTier(country);
    // Both bounds are inclusive, and a bound left out falls back to 1 or 5.
    return fieldNumber(condition, "min", 1) <= tier && tier <= fieldNumber(condition, "max", 5);
  }
  if (type == "minTech") {
    const std::optional<TechBranch> branch = fromName<TechBranch>(fieldText(condition, "branch"));
    return branch && static_cast<double>(c.techLevel(*branch)) >= value;
  }
  if (type == "hasNeighbor") {
    // A neighbour chosen by an earlier condition is kept.
    if (context.neighbor) return true;
    const std::vector<int> living = livingNeighbors([](int) { return true; });
    if (living.empty()) return false;
    context.neighbor = s.rng.pick(living);
    return true;
  }
  if (type == "neighborHostile") {
    // The limit is strict: a relation of exactly -20 is not hostile.
    auto hostile = [&](int n) { return s.relation(country, n) < -20; };
    if (context.neighbor && hostile(*context.neighbor)) return true;
    const std::vector<int> found = livingNeighbors(hostile);
    if (found.empty()) return false;
    // Replaces an earlier neighbour that is not hostile, so the event text and effects point at
    // one that is.
    context.neighbor = s.rng.pick(found);
    return true;
  }
  if (type == "populationAbove") return c.population > value;
  if (type == "populationBelow") return c.population < value;
  if (type == "continent") return fieldListHolds(condition, "value", def.continent);
  if (type == "corruptionAbove") return c.corruption > value;
  // The figure is stored as a fraction and the catalogue writes percent, so 0.12 is compared as
  // 12.
  if (type == "unemploymentAbove") return c.unemployment * 100 > value;
  if (type == "inflationAbove") return c.inflation * 100 > value;
  if (type == "inBloc") return !s.blocsOf(country).empty();
  if (type == "nuclear") return def.nuclear;
  if (type == "isPlayer") return s.isHuman(country);
  return true;  // a type outside the vocabulary passes; the asset check catches it
}

}  // namespace dravik
