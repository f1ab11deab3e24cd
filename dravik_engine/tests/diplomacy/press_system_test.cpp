// Press statements: who may publish, the length and the wait, masking, the
// newest 150 kept, and the owner taking one down.
#include <gtest/gtest.h>

#include "diplomacy/message_test_util.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/press_system.h"
#include "model/json_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::repeated;
constexpr int kMe = country::arvand;
// publish and remove answer with the refusal text, so an empty optional means success.
const std::optional<std::string> kDone;

// s and press are references into sim, so sim has to stay declared first, and a copied PressWorld
// would still point into the original's game.
struct PressWorld {
  Sim sim{fixtureState(), nullptr};
  GameState& s = sim.state;
  PressSystem& press = sim.press();
};

// Length is counted in UTF-16 units once spaces and line breaks at both ends are cut. An Arabic
// letter is one unit although it takes two UTF-8 bytes; an emoji is two, so 250 of them make
// exactly 500 and 251 make 502.
TEST(PressSystem, LengthAfterTrimming) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> answer;
    std::string stored;
  };
  const Case cases[] = {
      {"ten characters", "  " + repeated("ب", 10) + "\n", kDone, repeated("ب", 10)},
      {"500 characters", repeated("ب", 500), kDone, repeated("ب", 500)},
      {"250 characters outside the basic plane", repeated("😀", 250), kDone, repeated("😀", 250)},
      {"nine characters", "   " + repeated("ب", 9) + "   ", "اكتب بياناً من 10 أحرف على الأقل", ""},
      {"501 characters", repeated("ب", 501), "البيان حتى 500 حرف", ""},
      {"251 characters outside the basic plane", repeated("😀", 251), "البيان حتى 500 حرف", ""},
      {"a foul word is masked", "بيان إلى الكلب الحقير", kDone, "بيان إلى ***** ******"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case: an accepted statement starts the wait and would block the next
    // one.
    PressWorld w;
    EXPECT_EQ(w.press.publish(kMe, c.text), c.answer);
    // A refused text leaves neither a post nor the press_0 entry, whose suffix is kMe's country
    // number.
    if (c.answer) {
      EXPECT_TRUE(w.s.pressPosts.empty());
      EXPECT_FALSE(w.s.stats.contains("press_0"));
      continue;
    }
    ASSERT_EQ(w.s.pressPosts.size(), 1u);
    EXPECT_EQ(w.s.pressPosts[0].x, c.stored);
    EXPECT_EQ(w.s.pressPosts[0].c, kMe);
    EXPECT_EQ(w.s.pressPosts[0].d, w.s.day);
    EXPECT_TRUE(w.sim.notices.empty());  // no warning and no mute count
    EXPECT_FALSE(w.s.stats.contains("bw_n_0"));
  }
}

TEST(PressSystem, OnlyHumanLedCountriesPublish) {
  PressWorld w;
  const std::string text = "بيان رسمي من حكومتنا";
  EXPECT_EQ(w.press.publish(country::baltora, text), "الصحيفة للاعبين");
  w.s.settings.online = true;
  w.s.players = {kMe, country::baltora};
  // Both countries are players, but only baltora is in humans, and that list decides while the
  // round is online.
  w.s.humans = {country::baltora};
  EXPECT_EQ(w.press.publish(kMe, text), "الصحيفة للاعبين");  // away: the computer runs it
  EXPECT_EQ(w.press.publish(country::baltora, text), kDone);
}

TEST(PressSystem, OneStatementPerRealDay) {
  const std::string text = "بيان رسمي من حكومتنا";
  // Single player: two game days.
  PressWorld w;
  w.s.day = 10;
  EXPECT_EQ(w.press.hoursLeft(kMe), 0);
  ASSERT_EQ(w.press.publish(kMe, text), kDone);
  EXPECT_EQ(w.press.hoursLeft(kMe), 2);
  ++w.s.day;
  EXPECT_EQ(w.press.publish(kMe, text), "بيان واحد كل يومين من أيام اللعبة: انتظر يوم واحد");
  // The statement went out on day 10, and on day 12 itself publishing works again.
  ++w.s.day;
  EXPECT_EQ(w.press.publish(kMe, text), kDone);

  // Online at 60 real minutes a game day: 24 game days, told in real hours.
  PressWorld on;
  on.s.settings.online = true;
  on.s.settings.minutesPerDay = 60;
  on.s.humans = on.s.players = {kMe};
  ASSERT_EQ(on.press.publish(kMe, text), kDone);
  on.s.day += 10;
  // 1440 / 60 gives a wait of 24 game days; 10 have passed, and the 14 left last 60 minutes each,
  // so 14 hours.
  EXPECT_EQ(on.press.hoursLeft(kMe), 14);
  EXPECT_EQ(on.press.publish(kMe, text), "بيان واحد كل يوم حقيقي: انتظر 14 ساعة");
  on.s.day += 14;
  EXPECT_EQ(on.press.hoursLeft(kMe), 0);
  EXPECT_EQ(on.press.publish(kMe, text), kDone);
  // At 7 minutes a day the wait is ceil(1440 / 7) = 206 days; a day left is 7 minutes, one hour.
  on.s.settings.minutesPerDay = 7;
  // The last statement went out at 60 minutes a day, yet the new setting rules its wait: by the
  // old 24 days nothing would be left after 205.
  on.s.day += 205;
  EXPECT_EQ(on.press.hoursLeft(kMe), 1);
}

// Covers the Arabic count forms: one and two have their own, 3 to 10 take the plural and 11 the
// singular again. Online the hours left are 24 - later, so 21 gives 3 and 13 gives 11.
TEST(PressSystem, TheWaitCountsItsDaysOrHours) {
  struct Case {
    double minutesPerDay;  // 0: single player, the wait is in game days
    std::int64_t later;    // game days after the last statement
    const char* text;
  };
  const Case cases[] = {
      {0, 0, "بيان واحد كل يومين من أيام اللعبة: انتظر يومين"},
      {0, 1, "بيان واحد كل يومين من أيام اللعبة: انتظر يوم واحد"},
      {60, 23, "بيان واحد كل يوم حقيقي: انتظر ساعة واحدة"},
      {60, 22, "بيان واحد كل يوم حقيقي: انتظر ساعتين"},
      {60, 21, "بيان واحد كل يوم حقيقي: انتظر 3 ساعات"},
      {60, 14, "بيان واحد كل يوم حقيقي: انتظر 10 ساعات"},
      {60, 13, "بيان واحد كل يوم حقيقي: انتظر 11 ساعة"},
  };
  const std::string text = "بيان رسمي من حكومتنا";
  for (const Case& k : cases) {
    PressWorld w;
    if (k.minutesPerDay > 0) {
      w.s.settings.online = true;
      w.s.settings.minutesPerDay = k.minutesPerDay;
      w.s.humans = w.s.players = {kMe};
    }
    ASSERT_EQ(w.press.publish(kMe, text), kDone);
    w.s.day += k.later;
    EXPECT_EQ(w.press.publish(kMe, text), k.text) << k.later << " days later";
  }
}

TEST(PressSystem, KeepsTheNewest150AndTheOwnerRemoves) {
  PressWorld w;
  for (int i = 0; i < 151; ++i) {
    // Two days is exactly the single-player wait, so each of the 151 statements is accepted.
    w.s.day += 2;
    ASSERT_EQ(w.press.publish(kMe, "بيان رقم " + std::to_string(i) + " للعالم"), kDone);
  }
  ASSERT_EQ(w.s.pressPosts.size(), 150u);
  // Posts are kept oldest first: the 151st pushes number 0 out of the front.
  EXPECT_EQ(w.s.pressPosts.front().x, "بيان رقم 1 للعالم");
  EXPECT_EQ(w.s.pressPosts.back().x, "بيان رقم 150 للعالم");

  const std::int64_t id = w.s.pressPosts[5].id;
  EXPECT_EQ(w.press.remove(id), kDone);
  EXPECT_EQ(w.s.pressPosts.size(), 149u);
  const std::string before = writeJson(w.s.toJson());
  EXPECT_EQ(w.press.remove(id), "البيان غير موجود");
  EXPECT_EQ(writeJson(w.s.toJson()), before);

  // The loop walks a copy because remove erases from pressPosts, which would invalidate the
  // iterators of a loop over the list itself.
  for (const PressPost& p : std::vector<PressPost>(w.s.pressPosts)) ASSERT_EQ(w.press.remove(p.id), kDone);
  // An empty list is left out of the saved game, not written as an empty array.
  EXPECT_FALSE(w.s.toJson().contains("prs"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
