#pragma once
// The bazaar's amount dialog: a slider and a field over the same amount, its value in money, and
// the confirm that waits for an amount above 0.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace dravik {

class GameController;

/// The text the dialog's field shows for an amount.
QString bazaarAmount(bool whole, double amount);

/// The dialog's working values: typed or slid, the amount stays within 0 … maximum.
class AmountDialogState {
 public:
  AmountDialogState(std::string key, double maximum, double unitPrice);

  bool whole() const { return whole_; }
  double maximum() const { return maximum_; }
  double current() const { return current_; }
  /// The amount read from what the player typed; the field keeps the text.
  void type(const QString& text);
  /// Sets the amount; the field's new text unless `typed`.
  std::optional<QString> put(double amount, bool typed = false);
  /// The slider's position in 0 … 1.
  double position() const;
  QString availableLine() const;
  QString fieldLabel() const;
  QString summary() const;
  bool confirmable() const { return current_ > 0; }

 private:
  std::string key_;
  bool whole_;
  double maximum_;
  double unitPrice_;
  double current_;
};

/// Opens the amount dialog; `done` gets the chosen amount, or none when the player backs out.
void askAmount(QWidget* context, GameController& controller, const std::string& key,
               const QString& confirmLabel, const QString& title, double maximum, double unitPrice,
               std::function<void(std::optional<double>)> done);

}  // namespace dravik
