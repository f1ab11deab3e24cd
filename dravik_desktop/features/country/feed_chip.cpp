/*
 * Draws a pill-shaped button and reports its presses. The size hint and the painting share the
 * same padding, icon and gap constants and the same text style, so the measured width is the width
 * the painting needs. Whether the chip is selected is fixed at construction: a press plays the tap
 * sound and runs the callback but leaves the chip's look alone, so showing another selection takes
 * a new chip.
 */
#include "features/country/feed_chip.h"

#include <QPainter>
#include <QStyle>

#include <utility>

#include "core/theme/accent_colors.h"
#include "game/services/audio_service.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

constexpr int kFeedChipPad = 12;
constexpr int kFeedChipIcon = 16;
constexpr int kFeedChipGap = 6;

KitText feedChipText() {
  return {12.5, 800};
}

}  // namespace

FeedChip::FeedChip(const QString& label, Icon icon, bool selected, std::function<void()> press,
                   QWidget* parent)
    : QAbstractButton(parent), icon_(icon), selected_(selected) {
  setText(label);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QAbstractButton::clicked, this, [press = std::move(press)] {
    sfx(Sfx::tap);
    if (press) press();
  });
}

QSize FeedChip::sizeHint() const {
  // A label 50 wide gives 2 * 12 + 16 + 6 + 50 = 96 with an icon and 74 without.
  const int textWidth = feedChipText().wholeAdvance(text());
  const int iconWidth = icon_.isNull() ? 0 : kFeedChipIcon + kFeedChipGap;
  return {2 * kFeedChipPad + iconWidth + textWidth, 34};
}

void FeedChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset keeps the 1-wide border inside the widget instead of clipped at its edge.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const QColor amber = QColor::fromRgba(Kit::amber);
  QColor border = selected_ ? amber : QColor::fromRgba(Kit::grey);
  if (!selected_) border.setAlphaF(0.45);
  p.setPen(QPen(border, 1));
  p.setBrush(selected_ ? QBrush(amber) : QBrush(eraCardColor()));
  p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
  const QColor content = selected_ ? QColor(Qt::black) : QColor(Qt::white);
  // Icon first in reading order, then the label.
  QRect inner = rect().adjusted(kFeedChipPad, 0, -kFeedChipPad, 0);
  if (!icon_.isNull()) {
    // Mirrored in a right-to-left layout: in a chip 96 wide the icon starts at x 12, or at 68 when
    // mirrored.
    const QRect iconBox = QStyle::visualRect(layoutDirection(), inner,
                                             QRect(inner.left(), inner.top(), kFeedChipIcon, inner.height()));
    paintIcon(p, iconBox, icon_, kFeedChipIcon, content);
    inner = QStyle::visualRect(layoutDirection(), inner,
                               QRect(inner.left() + kFeedChipIcon + kFeedChipGap, inner.top(),
                                     inner.width() - kFeedChipIcon - kFeedChipGap, inner.height()));
  }
  p.setPen(content);
  feedChipText().draw(p, inner, Qt::AlignVCenter | Qt::AlignHCenter, text());
}

}  // namespace dravik
