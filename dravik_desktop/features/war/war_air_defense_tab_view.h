#pragma once
// What the air defence tab shows, read from the world: the two layers with a row per weapon type, the
// sites, the largest cities' cover and the latest strikes on us; the order dialog and the deploy
// pick's refusal.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/dialog_service.h"
#include "ui/icons.h"

namespace dravik {

class GameController;
class GameState;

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
  std::vector<DefenseSiteView> sites;      // most populous province first
  std::vector<DefenseCityView> cities;     // the 8 most populous provinces we control
  std::vector<DefenseStrikeView> strikes;  // the newest 5 on our own provinces, newest first
};
AirDefenseView airDefenseView(const GameController& controller);

/// The order dialog for `count` of `type`.
ConfirmAsk defenseOrderAsk(UnitType type, int count);

/// The map pick's validator of the deploy flow.
std::optional<QString> deployRefusal(const GameState& state, std::int64_t province);

}  // namespace dravik
