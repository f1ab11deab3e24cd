#include "ui/kit_buttons.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

#include "core/theme/app_theme.h"
#include "core/theme/color_mix.h"
#include "ui/kit_text.h"
#include "ui/palette.h"
#include "ui/sounds.h"
#include "ui/widgets.h"
#include "ui/widgets_parts.h"

namespace dravik {
namespace {

constexpr int kKitIconGap = 8;

}  // namespace

KitButton::KitButton(const QString& label, Icon icon, QWidget* parent)
    : QAbstractButton(parent), icon_(icon) {
  setText(label);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize KitButton::sizeHint() const {
  const Look l = look();
  const QFontMetrics fm(kitFont(l.labelSize, l.weight));
  int w = 2 * l.padX + fm.horizontalAdvance(text());
  if (!icon_.isNull()) w += l.iconSize + (text().isEmpty() ? 0 : kKitIconGap);
  return {w + 1, 2 * l.padY + std::max(l.iconSize, fm.height())};
}

QSize KitButton::minimumSizeHint() const {
  const Look l = look();
  return {2 * l.padX + (icon_.isNull() ? 0 : l.iconSize), sizeHint().height()};
}

void KitButton::paintEvent(QPaintEvent*) {
  const Look l = look();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(l.border.isValid() ? QPen(l.border, 1) : QPen(Qt::NoPen));
  painter.setBrush(l.fill.isValid() ? QBrush(l.fill) : QBrush(Qt::NoBrush));
  painter.drawRoundedRect(box, 10, 10);
  if (isDown()) kitPaintPressed(painter, box, 10);

  // Icon then label, centred as a group; the row mirrors in right-to-left.
  const QFont font = kitFont(l.labelSize, l.weight);
  const QFontMetrics fm(font);
  const int room = width() - 2 * l.padX;
  const int iconPart = icon_.isNull() ? 0 : l.iconSize + (text().isEmpty() ? 0 : kKitIconGap);
  const QString label = fm.elidedText(isolatedNumbers(text()), Qt::ElideRight, std::max(0, room - iconPart));
  const int groupWidth = iconPart + fm.horizontalAdvance(label);
  const int startX = l.padX + std::max(0, (room - groupWidth) / 2);
  const Qt::LayoutDirection dir = layoutDirection();
  if (!icon_.isNull()) {
    const QRect iconBox(startX, (height() - l.iconSize) / 2, l.iconSize, l.iconSize);
    paintIcon(painter, QStyle::visualRect(dir, rect(), iconBox), icon_, l.iconSize, l.content);
  }
  const QRect textBox(startX + iconPart, 0, groupWidth - iconPart + 1, height());
  painter.setFont(font);
  painter.setPen(l.content);
  QTextOption option(Qt::AlignCenter);
  option.setTextDirection(dir);
  option.setWrapMode(QTextOption::NoWrap);
  painter.drawText(QRectF(QStyle::visualRect(dir, rect(), textBox)), label, option);
}

TapButton::TapButton(const ButtonOptions& options, QColor defaultColor, QWidget* parent)
    : KitButton(options.label, options.icon, parent),
      color_(options.color.isValid() ? options.color : defaultColor),
      compact_(options.compact),
      action_(options.action) {
  setEnabled(static_cast<bool>(action_));
  if (options.expand) setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // A disabled button emits no click, so neither the sound nor the action can happen.
  connect(this, &QAbstractButton::clicked, this, [this] {
    sfx(Sfx::tap);
    if (action_) action_();
  });
}

PrimaryButton::PrimaryButton(const ButtonOptions& options, QWidget* parent)
    : TapButton(options, argb(Kit::amber), parent) {}

KitButton::Look PrimaryButton::look() const {
  Look l;
  l.fill = isEnabled() ? color_ : argb(0xFF2A3446);
  l.content = isEnabled() ? argb(0xFF0B1220) : argb(Kit::grey);
  if (compact_) {
    l.iconSize = 16, l.labelSize = 12, l.padX = 10, l.padY = 8;
  }
  return l;
}

GhostButton::GhostButton(const ButtonOptions& options, QWidget* parent)
    : TapButton(options, argb(Kit::sky), parent) {}

KitButton::Look GhostButton::look() const {
  Look l;
  const QColor c = isEnabled() ? color_ : argb(Kit::grey);
  l.border = withOpacity(c, 0.5);
  l.content = c;
  l.weight = 700;
  l.labelSize = 13, l.padX = 14, l.padY = 11;
  if (compact_) {
    l.iconSize = 16, l.labelSize = 12, l.padX = 10, l.padY = 7;
  }
  return l;
}

TextButton::TextButton(const ButtonOptions& options, QWidget* parent)
    : TapButton(options, argb(Kit::sky), parent) {}

KitButton::Look TextButton::look() const {
  Look l;
  l.content = isEnabled() ? color_ : argb(Kit::grey);
  l.labelSize = 12, l.iconSize = 16, l.padX = 6, l.padY = 6;
  return l;
}

StopTextButton::StopTextButton(const ButtonOptions& options, QWidget* parent)
    : TapButton(options, argb(Kit::red), parent) {}

KitButton::Look StopTextButton::look() const {
  Look l;
  l.content = isEnabled() ? color_ : argb(Kit::grey);
  l.weight = 800;
  l.labelSize = 13, l.padX = 8, l.padY = 4;
  return l;
}

}  // namespace dravik
