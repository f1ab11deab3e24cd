// The build menu's model: the cards of the category on show, each with the cost, time and effects the
// engine's check gives for the province now, and the chips and treasury line above them.
#include <algorithm>
#include <iterator>

#include "core/qt_text.h"
#include "features/country/province_sheet_build.h"
#include "game/game_controller.h"
#include "ui/durations.h"
#include "ui/format.h"

#include "engine/core/sim.h"
#include "engine/economy/build_commands.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/game_state.h"
#include "rules/buildings.h"
#include "rules/goods.h"

namespace dravik {
namespace {

// Folded into the armour and aircraft factories: never offered, in any era.
constexpr BuildingType kPmNeverOffered[] = {BuildingType::artilleryFactory, BuildingType::helicopterFactory};

// The name comes from the goods table on each call and is converted to a QString, so the card
// keeps text of its own.
QString _pmGoodName(Good good) {
  return qtext(goodDef(good).name);
}

QString _pmAmount(Good good, double quantity) {
  return qtext(goodAmount(good, quantity));
}

// state.player must be a valid index into countries, since nothing here checks it. The reference
// points into the state and holds only while that list is left as it is.
const CountryState& _pmPlayer(const GameState& state) {
  return state.countries[static_cast<std::size_t>(state.player)];
}

}  // namespace

// A category that was asked for wins outright and is not compared with the era's list.
BuildingCategory buildMenuStart(std::optional<BuildingCategory> category) {
  if (category) return *category;
  const std::vector<BuildingCategory> cats = eraBuildingCategories();
  // The empty test belongs in this condition: it makes energy the answer for an era without
  // categories and keeps front() below from running on an empty list.
  if (std::find(cats.begin(), cats.end(), BuildingCategory::energy) != cats.end() || cats.empty())
    return BuildingCategory::energy;
  return cats.front();
}

BuildMenuState::BuildMenuState(GameController& controller, int province,
                               std::optional<BuildingCategory> category)
    : controller_(&controller), province_(province), _cat(buildMenuStart(category)) {}

// Asks the engine's check anew on each call, so a card is a snapshot of this moment. The
// controller must still be alive here, as the pointer is followed without a test.
BuildOptionView BuildMenuState::option(BuildingType type) const {
  GameController& controller = *controller_;
  const GameState& state = controller.state();
  const BuildingDef& def = buildingDef(type);
  const BuildCheck check = controller.sim().build().check(state.player, province_, type);
  // A check that gives a cost of 0 or less, or under 1 day, has its figure replaced by the
  // definition's for the same level, so a card at level 3 then shows costAtLevel(3).
  BuildOptionView card{
      .type = type,
      .name = qtext(def.name),
      .level = check.level,
      .cost = check.cost > 0 ? check.cost : def.costAtLevel(check.level),
      .days = static_cast<double>(check.days >= 1 ? check.days : def.daysAtLevel(check.level)),
      .description = qtext(def.description),
      .allowed = check.ok,
      .command = GameCommand::build(province_, type),
      .success = QStringLiteral("بدأ إنشاء ") + qtext(def.name)};
  // Added after the success text was made from the plain name, so only the card's title carries
  // the level.
  if (check.level >= 2) card.name += QStringLiteral(" (مستوى ") + QString::number(check.level) + u')';
  card.button = Fmt::moneyShort(card.cost);
  card.effects.push_back({durations::playTime(state.settings, card.days), EffectTone::neutral});
  // Upkeep grows in line with the level: 2 at level 3 gives 2 × 3 × 0.25 × 365 = 547.5 for the
  // year.
  card.effects.push_back({QStringLiteral("صيانة ") + Fmt::moneyShort(def.upkeep * check.level * 0.25 * 365) +
                              QStringLiteral("/سنة"),
                          EffectTone::neutral});
  // Works from the cost on the card, fallback included: a cost of 400 with a factor of 0.1 shows
  // 40.
  if (def.gdpFactor > 0)
    card.effects.push_back(
        {u'+' + Fmt::moneyShort(card.cost * def.gdpFactor) + QStringLiteral(" للناتج"), EffectTone::good});
  for (const auto& [good, quantity] : def.outputs)
    card.effects.push_back(
        {u'+' + _pmAmount(good, quantity) + u' ' + _pmGoodName(good) + QStringLiteral("/يوم"),
         EffectTone::good});
  for (const auto& [good, quantity] : def.inputs)
    card.effects.push_back({u'-' + _pmAmount(good, quantity) + u' ' + _pmGoodName(good), EffectTone::bad});
  // Only a positive figure gets its sign here; a negative one is passed on as it is, and 0 adds no
  // line.
  if (def.power > 0)
    card.effects.push_back({u'+' + Fmt::count(def.power) + QStringLiteral(" ميغاواط"), EffectTone::good});
  else if (def.power < 0)
    card.effects.push_back({Fmt::count(def.power) + QStringLiteral(" ميغاواط"), EffectTone::bad});
  // Set only on this path, so a card has a refusal text exactly when allowed is false.
  if (!check.ok) card.refusal = qtext(check.msg);
  return card;
}

// Builds plain values from scratch, so a result can be kept and compared with a later one. Only
// buildings of the category on show go through the engine's check.
BuildMenuView BuildMenuState::view() const {
  GameController& controller = *controller_;
  const CountryState& country = _pmPlayer(controller.state());
  const BuildCommands& build = controller.sim().build();
  BuildMenuView view;
  const auto& names = buildingCategoryNames();
  for (BuildingCategory category : eraBuildingCategories()) {
    // The lookup can give null, and the category's key then serves as the label.
    const std::string* name = names.get(category);
    view.chips.push_back({.category = category,
                          .key = qtext(toName(category)),
                          .label = name ? qtext(*name) : qtext(toName(category)),
                          .selected = category == _cat});
  }
  view.status = QStringLiteral("الخزينة ") + Fmt::money(country.treasury) + QStringLiteral(" · مشاريع ") +
                QString::number(build.busy(country)) + u'/' +
                QString::number(build.constructionCapacity(country)) +
                QStringLiteral(" (البنية التحتية خارج الحد)");
  // A type must pass three tests: the chosen category, the era, and not being on the never-offered
  // list. Cards keep the order of the definitions.
  for (const auto& [type, def] : buildingDefs()) {
    if (def.category != _cat || !eraBuilds(type) ||
        std::find(std::begin(kPmNeverOffered), std::end(kPmNeverOffered), type) != std::end(kPmNeverOffered))
      continue;
    view.options.push_back(option(type));
  }
  return view;
}

}  // namespace dravik
