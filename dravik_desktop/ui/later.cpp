#include "ui/later.h"

#include <QObject>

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

}  // namespace

void runLater(QObject* owner, int ms, std::function<void()> step) {
  if (!owner) return;
  new LaterStep(owner, ms, std::move(step));
}

}  // namespace dravik
