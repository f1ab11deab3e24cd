#pragma once
// What the army deployment planner shows, read from the world: its header, the countries of the first
// step by group, the places of the second and the ways of the third as the engine plans them.

#include <QColor>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/war/deploy_system.h"

namespace dravik {

class GameController;
class GameState;
struct Army;

/// The header above the steps; `gone` when the army no longer exists.
struct DeployHeader {
  bool gone = false;
  QString title;
  QString whereLine;  // empty when gone
};
DeployHeader deployHeader(const GameController& controller, const Army* army);

/// The country groups of the first step, in the order a country is tested against them.
enum class DeployGroup { own, ourBase, atWar, mayEnter, other };
/// The first group whose test the country passes.
DeployGroup deployGroup(const GameState& state, int country);
QString deployGroupHeader(DeployGroup group);
QColor deployGroupColor(DeployGroup group);

/// One entry of the country list: a group header, or a country.
struct DeployCountryRow {
  std::optional<QString> header;  // set: a header, the rest unused
  int country = -1;
  QString id;  // for the flag
  QString name;
  QString subtitle;  // "N كم تقريباً"
  DeployGroup group = DeployGroup::other;
};
/// Every living country that controls a province (ours too), filtered by the trimmed search,
/// by group then nearest capital first; headers only without a search.
std::vector<DeployCountryRow> deployCountryRows(const GameController& controller, const Army& army,
                                                const QString& search);

/// One place of the second step.
struct DeployPlaceRow {
  int province = -1;
  QString name;
  QString subtitle;
  enum class Icon { base, capital, city } icon = Icon::city;
};
/// The country's places, those with our base in it first, otherwise in `strikeAimsOf` order.
std::vector<DeployPlaceRow> deployPlaceRows(const GameController& controller, const Army& army, int country);

/// One way to the destination, as its card shows it.
struct PlanCard {
  DeployPlan plan;
  bool fastest = false;
  GoodMap supplies;  // empty for a blocked plan
  QString label;     // "برّاً", "بحراً", "جوّاً"
  QString line;      // duration and cost, or the blocker
  std::optional<QString> tripsLine;
  std::optional<QString> suppliesLine;  // "يستهلك: …"
  std::optional<QString> shortLine;     // "ينقص مخزوننا: …"
  QColor color;
  bool feasible() const { return !plan.blocker; }
};

/// The plan with the fewest days among those without a blocker; on equal days the earlier one.
std::optional<std::size_t> fastestPlan(const std::vector<DeployPlan>& plans);
/// The card of one plan of the army to the destination.
PlanCard deployPlanCard(const GameController& controller, const Army& army, int destination,
                        const DeployPlan& plan, bool fastest);

/// A request button of "افتح الطريق".
struct DeployAccessRow {
  int country = -1;
  QString label;
};

/// The third step for one destination.
struct DeployWays {
  QString destinationLine;
  std::optional<double> assessStrength;  // set: at war with the holder, the AssessmentBox with this strength
  std::vector<PlanCard> cards;           // land, sea, air
  std::vector<DeployAccessRow> access;   // each barring country once, in the order first met
};
DeployWays deployWays(const GameController& controller, const Army& army, int destination);

}  // namespace dravik
