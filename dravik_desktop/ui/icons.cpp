#include "ui/icons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <cmath>
#include <map>
#include <optional>
#include <utility>

namespace dravik {
namespace {

// Loaded once: the icon font is registered at start-up and never changes.
const QRawFont& _iconFont() {
  static const QRawFont font = [] {
    QFont f(QString::fromLatin1(kIconFamily));
    f.setPixelSize(64);
    f.setHintingPreference(QFont::PreferNoHinting);
    return QRawFont::fromFont(f);
  }();
  return font;
}

thread_local std::function<void(Icon)> _iconObserver;

// A glyph's outline at one pixel size. Reading it from the font on every paint cost more than
// filling it: the top bar and the dashboard paint dozens of icons each frame.
struct IconsOutline {
  QPainterPath path;
  double ascent = 0;
  double lineHeight = 0;
};

const IconsOutline* _outline(Icon icon, double size) {
  thread_local std::map<std::pair<char16_t, double>, std::optional<IconsOutline>> outlines;
  const auto key = std::make_pair(icon.codepoint, size);
  if (auto it = outlines.find(key); it != outlines.end()) return it->second ? &*it->second : nullptr;
  if (outlines.size() > 2000) outlines.clear();
  std::optional<IconsOutline>& made = outlines[key];
  QRawFont font = _iconFont();
  if (!font.isValid()) return nullptr;
  font.setPixelSize(size);
  const QList<quint32> glyphs = font.glyphIndexesForString(QString(QChar(icon.codepoint)));
  if (glyphs.isEmpty() || glyphs.front() == 0) return nullptr;
  made = IconsOutline{.path = font.pathForGlyph(glyphs.front()),
                      .ascent = font.ascent(),
                      .lineHeight = font.ascent() + font.descent()};
  return &*made;
}

}  // namespace

void observeIconPaints(std::function<void(Icon)> observer) {
  _iconObserver = std::move(observer);
}

void paintIcon(QPainter& painter, const QRectF& box, Icon icon, double size, const QColor& color) {
  if (icon.isNull() || size <= 0) return;
  if (_iconObserver) _iconObserver(icon);
  const IconsOutline* outline = _outline(icon, size);
  if (!outline) return;
  // The glyph's em square (size × size) centred in the box, baseline at the ascent.
  const QPointF origin(box.center().x() - size / 2.0,
                       box.center().y() - outline->lineHeight / 2.0 + outline->ascent);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.translate(origin);
  painter.drawPath(outline->path);
  painter.restore();
}

IconView::IconView(Icon icon, double size, QColor color, QWidget* parent)
    : QWidget(parent), icon_(icon), size_(size), color_(color) {
  const int side = static_cast<int>(std::ceil(size));
  setFixedSize(side, side);
}

void IconView::setColor(const QColor& color) {
  color_ = color;
  update();
}

void IconView::setIcon(Icon icon) {
  if (icon == icon_) return;
  icon_ = icon;
  update();
}

QSize IconView::sizeHint() const {
  const int side = static_cast<int>(std::ceil(size_));
  return {side, side};
}

void IconView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintIcon(painter, QRectF(rect()), icon_, size_, color_);
}

}  // namespace dravik

namespace dravik {

IconButton::IconButton(Icon icon, double iconSize, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), iconSize_(iconSize) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
}

QSize IconButton::sizeHint() const {
  const int side = static_cast<int>(std::ceil(iconSize_)) + 16;
  return {side, side};
}

void IconButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (underMouse() || isDown()) {
    QColor hover = palette().color(QPalette::ButtonText);
    hover.setAlphaF(isDown() ? 0.16f : 0.08f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hover);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
  }
  paintIcon(painter, QRectF(rect()), icon_, iconSize_, palette().color(QPalette::ButtonText));
}

}  // namespace dravik
