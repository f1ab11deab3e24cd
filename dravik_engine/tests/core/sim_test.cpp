// The simulation root: its systems, its notice queue and the country modifiers
// it rebuilds from their sources.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/ai/ai_system.h"
#include "engine/core/sim.h"
#include "model/json_util.h"
#include "rules/events.h"
#include "rules/laws.h"
#include "support/fixture_state.h"
#include "support/fixture_world.h"

namespace dravik {
// Exercises the Sim root through its systems and catalogue, its notice queue and the totals it
// keeps for each country. Most tests build a Sim on a new fixtureState(), edit the state directly
// and then call notify or recomputeModifiers. An edit to a trait, law or temporary modifier
// reaches country.modifiers only at the next recount, so the modifier tests go in the order
// change, recount, compare. bareCountry gives them a country with nothing but default laws, and
// lawDefaults works out the matching sums without using Sim. The last test shows that the
// constructor itself recounts, which the comparisons with a fresh Sim rely on.
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;

TEST(Sim, FirstUseSystemsAreMadeOnceAndKept) {
  Sim sim(fixtureState(), nullptr);
  // The getters return unrelated types, so each lambda erases its result to a plain address. The
  // test compares identity only and looks at nothing inside the systems.
  const std::vector<std::function<const void*(Sim&)>> getters = {
      [](Sim& s) { return static_cast<const void*>(&s.navy()); },
      [](Sim& s) { return static_cast<const void*>(&s.defense()); },
      [](Sim& s) { return static_cast<const void*>(&s.commands()); },
      [](Sim& s) { return static_cast<const void*>(&s.messages()); },
      [](Sim& s) { return static_cast<const void*>(&s.deploy()); },
      [](Sim& s) { return static_cast<const void*>(&s.ops()); },
      [](Sim& s) { return static_cast<const void*>(&s.store()); },
      [](Sim& s) { return static_cast<const void*>(&s.season()); },
      [](Sim& s) { return static_cast<const void*>(&s.worldEvents()); },
      [](Sim& s) { return static_cast<const void*>(&s.missions()); },
      [](Sim& s) { return static_cast<const void*>(&s.raids()); },
      [](Sim& s) { return static_cast<const void*>(&s.nuclear()); },
      [](Sim& s) { return static_cast<const void*>(&s.crisis()); },
      [](Sim& s) { return static_cast<const void*>(&s.bazaar()); },
      [](Sim& s) { return static_cast<const void*>(&s.unions()); },
      [](Sim& s) { return static_cast<const void*>(&s.guard()); },
      [](Sim& s) { return static_cast<const void*>(&s.strategic()); },
      [](Sim& s) { return static_cast<const void*>(&s.blocWeek()); },
      [](Sim& s) { return static_cast<const void*>(&s.bonds()); },
      [](Sim& s) { return static_cast<const void*>(&s.futures()); },
      [](Sim& s) { return static_cast<const void*>(&s.inflation()); },
      [](Sim& s) { return static_cast<const void*>(&s.air()); },
      [](Sim& s) { return static_cast<const void*>(&s.court()); },
      [](Sim& s) { return static_cast<const void*>(&s.press()); },
      [](Sim& s) { return static_cast<const void*>(&s.honours()); },
      [](Sim& s) { return static_cast<const void*>(&s.command()); },
      [](Sim& s) { return static_cast<const void*>(&s.warnings()); },
      [](Sim& s) { return static_cast<const void*>(&s.bank()); },
      [](Sim& s) { return static_cast<const void*>(&s.allySupport()); },
      [](Sim& s) { return static_cast<const void*>(&s.debts()); },
      [](Sim& s) { return static_cast<const void*>(&s.facilities()); },
      [](Sim& s) { return static_cast<const void*>(&s.lands()); },
      [](Sim& s) { return static_cast<const void*>(&s.geo()); },
      [](Sim& s) { return static_cast<const void*>(&s.supply()); },
      [](Sim& s) { return static_cast<const void*>(&s.airspace()); },
      [](Sim& s) { return static_cast<const void*>(&s.coalition()); },
      [](Sim& s) { return static_cast<const void*>(&s.wonders()); },
      [](Sim& s) { return static_cast<const void*>(&s.dynasty()); },
      [](Sim& s) { return static_cast<const void*>(&s.blocAffairs()); },
  };
  // Pins the length of the table, so a row lost in an edit fails here instead of silently
  // shrinking the test. A new system needs both its row and this count.
  ASSERT_EQ(getters.size(), 39u);
  for (std::size_t i = 0; i < getters.size(); ++i) {
    const void* first = getters[i](sim);
    EXPECT_NE(first, nullptr) << i;
    // The second call must return the object the first one made. The lambdas have no names, so a
    // failure prints the row number: 0 is navy(), 38 is blocAffairs().
    EXPECT_EQ(getters[i](sim), first) << i;
  }
  // The core systems are there from the start.
  EXPECT_EQ(&sim.ai(), &sim.ai());
}

TEST(Sim, KeepsTheSharedCatalogueAndStandsInAnEmptyOneForNone) {
  auto events = std::make_shared<const EventCatalog>(fixtureEvents());
  Sim withEvents(fixtureState(), events);
  // Compares the shared pointers, not the contents: an equal copy of the catalogue would fail.
  EXPECT_EQ(withEvents.catalog, events);

  Sim without(fixtureState(), nullptr);
  // Must be an ASSERT, because the next line reads through the pointer.
  ASSERT_NE(without.catalog, nullptr);
  EXPECT_TRUE(without.catalog->events.empty());
  // Same address again: atlas() hands out the very object the state's pointer holds, not a copy.
  EXPECT_EQ(&without.atlas(), without.state.atlas.get());
}

TEST(SimNotice, MadeWithKindAndTextHasTheDefaults) {
  SimNotice plain(NoticeKind::success, "تم");
  // -1 means no country yet. A notice is made without one, and Sim::notify fills it in when it
  // queues the notice.
  EXPECT_EQ(plain.country, -1);
  EXPECT_EQ(plain.kind, NoticeKind::success);
  EXPECT_EQ(plain.text, "تم");
  EXPECT_FALSE(plain.province.has_value());
  EXPECT_FALSE(plain.pause);
  EXPECT_FALSE(plain.alert);
  EXPECT_FALSE(plain.topic.has_value());

  // Designated initialisers must follow the order in which the members are declared, and members
  // left out keep their defaults. The country is not among the options, so it stays -1 here too.
  SimNotice full(NoticeKind::war, "حرب", {.province = 7, .pause = true, .alert = true, .topic = "war"});
  EXPECT_EQ(full.country, -1);
  // Comparing an optional with a plain value also fails when the optional is empty, so no separate
  // has_value() check is needed.
  EXPECT_EQ(full.province, 7);
  EXPECT_TRUE(full.pause);
  EXPECT_TRUE(full.alert);
  EXPECT_EQ(full.topic, "war");
}

TEST(SimNotice, KindsByNameAndUnknownNamesReadAsInfo) {
  std::vector<std::string_view> names;
  for (NoticeKind k : allValues<NoticeKind>()) names.push_back(toName(k));
  // Pins the spelling and also the order in which allValues lists the kinds. A new kind must be
  // entered here at its place.
  EXPECT_EQ(names, (std::vector<std::string_view>{"info", "success", "warning", "danger", "construction",
                                                  "production", "war", "diplomacy", "event"}));

  // Matching is exact and case-sensitive: "War" and the empty name fall back to info just as the
  // unknown "alarm" does.
  const std::pair<const char*, NoticeKind> cases[] = {
      {"war", NoticeKind::war},  {"event", NoticeKind::event}, {"danger", NoticeKind::danger},
      {"War", NoticeKind::info}, {"", NoticeKind::info},       {"alarm", NoticeKind::info},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(noticeKindOrInfo(name), kind) << name;
}

TEST(Sim, NotifyQueuesOnlyForCountriesHumanPlayedNow) {
  struct Case {
    const char* what;
    bool online;
    std::vector<int> players;
    std::vector<int> humans;
    int country;
    bool queued;
  };
  // Offline, the player's own country gets notices, while computer countries and -1 do not.
  // Online, being in players is not enough: kestria is queued while it is also in humans and
  // dropped once humans is empty. The last row shows that arvand, the offline player's country,
  // has no special standing in an online round.
  const Case cases[] = {
      {"the single player's country", false, {}, {}, c::arvand, true},
      {"a computer country", false, {}, {}, c::baltora, false},
      {"no country", false, {}, {}, -1, false},
      {"an online player at the table", true, {c::kestria}, {c::kestria}, c::kestria, true},
      {"an online player who is away", true, {c::kestria}, {}, c::kestria, false},
      {"offline player's country in an online round", true, {c::kestria}, {c::kestria}, c::arvand, false},
  };
  for (const Case& k : cases) {
    GameState state = fixtureState();
    state.settings.online = k.online;
    state.players = k.players;
    state.humans = k.humans;
    Sim sim(std::move(state), nullptr);
    // A notice placed straight in the queue bypasses notify. It shows that notify appends behind
    // what is there and does not rewrite earlier entries.
    sim.notices.emplace_back(NoticeKind::info, "قبل");

    sim.notify(k.country, SimNotice(NoticeKind::danger, "خطر", {.province = 3, .alert = true}));
    // For a country not played now the notice is dropped whole, leaving only the one put in by
    // hand.
    if (!k.queued) {
      EXPECT_EQ(sim.notices.size(), 1u) << k.what;
      continue;
    }
    ASSERT_EQ(sim.notices.size(), 2u) << k.what;
    SimNotice expected(NoticeKind::danger, "خطر", {.province = 3, .alert = true});
    // The country is the one field notify sets. Comparing the whole notice then proves that kind,
    // text, province and flags came through unchanged.
    expected.country = k.country;
    EXPECT_EQ(sim.notices.back(), expected) << k.what;
    EXPECT_EQ(sim.notices.front().country, -1) << "a notice put in by hand is left as it is";
  }
}

// ---- country modifiers -----------------------------------------------------------------------

// A country with only its laws at their defaults: no traits, techs, known government or temporaries.
CountryState& bareCountry(Sim& sim, int index) {
  // The result refers into the Sim's own country list, so edits through it are what the next
  // recount sees. It is valid only while that Sim lives and the list is not resized. The totals
  // are not touched here, so callers recount after stripping.
  CountryState& country = sim.state.countries[index];
  country.traits.clear();
  country.tech.clear();
  // A law with no stored option counts with its default one, so clearing the map leaves the
  // defaults in force rather than no laws at all.
  country.laws.clear();
  country.tempModifiers.clear();
  // A government name that matches no definition adds nothing, which keeps this source out of the
  // sums.
  country.government = "no_such_government";
  return country;
}

// What the laws' default options add up to.
TextMap<double> lawDefaults() {
  TextMap<double> defaults;
  // Uses += because several laws may carry the same key, and their shares add up.
  for (const LawDef& law : lawDefs())
    for (const auto& [key, value] : law.options[law.defaultOption].modifiers) defaults[key] += value;
  return defaults;
}

TEST(CountryModifiers, BareCountryHasExactlyTheDefaultLawOptions) {
  Sim sim(fixtureState(), nullptr);
  CountryState& country = bareCountry(sim, c::baltora);
  sim.recomputeModifiers(country);

  EXPECT_EQ(country.modifiers, lawDefaults());
  EXPECT_DOUBLE_EQ(country.mod("conscription"), 0.025);  // the one law whose default option carries any
  // Asking for a name that is not in the table reads as 0 and is no error.
  EXPECT_EQ(country.mod("noSuchModifier"), 0);
}

TEST(CountryModifiers, EachSourceAddsOnTopOfTheDefaults) {
  struct Case {
    const char* what;
    std::function<void(CountryState&)> change;
    std::map<std::string, double> added;  // expected minus the bare country's map
    std::int64_t day = 0;
  };
  // A stored law option takes the default's place, so the expected differences also contain the
  // default's share taken away. Default conscription carries 0.025, with -0.001 gdpGrowth and -3
  // approval. Option 0 brings only 0.01, which shows as 0.01 - 0.025 = -0.015, +0.001 and +3.
  // Options 9 and -1 are out of range: the default still goes and nothing replaces it, so
  // conscription shows the full -0.025.
  const Case cases[] = {
      {"two traits and a law option carrying the same key add up",
       [](CountryState& k) {
         // The two traits and the law option below all write tradeIncome, and 0.1 + 0.2 - 0.15
         // leaves 0.15.
         k.traits = {"logistics_corridor", "global_trade_hub"};
         k.laws["trade"] = 0;  // protectionism
       },
       {{"tradeIncome", 0.1 + 0.2 - 0.15}, {"movementSpeed", 0.15}, {"industryOutput", 0.1}}},
      {"an unknown trait is skipped", [](CountryState& k) { k.traits = {"no_such_trait"}; }, {}},
      {"a tech level brings the rows up to it, not beyond",
       [](CountryState& k) { k.tech[TechBranch::economy] = 3; },
       {{"taxEfficiency", 0.05}, {"gdpGrowth", 0.003}, {"tradeIncome", 0.1}}},
      {"a chosen law option replaces the default",
       [](CountryState& k) { k.laws["conscription"] = 0; },
       {{"conscription", 0.01 - 0.025}, {"gdpGrowth", 0.001}, {"approval", 3}}},
      {"a stored option past the end adds nothing",
       [](CountryState& k) { k.laws["conscription"] = 9; },
       {{"conscription", -0.025}, {"gdpGrowth", 0.001}, {"approval", 3}}},
      {"a negative stored option adds nothing",
       [](CountryState& k) { k.laws["conscription"] = -1; },
       {{"conscription", -0.025}, {"gdpGrowth", 0.001}, {"approval", 3}}},
      {"the government's modifiers",
       [](CountryState& k) { k.government = "presidential_republic"; },
       {{"legitimacy", 5}}},
      {"an unexpired temporary modifier, negative totals kept",
       [](CountryState& k) {
         // The third figure is the last day that counts. On day 40 both entries hold, the first
         // for the last time, so approval moves by -20 + 5 = -15 and is not cut off at zero.
         k.tempModifiers = {{"approval", -20, 40, "أزمة"}, {"approval", 5, 50, "عيد"}};
       },
       {{"approval", -15}},
       40},
      {"an expired temporary modifier is gone",
       [](CountryState& k) {
         // The same entry one day later: 40 is before day 41, so it adds nothing.
         k.tempModifiers = {{"approval", -20, 40, "أزمة"}};
       },
       {},
       41},
  };
  for (const Case& k : cases) {
    Sim sim(fixtureState(), nullptr);
    sim.state.day = k.day;
    CountryState& country = bareCountry(sim, c::baltora);
    sim.recomputeModifiers(country);
    // Must be a copy, since the next recount rewrites the country's own table.
    const auto bare = country.modifiers;

    k.change(country);
    sim.recomputeModifiers(country);
    std::map<std::string, double> added;
    // Subtracting over the keys of both tables also catches a key present in only one: a new key
    // keeps its full value, a lost one shows as minus its old value.
    for (const auto& [key, value] : country.modifiers) added[key] += value;
    for (const auto& [key, value] : bare) added[key] -= value;
    // Exact zero is the right test, because a sum no change touched is the same number in both
    // tables and cancels completely.
    std::erase_if(added, [](const auto& entry) { return entry.second == 0; });
    // The loop below looks only at expected keys, so this count is what catches an unexpected one.
    // It has to come first, as added[key] would insert a missing key.
    ASSERT_EQ(added.size(), k.added.size()) << k.what;
    // The tolerance covers rounding: 0.1 + 0.2 - 0.15 is not exact in binary.
    for (const auto& [key, value] : k.added) EXPECT_NEAR(added[key], value, 1e-12) << k.what << " " << key;
  }
}

TEST(CountryModifiers, ExpiredTemporariesLeaveTheSavedListAndRecomputingAgainChangesNothing) {
  Sim sim(fixtureState(), nullptr);
  sim.state.day = 41;
  CountryState& country = sim.state.countries[c::kestria];
  // On day 41 the entry until 40 is over and the one until 41 has its last day, so exactly one
  // must survive.
  country.tempModifiers = {{"stability", 3, 40, "انتهى"}, {"stability", 2, 41, "اليوم الأخير"}};
  sim.recomputeModifiers(country);
  // The recount edits the country's own list as well as the sums, so expired entries do not pile
  // up in the state.
  ASSERT_EQ(country.tempModifiers.size(), 1u);
  EXPECT_EQ(country.tempModifiers[0].until, 41);
  const auto once = country.modifiers;
  // A second recount must start from nothing. Adding onto the old totals would double them here.
  sim.recomputeModifiers(country);
  EXPECT_EQ(country.modifiers, once);
}

// One Sim recounts every country in turn: nothing of one country's sums may
// reach the next, and a recount that finds the sums it holds keeps their stamp.
TEST(CountryModifiers, ARecountTakesNothingFromTheCountryBeforeAndKeepsTheStampOfEqualSums) {
  Sim sim(fixtureState(), nullptr);
  CountryState& busy = sim.state.countries[c::kestria];
  busy.traits = {"logistics_corridor", "global_trade_hub"};
  busy.tech[TechBranch::economy] = 3;
  busy.tempModifiers = {{"approval", -20, 40, "أزمة"}};
  // The busy country goes first on purpose: sums left over in working storage would then turn up
  // in the bare one.
  sim.recomputeModifiers(busy);
  CountryState& bare = bareCountry(sim, c::baltora);
  sim.recomputeModifiers(bare);

  EXPECT_EQ(bare.modifiers, lawDefaults());

  const std::uint64_t stamp = busy.modifiers.stamp();
  sim.recomputeModifiers(busy);
  EXPECT_EQ(busy.modifiers.stamp(), stamp);
  // Dropping the only temporary modifier takes its -20 off approval, so the sums differ and the
  // stamp has to move.
  busy.tempModifiers.clear();
  sim.recomputeModifiers(busy);
  EXPECT_NE(busy.modifiers.stamp(), stamp);
}

// A recount whose sources did not move must still mend a table changed
// since the last one, however it was changed.
TEST(CountryModifiers, ARecountOfUnchangedSourcesRestoresATableChangedMeanwhile) {
  struct Case {
    const char* what;
    std::function<void(CountryState&, CountryState& other)> change;
  };
  // These cases touch only the finished table and no source. A recount that looked at the sources
  // alone would find nothing to do and keep the wrong sums.
  const Case cases[] = {
      {"a sum written by name", [](CountryState& k, CountryState&) { k.modifiers["approval"] = 99; }},
      {"a new name", [](CountryState& k, CountryState&) { k.modifiers["noSuchModifier"] = 1; }},
      {"cleared", [](CountryState& k, CountryState&) { k.modifiers.clear(); }},
      {"another country's table copied in",
       [](CountryState& k, CountryState& other) { k.modifiers = other.modifiers; }},
      {"moved out", [](CountryState& k, CountryState&) { ModifierTotals gone = std::move(k.modifiers); }},
      {"a table of other sums",
       [](CountryState& k, CountryState&) {
         k.modifiers = {{"approval", 1.0}};
       }},
  };
  for (const Case& k : cases) {
    Sim sim(fixtureState(), nullptr);
    CountryState& busy = sim.state.countries[c::kestria];
    busy.traits = {"logistics_corridor", "global_trade_hub"};
    busy.tempModifiers = {{"approval", -20, 40, "أزمة"}};
    CountryState& bare = bareCountry(sim, c::baltora);
    sim.recomputeModifiers(busy);
    sim.recomputeModifiers(bare);
    const ModifierTotals once = busy.modifiers;
    // Makes sure the two tables differ. With equal ones, the case that copies the other country's
    // table in would change nothing and prove nothing.
    ASSERT_NE(once, bare.modifiers);

    k.change(busy, bare);
    sim.recomputeModifiers(busy);
    EXPECT_EQ(busy.modifiers, once) << k.what;
  }
}

// A recount finds what the country's last one added and keeps its sums while nothing
// of it moved: each source changed between two recounts, in place and keeping its size
// where it has one, must come out as a fresh Sim recounts the same country.
TEST(CountryModifiers, ASourceChangedBetweenRecountsComesOutAsInAFreshSim) {
  struct Case {
    const char* what;
    // The state is passed as well because wonder ownership and the day are kept outside the
    // country.
    std::function<void(GameState&, CountryState&)> change;
  };
  const Case cases[] = {
      {"a stored law option changed in place", [](GameState&, CountryState& k) { k.laws["trade"] = 2; }},
      {"a trait swapped for another", [](GameState&, CountryState& k) { k.traits[1] = "landlocked_trade"; }},
      {"a tech level raised", [](GameState&, CountryState& k) { k.tech[TechBranch::economy] = 4; }},
      {"another government", [](GameState&, CountryState& k) { k.government = "constitutional_monarchy"; }},
      {"a wonder taken",
       [](GameState& s, CountryState& k) { s.wonders.owners.insertOrAssign(WonderType::canal, k.index); }},
      {"a temporary modifier's figure changed in place",
       [](GameState&, CountryState& k) { k.tempModifiers[0].value = -5; }},
      {"a temporary modifier run out", [](GameState& s, CountryState&) { s.day = 41; }},
  };
  for (const Case& k : cases) {
    Sim sim(fixtureState(), nullptr);
    // Day 40 is the last day of the temporary modifier below, so it counts in the first recount
    // and moving on to day 41 is enough to end it.
    sim.state.day = 40;
    CountryState& busy = sim.state.countries[c::kestria];
    busy.traits = {"logistics_corridor", "global_trade_hub"};
    busy.tech[TechBranch::economy] = 2;
    // Stores an option beforehand so that the case overwrites an existing entry, 0 to 2, rather
    // than adding one.
    busy.laws["trade"] = 0;
    busy.government = "presidential_republic";
    busy.tempModifiers = {{"approval", -20, 40, "أزمة"}};
    sim.recomputeModifiers(busy);
    const ModifierTotals before = busy.modifiers;

    k.change(sim.state, busy);
    sim.recomputeModifiers(busy);
    // Built on a copy of the changed state, with no earlier recount of its own to reuse. Its
    // constructor recounts the countries, which gives the expected sums.
    const Sim fresh(sim.state, nullptr);
    EXPECT_EQ(busy.modifiers, fresh.state.countries[c::kestria].modifiers) << k.what;
    // Guards the case itself: if the change did not affect the sums, a recount that missed it
    // would still pass the line above.
    EXPECT_NE(busy.modifiers, before) << k.what << ": the change shows in the sums";
  }
}

TEST(Sim, BuiltAroundALoadedStateRestoresEveryModifierMapAndTheIndex) {
  GameState state = fixtureState();
  giveStartGdp(state);
  state.day = 12;
  state.countries[c::arvand].traits = {"global_trade_hub"};
  state.countries[c::arvand].tech[TechBranch::economy] = 2;
  state.countries[c::baltora].laws["trade"] = 2;
  state.countries[c::baltora].government = "constitutional_monarchy";
  state.countries[c::kestria].tempModifiers = {{"gdpGrowth", 0.01, 30, "طفرة"}};
  // A fallen country, its land passed on as a fall hands it on.
  state.countries[c::mirel].alive = false;
  for (ProvinceState& p : state.provinces)
    if (p.owner == c::mirel) p.owner = c::kestria;
  Sim original(std::move(state), nullptr);

  // Goes through real save text and back. The atlas is handed over from the original state, so
  // both worlds share one.
  GameState loaded = GameState::fromJson(parseJson(writeJson(original.state.toJson())), original.state.atlas);
  for (const CountryState& k : loaded.countries) EXPECT_TRUE(k.modifiers.empty()) << "not part of the save";
  Sim reloaded(std::move(loaded), nullptr);

  // The loop below indexes both lists by the same number, so a difference in length has to stop
  // the test here.
  ASSERT_EQ(reloaded.state.countries.size(), original.state.countries.size());
  for (std::size_t i = 0; i < original.state.countries.size(); ++i)
    EXPECT_EQ(reloaded.state.countries[i].modifiers, original.state.countries[i].modifiers) << i;
  // The boost until day 30 still holds on day 12, and default conscription takes 0.001 off,
  // leaving 0.009.
  EXPECT_NEAR(reloaded.state.countries[c::kestria].mod("gdpGrowth"), 0.01 - 0.001,
              1e-12);  // with the default conscription
  EXPECT_EQ(reloaded.index.owned(c::arvand), original.index.owned(c::arvand));
  // Without this, two empty lists would pass as equal.
  EXPECT_FALSE(reloaded.index.owned(c::arvand).empty());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
