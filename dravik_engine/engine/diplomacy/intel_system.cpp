/*
 * Runs covert operations between countries and keeps what each country knows of the others. launch
 * charges an operation and queues it in the state; daily counts the queue down and passes finished
 * ones to _resolve, which rolls success and exposure and lets _effect change the target. The
 * chances weigh the owner's intelPower, plus cyberPower for cyber types, against the target's
 * counterPower. Every 30th day knowledge drifts towards a baseline, so what an operation gained
 * fades unless the baseline supports it. fuzzy turns that knowledge into exact, ranged or unknown
 * figures. The power methods index the country list unchecked, so callers must pass valid indexes.
 */
#include "engine/diplomacy/intel_system.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/research_system.h"
#include "engine/war/military_system.h"
#include "model/json_util.h"
#include "rules/buildings.h"
#include "rules/intel_ops.h"
#include "rules/research.h"

namespace dravik {

namespace {

constexpr double kCyberThreshold = 1.5;
// The refusal text in launch spells this number out, so the two have to change together.
constexpr std::size_t kMaxRunning = 4;
constexpr std::int64_t kExposureClaimDays = 180;
constexpr std::int64_t kDriftEvery = 30;

// Floors the result at 0 but sets no upper limit.
void lower(double& value, double by) {
  value = std::max(0.0, value - by);
}

}  // namespace

IntelSystem::IntelSystem(Sim& sim) : sim_(sim) {}

// ---- strengths ---------------------------------------------------------------------------------

double IntelSystem::intelPower(int country) const {
  const CountryState& c = sim_.state.countries[static_cast<std::size_t>(country)];
  // A budget without this line counts as a share of 0.002. With no effects or modifiers that gives
  // 600 * 0.002 + 1 = 2.2. The added 1 keeps a country with no spending above zero before the
  // modifier.
  const double share = c.budget.valueOr(BudgetLine::intelligence, 0.002);
  const EconomySystem& economy = sim_.economy();
  return (600 * share + 1 + economy.countryEffect(country, "intel") +
          0.5 * economy.countryEffect(country, "cyber")) *
         (1 + c.mod("intelPower"));
}

// Same shape as intelPower. The default share of 0.015 alone gives 200 * 0.015 + 1 = 4, so an
// unprepared target outweighs an unprepared owner at 2.2.
double IntelSystem::counterPower(int country) const {
  const CountryState& c = sim_.state.countries[static_cast<std::size_t>(country)];
  const double security = c.budget.valueOr(BudgetLine::security, 0.015);
  return (200 * security + 1 + sim_.economy().countryEffect(country, "counterIntel")) *
         (1 + c.mod("counterIntelPower"));
}

// Has no constant term, unlike the other two powers: without cyber effects or research it is 0,
// and launch refuses cyber operations.
double IntelSystem::cyberPower(int country) const {
  const CountryState& c = sim_.state.countries[static_cast<std::size_t>(country)];
  const double level = static_cast<double>(c.tech.valueOr(TechBranch::cyber, 0));
  return (sim_.economy().countryEffect(country, "cyber") + 0.8 * level) * (1 + c.mod("cyberPower"));
}

// False for a type the current table does not define, and for recon in online games. launch asks
// for the definition first so that the two cases get different refusals.
bool IntelSystem::available(IntelOpType type) const {
  if (!intelOpDef(type)) return false;
  return !(sim_.state.settings.online && type == IntelOpType::recon);
}

double IntelSystem::successChance(int country, int target, IntelOpType type) const {
  const IntelOpDef* def = intelOpDef(type);
  // An operation aimed at no country (neutral ground) has no counter-intelligence to weigh against.
  if (!def || target < 0 || target >= sim_.state.n()) return 0;
  double p = intelPower(country);
  if (def->cyber) p += cyberPower(country);
  // The factor 2p / (p + counter) is 1 when both sides are equal, so the table's success value is
  // the chance at parity. With p = 2.2 and counter = 4 it is 4.4 / 6.2, about 0.71, and a table
  // value of 0.6 becomes about 0.43. A valid pair never gets certainty either way.
  return std::clamp(def->success * 2 * p / (p + counterPower(target)), 0.05, 0.95);
}

// ---- launch and the daily countdown ------------------------------------------------------------

std::optional<std::string> IntelSystem::launch(int country, int target, IntelOpType type) {
  // Returns the reason for a refusal, or nullopt once the operation is queued. All checks come
  // before the first change, so a refused launch costs nothing.
  const IntelOpDef* def = intelOpDef(type);
  if (!def) return "لا تُعرف هذه العملية في هذا العصر";
  if (!available(type)) return "لا استطلاع عسكري في الأونلاين: قوات كل الدول وعتادها سرية";
  if (target == country) return "لا يمكن";
  GameState& s = sim_.state;
  CountryState& owner = s.countries[static_cast<std::size_t>(country)];
  if (owner.treasury < def->cost) return "الخزينة لا تكفي";
  if (def->cyber && cyberPower(country) < kCyberThreshold)
    return "تحتاج قيادة سيبرانية أو بحثاً سيبرانياً (المستوى 3)";
  const auto running = static_cast<std::size_t>(std::count_if(
      s.intelOps.begin(), s.intelOps.end(), [&](const IntelOp& op) { return op.owner == country; }));
  if (running >= kMaxRunning) return "الحد الأقصى 4 عمليات متزامنة";

  // The cost is taken here and _resolve does not give it back, whatever the outcome.
  owner.treasury -= def->cost;
  IntelOp op;
  op.id = s.newId();
  op.owner = country;
  op.target = target;
  op.type = type;
  op.daysLeft = def->days;
  s.intelOps.push_back(op);
  return std::nullopt;
}

void IntelSystem::daily() {
  GameState& s = sim_.state;
  std::vector<IntelOp> finished;
  std::vector<IntelOp> running;
  for (IntelOp& op : s.intelOps) {
    op.daysLeft -= 1;
    (op.daysLeft <= 0 ? finished : running).push_back(op);
  }
  // The running operations are stored back before any finished one resolves, so effects see a
  // queue without them. Both lists keep launch order, which also fixes the order of the random
  // draws.
  s.intelOps = std::move(running);
  for (const IntelOp& op : finished) _resolve(op);
  // Drift runs after the resolutions, so knowledge won today already takes part in it.
  if (s.day % kDriftEvery == 0) _driftKnowledge();
}

void IntelSystem::_resolve(const IntelOp& op) {
  GameState& s = sim_.state;
  const IntelOpDef* def = intelOpDef(op.type);
  // An operation of the other era's table (a loaded save) resolves as a quiet failure.
  if (!def || op.owner < 0 || op.owner >= s.n() || op.target < 0 || op.target >= s.n()) return;
  // The chance is worked out on the day of resolution, so budgets or modifiers changed since the
  // launch count.
  const bool success = s.rng.nextDouble() < successChance(op.owner, op.target, op.type);
  // Both powers are read before _effect runs, so an operation's own damage cannot alter its risk
  // of exposure. Cyber power helps success but does not hide the owner.
  const double i = intelPower(op.owner);
  const double c = counterPower(op.target);
  // Mirrors the success formula with the target's power on top, and a failure adds 0.25. At equal
  // powers a detection value of 0.2 means 0.2 after a success and 0.45 after a failure.
  const double x = std::clamp(def->detection * 2 * c / (i + c) + (success ? 0.0 : 0.25), 0.02, 0.9);
  const bool exposed = s.rng.nextDouble() < x;

  std::string text;
  if (success) {
    // _effect changes the target as well as wording the result, so it must run exactly once, and
    // only on success.
    text = _effect(op);
    s.tally(op.owner, "opsSuccess");
  } else {
    text = "فشلت العملية";
  }
  const std::string ownerName = s.nameOf(op.owner);
  const std::string targetName = s.nameOf(op.target);
  if (exposed) {
    s.addRelation(op.owner, op.target, -30);
    // A new exposure by the same owner replaces the earlier end day, so claims restart instead of
    // adding up.
    s.countries[static_cast<std::size_t>(op.target)].casusBelli.insertOrAssign(op.owner,
                                                                               s.day + kExposureClaimDays);
    lower(s.countries[static_cast<std::size_t>(op.owner)].reputation, 5);
    s.addNews(NewsItem(s.day, NewsKind::diplomacy, targetName + " تكشف عملية استخبارية لـ" + ownerName,
                       {.countries = {op.owner, op.target}, .importance = 2}));
    text += " — وانكشفت العملية!";
  }
  sim_.notify(op.owner, SimNotice(success ? NoticeKind::success : NoticeKind::warning,
                                  def->name + " ضد " + targetName + ": " + text, {.pause = exposed}));
  // The target's own notice is for successes alone; an exposed failure still costs relations and
  // reputation and makes the news.
  if (success && exposed && s.isHuman(op.target)) {
    sim_.notify(op.target, SimNotice(NoticeKind::danger, "كشفنا عملية " + def->name + " من " + ownerName,
                                     {.pause = true}));
  }
}

// ---- effects -----------------------------------------------------------------------------------

std::string IntelSystem::_effect(const IntelOp& op) {
  GameState& s = sim_.state;
  CountryState& t = s.countries[static_cast<std::size_t>(op.target)];
  // Adds a modifier that ends the given number of days from today, and recomputes at once instead
  // of leaving the totals to a later recompute.
  const auto temporary = [&](const char* key, double value, std::int64_t days, const char* label) {
    t.tempModifiers.push_back(TempModifier{key, value, s.day + days, label});
    sim_.recomputeModifiers(t);
  };
  switch (op.type) {
    case IntelOpType::network:
      s.setKnows(op.owner, op.target, s.knows(op.owner, op.target) + 25);
      return "زُرعت الشبكة (+25 معرفة)";
    case IntelOpType::recon:
      // Raises knowledge to 80, above the 70 at which fuzzy gives exact figures, and leaves a
      // higher value alone.
      s.setKnows(op.owner, op.target, std::max(s.knows(op.owner, op.target), 80.0));
      return "صورة كاملة عن الجيوش والقواعد: نرى أرقام جيشها 60 يوماً";
    case IntelOpType::stealTech:
      return _stealTech(op.owner, op.target);
    case IntelOpType::sabotage:
      return _sabotage(op.target);
    case IntelOpType::cyberGrid:
      temporary("powerOutput", -0.25, 14, "هجوم سيبراني على الشبكة");
      return "انقطاع واسع للكهرباء لأسبوعين";
    case IntelOpType::cyberBanks: {
      // Takes 0.3% of GDP but no more than the treasury holds; a treasury at or below 0 loses
      // nothing.
      const double loss = std::min(0.003 * t.gdp, std::max(t.treasury, 0.0));
      t.treasury -= loss;
      lower(t.stability, 5);
      return "خسائر مالية " + wholeNumber(loss) + " مليون";
    }
    case IntelOpType::disinformation:
      lower(t.approval, 6);
      lower(t.stability, 3);
      return "تراجع ثقة الشارع بالحكومة";
    case IntelOpType::supportOpposition: {
      lower(t.stability, 10);
      const int capital = sim_.atlas().countries[static_cast<std::size_t>(op.target)].capitalProvince;
      if (capital >= 0 && capital < static_cast<int>(s.provinces.size())) {
        double& unrest = s.provinces[static_cast<std::size_t>(capital)].unrest;
        unrest = std::min(100.0, unrest + 15);
      }
      return "احتجاجات معارضة في العاصمة";
    }
    case IntelOpType::recruitOfficial:
      s.setKnows(op.owner, op.target, s.knows(op.owner, op.target) + 35);
      return "مصدر رفيع يمدنا بالمعلومات";
    case IntelOpType::leakScandal:
      lower(t.legitimacy, 8);
      lower(t.approval, 4);
      return "فضيحة تهز الحكومة";
    case IntelOpType::cyberAirDefense:
      temporary("interception", -0.4, 20, "اختراق سيبراني للدفاع الجوي");
      return "اخترقنا شبكة الدفاع الجوي: اعتراضهم أضعف لعشرين يوماً";
    case IntelOpType::cyberComms:
      temporary("unitQuality", -0.15, 15, "شلل الاتصالات العسكرية");
      // A one-time loss, unlike the quality modifier above: 0.9 falls to 0.8, 0.25 stops at 0.2,
      // and 0.15 stays as it is.
      for (Army& army : s.armies) {
        if (army.owner != op.target) continue;
        // An army already below the floor is not raised to it.
        army.organization = std::min(army.organization, std::max(0.2, army.organization - 0.1));
      }
      return "شللنا اتصالاتهم العسكرية: جيوشهم مرتبكة 15 يوماً";
  }
  return "";
}

std::string IntelSystem::_stealTech(int owner, int target) {
  const GameState& s = sim_.state;
  const CountryState& mine = s.countries[static_cast<std::size_t>(owner)];
  const CountryState& theirs = s.countries[static_cast<std::size_t>(target)];
  std::optional<TechBranch> best;
  std::int64_t bestLead = 0;
  for (std::size_t b = 0; b < enumCount<TechBranch>; ++b) {
    const auto branch = static_cast<TechBranch>(b);
    const std::int64_t lead = theirs.tech.valueOr(branch, 0) - mine.tech.valueOr(branch, 0);
    // Starting from 0 with a strict comparison leaves out branches where the target is level or
    // behind, and gives a tie to the earlier branch.
    if (lead > bestLead) {
      bestLead = lead;
      best = branch;
    }
  }
  // The operation has already succeeded by now, so it still counts in the tally even though
  // nothing is gained.
  if (!best) return "لا توجد تقنيات متفوقة لسرقتها";
  const auto next = static_cast<int>(std::clamp<std::int64_t>(mine.tech.valueOr(*best, 0) + 1, 1, 5));
  // Grants 35% of the cost of the owner's next level, not of the level the target has reached.
  const double points = 0.35 * techLevelCost(next);
  sim_.research().addPoints(owner, *best, points);
  return "حصلنا على " + wholeNumber(points) + " نقطة بحث في " + techBranchNames()[enumIndex(*best)];
}

std::string IntelSystem::_sabotage(int target) {
  GameState& s = sim_.state;
  const BuildingInstance* best = nullptr;
  int where = -1;
  double bestValue = 0;
  for (ProvinceState& p : s.provinces) {
    // Goes by who controls the province now.
    if (p.controller() != target) continue;
    for (const BuildingInstance& b : p.buildings) {
      // Skips types missing from the table before buildingDef is asked for them.
      if (!buildingDefs().contains(b.type)) continue;
      const BuildingDef& def = buildingDef(b.type);
      if (def.category != BuildingCategory::militaryIndustry && def.outputs.empty()) continue;
      // Worn buildings count for less: a cost of 1000 at condition 0.4 ranks as 400, below an
      // intact one of 500.
      const double value = def.costAtLevel(static_cast<int>(b.level)) * b.condition;
      // The test for no choice yet lets a building at condition 0 be picked when nothing better
      // exists, since its value of 0 would not beat the starting 0.
      if (!best || value > bestValue) {
        best = &b;
        bestValue = value;
        where = p.index;
      }
    }
  }
  if (!best) return "لم نجد هدفاً مناسباً";
  BuildingList& site = s.provinces[static_cast<std::size_t>(where)].buildings;
  BuildingInstance& hit = site.edit()[static_cast<std::size_t>(best - site.items().data())];
  // Condition 0.9 falls to 0.4, and 0.3 stops at 0.
  hit.condition = std::max(0.0, hit.condition - 0.5);
  sim_.economy().invalidateEffects();
  return "تخريب " + buildingDef(best->type).name + " في " +
         sim_.atlas().provinces[static_cast<std::size_t>(where)].nameAr;
}

// ---- knowledge and secrecy ---------------------------------------------------------------------

double IntelSystem::baseline(int i, int a) const {
  return _baseline(i, a, _watcher(i), counterPower(a));
}

IntelSystem::Watcher IntelSystem::_watcher(int i) const {
  // Satellites reach their cap of 30 at five, and the power term its cap of 20 at about 13.3.
  // _driftKnowledge builds the same three values by hand, so a change here must be repeated there
  // or baseline and the drift will disagree.
  return {sim_.state.blocsOf(i),
          std::min(6 * static_cast<double>(sim_.military().totalUnits(i, UnitType::spySatellite)), 30.0),
          std::min(1.5 * intelPower(i), 20.0)};
}

// The terms are added in one fixed order, so a precomputed watcher gives the
// same figure to the last bit.
double IntelSystem::_baseline(int i, int a, const Watcher& watcher, double counter) const {
  const GameState& s = sim_.state;
  // For a neighbour with relation -20, no treaty, bloc or satellites, intel power 2.2 and counter
  // power 4: 30 + 10 + 3.3 - 3.2 = 40.1. Without the border it is 20.1.
  double b = sim_.index.landNeighbors(i).contains(a) ? 30 : 10;
  if (s.relation(i, a) > -50) b += 10;
  if (s.hasTreaty(i, a, TreatyType::intelSharing)) b += 40;
  for (const Bloc* bloc : watcher.blocs) {
    if (std::find(bloc->members.begin(), bloc->members.end(), a) != bloc->members.end()) {
      // One shared bloc is enough; further ones add nothing.
      b += 15;
      break;
    }
  }
  b += watcher.satellites;
  b += watcher.intel;
  b -= std::min(0.8 * counter, 20.0);
  return std::clamp(b, 5.0, 95.0);
}

void IntelSystem::_driftKnowledge() {
  GameState& s = sim_.state;
  // A human watches every country: each one's counter-intelligence is read once, not once per watcher.
  std::vector<double> counter(static_cast<std::size_t>(s.n()));
  for (int a = 0; a < s.n(); ++a) counter[static_cast<std::size_t>(a)] = counterPower(a);
  // What _watcher reads of the forces and the blocs, for every watcher from one walk
  // of each: asked watcher by watcher, every one walked all the forces and all the blocs.
  const std::vector<std::int64_t> satellites = sim_.military().totalUnitsOfEach(UnitType::spySatellite);
  std::vector<std::vector<const Bloc*>> blocsOf(static_cast<std::size_t>(s.n()));
  for (const Bloc& bloc : s.blocs) {
    for (const std::int64_t m : bloc.members) {
      if (m < 0 || m >= s.n()) continue;
      std::vector<const Bloc*>& of = blocsOf[static_cast<std::size_t>(m)];
      // Blocs are walked one at a time, so a repeat can only be the last entry and no search is
      // needed.
      if (of.empty() || of.back() != &bloc) of.push_back(&bloc);  // a member listed twice is in it once
    }
  }
  std::vector<int> watched;
  for (int i = 0; i < s.n(); ++i) {
    if (!s.countries[static_cast<std::size_t>(i)].alive) continue;
    const auto at = static_cast<std::size_t>(i);
    // Walked in rising order, each country once, as a set of them would be.
    watched.assign(sim_.index.landNeighbors(i).begin(), sim_.index.landNeighbors(i).end());
    if (s.isHuman(i)) {
      for (int a = 0; a < s.n(); ++a) watched.push_back(a);
    }
    for (const War* war : s.warsOf(i)) {
      if (!war->active) continue;
      const auto& enemies = war->onAttackerSide(i) ? war->defenders : war->attackers;
      for (std::int64_t e : enemies) watched.push_back(static_cast<int>(e));
    }
    // unique drops only adjacent repeats, so the sort must come first. A country left in twice,
    // say as neighbour and enemy, would drift twice in one pass.
    std::sort(watched.begin(), watched.end());
    watched.erase(std::unique(watched.begin(), watched.end()), watched.end());
    // Moving the bloc list out is fine because each watcher is visited once. The figures must
    // match those in _watcher.
    const Watcher watcher{std::move(blocsOf[at]), std::min(6 * static_cast<double>(satellites[at]), 30.0),
                          std::min(1.5 * intelPower(i), 20.0)};
    for (int a : watched) {
      if (a == i || a < 0 || a >= s.n()) continue;
      const double k = s.knows(i, a);
      const double target = _baseline(i, a, watcher, counter[static_cast<std::size_t>(a)]);
      // Knowledge rises faster than it fades. With a target of 30, 10 climbs by a quarter of the
      // gap to 15, while 80 loses 8% of it and falls to 76.
      s.setKnows(i, a, k + (k <= target ? 0.25 : 0.08) * (target - k));
    }
  }
}

std::string IntelSystem::fuzzy(int viewer, int viewed, const std::function<std::string(double)>& format,
                               double value) const {
  const double k = sim_.state.knows(viewer, viewed);
  if (k >= 70) return format(value);
  if (k < 35) return "غير معروف";
  // At knowledge 50 the spread is 0.3, so 200 is shown as 140 to 260. Measuring from 80 keeps a
  // spread of about 0.1 just below 70, where exact figures begin.
  const double spread = (80 - k) / 100;
  return format((1 - spread) * value) + " – " + format((1 + spread) * value);
}

bool IntelSystem::forcesSecret(int viewer, int viewed) const {
  // A negative index on either side means no secrecy, and a country's own forces are open to it.
  return sim_.state.settings.online && viewer >= 0 && viewed >= 0 && viewer != viewed;
}

bool IntelSystem::statsSecret(int viewer, int viewed) const {
  // Narrower than forcesSecret: the statistics of a country no player holds stay open, even
  // online.
  return forcesSecret(viewer, viewed) && sim_.state.isPlayer(viewed);
}

}  // namespace dravik
