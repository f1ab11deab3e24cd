#pragma once
// Every scrollable view of the client scrolls by dragging, with the mouse as
// with touch or a stylus (Qt turns those into mouse events), so lists, sheets
// and pages can be dragged like on a touch screen.

#include <QObject>
#include <QPoint>
#include <QPointer>

class QAbstractScrollArea;

namespace dravik {

class DesktopScrollBehavior : public QObject {
  Q_OBJECT

 public:
  /// Watches the application: each scroll area gets drag scrolling when it is polished.
  static void install();
  /// Gives one scroll area drag scrolling.
  static void apply(QAbstractScrollArea* area);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit DesktopScrollBehavior(QObject* parent) : QObject(parent) {}

  // Watched as a plain object: while a scroll area is destroyed it is only a QWidget.
  QPointer<QObject> watched_;
  QAbstractScrollArea* area_ = nullptr;
  QPoint pressPos_;
  QPoint startValues_;
  bool dragging_ = false;
};

}  // namespace dravik
