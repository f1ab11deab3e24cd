// What the shared reader makes of the amounts players type.
#include "ui/number_input.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(NumberInputTest, ReadsTheDigitSetsAndMarksPlayersType) {
  struct Case {
    const char* typed;
    NumberReading reading;
    std::optional<double> gives;
  };
  const NumberReading whole{.whole = true};
  const NumberReading percent{.percentAllowed = true};
  const NumberReading commaPoint{.commaIsPoint = true};
  const Case cases[] = {
      {"1,000", {}, 1000},
      {"1,5", {}, 1.5},
      {"1٫5", {}, 1.5},
      {"1.5", {}, 1.5},
      {"١٢٫٥", {}, 12.5},
      {"١٬٠٠٠", {}, 1000},
      {"۱۲", {}, 12},  // Persian digits
      {"1,000,000.25", {}, 1000000.25},
      {"1,0000", {}, 1},                  // four digits after the comma: a decimal point
      {" \u200F1 000\u200E ", {}, 1000},  // blanks and direction marks go first
      {"\u061C٥", {}, 5},
      {"7%", percent, 7},
      {"7%", {}, std::nullopt},
      {"%", percent, std::nullopt},
      {"1.2.3", {}, std::nullopt},
      {"1,5,000", {}, std::nullopt},  // a group after the decimal point
      {"", {}, std::nullopt},
      {"  ", {}, std::nullopt},
      {"-5", {}, std::nullopt},
      {"+5", {}, std::nullopt},
      {".5", {}, std::nullopt},
      {"5.", {}, std::nullopt},
      {"5,,000", {}, std::nullopt},
      {"12أ", {}, std::nullopt},
      {"٢٠٠٠", whole, 2000},
      {"2,000", whole, 2000},
      {"1.5", whole, std::nullopt},
      {"1,5", whole, std::nullopt},
      {"1,250", commaPoint, 1.25},
      {"1,5", commaPoint, 1.5},
      {"١٬٢٥٠", commaPoint, 1250},  // the Arabic group mark still groups
      {"1.25", commaPoint, 1.25},
      {"1,000,5", commaPoint, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(readNumber(QString::fromUtf8(c.typed), c.reading), c.gives);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
