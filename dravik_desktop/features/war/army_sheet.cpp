/*
 * Shows one army in a sheet and turns presses into game commands. The sheet holds only the army's
 * id: each controller change reaches a listener that calls rebuild, which makes a new view and
 * then a new frame from it. The section builders read that stored view, so it must be refreshed
 * before they run. Buttons go through press_, which runs a command, opens another sheet or asks
 * for confirmation first. Callbacks hold guarded pointers, since the sheet may close while a
 * dialog or command is pending.
 */
#include "features/war/army_sheet.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/war/ally_guard_box.h"
#include "features/war/supply_box.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/answer_context.h"
#include "ui/chip_wrap.h"
#include "ui/count_slider.h"
#include "ui/count_tap.h"
#include "ui/dialog_route.h"
#include "ui/dialog_service.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/navigator_game_entry.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/war/army_command.h"
#include "engine/war/military_system.h"
#include "model/country_state.h"
#include "model/forces.h"
#include "model/province_state.h"
#include "rules/units.h"

namespace dravik {
namespace {

/// The body asks for its whole height, so the sheet grows with it up to its cap.
class ArmySheetScroll : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  // Keeps the base width but takes the height from the page plus 2 pixels, so a 700-pixel page
  // asks for 702. Before a page is set, the base hint stands in.
  QSize sizeHint() const override {
    const QWidget* page = widget();
    return {QScrollArea::sizeHint().width(),
            page ? page->sizeHint().height() + 2 : QScrollArea::sizeHint().height()};
  }
};

}  // namespace

// ---- The controller's listener ------------------------------------------------------------------

ArmySheetState::ArmySheetState(GameController& controller, QWidget* sheet, std::function<void()> rebuild)
    : controller_(&controller), sheet_(sheet), rebuild_(std::move(rebuild)) {
  // The handle is kept so that the destructor can cut exactly this connection.
  subscription_ = connect(&controller, &GameController::changed, this, &ArmySheetState::u);
}

ArmySheetState::~ArmySheetState() {
  disconnect(subscription_);
}

// Drops the change when the controller is gone or disposed, or when the sheet is no longer shown.
// A dropped change is not stored for later; the next one that passes rebuilds from the state of
// that moment.
void ArmySheetState::u() {
  if (!controller_ || controller_->disposed() || !stillShown(sheet_)) return;
  if (rebuild_) rebuild_();
}

// ---- The sheet ----------------------------------------------------------------------------------

ArmySheet::ArmySheet(GameController& controller, std::int64_t army, QWidget* parent)
    : QWidget(parent),
      controller_(&controller),
      army_(army),
      state_(controller, this, [this] { rebuild(); }) {
  setObjectName(QStringLiteral("army-sheet"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // The layout has to exist by now, because rebuild adds the new frame through layout().
  rebuild();
}

// Throws the old frame away and builds everything anew, so no widget has to be updated in place.
// Anything that must survive a change, such as the scroll position, has to be kept in a member.
void ArmySheet::rebuild() {
  if (!controller_) return;
  // Read before the old frame goes, since the scroll bar goes with it. If the last build had no
  // scroll area, the earlier position is kept.
  if (scroll_) scrollAt_ = scroll_->verticalScrollBar()->value();
  if (frame_) {
    // The control whose press started this rebuild may still be on the call stack.
    frame_->hide();
    // Detaching takes the old frame out of the sheet's layout at once, while its deletion waits
    // for the event loop.
    frame_->setParent(nullptr);
    frame_->deleteLater();
  }
  // Cleared so that the branch for a missing army leaves no pointer to the old scroll area; the
  // restore step at the end then skips itself.
  scroll_ = nullptr;
  // Must come before any widget is made: the choice of branch, the title and all sections below
  // read this view.
  view_ = armySheetView(*controller_, army_);

  QWidget* child = nullptr;
  std::vector<QWidget*> actions;
  // The army can vanish while its sheet is open, for instance when it is disbanded. The sheet then
  // stays up with a hint and no header actions, and body_ is not called.
  if (view_.gone) {
    auto* hint = new EmptyHint(QStringLiteral("لم يعد هذا التشكيل موجوداً"), iconNamed("shield_moon"));
    hint->setObjectName(QStringLiteral("army-sheet-gone"));
    child = hint;
  } else {
    QPointer<ArmySheet> self(this);
    auto* rename = new IconButton(iconNamed("edit"), 22);
    rename->setObjectName(QStringLiteral("army-sheet-rename"));
    rename->setToolTip(QStringLiteral("تغيير اسم الجيش"));
    connect(rename, &QAbstractButton::clicked, this, [self] {
      if (self) self->rename_();
    });
    auto* map = new IconButton(iconNamed("location_on"), 22);
    map->setObjectName(QStringLiteral("army-sheet-map"));
    map->setToolTip(QStringLiteral("أرني الجيش على الخريطة"));
    connect(map, &QAbstractButton::clicked, this, [self] {
      if (self && self->controller_)
        navigate(self, self->controller_.data(), ShowArmyOnMap{.army = self->army_});
    });
    actions = {rename, map};
    scroll_ = new ArmySheetScroll;
    scroll_->setObjectName(QStringLiteral("army-sheet-scroll"));
    makeClearScroll(scroll_);
    // The page is made without a parent because setWidget hands it to the scroll area, which then
    // owns it.
    scroll_->setWidget(body_(nullptr));
    child = scroll_;
  }
  frame_ = new GameSheet({.title = view_.title,
                          .icon = iconNamed("shield"),
                          .iconColor = argb(Kit::sky),
                          .child = child,
                          .actions = std::move(actions)},
                         this);
  frame_->setObjectName(QStringLiteral("army-sheet-frame"));
  layout()->addWidget(frame_);
  if (scroll_) {
    // The page needs its full size before the position is restored, as a scroll bar clamps its
    // value to its range. If 300 was saved and the new content scrolls only to 180, the sheet
    // lands on 180.
    scroll_->widget()->adjustSize();
    scroll_->verticalScrollBar()->setValue(scrollAt_);
  }
}

// Builds the scrolling page from top to bottom; the order of the calls is the order on screen.
QWidget* ArmySheet::body_(QWidget* parent) {
  GameController& controller = *controller_;
  // Precondition: view_ has just been refreshed and is not gone. The looked-up pointer is
  // dereferenced directly, so a call from elsewhere needs the same check first.
  const Army& army = *controller.sim().index.armyById(army_);
  auto* page = new QWidget(parent);
  page->setObjectName(QStringLiteral("army-sheet-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 6, 14, 18);
  column->setSpacing(10);

  column->addWidget(
      wrappedLabel(view_.position, 13, 600, Kit::grey, QStringLiteral("army-sheet-position"), page));

  auto* power = new StatTile({.label = QStringLiteral("القوة القتالية"),
                              .value = view_.power,
                              .icon = iconNamed("bolt"),
                              .color = argb(Kit::red)});
  power->setObjectName(QStringLiteral("army-sheet-power"));
  auto* soldiers = new StatTile({.label = QStringLiteral("الجنود"),
                                 .value = view_.soldiers,
                                 .icon = iconNamed("groups"),
                                 .color = argb(Kit::sky)});
  soldiers->setObjectName(QStringLiteral("army-sheet-soldiers"));
  column->addWidget(new StatGrid({power, soldiers}, 150, page));

  addMeters_(column, page);

  // Both boxes depend on flags in the view, so they can appear or vanish from one rebuild to the
  // next. They are made anew each time, which keeps their own snapshots current.
  if (view_.provisions) column->addWidget(new ProvisionsBox(controller, army, page));
  if (view_.allyGuard) column->addWidget(new AllyGuardBox(controller, army, page));

  addComposition_(column, page);
  addBalance_(column, page);
  addStances_(column, page);
  addOrders_(column, page);
  column->addStretch(1);
  return page;
}

/// The army's four meters, and the supply warning under them.
void ArmySheet::addMeters_(QVBoxLayout* column, QWidget* page) {
  struct Meter {
    const char* key;
    const char* label;
    double value;
    QString text;
    unsigned int color;
  };
  // The labels are plain char literals, hence the fromUtf8 calls below. The keys become object
  // names and are kept apart from the translated text.
  const Meter meters[] = {
      {"army-sheet-organization", "التنظيم", view_.organization, view_.organizationText, Kit::green},
      {"army-sheet-morale", "المعنويات", view_.morale, view_.moraleText, Kit::amber},
      {"army-sheet-supply", "الإمداد", view_.supply, view_.supplyText, Kit::sky},
      {"army-sheet-experience", "الخبرة", view_.experience, view_.experienceText, Kit::violet},
  };
  for (const Meter& m : meters) {
    auto* row = new MeterRow(QString::fromUtf8(m.label), m.value, m.text, argb(m.color), {}, page);
    row->setObjectName(QString::fromUtf8(m.key));
    column->addWidget(row);
  }
  if (!view_.supplyWarning.isEmpty())
    column->addWidget(wrappedLabel(view_.supplyWarning, 12.5, 700, Kit::amber,
                                   QStringLiteral("army-sheet-supply-warning"), page));
}

/// What the army is made of: its combat classes, then a row for each unit type.
void ArmySheet::addComposition_(QVBoxLayout* column, QWidget* page) {
  column->addWidget(
      new SectionTitle(QStringLiteral("التكوين"), iconNamed("groups"), nullptr, argb(Kit::sky), page));
  auto* chips = new ChipWrap(6, page);
  chips->setObjectName(QStringLiteral("army-sheet-classes"));
  for (const ArmyClassChip& chip : view_.classes) {
    auto* made = new EffectChip(chip.label, true, true, chips);
    // The name comes from the class itself and not from its label, so rewording a chip leaves the
    // object name as it was.
    made->setObjectName(QStringLiteral("army-sheet-class-") + qtext(toName(chip.combatClass)));
  }
  column->addWidget(chips);
  for (const ArmyUnitRow& unit : view_.units) {
    auto* row = new QWidget(page);
    row->setObjectName(QStringLiteral("army-sheet-unit-") + qtext(toName(unit.type)));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(new IconView(unitIcon(unit.type), 20, argb(Kit::sky), row));
    // The stretch gives the name all spare width, which pushes the count to the far edge of the
    // row.
    line->addWidget(new LineText(unit.name, 13.5, 600, Qt::white, row), 1);
    line->addWidget(plainLabel(unit.count, 13.5, 800, Qt::white, row));
    column->addWidget(row);
  }
}

/// The combined-arms balance, tinted in its colour.
void ArmySheet::addBalance_(QVBoxLayout* column, QWidget* page) {
  // One colour from the view tints the icon, effect, bar, background and border, so they cannot
  // disagree about how good the balance is.
  const QColor tint = argb(view_.balance.color);
  auto* card = new QWidget;
  auto* inner = new QVBoxLayout(card);
  inner->setContentsMargins(0, 0, 0, 0);
  inner->setSpacing(6);
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(new IconView(iconNamed("balance"), 20, tint, card));
  head->addWidget(new LineText(QStringLiteral("توازن الأسلحة المشتركة"), 13.5, 800, Qt::white, card), 1);
  QLabel* effect = plainLabel(view_.balance.effect, 13.5, 900, tint, card);
  effect->setObjectName(QStringLiteral("army-sheet-balance-effect"));
  head->addWidget(effect);
  inner->addLayout(head);
  inner->addWidget(new MeterBar(view_.balance.balance, tint, 7, card));
  inner->addWidget(
      wrappedLabel(view_.balance.line, 12, 500, Kit::grey, QStringLiteral("army-sheet-balance-line"), card));
  auto* balance = new GlassPanel(
      card,
      {.padding = 12, .radius = 12, .color = withOpacity(tint, 0.10), .border = withOpacity(tint, 0.45)},
      page);
  balance->setObjectName(QStringLiteral("army-sheet-balance"));
  column->addWidget(balance);
}

/// The stance chips; the one the army holds is chosen.
void ArmySheet::addStances_(QVBoxLayout* column, QWidget* page) {
  QPointer<ArmySheet> self(this);
  column->addWidget(
      new SectionTitle(QStringLiteral("الوضع القتالي"), iconNamed("shield"), nullptr, argb(Kit::red), page));
  auto* stances = new QHBoxLayout;
  stances->setSpacing(6);
  for (const ArmyStanceSegment& segment : view_.stances) {
    // Copied out of the segment because the tap comes after the loop, and a rebuild replaces the
    // list the segment belongs to.
    const bool selected = segment.selected;
    const GameCommand command = segment.command;
    auto* chip = new ChoiceChip({.label = segment.label,
                                 .selected = selected,
                                 .onTap =
                                     [self, selected, command] {
                                       // The stance it already holds: nothing to change.
                                       if (selected || !self || !self->controller_) return;
                                       runAct(answerContext(self), *self->controller_, command);
                                     },
                                 .color = argb(Kit::red)},
                                page);
    chip->setObjectName(segment.key);
    // Equal stretch shares the row evenly, whatever the length of each label.
    stances->addWidget(chip, 1);
  }
  column->addLayout(stances);
  column->addWidget(
      wrappedLabel(QStringLiteral("الدفاعي: +20% دفاع و-15% هجوم · الهجومي: +15% هجوم و-10% دفاع."), 11.5,
                   500, Kit::grey, QStringLiteral("army-sheet-stance-note"), page));
}

/// The orders, and the tip on a balanced army.
void ArmySheet::addOrders_(QVBoxLayout* column, QWidget* page) {
  QPointer<ArmySheet> self(this);
  column->addWidget(new SectionTitle(QStringLiteral("الأوامر"), iconNamed("military_tech"), nullptr,
                                     argb(Kit::amber), page));
  auto* orders = new ChipWrap(6, page);
  orders->setObjectName(QStringLiteral("army-sheet-orders"));
  for (const ArmyButtonView& button : view_.buttons) {
    std::function<void()> action;
    // An order that is not enabled keeps an empty action but still gets its button. The button
    // view is captured by value, as a rebuild replaces view_.buttons.
    if (button.enabled)
      action = [self, button] {
        if (self) self->press_(button);
      };
    const ButtonOptions options{
        .label = button.label, .action = std::move(action), .color = argb(button.color), .compact = true};
    // The casts give both branches one type; the conditional operator cannot join two unrelated
    // widget pointers by itself.
    QWidget* made = button.filled ? static_cast<QWidget*>(new PrimaryButton(options, orders))
                                  : static_cast<QWidget*>(new GhostButton(options, orders));
    made->setObjectName(button.key);
  }
  column->addWidget(orders);
  column->addWidget(
      wrappedLabel(QStringLiteral("نصيحة: الجيش المتوازن (مشاة + مدرعات + مدفعية + دفاع جوي) يصمد أكثر. "
                                  "الدبابات وحدها تُسحق بالمروحيات والمسيرات."),
                   11.5, 500, Kit::grey, QStringLiteral("army-sheet-tip"), page));
}

// Carries out a pressed order by its kind. Only the command kind acts directly on the game here;
// the others open a sheet, hand over to the reinforce flow or ask first.
void ArmySheet::press_(const ArmyButtonView& button) {
  if (!controller_) return;
  switch (button.kind) {
    case ArmyButtonKind::command:
      // A button of this kind without a command does nothing. The success text travels with the
      // call, so it belongs to the button that was pressed.
      if (button.command)
        runAct(answerContext(this), *controller_, *button.command, {.success = button.success});
      return;
    case ArmyButtonKind::move:
      navigate(this, controller_.data(), ShowDeploySheet{.army = army_});
      return;
    case ArmyButtonKind::reinforce:
      // Passes on the offer worked out at the last rebuild, not one computed at the moment of the
      // press.
      ArmySheetState::reinforceArmy(this, *controller_, army_, view_.offer);
      return;
    case ArmyButtonKind::disband:
      disband_();
      return;
  }
}

// Asks for a name and sends the command only after the answer. The id is captured by value, so the
// command names the army the dialog was opened for.
void ArmySheet::rename_() {
  if (!controller_ || view_.gone) return;
  QPointer<ArmySheet> self(this);
  const std::int64_t id = army_;
  askArmyName(this, view_.title, [self, id](std::optional<QString> name) {
    // The answer may come late: an empty optional means no name was given, and the sheet or
    // controller may be gone. The sheet is checked before self is dereferenced.
    if (!name || !stillShown(self.data()) || !self->controller_) return;
    runAct(answerContext(self), *self->controller_, GameCommand::renameArmy(id, name->toStdString()));
  });
}

// Works in two waits, the confirmation and then the command's result, and checks each time that
// the sheet is still shown.
void ArmySheet::disband_() {
  if (!controller_ || view_.gone) return;
  QPointer<ArmySheet> self(this);
  const std::int64_t id = army_;
  const ConfirmAsk ask{
      .title = QStringLiteral("تسريح ") + view_.title + QStringLiteral("؟"),
      .text = QStringLiteral("يعود الجنود إلى بيوتهم، وتعود معدات الجيش كلها (الدبابات والمدرعات والمدفعية "
                             "وغيرها) إلى المستودعات لتشكّل بها جيشاً جديداً متى شئت."),
      .accept = QStringLiteral("سرّح"),
      .cancel = QStringLiteral("إلغاء")};
  DialogService::current().confirm(this, ask, [self, id](bool yes) {
    if (!yes || !stillShown(self.data()) || !self->controller_) return;
    // The sheet is the context of the continuation. It closes only when the command reports
    // success; after a refusal it stays open with the army still in it.
    runAct(answerContext(self), *self->controller_, GameCommand::disband(id))
        .then(self.data(), [self](bool ok) {
          if (!ok || !stillShown(self.data())) return;
          // Outside a sheet route there is nothing to close, so the null result is simply passed
          // by.
          if (SheetRoute* route = SheetRoute::of(self)) route->close();
        });
  });
}

// ---- Opening ------------------------------------------------------------------------------------

void showArmySheet(QWidget* context, GameController& controller, std::int64_t army,
                   std::function<void()> done) {
  // Runs on every call, before the panel is made, so opening the sheet from a button or through
  // the navigator reports the same visit.
  controller.guide().visit(QStringLiteral("army"));
  // The factory captures only the army's id and takes the controller as its argument, so it holds
  // no reference to this function's parameters.
  showPanelSheet(
      context, controller, 0.85,
      [army](GameController& controller) -> QWidget* { return new ArmySheet(controller, army); },
      std::move(done));
}

// Lets other views open the sheet by navigating to a ShowArmySheet entry, without calling this
// code directly. The entry's done callback is passed through to the panel.
void registerArmySheet(Navigator& navigator) {
  addGameEntry<ShowArmySheet>(
      navigator, [](QWidget* window, GameController& controller, const ShowArmySheet& entry, auto done) {
        showArmySheet(window, controller, entry.army, done);
      });
}

}  // namespace dravik
