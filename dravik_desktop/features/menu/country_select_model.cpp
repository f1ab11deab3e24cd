/*
 * Turns atlas records into the order, ratings and texts that the country selection draws, without
 * touching a widget. Countries are passed around as atlas indexes, so an order or index must be
 * used with the atlas it came from. The GDP order feeds the search, and a country's place in it,
 * counted from 1, is the rank that the dossier rates. Whether the atlas has kingdom records
 * decides the medieval wording and the era of the dossier's GDP.
 */
#include "features/menu/country_select_model.h"

#include <algorithm>
#include <numeric>

#include "core/qt_text.h"
#include "ui/format.h"

#include "data/medieval_atlas.h"
#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "rules/era.h"
#include "rules/goods.h"
#include "rules/traits.h"

namespace dravik {
namespace {

// The atlas's population is of an earlier year; the dossier shows it grown to the game's start.
constexpr double kPopulationGrowth = 1.06;

}  // namespace

QString countrySelectHeading(bool medieval) {
  return medieval ? qtext("اختر المملكة التي ستحكمها سنة 1200") : qtext("اختر الدولة التي ستقودها");
}

// Sorts indexes and leaves the atlas untouched. They start ascending and the sort is stable, which
// settles ties: GDPs 5, 9, 5 give 1, 0, 2.
std::vector<int> countriesByGdp(const WorldAtlas& atlas) {
  std::vector<int> order(atlas.countries.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return atlas.countries[static_cast<std::size_t>(a)].gdp >
           atlas.countries[static_cast<std::size_t>(b)].gdp;
  });
  return order;
}

std::vector<int> searchCountries(const WorldAtlas& atlas, const std::vector<int>& byGdp,
                                 const QString& query) {
  const QString q = query.trimmed();
  std::vector<int> found;
  for (int index : byGdp) {
    const CountryDef& c = atlas.countries.at(static_cast<std::size_t>(index));
    // The Arabic name is compared as typed, while the English side is lowered on both ends, so "
    // FRA " finds a country named "France".
    if (q.isEmpty() || qtext(c.nameAr).contains(q) || qtext(c.nameEn).toLower().contains(q.toLower()))
      found.push_back(index);
  }
  return found;
}

// The GDP the new world starts with, as its builder computes it.
QString searchRowSub(double gdp) {
  // Takes the era from the current setting, while the dossier takes it from the kingdom record.
  return qtext("الناتج ") + Fmt::money(startGdp(gdp, currentEra()));
}

DossierChip difficultyRating(int rank) {
  if (rank <= 15) return {qtext("سهل"), ChipTone::good};
  if (rank <= 60) return {qtext("متوسط"), ChipTone::neutral};
  return {qtext("تحدٍ صعب"), ChipTone::bad};
}

QString resourceSize(int amount) {
  // Amounts outside the range take the nearest word: 0 reads as 1 and 7 as 4, so the default case
  // means 4.
  switch (std::clamp(amount, 1, 4)) {
    case 1:
      return qtext("قليل");
    case 2:
      return qtext("متوسط");
    case 3:
      return qtext("كبير");
    default:
      return qtext("هائل");
  }
}

QString militaryShareText(double percent) {
  // Six fixed digits lose their trailing zeros: 2.5 goes from "2.500000" to "2.5". The point stops
  // the loop, so 10 becomes "10." and then "10.0", with its whole part intact.
  QString text = QString::number(percent, 'f', 6);
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.append(QLatin1Char('0'));
  return text;
}

QString civilisationText(int dev) {
  static const char* const words[] = {"قبلية", "ناشئة", "راسخة", "عظيمة"};
  // The clamp keeps the index inside the four words for a level below 0 or above 3.
  return qtext(words[std::clamp(dev, 0, 3)]);
}

DossierModel dossierModel(const WorldAtlas& atlas, int country, int rank) {
  // An index outside the atlas throws std::out_of_range here.
  const CountryDef& c = atlas.countries.at(static_cast<std::size_t>(country));
  const std::vector<KingdomInfo>* kingdoms = kingdomsOf(atlas);
  // Kingdom records run parallel to the countries by index. No records, or a list too short for
  // this index, gives null and the modern dossier.
  const KingdomInfo* kingdom = kingdoms && static_cast<std::size_t>(country) < kingdoms->size()
                                   ? &(*kingdoms)[static_cast<std::size_t>(country)]
                                   : nullptr;
  DossierModel m;
  m.flagId = qtext(c.id);
  m.name = qtext(c.nameAr);
  m.rating = difficultyRating(rank);
  const GovernmentDef* government = governmentDef(c.gov);
  // An unknown government leaves its name out; the capital and the province count still follow.
  m.line = (government ? qtext(government->name) : QString()) + qtext(" · العاصمة ") + qtext(c.capitalName) +
           qtext(" · ") + QString::number(c.provinces.size()) + qtext(" إقليم");
  if (kingdom) {
    m.kingdomLine = qtext(kingdom->title) + qtext(" ") + qtext(kingdom->ruler) + qtext(" (") +
                    qtext(kingdom->dynasty) + qtext(")") +
                    (kingdom->heir ? qtext(" · وليّ العهد ") + qtext(*kingdom->heir) : qtext(" · بلا وريث"));
  }
  const double gdp = startGdp(c.gdp, kingdom ? Era::medieval : Era::modern);
  m.tiles.push_back(
      {qtext("السكان"), Fmt::people(static_cast<double>(c.pop) * kPopulationGrowth), "groups", 0, {}});
  m.tiles.push_back({qtext("الناتج"), Fmt::money(gdp), "account_balance", 0xFFF59E0B,
                     qtext("الترتيب #") + QString::number(rank)});
  // `milPct` is a percentage of the same starting GDP as the tile before: 200 at 2.5 gives 5.
  m.tiles.push_back({qtext("ميزانية الدفاع"), Fmt::money(gdp * c.milPct / 100), "shield", 0xFFEF4444,
                     militaryShareText(c.milPct) + qtext("% من الناتج")});
  if (kingdom)
    m.tiles.push_back({qtext("الحضارة"), civilisationText(kingdom->dev), "account_balance", 0xFF38BDF8, {}});
  else
    m.tiles.push_back({qtext("التقنية"), QString::number(c.tech) + qtext(" / 5"), "memory", 0xFF38BDF8,
                       c.nuclear ? qtext("قوة نووية") : QString()});
  for (const std::string& id : c.traits) {
    const TraitDef* trait = traitDef(id);
    // A trait without a definition gets no chip, whereas a resource without a known good keeps its
    // raw key as the label.
    if (!trait) continue;
    m.chips.push_back({qtext(trait->name) + qtext(": ") + qtext(trait->effect),
                       trait->negative ? ChipTone::bad : ChipTone::good});
  }
  for (const auto& [key, amount] : c.resources) {
    const std::optional<Good> good = goodForDeposit(key);
    const QString label = good ? qtext(goodDefs().at(*good).name) : qtext(key);
    m.chips.push_back({label + qtext(": ") + resourceSize(amount), ChipTone::neutral});
  }
  m.startLabel = (kingdom ? qtext("اعتلِ عرش ") : qtext("ابدأ بقيادة ")) + m.name;
  return m;
}

}  // namespace dravik
