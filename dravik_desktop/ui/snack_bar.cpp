#include "ui/snack_bar.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

#include "core/theme/app_theme.h"
#include "ui/overlay.h"
#include "ui/ui_clock.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

constexpr int kSnackMargin = 16;
constexpr int kSnackPadX = 16;
constexpr int kSnackPadY = 14;

QPointer<SnackBar> gCurrentSnackBar;

QFont _font() {
  const TextStyle style = AppTheme::dark().bodyMedium;
  return kitFont(style.pixelSize, style.weight);
}

}  // namespace

SnackBar::SnackBar(QString text, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), timer_(UiClock::current().createTimer()) {
  setObjectName(QStringLiteral("snack-bar"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  timer_->onTimeout = [this] { remove(); };
}

SnackBar::~SnackBar() = default;

void SnackBar::start(int durationMs) {
  if (parentWidget()) parentWidget()->installEventFilter(this);
  place_();
  timer_->start(durationMs);
}

void SnackBar::remove() {
  if (gCurrentSnackBar == this) gCurrentSnackBar = nullptr;
  timer_->stop();
  if (parentWidget()) parentWidget()->removeEventFilter(this);
  hide();
  setParent(nullptr);
  deleteLater();
}

void SnackBar::place_() {
  QWidget* host = parentWidget();
  if (!host) return;
  const QFontMetrics fm(_font());
  const int width = std::max(
      0, std::min(host->width() - 2 * kSnackMargin, fm.horizontalAdvance(text_) + 2 * kSnackPadX + 1));
  const int height = fm.height() + 2 * kSnackPadY;
  setGeometry((host->width() - width) / 2, host->height() - kSnackMargin - height, width, height);
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) place_();
  return QWidget::eventFilter(watched, event);
}

void SnackBar::paintEvent(QPaintEvent*) {
  const ColorScheme scheme = AppTheme::dark().scheme;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(scheme.inverseSurface);
  painter.drawRoundedRect(QRectF(rect()), 8, 8);
  painter.setFont(_font());
  painter.setPen(scheme.onInverseSurface);
  QTextOption option(Qt::AlignCenter);
  option.setTextDirection(layoutDirection());
  option.setWrapMode(QTextOption::NoWrap);
  const QFontMetrics fm(painter.font());
  painter.drawText(QRectF(rect()), fm.elidedText(text_, Qt::ElideRight, width() - 2 * kSnackPadX), option);
}

void showSnackBar(QWidget* context, const QString& text, int durationMs) {
  Overlay* overlay = Overlay::of(context);
  if (!overlay) return;
  if (gCurrentSnackBar) gCurrentSnackBar->remove();
  auto* bar = new SnackBar(text);
  overlay->insert(bar);
  gCurrentSnackBar = bar;
  bar->start(durationMs);
}

SnackBar* currentSnackBar() {
  return gCurrentSnackBar.data();
}

}  // namespace dravik
