// How governments fall: elections for the elected forms, coups where the army
// is unhappy and the state is weak, and the single player's way back after either.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/politics/names.h"
#include "engine/politics/politics_system.h"
#include "model/enum_table.h"
#include "model/json_util.h"
#include "rules/traits.h"

namespace dravik {

namespace {

// Elections are checked from monthly(), so a window of 31 days lets at least one check fall inside
// it as long as the steps are no more than 31 days apart.
constexpr std::int64_t kElectionWarningDays = 31;
constexpr double kPersonalityChange = 0.3;
// The personality is picked by its position in AiPersonality, so reordering that enum changes
// which ones can be drawn.
constexpr int kDrawnPersonalities = 6;  // the mediator is never drawn
constexpr std::int64_t kTransitionDays = 180;

constexpr std::string_view kElectionLost = "electionLost";
constexpr std::string_view kCoup = "coup";
constexpr std::string_view kMilitaryForm = "military";

std::string roundedText(double x) {
  return std::to_string(static_cast<std::int64_t>(roundHalfAway(x)));
}

const CountryDef& defOf(const GameState& s, int country) {
  return s.atlasRef().countries.at(static_cast<std::size_t>(country));
}

void politicsNews(GameState& s, int country, std::string title, int importance) {
  s.addNews(NewsItem(s.day, NewsKind::politics, std::move(title),
                     {.countries = {country}, .importance = importance}));
}

}  // namespace

// Runs one country's election check and returns true only when the single player loses, which
// makes monthly() skip _coup for that country. Online games and forms without election years leave
// at once.
bool PoliticsSystem::_election(CountryState& c) {
  GameState& s = sim_.state;
  if (s.settings.online) return false;
  const GovernmentDef* form = governmentDef(c.government);
  if (!form || form->electionYears <= 0) return false;
  const std::int64_t period = static_cast<std::int64_t>(form->electionYears) * 365;
  // A negative date means none is set, as _coup leaves it. The first check under an elected form
  // then grants a full term: 4 years give 1460 days from today, leap days not counted.
  if (c.election < 0) {
    c.election = s.day + period;
    return false;
  }
  const bool human = s.isHuman(c.index);
  if (s.day < c.election) {
    const std::int64_t days = c.election - s.day;
    if (human && days <= kElectionWarningDays)
      sim_.notify(c.index,
                  SimNotice(NoticeKind::warning, "الانتخابات الوطنية بعد " + std::to_string(days) +
                                                     " يوماً — نسبة الرضا " + roundedText(c.approval) + "%"));
    return false;
  }

  // The next date is set before the vote is drawn, so every result has one. Otherwise the same
  // election would be held again at the next monthly step.
  c.election = s.day + period;
  const bool won = s.rng.nextDouble() < electionChance(c);
  if (!human) {
    if (won) return false;
    // Passing the outgoing leader keeps the winner from bearing the same name. The name draws come
    // after the vote and before the personality, and moving them would change what the shared
    // generator gives everything later.
    c.leader = leaderNameFor(defOf(s, c.index), s.rng, false, c.leader);
    c.legitimacy = 70;
    c.approval = 55;
    if (s.rng.chance(kPersonalityChange))
      c.personality = *enumAt<AiPersonality>(s.rng.nextInt(kDrawnPersonalities));
    politicsNews(s, c.index, "تغيير الحكومة في " + s.nameOf(c.index) + ": فوز " + c.leader, 1);
    return false;
  }
  if (won) {
    c.legitimacy = std::min(100.0, c.legitimacy + 12);
    s.tally(c.index, "electionsWon");
    politicsNews(s, c.index, "فوز الحكومة في انتخابات " + s.nameOf(c.index), 3);
    sim_.notify(c.index, SimNotice(NoticeKind::success, "فزتم في الانتخابات! الشرعية +12", {.pause = true}));
    return false;
  }
  // A lost vote only records the outcome here. Leader, approval and legitimacy stay as they were
  // until continueWithNewGovernment, which keeps the election date set above.
  s.outcome.status = kElectionLost;
  s.outcome.title = "خسرتم الانتخابات";
  s.outcome.body = "صوّت الشعب لحكومة جديدة بنسبة رضا " + roundedText(c.approval) +
                   "%. يمكنكم المتابعة بقيادة جديدة أو إنهاء الحملة.";
  s.outcome.day = s.day;
  return true;
}

// A logistic curve: approval 45 with legitimacy 50 gives x = 0 and an even chance, and approval 52
// gives x = 1, about 0.73. Seven points of approval weigh as much as forty of legitimacy.
double PoliticsSystem::electionChance(const CountryState& c) {
  const double x = (c.approval - 45) / 7 + (c.legitimacy - 50) / 40;
  return 1 / (1 + std::exp(-x));
}

// All three figures must be low before there is any risk, and it then starts at 0.03. With
// military 10 and stability 30 it is 0.067 + 0.03 + 0.05, about 0.147, or 0.177 under a military
// government.
double PoliticsSystem::coupRisk(const CountryState& c) const {
  const double military = c.factions[enumIndex(Faction::military)];
  if (military > 30 || c.legitimacy > 45 || c.stability > 45) return 0;
  const double risk =
      (30 - military) / 300 + 0.03 + (45 - c.stability) / 300 + (c.government == kMilitaryForm ? 0.03 : 0);
  return std::clamp(risk, 0.0, 0.35);
}

void PoliticsSystem::_coup(CountryState& c) {
  GameState& s = sim_.state;
  const double risk = coupRisk(c);
  if (risk <= 0) return;
  sim_.notify(c.index, SimNotice(NoticeKind::danger,
                                 "تقارير استخبارية: تململ في الجيش وخطر انقلاب " + roundedText(risk * 100) +
                                     "% شهرياً — ارفع ميزانية الدفاع أو الاستقرار",
                                 {.pause = risk > 0.1}));
  if (!s.rng.chance(risk)) return;

  double& military = c.factions[enumIndex(Faction::military)];
  // The attempt succeeds with 0.40 at stability 45, the highest coupRisk lets through, and with
  // 0.85 at stability 0. A failed one leaves the government in place but shifts stability and the
  // army's mood.
  if (!s.rng.chance(std::clamp((40 - c.stability) / 100 + 0.45, 0.2, 0.85))) {
    c.stability = std::min(100.0, c.stability + 5);
    military = std::max(0.0, military - 10);
    politicsNews(s, c.index, "إحباط محاولة انقلاب في " + s.nameOf(c.index), 2);
    sim_.notify(c.index, SimNotice(NoticeKind::warning, "أحبطت قوات الأمن محاولة انقلاب", {.pause = true}));
    return;
  }

  politicsNews(s, c.index, "انقلاب عسكري في " + s.nameOf(c.index), 3);
  c.government = kMilitaryForm;
  c.laws.insertOrAssign("emergency", 1);
  c.legitimacy = 25;
  c.reputation = std::max(0.0, c.reputation - 15);
  // This lifts the army above the limit of 30 in coupRisk, which holds off another coup. Even with
  // a faction target of 0, the monthly pull takes it through 60, 45 and 33.75 before it drops
  // below 30.
  military = 80;
  c.election = -1;
  // Comes after the new form and the emergency law are in place, so that the modifiers are rebuilt
  // from both.
  sim_.recomputeModifiers(c);
  if (s.settings.online && s.isPlayer(c.index)) {
    sim_.notify(c.index, SimNotice(NoticeKind::danger,
                                   "انقلاب عسكري! صار الحكم مجلساً عسكرياً تقوده أنت، والشرعية منهارة",
                                   {.pause = true}));
  } else if (!s.settings.online && c.index == s.player) {
    // The single player's leader is not replaced yet; continueWithNewGovernment does that if the
    // campaign goes on.
    s.outcome.status = kCoup;
    s.outcome.title = "انقلاب عسكري";
    s.outcome.body = "أطاح الجيش بالحكومة. يمكنكم المتابعة بقيادة المجلس العسكري أو إنهاء الحملة.";
    s.outcome.day = s.day;
  } else {
    c.leader = leaderNameFor(defOf(s, c.index), s.rng, true, c.leader);
  }
}

// Does nothing unless the outcome is a lost election or a coup and there is a player. The kind of
// fall is read first because the status is overwritten at the end, and it decides both the
// general's prefix and the legitimacy of 30 or 70.
void PoliticsSystem::continueWithNewGovernment() {
  GameState& s = sim_.state;
  const bool coup = s.outcome.status == kCoup;
  if ((!coup && s.outcome.status != kElectionLost) || s.player < 0) return;
  CountryState& c = s.countries.at(static_cast<std::size_t>(s.player));
  c.leader = leaderNameFor(defOf(s, c.index), s.rng, coup, c.leader);
  c.approval = 55;
  c.legitimacy = coup ? 30 : 70;
  // Research speed is lowered by 0.1 for 180 days; the modifiers must be recomputed after this
  // entry is added for it to count.
  c.tempModifiers.push_back(TempModifier{"researchSpeed", -0.1, s.day + kTransitionDays, "مرحلة انتقالية"});
  sim_.recomputeModifiers(c);
  s.outcome.status = "playing";
  s.outcome.title.reset();
  s.outcome.body.reset();
}

}  // namespace dravik
