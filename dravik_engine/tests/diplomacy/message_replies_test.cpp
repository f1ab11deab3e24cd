// Computer leaders' answers: what a text asks for, the answer by stance, war
// and personality with its two variants, the forum answers and their gaps,
// and the letters computer leaders write by themselves.
#include <gtest/gtest.h>

#include "diplomacy/message_test_util.h"

namespace dravik {
// Tests how computer leaders answer, from the inside outwards. The first tests call intentOf,
// _replyText and _peaceReply directly and pin the wording; the later ones go through send,
// sendWorld and aiWrites, where storing, daily limits and notices join in. Where an answer has two
// variants, the number of stored messages and the day help to pick one, so the order and number of
// messages in a test decide which text is expected. In the tables, "first" belongs to an even seed
// and "second" to an odd one.
inline namespace DRAVIK_UNITY_ID {

using test::MessageWorld;
namespace country = fixture::country;

constexpr int kMe = country::arvand;
constexpr int kThem = country::baltora;
// Sending returns a refusal text or nothing, so an empty optional stands for success.
const std::optional<std::string> kDone;

TEST(MessageReplies, IntentOfText) {
  // Several cases hold words of two intents and so fix which one wins: peace over threat, threat
  // over alliance, and peace or aid over a greeting. The common greeting contains the word for
  // peace but does not count as a wish for peace by itself.
  const std::pair<const char*, MessageIntent> cases[] = {
      {"السلام عليكم", MessageIntent::greeting},
      {"السلام عليكم، نريد هدنة", MessageIntent::peace},  // "ة" reads as "ه"
      {"الحرب لن تحل شيئاً، نريد السلام", MessageIntent::peace},
      {"حرب أو تحالف", MessageIntent::threat},
      {"إنذار أخير", MessageIntent::threat},
      {"نقترح معاهدة دفاع", MessageIntent::alliance},
      {"نريد شراء النفط", MessageIntent::trade},
      {"السلام عليكم، نطلب مساعدة", MessageIntent::aid},
      {"صباح الخير", MessageIntent::greeting},
      {"أهلاً", MessageIntent::greeting},
      {"ما رأيكم؟", MessageIntent::other},
      {"", MessageIntent::other},
  };
  for (const auto& [text, intent] : cases) EXPECT_EQ(MessageSystem::intentOf(text), intent) << text;
}

TEST(MessageReplies, AnswerByIntentAndStance) {
  struct Case {
    const char* name;
    const char* text;
    double relation;
    bool war;
    std::string first;
    std::string second;
  };
  // A relation of -25 is already hostile and 30 already friendly, while 29 is still neutral. Where
  // a stance has no words of its own the neutral ones serve, as for a friendly trade or a hostile
  // plea for aid. War overrides the stance for peace and alliance, even at a relation of 50.
  // Relations are shown as whole numbers with halves rounded away from zero: 12.5 reads 13 and
  // -40.5 reads -41.
  const Case cases[] = {
      {"greeting, hostile", "مرحبا", -25, false, "وصلت رسالتكم.", "لا نرى سبباً للمجاملات الآن."},
      {"greeting, neutral", "مرحبا", 29, false, "تحياتنا لكم. نأمل بعلاقات أفضل.",
       "أهلاً. أبوابنا مفتوحة للحوار."},
      {"greeting, friendly", "مرحبا", 30, false, "تحية طيبة يا صديقنا! يسعدنا التواصل معكم دائماً.",
       "أهلاً بكم! صداقتنا تزداد قوة."},
      {"peace, neutral", "نريد السلام", 12.5, false, "لسنا في حرب معكم، ونأمل أن يبقى الأمر كذلك.",
       "السلام هدفنا جميعاً. بيننا علاقات بقيمة 13، فلنحسّنها."},
      {"peace, hostile without war", "نريد السلام", -40.5, false,
       "لسنا في حرب معكم، ونأمل أن يبقى الأمر كذلك.",
       "السلام هدفنا جميعاً. بيننا علاقات بقيمة -41، فلنحسّنها."},
      {"peace at war", "نريد السلام", 50, true, "الحرب لم تُحسم بعد. أرسلوا شروطكم وسنرى (مؤشر الحرب 0).",
       "الحرب لم تُحسم بعد. أرسلوا شروطكم وسنرى (مؤشر الحرب 0)."},
      {"alliance at war", "تحالف؟", 50, true, "كيف نتحالف ونحن في حرب؟ أنهوا الحرب أولاً.",
       "كيف نتحالف ونحن في حرب؟ أنهوا الحرب أولاً."},
      {"alliance, hostile", "تحالف؟", -30, false, "علاقاتنا لا تسمح بذلك حالياً.",
       "أفعالكم لا توحي بالثقة. لا تحالف الآن."},
      {"alliance, neutral", "تحالف؟", 0, false,
       "نحتاج ثقة أكبر قبل أي تحالف. زيارة رسمية أو اتفاق تجاري سيكون بداية جيدة.",
       "ربما لاحقاً. ابدأوا باتفاق تجاري ولنرَ كيف تسير الأمور."},
      {"alliance, friendly", "تحالف؟", 60, false,
       "فكرة ممتازة! أرسلوا لنا مسودة معاهدة من شاشة الدبلوماسية وسننظر فيها بإيجابية.",
       "نرحب بتعميق شراكتنا. صمّموا المعاهدة التي تريدونها وأرسلوها لنا."},
      {"trade, hostile", "صفقة", -30, false, "لا تجارة مع من يعادينا.", "لا تجارة مع من يعادينا."},
      {"trade, friendly as neutral", "صفقة", 60, false,
       "التجارة تخدم الطرفين. أرسلوا عرض اتفاق تجاري وسندرسه.",
       "نحن منفتحون على الصفقات. أسواقنا تنتظر عروضكم."},
      {"aid, hostile as neutral", "قرض", -30, false, "ميزانيتنا لا تسمح حالياً، نعتذر.",
       "المساعدات تُمنح للحلفاء المقربين."},
      {"aid, friendly", "قرض", 60, false, "نحن أصدقاء، ويمكن أن نساعد في أوقات الأزمات.",
       "سنرى ما يمكن فعله. الأصدقاء لا يتركون بعضهم."},
      {"other, hostile", "؟", -30, false, "لا تعليق.", "أفعالكم أبلغ من كلماتكم."},
      {"other, neutral", "؟", 0, false, "تلقينا رسالتكم وسنرد في الوقت المناسب.", "ملاحظاتكم محل اهتمام."},
      {"other, friendly", "؟", 60, false, "شكراً لرسالتكم، سندرس الأمر مع حكومتنا.", "نقدّر تواصلكم الدائم."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageWorld w;
    w.s.setRelation(kThem, kMe, c.relation);
    if (c.war) {
      War war;
      war.id = 7;
      // The score is left at its default, which is the 0 quoted in the answer to a wish for peace.
      war.attackers = {kMe};
      war.defenders = {kThem};
      w.s.wars.push_back(war);
    }
    // The seed is 7 × 1 + stored messages + day 50: odd with none, even with one.
    EXPECT_EQ(w.m._replyText(kMe, kThem, c.text), c.second);
    // One stored message turns the seed from 57 to 58 and so selects the first variant. _replyText
    // only composes: had it stored its own answer above, the seed would be odd again here.
    w.stored(kMe, kThem);
    EXPECT_EQ(w.m._replyText(kMe, kThem, c.text), c.first);
    // Without a threat, two answers leave the relation where it was.
    EXPECT_FLOAT_EQ(static_cast<float>(w.s.relation(kThem, kMe)), static_cast<float>(c.relation));
  }
}

TEST(MessageReplies, ThreatsAreAnsweredByPersonalityAndCostRelations) {
  struct Case {
    AiPersonality personality;
    std::string first;
    std::string second;
  };
  const std::string bold1 = "تهديداتكم لا تخيفنا. جيوشنا جاهزة لأي مغامرة طائشة.";
  const std::string bold2 = "من يلعب بالنار يحترق. فكّروا جيداً قبل أي خطوة.";
  const std::string calm1 = "نرفض لغة التهديد. سنرفع الأمر إلى مجلس الأمن إن لزم.";
  const std::string calm2 = "لا مصلحة لأحد في التصعيد. ندعوكم إلى التهدئة.";
  // Expansionists and superpowers share the defiant pair and traders and isolationists the calming
  // one, while the loyal personality gets a third pair.
  const Case cases[] = {
      {AiPersonality::expansionist, bold1, bold2},
      {AiPersonality::superpower, bold1, bold2},
      {AiPersonality::trader, calm1, calm2},
      {AiPersonality::isolationist, calm1, calm2},
      {AiPersonality::loyal, "سجّلنا رسالتكم، وسنتصرف بما يحمي شعبنا.",
       "لغة التهديد لا تبني علاقات. علاقتنا بكم تراجعت."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toName(c.personality));
    MessageWorld w;
    w.s.countries[kThem].personality = c.personality;
    w.s.setRelation(kThem, kMe, 60);  // friendly or not, a threat is a threat
    EXPECT_EQ(w.m._replyText(kMe, kThem, "سندمر جيشكم"), c.second);
    w.stored(kMe, kThem);
    EXPECT_EQ(w.m._replyText(kMe, kThem, "سندمر جيشكم"), c.first);
    // Composing the answer is what costs the relation, 3 points each time: two calls take 60 to
    // 54. The value was set from one side and is read from the other, so both share one relation.
    EXPECT_FLOAT_EQ(static_cast<float>(w.s.relation(kMe, kThem)), 54);
  }
}

TEST(MessageReplies, PeaceAnswerFollowsTheWarScore) {
  struct Case {
    const char* name;
    bool replierAttacks;
    double score;
    std::string first;
    std::string second;
  };
  // Only the losing side has two wordings; a winning or undecided replier gives the same answer
  // for both values of the flag.
  const std::string ready = "نحن مستعدون للتفاوض. أرسلوا عرض سلام من غرفة الحرب.";
  const std::string enough = "كفى دماء. شروط معقولة وسنوقّع.";
  const std::string winning = "نحن ننتصر. إن أردتم السلام فاستعدوا لدفع الثمن.";
  const auto open = [](const char* n) {
    return std::string("الحرب لم تُحسم بعد. أرسلوا شروطكم وسنرى (مؤشر الحرب ") + n + ").";
  };
  // The score is kept from the attackers' point of view and its sign is turned for a defender: a
  // score of 30 means -30 to a defending replier, who is losing and ready to talk. Winning or
  // losing needs more than 25 either way, so exactly 25 is still undecided. The undecided answer
  // quotes the turned and rounded score: 12.5 becomes -12.5 and reads -13.
  const Case cases[] = {
      {"losing attacker", true, -30, ready, enough},
      {"losing defender", false, 30, ready, enough},
      {"winning attacker", true, 30, winning, winning},
      {"winning defender", false, -25.5, winning, winning},
      {"even at the edge", true, 25, open("25"), open("25")},
      {"even at the other edge", false, 25, open("-25"), open("-25")},
      {"halves away from zero", false, 12.5, open("-13"), open("-13")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageWorld w;
    War war;
    war.id = 3;
    war.attackers = {c.replierAttacks ? kThem : kMe};
    war.defenders = {c.replierAttacks ? kMe : kThem};
    war.score = c.score;
    w.s.wars.push_back(war);
    EXPECT_EQ(w.m._peaceReply(kThem, kMe, false), c.first);
    EXPECT_EQ(w.m._peaceReply(kThem, kMe, true), c.second);
    // A war that is no longer active counts as no war, although it is still in the list.
    w.s.wars[0].active = false;
    EXPECT_EQ(w.m._peaceReply(kThem, kMe, false), "لا حرب بيننا.");
  }
}

TEST(MessageReplies, LetterToAComputerIsAnsweredAtOnce) {
  MessageWorld w;
  ASSERT_EQ(w.m.send(kMe, kThem, "مرحبا"), kDone);
  std::vector<LeaderMessage> thread = w.m.thread(kMe, kThem);
  ASSERT_EQ(thread.size(), 2u);
  EXPECT_EQ(thread[1].from, kThem);
  EXPECT_EQ(thread[1].to, kMe);
  // Seed 7 + 1 + 50: the writer's letter is stored first.
  EXPECT_EQ(thread[1].text, "تحياتنا لكم. نأمل بعلاقات أفضل.");
  // The writer gets no notice of an answer that arrives together with the sending.
  EXPECT_TRUE(w.sim.notices.empty());

  // The same letter again can get the other variant once the count moved.
  w.stored(country::sundar, kWorldChannel);
  // A letter and its answer add two messages, which alone would never change between odd and even.
  // The extra forum post makes it three, this letter makes it four, and 7 + 4 + 50 = 61 is odd.
  ASSERT_EQ(w.m.send(kMe, kThem, "مرحبا"), kDone);
  EXPECT_EQ(w.m.thread(kMe, kThem).back().text, "أهلاً. أبوابنا مفتوحة للحوار.");

  // The answers count for the computer's day, not the writer's.
  for (int i = 0; i < 6; ++i) ASSERT_EQ(w.m.send(kMe, kThem, "مرحبا"), kDone) << i;
  // Two letters above and six in the loop make eight, the most a country can send in a day; the
  // ninth is refused.
  EXPECT_EQ(w.m.send(kMe, kThem, "مرحبا"), test::kTooMany);
  // The computer country has written eight answers by now, so its own day is used up as well.
  EXPECT_EQ(w.m.send(kThem, country::kestria, "مرحبا"), test::kTooMany);

  // A ceasefire means no war: the answer to peace is the neutral one.
  MessageWorld truce;
  War war;
  war.attackers = {kMe};
  war.defenders = {kThem};
  // A ceasefire that runs until today still holds today.
  war.ceasefireUntil = truce.s.day;
  truce.s.wars.push_back(war);
  ASSERT_EQ(truce.m.send(kMe, kThem, "هدنة"), kDone);
  EXPECT_EQ(truce.m.thread(kMe, kThem).back().text, "لسنا في حرب معكم، ونأمل أن يبقى الأمر كذلك.");
}

TEST(MessageReplies, ForumAnswersKeepTheirGaps) {
  MessageWorld w;
  // Lists the authors of forum posts in thread order without the player, which leaves the computer
  // countries that answered.
  const auto answerers = [&] {
    std::vector<std::int64_t> out;
    for (const LeaderMessage& m : w.m.worldThread()) {
      if (m.from != kMe) out.push_back(m.from);
    }
    return out;
  };
  // Two computer countries named: the first in atlas order answers, in the forum, not as a reply.
  ASSERT_EQ(w.m.sendWorld(kMe, "إلى كستريا وبالتورا", std::nullopt), kDone);
  // Kestria comes first in the text, yet Baltora answers: the order of the atlas decides, not that
  // of the words.
  EXPECT_EQ(answerers(), (std::vector<std::int64_t>{kThem}));
  EXPECT_FALSE(w.m.worldThread().back().replyTo);
  EXPECT_EQ(w.m.worldThread().back().text, "تلقينا رسالتكم وسنرد في الوقت المناسب.");
  ASSERT_EQ(w.m.sendWorld(kMe, "كستريا؟", std::nullopt), kDone);  // one answer a day in the world
  // The new day ends the gap of the whole forum but not Baltora's own. Baltora is still the one
  // picked from the two names, so nobody answers and Kestria does not step in.
  ++w.s.day;
  ASSERT_EQ(w.m.sendWorld(kMe, "بالتورا وكستريا", std::nullopt), kDone);  // Baltora's own three days
  EXPECT_EQ(answerers().size(), 1u);
  // Still the same day: the silent attempt before did not use up the day's one answer.
  ASSERT_EQ(w.m.sendWorld(kMe, "كستريا", std::nullopt), kDone);
  EXPECT_EQ(answerers(), (std::vector<std::int64_t>{kThem, country::kestria}));
  // Three days later Kestria's own gap is over too, so it can answer a second time.
  w.s.day += 3;
  w.s.countries[kThem].alive = false;
  // The player's country and the dead do not answer; the next one named does.
  ASSERT_EQ(w.m.sendWorld(kMe, "أرفاند وبالتورا وكستريا", std::nullopt), kDone);
  EXPECT_EQ(answerers(), (std::vector<std::int64_t>{kThem, country::kestria, country::kestria}));

  // Online the gaps are 10 and 30 real minutes: 2 and 6 game days at 5 minutes a day.
  MessageWorld on;
  on.goOnline({kMe});
  on.s.settings.minutesPerDay = 5;
  const auto posts = [&] { return on.m.worldThread().size(); };
  // Each step holds the day offset and the number of posts expected after it. Day 0: Baltora
  // answers, 2 posts. Day 1: the forum's gap of 2 days holds, only our post is added, 3. Day 2:
  // Kestria answers, 5. Day 4: the forum is free again but Baltora's 6 days are not over, 6. Day
  // 6: Baltora answers, 8.
  const std::pair<int, std::size_t> steps[] = {{0, 2}, {1, 3}, {2, 5}, {4, 6}, {6, 8}};
  const char* texts[] = {"بالتورا", "كستريا", "كستريا", "بالتورا", "بالتورا"};
  const std::int64_t start = on.s.day;
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    on.s.day = start + steps[i].first;
    ASSERT_EQ(on.m.sendWorld(kMe, texts[i], std::nullopt), kDone);
    EXPECT_EQ(posts(), steps[i].second) << "day +" << steps[i].first;
  }
}

TEST(MessageReplies, ComputerLettersToPlayers) {
  MessageWorld w;
  w.m.aiWrites(kThem, kMe, "أعلنا الحرب عليكم دفاعاً عن أرضنا وشعبنا، وسنقاتل حتى النهاية مهما طال الزمن");
  ASSERT_EQ(w.sim.notices.size(), 1u);
  const SimNotice& n = w.sim.notices[0];
  // The notice names the leader with the country in brackets and carries a shortened text, while
  // the letter itself goes into the thread.
  EXPECT_EQ(n.text, "رسالة من بلقيس (بالتورا): " +
                        MessageSystem::_short(
                            "أعلنا الحرب عليكم دفاعاً عن أرضنا وشعبنا، وسنقاتل حتى النهاية مهما طال الزمن"));
  // The mark after the ellipsis, U+2069, closes a directional isolate, so a cut text must still
  // end with it.
  EXPECT_TRUE(n.text.ends_with("…\u2069"));
  EXPECT_FALSE(n.alert);
  EXPECT_FALSE(n.topic);
  // One entry only: a letter that a computer leader writes by itself draws no automatic answer.
  EXPECT_EQ(w.m.thread(kMe, kThem).size(), 1u);

  // Only a computer leader writes, and only to a human-led country.
  w.m.aiWrites(kMe, kThem, "لا");
  // Kestria is led by the computer too, so nothing is delivered between the two.
  w.m.aiWrites(kThem, country::kestria, "لا");
  w.goOnline({kMe});
  w.s.players.push_back(kThem);  // away: the computer runs it, but it is a player's
  w.m.aiWrites(kThem, kMe, "لا");
  // Still the single letter from the start: none of the three attempts stored anything.
  EXPECT_EQ(w.s.messages.size(), 1u);
  EXPECT_EQ(w.m.leaderOf(kThem), "بلقيس (بالتورا)");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
