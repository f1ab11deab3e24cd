#include "engine/council_system.h"

#include "engine/unfinished.h"

namespace dravik {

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

Resolution* CouncilSystem::measureBy([[maybe_unused]] int country,
                                     [[maybe_unused]] std::string_view measure) {
  // not yet: the passed, unexpired sanctions resolution on the country listing the measure
  return nullptr;
}

bool CouncilSystem::measureOn([[maybe_unused]] int country, [[maybe_unused]] std::string_view measure) const {
  // not yet: true under a passed, unexpired sanctions resolution listing the measure
  return false;
}

bool CouncilSystem::ownerTruceActive() const {
  // not yet: true while otFrom <= today <= otUntil in the statistics
  return false;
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

double CouncilSystem::sanctionPressure([[maybe_unused]] int country) const {
  // not yet: 0..0.7 from the sanctioners' share of world GDP and the council's measures
  return 0;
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
