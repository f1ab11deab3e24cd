// The map's names and dots: which labels the view offers, which of them fit, and their shadowed text.
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/theme/app_theme.h"
#include "core/theme/color_mix.h"
#include "data/world_atlas.h"
#include "rules/era.h"
#include "ui/map/label_layout.h"
#include "ui/map/map_camera.h"
#include "ui/map/map_geometry.h"
#include "ui/map/map_painter.h"
#include "ui/map/map_painter_parts.h"
#include "ui/map/one_line_text.h"
#include "ui/palette.h"

namespace dravik {
namespace {

// Closed-open on both axes, so a point on the right or bottom edge is outside.
bool _inside(const QRectF& r, QPointF p) {
  return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

// A separable box blur of the alpha channel, run three times: close to a gaussian of `radius`.
void _blurAlpha(QImage& image, int radius) {
  // Needs a format of 32 bits a pixel, as the rows are read as QRgb. On return the image is black
  // with the blurred alpha; a radius of zero or less leaves it untouched.
  if (radius <= 0) return;
  const int w = image.width();
  const int h = image.height();
  std::vector<int> a(static_cast<std::size_t>(w * h));
  for (int y = 0; y < h; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) a[static_cast<std::size_t>(y * w + x)] = qAlpha(row[x]);
  }
  std::vector<int> tmp(a.size());
  // Half the radius on each side of a pixel: radius 3 gives r = 1 and a window of 3, radius 6
  // gives r = 3 and a window of 7.
  const int r = std::max(1, radius / 2);
  // `from` and `to` must be different buffers, because values are still read from `from` after
  // their place in `to` has been written.
  auto pass = [&](std::vector<int>& from, std::vector<int>& to, bool horizontal) {
    const int n = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    for (int line = 0; line < lines; ++line) {
      auto at = [&](int i) -> int& {
        return horizontal ? from[static_cast<std::size_t>(line * w + i)]
                          : from[static_cast<std::size_t>(i * w + line)];
      };
      int sum = 0;
      // Pixels beyond the edge count as zero while the divisor stays the full window, so the
      // shadow fades towards the border.
      for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < n) ? at(i) : 0;
      for (int i = 0; i < n; ++i) {
        const std::size_t out =
            horizontal ? static_cast<std::size_t>(line * w + i) : static_cast<std::size_t>(i * w + line);
        to[out] = sum / (2 * r + 1);
        const int add = i + r + 1;
        const int drop = i - r;
        if (add < n) sum += at(add);
        if (drop >= 0) sum -= at(drop);
      }
    }
  };
  // Each round ends with its vertical pass writing back into `a`, which is where the result is
  // read from below.
  for (int k = 0; k < 3; ++k) {
    pass(a, tmp, true);
    pass(tmp, a, false);
  }
  for (int y = 0; y < h; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) row[x] = qRgba(0, 0, 0, a[static_cast<std::size_t>(y * w + x)]);
  }
}

// Draws the line twice: first in black as the shape to blur into a shadow, then in its colour over
// that shadow. Both use the same origin, which keeps text and shadow aligned.
MapText _shadowed(const QString& text, const QColor& colour, int size, int weight, double ratio) {
  const bool medieval = isMedieval();
  QFont font(QString::fromLatin1(medieval ? kScriptFamily : kBodyFamily));
  font.setPixelSize(size);
  font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
  QTextLayout layout(text, font);
  // The line is only a handle into `layout`, which must live until the last draw below.
  const QTextLine line = layOutOneLine(layout);
  const double width = line.naturalTextWidth();
  const double height = line.height();
  const int blur = medieval ? 4 : 3;
  // Room for the blur to spread, plus one pixel. The modern pad is 4, so a text of 50 by 12 at
  // ratio 2 takes an image of 116 by 40.
  const double pad = blur + 1;
  const QSize pixels(static_cast<int>(std::ceil((width + 2 * pad) * ratio)),
                     static_cast<int>(std::ceil((height + 2 * pad) * ratio)));
  QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  // The line is laid out right to left against x = 0; draw it so its ink starts at `pad`.
  const QPointF origin(pad - line.naturalTextRect().left(), pad);
  {
    QPainter p(&image);
    p.scale(ratio, ratio);
    p.setPen(Qt::black);
    line.draw(&p, origin);
  }
  // The radius is scaled to device pixels, so the shadow looks equally wide at any ratio.
  _blurAlpha(image, static_cast<int>(std::lround(blur * ratio)));
  QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
  out.fill(argb(medieval ? 0xDDF2E3C2 : 0xCC000000));
  {
    QPainter p(&out);
    // Keeps the flat tint only as far as the blurred shape is opaque: tint alpha 204 under shape
    // alpha 128 leaves about 102. The mode must be set back before the text is drawn, or the text
    // would cut the shadow instead of covering it.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, image);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.scale(ratio, ratio);
    p.setPen(colour);
    line.draw(&p, origin);
  }
  // Set after painting, because the painter above applies the ratio itself; set earlier, it would
  // be applied twice.
  out.setDevicePixelRatio(ratio);
  return MapText{std::move(out), QSizeF(width, height), QPointF(pad, pad)};
}

// The sizes a label may take, largest first: a country's name may shrink to the smallest size.
std::vector<double> _labelSizes(const MapLabel& label) {
  if (label.kind != MapLabel::Kind::country) return {label.size};
  std::vector<double> out{label.size};
  // A step is left out if it rounds to the same whole size as the one before, since mapText would
  // give the same image. Size 20 offers 20, 16 and 13, as far as the smallest size allows.
  for (double f : {0.8, 0.65}) {
    const double size = std::max(label.size * f, kSmallestCountrySize);
    if (std::lround(size) < std::lround(out.back())) out.push_back(size);
  }
  return out;
}

// The text's box on screen for its size, with a little room around so neighbours do not touch.
QRectF _labelBox(const MapLabel& label, QSizeF text) {
  // A text of 40 by 12 centred on (100, 50) gives a box from 78 to 122 across and 43 to 57 down.
  const double top = label.topEdge ? label.at.y() : label.at.y() - text.height() / 2;
  return QRectF(label.at.x() - text.width() / 2, top, text.width(), text.height()).adjusted(-2, -1, 2, 1);
}

void _drawText(QPainter& painter, const MapLabel& label, double ratio) {
  // The reference points into mapText's cache and is used up before the next call, which may empty
  // that cache.
  const MapText& t = mapText(label.text, label.colour, label.size, label.weight, ratio);
  const double left = label.at.x() - t.textSize.width() / 2;
  const double top = label.topEdge ? label.at.y() : label.at.y() - t.textSize.height() / 2;
  // The image has a margin for the shadow, so it is shifted back by textOrigin to put the text
  // itself at the computed corner.
  painter.drawImage(QPointF(left - t.textOrigin.x(), top - t.textOrigin.y()), t.image);
}

}  // namespace

std::vector<MapLabel> MapPainter::labelCandidates() const {
  const EraColours& era = eraColours();
  const double scale = camera_.scale();
  const double z = camera_.zoom();
  const QRectF v = camera_.visibleWorld();
  // Eighty screen pixels in world units: a label anchored a little outside the view may still
  // reach into it.
  const double g = 80 / scale;
  const QRectF shown = v.adjusted(-g, -g, g, g);
  std::vector<MapLabel> out;

  for (const CountryDef& c : atlas_.countries) {
    if (layer_.labelFilter && !layer_.labelFilter(c.index)) continue;
    const QPointF anchor(c.labelX, c.labelY);
    if (!_inside(shown, anchor)) continue;
    const QRectF box = countryBounds(c.index);
    const QString name = QString::fromStdString(c.nameAr);
    // A flat country is limited by its height: a box of 100 by 20 at scale 2 has the extent
    // min(100, 44) * 2 = 88. A country too small for a name is left out here and never competes
    // for room.
    const auto size =
        countryFontSize(std::min(box.width(), 2.2 * box.height()) * scale, static_cast<int>(name.size()), z);
    if (!size) continue;
    MapLabel label;
    label.kind = MapLabel::Kind::country;
    label.rank = 1;
    label.text = name;
    label.at = camera_.toScreen(anchor);
    label.size = *size;
    label.weight = 800;
    label.colour = layer_.labelColour ? layer_.labelColour(c.index) : argb(era.label);
    out.push_back(std::move(label));
  }
  if (z > 3.2) provinceCandidates(out, shown);
  if (z > 1.4) cityCandidates(out, shown);
  if (layer_.straitLabels && z > 1.2) {
    for (const StraitLabel& s : *layer_.straitLabels) {
      if (!_inside(shown, s.point)) continue;
      MapLabel label;
      label.kind = MapLabel::Kind::strait;
      label.rank = 2;
      label.text = s.text;
      label.at = camera_.toScreen(s.point) + QPointF(0, 6);
      label.topEdge = true;
      label.size = 10;
      label.weight = 700;
      label.colour = s.colour;
      out.push_back(std::move(label));
    }
  }
  return out;
}

// The provinces' names, where a province is wide enough on screen.
void MapPainter::provinceCandidates(std::vector<MapLabel>& out, const QRectF& shown) const {
  const EraColours& era = eraColours();
  const double scale = camera_.scale();
  const std::vector<QRectF>& bounds = geometry_.bounds();
  for (const ProvinceDef& p : atlas_.provinces) {
    const QPointF anchor(p.mapX, p.mapY);
    if (!_inside(shown, anchor)) continue;
    // Skips a province without an outline box or one narrower than 70 pixels on screen. The boxes
    // come from the fine outlines at every zoom.
    if (static_cast<std::size_t>(p.index) >= bounds.size() ||
        bounds[static_cast<std::size_t>(p.index)].width() * scale < 70)
      continue;
    MapLabel label;
    label.kind = MapLabel::Kind::province;
    label.rank = 3;
    label.text = QString::fromStdString(p.nameAr);
    label.at = camera_.toScreen(anchor) + QPointF(0, 14);
    label.size = 10.5;
    label.weight = 600;
    label.colour = argb(era.provinceLabel);
    out.push_back(std::move(label));
  }
}

// The cities' dots, the capitals and the largest first by the zoom, with their names once close enough.
void MapPainter::cityCandidates(std::vector<MapLabel>& out, const QRectF& shown) const {
  const EraColours& era = eraColours();
  const bool medieval = isMedieval();
  const double z = camera_.zoom();
  // The least population for a dot falls as the view closes in: at zoom 5 it is 1,200,000, or
  // 40,000 in the medieval era. Capitals pass regardless beyond zoom 2.4.
  const double threshold = medieval ? (z > 8   ? 10'000
                                       : z > 4 ? 40'000
                                               : 120'000)
                                    : (z > 8   ? 300'000
                                       : z > 4 ? 1'200'000
                                               : 4'000'000);
  int drawn = 0;
  for (const CityDef& city : atlas_.cities) {
    if (!(city.pop >= threshold || (city.capital && z > 2.4))) continue;
    const QPointF at(city.x, city.y);
    if (!_inside(shown, at)) continue;
    MapLabel label;
    label.kind = MapLabel::Kind::city;
    label.rank = city.capital ? 0 : 4;
    label.dot = camera_.toScreen(at);
    label.dotRadius = city.capital ? 3.4 : 2.2;
    label.dotColour = argb(city.capital ? era.capitalDot : era.dot);
    // At or below this zoom the text stays empty and the city is a dot only.
    if (z > 2.6) {
      label.text = QString::fromStdString(city.nameAr);
      label.at = label.dot + QPointF(0, 4);
      label.topEdge = true;
      label.size = city.capital ? 11.5 : 10;
      label.weight = 700;
      label.colour = argb(city.capital ? era.capitalName : era.cityName);
    }
    out.push_back(std::move(label));
    // The break comes after the 261st city has been added, so in a crowded view the atlas order
    // decides which cities are kept.
    if (++drawn > 260) break;
  }
}

std::vector<MapLabel> MapPainter::placedLabels() const {
  std::vector<MapLabel> out = labelCandidates();
  const double ratio = clampedPixelRatio(pixelRatio_);
  std::vector<LabelCandidate> candidates;
  candidates.reserve(out.size());
  for (const MapLabel& label : out) {
    // A label without text gets no places but is still pushed, because the results are matched to
    // `out` by index.
    LabelCandidate c{.rank = label.rank, .places = {}};
    if (!label.text.isEmpty()) {
      // Measured once at full size and scaled in proportion for the smaller ones, so shrunken
      // candidates need no layout; nameBoxes later measures the size that was chosen.
      const QSizeF full = mapText(label.text, label.colour, label.size, label.weight, ratio).textSize;
      for (double size : _labelSizes(label)) c.places.push_back(_labelBox(label, full * (size / label.size)));
    }
    candidates.push_back(std::move(c));
  }
  const std::vector<int> placed = placeLabels(candidates);
  for (std::size_t i = 0; i < out.size(); ++i) {
    MapLabel& label = out[i];
    if (label.text.isEmpty()) continue;
    if (placed[i] >= 0)
      label.size = _labelSizes(label)[static_cast<std::size_t>(placed[i])];
    else
      label.text.clear();
  }
  // Without a name only a label with a dot has anything left to draw.
  std::erase_if(out, [](const MapLabel& l) { return l.text.isEmpty() && l.dotRadius <= 0; });
  return out;
}

// Expects labels from placedLabels, with their final sizes. Dots get no box.
std::vector<QRectF> MapPainter::nameBoxes(const std::vector<MapLabel>& labels) const {
  const double ratio = clampedPixelRatio(pixelRatio_);
  std::vector<QRectF> out;
  for (const MapLabel& label : labels) {
    if (label.text.isEmpty()) continue;
    const MapText& text = mapText(label.text, label.colour, label.size, label.weight, ratio);
    out.push_back(_labelBox(label, text.textSize));
  }
  return out;
}

void MapPainter::paintLabels(QPainter& painter) const {
  const double ratio = clampedPixelRatio(pixelRatio_);
  const std::vector<MapLabel> labels = placedLabels();
  // Replaces the boxes of the previous frame, also with an empty list, so the overlay does not
  // avoid names that are gone.
  cache_.names = nameBoxes(labels);
  painter.save();
  for (const MapLabel& label : labels) {
    if (label.dotRadius > 0) {
      painter.setRenderHint(QPainter::Antialiasing, true);
      painter.setPen(Qt::NoPen);
      painter.setBrush(label.dotColour);
      painter.drawEllipse(label.dot, label.dotRadius, label.dotRadius);
    }
    if (!label.text.isEmpty()) _drawText(painter, label, ratio);
  }
  painter.restore();
}

// The reference holds until a later call empties the cache, so use or copy the result before
// asking for another text. The cache has no lock and must stay on one thread.
const MapText& mapText(const QString& text, const QColor& colour, double size, int weight,
                       double pixelRatio) {
  static std::unordered_map<QString, MapText> cache;
  // Halves round up, so sizes 10.5 and 11 share one entry. The era is part of the key because it
  // changes both font and shadow.
  const int rounded = static_cast<int>(std::lround(size));
  const QString key = text + QLatin1Char('|') + QString::number(rounded) + QLatin1Char('|') +
                      QString::number(colour.rgba()) + QLatin1Char('|') + QString::number(weight) +
                      QLatin1Char('|') + (isMedieval() ? QLatin1Char('1') : QLatin1Char('0')) +
                      QLatin1Char('|') + QString::number(pixelRatio);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // Everything goes at once when the limit is passed; texts still in use are laid out again on
  // their next call.
  if (cache.size() > 900) cache.clear();
  return cache.emplace(key, _shadowed(text, colour, rounded, weight, pixelRatio)).first->second;
}
}  // namespace dravik
