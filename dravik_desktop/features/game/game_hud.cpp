/*
 * Draws the clock, the time strip and the toast tiles of the game screen, plus the dialog that
 * explains how time runs. Clock and strip build on LiveView, whose timer runs between show and
 * hide and calls onTick, and they read the session afresh at each rebuild. The strip keeps its
 * widgets while its form stays the same, whereas the clock replaces its row each time. A tap on
 * the strip opens the explanation, with the same length of day that the strip uses.
 */
#include "features/game/game_hud.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

#include "features/game/game_screen.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/layout_reset.h"
#include "ui/ui_clock.h"
#include "ui/widgets.h"

#include "engine/core/sim.h"
#include "model/game_state.h"
#include "ui/counted.h"

namespace dravik {
namespace {

using std::chrono::milliseconds;

}  // namespace

// ---- the live view --------------------------------------------------------------------------------

LiveView::LiveView(int periodMs, QWidget* parent)
    : QWidget(parent), periodMs_(periodMs), timer_(UiClock::current().createTimer()) {
  // Only sets the handler; the first start comes with showEvent. The handler starts the timer
  // again before calling onTick, so the view keeps ticking until something stops it.
  timer_->onTimeout = [this] {
    timer_->start(periodMs_);
    onTick();
  };
}

LiveView::~LiveView() = default;

bool LiveView::timerRunning() const {
  return timer_->isActive();
}

// A period of 0 means a view that never ticks, as the time strip has offline. A timer already
// running is left alone, so a repeated show does not push back the next tick.
void LiveView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (periodMs_ > 0 && !timer_->isActive()) timer_->start(periodMs_);
}

// A hidden view does no work; the next show starts a full period again.
void LiveView::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  timer_->stop();
}

// The nearest GameScreen above the view decides. An invisible view gets false before any screen is
// asked, and a visible view outside a GameScreen gets true.
bool tickersEnabledFor(const QWidget* view) {
  if (!view || !view->isVisible()) return false;
  for (const QWidget* w = view->parentWidget(); w; w = w->parentWidget())
    if (const auto* screen = qobject_cast<const GameScreen*>(w)) return screen->tickersEnabled();
  return true;
}

// ---- the online clock -----------------------------------------------------------------------------

OnlineClock::OnlineClock(GameController& controller, QWidget* parent)
    : LiveView(kPeriodMs, parent), controller_(&controller) {
  setObjectName(QStringLiteral("hud-online-clock"));
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 5, 10, 5);
  row->setSpacing(5);
  // Fills the row at once, so the clock has content before its first tick.
  rebuild();
}

// Shows the largest unit that fits, rounded down: 49 hours read as 2 days, 5 hours 30 minutes as 5
// hours, 45 seconds as 0 minutes. Negative time counts as zero.
QString OnlineClock::label(milliseconds remaining) {
  using namespace std::chrono;
  const auto left = std::max(remaining, milliseconds(0));
  if (const auto d = duration_cast<hours>(left).count() / 24; d >= 1)
    return QString::number(d) + QStringLiteral("ي");
  if (const auto h = duration_cast<hours>(left).count(); h >= 1)
    return QString::number(h) + QStringLiteral("س");
  return QString::number(duration_cast<minutes>(left).count()) + QStringLiteral("د");
}

// A missing session and a lost link read the same here; the remaining times are given only while
// the link is up.
QString OnlineClock::tipText() const {
  OnlineSession* session = controller_ ? controller_->online().session() : nullptr;
  if (!session || !session->linkOnline()) return QStringLiteral("انقطع الاتصال — نحاول إعادة الاتصال");
  return QStringLiteral("تنتهي الجولة بعد ") + remainingText(session->remaining()) +
         QStringLiteral(" · اليوم التالي بعد ") + remainingText(session->nextDay());
}

// Without a session the row shows zero time and a red dot. The row is emptied first because the
// widgets below are made anew on each call.
void OnlineClock::rebuild() {
  OnlineSession* session = controller_ ? controller_->online().session() : nullptr;
  label_ = label(session ? session->remaining() : milliseconds(0));
  online_ = session && session->linkOnline();
  QLayout* row = layout();
  clearLayout(row);
  auto* dot = new CountryDot(QColor::fromRgba(online_ ? Kit::green : Kit::red), 8, this);
  dot->setObjectName(QStringLiteral("clock-dot"));
  row->addWidget(dot);
  row->addWidget(new IconView(iconNamed("timer"), 15, Qt::white, this));
  QLabel* text = plainLabel(label_, 13, 900, Qt::white, this);
  text->setObjectName(QStringLiteral("clock-label"));
  row->addWidget(text);
}

void OnlineClock::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The text is made at the moment of the tap, so the times in it are current, and it appears just
  // below the clock.
  setToolTip(tipText());
  QToolTip::showText(mapToGlobal(QPoint(0, height())), toolTip(), this);
}

void OnlineClock::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(0x3338BDF8));
  // A radius of half the height rounds the ends into a pill at any size.
  p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
}

// ---- the time strip -------------------------------------------------------------------------------

TimeStrip::TimeStrip(GameController& controller, QWidget* parent)
    : LiveView(controller.online().session() ? kPeriodMs : 0, parent), controller_(&controller) {
  setObjectName(QStringLiteral("hud-time"));
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(6);
  rebuild();
}

// Minutes are not carried into hours: 125 seconds give 02:05 and 3725 seconds give 62:05. Time
// already past shows as 00:00.
QString TimeStrip::countdown(milliseconds left) {
  const long long seconds = std::max<long long>(0, left.count() / 1000);
  return QStringLiteral("%1:%2")
      .arg(seconds / 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The round's own figure comes first; the game settings serve offline and also while a session has
// no round yet. The result is 0 without a controller, and callers treat 0 as no known length.
double TimeStrip::minutesPerDay() const {
  if (!controller_) return 0;
  if (OnlineSession* session = controller_->online().session())
    if (const std::optional<RoundInfo> round = session->round()) return round->mpd;
  return controller_->state().settings.realMinutesPerDay();
}

// Follows the answer recorded at the last rebuild: if tickers were off then, ticks change nothing
// until something else calls rebuild.
void TimeStrip::onTick() {
  if (tickersAtBuild_) rebuild();
}

void TimeStrip::rebuild() {
  if (!controller_) return;
  // The first rebuild runs in the constructor, where the strip is not yet visible and
  // tickersEnabledFor says false. The second half counts that case as enabled; without it onTick
  // would never rebuild.
  tickersAtBuild_ = tickersEnabledFor(this) || !isVisible();
  OnlineSession* session = controller_->online().session();
  const double minutes = minutesPerDay();
  // A session alone is not enough: with no positive length of day the strip shows just the date,
  // as it does offline.
  const bool online = session && minutes > 0;
  const QString date = Fmt::fullDate(controller_->state().date());
  const QString length =
      online ? QStringLiteral("كل ") + Fmt::dayLength(minutes) + QStringLiteral(" = يوم") : QString();
  // Until the session has a round the countdown stands at 00:00.
  const QString count =
      online ? countdown(session->round() ? session->nextDay() : milliseconds(0)) : QString();
  // The new texts go into the widgets on screen: a widget new to a shown strip shows only at the
  // event loop's next turn, and a frame drawn before that would show the strip without its date.
  if (auto* shown = findChild<LineText*>(QStringLiteral("time-date")); shown && builtOnline_ == online) {
    shown->setText(date);
    if (online) {
      // The lookups need no null check, because this branch is reached only if the row was last
      // built in the online form, which has both labels.
      findChild<QLabel*>(QStringLiteral("time-day-length"))->setText(length);
      findChild<QLabel*>(QStringLiteral("time-countdown"))->setText(count);
    }
    return;
  }
  // Reached on the first build and whenever the strip changes between its online and offline
  // forms, as the two hold different widgets.
  builtOnline_ = online;
  QLayout* row = layout();
  clearLayout(row);
  row->addWidget(new IconView(iconNamed("calendar_month"), 14, QColor::fromRgba(Kit::grey), this));
  auto* dateText = new LineText(date, kitFont(12, 700), Qt::white, this);
  dateText->setObjectName(QStringLiteral("time-date"));
  row->addWidget(dateText);
  if (online) {
    QLabel* lengthText = plainLabel(length, 11.5, 600, QColor::fromRgba(Kit::grey), this);
    lengthText->setObjectName(QStringLiteral("time-day-length"));
    row->addWidget(lengthText);
    row->addWidget(new IconView(iconNamed("hourglass_top"), 14, QColor::fromRgba(Kit::amber), this));
    QLabel* countText = plainLabel(count, 12, 800, QColor::fromRgba(Kit::amber), this);
    countText->setObjectName(QStringLiteral("time-countdown"));
    // Read left to right in any layout; the body font's figures are of one width.
    countText->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(countText);
  }
  // Takes up the spare width, keeping the items together at the leading edge. The cast holds
  // because the constructor installs a QHBoxLayout.
  static_cast<QHBoxLayout*>(row)->addStretch(1);
}

// Acts on release and only inside the strip, so a press can be called off by moving away before
// letting go.
void TimeStrip::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && controller_ && rect().contains(event->position().toPoint()))
    explainPause(this, *controller_, minutesPerDay());
}

// Offline the text ends after the note on the speed buttons. Online it works out the pace: at 5
// real minutes per day an hour is 60 / 5 = 12 days, and a real day is 1440 / 5 / 30 = 9.6, rounded
// to 10 months of 30 days.
QString pauseExplanation(const GameController& controller, double minutesPerDay) {
  const QString date = Fmt::fullDate(controller.state().date());
  OnlineSession* session = controller.online().session();
  if (!session)
    return QStringLiteral("تاريخ العالم الآن: ") + date + QStringLiteral(".\n") +
           QStringLiteral("في الحملة تتحكم أنت بسرعة الوقت من أزرار الإيقاف والتسريع.");
  QString text = QStringLiteral("تاريخ العالم الآن: ") + date + QStringLiteral(".\n\n");
  // A round that reports no length of day has no figures to divide by.
  if (minutesPerDay > 0)
    text += QStringLiteral("كل ") + Fmt::dayLength(minutesPerDay) +
            QStringLiteral(
                " حقيقية = يوم كامل في اللعبة، للجميع وفي نفس اللحظة، والعالم يستمر حتى وأنت خارج "
                "اللعبة.\n\n") +
            QStringLiteral("ساعة حقيقية = ") + counted(std::llround(60 / minutesPerDay), nouns::day) +
            QStringLiteral(" في اللعبة، ويوم حقيقي ≈ ") +
            counted(std::llround(1440 / minutesPerDay / 30), nouns::month) + QStringLiteral(".\n\n");
  text += QStringLiteral("العداد يبين متى يبدأ اليوم التالي، وفيه يُحسب الدخل والبناء والتدريب والمعارك.\n") +
          QStringLiteral("تنتهي الجولة بعد ") + remainingText(session->remaining()) + QStringLiteral(".");
  return text;
}

// The text is composed once on opening, so the times in it stand still while the dialog is up.
// Returns what showDialogRoute reports.
bool explainPause(QWidget* context, const GameController& controller, double minutesPerDay) {
  auto* route = new DialogRoute(true, {});
  QBoxLayout* content = route->content();
  QWidget* box = route->box();
  content->addWidget(new IconView(iconNamed("schedule"), 32, QColor::fromRgba(Kit::sky), box), 0,
                     Qt::AlignHCenter);
  content->addSpacing(8);
  QLabel* title = plainLabel(QStringLiteral("الوقت في اللعبة"), 17, 900, Qt::white, box);
  title->setObjectName(QStringLiteral("explain-title"));
  title->setAlignment(Qt::AlignCenter);
  content->addWidget(title);
  content->addSpacing(10);
  content->addWidget(
      dialogText(pauseExplanation(controller, minutesPerDay), QStringLiteral("explain-text"), box));
  content->addSpacing(16);
  auto* ok = new PrimaryButton(
      {.label = QStringLiteral("فهمت"), .action = [route] { route->close(); }, .expand = true}, box);
  ok->setObjectName(QStringLiteral("explain-ok"));
  content->addWidget(ok);
  return showDialogRoute(context, route);
}

// ---- the toast tile -------------------------------------------------------------------------------

NoticeLook noticeLook(NoticeKind kind) {
  switch (kind) {
    case NoticeKind::info:
      return {"info", 0xFF38BDF8};
    case NoticeKind::success:
      return {"check_circle", 0xFF22C55E};
    case NoticeKind::warning:
      return {"warning", 0xFFF59E0B};
    case NoticeKind::danger:
      return {"error", 0xFFEF4444};
    case NoticeKind::construction:
      return {"construction", 0xFF14B8A6};
    case NoticeKind::production:
      return {"precision_manufacturing", 0xFF38BDF8};
    case NoticeKind::war:
      return {"local_fire_department", 0xFFEF4444};
    case NoticeKind::diplomacy:
      return {"handshake", 0xFFA78BFA};
    case NoticeKind::event:
      return {"bolt", 0xFFF59E0B};
  }
  // Reached only by a value outside the listed kinds, which then looks like info. With no default
  // label in the switch, compilers can warn when a new kind lacks its case.
  return {"info", 0xFF38BDF8};
}

ToastTile::ToastTile(NoticePtr notice, std::function<void()> onTap, std::function<void()> onExpire,
                     QWidget* parent)
    : QWidget(parent),
      notice_(std::move(notice)),
      onTap_(std::move(onTap)),
      onExpire_(std::move(onExpire)),
      timer_(UiClock::current().createTimer()) {
  setObjectName(QStringLiteral("toast-tile"));
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 8, 10, 8);
  row->setSpacing(8);
  // Expiry only calls the callback; the tile does not remove itself, so its owner has to. Either
  // callback may be empty.
  timer_->onTimeout = [this] {
    if (onExpire_) onExpire_();
  };
  // The life of the toast counts from construction, not from when it is first shown.
  timer_->start(kLifeMs);
  rebuild();
}

ToastTile::~ToastTile() = default;

void ToastTile::rebuild() {
  QLayout* row = layout();
  clearLayout(row);
  const NoticeLook look = noticeLook(notice_->kind);
  row->addWidget(new IconView(iconNamed(look.icon), 16, QColor::fromRgba(look.color), this));
  QLabel* text = plainLabel(QString::fromStdString(notice_->text), 12.5, 600, Qt::white, this);
  text->setObjectName(QStringLiteral("toast-text"));
  text->setWordWrap(true);
  // Caps the text at two lines of its own font; a longer notice is cut off there.
  text->setMaximumHeight(text->fontMetrics().lineSpacing() * 2);
  row->addWidget(text);
}

void ToastTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(0xEE0F1828));
  p.drawRoundedRect(QRectF(rect()), 10, 10);
  const int stripe = 3;
  p.setBrush(QColor::fromRgba(noticeLook(notice_->kind).color));
  // The stripe marks the side where reading starts, the right edge in a right-to-left layout, and
  // stops 4 pixels short of top and bottom to clear the rounded corners.
  p.drawRect(isRightToLeft() ? QRect(width() - stripe, 4, stripe, height() - 8)
                             : QRect(0, 4, stripe, height() - 8));
}

void ToastTile::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

}  // namespace dravik
