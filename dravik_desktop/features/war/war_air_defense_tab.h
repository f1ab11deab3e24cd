#pragma once
// The war room's air defence: one press spreads every battery over the
// country and another arms them; the two defence layers with one row per
// weapon type to order it or deploy it from the depot; the sites with their
// reinforcement; how well the largest cities are covered; the latest strikes
// on us.

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "features/war/war_air_defense_tab_view.h"
#include "ui/dialog_service.h"
#include "ui/icons.h"
#include "ui/navigator.h"

class QVBoxLayout;

namespace dravik {

class GameController;
class GameState;
class LivePage;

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
