#pragma once
// Fixture worlds for the military tests on an edited copy of the fixture atlas.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "model/game_state.h"
#include "support/scenario_test_util.h"

namespace dravik::test {

/// The fixture atlas with its province records edited.
inline std::shared_ptr<const WorldAtlas> fixtureAtlasEdited(
    const std::function<void(std::vector<ProvinceDef>&)>& edit) {
  std::vector<ProvinceDef> provinces = fixtureAtlas().provinces;
  edit(provinces);
  return fixtureAtlasWith(fixtureAtlas().countries, std::move(provinces));
}

/// A world on the atlas like the plain fixture world: provinces owned as the atlas says, relations 0.
inline GameState worldOn(std::shared_ptr<const WorldAtlas> atlas) {
  std::vector<CountryState> countries;
  for (std::size_t i = 0; i < atlas->countries.size(); ++i) countries.emplace_back(static_cast<int>(i));
  std::vector<ProvinceState> provinces;
  for (const ProvinceDef& p : atlas->provinces) {
    const int owner = p.country ? atlas->indexOf(*p.country).value_or(-1) : -1;
    provinces.emplace_back(p.index, owner, static_cast<double>(p.pop));
  }
  CountryMatrix relations(countries.size() * countries.size(), 0.0f);
  return GameState(atlas, std::move(countries), Difficulty::normal, 0, std::move(provinces),
                   std::move(relations), "world2026", 42);
}

}  // namespace dravik::test
