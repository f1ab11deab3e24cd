// Seat campaigns, ballots and the president's statements to the world.
#include <gtest/gtest.h>

#include "council/council_test_util.h"

namespace dravik {
// Exercises seat campaigns, ballots and the president's statement, mostly through player commands
// and partly by calling CouncilSystem directly. Refusals are matched by their exact text, and the
// offline world is set against the online one, where campaigns and ballots are closed to players.
// The statement test is one continuous story: its days, message ids and list of notes carry over
// from step to step, so the order of the steps matters.
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;
using test::command;
using test::CouncilWorld;

// The refusal that campaigns and ballots share online. Statements are refused there with a
// different text.
constexpr std::string_view kPlayersOnly =
    "مجلس الأمن يديره الذكاء الاصطناعي وحده: لا مقاعد ولا رئاسة ولا انتخابات للاعبين. قدّم اقتراحك من شاشة "
    "المجلس";

TEST(CouncilSeats, ACampaignCosts20InfluenceForEightPoints) {
  CouncilWorld w;
  w.country(fc::sundar).influence = 20;
  EXPECT_EQ(w.run(fc::sundar, command("campaign")).msg, "بدأت حملة المقعد");
  EXPECT_EQ(w.country(fc::sundar).influence, 0);
  EXPECT_EQ(w.sim.state.stat("campaign_3"), 8);
  w.country(fc::sundar).influence = 40;
  // The direct call charges and scores like the command: nullopt means accepted, and the points
  // add up from 8 to 16.
  EXPECT_EQ(w.council().campaign(fc::sundar), std::nullopt);
  EXPECT_EQ(w.sim.state.stat("campaign_3"), 16);

  // Just under the price is refused, so influence is not rounded up to 20.
  w.country(fc::sundar).influence = 19.9;
  w.expectRefused(fc::sundar, command("campaign"), "تحتاج 20 نفوذاً");
  CouncilWorld online(true);
  online.expectRefused(fc::sundar, command("campaign"), kPlayersOnly);
}

TEST(CouncilSeats, BallotsAreAlwaysRefused) {
  for (const char* race : {"perm", "pres", "seat"}) {
    SCOPED_TRACE(race);
    CouncilWorld offline;
    offline.expectRefused(fc::baltora, command("ballot", {{"r", race}, {"c", fc::sundar}}),
                          "التصويت للمقاعد متاح في الأونلاين فقط");
    CouncilWorld online(true);
    online.expectRefused(fc::baltora, command("ballot", {{"r", race}, {"c", fc::sundar}}), kPlayersOnly);
  }
}

TEST(CouncilStatement, OnlyThePresidentEveryThreeDays) {
  CouncilWorld w;
  GameState& s = w.sim.state;
  ASSERT_EQ(w.council().president(), fc::arvand);
  w.expectRefused(fc::baltora, command("councilNote", {{"x", "بيان طويل بما يكفي"}}),
                  "فقط رئيس مجلس الأمن يستطيع إرسال بيان للعالم");
  // Two letters padded with spaces are too little for a statement, even from the president.
  w.expectRefused(fc::arvand, command("councilNote", {{"x", "  أب   "}}), "اكتب نص البيان");

  // Text over the limit is cut rather than refused: 500 characters go in, and the note and its
  // news item both carry the first 280.
  const std::string longText(500, 'a');
  EXPECT_EQ(w.run(fc::arvand, command("councilNote", {{"x", longText}})).msg, "وصل بيانك إلى كل قادة العالم");
  ASSERT_EQ(s.councilNotes.size(), 1u);
  // Refers into the list, so it must not be used once another note is added below.
  const LeaderMessage& note = s.councilNotes.back();
  EXPECT_EQ(note.id, 1);
  EXPECT_EQ(note.day, 100);
  EXPECT_EQ(note.from, fc::arvand);
  EXPECT_EQ(note.to, -2);
  EXPECT_EQ(note.text, std::string(280, 'a'));
  EXPECT_EQ(w.lastNews(), "بيان رئيس مجلس الأمن (" + s.nameOf(fc::arvand) + ")");
  EXPECT_EQ(s.news.front().bodyAr, std::string(280, 'a'));
  EXPECT_EQ(s.news.front().importance, 2);

  // The statement went out on day 100, so day 102 is one day short and day 103 is the first
  // allowed.
  s.day = 102;
  w.expectRefused(fc::arvand, command("councilNote", {{"x", "بيان ثان"}}),
                  "أرسلت بياناً قريباً. يمكنك إرسال بيان جديد بعد يوم واحد");
  s.day = 103;
  EXPECT_EQ(w.council().announce(fc::arvand, "بيان ثان"), std::nullopt);
  EXPECT_EQ(s.councilNotes.back().id, 2);

  // The newest ten are kept.
  for (int i = 0; i < 9; ++i) s.councilNotes.insert(s.councilNotes.begin(), s.councilNotes.front());
  // Three days after the statement of day 103. The copies went in at the front, leaving eleven
  // notes with id 2 still last, so the new one gets id 3 and the list is cut to ten.
  s.day = 106;
  ASSERT_EQ(w.council().announce(fc::arvand, "بيان ثالث"), std::nullopt);
  ASSERT_EQ(s.councilNotes.size(), 10u);
  EXPECT_EQ(s.councilNotes.back().id, 3);
  EXPECT_EQ(s.councilNotes.back().text, "بيان ثالث");

  CouncilWorld online(true);
  online.expectRefused(fc::arvand, command("councilNote", {{"x", "بيان"}}),
                       "فقط رئيس مجلس الأمن يستطيع إرسال بيان للعالم");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
