#pragma once
// Naming a target in an enemy country, the same way for every offensive
// panel: the country's places (its cities, and its provinces without a city)
// and the two-step picker over them (the enemy country, then one of its
// places from a searchable list or by touching the map). Only reads the world.

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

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

/// The places of `country`: its cities, capital first, then by population (equal ones in atlas order),
/// then each province it controls that has no city, in province order.
std::vector<StrikeAim> strikeAimsOf(const GameController& controller, int country);

/// The player's enemies in its active wars that control a province, once each, by Arabic name.
std::vector<int> strikeTargetEnemies(const GameController& controller);

/// One row of the country step.
struct StrikeCountryRow {
  int country = -1;
  QString id;  // for the flag
  QString name;
  QString detail;  // provinces, capital and, offline, the interceptors
};
std::vector<StrikeCountryRow> strikeCountryRows(const GameController& controller);

/// Which step the sheet shows and how it is titled.
struct StrikeSheetView {
  enum class Body { empty, countries, places };
  std::optional<int> country;  // the chosen one, or the only enemy
  QString title;
  bool countriesButton = false;  // "الدول"
  Body body = Body::empty;
};
StrikeSheetView strikeSheetView(const GameController& controller, std::optional<int> chosen, const QString& title);

/// The places of the place step after the search, with the count line above them.
struct StrikePlaceStep {
  std::vector<StrikeAim> places;
  QString countLine;
};
StrikePlaceStep strikePlaceStep(const GameController& controller, int country, const QString& search);

/// Km from the launch province when given, else from the nearest province the player controls.
double strikeDistance(const GameController& controller, std::optional<std::int64_t> fromProvince,
                      int province);

/// A small coloured label of a place row.
struct Tag {
  QString text;
  QColor color;
  friend bool operator==(const Tag&, const Tag&) = default;
};

/// The air-defence tag's colour: red above 0.5, amber above 0.25, else green.
QColor strikeDefenseColor(double share);

/// What one place row shows.
struct CityTileModel {
  StrikeAim aim;
  QString title;       // the name, with "  العاصمة" after a capital
  QString provinceLine;  // province, people, buildings
  std::vector<Tag> tags;  // distance, air defence, occupation
};
CityTileModel cityTileModel(const GameController& controller, const StrikeAim& aim, double km);

/// The map's refusal of a province that no enemy of the player holds; none for any enemy's.
std::optional<QString> strikeMapRefusal(const GameState& state, int province);
/// The place a map pick stands for: the first of its holder's places in that province, else the
/// province itself with population 0.
StrikeAim strikeAimAt(const GameController& controller, int province);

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
void pickStrikeTarget(QWidget* context, GameController& controller, std::function<void(std::optional<StrikeAim>)> done,
                      const QString& title = QStringLiteral("اختر هدف الضربة"),
                      std::optional<std::int64_t> fromProvince = std::nullopt);

void registerStrikeTargetSheet(Navigator& navigator);

/// A sheet that steps from page to page swaps its frame: `shown` goes and `next` takes its place in
/// `frame`, shown at once when the sheet already is.
void swapStepSheet(QVBoxLayout* frame, QWidget*& shown, QWidget* next, bool visible);

}  // namespace dravik
