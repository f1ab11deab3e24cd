/*
 * Works out who holds each honour of an online round. daily() decides when to recompute;
 * recompute() gathers the eligible countries, measures them from the world's lists, awards each
 * honour to the leader and replaces the stored map in one go. HonourRoll keeps the candidates and
 * the awards, while HonourTally turns country indices into candidate slots so that a list of the
 * world can be summed in one pass. Only ids are stored; honoursOf() turns them back into full
 * honours through of().
 */
#include "engine/politics/honour_system.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/core/sim.h"
#include "engine/economy/wonder_system.h"
#include "engine/navy_air/naval_system.h"
#include "engine/season/season_system.h"
#include "engine/season/strategic_points.h"
#include "model/enum_table.h"
#include "rules/goods.h"

namespace dravik {

namespace {

// Part of the stored id: giveBlocAndGoodHonours writes it and of() strips it, so changing it would
// orphan ids already saved.
constexpr std::string_view kGoodHonourPrefix = "king_";
// Places the good honours just under the fixed ones of weight 50 and above the lighter ones such
// as "treasure" at 48.
constexpr int kGoodHonourWeight = 49;
constexpr double kLoyalLeast = 2;  // treaties a loyal country must exceed

// One recompute's candidates and the honours given so far: each honour goes to
// the candidate with the largest measure above the least, the earlier
// enrolled on equal measures.
class HonourRoll {
 public:
  explicit HonourRoll(std::vector<int> candidates) : candidates_(std::move(candidates)) {}

  const std::vector<int>& candidates() const { return candidates_; }
  std::size_t size() const { return candidates_.size(); }

  // measure needs one entry per candidate, in candidate order. With {3, 5, 5} and least 0 the
  // second candidate wins, because a later equal value does not replace the best. If nothing
  // exceeds least, holder stays at the size and the honour goes to nobody.
  void award(std::string id, const std::vector<double>& measure, double least = 0) {
    std::size_t holder = candidates_.size();
    double best = least;
    for (std::size_t i = 0; i < candidates_.size(); ++i)
      if (measure[i] > best) {
        best = measure[i];
        holder = i;
      }
    if (holder < candidates_.size()) giveTo(candidates_[holder], std::move(id));
  }

  // The first honour creates the country's entry, which fixes its place in the map; later ones are
  // appended in award order.
  void giveTo(int country, std::string id) { held_[country].push_back(std::move(id)); }

  // Moves the awards out, so it belongs at the very end of a recompute.
  OrderedMap<std::int64_t, std::vector<std::string>> take() { return std::move(held_); }

 private:
  std::vector<int> candidates_;
  OrderedMap<std::int64_t, std::vector<std::string>> held_;  // countries in the order of their first honour
};

// The countries that may hold honours: enrolled in the season (in enrolment
// order), alive, and a player or a human now.
std::vector<int> honourCandidates(const GameState& s) {
  std::vector<int> out;
  for (const auto& [country, record] : s.seasonRecords) {
    // The range test has to precede the lookup, as the key is used as an index into countries.
    // Drawing candidates from seasonRecords also guarantees that each one has a record.
    if (country < 0 || country >= s.n() || !s.countries[static_cast<std::size_t>(country)].alive) continue;
    const int c = static_cast<int>(country);
    const bool listed = std::find(s.players.begin(), s.players.end(), c) != s.players.end() ||
                        std::find(s.humans.begin(), s.humans.end(), c) != s.humans.end();
    if (listed) out.push_back(c);
  }
  return out;
}

// The offender of a breach grievance key ("grv_<victim>_<offender>_breach"), or -1.
int breachOffender(std::string_view key) {
  constexpr std::string_view prefix = "grv_";
  constexpr std::string_view suffix = "_breach";
  // For "grv_3_12_breach", cutting the suffix leaves "grv_3_12", and the digits after the last
  // underscore give 12.
  if (!key.starts_with(prefix) || !key.ends_with(suffix)) return -1;
  key.remove_suffix(suffix.size());
  const std::size_t cut = key.rfind('_');
  if (cut == std::string_view::npos || cut + 1 >= key.size()) return -1;
  int value = 0;
  for (const char ch : key.substr(cut + 1)) {
    // Stopping above 100,000,000 keeps the next step at 1,000,000,009 or less, which fits a 32-bit
    // int.
    if (ch < '0' || ch > '9' || value > 100'000'000) return -1;
    value = value * 10 + (ch - '0');
  }
  return value;
}

}  // namespace

const std::vector<Honour>& Honour::fixed() {
  // Built once and never changed, which lets _byId() keep pointers and string views into these
  // rows.
  static const std::vector<Honour> rows = {
      {"trader", "🚢", "تاجر العالم", "أكبر مصدّر في العالم اليوم", 58},
      {"emperor", "🏛️", "الإمبراطور", "أكبر توسع: أكثر الأقاليم كسباً منذ البداية", 75},
      {"seas", "⚓", "سيد البحار", "أقوى أسطول في العالم", 62},
      {"skies", "✈️", "سيد الأجواء", "أكبر سلاح جو في العالم", 62},
      {"banker", "🏦", "المصرفي", "أكبر مُقرض: سندات وقروض للدول", 55},
      {"builder", "🏗️", "الباني", "أكثر المنشآت والترقيات", 52},
      {"scholar", "🔬", "العالِم", "أعلى مستوى بحث علمي", 52},
      {"liberator", "🗽", "المحرر", "أكثر الأقاليم انتزاعاً من المحتلين والأعداء", 60},
      {"crusher", "💀", "قاهر الجيوش", "أكثر المعارك ربحاً", 66},
      {"enduring", "🧱", "الصامد", "صمد في أكثر الحروب التي شُنت عليه", 57},
      {"fortress", "🏯", "الحصن", "هوجم ولم يخسر شبراً من أرضه", 64},
      {"blocking", "👑", "زعيم التكتل الأقوى", "يقود أقوى تكتل في العالم", 85},
      {"generous", "🎁", "المتبرع الكريم", "أكبر المتبرعين لخزائن التكتلات", 50},
      {"diplomat", "🤝", "الدبلوماسي", "أكثر المعاهدات توقيعاً", 50},
      {"loyal", "💎", "الوفي", "وقّع معاهدات كثيرة ولم ينقض أياً منها", 54},
      {"warrior", "🗡️", "المحارب", "أكثر الحروب انتصاراً", 68},
      {"rich", "💰", "الثري", "أكبر خزينة في العالم", 56},
      {"economy", "🏭", "عملاق الاقتصاد", "أكبر ناتج محلي في العالم", 72},
      {"stable", "⚖️", "الدولة المستقرة", "أعلى استقرار في العالم", 45},
      {"beloved", "❤️", "محبوب الشعب", "أعلى رضا شعبي في العالم", 45},
      {"straits", "🌊", "سيد المضائق", "يمسك أكثر المضائق", 70},
      {"heritage", "🏺", "حارس التراث", "يمسك أكثر العواصم التاريخية", 63},
      {"treasure", "🪙", "صائد الكنوز", "أكثر كنوز الأحداث العالمية", 48},
      {"wonders", "🗿", "باني العجائب", "أكثر المشاريع العظمى", 74},
      {"justice", "⚖️", "صاحب الحق", "ربح قضايا في المحكمة الدولية", 47},
      {"press", "📰", "صوت العالم", "أكثر البيانات في صحيفة العالم", 40},
      {"ops", "🎯", "قائد العمليات", "أكثر العمليات العسكرية نجاحاً", 61},
      {"army", "🪖", "صاحب أكبر جيش", "أكثر الجنود في الميدان", 59},
  };
  return rows;
}

HonourSystem::HonourSystem(Sim& sim) : sim_(sim) {}

const std::unordered_map<std::string_view, const Honour*>& HonourSystem::_byId() {
  static const std::unordered_map<std::string_view, const Honour*> index = [] {
    std::unordered_map<std::string_view, const Honour*> out;
    // The keys view the id strings inside the fixed rows, so they stay valid as long as the rows
    // do.
    for (const Honour& h : Honour::fixed()) out.emplace(h.id, &h);
    return out;
  }();
  return index;
}

void HonourSystem::daily() {
  const GameState& s = sim_.state;
  if (!s.settings.online) return;
  // The floor of 1 keeps the modulo below from dividing by zero when a real hour covers less than
  // one game day.
  const std::int64_t period = std::max(1, sim_.season()._realDays(1));
  // With a period of 24 this runs on days 0, 24, 48 and so on; an empty map is retried daily, so
  // the first holders appear without waiting for the period.
  if (s.day % period == 0 || s.honours.empty()) recompute();
}

namespace {

// One recompute's candidates with their measures: each list of the world is read once, adding to
// the slot of the candidate it names.
class HonourTally {
 public:
  // Holds references to the roll and to its candidate list, so the roll must outlive the tally.
  HonourTally(Sim& sim, HonourRoll& roll) : sim(sim), s(sim.state), roll(roll), who(roll.candidates()) {
    // A table from country index to candidate position, with -1 for countries that are not
    // candidates. It spares a search through the candidates for every fleet, province or army.
    slot_.assign(static_cast<std::size_t>(std::max(s.n(), 0)), -1);
    for (std::size_t i = 0; i < who.size(); ++i)
      slot_[static_cast<std::size_t>(who[i])] = static_cast<int>(i);
  }

  /// A country's slot among the candidates, or -1.
  int slotOf(std::int64_t country) const {
    // Indices out of range, such as an owner of -1, count as no candidate, so callers need not
    // test them first.
    return country >= 0 && country < s.n() ? slot_[static_cast<std::size_t>(country)] : -1;
  }
  /// An empty measure, one entry a candidate.
  std::vector<double> measure() const { return std::vector<double>(who.size()); }
  // Results keep candidate order, which is what award() relies on to match values to countries.
  template <class MeasureOf>
  std::vector<double> perCandidate(MeasureOf measureOf) const {
    std::vector<double> out(who.size());
    for (std::size_t i = 0; i < who.size(); ++i) out[i] = measureOf(who[i]);
    return out;
  }
  std::vector<double> tallyOf(std::string_view name) const {
    // Reads counters under keys such as "t:warsWon:7"; a counter that was never written counts as
    // 0.
    return perCandidate(
        [&](int c) { return s.stats.valueOr("t:" + std::string(name) + ":" + std::to_string(c), 0); });
  }
  const CountryState& country(int c) const { return s.countries[static_cast<std::size_t>(c)]; }
  // Dereferences without a test, so it may be called only for candidates, which are known to have
  // a record.
  const SeasonRecord& record(int c) const { return *s.seasonRecords.get(c); }
  double controlled(int c) const { return static_cast<double>(sim.index.controlled(c).size()); }

  Sim& sim;
  const GameState& s;
  HonourRoll& roll;
  const std::vector<int>& who;

 private:
  std::vector<int> slot_;
};

void addToSlot(std::vector<double>& measure, int slot, double amount) {
  // A negative slot is ignored, which lets callers pass the result of slotOf() straight in.
  if (slot >= 0) measure[static_cast<std::size_t>(slot)] += amount;
}

// Trade, land, fleets, wings, lending, buildings and research.
void awardHoldings(HonourTally& t) {
  const GameState& s = t.s;
  t.roll.award("trader", t.perCandidate([&](int c) { return t.country(c).ledger.valueOr("exports", 0); }));
  // Measures net gain: holding 14 provinces after starting with 10 gives 4. No gain or a loss
  // cannot win, since the measure must exceed 0.
  t.roll.award("emperor",
               t.perCandidate([&](int c) { return t.controlled(c) - t.record(c).startProvinces; }));

  std::vector<double> fleets = t.measure(), wings = t.measure();
  // The slot is tested first so that fleet power is computed only for candidates' fleets.
  for (const Fleet& f : s.fleets)
    if (const int i = t.slotOf(f.owner); i >= 0) addToSlot(fleets, i, t.sim.naval().fleetPower(f));
  for (const AirWing& w : s.airWings) addToSlot(wings, t.slotOf(w.owner), static_cast<double>(w.total()));
  t.roll.award("seas", fleets);
  t.roll.award("skies", wings);

  std::vector<double> lent = t.measure();
  // Lending adds each holder's share of open bonds to the outstanding balance of state loans, both
  // in the same measure.
  for (const Bond& b : s.bonds) {
    if (b.status != "open") continue;
    for (const auto& [holder, amount] : b.holders) addToSlot(lent, t.slotOf(holder), amount);
  }
  for (const StateLoan& l : s.stateLoans) addToSlot(lent, t.slotOf(l.lender), l.balance);
  t.roll.award("banker", lent);

  std::vector<double> levels = t.measure();
  // Sums building levels rather than counting buildings: levels 3 and 2 give 5. Credit goes to the
  // present owner of the province, whoever built there.
  for (const ProvinceState& p : s.provinces) {
    const int i = t.slotOf(p.owner);
    if (i < 0) continue;
    for (const BuildingInstance& b : p.buildings) addToSlot(levels, i, static_cast<double>(b.level));
  }
  t.roll.award("builder", levels);
  // Levels of all research branches are added, so breadth counts as much as depth.
  t.roll.award("scholar", t.perCandidate([&](int c) {
    double sum = 0;
    for (const auto& [branch, level] : t.country(c).tech) sum += static_cast<double>(level);
    return sum;
  }));
}

// Provinces taken, battles won, and wars endured with the land whole.
void awardWarRecords(HonourTally& t) {
  t.roll.award("liberator", t.tallyOf("provincesCaptured"));
  t.roll.award("crusher", t.perCandidate([&](int c) { return static_cast<double>(t.record(c).battlesWon); }));

  // One point for each listed war in which the country is a defender. The list is kept because
  // "fortress" below reuses it.
  std::vector<double> attacked = t.measure();
  for (const War& w : t.s.wars)
    for (const std::int64_t d : w.defenders) addToSlot(attacked, t.slotOf(d), 1);
  t.roll.award("enduring", attacked);
  std::vector<double> held = t.measure();
  for (std::size_t i = 0; i < t.who.size(); ++i) {
    const SeasonRecord& r = t.record(t.who[i]);
    // Whole means at least as many provinces as at the start and no day with the capital lost. It
    // compares counts, not which provinces they are.
    const bool whole = t.controlled(t.who[i]) >= r.startProvinces && r.capitalLostDays == 0;
    // A country attacked twice that stayed whole scores 2; one that was never attacked scores 0
    // and cannot win.
    held[i] = attacked[i] > 0 && whole ? attacked[i] : 0;
  }
  t.roll.award("fortress", held);
}

// Gifts to blocs, treaties kept, wars won, and the country's own figures.
void awardStanding(HonourTally& t) {
  std::vector<double> given = t.measure();
  // Only entries going into the bloc's treasury count; outflows are skipped, not subtracted.
  for (const Bloc& b : t.s.blocs)
    for (const BlocEntry& e : b.log)
      if (!e.outflow) addToSlot(given, t.slotOf(e.member), e.amount);
  t.roll.award("generous", given);

  const std::vector<double> signedTreaties =
      t.perCandidate([&](int c) { return static_cast<double>(t.record(c).treatiesSigned); });
  t.roll.award("diplomat", signedTreaties);
  // Starts from the treaties signed, then drops to 0 for any country named as offender in a breach
  // key, whatever value is stored there. Other keys yield -1 and touch nobody.
  std::vector<double> loyal = signedTreaties;
  for (const auto& [key, value] : t.s.stats)
    if (const int i = t.slotOf(breachOffender(key)); i >= 0) loyal[static_cast<std::size_t>(i)] = 0;
  // The measure must exceed 2, so three signed treaties are the least that can win.
  t.roll.award("loyal", loyal, kLoyalLeast);
  t.roll.award("warrior", t.tallyOf("warsWon"));
  t.roll.award("rich", t.perCandidate([&](int c) { return t.country(c).treasury; }));
  t.roll.award("economy", t.perCandidate([&](int c) { return t.country(c).gdp; }));
  t.roll.award("stable", t.perCandidate([&](int c) { return t.country(c).stability; }));
  t.roll.award("beloved", t.perCandidate([&](int c) { return t.country(c).approval; }));
}

// Straits, historic capitals, treasures, wonders, court cases, the press, operations and soldiers.
void awardPlacesAndDeeds(HonourTally& t) {
  const GameState& s = t.s;
  std::vector<double> straits = t.measure();
  for (const auto& [strait, holder] : s.straits) addToSlot(straits, t.slotOf(holder), 1);
  t.roll.award("straits", straits);
  StrategicPoints& sites = t.sim.strategic();
  // Other kinds of strategic point are left out; only those of kind capital are counted.
  t.roll.award("heritage", t.perCandidate([&](int c) {
    const std::vector<StrategicPoint> mine = sites.heldBy(c);
    return static_cast<double>(std::count_if(
        mine.begin(), mine.end(), [](const StrategicPoint& p) { return p.kind == StrategicKind::capital; }));
  }));
  t.roll.award("treasure", t.perCandidate([&](int c) { return static_cast<double>(t.record(c).treasures); }));
  std::vector<double> wonders = t.measure();
  for (const auto& [wonder, owner] : s.wonders.owners) addToSlot(wonders, t.slotOf(owner), 1);
  t.roll.award("wonders", wonders);

  std::vector<double> cases = t.measure(), posts = t.measure();
  // Only the plaintiff of a case that ended "guilty" gains a point.
  for (const CourtCase& c : s.courtCases)
    if (c.status == "guilty") addToSlot(cases, t.slotOf(c.plaintiff), 1);
  for (const PressPost& p : s.pressPosts) addToSlot(posts, t.slotOf(p.c), 1);
  t.roll.award("justice", cases);
  t.roll.award("press", posts);
  t.roll.award("ops", t.perCandidate([&](int c) { return static_cast<double>(t.record(c).operationsWon); }));
  std::vector<double> soldiers = t.measure();
  for (const Army& a : s.armies) addToSlot(soldiers, t.slotOf(a.owner), static_cast<double>(a.soldiers()));
  t.roll.award("army", soldiers);
}

// The strongest bloc's leader and each good's largest producer.
void giveBlocAndGoodHonours(HonourTally& t) {
  const GameState& s = t.s;
  // The bloc whose members hold the most GDP, the earlier on equal sums; only its leader may hold it.
  const Bloc* strongest = nullptr;
  double strongestGdp = 0;
  for (const Bloc& b : s.blocs) {
    // A bloc of one member is not considered, however large its economy.
    if (b.members.size() < 2) continue;
    double gdp = 0;
    for (const std::int64_t m : b.members)
      if (m >= 0 && m < s.n()) gdp += s.countries[static_cast<std::size_t>(m)].gdp;
    // The null test lets the first eligible bloc in even when its sum is 0; after that only a
    // strictly larger sum replaces it.
    if (!strongest || gdp > strongestGdp) {
      strongest = &b;
      strongestGdp = gdp;
    }
  }
  // If this leader is no candidate the honour stays unawarded; it does not pass to the next bloc.
  if (strongest && t.slotOf(strongest->leader) >= 0)
    t.roll.giveTo(static_cast<int>(strongest->leader), "blocking");

  // A good's largest producer, as the producer unions rank them.
  for (const Good good : allValues<Good>()) {
    const std::vector<UnionShare>* members =
        s.market.unionMembers.get(static_cast<std::int64_t>(enumIndex(good)));
    // Emptiness is tested before front() is read. As with blocs, a first producer who is no
    // candidate leaves the honour vacant instead of passing it to the second.
    if (!members || members->empty() || t.slotOf(members->front().first) < 0) continue;
    t.roll.giveTo(static_cast<int>(members->front().first),
                  std::string(kGoodHonourPrefix) + std::string(toName(good)));
  }
}

}  // namespace

void HonourSystem::recompute() {
  // Declared before the tally, which refers to it throughout.
  HonourRoll roll(honourCandidates(sim_.state));
  HonourTally tally(sim_, roll);
  // In this order: an honour's holders are listed in the order of their first honour.
  awardHoldings(tally);
  awardWarRecords(tally);
  awardStanding(tally);
  awardPlacesAndDeeds(tally);
  giveBlocAndGoodHonours(tally);
  // Replaces the whole map, so a former holder who no longer leads loses the honour without any
  // separate removal.
  sim_.state.honours = roll.take();
}

std::vector<Honour> HonourSystem::honoursOf(int country) const {
  std::vector<Honour> out;
  const std::vector<std::string>* ids = sim_.state.honours.get(country);
  if (!ids) return out;
  for (const std::string& id : *ids)
    if (std::optional<Honour> h = of(id)) out.push_back(std::move(*h));
  // The sort must be stable to keep award order among equal weights, as with "seas" and "skies",
  // both 62.
  std::stable_sort(out.begin(), out.end(),
                   [](const Honour& a, const Honour& b) { return a.weight > b.weight; });
  return out;
}

std::optional<Honour> HonourSystem::of(std::string_view id) {
  const auto& byId = _byId();
  // Fixed ids are tried first; anything else must carry the good prefix.
  if (const auto it = byId.find(id); it != byId.end()) return *it->second;
  if (!id.starts_with(kGoodHonourPrefix)) return std::nullopt;
  // The rest of the id has to name a known good, otherwise there is no honour. The result is built
  // on each call, as good honours have no fixed row.
  const std::optional<Good> good = fromName<Good>(id.substr(kGoodHonourPrefix.size()));
  if (!good) return std::nullopt;
  const std::string name = goodDef(*good).name;
  return Honour{std::string(id), "👑", "ملك " + name, "أكبر منتج لـ" + name + " في العالم", kGoodHonourWeight};
}

}  // namespace dravik
