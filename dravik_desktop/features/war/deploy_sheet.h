#pragma once
// Moving one land army anywhere in the world, in three steps: the country,
// the place in it, then the way (land, sea or air) as the engine plans it.
// A way barred for want of military access offers the request on the spot;
// the country dossier asks for access through the same two operations.

#include <QColor>
#include <QFuture>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/war/deploy_system.h"

class QVBoxLayout;

namespace dravik {

class GameController;
class GameState;
class Navigator;
class SheetRoute;
struct Army;

/// "لاعب حقيقي" for a country led by a person in an online round, else "فرصة N%": the rounded chance
/// that the country takes a five-year military-access treaty from us.
QString accessChance(const GameController& controller, int country);
/// "فرصة N%" of a chance 0 … 1, rounded to a whole percent.
QString accessChanceText(double chance);

/// Proposes a five-year military-access treaty to the country. A refusal is the engine's error toast;
/// after a success, while `context` is shown, one toast tells how it went (granted, sent to a person,
/// or turned down). Completes with the command's success.
QFuture<bool> requestAccess(QWidget* context, GameController& controller, int country);

// ---- What the planner shows ---------------------------------------------------------------------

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
PlanCard deployPlanCard(const GameController& controller, const Army& army, int destination, const DeployPlan& plan,
                         bool fastest);

/// A request button of "افتح الطريق".
struct DeployAccessRow {
  int country = -1;
  QString label;
};

/// The third step for one destination.
struct DeployWays {
  QString destinationLine;
  std::optional<double> assessStrength;  // set: at war with the holder, the AssessmentBox with this strength
  std::vector<PlanCard> cards;          // land, sea, air
  std::vector<DeployAccessRow> access;   // each barring country once, in the order first met
};
DeployWays deployWays(const GameController& controller, const Army& army, int destination);

/// The step bar: the step shown (0 … 2); earlier boxes go back, later ones are dead.
struct DeploySheetSteps {
  int current = 0;
  std::function<void(int step)> back;
};

// ---- The planner ----------------------------------------------------------------------------------

/// What the caller opens the planner with.
struct Deploy {
  QPointer<GameController> controller;
  std::int64_t army = 0;
  std::optional<int> dest;
  QPointer<QWidget> context;  // the screen below, for the map pick
};

/// The planner's body: its choices survive every rebuild on the game's notifications.
class DeployState : public QWidget {
  Q_OBJECT

 public:
  DeployState(Deploy deploy, SheetRoute* route, QWidget* parent = nullptr);

  int country() const { return country_; }
  std::optional<int> destination() const { return destination_; }
  const QString& search() const { return search_; }
  /// 2 with a destination, else 1 with a country, else 0.
  int step() const;

  void chooseCountry(int country);
  void chooseDestination(int province);
  /// Back to an earlier step: 0 forgets the country and the destination, 1 the destination.
  void back(int step);
  void setSearch(const QString& text);
  void rebuild();
  /// Asks for the whole sheet, whatever the step: the steps do not jump in height.
  QSize sizeHint() const override;

  /// The army, looked up again; nullptr once it is gone.
  const Army* liveArmy() const;

 private:
  QWidget* _countries(const Army& army);
  QWidget* _cities(const Army& army);
  QWidget* _options(const Army& army);
  void _fillCountries(const Army& army);
  void _go(const Army& army, int destination, DeployMode mode);
  void _pickOnMap(int country);
  void _ask(int country);

  Deploy deploy_;
  QPointer<SheetRoute> route_;
  int country_ = -1;
  std::optional<int> destination_;
  QString search_;
  QVBoxLayout* frame_ = nullptr;
  QWidget* shown_ = nullptr;
  QVBoxLayout* countryList_ = nullptr;
};

/// Opens the planner at most 0.92 of the window high: on the ways when `dest` is given, else on the
/// countries. `done` runs once it is closed.
void showDeploySheet(QWidget* context, GameController& controller, std::int64_t army,
                     std::optional<std::int64_t> dest = std::nullopt, std::function<void()> done = {});

void registerDeploySheet(Navigator& navigator);

}  // namespace dravik
