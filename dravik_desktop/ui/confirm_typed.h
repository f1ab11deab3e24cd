#pragma once
// A confirmation that the player must type: the points to read, the word
// "موافق" in a field, and an accept button that waits for exactly that word.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace dravik {

class DialogRoute;

inline constexpr const char* kConfirmWord = "موافق";

/// `done` gets true only when the word was typed and the accept button pressed, false on "إلغاء";
/// a tap outside or Escape never closes it. nullptr (and no call) without an overlay.
DialogRoute* confirmTyped(QWidget* context, const QStringList& points, const QString& title,
                          std::function<void(bool)> done,
                          const QString& accept = QStringLiteral("أوافق وأتابع"));

}  // namespace dravik
