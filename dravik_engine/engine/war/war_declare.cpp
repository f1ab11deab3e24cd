// Declaring a war: the checks before one, the new war with its effects on
// relations, reputation, legitimacy, approval, treaties and the news. The
// declaration checks nothing; callers that need a check ask canDeclare first.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/council/council_system.h"
#include "engine/diplomacy/bloc_affairs.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/message_system.h"
#include "engine/economy/bonds_court.h"
#include "engine/season/real_time.h"
#include "engine/season/season_system.h"
#include "engine/war/war_system.h"
#include "rules/traits.h"

namespace dravik {

namespace {

// A ceiling rather than a drop: declare takes the lower of this and the current relation, so 30
// becomes -60 while -80 stays at -80.
constexpr double kWarRelation = -60;
constexpr double kUnjustifiedReputation = 20;
constexpr double kUnjustifiedLegitimacy = 10;
constexpr double kWorldDisapproval = 12;
constexpr double kRallyApproval = 8;
constexpr double kTreatyGraceHours = 72;
constexpr int kPostWarTruceDays = 180;
constexpr double kHumanTruceRealMinutes = 48 * 60;
// Feeds the refusal text alone; whether the shield still holds is decided by kickShield in the
// diplomacy system.
constexpr int kKickShieldHours = 24;

/// Days left of a span in the units the round plays in.
std::string daysLeftText(const GameSettings& settings, std::int64_t days) {
  // A positive pace means the wait can be told in real time: 3 days at 10 minutes a day read as 30
  // minutes. Otherwise the plain count of game days is shown.
  const double minutes = settings.realMinutesPerDay();
  if (minutes > 0) return WarSystem::_realLeft(static_cast<double>(days) * minutes) + " بالوقت الحقيقي";
  return std::to_string(days) + " يوماً";
}

}  // namespace

std::string WarSystem::_realLeft(double minutes) {
  // Counts round up, so the text does not promise a shorter wait than remains. From 2880 minutes
  // the unit is days: 2880 gives 2, and 2900 gives ceil(2.01) = 3.
  if (minutes >= 2880) {
    const auto n = static_cast<std::int64_t>(std::ceil(minutes / 1440));
    return countedText(n, nouns::day, CountCase::after);
  }
  // Starting hours at 90 minutes keeps the count at 2 or more, since ceil(90 / 60) = 2, so no form
  // for a single hour is needed. The top of this branch, 2879 minutes, gives 48 hours.
  if (minutes >= 90) {
    const auto n = static_cast<std::int64_t>(std::ceil(minutes / 60));
    if (n == 2) return "ساعتين";
    // Arabic takes the plural noun after 3 to 10 and the singular from 11 on; the minutes below
    // follow the same rule.
    return std::to_string(n) + (n > 10 ? " ساعة" : " ساعات");
  }
  // Zero or negative time left still reads as one minute.
  const auto n = std::max<std::int64_t>(static_cast<std::int64_t>(std::ceil(minutes)), 1);
  if (n == 1) return "دقيقة";
  if (n == 2) return "دقيقتين";
  return std::to_string(n) + (n > 10 ? " دقيقة" : " دقائق");
}

int WarSystem::postWarTruceDays(int first, int second) const {
  const GameState& s = sim_.state;
  const GameSettings& settings = s.settings;
  const auto human = [&s](int c) { return std::find(s.humans.begin(), s.humans.end(), c) != s.humans.end(); };
  // The longer truce needs an online round in real time and two human sides. If one side is not
  // human, the fixed 180 days apply.
  if (!settings.online || !realtime::on(settings) || !human(first) || !human(second))
    return kPostWarTruceDays;
  // Two human players get 48 real hours, counted before the round's pace.
  const auto real = static_cast<int>(std::ceil(kHumanTruceRealMinutes / settings.minutesPerDay));
  // The fixed term is a floor. At 10 minutes a day, 2880 / 10 = 288 days apply; at 24 minutes a
  // day the result would be 120, so 180 stay.
  return std::max(kPostWarTruceDays, real);
}

// Returns the text of the first reason that forbids the war, or nullopt when it may be declared,
// so the order of the checks decides which reason the player reads. The attacker must already be a
// valid index: the range test covers the target alone and has to stay ahead of the reads of the
// target's country and name.
std::optional<std::string> WarSystem::canDeclare(int attacker, int target) const {
  const GameState& s = sim_.state;
  const GameSettings& settings = s.settings;
  if (attacker == target) return "لا يمكن";
  if (target < 0 || target >= s.n() || !s.countries[static_cast<std::size_t>(target)].alive)
    return "الدولة غير موجودة";
  if (s.atWar(attacker, target)) return "أنتم في حرب بالفعل";
  if (s.allied(attacker, target)) return "لا يمكن مهاجمة حليف";
  const std::string targetName = s.nameOf(target);
  // The shield's last day is included. With until = 10 on day 10 the target is still covered, and
  // the text says 10 - 10 + 1 = 1 day.
  if (const std::int64_t* until = s.shields.get(target); until && *until >= s.day)
    return targetName + " تحت حماية إدارة اللعبة: لا يمكن مهاجمتها قبل " +
           daysLeftText(settings, *until - s.day + 1);
  if (const std::int64_t* until = s.shields.get(attacker); until && *until >= s.day)
    return "دولتك تحت حماية إدارة اللعبة: لا تستطيع إعلان الحرب قبل " +
           daysLeftText(settings, *until - s.day + 1);
  if (settings.online) {
    SeasonSystem& season = sim_.season();
    const std::string inRealTime = realtime::on(settings) ? " بالوقت الحقيقي" : "";
    if (season.protectionLeft(target) > 0)
      return targetName + " تحت حماية البداية: لا يمكن مهاجمتها قبل " +
             season.protectionText(target, CountCase::after) + inRealTime;
    if (season.protectionLeft(attacker) > 0)
      return "أنت تحت حماية البداية: لا يمكنك مهاجمة أي دولة قبل " +
             season.protectionText(attacker, CountCase::after) + inRealTime +
             ". استغل الوقت للبناء والاستعداد";
  }
  CouncilSystem& council = sim_.council();
  // Asked before the council's own truce, so this text wins when both are active.
  if (council.ownerTruceActive()) return "إيقاف إجباري للحرب من إدارة اللعبة: لا حروب جديدة حتى ينتهي";
  if (council.truceActive()) return "هدنة عالمية بقرار من مجلس الأمن: لا حروب جديدة حتى تنتهي";
  // The text names the full shield even when it ends sooner.
  if (sim_.diplomacy().kickShield(attacker, target))
    return "طرد تكتلكم " + targetName + " قبل قليل: لا يحق لأعضاء التكتل مهاجمته قبل مرور " +
           std::to_string(kKickShieldHours) + " ساعة حقيقية على طرده";
  if (s.hasTreaty(attacker, target, TreatyType::nonAggression))
    return "بينكما معاهدة عدم اعتداء — ألغها أولاً";
  if (sim_.blocAffairs().pactBetween(attacker, target))
    return "بين تكتليكما معاهدة عدم اعتداء: لا حرب بين أعضائهما ما دامت قائمة";

  const int truce = postWarTruceDays(attacker, target);
  for (const War& w : s.wars) {
    // A past war blocks while fewer than truce days have gone by since its end. Ended on day 100
    // with a truce of 180, it leaves 180 + 100 - 150 = 130 days on day 150 and stops blocking on
    // day 280. Wars without an end day are passed over.
    if (w.active || !w.endDay || s.day - *w.endDay >= truce || !w.involves(attacker) || !w.involves(target))
      continue;
    const std::int64_t left = truce + *w.endDay - s.day;
    const double minutes = settings.realMinutesPerDay();
    if (minutes > 0)
      return "هدنة ما بعد الحرب سارية: لا حرب بينكما قبل " + _realLeft(static_cast<double>(left) * minutes) +
             " بالوقت الحقيقي";
    return "هدنة ما بعد الحرب سارية (" + std::to_string(left) + " يوماً)";
  }
  return std::nullopt;
}

bool WarSystem::hasCasusBelli(int country, int target) const {
  const GameState& s = sim_.state;
  const CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  // A granted cause counts through its last day. Without one, a single owned province occupied by
  // the target is cause enough, and that cause disappears once the occupier changes.
  if (const std::int64_t* until = c.casusBelli.get(target); until && *until >= s.day) return true;
  const std::vector<int>& owned = sim_.index.owned(country);
  return std::any_of(owned.begin(), owned.end(),
                     [&](int p) { return s.provinces[static_cast<std::size_t>(p)].occupier == target; });
}

bool WarSystem::_major(int country) const {
  const std::int64_t rank = sim_.state.countries.at(static_cast<std::size_t>(country)).rank;
  // The lower bound keeps out a rank of 0 or less, which would otherwise pass as a top place.
  return rank >= 1 && rank <= 25;
}

bool WarSystem::_notable(int first, int second) const {
  const GameState& s = sim_.state;
  return s.isHuman(first) || s.isHuman(second) || _major(first) || _major(second);
}

void WarSystem::_warLetters(int attacker, int target, bool justified) {
  const GameState& s = sim_.state;
  MessageSystem& messages = sim_.messages();
  if (_notable(attacker, target)) {
    const std::string a = s.nameOf(attacker);
    const std::string t = s.nameOf(target);
    const std::string justifiedLines[] = {
        "بدأنا عملية عسكرية ضد " + t + " لحماية أمننا ومصالحنا. لن نتوقف قبل تحقيق أهدافنا.",
        "صبرنا على " + t + " طويلاً. اليوم نرد بالقوة.",
        "نعلن الحرب على " + t + " دفاعاً عن حقوقنا المشروعة.",
    };
    const std::string unjustifiedLines[] = {
        "مصالحنا الاستراتيجية تفرض علينا التحرك ضد " + t + ".",
        "قواتنا تعبر الحدود. على " + t + " تقديم التنازلات.",
        "لا مكان للضعفاء. " + t + " اختارت المواجهة.",
    };
    const std::string defenderLines[] = {
        "ندين العدوان الغاشم من " + a + ". سندافع عن كل شبر من أرضنا.",
        "نطالب المجتمع الدولي بالوقوف في وجه " + a + ".",
        "شعبنا موحّد خلف جيشه. " + a + " ستندم.",
    };
    // The line follows from attacker and day instead of a random draw, so the same declaration
    // picks the same words: attacker 7 on day 12 gives 19 % 3 = 1. Both posts share the index, so
    // the three lists must keep three lines each.
    const auto k = static_cast<std::size_t>((attacker + s.day) % 3);
    messages.aiPost(attacker, justified ? justifiedLines[k] : unjustifiedLines[k]);
    messages.aiPost(target, defenderLines[k]);
  }
  // A private letter goes from the side that is not human to the human one. Two humans, or two
  // countries without a human, exchange none.
  if (s.isHuman(target) && !s.isHuman(attacker)) {
    messages.aiWrites(attacker, target,
                      justified
                          ? "لقد استنفدتم صبرنا. قواتنا تتحرك الآن، ولن تتوقف حتى نحقق أهدافنا. الاستسلام "
                            "بشروطنا هو مخرجكم الوحيد."
                          : "مصالحنا تفرض علينا هذه الحرب. قدّموا التنازلات المطلوبة وننهيها سريعاً.");
  } else if (s.isHuman(attacker) && !s.isHuman(target)) {
    messages.aiWrites(target, attacker, "ستندمون على هذا العدوان. شعبنا سيدافع عن كل شبر من أرضه.");
  }
}

War& WarSystem::declare(int attacker, int target, WarGoalType goal) {
  GameState& s = sim_.state;
  // Settled before anything below changes the state. A war to liberate counts as justified even
  // without a cause.
  const bool justified = hasCasusBelli(attacker, target) || goal == WarGoalType::liberate;
  const std::string attackerName = s.nameOf(attacker);
  const std::string targetName = s.nameOf(target);
  const auto between = [attacker, target](const Treaty& t) {
    return (t.a == attacker && t.b == target) || (t.a == target && t.b == attacker);
  };

  // A war soon after a treaty between the two ended is a grievance of the target.
  const std::int64_t since = s.day - realtime::seasonDays(s.settings, kTreatyGraceHours);
  // Must run before the loop that closes the active treaties: that loop dates them today, and they
  // would then pass here as treaties that had just ended. The break limits the target to one
  // grievance per declaration, however many treaties ended within the window.
  for (const Treaty& t : s.treaties) {
    if (t.active || !between(t) || t.endDay.value_or(-1) < since) continue;
    sim_.court().grievance(
        target, attacker, "attack",
        "هاجمتنا " + attackerName + " بعد انتهاء معاهدة " + treatyNames().at(t.type) + " بيننا بقليل");
    break;
  }

  War war;
  war.id = s.newId();
  war.name = "حرب " + attackerName + " و" + targetName;
  war.attackers = {attacker};
  war.defenders = {target};
  war.startDay = s.day;
  war.goal = goal;
  war.justified = justified;
  s.wars.push_back(std::move(war));
  // An index is kept because the calls further down could add to the list and move its elements.
  // The reference returned at the end has the same limit: use it before the list of wars changes.
  const std::size_t position = s.wars.size() - 1;

  s.setRelation(attacker, target, std::min(s.relation(attacker, target), kWarRelation));
  for (Treaty& t : s.treaties) {
    if (!t.active || !between(t)) continue;
    t.active = false;
    t.endDay = s.day;
  }

  CountryState& a = s.countries.at(static_cast<std::size_t>(attacker));
  const GovernmentDef* form = governmentDef(a.government);
  // An unknown government or a missing modifier costs nothing extra. With a cost of 0.5, a
  // justified war takes 8 * 0.5 = 4 legitimacy; an unjustified one takes 10 + 20 * 0.5 = 20, plus
  // 20 reputation.
  const double cost = form ? form->modifiers.valueOr("warDeclarationCost", 0) : 0;
  if (justified) {
    a.legitimacy = std::max(a.legitimacy - 8 * cost, 0.0);
  } else {
    a.reputation = std::max(a.reputation - kUnjustifiedReputation, 0.0);
    a.legitimacy = std::max(a.legitimacy - (kUnjustifiedLegitimacy + 20 * cost), 0.0);
    for (int c = 0; c < s.n(); ++c)
      if (c != attacker && c != target && s.countries[static_cast<std::size_t>(c)].alive)
        s.setRelation(c, attacker, s.relation(c, attacker) - kWorldDisapproval);
  }
  CountryState& t = s.countries.at(static_cast<std::size_t>(target));
  t.approval = std::min(t.approval + kRallyApproval, 100.0);

  std::string body = justified ? "الهدف المعلن: " + warGoalNames().at(goal)
                               : std::string("إعلان حرب دون مبرر يثير إدانة دولية واسعة.");
  s.addNews(NewsItem(s.day, NewsKind::war,
                     "عاجل: " + attackerName + " تعلن الحرب على " + afterPreposition(targetName),
                     {.bodyAr = std::move(body), .countries = {attacker, target}, .importance = 3}));
  sim_.notify(target, SimNotice(NoticeKind::war, attackerName + " أعلنت الحرب علينا!",
                                {.pause = true, .alert = true}));
  // Comes after the war is stored and the treaties between the two are closed, so the defenders
  // and the council meet the finished state.
  _callDefenders(s.wars[position]);
  sim_.council().onWarDeclared(s.wars[position].id);
  _warLetters(attacker, target, justified);
  s.tally(attacker, "warsDeclared");
  return s.wars[position];
}

}  // namespace dravik
