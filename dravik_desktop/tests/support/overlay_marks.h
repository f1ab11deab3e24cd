#pragma once
// A paint device that paints nothing and keeps where an overlay drew its marks.

#include <QColor>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRectF>
#include <QSize>
#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace dravik {
class WorldMapView;
}

namespace dravik::test {

/// Keeps the boxes of the army badges drawn: rounded 20 px pills in a badge's colour; of the images: the
/// icons' glyphs and the badges' numbers; and of the dark discs that events stand on (an operation's phase
/// on its target, an army at sea), which mark a place and are not kept off the names.
class BadgeRecorder final : public QPaintEngine, public QPaintDevice {
 public:
  explicit BadgeRecorder(QSize size) : QPaintEngine(QPaintEngine::AllFeatures), size_(size) {}
  std::vector<QRectF> badges;
  std::vector<QRectF> images;
  std::vector<QRectF> eventDiscs;

  /// The badges first, then the icons that stand on no badge and no event's disc.
  std::vector<QRectF> marks() const;

  QPaintEngine* paintEngine() const override { return const_cast<BadgeRecorder*>(this); }
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }
  void updateState(const QPaintEngineState& state) override;
  void drawPath(const QPainterPath& path) override;
  // The engine's own polygon drawing hands each form to the other: without one of them kept here a
  // polygon (a front line, a reticle) recursed until the stack ran out.
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    images.push_back(r);
  }

 protected:
  int metric(PaintDeviceMetric m) const override;

 private:
  QSize size_;
  QColor brush_;
};

/// Each mark that stands on one of the names, as "mark at x,y over name".
std::vector<std::string> marksOverNames(const std::vector<QRectF>& marks,
                                        const std::vector<std::pair<QString, QRectF>>& names);
/// The same for the icons and badges the view's overlay draws now over the names it shows.
std::vector<std::string> marksOverNames(const WorldMapView& view);

}  // namespace dravik::test
