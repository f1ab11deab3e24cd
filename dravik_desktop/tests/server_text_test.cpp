// The reordering marks in a server's one-line texts, taken out as UTF-16 and as UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "core/server_text.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(ServerTextTest, OneLineTextsLoseEveryReorderingMark) {
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"\u202EDESREVER", "DESREVER"},
      {"سالم\u202E\u202D\u202C\u202B\u202A", "سالم"},
      {"\u2066a\u2067b\u2068c\u2069", "abc"},
      {"\u200Eأ\u200Fب\u061Cج", "أبج"},
      // Marks that join or space letters are not reordering ones: they stay.
      {"لا\u200Cإله\u200D", "لا\u200Cإله\u200D"},
      {"قائد 7", "قائد 7"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(oneLineText(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown));
    std::string bytes = c.text;
    EXPECT_EQ(stripBidiControls(bytes), std::string(c.text) != c.shown);
    EXPECT_EQ(bytes, c.shown);
  }
  // A cut mark at the very end is left to the reader (it is no mark).
  std::string cut = "ab\xE2\x80";
  EXPECT_FALSE(stripBidiControls(cut));
  EXPECT_EQ(cut, "ab\xE2\x80");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
