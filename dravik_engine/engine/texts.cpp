/*
 * Turns numbers and names into pieces of Arabic sentences, where verbs follow the gender of a name
 * and nouns change form with their count. Amounts pass through roundHalfAway before they are
 * printed whole. amountText then chooses between a plain number with a fixed noun and the full
 * counting rules of countedText.
 */
#include "engine/texts.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/agreement.h"
#include "model/json_util.h"

namespace dravik {

std::string joinTexts(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

std::string wholeNumber(double x) {
  const double whole = roundHalfAway(x);  // a non-finite amount reads 0
  // The cast is only defined inside the 64-bit range, so larger values are printed from the double
  // itself.
  if (std::fabs(whole) < 9e18) return std::to_string(static_cast<std::int64_t>(whole));
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", whole);
  return text;
}

std::string oneDecimal(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", x);
  return text;
}

std::string agreeingVerb(std::string_view name, std::string_view masculine, std::string_view feminine) {
  for (std::string_view head : {"الجيش", "جيش", "الفيلق", "فيلق", "اللواء", "لواء", "الأسطول", "أسطول", "موقع"})
    if (name.starts_with(head)) return std::string(masculine);
  return std::string(feminine);
}

std::string movesVerb(std::string_view name) {
  return agreeingVerb(name, "يتحرك", "تتحرك");
}

std::string countedText(long long n, const CountedNoun& noun, CountCase where) {
  // Negating after the cast to unsigned keeps the smallest long long well defined.
  const unsigned long long size = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : n;
  const std::string digits = std::to_string(n) + " ";
  if (size == 1) return std::string(noun.one);
  if (size == 2) return std::string(where == CountCase::after ? noun.twoAfter : noun.two);
  // Above two, the last two digits decide: 105 takes few, 111 takes many, 200 and 102 take single.
  const unsigned long long rest = size % 100;
  if (rest >= 3 && rest <= 10) return digits + std::string(noun.few);
  if (size >= 100 && rest <= 2) return digits + std::string(noun.single);
  return digits + std::string(noun.many);
}

std::string amountText(double amount, const CountedNoun& magnitude) {
  const double whole = roundHalfAway(amount);
  // From -2 to 2 the digits stay visible, since countedText would write one and two as a bare
  // noun.
  if (!(std::fabs(whole) < 9e18) || std::fabs(whole) <= 2) return wholeNumber(whole) + " " + std::string(magnitude.single);
  return countedText(static_cast<long long>(whole), magnitude);
}

}  // namespace dravik
