#pragma once
// The sheet of one province: its holder, people, ground, deposits, facilities
// with their daily balance and condition, the armies standing in it, and for a
// free province of the player's own a second tab, the build menu of the era's
// buildings one category at a time. Both tabs are worked out afresh from the
// controller's state on every change of the game; they act only through the
// commands "upgrade", "demolish" and "build".

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "features/country/province_sheet_build.h"
#include "ui/navigator.h"

#include "engine/commands/game_command.h"
#include "model/enums.h"

class QAbstractButton;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace dravik {

class GameController;
class LivePage;
struct BuildingDef;
struct BuildingInstance;
struct GameState;
struct ProvinceState;

// ---- The information tab ---------------------------------------------------------------------------

/// The Arabic name of a terrain.
QString terrainName(Terrain terrain);
/// The word for a deposit's size: 1 or less "قليل", 2 "متوسط", 3 "كبير", 4 or more "هائل".
QString depositSizeWord(std::int64_t size);

/// The one-line daily balance of a facility at a level: outputs, electricity, inputs and military
/// points joined by " · " and followed by " يومياً"; the description when there is none of them.
QString buildingOutputText(const BuildingDef& def, std::int64_t level);

/// Whether the player may build in the province: its own, unoccupied and unscarred.
bool provinceBuildable(const GameState& state, int province);

struct ProvinceTileView {
  QString key;  // names the tile's widget
  QString label;
  QString value;
  QString sub;             // empty: none
  unsigned int color = 0;  // 0: the kit's sky

  bool operator==(const ProvinceTileView&) const = default;
};

struct DepositChipView {
  QString key;
  QString label;     // name (size word)
  std::string icon;  // the good's icon key; empty: none matched

  bool operator==(const DepositChipView&) const = default;
};

/// What stands at the end of a facility row of the player's own province.
enum class FacilityEnd { none, upgrading, upgrade };

struct FacilityRowView {
  int index = 0;     // in the province's building list; -1 for a facility still being built
  int project = -1;  // a facility still being built: its place in our construction list
  BuildingType type{};
  std::int64_t level = 1;
  QString title;      // name · مستوى n
  bool sound = true;  // condition 0.7 or more: the icon is teal, else red
  std::optional<QString> damage;
  QString output;
  FacilityEnd end = FacilityEnd::none;
  QString progress;      // "ترقية n%" of an upgrade under way, "إنشاء n%" of a new facility
  QString progressDays;  // its days left
  QString upgradeCost;   // the button's second line
  bool demolish = false;

  bool operator==(const FacilityRowView&) const = default;
};

struct ProvinceArmyView {
  std::int64_t army = 0;
  QString flag;  // the owner's three-letter id
  QString title;
  QString sub;
  bool own = false;  // only the player's own open their sheet

  bool operator==(const ProvinceArmyView&) const = default;
};

struct ProvinceInfoView {
  bool memorial = false;
  std::optional<QString> bankNote;
  std::vector<ProvinceTileView> tiles;
  std::vector<DepositChipView> deposits;
  QString facilitiesTitle;
  std::optional<QString> limited;  // the hint that stands instead of the rows
  std::vector<FacilityRowView> facilities;
  std::vector<ProvinceArmyView> armies;

  bool operator==(const ProvinceInfoView&) const = default;
};

/// One line of the upgrade dialog: the value now and after the upgrade.
struct UpgradeLineView {
  QString label;
  QString now;
  QString next;
};

struct UpgradePreviewView {
  QString title;
  std::vector<UpgradeLineView> lines;
  std::optional<QString> effectsNote;
  QString cost;
  std::optional<QString> damage;
};

/// The position of a building in the province's list as it stands now: the position it had
/// when shown while the same building (type and level) is still there, else the first one of
/// that type and level; -1 when none is left.
int facilityIndex(const ProvinceState& province, int shownIndex, const BuildingInstance& shown);

/// The sheet's reading of the world: nothing is kept between two calls.
class ProvinceSheetState {
 public:
  ProvinceSheetState(GameController& controller, int province);

  int province() const { return province_; }
  QString title() const;
  bool buildable() const;
  ProvinceInfoView info() const;
  UpgradePreviewView preview(const BuildingInstance& building) const;
  /// The commands of a row, with the upgrade's success text.
  std::pair<GameCommand, QString> upgrade(int index) const;
  GameCommand demolish(int index) const;

 private:
  QPointer<GameController> controller_;
  int province_;
};

// ---- The views --------------------------------------------------------------------------------------

/// The accent of facility cards, deposit chips and build cards: the medieval theme's gold in 1200.
unsigned int provinceAccent();

class ProvinceSheet;

/// The information tab's page, made anew by its sheet at each rebuild; its row controls call the sheet.
class Info : public QWidget {
  Q_OBJECT

 public:
  Info(GameController& controller, const ProvinceInfoView& view, ProvinceSheet* sheet, int province,
       QWidget* parent = nullptr);
};

/// The sheet's body: the tab bar and both tabs for a buildable province, the information alone
/// otherwise. A change of the controller redraws only the tab on show, and only when what it shows
/// changed; the other tab is drawn when it is next shown. The tab and the menu's category are kept.
class ProvinceSheet : public QWidget {
  Q_OBJECT

 public:
  ProvinceSheet(GameController& controller, int province, bool openBuild,
                std::optional<BuildingCategory> category, QWidget* parent = nullptr);

  const ProvinceSheetState& state() const { return state_; }
  bool onBuild() const { return onBuild_; }
  /// The build menu while the tab exists.
  BuildMenu* menu() const { return menu_; }
  void showTab(bool build);
  void update();

  void upgradeBuilding(int index);
  void demolishBuilding(int index);

 private:
  /// Draws the information page again when the world changed and its view with it.
  void drawInfo_();

  QPointer<GameController> controller_;
  ProvinceSheetState state_;
  bool onBuild_;
  std::optional<BuildingCategory> category_;  // of the menu, kept across its rebuilds
  QWidget* bar_ = nullptr;
  QAbstractButton* infoTab_ = nullptr;
  QAbstractButton* buildTab_ = nullptr;
  LivePage* info_ = nullptr;
  std::optional<ProvinceInfoView> infoShown_;  // what the information page was drawn from
  bool infoStale_ = true;
  QStackedWidget* stack_ = nullptr;
  BuildMenu* menu_ = nullptr;
};

/// The upgrade dialog of a building; `done` gets true only for "رقِّ المنشأة".
void showUpgradePreview(QWidget* context, const UpgradePreviewView& preview, std::function<void(bool)> done);

/// Opens the sheet at 0.9 of the window; `done` when it closes.
void showProvinceSheet(QWidget* context, GameController& controller, int province,
                       std::optional<BuildingCategory> category = std::nullopt, bool openBuild = false,
                       std::function<void()> done = {});

void registerProvinceSheet(Navigator& navigator);

}  // namespace dravik
