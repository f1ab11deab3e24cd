#pragma once
// Numbers in words: a count with the noun it counts, in the number Arabic gives the noun, and sums
// in their magnitude. The engine's notices and the rules' money figures both write them.

#include <string>
#include <string_view>

namespace dravik {

/// "1235": the nearest whole number, halves away from zero; "0" for a non-finite value.
std::string wholeNumber(double x);

// A count and the noun it counts, in the number Arabic gives the noun: the
// noun alone for one ("سنة واحدة") and two ("سنتان"), the plural for three to
// ten ("3 سنوات"), the singular accusative from eleven ("11 سنة"), and the
// plain singular for a round hundred and the two after it ("100 يوم").
struct CountedNoun {
  std::string_view one;       // "سنة واحدة"
  std::string_view two;       // "سنتان"
  std::string_view twoAfter;  // "سنتين": after a verb or a preposition ("خلال سنتين")
  std::string_view few;       // "سنوات"
  std::string_view many;      // "سنة", "يوماً"
  std::string_view single;    // "سنة", "يوم"
};

/// Where the count stands: alone (a label, a subject) or after a verb or a preposition, which
/// changes only the dual.
enum class CountCase { alone, after };

/// `n` with its noun; Western digits, the sign of a negative count kept before them.
std::string countedText(long long n, const CountedNoun& noun, CountCase where = CountCase::alone);

namespace nouns {
// The magnitude words, counted as any noun is ("3 ملايين"); a decimal keeps the singular.
inline constexpr CountedNoun thousand{"ألف", "ألفان", "ألفين", "آلاف", "ألف", "ألف"};
inline constexpr CountedNoun million{"مليون", "مليونان", "مليونين", "ملايين", "مليون", "مليون"};
inline constexpr CountedNoun billion{"مليار", "ملياران", "مليارين", "مليارات", "مليار", "مليار"};
inline constexpr CountedNoun trillion{"تريليون", "تريليونان", "تريليونين", "تريليونات", "تريليون", "تريليون"};
}  // namespace nouns

/// The form of the noun `countedText` gives `n`, and whether the digits stand before it (not for one
/// and two), for a caller that writes the number its own way ("1,200 جندي مشاة").
struct CountedForm {
  bool digits = true;
  std::string_view noun;
};
CountedForm countedForm(long long n, const CountedNoun& noun, CountCase where = CountCase::alone);

/// A sum rounded to whole units of `magnitude` ("5 ملايين", "11 مليون"); one and two keep their
/// digits before the singular ("1 مليون", "2 مليون") as the money figures on screen write them.
std::string amountText(double amount, const CountedNoun& magnitude);

}  // namespace dravik
