/*
 * Turns the facility counts, caps and running expansions of the player's country into plain view
 * structs and lays these out as widgets. Figures flow one way: a widget's constructor fills its
 * view_ from the controller once and builds its children from it, so a later change of the game
 * shows in a newly built widget, not in this one. Commands flow back: a GameCommand prepared in
 * the view is copied into a button's lambda, and _capSend hands it to runAct if the view and the
 * controller still exist. The view functions need no widget.
 */
#include "features/economy/capacity_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "ui/durations.h"
#include "ui/game_sheet.h"
#include "ui/widgets.h"

#include "engine/core/sim.h"
#include "engine/economy/facility_system.h"
#include "engine/economy/research_system.h"
#include "model/country_state.h"
#include "model/game_state.h"
#include "rules/buildings.h"
#include "rules/era.h"
#include "ui/counted.h"

namespace dravik {
namespace {

// The base rules as the section states them; a country's own figures stand on its buttons.
constexpr int kRuleExtraPlaces = 3;
constexpr int kRuleLeastPlaces = 5;
constexpr int kRulePlacesPerExpansion = 3;
constexpr int kRuleExpansions = 5;
// Limits the expansions running at once over all categories together; canExpand enforces it. The
// rules text says "two" in words, so a new value here also needs new wording in _capRulesText.
constexpr int kMostRunningExpansions = 2;

// Arabic needs six forms: one, the dual as subject, the dual after a verb or preposition, the
// plural for 3 to 10, the accusative singular for 11 to 99 and the genitive singular for round
// hundreds. They are matched by position, so their order matters.
constexpr CountedNoun kCapExtraProjects{"مشروع بناء إضافي واحد", "مشروعا بناء إضافيان", "مشروعي بناء إضافيين",
                                        "مشاريع بناء إضافية",    "مشروع بناء إضافياً",   "مشروع بناء إضافي"};

QString _capNum(int n) {
  return QString::number(n);
}

// Gives the identifier of a category, used as the suffix of the widgets' object names. The length
// goes along with the pointer, so the characters need no terminating zero.
QString _capName(BuildingCategory category) {
  return QString::fromLatin1(toName(category).data(), toName(category).size());
}

// The state's player number is itself the index into the countries. It must not be negative: the
// cast would turn -1 into a huge index.
const CountryState& _capOwn(const GameController& controller) {
  const GameState& state = controller.state();
  return state.countries.at(static_cast<std::size_t>(state.player));
}

const FacilitySystem& _capFacilities(const GameController& controller) {
  return controller.sim().facilities();
}

// A category without an entry in the name table shows its identifier instead, so the pointer must
// be tested before it is read.
QString _capCategoryName(BuildingCategory category) {
  const std::string* name = buildingCategoryNames().get(category);
  return QString::fromStdString(name ? *name : std::string(toName(category)));
}

QString _capTime(const GameController& controller, double days) {
  return durations::playTime(controller.state().settings, days);
}

/// Share of the work done and its whole percent; a work with no cost shows none done.
std::pair<double, int> _capProgressOf(const GameController& controller, const CapWork& work) {
  const double cost = _capFacilities(controller).cost(controller.state().player, work.category);
  // Written as a negation so that a cost of NaN is caught together with zero and negative ones,
  // before the divisions below.
  if (!(cost > 0)) return {0, 0};
  const double share = std::clamp(work.progress / cost, 0.0, 1.0);
  // The percent is rounded to the nearest whole number: progress 50 of cost 200 gives 0.25 and 25.
  // With 399 of 400 the text already says 100 while the bar stands at 0.9975, so 100% here does
  // not mean that the work is finished.
  return {share, static_cast<int>(std::lround(std::clamp(work.progress / cost * 100, 0.0, 100.0)))};
}

// Takes its percent from _capProgressOf, which also supplies the share of the bar in the research
// section, so the text and the bar follow the same cost and progress.
QString _capProgressTail(const GameController& controller, const CapWork& work) {
  const double left = _capFacilities(controller).daysLeft(controller.state().player, work);
  return _capNum(_capProgressOf(controller, work).second) + QStringLiteral("% · تكتمل خلال ") +
         _capTime(controller, left);
}

/// The expansion button of a category, or none while it runs or has every expansion.
std::optional<CapacityExpandButton> _capExpandButton(const GameController& controller,
                                                     BuildingCategory category, bool header) {
  const int player = controller.state().player;
  const FacilitySystem& facilities = _capFacilities(controller);
  // Without a button, the category itself can take no expansion now: one is running, or all are
  // done. A disabled button means something else: the category could expand, but canExpand refuses
  // for the country as a whole.
  if (facilities.workOn(player, category)) return std::nullopt;
  if (facilities.level(player, category) >= facilities.maxExpansionsFor(player)) return std::nullopt;
  // Both figures are asked for this player and can differ from the base rules: where
  // perExpansionFor gives 4, the button reads +4 although the rules text speaks of 3.
  const QString places = _capNum(facilities.perExpansionFor(player));
  const QString time = _capTime(controller, facilities.days(player, category));
  return CapacityExpandButton{
      .label = header ? QStringLiteral("وسّع +") + places + QStringLiteral(" (") + time + QStringLiteral(")")
                      : QStringLiteral("+") + places + QStringLiteral(" · ") + time,
      .enabled = canExpand(controller),
      .command = GameCommand::expandCapacity(category)};
}

/// Where the answer of a view's button is shown: the sheet around the view, else its window. The sheet
/// rebuilds its views as the command changes the world, so the view itself may be gone by the answer.
QWidget* _capAnswerPlace(QWidget* view) {
  // The place is looked up at the click, not when the button is built, so it follows the parent
  // the view has by then.
  if (SheetRoute* sheet = SheetRoute::of(view)) return sheet;
  return view->window();
}

void _capSend(const QPointer<QWidget>& view, const QPointer<GameController>& controller,
              const GameCommand& command) {
  // Both pointers are tested before use because a click's lambda may outlive either object; a
  // QPointer turns null when its object is destroyed. The view must be alive here, since
  // _capAnswerPlace reads its parents. If either is gone, the command is dropped silently.
  if (view && controller) runAct(_capAnswerPlace(view), *controller, command);
}

// Builds the button for the strip and for the rows of the research section alike; they differ in
// the icon and in the label already chosen by _capExpandButton.
QWidget* _capExpandWidget(GameController& controller, const CapacityExpandButton& button,
                          BuildingCategory category, Icon icon, QWidget* parent) {
  QPointer<GameController> target(&controller);
  QPointer<QWidget> context(parent);
  // Copied out of the button's view, because the lambda runs long after this reference has ended.
  const GameCommand command = button.command;
  std::function<void()> send;
  // A button that is not enabled gets an empty function as its action, so no command can be sent
  // from it. The enabled flag was computed when the view was built and is not tested again at the
  // click.
  if (button.enabled) send = [context, target, command] { _capSend(context, target, command); };
  auto* widget = new GhostButton({.label = button.label,
                                  .action = std::move(send),
                                  .icon = icon,
                                  .color = argb(Kit::violet),
                                  .compact = true},
                                 parent);
  widget->setObjectName(QStringLiteral("capacity-expand-") + _capName(category));
  return widget;
}

// Wrapping is switched on for these labels because they carry whole sentences that must fit the
// width of the sheet. The object name lets a label be found by category.
QLabel* _capLabel(const QString& text, double size, int weight, const QColor& color, const QString& name,
                  QWidget* parent) {
  QLabel* label = plainLabel(text, size, weight, color, parent);
  label->setWordWrap(true);
  label->setObjectName(name);
  return label;
}

/// A rounded box tinted with a colour, around its layout.
class CapBox : public QWidget {
 public:
  // The parent passed to QWidget owns the box, so the raw new at the places that create one needs
  // no matching delete.
  CapBox(QColor color, QWidget* parent) : QWidget(parent), color_(std::move(color)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(withOpacity(color_, 0.35), 1));
    painter.setBrush(withOpacity(color_, 0.08));
    // The half-pixel inset centres the 1-pixel pen inside the widget: a box 100 wide is outlined
    // from 0.5 to 99.5, so the stroke covers 0 to 1 and 99 to 100. Without it half of the border
    // would fall outside and be clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  }

 private:
  QColor color_;
};

}  // namespace

// ---- The figures ------------------------------------------------------------------------------

bool canExpand(const GameController& controller) {
  const CountryState& country = _capOwn(controller);
  const std::size_t running = country.capWorks().size();
  // This limit holds even with research slots to spare: with two expansions running and five slots
  // free, the answer is still no.
  if (running >= static_cast<std::size_t>(kMostRunningExpansions)) return false;
  // Research and expansions share the same slots. With 3 slots, one research and one expansion
  // give 2 < 3 and allow another; two researches and one expansion give 3 < 3 and refuse it.
  return country.research.size() + running < static_cast<std::size_t>(researchSlotCount(country));
}

QString capacityText(const GameController& controller, BuildingCategory category) {
  const int player = controller.state().player;
  const FacilitySystem& facilities = _capFacilities(controller);
  const QString count = _capNum(facilities.count(player, category));
  // Infrastructure leaves before the cap is asked for, as it has none. Other categories show both
  // numbers, such as 7 of 10.
  if (category == BuildingCategory::infrastructure) return count + QStringLiteral(" · بلا حد");
  return count + QStringLiteral(" من ") + _capNum(facilities.cap(player, category));
}

Icon capacityCategoryIcon(BuildingCategory category) {
  // The switch has no default, so a compiler that warns about unhandled enumerators will point
  // here when a category is added. The return after it serves values outside the listed ones.
  switch (category) {
    case BuildingCategory::energy:
      return iconNamed("bolt");
    case BuildingCategory::mining:
      return iconNamed("landscape");
    case BuildingCategory::industry:
      return iconNamed("factory");
    case BuildingCategory::militaryIndustry:
      return iconNamed("precision_manufacturing");
    case BuildingCategory::agriculture:
      return iconNamed("agriculture");
    case BuildingCategory::infrastructure:
      return iconNamed("route");
    case BuildingCategory::civil:
      return iconNamed("school");
    case BuildingCategory::military:
      return iconNamed("shield");
  }
  return iconNamed("domain");
}

CapacityHeaderView capacityHeaderView(const GameController& controller, BuildingCategory category) {
  const int player = controller.state().player;
  const FacilitySystem& facilities = _capFacilities(controller);
  CapacityHeaderView view;
  view.category = category;
  view.name = _capCategoryName(category);
  // Infrastructure fills the note and returns, leaving meter, progress, hint, expand and maxed
  // unset. CapacityHeader relies on this: a note makes it stop before the meter.
  if (category == BuildingCategory::infrastructure) {
    view.capacity = capacityText(controller, category);
    view.color = argb(Kit::teal);
    view.note = QStringLiteral(
        "قسم منفصل: لا حد لعددها ولا تنتظر طاقة البناء، تبنيها وتطورها متى توفر المال والمواد.");
    return view;
  }
  const int count = facilities.count(player, category);
  const int cap = facilities.cap(player, category);
  view.capacity = QStringLiteral("السعة ") + _capNum(count) + QStringLiteral(" من ") + _capNum(cap);
  // The count may be above the cap, so this is >= and not ==. A cap of 0 also counts as full.
  view.full = count >= cap;
  view.color = argb(view.full ? Kit::red : Kit::teal);
  // With 7 of 10 the meter stands at 0.7, and with 12 of 10 it is held at 1. A cap of 0 shows a
  // full bar, which agrees with the full flag and avoids a division by zero.
  view.meter = cap > 0 ? std::clamp(static_cast<double>(count) / cap, 0.0, 1.0) : 1.0;
  // Exactly one of progress, hint and maxed is set for a capped category. The running work is
  // tested first, so a category shows its progress whatever its level.
  if (const std::optional<CapWork> work = facilities.workOn(player, category)) {
    view.progress = QStringLiteral("توسعة قيد البحث: ") + _capProgressTail(controller, *work);
  } else if (facilities.level(player, category) < facilities.maxExpansionsFor(player)) {
    // The hint depends on the count alone: a full category is told to expand before building more,
    // any other is told that upgrades take no place.
    view.hint = view.full
                    ? QStringLiteral("امتلأت السعة: لن تبني جديداً هنا حتى توسّعها. الترقية مسموحة دائماً.")
                    : QStringLiteral("الترقية لا تأخذ من السعة.");
    view.hintColor = argb(view.full ? Kit::red : Kit::grey);
    // This branch has already ruled out a running work and a finished set of expansions, the two
    // cases in which _capExpandButton returns nothing, so a button is present here, enabled or
    // not.
    view.expand = _capExpandButton(controller, category, true);
  } else {
    view.maxed = QStringLiteral("بلغت أقصى توسعة بالأبحاث. الأراضي الجديدة تزيد السعة أيضاً.");
  }
  return view;
}

namespace {

// Numbers held in the kRule constants are inserted, but the durations, the places gained per
// province and the two parallel expansions are written into the sentence. Changing such a rule
// means editing the text, and the durations have one wording for online games and one for the
// rest.
QString _capRulesText(const GameSettings& settings) {
  return QStringLiteral("لكل فئة من المنشآت حد. تبدأ كل دولة بما تملكه و") + _capNum(kRuleExtraPlaces) +
         QStringLiteral(" أماكن إضافية (") + _capNum(kRuleLeastPlaces) +
         QStringLiteral(" على الأقل)، وكل توسعة تضيف ") + _capNum(kRulePlacesPerExpansion) +
         QStringLiteral(" أماكن (حتى ") + _capNum(kRuleExpansions) +
         QStringLiteral(
             " توسعات لكل فئة)، وكل إقليم تضمه من دولة أخرى يضيف إلى كل فئة من مكان إلى 3 أماكن حسب حجمه، "
             "والمنشآت "
             "القائمة عليه تأتي بأماكنها. كل توسعة تشغل خانة بحث، ويمكنك تشغيل توسعتين معاً بدل الأبحاث (أنت "
             "تختار: "
             "توسعة أو بحث في كل خانة)، ومدتها ثابتة ومتساوية لكل الدول ") +
         (settings.online ? QStringLiteral("(من 6 ساعات حقيقية للأولى إلى يومين للخامسة)")
                          : QStringLiteral("(من شهر للأولى إلى 6 أشهر للخامسة)")) +
         QStringLiteral(" ولا تأخذ من نقاط أبحاثك الأخرى. البنية التحتية بلا حد.");
}

// Sets the player's own figures against the base constants, in the form "4 places instead of 3".
// It is called while the small-country bonus is above 0; at 0 the sentence would announce a bonus
// that is not there.
QString _capSmallCountryText(const FacilitySystem& facilities, int player) {
  const int home = facilities.homeProvinces(player);
  const int bonus = facilities.smallBonus(player);
  const int steps = facilities.smallSteps(player);
  // The speed percentage is worked out here as four times the bonus, so a bonus of 2 prints 8%.
  // The step count is used twice, for the extra building levels and for the extra parallel
  // projects, each with its own noun.
  return QStringLiteral("دولتك صغيرة (") + counted(home, nouns::province) + QStringLiteral("): +") +
         _capNum(bonus) + QStringLiteral(" أماكن في كل فئة، وكل توسعة تضيف ") +
         _capNum(facilities.perExpansionFor(player)) + QStringLiteral(" أماكن بدل ") +
         _capNum(kRulePlacesPerExpansion) + QStringLiteral("، وحتى ") +
         _capNum(facilities.maxExpansionsFor(player)) + QStringLiteral(" توسعات بدل ") +
         _capNum(kRuleExpansions) + QStringLiteral("، وأسرع بـ") + _capNum(4 * bonus) +
         QStringLiteral("%، وترقية المباني ") + counted(steps, nouns::level, CountCase::after) +
         QStringLiteral(" أعلى، و") + counted(steps, kCapExtraProjects) + QStringLiteral(" في وقت واحد.");
}

}  // namespace

CapacityResearchView capacityResearchView(const GameController& controller) {
  const int player = controller.state().player;
  const FacilitySystem& facilities = _capFacilities(controller);
  CapacityResearchView view;
  view.rules = _capRulesText(controller.state().settings);
  if (facilities.smallBonus(player) > 0) view.smallCountry = _capSmallCountryText(facilities, player);
  // The boxes follow the order of the country's list of works. The cancel command names a category
  // and not a position, so it stays valid if another work ends first.
  for (const CapWork& work : _capOwn(controller).capWorks()) {
    view.running.push_back({.category = work.category,
                            .title = QStringLiteral("قيد البحث: توسعة «") + _capCategoryName(work.category) +
                                     QStringLiteral("»"),
                            .share = _capProgressOf(controller, work).first,
                            .line = _capProgressTail(controller, work),
                            .cancel = GameCommand::cancelExpansion(work.category)});
  }
  for (BuildingCategory category : FacilitySystem::cappedCategories()) {
    // 1200 builds no power: its row had no name ("—") beside the electricity icon.
    if (isMedieval() && category == BuildingCategory::energy) continue;
    // A category that is being expanded keeps its row beside its running box, but without a
    // button, because _capExpandButton returns nothing for it. A row with 2 of 5 expansions done
    // ends in 2/5.
    view.rows.push_back({.category = category,
                         .name = _capCategoryName(category),
                         .line = capacityText(controller, category) + QStringLiteral(" · توسعات ") +
                                 _capNum(facilities.level(player, category)) + u'/' +
                                 _capNum(facilities.maxExpansionsFor(player)),
                         .expand = _capExpandButton(controller, category, false)});
  }
  return view;
}

// ---- The strip of one category ------------------------------------------------------------------

CapacityHeader::CapacityHeader(GameController& controller, BuildingCategory category, QWidget* parent)
    : QWidget(parent), view_(capacityHeaderView(controller, category)) {
  const QString name = _capName(category);
  setObjectName(QStringLiteral("capacity-") + name);
  // A layout made with the widget as parent installs itself on it. The inner rows are made without
  // a parent and get their owner when addLayout takes them in.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(8);

  auto* top = new QHBoxLayout;
  top->setSpacing(8);
  top->addWidget(new IconView(capacityCategoryIcon(category), 20, view_.color, this));
  // Painted in the view's direction: a name may be a lone dash, which a label would set left to right.
  auto* title = new LineText(view_.name, kitFont(14, 800), Qt::white, this);
  title->setObjectName(QStringLiteral("capacity-name-") + name);
  // Stretch 1 gives the name all the spare width and pushes the count to the far edge.
  top->addWidget(title, 1);
  QLabel* count = plainLabel(view_.capacity, 13, 800, view_.color, this);
  count->setObjectName(QStringLiteral("capacity-count-") + name);
  top->addWidget(count);
  column->addLayout(top);

  if (view_.note) {
    column->addWidget(
        _capLabel(*view_.note, 12, 500, argb(Kit::grey), QStringLiteral("capacity-note-") + name, this));
    return;
  }
  // The fallback of 1 has no effect on the views built above: a view without a meter carries a
  // note and has already returned.
  auto* meter = new MeterBar(view_.meter.value_or(1), view_.color, 7, this);
  meter->setObjectName(QStringLiteral("capacity-meter-") + name);
  column->addWidget(meter);
  // The tests follow the order of capacityHeaderView, which sets one of the three texts. The
  // expand button sits in the hint's row, so a view with a button must also have a hint.
  if (view_.progress) {
    column->addWidget(_capLabel(*view_.progress, 12, 700, argb(Kit::amber),
                                QStringLiteral("capacity-progress-") + name, this));
  } else if (view_.maxed) {
    column->addWidget(
        _capLabel(*view_.maxed, 12, 500, argb(Kit::grey), QStringLiteral("capacity-max-") + name, this));
  } else if (view_.hint) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(
        _capLabel(*view_.hint, 12, 600, view_.hintColor, QStringLiteral("capacity-hint-") + name, this), 1);
    if (view_.expand)
      row->addWidget(_capExpandWidget(controller, *view_.expand, category, iconNamed("science"), this));
    column->addLayout(row);
  }
}

// Draws the same tinted frame as CapBox, but in the colour of the view, so a full category gets a
// red box. A change to the look of one must be repeated in the other to keep them alike.
void CapacityHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(withOpacity(view_.color, 0.35), 1));
  painter.setBrush(withOpacity(view_.color, 0.08));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// ---- The research section -----------------------------------------------------------------------

CapacityResearch::CapacityResearch(GameController& controller, QWidget* parent)
    : QWidget(parent), view_(capacityResearchView(controller)) {
  // The sections are added from top to bottom in the order of the view: rules, the small-country
  // box, running expansions, then one row per capped category.
  setObjectName(QStringLiteral("capacity-research"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  column->addWidget(new SectionTitle(QStringLiteral("توسعة سعة المنشآت"), iconNamed("domain_add"), nullptr,
                                     argb(Kit::violet), this));
  column->addWidget(_capLabel(view_.rules, 12, 500, argb(Kit::grey), QStringLiteral("capacity-rules"), this));

  if (view_.smallCountry) {
    auto* box = new CapBox(argb(Kit::amber), this);
    box->setObjectName(QStringLiteral("capacity-small-box"));
    auto* inside = new QVBoxLayout(box);
    inside->setContentsMargins(12, 10, 12, 10);
    inside->addWidget(
        _capLabel(*view_.smallCountry, 12.5, 800, argb(Kit::amber), QStringLiteral("capacity-small"), box));
    column->addWidget(box);
  }

  // One guarded pointer serves the cancel buttons of the loop; each lambda takes its own copy, so
  // it may go out of scope with the constructor.
  QPointer<GameController> target(&controller);
  for (const CapacityRunningView& running : view_.running) {
    const QString name = _capName(running.category);
    auto* box = new CapBox(argb(Kit::violet), this);
    box->setObjectName(QStringLiteral("capacity-running-") + name);
    auto* inside = new QVBoxLayout(box);
    inside->setContentsMargins(12, 10, 12, 10);
    inside->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->addWidget(
        _capLabel(running.title, 13.5, 800, Qt::white, QStringLiteral("capacity-running-title-") + name, box),
        1);
    // The box stands for the view in the cancel lambda. When a rebuild of the sheet destroys the
    // box, this pointer turns null and a late click sends nothing.
    const QPointer<QWidget> context(box);
    // Copied because the lambda outlives the loop variable. Cancelling needs no enabled test: a
    // box exists only for a work that was running when the view was read.
    const GameCommand command = running.cancel;
    auto* cancel =
        new StopTextButton({.label = QStringLiteral("إلغاء"),
                            .action = [context, target, command] { _capSend(context, target, command); }},
                           box);
    cancel->setObjectName(QStringLiteral("capacity-cancel-") + name);
    head->addWidget(cancel);
    inside->addLayout(head);
    inside->addWidget(new MeterBar(running.share, argb(Kit::violet), 7, box));
    inside->addWidget(_capLabel(running.line, 12, 500, argb(Kit::grey),
                                QStringLiteral("capacity-running-line-") + name, box));
    column->addWidget(box);
  }

  for (const CapacityRowView& row : view_.rows) {
    const QString name = _capName(row.category);
    auto* line = new QWidget(this);
    line->setObjectName(QStringLiteral("capacity-row-") + name);
    auto* across = new QHBoxLayout(line);
    across->setContentsMargins(4, 2, 4, 2);
    across->setSpacing(10);
    across->addWidget(new IconView(capacityCategoryIcon(row.category), 18, argb(Kit::teal), line));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new LineText(row.name, 13.5, 800, Qt::white, line));
    texts->addWidget(
        _capLabel(row.line, 12, 500, argb(Kit::grey), QStringLiteral("capacity-row-line-") + name, line));
    across->addLayout(texts, 1);
    // The row ends at its text when there is no button; the stretch on the text column keeps the
    // buttons of the other rows at the far edge.
    if (row.expand)
      across->addWidget(_capExpandWidget(controller, *row.expand, row.category, iconNamed("add"), line));
    column->addWidget(line);
  }
}

}  // namespace dravik
