/*
 * Draws up the map sites worth season points and credits their holders day by day. The list joins
 * straits, fixed capitals and the richest mines; the non-const points() stores it in sites_ on
 * first use, while the const one returns a fresh draw if nothing is stored yet. holder reads the
 * current state on each call, so the sites stay fixed while their holders change. daily combines
 * the two and adds to the season records.
 */
#include "engine/season/strategic_points.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/season/season_scoring.h"
#include "engine/season/season_system.h"

namespace dravik {

namespace {

constexpr const char* kHistoricCapitals[] = {"ITA", "EGY", "IRQ", "SYR", "GRC", "IRN",
                                             "CHN", "TUR", "MEX", "PER", "IND", "ESP"};
constexpr std::size_t kMines = 12;
using seasonScoring::kCapitalPoints;
using seasonScoring::kMinePoints;
using seasonScoring::kStraitPoints;

}  // namespace

StrategicPoints::StrategicPoints(Sim& sim) : sim_(sim) {}

const std::vector<StrategicPoint>& StrategicPoints::points() {
  // Mines are ranked by the deposits at this moment, so the first call settles which provinces
  // count for as long as sites_ is kept.
  if (!sites_) sites_ = _drawn();
  return *sites_;
}

std::vector<StrategicPoint> StrategicPoints::points() const {
  return sites_ ? *sites_ : _drawn();
}

std::vector<StrategicPoint> StrategicPoints::_drawn() const {
  const WorldAtlas& atlas = sim_.atlas();
  const GameState& s = sim_.state;
  std::vector<StrategicPoint> sites;
  for (const StraitDef& strait : atlas.straits) {
    // front() below needs at least one province.
    if (strait.provinces.empty()) continue;
    sites.push_back(
        {StrategicKind::strait, strait.nameAr, strait.provinces.front(), strait.id, kStraitPoints});
  }
  const auto provinceName = [&](int p) -> std::string {
    if (p < 0 || p >= static_cast<int>(atlas.provinces.size())) return "";
    return atlas.provinces[static_cast<std::size_t>(p)].nameAr;
  };
  for (const char* id : kHistoricCapitals) {
    auto country = atlas.indexOf(std::string_view(id));
    // An id the atlas lacks is skipped, so there may be fewer capitals than ids.
    if (!country) continue;
    const int capital = atlas.countries[static_cast<std::size_t>(*country)].capitalProvince;
    sites.push_back({StrategicKind::capital, provinceName(capital), capital, std::nullopt, kCapitalPoints});
  }
  std::vector<std::pair<std::int64_t, int>> mines;  // (deposit sum, province)
  for (const ProvinceState& p : s.provinces) {
    const std::int64_t sum = p.deposits.valueOr("rare_earths", 0) + p.deposits.valueOr("uranium", 0);
    if (sum > 0) mines.emplace_back(sum, p.index);
  }
  // Equal sums keep province order.
  std::stable_sort(mines.begin(), mines.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  // Applied after sorting, so the richest 12 remain; with fewer deposits all are kept. Sums of 5,
  // 9 and 5 rank as the 9, then the two fives in province order.
  if (mines.size() > kMines) mines.resize(kMines);
  for (const auto& [sum, p] : mines)
    sites.push_back({StrategicKind::mine, provinceName(p), p, std::nullopt, kMinePoints});
  return sites;
}

int StrategicPoints::holder(const StrategicPoint& site) const {
  const GameState& s = sim_.state;
  // A strait's holder comes from its own entry in the state, not from who controls its province;
  // without an entry it is -1, nobody.
  if (site.kind == StrategicKind::strait)
    return static_cast<int>(s.straits.valueOr(site.strait.value_or(""), -1));
  if (site.province < 0 || site.province >= static_cast<int>(s.provinces.size())) return -1;
  return s.provinces[static_cast<std::size_t>(site.province)].controller();
}

std::vector<StrategicPoint> StrategicPoints::heldBy(int country) {
  return _heldAmong(points(), country);
}

std::vector<StrategicPoint> StrategicPoints::heldBy(int country) const {
  return _heldAmong(points(), country);
}

std::vector<StrategicPoint> StrategicPoints::_heldAmong(const std::vector<StrategicPoint>& sites,
                                                        int country) const {
  std::vector<StrategicPoint> out;
  for (const StrategicPoint& site : sites)
    if (holder(site) == country) out.push_back(site);
  return out;
}

void StrategicPoints::daily() {
  GameState& s = sim_.state;
  if (!s.settings.online) return;
  // A site's points are for one real day and are spread over the game days in it: 24 points at 12
  // game days give 2 per call. This counts on one call per game day.
  const int realDay = sim_.season()._realDays(24);
  for (const StrategicPoint& site : points()) {
    const int who = holder(site);
    if (who < 0) continue;
    // A holder without a season record earns nothing.
    if (SeasonRecord* record = s.seasonRecords.get(who)) record->sitePoints += site.points / realDay;
  }
}

}  // namespace dravik
