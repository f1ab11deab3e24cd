#pragma once
// The owner's console's dialogs for a country's leader: the forum mute and the money gift.

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "features/online/owner_console_views.h"
#include "ui/dialog_route.h"

class QComboBox;
class QLineEdit;

namespace dravik {

/// The mute dialog: a duration (24 h at first) and an optional reason.
class MuteDialog : public DialogRoute {
  Q_OBJECT

 public:
  struct Answer {
    int hours;
    QString reason;  // trimmed
  };
  /// Opens it over `context`; `done` gets the answer of "امنع", none otherwise.
  static void open(QWidget* context, const QString& label, std::function<void(std::optional<Answer>)> done);

  int hours() const { return hours_; }

 private:
  MuteDialog(const QString& label, std::function<void(std::optional<Answer>)> done,
             std::shared_ptr<std::optional<Answer>> answer = std::make_shared<std::optional<Answer>>());
  void choose_(int hours);

  int hours_ = kMuteFirstHours;
  std::vector<QWidget*> chips_;
  QLineEdit* reason_ = nullptr;
  std::shared_ptr<std::optional<Answer>> answer_;
};

/// The money dialog: an amount ("1" at first) and a unit (trillions at first).
class MoneyDialog : public DialogRoute {
  Q_OBJECT

 public:
  /// Opens it over `context`; `done` gets the gift in millions, none when it was closed without one.
  static void open(QWidget* context, const QString& label, std::function<void(std::optional<double>)> done);

 private:
  MoneyDialog(const QString& label, std::function<void(std::optional<double>)> done,
              std::shared_ptr<std::optional<double>> answer = std::make_shared<std::optional<double>>());

  QLineEdit* amount_ = nullptr;
  QComboBox* unit_ = nullptr;
  std::shared_ptr<std::optional<double>> answer_;
};

}  // namespace dravik
