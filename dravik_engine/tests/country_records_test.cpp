/*
 * Checks the small records kept for a country: the text they write, the order of their keys, and
 * what their readers refuse, convert or fill in. The sample builders supply filled records, which
 * the tests round-trip, compare with an expected form, or damage one key at a time with withKey to
 * provoke a JsonFormatError. Two tests go beyond plain JSON: one checks which memory a history
 * entry is built in, the other the progress computed for a construction project.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "model/country_records.h"
#include "record_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::expectStableRoundTrip;
using test::keysOf;
using test::withKey;

// The samples are filled by position, so swapping two members of the same type in a record would
// still compile and quietly move the values.
CountrySnapshot sampleSnapshot() {
  return {412, 1234.5678, -20.25, 61.5, 3.75, 88.125, 4};
}
ArmsDelivery sampleDelivery() {
  return {UnitType::icbm, 3, 120, 7};
}
// Progress is the last member here, although its key "p" is written before "t".
ProductionOrder sampleOrder() {
  return {UnitType::infantry, 2, 5, 0.625};
}
ConstructionProject sampleProject() {
  return {14, BuildingType::coalMine, 2, 12.5, 40, 310.75};
}
TempModifier sampleModifier() {
  return {"gdpGrowth", -0.015, 365, "ركود عالمي"};
}
Loan sampleLoan() {
  // The id is 2^53 + 1, the first whole number a double cannot hold; passed through a double it
  // would come back as 9007199254740992.
  return {9007199254740993LL, 500, 0.045, 30, 24, 21.9, 480.5, 2, 1, 3, 4, 17};
}

TEST(CountryRecords, FullyPopulatedRecordsRoundTripToTheSameText) {
  expectStableRoundTrip(sampleSnapshot());
  expectStableRoundTrip(ResearchSlot{TechBranch::cyber, 17.5});
  expectStableRoundTrip(sampleDelivery());
  expectStableRoundTrip(TrainingBatch{25000, 12.5});
  expectStableRoundTrip(sampleOrder());
  expectStableRoundTrip(sampleProject());
  expectStableRoundTrip(sampleModifier());
  expectStableRoundTrip(sampleLoan());
  expectStableRoundTrip(CapWork{BuildingCategory::militaryIndustry, 0.4});
  expectStableRoundTrip(MinisterLogEntry{33, "وزير الاقتصاد رفع الضرائب"});

  // Equal text cannot reveal a field that the writer leaves out, since both texts would lack it,
  // so these two are compared as records too.
  EXPECT_EQ(Loan::fromJson(sampleLoan().toJson()), sampleLoan());  // 64-bit id survives exactly
  EXPECT_EQ(TempModifier::fromJson(sampleModifier().toJson()), sampleModifier());
}

// A history entry's map is built from a copy of one shape: it must be, to the
// last bit of every real and kind of every number, the map built key by key,
// and live in the memory the caller builds in.
TEST(CountryRecords, AHistoryEntryIsTheMapBuiltKeyByKey) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  // The rows cover a filled entry, a default one, values that are not finite, and extremes: both
  // ends of the 64-bit range, the smallest positive double, and whole-valued reals such as
  // 100000.0 that must stay reals.
  const CountrySnapshot cases[] = {
      sampleSnapshot(),
      {},
      {-1, -0.0, std::nan(""), inf, -inf, 1e300, std::numeric_limits<std::int64_t>::min()},
      {std::numeric_limits<std::int64_t>::max(), 5e-324, 1.0 / 3, 100000.0, -99999.0, 0.1, 194},
  };
  for (const CountrySnapshot& c : cases) {
    json::object byKey;
    byKey["d"] = c.day;
    byKey["g"] = finiteOr0(c.gdp);
    byKey["t"] = finiteOr0(c.treasury);
    byKey["a"] = finiteOr0(c.approval);
    byKey["m"] = finiteOr0(c.militaryPower);
    byKey["s"] = finiteOr0(c.score);
    byKey["r"] = c.rank;
    const json::object made = c.toJson();
    // Both comparisons are needed. Object equality ignores the order of keys and takes -0.0 and
    // 0.0 as equal, while the text shows the order.
    EXPECT_EQ(writeJson(made), writeJson(byKey));
    EXPECT_EQ(made, byKey) << writeJson(made);
  }
  // Has to exist before the map is built, as the map is expected to use the storage that is
  // current at that moment. Declared first, it is also destroyed after the map.
  JsonArena arena;
  const json::object inArena = sampleSnapshot().toJson();
  EXPECT_EQ(inArena.storage().get(), jsonStorage().get());
  // Looks inside the map as well, so that a value copied from the shape cannot keep the shape's
  // own storage.
  EXPECT_EQ(inArena.begin()->value().storage().get(), jsonStorage().get());
}

TEST(CountryRecords, KeysInSavedOrder) {
  using Keys = std::vector<std::string>;
  EXPECT_EQ(keysOf(sampleSnapshot().toJson()), (Keys{"d", "g", "t", "a", "m", "s", "r"}));
  EXPECT_EQ(keysOf(ResearchSlot{}.toJson()), (Keys{"b", "p"}));
  EXPECT_EQ(keysOf(sampleDelivery().toJson()), (Keys{"u", "c", "a", "s"}));
  EXPECT_EQ(keysOf(TrainingBatch{}.toJson()), (Keys{"s", "d"}));
  EXPECT_EQ(keysOf(sampleOrder().toJson()), (Keys{"u", "r", "p", "t"}));  // "p" before "t"
  EXPECT_EQ(keysOf(sampleProject().toJson()), (Keys{"p", "t", "l", "d", "td", "c"}));
  EXPECT_EQ(keysOf(sampleModifier().toJson()), (Keys{"k", "v", "u", "n"}));
  EXPECT_EQ(keysOf(CapWork{}.toJson()), (Keys{"c", "p"}));
  EXPECT_EQ(keysOf(MinisterLogEntry{}.toJson()), (Keys{"d", "t"}));
  EXPECT_EQ(writeJson(sampleDelivery().toJson()), R"({"u":"icbm","c":3,"a":120,"s":7})");
}

TEST(CountryRecords, LoanWritesOptionalKeysOnlyWhenSet) {
  // These ten are written for every loan, though the reader insists only on the first seven and
  // gives "pd", "st" and "mi" a default of 0.
  const std::vector<std::string> ten{"id", "p", "r", "s", "m", "pay", "b", "pd", "st", "mi"};
  struct Case {
    std::int64_t paidAhead;
    int pledge;
    std::vector<std::string> extra;
  };
  // The two keys have different bounds: "pre" appears for 2 but not for 0 or -1, "cl" for 0 and 12
  // but not for -1 or -3. When both appear, "pre" comes first.
  const Case cases[] = {
      {0, -1, {}},      {0, 12, {"cl"}},        {0, 0, {"cl"}},  // province 0 is a pledge
      {2, -1, {"pre"}}, {2, 12, {"pre", "cl"}}, {-1, -3, {}},
  };
  for (const Case& c : cases) {
    Loan loan = sampleLoan();
    loan.paidAhead = c.paidAhead;
    loan.pledge = c.pledge;
    std::vector<std::string> expected = ten;
    expected.insert(expected.end(), c.extra.begin(), c.extra.end());
    json::object o = loan.toJson();
    EXPECT_EQ(keysOf(o), expected) << c.paidAhead << "/" << c.pledge;
    // at() throws for a missing key, so the value is looked up only where the key is expected.
    if (c.pledge >= 0) {
      EXPECT_EQ(o.at("cl").as_int64(), c.pledge);
    }
  }
}

TEST(CountryRecords, ReadersDefaultTheirOptionalKeys) {
  Loan loan = Loan::fromJson(parseJson(R"({"id":4,"p":100,"r":0.05,"s":10,"m":12,"pay":9,"b":100})"));
  EXPECT_EQ(loan.paid, 0);
  EXPECT_EQ(loan.overdue, 0);
  EXPECT_EQ(loan.missed, 0);
  EXPECT_EQ(loan.paidAhead, 0);
  EXPECT_EQ(loan.pledge, -1);
  // A null in "pd" or "cl" counts as absent, and 2.9 for "pre" is cut to 2.
  Loan nulls = Loan::fromJson(
      parseJson(R"({"id":4,"p":100,"r":0.05,"s":10,"m":12,"pay":9,"b":100,"pd":null,"cl":null,"pre":2.9})"));
  EXPECT_EQ(nulls.pledge, -1);
  EXPECT_EQ(nulls.paidAhead, 2);

  // Without "t" the total is 0; it is not filled in from the 3 remaining.
  ProductionOrder order = ProductionOrder::fromJson(parseJson(R"({"u":"infantry","r":3,"p":0.5})"));
  EXPECT_EQ(order.total, 0);
  EXPECT_EQ(order.remaining, 3);
  EXPECT_EQ(order.progress, 0.5);
}

TEST(CountryRecords, IntegersAreTruncatedAndRealsAcceptIntegers) {
  ConstructionProject p =
      ConstructionProject::fromJson(parseJson(R"({"p":3,"t":"coalMine","l":2.9,"d":4,"td":10,"c":1})"));
  EXPECT_EQ(p.level, 2);
  EXPECT_EQ(p.days, 4.0);
  ArmsDelivery d = ArmsDelivery::fromJson(parseJson(R"({"u":"tankGen3","c":-3.7,"a":9.99,"s":2})"));
  // Truncation goes toward zero: -3.7 gives -3, where rounding down would give -4.
  EXPECT_EQ(d.count, -3);
  EXPECT_EQ(d.arrivalDay, 9);
}

// One row per record type. The std::function hides that each fromJson returns a different type,
// which lets a single loop drive them all.
struct RequiredCase {
  const char* record;
  std::function<void(const json::value&)> read;
  json::object sample;
  std::vector<std::string> required;
};

TEST(CountryRecords, EveryRequiredKeyMissingNullOrMistypedFails) {
  // Wraps a fromJson function and drops its result, since only whether it throws matters here.
  auto reader = [](auto fromJson) { return [fromJson](const json::value& v) { fromJson(v); }; };
  // Only keys without a default are listed, so the order row omits "t" and the loan row stops
  // after "b".
  const RequiredCase cases[] = {
      {"snapshot",
       reader(CountrySnapshot::fromJson),
       sampleSnapshot().toJson(),
       {"d", "g", "t", "a", "m", "s", "r"}},
      {"research", reader(ResearchSlot::fromJson), ResearchSlot{}.toJson(), {"b", "p"}},
      {"delivery", reader(ArmsDelivery::fromJson), sampleDelivery().toJson(), {"u", "c", "a", "s"}},
      {"training", reader(TrainingBatch::fromJson), TrainingBatch{}.toJson(), {"s", "d"}},
      {"order", reader(ProductionOrder::fromJson), sampleOrder().toJson(), {"u", "r", "p"}},
      {"project",
       reader(ConstructionProject::fromJson),
       sampleProject().toJson(),
       {"p", "t", "l", "d", "td", "c"}},
      {"modifier", reader(TempModifier::fromJson), sampleModifier().toJson(), {"k", "v", "u", "n"}},
      {"loan", reader(Loan::fromJson), sampleLoan().toJson(), {"id", "p", "r", "s", "m", "pay", "b"}},
      {"capWork", reader(CapWork::fromJson), CapWork{}.toJson(), {"c", "p"}},
      {"log", reader(MinisterLogEntry::fromJson), MinisterLogEntry{}.toJson(), {"d", "t"}},
  };
  for (const RequiredCase& c : cases) {
    // The untouched sample must read first; if it were broken itself, the expected failures below
    // would pass for the wrong reason.
    EXPECT_NO_THROW(c.read(c.sample)) << c.record;
    for (const std::string& key : c.required) {
      // The pointer nullptr removes the key, while the string "null" keeps it with a JSON null. An
      // empty list serves as the wrong kind because none of the required keys holds a list.
      EXPECT_THROW(c.read(withKey(c.sample, key, nullptr)), JsonFormatError)
          << c.record << " without " << key;
      EXPECT_THROW(c.read(withKey(c.sample, key, "null")), JsonFormatError) << c.record << " null " << key;
      EXPECT_THROW(c.read(withKey(c.sample, key, "[]")), JsonFormatError) << c.record << " list " << key;
    }
  }
  // An optional key that is present must still have the right kind: a string total and a boolean
  // pledge are refused, not replaced by the default.
  EXPECT_THROW(ProductionOrder::fromJson(withKey(sampleOrder().toJson(), "t", R"("5")")), JsonFormatError);
  EXPECT_THROW(Loan::fromJson(withKey(sampleLoan().toJson(), "cl", "true")), JsonFormatError);
  EXPECT_THROW(CapWork::fromJson(parseJson("[1]")), JsonFormatError);
}

TEST(CountryRecords, EnumerationNamesMustMatchExactly) {
  EXPECT_THROW(ResearchSlot::fromJson(parseJson(R"({"b":"Cyber","p":1})")), JsonFormatError);
  EXPECT_THROW(ArmsDelivery::fromJson(parseJson(R"({"u":"spaceship","c":1,"a":1,"s":1})")), JsonFormatError);
  EXPECT_THROW(ConstructionProject::fromJson(withKey(sampleProject().toJson(), "t", R"("castle")")),
               JsonFormatError);
  EXPECT_THROW(CapWork::fromJson(parseJson(R"({"c":"factory","p":1})")), JsonFormatError);
  // A known name in the same two-key shape is accepted, which shows that the name caused the
  // failure just above.
  EXPECT_EQ(CapWork::fromJson(parseJson(R"({"c":"civil","p":3})")).category, BuildingCategory::civil);
}

TEST(CountryRecords, ConstructionProgressStaysWithinZeroAndOne) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double days;
    double totalDays;
    double expected;
  };
  // The days count down, so 5 left of 20 gives 1 - 5/20 = 0.75. With 25 left the result would be
  // -0.25 and is held at 0; with -2 left it would be 1.1 and is held at 1. A total of zero or less
  // counts as finished. NaN needs care of its own, because comparisons with it are false and a
  // simple clamp would let it through.
  const Case cases[] = {
      {5, 20, 0.75}, {25, 20, 0}, {-2, 20, 1}, {5, 0, 1},
      {5, -4, 1},    {20, 20, 0}, {0, 20, 1},  {5, nan, 0},  // nothing sensible to report: no work done
      {nan, 20, 0},
  };
  for (const Case& c : cases) {
    ConstructionProject p;
    p.days = c.days;
    p.totalDays = c.totalDays;
    EXPECT_EQ(p.progress(), c.expected) << c.days << "/" << c.totalDays;
  }
}

TEST(CountryRecords, NonFiniteRealsAreWrittenAsZero) {
  TrainingBatch b{10, std::numeric_limits<double>::infinity()};
  // JSON has no notation for infinity, so the value is lost on writing and reads back as 0. The
  // text is "0.0" and not "0", which keeps the number a real.
  EXPECT_EQ(writeJson(b.toJson()), R"({"s":10,"d":0.0})");
  EXPECT_EQ(TrainingBatch::fromJson(b.toJson()).days, 0.0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
