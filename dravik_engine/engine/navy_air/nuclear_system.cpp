// The nuclear programme: its conditions, the council's permit, the start with
// or without it, the daily construction and warhead production paid from the
// treasury, and the round owner's tools.
#include "engine/navy_air/nuclear_system.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/council/council_names.h"
#include "engine/council/council_system.h"
#include "engine/economy/build_commands.h"
#include "engine/season/real_time.h"

namespace dravik {

namespace {

// programBlocker requires this sum and startProgram then takes it; the uranium below works the
// same way. The refusal texts state both amounts by hand.
constexpr double kStartCost = 1'000'000;  // millions: one trillion
constexpr double kStartUranium = 1000;    // tonnes
// Shared by daily, which halts work, and stalled, which reports it. The warning text names the
// same sum as 50 billion.
constexpr double kRunningFloor = 50'000;  // below it the programme stalls
// Equal to the running floor, so a country that passes the floor test can pay for a warhead
// without going below zero. Raising the price alone would break that.
constexpr double kWarheadPrice = 50'000;
// Ends daily production, but does not limit what arm may hand out.
constexpr std::int64_t kWarheadCap = 30;
constexpr double kPermitInfluence = 40;
// Any value above zero marks the programme as under construction; with zero, daily would never
// advance it.
constexpr double kStartProgress = 0.001;
constexpr double kIllicitReputation = 25;
constexpr double kIllicitRelation = 20;
constexpr int kEnergyLevel = 5;

// The entry holds the day the stall began, and its presence means that the country has already
// been warned.
std::string stallKey(int country) {
  return "nstall_" + std::to_string(country);
}

}  // namespace

NuclearSystem::NuclearSystem(Sim& sim) : sim_(sim) {}

int NuclearSystem::_days(int hours, int offlineDays) const {
  return realtime::nuclearDays(sim_.state.settings, hours, offlineDays);
}

int NuclearSystem::illicitDays() const {
  // 360 real hours are 15 days, the length promised in the sanction texts of startProgram, so the
  // two must agree.
  return _days(360, 15);
}

// Hands the shared check a reference to the building count obtained through the non-const
// simulation.
std::optional<std::string> NuclearSystem::programBlocker(int country) {
  return _programBlocker(country, [this](int c) -> const BuildingCounts& { return sim_.build().owned(c); });
}

std::optional<std::string> NuclearSystem::programBlocker(int country) const {
  // The lambda returns the count by value, since its return type is deduced without a reference,
  // and as_const picks the read-only access.
  return _programBlocker(country, [this](int c) { return std::as_const(sim_).build().owned(c); });
}

// The count is asked for only past the first two conditions, where it always was.
template <class Counts>
std::optional<std::string> NuclearSystem::_programBlocker(int country, const Counts& counts) const {
  const CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  // Warheads count as a programme too, so a country that holds some cannot start again even with
  // no progress.
  if (c.nuclearProgress > 0 || c.warheads > 0) return std::string("لديك برنامج نووي بالفعل");
  if (c.techLevel(TechBranch::energy) < kEnergyLevel) return std::string("يحتاج بحث الطاقة مستوى 5 أولاً");
  // One binding serves both overloads: it refers to a count kept elsewhere, or extends the life of
  // the returned copy to the end of this function.
  const BuildingCounts& working = counts(country);
  if (working[enumIndex(BuildingType::nuclearPlant)] < 1) return std::string("يحتاج محطة طاقة نووية أولاً");
  if (working[enumIndex(BuildingType::researchCenter)] < 1) return std::string("يحتاج مركز أبحاث متقدم أولاً");
  const double uranium = c.stock[enumIndex(Good::uranium)];
  // The shown amount is cut to whole tonnes, not rounded, so a stock of 999.9 reads 999 and not
  // the 1000 that would seem to be enough.
  if (uranium < kStartUranium) {
    return "يحتاج 1000 طن يورانيوم في المخزون للتخصيب (لديك " +
           std::to_string(static_cast<std::int64_t>(uranium)) + "): ينتجه منجم اليورانيوم أو يُشترى من السوق";
  }
  if (c.treasury < kStartCost) return std::string("يحتاج 1 تريليون دولار في الخزينة");
  return std::nullopt;
}

// Tests everything before charging, so a refused request costs no influence. Once filed, the 40
// influence is spent, and onPermitVoted does not give it back if the council says no.
std::optional<std::string> NuclearSystem::requestPermit(int country) {
  GameState& s = sim_.state;
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  if (c.nuclearPermit) return std::string("لديك إذن بالفعل");
  // A programme already under way asks for the permit without meeting the start conditions again.
  if (c.nuclearProgress <= 0 && c.warheads < 1) {
    if (std::optional<std::string> blocker = programBlocker(country))
      return "لا يمكن طلب الإذن قبل تحقيق كل شروط البرنامج النووي: " + *blocker;
  }
  const std::vector<Resolution>& all = s.council.resolutions;
  // One waiting request per country: a pending permit motion with the same target blocks another,
  // while one already decided does not.
  if (std::any_of(all.begin(), all.end(), [&](const Resolution& r) {
        return r.type == ResolutionType::nuclearPermit && r.target == country && r.state == "pending";
      }))
    return std::string("طلبك قيد التصويت");
  if (c.influence < kPermitInfluence) return std::string("تحتاج 40 نفوذاً لتقديم الطلب");

  c.influence -= kPermitInfluence;
  s.council.resolutions.push_back(Resolution{.id = s.newId(),
                                             .type = ResolutionType::nuclearPermit,
                                             .target = country,
                                             .proposer = country,
                                             .day = s.day});
  // Online the motion goes straight to the council's judgement within this call, so the news and
  // the call to vote below belong to offline play.
  if (s.settings.online) {
    sim_.council().judge(s.council.resolutions.back());
    return std::nullopt;
  }
  const std::string name = s.nameOf(country);
  s.addNews(NewsItem(s.day, NewsKind::council, name + " تطلب من مجلس الأمن إذناً بإطلاق برنامج نووي",
                     {.countries = {country}, .importance = 2}));
  for (const std::int64_t m : s.council.members()) {
    const auto member = static_cast<int>(m);
    // Human members are told to vote; the requester is left out even if it sits on the council.
    if (member == country || !s.isHuman(member)) continue;
    sim_.notify(member,
                SimNotice(NoticeKind::diplomacy, "تصويت في المجلس: هل يُسمح لـ" + name + " ببرنامج نووي؟"));
  }
  return std::nullopt;
}

// Any state other than passed is treated as a refusal, so this must be called once the vote is
// decided, not while it is pending.
void NuclearSystem::onPermitVoted(const Resolution& permit) {
  GameState& s = sim_.state;
  const auto country = static_cast<int>(permit.target);
  // A target outside the country list is ignored without a notice.
  if (country < 0 || country >= s.n()) return;
  if (permit.state == "passed") {
    s.countries[static_cast<std::size_t>(country)].nuclearPermit = true;
    sim_.notify(country,
                SimNotice(NoticeKind::success, "وافق مجلس الأمن على برنامجنا النووي", {.pause = true}));
  } else {
    sim_.notify(country,
                SimNotice(NoticeKind::danger, "رفض مجلس الأمن برنامجنا النووي. المضي فيه سيجلب العقوبات",
                          {.pause = true}));
  }
}

// Relations and reputation, the latter measured from 50, add up to a score. With relations 30 and
// reputation 40 it is 0.30 - 0.10 = 0.20, a yes. If the country is at war it drops to -0.20, a no;
// if it is also the member's ally it is 0.10, an abstention.
int NuclearSystem::aiPermitVote(int member, int country) const {
  const GameState& s = sim_.state;
  if (member == country) return 1;
  if (country < 0 || country >= s.n()) return 0;
  double score = s.relation(member, country) / 100 +
                 (s.countries[static_cast<std::size_t>(country)].reputation - 50) / 100;
  if (s.atWarAny(country)) score -= 0.4;
  if (s.allied(member, country)) score += 0.3;
  if (score > 0.15) return 1;
  // From -0.05 up to 0.15, both included, the member abstains.
  return score >= -0.05 ? 0 : -1;
}

// Starting without a permit is allowed but punished. The price is paid on both paths, and the
// permit decides only what follows.
std::optional<std::string> NuclearSystem::startProgram(int country) {
  if (std::optional<std::string> blocker = programBlocker(country)) return blocker;
  GameState& s = sim_.state;
  CountryState& c = s.countries[static_cast<std::size_t>(country)];
  // The blocker has just confirmed both amounts, so neither the treasury nor the uranium stock can
  // fall below zero here.
  c.treasury -= kStartCost;
  c.stock[enumIndex(Good::uranium)] -= kStartUranium;
  c.nuclearProgress = kStartProgress;
  const std::string name = s.nameOf(country);
  if (c.nuclearPermit) {
    s.addNews(NewsItem(s.day, NewsKind::military, name + " تبدأ برنامجاً نووياً بإذن مجلس الأمن",
                       {.countries = {country}, .importance = 2}));
    return std::nullopt;
  }

  // From here on the start is illicit: reputation drops by 25, to zero at the lowest, and each
  // other living country loses 20 in relations.
  c.nuclearIllegal = true;
  c.reputation = std::max(0.0, c.reputation - kIllicitReputation);
  for (const CountryState& other : s.countries)
    if (other.index != country && other.alive) s.addRelation(other.index, country, -kIllicitRelation);
  s.addNews(NewsItem(s.day, NewsKind::military, "عاجل: " + name + " تطلق برنامجاً نووياً رغم رفض مجلس الأمن",
                     {.bodyAr = "العالم يتجه لفرض عقوبات.", .countries = {country}, .importance = 3}));
  // Offline the penalty is a motion that the council may still reject; online it is imposed below
  // without waiting for a vote.
  if (!s.settings.online) {
    _punish(country);
    return std::nullopt;
  }
  const std::vector<std::string> measures = {"trade", "arms", "finance"};
  Resolution& imposed =
      sim_.council().impose(country, ResolutionType::sanctions, measures, illicitDays(), true);
  // impose returns a reference, so the verdict text and the nuclear mark are set on the resolution
  // itself.
  imposed.verdict = "برنامج نووي دون إذن مجلس الأمن: عقوبات 15 يوماً حقيقياً لا تُرفع قبل موعدها";
  imposed.nuclear = true;
  std::vector<std::string> names;
  for (const std::string& m : measures) names.push_back(measureName(m));
  sim_.notify(country,
              SimNotice(NoticeKind::danger,
                        "فرض مجلس الأمن علينا فوراً عقوبات (" + joinTexts(names, "، ") +
                            ") لمدة 15 يوماً حقيقياً، لأننا بدأنا برنامجاً نووياً دون إذنه. لا تُرفع قبل موعدها",
                        {.pause = true, .alert = true, .topic = "council"}));
  return std::nullopt;
}

// Serves both an illicit start and an offline strike. Members tied to the offender by a defence
// pact or a shared military bloc will not complain, and if no one else sits on the council nothing
// is filed.
void NuclearSystem::_punish(int offender) {
  GameState& s = sim_.state;
  std::vector<int> candidates;
  for (const std::int64_t m : s.council.members()) {
    const auto member = static_cast<int>(m);
    if (member == offender || s.hasTreaty(member, offender, TreatyType::defensePact) ||
        s.sameMilitaryBloc(member, offender))
      continue;
    candidates.push_back(member);
  }
  if (candidates.empty()) return;
  // The stable sort keeps council order among equals: with relations of 10, -40 and -40 the second
  // member files the motion.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [&](int a, int b) { return s.relation(a, offender) < s.relation(b, offender); });
  // A refusal (a like motion already waiting) leaves the complaint to that motion.
  (void)sim_.council().propose(candidates.front(), ResolutionType::sanctions, offender, {.free = true});
}

// Each living country is either building, producing or idle. The treasury floor is tested once for
// both kinds of work, before any progress or payment.
void NuclearSystem::daily() {
  GameState& s = sim_.state;
  // Held to at least 1, because the day is taken modulo this value and a zero would be undefined.
  const std::int64_t interval = std::max(_days(24, 120), 1);
  // With the offline 1095 days a programme starting at 0.001 is complete on its 1094th working
  // day; stalled days add nothing.
  const double step = 1.0 / _days(96, 1095);
  for (CountryState& c : s.countries) {
    if (!c.alive) continue;
    const bool building = c.nuclearProgress > 0 && c.nuclearProgress < 1;
    // At 30 warheads or more production rests, and it resumes if the stock falls, for example
    // after a strike.
    const bool producing = c.nuclearProgress >= 1 && c.warheads < kWarheadCap;
    const std::string key = stallKey(c.index);
    // Not running: no stall either, so a programme started or cut back later warns anew.
    if (!building && !producing) {
      s.stats.erase(key);
      continue;
    }
    // Construction takes no money day by day, yet it needs this balance in the treasury to go on.
    if (c.treasury < kRunningFloor) {
      // Warns once per stall: while the key is present, later days pass in silence.
      if (!s.stats.contains(key)) {
        s.stats.insertOrAssign(key, static_cast<double>(s.day));
        sim_.notify(c.index,
                    SimNotice(NoticeKind::warning,
                              "توقف بناء برنامجنا النووي وصنع الرؤوس: الخزينة لا تكفي. يعود العمل حين "
                              "تملك الخزينة 50 مليار دولار على الأقل",
                              {.alert = true, .topic = "war"}));
      }
      continue;
    }
    // Work is running again, so the mark is removed and the next stall will bring a new warning.
    s.stats.erase(key);
    if (building) {
      c.nuclearProgress = std::min(c.nuclearProgress + step, 1.0);
      // The first warhead comes with completion and is not charged; the later ones are paid for
      // below.
      if (c.nuclearProgress >= 1) _firstWarhead(c.index);
    } else if (s.day % interval == 0) {
      // Production follows the shared calendar, not the day each programme was finished. With an
      // interval of 120 it falls on days 120, 240 and so on, and a country short of money on such
      // a day waits for the next one.
      c.treasury -= kWarheadPrice;
      c.ledger["military"] -= kWarheadPrice;
      c.warheads += 1;
    }
  }
}

// Looks at the treasury alone, so it is also true for a poor country with no programme; a caller
// has to check for one itself.
bool NuclearSystem::stalled(int country) const {
  return sim_.state.countries.at(static_cast<std::size_t>(country)).treasury < kRunningFloor;
}

double NuclearSystem::timeLeft(int country) const {
  const GameSettings& settings = sim_.state.settings;
  const double progress = sim_.state.countries.at(static_cast<std::size_t>(country)).nuclearProgress;
  if (progress <= 0 || progress >= 1) return 0;
  // Assumes work on every day ahead; a stall makes the real wait longer.
  const double days = (1 - progress) * _days(96, 1095);
  const double minutes = settings.realMinutesPerDay();
  // Turns game days into real hours when a day has a real length: 720 days of 2 minutes each are
  // 24 hours. Otherwise the days are returned as they are.
  return minutes > 0 ? days * minutes / 60 : days;
}

// Reached from both daily and boost at the moment progress hits 1, so the two ways of finishing
// give the same result and the same news.
void NuclearSystem::_firstWarhead(int country) {
  GameState& s = sim_.state;
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  // Raises the stock to one but never lowers a larger one.
  c.warheads = std::max<std::int64_t>(c.warheads, 1);
  sim_.notify(country, SimNotice(NoticeKind::war, "نجحنا في صنع أول رأس نووي", {.pause = true}));
  s.addNews(NewsItem(s.day, NewsKind::military, "عاجل: " + s.nameOf(country) + " تعلن امتلاك سلاح نووي",
                     {.countries = {country}, .importance = 3}));
}

void NuclearSystem::cancelProgram(int country) {
  GameState& s = sim_.state;
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  // Read before the fields are cleared. A country that held just a permit loses it without news or
  // notice.
  const bool had = c.nuclearProgress > 0 || c.warheads > 0;
  // Any stall mark is left for daily, which removes it once it finds the programme not running.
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

void NuclearSystem::arm(int country, std::int64_t warheads) {
  CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  // The owner may give more than the programme's own production cap.
  const std::int64_t n = std::max<std::int64_t>(warheads, 0);
  // Sets the stock instead of adding to it, so a smaller number takes warheads away; a negative
  // one counts as zero.
  c.warheads = n;
  // Marks the programme as finished without calling _firstWarhead, so no news goes out. With fewer
  // than 30 warheads, daily production carries on from here.
  c.nuclearProgress = 1;
  c.nuclearPermit = true;
  c.nuclearIllegal = false;
  // Tops the ICBMs up to the number of warheads: for 10 warheads and 4 missiles it adds 6, and a
  // depot that already holds 12 is left alone.
  if (const std::int64_t missing = n - c.depotCount(UnitType::icbm); missing > 0)
    c.addDepot(UnitType::icbm, missing);
  sim_.notify(country, SimNotice(NoticeKind::war,
                                 "منحتنا إدارة اللعبة " + std::to_string(n) +
                                     " رأساً نووياً وصواريخ عابرة للقارات تحملها",
                                 {.alert = true}));
}

// Adds a fraction of the whole programme, so 0.25 is a quarter of the work, at no cost to the
// country.
std::optional<std::string> NuclearSystem::boost(int country, double share) {
  CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  if (c.nuclearProgress <= 0) return std::string("لا يوجد برنامج نووي قيد البناء لهذه الدولة");
  if (c.nuclearProgress >= 1) return std::string("اكتمل البرنامج النووي لهذه الدولة");
  // Written as a negation so that a share that is not a number is refused along with zero and
  // negative ones.
  if (!(share > 0)) return std::string("اختر نسبة التسريع");
  // Progress stops at 1: a boost of 0.25 at 0.9 completes the programme and the excess is lost.
  c.nuclearProgress = std::min(c.nuclearProgress + share, 1.0);
  if (c.nuclearProgress >= 1) _firstWarhead(country);
  return std::nullopt;
}

}  // namespace dravik
