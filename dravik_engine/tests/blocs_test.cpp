/*
 * Covers blocs and the records inside them: which kinds count as military or economic, who may use
 * which power, and how each record is written and read. Two builders supply the data, one with
 * just the seven basic fields and one with the optional fields filled, and the tests alter copies
 * of them. Writing leaves out what is empty or false, while reading is strict for some keys and
 * lenient for others, so the tables spell out the outcome key by key.
 */
#include <gtest/gtest.h>

#include "model/blocs.h"
#include "model/json_util.h"
#include "record_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::expectMissingKeysFail;
using test::expectReadOutcomes;
using test::expectRoundTrip;
using test::expectUnreadable;
using test::keysOf;
using test::ReadCase;

using Ids = std::vector<std::int64_t>;
using Powers = std::vector<BlocPower>;

// The colour has its top byte set and comes to 4281558698 in decimal, which is beyond a signed
// 32-bit integer, so it must be kept and written in a wider or unsigned type.
Bloc newBloc() {
  return Bloc{.id = "bloc_12",
              .name = "حلف الشمال",
              .kind = "military",
              .color = 0xFF3366AA,
              .members = {1, 2, 3, 4},
              .leader = 1,
              .founded = 30};
}

// Builds on the basic bloc and includes edge values on purpose: a role with no powers, a log entry
// with an empty note beside one with a zero amount, and a pact holding -1.
Bloc fullBloc() {
  Bloc b = newBloc();
  b.applicants = {5, 6};
  b.roles = {BlocRole{.id = 10, .name = "وزير الحرب", .powers = {BlocPower::war, BlocPower::kick}},
             BlocRole{.id = 11, .name = "أمين الخزينة", .powers = {}}};
  b.holders = {{2, 10}, {3, 11}};
  b.warBan = true;
  b.warAsks = {BlocWarAsk{.id = 40, .member = 2, .target = 9, .goal = "annexProvinces", .day = 55}};
  b.treasury = 1250.75;
  b.log = {BlocEntry{.day = 50, .outflow = false, .member = 3, .by = 3, .amount = 500, .note = ""},
           BlocEntry{.day = 52, .outflow = true, .member = 2, .by = 4, .amount = 0, .note = "تمويل حربي"}};
  b.pacts = {{"bloc_3", -1}, {"nato", 120}};
  b.leaderVotes = {{2, 3}, {4, 3}};
  return b;
}

TEST(Bloc, KindDecidesMilitaryAndEconomic) {
  struct Case {
    const char* kind;
    bool military;
    bool economic;
  };
  // Kinds are compared with their case, so "Military" is neither military nor economic, and the
  // bloc is still usable.
  const Case cases[] = {
      {"military", true, false},     {"economic", false, true}, {"political", false, false},
      {"comprehensive", true, true}, {"energy", false, true},   {"Military", false, false},
  };
  for (const Case& c : cases) {
    Bloc b = newBloc();
    b.kind = c.kind;
    EXPECT_EQ(b.military(), c.military) << c.kind;
    EXPECT_EQ(b.economic(), c.economic) << c.kind;
  }
}

TEST(Bloc, RolesAndPowers) {
  Bloc b = newBloc();
  b.applicants = {5};
  b.roles = {BlocRole{.id = 10, .name = "نائب", .powers = {BlocPower::war, BlocPower::kick}}};
  // 1 is the leader and also holds a role; 3 holds a role that was deleted;
  // 5 is an applicant with a stray holder entry.
  b.holders = {{1, 10}, {2, 10}, {3, 99}, {5, 10}};

  // Compares addresses: roleOf hands back a pointer into the bloc's own roles, which stops being
  // valid once that list is reallocated.
  EXPECT_EQ(b.roleOf(2), &b.roles[0]);
  // The holder entry still exists but leads to role 99, which is not in the list, so the result is
  // null as it is for a country with no entry.
  EXPECT_EQ(b.roleOf(3), nullptr);
  EXPECT_EQ(b.roleOf(4), nullptr);

  struct Case {
    std::int64_t country;
    BlocPower power;
    bool can;
  };
  // The leader may use economy although its role grants only war and kick, so leadership outranks
  // the role. Country 2 has just what its role grants. Country 5 holds that same role but is only
  // an applicant, so the role gives it nothing.
  const Case cases[] = {
      {1, BlocPower::economy, true}, {1, BlocPower::war, true},      {2, BlocPower::war, true},
      {2, BlocPower::kick, true},    {2, BlocPower::economy, false}, {3, BlocPower::war, false},
      {4, BlocPower::war, false},    {5, BlocPower::kick, false},    {9, BlocPower::accept, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(b.can(c.country, c.power), c.can) << c.country << " " << toName(c.power);
  }
}

TEST(Bloc, NewBlocWritesOnlyItsSevenKeys) {
  Bloc b = newBloc();
  std::string text = writeJson(b.toJson());
  EXPECT_EQ(text,
            R"({"id":"bloc_12","n":"حلف الشمال","k":"military","c":4281558698,"m":[1,2,3,4],"l":1,"f":30})");
  EXPECT_EQ(Bloc::fromJson(parseJson(text)), b);
}

TEST(Bloc, FullRecordRoundTrips) {
  Bloc b = fullBloc();
  json::object o = b.toJson();
  EXPECT_EQ(keysOf(o), (std::vector<std::string>{"id", "n", "k", "c", "m", "l", "f", "ap", "ro", "ho", "wb",
                                                 "wa", "tr", "lg", "pa", "vt"}));
  expectRoundTrip(b);
  Bloc back = Bloc::fromJson(parseJson(writeJson(o)));
  // Checked by name because -1 has to survive as a value and not be taken for a missing pact.
  EXPECT_EQ(back.pacts.at("bloc_3"), -1);
  EXPECT_EQ(back.pacts.at("nato"), 120);
}

TEST(BlocRole, UnknownPowersAreSkipped) {
  struct Case {
    const char* json;
    Powers powers;
  };
  // An entry that is no known power is dropped while the rest of the list is kept, whether it is a
  // foreign word, a name in the wrong case or a number. A repeated power is kept once.
  const Case cases[] = {
      {R"({"id":1,"n":"r","p":["war","fly","kick"]})", {BlocPower::war, BlocPower::kick}},
      {R"({"id":1,"n":"r","p":["economy","War",3,"economy"]})", {BlocPower::economy}},
      {R"({"id":1,"n":"r"})", {}},
      {R"({"id":1,"n":"r","p":null})", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(BlocRole::fromJson(parseJson(c.json)).powers, c.powers) << c.json;

  // The leniency covers the entries, not the list: a plain string in its place is refused, though
  // null and a missing key both mean no powers.
  expectUnreadable<BlocRole>({R"({"n":"r","p":[]})", R"({"id":1,"p":[]})", R"({"id":1,"n":"r","p":"war"})"});
}

TEST(BlocEntry, ConditionalKeys) {
  struct Case {
    BlocEntry entry;
    const char* json;
  };
  // The outflow flag is written only when true and the note only when it is not empty. An amount
  // of zero is still written, as 0.0, because the reader requires that key.
  const Case cases[] = {
      {{.day = 5, .outflow = false, .member = 2, .by = 2, .amount = 100.5, .note = ""},
       R"({"d":5,"m":2,"b":2,"a":100.5})"},
      {{.day = 6, .outflow = true, .member = 3, .by = 1, .amount = 0, .note = "تمويل حربي"},
       R"({"d":6,"o":true,"m":3,"b":1,"a":0.0,"n":"تمويل حربي"})"},
  };
  for (const Case& c : cases) {
    std::string text = writeJson(c.entry.toJson());
    EXPECT_EQ(text, c.json);
    EXPECT_EQ(BlocEntry::fromJson(parseJson(text)), c.entry) << text;
  }
  // A flag that is not a boolean reads as false instead of failing, whereas a note that is not
  // text makes the entry unreadable.
  EXPECT_FALSE(BlocEntry::fromJson(parseJson(R"({"d":5,"o":1,"m":2,"b":2,"a":1})")).outflow);
  expectUnreadable<BlocEntry>(
      {R"({"m":2,"b":2,"a":1})", R"({"d":5,"m":2,"b":2})", R"({"d":5,"m":2,"b":2,"a":1,"n":4})"});
}

TEST(BlocWarAsk, AllKeysRequired) {
  const char* full = R"({"id":40,"m":2,"t":9,"g":"liberate","d":55})";
  EXPECT_EQ(writeJson(BlocWarAsk::fromJson(parseJson(full)).toJson()), full);
  expectMissingKeysFail<BlocWarAsk>(parseJson(full).as_object(), {"id", "m", "t", "g", "d"});
}

TEST(Bloc, Reading) {
  const json::object base = fullBloc().toJson();
  // The last member says whether reading must fail. A lenient key may still be refused for its
  // contents: "m" may be null but not hold the string "2", and "ho" may be an array but not have
  // the key "two". Roles and pacts are stricter and refuse a container of the wrong kind.
  const ReadCase cases[] = {
      {"id", nullptr, true},
      {"id", "12", true},
      {"n", nullptr, true},
      {"k", nullptr, true},
      {"c", nullptr, true},
      {"c", R"("#ff0000")", true},
      {"l", nullptr, true},
      {"f", nullptr, true},
      {"ro", R"([1])", true},
      {"ro", R"({})", true},
      {"wa", R"([{"id":1,"m":2,"t":3,"d":4}])", true},
      {"lg", R"([{"d":1,"m":2,"b":3}])", true},
      {"pa", R"({"nato":"soon"})", true},
      {"pa", R"([1])", true},
      {"tr", R"("rich")", true},
      {"ho", R"({"two":10})", true},
      {"m", R"([1,"2"])", true},
      // lenient keys
      {"m", "null", false},
      {"ap", R"("x")", false},
      {"ro", nullptr, false},
      {"ho", "[]", false},
      {"vt", "7", false},
      {"wb", "1", false},
      {"tr", nullptr, false},
      {"pa", nullptr, false},
  };
  expectReadOutcomes<Bloc>(base, cases);
  // The table only tells whether reading succeeds, so this part looks at the values. The base has
  // a war ban, holders and a treasury of 1250.75, which proves that the results below are defaults
  // and not leftovers.
  json::object o = base;
  o["wb"] = 1;
  o["ho"] = json::array();
  o.erase("tr");
  Bloc b = Bloc::fromJson(o);
  EXPECT_FALSE(b.warBan);
  EXPECT_TRUE(b.holders.empty());
  EXPECT_EQ(b.treasury, 0.0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
