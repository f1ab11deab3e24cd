#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
  EXPECT_EQ(keysOf(p.toJson()), (std::vector<std::string>{"id", "t", "f", "to", "d", "e", "ti", "b", "p"}));
  EXPECT_TRUE(p.toJson().at("p").as_object().empty());
  EXPECT_TRUE(Proposal::fromJson(p.toJson()).payload.empty());

  p.payload["blocPact"] = "bloc_3";
  p.payload["with"] = "nato";
  p.payload["yes"] = "وقّع المعاهدة";
  p.payload["n"] = json::array{1, 2.5, nullptr, json::object{{"k", false}}};
  expectRoundTrip(p);

  expectMissingKeysFail<Proposal>(p.toJson(), {"id", "t", "f", "to", "d", "e", "ti", "b", "p"});
  const std::pair<const char*, const char*> wrong[] = {
      {"t", R"("Treaty")"}, {"t", R"("bribe")"}, {"p", "[]"}, {"ti", "1"}, {"e", R"("30")"},
  };
  for (auto [key, value] : wrong) {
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
  EXPECT_EQ(o.at("to"), -3);
  EXPECT_EQ(o.at("bl"), "bloc_9");

  LeaderMessage reply{.id = 3, .day = 4, .from = 2, .to = kBlocChannel, .text = "نعم", .bloc = "bloc_9"};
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
  EXPECT_EQ(m.day, 1);
  EXPECT_EQ(m.to, kCouncilChannel);
  EXPECT_FALSE(m.bloc);
  EXPECT_FALSE(m.replyTo);
}

// A cut copies a letter's earlier tree when the letter is writtenAs it, so
// every field, key and kind toJson() writes must take part in the check.
TEST(LeaderMessage, WrittenAsOnlyItsOwnTree) {
  LeaderMessage post{.id = 2, .day = 4, .from = 5, .to = kBlocChannel, .text = "منشور", .bloc = "bloc_9"};
  LeaderMessage reply{.id = 3, .day = 4, .from = 2, .to = kBlocChannel, .text = "نعم", .bloc = "bloc_9"};
  reply.quote(post);
  LeaderMessage lost = reply;  // a reply whose writer and excerpt were lost
  lost.bloc.reset();
  lost.replyFrom.reset();
  lost.replyText.reset();
  const std::pair<const char*, LeaderMessage> letters[] = {
      {"plain", {.id = 1, .day = 3, .from = 2, .to = 5, .text = "مرحباً"}},
      {"bloc post", post},
      {"reply", reply},
      {"reply without writer or excerpt", lost},
  };
  using Change = std::function<void(LeaderMessage&)>;
  const std::pair<const char*, Change> changes[] = {
      {"id", [](LeaderMessage& m) { ++m.id; }},
      {"day", [](LeaderMessage& m) { ++m.day; }},
      {"from", [](LeaderMessage& m) { ++m.from; }},
      {"to", [](LeaderMessage& m) { m.to = -1; }},
      {"text", [](LeaderMessage& m) { m.text += "؟"; }},
      {"text emptied", [](LeaderMessage& m) { m.text.clear(); }},
      {"bloc set or changed", [](LeaderMessage& m) { m.bloc = m.bloc ? *m.bloc + "x" : "bloc_1"; }},
      {"bloc dropped or set", [](LeaderMessage& m) { m.bloc = m.bloc ? std::nullopt : std::optional<std::string>("b"); }},
      {"answered letter", [](LeaderMessage& m) { m.replyTo = m.replyTo ? *m.replyTo + 1 : 9; }},
      {"reply dropped or made", [](LeaderMessage& m) {
         if (m.replyTo) {
           m.replyTo.reset();
         } else {
           m.replyTo = 9;
         }
       }},
      {"answered writer", [](LeaderMessage& m) {
         m.replyTo = m.replyTo.value_or(9);
         m.replyFrom = m.replyFrom ? std::nullopt : std::optional<std::int64_t>(0);
       }},
      {"answered excerpt", [](LeaderMessage& m) {
         m.replyTo = m.replyTo.value_or(9);
         m.replyText = m.replyText ? std::nullopt : std::optional<std::string>("");
       }},
  };
  for (const auto& [name, letter] : letters) {
    SCOPED_TRACE(name);
    const json::value tree = letter.toJson();
    EXPECT_TRUE(letter.writtenAs(tree));
    for (const auto& [what, change] : changes) {
      LeaderMessage other = letter;
      change(other);
      ASSERT_NE(other, letter) << what;
      EXPECT_FALSE(other.writtenAs(tree)) << what;
      EXPECT_FALSE(letter.writtenAs(other.toJson())) << what;
    }
    // The same values in trees toJson() never writes.
    json::object swapped;
    for (auto it = tree.get_object().end(); it != tree.get_object().begin();) {
      --it;
      swapped[it->key()] = it->value();
    }
    json::object real = tree.get_object();
    real["id"] = static_cast<double>(letter.id);
    json::object unsignedId = tree.get_object();
    unsignedId["id"] = static_cast<std::uint64_t>(letter.id);
    json::object extra = tree.get_object();
    extra["z"] = 0;
    json::object shorter = tree.get_object();
    shorter.erase("x");
    const std::pair<const char*, json::value> others[] = {
        {"keys in another order", swapped}, {"id as a real", real},    {"id unsigned", unsignedId},
        {"a key more", extra},              {"a key less", shorter},   {"a list", json::array{tree}},
        {"null", nullptr},
    };
    for (const auto& [what, v] : others) EXPECT_FALSE(letter.writtenAs(v)) << what;
  }
}

// The letters written against an earlier list: the same tree as written
// anew, whatever the earlier list held, copying exactly the letters it held
// unchanged.
TEST(LeaderMessage, LettersCopiedFromAnEarlierListWriteTheSameTree) {
  std::vector<LeaderMessage> yesterday;
  for (std::int64_t id = 1; id <= 100; ++id)
    yesterday.push_back({.id = id, .day = id / 10, .from = id % 7, .to = id % 3 ? id % 5 : -1,
                         .text = "رسالة " + std::to_string(id)});
  yesterday[40].quote(yesterday[39]);
  json::value before;
  lettersToJson(before, yesterday, nullptr, RunJobs());

  using Edit = std::function<void(std::vector<LeaderMessage>&)>;
  const auto erase = [](std::vector<LeaderMessage>& l, std::size_t at, std::size_t n) {
    l.erase(l.begin() + static_cast<std::ptrdiff_t>(at), l.begin() + static_cast<std::ptrdiff_t>(at + n));
  };
  const LeaderMessage fresh{.id = 500, .day = 11, .from = 1, .to = 2, .text = "جديدة"};
  struct Case {
    const char* name;
    Edit edit;
    std::vector<std::int64_t> written;  // the ids written anew, the others copied
  };
  const Case cases[] = {
      {"unchanged", [](auto&) {}, {}},
      {"one added", [&](auto& l) { l.push_back(fresh); }, {500}},
      {"the oldest dropped", [&](auto& l) { erase(l, 0, 3); }, {}},
      {"one dropped in the middle", [&](auto& l) { erase(l, 50, 1); }, {}},
      {"a run dropped past the look ahead", [&](auto& l) { erase(l, 10, 80); }, {91, 92, 93, 94, 95, 96, 97, 98, 99, 100}},
      {"one put in the middle", [&](auto& l) { l.insert(l.begin() + 30, fresh); }, {500}},
      {"a text edited", [](auto& l) { l[20].text += " (مُعدّلة)"; }, {21}},
      {"a reply cleared", [](auto& l) { l[40].replyTo.reset(); }, {41}},
      {"a letter under another's id", [](auto& l) { l[60].id = l[61].id; }, {62, 62}},
      {"two swapped", [](auto& l) { std::swap(l[5], l[6]); }, {6}},
      {"all gone", [](auto& l) { l.clear(); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<LeaderMessage> today = yesterday;
    c.edit(today);
    // Jobs run last to first, as workers may take them.
    const RunJobs backwards = [](std::size_t n, const std::function<void(std::size_t)>& job) {
      for (std::size_t i = n; i-- > 0;) job(i);
    };
    for (const RunJobs& run : {RunJobs(), backwards}) {
      json::value out;
      std::vector<char> same;
      lettersToJson(out, today, before.if_array(), run, &same);
      EXPECT_EQ(writeJson(out), writeJson(recordsToJson(today)));
      ASSERT_EQ(same.size(), today.size());
      std::vector<std::int64_t> written;
      for (std::size_t j = 0; j < today.size(); ++j)
        if (!same[j]) written.push_back(today[j].id);
      EXPECT_EQ(written, c.written);
    }
  }
  // An earlier list that is no letters' at all.
  const json::array strange = {nullptr, json::object{{"id", 1.0}}, json::array{}, "x"};
  json::value out;
  std::vector<char> same;
  lettersToJson(out, yesterday, &strange, RunJobs(), &same);
  EXPECT_EQ(writeJson(out), writeJson(recordsToJson(yesterday)));
  EXPECT_EQ(std::count(same.begin(), same.end(), 1), 0);
}

TEST(AdminLetter, OnlyTheNumberOneMarksALetterFromThePlayer) {
  AdminLetter fromPlayer{.id = 8, .day = 2, .to = 4, .text = "سؤال", .fromPlayer = true};
  AdminLetter fromAdmin{.id = 9, .day = 3, .to = 4, .text = "جواب"};
  EXPECT_EQ(writeJson(fromPlayer.toJson()), R"({"id":8,"d":2,"to":4,"x":"سؤال","p":1})");
  EXPECT_EQ(writeJson(fromAdmin.toJson()), R"({"id":9,"d":3,"to":4,"x":"جواب"})");
  EXPECT_EQ(AdminLetter::fromJson(fromPlayer.toJson()), fromPlayer);
  EXPECT_EQ(AdminLetter::fromJson(fromAdmin.toJson()), fromAdmin);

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

}  // namespace
}  // namespace dravik
