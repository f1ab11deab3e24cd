/*
 * Works out, from a read-only controller, the values the target picker shows and builds no
 * widgets. strikeTargetEnemies decides which step comes up and feeds the country rows;
 * strikeAimsOf supplies the place step, which strikePlaceStep narrows by the search. A touch on
 * the map takes another path, strikeMapRefusal and strikeAimAt, but the latter searches the same
 * strikeAimsOf list, so both ways give equal aims. Nothing is kept between calls, so a result
 * describes the world only as it was when asked.
 */
#include "features/navy_air/strike_target_sheet_view.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/game_controller.h"
#include "ui/format.h"

#include "data/world_atlas.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/navy_air/strike_system.h"
#include "model/game_state.h"
#include "ui/counted.h"

namespace dravik {
namespace {

QString _strikeAr(const std::string& text) {
  return QString::fromStdString(text);
}

// Guards the unchecked indexing of state.provinces below: with 10 provinces, 0 to 9 pass, while -1
// and 10 fail.
bool _strikeProvinceValid(const GameState& state, std::int64_t province) {
  return province >= 0 && static_cast<std::size_t>(province) < state.provinces.size();
}

// A province id indexes the atlas and state.provinces alike. An id outside the atlas throws from
// at().
const ProvinceDef& _strikeProvinceDef(const GameState& state, std::int64_t province) {
  return state.atlasRef().provinces.at(static_cast<std::size_t>(province));
}

}  // namespace

// ---- The places of a country --------------------------------------------------------------------

std::vector<StrikeAim> strikeAimsOf(const GameController& controller, int country) {
  const GameState& state = controller.state();
  const WorldAtlas& atlas = state.atlasRef();
  std::vector<StrikeAim> places;
  // A holder of -1 from strikeAimAt also ends here, with an empty list.
  if (country < 0 || static_cast<std::size_t>(country) >= atlas.countries.size()) return places;
  const int capitalProvince = atlas.countries[static_cast<std::size_t>(country)].capitalProvince;
  std::vector<bool> hasCity(state.provinces.size(), false);
  for (const CityDef& city : atlas.cities) {
    if (!_strikeProvinceValid(state, city.province)) continue;
    // Who controls the province now decides, so a city moves to another country's list when its
    // province changes hands.
    if (state.provinces[static_cast<std::size_t>(city.province)].controller() != country) continue;
    // Both tests are needed: a foreign capital this country has taken keeps its city flag but is
    // not in this country's capitalProvince, so it ranks as an ordinary city.
    places.push_back({.province = city.province,
                      .name = _strikeAr(city.nameAr),
                      .capital = city.capital && city.province == capitalProvince,
                      .population = city.pop});
    hasCity[static_cast<std::size_t>(city.province)] = true;
  }
  // Stable: equal populations keep the atlas order.
  std::stable_sort(places.begin(), places.end(), [](const StrikeAim& a, const StrikeAim& b) {
    // A capital of 2 million comes before cities of 5 and 3 million, which follow in that order.
    if (a.capital != b.capital) return a.capital;
    return a.population > b.population;
  });
  // Added after the sort, so a province without a city stays behind the cities however many people
  // it has.
  for (int p : controller.sim().index.controlled(country)) {
    // The cast turns a negative id into a huge one, so this test rejects it too. It also skips
    // provinces already listed through a city.
    if (static_cast<std::size_t>(p) >= hasCity.size() || hasCity[static_cast<std::size_t>(p)]) continue;
    places.push_back({.province = p,
                      .name = QStringLiteral("إقليم ") + _strikeAr(_strikeProvinceDef(state, p).nameAr),
                      .capital = false,
                      .population = std::llround(state.provinces[static_cast<std::size_t>(p)].population)});
  }
  return places;
}

std::vector<int> strikeTargetEnemies(const GameController& controller) {
  const GameState& state = controller.state();
  std::set<int> seen;
  std::vector<int> enemies;
  for (const War* war : state.warsOf(state.player)) {
    if (!war->active) continue;
    for (std::int64_t c : war->enemiesOf(state.player)) {
      const int country = static_cast<int>(c);
      // An enemy met in two wars is taken once; the set remembers it even if a check below drops
      // it.
      if (!seen.insert(country).second) continue;
      // A country without provinces would lead to an empty place step.
      if (controller.sim().index.controlled(country).empty()) continue;
      // The sort below and strikeCountryRows index the atlas with these ids unchecked, so the
      // bound must hold here.
      if (static_cast<std::size_t>(country) >= state.atlasRef().countries.size()) continue;
      enemies.push_back(country);
    }
  }
  const auto& countries = state.atlasRef().countries;
  std::stable_sort(enemies.begin(), enemies.end(), [&countries](int a, int b) {
    return countries[static_cast<std::size_t>(a)].nameAr < countries[static_cast<std::size_t>(b)].nameAr;
  });
  return enemies;
}

std::vector<StrikeCountryRow> strikeCountryRows(const GameController& controller) {
  const GameState& state = controller.state();
  const bool offline = controller.online().session() == nullptr;
  std::vector<StrikeCountryRow> rows;
  for (int country : strikeTargetEnemies(controller)) {
    const CountryDef& def = state.atlasRef().countries[static_cast<std::size_t>(country)];
    QString detail = QString::number(controller.sim().index.controlled(country).size()) +
                     QStringLiteral(" إقليم · عاصمتها ") +
                     _strikeAr(_strikeProvinceDef(state, def.capitalProvince).nameAr);
    // state.countries is a different vector from the atlas countries, so it needs its own bound
    // check.
    if (offline && static_cast<std::size_t>(country) < state.countries.size())
      detail += QStringLiteral(" · صواريخ اعتراضية ") +
                Fmt::count(static_cast<double>(
                    state.countries[static_cast<std::size_t>(country)].depotCount(UnitType::interceptor)));
    rows.push_back(
        {.country = country, .id = _strikeAr(def.id), .name = _strikeAr(def.nameAr), .detail = detail});
  }
  return rows;
}

StrikeSheetView strikeSheetView(const GameController& controller, std::optional<int> chosen,
                                const QString& title) {
  const std::vector<int> enemies = strikeTargetEnemies(controller);
  StrikeSheetView view;
  view.country = chosen;
  // A single enemy is chosen at once and the country step is skipped.
  if (!view.country && enemies.size() == 1) view.country = enemies.front();
  if (enemies.empty()) {
    // Drops an earlier choice too, as when the last war ends while the sheet is open.
    view.country.reset();
    view.title = title;
    view.body = StrikeSheetView::Body::empty;
    return view;
  }
  if (view.country) {
    view.title =
        QStringLiteral("مدن ") +
        _strikeAr(controller.state().atlasRef().countries.at(static_cast<std::size_t>(*view.country)).nameAr);
    // With one enemy the button would lead nowhere, since clearing the choice picks the same
    // country again.
    view.countriesButton = enemies.size() > 1;
    view.body = StrikeSheetView::Body::places;
  } else {
    view.title = title;
    view.body = StrikeSheetView::Body::countries;
  }
  return view;
}

StrikePlaceStep strikePlaceStep(const GameController& controller, int country, const QString& search) {
  StrikePlaceStep step;
  step.places = strikeAimsOf(controller, country);
  // A search of spaces alone counts as no search.
  const QString needle = search.trimmed();
  if (!needle.isEmpty()) {
    const GameState& state = controller.state();
    std::erase_if(step.places, [&](const StrikeAim& aim) {
      // The province name matches as well, so typing it finds a city whose own name differs.
      return !aim.name.contains(needle) &&
             !_strikeAr(_strikeProvinceDef(state, aim.province).nameAr).contains(needle);
    });
  }
  step.countLine = QStringLiteral("الخطوة 2 من 2: اختر المدينة المستهدفة (") +
                   QString::number(step.places.size()) + QStringLiteral(")");
  return step;
}

double strikeDistance(const GameController& controller, std::optional<std::int64_t> fromProvince,
                      int province) {
  const GameState& state = controller.state();
  if (fromProvince) {
    // Infinity is what cityTileModel shows as out of range instead of a number of km.
    if (!_strikeProvinceValid(state, *fromProvince) || !_strikeProvinceValid(state, province))
      return std::numeric_limits<double>::infinity();
    return state.atlasRef().distanceKm(static_cast<int>(*fromProvince), province);
  }
  return controller.sim().strikes().distanceFrom(state.player, province);
}

QColor strikeDefenseColor(double share) {
  // The bounds are strict: 0.5 is still amber and 0.25 still green.
  return argb(share > 0.5 ? Kit::red : share > 0.25 ? Kit::amber : Kit::green);
}

CityTileModel cityTileModel(const GameController& controller, const StrikeAim& aim, double km) {
  const GameState& state = controller.state();
  const ProvinceState& province = state.provinces.at(static_cast<std::size_t>(aim.province));
  CityTileModel tile;
  tile.aim = aim;
  tile.title = aim.capital ? aim.name + QStringLiteral("  العاصمة") : aim.name;
  // The people counted here are the whole province's, not aim.population, which for a city is the
  // city's own.
  tile.provinceLine = QStringLiteral("إقليم ") + _strikeAr(_strikeProvinceDef(state, aim.province).nameAr) +
                      QStringLiteral(" · ") + Fmt::people(province.population) + QStringLiteral(" نسمة · ") +
                      counted(static_cast<long long>(province.buildings.size()), nouns::facility);
  tile.tags.push_back(
      {std::isfinite(km) ? Fmt::count(km) + QStringLiteral(" كم") : QStringLiteral("خارج المدى"),
       argb(Kit::sky)});
  // share is a fraction: 0.3 reads as 30% and gives an amber tag.
  const auto [word, share] = controller.sim().strikes().defenseLevel(static_cast<int>(aim.province));
  tile.tags.push_back({_strikeAr(word) + QStringLiteral(" · يعترض نحو ") +
                           QString::number(std::lround(share * 100)) + QStringLiteral("%"),
                       strikeDefenseColor(share)});
  if (province.occupier >= 0) tile.tags.push_back({QStringLiteral("أرض محتلة"), argb(Kit::violet)});
  return tile;
}

std::optional<QString> strikeMapRefusal(const GameState& state, int province) {
  // An unknown province gets holder -1 and so the same refusal as one that nobody holds.
  const int holder = _strikeProvinceValid(state, province)
                         ? state.provinces[static_cast<std::size_t>(province)].controller()
                         : -1;
  if (holder < 0 || !state.atWar(state.player, holder))
    return QStringLiteral("هذا الإقليم ليس تابعاً لدولة في حرب معك");
  return std::nullopt;
}

StrikeAim strikeAimAt(const GameController& controller, int province) {
  const GameState& state = controller.state();
  if (_strikeProvinceValid(state, province)) {
    const int holder = state.provinces[static_cast<std::size_t>(province)].controller();
    // The list's order settles a province with several cities: the capital wins, else the larger,
    // so 800,000 beats 300,000.
    for (const StrikeAim& aim : strikeAimsOf(controller, holder))
      if (aim.province == province) return aim;
  }
  // For an invalid id the name stays empty, and the id is passed on unchanged.
  return {.province = province,
          .name = _strikeProvinceValid(state, province)
                      ? QStringLiteral("إقليم ") + _strikeAr(_strikeProvinceDef(state, province).nameAr)
                      : QString(),
          .capital = false,
          .population = 0};
}

}  // namespace dravik
