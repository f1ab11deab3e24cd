#pragma once
// The controls of the game screen that the first-run walkthrough rings. Each
// view attaches the key to the control it draws; the overlay finds it there.

#include <QString>

class QWidget;

namespace dravik {

struct TutorialKey {
  QString label;
};

class TutorialTargets {
 public:
  static const TutorialKey& stats();
  static const TutorialKey& speed();
  static const TutorialKey& advisor();
  static const TutorialKey& finder();
  static const TutorialKey& nation();
  static const TutorialKey& quick();
  static const TutorialKey& map();
  static const TutorialKey& economy();
  static const TutorialKey& military();
  static const TutorialKey& diplomacy();
  static const TutorialKey& more();

  static void attach(QWidget* control, const TutorialKey& key);
  /// The shown control under `root` that carries `key`; nullptr when none does.
  static QWidget* find(QWidget* root, const TutorialKey& key);
};

}  // namespace dravik
