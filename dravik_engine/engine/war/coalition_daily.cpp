// The daily step of joint operations and the estimate of a target's defence.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "data/world_atlas.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/diplomacy/intel_system.h"
#include "engine/war/coalition_system.h"
#include "engine/war/military_system.h"
#include "model/enum_table.h"
#include "model/game_state.h"

namespace dravik {

namespace {

// An operation launched for day 100 is still handled on day 120 and closes on day 121, the first
// day for which 100 + 20 is less than the current day.
constexpr int kOpenDaysAfterAttack = 20;
// Counted from the launch day, not from the day the operation ended, so one that ends early stays
// in the list just as long.
constexpr int kKeptDaysAfterAttack = 60;

// Indexed by Terrain: plains, desert, mountains, hills, forest, jungle, tundra, wetlands, urban.
constexpr double kTerrainDefense[] = {0, 0.05, 0.4, 0.25, 0.2, 0.3, 0.2, 0.15, 0.5};
// Breaks the build when a terrain is added without a value here. It can't catch a wrong order,
// which would give terrains each other's bonus.
static_assert(std::size(kTerrainDefense) == enumCount<Terrain>);

constexpr double kMaxFort = 0.75;
constexpr double kRiverDefense = 0.15;
// Added even where no defender is counted, so the estimate never drops to zero: with good
// intelligence an empty province still reads as 45 to 55.
constexpr double kBaseDefense = 50;

// Hands out a reference, so the empty list has to be static to outlive the call. A null war yields
// that list, which makes daily() treat the target as no longer held by an enemy.
const std::vector<std::int64_t>& enemiesOfOrganizer(const War* war, int organizer) {
  static const std::vector<std::int64_t> none;
  return war ? war->enemiesOf(organizer) : none;
}

}  // namespace

// Handles each open operation in three steps: close it if its target or time is gone, send off the
// armies whose travel time has come, then drop armies that no longer exist or changed owner. Plans
// are worked out afresh each day, so a route that opens or closes is noticed.
void CoalitionSystem::daily() {
  GameState& s = sim_.state;
  for (CoalitionOperation& op : s.coalitionOps) {
    if (op.done) continue;
    const int controller = s.provinces.at(static_cast<std::size_t>(op.target)).controller();
    const std::string place = _provinceName(op.target);
    const War* war = nullptr;
    for (const War& w : s.wars)
      if (w.id == op.war && w.active) war = &w;
    const std::vector<std::int64_t>& enemies = enemiesOfOrganizer(war, op.organizer);
    // True when the target is neutral, has passed to a country that is not an enemy, or the war is
    // no longer active. The participants are told, unlike in the time-out below.
    if (controller < 0 || std::find(enemies.begin(), enemies.end(), controller) == enemies.end()) {
      op.done = true;
      for (const int c : op.participants)
        sim_.notify(
            c, SimNotice(NoticeKind::war, "انتهت العملية المشتركة على " + place, {.province = op.target}));
      continue;
    }
    if (op.launchDay + kOpenDaysAfterAttack < s.day) {
      op.done = true;
      continue;
    }
    // Collected first and erased after the loop, because erasing here would change the map being
    // walked.
    std::vector<std::int64_t> gone;
    for (const auto& [id, owner] : op.armies) {
      // An army is put in this list once it has set out, been refused or been given up for lack of
      // a route, so it gets one attempt and one notice.
      if (std::find(op.departed.begin(), op.departed.end(), id) != op.departed.end()) continue;
      Army* army = sim_.index.armyById(id);
      if (!army || army->owner != owner) {
        gone.push_back(id);
        continue;
      }
      const std::optional<DeployPlan> plan = planFor(*army, op.target);
      if (!plan) {
        // Before the attack day a missing route may still open, so the army is looked at again
        // tomorrow. From the attack day on it is given up.
        if (s.day < op.launchDay) continue;
        op.departed.push_back(id);
        sim_.notify(army->owner, SimNotice(NoticeKind::warning,
                                           "تعذر انطلاق " + army->name + " إلى " + place + ": لا طريق إليه",
                                           {.province = op.target}));
        continue;
      }
      // Part days round up. With the attack on day 20 and a trip of 4.3 days, the army waits
      // through day 14 and leaves on day 15.
      if (s.day + static_cast<std::int64_t>(std::ceil(plan->days)) < op.launchDay) continue;
      op.departed.push_back(id);
      // Copied before deploy(), which takes the army by mutable reference, so the notices don't
      // depend on its state afterwards.
      const std::string name = army->name;
      const int to = army->owner;
      if (std::optional<std::string> refusal = sim_.deploy().deploy(*army, op.target, plan->mode)) {
        sim_.notify(
            to, SimNotice(NoticeKind::warning, "تعذر انطلاق " + name + " ضمن العملية المشتركة: " + *refusal,
                          {.province = op.target}));
      } else {
        sim_.notify(to, SimNotice(NoticeKind::war,
                                  "انطلق " + name + " ضمن العملية المشتركة نحو " + place +
                                      "، يصل مع الحلفاء يوم الهجوم",
                                  {.province = op.target}));
      }
    }
    for (const std::int64_t id : gone) op.armies.erase(id);
  }
  std::erase_if(s.coalitionOps, [&](const CoalitionOperation& op) {
    return op.done && s.day - op.launchDay > kKeptDaysAfterAttack;
  });
}

// Sums the power of the defenders in and next to the province, raises it for terrain, fort and
// river, then widens the result into a range according to how much the observer knows.
ForceAssessment CoalitionSystem::assess(int observer, int province, double attackPower) const {
  const GameState& s = sim_.state;
  const ProvinceState& target = s.provinces.at(static_cast<std::size_t>(province));
  const ProvinceDef& def = sim_.atlas().provinces.at(static_cast<std::size_t>(province));
  const int controller = target.controller();
  const bool neutral = controller < 0;
  ForceAssessment out;
  out.attackPower = attackPower;
  out.knows = neutral ? 100 : s.knows(observer, controller);

  double power = 0;
  std::int64_t soldiers = 0;
  std::int64_t tanks = 0;
  std::int64_t airDefense = 0;
  if (!neutral) {
    // The target counts in full and each neighbour at half, standing for defenders close enough to
    // matter.
    std::vector<std::pair<int, double>> area{{province, 1.0}};
    for (const int n : def.neighbors) area.emplace_back(n, 0.5);
    for (const auto& [p, weight] : area) {
      for (const Army& army : sim_.index.armiesAt(p)) {
        if (army.seaTarget >= 0) continue;
        const int o = army.owner;
        if (o != controller && !s.hasTreaty(o, controller, TreatyType::defensePact) &&
            !s.sameMilitaryBloc(o, controller))
          continue;
        // An army of power 1000 with organization and supply at 0.5 counts 1000 * 0.75 * 0.8 = 600
        // in the target, or 300 in a neighbour.
        power += MilitarySystem::powerOf(army.units) * (0.5 + 0.5 * army.organization) *
                 (0.6 + 0.4 * army.supply) * weight;
        soldiers += std::llround(static_cast<double>(army.count(UnitType::infantry)) * weight);
        tanks += std::llround(
            static_cast<double>(army.count(UnitType::tankGen3) + army.count(UnitType::tankGen4)) * weight);
        // Not weighted by distance, since the notes only tell whether there is some.
        airDefense += army.count(UnitType::shortRangeAirDefense) + army.count(UnitType::longRangeAirDefense);
      }
    }
  }
  const double bonus = kTerrainDefense[enumIndex(def.terrain)] +
                       std::clamp(target.effect("fort"), 0.0, kMaxFort) + (def.river ? kRiverDefense : 0);
  out.hidden = !neutral && sim_.intel().forcesSecret(observer, controller);
  // Secrecy overrides knowledge: a hidden defender gets the widest range even at a knows of 100.
  const double spread = out.hidden ? 0.8 : out.knows >= 60 ? 0.1 : out.knows >= 30 ? 0.35 : 0.8;
  // With power 1000, bonus 0.4 and spread 0.35, mid is 1450, the range 942.5 to 1957.5 and the
  // power needed 3915.
  const double mid = power * (1 + bonus) + kBaseDefense;
  out.defenseHigh = mid * (1 + spread);
  out.defenseLow = (1 - spread) * mid;
  out.powerNeeded = 2 * out.defenseHigh;
  // Measured against the high estimate, so it leans to caution: attacking with exactly powerNeeded
  // gives 2 / 3, or about 0.67.
  out.winChance = attackPower > 0 ? std::clamp(attackPower / (attackPower + out.defenseHigh), 0.03, 0.97) : 0;

  if (out.hidden) {
    out.notes.push_back("قوات " + s.nameOf(controller) +
                        " وعتادها سرية: لا أحد يعرف حجم المدافعين قبل المعركة");
  } else if (out.knows >= 30) {
    std::string line = "المدافعون قرب الهدف: ";
    line += soldiers < 1 ? "لا جيوش" : "~" + countedText(soldiers, nouns::soldier);
    if (tanks >= 1) line += "، ~" + countedText(tanks, nouns::tank);
    if (airDefense >= 1) line += "، دفاع جوي";
    out.notes.push_back(line);
  } else {
    out.notes.push_back("معلوماتنا عن " + s.nameOf(controller) + " قليلة (" + wholeNumber(out.knows) +
                        "%): التقدير واسع جداً. نفّذ عملية تجسس لتعرف حجم قواتها");
  }
  if (bonus >= 0.3) out.notes.push_back("أرض صعبة أو محصنة: الدفاع أقوى بـ" + wholeNumber(bonus * 100) + "%");
  if (def.river) out.notes.push_back("عبور نهر: أضف مهندسين لتجنب العقوبة");
  // Left out for a hidden defender, because the shortfall is computed from its real power and
  // would hint at it.
  if (attackPower < out.powerNeeded && !out.hidden) {
    const double shortfall = out.powerNeeded - attackPower;
    // The floor of 1 keeps the division below from blowing up if a tank's power were tiny or zero.
    const double modernTank = std::max(MilitarySystem::powerOf(UnitMap{{UnitType::tankGen4, 1}}), 1.0);
    out.notes.push_back("ينقصنا نحو " + wholeNumber(shortfall) + " من القوة (≈ " +
                        std::to_string(static_cast<std::int64_t>(std::ceil(shortfall / modernTank))) +
                        " دبابة حديثة أو ما يعادلها)");
  }
  return out;
}

}  // namespace dravik
