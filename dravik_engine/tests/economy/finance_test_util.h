#pragma once
// A world on the fixture atlas for the World Bank and the land market: no
// deposits, buildings or GDP anywhere, so every province is worth the least a
// province is worth (2000), and stability 100, so a first loan costs the
// bank's lowest rate. Arvand is the player; the others are computer countries.

#include <numeric>
#include <string>
#include <vector>

#include "data/world_atlas.h"
#include "engine/economy/bank_system.h"
#include "engine/economy/land_system.h"
#include "support/command_test_util.h"

namespace dravik::test {

struct FinanceWorld : CommandWorld {
  FinanceWorld() {
    GameState& s = sim.state;
    for (ProvinceState& p : s.provinces) {
      p.deposits.clear();
      p.buildings.clear();
    }
    for (CountryState& c : s.countries) {
      c.gdp = 0;
      c.stability = 100;
    }
    sim.index.rebuild();
  }

  GameState& state() { return sim.state; }
  ProvinceState& province(int p) { return sim.state.provinces[static_cast<std::size_t>(p)]; }
  BankSystem& bank() { return sim.bank(); }
  LandSystem& lands() { return sim.lands(); }

  /// Passed council sanctions with the measures on the country, in force for a long time.
  void sanction(int country, std::vector<std::string> measures) {
    Resolution r;
    r.id = sim.state.newId();
    r.type = ResolutionType::sanctions;
    r.target = country;
    r.state = "passed";
    r.until = sim.state.day + 10'000;
    r.measures = std::move(measures);
    sim.state.council.resolutions.push_back(std::move(r));
  }

  double money() const {
    return std::accumulate(sim.state.countries.begin(), sim.state.countries.end(), 0.0,
                           [](double sum, const CountryState& c) { return sum + c.treasury; });
  }

  std::vector<std::string> noticesTo(int country) const {
    std::vector<std::string> out;
    for (const SimNotice& n : sim.notices)
      if (n.country == country) out.push_back(n.text);
    return out;
  }

  const std::string& placeName(int p) const {
    return sim.atlas().provinces[static_cast<std::size_t>(p)].nameAr;
  }

  /// Lists a sale as it stands, bypassing the checks; ends -1 for a fixed price.
  LandSale& addSale(int p, int seller, double price, std::int64_t ends = -1) {
    LandSale sale;
    sale.id = sim.state.newId();
    sale.province = p;
    sale.seller = seller;
    sale.price = price;
    sale.day = sim.state.day;
    sale.ends = ends;
    sim.state.landSales.push_back(sale);
    return sim.state.landSales.back();
  }

  void runDay(std::int64_t day) {
    sim.state.day = day;
    sim.bank().daily();
    sim.lands().daily();
  }
};

}  // namespace dravik::test
