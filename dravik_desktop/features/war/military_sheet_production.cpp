// The armed forces' production tab: the arms industry, the factories' capacity, the queues, the
// recruitment and the equipment by branch, and the view model it reads.

#include "features/war/military_sheet.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/navy_air/strikes_panel.h"
#include "features/war/forces_tabs.h"
#include "features/war/formations_tab.h"
#include "features/war/train_dialog.h"
#include "features/war/unit_order_card.h"
#include "features/war/war_sheet.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/rush.h"
#include "ui/answer_context.h"
#include "ui/chip_wrap.h"
#include "ui/durations.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/live_page.h"
#include "ui/toggle_rows.h"
#include "ui/underlined_tab.h"
#include "ui/widgets.h"

#include "engine/core/sim.h"
#include "engine/war/geography_system.h"
#include "engine/war/military_system.h"
#include "model/country_state.h"
#include "model/game_state.h"
#include "rules/buildings.h"
#include "rules/medieval_units.h"
#include "rules/units.h"
#include "ui/counted.h"
#include "ui/counted_units.h"

namespace dravik {
namespace {

// The reference points into the controller's state, so it is for use within one read and not for
// keeping. The player's number is the index into the countries and has to be a valid one, as
// nothing is checked here.
const CountryState& _own(const GameController& controller) {
  const GameState& state = controller.state();
  return state.countries[static_cast<std::size_t>(state.player)];
}

/// A rounded box in the era's tile colour, or tinted with a colour.
class ProdBox : public QWidget {
 public:
  explicit ProdBox(QWidget* parent, QColor tint = {}) : QWidget(parent), tint_(tint) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A default-made QColor is invalid, which is how a box without a tint is told apart and gets
    // the era's plain tile with no border.
    if (tint_.isValid()) {
      p.setPen(QPen(withOpacity(tint_, 0.35), 1));
      p.setBrush(withOpacity(tint_, 0.08));
    } else {
      p.setPen(Qt::NoPen);
      p.setBrush(eraCardColor());
    }
    // The half pixel on each side keeps the 1-pixel border whole: in a box 100 wide the path runs
    // from 0.5 to 99.5, so the stroke covers 0 to 100 and is not cut at the edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  }

 private:
  QColor tint_;
};

struct BranchLook {
  ArmyBranch branch;
  const char* icon;
  const char* modern;
  const char* medieval;  // nullptr: not in the medieval era
};

// The chips appear in this order. A null medieval name removes the branch from that era's chips,
// so a new branch meant for both eras needs both names.
constexpr BranchLook kBranches[] = {
    {ArmyBranch::infantry, "groups", "المشاة", "المشاة والرماة"},
    {ArmyBranch::armor, "shield", "المدرعات والمدفعية", "الفرسان وآلات الحصار"},
    {ArmyBranch::airDefense, "radar", "منظومات الدفاع الجوي", nullptr},
    {ArmyBranch::air, "flight", "الطيران والإنزال الجوي", nullptr},
    {ArmyBranch::drones, "flight_takeoff", "المسيّرات", nullptr},
    {ArmyBranch::naval, "sailing", "البحرية", "الأساطيل"},
    {ArmyBranch::missiles, "rocket_launch", "الصواريخ والدفاع الصاروخي", nullptr},
    {ArmyBranch::space, "satellite_alt", "الفضاء", nullptr},
};

/// One row of the queues: the icon, the texts, a thin bar, the rush button below it and a close icon.
QWidget* _queueRow(const QueueRowView& row, GameController& controller, std::function<void()> cancel,
                   QWidget* parent) {
  // The row's key names the box and, with a suffix, the subtitle, bar and cancel button inside it,
  // so changing a key renames those as well.
  auto* box = new ProdBox(parent);
  box->setObjectName(row.key);
  auto* line = new QHBoxLayout(box);
  line->setContentsMargins(12, 10, 8, 10);
  line->setSpacing(10);
  line->addWidget(new IconView(row.icon, 24, argb(Kit::red), box), 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  texts->addWidget(new LineText(row.title, kitFont(14, 800), Qt::white, box));
  QLabel* sub = wrappedLabel(row.subtitle, 12, 500, Kit::grey, row.key + QStringLiteral("-sub"), box);
  texts->addWidget(sub);
  auto* bar = new MeterBar(row.progress, argb(Kit::red), 4, box);
  bar->setObjectName(row.key + QStringLiteral("-bar"));
  texts->addWidget(bar);
  // Offline the key is empty and the row has no rush button. The leading alignment keeps the
  // button at its own width instead of stretching it across the row.
  if (!row.rushKey.isEmpty())
    texts->addWidget(new RushButton(controller, row.rushKey, box), 0, Qt::AlignLeading);
  line->addLayout(texts, 1);
  auto* close = new TextButton({.label = QString(),
                                .action = std::move(cancel),
                                .icon = iconNamed("close"),
                                .color = argb(Kit::grey),
                                .compact = true},
                               box);
  close->setObjectName(row.key + QStringLiteral("-cancel"));
  // The button has an icon and an empty label, so the tooltip is the one place that says in words
  // what it does.
  close->setToolTip(QStringLiteral("إلغاء"));
  line->addWidget(close, 0, Qt::AlignTop);
  return box;
}

/// A capacity chip: the building's icon and its line.
QWidget* _capacityChip(const CapacityChipView& chip, QWidget* parent) {
  auto* box = new ProdBox(parent);
  box->setObjectName(QStringLiteral("capacity-") + qtext(toName(chip.type)));
  auto* line = new QHBoxLayout(box);
  line->setContentsMargins(10, 6, 10, 6);
  line->setSpacing(6);
  line->addWidget(new IconView(buildingIcon(chip.type), 16, argb(Kit::sky), box));
  QLabel* label = plainLabel(chip.label, 12.5, 700, Qt::white, box);
  label->setObjectName(box->objectName() + QStringLiteral("-text"));
  line->addWidget(label);
  return box;
}

}  // namespace

// ---- The production tab's view model -----------------------------------------------------------

QString ProductionState::etaSubtitle(const GameController& controller, UnitType type, std::int64_t remaining,
                                     double progress) {
  const GameState& state = controller.state();
  const UnitDef& def = unitDef(type);
  // A factory type missing from the map counts as 0 capacity, which the next line turns into the
  // "stopped" text before anything is divided by it.
  const double capacity = controller.sim().military().factoryCapacity(state.player).valueOr(def.factory, 0);
  if (capacity <= 0) return QStringLiteral("متوقف: لا توجد مصانع");
  // The remaining count includes the unit being built, and progress is the work already done on
  // that unit, so it is taken off once. With 3 units left at 10 days each, progress 4 and capacity
  // 2, this is (30 - 4) / 2 = 13 days. Other orders that share the factory type are not counted
  // in.
  const double days = (static_cast<double>(remaining) * def.buildDays - progress) / capacity;
  return QStringLiteral("الانتهاء خلال ") + durations::playTime(state.settings, days) +
         QStringLiteral(" تقريباً · ") +
         Fmt::moneyShort(controller.sim().military().unitCost(state.player, type)) +
         QStringLiteral(" للوحدة");
}

namespace {

/// The national arms industry: its level, and the programme that raises it while none runs.
ArmsIndustryView _armsIndustryView(const GameController& controller) {
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const int player = state.player;
  const CountryState& own = _own(controller);
  const GeographySystem& geo = sim.geo();
  const int level = geo.armsLevel(player);
  ArmsIndustryView industry;
  industry.level =
      QStringLiteral("الصناعة العسكرية الوطنية: المستوى ") + QString::number(level) + QStringLiteral(" من 3");
  industry.description = QString::fromUtf8(GeographySystem::levelText(level));
  // Zero or more days left means a programme is under way; a negative number means none. While one
  // runs the button flag stays false, so a second cannot be ordered from here. At level 3 with no
  // programme neither branch applies, and the box shows just the level and its texts.
  if (own.armsProgramDays >= 0) {
    industry.running = QStringLiteral("برنامج التصنيع العسكري قيد التنفيذ: يكتمل خلال ") +
                       durations::playTime(state.settings, own.armsProgramDays);
  } else if (level < 3) {
    industry.button = true;
    industry.buttonLabel = QStringLiteral("برنامج تصنيع عسكري وطني: ") + Fmt::money(geo.programCost(player)) +
                           QStringLiteral(" · ") +
                           durations::playTime(state.settings, geo.programDays(player));
    // A blocker does not hide the button: it stays visible but disabled, with the reason kept for
    // the line below it. No blocker means the programme can start.
    const std::optional<std::string> blocker = geo.programBlocker(player);
    industry.buttonEnabled = !blocker;
    if (blocker) industry.blocker = qtext(*blocker);
  }
  return industry;
}

/// The training batches, then the production orders.
std::vector<QueueRowView> _productionQueue(const GameController& controller) {
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const int player = state.player;
  const CountryState& own = _own(controller);
  // Rushing is offered in an online session alone; the empty key set in the rows below is what
  // leaves the button out.
  const bool online = controller.online().session() != nullptr;
  std::vector<QueueRowView> rows;
  // A batch is measured against the length it was given, so a shortened one starts empty too.
  const double batchDays = sim.military().trainingDays(player);
  for (std::size_t i = 0; i < own.training.size(); ++i) {
    const TrainingBatch& batch = own.training[i];
    // A batch is known by its position in the list: the row's name, the cancel command and the
    // rush key carry this index, so they hold for the list as it was when the row was made.
    const int index = static_cast<int>(i);
    // The bar is 1 minus the days left over the larger of the days left and the present training
    // time. With 15 days left of 60 it shows 1 - 15/60 = 0.75. A batch with 60 left when training
    // now takes 42 gives 1 - 60/60 = 0, where dividing by 42 would fall below zero.
    rows.push_back({.key = QStringLiteral("queue-train-") + QString::number(index),
                    .icon = iconNamed("groups"),
                    .title = QStringLiteral("تدريب ") + countedSoldiers(batch.soldiers),
                    .subtitle = QStringLiteral("متبقٍ ") + durations::playTime(state.settings, batch.days),
                    .progress = std::clamp(1 - batch.days / std::max(batch.days, batchDays), 0.0, 1.0),
                    .cancel = GameCommand::cancelTraining(index),
                    .rushKey = online ? QStringLiteral("rush:train:") + QString::number(index) : QString()});
  }
  // Unlike a batch, an order is known by its unit type, which goes into the row's name, the cancel
  // command and the rush key; its place in the list plays no part.
  for (const ProductionOrder& order : own.production) {
    const UnitDef& def = unitDef(order.unit);
    const QString name = qtext(toName(order.unit));
    // The title counts finished units and the bar follows the one in work. An order of 5 with 3
    // remaining reads 2/5, and progress 4 on a unit of 10 build days fills 0.4 of the bar. A type
    // with no build days gets an empty bar instead of a division by zero.
    rows.push_back(
        {.key = QStringLiteral("queue-prod-") + name,
         .icon = unitIcon(order.unit),
         .title = qtext(def.plural) + QStringLiteral(": ") + QString::number(order.total - order.remaining) +
                  QStringLiteral("/") + QString::number(order.total),
         .subtitle = ProductionState::etaSubtitle(controller, order.unit, order.remaining, order.progress),
         .progress = def.buildDays > 0 ? std::clamp(order.progress / def.buildDays, 0.0, 1.0) : 0.0,
         .cancel = GameCommand::cancelOrder(order.unit),
         .rushKey = online ? QStringLiteral("rush:prod:") + name : QString()});
  }
  return rows;
}

/// Who can still be recruited, and at what cost.
QString _recruitLine(const GameController& controller) {
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const int player = state.player;
  const CountryState& own = _own(controller);
  const bool medieval = state.medieval();
  const MilitarySystem& military = sim.military();
  const QString cost = medieval ? Fmt::money(unitDef(UnitType::infantry).cost) : QStringLiteral("10 آلاف $");
  // The country's own training time: training camps shorten it, and the batch then counted 42 days on the
  // day it started under a line that promised 60.
  const QString days = QStringLiteral(" للجندي · ") +
                       counted(std::lround(military.trainingDays(player)), nouns::day, CountCase::after);
  // Where money alone limits recruitment there is no head count to show, so the line ends here,
  // before the population cap is read.
  if (military.manpowerByMoney(player))
    return QStringLiteral("التجنيد بلا حد سكاني: يحدّه المال فقط · التكلفة ") + cost + days;
  // The soldiers in service can outnumber the cap, for example when it drops later: a cap of
  // 40,000 with 45,000 serving shows 0 and not -5,000.
  const double free = std::max(0.0, military.manpowerCap(own) - military.soldiersInService(player));
  return QStringLiteral("المتاح للتجنيد: ") + Fmt::people(free) + QStringLiteral(" · التكلفة ") + cost + days;
}

}  // namespace

// Gathers what the tab shows in one pass and changes nothing in the game. The widgets draw from
// the result, so a rule about what appears belongs here; `chosen` decides the selected chip and
// the cards.
ProductionView productionView(const GameController& controller, ArmyBranch chosen) {
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const int player = state.player;
  const bool medieval = state.medieval();
  ProductionView view;

  // Left empty in the medieval era, which is what makes addIndustry_ draw no box.
  if (!medieval) view.industry = _armsIndustryView(controller);

  const OrderedMap<BuildingType, double> capacity = sim.military().factoryCapacity(player);
  // Taken from the whole map, before the loop leaves two types out, so the "no factories" note
  // depends on the map being empty and not on the chips being few.
  view.noFactories = capacity.empty();
  for (const auto& [type, points] : capacity) {
    // Their lines are already counted in the armour and aircraft factories.
    if (type == BuildingType::artilleryFactory || type == BuildingType::helicopterFactory) continue;
    view.capacity.push_back(
        {.type = type,
         .label = qtext(buildingDef(type).name) + QStringLiteral(": ") + QString::number(points, 'f', 2)});
  }

  view.queue = _productionQueue(controller);
  view.recruitLine = _recruitLine(controller);
  // Each count feeds the button's label, its success text, the command and the object name, such
  // as "train-5000", so changing a number here changes them together.
  for (const std::int64_t n : {5'000, 20'000, 50'000, 100'000}) {
    view.presets.push_back({.soldiers = n,
                            .label = Fmt::people(static_cast<double>(n)),
                            .success = QStringLiteral("بدأ تدريب ") + countedSoldiers(n)});
  }

  for (const BranchLook& look : kBranches) {
    if (medieval && !look.medieval) continue;
    view.branches.push_back({.branch = look.branch,
                             .key = QStringLiteral("branch-") + qtext(toName(look.branch)),
                             .label = QString::fromUtf8(medieval ? look.medieval : look.modern),
                             .icon = look.icon,
                             .selected = look.branch == chosen});
  }

  // A branch without an entry gives null and leaves the cards empty; the section then shows its
  // chips alone.
  if (const UnitTypeList* types = armyBranchUnits().get(chosen)) {
    for (UnitType type : *types) {
      if (type == UnitType::infantry) continue;  // recruited above
      // The condition picks its rule by era: in the medieval one a type on the banned list is left
      // out, otherwise the tanker is the one type dropped.
      if (medieval ? medievalBannedUnits().contains(type) : type == UnitType::tanker) continue;
      view.cards.push_back(type);
    }
  }
  return view;
}

// ---- The production tab ------------------------------------------------------------------------

MilitarySheetProduction::MilitarySheetProduction(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("military-production"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  scroll_ = new LivePage(this);
  scroll_->setObjectName(QStringLiteral("military-production-scroll"));
  frame->addWidget(scroll_);
  // Has to follow the creation of scroll_, since build_ makes the page inside scroll_->place() and
  // rebuild hands it to scroll_.
  rebuild();
}

// Replaces the whole page, while the branch and the cards' counts stay because they are members of
// this widget and not of the page.
void MilitarySheetProduction::rebuild() {
  if (!controller_) return;
  scroll_->setPage(build_());
}

void MilitarySheetProduction::choose(ArmyBranch branch) {
  // Tapping the chosen chip again stops here; going on would clear the counts the player has
  // entered.
  if (branch == state_.branch) return;
  state_.branch = branch;
  // A card's count lives while the card is shown.
  counts_.clear();
  // Comes after the new branch is stored and the old counts are dropped, as build_ reads both.
  rebuild();
}

/// A tap that sends the command while the tab is alive.
std::function<void()> MilitarySheetProduction::send_(GameCommand command, std::optional<QString> success) {
  // The action outlives this call and may outlive the tab, so it holds a guarded pointer and not
  // `this`.
  QPointer<MilitarySheetProduction> self(this);
  // The command and success text are copied in when the page is built, so a tap sends what its row
  // stood for then: a row drawn for batch 2 cancels index 2. A fresh list needs a fresh page.
  return [self, command = std::move(command), success] {
    // The tab and the controller can go separately, so both are tested before either is used.
    if (self && self->controller_)
      runAct(answerContext(self), *self->controller_, command, {.success = success});
  };
}

QWidget* MilitarySheetProduction::build_() {
  GameController& controller = *controller_;
  // Refreshed before anything is drawn, because the sections below read view_ and not the game. It
  // must not be assigned again while the page is being built, as addIndustry_ holds a reference
  // into it.
  view_ = productionView(controller, state_.branch);
  auto* page = new QWidget(scroll_->place());
  page->setObjectName(QStringLiteral("military-production-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 10, 14, 18);
  column->setSpacing(10);

  // 1. The national arms industry.
  addIndustry_(column, page);

  // 2. Factory capacity.
  column->addWidget(new SectionTitle(QStringLiteral("طاقة المصانع العسكرية (نقاط إنتاج/يوم)"),
                                     iconNamed("factory"), nullptr, argb(Kit::sky), page));
  if (view_.noFactories)
    column->addWidget(
        wrappedLabel(QStringLiteral("لا تملك مصانع عسكرية. ابنِ مصانع أو اشترِ السلاح من الدول الصديقة."), 12.5,
                     500, Kit::grey, QStringLiteral("capacity-none"), page));
  if (!view_.capacity.empty()) {
    auto* chips = new ChipWrap(6, page);
    chips->setObjectName(QStringLiteral("capacity-chips"));
    // The returned widget can be dropped: it was created with the ChipWrap as its parent, which
    // owns it.
    for (const CapacityChipView& chip : view_.capacity) _capacityChip(chip, chips);
    column->addWidget(chips);
  }

  // 3. The queues.
  if (!view_.queue.empty()) {
    auto* title = new SectionTitle(QStringLiteral("طوابير الإنتاج"), iconNamed("list_alt"), nullptr,
                                   argb(Kit::red), page);
    title->setObjectName(QStringLiteral("queue-title"));
    column->addWidget(title);
    for (const QueueRowView& row : view_.queue)
      column->addWidget(_queueRow(row, controller, send_(row.cancel), page));
  }

  // 4–5. Recruitment.
  addRecruits_(column, page);

  // 6–7. Equipment by branch.
  addEquipment_(column, page);
  // Takes up the spare height, so that a short page stays at the top instead of spreading its
  // sections apart.
  column->addStretch(1);
  return page;
}

/// The national arms industry: its level, and the programme that raises it.
void MilitarySheetProduction::addIndustry_(QVBoxLayout* column, QWidget* page) {
  if (view_.industry) {
    const ArmsIndustryView& industry = *view_.industry;
    auto* box = new ProdBox(page);
    box->setObjectName(QStringLiteral("arms-industry"));
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(14, 12, 14, 12);
    inner->setSpacing(6);
    inner->addWidget(wrappedLabel(industry.level, 14.5, 800, 0xFFFFFFFF, QStringLiteral("arms-level"), box));
    inner->addWidget(
        wrappedLabel(industry.description, 12.5, 600, Kit::grey, QStringLiteral("arms-level-text"), box));
    inner->addWidget(
        wrappedLabel(QStringLiteral("ما لا تصنعه صناعتنا نشتريه من الدول المصنّعة أو من سوق الدول."), 12, 500,
                     Kit::grey, QStringLiteral("arms-buy-note"), box));
    if (!industry.running.isEmpty())
      inner->addWidget(
          wrappedLabel(industry.running, 12.5, 700, Kit::amber, QStringLiteral("arms-program-running"), box));
    // The flag is false while a programme runs and at the top level. The blocker's line is inside
    // this block, so it appears just with the button it explains.
    if (industry.button) {
      // A blocked programme gets an empty function as its action, so a tap has no command to send.
      auto* program = new GhostButton(
          {.label = industry.buttonLabel,
           .action = industry.buttonEnabled ? send_(GameCommand::armsProgram) : std::function<void()>(),
           .icon = iconNamed("factory"),
           .color = argb(Kit::amber),
           .expand = true},
          box);
      program->setObjectName(QStringLiteral("arms-program"));
      inner->addWidget(program);
      if (!industry.blocker.isEmpty())
        inner->addWidget(
            wrappedLabel(industry.blocker, 12, 600, Kit::amber, QStringLiteral("arms-program-blocker"), box));
    }
    column->addWidget(box);
  }
}

/// Recruitment: a button for each preset count, and one for another count.
void MilitarySheetProduction::addRecruits_(QVBoxLayout* column, QWidget* page) {
  QPointer<MilitarySheetProduction> self(this);
  column->addWidget(
      new SectionTitle(QStringLiteral("تدريب الجنود"), iconNamed("groups"), nullptr, argb(Kit::green), page));
  column->addWidget(
      wrappedLabel(view_.recruitLine, 12.5, 500, Kit::grey, QStringLiteral("recruit-line"), page));
  auto* presets = new ChipWrap(6, page);
  presets->setObjectName(QStringLiteral("train-presets"));
  for (const PresetView& preset : view_.presets) {
    // Built with the ChipWrap as parent, so no layout call follows. Each preset has its own
    // command and success text fixed at this point.
    auto* button = new GhostButton({.label = preset.label,
                                    .action = send_(GameCommand::train(preset.soldiers), preset.success),
                                    .icon = iconNamed("add"),
                                    .color = argb(Kit::green),
                                    .compact = true},
                                   presets);
    button->setObjectName(QStringLiteral("train-") + QString::number(preset.soldiers));
  }
  auto* custom = new GhostButton({.label = QStringLiteral("عدد آخر"),
                                  .action =
                                      [self] {
                                        // Takes another path than the presets: no count is known
                                        // yet, so trainCustom gets the tab and the controller in
                                        // place of a ready command.
                                        if (self && self->controller_) trainCustom(self, *self->controller_);
                                      },
                                  .icon = iconNamed("edit"),
                                  .color = argb(Kit::amber),
                                  .compact = true},
                                 presets);
  custom->setObjectName(QStringLiteral("train-custom"));
  column->addWidget(presets);
}

/// Equipment: the branch chips, then an order card for each type of the chosen branch.
void MilitarySheetProduction::addEquipment_(QVBoxLayout* column, QWidget* page) {
  QPointer<MilitarySheetProduction> self(this);
  GameController& controller = *controller_;
  column->addWidget(new SectionTitle(QStringLiteral("إنتاج وشراء المعدات"),
                                     iconNamed("precision_manufacturing"), nullptr, argb(Kit::red), page));
  auto* branches = new ChipWrap(6, page);
  branches->setObjectName(QStringLiteral("branch-chips"));
  for (const BranchChipView& chip : view_.branches) {
    // Copied out so that the tap holds the value itself; `chip` is a reference into view_, which
    // the next rebuild replaces.
    const ArmyBranch branch = chip.branch;
    auto* button = new ChoiceChip({.label = chip.label,
                                   .selected = chip.selected,
                                   .onTap =
                                       [self, branch] {
                                         // Leads back through choose to a new page, so the chips'
                                         // selected look comes from the next view and is not
                                         // switched on the chip here.
                                         if (self) self->choose(branch);
                                       },
                                   .color = argb(Kit::red)},
                                  branches);
    button->setObjectName(chip.key);
  }
  column->addWidget(branches);
  for (UnitType type : view_.cards) {
    // A count entered earlier is handed to the new card, so a rebuild does not reset it: 7 entered
    // for a type is still 7 after the game's next change. A type with no stored count passes none
    // and leaves the starting value to the card.
    const auto kept = counts_.find(type);
    column->addWidget(new UnitOrderCard(
        controller, type, kept == counts_.end() ? std::nullopt : std::optional<std::int64_t>(kept->second),
        [self, type](std::int64_t count) {
          // Stores the count without a rebuild, which would replace the card while the player is
          // still changing it. The entry is made on the first change and overwritten after that,
          // until choose clears the map.
          if (self) self->counts_[type] = count;
        },
        page));
  }
}

}  // namespace dravik
