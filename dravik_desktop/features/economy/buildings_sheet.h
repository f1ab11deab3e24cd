#pragma once
// The buildings sheet: the player's buildings by type with the construction
// queue and their upgrades, the same buildings city by city, and the catalogue
// of what can be built anew, each type with the best province picked for it.
// Three tabs under one row of category chips that filters all three. Every
// list is worked out afresh from the controller's state at each redraw, except
// where each type may be built, which is worked out once per game day.

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "features/economy/building_info.h"
#include "features/economy/buildings_sheet_model.h"
#include "ui/dialog_service.h"
#include "ui/lazy_tabs.h"
#include "ui/navigator.h"

#include "engine/commands/game_command.h"
#include "engine/economy/build_commands.h"
#include "model/enums.h"

class QVBoxLayout;
class QScrollArea;
class QStackedWidget;
class QWidget;

namespace dravik {

class GameController;
class LivePage;
class UnderlinedTab;
struct BuildingDef;

// ---- The view -------------------------------------------------------------------------------------

/// The sheet's body. Each change of the game redraws the tab bar, the chips and the tab on screen; the
/// other tabs are redrawn when they are shown. The choice of open groups lives across redraws. A page
/// builds its groups or cards as the reader scrolls towards them.
class BuildingsSheet : public QWidget {
  Q_OBJECT

 public:
  BuildingsSheet(GameController& controller, int firstTab, std::optional<BuildingCategory> category,
                 BuildCheckFn check = {}, QWidget* parent = nullptr);

  int current() const { return lazy_.current(); }
  void switchTo(int index);
  void setFilter(std::optional<BuildingCategory> filter);
  BuildingsState& state() { return state_; }

  /// Opens the province list of a card; a chosen province starts the building while the sheet stands.
  void pickProvinceFor(BuildingType type, const std::vector<int>& candidates);
  void startBuilding(int province, BuildingType type);
  void cancelProject(const ProjectRowView& row);
  void upgradeRow(const BuildingRowView& row);

 private:
  void redraw_();
  void drawBar_();
  void drawChips_();
  void build_(int index);

  /// One block of a page, added above its closing stretch when its turn comes; a card or a group weighs
  /// one against the blocks built at a time, a header nothing.
  struct Piece {
    std::function<void()> add;
    int weight = 1;
  };
  /// What a tab's page has still to build, in order.
  struct Later {
    QPointer<QWidget> page;
    std::vector<Piece> pieces;
    std::size_t next = 0;
  };
  /// Builds the first of the page's pieces; the rest wait for the reader to near the end.
  void lay_(int index, QWidget* page, std::vector<Piece> pieces);
  void more_(int index);
  void nearEnd_(int index);
  /// A section's capacity header.
  Piece header_(BuildingCategory category, QVBoxLayout* column, QWidget* body);
  QWidget* oursPage_(QWidget* place);
  /// A group's card, its rows moved out of `group` into the fold that builds them.
  QWidget* groupCard_(TypeGroupView& group, QWidget* body);
  /// The rows of a group, built into its body when the group first opens.
  void fillRows_(QWidget* rows, const std::vector<BuildingRowView>& list);
  QWidget* citiesPage_(QWidget* place);
  QWidget* newPage_(QWidget* place);
  /// The closed list of a section's cards that cannot be built now, under its fold; the cards are moved
  /// out of `section` into the fold that builds them.
  void unavailable_(NewSectionView& section, QVBoxLayout* column, QWidget* body);
  QWidget* answerPlace_();

  QPointer<GameController> controller_;
  BuildingsState state_;
  LazyTabs lazy_{kBuildingsTabCount, [this](int index) { build_(index); }};
  std::array<UnderlinedTab*, kBuildingsTabCount> tabs_{};
  std::array<LivePage*, kBuildingsTabCount> pages_{};
  QWidget* chipRow_ = nullptr;
  QWidget* chipScroll_ = nullptr;  // holds the chip row, which wraps onto more lines at a narrow width
  QStackedWidget* stack_ = nullptr;
  std::array<Later, kBuildingsTabCount> later_;
  std::array<std::size_t, kBuildingsTabCount> built_{};  // pieces of each tab's last page built
  std::map<BuildingType, bool> groupsOpen_;              // the player's own choice, by type
  std::map<BuildingCategory, bool> closedOpen_;          // the unavailable sections unfolded
};

/// Records the visit "buildings" and opens the sheet at 0.94 of the window; `done` when it closes.
void showBuildings(QWidget* context, GameController& controller, int tab = 0,
                   std::optional<BuildingCategory> category = std::nullopt, std::function<void()> done = {});

void registerBuildingsSheet(Navigator& navigator);

}  // namespace dravik
