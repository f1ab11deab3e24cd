#include "name_fold.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace dravik {

namespace {

UChar32 _arabicVariant(UChar32 c) {
  switch (c) {
    case 0x0623:  // أ
    case 0x0625:  // إ
    case 0x0622:  // آ
      return 0x0627;
    case 0x0629:  // ة
      return 0x0647;
    case 0x0649:  // ى
    case 0x06CC:  // Persian ی
      return 0x064A;
    case 0x06A9:  // Persian ک
      return 0x0643;
    // Cyrillic letters drawn as Latin ones.
    case 0x0430:
      return u'a';
    case 0x0435:
      return u'e';
    case 0x043E:
      return u'o';
    case 0x0440:
      return u'p';
    case 0x0441:
      return u'c';
    case 0x0443:
      return u'y';
    case 0x0445:
      return u'x';
    case 0x0456:
      return u'i';
    default:
      return c;
  }
}

// Marks that draw nothing, or only stretch a letter: a name with them reads as the name without.
bool _invisible(UChar32 c) {
  return c == 0x0640 || (c >= 0x200B && c <= 0x200F) || c == 0x2060 || c == 0xFEFF;
}

icu::UnicodeString _fold(std::string_view utf8) {
  icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  text.toLower(icu::Locale::getRoot());
  icu::UnicodeString out;
  bool blank = false;
  for (int32_t i = 0; i < text.length();) {
    const UChar32 c = text.char32At(i);
    i += U16_LENGTH(c);
    if (u_isUWhiteSpace(c)) {
      blank = !out.isEmpty();
      continue;
    }
    if (_invisible(c)) continue;
    if (blank) out.append(static_cast<UChar>(u' '));
    blank = false;
    out.append(_arabicVariant(c));
  }
  return out;
}

std::string _utf8(const icu::UnicodeString& text) {
  std::string bytes;
  text.toUTF8String(bytes);
  return bytes;
}

}  // namespace

std::string foldedText(std::string_view utf8) {
  return _utf8(_fold(utf8));
}

std::string nicknameKey(std::string_view utf8) {
  const icu::UnicodeString folded = _fold(utf8);
  icu::UnicodeString kept;
  for (int32_t i = 0; i < folded.length();) {
    const UChar32 c = folded.char32At(i);
    i += U16_LENGTH(c);
    // Letters of every L category and decimal digits.
    if (u_isalnum(c)) kept.append(c);
  }
  return _utf8(kept);
}

}  // namespace dravik
