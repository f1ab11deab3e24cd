/*
 * Paints the theme's box first, then lets KitButton::paintEvent draw over it with what look
 * returns. Fill, corner and text colour are read from the applied theme at each call, not stored.
 */
#include "ui/filled_button.h"

#include <QPainter>

#include "core/theme/app_theme.h"
#include "core/theme/color_mix.h"

namespace dravik {

FilledButton::FilledButton(const ButtonOptions& options, QWidget* parent) : PrimaryButton(options, parent) {}

KitButton::Look FilledButton::look() const {
  const ThemeData& theme = appliedTheme();
  Look l = PrimaryButton::look();
  l.fill = QColor();  // painted here, at the theme's corner
  l.content = isEnabled() ? theme.onFilledButton : withOpacity(theme.scheme.onSurface, 0.38);
  l.weight = theme.labelLarge.weight;
  // A compact button keeps the label size that PrimaryButton gave it.
  if (!compact_) l.labelSize = theme.labelLarge.pixelSize;
  return l;
}

void FilledButton::paintEvent(QPaintEvent* event) {
  const ThemeData& theme = appliedTheme();
  {
    // The block ends this painter before KitButton::paintEvent runs, as a widget takes one active
    // painter at a time.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? theme.filledButton : withOpacity(theme.scheme.onSurface, 0.12));
    const double radius = theme.buttonRadius;
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  }
  KitButton::paintEvent(event);
}

}  // namespace dravik
