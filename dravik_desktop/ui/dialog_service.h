#pragma once
// The questions a panel puts to the player in a dialog: a yes or no, a typed
// confirmation, a count, one choice among a few. Each answer arrives by
// callback, never by a nested loop; tests put a scripted service in place.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

#include "ui/icons.h"

class QWidget;

namespace dravik {

struct ConfirmAsk {
  QString title;
  QString text;
  QString accept = QStringLiteral("تأكيد");
  QString cancel = QStringLiteral("إلغاء");
  bool acceptEnabled = true;  // false: the accept button shows but cannot be pressed
  QColor acceptColor;         // invalid: the accept button's own colour
  Icon icon;                  // null: none; else drawn beside the title
  QColor iconColor;
  QColor fill;  // invalid: the theme's dialog colour
};

class DialogService {
 public:
  virtual ~DialogService() = default;

  /// The service installed, else the one that opens dialogs on the caller's window.
  static DialogService& current();
  /// Puts `service` in place of the window one; nullptr goes back to it.
  static void install(DialogService* service);

  // Every answer comes exactly once. A caller without a window gets the refusal at once
  // (false or none), as if the player had cancelled.

  /// true for the accept button; the cancel button, a tap outside or Escape give false.
  virtual void confirm(QWidget* context, const ConfirmAsk& ask, std::function<void(bool)> done);
  /// The typed confirmation of `dravik::confirmTyped`.
  virtual void confirmTyped(QWidget* context, const QStringList& points, const QString& title,
                            std::function<void(bool)> done,
                            const QString& accept = QStringLiteral("أوافق وأتابع"));
  /// The count dialog of `dravik::askCount`: a count from 0 to `maximum`, or none.
  virtual void askCount(QWidget* context, const QString& title, qint64 current, qint64 maximum,
                        std::function<void(std::optional<qint64>)> done);
  /// One of `options` by its position, or none when dismissed; `text`, when given, explains
  /// them under the title.
  virtual void choose(QWidget* context, const QString& title, const QStringList& options,
                      std::function<void(std::optional<int>)> done, const QString& text = {});
};

}  // namespace dravik
