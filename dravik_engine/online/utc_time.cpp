/*
 * Writes microsecond UTC times as ISO 8601 text and parses such text back, answering malformed
 * input with an empty optional. Writing splits the count into a day number and a time of day;
 * parsing walks a cursor over the text, checks ranges and joins the parts again. Both convert
 * dates by arithmetic on 400-year eras whose years start on 1 March, which puts the leap day last
 * in its year.
 */
#include "online/utc_time.h"

#include <cstdint>
#include <cstdlib>

namespace dravik {

namespace {

constexpr std::int64_t kMicrosPerDay = 86'400'000'000;
// Far enough inside the 64-bit microsecond range that a day's time and an
// offset added to it cannot overflow (about the year 290,000).
constexpr std::int64_t kUtcMaxDays = 106'000'000;

// Days since 1970-01-01 of a proleptic Gregorian date, and back: the era
// arithmetic works for any year, where std::chrono::year stops at 32767.
std::int64_t utcDaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // January and February belong to the year that began the March before: 2000-02-29 counts in
  // 1999, while 2000-03-01 opens 2000.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first: -1 gives era -1 and yoe
  // 399, not a negative yoe.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01: 2000-03-01
  // gives 5 * 146097 - 719468 = 11017.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct UtcCivil {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

UtcCivil utcCivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365; the last term keeps the era's final day,
  // 146096, in year 399 instead of 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

bool utcLeap(std::int64_t y) {
  return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

unsigned utcMonthDays(std::int64_t y, unsigned m) {
  constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && utcLeap(y) ? 29 : kDays[m - 1];
}

// Pads with zeros and drops digits above width; value must not be negative, and width is at most
// 8, the size of buf.
void utcPutDigits(std::string& out, std::int64_t value, int width) {
  char buf[8];
  for (int i = width - 1; i >= 0; --i) {
    buf[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(buf, static_cast<std::size_t>(width));
}

// A cursor over the text being parsed; every read fails softly.
struct UtcReader {
  std::string_view s;
  std::size_t i = 0;

  bool done() const { return i == s.size(); }
  bool peekIs(char c) const { return i < s.size() && s[i] == c; }
  bool take(char c) {
    if (!peekIs(c)) return false;
    ++i;
    return true;
  }
  bool isDigit() const { return i < s.size() && s[i] >= '0' && s[i] <= '9'; }
  // Exactly n digits.
  bool digits(int n, std::int64_t& out) {
    out = 0;
    for (int k = 0; k < n; ++k) {
      if (!isDigit()) return false;
      out = out * 10 + (s[i++] - '0');
    }
    return true;
  }
};

}  // namespace

std::string writeUtcTime(UtcTime t) {
  const std::int64_t us = t.time_since_epoch().count();
  std::int64_t days = us / kMicrosPerDay;
  std::int64_t inDay = us % kMicrosPerDay;
  // Times before 1970 leave a negative remainder, so a day is borrowed: -1 becomes day -1 with
  // 86399999999, the last microsecond of 1969-12-31.
  if (inDay < 0) {
    inDay += kMicrosPerDay;
    --days;
  }
  const UtcCivil date = utcCivilFromDays(days);
  std::string out;
  out.reserve(32);
  if (date.year >= 0 && date.year <= 9999) {
    utcPutDigits(out, date.year, 4);
  } else {
    out.push_back(date.year < 0 ? '-' : '+');
    utcPutDigits(out, std::llabs(date.year), 6);
  }
  out.push_back('-');
  utcPutDigits(out, date.month, 2);
  out.push_back('-');
  utcPutDigits(out, date.day, 2);
  out.push_back('T');
  const std::int64_t secs = inDay / 1'000'000;
  utcPutDigits(out, secs / 3600, 2);
  out.push_back(':');
  utcPutDigits(out, secs / 60 % 60, 2);
  out.push_back(':');
  utcPutDigits(out, secs % 60, 2);
  out.push_back('.');
  const std::int64_t fraction = inDay % 1'000'000;
  // Three digits when they lose nothing, else six: 120000 gives .120, 120001 gives .120001.
  if (fraction % 1000 == 0)
    utcPutDigits(out, fraction / 1000, 3);
  else
    utcPutDigits(out, fraction, 6);
  out.push_back('Z');
  return out;
}

std::optional<UtcTime> parseUtcTime(std::string_view text) {
  UtcReader r{text};
  std::int64_t year = 0;
  if (r.peekIs('+') || r.peekIs('-')) {
    const bool negative = r.peekIs('-');
    ++r.i;
    if (!r.digits(6, year)) return std::nullopt;
    if (negative) year = -year;
  } else if (!r.digits(4, year)) {
    return std::nullopt;
  }
  std::int64_t month = 0, day = 0;
  if (!r.take('-') || !r.digits(2, month) || !r.take('-') || !r.digits(2, day)) return std::nullopt;
  if (month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > utcMonthDays(year, static_cast<unsigned>(month))) return std::nullopt;

  std::int64_t hour = 0, minute = 0, second = 0, micros = 0, offsetMinutes = 0;
  // A date alone means midnight UTC, and a time without a zone is read as UTC, since offsetMinutes
  // stays 0.
  if (!r.done()) {
    if (!r.take('T') && !r.take('t') && !r.take(' ')) return std::nullopt;
    if (!r.digits(2, hour) || !r.take(':') || !r.digits(2, minute)) return std::nullopt;
    if (r.take(':')) {
      if (!r.digits(2, second)) return std::nullopt;
      if (r.take('.') || r.take(',')) {
        int count = 0;
        std::int64_t scale = 100'000;
        while (r.isDigit()) {
          if (++count > 9) return std::nullopt;
          const std::int64_t digit = r.s[r.i++] - '0';
          micros += digit * scale;
          // Reaches 0 after six digits, so the seventh to ninth are accepted but cut off: .1234567
          // gives 123456.
          scale /= 10;
        }
        if (count == 0) return std::nullopt;
      }
    }
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    if (r.take('Z') || r.take('z')) {
      // UTC
    } else if (r.peekIs('+') || r.peekIs('-')) {
      const int sign = r.peekIs('-') ? -1 : 1;
      ++r.i;
      std::int64_t oh = 0, om = 0;
      if (!r.digits(2, oh)) return std::nullopt;
      if (r.take(':')) {
        if (!r.digits(2, om)) return std::nullopt;
      } else if (r.isDigit() && !r.digits(2, om)) {
        return std::nullopt;
      }
      if (oh > 23 || om > 59) return std::nullopt;
      offsetMinutes = sign * (oh * 60 + om);
    }
  }
  if (!r.done()) return std::nullopt;

  const std::int64_t days = utcDaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  if (days > kUtcMaxDays || days < -kUtcMaxDays) return std::nullopt;
  // The offset is subtracted to reach UTC, and crossing midnight needs no special case:
  // 01:00+02:00 gives -60 minutes, which is 23:00 the day before.
  const std::int64_t us =
      days * kMicrosPerDay + ((hour * 60 + minute - offsetMinutes) * 60 + second) * 1'000'000 + micros;
  return UtcTime(std::chrono::microseconds(us));
}

}  // namespace dravik
