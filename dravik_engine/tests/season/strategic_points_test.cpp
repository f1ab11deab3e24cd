// The strategic sites of the world and the points an online round credits to
// their holders' season records each day.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/sim.h"
#include "engine/season/strategic_points.h"
#include "model/json_util.h"
#include "war/military_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;
using K = StrategicKind;

// The fixture atlas with Kestria renamed Italy and Baltora Egypt, two of the historic capitals.
std::shared_ptr<const WorldAtlas> historicAtlas() {
  // Both lists are copied, so the renaming below never touches the shared fixture atlas.
  std::vector<CountryDef> countries = fixtureAtlas().countries;
  std::vector<ProvinceDef> provinces = fixtureAtlas().provinces;
  // A province names its country by id, so the id has to change in both lists; otherwise the
  // provinces would point to a country that no longer exists. Positions stay the same, so
  // c::kestria still indexes the country now called ITA.
  const auto rename = [&](const std::string& from, const std::string& to) {
    for (CountryDef& def : countries)
      if (def.id == from) def.id = to;
    for (ProvinceDef& def : provinces)
      if (def.country == from) def.country = to;
  };
  rename("KES", "ITA");
  rename("BAL", "EGY");
  return fixtureAtlasWith(std::move(countries), std::move(provinces));
}

// A world with hand-picked deposits. The rare earths and uranium ranks add up to 5 for arvCape, 4
// for arvWest and 4 for balDelta. Oil does not count: with its 9, balDelta would come first, and
// sunWest would be a mine site.
struct SitesWorld {
  SitesWorld() : sim(test::worldOn(historicAtlas()), nullptr) {
    province(p::arvCape).deposits = {{"rare_earths", 3}, {"uranium", 2}};
    province(p::arvWest).deposits = {{"rare_earths", 4}};
    province(p::balDelta).deposits = {{"uranium", 4}, {"oil", 9}};
    province(p::sunWest).deposits = {{"oil", 5}};
  }
  // Returns a reference into the live state, so tests can change deposits and occupiers in place.
  ProvinceState& province(int i) { return sim.state.provinces[static_cast<std::size_t>(i)]; }
  int capitalOf(int country) const {
    return sim.atlas().countries[static_cast<std::size_t>(country)].capitalProvince;
  }
  std::string nameOf(int province) const {
    return sim.atlas().provinces[static_cast<std::size_t>(province)].nameAr;
  }
  Sim sim;
};

TEST(StrategicPoints, TheStraitsThenTheHistoricCapitalsThenTheRichestMines) {
  SitesWorld w;
  const std::vector<StrategicPoint> expected{
      {K::strait, "مضيق ميريل", p::balJungle, "mirel_strait", 20},
      {K::strait, "مضيق سوندار", p::sunWest, "sundar_strait", 20},
      {K::capital, w.nameOf(w.capitalOf(c::kestria)), w.capitalOf(c::kestria), std::nullopt, 10},
      {K::capital, w.nameOf(w.capitalOf(c::baltora)), w.capitalOf(c::baltora), std::nullopt, 10},
      // 3 + 2 ranks above 4 alone; equal sums keep province order.
      {K::mine, w.nameOf(p::arvCape), p::arvCape, std::nullopt, 5},
      {K::mine, w.nameOf(p::arvWest), p::arvWest, std::nullopt, 5},
      {K::mine, w.nameOf(p::balDelta), p::balDelta, std::nullopt, 5},
  };
  // The whole list is compared, so the order of the sites and the points of each one are both
  // fixed here.
  EXPECT_EQ(w.sim.strategic().points(), expected);

  // The twelve richest only.
  SitesWorld many;
  // Mirel gets rank 9 and the others tie at 1. Mirel therefore leads, and eleven of the tied
  // provinces, 0 to 10, fill the twelve places in index order.
  for (ProvinceState& province : many.sim.state.provinces)
    province.deposits = {{"uranium", province.index == p::mirel ? 9 : 1}};
  std::vector<int> mines;
  for (const StrategicPoint& site : many.sim.strategic().points())
    if (site.kind == K::mine) mines.push_back(site.province);
  EXPECT_EQ(mines, (std::vector<int>{p::mirel, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(StrategicPoints, OnlineHoldersWithASeasonRecordEarnTheirSitesOverOneRealDay) {
  SitesWorld w;
  GameState& s = w.sim.state;
  s.settings.online = true;
  s.settings.minutesPerDay = 60;  // a real day is 24 game days
  // Kestria is left without a record on purpose, for the case of a holder that earns nothing.
  for (int country : {c::arvand, c::baltora})
    s.seasonRecords.insertOrAssign(country, SeasonRecord{.country = country});
  s.straits.insertOrAssign("mirel_strait", c::arvand);  // Sundar's strait is held by nobody
  // An occupier counts as the holder, so Baltora earns this capital, its own capital and its mine:
  // 10 + 10 + 5.
  w.province(w.capitalOf(c::kestria)).occupier = c::baltora;
  w.province(p::arvWest).occupier = c::kestria;  // a holder without a record earns nothing

  w.sim.strategic().daily();
  // One call credits a 24th of the daily points. Arvand has the strait and arvCape, since arvWest
  // is occupied.
  EXPECT_DOUBLE_EQ(s.seasonRecords.at(c::arvand).sitePoints, (20.0 + 5) / 24);
  EXPECT_DOUBLE_EQ(s.seasonRecords.at(c::baltora).sitePoints, (10.0 + 10 + 5) / 24);
  std::vector<std::string> held;
  for (const StrategicPoint& site : w.sim.strategic().heldBy(c::arvand)) held.push_back(site.name);
  EXPECT_EQ(held, (std::vector<std::string>{"مضيق ميريل", w.nameOf(p::arvCape)}));
  // heldBy does not depend on a season record: Kestria still holds arvWest, though it earns
  // nothing for it.
  EXPECT_EQ(w.sim.strategic().heldBy(c::kestria).size(), 1u);

  // Without minutes per day a real day counts as 2 game days.
  s.settings.minutesPerDay = 0;
  w.sim.strategic().daily();
  // The second credit is added to the first, at half the daily points instead of a 24th.
  EXPECT_DOUBLE_EQ(s.seasonRecords.at(c::arvand).sitePoints, (20.0 + 5) / 24 + (20.0 + 5) / 2);

  // Single player: nothing.
  s.settings.online = false;
  // Comparing the whole saved state shows that the offline call changes nothing at all, not just
  // the points.
  const std::string before = writeJson(s.toJson());
  w.sim.strategic().daily();
  EXPECT_EQ(writeJson(s.toJson()), before);
}

TEST(StrategicPoints, AnAtlasWithoutTheHistoricCountriesHasNoCapitalSites) {
  // The fixture countries keep their own ids here, so none of them matches a historic capital.
  Sim sim(test::worldOn(fixtureAtlasWith(fixtureAtlas().countries)), nullptr);
  for (const StrategicPoint& site : sim.strategic().points()) EXPECT_NE(site.kind, K::capital) << site.name;
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
