/*
 * Checks the saved JSON form of the market records: what is written, which loose input is accepted
 * and which input raises JsonFormatError. One filled market, fullMarket, feeds the round trip and
 * the failure cases; those take a fresh JSON object, spoil one key and read it back. The tests
 * share no mutable state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "model/json_util.h"
#include "model/market.h"
#include "record_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::expectMissingKeysFail;
using test::expectReadFails;
using test::expectUnreadable;
using test::keysText;

// Supply and demand stay at their defaults because they are not saved. Prices such as 10 + 1/3
// have no exact short decimal, so rounding on the way out would show in the round trip.
MarketState fullMarket() {
  MarketState m;
  for (std::size_t i = 0; i < enumCount<Good>; ++i) {
    m.prices[i] = 10.0 + static_cast<double>(i) / 3;
    m.outsideBalance[i] = static_cast<double>(i) - 12.25;
  }
  m.history[enumIndex(Good::oil)] = {80.5, 81.0 / 3, 79};
  m.history[enumIndex(Good::medicine)] = {1e-9};
  m.shocks = {{Good::oil, 30, 120}, {Good::steel, -20.5, 95}};
  m.unionMembers[0] = {{4, 0.5}, {9, 0.25}, {17, 0.25}};
  m.unionMembers[23] = {{2, 1}};
  m.unionTargets[0] = 1.35;
  m.unionTargets[23] = 0.75;
  m.unionVotes[0][4] = 1.5;
  m.unionVotes[0][9] = 3;
  m.unionVotes[23][2] = 0.5;
  return m;
}

json::object fullMarketJson() {
  return fullMarket().toJson();
}

TEST(MarketState, FreshMarketForm) {
  MarketState m;
  json::object o = m.toJson();
  // The three union keys are left out while their maps are empty; the full market below writes
  // them as "un ut uv".
  EXPECT_EQ(keysText(o), "p b h s ");
  EXPECT_EQ(o.at("p").as_array().size(), 25u);
  EXPECT_EQ(o.at("b").as_array().size(), 25u);
  ASSERT_EQ(o.at("h").as_array().size(), 25u);
  for (const json::value& h : o.at("h").as_array()) EXPECT_TRUE(h.as_array().empty());
  EXPECT_TRUE(o.at("s").as_array().empty());

  MarketState back = MarketState::fromJson(o);
  EXPECT_EQ(back, m);
  EXPECT_TRUE(back.unionMembers.empty());
  EXPECT_TRUE(back.unionTargets.empty());
  EXPECT_TRUE(back.unionVotes.empty());
}

TEST(MarketState, FullMarketRoundTripsButDropsSupplyAndDemand) {
  MarketState m = fullMarket();
  // Non-zero values make the loss visible: the reader must give zeros, and both arrays are put
  // back by hand before the whole records can compare equal.
  m.supply.fill(7);
  m.demand.fill(9);
  json::object o = m.toJson();
  EXPECT_EQ(keysText(o), "p b h s un ut uv ");
  // Doubles keep a decimal point even when whole, so {2, 1} becomes [2,1.0], while the first
  // number of each pair stays an integer.
  EXPECT_EQ(writeJson(o.at("un")), R"({"0":[[4,0.5],[9,0.25],[17,0.25]],"23":[[2,1.0]]})");
  EXPECT_EQ(writeJson(o.at("uv")), R"({"0":{"4":1.5,"9":3.0},"23":{"2":0.5}})");

  MarketState back = MarketState::fromJson(o);
  EXPECT_EQ(writeJson(back.toJson()), writeJson(o));
  EXPECT_EQ(back.supply, MarketState::PerGood{});
  EXPECT_EQ(back.demand, MarketState::PerGood{});
  back.supply = m.supply;
  back.demand = m.demand;
  EXPECT_EQ(back, m);
}

TEST(MarketState, ShortAndLongListsRead) {
  json::object o = MarketState().toJson();
  // Three entries fill goods 0 to 2 and leave the other 22 at 0; of the thirty below, the first 25
  // are used.
  o["p"] = json::array{1, 2.5, 3};
  json::array thirty(30, json::value(4.0));
  o["b"] = thirty;
  json::array ten(10, json::array{1, 2});
  o["h"] = ten;
  MarketState m = MarketState::fromJson(o);
  EXPECT_EQ(m.prices[0], 1);
  EXPECT_EQ(m.prices[1], 2.5);
  EXPECT_EQ(m.prices[2], 3);
  for (std::size_t i = 3; i < 25; ++i) EXPECT_EQ(m.prices[i], 0) << i;
  for (double b : m.outsideBalance) EXPECT_EQ(b, 4);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(m.history[i], (std::vector<double>{1, 2})) << i;
  for (std::size_t i = 10; i < 25; ++i) EXPECT_TRUE(m.history[i].empty()) << i;

  // Entries past the 25th good are ignored whatever they hold.
  json::array longHistory(25, json::array{5});
  longHistory.push_back("not a list");
  o["h"] = longHistory;
  // A "p" that is no list at all reads as zeros, yet a list holding a wrong element throws, as the
  // [1,"2"] case in ReadFailures shows.
  o["p"] = "not a list";
  m = MarketState::fromJson(o);
  EXPECT_EQ(m.history[24], std::vector<double>{5});
  EXPECT_EQ(m.prices, MarketState::PerGood{});
}

TEST(MarketState, ReadFailures) {
  struct Case {
    const char* key;
    const char* value;  // nullptr removes the key
  };
  // Each case replaces or removes one key of a valid object, so the throw can come from nothing
  // else. Good names are case-sensitive ("Oil" fails), and union map keys must be whole numbers
  // ("0.5" fails).
  const Case cases[] = {
      {"h", nullptr},
      {"h", R"({"0":[1]})"},
      {"h", R"([[1],"x"])"},
      {"h", R"([[1,"2"]])"},
      {"s", nullptr},
      {"s", R"([{"g":"Oil","p":1,"u":2}])"},
      {"s", R"([{"p":1,"u":2}])"},
      {"s", R"([3])"},
      {"p", R"([1,"2"])"},
      {"un", R"({"x":[[1,0.5]]})"},
      {"un", R"({"0":[[1]]})"},
      {"un", R"({"0":[[1,0.5,9]]})"},
      {"un", R"({"0":[[1,"0.5"]]})"},
      {"un", R"({"0":{"1":0.5}})"},
      {"un", R"([[1,0.5]])"},
      {"ut", R"({"0":"1.2"})"},
      {"ut", R"({"0.5":1.2})"},
      {"uv", R"({"0":{"x":1}})"},
      {"uv", R"({"0":[1]})"},
  };
  for (const Case& c : cases) {
    json::object o = fullMarketJson();
    if (c.value) {
      o[c.key] = parseJson(c.value);
    } else {
      o.erase(c.key);
    }
    // The fallback text is needed because streaming a null const char* is undefined behaviour.
    EXPECT_THROW(MarketState::fromJson(o), JsonFormatError) << c.key << " " << (c.value ? c.value : "absent");
  }
  EXPECT_THROW(MarketState::fromJson(parseJson("[]")), JsonFormatError);
}

TEST(MarketState, FailureNamesTheKeyPath) {
  json::object o = fullMarketJson();
  // The path counts from zero: the first list [1] is good, and the text is entry 1 of list 1,
  // hence h[1][1].
  o["h"] = parseJson(R"([[1],[2,"x"]])");
  expectReadFails([&] { MarketState::fromJson(o); }, "h[1][1]");
}

TEST(MarketState, AbsentOrNullUnionMapsStayEmpty) {
  json::object o = fullMarketJson();
  // Null and absent mean the same for a union map, and each map is read independently, so the
  // votes survive.
  o["un"] = nullptr;
  o.erase("ut");
  MarketState m = MarketState::fromJson(o);
  EXPECT_TRUE(m.unionMembers.empty());
  EXPECT_TRUE(m.unionTargets.empty());
  EXPECT_EQ(m.unionVotes, fullMarket().unionVotes);
}

TEST(PriceShock, ReadsAndFails) {
  PriceShock s = PriceShock::fromJson(parseJson(R"({"g":"steel","p":30,"u":12.7})"));
  // The integer field is cut, not rounded: 12.7 gives 12.
  EXPECT_EQ(s, (PriceShock{Good::steel, 30.0, 12}));
  EXPECT_EQ(writeJson(s.toJson()), R"({"g":"steel","p":30.0,"u":12})");
  expectUnreadable<PriceShock>({
      R"({"p":30,"u":12})",
      R"({"g":"steel","u":12})",
      R"({"g":"steel","p":30})",
      R"({"g":"Steel","p":30,"u":12})",
      R"({"g":"steel","p":"30","u":12})",
  });
}

TEST(TradeOffer, KeyAndWeapon) {
  struct Case {
    const char* item;
    std::string_view key;
    bool weapon;
  };
  // The "u:" prefix alone decides isWeapon, even with nothing after it. Items shorter than a
  // prefix must give an empty key.
  const Case cases[] = {
      {"u:tankGen4", "tankGen4", true},
      {"g:steel", "steel", false},
      {"u:", "", true},
      {"x", "", false},
      {"", "", false},
  };
  for (const Case& c : cases) {
    TradeOffer t;
    t.item = c.item;
    EXPECT_EQ(t.key(), c.key) << c.item;
    EXPECT_EQ(t.isWeapon(), c.weapon) << c.item;
  }
}

TEST(TradeOffer, SaveForm) {
  TradeOffer t{41, 3, "u:tankGen4", 12, 4.125, 200, 230};
  EXPECT_EQ(writeJson(t.toJson()), R"({"id":41,"s":3,"i":"u:tankGen4","q":12.0,"p":4.125,"d":200,"u":230})");
  EXPECT_EQ(TradeOffer::fromJson(t.toJson()), t);

  TradeOffer read =
      TradeOffer::fromJson(parseJson(R"({"id":1,"s":2,"i":"g:oil","q":3,"p":1,"d":12.0,"u":42.9})"));
  EXPECT_EQ(read.quantity, 3.0);
  EXPECT_EQ(read.day, 12);
  EXPECT_EQ(read.until, 42);

  expectMissingKeysFail<TradeOffer>(t.toJson(), {"id", "s", "i", "q", "p", "d", "u"});
  json::object wrong = t.toJson();
  // A number is not converted to text for a string field.
  wrong["i"] = 5;
  EXPECT_THROW(TradeOffer::fromJson(wrong), JsonFormatError);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
