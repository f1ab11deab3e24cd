/*
 * Finds foul words in a text and covers them with asterisks. clean() first lets _build() refresh
 * the match tables, then decodes the UTF-8 into glyphs, groups these into words and joins letters
 * written singly. Words are compared by their normalised form, but masked by their glyph positions
 * in the original text. List entries and checked text go through the same normalizedForm, and
 * matching rests on that: folding changed for one side alone would make entries miss.
 */
#include "engine/core/chat_filter.h"

#include <array>

#include "rules/foul_words.h"

namespace dravik {

namespace {

// One decoded character and the bytes it came from, so that text outside a
// mask is copied back exactly, malformed bytes included.
struct Glyph {
  char32_t code;
  // Both at and size count bytes of the source text, whereas the positions in Word count glyphs.
  std::size_t at;
  std::size_t size;
};

// Neither starts nor continues a word, so a malformed byte ends the word before it.
constexpr char32_t kMalformed = 0xFFFD;

// The glyphs cover each byte of the text once and in order, whatever the input. For example D9 83
// has lead 0xD9, which leaves 0x19; shifted by six bits and joined with 0x03 it gives 0x643, the
// letter kaf.
std::vector<Glyph> decode(std::string_view text) {
  std::vector<Glyph> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t size = 1;
    char32_t code = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
      size = 4;
      code = lead & 0x07;
    } else if (lead >= 0xE0) {
      size = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xC0) {
      size = 2;
      code = lead & 0x1F;
    } else if (lead >= 0x80) {
      // A continuation byte without a lead; size 0 sends it down the malformed path.
      size = 0;
    }
    // Leads from 0xF8 up were taken by the three-byte branch above, which has no upper bound, so
    // they are turned away here.
    if (lead >= 0xF8) size = 0;
    // The length is checked before the loop, which keeps text[i + k] inside the text when a
    // sequence is cut off at the end.
    bool whole = size > 0 && i + size <= text.size();
    for (std::size_t k = 1; whole && k < size; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) whole = false;
      code = (code << 6) | (next & 0x3F);
    }
    // Only one byte is given up, so a valid character right after a broken lead is still decoded.
    if (!whole) {
      out.push_back({kMalformed, i, 1});
      ++i;
      continue;
    }
    out.push_back({code, i, size});
    i += size;
  }
  return out;
}

// The reverse of decode: 0x643 becomes D9 83 again. Only normalised forms are written through it;
// clean() copies the source bytes instead.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string toUtf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) appendUtf8(out, c);
  return out;
}

bool isAsciiLetterOrDigit(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
}

// Arabic letters with the tatweel, Latin letters and both kinds of digits.
bool startsWord(char32_t c) {
  return (c >= 0x0621 && c <= 0x064A) || (c >= 0x0660 && c <= 0x0669) || isAsciiLetterOrDigit(c);
}

// Diacritics and the superscript alef belong to the word they sit on.
bool continuesWord(char32_t c) {
  return startsWord(c) || (c >= 0x064B && c <= 0x065F) || c == 0x0670;
}

// The gap at 0x0640 leaves out the tatweel, and the marks that continuesWord accepts are missing
// too, so a stretched or vowelled word gets the same form as the plain one.
bool keptInForm(char32_t c) {
  return isAsciiLetterOrDigit(c) || (c >= 0x0621 && c <= 0x063F) || (c >= 0x0641 && c <= 0x064A) ||
         (c >= 0x0660 && c <= 0x0669);
}

char32_t fold(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c - U'A' + U'a';
  if (c >= 0x0660 && c <= 0x0669) return c - 0x0660 + U'0';
  switch (c) {
    case U'آ':
    case U'أ':
    case U'إ':
      return U'ا';
    case U'ؤ':
      return U'و';
    case U'ئ':
    case U'ى':
      return U'ي';
    case U'ة':
      return U'ه';
    default:
      return c;
  }
}

// Each letter is compared with the last one kept, after folding, so "BaAad" gives "bad" and a
// dropped mark between two equal letters does not part them. True double letters shrink as well,
// in the list entries as in the text.
template <class Codes>
std::u32string normalizedForm(const Codes& codes) {
  std::u32string out;
  for (char32_t c : codes) {
    if (!keptInForm(c)) continue;
    const char32_t folded = fold(c);
    if (out.empty() || out.back() != folded) out += folded;
  }
  return out;
}

bool startsWith(const std::u32string& s, std::u32string_view head) {
  return s.size() >= head.size() && std::u32string_view(s).substr(0, head.size()) == head;
}

bool endsWith(std::u32string_view s, std::u32string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The empty entry here and in kSuffixes lets a word carry just one of the two. Affixes are
// compared with folded letters, so the suffix "ه" also stands for "ة".
constexpr std::array<std::u32string_view, 13> kPrefixes = {
    U"", U"وال", U"بال", U"فال", U"كال", U"لل", U"ال", U"يا", U"و", U"ف", U"ب", U"ل", U"ك"};
constexpr std::array<std::u32string_view, 10> kSuffixes = {U"",   U"هم", U"ها", U"كم", U"ين",
                                                           U"ون", U"ات", U"ه",  U"ك",  U"ي"};

// The form can be empty, for instance for a run of tatweels alone, which starts a word but keeps
// no letter.
struct Word {
  std::size_t start;  // in glyphs
  std::size_t end;    // exclusive
  std::u32string form;
};

// Words come out in text order without overlapping, so neighbours in the list are neighbours in
// the text, whatever punctuation lies between them.
std::vector<Word> wordsOf(const std::vector<Glyph>& glyphs) {
  std::vector<Word> words;
  for (std::size_t i = 0; i < glyphs.size();) {
    if (!startsWord(glyphs[i].code)) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < glyphs.size() && continuesWord(glyphs[end].code)) ++end;
    std::u32string codes;
    for (std::size_t k = i; k < end; ++k) codes += glyphs[k].code;
    words.push_back({i, end, normalizedForm(codes)});
    i = end;
  }
  return words;
}

// Letters written one by one ("ك ل ب") read as the word they spell.
std::vector<Word> joinSpeltLetters(std::vector<Word> words) {
  std::vector<Word> out;
  for (std::size_t i = 0; i < words.size();) {
    std::size_t run = i;
    while (run < words.size() && words[run].form.size() == 1) ++run;
    // A lone letter stays a word of its own; only two or more in a row are joined.
    if (run - i >= 2) {
      // The span runs from the first letter to the last, separators included: "k l b" becomes one
      // word over glyphs 0 to 5, end exclusive, with the form "klb".
      Word joined{words[i].start, words[run - 1].end, {}};
      for (std::size_t k = i; k < run; ++k) {
        // Keeps the rule of normalizedForm that no letter follows itself, so "a b b" reads as
        // "ab".
        if (joined.form.empty() || joined.form.back() != words[k].form[0]) joined.form += words[k].form[0];
      }
      out.push_back(std::move(joined));
      i = run;
    } else {
      out.push_back(std::move(words[i]));
      ++i;
    }
  }
  return out;
}

}  // namespace

std::string ChatFilter::normalize(std::string_view text) {
  std::u32string codes;
  for (const Glyph& g : decode(text)) codes += g.code;
  return toUtf8(normalizedForm(codes));
}

// Called at the start of each clean(). The owner edits the sets directly, with no notice given, so
// comparing them with the copies from the last build is what reveals a change.
void ChatFilter::_build() {
  if (built_ && builtAdded_ == added && builtAllowed_ == allowed) return;
  words_.clear();
  phrases_.clear();
  latinWords_.clear();
  std::vector<std::string_view> candidates(kFoulWords.begin(), kFoulWords.end());
  for (const std::string& word : added) candidates.push_back(word);
  for (std::string_view candidate : candidates) {
    const std::string form = normalize(candidate);
    // An allowed entry is not normalised itself: it has to equal the candidate as written or the
    // candidate's form. Empty forms must stay out, since an empty phrase would be found inside
    // every word and word[0] below needs a character.
    if (allowed.contains(candidate) || allowed.contains(form) || form.empty()) continue;
    std::u32string codes;
    for (const Glyph& g : decode(form)) codes += g.code;
    // Judged on the candidate as written, because its form has already lost the spaces.
    const bool phrase = candidate.find(' ') != std::string_view::npos;
    (phrase ? phrases_ : words_).insert(codes);
  }
  for (const std::u32string& word : words_) {
    if (word[0] < 0x80) latinWords_.push_back(word);
  }
  builtAdded_ = added;
  builtAllowed_ = allowed;
  built_ = true;
}

// Expects a normalised form. It tries the whole word, then phrases run together inside it, then
// the word without Arabic affixes, and last the looser rules for Latin entries.
bool ChatFilter::_isFoul(const std::u32string& word) const {
  if (word.empty()) return false;
  if (words_.contains(word)) return true;
  for (const std::u32string& phrase : phrases_) {
    if (word.find(phrase) != std::u32string::npos) return true;
  }
  for (std::u32string_view prefix : kPrefixes) {
    if (!startsWith(word, prefix)) continue;
    const std::u32string_view rest = std::u32string_view(word).substr(prefix.size());
    for (std::u32string_view suffix : kSuffixes) {
      if (!endsWith(rest, suffix)) continue;
      // endsWith has made sure that rest is at least as long as the suffix, so the subtraction
      // cannot wrap. A seven-letter word with "ال" before and "ها" after leaves a stem of three
      // letters, just enough to count.
      const std::u32string_view stem = rest.substr(0, rest.size() - suffix.size());
      // A two-letter word only counts whole: "زب" must not catch "زبون".
      const std::size_t shortest = suffix.empty() ? 2 : 3;
      if (stem.size() >= shortest && words_.contains(std::u32string(stem))) return true;
    }
  }
  if (word[0] >= 0x80) return false;
  for (const std::u32string& entry : latinWords_) {
    // The longer the entry, the looser the match: five letters count anywhere, so "abcde" catches
    // "xabcdey", while four count only at the start, so "abcd" catches "abcdx" but not "xabcd".
    // Shorter entries rely on the checks above.
    if (entry.size() >= 5 && word.find(entry) != std::u32string::npos) return true;
    if (entry.size() >= 4 && startsWith(word, entry)) return true;
  }
  return false;
}

std::pair<std::string, int> ChatFilter::clean(std::string_view text) {
  _build();
  const std::vector<Glyph> glyphs = decode(text);
  const std::vector<Word> words = joinSpeltLetters(wordsOf(glyphs));
  std::vector<bool> masked(glyphs.size(), false);
  int count = 0;
  const auto mask = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k) masked[k] = true;
    // Counts matches, not words, so a phrase over two words adds one.
    ++count;
  };
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (_isFoul(words[i].form)) {
      mask(words[i].start, words[i].end);
    } else if (i + 1 < words.size() && phrases_.contains(words[i].form + words[i + 1].form)) {
      // Covers both words and whatever stands between them.
      mask(words[i].start, words[i + 1].end);
    }
  }
  if (count == 0) return {std::string(text), 0};
  std::string out;
  out.reserve(text.size());
  for (std::size_t k = 0; k < glyphs.size(); ++k) {
    const Glyph& g = glyphs[k];
    // One asterisk replaces one glyph, not one byte: three Arabic letters of two bytes each give
    // three asterisks. Separators other than the plain space are masked too.
    if (masked[k] && g.code != U' ') {
      out += '*';
    } else {
      out.append(text.substr(g.at, g.size));
    }
  }
  return {std::move(out), count};
}

}  // namespace dravik
