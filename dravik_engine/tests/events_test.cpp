/*
 * Checks how the event catalogue is parsed from JSON text, which defaults fill the gaps, and how
 * events are found by id. Most tests go through parseOne(), which lays extra keys over a minimal
 * valid event and sends the result through the real parser. Wrongly typed or missing required data
 * makes the whole parse throw, while references from one event to another are left unchecked. The
 * last test reads the fixture catalogues that other tests can build on.
 */
#include <gtest/gtest.h>

#include "model/json_util.h"
#include "rules/events.h"
#include "support/fixture_world.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

// Holds just the four required keys, so every other field of the parsed event shows a default.
constexpr const char* kMinimal = R"({"id": "e", "titleAr": "عنوان", "bodyAr": "نص", "choices": []})";

// One event: the minimal one with extra keys merged in.
EventDef parseOne(const char* extra) {
  // A key in extra replaces one of the same name, which is how the choices test swaps the empty
  // list for its own. The merged event is written back to text so that parse() sees ordinary
  // input.
  json::value event = parseJson(kMinimal);
  const json::value more = parseJson(extra);
  for (const auto& kv : more.as_object()) event.as_object()[kv.key()] = kv.value();
  const EventCatalog catalog = EventCatalog::parse(writeJson(json::array{event}));
  EXPECT_EQ(catalog.events.size(), 1u);
  // Returned by value, because the catalogue that owns the event ends with this function. If
  // parsing gave no event, at(0) throws instead of reading past the end.
  return catalog.events.at(0);
}

TEST(EventCatalog, MinimalEventGetsTheDefaults) {
  const EventDef e = parseOne("{}");
  EXPECT_EQ(e.id, "e");
  EXPECT_EQ(e.titleAr, "عنوان");
  EXPECT_EQ(e.bodyAr, "نص");
  EXPECT_EQ(e.category, "political");
  EXPECT_EQ(e.icon, "info");
  EXPECT_EQ(e.weight, 1);
  // The default year matters to medieval data: an event for 1200 has to state its own minYear.
  EXPECT_EQ(e.minYear, 2026);
  EXPECT_EQ(e.cooldownDays, 720);
  EXPECT_FALSE(e.once);
  EXPECT_TRUE(e.conditions.empty());
  EXPECT_TRUE(e.choices.empty());
  EXPECT_EQ(e.chain, std::nullopt);
}

TEST(EventCatalog, OptionalKeys) {
  struct Case {
    const char* extra;
    std::function<void(const EventDef&)> check;
  };
  // A null counts as a missing key and brings the default back, while a given 0 or -2.5 is kept as
  // it is. Whole-number fields cut the fraction, so 1200.9 becomes 1200 and 30.99 becomes 30.
  // Unknown keys are ignored.
  const Case cases[] = {
      {R"({"weight": 0})", [](const EventDef& e) { EXPECT_EQ(e.weight, 0); }},
      {R"({"weight": -2.5})", [](const EventDef& e) { EXPECT_EQ(e.weight, -2.5); }},
      {R"({"weight": null})", [](const EventDef& e) { EXPECT_EQ(e.weight, 1); }},
      {R"({"minYear": 1200.9})", [](const EventDef& e) { EXPECT_EQ(e.minYear, 1200); }},
      {R"({"minYear": null})", [](const EventDef& e) { EXPECT_EQ(e.minYear, 2026); }},
      {R"({"cooldownDays": null})", [](const EventDef& e) { EXPECT_EQ(e.cooldownDays, 720); }},
      {R"({"cooldownDays": 30.99})", [](const EventDef& e) { EXPECT_EQ(e.cooldownDays, 30); }},
      {R"({"category": "health", "icon": "virus"})",
       [](const EventDef& e) {
         EXPECT_EQ(e.category, "health");
         EXPECT_EQ(e.icon, "virus");
       }},
      {R"({"category": null, "icon": null})",
       [](const EventDef& e) {
         EXPECT_EQ(e.category, "political");
         EXPECT_EQ(e.icon, "info");
       }},
      {R"({"once": true})", [](const EventDef& e) { EXPECT_TRUE(e.once); }},
      {R"({"once": null})", [](const EventDef& e) { EXPECT_FALSE(e.once); }},
      {R"({"conditions": []})", [](const EventDef& e) { EXPECT_TRUE(e.conditions.empty()); }},
      {R"({"conditions": null})", [](const EventDef& e) { EXPECT_TRUE(e.conditions.empty()); }},
      {R"({"conditions": [{"type": "terrain", "value": "desert"}, {}]})",
       [](const EventDef& e) {
         // Conditions are kept as raw JSON objects, so even an empty one is accepted and still
         // counts as an entry.
         ASSERT_EQ(e.conditions.size(), 2u);
         EXPECT_EQ(e.conditions[0], (json::object{{"type", "terrain"}, {"value", "desert"}}));
         EXPECT_TRUE(e.conditions[1].empty());
       }},
      {R"({"chain": null})", [](const EventDef& e) { EXPECT_EQ(e.chain, std::nullopt); }},
      {R"({"unknownKey": [1, 2]})", [](const EventDef& e) { EXPECT_EQ(e.id, "e"); }},
  };
  for (const Case& c : cases) {
    // Adds the case's JSON to any failure message, since the checks inside the lambdas cannot tell
    // which case they belong to.
    SCOPED_TRACE(c.extra);
    c.check(parseOne(c.extra));
  }
}

TEST(EventCatalog, Choices) {
  const EventDef e = parseOne(R"({"choices": [
    {"labelAr": "أ"},
    {"labelAr": "ب", "aiWeight": 2.5, "effects": [{"type": "treasury", "value": -500}, {"type": "marry"}]},
    {"labelAr": "ج", "aiWeight": null, "effects": null}
  ]})");
  ASSERT_EQ(e.choices.size(), 3u);
  EXPECT_EQ(e.choices[0].labelAr, "أ");
  EXPECT_EQ(e.choices[0].aiWeight, 1);
  EXPECT_TRUE(e.choices[0].effects.empty());
  EXPECT_EQ(e.choices[1].aiWeight, 2.5);
  ASSERT_EQ(e.choices[1].effects.size(), 2u);
  // Effects are stored as they were written; the parser does not interpret their type or demand a
  // value.
  EXPECT_EQ(e.choices[1].effects[0], (json::object{{"type", "treasury"}, {"value", -500}}));
  EXPECT_EQ(e.choices[1].effects[1], (json::object{{"type", "marry"}}));
  EXPECT_EQ(e.choices[2].aiWeight, 1);
  EXPECT_TRUE(e.choices[2].effects.empty());
}

TEST(EventCatalog, Chains) {
  struct Case {
    const char* chain;
    int delayDays;
    double chance;
    std::optional<int> onChoice;
  };
  // 12.8 days are cut to 12. An onChoice of 0.9 becomes 0, which is a real choice index and
  // differs from no value, so code must test the optional and not compare with zero.
  const Case cases[] = {
      {R"({"eventId": "next"})", 30, 1, std::nullopt},
      {R"({"eventId": "next", "delayDays": null, "chance": null, "onChoice": null})", 30, 1, std::nullopt},
      {R"({"eventId": "next", "delayDays": 12.8, "chance": 0.25, "onChoice": 1})", 12, 0.25, 1},
      {R"({"eventId": "next", "onChoice": 0.9})", 30, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chain);
    // The temporary string lives until the end of the full expression, so the pointer from c_str()
    // stays valid throughout the call to parseOne().
    const EventDef e = parseOne((std::string(R"({"chain": )") + c.chain + "}").c_str());
    ASSERT_TRUE(e.chain);
    EXPECT_EQ(e.chain->eventId, "next");
    EXPECT_EQ(e.chain->delayDays, c.delayDays);
    EXPECT_EQ(e.chain->chance, c.chance);
    EXPECT_EQ(e.chain->onChoice, c.onChoice);
  }
}

TEST(EventCatalog, LaterEventsWinById) {
  const EventCatalog catalog = EventCatalog::parse(R"([
    {"id": "a", "titleAr": "1", "bodyAr": "", "choices": []},
    {"id": "b", "titleAr": "2", "bodyAr": "", "choices": []},
    {"id": "a", "titleAr": "3", "bodyAr": "", "choices": []},
    {"id": "a", "titleAr": "4", "bodyAr": "", "choices": []}
  ])");
  // Duplicates all stay in the list; only the lookup by id is settled in favour of the last one.
  // Four events therefore give two ids, and "a" leads to the event at position 3.
  ASSERT_EQ(catalog.events.size(), 4u);
  ASSERT_NE(catalog.find("a"), nullptr);
  EXPECT_EQ(catalog.find("a")->titleAr, "4");
  EXPECT_EQ(catalog.find("b")->titleAr, "2");
  EXPECT_EQ(catalog.find("c"), nullptr);
  EXPECT_EQ(catalog.byId.size(), 2u);
  // A copy finds its own events.
  const EventCatalog copy = catalog;
  // Comparing addresses shows that the lookup in the copy leads into the copy's own list. Were it
  // tied to the source's elements, the pointer would dangle once the source was gone.
  EXPECT_EQ(copy.find("a"), &copy.events[3]);
}

// A list without events is valid input, and a lookup in it gives a null pointer.
TEST(EventCatalog, EmptyArrayIsAnEmptyCatalog) {
  const EventCatalog catalog = EventCatalog::parse("[]");
  EXPECT_TRUE(catalog.events.empty());
  EXPECT_EQ(catalog.find("a"), nullptr);
}

TEST(EventCatalog, FailsAsAWhole) {
  // The cases cover broken text, a root that is not an array, missing required keys and wrong
  // types at each level. Nothing is converted: "2030" is no year and 1 is no boolean. A null is
  // refused for choices, which are required. The last case has one good event before a bad entry
  // and still fails.
  const char* cases[] = {
      "",
      "[",
      "{}",
      R"({"events": []})",
      "[1]",
      "[null]",
      R"([{"titleAr": "t", "bodyAr": "b", "choices": []}])",
      R"([{"id": "e", "bodyAr": "b", "choices": []}])",
      R"([{"id": "e", "titleAr": "t", "choices": []}])",
      R"([{"id": "e", "titleAr": "t", "bodyAr": "b"}])",
      R"([{"id": "e", "titleAr": "t", "bodyAr": "b", "choices": null}])",
      R"([{"id": 5, "titleAr": "t", "bodyAr": "b", "choices": []}])",
      R"([{"id": "e", "titleAr": "t", "bodyAr": "b", "choices": [], "weight": "heavy"}])",
      R"([{"id": "e", "titleAr": "t", "bodyAr": "b", "choices": [], "minYear": "2030"}])",
      R"([{"id": "e", "titleAr": "t", "bodyAr": "b", "choices": [], "once": 1}])",
      R"([{"id": "e", "titleAr": "t", "bodyAr": "b", "choices": [], "icon": 3}])",
      R"([{"id": "e", "titleAr": "t", "bodyAr": "b", "choices": [], "conditions": {}}])",
      R"([{"id": "e", "titleAr": "t", "bodyAr": "b", "choices": [], "conditions": [1]}])",
      R"([{"id": "e", "titleAr": "t", "bodyAr": "b", "choices": [], "conditions": [[]]}])",
      R"([{"id": "e", "titleAr": "t", "bodyAr": "b", "choices": [{}]}])",
      R"([{"id": "e", "titleAr": "t", "bodyAr": "b", "choices": [{"labelAr": "x", "aiWeight": "1"}]}])",
      R"([{"id": "e", "titleAr": "t", "bodyAr": "b", "choices": [{"labelAr": "x", "effects": [null]}]}])",
      R"([{"id": "e", "titleAr": "t", "bodyAr": "b", "choices": [], "chain": 3}])",
      R"([{"id": "e", "titleAr": "t", "bodyAr": "b", "choices": [], "chain": {}}])",
      R"([{"id": "e", "titleAr": "t", "bodyAr": "b", "choices": [], "chain": {"eventId": "x", "chance": "1"}}])",
      R"([{"id": "e", "titleAr": "t", "bodyAr": "b", "choices": []}, 7])",
  };
  for (const char* text : cases) EXPECT_THROW(EventCatalog::parse(text), JsonFormatError) << text;
}

TEST(EventCatalog, CrossReferencesAreNotVerified) {
  const EventCatalog catalog = EventCatalog::parse(R"([{"id": "e", "titleAr": "t", "bodyAr": "b",
    "choices": [], "chain": {"eventId": "nowhere", "onChoice": 9}}])");
  // The target does not exist and choice 9 is out of range for an event without choices, yet both
  // are kept. Code that follows a chain must therefore handle a null result from find().
  EXPECT_EQ(catalog.events[0].chain->eventId, "nowhere");
  EXPECT_EQ(catalog.events[0].chain->onChoice, 9);
}

TEST(EventCatalog, FixtureCatalogues) {
  const EventCatalog& modern = fixtureEvents();
  ASSERT_NE(modern.find("border_tension"), nullptr);
  const EventDef& tension = *modern.find("border_tension");
  // Asserted first, because the next lines read through the optional.
  ASSERT_TRUE(tension.chain);
  EXPECT_EQ(tension.chain->eventId, "border_talks");
  // Tied to the first choice, index 0, and not to every answer.
  EXPECT_EQ(tension.chain->onChoice, 0);
  ASSERT_NE(modern.find("border_talks"), nullptr);
  // A weight of 0 is written out in the data, as the default would be 1; the chain above is what
  // refers to this event.
  EXPECT_EQ(modern.find("border_talks")->weight, 0);

  const EventCatalog& medieval = fixtureMedievalEvents();
  ASSERT_NE(medieval.find("plague"), nullptr);
  // States its own year, since the default of 2026 lies far beyond a game that starts in 1200.
  EXPECT_EQ(medieval.find("plague")->minYear, 1200);
  // Chained only: its default year is never reached in 1200.
  ASSERT_NE(medieval.find("wedding_feast"), nullptr);
  EXPECT_EQ(medieval.find("wedding_feast")->minYear, 2026);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
