#pragma once
// The parts the reports and news sheets share: the filter chip, a rounded
// label with an optional icon filled amber with black text while selected,
// and the list that keeps the sheet at its full height.

#include <QAbstractButton>
#include <QScrollArea>
#include <QString>

#include <functional>

#include "ui/icons.h"

namespace dravik {

/// The list of a feed sheet. It asks for more height than any window has, so the sheet opens at its
/// cap and keeps its height when a tab or a filter changes the list's length.
class FeedScroll : public QScrollArea {
  Q_OBJECT

 public:
  static constexpr int kTall = 100000;

  using QScrollArea::QScrollArea;
  QSize sizeHint() const override { return {QScrollArea::sizeHint().width(), kTall}; }
};

class FeedChip : public QAbstractButton {
  Q_OBJECT

 public:
  FeedChip(const QString& label, Icon icon, bool selected, std::function<void()> press,
           QWidget* parent = nullptr);

  bool selected() const { return selected_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Icon icon_;
  bool selected_;
};

}  // namespace dravik
