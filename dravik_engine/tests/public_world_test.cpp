// The cut of a world for an online round: what the public world keeps, hides
// and neutralises, what each player's private part carries back, that the own
// forces come back whole, that malformed states fail whole, and the player
// name cleaner.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "model/json_util.h"
#include "online/player_name.h"
#include "online/public_world.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

json::object obj(std::string_view text) {
  return json::object(parseJson(text).get_object(), json::storage_ptr());
}

// A full state with n bare countries and the required lists, and extra keys.
json::object fullWith(int n, std::string_view extra = "") {
  std::string text = "{\"countries\":[";
  for (int i = 0; i < n; ++i) text += i ? ",{\"n\":" + std::to_string(i) + "}" : "{\"n\":0}";
  text += "],\"proposals\":[],\"pending\":[],\"intel\":[]";
  if (!extra.empty()) text += "," + std::string(extra);
  return obj(text + "}");
}

std::vector<std::int64_t> ids(const json::value& list) {
  std::vector<std::int64_t> out;
  for (const json::value& r : list.as_array()) out.push_back(jsonInt(r.at("id")));
  return out;
}

TEST(PublicWorld, OptionalListsFollowTheFullStateAndPrivatePartsAlwaysHoldThem) {
  struct Case {
    const char* key;
    const char* list;
    bool publicHasItWhenAbsent;
  };
  const Case cases[] = {
      {"blog", R"([{"a":0,"f":1,"d":3,"af":{"infantry":2},"w":0}])", false},
      {"amail", R"([{"to":0,"t":"x"}])", false},
      {"fut", R"([{"c":0,"id":1}])", false},
      {"htx", R"([{"id":1,"from":0,"to":1}])", false},
      {"mtx", R"([{"from":0,"to":1}])", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const json::object absent = fullWith(2);
    const json::object present = fullWith(2, "\"" + std::string(c.key) + "\":" + c.list);
    const json::object pubAbsent = publicWorld(absent);
    const json::object pubPresent = publicWorld(present);
    EXPECT_EQ(pubAbsent.contains(c.key), c.publicHasItWhenAbsent);
    ASSERT_TRUE(pubPresent.contains(c.key));
    if (std::string_view(c.key) == "blog") {
      // A finished battle keeps its outcome, not its order of battle.
      EXPECT_EQ(pubPresent.at("blog"), parseJson(R"([{"a":0,"f":1,"d":3,"w":0}])"));
    } else {
      EXPECT_EQ(pubPresent.at(c.key), json::array());
    }
    if (c.publicHasItWhenAbsent) {
      EXPECT_EQ(pubAbsent.at(c.key), json::array());
    }
    for (std::string_view key : {"blog", "amail", "fut"}) {
      EXPECT_EQ(privatePart(absent, 0).at(key), json::array()) << key;
      EXPECT_EQ(privatePart(present, 1).at(key), key == c.key && key != "amail" && key != "fut"
                                                     ? parseJson(c.list)
                                                     : json::value(json::array()))
          << key;
    }
  }
  // The records of the player themselves come in whole.
  const json::object full =
      fullWith(2, R"("amail":[{"to":0,"t":"x"},{"to":1,"t":"y"}],"fut":[{"c":1,"id":4}])");
  EXPECT_EQ(privatePart(full, 0).at("amail"), parseJson(R"([{"to":0,"t":"x"}])"));
  EXPECT_EQ(privatePart(full, 1).at("fut"), parseJson(R"([{"c":1,"id":4}])"));
  EXPECT_EQ(privatePart(full, 0).at("fut"), json::array());
}

TEST(PublicWorld, CountriesLoseTheirPrivateKeysAndTheLedgerBringsThemBack) {
  const json::object full = obj(R"({"countries":[
      {"n":"a","led":{"tax":1.5},"ldb":2.5,"pg":[1.0],"cg":[1.0],"tg":[1.0],"sg":[1.0],"ps":3.0,"pd":4.0,
       "pr":0.5,"te":0.9,"rpt":1.0,"mf":2.0,"gdp":100.0,"depot":{"infantry":3},"production":[{"x":1}],
       "training":[{"x":2}],"deliveries":[{"x":3}],"readiness":0.7,"armsImport":12.5,"suppliers":{"3":1.0},
       "manpowerUsed":9.0,"mlog":[{"d":1}],"nw":4,"aiArmy":3,"aiTarget":1,"aiPrep":2,"history":[{"d":30}]},
      {"n":"b","gdp":50.0,"depot":{},"production":[],"training":[],"deliveries":[],"readiness":1.0,
       "armsImport":0.0,"suppliers":{},"manpowerUsed":0.0,"aiArmy":0,"aiTarget":null,"aiPrep":0,"history":[]}],
      "proposals":[],"pending":[],"intel":[]})");
  const json::object pub = publicWorld(full);
  const json::value neutral = parseJson(R"({"depot":{},"production":[],"training":[],"deliveries":[],
      "readiness":0,"armsImport":0,"suppliers":{},"manpowerUsed":0,"aiArmy":0,"aiPrep":0})");
  for (const json::value& c : pub.at("countries").as_array()) {
    const json::object& country = c.as_object();
    for (std::string_view gone : {"led", "ldb", "pg", "cg", "tg", "sg", "ps", "pd", "pr", "te", "rpt", "mf",
                                  "mlog", "nw", "aiTarget"})
      EXPECT_FALSE(country.contains(gone)) << gone;
    for (const auto& kv : neutral.as_object()) {
      EXPECT_EQ(country.at(kv.key()), kv.value()) << kv.key();
      if (kv.value().is_number()) {
        EXPECT_TRUE(country.at(kv.key()).is_int64()) << kv.key() << " is the integer 0";
      }
    }
    EXPECT_EQ(country.at("history"), json::array());
    EXPECT_TRUE(country.at("gdp").is_double());
  }

  const json::object ledger = privatePart(full, 0).at("ledger").as_object();
  std::vector<std::string> keys;
  for (const auto& kv : ledger) keys.emplace_back(kv.key());
  const std::vector<std::string> order = {
      "led",          "ldb",        "pg",       "cg",         "tg",        "sg",         "ps",
      "pd",           "pr",         "te",       "rpt",        "mf",        "history",    "mlog",
      "depot",        "production", "training", "deliveries", "readiness", "armsImport", "suppliers",
      "manpowerUsed", "aiArmy",     "aiPrep",   "nw",         "aiTarget"};
  EXPECT_EQ(keys, order);
  for (const auto& kv : ledger) EXPECT_EQ(kv.value(), full.at("countries").at(0).at(kv.key())) << kv.key();

  // A country with an empty day's ledger and no target sends neither.
  const json::object other = privatePart(full, 1).at("ledger").as_object();
  EXPECT_FALSE(other.contains("led"));
  EXPECT_FALSE(other.contains("aiTarget"));
  EXPECT_EQ(other.at("history"), json::array());
}

TEST(PublicWorld, SecretTreatiesReachTheirTwoPartiesOnly) {
  const json::object full = fullWith(3, R"("treaties":[
      {"id":1,"a":0,"b":1},{"id":2,"a":0,"b":1,"x":{}},{"id":3,"a":0,"b":2,"x":{"secret":false}},
      {"id":4,"a":0,"b":1,"x":{"secret":true}},{"id":5,"a":2,"b":1,"x":{"secret":"yes"}}])");
  EXPECT_EQ(ids(publicWorld(full).at("treaties")), (std::vector<std::int64_t>{1, 2, 3, 5}));
  EXPECT_EQ(ids(privatePart(full, 0).at("streaty")), std::vector<std::int64_t>{4});
  EXPECT_EQ(ids(privatePart(full, 1).at("streaty")), std::vector<std::int64_t>{4});
  EXPECT_EQ(ids(privatePart(full, 2).at("streaty")), std::vector<std::int64_t>{});
  EXPECT_EQ(publicWorld(fullWith(1)).at("treaties"), json::array());
}

// A treaty's terms are looked for seventh, where its own record holds them; a
// record holding them elsewhere, or another key there, is told by its terms
// all the same.
TEST(PublicWorld, ASecretTreatyIsToldByItsTermsWhereverItsRecordHoldsThem) {
  struct Case {
    const char* treaty;
    bool secret;
  };
  const Case cases[] = {
      {R"({"id":1,"t":"a","a":0,"b":1,"s":0,"e":null,"x":{"secret":true},"act":true})",
       true},  // the record's own order
      {R"({"id":2,"t":"a","a":0,"b":1,"s":0,"e":null,"x":{},"act":true})", false},
      {R"({"id":3,"t":"a","a":0,"b":1,"s":0,"e":null,"x":{"secret":false}})", false},
      {R"({"x":{"secret":true},"id":4,"t":"a","a":0,"b":1,"s":0,"e":null})", true},  // terms first
      {R"({"id":5,"t":"a","a":0,"b":1,"s":0,"e":null,"act":true,"x":{"secret":true}})",
       true},  // another key seventh
      {R"({"id":6,"t":"a","a":0,"b":1,"s":0,"e":null,"xx":{"secret":true},"act":true})",
       false},                                                    // a longer key seventh
      {R"({"id":7,"t":"a","a":0,"b":1,"s":0,"e":null})", false},  // no seventh key
      {R"({"id":8,"a":0,"b":1,"x":{"secret":true}})", true},
  };
  std::string treaties;
  std::vector<std::int64_t> open, secret;
  for (const Case& c : cases) {
    treaties += (treaties.empty() ? "" : ",") + std::string(c.treaty);
    (c.secret ? secret : open).push_back(jsonInt(parseJson(c.treaty).at("id")));
  }
  const json::object full = fullWith(2, "\"treaties\":[" + treaties + "]");
  EXPECT_EQ(ids(publicWorld(full).at("treaties")), open);
  EXPECT_EQ(ids(privatePart(full, 0).at("streaty")), secret);
}

TEST(PublicWorld, PlayerCountersReachTheirOwnPlayerOnly) {
  const json::object full = fullWith(23, R"("stats":{"t:won:12":3,"t:won:2":1,"t:won:22":5,"t:lost:12":1.5,
      "gold":7,"t:":1,"xt:won:12":2})");
  EXPECT_EQ(publicWorld(full).at("stats"), parseJson(R"({"gold":7,"xt:won:12":2})"));
  EXPECT_EQ(privatePart(full, 12).at("tally"), parseJson(R"({"t:won:12":3,"t:lost:12":1.5})"));
  EXPECT_EQ(privatePart(full, 2).at("tally"), parseJson(R"({"t:won:2":1})"));
  EXPECT_EQ(privatePart(full, 22).at("tally"), parseJson(R"({"t:won:22":5})"));
  EXPECT_EQ(privatePart(full, 1).at("tally"), json::object());
}

TEST(PublicWorld, LettersGoWhereTheyAreAddressed) {
  // Two blocs share the id "b1", and country 5 is in both; bloc 12's id is a number, bloc "12"'s a text.
  const json::object full =
      fullWith(10, R"("blocs":[{"id":"b1","m":[3,5]},{"id":"b2","m":[9,9]},{"id":"b1","m":[6,5]},
      {"id":12,"m":[2]},{"id":"12","m":[1]}],"messages":[
      {"id":1,"f":0,"to":-1},{"id":2,"f":1,"to":-4},{"id":3,"f":0,"to":7},{"id":4,"f":3,"to":-3,"bl":"b1"},
      {"id":5,"f":9,"to":-3,"bl":"b2"},{"id":6,"f":4,"to":-5},{"id":7,"f":8,"to":-3,"bl":"b1"},
      {"id":8,"f":6,"to":-3},{"id":9,"f":0,"to":-3,"bl":12.0},{"id":10,"f":3,"to":-3,"bl":"12"}])");
  EXPECT_EQ(ids(publicWorld(full).at("messages")), (std::vector<std::int64_t>{1, 2}));
  struct Case {
    int player;
    std::vector<std::int64_t> mine;
  };
  const Case cases[] = {
      {0, {3, 9}},      // its letter to country 7; its forum letter is public
      {7, {3}},         // the letter addressed to it
      {3, {4, 7, 10}},  // its bloc's channel, its own post among them
      {5, {4, 7}},      // a fellow member, once though in both blocs of that id
      {8, {7}},         // the sender of a bloc letter, not a member
      {9, {5}},         // its own bloc only, once though listed twice
      {4, {6}},         // a letter to another channel reaches its sender only
      {6, {4, 7, 8}},   // a member of the other bloc named "b1"
      {2, {9}},         // a number names the bloc whatever its kind
      {1, {10}},        // and a text only the bloc of that text
  };
  for (const Case& c : cases) EXPECT_EQ(ids(privatePart(full, c.player).at("messages")), c.mine) << c.player;
  // stateFor keeps the public letters in the player's list.
  EXPECT_EQ(ids(stateFor(full, 3).at("messages")), (std::vector<std::int64_t>{1, 2, 4, 7, 10}));
  EXPECT_EQ(stateFor(full, 3).at("player"), 3);
}

// A letter's "to" is looked for fourth, where its own record holds it; a
// record holding it elsewhere, or another key there, is told by its "to" all
// the same, and one without a "to" is nobody's public letter.
TEST(PublicWorld, APublicLetterIsToldByItsToWhereverItsRecordHoldsIt) {
  struct Case {
    const char* letter;
    bool isPublic;
  };
  const Case cases[] = {
      {R"({"id":1,"d":0,"f":0,"to":-1,"x":"a"})", true},  // the record's own order
      {R"({"id":2,"d":0,"f":0,"to":-4})", true},
      {R"({"id":3,"d":0,"f":0,"to":7,"x":"a"})", false},
      {R"({"to":-1,"id":4,"d":0,"f":0})", true},            // "to" first
      {R"({"id":5,"d":0,"f":0,"x":"a","to":-4})", true},    // another key fourth
      {R"({"id":6,"d":0,"f":0,"tox":-1,"x":"a"})", false},  // a longer key fourth, no "to"
      {R"({"id":7,"d":0,"f":0})", false},                   // no fourth key
      {R"({"id":8,"to":-1})", true},
  };
  std::string letters;
  std::vector<std::int64_t> expected;
  for (const Case& c : cases) {
    letters += (letters.empty() ? "" : ",") + std::string(c.letter);
    if (c.isPublic) expected.push_back(jsonInt(parseJson(c.letter).at("id")));
  }
  const json::object full = fullWith(1, "\"messages\":[" + letters + "]");
  EXPECT_EQ(ids(publicWorld(full).at("messages")), expected);
}

TEST(PublicWorld, PrivateListsFollowTheirPlayer) {
  const json::object full =
      fullWith(3, R"("proposals":[{"id":1,"f":0,"to":1},{"id":2,"f":2,"to":0},{"id":3,"f":1,"to":2}],
      "pending":[{"id":4,"c":0},{"id":5,"c":1}],"intel":[{"id":6,"o":1},{"id":7,"o":0}])");
  const json::object pub = publicWorld(full);
  for (std::string_view key : {"proposals", "pending", "intel"}) EXPECT_EQ(pub.at(key), json::array()) << key;
  const json::object part = privatePart(full, 0);
  EXPECT_EQ(ids(part.at("proposals")), (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(ids(part.at("pending")), std::vector<std::int64_t>{4});
  EXPECT_EQ(ids(part.at("intel")), std::vector<std::int64_t>{7});
  std::vector<std::string> keys;
  for (const auto& kv : part) keys.emplace_back(kv.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"player", "ledger", "forces", "proposals", "pending", "intel",
                                            "messages", "tally", "blog", "amail", "fut", "streaty"}));
}

const char* const kForces = R"("armies":[{"id":1,"o":0,"p":3,"u":{"infantry":5},"xp":12.5,"pv":3.0},
      {"id":2,"o":1,"p":4,"u":{"tank":2},"xp":1.5},{"id":3,"o":0,"p":5,"u":{},"xp":0.0,"pv":null}],
    "air":[{"id":10,"o":0,"u":{"fighterGen4":2}},{"id":11,"o":1,"u":{"bomber":1}}],
    "fleets":[{"id":20,"o":0,"u":{"frigate":1},"air":{"fighterGen4":1}},{"id":21,"o":1,"u":{"frigate":3}}],
    "bases":[{"id":30,"o":0,"mi":{"cruise":4}},{"id":31,"o":1,"h":2}],
    "battles":[{"p":57,"a":0,"d":1,"af":{"infantry":5},"df":{"tank":2},"alu":{},"dlu":{}},
               {"p":58,"a":1,"d":2,"af":{"tank":1}}],
    "mops":[{"id":40,"o":0,"n":"x","ar":[1],"w":[10],"f":[20],"m":{"cruise":2},"sup":0.5,"fb":0.25,"ac":0.75,
             "so":3,"pl":1,"mf":2,"mh":1,"log":["a"]},{"id":41,"o":1,"ar":[2],"log":["b"]}])";

TEST(PublicWorld, ForcesHideTheirCompositionAndTheOwnOnesComeBack) {
  const json::object full = fullWith(3, kForces);
  const json::object pub = publicWorld(full);
  EXPECT_EQ(pub.at("armies"), parseJson(R"([{"id":1,"o":0,"p":3,"xp":0},{"id":2,"o":1,"p":4,"xp":0},
      {"id":3,"o":0,"p":5,"xp":0}])"));
  EXPECT_TRUE(pub.at("armies").at(0).at("xp").is_int64());
  EXPECT_EQ(pub.at("air"), parseJson(R"([{"id":10,"o":0},{"id":11,"o":1}])"));
  EXPECT_EQ(pub.at("fleets"), parseJson(R"([{"id":20,"o":0},{"id":21,"o":1}])"));
  EXPECT_EQ(pub.at("bases"), parseJson(R"([{"id":30,"o":0},{"id":31,"o":1,"h":2}])"));
  EXPECT_EQ(pub.at("battles"), parseJson(R"([{"p":57,"a":0,"d":1},{"p":58,"a":1,"d":2}])"));
  EXPECT_EQ(pub.at("mops").at(0), parseJson(R"({"id":40,"o":0,"n":"x","ar":[],"w":[],"f":[],"m":{},"sup":0,
      "fb":0,"ac":0,"so":0,"pl":0,"mf":0,"mh":0,"log":[]})"));

  const json::object forces = _ownForces(full, 0);
  EXPECT_EQ(forces.at("armies"), parseJson(R"({"1":{"u":{"infantry":5},"xp":12.5,"pv":3.0},
      "3":{"u":{},"xp":0.0}})"));
  EXPECT_EQ(forces.at("air"), parseJson(R"({"10":{"u":{"fighterGen4":2}}})"));
  EXPECT_EQ(forces.at("fleets"), parseJson(R"({"20":{"u":{"frigate":1},"air":{"fighterGen4":1}}})"));
  EXPECT_EQ(forces.at("bases"), parseJson(R"({"30":{"mi":{"cruise":4}}})"));
  json::array ownBattle, ownOperation;
  ownBattle.push_back(full.at("battles").at(0));
  ownOperation.push_back(full.at("mops").at(0));
  EXPECT_EQ(forces.at("battles"), ownBattle);
  EXPECT_EQ(forces.at("mops"), ownOperation);

  // The player's own records are whole again; the others stay as published.
  json::object state = pub;
  _restoreForces(state, forces);
  const json::value pv3 = parseJson(R"({"id":3,"o":0,"p":5,"u":{},"xp":0.0})");
  for (std::string_view list : {"armies", "air", "fleets", "bases", "battles", "mops"}) {
    const json::array& got = state.at(list).as_array();
    for (std::size_t i = 0; i < got.size(); ++i) {
      const bool own = list == "battles" ? i == 0 : jsonInt(got[i].at(list == "battles" ? "a" : "o")) == 0;
      if (list == "armies" && i == 2) {
        EXPECT_EQ(got[i], pv3);  // a null "pv" is not sent
      } else {
        EXPECT_EQ(got[i], own ? full.at(list).at(i) : pub.at(list).at(i)) << list << " " << i;
      }
    }
  }

  // An empty forces map, and entries without a public counterpart, change nothing.
  for (const char* extras :
       {"{}", R"({"armies":{},"battles":[],"mops":[]})",
        R"({"armies":{"99":{"u":{}}, "2":7},"battles":[{"p":1,"a":0,"d":1}],"mops":[{"id":99}]})"}) {
    json::object same = pub;
    _restoreForces(same, obj(extras));
    EXPECT_EQ(same, pub) << extras;
  }
}

TEST(PublicWorld, TheCutLeavesItsInputAsItWas) {
  const json::object full =
      fullWith(3, std::string(kForces) + R"(,"stats":{"t:a:1":1},"messages":[{"id":1,"f":0,"to":1}],
      "treaties":[{"a":0,"b":1,"x":{"secret":true}}],"blog":[{"a":0,"f":1,"d":1,"af":{}}])");
  const json::object before = full;
  (void)publicWorld(full);
  (void)privatePart(full, 1);
  (void)stateFor(full, 0);
  EXPECT_EQ(writeJson(full), writeJson(before));
}

TEST(PublicWorld, MalformedStatesFailWhole) {
  struct Case {
    const char* name;
    const char* state;
    int player;
    bool publicFails;
    bool range;
  };
  const Case cases[] = {
      {"no countries", R"({"proposals":[],"pending":[],"intel":[]})", 0, true, false},
      {"countries not a list", R"({"countries":{},"proposals":[],"pending":[],"intel":[]})", 0, true, false},
      {"no proposals", R"({"countries":[{}],"pending":[],"intel":[]})", 0, false, false},
      {"pending not a list", R"({"countries":[{}],"proposals":[],"pending":{},"intel":[]})", 0, false, false},
      {"no intel", R"({"countries":[{}],"proposals":[],"pending":[]})", 0, false, false},
      {"a bloc without members",
       R"({"countries":[{}],"proposals":[],"pending":[],"intel":[],"blocs":[{"id":"b"}]})", 0, false, false},
      {"the player's record not a map", R"({"countries":[3],"proposals":[],"pending":[],"intel":[]})", 0,
       true, false},
      {"player past the countries", R"({"countries":[{}],"proposals":[],"pending":[],"intel":[]})", 1, false,
       true},
      {"negative player", R"({"countries":[{}],"proposals":[],"pending":[],"intel":[]})", -1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const json::object state = obj(c.state);
    if (c.publicFails) {
      EXPECT_THROW((void)publicWorld(state), std::invalid_argument);
    } else {
      EXPECT_NO_THROW((void)publicWorld(state));
    }
    if (c.range) {
      EXPECT_THROW((void)privatePart(state, c.player), std::out_of_range);
      EXPECT_THROW((void)stateFor(state, c.player), std::out_of_range);
    } else {
      EXPECT_THROW((void)privatePart(state, c.player), std::invalid_argument);
      EXPECT_THROW((void)stateFor(state, c.player), std::invalid_argument);
    }
  }
}

TEST(CleanName, MakesANameSafeToStoreAndShow) {
  std::string thirty;
  for (int i = 0; i < 30; ++i) thirty += "س";
  std::string twentyFour;
  for (int i = 0; i < 24; ++i) twentyFour += "س";
  const std::string a23(23, 'a');
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"  <b>سامي</b>\n ", "bسامي/b"},
      {"\x01\x02\t\n\x1f", "قائد"},
      {"", "قائد"},
      {"  ", "قائد"},
      {thirty, twentyFour},
      {"سامي  علي", "سامي  علي"},
      // Marks that reorder a right-to-left list or hide in it.
      {"\u200Bسامي\u200E\u200F\u061C", "سامي"},
      {"\u202Aس\u202Bا\u202Cم\u202Dي\u202E", "سامي"},
      {"\u2066س\u2067ا\u2068م\u2069ي\uFEFF", "سامي"},
      {"\u202E\u200F", "قائد"},
      // DEL, the C1 controls and the line and paragraph separators, which break a list's row.
      {"سا\x7Fمي\u0080\u0085\u009F", "سامي"},
      {"سامي\u2028علي\u2029", "ساميعلي"},
      {"\u0085\u2028 \u2029", "قائد"},
      {"\xFFسا\xC0\xAFمي\xED\xA0\x80", "سامي"},  // stray, overlong and surrogate bytes
      {"ab\xE2\x80", "ab"},                      // a character cut short at the end
      // Four bytes and two UTF-16 units: dropped whole where the cut falls inside it.
      {a23 + "\U0001F600", a23},
      {std::string(22, 'a') + "\U0001F600b", std::string(22, 'a') + "\U0001F600"},
      {std::string(24, 'a') + "b", std::string(24, 'a')},
  };
  for (const Case& c : cases) EXPECT_EQ(cleanName(c.in), c.out) << c.in;
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
