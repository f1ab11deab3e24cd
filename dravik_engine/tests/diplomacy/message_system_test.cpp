// The channels: daily limits across channels, trimming of stored messages,
// screening and the forum mute, the recipients' notices, and the reading.
#include <gtest/gtest.h>

#include <algorithm>

#include "diplomacy/message_test_util.h"
#include "model/json_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::kEmptyText;
using test::kTooMany;
using test::MessageWorld;
using test::repeated;
namespace country = fixture::country;

// Arvand has id 0, which is why its counters are read below as "bw_n_0" and "bw_mute_0".
// MessageWorld puts it in the bloc "north" and on the council, while Baltora is in neither.
constexpr int kMe = country::arvand;
constexpr char kWarned[] = "أُخفيت كلمات نابية في رسالتك. تكرارها 3 مرات في اليوم يمنعك من المنبر العام ساعة";
constexpr char kMutedNow[] = "مُنعت من الكتابة في المنبر العام ساعة حقيقية بسبب تكرار الشتائم";
// The sending calls return an optional refusal text, so an empty optional means the message was
// accepted.
const std::optional<std::string> kDone;

TEST(MessageSystem, DailyLimitsCountEveryChannel) {
  MessageWorld w;
  w.goOnline({kMe, country::baltora});  // a player recipient: no answers in the count
  // Eight messages of one day fill the allowance for letters. The ninth is refused, and so is a
  // forum post, because both draw on the same count.
  for (int i = 0; i < 8; ++i) ASSERT_EQ(w.m.send(kMe, country::baltora, "رسالة"), kDone) << i;
  EXPECT_EQ(w.m.send(kMe, country::baltora, "رسالة"), kTooMany);
  EXPECT_EQ(w.m.sendWorld(kMe, "منشور", std::nullopt), kTooMany);
  // Bloc chat and the hall go on to 16 messages of the day, together.
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(w.m.sendBloc(kMe, "north", "رسالة"), kDone) << i;
    ASSERT_EQ(w.m.sendCouncil(kMe, "رسالة"), kDone) << i;
  }
  // The 8 letters plus 4 bloc and 4 hall posts make 16, so the larger allowance also counts what
  // was sent in the other channels.
  EXPECT_EQ(w.m.sendBloc(kMe, "north", "رسالة"), kTooMany);
  EXPECT_EQ(w.m.sendCouncil(kMe, "رسالة"), kTooMany);
  // Only the accepted messages are stored; the four refused attempts leave nothing behind.
  EXPECT_EQ(w.s.messages.size(), 16u);
  // Somebody else's count is their own, and a new day starts afresh.
  EXPECT_EQ(w.m.sendWorld(country::baltora, "منشور", std::nullopt), kDone);
  // The count goes by the current day, so advancing the day is enough to free the sender and
  // nothing has to be cleared.
  ++w.s.day;
  EXPECT_EQ(w.m.sendWorld(kMe, "منشور", std::nullopt), kDone);
}

TEST(MessageSystem, RefusalsOfEachChannel) {
  MessageWorld w;
  struct Case {
    const char* name;
    std::optional<std::string> answer;
    std::string expected;
  };
  // The calls run while this array is being filled, in the order written and on one shared world.
  // The world is left in single-player mode, which the case about mail to the owner needs.
  const Case cases[] = {
      {"empty letter", w.m.send(kMe, country::baltora, " \n\t "), kEmptyText},
      {"empty bloc post", w.m.sendBloc(kMe, "north", ""), kEmptyText},
      {"empty hall post", w.m.sendCouncil(kMe, "  "), kEmptyText},
      {"empty forum post", w.m.sendWorld(kMe, "\n", std::nullopt), kEmptyText},
      {"no such bloc", w.m.sendBloc(kMe, "south", "سلام"), "لست عضواً في هذا التكتل"},
      {"not in the bloc", w.m.sendBloc(country::baltora, "north", "سلام"), "لست عضواً في هذا التكتل"},
      {"not on the council", w.m.sendCouncil(country::baltora, "سلام"),
       "الكتابة لأعضاء مجلس الأمن فقط، والقراءة للجميع"},
      {"reply to no post", w.m.sendWorld(kMe, "سلام", 999), "الرسالة التي ترد عليها لم تعد في المنبر"},
      {"owner mail offline", w.m.toOwner(kMe, "سلام"), "مراسلة الإدارة في اللعب أونلاين فقط"},
      {"empty owner post", w.m.adminPost("   "), kEmptyText},
  };
  // An empty optional never equals a string, so a message that was wrongly accepted fails here
  // too.
  for (const Case& c : cases) EXPECT_EQ(c.answer, c.expected) << c.name;
  // Checked once after the whole table: a refusal must neither store a message nor notify anyone.
  EXPECT_TRUE(w.s.messages.empty());
  EXPECT_TRUE(w.sim.notices.empty());
}

TEST(MessageSystem, StoresCleanedTextAndQuotes) {
  MessageWorld w;
  w.goOnline({kMe, country::baltora});
  // Outer blanks go, and an inner run of blanks and line breaks becomes a single space.
  ASSERT_EQ(w.m.send(kMe, country::baltora, "  سلام \n\n عليكم  "), kDone);
  EXPECT_EQ(w.s.messages.back().text, "سلام عليكم");
  ASSERT_EQ(w.m.send(kMe, country::baltora, repeated("ب", 300)), kDone);
  // The cut at 280 counts characters, not bytes: this letter takes two bytes in UTF-8, so a byte
  // limit would keep only half as many.
  EXPECT_EQ(w.s.messages.back().text, repeated("ب", 280));

  const std::string longPost = repeated("ج", 95);
  ASSERT_EQ(w.m.sendWorld(country::baltora, longPost, std::nullopt), kDone);
  // The id is copied out now because the next send makes another message the last one.
  const std::int64_t quoted = w.s.messages.back().id;
  ASSERT_EQ(w.m.sendWorld(kMe, "ردي", quoted), kDone);
  const LeaderMessage& reply = w.s.messages.back();
  EXPECT_EQ(reply.to, kWorldChannel);
  EXPECT_EQ(reply.replyTo, quoted);
  EXPECT_EQ(reply.replyFrom, country::baltora);
  // The quote is a shortened copy kept in the reply itself: of 95 letters the first 90 stay and an
  // ellipsis is added.
  EXPECT_EQ(reply.replyText, repeated("ج", 90) + "…");
  // A letter's id is not a forum post.
  EXPECT_EQ(w.m.sendWorld(kMe, "ردي", w.s.messages.front().id), "الرسالة التي ترد عليها لم تعد في المنبر");
}

// The channels are filled with stored(), which skips trimming and dates messages one day back.
// They therefore use up none of the day's allowance, and the one real send afterwards does the
// trimming.
TEST(MessageSystem, TrimsEachChannelToItsLimit) {
  MessageWorld w;
  w.goOnline({kMe, country::baltora, country::kestria, country::sundar});

  // Forum: 200 posts; the reply to the post trimmed away is refused.
  const std::int64_t firstPost = w.stored(country::sundar, kWorldChannel).id;
  for (int i = 1; i < 200; ++i) w.stored(country::sundar, kWorldChannel);
  // Index 1 is the second post because the world starts without messages. Its id must be read
  // before the send below, which shifts the positions.
  const std::int64_t secondPost = w.s.messages[1].id;
  ASSERT_EQ(w.m.sendWorld(kMe, "جديد", std::nullopt), kDone);
  // 200 stored posts and the new one make 201, so exactly one goes, from the old end.
  EXPECT_EQ(w.m.worldThread().size(), 200u);
  EXPECT_EQ(w.m.worldThread().front().id, secondPost);
  EXPECT_EQ(w.m.sendWorld(kMe, "رد", firstPost), "الرسالة التي ترد عليها لم تعد في المنبر");

  // Bloc chats are trimmed one by one.
  for (int i = 0; i < 200; ++i) w.stored(country::kestria, kBlocChannel, "قديم", "north");
  // No bloc "south" exists in this world, yet its thread can be read: blocThread picks messages by
  // the bloc id stored in them.
  w.stored(country::baltora, kBlocChannel, "آخر", "south");
  ASSERT_EQ(w.m.sendBloc(kMe, "north", "جديد"), kDone);
  // North had 200 messages and gained one, so it loses its oldest. South keeps its single message,
  // which a limit shared by the blocs would not guarantee.
  EXPECT_EQ(w.m.blocThread("north").size(), 200u);
  EXPECT_EQ(w.m.blocThread("south").size(), 1u);

  // The hall.
  for (int i = 0; i < 200; ++i) w.stored(country::sundar, kCouncilChannel);
  ASSERT_EQ(w.m.sendCouncil(kMe, "جديد"), kDone);
  EXPECT_EQ(w.m.councilThread().size(), 200u);
  // Checking the last text shows that the new message survived and an old one made room for it.
  EXPECT_EQ(w.m.councilThread().back().text, "جديد");
}

TEST(MessageSystem, TrimsLettersByPairThenWorld) {
  MessageWorld w;
  w.goOnline({kMe, country::baltora, country::kestria, country::sundar});
  // This is the oldest letter in the world but belongs to another pair, so it must survive the
  // trimming below.
  const std::int64_t otherPair = w.stored(country::kestria, country::sundar).id;
  const std::int64_t oldest = w.stored(country::baltora, kMe).id;
  // With Baltora's letter this makes 100 between the two countries. Both directions share one
  // limit, so the next letter from Arvand pushes out the one Baltora wrote.
  for (int i = 1; i < 100; ++i) w.stored(kMe, country::baltora);
  ASSERT_EQ(w.m.send(kMe, country::baltora, "الأخيرة"), kDone);
  const std::vector<LeaderMessage> pair = w.m.thread(kMe, country::baltora);
  ASSERT_EQ(pair.size(), 100u);
  EXPECT_NE(pair.front().id, oldest);
  EXPECT_EQ(pair.back().text, "الأخيرة");
  EXPECT_EQ(w.m.thread(country::kestria, country::sundar).front().id, otherPair);

  // 8000 letters in the world: the oldest letter goes, whoever wrote it; posts stay.
  MessageWorld big;
  big.goOnline({kMe, country::baltora});
  big.stored(country::sundar, kWorldChannel);
  const std::int64_t first = big.stored(country::kestria, country::sundar).id;
  // The two senders end up with 4001 and 3999 letters to Sundar, far over the 100 for a pair. They
  // stay because a send trims only its own pair, then the world's total.
  for (int i = 1; i < 8000; ++i) big.stored(i % 2 ? country::kestria : country::mirel, country::sundar);
  ASSERT_EQ(big.m.send(kMe, country::baltora, "جديدة"), kDone);
  // Letters carry a country id in "to", while the forum post has a negative channel value and is
  // left out of the count.
  const auto letters = std::count_if(big.s.messages.begin(), big.s.messages.end(),
                                     [](const LeaderMessage& m) { return m.to >= 0; });
  EXPECT_EQ(letters, 8000);
  // The forum post holds index 0, so the oldest letter stood at index 1. After the send 8001
  // letters are back to 8000 and another letter stands there.
  EXPECT_NE(big.s.messages[1].id, first);
  EXPECT_EQ(big.m.worldThread().size(), 1u);
}

TEST(MessageSystem, SinglePlayerWarnsAtEveryMaskedMessage) {
  MessageWorld w;
  // Four masked posts, one more than the number that brings a mute online. In single player they
  // are stored with the word masked and are never refused.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(w.m.sendWorld(kMe, "يا كلب", std::nullopt), kDone);
  EXPECT_EQ(w.m.worldThread().back().text, "يا ***");
  EXPECT_EQ(w.noticeTexts(), std::vector<std::string>(4, kWarned));
  EXPECT_EQ(w.m.mutedFor(kMe), 0);
  // A clean text is stored as it is and counts nothing.
  ASSERT_EQ(w.m.sendWorld(kMe, "مرحباً", std::nullopt), kDone);
  // Still 4 after the clean fifth post. stat() gives -1 for a missing key, so this also shows that
  // the counter exists offline.
  EXPECT_EQ(w.stat("bw_n_0"), 4);
}

TEST(MessageSystem, ThirdMaskedMessageOnlineMutesTheForumForAnHour) {
  MessageWorld w;
  w.goOnline({kMe});
  // Letters, not forum posts, and the third refused for the daily limit: all count.
  ASSERT_EQ(w.m.send(kMe, country::baltora, "يا حمار"), kDone);
  // Moved to today, these six bring the day's count to 7. The next letter is the eighth and last
  // one allowed.
  for (int i = 0; i < 6; ++i) w.stored(kMe, country::kestria).day = w.s.day;
  ASSERT_EQ(w.m.send(kMe, country::baltora, "يا حمار"), kDone);
  // Screening comes before the daily limit: the letter is refused and not stored, yet it is the
  // third masked one and sets off the mute.
  EXPECT_EQ(w.m.send(kMe, country::baltora, "يا حمار"), kTooMany);
  ASSERT_EQ(w.sim.notices.size(), 3u);
  EXPECT_EQ(w.sim.notices[1].text, kWarned);
  EXPECT_FALSE(w.sim.notices[1].alert);
  // The third offence brings the mute notice in place of another warning, and this one is an
  // alert.
  EXPECT_EQ(w.sim.notices[2].text, kMutedNow);
  EXPECT_TRUE(w.sim.notices[2].alert);
  EXPECT_EQ(w.sim.notices[2].topic, "message");
  // The mute resets the counter to 0, so three further masked messages are needed for the next
  // one.
  EXPECT_EQ(w.stat("bw_n_0"), 0);
  // mutedFor answers in game days, so the same hour would be a different number at another game
  // speed.
  EXPECT_DOUBLE_EQ(w.m.mutedFor(kMe), 1);  // one real hour at 60 minutes a day
  EXPECT_FALSE(w.m.mutedByOwner(kMe));

  ++w.s.day;  // the mute ends a real hour later
  EXPECT_EQ(w.m.mutedFor(kMe), 0);
  // Stepping back a day puts the mute in force again, because it is worked out from the current
  // day and reading it changes nothing.
  w.s.day -= 1;
  // While muted the forum refuses without screening; bloc and hall stay open.
  const std::string muted = "ممنوع من الكتابة في المنبر العام لمدة 60 دقيقة بسبب الشتائم المتكررة";
  // Eight messages are already counted today, so the daily limit would refuse this too. Getting
  // the mute text shows that the mute is checked first.
  EXPECT_EQ(w.m.sendWorld(kMe, "يا حمار", std::nullopt), muted);
  EXPECT_EQ(w.stat("bw_n_0"), 0);
  // This is the ninth message of the day, within the 16 that bloc chat allows.
  EXPECT_EQ(w.m.sendBloc(kMe, "north", "مرحباً"), kDone);
}

TEST(MessageSystem, MaskedCountLastsOneRealDay) {
  MessageWorld w;
  w.goOnline({kMe});
  ASSERT_EQ(w.m.sendBloc(kMe, "north", "يا كلب"), kDone);
  ASSERT_EQ(w.m.sendBloc(kMe, "north", "يا كلب"), kDone);
  // 24 game days of 60 minutes are 1440 real minutes. Without the restart the next message would
  // be the third and bring a mute.
  w.s.day += 24;  // a real day later the count starts again
  ASSERT_EQ(w.m.sendBloc(kMe, "north", "يا كلب"), kDone);
  EXPECT_EQ(w.stat("bw_n_0"), 1);
  // The day stored beside the counter moves to today when the count restarts at 1.
  EXPECT_EQ(w.stat("bw_d_0"), w.s.day);
  EXPECT_EQ(w.m.mutedFor(kMe), 0);
}

TEST(MessageSystem, OwnerMutesAndTheAutomaticMute) {
  MessageWorld w;
  w.goOnline({kMe});
  // 5 game days at 60 real minutes each give the 300 minutes in the refusal below.
  w.m.ownerMute(kMe, 5);
  EXPECT_TRUE(w.m.mutedByOwner(kMe));
  EXPECT_EQ(w.m.sendWorld(kMe, "سلام", std::nullopt),
            "ممنوع من الكتابة في المنبر العام لمدة 300 دقيقة بقرار من إدارة اللعبة");
  // A shorter automatic mute leaves the owner's in place.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(w.m.send(kMe, country::baltora, "كلب"), kDone);
  // The automatic mute would last 1 day; the longer remaining time wins, and the owner's mark
  // stays with it.
  EXPECT_DOUBLE_EQ(w.m.mutedFor(kMe), 5);
  EXPECT_TRUE(w.m.mutedByOwner(kMe));
  // A later automatic mute replaces a shorter owner's mute and is no longer the owner's.
  w.m.ownerMute(kMe, 0.5);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(w.m.sendBloc(kMe, "north", "كلب"), kDone);
  EXPECT_DOUBLE_EQ(w.m.mutedFor(kMe), 1);
  EXPECT_FALSE(w.m.mutedByOwner(kMe));
  // A length of 0 lifts the mute by removing both keys, the end of the mute and the owner's mark,
  // rather than storing zeros.
  w.m.ownerMute(kMe, 0);
  EXPECT_FALSE(w.s.stats.contains("bw_mute_0"));
  EXPECT_FALSE(w.s.stats.contains("om_0"));
  // Three letters and three bloc messages were accepted today, so this seventh message stays
  // within the forum's limit of 8.
  EXPECT_EQ(w.m.sendWorld(kMe, "سلام", std::nullopt), kDone);

  // Without real time the wait is told in days.
  MessageWorld offline;
  // Two and a half days are told as 3, in whole days.
  offline.m.ownerMute(kMe, 2.5);
  EXPECT_EQ(offline.m.sendWorld(kMe, "سلام", std::nullopt),
            "ممنوع من الكتابة في المنبر العام 3 أيام بقرار من إدارة اللعبة");
}

TEST(MessageSystem, AMutesLengthIsCountedInMinutesOrDays) {
  struct Case {
    bool online;  // at 60 real minutes a game day
    double days;
    const char* wait;
  };
  // Lengths are told in whole units: 1/64 of a day is 0.94 minutes and reads as one minute, 4/64
  // is 3.75 and reads as 4. The rows cover the Arabic forms for one, two, a few and eleven or
  // more. Sixty-fourths are exact in binary, so adding them to the day brings no rounding error.
  const Case cases[] = {
      {true, 1.0 / 64, "لمدة دقيقة واحدة"},
      {true, 2.0 / 64, "لمدة دقيقتين"},
      {true, 4.0 / 64, "لمدة 4 دقائق"},
      {true, 0.25, "لمدة 15 دقيقة"},
      {false, 1, "يوم واحد"},
      {false, 1.5, "يومين"},
      {false, 3, "3 أيام"},
      {false, 11, "11 يوماً"},
  };
  for (const Case& k : cases) {
    // A new world for each row, since goOnline is never undone and would turn the later offline
    // rows into online ones.
    MessageWorld w;
    if (k.online) w.goOnline({kMe});
    w.m.ownerMute(kMe, k.days);
    EXPECT_EQ(w.m.sendWorld(kMe, "سلام", std::nullopt),
              std::string("ممنوع من الكتابة في المنبر العام ") + k.wait + " بقرار من إدارة اللعبة")
        << k.days;
  }
}

TEST(MessageSystem, TellsTheRecipients) {
  MessageWorld w;
  w.goOnline({kMe, country::kestria, country::sundar});
  w.s.players.push_back(country::baltora);  // away: told nothing now, but no computer answer either
  // Ten letters more than a notice shows: the notices keep 60 and add an ellipsis.
  const std::string text = repeated("د", 70);
  // The writer's words sit in an isolate of their own: a Latin letter ending in "?" keeps its mark at its
  // end.
  const std::string cut = "\u2068" + repeated("د", 60) + "…\u2069";

  ASSERT_EQ(w.m.send(kMe, country::kestria, text), kDone);
  ASSERT_EQ(w.m.send(kMe, country::baltora, "سلام"), kDone);
  // One letter in the thread means that Baltora, listed as a player, did not get an automatic
  // answer written for it.
  EXPECT_EQ(w.m.thread(kMe, country::baltora).size(), 1u);
  ASSERT_EQ(w.m.sendBloc(kMe, "north", text), kDone);
  ASSERT_EQ(w.m.sendCouncil(kMe, text), kDone);
  ASSERT_EQ(w.m.sendWorld(country::sundar, "منشور", std::nullopt), kDone);
  const std::int64_t post = w.s.messages.back().id;
  ASSERT_EQ(w.m.sendWorld(kMe, "ردي", post), kDone);
  // Sundar answers its own post, which must not produce a notice.
  ASSERT_EQ(w.m.sendWorld(country::sundar, "ردي على نفسي", post), kDone);

  struct Seen {
    int country;
    std::string text;
    bool alert;
  };
  // In the order of the sends. Letters and bloc messages from a player are alerts; hall posts and
  // forum replies are not. The writer gets no copy, and neither do the plain forum post nor the
  // letter to the absent Baltora add an entry.
  const std::vector<Seen> expected = {
      {country::kestria, "رسالة من رستم (أرفاند): " + cut, true},
      {country::kestria, "محادثة الشمال: أرفاند: " + cut, true},
      {country::sundar, "قاعة مجلس الأمن: أرفاند: " + cut, false},
      {country::sundar, "ردّ أرفاند على رسالتك في المنبر: \u2068ردي\u2069", false},
  };
  // Must stop the test on a mismatch, because the loop indexes notices by the expected size.
  ASSERT_EQ(w.sim.notices.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const SimNotice& n = w.sim.notices[i];
    SCOPED_TRACE(n.text);
    EXPECT_EQ(n.country, expected[i].country);
    EXPECT_EQ(n.text, expected[i].text);
    EXPECT_EQ(n.alert, expected[i].alert);
    EXPECT_EQ(n.kind, NoticeKind::diplomacy);
    EXPECT_EQ(n.topic, "message");
  }
}

TEST(MessageSystem, LetterFromAComputerCountryIsNoAlert) {
  MessageWorld w;
  // Baltora is run by the computer here, which is what turns the alert off; the same kind of
  // letter from a player is an alert.
  ASSERT_EQ(w.m.send(country::baltora, kMe, "مرحبا"), kDone);
  ASSERT_EQ(w.sim.notices.size(), 1u);
  EXPECT_EQ(w.sim.notices[0].text, "رسالة من بلقيس (بالتورا): \u2068مرحبا\u2069");
  EXPECT_FALSE(w.sim.notices[0].alert);
}

TEST(MessageSystem, MailWithTheOwner) {
  MessageWorld w;
  w.goOnline({kMe, country::baltora});
  for (int i = 0; i < 10; ++i) ASSERT_EQ(w.m.toOwner(kMe, "  مساعدة  يا إدارة "), kDone) << i;
  EXPECT_EQ(w.s.adminLetters.back().text, "مساعدة يا إدارة");
  EXPECT_TRUE(w.s.adminLetters.back().fromPlayer);
  EXPECT_EQ(w.m.toOwner(kMe, "مرة أخرى"), "أرسلت للإدارة 10 رسائل اليوم، انتظر ردها");
  // The limit is checked for this text as for any other, and the answer is the same.
  EXPECT_EQ(w.m.toOwner(kMe, "كلب"), "أرسلت للإدارة 10 رسائل اليوم، انتظر ردها");
  EXPECT_EQ(w.m.toOwner(country::baltora, "سلام"), kDone);
  // The allowance is per real day: at 60 minutes a game day it takes 24 game days to renew.
  w.s.day += 24;
  EXPECT_EQ(w.m.toOwner(kMe, "كلب"), kDone);
  EXPECT_EQ(w.s.adminLetters.back().text, "كلب");  // read by the owner alone: not screened

  // The owner's letters: trimmed, cut to 1000 units, dropped when empty or to no country.
  w.m.adminLetter(kMe, "  " + repeated("ه", 1200) + " ");
  EXPECT_EQ(w.s.adminLetters.back().text, repeated("ه", 1000));
  EXPECT_FALSE(w.s.adminLetters.back().fromPlayer);
  const std::size_t before = w.s.adminLetters.size();
  w.m.adminLetter(kMe, " \n ");
  // country::count is one past the last valid id and -1 is below the first, so both ends of the
  // range are tried.
  w.m.adminLetter(country::count, "سلام");
  w.m.adminLetter(-1, "سلام");
  EXPECT_EQ(w.s.adminLetters.size(), before);

  // The 61st letter of one conversation drops its oldest, whoever wrote it.
  while (std::count_if(w.s.adminLetters.begin(), w.s.adminLetters.end(),
                       [](const AdminLetter& a) { return a.to == kMe; }) < 60) {
    // Arvand's conversation holds 12 letters at this point, so 48 are added to reach the limit of
    // 60.
    w.m.adminLetter(kMe, "من الإدارة");
  }
  // The front is the first letter Arvand sent, older than Baltora's, so the player's own letter is
  // the one to go.
  const std::int64_t oldest = w.s.adminLetters.front().id;
  w.m.adminLetter(kMe, "الأخيرة");
  EXPECT_EQ(std::count_if(w.s.adminLetters.begin(), w.s.adminLetters.end(),
                          [](const AdminLetter& a) { return a.to == kMe; }),
            60);
  EXPECT_NE(w.s.adminLetters.front().id, oldest);
  // Baltora wrote this letter, yet it is found by "to": that field names the country of the
  // conversation in both directions. It survives because the limit applies to each conversation by
  // itself.
  EXPECT_TRUE(std::any_of(w.s.adminLetters.begin(), w.s.adminLetters.end(),
                          [](const AdminLetter& a) { return a.to == country::baltora; }));
}

TEST(MessageSystem, OwnerPostsAndTheirParts) {
  MessageWorld w;
  // Ten posts in one day pass the 8 that stop a country, so the daily limit does not bind the
  // owner. This also works in single player, unlike mail to the owner.
  for (int i = 0; i < 10; ++i) ASSERT_EQ(w.m.adminPost("Admin Sam:  كلب "), kDone);
  EXPECT_EQ(w.m.worldThread().size(), 10u);
  EXPECT_EQ(w.m.worldThread().back().from, -2);
  EXPECT_EQ(w.m.worldThread().back().text, "Admin Sam: كلب");  // not screened
  EXPECT_TRUE(w.sim.notices.empty());

  // adminPostParts is static and looks only at the post, so a bare message with sender, channel
  // and text is enough.
  const auto parts = [](std::int64_t from, std::string text) {
    LeaderMessage post;
    post.from = from;
    post.to = kWorldChannel;
    post.text = std::move(text);
    return MessageSystem::adminPostParts(post);
  };
  const std::string name40 = repeated("ن", 40);
  struct Case {
    const char* name;
    std::int64_t from;
    std::string text;
    std::optional<PostParts> parts;
  };
  // The first ": " ends the name, so "Admin a: b: c" gives "a" and "b: c". A name that is empty or
  // longer than 40 characters makes the whole text the owner's own. Only sender -2 is split, so a
  // player cannot pass as an administrator by typing the prefix.
  const Case cases[] = {
      {"a named administrator", -2, "Admin Sam: hello", PostParts{"Sam", false, "hello"}},
      {"the shortest name that fits", -2, "Admin a: b: c", PostParts{"a", false, "b: c"}},
      {"a name of 40 characters", -2, "Admin " + name40 + ": x", PostParts{name40, false, "x"}},
      {"a name of 41 characters", -2, "Admin " + name40 + "ن: x",
       PostParts{"Owner", true, "Admin " + name40 + "ن: x"}},
      {"no name", -2, "Admin : x", PostParts{"Owner", true, "Admin : x"}},
      {"the owner itself", -2, "أهلاً بالجميع", PostParts{"Owner", true, "أهلاً بالجميع"}},
      {"a player typing the prefix", kMe, "Admin Sam: hello", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parts(c.from, c.text), c.parts) << c.name;

  EXPECT_EQ(w.m.senderName(-2), "Owner");
  EXPECT_EQ(w.m.senderName(-1), "أرض محايدة");
  EXPECT_EQ(w.m.senderName(country::baltora), "بالتورا");
}

TEST(MessageSystem, ComputerPostsAndReading) {
  MessageWorld w;
  w.m.aiPost(country::baltora, "  بيان  الحرب ");
  // Arvand is played by a person, so a computer post in its name is dropped without an answer.
  w.m.aiPost(kMe, "لا يُنشر");
  ASSERT_EQ(w.m.worldThread().size(), 1u);
  // Unlike sent messages, a computer post keeps its blanks exactly as given.
  EXPECT_EQ(w.m.worldThread().front().text, "  بيان  الحرب ");

  w.goOnline({kMe, country::baltora, country::kestria, country::sundar});
  ASSERT_EQ(w.m.send(kMe, country::baltora, "1"), kDone);
  ASSERT_EQ(w.m.send(country::kestria, kMe, "2"), kDone);
  ASSERT_EQ(w.m.send(kMe, country::sundar, "3"), kDone);
  ASSERT_EQ(w.m.send(country::baltora, kMe, "4"), kDone);
  ASSERT_EQ(w.m.send(country::kestria, country::sundar, "5"), kDone);
  // Ordered by the latest letter in either direction: "4" with Baltora, "3" with Sundar, "2" with
  // Kestria. Letter "5" is between two others and adds nobody.
  EXPECT_EQ(w.m.correspondents(kMe), (std::vector<int>{country::baltora, country::sundar, country::kestria}));
  std::vector<std::string> texts;
  // The countries are passed in the opposite order to the earlier calls; the thread is the same
  // for both sides and runs from oldest to newest.
  for (const LeaderMessage& m : w.m.thread(country::baltora, kMe)) texts.push_back(m.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"1", "4"}));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
