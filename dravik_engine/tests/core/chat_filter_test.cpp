// The word filter: what it sees through, what it masks and how, the owner's
// added and allowed words, and the shape of the built-in list.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/chat_filter.h"
#include "rules/foul_words.h"

namespace dravik {
// Runs ChatFilter::clean over tables of texts and compares the masked text and the hit count with
// expected values written by hand. The table tests share expectMasks and build one filter per
// test, so a row also fails if an earlier row left something behind in the filter. The owner's
// words are tested by changing added and allowed on one live filter between calls. The last test
// reads kFoulWords itself and uses ChatFilter::normalize as the yardstick for its entries.
inline namespace DRAVIK_UNITY_ID {

// The mask has one asterisk per character as written, not per letter of the word matched: three
// letters with three tatweels between them give six asterisks.
struct Case {
  const char* name;
  std::string text;
  std::string masked;  // the same text when nothing matches
  // Counts matches, not masked words: three spelt-out letters are one hit, while a phrase whose
  // second word is foul by itself gives two.
  int hits;
};

void expectMasks(ChatFilter& filter, const Case& c) {
  SCOPED_TRACE(c.name);
  EXPECT_EQ(filter.clean(c.text), std::make_pair(c.masked, c.hits));
}

TEST(ChatFilter, MasksThroughWritingVariants) {
  const Case cases[] = {
      {"a plain word", "أنت كلب", "أنت ***", 1},
      {"diacritics are masked with their letters", "يا كَلْبٌ", "يا ******", 1},
      {"tatweel", "كـــلب", "******", 1},
      {"another form of alef", "إحمق", "****", 1},
      {"taa marbuta for haa", "قحبة", "****", 1},
      {"alef maqsura and hamza on yaa", "واطى وواطئ", "**** *****", 2},
      {"doubled letters", "حمااااار", "********", 1},
      {"a letter doubled across a diacritic", "حمَمار", "******", 1},
      {"Arabic-Indic digits read as ASCII ones", "٧mar", "****", 1},
      {"capitals", "FUCK", "****", 1},
      {"repeated Latin letters", "Shiiiit", "*******", 1},
      {"two words, two hits", "كلب وحمار", "*** *****", 2},
  };
  ChatFilter filter;
  for (const Case& c : cases) expectMasks(filter, c);
}

// The three-letter minimum applies to suffixes only. "زبون" less its suffix leaves two letters and
// passes, while "بزب" less its prefix leaves the same two and is a hit.
TEST(ChatFilter, MasksPrefixedAndSuffixedForms) {
  const Case cases[] = {
      {"article", "الكلب", "*****", 1},
      {"and with the article", "والحمار", "*******", 1},
      {"with the article", "بالخنزير", "********", 1},
      {"vocative", "ياحقير", "******", 1},
      {"conjunction", "وكلب", "****", 1},
      {"suffix ها", "كلبها", "*****", 1},
      {"suffix ون", "حقيرون", "******", 1},
      {"suffix ات", "شرموطات", "*******", 1},
      {"prefix and suffix together", "وكلابهم", "*******", 1},
      // A stem left by a suffix needs three letters: "زب" must not catch "زبون".
      {"short stem with a suffix", "زبون", "زبون", 0},
      {"short stem behind a prefix", "بزب", "***", 1},
      {"a word that only ends like a suffix", "خراب", "خراب", 0},
  };
  ChatFilter filter;
  for (const Case& c : cases) expectMasks(filter, c);
}

TEST(ChatFilter, JoinsSpeltOutLettersAndPhrases) {
  const Case cases[] = {
      {"letters with spaces", "أنت ك ل ب", "أنت * * *", 1},
      {"punctuation between the letters is masked, spaces stay", "ك . ل - ب!", "* * * * *!", 1},
      {"a letter written twice in a row", "ك ل ل ب", "* * * *", 1},
      {"letters that spell nothing", "ا ب ت", "ا ب ت", 0},
      {"a phrase of two clean words", "يا ابن حرام", "يا *** ****", 1},
      {"a phrase written as one word", "ابنحرام", "*******", 1},
      {"the gap of a phrase is masked", "ابن، حرام", "**** ****", 1},
      {"a phrase ending in a foul word counts the word as well", "ابن كلب", "*** ***", 2},
      {"the phrase's words alone are clean", "ابن الحرام", "ابن الحرام", 0},
  };
  ChatFilter filter;
  for (const Case& c : cases) expectMasks(filter, c);
}

// The length in these rules is that of the list entry, not of the text. A five-letter entry is
// found anywhere in a word, a four-letter one only at its start and a three-letter one only as the
// whole word.
TEST(ChatFilter, LatinRules) {
  const Case cases[] = {
      {"containment of five letters or more", "motherfuckers", "*************", 1},
      {"beginning of four letters", "fuckface", "********", 1},
      {"five letters inside a word", "abitchy", "*******", 1},
      {"four letters not at the start", "redick", "redick", 0},
      {"three letters only whole", "kus kusama", "*** kusama", 1},
      {"a word starting with a digit is Latin", "3arsak 5bitch", "****** ******", 2},
      {"an Arabic word is never tested by the Latin rules", "سbitch", "سbitch", 0},
      {"clean English", "class assessment", "class assessment", 0},
  };
  ChatFilter filter;
  for (const Case& c : cases) expectMasks(filter, c);
}

TEST(ChatFilter, LeavesEverythingElseByteForByte) {
  // In the malformed row 0xff can never occur in UTF-8 and 0xc3 is a lead byte with nothing after
  // it. Both must come out unchanged, with the word between them still caught.
  const Case cases[] = {
      {"clean text keeps its spacing", "  مرحبا   يا\tصديق \n", "  مرحبا   يا\tصديق \n", 0},
      {"characters outside the basic plane", "😀كلب😀", "😀***😀", 1},
      {"malformed bytes are copied", "\xff كلب \xc3", "\xff *** \xc3", 1},
      {"empty", "", "", 0},
  };
  ChatFilter filter;
  for (const Case& c : cases) expectMasks(filter, c);
}

// Letter case, digit shape, diacritics, tatweel, spaces, punctuation and doubled letters all
// disappear here. "AbBA ٣" becomes "abba 3", then loses its double b and its space to give "aba3".
TEST(ChatFilter, NormalizesToTheComparisonForm) {
  const std::pair<std::string, std::string> cases[] = {
      {"أَحْمَـــقّ!!", "احمق"}, {"إآأؤئىة", "اويه"}, {"AbBA ٣", "aba3"}, {"ك ل ل ب", "كلب"}, {"ـٰ", ""},
  };
  for (const auto& [text, form] : cases) EXPECT_EQ(ChatFilter::normalize(text), form) << text;
}

TEST(ChatFilter, OwnerWordsTakeEffectAtTheNextCheck) {
  ChatFilter filter;
  EXPECT_EQ(filter.clean("bloody hell").second, 0);
  filter.added.insert("Bloody");
  EXPECT_EQ(filter.clean("bloody hell"), std::make_pair(std::string("****** hell"), 1));

  // Exempted as written or in its normal form, not in a third spelling.
  for (const char* exempt : {"Bloody", "blody"}) {
    // The assignment replaces the whole set, so each spelling has to exempt the word by itself.
    filter.allowed = {exempt};
    EXPECT_EQ(filter.clean("bloody hell").second, 0) << exempt;
  }
  // This differs from the added "Bloody" in case and from the normal form "blody" in its double
  // letter, so it exempts nothing.
  filter.allowed = {"bloody"};
  EXPECT_EQ(filter.clean("bloody hell").second, 1);

  // A built-in word too, with its prefixed and suffixed forms.
  filter.allowed = {"كلب"};
  EXPECT_EQ(filter.clean("الكلب وكلبها كلب").second, 0);
  EXPECT_EQ(filter.clean("حمار").second, 1);
  filter.allowed.clear();
  EXPECT_EQ(filter.clean("الكلب").second, 1);

  // Added phrases join the phrase set.
  filter.added = {"ام حرام"};
  EXPECT_EQ(filter.clean("ام حرام").first, "** ****");
}

TEST(ChatFilter, BuiltInListIsStoredInComparisonForm) {
  // An entry written otherwise would silently stand for another word ("ass" for "as").
  int arabic = 0, phrases = 0, latin = 0, digitFirst = 0;
  for (std::string_view word : kFoulWords) {
    std::string joined(word);
    // normalize drops spaces, so a phrase can only equal its own normal form once its gap is gone.
    std::erase(joined, ' ');
    EXPECT_EQ(ChatFilter::normalize(joined), joined) << word;
    // The cast matters where char is signed: the first byte of an Arabic letter would be negative
    // there and count as ASCII.
    if (static_cast<unsigned char>(word[0]) < 0x80) {
      ++latin;
      digitFirst += word[0] >= '0' && word[0] <= '9';
      EXPECT_TRUE(word.size() >= 3 && word.size() <= 12) << word;
    } else {
      // Holds only while no Latin entry has been seen, which forces the Arabic entries to come
      // first.
      EXPECT_EQ(latin, 0) << word << " follows a Latin entry";
      ++arabic;
      phrases += word.find(' ') != std::string_view::npos;
    }
  }
  // Phrases are part of the Arabic count and digit-first words part of the Latin one, so the list
  // holds 65 + 47 = 112 entries. Adding or removing an entry means changing these numbers too.
  EXPECT_EQ(arabic, 65);
  EXPECT_EQ(phrases, 4);
  EXPECT_EQ(latin, 47);
  EXPECT_EQ(digitFirst, 4);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
