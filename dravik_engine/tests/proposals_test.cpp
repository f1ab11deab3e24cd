/*
 * Checks how diplomatic proposals, leaders' messages and letters to or from the administrator are
 * written to JSON and read back. Each record is compared with its exact text or key order, then
 * read again, first whole and then with one key missing or of the wrong kind. Replies tie the
 * parts together: quoting a message stores its id, its writer and a shortened excerpt, and those
 * three are written or left out as a group.
 */
#include <gtest/gtest.h>

#include "model/json_util.h"
#include "model/proposals.h"
#include "record_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::expectMissingKeysFail;
using test::expectRoundTrip;
using test::expectUnreadable;
using test::keysOf;

std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

const std::string kEmoji = "\U0001F600";  // two UTF-16 code units, four bytes

// Length is counted in UTF-16 code units, not in bytes or characters, and the ellipsis comes on
// top of the 90. 88 letters and one emoji make 88 + 2 = 90 and stay whole, while 46 emoji make 92
// and are cut to 45.
TEST(ReplyExcerpt, CutsAtNinetyCodeUnits) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"", ""},
      {repeat("a", 90), repeat("a", 90)},
      {repeat("a", 91), repeat("a", 90) + "…"},
      {repeat("ب", 90), repeat("ب", 90)},
      {repeat("ب", 200), repeat("ب", 90) + "…"},
      {repeat("€", 91), repeat("€", 90) + "…"},  // three bytes, one unit
      {repeat("a", 88) + kEmoji, repeat("a", 88) + kEmoji},
      {repeat("a", 88) + kEmoji + "a", repeat("a", 88) + kEmoji + "…"},
      // The pair would straddle the cut: it is left out whole.
      {repeat("a", 89) + kEmoji, repeat("a", 89) + "…"},
      {repeat(kEmoji, 46), repeat(kEmoji, 45) + "…"},
  };
  for (const Case& c : cases) EXPECT_EQ(replyExcerpt(c.text), c.expected) << c.text;
}

TEST(Proposal, FormAndReading) {
  Proposal p{.id = 5,
             .type = ProposalType::callToArms,
             .from = 2,
             .to = 7,
             .day = 100,
             .expires = 130,
             .title = "نداء إلى السلاح",
             .body = "انضموا إلى الحرب"};
  // The order of the keys is part of the check, and the payload is written even when it is empty,
  // so a reader can require it.
  EXPECT_EQ(keysOf(p.toJson()), (std::vector<std::string>{"id", "t", "f", "to", "d", "e", "ti", "b", "p"}));
  EXPECT_TRUE(p.toJson().at("p").as_object().empty());
  EXPECT_TRUE(Proposal::fromJson(p.toJson()).payload.empty());

  p.payload["blocPact"] = "bloc_3";
  p.payload["with"] = "nato";
  p.payload["yes"] = "وقّع المعاهدة";
  // The payload takes any JSON value, so nested arrays, nulls and objects must survive the round
  // trip next to plain strings.
  p.payload["n"] = json::array{1, 2.5, nullptr, json::object{{"k", false}}};
  expectRoundTrip(p);

  expectMissingKeysFail<Proposal>(p.toJson(), {"id", "t", "f", "to", "d", "e", "ti", "b", "p"});
  // Type names must match exactly, and an unknown one is an error instead of falling back to some
  // default.
  const std::pair<const char*, const char*> wrong[] = {
      {"t", R"("Treaty")"}, {"t", R"("bribe")"}, {"p", "[]"}, {"ti", "1"}, {"e", R"("30")"},
  };
  for (auto [key, value] : wrong) {
    // Each round starts from a valid object and spoils one key, so the exception can only come
    // from that key.
    json::object o = p.toJson();
    o[key] = parseJson(value);
    EXPECT_THROW(Proposal::fromJson(o), JsonFormatError) << key << "=" << value;
  }
}

TEST(LeaderMessage, ConditionalKeys) {
  LeaderMessage letter{.id = 1, .day = 3, .from = 2, .to = 5, .text = "مرحباً"};
  EXPECT_EQ(writeJson(letter.toJson()), R"({"id":1,"d":3,"f":2,"to":5,"x":"مرحباً"})");

  LeaderMessage post{
      .id = 2, .day = 4, .from = 5, .to = kBlocChannel, .text = repeat("س", 200), .bloc = "bloc_9"};
  json::object o = post.toJson();
  // Channels share the field with country numbers and are told apart by negative values: -3 for
  // the bloc channel here, -4 for the council below.
  EXPECT_EQ(o.at("to"), -3);
  EXPECT_EQ(o.at("bl"), "bloc_9");

  LeaderMessage reply{.id = 3, .day = 4, .from = 2, .to = kBlocChannel, .text = "نعم", .bloc = "bloc_9"};
  // Copies what the reply needs from the post, including a 90-unit excerpt of its 200 letters, so
  // the quote can be shown without looking the post up.
  reply.quote(post);
  EXPECT_EQ(reply.replyTo, 2);
  EXPECT_EQ(reply.replyFrom, 5);
  EXPECT_EQ(reply.replyText, repeat("س", 90) + "…");
  o = reply.toJson();
  EXPECT_EQ(keysOf(o), (std::vector<std::string>{"id", "d", "f", "to", "x", "bl", "re", "rf", "rx"}));
  expectRoundTrip(reply);

  // A reply whose writer and excerpt were lost still writes all three keys.
  LeaderMessage bare = LeaderMessage::fromJson(parseJson(R"({"id":4,"d":1,"f":1,"to":-1,"x":"?","re":3})"));
  EXPECT_EQ(writeJson(bare.toJson()), R"({"id":4,"d":1,"f":1,"to":-1,"x":"?","re":3,"rf":null,"rx":null})");
  // Without a reply id the other two are not written.
  bare.replyTo.reset();
  EXPECT_EQ(writeJson(bare.toJson()), R"({"id":4,"d":1,"f":1,"to":-1,"x":"?"})");
}

TEST(LeaderMessage, Reading) {
  // The first five texts each lack one required key. The others have them all but give a key the
  // wrong kind, which fails for optional keys too.
  expectUnreadable<LeaderMessage>({
      R"({"d":1,"f":1,"to":1,"x":""})",
      R"({"id":1,"f":1,"to":1,"x":""})",
      R"({"id":1,"d":1,"to":1,"x":""})",
      R"({"id":1,"d":1,"f":1,"x":""})",
      R"({"id":1,"d":1,"f":1,"to":1})",
      R"({"id":1,"d":1,"f":1,"to":1,"x":3})",
      R"({"id":1,"d":1,"f":1,"to":1,"x":"","bl":7})",
      R"({"id":1,"d":1,"f":1,"to":1,"x":"","re":"3"})",
      R"({"id":1,"d":1,"f":1,"to":1,"x":"","rx":[]})",
  });
  LeaderMessage m =
      LeaderMessage::fromJson(parseJson(R"({"id":1,"d":1.5,"f":1,"to":-4,"x":"","bl":null,"re":null})"));
  // A fractional day is cut to its whole part, and a null in an optional key reads the same as a
  // missing one.
  EXPECT_EQ(m.day, 1);
  EXPECT_EQ(m.to, kCouncilChannel);
  EXPECT_FALSE(m.bloc);
  EXPECT_FALSE(m.replyTo);
}

TEST(AdminLetter, OnlyTheNumberOneMarksALetterFromThePlayer) {
  AdminLetter fromPlayer{.id = 8, .day = 2, .to = 4, .text = "سؤال", .fromPlayer = true};
  AdminLetter fromAdmin{.id = 9, .day = 3, .to = 4, .text = "جواب"};
  EXPECT_EQ(writeJson(fromPlayer.toJson()), R"({"id":8,"d":2,"to":4,"x":"سؤال","p":1})");
  EXPECT_EQ(writeJson(fromAdmin.toJson()), R"({"id":9,"d":3,"to":4,"x":"جواب"})");
  EXPECT_EQ(AdminLetter::fromJson(fromPlayer.toJson()), fromPlayer);
  EXPECT_EQ(AdminLetter::fromJson(fromAdmin.toJson()), fromAdmin);

  // The value is compared as a number, so 1.0 counts like 1, but true and the string "1" do not.
  // Other values are no error: they simply mean that the letter is not from the player.
  const std::pair<const char*, bool> cases[] = {
      {"1", true},  {"1.0", true},     {"true", false}, {"2", false},
      {"0", false}, {R"("1")", false}, {"null", false},
  };
  for (auto [value, player] : cases) {
    json::object o = fromAdmin.toJson();
    o["p"] = parseJson(value);
    EXPECT_EQ(AdminLetter::fromJson(o).fromPlayer, player) << value;
  }
  expectMissingKeysFail<AdminLetter>(fromPlayer.toJson(), {"id", "d", "to", "x"});
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
