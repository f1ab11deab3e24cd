#pragma once
// What the strike target picker shows, read from the world: an enemy country's places, the enemies
// and their rows, the steps' texts, a place's row and the map pick's refusal.

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/navigator.h"

namespace dravik {

class GameController;
class GameState;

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
StrikeSheetView strikeSheetView(const GameController& controller, std::optional<int> chosen,
                                const QString& title);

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
  QString title;          // the name, with "  العاصمة" after a capital
  QString provinceLine;   // province, people, buildings
  std::vector<Tag> tags;  // distance, air defence, occupation
};
CityTileModel cityTileModel(const GameController& controller, const StrikeAim& aim, double km);

/// The map's refusal of a province that no enemy of the player holds; none for any enemy's.
std::optional<QString> strikeMapRefusal(const GameState& state, int province);
/// The place a map pick stands for: the first of its holder's places in that province, else the
/// province itself with population 0.
StrikeAim strikeAimAt(const GameController& controller, int province);

}  // namespace dravik
