/*
 * Exercises the asset checker by damaging a copy of a small fixture world and comparing the fault
 * lines it returns. An undamaged world must yield no lines, and each table case applies one
 * breakage to its own new world and looks for one exact line. Event catalogues are built from JSON
 * text instead, so one misspelt word can be tried at a time, and there the whole result has to
 * match. The texts are compared character by character, so rewording a message in the checker
 * means changing the tables here too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "data/asset_check.h"
#include "rules/event_vocabulary.h"
#include "support/fixture_world.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace fp = fixture::province;

// A copy of the fixture world that a case may break.
struct World {
  // Each member is filled by calling its fixture function whenever a World is constructed, so a
  // breakage made in one World does not carry over to the next.
  WorldAtlas atlas = fixtureAtlas();
  WorldGeometry geometry = fixtureGeometry();
  WorldAtlas medieval = fixtureMedievalAtlas();
  EventCatalog events = fixtureEvents();
  EventCatalog medievalEvents = fixtureMedievalEvents();

  // Passes the two eras' assets together, because one call reports on both; the file name at the
  // start of each line tells which asset is at fault. Being const, it also works on the untouched
  // World of the first test.
  std::vector<std::string> check() const {
    return checkAssets(atlas, geometry, medieval, events, medievalEvents);
  }
};

// Puts each fault on its own indented line for a failure message. An empty list gives an empty
// string, so a passing world adds nothing.
std::string lines(const std::vector<std::string>& faults) {
  std::string out;
  for (const std::string& f : faults) out += "\n  " + f;
  return out;
}

TEST(AssetCheck, FixtureWorldPasses) {
  const World world;
  // Comparing with an empty vector rather than testing for emptiness makes the failure output show
  // the unexpected lines. The check runs again for the streamed text only when the comparison
  // fails.
  EXPECT_EQ(world.check(), std::vector<std::string>{}) << lines(world.check());
}

TEST(AssetCheck, ArabicNameSharesCountEachKind) {
  World world;
  // One city gets a Latin name and one province an empty one. Both must count as not Arabic, which
  // gives the single missing name expected for provinces and for cities.
  world.atlas.cities[0].nameAr = "Barsan";
  world.atlas.provinces[fp::frontier].nameAr.clear();
  world.atlas.countries[1].capitalName = "تاليس 2";  // digits and Arabic script are fine
  const auto shares = arabicNameShares(world.atlas);
  // This has to stop the test when it fails, because the loop below indexes four entries without
  // another bounds check.
  ASSERT_EQ(shares.size(), 4u);
  // The rows stand in the order in which the shares must come back, each with the number of names
  // that are not Arabic. Capitals stay at 0 although one was changed above, since a digit beside
  // Arabic script does not disqualify a name.
  const std::pair<const char*, std::size_t> expected[] = {
      {"countries", 0}, {"capitals", 0}, {"provinces", 1}, {"cities", 1}};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(shares[k].kind, expected[k].first);
    // The difference is the count of names still lacking Arabic, so the expectation does not
    // depend on how many countries, provinces or cities the fixture holds.
    EXPECT_EQ(shares[k].total - shares[k].arabic, expected[k].second) << shares[k].kind;
  }
  EXPECT_EQ(shares[0].total, world.atlas.countries.size());
  EXPECT_EQ(shares[3].total, world.atlas.cities.size());
}

TEST(AssetCheck, ReportsEachKindOfFault) {
  struct Case {
    const char* name;
    // Takes the World by reference, since the damage must reach the object that is checked
    // afterwards.
    std::function<void(World&)> breakIt;
    std::string fault;  // one of the lines reported
  };
  // Positions in the messages count from 0, and a duplicate names the first holder and then the
  // repeat: appending a copy of event 0 to a list of five gives "at 0 and 5". Rings live in the
  // atlas but are reported under world.bin, along with the geometry. The name cases show that one
  // Latin letter among Arabic ones is enough, and that accented letters such as "é" and "Đ" count
  // as Latin, so a test for A to Z alone would not pass.
  const Case cases[] = {
      {"duplicate country id", [](World& w) { w.atlas.countries[1].id = "ARV"; },
       "world.json: country id \"ARV\" is used twice, at 0 and 1"},
      {"duplicate province id", [](World& w) { w.atlas.provinces[fp::arvNorth].id = "ARV-W"; },
       "world.json: province id \"ARV-W\" is used twice, at 0 and 2"},
      {"capital that is no province", [](World& w) { w.atlas.countries[0].capitalProvince = 99; },
       "world.json: country 0 (ARV) has capital province 99, which does not exist"},
      {"homeland province that does not exist",
       [](World& w) { w.atlas.countries[4].provinces.push_back(-1); },
       "world.json: country 4 (MIR) lists province -1, which does not exist"},
      {"owner that is no country", [](World& w) { w.atlas.provinces[fp::frontier].country = "XYZ"; },
       "world.json: province 22 (FRONTIER) names unknown country \"XYZ\""},
      {"neighbour that does not exist",
       [](World& w) { w.atlas.provinces[fp::mirel].neighbors.push_back(24); },
       "world.json: province 23 (MIR-1) has neighbour 24, which does not exist"},
      {"own neighbour", [](World& w) { w.atlas.provinces[fp::mirel].neighbors.push_back(fp::mirel); },
       "world.json: province 23 (MIR-1) is its own neighbour"},
      {"one-sided neighbour",
       [](World& w) { w.atlas.provinces[fp::sunIsland].neighbors.push_back(fp::sunSouth); },
       "world.json: province 11 (SUN-I) has neighbour 10, which does not list it back"},
      {"city in no province", [](World& w) { w.atlas.cities[0].province = 500; },
       "world.json: city 0 (بارسان) lies in province 500, which does not exist"},
      {"strait shore that does not exist", [](World& w) { w.atlas.straits[1].provinces.push_back(30); },
       "world.json: strait \"sundar_strait\" has shore province 30, which does not exist"},
      {"bloc member that is no country", [](World& w) { w.atlas.blocs[0].members.push_back("USA"); },
       "world.json: bloc \"northern_pact\" names unknown country \"USA\""},
      {"defence pact with no country", [](World& w) { w.atlas.defensePacts[0].second = "KSE"; },
       "world.json: defence pact 0 names unknown country \"KSE\""},
      {"council member that is no country", [](World& w) { w.atlas.councilPermanent.push_back(""); },
       "world.json: the permanent council names unknown country \"\""},
      {"arc beside a province that does not exist", [](World& w) { w.atlas.arcSides[1][5] = 24; },
       "world.json: arc 2 of level 1 lies beside province 24, which does not exist"},
      {"arc without its side pair",
       [](World& w) {
         // Arc sides are stored flat, two entries per arc, so one arc's pair takes two pops and
         // leaves 54 pairs for 55 arcs. The same layout explains an earlier case: entry 5 belongs
         // to arc 5 / 2 = 2.
         w.atlas.arcSides[0].pop_back();
         w.atlas.arcSides[0].pop_back();
       },
       "world.bin: level 0 has 55 arcs but the atlas has 54 side pairs"},
      {"levels of detail that disagree", [](World& w) { w.atlas.arcSides.pop_back(); },
       "world.bin: has 2 levels of detail but the atlas has arc sides for 1"},
      {"rings for too few levels", [](World& w) { w.atlas.provinces[fp::balCentral].rings.pop_back(); },
       "world.bin: province 16 (BAL-R) has rings for 1 levels of 2"},
      {"ring referencing an arc that does not exist",
       [](World& w) { w.atlas.provinces[fp::mirel].rings[0][0][0] = ~fixture::coarseArcs; },
       "world.bin: province 23 (MIR-1) ring 0 of level 0 references arc 55, which does not exist"},
      {"ring referencing an arc away from its province",
       [](World& w) {
         // Mirel borrows the ring of another province. The arcs exist and the ring still closes,
         // so what gives it away is that arc 29 has sides 11 and -1, neither of which is province
         // 23.
         w.atlas.provinces[fp::mirel].rings[0][0] = w.atlas.provinces[fp::sunIsland].rings[0][0];
       },
       "world.bin: province 23 (MIR-1) ring 0 of level 0 references arc 29, whose sides are 11 and -1"},
      {"ring that does not close",
       [](World& w) {
         // The reference matters: swapping elements of a copied ring would leave the world intact.
         // Exchanging the first two entries keeps the same set of arcs, so the fault lies purely
         // in their order, where the end of one no longer meets the start of the next.
         auto& ring = w.atlas.provinces[fp::arvCapital].rings[1][0];
         std::swap(ring[0], ring[1]);
       },
       "world.bin: province 1 (ARV-C) ring 0 of level 1 does not close: reference 0 ends where reference 1 "
       "does "
       "not start"},
      {"ring running an arc the wrong way",
       [](World& w) {
         // A ring entry is an arc index when the arc runs forward and its bitwise complement when
         // it runs backward. The complement can mark arc 0 too (~0 is -1), which a minus sign
         // could not. By the same rule ~55 in an earlier case is reported as arc 55, one past the
         // last of the 55 arcs.
         auto& ring = w.atlas.provinces[fp::kesCapital].rings[0][0];
         ring[0] = ~ring[0];
       },
       "world.bin: province 8 (KES-C) ring 0 of level 0 does not close: reference 0 ends where reference 1 "
       "does "
       "not start"},
      {"empty ring", [](World& w) { w.atlas.provinces[fp::arvWest].rings[0].push_back({}); },
       "world.bin: province 0 (ARV-W) ring 2 of level 0 is empty"},
      {"ring referencing an empty arc",
       [](World& w) {
         // Only the points go; the arc keeps its slot, so the level still counts 55 arcs and the
         // fault is the emptiness of arc 54, not a mismatch with the side pairs.
         w.geometry.arcs[0][54].clear();  // Mirel's island coast
       },
       "world.bin: province 23 (MIR-1) ring 0 of level 0 references arc 54, which has no points"},
      {"Latin country name", [](World& w) { w.atlas.countries[2].nameAr = "Kestria"; },
       "world.json: country 2 (KES) Arabic name holds Latin letters: \"Kestria\""},
      {"accented Latin capital name", [](World& w) { w.atlas.countries[0].capitalName = "بارسان é"; },
       "world.json: country 0 (ARV) capital name holds Latin letters: \"بارسان é\""},
      {"empty capital name", [](World& w) { w.atlas.countries[4].capitalName.clear(); },
       "world.json: country 4 (MIR) capital name is empty"},
      {"Latin province name", [](World& w) { w.atlas.provinces[fp::mirel].nameAr = "Mirel"; },
       "world.json: province 23 (MIR-1) Arabic name holds Latin letters: \"Mirel\""},
      {"Vietnamese letter in a city name", [](World& w) { w.atlas.cities[1].nameAr = "Đà"; },
       "world.json: city 1 Arabic name holds Latin letters: \"Đà\""},
      {"duplicate event id", [](World& w) { w.events.events.push_back(w.events.events[0]); },
       "events.json: event id \"drought\" is used twice, at 0 and 5"},
      {"duplicate medieval event id", [](World& w) { w.medievalEvents.events[3].id = "plague"; },
       "medieval_events.json: event id \"plague\" is used twice, at 0 and 3"},
      {"duplicate kingdom id", [](World& w) { w.medieval.countries[3].id = "KSH"; },
       "medieval1200.json: country id \"KSH\" is used twice, at 1 and 3"},
      {"kingdom capital that is no province", [](World& w) { w.medieval.countries[2].capitalProvince = -3; },
       "medieval1200.json: country 2 (BLT) has capital province -3, which does not exist"},
      {"medieval owner that is no kingdom",
       [](World& w) { w.medieval.provinces[fp::arvCape].country = "ARV"; },
       "medieval1200.json: province 3 (ARV-K) names unknown country \"ARV\""},
      {"medieval city in no province", [](World& w) { w.medieval.cities[4].province = 24; },
       "medieval1200.json: city 4 (ميناء الدلتا) lies in province 24, which does not exist"},
      {"overlord that is no kingdom",
       [](World& w) {
         // The atlas holds its kingdoms through a shared pointer, so copying an atlas copies the
         // pointer and not the list. The case therefore edits a new vector and points the atlas at
         // it, which leaves any other holder of the old list unchanged. The case after this one
         // sets the pointer to null, which the checker must report without reading through it.
         auto kingdoms = std::make_shared<std::vector<KingdomInfo>>(*w.medieval.kingdoms);
         (*kingdoms)[3].overlord = "ARV";
         w.medieval.kingdoms = kingdoms;
       },
       "medieval1200.json: kingdom 3's overlord names unknown country \"ARV\""},
      {"medieval atlas without kingdoms", [](World& w) { w.medieval.kingdoms = nullptr; },
       "medieval1200.json: the atlas has no kingdoms"},
  };
  for (const Case& c : cases) {
    // Constructed inside the loop so that damage from one case cannot add lines to the next.
    World world;
    c.breakIt(world);
    const std::vector<std::string> faults = world.check();
    // Searches for the line instead of comparing the whole list, because one breakage may have
    // side effects that are reported as well. The full list is printed on failure, which shows
    // whether the wording changed or the fault was missed.
    EXPECT_NE(std::find(faults.begin(), faults.end(), c.fault), faults.end())
        << c.name << ": expected\n  " << c.fault << "\namong" << lines(faults);
  }
}

// A misspelt type would pass every country's check (a condition) or do nothing (an
// effect), so the check refuses anything the event system does not know.
TEST(AssetCheck, EventCatalogueVocabulary) {
  struct Case {
    const char* name;
    const char* event;  // the keys after id, texts and choices' label
    // Written without the file name, which the comparison below puts in front.
    std::string fault;
  };
  // A vocabulary fault names the event, then the type, then the key that is missing or wrong. In
  // the last case the chain leads back to "e" itself, which is allowed, so the one fault is the
  // choice index: with a single choice only index 0 exists, hence "choice 1 of 1".
  const Case cases[] = {
      {"misspelt condition", R"("conditions": [{"type": "terain", "value": "desert"}], "choices": [])",
       "event e: unknown condition type \"terain\""},
      {"condition without a type", R"("conditions": [{"value": 3}], "choices": [])",
       "event e: condition without a type"},
      {"terrain that is none", R"("conditions": [{"type": "terrain", "value": "lava"}], "choices": [])",
       "event e: terrain needs \"value\" naming a terrain"},
      {"building that is none",
       R"("conditions": [{"type": "hasBuilding", "value": "castle"}], "choices": [])",
       "event e: hasBuilding needs \"value\" naming a building type"},
      {"branch that is none", R"("conditions": [{"type": "minTech", "branch": "magic"}], "choices": [])",
       "event e: minTech needs \"branch\" naming a research branch"},
      {"deposit that is none", R"("conditions": [{"type": "deposit", "value": "mithril"}], "choices": [])",
       "event e: deposit needs \"value\" naming a deposit"},
      {"misspelt effect", R"("choices": [{"labelAr": "أ", "effects": [{"type": "tresury", "value": 5}]}])",
       "event e: unknown effect type \"tresury\""},
      {"price shock without pct",
       R"("choices": [{"labelAr": "أ", "effects": [{"type": "priceShock", "good": "oil"}]}])",
       "event e: priceShock needs a numeric \"pct\""},
      {"stock of no good", R"("choices": [{"labelAr": "أ", "effects": [{"type": "stock", "good": "silk"}]}])",
       "event e: stock needs \"good\" naming a good"},
      {"discovery of no deposit",
       R"("choices": [{"labelAr": "أ", "effects": [{"type": "discoverDeposit", "resource": "gems"}]}])",
       "event e: discoverDeposit needs \"resource\" naming a deposit"},
      {"chain to nowhere", R"("choices": [], "chain": {"eventId": "nowhere"})",
       "event e: chain to a missing event \"nowhere\""},
      {"chain past the choices", R"("choices": [{"labelAr": "أ"}], "chain": {"eventId": "e", "onChoice": 1})",
       "event e: chain on choice 1 of 1"},
  };
  for (const Case& c : cases) {
    // The fixed head ends in a comma and the tail closes the object and the array, so a case's
    // text must hold at least one complete key and no closing brace of its own. Parsing has to
    // accept the bad words, since reporting them is left to the check.
    const EventCatalog catalog =
        EventCatalog::parse(std::string(R"([{"id": "e", "titleAr": "ت", "bodyAr": "ب", )") + c.event + "}]");
    // Here the whole list must match, so a case also fails when its single mistake is reported
    // twice or draws a second complaint.
    EXPECT_EQ(checkEventCatalog("events.json", catalog), std::vector<std::string>{"events.json: " + c.fault})
        << c.name;
  }
  // The valid counterpart of the cases above: known terrain and deposit names, a price shock with
  // its "pct", and a chain to its own event on choice 0 of one. It guards against a check that
  // refuses too much.
  const EventCatalog sound = EventCatalog::parse(R"([{"id": "e", "titleAr": "ت", "bodyAr": "ب",
    "conditions": [{"type": "terrain", "value": "desert"}, {"type": "deposit", "value": "rare_earths"}],
    "choices": [{"labelAr": "أ", "effects": [{"type": "priceShock", "good": "oil", "pct": 5},
                                            {"type": "throne", "how": "claimant"}]}],
    "chain": {"eventId": "e", "onChoice": 0}}])");
  EXPECT_EQ(checkEventCatalog("events.json", sound), std::vector<std::string>{});

  // What a loader logs: the conditions alone, since an unknown one fires its event everywhere.
  const EventCatalog loaded = EventCatalog::parse(R"([{"id": "e", "titleAr": "ت", "bodyAr": "ب",
    "conditions": [{"type": "coastal"}, {"type": "terain"}, {"value": 1}],
    "choices": [{"labelAr": "أ", "effects": [{"type": "tresury"}]}]}])");
  // The known type "coastal" is left out, the other two follow in the order of the conditions, and
  // the misspelt effect is not mentioned. These lines carry no file name, unlike those of the full
  // check.
  EXPECT_EQ(unknownEventConditions(loaded),
            (std::vector<std::string>{"event e: unknown condition type \"terain\"",
                                      "event e: condition without a type"}));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
