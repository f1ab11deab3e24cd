#include "engine/core/score_system.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/war/military_system.h"
#include "model/enum_table.h"
#include "model/json_util.h"

namespace dravik {

namespace {

constexpr std::size_t kComponents = 6;
// Economy, military, diplomacy, technology, stability, prestige.
constexpr std::array<double, kComponents> kWeights = {0.25, 0.2, 0.2, 0.15, 0.1, 0.1};
constexpr std::size_t kMostSnapshots = 240;

// The end of a single-player game.
constexpr std::int64_t kDailyChallengeDays = 1095;  // three years
constexpr std::chrono::year_month_day kCampaignLastDay{std::chrono::year(2040), std::chrono::December,
                                                       std::chrono::day(31)};
constexpr double kLeadingShare = 0.4;  // of the world's people, in blocs the player leads
constexpr std::int64_t kTopTechLevel = 5;
constexpr int kTopBranches = 10;
constexpr double kConquestShare = 0.3;  // of the world's land

// A whole number as the end texts show it, halves away from zero.
std::string endTextNumber(double x) {
  return std::to_string(std::llround(x));
}

// A float times ten is exact in a double (24 bits and 4 more), and while it stays below
// 2^30 adding the half is exact too, or (for values under 2^-25) cannot reach the next
// whole number: truncating the sum is the rounding, exact halves away from zero, with
// no call to floor. For a relation under 1e8 (the tenfold fits an int32), finite.
inline double tenthsWithin(float relation) {
  const double x = relation;
  return std::copysign(static_cast<double>(static_cast<std::int32_t>(std::fabs(x) * 10 + 0.5)) / 10, x);
}

// Anything larger or not finite goes the general way.
double tenthsOf(float relation) {
  if (!(std::fabs(relation) < 1e8f)) return roundTo(relation, 1);
  return tenthsWithin(relation);
}

// Whether every relation of the row may take the quick rounding.
bool rowWithin(const float* row, std::size_t n) {
  bool within = true;
  for (std::size_t b = 0; b < n; ++b) within &= std::fabs(row[b]) < 1e8f;
  return within;
}

// Each of the row's cells from..to into its country's sum, times its weight: 1 for a
// living country, 0 for a fallen one, whose cell then adds a zero, which leaves a sum as
// it was (a sum begun at +0 is never -0). A straight run the compiler can take several
// cells at a time, each sum still adding its own cells in order.
void addTenths(const float* row, std::size_t from, std::size_t to, const std::vector<double>& weight,
               std::vector<double>& sum) {
  double* out = sum.data();
  const double* w = weight.data();
  for (std::size_t b = from; b < to; ++b) out[b] += tenthsWithin(row[b]) * w[b];
}

// Each living country's mean relation of every other living country with it.
// Relations are read as a save keeps them (one decimal), so a reloaded world
// ranks alike. The matrix is walked row by row, as it lies in memory; each
// country's sum still takes the others in index order.
std::vector<double> worldOpinions(const GameState& s) {
  const std::size_t n = s.countries.size();
  std::vector<std::size_t> living;
  for (const CountryState& c : s.countries)
    if (c.alive) living.push_back(static_cast<std::size_t>(c.index));
  std::vector<double> sum(n, 0.0);
  // "The others" of a row are the runs before and after it, the fallen weighed at 0;
  // the sums of the fallen gather their rows' cells too, and nothing reads them.
  bool runs = s.relations.size() >= n * n;
  std::vector<double> weight(n, 0.0);
  for (const std::size_t c : living) {
    runs = runs && c < n && weight[c] == 0;
    if (c < n) weight[c] = 1;
  }
  for (const std::size_t a : living) {
    const float* row = s.relations.data() + a * n;
    if (runs && rowWithin(row, n)) {
      addTenths(row, 0, a, weight, sum);
      addTenths(row, a + 1, n, weight, sum);
      continue;
    }
    for (const std::size_t b : living)
      if (b != a) sum[b] += tenthsOf(row[b]);
  }
  const auto others = static_cast<double>(living.size()) - 1;
  for (double& x : sum) x = others > 0 ? x / others : 0;
  return sum;
}

// Each country's active defence pacts and free-trade treaties, as treatiesOf lists
// them (a treaty of a country with itself once), counted in one pass over the list.
std::vector<double> pactCounts(const GameState& s) {
  const std::size_t n = s.countries.size();
  const auto known = [n](std::int64_t party) { return party >= 0 && static_cast<std::size_t>(party) < n; };
  std::vector<double> pacts(n, 0.0);
  for (const Treaty& t : s.treaties) {
    if (!t.active || (t.type != TreatyType::defensePact && t.type != TreatyType::freeTrade)) continue;
    if (known(t.a)) pacts[static_cast<std::size_t>(t.a)] += 1;
    if (t.b != t.a && known(t.b)) pacts[static_cast<std::size_t>(t.b)] += 1;
  }
  return pacts;
}

}  // namespace

ScoreSystem::ScoreSystem(Sim& sim) : sim_(sim) {}

double ScoreSystem::relationTenths(float relation) {
  return tenthsOf(relation);
}

void ScoreSystem::checkOutcome() {
  GameState& s = sim_.state;
  if (s.settings.online || s.outcome.over()) return;
  if (s.player < 0 || s.player >= s.n()) return;
  const CountryState& player = s.countries[static_cast<std::size_t>(s.player)];
  const std::string name = s.nameOf(s.player);
  Outcome& o = s.outcome;
  if (!player.alive || sim_.index.owned(s.player).empty()) {
    o.status = "defeat";
    o.title = "الهزيمة";
    o.body = "سقطت " + name + " ولم تعد تسيطر على أي أرض.";
  } else if (s.stats.contains("daily") && s.day >= kDailyChallengeDays) {
    o.status = "ended";
    o.title = "انتهى تحدي اليوم";
    o.body = "حققت " + name + " مؤشر قوة " + endTextNumber(player.score) + " والمركز " +
             std::to_string(player.rank) + " عالمياً بعد ثلاث سنوات.";
  } else if (s.date() > kCampaignLastDay) {
    const bool first = player.rank == 1;
    o.status = first ? "victory" : "ended";
    o.title = first ? "النصر في نهاية الحملة" : "نهاية الحملة";
    o.body = "أنهت " + name + " الحملة في المركز " + std::to_string(player.rank) + " عالمياً بمؤشر قوة " +
             endTextNumber(player.score) + ".";
  } else {
    return;
  }
  o.day = s.day;
}

void ScoreSystem::monthly() {
  GameState& s = sim_.state;
  const std::size_t n = s.countries.size();
  std::vector<std::array<double, kComponents>> raw(n, std::array<double, kComponents>{});
  const std::vector<std::int64_t> council = s.council.members();
  const std::vector<double> opinion = worldOpinions(s);
  const std::vector<double> pactsOf = pactCounts(s);
  for (CountryState& c : s.countries) {
    if (!c.alive) continue;
    std::array<double, kComponents>& r = raw[static_cast<std::size_t>(c.index)];
    r[0] = std::sqrt(std::max(c.gdp, 0.0));
    c.militaryPower = sim_.military().nationalPower(c.index);
    r[1] = std::sqrt(std::max(c.militaryPower, 0.0));
    const double pacts = pactsOf[static_cast<std::size_t>(c.index)];
    double ledMembers = 0;
    for (const Bloc& b : s.blocs)
      if (b.leader == c.index) ledMembers += static_cast<double>(b.members.size());
    const bool seat = std::find(council.begin(), council.end(), c.index) != council.end();
    r[2] = (opinion[static_cast<std::size_t>(c.index)] + 100) / 2 + 2 * pacts + 1.5 * ledMembers +
           (seat ? 10 : 0) + 0.2 * c.reputation;
    double levels = 0;
    for (const auto& [branch, level] : c.tech) levels += static_cast<double>(level);
    r[3] = 4 * levels;
    r[4] = (c.approval + c.stability) / 2;
    const bool nuclear = static_cast<std::size_t>(c.index) < s.atlas->countries.size() &&
                         s.atlas->countries[static_cast<std::size_t>(c.index)].nuclear;
    r[5] = c.prestige + (nuclear ? 10 : 0);
  }
  std::array<double, kComponents> largest;
  largest.fill(1e-9);
  for (const auto& r : raw)
    for (std::size_t k = 0; k < kComponents; ++k) largest[k] = std::max(largest[k], r[k]);

  std::vector<int> living;
  for (CountryState& c : s.countries) {
    if (!c.alive) {
      c.score = 0;
      continue;
    }
    ScoreBreakdown b;
    const std::array<double, kComponents>& r = raw[static_cast<std::size_t>(c.index)];
    std::array<double, kComponents> v{};
    for (std::size_t k = 0; k < kComponents; ++k) v[k] = 1000 * r[k] / largest[k];
    b = {v[0], v[1], v[2], v[3], v[4], v[5]};
    breakdowns[c.index] = b;
    c.score = 0;
    for (std::size_t k = 0; k < kComponents; ++k) c.score += kWeights[k] * v[k];
    living.push_back(c.index);
  }
  const auto at = [&s](int i) -> CountryState& { return s.countries[static_cast<std::size_t>(i)]; };
  // Equal scores keep the order of the last ranking; countries not ranked yet follow in index order.
  const auto ranked = [&](int i) {
    return at(i).rank > 0 ? at(i).rank : std::numeric_limits<std::int64_t>::max();
  };
  std::stable_sort(living.begin(), living.end(), [&](int a, int b) { return ranked(a) < ranked(b); });
  std::stable_sort(living.begin(), living.end(), [&](int a, int b) { return at(a).score > at(b).score; });
  for (std::size_t i = 0; i < living.size(); ++i) at(living[i]).rank = static_cast<std::int64_t>(i) + 1;

  for (int h : s.humanCountries()) {
    if (h < 0 || static_cast<std::size_t>(h) >= n) continue;
    CountryState& c = at(h);
    c.history.push_back({s.day, c.gdp, c.treasury, c.approval, c.militaryPower, c.score, c.rank});
    if (c.history.size() > kMostSnapshots) c.history.erase(c.history.begin());
  }

  if (s.player < 0 || static_cast<std::size_t>(s.player) >= n) return;
  const CountryState& player = at(s.player);
  s.stats.insertOrAssign("bestRank",
                         std::min(s.stats.valueOr("bestRank", 999), static_cast<double>(player.rank)));
  if (!s.stats.contains("startRank")) s.stats.insertOrAssign("startRank", static_cast<double>(player.rank));
  if (!s.stats.contains("startGdpRank")) {
    std::vector<int> byGdp = living;
    std::stable_sort(byGdp.begin(), byGdp.end(), [&](int a, int b) { return at(a).gdp > at(b).gdp; });
    const auto it = std::find(byGdp.begin(), byGdp.end(), s.player);
    s.stats.insertOrAssign("startGdpRank",
                           it == byGdp.end() ? 0.0 : static_cast<double>(it - byGdp.begin() + 1));
  }
}

void ScoreSystem::yearly() {
  GameState& s = sim_.state;
  // A game the same day already ended (a coup, a lost election) stays ended.
  if (s.settings.online || s.outcome.over() || s.stats.valueOr("victoryAck", 0) == 1) return;
  if (s.player < 0 || s.player >= s.n()) return;
  const CountryState& player = s.countries[static_cast<std::size_t>(s.player)];
  if (!player.alive) return;
  const std::string name = s.nameOf(s.player);

  // A player who starts among the strongest three has to hold first place longer.
  Outcome& o = s.outcome;
  o.topYears = player.rank == 1 ? o.topYears + 1 : 0;
  const std::int64_t yearsNeeded = s.stats.valueOr("startRank", 99) <= 3 ? 8 : 3;
  if (o.topYears >= yearsNeeded) {
    _win("القوة العظمى",
         "تصدّرت " + name + " مؤشر القوة الوطنية " + std::to_string(yearsNeeded) + " سنوات متتالية.");
    return;
  }

  const CountryState* richest = nullptr;
  for (const CountryState& c : s.countries)
    if (c.alive && (!richest || c.gdp > richest->gdp)) richest = &c;
  if (richest == &player && s.stats.valueOr("startGdpRank", 1) > 1) {
    _win("الهيمنة الاقتصادية", "أصبح اقتصاد " + name + " الأكبر في العالم.");
    return;
  }

  double worldPeople = 0;
  for (const CountryState& c : s.countries)
    if (c.alive) worldPeople += c.population;
  if (s.council.isMember(s.player)) {
    for (const Bloc& b : s.blocs) {
      if (b.leader != s.player) continue;
      double people = 0;
      for (const std::int64_t m : b.members)
        if (m >= 0 && m < s.n()) people += s.countries[static_cast<std::size_t>(m)].population;
      if (worldPeople > 0 && people >= kLeadingShare * worldPeople) {
        _win("قيادة العالم", "يقود " + b.name + " بزعامتك " + endTextNumber(100 * people / worldPeople) +
                                 "% من سكان العالم.");
        return;
      }
    }
  }

  int topBranches = 0;
  for (const TechBranch branch : allValues<TechBranch>())
    topBranches += player.techLevel(branch) >= kTopTechLevel;
  if (topBranches >= kTopBranches) {
    _win("التفوق العلمي", "وصلت " + name + " إلى قمة التقنية في " + std::to_string(topBranches) + " فروع.");
    return;
  }

  const std::vector<ProvinceDef>& provinces = s.atlasRef().provinces;
  double world = 0;
  for (const ProvinceDef& p : provinces) world += p.area;
  double held = 0;
  for (const int p : sim_.index.controlled(s.player))
    if (static_cast<std::size_t>(p) < provinces.size()) held += provinces[static_cast<std::size_t>(p)].area;
  if (world > 0 && held >= kConquestShare * world)
    _win("الفتح", "تسيطر " + name + " على " + endTextNumber(100 * held / world) + "% من يابسة العالم.");
}

std::vector<int> ScoreSystem::ranking() const {
  const GameState& s = sim_.state;
  std::vector<int> out;
  for (const CountryState& c : s.countries)
    if (c.alive) out.push_back(c.index);
  std::stable_sort(out.begin(), out.end(), [&s](int a, int b) {
    return s.countries[static_cast<std::size_t>(a)].rank < s.countries[static_cast<std::size_t>(b)].rank;
  });
  return out;
}

void ScoreSystem::_win(const std::string& title, const std::string& text) {
  GameState& s = sim_.state;
  s.outcome.status = "victory";
  s.outcome.title = "النصر: " + title;
  s.outcome.body = text;
  s.outcome.day = s.day;
  s.stats.insertOrAssign("victory_" + title, 1.0);
}

}  // namespace dravik
