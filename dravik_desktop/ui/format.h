#pragma once
// The short Arabic texts of the game's numbers, amounts, dates and durations.
// Digits are always ASCII with "." as the point; money is in millions of the
// era's currency and always ends in its word. A non-finite input reads as 0.

#include <QString>

#include <chrono>

namespace dravik {

class Fmt {
 public:
  Fmt() = delete;

  /// 1500 → "1.5 مليار $"; `sign` puts "+" before a positive amount.
  static QString money(double millions, bool sign = false);
  /// The compact form without a space or the currency word: 2500 → "2.5مليار", -40 → "-40م".
  static QString moneyShort(double millions);
  /// 0.256 → "25.6%".
  static QString pct(double fraction, int digits = 1, bool sign = false);
  /// Rounded, with "," between groups of three: 1234567 → "1,234,567".
  static QString count(double n);
  /// A head count in thousands, millions or billions, without a sign.
  static QString people(double n);
  static QString points(double x);
  /// Days, months or years: 59 → "59 يوماً", 60 → "شهرين", 730 → "سنتين", 912 → "2.5 سنة".
  static QString days(double d);
  static QString date(std::chrono::year_month_day d);
  static QString fullDate(std::chrono::year_month_day d);
  static QString monthYear(std::chrono::year_month_day d);
  /// The real length of an online game day; empty for none.
  static QString dayLength(double minutes);
  /// A country's name as it reads after a preposition ("على", "مع"): a house named "بنو …" reads "بني …".
  static QString afterPreposition(const QString& name);

 private:
  /// The compact decimal of the magnitude forms (x ≥ 0): 12.34 → "12.3", 1.50 → "1.5".
  static QString _dec(double x);
};

/// A real-time span in its largest whole unit (and the next one): "2 يوماً و5 ساعة".
/// "1235": the nearest whole number without separators, halves away from zero; "0" for a non-finite value.
QString wholeText(double x);

QString remainingText(std::chrono::microseconds span);
/// Real minutes in whole minutes, or in seconds below one minute.
QString dayLengthText(double minutes);

}  // namespace dravik
