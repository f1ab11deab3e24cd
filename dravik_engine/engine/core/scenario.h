#pragma once
// The scenarios of a new game and the builder that makes every new world,
// single player or online, from the atlas, a difficulty, the player's country,
// a scenario id and a seed. The build reads no clock and draws every choice of
// its own from a generator seeded like the world's, so the same inputs always
// give the same world.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/enums.h"
#include "model/game_state.h"
#include "model/map_types.h"
#include "model/rng.h"

namespace dravik {

class Sim;
struct CountryDef;
struct EventCatalog;
struct KingdomInfo;
struct ProvinceDef;
struct WorldAtlas;

/// One row of the scenario table the new-game menu offers.
struct ScenarioDef {
  std::string_view id;
  std::string_view title;        // Arabic
  std::string_view description;  // Arabic
  std::string_view icon;
};

/// The six modern scenarios in menu order; the first is the fallback of every lookup.
std::span<const ScenarioDef> scenarioDefs();
/// The row of an id, the first row when no row has it.
const ScenarioDef& scenarioDef(std::string_view id);

/// The medieval campaign, offered apart from the table.
inline constexpr std::string_view kMedievalScenario = "medieval1200";

/// A country's GDP when its world is built from the atlas figure: grown to 2026, or as it stood in 1200;
/// the country dossier of the new-game screen shows the same figure.
double startGdp(double atlasGdp, Era era);

class ScenarioBuilder {
 public:
  ScenarioBuilder(std::shared_ptr<const WorldAtlas> atlas, std::shared_ptr<const EventCatalog> catalog);
  ~ScenarioBuilder();

  /// A new world at day 0 inside its Sim. An unknown player id makes country 0
  /// the player's; an unknown scenario id builds "world2026" without changes.
  std::unique_ptr<Sim> build(Difficulty difficulty, std::string_view player, std::string_view scenario,
                             std::int64_t seed);

  const std::shared_ptr<const WorldAtlas> atlas;
  const std::shared_ptr<const EventCatalog> catalog;
  /// The builder's own generator; the world's generator starts from the same seed
  /// but the build's steps never draw from it.
  GameRng rng;
  /// The world being built: the builder's until the Sim is made, then the Sim's.
  /// Throws std::logic_error when no build is under way.
  GameState& state();

  // ---- steps of the modern build, in the order build runs them ----------------------------------
  // Public so that each can be run alone on a world made by _newWorld.

  /// Seeds rng and makes the world record: countries with their defaults,
  /// provinces with owners, population, deposits and slots, relations all 0.
  void _newWorld(Difficulty difficulty, std::string_view player, std::string_view scenario,
                 std::int64_t seed);
  /// "random_world": moves whole deposit maps between provinces.
  void _shuffleResources();
  /// The starting figures, traits, personality and leader of one country.
  void _initCountry(int country);
  AiPersonality _personality(const CountryDef& record);
  /// Two strengths and one handicap, for a country the atlas gives no traits.
  std::vector<std::string> _generateTraits(const CountryDef& record) const;
  void _initBlocs(std::string_view scenario);
  void _buildEconomy(int country);
  void _buildMilitary(int country);
  void _buildMilitaryIndustry(int country);
  void _buildPower(Sim& sim, int country);
  void _calibrateMarket(Sim& sim);
  void _initRelations(Sim& sim, std::string_view scenario);
  void _initCouncil();
  void _initKnowledge(Sim& sim);
  /// The scenario's own changes, then every country's modifiers recomputed.
  void _scenarioChanges(Sim& sim);
  /// Every province ends with at least three free slots.
  void _finalSlots();
  void _warmUp(Sim& sim);
  void _openingNews();
  /// The campaign of 1200, built on its own road from the first step.
  std::unique_ptr<Sim> _buildMedieval(Difficulty difficulty, std::string_view player, std::int64_t seed);

  /// Building slots of a new province from its atlas area and population.
  static std::int64_t _baseSlots(const ProvinceDef& province);

  // ---- placement shared by every building step -----------------------------------------------

  /// The country's atlas provinces, most populous first.
  std::vector<int> _byPopulation(int country);
  /// Civilian demand of a good per day before the demand scale.
  double _civil(int country, Good good);
  /// How well a province farms, by terrain and river.
  double _farmOut(int province) const;
  /// Places up to count levels of a type, one level per candidate in turn; the levels placed.
  std::int64_t _place(const std::vector<int>& candidates, BuildingType type, std::int64_t count);

  // ---- forces, shared with the campaign of 1200 ----------------------------------------------

  /// Forms the forces into armies, air wings and fleets, puts the rest in the
  /// depot and places the military buildings.
  void _deploy(int country, const UnitMap& forces, std::int64_t manpower);
  /// The air units in wings at air bases, the capital's first, then the most populous provinces';
  /// loitering munitions go to the depot.
  void _deployAirWings(int country, const UnitMap& forces, const std::vector<int>& byPopulation, int capital);
  /// The ships in fleets at naval bases on the most populous coasts; without a coast none are kept.
  void _deployFleets(int country, const UnitMap& forces, const std::vector<int>& byPopulation);
  /// The capital, then border provinces, then the most populous; up to count.
  std::vector<int> _armyPositions(int country, int count, int capital);
  static std::string _armyName(int e);
  /// A country's council region.
  static std::string_view _group(std::string_view continent);

  // ---- the campaign of 1200 ------------------------------------------------------------------

  void _initKingdom(int country, const KingdomInfo& kingdom);
  std::vector<std::string> _medievalTraits(const CountryDef& record, const KingdomInfo& kingdom) const;
  void _medievalEconomy(int country, const KingdomInfo& kingdom);
  void _medievalArmy(int country, const KingdomInfo& kingdom);
  void _medievalRelations(Sim& sim, const std::vector<KingdomInfo>& kingdoms);

 private:
  std::optional<GameState> draft_;  // until the Sim is made
  std::unique_ptr<Sim> sim_;        // from then on, until build returns it
};

}  // namespace dravik
