#pragma once
// The build menu of a province: its model (the category on show and the cards it reads from the
// world) and the widgets that show it.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "engine/commands/game_command.h"
#include "model/enums.h"

class QLabel;
class QVBoxLayout;

namespace dravik {

class GameController;
class LivePage;

/// The category a menu shows first: the one asked for, else energy, or in 1200 the era's first.
BuildingCategory buildMenuStart(std::optional<BuildingCategory> category);

struct BuildChipView {
  BuildingCategory category{};
  QString key;
  QString label;
  bool selected = false;

  bool operator==(const BuildChipView&) const = default;
};

enum class EffectTone { neutral, good, bad };

struct BuildEffectView {
  QString text;
  EffectTone tone = EffectTone::neutral;

  bool operator==(const BuildEffectView&) const = default;
};

struct BuildOptionView {
  BuildingType type{};
  QString name;  // with " (مستوى n)" from level 2
  int level = 1;
  double cost = 0;  // millions, shown
  double days = 0;
  QString button;
  QString description;
  std::vector<BuildEffectView> effects;
  bool allowed = false;
  std::optional<QString> refusal;
  GameCommand command;
  QString success;

  bool operator==(const BuildOptionView&) const = default;
};

struct BuildMenuView {
  std::vector<BuildChipView> chips;
  QString status;
  std::vector<BuildOptionView> options;

  bool operator==(const BuildMenuView&) const = default;
};

/// The menu's one field, the category on show, and its reading of the world.
class BuildMenuState {
 public:
  BuildMenuState(GameController& controller, int province, std::optional<BuildingCategory> category);

  BuildingCategory category() const { return _cat; }
  void setCategory(BuildingCategory category) { _cat = category; }
  BuildMenuView view() const;
  BuildOptionView option(BuildingType type) const;

 private:
  QPointer<GameController> controller_;
  int province_;
  BuildingCategory _cat;
};

/// One card of the build menu; `started` runs after a start the engine accepted.
class BuildOption : public QWidget {
  Q_OBJECT

 public:
  BuildOption(GameController& controller, const BuildOptionView& option, QWidget* answers,
              std::function<void()> started, QWidget* parent = nullptr);
};

/// The menu of one province. Nothing is drawn until the first rebuild; a rebuild then keeps the
/// chips, the status line and every card whose view did not change, and redraws only the others.
class BuildMenu : public QWidget {
  Q_OBJECT

 public:
  BuildMenu(GameController& controller, int province, std::optional<BuildingCategory> category,
            QWidget* parent = nullptr);

  BuildMenuState& state() { return state_; }
  void setCategory(BuildingCategory category);
  void rebuild();
  /// The world changed: the next refresh rebuilds.
  void markStale() { stale_ = true; }
  /// Rebuilds when the world changed since the last rebuild.
  void refresh();

 private:
  QPointer<GameController> controller_;
  BuildMenuState state_;
  LivePage* page_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  QWidget* chips_ = nullptr;
  QLabel* status_ = nullptr;
  std::vector<QWidget*> cards_;
  std::optional<BuildMenuView> shown_;
  bool stale_ = true;
};

}  // namespace dravik
