/*
 * Turns numbers, money, dates and time spans into the Arabic text that panels show. Most figures
 * go through finiteOr0 first, then through _round, _fixed or _dec for their digits. _magnitude or
 * counted then joins the digits to a noun in the form the number calls for. The time functions
 * pass CountCase::after to counted, while _magnitude leaves the case at its default.
 */
#include "ui/format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/qt_text.h"
#include "engine/core/agreement.h"
#include "engine/core/texts.h"
#include "model/json_util.h"
#include "rules/era.h"
#include "ui/counted.h"

namespace dravik {
namespace {

using namespace std::chrono;

// The nearest whole number, halves away from zero, as plain digits.
QString _round(double x) {
  const double r = roundHalfAway(finiteOr0(x)) + 0.0;  // + 0.0 turns -0 into 0
  // Below 9e18 the value fits a 64-bit integer, whose limit is about 9.22e18; casting a larger one
  // would be undefined.
  if (std::fabs(r) < 9e18) return QString::number(static_cast<std::int64_t>(r));
  return QString::number(r, 'f', 0);
}

// Exactly `digits` decimals, rounded from the exact value.
QString _fixed(double x, int digits) {
  digits = std::clamp(digits, 0, 15);
  return QString::number(roundTo(finiteOr0(x), digits) + 0.0, 'f', digits);
}

QString _trimZeros(QString text) {
  // Without this test "100" would lose its own zeros and read "1".
  if (!text.contains(u'.')) return text;
  while (text.endsWith(u'0')) text.chop(1);
  if (text.endsWith(u'.')) text.chop(1);
  return text;
}

// A minus before a figure that rounds to nothing would read as a loss of nothing ("-0م").
bool _showsALoss(double x, const QString& body) {
  // Judged by the digits shown, not by the value: -0.004 million has the body "0م" and gets no
  // minus.
  return x < 0 && std::any_of(body.begin(), body.end(), [](QChar c) { return c.isDigit() && c != u'0'; });
}

const char* const kMonths[] = {"يناير", "فبراير", "مارس",   "أبريل",  "مايو",   "يونيو",
                               "يوليو", "أغسطس",  "سبتمبر", "أكتوبر", "نوفمبر", "ديسمبر"};
// Monday first, as ISO numbers the days.
const char* const kWeekdays[] = {"الاثنين", "الثلاثاء", "الأربعاء", "الخميس", "الجمعة", "السبت", "الأحد"};

// `digits` of `noun`: "3 آلاف", "2.5 ألف"; a head count says one and two with the noun alone ("ألفان"),
// an amount keeps its digits before the singular ("2 مليون $").
QString _magnitude(const QString& digits, const CountedNoun& noun, bool digitsAlways) {
  const QString single = QString::fromUtf8(noun.single.data(), static_cast<qsizetype>(noun.single.size()));
  if (digits.contains(u'.')) return digits + u' ' + single;
  const long long n = digits.toLongLong();
  // Keeping 0, 1 and 2 as digits also serves _showsALoss, which would find no digit in a noun
  // standing alone.
  if (digitsAlways && n <= 2) return digits + u' ' + single;
  return counted(n, noun);
}

QString _month(year_month_day d) {
  const unsigned m = static_cast<unsigned>(d.month());
  // A year_month_day can hold a month outside 1 to 12; it gives an empty name instead of a read
  // past the table.
  return m >= 1 && m <= 12 ? QString::fromUtf8(kMonths[m - 1]) : QString();
}

}  // namespace

// Keeps about three figures: 123.4 gives "123", 12.34 gives "12.3", 12.04 gives "12" and 1.5 gives
// "1.5".
QString Fmt::_dec(double x) {
  x = finiteOr0(x);
  if (x >= 100) return _round(x);
  if (x >= 10) {
    QString text = _fixed(x, 1);
    if (text.endsWith(QStringLiteral(".0"))) text.chop(2);
    return text;
  }
  return _trimZeros(_fixed(x, 2));
}

// The engine's own rule, which its news titles follow too.
QString Fmt::afterPreposition(const QString& name) {
  // The dravik:: prefix reaches the free function; without it the name would find this member.
  return qtext(dravik::afterPreposition(name.toStdString()));
}

// Takes millions and picks the unit by size: 2500 reads as 2.5 billion, 0.25 as 250 thousand. The
// body is made from the absolute value, and the sign is put before it afterwards.
QString Fmt::money(double millions, bool sign) {
  millions = finiteOr0(millions);
  const double a = std::fabs(millions);
  QString body;
  if (a >= 1'000'000)
    body = _magnitude(_dec(a / 1'000'000), nouns::trillion, true);
  else if (a >= 1'000)
    body = _magnitude(_dec(a / 1'000), nouns::billion, true);
  else if (a >= 1)
    body = _magnitude(_dec(a), nouns::million, true);
  else
    body = _magnitude(_round(a * 1000), nouns::thousand, true);
  const QString prefix = _showsALoss(millions, body)
                             ? QStringLiteral("-")
                             : (sign && millions > 0 ? QStringLiteral("+") : QString());
  return prefix + body + u' ' + qtext(currencyWord());
}

// Has no step for thousands, so 0.25 stays "0.25م", and it adds no currency word.
QString Fmt::moneyShort(double millions) {
  millions = finiteOr0(millions);
  const double a = std::fabs(millions);
  QString body;
  if (a >= 1'000'000)
    body = _dec(a / 1'000'000) + QStringLiteral("ت");
  else if (a >= 1'000)
    body = _magnitude(_dec(a / 1'000), nouns::billion, true);
  else
    body = _dec(a) + QStringLiteral("م");
  return _showsALoss(millions, body) ? u'-' + body : body;
}

QString Fmt::pct(double fraction, int digits, bool sign) {
  const double x = finiteOr0(fraction) * 100;
  // Only the plus is added here; a minus comes with the digits from _fixed. 0.125 with one digit
  // reads "12.5%".
  return (sign && x > 0 ? QStringLiteral("+") : QString()) + _fixed(x, digits) + u'%';
}

QString Fmt::count(double n) {
  const QString digits = _round(std::fabs(roundHalfAway(finiteOr0(n))));
  QString grouped;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: "1234567" gets one before the
    // 2 and one before the 5.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += u',';
    grouped += digits[i];
  }
  // The sign is taken from the rounded number, so -0.4 reads "0" and not "-0".
  return roundHalfAway(finiteOr0(n)) < 0 ? u'-' + grouped : grouped;
}

QString Fmt::people(double n) {
  // The sign is dropped: -2000 reads the same as 2000.
  const double a = std::fabs(finiteOr0(n));
  if (a >= 1e9) return _magnitude(_dec(a / 1e9), nouns::billion, false);
  if (a >= 1e6) return _magnitude(_dec(a / 1e6), nouns::million, false);
  if (a >= 1e3) return _magnitude(_dec(a / 1e3), nouns::thousand, false);
  return _round(a);
}

QString Fmt::points(double x) {
  return _round(x);
}

// Rounds to whole days first, then picks the unit: 59 stays days, 60 reads as 2 months, 364 as 12
// months, 400 as 1.1 years and 730 as 2 years.
QString Fmt::days(double d) {
  const double n = roundHalfAway(finiteOr0(d));
  if (n >= 365) {
    // Whole years are counted as the days and months are ("سنتين", "5 سنوات"); a fraction keeps the
    // singular after its decimal ("2.5 سنة").
    const QString years = _fixed(n / 365, 1);
    if (years.endsWith(QStringLiteral(".0")))
      return counted(years.chopped(2).toLongLong(), nouns::year, CountCase::after);
    return years + QStringLiteral(" سنة");
  }
  if (n < 60) return counted(static_cast<long long>(n), nouns::day, CountCase::after);
  return counted(std::llround(n / 30), nouns::month, CountCase::after);
}

QString Fmt::date(year_month_day d) {
  return QString::number(static_cast<unsigned>(d.day())) + u' ' + _month(d) + u' ' +
         QString::number(static_cast<int>(d.year()));
}

QString Fmt::fullDate(year_month_day d) {
  // A date that does not exist has no weekday to look up, so it is written without one.
  if (!d.ok()) return date(d);
  const unsigned iso = weekday(sys_days(d)).iso_encoding();  // 1 = Monday … 7 = Sunday
  return QString::fromUtf8(kWeekdays[iso - 1]) + u' ' + date(d);
}

QString Fmt::monthYear(year_month_day d) {
  return _month(d) + u' ' + QString::number(static_cast<int>(d.year()));
}

QString Fmt::dayLength(double minutes) {
  const double m = finiteOr0(minutes);
  // A length of zero or less gives an empty text, where dayLengthText would write a count.
  if (m <= 0) return {};
  if (m < 1) return counted(std::llround(m * 60), nouns::second, CountCase::after);
  if (m == 1) return QStringLiteral("دقيقة");
  if (m == 2) return QStringLiteral("دقيقتين");
  // Whole minutes are counted and others keep one decimal: 1.5 reads "1.5 دقيقة".
  if (m == std::floor(m)) return counted(std::llround(m), nouns::minute, CountCase::after);
  return _fixed(m, 1) + QStringLiteral(" دقيقة");
}

QString wholeText(double x) {
  return QString::fromStdString(wholeNumber(x));
}

QString remainingText(microseconds span) {
  // A span already over reads as nothing left rather than a negative count.
  const std::int64_t us = std::max<std::int64_t>(0, span.count());
  // Each of these is the whole span in that unit, cut down and not rounded, hence the remainders
  // taken below. At most two units are written: 1 day, 1 hour and 5 minutes loses the minutes.
  const std::int64_t days = us / 86'400'000'000;
  const std::int64_t hours = us / 3'600'000'000;
  const std::int64_t minutes = us / 60'000'000;
  const std::int64_t seconds = us / 1'000'000;
  if (days >= 1) {
    QString text = counted(days, nouns::day, CountCase::after);
    if (hours % 24 >= 1) text += QStringLiteral(" و") + counted(hours % 24, nouns::hour, CountCase::after);
    return text;
  }
  if (hours >= 1) {
    QString text = counted(hours, nouns::hour, CountCase::after);
    if (minutes % 60 >= 1)
      text += QStringLiteral(" و") + counted(minutes % 60, nouns::minute, CountCase::after);
    return text;
  }
  if (minutes >= 1) return counted(minutes, nouns::minute, CountCase::after);
  return counted(seconds, nouns::second, CountCase::after);
}

QString dayLengthText(double minutes) {
  const double m = finiteOr0(minutes);
  // Whole units only: 1.5 minutes reads as 2, and 0.5 as 30 seconds.
  if (m >= 1) return counted(std::llround(m), nouns::minute, CountCase::after);
  return counted(std::llround(m * 60), nouns::second, CountCase::after);
}

}  // namespace dravik
