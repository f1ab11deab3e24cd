// What a passed resolution does to the world, how every decision is announced,
// and the one-line Arabic description each resolution shows.

#include <algorithm>

#include "engine/commands/actions.h"
#include "engine/core/sim.h"
#include "engine/council/council_names.h"
#include "engine/council/council_system.h"
#include "engine/economy/bank_system.h"
#include "engine/economy/debt_system.h"
#include "engine/economy/economy_system.h"
#include "engine/navy_air/nuclear_system.h"
#include "engine/season/season_system.h"

namespace dravik {

namespace {

// Terms in days; where playersOnly() holds, the hour constants below are used instead, through
// realHours.
constexpr std::int64_t kCeasefireDays = 90;
constexpr std::int64_t kPeacekeepingDays = 180;
constexpr int kCeasefireHours = 2;
constexpr int kPeacekeepingHours = 4;
constexpr double kResolutionPrestige = 3;
constexpr const char* kDefaultLiftRefusal =
    "لا يستطيع مجلس الأمن رفع العقوبات عن دولة متخلفة عن سداد أقساط البنك الدولي: تُرفع حين تسدد";
// A lift describes the resolution it lifts; a saved chain of lifts is cut off here.
constexpr int kDescribeDepth = 8;

// Lowers a value but stops at zero: 5 reduced by 8 gives 0.
void reduce(double& value, double by) {
  value = std::max(0.0, value - by);
}

std::string quoted(const std::string& text) {
  return "\"" + text + "\"";
}

std::string verdictWord(const GameState& s, const Resolution& r) {
  if (r.state == "passed") return "إقرار";
  if (r.state == "vetoed") return "نقض (" + s.nameOf(static_cast<int>(r.vetoedBy.value_or(-1))) + ") لـ";
  return "رفض";
}

// Calls itself for the resolution a lift refers to, one level deeper each time. A lift whose
// reference is not found, or which sits at the depth limit, shows its bare type name.
std::string describeAt(const GameState& s, const Resolution& r, int depth) {
  const std::string type = resolutionTypeName(r.type);
  const std::string target = s.nameOf(static_cast<int>(r.target));
  switch (r.type) {
    case ResolutionType::truce:
      return type + " لمدة 3 ساعات";
    case ResolutionType::fine:
      return type + " " + actions::wholeMillions(r.amount / 1000) + " مليار دولار على " + target;
    case ResolutionType::lift: {
      const auto& all = s.council.resolutions;
      auto lifted = std::find_if(all.begin(), all.end(), [&](const Resolution& x) { return r.ref == x.id; });
      if (lifted == all.end() || depth >= kDescribeDepth) return type;
      // Answered before the recursion, so lifting a truce gets this fixed wording instead of
      // quoting the truce's own text.
      if (lifted->type == ResolutionType::truce)
        return "إنهاء الهدنة العالمية الآن (إلغاء إيقاف الحروب، وليس تمديده): تعود الحروب ممكنة فوراً";
      const std::string inner = describeAt(s, *lifted, depth + 1);
      if (lifted->type != ResolutionType::sanctions && lifted->type != ResolutionType::armsEmbargo)
        return "إلغاء القرار «" + inner + "» وإنهاء أثره الآن";
      return "إلغاء العقوبات عن " + s.nameOf(static_cast<int>(lifted->target)) + " الآن: «" + inner +
             "» تنتهي";
    }
    case ResolutionType::sanctions:
      // Sanctions without listed measures fall through to the general ending below.
      if (!r.measures.empty()) {
        std::string names;
        for (const std::string& m : r.measures) names += (names.empty() ? "" : "، ") + measureName(m);
        return type + " على " + target + ": " + names;
      }
      break;
    default:
      break;
  }
  return type + " بشأن " + target;
}

}  // namespace

std::string CouncilSystem::describe(const Resolution& r) const {
  return describeAt(sim_.state, r, 0);
}

// Applies the effect by type, then does what types share: trade, the violation and the proposer's
// credit. The resolution may move in memory on the way, so callers must go on with the returned
// reference and not the one they passed in.
Resolution& CouncilSystem::_enact(Resolution& resolution, bool credit) {
  GameState& s = sim_.state;
  Resolution* r = &resolution;
  // Kept by value so the resolution can be found again after it has moved.
  const std::int64_t id = r->id;
  // The end day given to effects that are over at once, such as a fine or a lift.
  const std::int64_t yesterday = s.day - 1;
  // Without a target the effect falls on the proposer. If that index is out of range too, `target`
  // stays null and the cases below skip the country's changes.
  const auto subject = static_cast<int>(r->target >= 0 ? r->target : r->proposer);
  CountryState* target =
      subject >= 0 && subject < s.n() ? &s.countries[static_cast<std::size_t>(subject)] : nullptr;
  bool tradeChanged = r->type == ResolutionType::sanctions;

  // Holds the war the resolution names, if it is still active. Outside players-only games a
  // ceasefire enacted on day 100 runs until day 190 and peacekeeping until day 280; in
  // players-only games the end day is also kept as a stat under the war's id.
  const auto holdWar = [&](int hours, std::int64_t days) {
    for (War& war : s.wars) {
      if (!r->warId || war.id != *r->warId || !war.active) continue;
      const std::int64_t until = s.day + (playersOnly() ? realHours(hours) : days);
      war.ceasefireUntil = until;
      if (playersOnly()) s.stats.insertOrAssign("cf_" + std::to_string(war.id), static_cast<double>(until));
    }
  };

  switch (r->type) {
    case ResolutionType::ceasefire:
      holdWar(kCeasefireHours, kCeasefireDays);
      break;
    case ResolutionType::peacekeeping:
      holdWar(kPeacekeepingHours, kPeacekeepingDays);
      break;
    case ResolutionType::sanctions:
      if (target) reduce(target->reputation, 8);
      break;
    case ResolutionType::armsEmbargo:
      if (target) reduce(target->reputation, 4);
      break;
    case ResolutionType::condemnation:
      if (target) {
        reduce(target->reputation, 10);
        reduce(target->legitimacy, 4);
      }
      break;
    case ResolutionType::humanitarian:
      if (target) target->approval = std::min(100.0, target->approval + 3);
      break;
    case ResolutionType::nuclearPermit:
      break;  // the announcement grants it
    case ResolutionType::debtRecovery:
      sim_.debts().enforce(*r);
      // Enforcing may impose more resolutions and move this one.
      r = _byId(id);
      break;
    case ResolutionType::truce: {
      s.council.trucesUsed += 1;
      s.council.truceUntil = s.day + truceDays();
      r->until = s.council.truceUntil;
      // Raises shorter ceasefires only. With a truce until day 120, a war held until 110 moves to
      // 120, while one held until 150 keeps its date.
      for (War& war : s.wars)
        if (war.active && war.ceasefireUntil < s.council.truceUntil)
          war.ceasefireUntil = s.council.truceUntil;
      break;
    }
    case ResolutionType::fine:
      if (target) {
        // No floor here: the treasury may go below zero, and cover is called for the country
        // straight after.
        target->treasury -= r->amount;
        sim_.economy().cover(subject);
      }
      r->until = yesterday;
      break;
    case ResolutionType::lift: {
      if (Resolution* lifted = _byId(r->ref)) {
        // Asked before anything is lifted: while the country is in default the proposer gets the
        // refusal and the older resolution stays as it was.
        if (sim_.bank().inDefault(static_cast<int>(lifted->target))) {
          sim_.notify(static_cast<int>(r->proposer), SimNotice(NoticeKind::warning, kDefaultLiftRefusal));
        } else if (_inForce(*lifted) && !lifted->fixedTerm) {
          lifted->state = "lifted";
          if (lifted->type == ResolutionType::truce) {
            // An end day equal to the truce's marks the wars the truce held; one with a later date
            // of its own is left alone. This must run before truceUntil is reset below, as the
            // comparison needs the old value.
            for (War& war : s.wars)
              if (war.active && war.ceasefireUntil == s.council.truceUntil) war.ceasefireUntil = yesterday;
            s.council.truceUntil = -1;
          }
          tradeChanged = true;
        }
      }
      r->until = yesterday;
      break;
    }
  }
  // Runs after the switch so that it sees a lifted resolution already in its new state.
  if (tradeChanged) sim_.economy().updateTradeEfficiency();
  for (CouncilViolation& v : s.council.violations)
    if (r->violation && v.id == *r->violation && v.state == "open") v.state = "punished";
  const auto proposer = static_cast<int>(r->proposer);
  // The range check lets a resolution without a proposing country, such as proposer -1, pass
  // without credit.
  if (credit && proposer >= 0 && proposer < s.n()) {
    s.countries[static_cast<std::size_t>(proposer)].prestige += kResolutionPrestige;
    sim_.season().resolutionPassed(proposer);
  }
  return *r;
}

// Tells the world, then the players, then the target. The nuclear permit is handed on first,
// whatever the verdict, so the handler must look at the outcome itself. The tally goes into the
// news item and not into the notices.
void CouncilSystem::_announce(const Resolution& r, std::string_view tally) {
  GameState& s = sim_.state;
  if (r.type == ResolutionType::nuclearPermit) sim_.nuclear().onPermitVoted(r);
  const bool passed = r.state == "passed";
  const std::string word = verdictWord(s, r);
  const std::string text = describe(r);
  const auto target = static_cast<int>(r.target);
  NewsOptions news{.importance = passed ? 3 : 1};
  if (target >= 0) news.countries = {target};
  s.addNews(NewsItem(s.day, NewsKind::council,
                     "مجلس الأمن: " + word + " " + quoted(text) + std::string(tally), std::move(news)));

  // A passed resolution in a players-only game goes to every human but the target, who gets a
  // notice of its own below. Otherwise just the proposer hears of it, unless it is also the
  // target, which would tell it twice.
  if (playersOnly() && passed) {
    const bool alert = r.type == ResolutionType::sanctions || r.type == ResolutionType::truce;
    for (int human : s.humanCountries()) {
      if (human == target) continue;
      sim_.notify(human, SimNotice(NoticeKind::diplomacy, "قرار نافذ فوراً من مجلس الأمن: " + text,
                                   {.alert = alert, .topic = "council"}));
    }
  } else if (r.target != r.proposer) {
    sim_.notify(static_cast<int>(r.proposer),
                SimNotice(passed ? NoticeKind::success : NoticeKind::warning,
                          "قرار مجلس الأمن في مشروعنا " + quoted(text) + ": " + word));
  }
  // A truce is left out because it is not aimed at one country. The notice pauses the game for a
  // passed resolution but not for one that failed.
  if (target >= 0 && r.type != ResolutionType::truce && s.isHuman(target)) {
    sim_.notify(target, SimNotice(passed ? NoticeKind::danger : NoticeKind::success,
                                  "قرار مجلس الأمن بشأننا: " + word + " " + text,
                                  {.pause = passed, .alert = playersOnly(), .topic = "council"}));
  }
}

}  // namespace dravik
