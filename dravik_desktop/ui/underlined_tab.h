#pragma once

#include <QAbstractButton>
#include <QString>

#include <functional>
#include <vector>

#include "ui/icons.h"

class QBoxLayout;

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

/// One tab of a bar: its icon, object name and label.
struct TabSpec {
  const char* icon;
  QString name;
  QString label;
};

/// Adds a tab per spec to `row` (a layout of `bar`), in `accent`, each playing the tap sound and then
/// calling `onTap` with its index; the buttons in order.
std::vector<UnderlinedTab*> addUnderlinedTabs(QWidget* bar, QBoxLayout* row, const std::vector<TabSpec>& tabs,
                                              unsigned int accent, const std::function<void(int)>& onTap);

}  // namespace dravik
