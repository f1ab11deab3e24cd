#pragma once
// A view whose own issue has not landed: its stable name, its place in the
// layout and a word on what it will be.

#include <QString>

class QWidget;

namespace dravik {

struct TutorialKey;

QWidget* placeholder(const QString& name, const QString& text, QWidget* parent,
                     const TutorialKey* target = nullptr);

}  // namespace dravik
