#include "ui/number_input.h"

namespace dravik {
namespace {

/// 0–9 of any of the three digit sets, else -1.
int digitOf(QChar ch) {
  const char16_t u = ch.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'\u0660' && u <= u'\u0669') return u - u'\u0660';
  if (u >= u'\u06F0' && u <= u'\u06F9') return u - u'\u06F0';
  return -1;
}

bool dropped(QChar ch) {
  const char16_t u = ch.unicode();
  return ch.isSpace() || u == u'\u200E' || u == u'\u200F' || u == u'\u061C';
}

}  // namespace

std::optional<double> readNumber(const QString& text, NumberReading reading) {
  QString s;
  for (QChar ch : text)
    if (!dropped(ch)) s += ch;
  if (reading.percentAllowed && s.endsWith(QLatin1Char('%'))) s.chop(1);

  // Rewritten as plain ASCII so the conversion itself is exact.
  QString ascii;
  bool point = false;
  bool lastWasDigit = false;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar ch = s[i];
    if (const int d = digitOf(ch); d >= 0) {
      ascii += QChar(u'0' + d);
      lastWasDigit = true;
      continue;
    }
    // Every mark stands between digits.
    if (!lastWasDigit || i + 1 >= s.size() || digitOf(s[i + 1]) < 0) return std::nullopt;
    lastWasDigit = false;
    bool group = ch == u'\u066C';
    if (ch == QLatin1Char(',') && !reading.commaIsPoint) {
      qsizetype run = 0;
      while (i + 1 + run < s.size() && digitOf(s[i + 1 + run]) >= 0) ++run;
      group = run == 3;
    } else if (!group && ch != QLatin1Char('.') && ch != u'\u066B' && ch != QLatin1Char(',')) {
      return std::nullopt;
    }
    if (group) {
      if (point) return std::nullopt;  // no groups among the decimals
      continue;
    }
    if (point || reading.whole) return std::nullopt;
    point = true;
    ascii += QLatin1Char('.');
  }
  if (ascii.isEmpty()) return std::nullopt;
  bool ok = false;
  const double value = ascii.toDouble(&ok);
  if (!ok) return std::nullopt;
  return value;
}

}  // namespace dravik
