/*
 * Scans a label's text in independent passes, one per kind of mistake, and turns each finding into
 * a short line that opens with its kind; an empty vector means nothing was found. The passes share
 * no changing state: the noun table and the patterns kept between calls are function-local statics
 * built on first use. Words are cleaned of edge marks before they are looked up or compared.
 * arabicTextRules() wraps the passes for the panel walk, handing them the stored text, except the
 * drawn-sign pass, which gets the text as seen. cutFaults() takes the whole ShownText because it
 * also needs the width flag.
 */
#include "support/arabic_text_rules.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <set>

namespace dravik::test {
namespace {

QString u(const char* s) {
  return QString::fromUtf8(s);
}

// The nouns the game counts, in the forms a count takes: one, two, three to ten, eleven and up.
struct CountedNoun {
  QStringList single;
  // Never accepted after digits. The forms are listed so that the word is recognised and reported:
  // "2 سنتان" has n = 2 and no magnitude, so it is a fault.
  QStringList dual;
  // Required when the last two digits are 3 to 10, so for 7 and also for 103.
  QStringList plural;
  // Required when the last two digits are 11 to 99, and accepted beside the singular for 100, 201
  // or 302. Spellings with and without the tanween are listed where both may appear.
  QStringList many;
  // A sum keeps its digits before the singular for one and two ("1 مليون $", "2 ألف طن").
  bool magnitude = false;
};

// A word should stand under one noun only, since countFaults() stops at the first entry that knows
// it. An empty list makes every count that needs that form a fault.
const std::vector<CountedNoun>& countedNouns() {
  static const std::vector<CountedNoun> nouns = [] {
    auto l = [](std::initializer_list<const char*> forms) {
      QStringList out;
      for (const char* f : forms) out << u(f);
      return out;
    };
    return std::vector<CountedNoun>{
        {l({"سنة"}), l({"سنتان", "سنتين"}), l({"سنوات"}), l({"سنة"})},
        {l({"شهر"}), l({"شهران", "شهرين"}), l({"أشهر", "شهور"}), l({"شهراً", "شهرا"})},
        {l({"يوم"}), l({"يومان", "يومين"}), l({"أيام"}), l({"يوماً", "يوما"})},
        {l({"أسبوع"}), l({"أسبوعان", "أسبوعين"}), l({"أسابيع"}), l({"أسبوعاً"})},
        {l({"ساعة"}), l({"ساعتان", "ساعتين"}), l({"ساعات"}), l({"ساعة"})},
        {l({"دقيقة"}), l({"دقيقتان", "دقيقتين"}), l({"دقائق"}), l({"دقيقة"})},
        {l({"ثانية"}), l({"ثانيتان", "ثانيتين"}), l({"ثوانٍ", "ثوان"}), l({"ثانية"})},
        {l({"عرض"}), l({"عرضان", "عرضين"}), l({"عروض"}), l({"عرضاً"})},
        {l({"إقليم"}), l({"إقليمان", "إقليمين"}), l({"أقاليم"}), l({"إقليماً"})},
        {l({"نصيحة"}), l({"نصيحتان", "نصيحتين"}), l({"نصائح"}), l({"نصيحة"})},
        {l({"حفظ"}), l({}), l({}), l({})},
        {l({"عضو"}), l({"عضوان", "عضوين"}), l({"أعضاء"}), l({"عضواً"})},
        {l({"دولة"}), l({"دولتان", "دولتين"}), l({"دول"}), l({"دولة"})},
        {l({"جيش"}), l({"جيشان", "جيشين"}), l({"جيوش"}), l({"جيشاً"})},
        {l({"مرة"}), l({"مرتان", "مرتين"}), l({"مرات"}), l({"مرة"})},
        {l({"لاعب"}), l({"لاعبان"}), l({"لاعبين"}), l({"لاعباً"})},
        {l({"صوت"}), l({"صوتان", "صوتين"}), l({"أصوات"}), l({"صوتاً"})},
        {l({"مشروع"}), l({"مشروعان", "مشروعين"}), l({"مشاريع"}), l({"مشروعاً"})},
        {l({"مبنى"}), l({"مبنيان", "مبنيين"}), l({"مبانٍ", "مبان"}), l({"مبنى"})},
        {l({"خطوة"}), l({"خطوتان", "خطوتين"}), l({"خطوات"}), l({"خطوة"})},
        {l({"منشأة"}), l({"منشأتان", "منشأتين"}), l({"منشآت"}), l({"منشأة"})},
        {l({"محطة"}), l({"محطتان", "محطتين"}), l({"محطات"}), l({"محطة"})},
        {l({"قطعة"}), l({"قطعتان", "قطعتين"}), l({"قطع"}), l({"قطعة"})},
        {l({"طائرة"}), l({"طائرتان", "طائرتين"}), l({"طائرات"}), l({"طائرة"})},
        {l({"سفينة"}), l({"سفينتان", "سفينتين"}), l({"سفن"}), l({"سفينة"})},
        {l({"صاروخ"}), l({"صاروخان", "صاروخين"}), l({"صواريخ"}), l({"صاروخاً", "صاروخا"})},
        {l({"مقاتلة"}), l({"مقاتلتان", "مقاتلتين"}), l({"مقاتلات"}), l({"مقاتلة"})},
        {l({"مروحية"}), l({"مروحيتان", "مروحيتين"}), l({"مروحيات"}), l({"مروحية"})},
        {l({"مسيرة"}), l({"مسيرتان", "مسيرتين"}), l({"مسيرات"}), l({"مسيرة"})},
        {l({"دبابة"}), l({"دبابتان", "دبابتين"}), l({"دبابات"}), l({"دبابة"})},
        // "15 جندي مشاة" joins the count's noun to the next, so it takes no accusative ending.
        {l({"جندي"}), l({"جنديان", "جنديين", "جنديا"}), l({"جنود"}), l({"جندياً", "جندي"})},
        {l({"ألف"}), l({"ألفان", "ألفين"}), l({"آلاف"}), l({"ألف"}), true},
        {l({"مليون"}), l({"مليونان", "مليونين"}), l({"ملايين"}), l({"مليون"}), true},
        {l({"مليار"}), l({"ملياران", "مليارين"}), l({"مليارات"}), l({"مليار"}), true},
    };
  }();
  return nouns;
}

// Trims both ends but leaves marks inside the word alone. The isolate marks are named separately
// because \p{P} does not cover them. A word made only of punctuation comes back empty, which
// matches no noun.
QString stripped(QString word) {
  static const QRegularExpression edge(
      QStringLiteral("^[\\p{P}\\x{2066}-\\x{2069}]+|[\\p{P}\\x{2066}-\\x{2069}]+$"));
  return word.remove(edge);
}

// The range stops before the Arabic-Indic digits, so a number in either script does not count as a
// word.
bool hasArabicLetter(const QString& s) {
  for (QChar c : s)
    if (c.unicode() >= 0x0621 && c.unicode() <= 0x064A) return true;
  return false;
}

}  // namespace

// Without the Unicode properties option \d matches ASCII digits only, so the Arabic-Indic ones are
// spelled out in the pattern. Decimals are passed over: in "2.64 مليون" the 2 is not followed by a
// space, and the lookbehind refuses to start at 64.
std::vector<QString> countFaults(const QString& text) {
  std::vector<QString> out;
  // Western and Arabic-Indic digits, with either script's thousands and decimal marks.
  static const QRegularExpression counted(
      QStringLiteral("(?<![\\d\\x{0660}-\\x{0669}.,\\x{066B}\\x{066C}])([\\d\\x{0660}-\\x{0669}][\\d\\x{0660}"
                     "-\\x{0669},\\x{066C}]*)"
                     "\\x{2069}?\\s+(\\S+)"));
  for (auto it = counted.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString word = stripped(m.captured(2));
    long long n = 0;
    // Thousands marks are skipped, so "1,250" gives 1250; digitValue() reads both scripts.
    for (QChar c : m.captured(1))
      if (c.isDigit()) n = n * 10 + c.digitValue();
    for (const CountedNoun& noun : countedNouns()) {
      const bool isNoun = noun.single.contains(word) || noun.dual.contains(word) ||
                          noun.plural.contains(word) || noun.many.contains(word);
      if (!isNoun || n == 0) continue;
      // The last two digits choose the form: 103 leaves 3 and takes the plural, 111 leaves 11 and
      // takes the "many" form, 200 leaves 0 and takes the singular. One and two are decided on n
      // itself, before r is looked at.
      const long long r = n % 100;
      bool right = false;
      if (n <= 2)
        right = noun.magnitude && noun.single.contains(word);  // else the noun alone: "سنة واحدة", "سنتان"
      else if (r >= 3 && r <= 10)
        right = noun.plural.contains(word);
      else if (n >= 100 && r <= 2)
        right = noun.single.contains(word) || noun.many.contains(word);
      else
        right = noun.many.contains(word);
      if (!right) out.push_back(QStringLiteral("count ") + m.captured(0));
      break;
    }
  }
  return out;
}

// A plain number is ignored; only a sign in front or a percent behind makes it matter. The
// lookbehind keeps the hyphen of a range such as "3-5" from being read as a minus.
std::vector<QString> signFaults(const QString& text) {
  std::vector<QString> out;
  static const QRegularExpression number(QStringLiteral(
      "(?<![\\w\\d.,])([+\\-\\x{2212}]?)[\\d\\x{0660}-\\x{0669}][\\d\\x{0660}-\\x{0669}.,]*(%?)"));
  for (auto it = number.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(1).isEmpty() && m.captured(2).isEmpty()) continue;
    // Counts the isolates still open where the match begins, sign included. An unmatched closing
    // mark cannot push the depth below zero and so cannot hide a later opening one.
    int depth = 0;
    for (int i = 0; i < m.capturedStart(0); ++i) {
      const char16_t c = text[i].unicode();
      if (c >= 0x2066 && c <= 0x2068) ++depth;
      if (c == 0x2069 && depth > 0) --depth;
    }
    if (depth == 0) out.push_back(QStringLiteral("sign not isolated ") + m.captured(0));
  }
  return out;
}

// The lookahead spares ranges: "3-5" has a digit after the hyphen and passes, while "8+" and "5%+"
// do not.
std::vector<QString> drawnSignFaults(const QString& seen) {
  // The marks that steer the order draw nothing; a sign after its digits and before no digit is a
  // sign that went round its number.
  QString shown = seen;
  // The marks must go first, or one standing between a digit and its sign would keep the pattern
  // from matching.
  shown.remove(
      QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]")));
  static const QRegularExpression wrong(QStringLiteral(
      "[\\d\\x{0660}-\\x{0669}]%?[+\\-\\x{2212}](?![\\d\\x{0660}-\\x{0669}])|%[\\d\\x{0660}-\\x{0669}]"));
  std::vector<QString> out;
  for (auto it = wrong.globalMatch(shown); it.hasNext();)
    out.push_back(QStringLiteral("sign drawn on the wrong side ") + it.next().captured(0));
  return out;
}

std::vector<QString> doubledWordFaults(const QString& text) {
  std::vector<QString> out;
  static const QRegularExpression space(QStringLiteral("\\s+"));
  const QStringList words = text.split(space, Qt::SkipEmptyParts);
  for (qsizetype i = 1; i < words.size(); ++i) {
    const QString a = stripped(words[i - 1]), b = stripped(words[i]);
    // Compared after stripping, so a comma between the two does not hide the repeat. Single
    // letters and repeated numbers are let through.
    if (a.size() > 1 && a == b && hasArabicLetter(a)) out.push_back(QStringLiteral("doubled ") + a);
  }
  // A strait's name already says what it is.
  static const QRegularExpression strait(u("مضيق (قناة|المضائق|مضيق)"));
  // Needed beside the loop above because the two words may differ, as in "مضيق قناة". For "مضيق
  // مضيق" both checks report.
  if (text.contains(strait)) out.push_back(QStringLiteral("doubled strait word"));
  return out;
}

// A token needs at least one ASCII letter, so "2024" is ignored while "5G" is taken whole and
// found in the list. The lookup is exact, case included: "dravik" is reported.
std::vector<QString> latinFaults(const QString& text) {
  // Names the game writes in Latin letters.
  static const std::set<QString> allowed = {
      QStringLiteral("Dravik"),   QStringLiteral("Natural"), QStringLiteral("Earth"),
      QStringLiteral("GeoNames"), QStringLiteral("5G"),      QStringLiteral("AESA"),
  };
  std::vector<QString> out;
  static const QRegularExpression latin(QStringLiteral("[0-9A-Za-z]*[A-Za-z][0-9A-Za-z]*"));
  for (auto it = latin.globalMatch(text); it.hasNext();) {
    const QString word = it.next().captured(0);
    if (!allowed.contains(word)) out.push_back(QStringLiteral("latin ") + word);
  }
  return out;
}

// Gives one fault per kind of letter, however often it occurs. The letters are written as escapes
// because some look nearly the same as their Arabic counterparts.
std::vector<QString> persianFaults(const QString& text) {
  std::vector<QString> out;
  for (char16_t c : {u'\u067E', u'\u0686', u'\u0698', u'\u06AF', u'\u06A9', u'\u06CC'})
    if (text.contains(QChar(c))) out.push_back(QStringLiteral("persian letter U+") + QString::number(c, 16));
  return out;
}

// "Natural Earth." is a fault because it ends in a full stop; "Natural Earth" passes, as a letter
// or digit at both ends leaves no mark to move. A line without letters, such as "+5%", is left to
// the sign rules.
std::vector<QString> latinLineFaults(const QString& text) {
  const QString line = text.trimmed();
  // The empty check must come first: front() and back() below need at least one character.
  if (line.isEmpty() || line.isRightToLeft()) return {};
  const bool latin = std::any_of(line.begin(), line.end(), [](QChar c) { return c.isLetter(); });
  const char16_t first = line.front().unicode(), last = line.back().unicode();
  if (!latin || (first == 0x2066 && last == 0x2069)) return {};
  if (line.front().isLetterOrNumber() && line.back().isLetterOrNumber()) return {};
  return {QStringLiteral("latin line laid out right to left")};
}

// The three checks are independent, so one label can give several faults.
std::vector<QString> cutFaults(const ShownText& shown) {
  std::vector<QString> out;
  if (shown.text.trimmed().isEmpty()) out.push_back(QStringLiteral("empty"));
  if (shown.text.endsWith(QChar(0x2026))) out.push_back(QStringLiteral("cut"));
  if (shown.narrowerThanText) out.push_back(QStringLiteral("cut at its width"));
  return out;
}

std::vector<WalkRule> arabicTextRules() {
  auto onText = [](const char* name, std::vector<QString> (*rule)(const QString&)) {
    return WalkRule{.name = name,
                    .refusesText = {},
                    .refusesIcon = {},
                    .iconName = {},
                    .faultsIn = [rule](const ShownText& s) { return rule(s.text); }};
  };
  const WalkRule drawnSign{.name = "sign as drawn",
                           .refusesText = {},
                           .refusesIcon = {},
                           .iconName = {},
                           .faultsIn = [](const ShownText& s) { return drawnSignFaults(s.seen); }};
  return {onText("count", countFaults),
          onText("sign", signFaults),
          drawnSign,
          onText("doubled word", doubledWordFaults),
          onText("latin", latinFaults),
          onText("persian", persianFaults),
          onText("latin line", latinLineFaults)};
}

}  // namespace dravik::test
