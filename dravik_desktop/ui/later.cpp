#include "ui/later.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <utility>

#include "ui/ui_clock.h"

namespace dravik {
namespace {

/// Lives as the owner's child until its timer fires.
class LaterStep : public QObject {
 public:
  LaterStep(QObject* owner, int ms, std::function<void()> step)
      : QObject(owner), step_(std::move(step)), timer_(UiClock::current().createTimer()) {
    timer_->onTimeout = [this] {
      auto step = std::move(step_);
      deleteLater();
      if (step) step();
    };
    timer_->start(ms);
  }

 private:
  std::function<void()> step_;
  std::unique_ptr<UiTimer> timer_;
};

/// Lives as the widget's child until its first paint.
class FirstPaintStep : public QObject {
 public:
  FirstPaintStep(QWidget* widget, std::function<void()> step) : QObject(widget), step_(std::move(step)) {
    widget->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched == parent()) {
      watched->removeEventFilter(this);
      // Queued behind the paint, with the widget as its context: a widget gone by then takes it along.
      QTimer::singleShot(0, watched, std::move(step_));
      deleteLater();
    }
    return false;
  }

 private:
  std::function<void()> step_;
};

}  // namespace

void afterFirstPaint(QWidget* widget, std::function<void()> step) {
  if (!widget) return;
  new FirstPaintStep(widget, std::move(step));
}

void runLater(QObject* owner, int ms, std::function<void()> step) {
  if (!owner) return;
  new LaterStep(owner, ms, std::move(step));
}

}  // namespace dravik
