#pragma once
// Naming a target in an enemy country, the same way for every offensive
// panel: the country's places (its cities, and its provinces without a city)
// and the two-step picker over them (the enemy country, then one of its
// places from a searchable list or by touching the map). Only reads the world.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "features/navy_air/strike_target_sheet_view.h"
#include "ui/navigator.h"

class QLabel;
class QLineEdit;
class QListView;
class QVBoxLayout;

namespace dravik {

class GameController;
class GameState;
class SheetRoute;
class StrikePlaceModel;

struct StrikeTargetSheetState {
  std::optional<int> country;
  QString search;
};

/// The picker's body inside its sheet; rebuilt on every change of step.
class StrikeTargetSheet : public QWidget {
  Q_OBJECT

 public:
  StrikeTargetSheet(GameController& controller, std::optional<std::int64_t> fromProvince, QString title,
                    SheetRoute& route, QWidget* parent = nullptr);

  const StrikeTargetSheetState& state() const { return state_; }
  /// Chooses a country (none: back to the country step, the search cleared).
  void choose(std::optional<int> country);
  /// Closes the sheet with the place.
  void finish(const StrikeAim& aim);

 private:
  void rebuild_();
  QWidget* _countries();
  QWidget* _cities(int country);
  void _fromMap(int country);
  void refilter_();

  QPointer<GameController> controller_;
  std::optional<std::int64_t> fromProvince_;
  QString title_;
  QPointer<SheetRoute> route_;
  StrikeTargetSheetState state_;
  QVBoxLayout* frame_;
  QWidget* shown_ = nullptr;
  QLabel* countLine_ = nullptr;
  StrikePlaceModel* model_ = nullptr;
};

/// Opens the picker at 0.94 of the window; `done` gets the chosen place, or none when it closes without one.
void pickStrikeTarget(QWidget* context, GameController& controller,
                      std::function<void(std::optional<StrikeAim>)> done,
                      const QString& title = QStringLiteral("اختر هدف الضربة"),
                      std::optional<std::int64_t> fromProvince = std::nullopt);

void registerStrikeTargetSheet(Navigator& navigator);

/// A sheet that steps from page to page swaps its frame: `shown` goes and `next` takes its place in
/// `frame`, shown at once when the sheet already is.
void swapStepSheet(QVBoxLayout* frame, QWidget*& shown, QWidget* next, bool visible);

}  // namespace dravik
