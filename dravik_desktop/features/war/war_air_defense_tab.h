#pragma once
// The war room's air defence: one press spreads every battery over the
// country and another arms them; the two defence layers with one row per
// weapon type to order it or deploy it from the depot; the sites with their
// reinforcement; how well the largest cities are covered; the latest strikes
// on us.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ui/dialog_service.h"
#include "ui/icons.h"
#include "ui/navigator.h"

class QVBoxLayout;

namespace dravik {

class GameController;
class GameState;
class LivePage;

struct DefenseRowView {
  UnitType type{};
  QString name;
  QString line;  // description · price of one
  std::int64_t total = 0;
  std::int64_t depot = 0;
  bool canMake = false;
  std::vector<int> makeCounts;  // empty when the country cannot make the type
  bool deploy = false;          // a land type with at least one in the depot
  QString deployLabel;
};

struct DefenseLayerView {
  QString key;
  QString title;
  Icon icon;
  unsigned int color = 0;
  QString desc;
  std::vector<DefenseRowView> rows;
};

struct DefenseSiteView {
  std::int64_t army = 0;
  int province = -1;
  QString name;
  QString units;
};

struct DefenseCityView {
  int province = -1;
  QString name;
  bool air = false;      // air-defence score above 1
  bool missile = false;  // shield score above 0
  bool covered = false;  // either score above 0
};

/// A city's row from its air-defence score `air` and its shield score `shield`.
DefenseCityView defenseCity(int province, QString name, double air, double shield);

struct DefenseStrikeView {
  QString title;
  QString sub;
};

struct AirDefenseView {
  QString armLabel;
  std::vector<DefenseLayerView> layers;  // air defence, then missile defence
  QString sitesTitle;
  std::vector<DefenseSiteView> sites;  // most populous province first
  std::vector<DefenseCityView> cities;  // the 8 most populous provinces we control
  std::vector<DefenseStrikeView> strikes;  // the newest 5 on our own provinces, newest first
};
AirDefenseView airDefenseView(const GameController& controller);

/// The order dialog for `count` of `type`.
ConfirmAsk defenseOrderAsk(UnitType type, int count);

/// The map pick's validator of the deploy flow.
std::optional<QString> deployRefusal(const GameState& state, std::int64_t province);

/// The fifth tab. It keeps nothing of the world: `rebuild` reads it again.
class AirDefense : public QWidget {
  Q_OBJECT

 public:
  explicit AirDefense(GameController& controller, QWidget* parent = nullptr);

  void rebuild();
  const AirDefenseView& view() const { return view_; }

  /// Depot plus every army of the player.
  static std::int64_t totalUnits(const GameController& controller, UnitType type);
  void orderUnits(UnitType type, int count);
  void reinforceSite(std::int64_t site);
  void deployUnits(UnitType type);

 private:
  QWidget* build_();
  QWidget* pressBox_(QWidget* page);
  QWidget* layerBox_(const DefenseLayerView& layer, QWidget* page);
  QWidget* defenseRow_(const DefenseRowView& row, unsigned int color, QWidget* box);
  void addSites_(QVBoxLayout* column, QWidget* page);
  void addCities_(QVBoxLayout* column, QWidget* page);
  void addStrikes_(QVBoxLayout* column, QWidget* page);

  QPointer<GameController> controller_;
  AirDefenseView view_;
  LivePage* scroll_ = nullptr;
};

}  // namespace dravik
