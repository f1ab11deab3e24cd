#pragma once
// Finding a country by its Arabic or English name or its three-letter id,
// and flying the map to it. Only the camera and the controller's selection
// change; the world is only read.

#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace dravik {

class GameController;
class GameState;
class MapGeometry;
struct WorldAtlas;

/// The form names are matched in: hamza alefs bare, teh marbuta as heh, alef maksura as yeh,
/// marks and tatweel gone, spaces collapsed and trimmed, lower case.
QString foldArabic(const QString& text);

/// The matching country's atlas index and score.
struct CountryHit {
  int country = 0;
  int score = 0;
};
/// Countries matching `query`, best first, equal scores by population then atlas order; none for a blank
/// query.
std::vector<CountryHit> searchCountries(const WorldAtlas& atlas, const QString& query);

/// The province that stands for a country: its capital while it controls it, else the first
/// province it controls, its own first, else its capital.
int countryAnchor(const GameState& state, int country);
/// The map rectangle that frames what a country controls (its atlas lands once it controls none).
QRectF countryViewRect(const GameState& state, const MapGeometry& geometry, int country);
/// The zoom that shows `rect` in `viewport`, relative to the camera's fitted scale.
double countryZoom(const QRectF& rect, const QSizeF& viewport, double fitScale);
/// Frames the country on the map and selects its anchor province.
void focusCountry(GameController& controller, int country);

/// The search sheet at 0.75 of the window; a chosen country is focused before `done` gets its index.
void showCountrySearch(QWidget* context, GameController& controller,
                       std::function<void(std::optional<std::int64_t>)> done = {});

}  // namespace dravik
