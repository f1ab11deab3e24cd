/*
 * Runs world crises and the inflation figures that go with them. daily() announces the ones that
 * end and, when the date kept under the "nextCrisis" stat arrives, calls start(), which adds price
 * shocks and temporary modifiers and has every living non-player country answer at once. Players
 * answer later through respond(); both routes pass blocker() and write to the crisis's responses,
 * which limits each country to one answer. Separately, monthly() records GDP-weighted inflation,
 * which worldInflation() and importedInflation() read back. Medieval games skip both the daily and
 * the monthly step.
 */
#include "engine/economy/crisis_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/economy/economy_system.h"
#include "engine/season/season_system.h"
#include "model/game_state.h"
#include "model/json_util.h"
#include "rules/crises.h"
#include "rules/goods.h"

namespace dravik {

namespace {

constexpr std::size_t kCrisisLimit = 12;
constexpr std::size_t kInflationHistoryLimit = 60;
// Serves both as the value used when there is no data and as the baseline in importedInflation(),
// so an empty history adds nothing there.
constexpr double kDefaultWorldInflation = 0.03;
constexpr const char* kNextCrisis = "nextCrisis";
// Stored as a country's response when it chose nothing, so that the crisis still counts as
// answered for it.
constexpr const char* kNoAnswer = "none";

double clampScore(double x) {
  return std::clamp(x, 0.0, 100.0);
}

// Every entry expires at `until` and carries the label of its source. Callers run
// recomputeModifiers afterwards, once all entries for the country are in.
void addTemp(CountryState& c, const ModifierMap& modifiers, double scale, std::int64_t until,
             const std::string& label) {
  for (const auto& [key, value] : modifiers)
    c.tempModifiers.push_back(TempModifier{key, value * scale, until, label});
}

}  // namespace

CrisisSystem::CrisisSystem(Sim& sim) : sim_(sim) {}

void CrisisSystem::daily() {
  GameState& state = sim_.state;
  if (state.medieval()) return;
  const double today = static_cast<double>(state.day);
  // The first run only sets a date and starts nothing. Offline the first crisis falls 240 to 480
  // days ahead; online it is a whole number of real days, at least two.
  if (!state.stats.contains(kNextCrisis)) {
    const double next =
        state.settings.online
            ? today + sim_.season()._realDays(48.0 + 24.0 * static_cast<double>(state.rng.nextInt(4)))
            : today + 240 + 240 * state.rng.nextDouble();
    state.stats.insertOrAssign(kNextCrisis, next);
    return;
  }
  // Ended by equality: a crisis whose end day passed in a save edited across it stays silent.
  for (std::size_t i = 0; i < state.crises.size(); ++i) {
    if (state.crises[i].end == state.day) _end(state.crises[i]);
  }
  // active() still includes a crisis ending today, so through its last day it keeps its slot and
  // its kind stays barred.
  const auto running = active();
  // At most two crises run together. While both slots are taken the due date stays in the past, so
  // a new crisis starts on the first day a slot is free.
  if (state.stat(kNextCrisis) > today || running.size() >= 2) return;
  std::vector<CrisisKind> candidates;
  for (std::size_t i = 0; i < enumCount<CrisisKind>; ++i) {
    const auto kind = static_cast<CrisisKind>(i);
    // The last element is the latest crisis started, even if it is over, so the same kind never
    // comes twice in a row.
    if (!state.crises.empty() && state.crises.back().kind == kind) continue;
    if (std::any_of(running.begin(), running.end(), [&](const Crisis* c) { return c->kind == kind; }))
      continue;
    candidates.push_back(kind);
  }
  if (!candidates.empty()) start(state.rng.pick(candidates));
}

Crisis CrisisSystem::start(CrisisKind kind) {
  GameState& state = sim_.state;
  const CrisisDef& def = crisisDef(kind);
  // One draw scales both the price shifts and the country modifiers of this crisis.
  const double severity = state.rng.range(0.7, 1.3);
  // The +1 makes the longest duration reachable: with limits of 60 and 90 days, the draw adds 0 to
  // 30.
  const std::int64_t days = state.settings.online
                                ? sim_.season()._realDays(24.0 + static_cast<double>(state.rng.nextInt(25)))
                                : def.minDays + state.rng.nextInt(def.maxDays - def.minDays + 1);
  Crisis crisis;
  crisis.id = state.newId();
  crisis.kind = kind;
  crisis.start = state.day;
  crisis.end = state.day + days;
  crisis.severity = severity;
  state.crises.push_back(crisis);
  if (state.crises.size() > kCrisisLimit) state.crises.erase(state.crises.begin());

  const double today = static_cast<double>(state.day);
  // Offline the gap grows with the crisis: one of 100 days puts the next 500 to 950 days after
  // today.
  const double next = state.settings.online
                          ? today + sim_.season()._realDays(168)
                          : today + static_cast<double>(days) * 0.5 + state.rng.range(450, 900);
  state.stats.insertOrAssign(kNextCrisis, next);

  // Only goods that become dearer hurt a buyer, so falling ones are left out of the importer test
  // below.
  std::vector<Good> rising;
  for (const auto& [good, percent] : def.priceShifts)
    if (percent > 0) rising.push_back(good);

  for (const auto& [good, percent] : def.priceShifts) {
    const double shift = percent * severity;
    state.market.shocks.push_back(PriceShock{good, shift, crisis.end});
    // Rounding is for the message only. A 20% shift at severity 1.3 is stored as 26, and a shift
    // of -7.6 is stored as it is but announced as a fall of 8%.
    const double q = roundHalfAway(shift);
    const std::string text = def.name + ": سعر " + goodDef(good).name + " " + (q < 0 ? "ينخفض" : "يرتفع") +
                             " " + wholeNumber(std::fabs(q)) + "% فوق سعر اتحادكم حتى تنتهي الأزمة";
    // Only members of the union for this good are told, because the text speaks of their union's
    // price.
    if (const auto* members = state.market.unionMembers.get(static_cast<std::int64_t>(enumIndex(good)))) {
      for (const auto& [member, share] : *members)
        sim_.notify(static_cast<int>(member), SimNotice(NoticeKind::info, text, {.topic = "world"}));
    }
  }

  for (int i = 0; i < state.n(); ++i) {
    CountryState& c = state.countries[static_cast<std::size_t>(i)];
    if (!c.alive) continue;
    // The three sets add up: a country that imports the rising goods for over 0.3% of its GDP and
    // owes more than 90% of GDP receives all of them.
    addTemp(c, def.worldModifiers, severity, crisis.end, def.name);
    if (!rising.empty() && importShare(i, rising) > 0.003)
      addTemp(c, def.importerModifiers, severity, crisis.end, def.name);
    if (c.gdp > 0 && c.debt / c.gdp > 0.9) addTemp(c, def.debtorModifiers, severity, crisis.end, def.name);
    sim_.recomputeModifiers(c);
  }

  state.addNews(NewsItem(state.day, NewsKind::economy, "أزمة عالمية: " + def.name,
                         {.bodyAr = def.description, .importance = 3}));

  // Taken after the push and the erase above, either of which can invalidate references into the
  // vector. The AI answers must land in this stored element, since the local `crisis` is a
  // separate copy.
  Crisis& stored = state.crises.back();
  // A second loop, so that every country already carries the crisis modifiers before the first AI
  // country answers.
  for (int i = 0; i < state.n(); ++i) {
    if (!state.countries[static_cast<std::size_t>(i)].alive) continue;
    if (state.isPlayer(i)) {
      sim_.notify(i, SimNotice(NoticeKind::danger, def.name + "! اختر كيف تواجهها من بطاقة الاقتصاد العالمي",
                               {.pause = true}));
    } else {
      _aiRespond(i, stored);
    }
  }
  return stored;
}

// The pointers lead into state.crises and are good only until that vector changes; daily()
// finishes with them before it calls start().
std::vector<const Crisis*> CrisisSystem::active() const {
  std::vector<const Crisis*> out;
  for (const Crisis& c : sim_.state.crises)
    if (c.end >= sim_.state.day) out.push_back(&c);
  return out;
}

// Filters by the kind of country only. Cost, expiry and earlier answers are left to blocker().
std::vector<const CrisisOption*> CrisisSystem::optionsFor(int country, const Crisis& crisis) const {
  std::vector<const CrisisOption*> out;
  for (const CrisisOption& option : crisis.def().options)
    if (fits(country, option)) out.push_back(&option);
  return out;
}

bool CrisisSystem::fits(int country, const CrisisOption& option) const {
  switch (option.fit) {
    case CrisisFit::all:
      return true;
    case CrisisFit::energyExporter:
      return energyExporter(country);
    case CrisisFit::foodExporter:
      return foodExporter(country);
    case CrisisFit::goldHolder:
      return goldHolder(country);
  }
  return false;
}

bool CrisisSystem::energyExporter(int country) const {
  // A negative import share means net exports, so this asks for net energy exports above 0.4% of
  // GDP.
  return importShare(country, {Good::oil, Good::gas, Good::fuel, Good::coal}) < -0.004;
}

bool CrisisSystem::foodExporter(int country) const {
  return importShare(country, {Good::food}) < -0.002;
}

bool CrisisSystem::goldHolder(int country) const {
  // With a GDP of 1,000,000, gold worth more than 500 qualifies.
  return goldValue(country) > sim_.state.countries[static_cast<std::size_t>(country)].gdp * 0.0005;
}

double CrisisSystem::goldValue(int country) const {
  return sim_.state.countries[static_cast<std::size_t>(country)].stock[enumIndex(Good::gold)] *
         sim_.economy().price(Good::gold);
}

double CrisisSystem::optionCost(int country, const CrisisOption& option) const {
  return sim_.state.countries[static_cast<std::size_t>(country)].gdp * option.costShare;
}

// Returns the first reason that forbids the choice, or nullopt. The crisis can still be answered
// on its end day.
std::optional<std::string> CrisisSystem::blocker(int country, const Crisis& crisis,
                                                 const CrisisOption& option) const {
  if (crisis.end < sim_.state.day) return "انتهت الأزمة";
  if (crisis.responses.contains(country)) return "اخترت ردك على هذه الأزمة";
  if (!fits(country, option)) return "هذا الخيار لا يناسب دولتك";
  // The cost > 0 test keeps free options open to a country whose treasury is negative.
  const double cost = optionCost(country, option);
  if (cost > 0 && sim_.state.countries[static_cast<std::size_t>(country)].treasury < cost)
    return "يحتاج " + wholeNumber(cost) + " مليون في الخزينة";
  return std::nullopt;
}

// The first part holds the refusal and the second the success message; one of them is always left
// empty. Nothing is changed until blocker() has passed.
std::pair<std::optional<std::string>, std::string> CrisisSystem::respond(int country, std::int64_t crisisId,
                                                                         std::string_view optionId) {
  GameState& state = sim_.state;
  auto found = std::find_if(state.crises.begin(), state.crises.end(),
                            [&](const Crisis& c) { return c.id == crisisId; });
  if (found == state.crises.end()) return {"أزمة غير معروفة", ""};
  Crisis& crisis = *found;
  const auto& options = crisis.def().options;
  auto chosen =
      std::find_if(options.begin(), options.end(), [&](const CrisisOption& o) { return o.id == optionId; });
  if (chosen == options.end()) return {"خيار غير معروف", ""};
  const CrisisOption& option = *chosen;
  if (auto refusal = blocker(country, crisis, option)) return {std::move(refusal), ""};

  CountryState& c = state.countries[static_cast<std::size_t>(country)];
  std::string message = "اعتمدت: " + option.name;
  c.treasury -= optionCost(country, option);
  // Scale 1: an option's effects do not grow with the crisis's severity, though they end with it.
  addTemp(c, option.modifiers, 1, crisis.end, option.name);
  c.approval = clampScore(c.approval + option.approval);
  c.stability = clampScore(c.stability + option.stability);
  c.reputation = clampScore(c.reputation + option.reputation);
  // Sells 60% of the gold at 90% of the current price. From 1,000 units at a price of 2, 600 are
  // sold for 1,080 and 400 remain; the income is also entered under exports in the ledger.
  if (option.id == "sellGold") {
    double& reserve = c.stock[enumIndex(Good::gold)];
    const double sold = 0.6 * reserve;
    reserve -= sold;
    const double revenue = sold * sim_.economy().price(Good::gold) * 0.9;
    c.treasury += revenue;
    c.ledger.insertOrAssign("exports", c.ledger.valueOr("exports", 0) + revenue);
    message = "بعت احتياطي الذهب بـ" + wholeNumber(revenue) + " مليون";
  }
  crisis.responses.insertOrAssign(country, option.id);
  sim_.recomputeModifiers(c);
  return {std::nullopt, std::move(message)};
}

void CrisisSystem::_aiRespond(int country, Crisis& crisis) {
  std::vector<const CrisisOption*> candidates;
  for (const CrisisOption* option : optionsFor(country, crisis))
    if (!blocker(country, crisis, *option)) candidates.push_back(option);
  if (!candidates.empty()) {
    // The extra 0.3 is the weight of not answering. With two options weighing 1 and 0.7 the total
    // is 2, so a draw up to 1 takes the first, up to 1.7 the second, and the remaining 15% takes
    // neither.
    double total = 0.3;
    for (const CrisisOption* option : candidates) total += option->weight;
    double x = sim_.state.rng.nextDouble() * total;
    for (const CrisisOption* option : candidates) {
      x -= option->weight;
      if (x <= 0) {
        // respond() records the answer itself, so returning here keeps the "none" below from
        // overwriting it.
        respond(country, crisis.id, option->id);
        return;
      }
    }
  }
  crisis.responses.insertOrAssign(country, kNoAnswer);
}

// Only announces the end. The price shocks and modifiers were created with the crisis's end day,
// so nothing is removed here.
void CrisisSystem::_end(const Crisis& crisis) {
  GameState& state = sim_.state;
  const std::string& name = crisis.def().name;
  state.addNews(NewsItem(state.day, NewsKind::economy, "انتهت " + name, {.importance = 2}));
  for (int i = 0; i < state.n(); ++i) {
    if (!state.countries[static_cast<std::size_t>(i)].alive) continue;
    sim_.notify(i, SimNotice(NoticeKind::info, "انتهت " + name + " وعادت الأسواق تهدأ"));
  }
}

void CrisisSystem::monthly() {
  GameState& state = sim_.state;
  if (state.medieval()) return;
  double weighted = 0, gdp = 0;
  for (const CountryState& c : state.countries) {
    if (!c.alive) continue;
    // Larger economies weigh more: 2% inflation at a GDP of 300 and 10% at a GDP of 100 give 16 /
    // 400, or 4%.
    weighted += c.inflation * c.gdp;
    gdp += c.gdp;
  }
  // Kept as the save writes it (4 decimals), so a reloaded world goes on exactly as this one.
  state.inflationHistory.push_back(roundTo(gdp > 0 ? weighted / gdp : kDefaultWorldInflation, 4));
  if (state.inflationHistory.size() > kInflationHistoryLimit)
    state.inflationHistory.erase(state.inflationHistory.begin());
}

double CrisisSystem::worldInflation() const {
  const auto& history = sim_.state.inflationHistory;
  return history.empty() ? kDefaultWorldInflation : history.back();
}

double CrisisSystem::priceIndex(Good good) const {
  return sim_.economy().price(good) / goodDef(good).price;
}

// The weights add up to 1, so the index is 1 when all four goods stand at their base price. Oil
// alone at double its price gives 1.35.
double CrisisSystem::commodityIndex() const {
  return 0.35 * priceIndex(Good::oil) + 0.15 * priceIndex(Good::gas) + 0.2 * priceIndex(Good::fuel) +
         0.3 * priceIndex(Good::food);
}

// Positive for net buyers and negative for net sellers. The factor 365 turns a daily bill into a
// yearly one to set against GDP, and the floor of 1 avoids dividing by zero.
double CrisisSystem::importShare(int country, const std::vector<Good>& goods) const {
  const CountryState& c = sim_.state.countries[static_cast<std::size_t>(country)];
  double bill = 0;
  for (Good good : goods)
    bill += c.traded[enumIndex(good)] * sim_.economy().price(good) * categoryShare(goodDef(good).category);
  return bill * 365 / std::max(c.gdp, 1.0);
}

// Exporters are clamped to a share of 0 but still feel world prices through the fixed 0.012. With
// an index of 1.5, a share of 0.1 and world inflation of 5%, the result is 0.5 * 0.062 + 0.02 *
// 0.3 = 0.037. An index below 1 makes the first part negative; the second part stays between 0 and
// 0.09.
double CrisisSystem::importedInflation(int country) const {
  const double share =
      std::clamp(importShare(country, {Good::oil, Good::gas, Good::fuel, Good::food}), 0.0, 0.2);
  return (commodityIndex() - 1) * (share * 0.5 + 0.012) +
         std::clamp(worldInflation() - kDefaultWorldInflation, 0.0, 0.3) * 0.3;
}

}  // namespace dravik
