#pragma once
// What the client tests share: a clock moved by hand, finding controls by
// their stable names, rendering to an image and reading its pixels.

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QSize>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ui/ui_clock.h"

namespace dravik {
class KelvoraApp;
}

namespace dravik::test {

/// Shows the app at the size (800 x 600 unless given) with a new empty page on
/// its stack, for the dialogs and sheets that open over a page.
QWidget* showBlankPage(KelvoraApp& app, QSize size = QSize(800, 600));
/// Closes every page above the app's root and lets what their closing queued run: the
/// deletions, then a frame (a game page's look goes back to modern only on the frame after it).
void closePages(KelvoraApp& app);

/// A clock that stands still until `advance` moves it; due timers fire in time order.
class ManualClock final : public UiClock {
 public:
  ManualClock();
  ~ManualClock() override;

  qint64 nowMs() const override { return now_; }
  std::unique_ptr<UiTimer> createTimer() override;

  /// Moves time forward by `ms`, firing every timer that falls due on the way, at its own time.
  void advance(qint64 ms);
  int pendingTimers() const;

 private:
  friend class ManualTimer;
  struct Slot;
  qint64 now_ = 1000;
  std::vector<Slot*> timers_;
};

/// Runs what was queued "after the current frame" (posted events and queued calls).
inline void runFrame() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

/// Deletes what waits for the event loop to delete it.
inline void runDeferredDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// The one descendant of `root` (or `root` itself) with this object name; fails the test when none or
/// several.
template <class T = QWidget>
T* findByName(QWidget* root, const QString& name) {
  std::vector<T*> hits;
  if (root->objectName() == name) {
    if (auto* self = qobject_cast<T*>(root)) hits.push_back(self);
  }
  for (T* w : root->findChildren<T*>(name)) hits.push_back(w);
  EXPECT_EQ(hits.size(), 1u) << "controls named " << name.toStdString();
  return hits.size() == 1 ? hits.front() : nullptr;
}

/// The widget as painted, at pixel ratio 1; without DrawWindowBackground what it leaves unpainted stays
/// clear.
QImage render(QWidget* widget,
              QWidget::RenderFlags flags = QWidget::DrawWindowBackground | QWidget::DrawChildren);

/// The position of `w`'s rectangle inside `ancestor`.
QRect rectIn(const QWidget* w, const QWidget* ancestor);

inline bool reddish(QColor c) {
  return c.red() > 60 && c.red() > 2 * c.green() && c.red() > 2 * c.blue();
}

}  // namespace dravik::test
