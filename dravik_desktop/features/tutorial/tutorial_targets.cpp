/*
 * Links walkthrough steps to live widgets through a dynamic Qt property: attach writes a key's
 * label on a control, and find later searches a widget tree for it. Neither side stores a pointer
 * to the other, so a view may rebuild its controls as long as it attaches the key again.
 */
#include "features/tutorial/tutorial_targets.h"

#include <QWidget>

namespace dravik {
namespace {

constexpr const char* kProperty = "tutorialTarget";

}  // namespace

// Each use defines an accessor that returns the same static object on every call, so callers may
// keep its address.
#define DRAVIK_TUTORIAL_KEY(name, text)                 \
  const TutorialKey& TutorialTargets::name() {          \
    static const TutorialKey key{QStringLiteral(text)}; \
    return key;                                         \
  }
DRAVIK_TUTORIAL_KEY(stats, "tut-stats")
DRAVIK_TUTORIAL_KEY(speed, "tut-speed")
DRAVIK_TUTORIAL_KEY(advisor, "tut-advisor")
DRAVIK_TUTORIAL_KEY(finder, "tut-finder")
DRAVIK_TUTORIAL_KEY(nation, "tut-nation")
DRAVIK_TUTORIAL_KEY(quick, "tut-quick")
DRAVIK_TUTORIAL_KEY(map, "tut-map")
DRAVIK_TUTORIAL_KEY(economy, "tut-economy")
DRAVIK_TUTORIAL_KEY(military, "tut-military")
DRAVIK_TUTORIAL_KEY(diplomacy, "tut-diplomacy")
DRAVIK_TUTORIAL_KEY(more, "tut-more")
#undef DRAVIK_TUTORIAL_KEY

void TutorialTargets::attach(QWidget* control, const TutorialKey& key) {
  control->setProperty(kProperty, key.label);
}

QWidget* TutorialTargets::find(QWidget* root, const TutorialKey& key) {
  if (!root) return nullptr;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    // A hidden control with the right label is passed over and the search goes on; the first
    // visible match wins.
    if (w->property(kProperty).toString() == key.label && w->isVisible()) return w;
  }
  return nullptr;
}

}  // namespace dravik
