#include "engine/council_system.h"

#include "engine/sim.h"

namespace dravik {

CouncilSystem::CouncilSystem(Sim& sim) : sim_(sim) {}

void CouncilSystem::daily() {
  // not yet: online judging; offline elections, votes, expiry and ceasefire motions
}

void CouncilSystem::fileComplaint([[maybe_unused]] int lender, [[maybe_unused]] int debtor,
                                  [[maybe_unused]] std::int64_t loanId,
                                  [[maybe_unused]] std::string_view remedy) {
  // not yet: file the pending debt-recovery resolution, with news and notices to the members
}

}  // namespace dravik
