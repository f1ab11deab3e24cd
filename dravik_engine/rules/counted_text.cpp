/*
 * Writes rounded numbers and counts with the Arabic noun form they call for: countedForm picks the
 * form, countedText joins it to the digits, and amountText rounds first.
 */
#include "rules/counted_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "model/json_util.h"

namespace dravik {

std::string wholeNumber(double x) {
  const double whole = roundHalfAway(x);  // a non-finite amount reads 0
  // 9e18 lies just under the int64 limit of about 9.22e18; casting a double beyond that limit is
  // undefined.
  if (std::fabs(whole) < 9e18) return std::to_string(static_cast<std::int64_t>(whole));
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", whole);
  return text;
}

CountedForm countedForm(long long n, const CountedNoun& noun, CountCase where) {
  // Negating as unsigned keeps the lowest long long defined.
  const unsigned long long size = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : n;
  if (size == 1) return {false, noun.one};
  if (size == 2) return {false, where == CountCase::after ? noun.twoAfter : noun.two};
  const unsigned long long rest = size % 100;
  if (rest >= 3 && rest <= 10) return {true, noun.few};
  // 103 has already taken the plural; 100 and 202 stop here, while 0 and 111 go on to `many`.
  if (size >= 100 && rest <= 2) return {true, noun.single};
  return {true, noun.many};
}

std::string countedText(long long n, const CountedNoun& noun, CountCase where) {
  const CountedForm form = countedForm(n, noun, where);
  if (!form.digits) return std::string(form.noun);
  return std::to_string(n) + " " + std::string(form.noun);
}

std::string amountText(double amount, const CountedNoun& magnitude) {
  const double whole = roundHalfAway(amount);
  // 2.4 rounds to 2 and keeps its digit here; 2.6 becomes 3 and takes the plural below.
  if (!(std::fabs(whole) < 9e18) || std::fabs(whole) <= 2)
    return wholeNumber(whole) + " " + std::string(magnitude.single);
  return countedText(static_cast<long long>(whole), magnitude);
}

}  // namespace dravik
