/*
 * Builds the top bar of the game page and keeps it up to date, and defines the speed buttons and
 * the breaking-news banner. The bar's constructor chooses its pieces once, by whether there is an
 * online session and whether it sits on the game screen; pieces not chosen stay null. From then on
 * rebuild pulls the current state from the controller and passes it to the pieces that exist. The
 * chips of both rows are matched by name from one rebuild to the next, so a chip that stays can
 * slide its new value in.
 */
#include "features/game/game_hud_top.h"

#include <QBoxLayout>
#include <QEasingCurve>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/theme/color_mix.h"
#include "features/game/game_hud.h"
#include "features/game/pause_reason.h"
#include "features/tutorial/tutorial_targets.h"
#include "game/game_controller.h"
#include "ui/animation.h"
#include "ui/flags.h"
#include "ui/format.h"
#include "ui/kit_text.h"
#include "ui/navigator.h"
#include "ui/overlay_openings.h"
#include "ui/ui_clock.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "model/game_state.h"

namespace dravik {
namespace {

constexpr int kBarRowHeight = HudChip::kRowHeight;

// A row of chips that scrolls sideways, added to the column.
QScrollArea* _hudScrollRow(QVBoxLayout* column, QWidget* body, const QString& name, QWidget*& host,
                           QHBoxLayout*& row) {
  // The host and its row go back through the reference parameters; the bar keeps them, and
  // fillRow_ puts the chips in later.
  auto* scroll = new QScrollArea(body);
  scroll->setObjectName(name);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidgetResizable(true);
  // A thin bar under the chips, for a mouse that has no sideways wheel.
  scroll->horizontalScrollBar()->setFixedHeight(5);
  // Room for the chips, the 5 of the scroll bar and 2 to spare: 34 + 7 = 41. With the height
  // fixed, a scroll bar that comes or goes does not shift what lies below.
  scroll->setFixedHeight(kBarRowHeight + 7);
  scroll->viewport()->setAutoFillBackground(false);
  // Made without a parent because setWidget takes ownership. The layout is in place before that
  // call, as QScrollArea expects.
  host = new QWidget;
  host->setAutoFillBackground(false);
  row = new QHBoxLayout(host);
  row->setContentsMargins(0, 2, 0, 2);
  row->setSpacing(6);
  row->addStretch(1);
  scroll->setWidget(host);
  column->addWidget(scroll);
  return scroll;
}

}  // namespace

// ---- the speeds ---------------------------------------------------------------------------------------

namespace {

// Paints one speed and keeps no state of its own beyond the mark. It has no Q_OBJECT, so findChild
// cannot look for this type by itself.
class SpeedButton : public QAbstractButton {
 public:
  SpeedButton(int speed, QWidget* parent) : QAbstractButton(parent), speed_(speed) {
    setObjectName(QStringLiteral("speed-") + QString::number(speed));
    setFixedSize(30, 26);
    setCursor(Qt::PointingHandCursor);
    setToolTip(speed == 0 ? QStringLiteral("إيقاف") : QString::number(speed) + QStringLiteral("×"));
  }
  // Set from outside by SpeedControl::rebuild; a plain field, so whoever changes it must also call
  // update.
  bool current = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor tint = argb(speed_ == 0 ? Kit::red : Kit::amber);
    if (current) {
      p.setPen(Qt::NoPen);
      p.setBrush(withOpacity(tint, 0.85));
      p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
    const QColor content = current ? QColor(Qt::white) : argb(Kit::grey);
    if (speed_ == 0) {
      paintIcon(p, rect(), iconNamed("pause"), 16, content);
    } else {
      p.setPen(content);
      p.setFont(kitFont(12, 800));
      p.drawText(rect(), Qt::AlignCenter, QString::number(speed_) + QStringLiteral("×"));
    }
  }

 private:
  int speed_;
};

}  // namespace

SpeedControl::SpeedControl(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("hud-speed"));
  // Dialogs and celebrations leave the clock in reach: a card may wait while the days go by.
  keepAboveOverlays(this);
  // Speeds read left to right in every language.
  setLayoutDirection(Qt::LeftToRight);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  // One button for each entry of the clock's table; the index is the speed, and 0 is the pause.
  for (int speed = 0; speed < static_cast<int>(DayClock::kDayMs.size()); ++speed) {
    auto* button = new SpeedButton(speed, this);
    connect(button, &QAbstractButton::clicked, this, [this, speed] {
      // A click only sets the clock. The highlighted button changes when rebuild next reads the
      // speed back, so it shows what the clock holds and not what was clicked.
      if (controller_) controller_->clock().setSpeed(speed);
    });
    row->addWidget(button);
  }
  rebuild();
}

void SpeedControl::rebuild() {
  if (!controller_) return;
  for (int speed = 0; speed < static_cast<int>(DayClock::kDayMs.size()); ++speed) {
    // Looked up as QAbstractButton and then cast. The cast holds because the constructor gives
    // these names to SpeedButton objects only; another button under this control must not take
    // such a name.
    auto* button = static_cast<SpeedButton*>(
        findChild<QAbstractButton*>(QStringLiteral("speed-") + QString::number(speed)));
    button->current = speed == controller_->clock().speed();
    // The same mark as a dynamic property, readable by code that cannot see the button's type.
    button->setProperty("current", button->current);
    button->update();
  }
}

// ---- the breaking banner ----------------------------------------------------------------------------

BreakingBanner::BreakingBanner(QWidget* parent)
    : QWidget(parent), entrance_(new AnimationController(kEntranceMs, this)) {
  setObjectName(QStringLiteral("breaking-banner"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 6, 10, 6);
  row->setSpacing(8);
  QLabel* tag = plainLabel(QStringLiteral("عاجل"), 12, 900, argb(0xFF7F1D1D), this);
  tag->setObjectName(QStringLiteral("breaking-tag"));
  tag->setAutoFillBackground(true);
  QPalette palette = tag->palette();
  palette.setColor(QPalette::Window, Qt::white);
  tag->setPalette(palette);
  tag->setMargin(3);
  row->addWidget(tag, 0, Qt::AlignVCenter);
  title_ = plainLabel(QString(), 13, 700, Qt::white, this);
  title_->setObjectName(QStringLiteral("breaking-title"));
  title_->setWordWrap(true);
  // Two lines at most; a longer title does not make the banner any taller.
  title_->setMaximumHeight(title_->fontMetrics().lineSpacing() * 2);
  row->addWidget(title_, 1);
  // Starts out at rest at full size; setItem is what plays the entrance.
  entrance_->jumpTo(1);
  connect(entrance_, &AnimationController::valueChanged, this, qOverload<>(&QWidget::update));
}

// Age is counted in controller revisions, not in time. An item that came at revision 100 is shown
// up to revision 100 + kShownRevisions - 1 and gives nullptr from the next one on, as does having
// no item at all.
const NewsItem* BreakingBanner::shownItem(const GameController& controller) {
  const NewsItem* breaking = controller.breaking().item();
  return breaking && controller.revision() - controller.breaking().at() < kShownRevisions ? breaking
                                                                                          : nullptr;
}

void BreakingBanner::setItem(const NewsItem& item) {
  // The same item may be handed in again and again; without this check each call would replay the
  // entrance.
  if (item_ && *item_ == item) return;
  item_ = item;
  title_->setText(QString::fromStdString(item.titleAr));
  entrance_->jumpTo(0);
  entrance_->forward();
}

double BreakingBanner::scale() const {
  static const QEasingCurve overshoot(QEasingCurve::OutBack);
  // Goes from 0.9 to 1.0, but the curve overshoots its end, so the banner grows slightly past full
  // size before it settles.
  return 0.9 + 0.1 * overshoot.valueForProgress(entrance_->value());
}

double BreakingBanner::opacity() const {
  // Follows the plain progress rather than the overshooting curve, and so rises evenly with it.
  return std::clamp(entrance_->value(), 0.0, 1.0);
}

// The fade and the scale act on the glow and the box alone; the tag and the title are child
// widgets and paint themselves.
void BreakingBanner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(opacity());
  const QPointF centre = QRectF(rect()).center();
  // Scaling works from the origin, so the centre is moved there first and back afterwards;
  // otherwise the box would grow out of its top left corner.
  p.translate(centre);
  p.scale(scale(), scale());
  p.translate(-centre);
  // The inset of 3 is the glow's room: the first rectangle is widened by the same 3 and ends at
  // the widget's edge.
  const QRectF box = QRectF(rect()).adjusted(3, 3, -3, -3);
  p.setPen(Qt::NoPen);
  p.setBrush(withOpacity(argb(Kit::red), 0.25));
  p.drawRoundedRect(box.adjusted(-3, -3, 3, 3), 14, 14);
  QLinearGradient fill(box.topLeft(), box.topRight());
  fill.setColorAt(0, argb(0xFF7F1D1D));
  fill.setColorAt(1, argb(Kit::red));
  p.setBrush(fill);
  p.drawRoundedRect(box, 12, 12);
}

// ---- the bar ---------------------------------------------------------------------------------------------

GameTopHud::GameTopHud(GameController& controller, bool onGameScreen, std::function<void()> openMenu,
                       QWidget* parent)
    : QWidget(parent), controller_(&controller), onGameScreen_(onGameScreen) {
  setObjectName(QStringLiteral("game-top-hud"));
  // Asked once. The bar keeps the online or the offline pieces for as long as it lives, so a
  // session that starts or ends calls for a new bar.
  const bool online = controller.online().session() != nullptr;
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);

  auto* head = new QHBoxLayout;
  head->setSpacing(6);
  if (onGameScreen_) menuButtons_(head, body, std::move(openMenu));
  // The stretches share out the width of the row: 3 for the country and 1 for the gap, and offline
  // 4 more for the pause reason.
  head->addWidget(countryArea_(body, online), 3);
  head->addStretch(1);
  // Whichever piece governs the pace ends the row: the round's clock online, the speed buttons
  // offline. The tutorial's speed target is attached to that piece in both cases.
  QWidget* pace = nullptr;
  if (online) {
    clock_ = new OnlineClock(controller, body);
    pace = clock_;
  } else {
    // Where the country's name has room to give, so that it pushes nothing below.
    pauseReason_ = new PauseReason(controller, body);
    head->addWidget(pauseReason_, 4);
    speed_ = new SpeedControl(controller, body);
    pace = speed_;
  }
  if (onGameScreen_) TutorialTargets::attach(pace, TutorialTargets::speed());
  head->addWidget(pace);
  column->addLayout(head);

  timeStrip_ = new TimeStrip(controller, body);
  column->addWidget(timeStrip_);

  QScrollArea* figures = _hudScrollRow(column, body, QStringLiteral("hud-stats"), figures_, figureRow_);
  if (onGameScreen_) TutorialTargets::attach(figures, TutorialTargets::stats());
  _hudScrollRow(column, body, QStringLiteral("hud-goods"), goods_, goodRow_);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(new GlassPanel(body, GlassPanel::Options{.padding = 10}, this));
  // Has to come last: rebuild uses the time strip and both chip rows without testing whether they
  // exist.
  rebuild();
}
// The side menu's button and the advisor's, before the country on the game screen.
void GameTopHud::menuButtons_(QHBoxLayout* head, QWidget* body, std::function<void()> openMenu) {
  auto* menu =
      new HudIcon(iconNamed("menu"), Kit::amber, QStringLiteral("القائمة"), std::move(openMenu), 0, body);
  menu->setObjectName(QStringLiteral("open-side-menu"));
  head->addWidget(menu);
  const QPointer<GameTopHud> self(this);
  // Starts grey and without a badge; the constructor's closing rebuild gives it the first count.
  advisor_ = new HudIcon(
      iconNamed("lightbulb"), Kit::grey, QStringLiteral("المستشار"),
      [self] {
        if (self && self->controller_) navigate(self.data(), self->controller_.data(), ShowAdvisorSheet{});
      },
      0, body);
  advisor_->setObjectName(QStringLiteral("hud-advisor"));
  TutorialTargets::attach(advisor_, TutorialTargets::advisor());
  head->addWidget(advisor_);
  head->addSpacing(4);
}

// The country's flag and name, and its rank away from the game screen offline; a tap opens the country.
QWidget* GameTopHud::countryArea_(QWidget* body, bool online) {
  const GameState& state = controller_->state();
  auto* area = new QWidget(body);
  area->setObjectName(QStringLiteral("hud-country"));
  auto* areaRow = new QHBoxLayout(area);
  areaRow->setContentsMargins(0, 0, 0, 0);
  areaRow->setSpacing(6);
  const auto& countries = state.atlasRef().countries;
  // The index is tested for its sign before the cast, as a negative one would turn into a huge
  // unsigned number. Without a known country the area is left without flag and name.
  const bool known = state.player >= 0 && static_cast<std::size_t>(state.player) < countries.size();
  if (known) {
    const CountryDef& def = countries[static_cast<std::size_t>(state.player)];
    areaRow->addWidget(
        new CountryFlag(QString::fromStdString(def.id), 16, argb(Kit::grey), std::nullopt, area));
    auto* name = new LineText(QString::fromStdString(def.nameAr), kitFont(14, 800), Qt::white, area);
    name->setObjectName(QStringLiteral("hud-country-name"));
    areaRow->addWidget(name, 1);
  }
  if (!onGameScreen_ && !online) {
    // Stays null on the game screen and online, which rebuild tests for. The text is empty until
    // then.
    rank_ = plainLabel(QString(), 11, 800, argb(Kit::amber), area);
    rank_->setObjectName(QStringLiteral("hud-rank"));
    rank_->setMargin(2);
    areaRow->addWidget(rank_);
  }
  // A plain QWidget has no click signal, so the bar watches the area's events itself; eventFilter
  // knows the area by its object name, and the two strings must stay equal.
  area->installEventFilter(this);
  area->setCursor(Qt::PointingHandCursor);
  return area;
}

bool GameTopHud::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == QStringLiteral("hud-country") &&
      controller_) {
    // The player's country is read at the moment of the tap, not stored when the area was built.
    navigate(this, controller_.data(), ShowCountrySheet{.country = controller_->state().player});
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void GameTopHud::fillRow_(QHBoxLayout* row, QWidget* host, std::map<QString, HudChip*>& chips,
                          const std::vector<HudFigure>& figures) {
  // Reuses chips by name. If the row holds a and b and the figures are b and c, then b is updated,
  // c is made and a is deleted at the end. Names within one list must differ: a second chip of the
  // same name would enter the row but not the map, and later calls could not find it. Deleting a
  // layout item leaves its widget alive, so emptying the row costs no chip.
  std::map<QString, HudChip*> kept;
  while (row->count() > 0) delete row->takeAt(0);
  for (const HudFigure& figure : figures) {
    HudChip* chip = nullptr;
    if (auto at = chips.find(figure.name); at != chips.end()) {
      chip = at->second;
      // Taken out of the old map as it is matched, so that only chips without a figure are left
      // there.
      chips.erase(at);
      chip->setFigure(figure);
    } else {
      chip = new HudChip(figure, *controller_, host);
    }
    row->addWidget(chip);
    // A child made under a host already on screen stays hidden until it is shown.
    chip->show();
    kept.emplace(figure.name, chip);
  }
  // The old stretch went when the row was emptied; a new one at the end keeps the chips together
  // at the reading edge.
  row->addStretch(1);
  // What is left had no figure this time. These chips go at once, along with any explanation they
  // still have open.
  for (auto& [name, chip] : chips) delete chip;
  chips = std::move(kept);
}

void GameTopHud::rebuild() {
  if (!controller_) return;
  GameController& c = *controller_;
  if (advisor_) {
    const int pressing = pressingAdvice(c);
    // No pressing advice gives a grey button without a badge; three pieces give an amber one with
    // a 3.
    advisor_->set(pressing >= 1 ? Kit::amber : Kit::grey, pressing);
  }
  if (rank_) {
    const CountryState* country = playerOf(c);
    // A missing country counts as rank 0, and a rank of 0 hides the label instead of showing "#0".
    const std::int64_t rank = country ? country->rank : 0;
    rank_->setText(QStringLiteral("#") + QString::number(rank));
    rank_->setVisible(rank > 0);
  }
  if (speed_) speed_->rebuild();
  if (pauseReason_) pauseReason_->refresh();
  if (clock_) clock_->rebuild();
  timeStrip_->rebuild();
  // The figure lists are computed afresh each time; their order is the order of the chips,
  // whichever of them are reused.
  fillRow_(figureRow_, figures_, figureChips_, figureChips(c));
  fillRow_(goodRow_, goods_, goodChips_, goodChips(c));
}

}  // namespace dravik
