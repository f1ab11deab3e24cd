/*
 * Checks how the money records are saved as short-keyed JSON and read back. Records are saved with
 * toJson and compared as exact text, as a list of keys in order, or through a round trip by
 * fromJson. Reading is then tried on altered saves: required keys must be present and of the right
 * kind, while optional ones fall back to defaults. Some amounts are rounded to cents on saving, so
 * the round trips use amounts that are already whole cents. No state passes from one test to
 * another.
 */
#include <gtest/gtest.h>

#include "model/json_util.h"
#include "model/money.h"
#include "record_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::expectRoundTrip;
using test::keysText;

// Every key in `required` must be present: removing any one fails the read.
template <class T>
void expectRequired(const json::object& full, std::initializer_list<const char*> required) {
  for (const char* key : required) {
    // A fresh copy for each key keeps the failures apart: the throw can only come from the key
    // under test, as long as `full` itself can be read.
    json::object o = full;
    o.erase(key);
    EXPECT_THROW(T::fromJson(o), JsonFormatError) << key;
    // A string is wrong for the number keys, and also for a text key with a fixed set of names:
    // the futures key "g" fails because no good has this name. A key that takes free text does not
    // belong in `required`, since this value would be accepted.
    o[key] = "wrong kind";
    EXPECT_THROW(T::fromJson(o), JsonFormatError) << key;
  }
}

// ---- loans ---------------------------------------------------------------------------------

StateLoan fullLoan() {
  // No number is zero and both flags are true, so every conditional key is written and a field
  // lost in the round trip differs from its empty value. The values go by position: a field added
  // in the middle shifts those after it.
  return StateLoan{17, 2, 5, 1000, 0.05, 30, 24, 43.87, 1010.25, 3, 1, 2, true, true};
}

TEST(StateLoan, SaveFormAndRoundTrip) {
  StateLoan loan = fullLoan();
  EXPECT_EQ(keysText(loan.toJson()), "id l d p r s m pay b pd st mi g sa ");
  expectRoundTrip(loan);

  // False flags leave out "g" and "sa" altogether, and the round trip shows that their absence
  // reads back as false.
  loan.seized = loan.sanctioned = false;
  EXPECT_EQ(keysText(loan.toJson()), "id l d p r s m pay b pd st mi ");
  expectRoundTrip(loan);
}

TEST(StateLoan, Reading) {
  json::object o = fullLoan().toJson();
  expectRequired<StateLoan>(o, {"id", "l", "d", "p", "r", "s", "m", "pay", "b"});

  // Optional counters read as 0 both when the key is absent and when it is null. The flags are
  // more lenient still: the string "true" and the number 1 neither throw nor count as true.
  o.erase("pd");
  o["st"] = nullptr;
  o.erase("mi");
  o["g"] = "true";
  o["sa"] = 1;
  StateLoan l = StateLoan::fromJson(o);
  EXPECT_EQ(l.paid, 0);
  EXPECT_EQ(l.missStreak, 0);
  EXPECT_EQ(l.missed, 0);
  EXPECT_FALSE(l.seized);
  EXPECT_FALSE(l.sanctioned);

  // A fractional month count is cut, not rounded: 11.9 gives 11, where rounding would give 12.
  o["m"] = 11.9;
  EXPECT_EQ(StateLoan::fromJson(o).months, 11);
}

// ---- transfers -----------------------------------------------------------------------------

TEST(Transfers, AmountSavedToCents) {
  struct Case {
    double amount, saved;
  };
  const Case cases[] = {
      {1234.5678, 1234.57}, {0.005, 0.01},  // stored just above 0.005
      {-2.675, -2.67},                      // stored just above -2.675
      {0.125, 0.13},                        // an exact half goes away from zero
      {-0.125, -0.13},      {1e6, 1e6},
  };
  for (const Case& c : cases) {
    // Both kinds of transfer go through the same cases because they must round alike. 1234.5678 is
    // 123456.78 cents, which becomes 123457 and is saved as 1234.57.
    MoneyTransfer m{4, 1, 2, c.amount, "aid", "", false};
    HeldTransfer h{9, 4, 5, 1, 2, c.amount, "aid", "", false};
    EXPECT_EQ(m.toJson().at("a").as_double(), c.saved) << c.amount;
    EXPECT_EQ(h.toJson().at("a").as_double(), c.saved) << c.amount;
    EXPECT_EQ(MoneyTransfer::fromJson(m.toJson()).amount, c.saved) << c.amount;
    EXPECT_EQ(HeldTransfer::fromJson(h.toJson()).amount, c.saved) << c.amount;
    // Rounding happens in the saved form only. The record in memory keeps 1234.5678, so such an
    // amount does not survive a save unchanged.
    EXPECT_EQ(m.amount, c.amount);
  }
}

TEST(Transfers, SaveFormsAndRoundTrips) {
  MoneyTransfer m{12, 3, 8, 250.5, "court", "تعويض بحكم المحكمة الدولية", false};
  // The full text pins the key order, whole ids without a decimal point and Arabic written as it
  // is rather than as escapes. "x" is absent because the transfer is not reversed.
  EXPECT_EQ(writeJson(m.toJson()),
            R"({"d":12,"f":3,"t":8,"a":250.5,"k":"court","r":"تعويض بحكم المحكمة الدولية"})");
  m.reversed = true;
  EXPECT_EQ(keysText(m.toJson()), "d f t a k r x ");
  expectRoundTrip(m);

  HeldTransfer h{40, 12, 14, 3, 8, 2e6, "bond", "شراء سندات", false};
  EXPECT_EQ(keysText(h.toJson()), "id d u f t a k r ");
  // "l" follows the same rule as "x" above: it is written only when the flag is true, so a plain
  // held transfer stays shorter.
  h.linked = true;
  EXPECT_EQ(keysText(h.toJson()), "id d u f t a k r l ");
  expectRoundTrip(h);
}

TEST(Transfers, Reading) {
  // Without "k" and "r" the kind becomes "aid" and the reason is empty. The flag must be a JSON
  // true, so the string "true" leaves the transfer unreversed.
  MoneyTransfer m = MoneyTransfer::fromJson(parseJson(R"({"d":1,"f":2,"t":3,"a":4,"x":"true"})"));
  EXPECT_EQ(m.kind, "aid");
  EXPECT_EQ(m.reason, "");
  EXPECT_FALSE(m.reversed);
  // A null kind is treated like an absent one and gives "aid"; the number 1 for "l" does not count
  // as true.
  HeldTransfer h =
      HeldTransfer::fromJson(parseJson(R"({"id":1,"d":2,"u":3,"f":4,"t":5,"a":6,"k":null,"l":1})"));
  EXPECT_EQ(h.kind, "aid");
  EXPECT_EQ(h.reason, "");
  EXPECT_FALSE(h.linked);

  expectRequired<MoneyTransfer>(MoneyTransfer{1, 2, 3, 4, "aid", "", false}.toJson(), {"d", "f", "t", "a"});
  expectRequired<HeldTransfer>(HeldTransfer{1, 2, 3, 4, 5, 6, "aid", "", false}.toJson(),
                               {"id", "d", "u", "f", "t", "a"});
  // Optional text still has to be text when it is given: a number for "k" or a list for "r" fails
  // the read instead of falling back to the default.
  EXPECT_THROW(MoneyTransfer::fromJson(parseJson(R"({"d":1,"f":2,"t":3,"a":4,"k":5})")), JsonFormatError);
  EXPECT_THROW(HeldTransfer::fromJson(parseJson(R"({"id":1,"d":2,"u":3,"f":4,"t":5,"a":6,"r":[]})")),
               JsonFormatError);
}

// ---- bonds ---------------------------------------------------------------------------------

TEST(Bond, HoldersSavedToCentsAndDerivedValues) {
  Bond b{5, 2, 400, 0.2, 10, 40};
  // The extra 0.004 is there to be lost: this holding is saved as 100.0, so the bond that is read
  // back has sold 150 and not 150.004.
  b.holders[3] = 100.004;
  b.holders[9] = 50;
  json::object o = b.toJson();
  // Holder ids become strings because JSON object keys must be text; reading turns them back into
  // integers. An open status is not written, and its absence reads as "open".
  EXPECT_EQ(writeJson(o), R"({"id":5,"i":2,"t":400.0,"r":0.2,"d":10,"m":40,"h":{"3":100.0,"9":50.0}})");

  Bond back = Bond::fromJson(o);
  EXPECT_EQ(back.holders, (OrderedMap<std::int64_t, double>{{3, 100.0}, {9, 50.0}}));
  EXPECT_EQ(back.sold(), 150);
  EXPECT_EQ(back.left(), 250);
  // Due is the sold amount with interest, 150 x 1.2 = 180. Interest is owed on what was sold, not
  // on the total of 400.
  EXPECT_DOUBLE_EQ(back.due(), 180);
  EXPECT_EQ(back.status, "open");
}

TEST(Bond, WithoutHoldersAndClosedStatus) {
  Bond b{5, 2, 400, 0.2, 10, 40};
  EXPECT_EQ(b.sold(), 0);
  EXPECT_EQ(b.left(), 400);
  EXPECT_EQ(b.due(), 0);
  // An empty holder map is still written as "h":{}, unlike the conditional keys of other records.
  EXPECT_EQ(writeJson(b.toJson()), R"({"id":5,"i":2,"t":400.0,"r":0.2,"d":10,"m":40,"h":{}})");
  expectRoundTrip(b);

  b.status = "defaulted";
  b.holders[1] = 20.5;
  EXPECT_EQ(keysText(b.toJson()), "id i t r d m h s ");
  expectRoundTrip(b);
}

TEST(Bond, Reading) {
  Bond b = Bond::fromJson(parseJson(R"({"id":1,"i":2,"t":3,"r":0.1,"d":4,"m":5,"h":null})"));
  EXPECT_TRUE(b.holders.empty());
  EXPECT_EQ(b.status, "open");

  json::object full = Bond{5, 2, 400, 0.2, 10, 40, {{3, 10}}, "repaid"}.toJson();
  expectRequired<Bond>(full, {"id", "i", "t", "r", "d", "m"});
  // One case for each way the map can be malformed: a list instead of an object, a key that is no
  // integer, an amount given as text, and a plain number. None of them is skipped quietly.
  const char* badHolders[] = {R"([1])", R"({"x":1})", R"({"3":"1"})", R"(5)"};
  for (const char* h : badHolders) {
    json::object o = full;
    o["h"] = parseJson(h);
    EXPECT_THROW(Bond::fromJson(o), JsonFormatError) << h;
  }
  full["s"] = 1;
  EXPECT_THROW(Bond::fromJson(full), JsonFormatError);
}

// ---- futures -------------------------------------------------------------------------------

TEST(FuturesContract, SaveForm) {
  FuturesContract buy{8, 4, Good::food, false, 20, 1.5, 100, 130, 0, 0};
  // Here "s" is written as 0 for a purchase, unlike the loan flags, which vanish when false. The
  // zero delivered and shortfall amounts are the ones left out.
  EXPECT_EQ(writeJson(buy.toJson()), R"({"id":8,"c":4,"g":"food","s":0,"q":20.0,"p":1.5,"d":100,"u":130})");
  expectRoundTrip(buy);

  FuturesContract sell{8, 4, Good::rareEarths, true, 20, 1.5, 100, 130, 41.23456, 3.005};
  json::object o = sell.toJson();
  EXPECT_EQ(keysText(o), "id c g s q p d u dn ms ");
  EXPECT_EQ(o.at("s"), json::value(1));
  EXPECT_EQ(o.at("g"), json::value("rareEarths"));
  EXPECT_EQ(o.at("dn").as_double(), 41.23);
  FuturesContract back = FuturesContract::fromJson(o);
  // 41.23456 cannot come back from 41.23, so the test compares the second save with the first:
  // rounding an already rounded amount must change nothing more.
  EXPECT_EQ(writeJson(back.toJson()), writeJson(o));
  EXPECT_EQ(back.delivered, 41.23);
}

TEST(FuturesContract, OnlyTheNumberOneIsASale) {
  struct Case {
    const char* s;  // nullptr: key absent
    bool sell;
  };
  // The value is compared as a number, so 1.0 equals 1 and is a sale. Everything else, the boolean
  // true included, reads as a purchase without an error.
  const Case cases[] = {
      {"1", true},    {"1.0", true},     {"true", false}, {"0", false},     {"2", false},
      {"0.5", false}, {R"("1")", false}, {"null", false}, {nullptr, false},
  };
  for (const Case& c : cases) {
    json::object o = FuturesContract{1, 2, Good::oil, false, 1, 1, 0, 5, 0, 0}.toJson();
    if (c.s) {
      o["s"] = parseJson(c.s);
    } else {
      o.erase("s");
    }
    EXPECT_EQ(FuturesContract::fromJson(o).sell, c.sell) << (c.s ? c.s : "absent");
  }
}

TEST(FuturesContract, Reading) {
  json::object full = FuturesContract{1, 2, Good::oil, true, 1, 1, 0, 5, 2, 3}.toJson();
  expectRequired<FuturesContract>(full, {"id", "c", "g", "q", "p", "d", "u"});
  full["g"] = "Oil";
  EXPECT_THROW(FuturesContract::fromJson(full), JsonFormatError);
  // The good is put back so that the next throw can only come from "dn". Names of goods are
  // case-sensitive, which is why "Oil" failed.
  full["g"] = "oil";
  full["dn"] = "2";
  EXPECT_THROW(FuturesContract::fromJson(full), JsonFormatError);
  // Null and absent both give 0, while the text "2" just above was refused.
  full["dn"] = nullptr;
  full.erase("ms");
  FuturesContract f = FuturesContract::fromJson(full);
  EXPECT_EQ(f.delivered, 0);
  EXPECT_EQ(f.shortfall, 0);
}

// ---- court ---------------------------------------------------------------------------------

TEST(CourtCase, VoteCounts) {
  CourtCase c{3, 1, 2, "breach", "", 10, 14, 500};
  EXPECT_EQ(c.guilty(), 0);
  EXPECT_EQ(c.innocent(), 0);
  // Each voter has one entry: true counts as guilty and false as innocent, so three entries give 2
  // and 1.
  c.votes[4] = true;
  c.votes[7] = true;
  c.votes[8] = false;
  EXPECT_EQ(c.guilty(), 2);
  EXPECT_EQ(c.innocent(), 1);
}

TEST(CourtCase, SaveFormAndRoundTrip) {
  CourtCase c{3, 1, 2, "attack", "هجوم بعد انتهاء معاهدة عدم الاعتداء", 10, 14, 500};
  c.votes[4] = true;
  c.votes[8] = false;
  EXPECT_EQ(writeJson(c.toJson()),
            R"({"id":3,"p":1,"df":2,"k":"attack","e":"هجوم بعد انتهاء معاهدة عدم الاعتداء","d":10,"u":14,)"
            R"("c":500.0,"v":{"4":true,"8":false}})");
  expectRoundTrip(c);
  c.status = "guilty";
  EXPECT_EQ(keysText(c.toJson()), "id p df k e d u c v s ");
  expectRoundTrip(c);
}

TEST(CourtCase, Reading) {
  // The vote saved as the number 1 is kept but read as false, so it counts as innocent; the text
  // keys that are left out take their defaults.
  CourtCase c =
      CourtCase::fromJson(parseJson(R"({"id":1,"p":2,"df":3,"d":4,"u":5,"c":6,"v":{"4":1,"5":true}})"));
  EXPECT_EQ(c.kind, "breach");
  EXPECT_EQ(c.evidence, "");
  EXPECT_EQ(c.status, "open");
  EXPECT_EQ(c.guilty(), 1);  // only true counts as guilty
  EXPECT_EQ(c.innocent(), 1);

  json::object full = CourtCase{3, 1, 2, "attack", "", 10, 14, 500, {{4, true}}, "guilty"}.toJson();
  expectRequired<CourtCase>(full, {"id", "p", "df", "d", "u", "c"});
  // Voter keys are strict even though the vote values are lenient: a key that is no integer, or a
  // list in place of the object, fails the read.
  full["v"] = parseJson(R"({"x":true})");
  EXPECT_THROW(CourtCase::fromJson(full), JsonFormatError);
  full["v"] = parseJson("[true]");
  EXPECT_THROW(CourtCase::fromJson(full), JsonFormatError);
}

// ---- land ----------------------------------------------------------------------------------

TEST(LandSale, ConditionalKeys) {
  LandSale fixed;
  fixed.id = 6;
  fixed.province = 120;
  // -1 is a real value for the seller and is saved. For the end day, the bidder and the
  // reservation it means none, and their keys are left out.
  fixed.seller = -1;
  fixed.price = 75.5;
  fixed.day = 33;
  EXPECT_EQ(writeJson(fixed.toJson()), R"({"id":6,"p":120,"s":-1,"v":75.5,"d":33})");
  LandSale back = LandSale::fromJson(fixed.toJson());
  EXPECT_EQ(back.ends, -1);
  EXPECT_EQ(back.bidder, -1);
  EXPECT_EQ(back.reservedFor, -1);
  EXPECT_EQ(back.reservedUntil, -1);
  EXPECT_EQ(back.bid, 0);

  // Fields that only make sense with their partner are dropped without it.
  LandSale orphan = fixed;
  // A reservation day without a reserved buyer and a bid without a bidder are not saved, so
  // reading gives back exactly the plain sale.
  orphan.reservedUntil = 50;
  orphan.bid = 12;
  EXPECT_EQ(keysText(orphan.toJson()), "id p s v d ");
  EXPECT_EQ(LandSale::fromJson(orphan.toJson()), fixed);

  LandSale full = fixed;
  full.ends = 60;
  full.bid = 80.25;
  full.bidder = 4;
  full.reservedFor = 9;
  full.reservedUntil = 45;
  EXPECT_EQ(keysText(full.toJson()), "id p s v d e b by rf ru ");
  expectRoundTrip(full);
}

TEST(LandSale, Reading) {
  json::object full = LandSale{9, 45, 6, 120, 2, 75.5, 33, 60, 80.25, 4}.toJson();
  expectRequired<LandSale>(full, {"id", "p", "s", "v", "d"});
  // These keys may be absent, but a value of the wrong kind is an error and does not fall back to
  // -1 or 0.
  for (const char* key : {"e", "b", "by", "rf", "ru"}) {
    json::object o = full;
    o[key] = "wrong kind";
    EXPECT_THROW(LandSale::fromJson(o), JsonFormatError) << key;
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
