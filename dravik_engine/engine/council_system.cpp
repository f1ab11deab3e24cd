#include "engine/council_system.h"

#include <algorithm>

#include "engine/sim.h"
#include "engine/unfinished.h"

namespace dravik {

namespace {

// A sanctions resolution on the country that has passed and whose last day
// (0 when it has none) is today or later.
bool sanctionsInForce(const Resolution& r, int country, std::int64_t today) {
  return r.type == ResolutionType::sanctions && r.target == country && r.state == "passed" &&
         r.until.value_or(0) >= today;
}

bool listsMeasure(const Resolution& r, std::string_view measure) {
  return std::find(r.measures.begin(), r.measures.end(), measure) != r.measures.end();
}

}  // namespace

CouncilSystem::CouncilSystem(Sim& sim) : sim_(sim) {}

void CouncilSystem::daily() {
  // not yet: online judging; offline elections, votes, expiry and ceasefire motions
}

std::optional<std::string> CouncilSystem::announce([[maybe_unused]] int country,
                                                   [[maybe_unused]] std::string_view text) {
  // not yet: a statement to the council
  return notAvailableYet();
}

std::optional<std::string> CouncilSystem::ballot([[maybe_unused]] int country, [[maybe_unused]] int candidate,
                                                 [[maybe_unused]] std::string_view seat) {
  // not yet: the refusal that council seats are not won by ballot
  return notAvailableYet();
}

std::optional<std::string> CouncilSystem::campaign([[maybe_unused]] int country) {
  // not yet: campaign for a council seat
  return notAvailableYet();
}

std::optional<std::string> CouncilSystem::dealWarning(
    [[maybe_unused]] int country, [[maybe_unused]] int partner,
    [[maybe_unused]] const std::vector<std::string>& measures) const {
  // not yet: online: warn before dealing with a sanctioned partner
  return std::nullopt;
}

std::optional<std::string> CouncilSystem::dismissViolation([[maybe_unused]] int country,
                                                           [[maybe_unused]] std::int64_t violation) {
  // not yet: dismiss a recorded violation
  return notAvailableYet();
}

void CouncilSystem::fileComplaint([[maybe_unused]] int lender, [[maybe_unused]] int debtor,
                                  [[maybe_unused]] std::int64_t loanId,
                                  [[maybe_unused]] std::string_view remedy) {
  // not yet: file the pending debt-recovery resolution, with news and notices to the members
}

Resolution& CouncilSystem::impose([[maybe_unused]] int country, [[maybe_unused]] ResolutionType type,
                                  [[maybe_unused]] const std::vector<std::string>& measures,
                                  [[maybe_unused]] int days, [[maybe_unused]] bool fixedTerm) {
  // not yet: pass the resolution at once without a vote, enact and announce it
  unfinishedRecord("CouncilSystem::impose");
}

Resolution* CouncilSystem::measureBy(int country, std::string_view measure) {
  if (country < 0) return nullptr;
  for (Resolution& r : sim_.state.council.resolutions)
    if (sanctionsInForce(r, country, sim_.state.day) && listsMeasure(r, measure)) return &r;
  return nullptr;
}

bool CouncilSystem::measureOn(int country, std::string_view measure) const {
  if (country < 0) return false;
  const std::vector<Resolution>& all = sim_.state.council.resolutions;
  return std::any_of(all.begin(), all.end(), [&](const Resolution& r) {
    return sanctionsInForce(r, country, sim_.state.day) && listsMeasure(r, measure);
  });
}

bool CouncilSystem::underArmsEmbargo(int country) const {
  if (country < 0) return false;
  const GameState& state = sim_.state;
  const std::vector<Resolution>& all = state.council.resolutions;
  return measureOn(country, "arms") || std::any_of(all.begin(), all.end(), [&](const Resolution& r) {
           return r.type == ResolutionType::armsEmbargo && r.target == country && r.state == "passed" &&
                  r.until.value_or(0) >= state.day;
         });
}

bool CouncilSystem::ownerTruceActive() const {
  const GameState& state = sim_.state;
  const double* from = state.stats.get("otFrom");
  const double* until = state.stats.get("otUntil");
  const auto today = static_cast<double>(state.day);
  return from && until && *from <= today && today <= *until;
}

std::optional<std::string> CouncilSystem::propose([[maybe_unused]] int country,
                                                  [[maybe_unused]] ResolutionType type,
                                                  [[maybe_unused]] int target,
                                                  [[maybe_unused]] std::optional<std::int64_t> war,
                                                  [[maybe_unused]] const std::vector<std::string>& measures,
                                                  [[maybe_unused]] double amount,
                                                  [[maybe_unused]] std::optional<std::int64_t> ref,
                                                  [[maybe_unused]] std::optional<std::int64_t> violation) {
  // not yet: append the resolution, passed at once when it carries
  return notAvailableYet();
}

double CouncilSystem::sanctionPressure(int country) const {
  const GameState& state = sim_.state;
  double pressure = 0;
  const std::vector<std::int64_t>* by = state.sanctions.get(country);
  if (by && !by->empty()) {
    double world = 0;
    double sanctioners = 0;
    for (const CountryState& c : state.countries) {
      if (!c.alive) continue;
      world += c.gdp;
      if (std::find(by->begin(), by->end(), c.index) != by->end()) sanctioners += c.gdp;
    }
    if (world > 0) pressure = 0.8 * sanctioners / world;
  }
  if (measureOn(country, "trade")) {
    pressure += 0.5;
  } else {
    const std::vector<Resolution>& all = state.council.resolutions;
    if (std::any_of(all.begin(), all.end(), [&](const Resolution& r) {
          return sanctionsInForce(r, country, state.day) && r.measures.empty();
        }))
      pressure += 0.3;
  }
  return std::clamp(pressure, 0.0, 0.7);
}

void CouncilSystem::violate([[maybe_unused]] int violator, [[maybe_unused]] int target,
                            [[maybe_unused]] std::string_view measure,
                            [[maybe_unused]] std::string_view text) {
  // not yet: record the violation, cost reputation, and online punish with the same measure
}

void CouncilSystem::vote([[maybe_unused]] int country, [[maybe_unused]] Resolution& resolution,
                         [[maybe_unused]] int vote) {
  // not yet: record an allowed vote on a pending resolution and settle it when it can
}

}  // namespace dravik
