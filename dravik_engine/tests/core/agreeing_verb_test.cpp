// A verb after a force's name agrees with the noun the name starts with.
#include <gtest/gtest.h>

#include "engine/core/agreement.h"
#include "engine/core/texts.h"

namespace dravik {
namespace {

// The first word decides, with or without the article. Names that start with none of the masculine
// nouns take the feminine form, and so does an empty name.
TEST(AgreeingVerb, AForcesNameDecidesTheVerbsGender) {
  struct Case {
    const char* name;
    const char* moves;
  };
  const Case cases[] = {
      {"الجيش الأول", "يتحرك"},
      {"جيش الشرق", "يتحرك"},
      {"الفيلق الأول", "يتحرك"},
      {"اللواء المدرع", "يتحرك"},
      {"الأسطول الشمالي", "يتحرك"},
      {"أسطول البحر الأحمر", "يتحرك"},
      {"موقع دفاع جوي بارسان", "يتحرك"},
      {"الفرقة الثانية", "تتحرك"},
      {"قوة الردع", "تتحرك"},
      {"القوة الخاصة", "تتحرك"},
      {"", "تتحرك"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(movesVerb(c.name), c.moves) << c.name;
    // The masculine form is passed first and the feminine second. The expected one is derived from
    // the moves column, so both functions must agree on a name.
    EXPECT_EQ(agreeingVerb(c.name, "لم يتحرك", "لم تتحرك"),
              std::string(c.moves) == "يتحرك" ? "لم يتحرك" : "لم تتحرك")
        << c.name;
  }
}

// Only the separate word at the start changes; a name already in the genitive, another name or an
// empty one comes back as it was.
TEST(AfterPreposition, ATribesNameTakesItsGenitive) {
  const struct {
    const char* name;
    const char* after;
  } cases[] = {
      {"بنو غانية", "بني غانية"},
      {"بنو مرين", "بني مرين"},
      {"بني عبد الواد", "بني عبد الواد"},
      {"بنوت", "بنوت"},  // a name that only starts with the letters
      {"مصر", "مصر"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(afterPreposition(c.name), c.after) << c.name;
}

}  // namespace
}  // namespace dravik
