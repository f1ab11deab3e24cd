#pragma once
// The layer above every page of a window: sheets and toasts are its entries,
// child widgets of the host kept above the pages in the order they came.

#include <QObject>
#include <QPointer>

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

 private:
  QWidget* host_;
};

}  // namespace dravik
