/*
 * Forms the producer unions: a daily pass ranks the living human producers of each good, stores
 * the largest with their output shares, and turns their votes into a target for the world price as
 * a multiple of the base price. Members, votes and targets live in the sim's MarketState, and the
 * median reads members and votes back from there, so both must be current before it runs. A vote
 * moves the target at once, while news waits for the daily pass.
 */
#include "engine/diplomacy/union_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "model/enum_table.h"
#include "rules/goods.h"

namespace dravik {

namespace {

constexpr std::size_t kMinMembers = 3;
constexpr std::size_t kMaxMembers = 10;
// Bounds for votes, as multiples of the base price. The market ratio that counts for a silent
// member is clamped to them too, so the median stays inside.
constexpr double kLowest = 0.5;
constexpr double kHighest = 3;
// A member's weight stops here, so one with 60% of the output counts no more than one with 25%.
constexpr double kWeightCap = 0.25;
constexpr double kAnnounceShift = 0.2;

std::int64_t key(Good good) {
  return static_cast<std::int64_t>(enumIndex(good));
}

std::string statKey(Good good) {
  return "unp_" + std::to_string(enumIndex(good));
}

}  // namespace

UnionSystem::UnionSystem(Sim& sim) : sim_(sim) {}

bool UnionSystem::on() const {
  return sim_.state.settings.online && !sim_.state.medieval();
}
MarketState& UnionSystem::m() {
  return sim_.state.market;
}
const MarketState& UnionSystem::m() const {
  return sim_.state.market;
}

double UnionSystem::ratioNow(Good good) const {
  const double base = goodDef(good).price;
  return base > 0 ? m().prices[enumIndex(good)] / base : 1.0;
}

void UnionSystem::daily() {
  MarketState& market = m();
  // Votes stay stored while the system is off; a good with too few producers, below, loses its
  // votes as well.
  if (!on()) {
    market.unionMembers.clear();
    market.unionTargets.clear();
    return;
  }
  const GameState& s = sim_.state;
  for (std::size_t g = 0; g < enumCount<Good>; ++g) {
    const Good good = static_cast<Good>(g);
    const std::int64_t k = key(good);
    std::vector<int> candidates;
    for (int h : s.humans) {
      if (h < 0 || h >= s.n()) continue;
      const CountryState& c = s.countries[static_cast<std::size_t>(h)];
      if (c.alive && c.produced[g] > 0) candidates.push_back(h);
    }
    if (candidates.size() < kMinMembers) {
      market.unionMembers.erase(k);
      market.unionTargets.erase(k);
      market.unionVotes.erase(k);
      continue;
    }
    // Equal output: the lower country index first.
    std::sort(candidates.begin(), candidates.end(), [&](int a, int b) {
      const double pa = s.countries[static_cast<std::size_t>(a)].produced[g];
      const double pb = s.countries[static_cast<std::size_t>(b)].produced[g];
      return pa != pb ? pa > pb : a < b;
    });
    if (candidates.size() > kMaxMembers) candidates.resize(kMaxMembers);
    double total = 0;
    // Shares are of the kept members' output, so they sum to 1 even after smaller producers were
    // cut.
    for (int c : candidates) total += s.countries[static_cast<std::size_t>(c)].produced[g];
    std::vector<UnionShare> shares;
    for (int c : candidates)
      shares.emplace_back(c, s.countries[static_cast<std::size_t>(c)].produced[g] / total);
    market.unionMembers.insertOrAssign(k, shares);
    // A country that left the list loses its vote, so it must vote again if it returns.
    if (auto* votes = market.unionVotes.get(k)) {
      votes->eraseIf([&](const auto& row) {
        return std::none_of(shares.begin(), shares.end(),
                            [&](const UnionShare& m) { return m.first == row.first; });
      });
    }
    // Must be read before the new target replaces it; none makes the announcement step record a
    // silent starting figure.
    const std::optional<double> old = target(good);
    const double now = _median(good);
    market.unionTargets.insertOrAssign(k, now);
    _announce(good, old, now);
  }
}

// Sorts by vote and returns the first vote at which the running weight reaches half the total.
// Shares 0.6, 0.3 and 0.1 voting 2.0, 1.0 and 1.5 weigh 0.25, 0.25 and 0.1, so half is 0.3: the
// vote of 1.0 brings 0.25, then 1.5 brings 0.35, and the result is 1.5.
double UnionSystem::_median(Good good) const {
  const double fallback = std::clamp(ratioNow(good), kLowest, kHighest);
  const std::vector<UnionShare> list = members(good);
  if (list.empty()) return fallback;
  std::vector<std::pair<double, double>> pairs;  // (vote, weight)
  double total = 0;
  for (const auto& [country, share] : list) {
    const double weight = std::min(share, kWeightCap);
    pairs.emplace_back(voteOf(static_cast<int>(country), good).value_or(fallback), weight);
    total += weight;
  }
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  double running = 0;
  for (const auto& [vote, weight] : pairs) {
    running += weight;
    // The tolerance keeps rounding from skipping a vote that lands exactly on half; at an exact
    // half the lower vote wins.
    if (running >= total / 2 - 1e-9) return vote;
  }
  return pairs.back().first;
}

void UnionSystem::_announce(Good good, std::optional<double> old, double now) {
  GameState& s = sim_.state;
  const std::string stat = statKey(good);
  const double* recorded = s.stats.get(stat);
  if (!old || !recorded) {
    s.stats.insertOrAssign(stat, now);
    return;
  }
  const double last = *recorded;
  // Measured from the last announced figure, not yesterday's, so slow drift adds up: from 1.0, a
  // move to 1.1 stays silent and a later 1.25 is announced as 125%.
  if (std::abs(now - last) < kAnnounceShift * last) return;
  s.stats.insertOrAssign(stat, now);
  const std::string text = "اتحاد منتجي " + goodDef(good).name + " " + (now > last ? "يرفع" : "يخفض") +
                           " السعر العالمي إلى " + wholeNumber(now * 100) + "% من سعره الأساسي";
  std::vector<std::int64_t> countries;
  for (const auto& [country, share] : members(good)) countries.push_back(country);
  s.addNews(NewsItem(s.day, NewsKind::economy, text, {.countries = countries, .importance = 2}));
  for (std::int64_t c : countries) {
    sim_.notify(static_cast<int>(c),
                SimNotice(NoticeKind::info, text + " (بتصويت الأعضاء)", {.topic = "world"}));
  }
}

std::optional<double> UnionSystem::target(Good good) const {
  const double* ratio = m().unionTargets.get(key(good));
  if (!ratio) return std::nullopt;
  return *ratio;
}

std::vector<UnionShare> UnionSystem::members(Good good) const {
  const std::vector<UnionShare>* list = m().unionMembers.get(key(good));
  return list ? *list : std::vector<UnionShare>{};
}

bool UnionSystem::isMember(int country, Good good) const {
  const std::vector<UnionShare>* list = m().unionMembers.get(key(good));
  return list &&
         std::any_of(list->begin(), list->end(), [&](const UnionShare& s) { return s.first == country; });
}

std::optional<double> UnionSystem::voteOf(int country, Good good) const {
  const auto* votes = m().unionVotes.get(key(good));
  const double* vote = votes ? votes->get(country) : nullptr;
  if (!vote) return std::nullopt;
  return *vote;
}

std::vector<Good> UnionSystem::unionsOf(int country) const {
  std::vector<Good> out;
  for (std::size_t g = 0; g < enumCount<Good>; ++g) {
    if (isMember(country, static_cast<Good>(g))) out.push_back(static_cast<Good>(g));
  }
  return out;
}

std::optional<std::string> UnionSystem::vote(int country, Good good, double figure) {
  if (!on()) return std::string("اتحادات المنتجين في الأونلاين فقط");
  if (!isMember(country, good)) {
    return "لسنا من أكبر " + std::to_string(kMaxMembers) + " منتجين لـ" + goodDef(good).name +
           ": لا صوت لنا في اتحادها";
  }
  // Checked before the clamp, which would let NaN through and leave the median's sort without a
  // valid order.
  if (!std::isfinite(figure)) return std::string("سعر غير صالح");
  MarketState& market = m();
  market.unionVotes[key(good)].insertOrAssign(country, std::clamp(figure, kLowest, kHighest));
  market.unionTargets.insertOrAssign(key(good), _median(good));
  return std::nullopt;
}

}  // namespace dravik
