#pragma once
// The filter chip of the reports and news sheets: a rounded label with an
// optional icon, filled amber with black text while selected.

#include <QAbstractButton>
#include <QString>

#include <functional>

#include "ui/icons.h"

namespace dravik {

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
