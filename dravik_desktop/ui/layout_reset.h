#pragma once
// Emptying a view's layout before it is filled again. A removed widget may
// hold the control being pressed, so it leaves the tree at once (nothing
// finds it any more) and is deleted once the press is over.

class QLayout;
class QWidget;

namespace dravik {

/// Takes every item out of `layout`, nested layouts included; `keep` stays alive and parented.
void clearLayout(QLayout* layout, QWidget* keep = nullptr);

}  // namespace dravik
