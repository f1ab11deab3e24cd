/*
 * Prepares everything the buildings sheet shows as plain view structs: the player's own buildings,
 * the same buildings by city, and what can be built anew. The three tabs start from ours(), the
 * provinces the player holds, and share one optional category filter. Availability and card facts
 * are cached for one game day; where() alone empties both caches when the day changes, so it has
 * to run before _card(), as newTab() does. Nothing is carried out here: building, upgrading and
 * cancelling are handed back as GameCommand values with their texts.
 */
#include "features/economy/buildings_sheet.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "core/qt_text.h"
#include "features/economy/capacity_panel.h"
#include "game/game_controller.h"
#include "ui/durations.h"
#include "ui/format.h"

#include "data/world_atlas.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/facility_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/game_state.h"
#include "rules/buildings.h"
#include "rules/goods.h"
#include "ui/counted.h"

namespace dravik {
namespace {

// Types folded into larger factories: standing ones work on, none is offered anew.
constexpr BuildingType kNeverOffered[] = {BuildingType::artilleryFactory, BuildingType::helicopterFactory};

// The cut is made from the end of buildingBenefits' list, so the treasury line, which comes first,
// is always kept.
constexpr int kMostEffectChips = 5;

QString _bldNum(std::int64_t n) {
  return QString::number(n);
}

/// The nearest whole number, halves away from zero.
QString _bldWhole(double x) {
  return QString::number(std::lround(x));
}

// The enum's table name, used as the chip's key and also as its label when a category has no
// display name.
QString _bldKey(BuildingCategory category) {
  return qtext(toName(category));
}

QString _bldCategoryName(BuildingCategory category) {
  const std::string* name = buildingCategoryNames().get(category);
  return name ? qtext(*name) : _bldKey(category);
}

/// A decimal that always carries its fractional part: 3 → "3.0", 2.5 → "2.5".
QString _bldDecimal(double x) {
  // Points times levels carries binary noise (0.6 × 3 is 1.7999999999999998): the catalogue's
  // points have at most two decimals, so the product is shown at that precision.
  QString text = QString::number(std::round(x * 100) / 100, 'f', QLocale::FloatingPointShortest);
  if (!text.contains(u'.')) text += QStringLiteral(".0");
  return text;
}

// Asked only for the build-new tab. Standing buildings of a type that fails this test still appear
// in the other two tabs.
bool _bldOffered(BuildingType type) {
  return eraBuilds(type) &&
         std::find(std::begin(kNeverOffered), std::end(kNeverOffered), type) == std::end(kNeverOffered);
}

/// The part of the category's capacity text before its first " ·".
QString _bldChipCount(const GameController& controller, BuildingCategory category) {
  const QString text = capacityText(controller, category);
  // "a · b" becomes "a"; a text without the separator is kept whole.
  const qsizetype cut = text.indexOf(QStringLiteral(" ·"));
  return cut < 0 ? text : text.left(cut);
}

}  // namespace

// The number passed in is not a position on screen: 0 means our buildings, 1 build-new and 2 the
// cities, while tabLabels puts build-new last. Numbers outside the range go to the nearest end, so
// −4 opens our buildings and 9 the cities.
int buildingsFirstTab(int tab) {
  static constexpr int kPositions[] = {kBuildingsTabOurs, kBuildingsTabNew, kBuildingsTabCities};
  return kPositions[std::clamp(tab, 0, 2)];
}

// `levels` may be the sum over many buildings: a daily output of 2 with levels 1 and 4 is shown as
// 2 × 5 = 10. Inputs and power consumption are not mentioned. A building with no output,
// generation or production points falls back to its catalogue description, without the closing
// "daily".
QString buildingSummary(const BuildingDef& def, double levels) {
  QStringList parts;
  for (const auto& [good, quantity] : def.outputs)
    parts << QStringLiteral("+") + qtext(goodAmount(good, quantity * levels)) + u' ' +
                 qtext(goodDef(good).name);
  if (def.power > 0)
    parts << QStringLiteral("+") + Fmt::count(def.power * levels) + QStringLiteral(" ميغاواط");
  if (def.productionPoints > 0)
    parts << QStringLiteral("إنتاج عسكري ") + _bldDecimal(def.productionPoints * levels);
  if (parts.isEmpty()) return qtext(def.description);
  return parts.join(QStringLiteral(" · ")) + QStringLiteral(" يومياً");
}

// ---- The state ----------------------------------------------------------------------------------

BuildingsState::BuildingsState(GameController& controller, std::optional<BuildingCategory> filter,
                               BuildCheckFn check)
    : controller_(&controller), filter_(filter), check_(std::move(check)) {
  // A check passed in replaces the simulation's own. The default one holds a bare pointer to the
  // Sim, as the state does to the controller, so both must outlive this object.
  if (!check_) {
    const Sim* sim = &controller.sim();
    check_ = [sim](int country, int province, BuildingType type) {
      return sim->build().check(country, province, type);
    };
  }
}

// With a filter the answer is just that category, whether or not the era lists it.
std::vector<BuildingCategory> BuildingsState::cats() const {
  if (filter_) return {*filter_};
  return eraBuildingCategories();
}

std::vector<int> BuildingsState::ours() const {
  const GameState& state = controller_->state();
  const int player = state.player;
  std::vector<int> out;
  for (int p : controller_->sim().index.owned(player)) {
    const ProvinceState& province = state.provinces[static_cast<std::size_t>(p)];
    // Occupation outranks ownership. With player 3, a province owned by 3 but occupied by 7 is
    // dropped, since the player doesn't hold it now; an occupier below 0 means none, and the owner
    // decides.
    if ((province.occupier >= 0 ? province.occupier : province.owner) == player) out.push_back(p);
  }
  return out;
}

std::array<QString, kBuildingsTabCount> BuildingsState::tabLabels() const {
  const GameState& state = controller_->state();
  // Counts the whole construction queue and ignores the filter, so the label stays the same when
  // another chip is chosen.
  const auto projects = state.countries[static_cast<std::size_t>(state.player)].construction.size();
  QString ours = QStringLiteral("منشآتنا");
  if (projects > 0) ours += QStringLiteral(" · ") + _bldNum(static_cast<std::int64_t>(projects));
  return {ours, QStringLiteral("حسب المدينة"), QStringLiteral("ابنِ جديداً")};
}

std::vector<BuildingsChipView> BuildingsState::chips() const {
  std::vector<BuildingsChipView> out;
  out.push_back({.category = std::nullopt,
                 .key = QStringLiteral("all"),
                 .label = QStringLiteral("الكل"),
                 .selected = !filter_});
  // Walks the era's categories and not cats(), which shrinks to one under a filter; the other
  // chips must stay there to be chosen.
  for (BuildingCategory category : eraBuildingCategories()) {
    out.push_back({.category = category,
                   .key = _bldKey(category),
                   .label = _bldCategoryName(category) + u' ' + _bldChipCount(*controller_, category),
                   .selected = filter_ == category});
  }
  return out;
}

namespace {

// No filter lets every type through.
bool _bldPasses(std::optional<BuildingCategory> filter, BuildingType type) {
  return !filter || buildingDef(type).category == *filter;
}

QString _bldProvinceName(const GameController& controller, int province) {
  // at() throws on an index outside the atlas, where operator[] would read out of bounds.
  return qtext(controller.sim().atlas().provinces.at(static_cast<std::size_t>(province)).nameAr);
}

/// The construction queue that passes the filter, the nearest to done first.
std::vector<ProjectRowView> _bldProjectRows(const GameController& controller, const CountryState& country,
                                            std::optional<BuildingCategory> filter) {
  const GameState& state = controller.state();
  const bool online = controller.online().session() != nullptr;
  std::vector<ProjectRowView> rows;
  // Pointers into the country's own queue, so that sorting copies no project and leaves the real
  // order alone. They are valid only while that vector is unchanged, which holds during this
  // function.
  std::vector<const ConstructionProject*> projects;
  for (const ConstructionProject& p : country.construction)
    if (_bldPasses(filter, p.type)) projects.push_back(&p);
  // The sort is stable, so projects with equal days left keep their order in the queue.
  std::stable_sort(
      projects.begin(), projects.end(),
      [](const ConstructionProject* a, const ConstructionProject* b) { return a->days < b->days; });
  for (const ConstructionProject* p : projects) {
    const QString name = qtext(buildingDef(p->type).name);
    const QString type = qtext(toName(p->type));
    // A project of level 1 or lower is a new building; a higher level names the level the upgrade
    // leads to. The row also carries its cancel command and the question to ask before sending it.
    ProjectRowView row{
        .province = p->province,
        .type = p->type,
        .title = p->level <= 1
                     ? QStringLiteral("بناء ") + name
                     : QStringLiteral("ترقية ") + name + QStringLiteral(" إلى المستوى ") + _bldNum(p->level),
        .subtitle = _bldProvinceName(controller, p->province) + QStringLiteral(" · يكتمل بعد ") +
                    durations::playTime(state.settings, p->days),
        .progress = p->progress(),
        .percent = _bldWhole(p->progress() * 100) + u'%',
        .cancelAsk = {.title = QStringLiteral("إلغاء ") + name + QStringLiteral("؟"),
                      .text = QStringLiteral("يُسترد جزء من التكلفة فقط."),
                      .accept = QStringLiteral("ألغِ المشروع"),
                      .cancel = QStringLiteral("تراجع")},
        .cancel = GameCommand::cancelProject(p->province, p->type)};
    // Set only while there is an online session. The key joins province and type, for example
    // "rush:build:12/" followed by the type's name.
    if (online) row.rushKey = QStringLiteral("rush:build:") + _bldNum(p->province) + u'/' + type;
    rows.push_back(std::move(row));
  }
  return rows;
}

/// A type's group: where we have it, what all its levels give, and a row a building with its upgrade.
TypeGroupView _bldGroup(const GameController& controller, const CountryState& country, BuildingType t,
                        const std::vector<std::pair<int, int>>& entries) {
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const int player = state.player;
  const BuildingDef& def = buildingDef(t);
  // The highest level for this player, as the facilities system gives it. Both the "level / top"
  // text and the choice of offering an upgrade rest on this one number.
  const int top = sim.facilities().maxLevel(player, def);
  const QString name = qtext(def.name);
  TypeGroupView group{
      .type = t,
      .title = name + QStringLiteral(" — لديك ") + _bldNum(static_cast<std::int64_t>(entries.size())),
      .open = entries.size() <= 2};
  QStringList places;
  // The set only remembers which names were met, while `places` keeps them in the order met. Two
  // buildings in A and one in B give three rows but the places "A، B".
  std::set<QString> seen;
  double levels = 0;
  for (const auto& [p, i] : entries) {
    const BuildingInstance& b =
        state.provinces[static_cast<std::size_t>(p)].buildings[static_cast<std::size_t>(i)];
    const QString place = _bldProvinceName(controller, p);
    if (seen.insert(place).second) places << place;
    // Levels are added up and not counted: buildings of level 1 and 3 are summarised as 4 levels.
    levels += static_cast<double>(b.level);
    // The group's info sheet opens at the level of its first building.
    if (group.rows.empty()) group.infoLevel = static_cast<int>(b.level);
    BuildingRowView row{
        .province = p,
        .position = i,
        .text = place + QStringLiteral(" · المستوى ") + _bldNum(b.level) + u'/' + _bldNum(top)};
    // The limit keeps near-perfect buildings free of a damage note and makes the rounded figure at
    // least 1: condition 0.8 reads as 20%, and 0.995 gives no note.
    if (b.condition < 0.99)
      row.damage =
          QStringLiteral("متضرر ") + _bldWhole(100 - b.condition * 100) + QStringLiteral("% (يُصلح تدريجياً)");
    // An upgrade is recognised by province, type and the level it leads to: a building of level 2
    // looks for a project of level 3.
    const auto upgrading = std::find_if(country.construction.begin(), country.construction.end(),
                                        [&](const ConstructionProject& c) {
                                          return c.province == p && c.type == t && c.level == b.level + 1;
                                        });
    // A running upgrade is tested first, so such a row shows its progress and offers no second
    // upgrade. After that a building below the top level gets the price and the command, and the
    // rest are marked as finished.
    if (upgrading != country.construction.end()) {
      row.end = BuildingRowEnd::upgrading;
      row.upgradeShare = upgrading->progress();
      row.endText = QStringLiteral("ترقية ") + _bldWhole(upgrading->progress() * 100) +
                    QStringLiteral("% · ") + durations::playTime(state.settings, upgrading->days);
    } else if (b.level < top) {
      row.end = BuildingRowEnd::upgrade;
      row.endText = QStringLiteral("ترقية ") + Fmt::moneyShort(sim.build().upgradeCost(player, b));
      // The command names the building by its index in the province's list, so a row kept past a
      // change of that list could point at another building.
      row.upgrade = GameCommand::upgrade(p, i);
      row.upgradeSuccess = QStringLiteral("بدأت ترقية ") + name + QStringLiteral(" في ") + place;
    } else {
      row.end = BuildingRowEnd::top;
      row.endText = QStringLiteral("أعلى مستوى");
    }
    group.rows.push_back(std::move(row));
  }
  group.places = places.join(QStringLiteral("، "));
  group.summary = buildingSummary(def, levels);
  return group;
}

}  // namespace

OursTabView BuildingsState::oursTab() const {
  const GameController& controller = *controller_;
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const int player = state.player;
  const CountryState& country = state.countries[static_cast<std::size_t>(player)];
  OursTabView view;

  view.projects = _bldProjectRows(controller, country, filter_);
  // The title depends on the filtered rows, but its two numbers are asked for the whole country.
  // With a filter on, it can therefore name more projects than are listed below it.
  if (!view.projects.empty()) {
    view.queueTitle = QStringLiteral("قيد الإنشاء (") + _bldNum(sim.build().busy(country)) +
                      QStringLiteral(" من ") + _bldNum(sim.build().constructionCapacity(country)) + u')';
  }

  // The entries of each type, types in the order first met.
  std::vector<BuildingType> order;
  std::map<BuildingType, std::vector<std::pair<int, int>>> entries;
  for (int p : ours()) {
    const auto& buildings = state.provinces[static_cast<std::size_t>(p)].buildings;
    for (std::size_t i = 0; i < buildings.size(); ++i) {
      if (!_bldPasses(filter_, buildings[i].type)) continue;
      auto& list = entries[buildings[i].type];
      // An empty list means operator[] has just created it, so this is the first building of its
      // type; each type enters `order` once.
      if (list.empty()) order.push_back(buildings[i].type);
      // Stores the index in the province's full building list and not among the filtered ones,
      // because the upgrade command needs the real position.
      list.emplace_back(p, static_cast<int>(i));
    }
  }
  if (order.empty())
    view.empty = filter_ ? QStringLiteral("لا توجد منشآت في هذه الفئة") : QStringLiteral("لا توجد منشآت بعد");

  for (BuildingCategory category : cats()) {
    std::vector<BuildingType> types;
    for (BuildingType t : order)
      if (buildingDef(t).category == category) types.push_back(t);
    // Empty categories are skipped in the full view. A chosen category keeps its section even with
    // no groups in it.
    if (types.empty() && !filter_) continue;
    // The names are converted once before sorting, since the comparison may ask for the same one
    // many times.
    std::map<BuildingType, QString> names;
    for (BuildingType t : types) names[t] = qtext(buildingDef(t).name);
    // The most numerous types come first, and the name decides between equals: with counts 1, 3
    // and 3, the two threes lead in order of name.
    std::stable_sort(types.begin(), types.end(), [&](BuildingType a, BuildingType b) {
      const std::size_t na = entries[a].size(), nb = entries[b].size();
      if (na != nb) return na > nb;
      return names[a] < names[b];
    });
    OursSectionView section{.category = category};
    for (BuildingType t : types) section.groups.push_back(_bldGroup(controller, country, t, entries[t]));
    view.sections.push_back(std::move(section));
  }
  return view;
}

// Tells whether a project is still in the queue and passes the current filter. A disposed
// controller answers false before its state is read.
bool BuildingsState::showsProject(int province, BuildingType type) const {
  if (!controller_ || controller_->disposed()) return false;
  const GameState& state = controller_->state();
  const auto& projects = state.countries[static_cast<std::size_t>(state.player)].construction;
  return _bldPasses(filter_, type) &&
         std::any_of(projects.begin(), projects.end(),
                     [&](const ConstructionProject& p) { return p.province == province && p.type == type; });
}

CitiesTabView BuildingsState::citiesTab() const {
  const GameController& controller = *controller_;
  const GameState& state = controller.state();
  const auto& projects = state.countries[static_cast<std::size_t>(state.player)].construction;
  CitiesTabView view{.hint = QStringLiteral("كل مدينة وما تملكه من منشآت. اضغط المدينة لتفتح بطاقتها.")};
  std::vector<int> provinces;
  for (int p : ours()) {
    const auto& buildings = state.provinces[static_cast<std::size_t>(p)].buildings;
    // A city needs at least one building that passes the filter to get a card; projects in the
    // queue alone do not earn it one.
    if (std::any_of(buildings.begin(), buildings.end(),
                    [&](const BuildingInstance& b) { return _bldPasses(filter_, b.type); }))
      provinces.push_back(p);
  }
  // Equal totals keep the lower province index first.
  std::stable_sort(provinces.begin(), provinces.end(), [&state](int a, int b) {
    return state.provinces[static_cast<std::size_t>(a)].buildings.size() >
           state.provinces[static_cast<std::size_t>(b)].buildings.size();
  });
  if (provinces.empty()) view.empty = QStringLiteral("لا توجد منشآت هنا بعد");

  for (int p : provinces) {
    // By type in catalogue order, which also orders the categories as the catalogue does.
    std::map<BuildingCategory, std::map<BuildingType, std::vector<std::int64_t>>> byCategory;
    // Counts only what passes the filter, so the number on the card matches the chips under it.
    int shown = 0;
    for (const BuildingInstance& b : state.provinces[static_cast<std::size_t>(p)].buildings) {
      if (!_bldPasses(filter_, b.type)) continue;
      byCategory[buildingDef(b.type).category][b.type].push_back(b.level);
      ++shown;
    }
    // Counts every project in the province, whatever its category, and includes upgrades as well
    // as new buildings.
    const auto queued = std::count_if(projects.begin(), projects.end(),
                                      [p](const ConstructionProject& c) { return c.province == p; });
    CityCardView card{
        .province = p, .name = _bldProvinceName(controller, p), .count = counted(shown, nouns::facility)};
    if (queued > 0) card.count += QStringLiteral(" · ") + _bldNum(queued) + QStringLiteral(" قيد الإنشاء");
    for (const auto& [category, types] : byCategory) {
      for (const auto& [type, levels] : types) {
        QString text = qtext(buildingDef(type).name);
        // The multiplier appears from two buildings on, while the levels are always written:
        // levels 1 and 3 give "×2 · م1،3" after the name.
        if (levels.size() >= 2)
          text += QStringLiteral(" ×") + _bldNum(static_cast<std::int64_t>(levels.size()));
        QStringList written;
        for (std::int64_t level : levels) written << _bldNum(level);
        text += QStringLiteral(" · م") + written.join(QStringLiteral("،"));
        card.chips.push_back({.type = type, .text = std::move(text)});
      }
    }
    view.cards.push_back(std::move(card));
  }
  return view;
}

// ---- The build-new tab --------------------------------------------------------------------------

BuildCheck BuildingsState::check(int province, BuildingType type) {
  return check_(controller_->state().player, province, type);
}

// Finds the provinces where the type can be built, the most populous first, and why not if there
// are none. The answer is worked out once per game day, because it runs a check for each province
// held. The reference points into the cache, so it must not be kept beyond the day it was asked
// for.
const BuildWhere& BuildingsState::where(BuildingType type) {
  const std::int64_t today = controller_->state().day;
  // Both caches go together, since the card facts rest on the day's prices just as the provinces
  // rest on the day's checks.
  if (cacheDay_ != today) {
    cache_.clear();
    facts_.clear();
    cacheDay_ = today;
  }
  if (auto it = cache_.find(type); it != cache_.end()) return it->second;
  BuildWhere answer;
  // Only the first refusal in the order of ours() is kept, to give one reason instead of one for
  // each province. The card uses it only when no province is left; without any province at all,
  // the general "not available" text stands in.
  std::optional<QString> firstRefusal;
  for (int p : ours()) {
    const BuildCheck verdict = check(p, type);
    if (verdict.ok) {
      answer.provinces.push_back(p);
    } else if (!firstRefusal) {
      firstRefusal = qtext(verdict.msg);
    }
  }
  const WorldAtlas& atlas = controller_->sim().atlas();
  // The front of this list is the province the card offers by itself. Of two provinces with 2 and
  // 5 million people, the second leads; equal populations keep the order of ours().
  std::stable_sort(answer.provinces.begin(), answer.provinces.end(), [&atlas](int a, int b) {
    return atlas.provinces[static_cast<std::size_t>(a)].pop >
           atlas.provinces[static_cast<std::size_t>(b)].pop;
  });
  answer.refusal = firstRefusal.value_or(QStringLiteral("غير متاح"));
  return cache_.emplace(type, std::move(answer)).first->second;
}

NewCardView BuildingsState::_card(BuildingType type, const BuildWhere& where, int owned) {
  GameController& controller = *controller_;
  const GameState& state = controller.state();
  const EconomySystem& economy = controller.sim().economy();
  const BuildingDef& def = buildingDef(type);
  // What a level brings is worked out with the day's prices, once a day like the availability.
  auto facts = facts_.find(type);
  // The facts depend on the type and the day, not on a province, so one entry serves the card
  // however often the tab is rebuilt that day. They are always worked out for level 1, which is
  // what a new building starts with.
  if (facts == facts_.end()) {
    std::vector<BenefitLine> benefits = buildingBenefits(
        def, 1, [&economy](Good good) { return economy.price(good); }, economy.taxShare(state.player));
    if (benefits.size() > static_cast<std::size_t>(kMostEffectChips)) benefits.resize(kMostEffectChips);
    facts = facts_.emplace(type, std::make_pair(buildingSummary(def, 1), std::move(benefits))).first;
  }
  NewCardView card{.type = type,
                   .name = qtext(def.name),
                   .summary = facts->second.first,
                   .owned = owned == 0 ? QStringLiteral("لا تملك منها بعد")
                                       : QStringLiteral("لديك منها ") + _bldNum(owned),
                   .ownsAny = owned > 0,
                   .effects = facts->second.second,
                   .candidates = where.provinces};
  double cost = 0;
  // The two branches take their figures from different sources: an available card from the check
  // of its best province, the other from the catalogue, as it has no province to ask about.
  if (card.available()) {
    // Whatever the best province's check answers now.
    const BuildCheck best = check(card.candidates.front(), type);
    cost = best.cost;
    card.days = best.days;
    card.buildLabel = QStringLiteral("ابنِ في ") + _bldProvinceName(controller, card.candidates.front());
    // Another place is offered only if there is one. The number counts all the candidates,
    // including the one already on the main button.
    if (card.candidates.size() >= 2)
      card.elsewhere =
          QStringLiteral("مكان آخر (") + _bldNum(static_cast<std::int64_t>(card.candidates.size())) + u')';
  } else {
    double speed = state.settings.buildSpeed;
    // Written as !(speed > 0) so that NaN is caught too, along with zero and negative values;
    // infinity needs its own test. Each of these falls back to normal speed, which keeps the
    // division below meaningful.
    if (!(speed > 0) || !std::isfinite(speed)) speed = 1;
    cost = def.costAtLevel(1);
    // Whole days, halves rounded up: 45 days at speed 2 are 22.5 and become 23.
    card.days = static_cast<double>(std::lround(def.daysAtLevel(1) / speed));
    card.refusal = where.refusal;
  }
  card.cost = Fmt::moneyShort(cost);
  card.time = durations::playTime(state.settings, card.days);
  return card;
}

// Builds a section for each category in cats(), splitting its types into those that can be built
// somewhere now and those that cannot.
NewTabView BuildingsState::newTab() {
  GameController& controller = *controller_;
  const int player = controller.state().player;
  const Sim& sim = controller.sim();
  // Counted once for the whole pass: nothing completes while the tab checks.
  const FacilitySystem::CountHold hold = sim.facilities().holdCounts(player);
  const BuildingCounts owned = sim.build().owned(player);
  NewTabView view{.intro = QStringLiteral(
                      "اضغط «ابنِ» ونختار لك أفضل محافظة تلقائياً، أو غيّرها من «مكان آخر». تحت كل منشأة: كم "
                      "تملك منها الآن.")};
  for (BuildingCategory category : cats()) {
    NewSectionView section{.category = category};
    // The whole catalogue is walked for each category, so cards keep the catalogue's order within
    // their section.
    for (const auto& [type, def] : buildingDefs()) {
      if (def.category != category || !_bldOffered(type)) continue;
      // Must come before _card(): this call empties the facts of an earlier day, and _card() would
      // otherwise reuse them with old prices.
      const BuildWhere& place = where(type);
      NewCardView card = _card(type, place, owned[enumIndex(type)]);
      (card.available() ? section.available : section.unavailable).push_back(std::move(card));
    }
    // The title is always filled in, even with a count of 0, and the section is added even if both
    // of its lists are empty.
    section.unavailableTitle = QStringLiteral("غير متاح الآن (") +
                               _bldNum(static_cast<std::int64_t>(section.unavailable.size())) + u')';
    view.sections.push_back(std::move(section));
  }
  return view;
}

// Keeps the order of the candidates given, so a list from where() stays sorted by population. The
// cost is asked for each province separately, since it comes from that province's own check.
std::vector<BuildPlaceView> BuildingsState::places(const std::vector<int>& candidates, BuildingType type) {
  const GameState& state = controller_->state();
  const WorldAtlas& atlas = controller_->sim().atlas();
  std::vector<BuildPlaceView> out;
  for (int p : candidates) {
    const ProvinceDef& ground = atlas.provinces.at(static_cast<std::size_t>(p));
    out.push_back({.province = p,
                   .name = qtext(ground.nameAr),
                   .line = Fmt::count(static_cast<double>(ground.pop)) + QStringLiteral(" نسمة · ") +
                           _bldNum(static_cast<std::int64_t>(
                               state.provinces[static_cast<std::size_t>(p)].buildings.size())) +
                           QStringLiteral(" مبنى"),
                   .cost = Fmt::moneyShort(check(p, type).cost)});
  }
  return out;
}

// Pairs the build command with the message for its start. Neither is used here, and the province
// is not checked again.
std::pair<GameCommand, QString> BuildingsState::start(int province, BuildingType type) const {
  return {GameCommand::build(province, type), QStringLiteral("بدأ بناء ") + qtext(buildingDef(type).name) +
                                                  QStringLiteral(" في ") +
                                                  _bldProvinceName(*controller_, province)};
}

}  // namespace dravik
