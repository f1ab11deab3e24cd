#include "engine/honour_system.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/naval_system.h"
#include "engine/season_system.h"
#include "engine/sim.h"
#include "engine/strategic_points.h"
#include "engine/wonder_system.h"
#include "model/enum_table.h"
#include "rules/goods.h"

namespace dravik {

namespace {

constexpr std::string_view kGoodHonourPrefix = "king_";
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

  void giveTo(int country, std::string id) { held_[country].push_back(std::move(id)); }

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
  if (!key.starts_with(prefix) || !key.ends_with(suffix)) return -1;
  key.remove_suffix(suffix.size());
  const std::size_t cut = key.rfind('_');
  if (cut == std::string_view::npos || cut + 1 >= key.size()) return -1;
  int value = 0;
  for (const char ch : key.substr(cut + 1)) {
    if (ch < '0' || ch > '9' || value > 100'000'000) return -1;
    value = value * 10 + (ch - '0');
  }
  return value;
}

}  // namespace

const std::vector<Honour>& Honour::fixed() {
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
    for (const Honour& h : Honour::fixed()) out.emplace(h.id, &h);
    return out;
  }();
  return index;
}

void HonourSystem::daily() {
  const GameState& s = sim_.state;
  if (!s.settings.online) return;
  const std::int64_t period = std::max(1, sim_.season()._realDays(1));
  if (s.day % period == 0 || s.honours.empty()) recompute();
}

void HonourSystem::recompute() {
  GameState& s = sim_.state;
  HonourRoll roll(honourCandidates(s));
  const std::vector<int>& who = roll.candidates();
  const std::size_t k = roll.size();
  // Each list of the world is read once: a country's slot among the candidates, or -1.
  std::vector<int> slot(static_cast<std::size_t>(std::max(s.n(), 0)), -1);
  for (std::size_t i = 0; i < k; ++i) slot[static_cast<std::size_t>(who[i])] = static_cast<int>(i);
  const auto slotOf = [&](std::int64_t country) {
    return country >= 0 && country < s.n() ? slot[static_cast<std::size_t>(country)] : -1;
  };
  const auto perCandidate = [&](auto measureOf) {
    std::vector<double> out(k);
    for (std::size_t i = 0; i < k; ++i) out[i] = measureOf(who[i]);
    return out;
  };
  const auto country = [&](int c) -> const CountryState& { return s.countries[static_cast<std::size_t>(c)]; };
  const auto record = [&](int c) -> const SeasonRecord& { return *s.seasonRecords.get(c); };
  const auto controlled = [&](int c) { return static_cast<double>(sim_.index.controlled(c).size()); };

  roll.award("trader", perCandidate([&](int c) { return country(c).ledger.valueOr("exports", 0); }));
  roll.award("emperor", perCandidate([&](int c) { return controlled(c) - record(c).startProvinces; }));

  std::vector<double> fleets(k), wings(k), soldiers(k);
  for (const Fleet& f : s.fleets)
    if (const int i = slotOf(f.owner); i >= 0) fleets[static_cast<std::size_t>(i)] += sim_.naval().fleetPower(f);
  for (const AirWing& w : s.airWings)
    if (const int i = slotOf(w.owner); i >= 0) wings[static_cast<std::size_t>(i)] += static_cast<double>(w.total());
  for (const Army& a : s.armies)
    if (const int i = slotOf(a.owner); i >= 0) soldiers[static_cast<std::size_t>(i)] += static_cast<double>(a.soldiers());
  roll.award("seas", fleets);
  roll.award("skies", wings);

  std::vector<double> lent(k);
  for (const Bond& b : s.bonds) {
    if (b.status != "open") continue;
    for (const auto& [holder, amount] : b.holders)
      if (const int i = slotOf(holder); i >= 0) lent[static_cast<std::size_t>(i)] += amount;
  }
  for (const StateLoan& l : s.stateLoans)
    if (const int i = slotOf(l.lender); i >= 0) lent[static_cast<std::size_t>(i)] += l.balance;
  roll.award("banker", lent);

  std::vector<double> levels(k);
  for (const ProvinceState& p : s.provinces) {
    const int i = slotOf(p.owner);
    if (i < 0) continue;
    for (const BuildingInstance& b : p.buildings) levels[static_cast<std::size_t>(i)] += static_cast<double>(b.level);
  }
  roll.award("builder", levels);
  roll.award("scholar", perCandidate([&](int c) {
               double sum = 0;
               for (const auto& [branch, level] : country(c).tech) sum += static_cast<double>(level);
               return sum;
             }));
  const auto tallyOf = [&](std::string_view name) {
    return perCandidate([&](int c) { return s.stats.valueOr("t:" + std::string(name) + ":" + std::to_string(c), 0); });
  };
  roll.award("liberator", tallyOf("provincesCaptured"));
  roll.award("crusher", perCandidate([&](int c) { return static_cast<double>(record(c).battlesWon); }));

  std::vector<double> attacked(k);
  for (const War& w : s.wars)
    for (const std::int64_t d : w.defenders)
      if (const int i = slotOf(d); i >= 0) attacked[static_cast<std::size_t>(i)] += 1;
  roll.award("enduring", attacked);
  std::vector<double> held(k);
  for (std::size_t i = 0; i < k; ++i) {
    const SeasonRecord& r = record(who[i]);
    const bool whole = controlled(who[i]) >= r.startProvinces && r.capitalLostDays == 0;
    held[i] = attacked[i] > 0 && whole ? attacked[i] : 0;
  }
  roll.award("fortress", held);

  std::vector<double> given(k);
  for (const Bloc& b : s.blocs)
    for (const BlocEntry& e : b.log)
      if (const int i = slotOf(e.member); i >= 0 && !e.outflow) given[static_cast<std::size_t>(i)] += e.amount;
  roll.award("generous", given);

  const std::vector<double> signedTreaties =
      perCandidate([&](int c) { return static_cast<double>(record(c).treatiesSigned); });
  roll.award("diplomat", signedTreaties);
  std::vector<double> loyal = signedTreaties;
  for (const auto& [key, value] : s.stats)
    if (const int i = slotOf(breachOffender(key)); i >= 0) loyal[static_cast<std::size_t>(i)] = 0;
  roll.award("loyal", loyal, kLoyalLeast);
  roll.award("warrior", tallyOf("warsWon"));
  roll.award("rich", perCandidate([&](int c) { return country(c).treasury; }));
  roll.award("economy", perCandidate([&](int c) { return country(c).gdp; }));
  roll.award("stable", perCandidate([&](int c) { return country(c).stability; }));
  roll.award("beloved", perCandidate([&](int c) { return country(c).approval; }));

  std::vector<double> straits(k);
  for (const auto& [strait, holder] : s.straits)
    if (const int i = slotOf(holder); i >= 0) straits[static_cast<std::size_t>(i)] += 1;
  roll.award("straits", straits);
  StrategicPoints& sites = sim_.strategic();
  roll.award("heritage", perCandidate([&](int c) {
               const std::vector<StrategicPoint> mine = sites.heldBy(c);
               return static_cast<double>(std::count_if(mine.begin(), mine.end(), [](const StrategicPoint& p) {
                 return p.kind == StrategicKind::capital;
               }));
             }));
  roll.award("treasure", perCandidate([&](int c) { return static_cast<double>(record(c).treasures); }));
  std::vector<double> wonders(k);
  for (const auto& [wonder, owner] : s.wonders.owners)
    if (const int i = slotOf(owner); i >= 0) wonders[static_cast<std::size_t>(i)] += 1;
  roll.award("wonders", wonders);

  std::vector<double> cases(k), posts(k);
  for (const CourtCase& c : s.courtCases)
    if (const int i = slotOf(c.plaintiff); i >= 0 && c.status == "guilty") cases[static_cast<std::size_t>(i)] += 1;
  for (const PressPost& p : s.pressPosts)
    if (const int i = slotOf(p.c); i >= 0) posts[static_cast<std::size_t>(i)] += 1;
  roll.award("justice", cases);
  roll.award("press", posts);
  roll.award("ops", perCandidate([&](int c) { return static_cast<double>(record(c).operationsWon); }));
  roll.award("army", soldiers);

  // The bloc whose members hold the most GDP, the earlier on equal sums; only its leader may hold it.
  const Bloc* strongest = nullptr;
  double strongestGdp = 0;
  for (const Bloc& b : s.blocs) {
    if (b.members.size() < 2) continue;
    double gdp = 0;
    for (const std::int64_t m : b.members)
      if (m >= 0 && m < s.n()) gdp += s.countries[static_cast<std::size_t>(m)].gdp;
    if (!strongest || gdp > strongestGdp) {
      strongest = &b;
      strongestGdp = gdp;
    }
  }
  if (strongest && slotOf(strongest->leader) >= 0) roll.giveTo(static_cast<int>(strongest->leader), "blocking");

  // A good's largest producer, as the producer unions rank them.
  for (const Good good : allValues<Good>()) {
    const std::vector<UnionShare>* members = s.market.unionMembers.get(static_cast<std::int64_t>(enumIndex(good)));
    if (!members || members->empty() || slotOf(members->front().first) < 0) continue;
    roll.giveTo(static_cast<int>(members->front().first), std::string(kGoodHonourPrefix) + std::string(toName(good)));
  }

  s.honours = roll.take();
}

std::vector<Honour> HonourSystem::honoursOf(int country) const {
  std::vector<Honour> out;
  const std::vector<std::string>* ids = sim_.state.honours.get(country);
  if (!ids) return out;
  for (const std::string& id : *ids)
    if (std::optional<Honour> h = of(id)) out.push_back(std::move(*h));
  std::stable_sort(out.begin(), out.end(), [](const Honour& a, const Honour& b) { return a.weight > b.weight; });
  return out;
}

std::optional<Honour> HonourSystem::of(std::string_view id) {
  const auto& byId = _byId();
  if (const auto it = byId.find(id); it != byId.end()) return *it->second;
  if (!id.starts_with(kGoodHonourPrefix)) return std::nullopt;
  const std::optional<Good> good = fromName<Good>(id.substr(kGoodHonourPrefix.size()));
  if (!good) return std::nullopt;
  const std::string name = goodDef(*good).name;
  return Honour{std::string(id), "👑", "ملك " + name, "أكبر منتج لـ" + name + " في العالم", kGoodHonourWeight};
}

}  // namespace dravik
