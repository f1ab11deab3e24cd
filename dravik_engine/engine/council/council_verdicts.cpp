// The rule verdicts of online rounds: a proposal is judged at once on the
// target's record, and sanctions for an unpermitted nuclear programme are
// held for their full term.

#include <algorithm>

#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/council/council_system.h"
#include "engine/season/real_time.h"

namespace dravik {

namespace {

// Decides online motions from the world's records instead of from votes. A pending motion gets a
// verdict drawn from its target's wars, violations, nuclear status and reputation, and the result
// is written back to the resolution, enacted if it passed, and announced. The nuclear hold depends
// on fields set during judging, so it follows them, and it is also applied again by the daily
// step.
constexpr double kCrisisStability = 40;
constexpr double kCrisisApproval = 35;
constexpr double kBadReputation = 20;
constexpr double kBadRelations = -20;
constexpr std::size_t kPermitAttackers = 2;

// Counts active unjustified wars with the country anywhere among the attackers, so joining such a
// war weighs the same as leading it.
int aggressions(const GameState& s, int country) {
  return static_cast<int>(std::count_if(s.wars.begin(), s.wars.end(), [&](const War& w) {
    return w.active && !w.justified &&
           std::find(w.attackers.begin(), w.attackers.end(), country) != w.attackers.end();
  }));
}

}  // namespace

// Decides a pending motion in one call. The caller's reference may be stale afterwards, because
// enacting can move the list; find the resolution again by id.
void CouncilSystem::judge(Resolution& r) {
  // Lifts go to the players' vote.
  if (r.state != "pending" || r.type == ResolutionType::lift) return;
  const GameState& s = sim_.state;
  const CouncilVerdict verdict = _verdict(r);
  r.verdict = verdict.reason;
  Resolution* decided = &r;
  if (verdict.passes) {
    r.state = "passed";
    // On day 100 with realDay() at 24, sanctions run until 124, while a fine runs until 830.
    r.until = s.day + (lasting(r.type) ? realDay() : kResolutionDays);
    // The verdict named the target's unpermitted programme among its reasons.
    const auto t = static_cast<std::size_t>(r.target);
    // The range tests must come before the index: a target of -1 turns into a huge unsigned value
    // in t.
    r.nuclear = lasting(r.type) && r.target >= 0 && r.target < s.n() && s.countries[t].nuclearIllegal;
    // Needs the state, term and nuclear flag set above, and must run before enactment can move r.
    _holdNuclear(r);
    decided = &_enact(r);
  } else {
    r.state = "failed";
  }
  _announce(*decided, " — " + verdict.reason);
}

CouncilVerdict CouncilSystem::_verdict(const Resolution& r) const {
  const GameState& s = sim_.state;
  const auto target = static_cast<int>(r.target);
  const std::string name = s.nameOf(target);
  const std::string clean = "لا مبرر: " + name + " لم تعتدِ ولم تخالف قرارات المجلس";
  // Passes before the target is checked, so a debt claim needs no valid target here.
  if (r.type == ResolutionType::debtRecovery) return {true, "الدين مستحق ولم يُسدَّد"};
  if (target < 0 || target >= s.n()) return {false, clean};
  const CountryState& c = s.countries[static_cast<std::size_t>(target)];
  switch (r.type) {
    case ResolutionType::nuclearPermit:
      return permitVerdict(target);
    case ResolutionType::humanitarian:
      // One sign of crisis is enough: approval of 34 qualifies at peace with high stability, while
      // exactly 35 does not.
      if (s.atWarAny(target) || c.stability < kCrisisStability || c.approval < kCrisisApproval)
        return {true, "شعب " + name + " يحتاج العون"};
      return {false, "لا أزمة إنسانية في " + name};
    case ResolutionType::fine: {
      const std::vector<std::string> guilt = guiltOf(target);
      // Counts kinds of guilt, not offences: three unjustified wars make one reason and earn no
      // fine, but one war plus a very bad reputation makes two.
      if (guilt.size() >= 2) return {true, joinTexts(guilt, "، ")};
      if (guilt.size() == 1) return {false, "الأسباب لا تكفي لغرامة: " + guilt.front()};
      return {false, clean};
    }
    case ResolutionType::sanctions:
    case ResolutionType::armsEmbargo:
    case ResolutionType::condemnation: {
      const std::vector<std::string> guilt = guiltOf(target);
      if (guilt.empty()) return {false, clean};
      return {true, joinTexts(guilt, "، ")};
    }
    default:
      // The online council stops no war.
      return {false, "مجلس الأمن لا يوقف الحروب: قرار إدارة اللعبة"};
  }
}

// Returns up to four reasons, one for each kind of guilt. An empty list means no guilt, and so
// does a country out of range.
std::vector<std::string> CouncilSystem::guiltOf(int country) const {
  const GameState& s = sim_.state;
  std::vector<std::string> out;
  if (country < 0 || country >= s.n()) return out;
  if (const int wars = aggressions(s, country); wars > 0)
    out.push_back("تشن " + (wars == 1 ? std::string("حرباً") : std::to_string(wars) + " حروب") +
                  " بلا مبرر مشروع");
  const int day = realDay();
  const auto& all = s.council.violations;
  // The window includes its last day: with realDay() at 24, a violation on day 100 counts through
  // day 124.
  const auto recent = std::count_if(all.begin(), all.end(), [&](const CouncilViolation& v) {
    return v.violator == country && s.day - v.day <= day;
  });
  if (recent > 0) out.push_back("خالفت عقوبات المجلس (" + std::to_string(recent) + ")");
  const CountryState& c = s.countries[static_cast<std::size_t>(country)];
  if (c.nuclearIllegal) out.emplace_back("برنامج نووي دون إذن المجلس");
  if (c.reputation < kBadReputation) out.emplace_back("سمعة دولية سيئة جداً");
  return out;
}

CouncilVerdict CouncilSystem::permitVerdict(int country) const {
  const GameState& s = sim_.state;
  const std::string name = s.nameOf(country);
  if (country < 0 || country >= s.n()) return {false, "رُفض: لا خطر على " + name + " يبرر السلاح النووي"};
  if (aggressions(s, country) > 0) return {false, "رُفض: " + name + " تشن حروباً عدوانية"};
  if (s.countries[static_cast<std::size_t>(country)].nuclearIllegal)
    return {false, "رُفض: سبق أن خالفت المجلس ببرنامج نووي"};
  double sum = 0;
  int counted = 0;
  for (int h : s.humanCountries()) {
    // Countries at war with the applicant are left out, so its attackers' hostility does not lower
    // the average.
    if (h == country || h < 0 || h >= s.n() || !s.countries[static_cast<std::size_t>(h)].alive ||
        s.atWar(country, h))
      continue;
    sum += s.relation(country, h);
    ++counted;
  }
  // The count test avoids dividing by zero when nobody is left to ask. Relations of -50, 0 and -25
  // average -25 and refuse the permit; an average of exactly -20 does not.
  if (counted > 0 && sum / counted < kBadRelations) return {false, "رُفض: علاقات " + name + " بالعالم سيئة"};
  std::vector<std::int64_t> attackers;
  for (const War& w : s.wars) {
    if (!w.active || std::find(w.defenders.begin(), w.defenders.end(), country) == w.defenders.end())
      continue;
    // Only human-led attackers count, each once even if it attacks in several wars; computer
    // countries do not help the applicant.
    for (std::int64_t a : w.attackers)
      if (s.isHuman(static_cast<int>(a)) &&
          std::find(attackers.begin(), attackers.end(), a) == attackers.end())
        attackers.push_back(a);
  }
  if (attackers.size() < kPermitAttackers) return {false, "رُفض: لا خطر على " + name + " يبرر السلاح النووي"};
  return {true, "مُنح: " + name + " تتعرض لهجوم " + std::to_string(attackers.size()) + " لاعبين وتحتاج الردع"};
}

// Turns passed nuclear sanctions into a fixed term. The fixedTerm test makes repeated daily calls
// harmless, and a country no longer marked illegal is not newly held.
void CouncilSystem::_holdNuclear(Resolution& r) {
  const GameState& s = sim_.state;
  if (!playersOnly() || r.fixedTerm || r.state != "passed" || !lasting(r.type) || !r.nuclear) return;
  if (r.target < 0 || r.target >= s.n() || !s.countries[static_cast<std::size_t>(r.target)].nuclearIllegal)
    return;
  r.fixedTerm = true;
  // Counts from the resolution's day and never shortens: for day 100, a term until 124 and 72
  // illicit days, the end becomes 172.
  r.until = std::max(r.until.value_or(s.day), r.day + realtime::illicitDays(s.settings));
}

}  // namespace dravik
