/*
 * Paints the title as a pill and shows its explanation as a toast. Both ways there end in
 * explain_: a left press starts a timer that calls it after kHoldMs, and a context-menu event
 * calls it directly. A release stops the timer, so a short press shows nothing.
 */
#include "ui/title_badge.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "ui/toast.h"
#include "ui/ui_clock.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

constexpr double kPadX = 7;
constexpr double kPadY = 3;

}  // namespace

TitleBadge::TitleBadge(const PlayerTitle& title, double size, QWidget* parent)
    : QWidget(parent),
      text_(qtext(title.icon) + u' ' + qtext(title.name)),
      explanation_(qtext(title.name) + QStringLiteral(": ") + qtext(title.description)),
      size_(size),
      timer_(UiClock::current().createTimer()) {
  setAccessibleName(text_);
  setToolTip(explanation_);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  timer_->onTimeout = [this] { explain_(); };
}

// Defined here because the header only declares UiTimer, and unique_ptr needs the full type to
// delete it.
TitleBadge::~TitleBadge() = default;

QSize TitleBadge::sizeHint() const {
  // The same font as in paintEvent, or the text would not fit its pill.
  const QFontMetricsF fm(kitFont(size_, 800));
  return QSize(static_cast<int>(std::ceil(fm.horizontalAdvance(text_) + 2 * kPadX)),
               static_cast<int>(std::ceil(fm.height() + 2 * kPadY)));
}

void TitleBadge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Half a pixel in, so the one-pixel border lies wholly inside the widget.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(withAlpha(Kit::amber, 0.6), 1));
  p.setBrush(withAlpha(Kit::amber, 0.16));
  p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
  p.setFont(kitFont(size_, 800));
  p.setPen(argb(Kit::amber));
  p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text_);
}

void TitleBadge::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) timer_->start(kHoldMs);
  event->accept();
}

void TitleBadge::mouseReleaseEvent(QMouseEvent* event) {
  timer_->stop();
  event->accept();
}

void TitleBadge::contextMenuEvent(QContextMenuEvent* event) {
  // Keeps a press that also opened the context menu from showing the toast a second time.
  timer_->stop();
  event->accept();
  explain_();
}

void TitleBadge::explain_() {
  showToast(this, explanation_);
}

}  // namespace dravik
