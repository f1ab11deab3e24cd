#pragma once

#include <QAbstractButton>

#include "ui/icons.h"

namespace dravik {

/// One label of a sheet's tab bar: icon and label, the chosen one in the
/// accent colour with a line under it, the others grey.
class UnderlinedTab : public QAbstractButton {
 public:
  UnderlinedTab(const char* icon, unsigned int accent, QWidget* parent);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
  /// Sets the label, laying the bar out again only when it changes.
  void setLabel(const QString& label);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Icon icon_;
  unsigned int accent_;
};

}  // namespace dravik
