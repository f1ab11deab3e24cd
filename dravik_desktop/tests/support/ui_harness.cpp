#include "support/ui_harness.h"

#include <algorithm>
#include <limits>

#include "app/kelvora_app.h"
#include "ui/page_stack.h"

namespace dravik::test {

QWidget* showBlankPage(KelvoraApp& app, QSize size) {
  app.resize(size);
  auto* page = new QWidget;
  app.pages().push(page);
  app.show();
  return page;
}

void closePages(KelvoraApp& app) {
  while (app.pages().pop()) {
  }
  runDeferredDeletes();
  runFrame();
}

struct ManualClock::Slot {
  qint64 due = -1;  // -1: not running
  std::function<void()>* onTimeout = nullptr;
  // None once the clock has gone: a network call of a finished test may still hold its timer.
  ManualClock* clock = nullptr;
};

class ManualTimer final : public UiTimer {
 public:
  explicit ManualTimer(ManualClock& clock) {
    slot_.onTimeout = &onTimeout;
    slot_.clock = &clock;
    clock.timers_.push_back(&slot_);
  }
  ~ManualTimer() override {
    if (slot_.clock) std::erase(slot_.clock->timers_, &slot_);
  }
  void start(int ms) override {
    if (slot_.clock) slot_.due = slot_.clock->now_ + std::max(0, ms);
  }
  void stop() override { slot_.due = -1; }
  bool isActive() const override { return slot_.due >= 0; }

 private:
  ManualClock::Slot slot_;
};

ManualClock::ManualClock() {
  UiClock::install(this);
}

ManualClock::~ManualClock() {
  for (Slot* s : timers_) s->clock = nullptr;
  UiClock::install(nullptr);
}

std::unique_ptr<UiTimer> ManualClock::createTimer() {
  return std::make_unique<ManualTimer>(*this);
}

int ManualClock::pendingTimers() const {
  return static_cast<int>(
      std::count_if(timers_.begin(), timers_.end(), [](const Slot* s) { return s->due >= 0; }));
}

void ManualClock::advance(qint64 ms) {
  const qint64 target = now_ + ms;
  for (;;) {
    Slot* next = nullptr;
    for (Slot* s : timers_) {
      if (s->due >= 0 && s->due <= target && (!next || s->due < next->due)) next = s;
    }
    if (!next) break;
    now_ = std::max(now_, next->due);
    next->due = -1;
    // The callback may delete timers (and this slot); copy it first.
    std::function<void()> fire = *next->onTimeout;
    if (fire) fire();
  }
  now_ = target;
}

QImage render(QWidget* widget, QWidget::RenderFlags flags) {
  widget->ensurePolished();
  QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(1.0);
  image.fill(Qt::transparent);
  widget->render(&image, QPoint(), QRegion(), flags);
  return image;
}

QRect rectIn(const QWidget* w, const QWidget* ancestor) {
  return QRect(w->mapTo(ancestor, QPoint(0, 0)), w->size());
}

}  // namespace dravik::test
