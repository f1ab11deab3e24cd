#include "engine/bonds_court.h"

#include "engine/unfinished.h"

namespace dravik {

BondSystem::BondSystem(Sim& sim) : sim_(sim) {}

void BondSystem::daily() {
  // not yet: pay coupons, repay bonds at maturity and punish defaulting issuers
}

CourtSystem::CourtSystem(Sim& sim) : sim_(sim) {}

void CourtSystem::daily() {
  // not yet: close the votes of open cases and hand down verdicts
}

void CourtSystem::grievance([[maybe_unused]] int victim, [[maybe_unused]] int offender,
                            [[maybe_unused]] std::string_view kind, [[maybe_unused]] std::string_view text) {
  // not yet: keep the grievance text the victim may later bring before the court
}

std::optional<std::string> CourtSystem::cancel([[maybe_unused]] int country,
                                               [[maybe_unused]] std::int64_t caseId) {
  // not yet: withdraw an open case
  return notAvailableYet();
}

}  // namespace dravik
