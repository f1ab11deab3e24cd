#pragma once
// The war room's guide to its own controls: one collapsible box of tips,
// folded when it is built.

#include <QString>
#include <QWidget>

#include <vector>

#include "ui/era_card.h"

namespace dravik {

class IconView;

struct ForcesTip {
  const char* icon;
  QString title;
  QString text;
};
/// The tips of the current era in the order they are shown.
const std::vector<ForcesTip>& forcesTips();

class ForcesGuide : public EraCard {
  Q_OBJECT

 public:
  explicit ForcesGuide(QWidget* parent = nullptr);

  bool unfolded() const { return unfolded_; }
  void setUnfolded(bool unfolded);

 Q_SIGNALS:
  /// The player folded or unfolded it.
  void toggled(bool unfolded);

 private:
  bool unfolded_ = false;
  QWidget* body_ = nullptr;
  IconView* chevron_ = nullptr;
};

}  // namespace dravik
