#pragma once
// Council worlds on the fixture atlas: single player with Arvand and Baltora
// permanent, Kestria elected and Baltora the player; or an online round of ten
// real minutes a game day (one real day = 144 game days) whose every country
// is human. Day 100, so Arvand presides offline. And a hall of many countries
// for the members' count and the seat elections.

#include <optional>
#include <string>
#include <vector>

#include "engine/council/council_system.h"
#include "support/command_test_util.h"
#include "support/scenario_test_util.h"

namespace dravik::test {

struct CouncilWorld : CommandWorld {
  explicit CouncilWorld(bool online = false) {
    namespace fc = fixture::country;
    GameState& s = sim.state;
    s.day = 100;
    for (CountryState& c : s.countries) c.gdp = 1000;
    if (online) {
      s.settings.online = true;
      s.settings.minutesPerDay = 10;
      s.humans = {fc::arvand, fc::baltora, fc::kestria, fc::sundar, fc::mirel};
    } else {
      s.player = fc::baltora;
      s.council.permanent = {fc::arvand, fc::baltora};
      s.council.elected.insertOrAssign(fc::kestria, 900);
    }
  }

  CouncilSystem& council() { return sim.council(); }
  std::vector<Resolution>& resolutions() { return sim.state.council.resolutions; }

  /// Appends a resolution record as it stands, bypassing filing.
  Resolution& add(ResolutionType type, int target, std::string state = "passed",
                  std::optional<std::int64_t> until = 300, std::vector<std::string> measures = {}) {
    Resolution r;
    r.id = sim.state.newId();
    r.type = type;
    r.target = target;
    r.proposer = target;
    r.day = sim.state.day;
    r.state = std::move(state);
    r.until = until;
    r.measures = std::move(measures);
    resolutions().push_back(std::move(r));
    return resolutions().back();
  }

  War& war(int attacker, int defender, bool justified = false) {
    startWar(sim.state.newId(), attacker, defender);
    sim.state.wars.back().justified = justified;
    return sim.state.wars.back();
  }

  std::vector<std::string> noticesTo(int country) const {
    std::vector<std::string> out;
    for (const SimNotice& n : sim.notices)
      if (n.country == country) out.push_back(n.text);
    return out;
  }

  const std::string& lastNews() const { return sim.state.news.front().titleAr; }
};

/// The fixture's five countries followed by copies without land, one country
/// per continent given (the fixture's own continents are replaced too);
/// relations 0, GDP 1, reputation 0. Single player, Baltora the player, day 100.
struct CouncilHall {
  explicit CouncilHall(const std::vector<std::string>& continents) : sim(state(continents), nullptr) {
    sim.state.day = 100;
    sim.state.player = fixture::country::baltora;
    for (CountryState& c : sim.state.countries) {
      c.gdp = 1;
      c.reputation = 0;
    }
  }

  static GameState state(const std::vector<std::string>& continents) {
    std::vector<CountryDef> defs = fixtureAtlas().countries;
    for (std::size_t i = 0; i < continents.size(); ++i) {
      if (i >= defs.size()) {
        CountryDef& extra = defs.emplace_back(defs.front());
        extra.id = "X" + std::to_string(10 + i);
        extra.nameAr = "دولة " + std::to_string(i);
        extra.provinces.clear();
      }
      defs[i].index = static_cast<int>(i);
      defs[i].continent = continents[i];
    }
    std::shared_ptr<const WorldAtlas> atlas = fixtureAtlasWith(defs);
    std::vector<CountryState> countries;
    for (std::size_t i = 0; i < atlas->countries.size(); ++i) countries.emplace_back(static_cast<int>(i));
    std::vector<ProvinceState> provinces;
    for (const ProvinceDef& p : atlas->provinces)
      provinces.emplace_back(p.index, p.country ? atlas->indexOf(*p.country).value_or(-1) : -1,
                             static_cast<double>(p.pop));
    CountryMatrix relations(countries.size() * countries.size(), 0.0f);
    return GameState(atlas, std::move(countries), Difficulty::normal, 0, std::move(provinces),
                     std::move(relations), "world2026", 42);
  }

  Sim sim;

  CountryState& country(int i) { return sim.state.countries[static_cast<std::size_t>(i)]; }
  CouncilSystem& council() { return sim.council(); }
  std::vector<Resolution>& resolutions() { return sim.state.council.resolutions; }

  /// A pending motion filed today by the proposer against the target.
  Resolution& motion(ResolutionType type, int target, int proposer) {
    Resolution r{
        .id = sim.state.newId(), .type = type, .target = target, .proposer = proposer, .day = sim.state.day};
    resolutions().push_back(std::move(r));
    return resolutions().back();
  }
};

}  // namespace dravik::test
