/*
 * Writes start-up log lines timed from one shared clock. markStartup logs a step directly, while
 * markFirstPaint hangs a filter on the widget that calls markStartup at the first paint event and
 * then removes itself.
 */
#include "core/startup_trace.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QEvent>
#include <QSet>
#include <QWidget>

namespace dravik {
namespace {

QElapsedTimer& _sinceLoad() {
  static QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return timer;
}

// Started when the library is loaded, before anything of the client runs.
const bool kStarted = (_sinceLoad(), true);

class FirstPaint : public QObject {
 public:
  // The widget is the parent, so a filter whose widget never paints is destroyed with it.
  FirstPaint(QWidget* widget, QString step) : QObject(widget), step_(std::move(step)) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      markStartup(step_);
      watched->removeEventFilter(this);
      deleteLater();
    }
    // The event still reaches the widget, so the time logged is from just before it draws.
    return false;
  }

 private:
  QString step_;
};

}  // namespace

void markStartup(const QString& step) {
  (void)kStarted;
  static QSet<QString> marked;
  if (marked.contains(step)) return;
  marked.insert(step);
  qInfo().noquote() << "startup:" << step << "+" + QString::number(_sinceLoad().elapsed()) << "ms";
}

void markFirstPaint(QWidget* widget, const QString& step) {
  new FirstPaint(widget, step);
}

}  // namespace dravik
