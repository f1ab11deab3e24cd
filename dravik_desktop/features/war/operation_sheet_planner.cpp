// The operation planner: the target, the doctrine, the forces it calls for and
// the engine's running estimate, then the launch.

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/war/operation_phases.h"
#include "features/war/operation_sheet.h"
#include "features/war/operation_sheet_planner.h"
#include "features/war/operation_sheet_planner_parts.h"
#include "features/war/war_army_rows.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "game/services/audio_service.h"
#include "ui/answer_context.h"
#include "ui/count_tap.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/haptics.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/sheet_body.h"
#include "ui/still_shown.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/intel_system.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/operation_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "rules/units.h"

namespace dravik {
namespace {

// At opacity 1 or more the widget gets no effect at all, so a plain row is painted directly.
// Otherwise the effect covers the widget together with its children; setGraphicsEffect takes
// ownership of it and drops an earlier one.
void _fade(QWidget* widget, double opacity) {
  if (opacity >= 1) return;
  auto* effect = new QGraphicsOpacityEffect(widget);
  effect->setOpacity(opacity);
  widget->setGraphicsEffect(effect);
}

/// A ring of stroke 5 filled to the value, the share or "سري" in its middle, the label under it.
class RingGauge : public QWidget {
 public:
  // An absent value is shown as a word instead of a share. The text is worked out once, here, and
  // kept as the accessible name, which paintEvent() also draws in the middle: changing that name
  // would change the picture. The share is not clamped in the text, only in the ring, so 0.734
  // reads "73%" and 1.2 would read "120%" around a full ring.
  RingGauge(std::optional<double> value, unsigned int color, QString label, QWidget* parent)
      : QWidget(parent), value_(value), color_(color), label_(std::move(label)) {
    // The upper 46 pixels hold the ring, the lower 18 its label; paintEvent() relies on the same
    // two numbers.
    setFixedSize(72, 46 + 18);
    setAccessibleName(value_ ? QString::number(std::lround(*value_ * 100)) + QStringLiteral("%")
                             : QStringLiteral("سري"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the outline, so the 41 pixel circle is inset by 2.5, half the stroke.
    // Its outer edge then runs from 0 to 46 and is not clipped. At width 72 the left side is 13 +
    // 2.5 = 15.5.
    const QRectF ring((width() - 46) / 2.0 + 2.5, 2.5, 41, 41);
    p.setPen(QPen(withAlpha(Kit::grey, 0.25), 5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring);
    // An absent value counts as zero here and leaves just the grey track, in contrast to the text,
    // which tells the two apart.
    const double share = value_ ? std::clamp(*value_, 0.0, 1.0) : 0.0;
    if (share > 0) {
      p.setPen(QPen(argb(color_), 5, Qt::SolidLine, Qt::RoundCap));
      // Qt measures arcs in sixteenths of a degree, anticlockwise from three o'clock. Starting at
      // 90 * 16 puts the beginning at the top, and the minus sign fills clockwise: a share of 0.25
      // gives -1440, a quarter turn that ends at three o'clock.
      p.drawArc(ring, 90 * 16, -static_cast<int>(std::lround(share * 360 * 16)));
    }
    p.setPen(argb(color_));
    KitText(11.5, 800).draw(p, QRectF(0, 0, width(), 46), Qt::AlignCenter, accessibleName());
    p.setPen(argb(Kit::grey));
    p.setFont(kitFont(10, 600));
    p.drawText(QRectF(0, 46, width(), 18), Qt::AlignCenter, label_);
  }

 private:
  std::optional<double> value_;
  unsigned int color_;
  QString label_;
};

/// The section's number in a small red circle.
class SectionNumber : public QWidget {
 public:
  SectionNumber(QString number, QWidget* parent) : QWidget(parent), number_(std::move(number)) {
    setFixedSize(22, 22);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(argb(Kit::red));
    p.drawEllipse(QRectF(rect()));
    p.setPen(Qt::white);
    p.setFont(kitFont(12, 900));
    p.drawText(QRectF(rect()), Qt::AlignCenter, number_);
  }

 private:
  QString number_;
};

/// The section's number, then its title.
QWidget* _sectionMarker(const QString& number, const QString& title, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setAccessibleName(title);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 6, 0, 2);
  line->setSpacing(8);
  line->addWidget(new SectionNumber(number, row));
  line->addWidget(new LineText(title, kitFont(16, 900), Qt::white, row), 1);
  return row;
}

QWidget* _subHeading(const QString& text, const char* icon, const QString& name, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName(name);
  row->setAccessibleName(text);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 6, 0, 0);
  line->setSpacing(6);
  line->addWidget(new IconView(iconNamed(icon), 16, argb(Kit::grey), row));
  line->addWidget(new LineText(text, kitFont(13, 800), argb(Kit::grey), row), 1);
  return row;
}

/// One doctrine: its name, the check when chosen, the preview of its phases and, chosen, its texts.
class DoctrineCard : public QAbstractButton {
 public:
  // The chosen state is fixed for the life of the card and is not the button's own checked state.
  // A click calls choose, the planner rebuilds, and new cards are made with the new choice. The
  // texts under the phases are added just for the chosen card, so its height changes with the
  // choice.
  DoctrineCard(const DoctrineCardView& view, std::function<void()> choose, QWidget* parent)
      : QAbstractButton(parent), chosen_(view.chosen) {
    setObjectName(QStringLiteral("doctrine-") + qtext(toName(view.doctrine)));
    setText(view.name);
    setAccessibleName(view.name);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->addWidget(new LineText(view.name, kitFont(15, 900), Qt::white, this), 1);
    if (view.chosen) {
      auto* check = new IconView(iconNamed("check_circle"), 18, argb(Kit::red), this);
      check->setObjectName(objectName() + QStringLiteral("-check"));
      head->addWidget(check);
    }
    column->addLayout(head);
    // No phase is under way in a preview, so the current index passed is -1, which matches no
    // position in the list.
    column->addWidget(new PhaseTimeline(view.phases, -1, this, objectName() + QStringLiteral("-phases")));
    if (view.chosen) {
      column->addWidget(
          wrappedLabel(view.description, 12, 500, 0xFFCBD5E1, objectName() + QStringLiteral("-text"), this));
      column->addWidget(
          wrappedLabel(view.bestFor, 12, 700, Kit::amber, objectName() + QStringLiteral("-best"), this));
    }
    // This test is separate from the one for chosen, so a card can be both chosen and dimmed, for
    // instance if the target changes after the doctrine was picked. A dimmed card keeps its name
    // and phases, adds the reason in red, and is disabled with no click connected.
    if (view.dimmed) {
      column->addWidget(wrappedLabel(QStringLiteral("تحتاج هدفاً ساحلياً"), 12, 700, Kit::red,
                                     objectName() + QStringLiteral("-coast"), this));
      _fade(this, kDimmed);
      setEnabled(false);
    } else {
      setCursor(Qt::PointingHandCursor);
      // The choice ends in Planner::rebuild(), which discards this very card while its click is
      // still being handled. That works because the old content is released with deleteLater() and
      // not deleted on the spot.
      connect(this, &QAbstractButton::clicked, this, [choose = std::move(choose)] {
        sfx(Sfx::tap);
        if (choose) choose();
      });
    }
  }
  QSize sizeHint() const override { return layout()->sizeHint(); }
  QSize minimumSizeHint() const override { return layout()->minimumSize(); }
  // The wrapped labels need more lines when the sheet is narrow, so the height has to follow the
  // width. All four size methods ask the layout, which must therefore be set in the constructor
  // before anyone measures the card.
  bool hasHeightForWidth() const override { return layout()->hasHeightForWidth(); }
  int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (chosen_) {
      p.setPen(QPen(argb(Kit::red), 1.6));
      p.setBrush(mixColor(eraCardColor(), argb(Kit::red), 0.1));
    } else {
      p.setPen(QPen(withAlpha(Kit::grey, 0.2), 1));
      p.setBrush(eraCardColor());
    }
    // The inset of 0.8 is half of the wider 1.6 pen, which keeps the chosen border wholly inside
    // the widget. The thinner border uses the same inset, so the card's outline does not shift
    // when it is chosen.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.8, 0.8, -0.8, -0.8), 12, 12);
  }

 private:
  bool chosen_;
};

}  // namespace

// ---- The sheet ------------------------------------------------------------------------------------

namespace op_planner {

// The frame has to exist before rebuild(), which ends by adding the content to layout(). From then
// on plan_ holds the player's choices and the widgets are only a drawing of it: each handler
// changes plan_ first and then calls rebuild(), so no widget has to be updated in place.
Planner::Planner(GameController& controller, SheetRoute* route, QWidget* parent)
    : QWidget(parent), controller_(&controller), route_(route) {
  setObjectName(QStringLiteral("operation-planner"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->setSpacing(0);
  rebuild();
}

// The doctrine is stored before suggest() runs, because suggest() receives the whole plan and has
// to see the new choice. The redraw comes last and shows whatever forces the plan then holds.
void Planner::chooseDoctrine(Doctrine doctrine) {
  if (!controller_) return;
  plan_.chosenDoctrine = doctrine;
  suggest(*controller_, plan_);
  rebuild();
}

// Safe to repeat: switching on an id that is already listed adds no duplicate, and switching off a
// missing one removes nothing. Ids stay in the order they were picked, so {4, 7} with 9 switched
// on becomes {4, 7, 9}, and with 4 then switched off {7, 9}. The redraw follows in every case.
void Planner::toggle_(std::vector<std::int64_t>& ids, std::int64_t id, bool on) {
  const auto at = std::find(ids.begin(), ids.end(), id);
  if (on && at == ids.end()) ids.push_back(id);
  if (!on && at != ids.end()) ids.erase(at);
  rebuild();
}

// A negative count becomes zero, and a zero is stored as an entry instead of being erased, so the
// map handed to the launch can hold types with a count of 0. There is no upper limit here; the
// plus button caps its value at the stock and the count field is given a maximum of its own.
void Planner::setMissiles_(UnitType type, std::int64_t count) {
  plan_.pickedMissiles.insertOrAssign(type, std::max<std::int64_t>(0, count));
  rebuild();
}

// Returns as soon as the picker has been asked for; the answer arrives later in the callback. Both
// the first pick and the change button come through here.
void Planner::pickTarget() {
  if (!controller_) return;
  const QPointer<Planner> self(this);
  navigate(this, controller_.data(), PickStrikeTarget{.title = QStringLiteral("هدف العملية")},
           NavDone<PickStrikeTarget>([self](std::optional<StrikeAim> aim) {
             // By the time the answer comes the planner may have been closed or destroyed, hence
             // the weak pointer. The order matters: self->controller_ is read only after
             // stillShown() has accepted the planner. Without an aim, the old target and the
             // picked forces stay as they were.
             if (!aim || !stillShown(QPointer<QWidget>(self.data())) || !self->controller_) return;
             self->plan_.chosenTarget = *aim;
             // The forces are suggested again for the new target, and only after it is stored, as
             // with a change of doctrine.
             suggest(*self->controller_, self->plan_);
             self->rebuild();
           }));
}

// Sends the plan as it stands in plan_, including the picks made by hand since the last
// suggestion. The target is checked again here because it is dereferenced to build the command.
// The haptic and the sound come before the answer, so they are also given for a launch that is
// then refused.
void Planner::launchOperation() {
  if (!controller_ || !plan_.chosenTarget) return;
  haptic(Haptic::heavy);
  sfx(Sfx::launch);
  const GameCommand command =
      GameCommand::launchOp(static_cast<int>(plan_.chosenTarget->province), plan_.chosenDoctrine,
                            plan_.pickedArmies, plan_.pickedFleets, plan_.pickedMissiles, plan_.pickedWings);
  const QPointer<Planner> self(this);
  // The continuation is tied to the application and not to the planner, so it can run after the
  // planner is gone; that is why it holds a weak pointer and checks it first.
  runAct(answerContext(this), *controller_, command).then(QCoreApplication::instance(), [self](bool ok) {
    // Only a successful launch closes the sheet. After a refusal it stays open with the plan
    // untouched, so the player can adjust it and try again.
    if (ok && stillShown(QPointer<QWidget>(self.data())) && self->route_) self->route_->close();
  });
}

// Throws the whole content away and draws it anew from plan_ and the controller. If the controller
// is gone, the last drawing is left standing.
void Planner::rebuild() {
  if (!controller_) return;
  // The old content is hidden and detached at once, which also takes it out of the frame's layout,
  // so old and new are never laid out side by side. The deletion waits for the event loop because
  // the call often comes from a button inside this content, whose signal is still being delivered.
  if (content_) {
    content_->hide();
    content_->setParent(nullptr);
    content_->deleteLater();
  }
  GameController& controller = *controller_;
  // The view lives only until the end of this call, while the buttons' callbacks live as long as
  // the content. The callbacks must therefore copy the ids and numbers they need and never refer
  // to the view.
  const OpPlannerView view = opPlannerView(controller, plan_);
  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("planner-content"));
  auto* outer = new QVBoxLayout(content_);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  QVBoxLayout* column = nullptr;
  QScrollArea* scroll = scrollingColumn(column, 14, content_);
  scroll->setObjectName(QStringLiteral("planner-scroll"));
  column->setSpacing(8);
  // The widgets below are made as children of the column's own widget, the one that scrolls, and
  // not of content_.
  QWidget* body = column->parentWidget();
  const QPointer<Planner> self(this);

  column->addWidget(_sectionMarker(QStringLiteral("1"), QStringLiteral("الهدف"), body));
  if (!view.hasTarget) {
    auto* pick = new PrimaryButton({.label = QStringLiteral("اختر الدولة ثم المدينة"),
                                    .action =
                                        [self] {
                                          if (self) self->pickTarget();
                                        },
                                    .icon = iconNamed("gps_fixed"),
                                    .color = argb(Kit::red),
                                    .expand = true},
                                   body);
    pick->setObjectName(QStringLiteral("planner-pick"));
    column->addWidget(pick);
  } else {
    auto* inside = new QWidget;
    auto* line = new QHBoxLayout(inside);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(new IconView(iconNamed("gps_fixed"), 30, argb(Kit::red), inside));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(
        wrappedLabel(view.targetName, 17, 900, 0xFFFFFFFF, QStringLiteral("planner-target-name"), inside));
    texts->addWidget(
        wrappedLabel(view.targetLine, 12, 500, Kit::grey, QStringLiteral("planner-target-line"), inside));
    line->addLayout(texts, 1);
    auto* change = new TextButton({.label = QStringLiteral("تغيير"),
                                   .action =
                                       [self] {
                                         if (self) self->pickTarget();
                                       },
                                   .color = argb(Kit::red),
                                   .compact = true},
                                  inside);
    change->setObjectName(QStringLiteral("planner-target-change"));
    line->addWidget(change);
    auto* card = new GlassPanel(inside,
                                {.padding = 12,
                                 .color = mixColor(eraCardColor(), argb(Kit::red), 0.12),
                                 .border = withAlpha(Kit::red, 0.45)},
                                body);
    card->setObjectName(QStringLiteral("planner-target"));
    column->addWidget(card);
  }

  column->addWidget(_sectionMarker(QStringLiteral("2"), QStringLiteral("الخطة"), body));
  // The doctrines are listed even before a target is chosen, so the two choices can be made in
  // either order. Sections 1 and 2 are always present; section 3 needs the target.
  for (const DoctrineCardView& card : view.doctrines) {
    const Doctrine doctrine = card.doctrine;
    column->addWidget(new DoctrineCard(
        card,
        [self, doctrine] {
          if (self) self->chooseDoctrine(doctrine);
        },
        body));
  }
  if (view.hasTarget) addForces_(column, body, view);
  // Takes up the spare height, so that a short plan stays at the top instead of being spread over
  // the sheet.
  column->addStretch(1);
  outer->addWidget(scroll, 1);
  // The estimate is added beside the scroll area, not inside it, so the odds and the launch button
  // stay in sight at the bottom while the forces scroll. With no estimate there is no launch
  // button either.
  if (view.estimate) outer->addWidget(estimateBar_(*view.estimate));
  layout()->addWidget(content_);
}

// The view decides which kinds of force appear; a kind whose flag is off is left out with its
// heading. Armies, wings and fleets that are called for but lacking get a line saying so, so an
// empty block is not mistaken for one still to be filled.
void Planner::addForces_(QVBoxLayout* column, QWidget* body, const OpPlannerView& view) {
  const QPointer<Planner> self(this);
  column->addWidget(_sectionMarker(QStringLiteral("3"), QStringLiteral("القوات"), body));
  auto empty = [&](const QString& text, const char* name) {
    column->addWidget(wrappedLabel(text, 12.5, 500, Kit::grey, QString::fromUtf8(name), body));
  };
  if (view.armiesBlock) {
    column->addWidget(
        _subHeading(QStringLiteral("الجيوش للهجوم البري"), "shield", QStringLiteral("planner-armies"), body));
    if (view.armies.empty())
      empty(QStringLiteral("لا جيوش متاحة. شكّل جيشاً من شاشة الجيش."), "planner-no-armies");
    for (const ArmyTileView& tile : view.armies) column->addWidget(armyTile_(tile, body));
  }
  // Serves wings and fleets alike. The list to change is passed as a pointer to a member of
  // PlannerState, not as a reference to a vector, so a click looks it up in plan_ through the weak
  // pointer at that moment. The rows can be disabled one by one, unlike the army tiles.
  auto forceTiles = [&](const std::vector<ForceTileView>& tiles,
                        std::vector<std::int64_t> PlannerState::*picked, const char* prefix) {
    for (const ForceTileView& tile : tiles) {
      const std::int64_t id = tile.id;
      auto* check = new CheckRow({.title = tile.title,
                                  .subtitle = tile.sub,
                                  .subtitleColor = argb(tile.subColor),
                                  .checked = tile.checked,
                                  .enabled = tile.enabled,
                                  .onChanged =
                                      [self, id, picked](bool on) {
                                        if (self) self->toggle_(self->plan_.*picked, id, on);
                                      },
                                  .color = argb(Kit::red)},
                                 body);
      // The prefix keeps the names of wings and fleets apart when their ids coincide: id 12 gives
      // "plan-wing-12" and "plan-fleet-12".
      check->setObjectName(QString::fromUtf8(prefix) + QString::number(id));
      column->addWidget(check);
    }
  };
  if (view.wingsBlock) {
    column->addWidget(
        _subHeading(QStringLiteral("الأسراب الجوية"), "flight", QStringLiteral("planner-wings"), body));
    if (view.wings.empty()) empty(QStringLiteral("لا أسراب جوية."), "planner-no-wings");
    forceTiles(view.wings, &PlannerState::pickedWings, "plan-wing-");
  }
  if (view.fleetsBlock) {
    column->addWidget(
        _subHeading(QStringLiteral("الأساطيل"), "directions_boat", QStringLiteral("planner-fleets"), body));
    if (view.fleets.empty()) empty(QStringLiteral("لا أساطيل."), "planner-no-fleets");
    forceTiles(view.fleets, &PlannerState::pickedFleets, "plan-fleet-");
  }
  if (view.missilesBlock) {
    column->addWidget(
        _subHeading(QStringLiteral("الصواريخ المخصصة"), "rocket", QStringLiteral("planner-missiles"), body));
    for (const MissileRowView& row : view.missiles) column->addWidget(missileRow_(row, body));
  }
}

/// An army's tile: its check and, under it, the balance of its arms and what it lacks.
QWidget* Planner::armyTile_(const ArmyTileView& tile, QWidget* body) {
  const QPointer<Planner> self(this);
  const std::int64_t id = tile.id;
  // The bare key names the check itself; the tile around it, the balance bar and the branches line
  // add a suffix to it.
  const QString key = QStringLiteral("plan-army-") + QString::number(id);
  auto* box = new QWidget(body);
  box->setObjectName(key + QStringLiteral("-tile"));
  auto* lines = new QVBoxLayout(box);
  lines->setContentsMargins(0, 0, 0, 4);
  lines->setSpacing(2);
  auto* check = new CheckRow({.title = tile.title,
                              .subtitle = tile.sub,
                              .checked = tile.checked,
                              .onChanged =
                                  [self, id](bool on) {
                                    if (self) self->toggle_(self->plan_.pickedArmies, id, on);
                                  },
                              .color = argb(Kit::red)},
                             box);
  check->setObjectName(key);
  lines->addWidget(check);
  auto* balance = new QHBoxLayout;
  balance->setContentsMargins(40, 0, 12, 0);
  balance->setSpacing(8);
  auto* bar = new MeterBar(tile.balance, argb(tile.balanceColor), 5, box);
  bar->setFixedWidth(70);
  bar->setObjectName(key + QStringLiteral("-balance"));
  balance->addWidget(bar);
  auto* branches = new LineText(tile.branches, kitFont(11, 600), argb(tile.branchesColor), box);
  branches->setObjectName(key + QStringLiteral("-branches"));
  balance->addWidget(branches, 1);
  lines->addLayout(balance);
  return box;
}

/// A missile type's row: its stock and range, and the count sent with its steps down and up.
QWidget* Planner::missileRow_(const MissileRowView& row, QWidget* body) {
  const QPointer<Planner> self(this);
  const QString key = QStringLiteral("plan-missile-") + qtext(toName(row.type));
  const UnitType type = row.type;
  auto* line = new QWidget(body);
  line->setObjectName(key);
  line->setAccessibleName(row.name);
  auto* cells = new QHBoxLayout(line);
  cells->setContentsMargins(12, 4, 12, 4);
  cells->setSpacing(8);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(1);
  texts->addWidget(new LineText(row.name, kitFont(13, 900), Qt::white, line));
  auto* sub = new LineText(row.sub, kitFont(11, 500), argb(Kit::grey), line);
  sub->setObjectName(key + QStringLiteral("-sub"));
  texts->addWidget(sub);
  cells->addLayout(texts, 1);
  // These are the numbers of this drawing. A tap sets an absolute count worked out from them, and
  // the rebuild that follows replaces the row with one that carries the new numbers.
  const std::int64_t chosen = row.chosen;
  const std::int64_t step = row.step;
  const std::int64_t stock = row.stock;
  // Stops at zero: with 5 chosen and a step of 10 the result is 0, not -5. When the step is not
  // allowed the button is given an empty function instead of an action.
  auto* minus =
      new GhostButton({.label = QString(),
                       .action = row.minusEnabled ? std::function<void()>([self, type, chosen, step] {
                         if (self) self->setMissiles_(type, std::max<std::int64_t>(chosen - step, 0));
                       })
                                                  : std::function<void()>(),
                       .icon = iconNamed("remove"),
                       .color = argb(Kit::red),
                       .compact = true},
                      line);
  minus->setObjectName(key + QStringLiteral("-minus"));
  cells->addWidget(minus);
  // Lets the player set the count directly instead of in steps. Its limit is the view's maximum, a
  // separate value from the stock that caps the plus button.
  auto* count = new CountTap({.value = chosen,
                              .maximum = row.maximum,
                              .dialogTitle = row.dialogTitle,
                              .onChanged =
                                  [self, type](qint64 value) {
                                    if (self) self->setMissiles_(type, value);
                                  }},
                             line);
  count->setObjectName(key + QStringLiteral("-count"));
  cells->addWidget(count);
  // The last step is cut to what is left: with 20 chosen, a step of 10 and a stock of 25, the
  // result is 25 and not 30. A following minus then goes to 15, as steps are counted from the
  // current value and not from round numbers.
  auto* plus =
      new GhostButton({.label = QString(),
                       .action = row.plusEnabled ? std::function<void()>([self, type, chosen, step, stock] {
                         if (self) self->setMissiles_(type, std::min(chosen + step, stock));
                       })
                                                 : std::function<void()>(),
                       .icon = iconNamed("add"),
                       .color = argb(Kit::red),
                       .compact = true},
                      line);
  plus->setObjectName(key + QStringLiteral("-plus"));
  cells->addWidget(plus);
  _fade(line, row.opacity);
  return line;
}

// The bar is a child of content_, so it can only be built once rebuild() has made the new content,
// and it disappears with it at the next change.
QWidget* Planner::estimateBar_(const EstimateBarView& view) {
  auto* bar = new QWidget(content_);
  bar->setObjectName(QStringLiteral("planner-estimate"));
  auto* column = new QVBoxLayout(bar);
  column->setContentsMargins(14, 8, 14, 12);
  column->setSpacing(6);
  auto* gauges = new QHBoxLayout;
  gauges->setSpacing(10);
  // The odds may be absent, and the gauge then shows the word for secret in place of a percentage.
  // The label under it also comes from the view, while the second gauge has a fixed one.
  auto* odds = new RingGauge(view.odds, view.oddsColor, view.firstLabel, bar);
  odds->setObjectName(QStringLiteral("planner-odds"));
  gauges->addWidget(odds);
  auto* prep = new RingGauge(view.prep, Kit::sky, QStringLiteral("تمهيد المعركة"), bar);
  prep->setObjectName(QStringLiteral("planner-prep"));
  gauges->addWidget(prep);
  auto* duration = new QVBoxLayout;
  duration->setSpacing(1);
  auto* days = new LineText(view.days, kitFont(15, 900), Qt::white, bar);
  days->setObjectName(QStringLiteral("planner-days"));
  // The stretches above and below centre the two lines of text against the taller gauges.
  duration->addStretch(1);
  duration->addWidget(days);
  duration->addWidget(new LineText(QStringLiteral("المدة المتوقعة"), kitFont(11, 500), argb(Kit::grey), bar));
  duration->addStretch(1);
  gauges->addLayout(duration, 1);
  column->addLayout(gauges);
  if (!view.warnings.isEmpty())
    column->addWidget(
        wrappedLabel(view.warnings, 11, 600, Kit::amber, QStringLiteral("planner-warnings"), bar));
  const QPointer<Planner> self(this);
  // The button carries no condition of its own: it exists whenever the estimate does, and
  // launchOperation() makes the remaining checks.
  auto* launch = new PrimaryButton({.label = QStringLiteral("ابدأ العملية"),
                                    .action =
                                        [self] {
                                          if (self) self->launchOperation();
                                        },
                                    .icon = iconNamed("military_tech"),
                                    .color = argb(Kit::red),
                                    .expand = true},
                                   bar);
  launch->setObjectName(QStringLiteral("planner-launch"));
  column->addWidget(launch);
  return bar;
}

}  // namespace op_planner

// The planner is built inside the callback because it needs the route of the sheet that holds it:
// through that route it closes the sheet after a successful launch. The done callback is passed on
// to the panel and is not called by the planner itself.
void showOperationPlanner(QWidget* context, GameController& controller, std::function<void()> done) {
  showPanelSheet(
      context, controller, 0.95,
      [](GameController& game, SheetRoute& route) {
        return namedGameSheet(QStringLiteral("operation-planner-sheet"),
                              {.title = QStringLiteral("خطة هجوم"),
                               .icon = iconNamed("military_tech"),
                               .iconColor = argb(Kit::red),
                               .child = new op_planner::Planner(game, &route)});
      },
      std::move(done));
}

}  // namespace dravik
