#include "ui/panel_shadow.h"

#include <QEvent>
#include <QImage>
#include <QPainter>

#include <qdrawutil.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace dravik {
namespace {

// One pass of a Gaussian blur of `alpha` (w × h) along rows, or along columns when `step` is w.
void _blurPass(std::vector<float>& alpha, int w, int h, bool columns, const std::vector<float>& kernel) {
  const int reach = static_cast<int>(kernel.size()) / 2;
  const int lines = columns ? w : h;
  const int length = columns ? h : w;
  std::vector<float> line(static_cast<std::size_t>(length));
  for (int l = 0; l < lines; ++l) {
    auto at = [&](int i) -> float& {
      return alpha[static_cast<std::size_t>(columns ? i * w + l : l * w + i)];
    };
    for (int i = 0; i < length; ++i) {
      float sum = 0;
      for (int k = -reach; k <= reach; ++k) {
        const int j = i + k;
        if (j >= 0 && j < length) sum += at(j) * kernel[static_cast<std::size_t>(k + reach)];
      }
      line[static_cast<std::size_t>(i)] = sum;
    }
    for (int i = 0; i < length; ++i) at(i) = line[static_cast<std::size_t>(i)];
  }
}

// The shadow of a rounded rectangle small enough that its middle row and column are flat: corners
// `blur` outside the shape, the corner's arc and `blur` inside it, then one pixel to stretch.
QPixmap _shadowTile(const PanelShadow::Look& look, int corner) {
  const int side = 2 * corner + 1;
  QImage shape(side, side, QImage::Format_ARGB32_Premultiplied);
  shape.fill(Qt::transparent);
  {
    QPainter p(&shape);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const double b = look.blur;
    p.drawRoundedRect(QRectF(b, b, side - 2 * b, side - 2 * b), look.radius, look.radius);
  }
  std::vector<float> alpha(static_cast<std::size_t>(side) * side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      alpha[static_cast<std::size_t>(y * side + x)] = qAlpha(shape.pixel(x, y)) / 255.f;
  if (look.blur > 0) {
    const double sigma = look.blur / 2.0;
    std::vector<float> kernel(static_cast<std::size_t>(2 * look.blur + 1));
    float total = 0;
    for (int k = -look.blur; k <= look.blur; ++k)
      total += kernel[static_cast<std::size_t>(k + look.blur)] =
          static_cast<float>(std::exp(-k * k / (2 * sigma * sigma)));
    for (float& k : kernel) k /= total;
    _blurPass(alpha, side, side, false, kernel);
    _blurPass(alpha, side, side, true, kernel);
  }
  QImage tile(side, side, QImage::Format_ARGB32_Premultiplied);
  const QColor c = look.color;
  for (int y = 0; y < side; ++y) {
    auto* row = reinterpret_cast<QRgb*>(tile.scanLine(y));
    for (int x = 0; x < side; ++x) {
      const float a = std::clamp(alpha[static_cast<std::size_t>(y * side + x)], 0.f, 1.f) *
                      static_cast<float>(c.alphaF());
      row[x] = qRgba(qRound(c.red() * a), qRound(c.green() * a), qRound(c.blue() * a), qRound(255 * a));
    }
  }
  return QPixmap::fromImage(tile);
}

int _corner(const PanelShadow::Look& look) {
  return 2 * look.blur + static_cast<int>(std::ceil(look.radius));
}

// Made once per look: the panels of a screen share a few.
const QPixmap& _tileFor(const PanelShadow::Look& look) {
  static std::map<std::tuple<QRgb, int, int>, QPixmap> tiles;
  const auto key =
      std::make_tuple(look.color.rgba(), look.blur, static_cast<int>(std::lround(look.radius * 16)));
  auto it = tiles.find(key);
  if (it == tiles.end()) it = tiles.emplace(key, _shadowTile(look, _corner(look))).first;
  return it->second;
}

}  // namespace

PanelShadow::PanelShadow(QWidget* panel, Look look) : panel_(panel), look_(look), tile_(_tileFor(look)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  panel->installEventFilter(this);
  follow_();
}

bool PanelShadow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == panel_) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::ShowToParent:
      case QEvent::HideToParent:
      case QEvent::ParentChange:
      case QEvent::ZOrderChange:
        follow_();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void PanelShadow::follow_() {
  if (!panel_) return;
  QWidget* host = panel_->parentWidget();
  if (parentWidget() != host) setParent(host);
  // Hidden by hand, the panel takes its shadow along; else the shadow shows whenever the panel does.
  const bool hidden = !host || (panel_->testAttribute(Qt::WA_WState_ExplicitShowHide) && panel_->isHidden());
  if (hidden) {
    hide();
    return;
  }
  const int b = look_.blur;
  setGeometry(panel_->geometry().translated(look_.offset).adjusted(-b, -b, b, b));
  stackUnder(panel_);
  show();
}

void PanelShadow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int corner = _corner(look_);
  const int mx = std::min(corner, width() / 2);
  const int my = std::min(corner, height() / 2);
  qDrawBorderPixmap(&p, rect(), QMargins(mx, my, mx, my), tile_, tile_.rect(),
                    QMargins(corner, corner, corner, corner));
}

}  // namespace dravik
