/*
 * Turns a day's seed into one country and one scenario by arithmetic alone, then words the result
 * for the dialog. The country comes from a window of the GDP ranking and the scenario from the
 * list of definitions, both by remainders of the same seed. The text step takes the finished pick
 * and looks its country up by atlas index.
 */
#include "features/menu/daily_challenge.h"

#include <QStringList>

#include <algorithm>
#include <numeric>
#include <vector>

#include "core/qt_text.h"
#include "data/world_atlas.h"
#include "engine/core/scenario.h"

namespace dravik {
namespace {

constexpr std::size_t kSkipped = 20;  // the largest economies are left out
constexpr std::size_t kPool = 70;

}  // namespace

DailyPick dailyPick(const WorldAtlas& atlas, std::int64_t seed) {
  std::vector<int> order(atlas.countries.size());
  std::iota(order.begin(), order.end(), 0);
  // Stable, so equal GDPs keep their atlas order and every client takes the same country.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return atlas.countries[static_cast<std::size_t>(a)].gdp >
           atlas.countries[static_cast<std::size_t>(b)].gdp;
  });
  auto first = order.begin() + static_cast<std::ptrdiff_t>(std::min(kSkipped, order.size()));
  auto last = order.begin() + static_cast<std::ptrdiff_t>(std::min(kSkipped + kPool, order.size()));
  // An atlas too small for the pool draws from all of its countries.
  if (first == last) first = order.begin();
  const auto pool = static_cast<std::int64_t>(last - first);
  DailyPick pick;
  pick.seed = seed;
  // Adding the pool before the second remainder keeps a negative seed in range: with 70 countries,
  // seed 145 gives offset 5, the 26th largest economy, and seed -3 gives offset 67. An empty atlas
  // yields 0.
  pick.country = pool > 0 ? *(first + static_cast<std::ptrdiff_t>(((seed % pool) + pool) % pool)) : 0;
  const auto scenarios = scenarioDefs();
  const auto count = static_cast<std::int64_t>(scenarios.size());
  pick.scenario = scenarios[static_cast<std::size_t>(((seed % count) + count) % count)].id;
  return pick;
}

QString dailyText(const WorldAtlas& atlas, const DailyPick& pick, std::int64_t streak) {
  const CountryDef& country = atlas.countries.at(static_cast<std::size_t>(pick.country));
  QStringList lines;
  lines << qtext("الدولة: ") + QString::fromStdString(country.nameAr)
        << qtext("السيناريو: ") + qtext(scenarioDef(pick.scenario).title) << qtext("الصعوبة: صعب")
        << QString() << qtext("الهدف: أعلى مؤشر قوة ممكن بعد 3 سنوات. كل اللاعبين يبدأون نفس العالم اليوم.")
        << qtext("سلسلة أيامك المتتالية: ") + QString::number(streak);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace dravik
