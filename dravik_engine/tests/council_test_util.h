#pragma once
// Council worlds on the fixture atlas: single player with Arvand and Baltora
// permanent, Kestria elected and Baltora the player; or an online round of ten
// real minutes a game day (one real day = 144 game days) whose every country
// is human. Day 100, so Arvand presides offline.

#include <optional>
#include <string>
#include <vector>

#include "command_test_util.h"
#include "engine/council_system.h"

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

}  // namespace dravik::test
