#pragma once
// The finance sheet's two requests as their dialogs hold them: a loan asked of a country, with its
// terms, and money sent to one, with its reason.

#include <QString>
#include <QStringList>

#include <optional>

#include "features/economy/finance_sheet.h"

#include "engine/commands/game_command.h"

namespace dravik {

class GameController;

/// A loan request as the dialog holds it.
struct LoanAsk {
  int lender = -1;
  QString name;
  double limit = 0;
  double amount = 0;
  int months = 12;
  double rate = 0.08;
  bool human = false;  // the lender decides later

  /// The refusal toast when the limit is below the least loan, else the request at its start values.
  static std::optional<LoanAsk> start(const GameController& controller, int lender, QString* refusal);

  double sliderMax() const;
  double monthly() const { return monthlyInstalment(amount, rate, months); }
  QString title() const;
  QString amountLine() const;
  QString rateLine() const;
  QString instalmentLine() const;
  QString note() const;
  QStringList confirmLines() const;
  GameCommand command() const;
};

/// A transfer as the dialog holds it.
struct TransferAsk {
  int recipient = -1;
  QString name;
  double treasury = 0;
  double remaining = 0;
  double available = 0;
  bool online = false;

  static std::optional<TransferAsk> start(const GameController& controller, int recipient, QString* refusal);

  QString title() const;
  QString startAmount() const;
  QString header() const;
  /// The field read as a whole number, 0 when it is not one.
  static double amountOf(const QString& field);
  bool sendable(const QString& amount, const QString& reason) const;
  QString success(double amount) const;
};

}  // namespace dravik
