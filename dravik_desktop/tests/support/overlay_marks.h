#pragma once
// A paint device that paints nothing and keeps where an overlay drew its marks.

#include <QColor>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRectF>
#include <QSize>

#include <vector>

namespace dravik::test {

/// Keeps the boxes of the army badges drawn: rounded 20 px pills in a badge's colour.
class BadgeRecorder final : public QPaintEngine, public QPaintDevice {
 public:
  explicit BadgeRecorder(QSize size) : QPaintEngine(QPaintEngine::AllFeatures), size_(size) {}
  std::vector<QRectF> badges;

  QPaintEngine* paintEngine() const override { return const_cast<BadgeRecorder*>(this); }
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }
  void updateState(const QPaintEngineState& state) override;
  void drawPath(const QPainterPath& path) override;
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

 protected:
  int metric(PaintDeviceMetric m) const override;

 private:
  QSize size_;
  QColor brush_;
};

}  // namespace dravik::test
