#pragma once
// The layer above every page of a window: sheets and toasts are its entries,
// child widgets of the host kept above the pages in the order they came.

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

namespace dravik {

class Overlay : public QObject {
  Q_OBJECT

 public:
  explicit Overlay(QWidget* host);

  /// The overlay of the nearest ancestor (or `context` itself) that has one, else the first one inside
  /// `context`'s window; nullptr when none does.
  static Overlay* of(QWidget* context);

  QWidget* host() const { return host_; }
  /// Shows `entry` above everything on the host; the host owns it from now on.
  void insert(QWidget* entry);
  bool contains(const QWidget* entry) const;

  /// Keeps the bar at the foot of the host (the game's dock) clear of sheets while it is shown:
  /// they end above it, so its controls still answer under a sheet left open.
  void keepClear(QWidget* foot);
  /// Keeps the bar at the head of the host (the game's top bar) clear of sheets as well: a tall sheet
  /// ends below it, so its menu button is never under one.
  void keepClearAbove(QWidget* head);
  /// Where sheets go: the host between the bars kept clear, the whole host without them.
  QRect sheetArea() const;
  /// Closes every sheet open on the host, so the panel a bar opens next replaces them rather than
  /// standing on them. Dialogs stay: a card that must be answered is answered.
  void closeSheets();

 Q_SIGNALS:
  void sheetAreaChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* host_;
  void watch_(QPointer<QWidget>& slot, QWidget* bar);

  QPointer<QWidget> head_;
  QPointer<QWidget> foot_;
};

}  // namespace dravik
