// The command line as the game gets it: UTF-8 texts after the program path, a malformed one emptied.
#include "core/app_arguments.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(Utf8CheckTest, AcceptsWellFormedTextAndRefusesEveryMalformedShape) {
  struct Case {
    const char* name;
    std::string text;
    bool valid;
  };
  // Limits are tested from both sides: ED 9F BF is U+D7FF and passes, while ED A0 80 would be
  // U+D800, the first surrogate. The overlong forms carry values that fit fewer bytes: C0 AF holds
  // 0x2F, a plain slash. The literal "\xe0" "ab" is split because a hex escape would otherwise
  // take in the letters a and b as further digits.
  const Case cases[] = {
      {"empty", "", true},
      {"ASCII", "--seed=7", true},
      {"Arabic, two bytes a letter", "\xd9\x82\xd8\xa7\xd8\xa6\xd8\xaf", true},
      {"three bytes, the last below the surrogates", "\xed\x9f\xbf", true},
      {"four bytes, the highest character", "\xf4\x8f\xbf\xbf", true},
      {"a lone continuation byte", "\x80", false},
      {"0xFF never starts a character", "\xff\xfe", false},
      {"a letter cut short at the end", "a\xd9", false},
      {"a lead byte followed by ASCII",
       "\xe0"
       "ab",
       false},
      {"an overlong slash", "\xc0\xaf", false},
      {"an overlong three-byte form", "\xe0\x80\xaf", false},
      {"an overlong four-byte form", "\xf0\x8f\xbf\xbf", false},
      {"a UTF-16 surrogate", "\xed\xa0\x80", false},
      {"above U+10FFFF", "\xf4\x90\x80\x80", false},
      {"five-byte lead", "\xf8\x88\x80\x80\x80", false},
  };
  for (const Case& c : cases) {
    // Names the case in a failure's message; EXPECT_EQ lets the remaining cases run.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isValidUtf8(c.text), c.valid);
  }
}

TEST(Utf8ArgumentsTest, SkipsTheProgramPathAndEmptiesOnlyTheMalformedArguments) {
  struct Case {
    const char* name;
    std::vector<const char*> argv;  // argv[0] is the program path
    std::vector<std::string> expected;
  };
  // A malformed argument leaves an empty string in its place, so those after it keep their
  // positions.
  const Case cases[] = {
      {"the program path alone", {"/usr/bin/dravik"}, {}},
      {"no argv at all", {}, {}},
      {"in order, bytes kept",
       {"dravik", "--a", "\xd9\x82\xd8\xa7\xd8\xa6\xd8\xaf"},
       {"--a", "\xd9\x82\xd8\xa7\xd8\xa6\xd8\xaf"}},
      {"a malformed one between good ones", {"dravik", "x", "\xff\xfe", "y"}, {"x", "", "y"}},
      {"an empty argument stays", {"dravik", ""}, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These vectors end without the null pointer that closes main's argv, so the count alone
    // bounds the reading; for the empty one it is 0 and data() may be null.
    EXPECT_EQ(utf8Arguments(static_cast<int>(c.argv.size()), c.argv.data()), c.expected);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
