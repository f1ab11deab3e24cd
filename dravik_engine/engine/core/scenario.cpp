/*
 * Builds a new game world from the atlas, a seed and a scenario id. The first steps fill a draft
 * GameState; build then moves it into a Sim, and the later steps work on the Sim's copy. Steps
 * that take no Sim reach the world through state(), which hides that switch. Slots and the opening
 * news come late because they depend on what the earlier steps left in the world.
 */
#include "engine/core/scenario.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "data/world_atlas.h"
#include "engine/core/score_system.h"
#include "engine/core/sim.h"
#include "engine/economy/facility_system.h"
#include "model/json_util.h"
#include "rules/events.h"

namespace dravik {

namespace {

constexpr ScenarioDef kScenarios[] = {
    {"world2026", "العالم اليوم 2026",
     "الوضع التقريبي الحالي للعالم: اقتصادات وجيوش وتحالفات حقيقية. حملة مفتوحة حتى 2040.", "public"},
    {"energy_crisis", "أزمة الطاقة",
     "أسعار النفط والغاز تتضاعف واضطراب في الملاحة. المنتجون يزدادون نفوذاً والمستوردون يكافحون.",
     "local_fire_department"},
    {"arms_race", "سباق التسلح",
     "توتر عالمي وميزانيات دفاع مرتفعة. الحروب أقرب من أي وقت. هل تحقق الردع دون حرب شاملة؟",
     "rocket_launch"},
    {"recession", "انهيار الأسواق",
     "ركود عالمي عميق وبطالة وديون. الدولة التي تتعافى أولاً تقود العقد القادم.", "trending_down"},
    {"multipolar", "عالم متعدد الأقطاب",
     "تفككت التحالفات الكبرى. كل دولة تبحث عن شركاء جدد — فرصة لبناء تكتلك.", "hub"},
    {"random_world", "عالم بديل", "نفس الخريطة لكن الموارد والشخصيات والعلاقات عشوائية. كل حملة مختلفة.",
     "shuffle"},
};

// New provinces: population and area give up to 6 slots each, on top of 4.
constexpr double kNewPopulationFactor = 1.05;
// Together with the caps below these bound a base slot count to 4 through 16.
constexpr double kAreaPerSlot = 25'000;
constexpr double kPeoplePerSlot = 1'500'000;
constexpr double kMaxSlotsEach = 6;
constexpr std::int64_t kMinSlots = 4;
constexpr std::int64_t kFreeSlotsAtStart = 3;

}  // namespace

std::span<const ScenarioDef> scenarioDefs() {
  return kScenarios;
}

const ScenarioDef& scenarioDef(std::string_view id) {
  for (const ScenarioDef& row : kScenarios)
    if (row.id == id) return row;
  return kScenarios[0];
}

ScenarioBuilder::ScenarioBuilder(std::shared_ptr<const WorldAtlas> atlasIn,
                                 std::shared_ptr<const EventCatalog> catalogIn)
    : atlas(std::move(atlasIn)), catalog(std::move(catalogIn)) {
  if (!atlas) throw std::invalid_argument("ScenarioBuilder needs an atlas");
}

// Defined here because the header only declares Sim, and destroying the unique_ptr needs the
// complete type.
ScenarioBuilder::~ScenarioBuilder() = default;

// After build has returned, both holders are empty and this throws until the next _newWorld.
GameState& ScenarioBuilder::state() {
  if (sim_) return sim_->state;
  if (draft_) return *draft_;
  throw std::logic_error("ScenarioBuilder::state: no world is being built");
}

std::unique_ptr<Sim> ScenarioBuilder::build(Difficulty difficulty, std::string_view player,
                                            std::string_view scenario, std::int64_t seed) {
  if (scenario == kMedievalScenario) return _buildMedieval(difficulty, player, seed);
  _newWorld(difficulty, player, scenario, seed);
  const int n = state().n();
  if (scenario == "random_world") _shuffleResources();
  // Each step finishes for all countries before the next starts. Merging the loops could reorder
  // the draws from rng and so change the world a seed gives.
  for (int c = 0; c < n; ++c) _initCountry(c);
  _initBlocs(scenario);
  for (int c = 0; c < n; ++c) _buildEconomy(c);
  for (int c = 0; c < n; ++c) _buildMilitary(c);
  for (int c = 0; c < n; ++c) _buildMilitaryIndustry(c);

  sim_ = std::make_unique<Sim>(std::move(*draft_), catalog);
  // The draft has been moved from, so it is dropped and sim_ alone answers state() from here on.
  draft_.reset();
  Sim& sim = *sim_;
  for (int c = 0; c < n; ++c) _buildPower(sim, c);
  // The index must be ready before _scenarioChanges, where arms_race walks landNeighbors.
  sim.index.rebuild();
  _calibrateMarket(sim);
  _initRelations(sim, scenario);
  _initCouncil();
  _initKnowledge(sim);
  _scenarioChanges(sim);
  // Counts the buildings in each province, so it has to follow the steps that place them.
  _finalSlots();
  sim.facilities().ensureCaps();
  _warmUp(sim);
  sim.score().monthly();
  // The score step ranked the player's country; its history starts empty all the same.
  if (sim.state.player >= 0 && sim.state.player < n)
    sim.state.countries[static_cast<std::size_t>(sim.state.player)].history.clear();
  // Runs while sim_ is still held: it writes through state(), which would throw after the move in
  // the return.
  _openingNews();
  return std::move(sim_);
}

void ScenarioBuilder::_newWorld(Difficulty difficulty, std::string_view player, std::string_view scenario,
                                std::int64_t seed) {
  // Clears what a build that threw may have left; a remaining sim_ would make state() answer with
  // the old world instead of the new draft.
  draft_.reset();
  sim_.reset();
  rng = GameRng(static_cast<std::uint64_t>(seed));
  const WorldAtlas& a = *atlas;
  std::vector<CountryState> countries;
  countries.reserve(a.countries.size());
  for (std::size_t i = 0; i < a.countries.size(); ++i) countries.emplace_back(static_cast<int>(i));
  // The provinces of 1200 keep their atlas population.
  const double growth = scenario == kMedievalScenario ? 1.0 : kNewPopulationFactor;
  std::vector<ProvinceState> provinces;
  provinces.reserve(a.provinces.size());
  for (std::size_t i = 0; i < a.provinces.size(); ++i) {
    const ProvinceDef& def = a.provinces[i];
    std::optional<int> owner;
    if (def.country) owner = a.indexOf(std::string_view(*def.country));
    // An owner of -1 marks a province whose record names no country, or one the atlas cannot find.
    ProvinceState& p = provinces.emplace_back(static_cast<int>(i), owner.value_or(-1),
                                              static_cast<double>(def.pop) * growth);
    for (const auto& [key, level] : def.deposits) p.deposits[key] = level;
    p.slots = _baseSlots(def);
  }
  // The count is taken before countries is moved into the draft; it sizes the n by n relation
  // matrix.
  const std::size_t n = countries.size();
  const int playerIndex = a.indexOf(player).value_or(0);
  draft_.emplace(atlas, std::move(countries), difficulty, playerIndex, std::move(provinces),
                 CountryMatrix(n * n, 0.0f), std::string(scenario), seed);
}

// Area and population are each capped at 6 and rounded on their own before the minimum is added.
// Area 60,000 gives 2.4, so 2; 4,000,000 people give 2.67, so 3; with the minimum of 4 the
// province gets 9 slots.
std::int64_t ScenarioBuilder::_baseSlots(const ProvinceDef& province) {
  // The population counts without the growth given to new provinces.
  const double byArea = roundHalfAway(std::clamp(province.area / kAreaPerSlot, 0.0, kMaxSlotsEach));
  const double byPeople =
      roundHalfAway(std::clamp(static_cast<double>(province.pop) / kPeoplePerSlot, 0.0, kMaxSlotsEach));
  return static_cast<std::int64_t>(byArea + byPeople) + kMinSlots;
}

void ScenarioBuilder::_finalSlots() {
  GameState& s = state();
  for (std::size_t i = 0; i < s.provinces.size() && i < atlas->provinces.size(); ++i) {
    ProvinceState& p = s.provinces[i];
    const auto built = static_cast<std::int64_t>(p.buildings.size());
    // A base of 9 with 2 buildings stays 9, while a base of 9 with 8 buildings rises to 11.
    p.slots = std::max(_baseSlots(atlas->provinces[i]), built + kFreeSlotsAtStart);
  }
}

void ScenarioBuilder::_openingNews() {
  GameState& s = state();
  std::string title = "بداية حملة جديدة: ";
  // The world keeps an unknown scenario id as given, but the headline then shows the title of the
  // first table row.
  title += scenarioDef(s.scenario).title;
  s.addNews(NewsItem(0, NewsKind::world, std::move(title), {.importance = 2}));
}

}  // namespace dravik
