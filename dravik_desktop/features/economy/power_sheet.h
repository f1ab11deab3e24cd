#pragma once
// The player's electricity: the day's supply against demand, which kinds of
// plant supply it, which plants run below capacity and why, and which kinds of
// building use it; a button leads to the energy category of the build menu in
// the most populous free province. It reads one fresh power report on every
// change of the game and sends no command.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "ui/navigator.h"

namespace dravik {

class GameController;
class LivePage;
struct PowerReport;
struct GameState;

/// A megawatt figure: "1.5 ألف م.و", "12 مليون م.و", "-2.5 مليون م.و", "0 م.و".
QString mw(double x);

inline constexpr std::size_t kPowerConsumersShown = 12;

struct PowerRowView {
  QString title;
  QString sub;
  QString value;
  unsigned int color = 0;
  int province = -1;  // the row opens this province's sheet; -1: not tappable

  bool operator==(const PowerRowView&) const = default;
};

struct PowerSheetView {
  double coverage = 1;
  unsigned int color = 0;  // green, amber or red by coverage
  QString headline;
  QString supply;
  QString demand;
  QString balanceLabel;  // "الفائض" or "العجز"
  QString balance;
  unsigned int balanceColor = 0;
  QString advice;
  std::optional<QString> small;
  std::vector<PowerRowView> sources;
  std::optional<QString> grid;
  std::optional<QString> noPlants;
  std::vector<PowerRowView> weak;  // plants short of an input or on occupied land
  std::vector<PowerRowView> uses;  // people and services first
  std::optional<QString> more;

  bool operator==(const PowerSheetView&) const = default;
};

/// What the sheet shows of a report, with the names of the era's catalogue and the atlas.
PowerSheetView powerSheetView(const PowerReport& report, const GameState& state);

/// Where the build button leads: the player's most populous own province free of occupiers.
std::optional<int> powerBuildProvince(const GameController& controller);

class PowerSheet : public QWidget {
  Q_OBJECT

 public:
  explicit PowerSheet(GameController& controller, QWidget* parent = nullptr);

  void update();
  /// The build button: the energy category of the build menu of `powerBuildProvince`.
  void openPowerBuild();

 private:
  QPointer<GameController> controller_;
  LivePage* page_ = nullptr;
  /// Writes the figures of `view` into the labels and meter already shown; false, changing nothing,
  /// when the page lacks one of them.
  bool _rewriteFigures(const PowerSheetView& view);

  std::optional<PowerSheetView> shown_;  // what the page was drawn from
};

/// Opens the sheet "الكهرباء" at 0.9 of the window; `done` when it closes.
void showPowerSheet(QWidget* context, GameController& controller, std::function<void()> done = {});

void registerPowerSheet(Navigator& navigator);

}  // namespace dravik
