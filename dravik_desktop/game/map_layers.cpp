/*
 * Turns the controller's game into the values and functions a map is painted from. buildLayer()
 * fixes the player, mode, bloc colours and economy scale in one shared Captured, and most of the
 * functions it hands out go back through that object to the present state of the provinces and
 * countries. Mode, selection, strait labels and version stay as they were when built, so a change
 * in them shows only in a newly built layer. When the controller is gone or its world uses another
 * atlas, the functions that read the state give neutral answers.
 */
#include "game/map_layers.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "core/theme/color_mix.h"
#include "game/game_controller.h"
#include "ui/palette.h"

#include "data/world_atlas.h"
#include "model/game_state.h"

namespace dravik {
namespace {

constexpr unsigned int kScar = 0xFF8C8B86;
constexpr unsigned int kLayerGold = 0xFFF5B83D;
constexpr unsigned int kHiddenOrUnaligned = 0xFF3B4352;
constexpr unsigned int kWarZone = 0xFFB91C1C;
constexpr unsigned int kAlly = 0xFF2563EB;

QColor _neutral(bool medieval) {
  return argb(medieval ? 0xFFB8A57E : 0xFF5B6472);
}

// The owner's output per head spread over the province's people and land.
double _measure(const GameState& s, const ProvinceState& p) {
  // Indexes by owner without a check, so callers must first rule out provinces with a negative
  // owner.
  const CountryState& owner = s.countries[static_cast<std::size_t>(p.owner)];
  const double area = s.atlasRef().provinces[static_cast<std::size_t>(p.index)].area;
  // An owner with output 1000 and 10 people, and a province of 2 people on area 50, give 1000 / 10
  // * 2 / 50 = 4. Both divisors are held at 1 or more, so an empty country or a tiny area cannot
  // divide by zero.
  return owner.gdp / std::max(owner.population, 1.0) * p.population / std::max(area, 1.0);
}

// Values shared by the layer's functions, fixed when the layer is built.
struct Captured {
  QPointer<GameController> controller;
  // Holding the atlas keeps its address from being reused, so the pointer comparison in state()
  // cannot mistake a new atlas for this one.
  std::shared_ptr<const WorldAtlas> atlas;
  int player = -1;
  MapMode mode = MapMode::political;
  bool medieval = false;
  bool online = false;
  std::unordered_map<int, QColor> blocColours;
  double economyMax = 1;

  const GameState* state() const {
    // A replaced online world keeps the controller but may change the atlas; read only a matching one.
    if (!controller) return nullptr;
    const GameState& s = controller->state();
    return s.atlas == atlas ? &s : nullptr;
  }

  QColor political(int country) const {
    // A negative controller, meaning nobody holds the province, ends here as well.
    if (country < 0 || country >= static_cast<int>(atlas->countries.size())) return _neutral(medieval);
    if (country == player) return argb(kLayerGold);
    return GamePalette::country(atlas->countries[static_cast<std::size_t>(country)]);
  }

  // Applies to online games only: a country that another player runs, never the viewer's own.
  bool hidden(const GameState& s, int country) const {
    return online && country != player && s.isPlayer(country);
  }

  QColor fill(int province) const {
    const GameState* s = state();
    if (!s || province < 0 || province >= static_cast<int>(s->provinces.size())) return _neutral(medieval);
    const ProvinceState& p = s->provinces[static_cast<std::size_t>(province)];
    // Tested before the mode, so a scarred province looks the same in every layer.
    if (p.nuclearScar) return argb(kScar);
    const int c = p.controller();
    const QColor n = _neutral(medieval);
    switch (mode) {
      case MapMode::political:
        return political(c);
      case MapMode::diplomacy:
        if (c < 0) return n;
        if (c == player) return argb(kLayerGold);
        // War is tested before alliance, so a country that is both shows as a war zone.
        if (s->atWar(player, c)) return argb(kWarZone);
        if (s->allied(player, c)) return argb(kAlly);
        return GamePalette::relation(s->relation(player, c));
      case MapMode::alliances: {
        if (c < 0) return n;
        auto it = blocColours.find(c);
        // Countries in no bloc share this colour with the hidden ones of the economy mode.
        return it != blocColours.end() ? it->second : argb(kHiddenOrUnaligned);
      }
      case MapMode::terrain:
        return terrainColour(atlas->provinces[static_cast<std::size_t>(province)].terrain);
      case MapMode::resources:
        return mixColor(political(c), argb(0xFF111827), 0.62);
      case MapMode::economy:
        // Economy and unrest go by the owner, not the controller, so an occupied province keeps
        // its owner's figures.
        if (p.owner < 0) return n;
        if (hidden(*s, p.owner)) return argb(kHiddenOrUnaligned);
        // The fourth root spreads out the low end: a province at 1/16 of the top lands at 0.5, not
        // 0.06. Values above the top are cut to 1.
        return GamePalette::prosperity(std::pow(std::min(_measure(*s, p) / economyMax, 1.0), 0.25));
      case MapMode::unrest: {
        if (p.owner < 0) return n;
        const double stability = s->countries[static_cast<std::size_t>(p.owner)].stability;
        // Local unrest weighs 60 % and the owner's instability 40 %: unrest 50 with stability 60
        // gives 0.30 + 0.16 = 0.46.
        return GamePalette::heat(std::clamp(p.unrest / 100 * 0.6 + (1 - stability / 100) * 0.4, 0.0, 1.0));
      }
      case MapMode::military:
        return mixColor(political(c), argb(0xFF0B1220), 0.45);
    }
    return n;
  }
};

// Military and comprehensive blocs first, opaque; then any bloc at three quarters.
std::unordered_map<int, QColor> _blocColours(const GameState& s) {
  // try_emplace keeps the first colour a country gets, so the order of the passes, and of the
  // blocs within each, decides for members of several. The second pass meets the military and
  // comprehensive blocs again but cannot replace their members' opaque colours.
  std::unordered_map<int, QColor> out;
  for (const Bloc& bloc : s.blocs) {
    if (bloc.kind != "military" && bloc.kind != "comprehensive") continue;
    for (std::int64_t m : bloc.members)
      out.try_emplace(static_cast<int>(m), argb(static_cast<unsigned int>(bloc.color)));
  }
  for (const Bloc& bloc : s.blocs) {
    QColor colour = argb(static_cast<unsigned int>(bloc.color));
    colour.setAlphaF(0.75f);
    for (std::int64_t m : bloc.members) out.try_emplace(static_cast<int>(m), colour);
  }
  return out;
}

}  // namespace

// Takes the measures by value because nth_element reorders them.
double economyScaleTop(std::vector<double> measures) {
  if (measures.empty()) return 1;
  // Nearest rank: the smallest value at or above 95 % of the provinces.
  const std::size_t rank = (measures.size() * 95 + 99) / 100;
  // Ranks count from 1 and positions from 0: 200 measures give rank 190, at position 189, and 10
  // measures give rank 10, the largest.
  const auto top = measures.begin() + static_cast<std::ptrdiff_t>(std::max<std::size_t>(rank, 1) - 1);
  std::nth_element(measures.begin(), top, measures.end());
  return std::max(*top, 1.0);
}

QColor terrainColour(Terrain terrain) {
  switch (terrain) {
    case Terrain::plains:
      return argb(0xFF5E7F45);
    case Terrain::desert:
      return argb(0xFFB99560);
    case Terrain::mountains:
      return argb(0xFF7D705E);
    case Terrain::hills:
      return argb(0xFF8D8458);
    case Terrain::forest:
      return argb(0xFF365F35);
    case Terrain::jungle:
      return argb(0xFF285E3A);
    case Terrain::tundra:
      return argb(0xFF9AA8AC);
    case Terrain::wetlands:
      return argb(0xFF4F7E6D);
    case Terrain::urban:
      return argb(0xFF75757E);
  }
  return argb(0xFF5E7F45);
}

MapLayerData buildLayer(GameController& controller) {
  const GameState& s = controller.state();
  // The functions below share ownership of this object, so it lives as long as any copy of them.
  auto shared = std::make_shared<Captured>();
  Captured& c = *shared;
  c.controller = &controller;
  c.atlas = s.atlas;
  c.player = s.player;
  c.mode = controller.selection().mode();
  c.medieval = s.medieval();
  c.online = s.settings.online;
  c.blocColours = _blocColours(s);
  if (c.mode == MapMode::economy) {
    std::vector<double> measures;
    measures.reserve(s.provinces.size());
    for (const ProvinceState& p : s.provinces) {
      // Hidden owners are left out as in fill(), so their output does not shift the scale that the
      // others are coloured by.
      if (p.owner >= 0 && !c.hidden(s, p.owner)) measures.push_back(_measure(s, p));
    }
    c.economyMax = economyScaleTop(std::move(measures));
  }

  std::vector<StraitLabel> straits;
  for (const StraitDef& strait : s.atlasRef().straits) {
    // A strait listed in the state's straits is labelled red, any other a translucent blue.
    straits.push_back({QPointF(strait.x, strait.y), QString::fromStdString(strait.nameAr),
                       argb(s.straits.contains(strait.id) ? 0xFFEF4444 : 0xCC7DD3FC)});
  }

  MapLayerData layer;
  layer.version = controller.map().version();
  layer.fill = [shared](int province) { return shared->fill(province); };
  // Answers -1 for an index out of range as well as for a world it can no longer read.
  layer.controller = [shared](int province) {
    const GameState* st = shared->state();
    if (!st || province < 0 || province >= static_cast<int>(st->provinces.size())) return -1;
    return st->provinces[static_cast<std::size_t>(province)].controller();
  };
  layer.hatch = [shared](int province) {
    const GameState* st = shared->state();
    if (!st || province < 0 || province >= static_cast<int>(st->provinces.size())) return false;
    const ProvinceState& p = st->provinces[static_cast<std::size_t>(province)];
    // Hatches land under occupation and land without an owner.
    return p.occupier >= 0 || p.owner < 0;
  };
  layer.selectedProvince = controller.selection().selectedProvince();
  layer.selectedCountry = controller.selection().selectedCountry();
  layer.labelFilter = [shared](int country) {
    const GameState* st = shared->state();
    // Countries no longer alive lose their label at the next call, without a new layer.
    return st && country >= 0 && country < st->n() && st->countries[static_cast<std::size_t>(country)].alive;
  };
  layer.labelColour = [player = c.player](int country) {
    return argb(country == player ? 0xFFFFF3C4 : 0xE6F8FAFC);
  };
  layer.straitLabels = std::move(straits);
  return layer;
}

}  // namespace dravik
