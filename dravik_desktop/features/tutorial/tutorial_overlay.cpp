/*
 * Draws a guided tour over its parent widget: a dimming layer with a rounded hole around the
 * current target, a pulsing ring, a bobbing arrow and a card with text and buttons. showStep
 * builds the card at once and queues locate, which scrolls the target into view and starts a
 * timer; when that fires, measure_ stores the hole in rect_, and place_ sets card and arrow from
 * it through tutorialLayout. rect_ is empty until a target has been measured, and then the dimming
 * has no hole and the arrow is hidden. generation_ ties each pending measurement to the locate
 * call that asked for it. The pulse runs beside all this and moves only the ring and arrow.
 */
#include "features/tutorial/tutorial_overlay.h"

#include <QAbstractTextDocumentLayout>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

#include <algorithm>
#include <utility>

#include "core/theme/color_mix.h"
#include "features/tutorial/tutorial_targets.h"
#include "game/game_controller.h"
#include "ui/animation.h"
#include "ui/counted.h"
#include "ui/ui_clock.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"

namespace dravik {
namespace {

constexpr double kCardMaxWidth = 440;
constexpr double kCentredMargin = 18;
constexpr double kSideMargin = 14;
// Room for the arrow between target and card: 4 of space, the arrow's 28, and 2 to spare.
constexpr double kTutorialGap = 34;
constexpr double kCardRoom = 260;  // the card never comes nearer its edge than H − 260
// Where a card stands when its target leaves it room: its foot this far above the window's, clear of
// the dock. Every card that can stands there, so its buttons do not move from card to card under a
// player tapping «التالي».
constexpr double kHomeFoot = 130;
constexpr int kArrowSize = 28;
constexpr double kGrow = 6;

/// The card's text as plain text, its lines 1.6 times the font size apart.
class CardText : public QWidget {
 public:
  static constexpr double kSize = 13.5;

  CardText(const QString& text, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tutorial-text"));
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    document_.setDocumentMargin(0);
    document_.setDefaultFont(kitFont(kSize, 400));
    QTextOption option = document_.defaultTextOption();
    option.setTextDirection(layoutDirection());
    option.setAlignment(Qt::AlignLeading | Qt::AlignAbsolute);
    document_.setDefaultTextOption(option);
    document_.setPlainText(text);
    QTextCursor cursor(&document_);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat lines;
    // Block formats belong to the text's paragraphs, so this follows setPlainText, which would
    // replace them.
    lines.setLineHeight(kSize * 1.6, QTextBlockFormat::FixedHeight);
    cursor.mergeBlockFormat(lines);
  }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override {
    // Layout may try several widths through this const method, which is why document_ is mutable.
    // Rounding up keeps the last line whole: 64.8 becomes 65.
    document_.setTextWidth(width);
    return static_cast<int>(std::ceil(document_.size().height()));
  }
  QSize sizeHint() const override { return {320, heightForWidth(320)}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The last heightForWidth call may have left the document wrapped for another width.
    document_.setTextWidth(width());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::white);
    document_.documentLayout()->draw(&painter, context);
  }

 private:
  mutable QTextDocument document_;
};

}  // namespace

void Spotlight::paint(QPainter& painter, const QSizeF& size) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF all(QPointF(0, 0), size);
  if (!rect_) {
    painter.fillRect(all, argb(kDim));
    painter.restore();
    return;
  }
  QPainterPath outside;
  outside.addRect(all);
  QPainterPath hole;
  hole.addRoundedRect(*rect_, kRadius, kRadius);
  // Filling the difference of the two paths leaves the hole's pixels untouched, so the target
  // shows through at full brightness.
  painter.fillPath(outside.subtracted(hole), argb(kDim));

  // As pulse_ goes from 0 to 1 the ring moves from 2 to 5 outside the hole and fades from full to
  // half opacity. ringRegion_ depends on these numbers and on the pen width, so they must change
  // together.
  const double grow = 3 * pulse_ + 2;
  QColor ring = argb(kRing);
  ring.setAlphaF(static_cast<float>((1 - pulse_) * 0.5 + 0.5));
  painter.setPen(QPen(ring, 2.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(rect_->adjusted(-grow, -grow, grow, grow), kRadius, kRadius);
  painter.restore();
}

TutorialLayout tutorialLayout(const QSizeF& size, const std::optional<QRectF>& rect, double cardHeight) {
  const double w = size.width();
  const double h = size.height();
  TutorialLayout layout;
  const double foot = h - kHomeFoot;
  // With h 800 and a card of 200 the foot is at 670 and the top at 470, which fits. With h 300 the
  // foot is at 170 and the top would be at -30, so the home place is given up.
  const bool homeFits = foot - cardHeight >= kCentredMargin;
  if (!rect) {
    const double width = std::min(kCardMaxWidth, std::max(0.0, w - 2 * kCentredMargin));
    const double top = homeFits ? foot - cardHeight : (h - cardHeight) / 2;
    layout.card = QRectF((w - width) / 2, top, width, cardHeight);
    return layout;
  }
  // A target centred exactly on the middle line counts as lower, so its card goes above it.
  layout.upper = rect->center().y() < h / 2;
  const double width = std::min(kCardMaxWidth, std::max(0.0, w - 2 * kSideMargin));
  const double x = (w - width) / 2;
  if (layout.upper) {
    layout.arrow = QPointF(rect->center().x() - kArrowSize / 2.0, rect->bottom() + 4);
  } else {
    // The icon is 28 high, so starting 32 above the target leaves the same 4 of space as on the
    // other side.
    layout.arrow = QPointF(rect->center().x() - kArrowSize / 2.0, rect->top() - 32);
  }
  // At home when the target stands clear of it, the gap kept on the arrow's side.
  const bool clear =
      layout.upper ? rect->bottom() + kTutorialGap <= foot - cardHeight : rect->top() - kTutorialGap >= foot;
  if (homeFits && clear) {
    layout.card = QRectF(x, foot - cardHeight, width, cardHeight);
  } else if (layout.upper) {
    // With h 800, a target from 100 to 650 still counts as upper; 650 + 34 = 684 is cut to 540, so
    // the card overlaps a tall target rather than slide off the bottom.
    const double top = std::min(rect->bottom() + kTutorialGap, h - kCardRoom);
    layout.card = QRectF(x, top, width, cardHeight);
  } else {
    // Measured from the window's bottom to the card's foot. With h 800 and a target top of 600 it
    // is 234, so the foot lies at 566, 34 above the target. A target top of 200 would give 634,
    // cut to 540, which keeps the foot at 260.
    const double fromBottom = std::min(h - rect->top() + kTutorialGap, h - kCardRoom);
    layout.card = QRectF(x, h - fromBottom - cardHeight, width, cardHeight);
  }
  return layout;
}

TutorialOverlay::TutorialOverlay(GameController& controller, std::function<void()> onDone, QWidget* parent)
    : QWidget(parent),
      controller_(&controller),
      onDone_(std::move(onDone)),
      pulse_(new AnimationController(kPulseMs, this)),
      scroll_(new AnimationController(kScrollMs, this)),
      settle_(UiClock::current().createTimer()),
      arrow_(new IconView(iconNamed("arrow_downward"), kArrowSize, argb(Kit::amber), this)) {
  setObjectName(QStringLiteral("tutorial-overlay"));
  arrow_->setObjectName(QStringLiteral("tutorial-arrow"));
  arrow_->hide();
  if (parent) {
    setGeometry(parent->rect());
    parent->installEventFilter(this);
  }
  // Forward, then backward, without end.
  connect(pulse_, &AnimationController::finished, this, [this](bool completed) {
    // An interrupted run must not turn the pulse round; only one that reached its end starts the
    // next.
    if (!completed) return;
    if (pulse_->value() >= 1)
      pulse_->reverse();
    else
      pulse_->forward();
  });
  connect(pulse_, &AnimationController::valueChanged, this, [this] { pulsed_(); });
  pulse_->forward();
  buildCard_();
  // Queued, so the search runs from the event loop after the constructor has returned, when the
  // widgets around it have had a chance to be laid out.
  QMetaObject::invokeMethod(this, &TutorialOverlay::locate, Qt::QueuedConnection);
}

TutorialOverlay::~TutorialOverlay() = default;

// The raw animation value, which changes more finely than the whole steps pulsed_ puts on screen.
double TutorialOverlay::pulse() const {
  return pulse_->value();
}

// An index out of range is clamped, so the first and last steps are the limits. Clearing rect_
// removes the old hole at once, and raising generation_ voids a measurement still waiting for the
// previous step.
void TutorialOverlay::showStep(int index) {
  index_ = std::clamp(index, 0, kSteps - 1);
  rect_.reset();
  ++generation_;
  buildCard_();
  update();
  QMetaObject::invokeMethod(this, &TutorialOverlay::locate, Qt::QueuedConnection);
}

// Makes the card anew for the same step and keeps rect_, so the hole stays where it is and no new
// search starts.
void TutorialOverlay::rebuild() {
  buildCard_();
}

void TutorialOverlay::locate() {
  if (!controller_) return;
  // From here on, a measurement asked for by an earlier call finds another number and does
  // nothing.
  const int generation = ++generation_;
  const std::vector<TutorialOverlayStep> steps = stepsFor(*controller_);
  const TutorialKey* key = steps.at(static_cast<std::size_t>(index_)).target;
  QWidget* target = key ? TutorialTargets::find(window(), *key) : nullptr;
  // A step without a key, or whose target is not found, gets the plain dimming and a card without
  // arrow. While the overlay is hidden nothing is changed.
  if (!target) {
    if (isVisible()) {
      rect_.reset();
      place_();
      update();
    }
    return;
  }
  // Bring the target to a quarter of its scrolling viewport, then measure once it has settled.
  QScrollArea* area = nullptr;
  // Takes the nearest enclosing scroll area; outer ones are not moved.
  for (QWidget* w = target->parentWidget(); w && !area; w = w->parentWidget())
    area = qobject_cast<QScrollArea*>(w);
  if (area && area->widget()) {
    QScrollBar* bar = area->verticalScrollBar();
    const int from = bar->value();
    const int y = target->mapTo(area->widget(), QPoint(0, 0)).y();
    // A target at y 1000 in a viewport 600 high gives 1000 - 150 = 850, then held within the bar's
    // range, so targets near either end stop short of the quarter mark.
    const int to =
        std::clamp(static_cast<int>(y - 0.25 * area->viewport()->height()), bar->minimum(), bar->maximum());
    // Drops the previous call's connection, whose own from and to would otherwise pull a bar about
    // at the same time. The new one is made before jumpTo, and at 0 it leaves the bar at from.
    scroll_->disconnect(this);
    QPointer<QScrollBar> guard(bar);
    connect(scroll_, &AnimationController::valueChanged, this, [guard, from, to](double t) {
      if (guard) guard->setValue(from + static_cast<int>((to - from) * t));
    });
    scroll_->jumpTo(0);
    scroll_->forward();
  }
  // The target may be destroyed during the wait; the guarded pointer then reads null and measure_
  // clears the hole.
  QPointer<QWidget> guard(target);
  settle_->onTimeout = [this, generation, guard] { measure_(generation, guard); };
  // The wait covers the whole scroll plus a margin, and is the same when there was nothing to
  // scroll.
  settle_->start(kScrollMs + kSettleMs);
}

void TutorialOverlay::measure_(int generation, QPointer<QWidget> target) {
  if (generation != generation_ || !isVisible()) return;
  if (!target || !target->isVisible() || target->size().isEmpty() || size().isEmpty()) {
    rect_.reset();
  } else {
    // Going through global coordinates works wherever the target sits in the widget tree. A target
    // of 100 by 40 at (50, 20) becomes a hole of 112 by 52 at (44, 14).
    const QPoint topLeft = mapFromGlobal(target->mapToGlobal(QPoint(0, 0)));
    rect_ = QRectF(topLeft, QSizeF(target->size())).adjusted(-kGrow, -kGrow, kGrow, kGrow);
  }
  place_();
  update();
}

void TutorialOverlay::buildCard_() {
  if (!controller_) return;
  const std::vector<TutorialOverlayStep> steps = stepsFor(*controller_);
  // at() throws if the list is shorter than index_ requires, so stepsFor must give at least kSteps
  // entries.
  const TutorialOverlayStep& step = steps.at(static_cast<std::size_t>(index_));
  const bool last = index_ == kSteps - 1;

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  auto* head = new QHBoxLayout;
  head->setSpacing(10);
  head->addWidget(new IconView(step.icon, 30, argb(Kit::amber), body));
  QLabel* title = plainLabel(step.title, 17, 900, Qt::white, body);
  title->setObjectName(QStringLiteral("tutorial-title"));
  head->addWidget(title, 1);
  column->addLayout(head);
  column->addWidget(new CardText(step.text, body));

  auto* bottom = new QHBoxLayout;
  bottom->setSpacing(6);
  QLabel* counter = plainLabel(QString::number(index_ + 1) + QStringLiteral(" / ") + QString::number(kSteps),
                               12, 600, argb(Kit::grey), body);
  counter->setObjectName(QStringLiteral("tutorial-counter"));
  bottom->addWidget(counter);
  bottom->addStretch(1);
  if (index_ > 0) {
    auto* previous = new GhostButton({.label = QString(),
                                      .action = [this] { showStep(index_ - 1); },
                                      .icon = iconNamed("arrow_forward"),
                                      .compact = true},
                                     body);
    previous->setObjectName(QStringLiteral("tutorial-previous"));
    previous->setToolTip(QStringLiteral("السابق"));
    previous->setAccessibleName(QStringLiteral("السابق"));
    bottom->addWidget(previous);
  }
  if (!last) {
    auto* skip = new GhostButton({.label = QStringLiteral("تخطي"),
                                  .action =
                                      [this] {
                                        if (onDone_) onDone_();
                                      },
                                  .compact = true},
                                 body);
    skip->setObjectName(QStringLiteral("tutorial-skip"));
    bottom->addWidget(skip);
  }
  auto* next = new PrimaryButton({.label = last ? QStringLiteral("ابدأ") : QStringLiteral("التالي"),
                                  .action =
                                      [this, last] {
                                        // last is fixed when the card is built, while index_ is
                                        // read on the tap; they agree because each change of step
                                        // builds a new card.
                                        if (last) {
                                          if (onDone_) onDone_();
                                        } else {
                                          showStep(index_ + 1);
                                        }
                                      },
                                  .icon = iconNamed(last ? "play_arrow" : "arrow_back"),
                                  .compact = true},
                                 body);
  next->setObjectName(QStringLiteral("tutorial-next"));
  bottom->addWidget(next);
  column->addLayout(bottom);

  auto* card = new GlassPanel(body, {.padding = 16, .radius = 16, .border = argb(Kit::amber)}, this);
  card->setObjectName(QStringLiteral("tutorial-card"));
  card->setProperty("step", index_);
  // The old card may be running its own button's action: it leaves the tree now and goes later.
  if (card_) {
    card_->hide();
    card_->setParent(nullptr);
    card_->deleteLater();
  }
  card_ = card;
  card_->show();
  place_();
}

void TutorialOverlay::place_() {
  if (!card_) return;
  // Must use the same margins and maximum as tutorialLayout, since the height is asked for at this
  // width. In a window 400 wide that is 372 with a target and 364 without; a mismatch would wrap
  // the text differently from the height reserved.
  const double width =
      std::min(kCardMaxWidth, std::max(0.0, this->width() - 2 * (rect_ ? kSideMargin : kCentredMargin)));
  const int w = static_cast<int>(width);
  const int cardHeight = card_->hasHeightForWidth() ? card_->heightForWidth(w) : card_->sizeHint().height();
  const TutorialLayout layout = tutorialLayout(QSizeF(size()), rect_, cardHeight);
  card_->setGeometry(layout.card.toAlignedRect());
  card_->raise();
  if (!layout.arrow) {
    arrowAt_.reset();
    arrow_->hide();
    return;
  }
  // The resting point without the bob, kept so that placeArrow_ can add the current offset afresh
  // each time and errors do not build up.
  arrowAt_ = layout.arrow;
  arrowUp_ = layout.upper;
  arrow_->setIcon(iconNamed(layout.upper ? "arrow_upward" : "arrow_downward"));
  placeArrow_();
  arrow_->show();
  // Raised after the card, so the arrow stays on top where the two overlap.
  arrow_->raise();
}

void TutorialOverlay::placeArrow_() {
  if (!arrowAt_) return;
  // Pointing up it bobs downwards, pointing down upwards.
  const int bob = shownStep_;
  arrow_->move(QPoint(static_cast<int>(std::lround(arrowAt_->x())),
                      static_cast<int>(std::lround(arrowAt_->y())) + (arrowUp_ ? bob : -bob)));
}

void TutorialOverlay::pulsed_() {
  // The pulse runs frame by frame, but the arrow moves in whole pixels and the ring's change within
  // one step cannot be seen: a frame that shows nothing new is not drawn. The overlay covers the whole
  // screen, and each of its frames drew the dimmed game beneath it again.
  const int step = static_cast<int>(std::lround(std::clamp(pulse_->value(), 0.0, 1.0) * kPulseSteps));
  if (step == shownStep_) return;
  // Set before placeArrow_, which reads it. A hidden arrow is skipped here, as place_ positions it
  // before showing it.
  shownStep_ = step;
  if (arrow_->isVisible()) placeArrow_();
  // Without a hole the dimming does not depend on the pulse, so nothing needs repainting.
  if (rect_) update(ringRegion_());
}

QRegion TutorialOverlay::ringRegion_() const {
  if (!rect_) return {};
  // The ring grows by 2 to 5 around the hole with a pen of 2.5; its rounded corners reach a few
  // pixels inside the hole's corners.
  const QRect outer = rect_->adjusted(-8, -8, 8, 8).toAlignedRect();
  // Half the radius is enough: a rounded corner's arc comes in only about 0.29 of its radius from
  // each side at its middle.
  const QRectF inner = rect_->adjusted(Spotlight::kRadius / 2, Spotlight::kRadius / 2,
                                       -Spotlight::kRadius / 2, -Spotlight::kRadius / 2);
  QRegion region(outer);
  // For a hole too small to have such an inside, the whole outer rectangle is repainted.
  if (inner.width() > 0 && inner.height() > 0) region -= QRegion(inner.toRect());
  return region;
}

bool TutorialOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    // Qt does not resize a child with its parent unless a layout does so, hence the filter. The
    // event is only observed and still reaches the parent.
    setGeometry(parentWidget()->rect());
    place_();
  }
  return QWidget::eventFilter(watched, event);
}

void TutorialOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Paints the full picture each time; after a pulse step Qt clips it to the region given to
  // update.
  Spotlight(rect_, shownPulse()).paint(painter, QSizeF(size()));
}

// The dimmed layer takes every tap and turn of the wheel: the game waits under it.
void TutorialOverlay::mousePressEvent(QMouseEvent* event) {
  // An ignored mouse event would be passed on to the parent widget; accepting it ends it here. The
  // card's buttons are children and receive their taps first.
  event->accept();
}
void TutorialOverlay::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
}
void TutorialOverlay::wheelEvent(QWheelEvent* event) {
  event->accept();
}

}  // namespace dravik
