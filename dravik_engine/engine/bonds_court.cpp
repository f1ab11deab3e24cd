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

std::optional<std::string> BondSystem::issue([[maybe_unused]] int country, [[maybe_unused]] int days,
                                             [[maybe_unused]] double total, [[maybe_unused]] double coupon) {
  // not yet: issue government bonds
  return notAvailableYet();
}

std::optional<std::string> BondSystem::buy([[maybe_unused]] int country, [[maybe_unused]] std::int64_t bondId,
                                           [[maybe_unused]] double amount) {
  // not yet: buy bonds of an open issue
  return notAvailableYet();
}

std::optional<std::string> BondSystem::cancel([[maybe_unused]] int country,
                                              [[maybe_unused]] std::int64_t bondId) {
  // not yet: withdraw an issue nobody bought
  return notAvailableYet();
}

std::optional<std::string> CourtSystem::file([[maybe_unused]] int plaintiff, [[maybe_unused]] int defendant,
                                             [[maybe_unused]] std::string_view kind) {
  // not yet: file a case from a grievance
  return notAvailableYet();
}

std::optional<std::string> CourtSystem::vote([[maybe_unused]] int country,
                                             [[maybe_unused]] std::int64_t caseId,
                                             [[maybe_unused]] bool guilty) {
  // not yet: a player's vote on an open case
  return notAvailableYet();
}

}  // namespace dravik
