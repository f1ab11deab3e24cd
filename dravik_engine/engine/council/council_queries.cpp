// The council's records as the rest of the engine asks about them: the
// presidency, real time, resolutions in force, truces and sanction measures.

#include <algorithm>

#include "engine/core/sim.h"
#include "engine/council/council_system.h"
#include "engine/season/real_time.h"

namespace dravik {

namespace {

// president and presidencyLeft must share this length, or the days left would not match the change
// of president.
constexpr std::int64_t kPresidencyDays = 30;

// The last day still counts. A passed resolution with no end day is read as ending on day 0.
bool inForceOn(const Resolution& r, std::int64_t today) {
  return r.state == "passed" && r.until.value_or(0) >= today;
}

// The first sanctions resolution in force on the country that lists the measure.
template <class Resolutions>
auto firstMeasure(Resolutions& all, int country, std::string_view measure, std::int64_t today)
    -> decltype(&all[0]) {
  // Resolutions can carry a negative target, so without this test a negative country would match
  // them.
  if (country < 0) return nullptr;
  for (auto& r : all)
    if (r.type == ResolutionType::sanctions && r.target == country && inForceOn(r, today) &&
        std::find(r.measures.begin(), r.measures.end(), measure) != r.measures.end())
      return &r;
  return nullptr;
}

}  // namespace

CouncilState& CouncilSystem::council() {
  return sim_.state.council;
}

// Reads the round's online setting, not the field of the same name in CouncilState.
bool CouncilSystem::playersOnly() const {
  return sim_.state.settings.online;
}

// Offline the presidency passes through the members in order of country index, thirty days each.
// With members 7, 2 and 5 on day 65, 65 / 30 = 2 and 2 % 3 = 2, which picks 7 from the sorted 2,
// 5, 7. Only a copy is sorted. A change of members can move the presidency before the thirty days
// are up.
std::optional<int> CouncilSystem::president() const {
  const GameState& s = sim_.state;
  if (playersOnly()) return std::nullopt;
  std::vector<std::int64_t> members = s.council.members();
  if (members.empty()) return std::nullopt;
  std::sort(members.begin(), members.end());
  const auto size = static_cast<std::int64_t>(members.size());
  return static_cast<int>(members[static_cast<std::size_t>(s.day / kPresidencyDays % size)]);
}

// The online counterpart of president: the country named in the settings, if it exists and is
// alive.
std::optional<int> CouncilSystem::standingPresident() const {
  const GameState& s = sim_.state;
  const std::int64_t c = s.settings.councilPresident;
  if (!playersOnly() || c < 0 || c >= s.n() || !s.countries[static_cast<std::size_t>(c)].alive)
    return std::nullopt;
  return static_cast<int>(c);
}

// Day 65 gives 25 and day 60, the first of a new term, gives 30, so the result does not reach 0.
int CouncilSystem::presidencyLeft() const {
  return static_cast<int>(kPresidencyDays - sim_.state.day % kPresidencyDays);
}

int CouncilSystem::realDay() const {
  return realtime::realDay(sim_.state.settings);
}

int CouncilSystem::realHours(int hours) const {
  return realtime::realHours(sim_.state.settings, hours);
}

int CouncilSystem::truceDays() const {
  return realtime::truceDays(sim_.state.settings);
}

std::string CouncilSystem::_hours(int days) const {
  return realtime::timeLeftText(sim_.state.settings, days);
}

bool CouncilSystem::_inForce(const Resolution& r) const {
  return inForceOn(r, sim_.state.day);
}

bool CouncilSystem::_active(int country, ResolutionType type) const {
  const std::vector<Resolution>& all = sim_.state.council.resolutions;
  return std::any_of(all.begin(), all.end(), [&](const Resolution& r) {
    return r.type == type && r.target == country && _inForce(r);
  });
}

// An embargo can come from a sanctions resolution listing "arms" or from an armsEmbargo
// resolution; either is enough.
bool CouncilSystem::underArmsEmbargo(int country) const {
  if (country < 0) return false;
  return measureOn(country, "arms") || _active(country, ResolutionType::armsEmbargo);
}

bool CouncilSystem::truceActive() const {
  return sim_.state.council.truceUntil >= sim_.state.day || ownerTruceActive();
}

// The council's own truce answers first, then the owner's. With neither running, the result is the
// council's old end day, so ask truceActive first.
std::int64_t CouncilSystem::truceEndDay() const {
  const GameState& state = sim_.state;
  if (state.council.truceUntil >= state.day || !ownerTruceActive()) return state.council.truceUntil;
  // Both keys exist here, because ownerTruceActive has just returned true.
  return static_cast<std::int64_t>(*state.stats.get("otUntil"));
}

bool CouncilSystem::ownerTruceActive() const {
  const GameState& state = sim_.state;
  const double* from = state.stats.get("otFrom");
  const double* until = state.stats.get("otUntil");
  const auto today = static_cast<double>(state.day);
  // Both end days belong to the window, and a missing key means there is none.
  return from && until && *from <= today && today <= *until;
}

// The pointer leads into the resolutions vector, so it must not be kept past the filing of another
// resolution.
Resolution* CouncilSystem::measureBy(int country, std::string_view measure) {
  return firstMeasure(sim_.state.council.resolutions, country, measure, sim_.state.day);
}

const Resolution* CouncilSystem::measureBy(int country, std::string_view measure) const {
  return firstMeasure(sim_.state.council.resolutions, country, measure, sim_.state.day);
}

bool CouncilSystem::measureOn(int country, std::string_view measure) const {
  return measureBy(country, measure) != nullptr;
}

Resolution* CouncilSystem::_byId(std::optional<std::int64_t> id) {
  if (!id) return nullptr;
  for (Resolution& r : sim_.state.council.resolutions)
    if (r.id == *id) return &r;
  return nullptr;
}

}  // namespace dravik
