#pragma once
// The armed forces sheet: five tabs (forces, production and deals, formations,
// missile strikes, military development) over the national military, and the
// production tab with the arms industry, factory capacity, the queues,
// recruitment and the branch whose equipment is ordered or bought.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "ui/icons.h"
#include "ui/lazy_tabs.h"
#include "ui/navigator.h"

#include "engine/commands/game_command.h"
#include "model/enums.h"

class QVBoxLayout;

namespace dravik {

class GameController;
class LivePage;
class TallPageStack;
class UnderlinedTab;

inline constexpr int kMilitaryTabForces = 0;
inline constexpr int kMilitaryTabProduction = 1;
inline constexpr int kMilitaryTabFormations = 2;
inline constexpr int kMilitaryTabStrikes = 3;
inline constexpr int kMilitaryTabDevelop = 4;
inline constexpr int kMilitaryTabCount = 5;

struct MilitaryTabView {
  QString label;
  QString key;  // the tab's object name
  const char* icon;
};
/// Whether the tab is in the era's bar: 1200 has no missiles to strike with.
bool militaryTabShown(int tab);
/// The five tabs in bar order.
const std::array<MilitaryTabView, kMilitaryTabCount>& militaryTabs();

/// The national arms industry box (modern era only).
struct ArmsIndustryView {
  QString level;
  QString description;
  QString running;  // the amber line of a programme under way; empty when none runs
  bool button = false;
  QString buttonLabel;
  bool buttonEnabled = false;
  QString blocker;  // why the programme cannot start; empty when it can
};

struct CapacityChipView {
  BuildingType type{};
  QString label;  // name: capacity with two decimals
};

/// One row of the queues: a training batch, then the production orders.
struct QueueRowView {
  QString key;  // "queue-train-" + i or "queue-prod-" + the unit type's name
  Icon icon;
  QString title;
  QString subtitle;
  double progress = 0;  // clamped to 0 … 1
  GameCommand cancel;
  QString rushKey;  // empty offline
};

struct PresetView {
  std::int64_t soldiers = 0;
  QString label;
  QString success;
};

struct BranchChipView {
  ArmyBranch branch{};
  QString key;
  QString label;
  const char* icon;
  bool selected = false;
};

struct ProductionView {
  std::optional<ArmsIndustryView> industry;
  bool noFactories = false;  // the capacity map is empty
  std::vector<CapacityChipView> capacity;
  std::vector<QueueRowView> queue;
  QString recruitLine;
  std::vector<PresetView> presets;
  std::vector<BranchChipView> branches;
  std::vector<UnitType> cards;  // the chosen branch's types that get an order card
};

/// The production tab's choices, kept while the tab lives.
struct ProductionState {
  ArmyBranch branch = ArmyBranch::infantry;

  /// The subtitle of a production order: the time left at the whole capacity of its factory type.
  static QString etaSubtitle(const GameController& controller, UnitType type, std::int64_t remaining,
                             double progress);
};

ProductionView productionView(const GameController& controller, ArmyBranch chosen);

/// The production tab. One widget for the tab's life; `rebuild` reads the world again.
class MilitarySheetProduction : public QWidget {
  Q_OBJECT

 public:
  explicit MilitarySheetProduction(GameController& controller, QWidget* parent = nullptr);

  void rebuild();
  const ProductionView& view() const { return view_; }
  ArmyBranch branch() const { return state_.branch; }
  void choose(ArmyBranch branch);

 private:
  QWidget* build_();
  std::function<void()> send_(GameCommand command, std::optional<QString> success = std::nullopt);
  void addIndustry_(QVBoxLayout* column, QWidget* page);
  void addRecruits_(QVBoxLayout* column, QWidget* page);
  void addEquipment_(QVBoxLayout* column, QWidget* page);

  QPointer<GameController> controller_;
  ProductionState state_;
  ProductionView view_;
  std::map<UnitType, std::int64_t> counts_;  // the order cards' counts, kept over rebuilds
  LivePage* scroll_ = nullptr;
};

/// The sheet's body: the tab bar and the pages. A change of the game rebuilds the tab on screen
/// and marks the others stale; they are built again when shown.
class MilitarySheet : public QWidget {
  Q_OBJECT

 public:
  MilitarySheet(GameController& controller, int firstTab, QWidget* parent = nullptr);

  int current() const { return lazy_.current(); }
  void switchTo(int index);
  bool stale(int index) const;

 private:
  void onChange_();
  void build_(int index);
  /// Builds tab `index` inside its slot: a tab filled aside and moved in is restyled whole again.
  QWidget* make_(int index, QWidget* slot);

  QPointer<GameController> controller_;
  LazyTabs lazy_{kMilitaryTabCount, [this](int index) { build_(index); }};
  std::array<UnderlinedTab*, kMilitaryTabCount> buttons_{};
  std::array<QWidget*, kMilitaryTabCount> pages_{};
  TallPageStack* stack_ = nullptr;
};

/// Records the visit "military" and opens the sheet at 0.94 of the window on `tab`; `done` when it closes.
void showMilitarySheet(QWidget* context, GameController& controller, int tab = 0,
                       std::function<void()> done = {});

void registerMilitarySheet(Navigator& navigator);

}  // namespace dravik
