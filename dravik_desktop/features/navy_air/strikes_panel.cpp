/*
 * Shows the missile strike panel and sends the strike put together in it. Input goes into state_,
 * and rebuild() then settles that state, derives view_ from it and builds a new page, so the page
 * builders take their content from view_ and no widget is updated in place. The target comes from
 * the picker through choosePlace; launchStrike sends the command and, when the answer arrives,
 * empties the salvo, rebuilds and passes the figures to showReport_. Answers can arrive after the
 * panel is gone, so callbacks hold a QPointer to it and test it first.
 */
#include "features/navy_air/strikes_panel.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>

#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/game_controller.h"
#include "game/services/audio_service.h"
#include "ui/chip_wrap.h"
#include "ui/count_tap.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/haptics.h"
#include "ui/icons.h"
#include "ui/later.h"
#include "ui/live_page.h"
#include "ui/still_shown.h"
#include "ui/strike_animation.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "rules/units.h"

namespace dravik {
namespace {

// The object names of the stock chips and salvo rows end in this key, so each type's widget can be
// found by name.
QString _typeKey(UnitType type) {
  return qtext(toName(type));
}

// The effect changes only how the widget and its children are painted and stops no clicks, so _row
// has to empty its button actions itself. The widget owns the effect.
void _dim(QWidget* widget) {
  auto* faded = new QGraphicsOpacityEffect(widget);
  faded->setOpacity(0.5);
  widget->setGraphicsEffect(faded);
}

}  // namespace

// ---- The panel ----------------------------------------------------------------------------------

StrikesPanel::StrikesPanel(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("strikes-panel"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  // scroll_ is made once and stays; it must exist before rebuild() runs, which hands it the first
  // page.
  scroll_ = new LivePage(this);
  scroll_->setObjectName(QStringLiteral("strikes-scroll"));
  frame->addWidget(scroll_);
  rebuild();
}

void StrikesPanel::rebuild() {
  // Without a controller the last page stays up as it was.
  if (!controller_) return;
  // Settling comes first because strikesView reads state_: the other way round, the page would
  // show the state from before it was settled.
  settleStrikesState(*controller_, state_);
  view_ = strikesView(*controller_, state_);
  scroll_->setPage(build_());
}

void StrikesPanel::choosePlace(const StrikeAim& place) {
  // Only the place is replaced here; the kind and the salvo carry over to the new target, subject
  // to the settling in rebuild().
  state_.place = place;
  rebuild();
}

void StrikesPanel::setKind(StrikeTarget kind) {
  // The chips are not touched here: which one is selected comes from view_.kinds after the
  // rebuild.
  state_.kind = kind;
  rebuild();
}

void StrikesPanel::setCount(UnitType type, std::int64_t count) {
  // The count replaces the old one rather than adding to it: 10 and then 15 leaves 15. A negative
  // count becomes 0. The upper limit is not applied here; the row gives it to CountTap and
  // salvoStepped.
  state_.salvo.insertOrAssign(type, std::max<std::int64_t>(0, count));
  rebuild();
}

void StrikesPanel::chooseTarget() {
  if (!controller_) return;
  QPointer<StrikesPanel> self(this);
  // The picker answers later through the callback. Closed without a choice, it gives no place, and
  // the current target stays.
  navigate(this, controller_.data(), PickStrikeTarget{},
           whenShown(this, [self](std::optional<StrikeAim> place) {
             if (place && self) self->choosePlace(*place);
           }));
}

void StrikesPanel::launchStrike() {
  if (!controller_ || !state_.place) return;
  // Copied because state_.place may change before the answer comes; the report must name the place
  // that was struck.
  const StrikeAim place = *state_.place;
  // The command carries what strikeWeapons returns for this place, not state_.salvo itself.
  const UnitMap weapons = strikeWeapons(*controller_, place, state_.salvo);
  const std::string name = place.name.toStdString();
  QPointer<StrikesPanel> self(this);
  // The application object as context makes the continuation run on its thread, where widgets may
  // be used. That context outlives the panel, so the panel's own lifetime is covered by self.
  controller_->act(GameCommand::strike(static_cast<int>(place.province), weapons, state_.kind, name))
      .then(QCoreApplication::instance(), whenShown(this, [self, place](CommandResult result) {
              if (!self || !self->controller_) return;
              // Emptied whatever the result says, so the same salvo is not still set for a second
              // press. The place and the kind are not reset here.
              self->state_.salvo = UnitMap();
              self->rebuild();
              // The figures come through a further callback, so self is tested once more before
              // the report.
              reportStrike(self, *self->controller_, result, [self, place](StrikeFigures figures) {
                if (self) self->showReport_(place.name, figures);
              });
            }));
}

// Plays the launch effects if weapons flew, then opens the report in every case. A strike that is
// ok but measured with 0 launched stays silent; one that is ok and not measured is heard.
void StrikesPanel::showReport_(const QString& place, const StrikeFigures& figures) {
  // A sent strike (ok) launched at least one weapon, measured or not.
  if (figures.ok && (!figures.measured || figures.launched > 0)) {
    haptic(Haptic::heavy);
    sfx(Sfx::launch);
    // The explosion follows the launch sound after kExplosionMs, while the report opens without
    // waiting for it. The callback captures nothing, so it does not depend on the panel.
    runLater(window(), kExplosionMs, [] { sfx(Sfx::explosion); });
  }
  showStrikeReport(this, place, figures);
}

// Builds a whole new page from view_, and rebuild() hands it to scroll_. No pointer to a widget on
// it is kept in a member here, since the next rebuild replaces them all.
QWidget* StrikesPanel::build_() {
  auto* page = new QWidget(scroll_->place());
  page->setObjectName(QStringLiteral("strikes-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 10, 14, 18);
  column->setSpacing(10);

  column->addWidget(new SectionTitle(QStringLiteral("المخزون الصاروخي"), iconNamed("inventory_2"), nullptr,
                                     argb(Kit::amber), page));
  column->addWidget(stockChips_(page));

  // The hint takes the place of the other ways and of all three steps, launch button included. The
  // stock above and the recent strikes below are shown either way.
  if (!view_.noWarHint.isEmpty()) {
    auto* hint = new EmptyHint(view_.noWarHint, iconNamed("gpp_maybe"), page);
    hint->setObjectName(QStringLiteral("strikes-no-war"));
    hint->setAccessibleName(view_.noWarHint);
    column->addWidget(hint);
  } else {
    addOtherWays_(column, page);
    addAim_(column, page);
  }

  // Without recent strikes the heading is left out too.
  if (!view_.recent.empty()) {
    column->addWidget(
        new SectionTitle(QStringLiteral("آخر ضرباتنا"), iconNamed("history"), nullptr, {}, page));
    for (std::size_t i = 0; i < view_.recent.size(); ++i) {
      QLabel* line = wrappedLabel(view_.recent[i], 12, 500, Kit::grey,
                                  QStringLiteral("strikes-recent-") + QString::number(i), page);
      // Plain text keeps a line with characters such as "<" from being read as markup.
      line->setTextFormat(Qt::PlainText);
      column->addWidget(line);
    }
  }
  // Takes up the spare height, so a short page stays at the top instead of spreading out.
  column->addStretch(1);
  return page;
}

/// The missile stock, a chip for each type.
QWidget* StrikesPanel::stockChips_(QWidget* page) {
  auto* stock = new ChipWrap(6, page);
  stock->setObjectName(QStringLiteral("strikes-stock"));
  for (const StrikeStockChip& chip : view_.stock) {
    auto* box = new QWidget(stock);
    box->setObjectName(QStringLiteral("stock-") + _typeKey(chip.type));
    // Gives the chip, an icon and a label in separate widgets, one name for screen readers.
    box->setAccessibleName(chip.label);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(8, 4, 8, 4);
    line->setSpacing(6);
    line->addWidget(new IconView(unitIcon(chip.type), 16, argb(Kit::amber), box));
    line->addWidget(plainLabel(chip.label, 12, 600, Qt::white, box));
  }
  return stock;
}

/// The other ways to strike: the operation plan, the nuclear programme and a special forces raid.
void StrikesPanel::addOtherWays_(QVBoxLayout* column, QWidget* page) {
  // Each of the three actions only opens another route and leaves state_ alone, so a target and
  // salvo already chosen are still there afterwards.
  QPointer<StrikesPanel> self(this);
  auto* planBox = new QWidget(page);
  auto* planLine = new QHBoxLayout(planBox);
  planLine->setContentsMargins(0, 0, 0, 0);
  // The stretch of 1 gives the text the spare width, and the button beside it keeps its own size.
  planLine->addWidget(
      wrappedLabel(
          QStringLiteral("تريد هجوماً متكاملاً؟ خطة الهجوم تنسّق الطيران والصواريخ والأسطول ثم المشاة تلقائياً."),
          12.5, 500, Kit::grey, QStringLiteral("strikes-plan-hint"), planBox),
      1);
  auto* plan = new TextButton({.label = QStringLiteral("خطة هجوم"),
                               .action =
                                   [self] {
                                     if (self && self->controller_)
                                       navigate(self, self->controller_.data(), ShowOperationPlanner{});
                                   },
                               .icon = iconNamed("account_tree"),
                               .color = argb(Kit::sky)},
                              planBox);
  plan->setObjectName(QStringLiteral("strikes-plan"));
  planLine->addWidget(plan);
  column->addWidget(new GlassPanel(planBox, {.padding = 10}, page));

  auto* nuclear = new GhostButton({.label = QStringLiteral("البرنامج النووي"),
                                   .action =
                                       [self] {
                                         if (self && self->controller_)
                                           navigate(self, self->controller_.data(), ShowNuclearSheet{});
                                       },
                                   .icon = iconNamed("warning"),
                                   .color = QColor(0xFFFACC15),
                                   .expand = true},
                                  page);
  nuclear->setObjectName(QStringLiteral("strikes-nuclear"));
  column->addWidget(nuclear);
  auto* raid = new GhostButton({.label = QStringLiteral("غارة قوات خاصة خلف خطوط العدو"),
                                .action =
                                    [self] {
                                      if (self && self->controller_)
                                        navigate(self, self->controller_.data(), ShowRaidSheet{});
                                    },
                                .icon = iconNamed("nightlight"),
                                .color = argb(Kit::teal),
                                .expand = true},
                               page);
  raid->setObjectName(QStringLiteral("strikes-raid"));
  column->addWidget(raid);
}

/// The strike itself: the target, then what to hit there and the salvo, then the launch.
void StrikesPanel::addAim_(QVBoxLayout* column, QWidget* page) {
  QPointer<StrikesPanel> self(this);
  column->addWidget(new SectionTitle(QStringLiteral("1. الدولة والمدينة المستهدفة"), iconNamed("public"),
                                     nullptr, {}, page));
  // Steps 2 and 3 and the launch button exist only once there is an aim; until then the one
  // control is the button that opens the picker.
  if (!view_.aim) {
    auto* choose = new PrimaryButton({.label = QStringLiteral("اختر الدولة ثم المدينة"),
                                      .action =
                                          [self] {
                                            if (self) self->chooseTarget();
                                          },
                                      .icon = iconNamed("gps_fixed"),
                                      .expand = true},
                                     page);
    choose->setObjectName(QStringLiteral("strikes-choose"));
    column->addWidget(choose);
  } else {
    column->addWidget(_aimCard(*view_.aim, page));

    column->addWidget(new SectionTitle(QStringLiteral("2. ماذا تستهدف في المدينة؟"), iconNamed("my_location"),
                                       nullptr, {}, page));
    auto* kinds = new ChipWrap(6, page);
    kinds->setObjectName(QStringLiteral("strikes-kinds"));
    for (const StrikeKindChip& k : view_.kinds) {
      // Copied because k refers into view_, which the rebuild started by this very tap replaces. A
      // captured reference would not outlive it.
      const StrikeTarget kind = k.kind;
      auto* chip = new ChoiceChip({.label = k.label,
                                   .selected = k.selected,
                                   .onTap =
                                       [self, kind] {
                                         if (self) self->setKind(kind);
                                       },
                                   .color = argb(Kit::red)},
                                  kinds);
      chip->setObjectName(QStringLiteral("kind-") + qtext(toName(kind)));
    }
    column->addWidget(kinds);
    if (!view_.noTargets.isEmpty())
      column->addWidget(
          wrappedLabel(view_.noTargets, 12.5, 700, Kit::amber, QStringLiteral("strikes-no-targets"), page));

    column->addWidget(
        new SectionTitle(QStringLiteral("3. حجم الرشقة"), iconNamed("rocket_launch"), nullptr, {}, page));
    // One row for each entry of view_.salvo; with none, the loop adds nothing and only the notice
    // below can fill the step.
    for (const StrikeSalvoRow& row : view_.salvo) column->addWidget(_row(row, page));
    if (!view_.noStock.isEmpty())
      column->addWidget(
          wrappedLabel(view_.noStock, 12.5, 500, Kit::grey, QStringLiteral("strikes-no-stock"), page));

    // Stays empty unless the view allows a launch, and then the button is shown with its label but
    // has no action. launchStrike itself tests only for a controller and a place, so any further
    // condition takes effect through launchEnabled.
    std::function<void()> launch;
    if (view_.launchEnabled)
      launch = [self] {
        if (self) self->launchStrike();
      };
    auto* fire = new PrimaryButton({.label = view_.launchLabel,
                                    .action = launch,
                                    .icon = iconNamed("rocket_launch"),
                                    .color = argb(Kit::red),
                                    .expand = true},
                                   page);
    fire->setObjectName(QStringLiteral("strikes-launch"));
    column->addWidget(fire);
  }
}

QWidget* StrikesPanel::_aimCard(const AimCard& card, QWidget* parent) {
  // Made without a parent, as it becomes the content of the GlassPanel at the end. An early return
  // added in between would leak it.
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto* head = new QHBoxLayout;
  head->setSpacing(10);
  head->addWidget(
      new IconView(iconNamed(card.capital ? "account_balance" : "location_city"), 28, argb(Kit::red), inner));
  auto* names = new QVBoxLayout;
  names->setSpacing(2);
  QLabel* name = plainLabel(card.name, 17, 900, Qt::white, inner);
  name->setObjectName(QStringLiteral("aim-name"));
  name->setTextFormat(Qt::PlainText);
  names->addWidget(name);
  QLabel* holder = plainLabel(card.holderLine, 12, 600, argb(Kit::grey), inner);
  holder->setObjectName(QStringLiteral("aim-holder"));
  names->addWidget(holder);
  // The names take the spare width, which pushes the change button to the far end of the line.
  head->addLayout(names, 1);
  QPointer<StrikesPanel> self(this);
  // Opens the same picker as the first choice. The card keeps showing the current place until
  // another one is chosen.
  auto* change = new TextButton({.label = QStringLiteral("تغيير"),
                                 .action =
                                     [self] {
                                       if (self) self->chooseTarget();
                                     },
                                 .icon = iconNamed("edit"),
                                 .color = argb(Kit::sky)},
                                inner);
  change->setObjectName(QStringLiteral("aim-change"));
  head->addWidget(change);
  column->addLayout(head);
  column->addWidget(wrappedLabel(card.info, 12, 500, Kit::grey, QStringLiteral("aim-info"), inner));
  auto* panel = new GlassPanel(inner, {.padding = 12}, parent);
  panel->setObjectName(QStringLiteral("strikes-aim"));
  return panel;
}

QWidget* StrikesPanel::_row(const StrikeSalvoRow& row, QWidget* parent) {
  // The root of the row's object names: "-line", "-minus", "-count" and "-plus" are added to it
  // for the parts.
  const QString key = QStringLiteral("salvo-") + _typeKey(row.type);
  auto* box = new QWidget(parent);
  box->setObjectName(key);
  auto* line = new QHBoxLayout(box);
  line->setContentsMargins(4, 4, 4, 4);
  line->setSpacing(8);
  line->addWidget(new IconView(unitIcon(row.type), 22, argb(row.inRange ? Kit::amber : Kit::grey), box));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(plainLabel(row.name, 13.5, 800, Qt::white, box));
  QLabel* sub = wrappedLabel(row.line, 11.5, 600, row.inRange ? Kit::grey : Kit::red,
                             key + QStringLiteral("-line"), box);
  texts->addWidget(sub);
  line->addLayout(texts, 1);

  QPointer<StrikesPanel> self(this);
  // These values are copied for the callbacks because row refers into view_, which every change of
  // count replaces.
  const UnitType type = row.type;
  const std::int64_t step = strikeStep(type);
  const std::int64_t count = row.count;
  const std::int64_t stock = row.maximum;
  // Makes the action for one direction. The count in it is fixed when the row is built, which
  // works because setCount rebuilds the page: if a press turns 10 into 15, the new row's buttons
  // start from 15. Without the rebuild a second press would start from 10 again.
  auto press = [self, type, count, step, stock](bool plus) {
    return [self, type, count, step, stock, plus] {
      if (self) self->setCount(type, salvoStepped(count, step, stock, plus));
    };
  };
  // Each press moves the count by a whole step, so the buttons name it: "+" alone added five missiles.
  auto* minus =
      new GhostButton({.label = QStringLiteral("−") + QString::number(step),
                       .action = row.inRange ? std::function<void()>(press(false)) : std::function<void()>(),
                       .compact = true},
                      box);
  minus->setObjectName(key + QStringLiteral("-minus"));
  line->addWidget(minus);
  // Gives the chosen number itself, not a step, so it goes to setCount directly without
  // salvoStepped.
  auto* tap = new CountTap({.value = row.count,
                            .maximum = row.maximum,
                            .dialogTitle = row.dialogTitle,
                            .onChanged =
                                [self, type](qint64 value) {
                                  if (self) self->setCount(type, value);
                                }},
                           box);
  tap->setObjectName(key + QStringLiteral("-count"));
  line->addWidget(tap);
  // Like the minus button, it gets an empty action when the type is out of range, so a press
  // changes nothing.
  auto* plus =
      new GhostButton({.label = QStringLiteral("+") + QString::number(step),
                       .action = row.inRange ? std::function<void()>(press(true)) : std::function<void()>(),
                       .compact = true},
                      box);
  plus->setObjectName(key + QStringLiteral("-plus"));
  line->addWidget(plus);
  // Dims the row as a whole, after its parts are in place; the grey icon and red line above mark
  // the same case.
  if (!row.inRange) _dim(box);
  return box;
}

}  // namespace dravik
