// What computer leaders answer to players' letters and forum posts, and the
// letters they write by themselves.
#include <algorithm>
#include <array>

#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/diplomacy/message_system.h"

namespace dravik {

namespace {

// Chooses a ready-made answer for a computer leader from what the writer seems to ask, how the two
// countries stand, and a parity that alternates between two wordings. A letter is answered
// privately, while a forum post is answered by at most one leader it names, within waiting times
// kept in the stats table. Leaders can also post or write on their own account. Everything is
// stored through _add, which answers nothing itself, so one reply cannot set off another.
constexpr std::string_view kGreetingFormula = "سلام عليكم";

// The words must be in the folded spelling that intentOf produces, with ه for ة and a bare ا for
// its hamza forms, or they would not match.
struct Keywords {
  MessageIntent intent;
  std::vector<std::string_view> words;
};

// Tried in this order: peace before threat, so "أنهوا الحرب بسلام" is peace.
const std::array<Keywords, 5> kAsking = {{
    {MessageIntent::peace, {"هدنه", "وقف اطلاق", "صلح", "نوقف الحرب", "انهاء الحرب", "ننهي الحرب", "سلام"}},
    {MessageIntent::threat,
     {"حرب", "سنهاجم", "ساهاجم", "نهاجم", "تهديد", "سندمر", "ندمر", "احذر", "انذار", "سنسحق", "ستندم"}},
    {MessageIntent::alliance, {"تحالف", "حلف", "معاهده", "اتفاق", "شراكه", "تعاون", "دفاع مشترك"}},
    {MessageIntent::trade,
     {"تجاره", "تجاري", "صفقه", "نفط", "غاز", "سلاح", "اسلحه", "بيع", "شراء", "استيراد", "تصدير"}},
    {MessageIntent::aid, {"مساعده", "دعم", "قرض", "معونه", "اغاثه"}},
}};

// Looked at after every request in kAsking, so "مرحبا" followed by a request is answered as the
// request.
const std::vector<std::string_view> kGreetings = {"مرحبا", "تحيه", "اهلا", "تحياتي", "صباح", "مساء"};

// The search resumes after the inserted text, so a replacement containing the searched text is not
// replaced again. The searched text must not be empty, or the loop would not end.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// Matches inside words too, so "السلاح" with its article still finds "سلاح".
bool containsAny(const std::string& text, const std::vector<std::string_view>& words) {
  return std::any_of(words.begin(), words.end(),
                     [&](std::string_view w) { return text.find(w) != std::string::npos; });
}

enum class Stance { hostile, neutral, friendly };

std::string pick(bool second, const char* first, const char* other) {
  return second ? other : first;
}

std::string threatReply(AiPersonality personality, bool second) {
  switch (personality) {
    case AiPersonality::expansionist:
    case AiPersonality::superpower:
      return pick(second, "تهديداتكم لا تخيفنا. جيوشنا جاهزة لأي مغامرة طائشة.",
                  "من يلعب بالنار يحترق. فكّروا جيداً قبل أي خطوة.");
    case AiPersonality::trader:
    case AiPersonality::isolationist:
      return pick(second, "نرفض لغة التهديد. سنرفع الأمر إلى مجلس الأمن إن لزم.",
                  "لا مصلحة لأحد في التصعيد. ندعوكم إلى التهدئة.");
    default:
      return pick(second, "سجّلنا رسالتكم، وسنتصرف بما يحمي شعبنا.",
                  "لغة التهديد لا تبني علاقات. علاقتنا بكم تراجعت.");
  }
}

}  // namespace

// Folds spelling variants first so that one keyword covers them: "أسلحة" becomes "اسلحه", which is
// a trade word. The first group with a match decides.
MessageIntent MessageSystem::intentOf(std::string_view text) {
  std::string form(text);
  replaceAll(form, "أ", "ا");
  replaceAll(form, "إ", "ا");
  replaceAll(form, "آ", "ا");
  replaceAll(form, "ة", "ه");
  replaceAll(form, "ى", "ي");
  const bool greeted = form.find(kGreetingFormula) != std::string::npos;
  // The formula contains "سلام", a peace word, so it has to go before the keywords are tried. The
  // space put in its place keeps the words around it from joining.
  replaceAll(form, kGreetingFormula, " ");
  for (const Keywords& k : kAsking) {
    if (containsAny(form, k.words)) return k.intent;
  }
  if (greeted || containsAny(form, kGreetings)) return MessageIntent::greeting;
  return MessageIntent::other;
}

std::string MessageSystem::leaderOf(int country) const {
  const GameState& s = sim_.state;
  return s.countries[static_cast<std::size_t>(country)].leader + " (" + s.nameOf(country) + ")";
}

std::string MessageSystem::_peaceReply(int replier, int writer, bool second) const {
  const War* war = sim_.state.warBetween(replier, writer);
  if (!war) return "لا حرب بيننا.";
  const bool attacking =
      std::find(war->attackers.begin(), war->attackers.end(), replier) != war->attackers.end();
  // The war's score is kept from the attackers' side and is turned round for a defender. At a
  // score of 40 an attacking replier sees 40 and speaks as the winner, while a defending one sees
  // -40 and asks for terms. From -25 to 25 inclusive the war counts as undecided.
  const double score = attacking ? war->score : -war->score;
  if (score < -25)
    return pick(second, "نحن مستعدون للتفاوض. أرسلوا عرض سلام من غرفة الحرب.",
                "كفى دماء. شروط معقولة وسنوقّع.");
  if (score > 25) return "نحن ننتصر. إن أردتم السلام فاستعدوا لدفع الثمن.";
  return "الحرب لم تُحسم بعد. أرسلوا شروطكم وسنرى (مؤشر الحرب " +
         wholeNumber(std::clamp(score, -100.0, 100.0)) + ").";
}

// Not a pure lookup: a threat also lowers the relation between the two countries.
std::string MessageSystem::_replyText(int writer, int replier, std::string_view text) {
  GameState& s = sim_.state;
  const MessageIntent intent = intentOf(text);
  const double relation = s.relation(replier, writer);
  const bool atWar = s.atWar(replier, writer);
  // War makes the stance hostile however good the relation is. The bounds are inclusive: -25 is
  // already hostile and 30 already friendly.
  const Stance stance = atWar || relation <= -25 ? Stance::hostile
                        : relation >= 30         ? Stance::friendly
                                                 : Stance::neutral;
  // The same state gives the same wording, with no random draw. Replier 3 with 10 stored messages
  // on day 4 gives 21 + 10 + 4 = 35, which is odd and takes the second wording. The writer's own
  // message is already stored and counted by then.
  const std::int64_t seed =
      static_cast<std::int64_t>(replier) * 7 + static_cast<std::int64_t>(s.messages.size()) + s.day;
  const bool second = seed % 2 != 0;
  const bool hostile = stance == Stance::hostile;
  const bool friendly = stance == Stance::friendly;

  switch (intent) {
    case MessageIntent::threat:
      // Each threat costs 3 points whatever the stance, and the wording then depends on the
      // leader's personality alone.
      s.addRelation(replier, writer, -3);
      return threatReply(s.countries[static_cast<std::size_t>(replier)].personality, second);
    case MessageIntent::greeting:
      if (hostile) return pick(second, "وصلت رسالتكم.", "لا نرى سبباً للمجاملات الآن.");
      if (friendly) {
        return pick(second, "تحية طيبة يا صديقنا! يسعدنا التواصل معكم دائماً.",
                    "أهلاً بكم! صداقتنا تزداد قوة.");
      }
      return pick(second, "تحياتنا لكم. نأمل بعلاقات أفضل.", "أهلاً. أبوابنا مفتوحة للحوار.");
    case MessageIntent::peace:
      if (hostile && atWar) return _peaceReply(replier, writer, second);
      // Reached by countries not at war with the writer, hostile ones included, since war already
      // implies a hostile stance.
      return second ? "السلام هدفنا جميعاً. بيننا علاقات بقيمة " + wholeNumber(relation) + "، فلنحسّنها."
                    : "لسنا في حرب معكم، ونأمل أن يبقى الأمر كذلك.";
    case MessageIntent::alliance:
      if (hostile) {
        if (atWar) return "كيف نتحالف ونحن في حرب؟ أنهوا الحرب أولاً.";
        return pick(second, "علاقاتنا لا تسمح بذلك حالياً.", "أفعالكم لا توحي بالثقة. لا تحالف الآن.");
      }
      if (friendly) {
        return pick(second, "فكرة ممتازة! أرسلوا لنا مسودة معاهدة من شاشة الدبلوماسية وسننظر فيها بإيجابية.",
                    "نرحب بتعميق شراكتنا. صمّموا المعاهدة التي تريدونها وأرسلوها لنا.");
      }
      return pick(second, "نحتاج ثقة أكبر قبل أي تحالف. زيارة رسمية أو اتفاق تجاري سيكون بداية جيدة.",
                  "ربما لاحقاً. ابدأوا باتفاق تجاري ولنرَ كيف تسير الأمور.");
    case MessageIntent::trade:
      if (hostile) return "لا تجارة مع من يعادينا.";
      return pick(second, "التجارة تخدم الطرفين. أرسلوا عرض اتفاق تجاري وسندرسه.",
                  "نحن منفتحون على الصفقات. أسواقنا تنتظر عروضكم.");
    case MessageIntent::aid:
      if (friendly) {
        return pick(second, "نحن أصدقاء، ويمكن أن نساعد في أوقات الأزمات.",
                    "سنرى ما يمكن فعله. الأصدقاء لا يتركون بعضهم.");
      }
      // Neutral and hostile leaders share this refusal.
      return pick(second, "ميزانيتنا لا تسمح حالياً، نعتذر.", "المساعدات تُمنح للحلفاء المقربين.");
    case MessageIntent::other:
      // Leaves the switch for the general lines below, which differ by stance alone.
      break;
  }
  if (hostile) return pick(second, "لا تعليق.", "أفعالكم أبلغ من كلماتكم.");
  if (friendly) return pick(second, "شكراً لرسالتكم، سندرس الأمر مع حكومتنا.", "نقدّر تواصلكم الدائم.");
  return pick(second, "تلقينا رسالتكم وسنرد في الوقت المناسب.", "ملاحظاتكم محل اهتمام.");
}

void MessageSystem::_answer(int writer, int replier, std::string_view text) {
  // The roles swap here: the replier becomes the sender and the writer the addressee.
  _add(replier, writer, _replyText(writer, replier, text));
}

void MessageSystem::_forumAnswer(int poster, const std::string& text) {
  GameState& s = sim_.state;
  const double m = s.settings.minutesPerDay;
  const bool realTime = s.settings.online && m > 0;
  // Online the waits are 10 real minutes between any two answers and 30 for the same leader. At 5
  // minutes per day that is 2 and 6 game days; otherwise they are 1 and 3 days.
  const double anyGap = realTime ? 10 / m : 1;
  const double ownGap = realTime ? 30 / m : 3;
  const double today = static_cast<double>(s.day);
  // The far past as default lets the first answer through.
  if (today - s.stats.valueOr("aiw", -1e9) < anyGap) return;
  int answering = -1;
  // Takes the lowest-numbered living computer country whose name appears in the text exactly as
  // written, without the folding of intentOf.
  for (int c = 0; c < s.n() && answering < 0; ++c) {
    if (c == poster || !s.countries[static_cast<std::size_t>(c)].alive || s.isPlayer(c)) continue;
    if (text.find(s.nameOf(c)) != std::string::npos) answering = c;
  }
  if (answering < 0) return;
  const std::string own = "aiw_" + std::to_string(answering);
  // If this leader answered too recently, nobody else named in the post steps in.
  if (today - s.stats.valueOr(own, -1e9) < ownGap) return;
  // Both stamps are set just before an answer goes out, so a post left unanswered does not
  // lengthen the waits.
  s.stats.insertOrAssign(own, today);
  s.stats.insertOrAssign("aiw", today);
  _add(answering, kWorldChannel, _replyText(poster, answering, text));
}

void MessageSystem::aiPost(int country, std::string_view text) {
  // A country run by a player is not spoken for.
  if (sim_.state.isPlayer(country)) return;
  _add(country, kWorldChannel, std::string(text));
}

void MessageSystem::aiWrites(int from, int to, std::string_view text) {
  const GameState& s = sim_.state;
  // Letters to countries without a human are dropped, as are those from a player's country. The
  // full text is stored, while the notice carries an excerpt.
  if (!s.isHuman(to) || s.isPlayer(from)) return;
  _add(from, to, std::string(text));
  sim_.notify(to, SimNotice(NoticeKind::diplomacy, "رسالة من " + leaderOf(from) + ": " + _short(text)));
}

}  // namespace dravik
