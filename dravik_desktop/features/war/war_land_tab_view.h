#pragma once
// What the war room's land command shows, read from the world: the field armies, the enemies, the
// supply of armies abroad and the tab's figures, the guard question and the map picks' refusals.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "game/game_controller.h"
#include "ui/dialog_service.h"
#include "ui/icons.h"

namespace dravik {

class GameState;
struct Army;

/// The player's armies that are not air-defence sites, strongest units first (equal ones in army order).
std::vector<const Army*> fieldArmies(const GameController& controller);

/// The countries across every active war of the player, each once, in the order first met.
std::vector<int> landTabEnemies(const GameState& state);

/// One army-wide order tile; `enabled` false draws it at half opacity and ignores taps.
struct BigOrderView {
  QString key;  // empty: none
  QString title;
  QString subtitle;
  Icon icon;
  unsigned int color = 0;
  bool enabled = true;
};

struct SupplyBoxView {
  int hungry = 0;
  int starving = 0;
  QString status;  // empty without hungry armies
  unsigned int statusColor = 0;
  unsigned int border = 0;
  QString button;
  bool buttonEnabled = false;
  bool switchOn = false;
  bool switchEnabled = false;
};
SupplyBoxView supplyBoxView(const GameController& controller, const std::vector<const Army*>& field);

struct LandTabView {
  std::vector<int> enemies;
  QString banner;                  // empty: no war banner
  std::vector<AlertEntry> alerts;  // the newest 3
  int alertCount = 0;
  QString allAlerts;  // the all-alerts button, empty with 3 or fewer
  int armies = 0;
  QString soldiers;
  std::vector<BigOrderView> orders;
  bool stanceEnabled = false;
  QString armiesTitle;
  QString emptyHint;                  // empty when there is a field army
  std::vector<std::int64_t> armyIds;  // the rows, in order
  std::optional<int> capital;
  int sites = 0;
  QString sitesLine;                            // empty without sites
  std::vector<std::pair<int, double>> borders;  // the first 5, most threatened first
};
LandTabView landTabView(const GameController& controller);

/// The guard-borders question for so many border provinces and commandable armies.
ConfirmAsk guardBordersAsk(int borders, int armies);

// The map validators of the three picked orders.
std::optional<QString> gatherRefusal(const GameState& state, std::int64_t province);
std::optional<QString> anywhereRefusal(const GameState& state, std::int64_t province);
std::optional<QString> expeditionRefusal(const GameState& state, const std::vector<int>& partners,
                                         std::int64_t province);

}  // namespace dravik
