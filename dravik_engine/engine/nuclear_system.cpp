#include "engine/nuclear_system.h"

#include <cstdio>

#include "engine/sim.h"
#include "engine/unfinished.h"
#include "model/json_util.h"

namespace dravik {

NuclearSystem::NuclearSystem(Sim& sim) : sim_(sim) {}

void NuclearSystem::daily() {
  // not yet: advance nuclear programmes paid from the treasury
}

std::string NuclearSystem::peopleAr(double count) {
  char text[400];  // room for any finite double's digits
  if (count >= 1'000'000) {
    std::snprintf(text, sizeof text, "%.1f مليون", roundTo(count / 1'000'000, 1));
  } else if (count >= 1'000) {
    std::snprintf(text, sizeof text, "%.0f ألف", roundHalfAway(count / 1'000));
  } else {
    std::snprintf(text, sizeof text, "%.0f", roundHalfAway(count));
  }
  return text;
}

void NuclearSystem::onPermitVoted(const Resolution& permit) {
  GameState& s = sim_.state;
  const auto country = static_cast<int>(permit.target);
  if (country < 0 || country >= s.n()) return;
  if (permit.state == "passed") {
    s.countries[static_cast<std::size_t>(country)].nuclearPermit = true;
    sim_.notify(country, SimNotice(NoticeKind::success, "وافق مجلس الأمن على برنامجنا النووي", {.pause = true}));
  } else {
    sim_.notify(country, SimNotice(NoticeKind::danger, "رفض مجلس الأمن برنامجنا النووي. المضي فيه سيجلب العقوبات",
                                   {.pause = true}));
  }
}

std::optional<std::string> NuclearSystem::requestPermit([[maybe_unused]] int country) {
  // not yet: ask the council for a nuclear permit
  return notAvailableYet();
}

std::optional<std::string> NuclearSystem::startProgram([[maybe_unused]] int country) {
  // not yet: start the nuclear programme
  return notAvailableYet();
}

std::optional<std::string> NuclearSystem::strike([[maybe_unused]] int country,
                                                 [[maybe_unused]] int province) {
  // not yet: a nuclear strike
  return notAvailableYet();
}

}  // namespace dravik
