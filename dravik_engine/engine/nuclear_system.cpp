/*
 * Turns council votes on nuclear permits into state changes and notices, scores how a computer
 * member votes on a permit, wipes a country's nuclear holdings, and formats head counts as Arabic
 * text. The formatter is static and needs no game; the rest work on the state reached through the
 * stored Sim reference. A granted permit is a flag on the country, which cancelProgram clears
 * again.
 */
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
    // The unit is picked from the unrounded count: 45,600 gives 46 thousand, while 2,340,000 gives
    // 2.3 million.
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
  // Any state but "passed" is reported as a refusal, so call this once the vote is settled. A
  // refusal leaves an existing permit flag as it was.
  if (permit.state == "passed") {
    s.countries[static_cast<std::size_t>(country)].nuclearPermit = true;
    sim_.notify(country, SimNotice(NoticeKind::success, "وافق مجلس الأمن على برنامجنا النووي", {.pause = true}));
  } else {
    sim_.notify(country, SimNotice(NoticeKind::danger, "رفض مجلس الأمن برنامجنا النووي. المضي فيه سيجلب العقوبات",
                                   {.pause = true}));
  }
}

int NuclearSystem::aiPermitVote(int member, int country) const {
  const GameState& s = sim_.state;
  if (member == country) return 1;
  if (country < 0 || country >= s.n()) return 0;
  // With reputation 50, relation 30 scores 0.3, a yes. If the country is at war that drops to
  // -0.1, a no; an alliance lifts it to 0.2, a yes again.
  double score = s.relation(member, country) / 100 +
                 (s.countries[static_cast<std::size_t>(country)].reputation - 50) / 100;
  if (s.atWarAny(country)) score -= 0.4;
  if (s.allied(member, country)) score += 0.3;
  if (score > 0.15) return 1;
  return score >= -0.05 ? 0 : -1;
}

void NuclearSystem::cancelProgram(int country) {
  GameState& s = sim_.state;
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  // Read before the fields are cleared. A country with only a permit loses it silently, without
  // news or notice.
  const bool had = c.nuclearProgress > 0 || c.warheads > 0;
  c.nuclearProgress = 0;
  c.warheads = 0;
  c.nuclearPermit = false;
  c.nuclearIllegal = false;
  if (!had) return;
  s.addNews(NewsItem(s.day, NewsKind::military, "إدارة اللعبة تلغي البرنامج النووي لـ" + s.nameOf(country),
                     {.countries = {country}, .importance = 2}));
  sim_.notify(country, SimNotice(NoticeKind::danger,
                                 "رفعت إدارة اللعبة عقوبات النووي عنا وألغت برنامجنا النووي ورؤوسه",
                                 {.alert = true, .topic = "council"}));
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
