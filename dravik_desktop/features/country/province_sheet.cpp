/*
 * Turns the state of one province into ready texts and flags for the information tab and the
 * upgrade dialog, and builds the upgrade and demolish commands without running them.
 * ProvinceSheetState holds just the controller and the province number, so info() and preview()
 * work from the state of the moment. info() gathers tiles, deposits and armies and leaves the
 * facility rows to _psFacilities, which matches standing buildings with the player's construction
 * list. Positions in the building list can shift, so facilityIndex finds a shown building again.
 */
#include "features/country/province_sheet.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "game/game_controller.h"
#include "ui/durations.h"
#include "ui/format.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/build_commands.h"
#include "engine/economy/facility_system.h"
#include "engine/economy/land_system.h"
#include "engine/war/combat_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "model/money.h"
#include "rules/buildings.h"
#include "rules/goods.h"
#include "ui/counted_units.h"

namespace dravik {
namespace {

// Folded into the armour and aircraft factories: never offered, in any era.
constexpr BuildingType kPsNeverOffered[] = {BuildingType::artilleryFactory, BuildingType::helicopterFactory};

QString _psWhole(double x) {
  return QString::number(std::llround(x));
}

/// Military points: whole when whole, else one decimal.
QString _psPoints(double x) {
  // The test is exact: 4.0 gives "4", 2.5 gives "2.5", and 2.96, not being whole, gives "3.0".
  if (x == std::floor(x)) return _psWhole(x);
  return QString::number(x, 'f', 1);
}

QString _psGoodName(Good good) {
  return qtext(goodDef(good).name);
}

QString _psAmount(Good good, double quantity) {
  return qtext(goodAmount(good, quantity));
}

QString _psProvinceName(const GameState& state, int province) {
  return qtext(state.atlasRef().provinces.at(static_cast<std::size_t>(province)).nameAr);
}

const CountryState& _psPlayer(const GameState& state) {
  return state.countries[static_cast<std::size_t>(state.player)];
}

}  // namespace

QString terrainName(Terrain terrain) {
  switch (terrain) {
    case Terrain::plains:
      return QStringLiteral("سهول");
    case Terrain::desert:
      return QStringLiteral("صحراء");
    case Terrain::mountains:
      return QStringLiteral("جبال");
    case Terrain::hills:
      return QStringLiteral("مرتفعات");
    case Terrain::forest:
      return QStringLiteral("غابات");
    case Terrain::jungle:
      return QStringLiteral("غابات استوائية");
    case Terrain::tundra:
      return QStringLiteral("تندرا");
    case Terrain::wetlands:
      return QStringLiteral("أراضٍ رطبة");
    case Terrain::urban:
      return QStringLiteral("حضري");
  }
  return {};
}

QString depositSizeWord(std::int64_t size) {
  if (size <= 1) return QStringLiteral("قليل");
  if (size == 2) return QStringLiteral("متوسط");
  if (size == 3) return QStringLiteral("كبير");
  return QStringLiteral("هائل");
}

// Amounts in the definition are for one level and grow in step with it, so an output of 2.5 at
// level 3 is worked out as 7.5. The building's condition plays no part.
QString buildingOutputText(const BuildingDef& def, std::int64_t level) {
  const auto n = static_cast<double>(level);
  QStringList parts;
  for (const auto& [good, quantity] : def.outputs)
    parts << u'+' + _psAmount(good, quantity * n) + u' ' + _psGoodName(good);
  // Power above 0 is supply. A negative value is consumption, which this line leaves out and
  // preview() shows.
  if (def.power > 0) parts << u'+' + Fmt::count(def.power * n) + QStringLiteral(" م.و");
  for (const auto& [good, quantity] : def.inputs)
    parts << u'-' + _psAmount(good, quantity * n) + u' ' + _psGoodName(good);
  if (def.productionPoints > 0)
    parts << QStringLiteral("إنتاج عسكري ") + _psPoints(def.productionPoints * n) + QStringLiteral("/يوم");
  // With no output, input, supply or military points there is no balance to give, so the
  // description is returned without the daily suffix.
  if (parts.isEmpty()) return qtext(def.description);
  return parts.join(QStringLiteral(" · ")) + QStringLiteral(" يومياً");
}

bool provinceBuildable(const GameState& state, int province) {
  if (province < 0 || province >= static_cast<int>(state.provinces.size())) return false;
  const ProvinceState& p = state.provinces[static_cast<std::size_t>(province)];
  // An occupier below 0 means that nobody occupies the province. Ownership alone is not enough: a
  // province of ours under occupation or with a nuclear scar is refused.
  return p.owner == state.player && p.occupier < 0 && !p.nuclearScar;
}

int facilityIndex(const ProvinceState& province, int shownIndex, const BuildingInstance& shown) {
  // Condition is left out of the comparison, since repairs change it while the building stays the
  // same one.
  const auto same = [&shown](const BuildingInstance& b) {
    return b.type == shown.type && b.level == shown.level;
  };
  const auto& list = province.buildings;
  if (shownIndex >= 0 && shownIndex < static_cast<int>(list.size()) &&
      same(list[static_cast<std::size_t>(shownIndex)]))
    return shownIndex;
  // When the building at position 0 goes, one shown at 1 now stands at 0 and is found here. One
  // whose level has risen since no longer matches, so the answer is -1 unless another like it
  // remains.
  const auto it = std::find_if(list.begin(), list.end(), same);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

namespace {

/// The rows of the province's facilities; ours carry their upgrade, its progress and the demolition.
std::vector<FacilityRowView> _psFacilities(const Sim& sim, const GameState& state, int province) {
  const ProvinceState& site = state.provinces.at(static_cast<std::size_t>(province));
  const int player = state.player;
  // Ownership decides here, not control: in a province of ours under occupation the rows still
  // show progress, but the occupier checks below withhold upgrade and demolition.
  const bool ours = site.owner == player;
  std::vector<FacilityRowView> rows;
  const auto& projects = _psPlayer(state).construction;
  for (std::size_t i = 0; i < site.buildings.size(); ++i) {
    const BuildingInstance& b = site.buildings[i];
    const BuildingDef& def = buildingDef(b.type);
    FacilityRowView row{.index = static_cast<int>(i),
                        .type = b.type,
                        .level = b.level,
                        .title = qtext(def.name) + QStringLiteral(" · مستوى ") + QString::number(b.level),
                        .sound = b.condition >= 0.7,
                        .output = buildingOutputText(def, b.level)};
    // Damage is noted below 0.99, while the icon changes below 0.7: at 0.8 the row reads 80% and
    // still counts as sound.
    if (b.condition < 0.99)
      row.damage =
          QStringLiteral("الحالة ") + _psWhole(b.condition * 100) + QStringLiteral("% (تُصلح تدريجياً)");
    if (ours) {
      // An upgrade is a project here for the same type, aiming one level higher: a level 2
      // building matches a project of level 3.
      const auto running = std::find_if(projects.begin(), projects.end(), [&](const ConstructionProject& p) {
        return p.province == province && p.type == b.type && p.level == b.level + 1;
      });
      // Work under way is tested first, so a running upgrade shows its progress and is not offered
      // again. A building at maxLevel with no project keeps FacilityEnd::none.
      if (running != projects.end()) {
        row.end = FacilityEnd::upgrading;
        row.progress = QStringLiteral("ترقية ") + _psWhole(running->progress() * 100) + u'%';
        row.progressDays = durations::playTime(state.settings, running->days);
      } else if (site.occupier < 0 && b.level < sim.facilities().maxLevel(player, def)) {
        row.end = FacilityEnd::upgrade;
        row.upgradeCost = Fmt::moneyShort(sim.build().upgradeCost(player, b));
      }
      row.demolish = site.occupier < 0;
    }
    rows.push_back(std::move(row));
  }
  // What we are building here stands with the rest, so the list holds what the province will have: it is
  // no facility yet, so it offers neither upgrade nor demolition, only its progress.
  if (ours) {
    for (std::size_t k = 0; k < projects.size(); ++k) {
      const ConstructionProject& project = projects[k];
      if (project.province != province) continue;
      // The same match, read from the project's side. A project of level 3 beside a level 2
      // building of its type already shows on that building's row, while a project of level 1 with
      // no level 0 building gets a row of its own.
      const bool upgrade = std::any_of(
          site.buildings.begin(), site.buildings.end(),
          [&](const BuildingInstance& b) { return b.type == project.type && b.level + 1 == project.level; });
      if (upgrade) continue;
      const BuildingDef& def = buildingDef(project.type);
      rows.push_back({.index = -1,
                      .project = static_cast<int>(k),
                      .type = project.type,
                      .level = project.level,
                      .title = qtext(def.name) + QStringLiteral(" · قيد الإنشاء"),
                      .output = buildingOutputText(def, project.level),
                      .end = FacilityEnd::upgrading,
                      .progress = QStringLiteral("إنشاء ") + _psWhole(project.progress() * 100) + u'%',
                      .progressDays = durations::playTime(state.settings, project.days)});
    }
  }
  return rows;
}

}  // namespace

// ---- The information tab ---------------------------------------------------------------------------

ProvinceSheetState::ProvinceSheetState(GameController& controller, int province)
    : controller_(&controller), province_(province) {}

QString ProvinceSheetState::title() const {
  return _psProvinceName(controller_->state(), province_);
}

bool ProvinceSheetState::buildable() const {
  return provinceBuildable(controller_->state(), province_);
}

// Reads the state and changes nothing. The controller must still exist, as the pointer is used
// without a test, and province_ must be a valid number, or at() throws.
ProvinceInfoView ProvinceSheetState::info() const {
  GameController& controller = *controller_;
  const Sim& sim = controller.sim();
  const GameState& state = controller.state();
  const int player = state.player;
  const ProvinceState& site = state.provinces.at(static_cast<std::size_t>(province_));
  const ProvinceDef& ground = state.atlasRef().provinces.at(static_cast<std::size_t>(province_));
  ProvinceInfoView view;

  view.memorial = site.nuclearScar.has_value();
  if (site.owner < 0) {
    // saleOf can give null, so the sale is tested before its seller. A seller of -1 is the bank
    // itself and decides the wording ahead of soldBy; ownerless land with neither gets no note.
    const LandSale* sale = sim.lands().saleOf(province_);
    const bool bankSale = sale && sale->seller == -1;
    if (bankSale || site.soldBy >= 0)
      view.bankNote = bankSale ? QStringLiteral("أرض أخذها البنك الدولي برهن قرض")
                               : QStringLiteral("أرض يملكها البنك الدولي");
  }

  // Counts standing buildings only, so facilities under construction add rows below but not to
  // this number. It is shown even where the rows are withheld.
  const QString count = QString::number(site.buildings.size());
  // Unrest turns red strictly above 50 and is judged before rounding: 50.4 reads 50 in red, while
  // exactly 50 is green.
  view.tiles = {
      {.key = QStringLiteral("owner"),
       .label = QStringLiteral("المالك"),
       .value = qtext(state.nameOf(site.owner)),
       .sub = site.occupier >= 0 ? QStringLiteral("تحت احتلال ") + qtext(state.nameOf(site.occupier))
                                 : QString()},
      {.key = QStringLiteral("people"),
       .label = QStringLiteral("السكان"),
       .value = Fmt::people(site.population)},
      {.key = QStringLiteral("terrain"),
       .label = QStringLiteral("التضاريس"),
       .value = terrainName(ground.terrain),
       .sub = qtext(defenseSummary(state, province_))},
      {.key = QStringLiteral("area"),
       .label = QStringLiteral("المساحة"),
       .value = Fmt::count(ground.area) + QStringLiteral(" كم مربع")},
      {.key = QStringLiteral("infrastructure"),
       .label = QStringLiteral("البنية التحتية"),
       .value = QString::number(site.infrastructure) + QStringLiteral(" / 8")},
      {.key = QStringLiteral("buildings"), .label = QStringLiteral("المنشآت"), .value = count},
      {.key = QStringLiteral("unrest"),
       .label = QStringLiteral("الاضطرابات"),
       .value = _psWhole(site.unrest),
       .color = site.unrest > 50 ? Kit::red : Kit::green},
      {.key = QStringLiteral("place"),
       .label = QStringLiteral("الموقع"),
       .value = (ground.coastal ? QStringLiteral("ساحلي") : QStringLiteral("داخلي")) +
                (ground.river ? QStringLiteral(" · نهر") : QString())},
  };

  // A deposit key that matches no good still gets its chip, with the raw key for a name and no
  // icon.
  for (const auto& [key, size] : site.deposits) {
    const std::optional<Good> good = goodForDeposit(key);
    const QString name = good ? _psGoodName(*good) : qtext(key);
    view.deposits.push_back({.key = qtext(key),
                             .label = name + QStringLiteral(" (") + depositSizeWord(size) + u')',
                             .icon = good ? goodDef(*good).icon : std::string()});
  }

  view.facilitiesTitle = QStringLiteral("المنشآت (") + count + u')';
  // Land of no one keeps no secrets.
  const int holder = site.controller();
  const bool ours = site.owner == player;
  // Knowledge of 40 is enough to see the rows, 39 is not. Our own provinces skip the test even
  // when another country occupies them, and so does land with no holder.
  if (!ours && holder >= 0 && state.knows(player, holder) < 40) {
    view.limited = QStringLiteral("معلوماتنا الاستخبارية عن هذا الإقليم محدودة");
  } else {
    view.facilities = _psFacilities(sim, state, province_);
  }

  for (const Army& army : sim.index.armiesAt(province_)) {
    const bool own = army.owner == player;
    ProvinceArmyView line{
        .army = army.id,
        .flag = army.owner >= 0
                    ? qtext(state.atlasRef().countries.at(static_cast<std::size_t>(army.owner)).id)
                    : QString(),
        .title = qtext(army.name) + QStringLiteral(" — ") + qtext(state.nameOf(army.owner)),
        .own = own};
    // Strength and organization are given for our own armies alone; of a foreign one the view
    // tells just whether we are at war with its owner. An organization of 0.85 reads 85%.
    if (own)
      line.sub = countedSoldiers(army.soldiers()) + QStringLiteral(" · تنظيم ") +
                 _psWhole(army.organization * 100) + u'%';
    else
      line.sub = state.atWar(player, army.owner) ? QStringLiteral("قوة معادية · حجمها غير معروف")
                                                 : QStringLiteral("حجم القوة غير معروف");
    view.armies.push_back(std::move(line));
  }
  return view;
}

UpgradePreviewView ProvinceSheetState::preview(const BuildingInstance& building) const {
  GameController& controller = *controller_;
  const BuildingDef& def = buildingDef(building.type);
  const double now = static_cast<double>(building.level);
  const double next = now + 1;
  UpgradePreviewView view{.title = QStringLiteral("ترقية ") + qtext(def.name)};
  view.lines.push_back(
      {QStringLiteral("المستوى"), QString::number(building.level), QString::number(building.level + 1)});
  // An output of 3 at level 2 gives 6 now and 9 next. The good is named in the first value only.
  for (const auto& [good, quantity] : def.outputs)
    view.lines.push_back({QStringLiteral("ينتج يومياً"),
                          _psAmount(good, quantity * now) + u' ' + _psGoodName(good),
                          _psAmount(good, quantity * next)});
  for (const auto& [good, quantity] : def.inputs)
    view.lines.push_back({QStringLiteral("يستهلك يومياً"),
                          _psAmount(good, quantity * now) + u' ' + _psGoodName(good),
                          _psAmount(good, quantity * next)});
  // Both signs are shown here. The label tells supply from consumption, so the figure drops its
  // sign: -5 at level 2 reads 10 now and 15 next.
  if (def.power != 0) {
    const double power = std::fabs(def.power);
    view.lines.push_back({def.power > 0 ? QStringLiteral("كهرباء ينتجها") : QStringLiteral("كهرباء يستهلكها"),
                          Fmt::count(now * power) + QStringLiteral(" م.و"),
                          Fmt::count(next * power) + QStringLiteral(" م.و")});
  }
  if (def.productionPoints > 0)
    view.lines.push_back({QStringLiteral("إنتاج عسكري"),
                          _psPoints(now * def.productionPoints) + QStringLiteral(" نقطة"),
                          _psPoints(next * def.productionPoints) + QStringLiteral(" نقطة")});
  if (!def.effects.empty())
    view.effectsNote = QStringLiteral("وكل فوائد المنشأة الأخرى (الدفاع، البحث، الرضا…) تكبر مع المستوى.");
  view.cost = QStringLiteral("الكلفة ") +
              Fmt::money(controller.sim().build().upgradeCost(controller.state().player, building));
  // This is the missing share, whereas the facility row gives the remaining one: a condition of
  // 0.8 reads 20% here and 80% there.
  if (building.condition < 0.99)
    view.damage = QStringLiteral("المنشأة متضررة ") + _psWhole(100 - building.condition * 100) +
                  QStringLiteral("%: تعمل بنسبة حالتها حتى تُصلح");
  return view;
}

// Pairs the command with its text and sends nothing. The index goes into the command as given, so
// it must be a position in the list as it is now; the range check guards just the lookup of the
// name, which is left off when the index does not fit.
std::pair<GameCommand, QString> ProvinceSheetState::upgrade(int index) const {
  const auto& list = controller_->state().provinces.at(static_cast<std::size_t>(province_)).buildings;
  QString success = QStringLiteral("بدأت ترقية ");
  if (index >= 0 && index < static_cast<int>(list.size()))
    success += qtext(buildingDef(list[static_cast<std::size_t>(index)].type).name);
  return {GameCommand::upgrade(province_, index), success};
}

GameCommand ProvinceSheetState::demolish(int index) const {
  return GameCommand::demolish(province_, index);
}

}  // namespace dravik
