// Catalogue events: who may draw one and when, what it refers to, firing for a
// player or a computer country, the follow-ups, and the player's answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/event_test_util.h"
#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "support/draw_count.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::EventWorld;
namespace country = fixture::country;
namespace province = fixture::province;

constexpr int kMe = country::arvand;

// "always" can happen to anyone; "crisis" refers to a province and a neighbour and leads on
// from its second choice; "followup" is reached only through the chain.
constexpr std::string_view kCatalogue = R"([
 {"id": "always", "category": "natural", "titleAr": "حدث في {country}", "bodyAr": "ب", "cooldownDays": 720,
  "choices": [{"labelAr": "أ", "effects": [{"type": "approval", "value": 1}]}]},
 {"id": "crisis", "titleAr": "أزمة مع {neighbor} في {province}", "bodyAr": "ب", "weight": 0,
  "conditions": [{"type": "terrain", "value": "desert"}, {"type": "hasNeighbor"}],
  "choices": [{"labelAr": "تهدئة", "effects": [{"type": "stability", "value": 2}]},
              {"labelAr": "تصعيد", "effects": [{"type": "stability", "value": -2}]}],
  "chain": {"eventId": "followup", "delayDays": 20, "onChoice": 1}},
 {"id": "followup", "titleAr": "تصعيد مع {neighbor} في {city}", "bodyAr": "ب", "weight": 0,
  "conditions": [{"type": "neighborHostile"}],
  "choices": [{"labelAr": "أ", "effects": []}]}
])";

TEST(EventFiring, HumanChanceFollowsTheOnlinePace) {
  struct Case {
    bool online;
    double mpd;
    double chance;
  };
  // Online, 1.5 minutes per day lowers the daily chance to 1/60, while a pace of 0 gives the same
  // 1/24 as a slow pace of 10.
  const Case cases[] = {
      {false, 0, 1.0 / 24}, {false, 1.5, 1.0 / 24},  // the pace counts online only
      {true, 0, 1.0 / 24},  {true, 1.5, 1.0 / 60},  {true, 10, 1.0 / 24},
  };
  for (const Case& c : cases) {
    GameSettings settings;
    settings.online = c.online;
    settings.minutesPerDay = c.mpd;
    EXPECT_DOUBLE_EQ(EventSystem::_humanChance(settings), c.chance) << c.online << " " << c.mpd;
  }
}

TEST(EventFiring, NoHumanEventBeforeDaySixWhileComputersDrawFromDayZero) {
  // Only the player can draw "mine", so every draw beyond the computer's own two
  // (the 20% draw and, when it hits, the country pick) belongs to the player.
  EventWorld w(R"([{"id": "mine", "titleAr": "ت", "bodyAr": "ب", "conditions": [{"type": "isPlayer"}],
                    "choices": [{"labelAr": "أ"}]}])");
  for (std::int64_t day = 0; day <= 5; ++day) {
    w.s().day = day;
    // A copy of the generator, not a reference, so that the draws made by the call can be counted
    // from where it stood before.
    const GameRng before = w.s().rng;
    w.events().daily();
    const std::uint64_t draws = drawsBetween(before, w.s().rng);
    EXPECT_TRUE(draws == 1 || draws == 2) << day;  // the computer draw alone
    EXPECT_TRUE(w.s().pendingEvents.empty()) << day;
  }
  // From day 6 the player draws every day until an event is pending, then stops.
  std::int64_t firstPending = -1;
  // The bound keeps the loop finite. If nothing fires, firstPending stays -1 and the assertion
  // below ends the test before front() is called on an empty list.
  for (std::int64_t day = 6; day < 400 && firstPending < 0; ++day) {
    w.s().day = day;
    w.events().daily();
    if (!w.s().pendingEvents.empty()) firstPending = day;
  }
  ASSERT_GE(firstPending, 6);
  const PendingEvent& p = w.s().pendingEvents.front();
  EXPECT_EQ(p.eventId, "mine");
  EXPECT_EQ(p.country, kMe);
  EXPECT_EQ(p.day, firstPending);
  ASSERT_EQ(w.sim.notices.size(), 1u);
  EXPECT_EQ(w.sim.notices[0].kind, NoticeKind::event);
  EXPECT_TRUE(w.sim.notices[0].pause);  // the "e" setting is on by default
  w.s().day += 1;
  // The unanswered event blocks further draws, however often the day is run.
  for (int i = 0; i < 50; ++i) w.events().daily();
  EXPECT_EQ(w.s().pendingEvents.size(), 1u);
}

TEST(EventFiring, CooldownAndOnceOnly) {
  struct Case {
    const char* name;
    bool once;
    std::int64_t day;
    bool fires;
  };
  // The event last fired on day 100, so a cooldown of 720 days ends on day 820; on 819 it is still
  // closed. For a once-only event the mere presence of an entry closes it for good, even on day
  // 5000.
  const Case cases[] = {
      {"one day short of the cooldown", false, 819, false},
      {"the cooldown has passed", false, 820, true},
      {"once-only, long after", true, 5000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventWorld w(std::string(R"([{"id": "e", "titleAr": "ت", "bodyAr": "ب", "cooldownDays": 720, "once": )") +
                 (c.once ? "true" : "false") +
                 R"(, "choices": [{"labelAr": "أ", "effects": [{"type": "approval", "value": 5}]}]}])");
    CountryState& kes = w.country(country::kestria);
    kes.cooldown.insertOrAssign("e", 100);
    kes.approval = 50;
    w.s().day = c.day;
    // Goes straight to picking an event, without the daily chance. The catalogue holds just one,
    // so whether it fires depends on its cooldown alone.
    w.events()._tryRandom(country::kestria);
    // The cooldown entry is also the record of the last firing: it moves to today when the event
    // fires and stays at 100 when it is refused.
    EXPECT_EQ(kes.cooldown.at("e"), c.fires ? c.day : 100);
    EXPECT_EQ(kes.approval, c.fires ? 55 : 50);  // a computer country answers at once
  }
}

TEST(EventFiring, ConditionsDecideAndFillTheContext) {
  EventWorld w(kCatalogue);
  // The fixture is adjusted before the table so that the rows on oil and on the one-party
  // government have something to find.
  w.province(province::arvSteppe).deposits.insertOrAssign("oil", 3);
  w.country(country::kestria).government = "one_party";
  struct Case {
    const char* name;
    std::string condition;
    int country;
    bool holds;
  };
  // The bounds of a condition matter here: approvalBelow is strict, so 60 is not below 60, and an
  // income row may give a maximum alone. Unknown words are treated differently by type: an unknown
  // terrain is read as plains, an unknown branch fails, and an unknown condition type passes.
  const Case cases[] = {
      {"terrain picks an owned province", R"({"type": "terrain", "value": "desert"})", kMe, true},
      {"no such terrain", R"({"type": "terrain", "value": "jungle"})", kMe, false},
      {"unknown terrain means plains", R"({"type": "terrain", "value": "lava"})", kMe, true},
      {"deposit held", R"({"type": "deposit", "value": "oil"})", kMe, true},
      {"no deposit anywhere", R"({"type": "noDeposit", "value": "lithium"})", kMe, true},
      {"the deposit is held", R"({"type": "noDeposit", "value": "oil"})", kMe, false},
      {"landlocked", R"({"type": "landlocked"})", country::kestria, true},
      {"coastal", R"({"type": "coastal"})", country::kestria, false},
      {"approval below 60 on 60", R"({"type": "approvalBelow", "value": 60})", kMe, false},
      {"approval above, value missing", R"({"type": "approvalAbove"})", kMe, true},
      {"government in the list", R"({"type": "gov", "value": ["one_party", "military"]})", country::kestria,
       true},
      {"government not in the list", R"({"type": "gov", "value": ["military"]})", kMe, false},
      {"income class 2 in 1..2", R"({"type": "income", "max": 2})", kMe, true},
      {"income class 4 above 3", R"({"type": "income", "max": 3})", country::kestria, false},
      {"nuclear", R"({"type": "nuclear"})", kMe, true},
      {"player", R"({"type": "isPlayer"})", country::baltora, false},
      {"continent", R"({"type": "continent", "value": ["Europe"]})", kMe, true},
      {"at peace", R"({"type": "atPeace"})", kMe, true},
      {"tech level 0 reaches 0", R"({"type": "minTech", "branch": "cyber"})", kMe, true},
      {"tech level below 99", R"({"type": "minTech", "branch": "cyber", "value": 99})", kMe, false},
      {"unknown branch", R"({"type": "minTech", "branch": "magic"})", kMe, false},
      {"a type outside the vocabulary passes", R"({"type": "terain", "value": "jungle"})", kMe, true},
  };
  for (const Case& c : cases) {
    // _check writes the province or neighbour it picks into the context, so each row gets a new
    // one; a shared one would carry the pick of an earlier row into later ones.
    EventContext context;
    EXPECT_EQ(w.events()._check(test::effect(c.condition), c.country, context), c.holds) << c.name;
  }

  EventContext context;
  ASSERT_TRUE(w.events()._check(test::effect(R"({"type": "terrain", "value": "desert"})"), kMe, context));
  EXPECT_EQ(context.province, province::arvSteppe);
  // A province already in the context is kept when it passes, and replaced when it does not.
  context.province = province::arvCapital;
  EXPECT_TRUE(w.events()._check(test::effect(R"({"type": "river"})"), kMe, context));
  EXPECT_EQ(context.province, province::arvCapital);
  EXPECT_TRUE(w.events()._check(test::effect(R"({"type": "terrain", "value": "desert"})"), kMe, context));
  EXPECT_EQ(context.province, province::arvSteppe);
  // An occupied province is never picked.
  w.province(province::arvSteppe).occupier = country::baltora;
  EventContext fresh;
  EXPECT_FALSE(w.events()._check(test::effect(R"({"type": "terrain", "value": "desert"})"), kMe, fresh));
}

TEST(EventFiring, NeighboursAreLivingLandNeighbours) {
  EventWorld w(kCatalogue);
  const std::set<int>& around = w.sim.index.landNeighbors(kMe);
  // Also guards the *around.begin() below, which is undefined on an empty set.
  ASSERT_FALSE(around.empty());
  EventContext context;
  ASSERT_TRUE(w.events()._check(test::effect(R"({"type": "hasNeighbor"})"), kMe, context));
  ASSERT_TRUE(context.neighbor);
  EXPECT_TRUE(around.contains(*context.neighbor));

  EventContext hostile;
  EXPECT_FALSE(w.events()._check(test::effect(R"({"type": "neighborHostile"})"), kMe, hostile));
  const int enemy = *around.begin();
  // -21 is already hostile, while the untouched relations were not. Only this one neighbour
  // qualifies, so the pick is certain.
  w.s().setRelation(kMe, enemy, -21);
  EXPECT_TRUE(w.events()._check(test::effect(R"({"type": "neighborHostile"})"), kMe, hostile));
  EXPECT_EQ(hostile.neighbor, enemy);

  // The set of neighbours comes from the map and keeps its dead members, so the conditions have to
  // look at alive themselves. The hostile neighbour's relation is still -21, and it no longer
  // counts either.
  for (int n : around) w.country(n).alive = false;
  EventContext none;
  EXPECT_FALSE(w.events()._check(test::effect(R"({"type": "hasNeighbor"})"), kMe, none));
  EXPECT_FALSE(w.events()._check(test::effect(R"({"type": "neighborHostile"})"), kMe, none));
}

TEST(EventFiring, TextsAreFilledFromTheContext) {
  EventWorld w(kCatalogue);
  const WorldAtlas& atlas = w.sim.atlas();
  const std::string capital = atlas.countries[kMe].capitalName;
  const std::string text = "{country}/{capital}/{province}/{neighbor}/{city}";
  // Without a context the province and the city both fall back to the capital's name, and the
  // neighbour to a general phrase, so no placeholder is left in the text.
  EXPECT_EQ(w.events().fillText(text, kMe, {}),
            w.s().nameOf(kMe) + "/" + capital + "/" + capital + "/دولة مجاورة/" + capital);
  const EventContext context{.province = province::arvSteppe, .neighbor = country::baltora, .city = "أوسترا"};
  // The extra {province} at the end shows that every occurrence is replaced, not just the first.
  EXPECT_EQ(w.events().fillText(text + "{province}", kMe, context),
            w.s().nameOf(kMe) + "/" + capital + "/" + atlas.provinces[province::arvSteppe].nameAr + "/" +
                w.s().nameOf(country::baltora) + "/أوسترا" + atlas.provinces[province::arvSteppe].nameAr);
  // The city of a province is its own, else the country's first city, else none.
  EXPECT_EQ(w.events()._cityFor(kMe, province::arvSteppe), "أوسترا");
  EXPECT_EQ(w.events()._cityFor(kMe, province::arvForest), "بارسان");
  EXPECT_EQ(w.events()._cityFor(kMe, std::nullopt), "بارسان");
  // Ownership decides which cities count. Once these two provinces are gone the country has no
  // city left, and the result is empty rather than a city of the new owner.
  for (int p : {province::arvCapital, province::arvSteppe}) w.province(p).owner = country::baltora;
  EXPECT_EQ(w.events()._cityFor(kMe, province::arvForest), std::nullopt);
}

TEST(EventFiring, AChainLeadsOnFromItsChoiceOnly) {
  EventWorld w(kCatalogue);
  const EventDef& crisis = w.event("crisis");
  const int neighbour = *w.sim.index.landNeighbors(kMe).begin();
  const EventContext context{.province = province::arvSteppe, .neighbor = neighbour, .city = "أوسترا"};
  w.s().day = 40;
  // The chain hangs on choice 1, so choice 0 applies its own effect and schedules nothing.
  w.events()._apply(crisis, 0, kMe, context);
  EXPECT_TRUE(w.s().scheduledEvents.empty());
  w.events()._apply(crisis, 1, kMe, context);
  ASSERT_EQ(w.s().scheduledEvents.size(), 1u);
  // Due 20 days after day 40. The province and the neighbour travel with the entry, but the city
  // does not, which is why it has to be chosen again on firing.
  EXPECT_EQ(w.s().scheduledEvents[0], (ScheduledEvent{.eventId = "followup",
                                                      .country = kMe,
                                                      .day = 60,
                                                      .province = province::arvSteppe,
                                                      .neighbor = neighbour}));
  // Out of range: nothing applied, nothing scheduled.
  const double stability = w.country(kMe).stability;
  // The two indexes just outside a list of two choices. Index 2 is the one that an off-by-one
  // bound would let through.
  for (int choice : {-1, 2}) w.events()._apply(crisis, choice, kMe, context);
  EXPECT_EQ(w.country(kMe).stability, stability);
  EXPECT_EQ(w.s().scheduledEvents.size(), 1u);

  // Not yet due on day 59. On day 60 it fires although no neighbour is hostile: the
  // neighbour is kept, and the city is chosen again for the province.
  w.s().day = 59;
  w.events().daily();
  EXPECT_EQ(w.s().scheduledEvents.size(), 1u);
  w.s().pendingEvents.clear();  // a random draw of the day may have left one
  w.s().day = 60;
  w.events().daily();
  EXPECT_TRUE(w.s().scheduledEvents.empty());
  ASSERT_EQ(w.s().pendingEvents.size(), 1u);
  EXPECT_EQ(w.s().pendingEvents[0], (PendingEvent{.eventId = "followup",
                                                  .country = kMe,
                                                  .day = 60,
                                                  .province = province::arvSteppe,
                                                  .neighbor = neighbour,
                                                  .city = "أوسترا"}));
  // A follow-up is entered in the cooldowns like an event that was drawn, with the day it fired.
  EXPECT_EQ(w.country(kMe).cooldown.at("followup"), 60);
}

TEST(EventFiring, AFollowUpTakesACurrentlyHostileNeighbour) {
  EventWorld w(kCatalogue);
  const std::set<int>& around = w.sim.index.landNeighbors(kMe);
  // Two neighbours are needed: std::next below would otherwise give the end of the set, which must
  // not be dereferenced.
  ASSERT_GE(around.size(), 2u);
  const int calm = *around.begin();
  const int hostile = *std::next(around.begin());
  w.s().setRelation(kMe, hostile, -50);
  // The entry names the calm neighbour, while the event's condition asks for a hostile one. As one
  // exists now, it replaces the stored neighbour; with none hostile, the stored one would stay.
  w.s().scheduledEvents.push_back(
      ScheduledEvent{.eventId = "followup", .country = kMe, .day = 3, .neighbor = calm});
  w.s().scheduledEvents.push_back(ScheduledEvent{.eventId = "gone", .country = kMe, .day = 3});
  // A country that has died since still meets its follow-up.
  w.country(country::mirel).alive = false;
  // Due on day 2 but first handled on day 3: an entry that is overdue still fires, and its
  // cooldown carries the day of firing. As a computer country it answers at once, so the pending
  // list holds the player's event alone.
  w.s().scheduledEvents.push_back(ScheduledEvent{.eventId = "followup", .country = country::mirel, .day = 2});
  w.s().day = 3;
  w.events().daily();
  EXPECT_TRUE(w.s().scheduledEvents.empty());
  ASSERT_EQ(w.s().pendingEvents.size(), 1u);  // the id the catalogue lacks is dropped
  EXPECT_EQ(w.s().pendingEvents[0].neighbor, hostile);
  EXPECT_EQ(w.country(country::mirel).cooldown.at("followup"), 3);
}

TEST(EventFiring, AComputerCountryAnswersAtOnce) {
  EventWorld w(R"([{"id": "quake", "category": "natural", "titleAr": "زلزال", "bodyAr": "ب",
    "choices": [{"labelAr": "أ", "aiWeight": 0, "effects": [{"type": "approval", "value": -30}]},
                {"labelAr": "ب", "aiWeight": 2, "effects": [{"type": "approval", "value": 10}]}]},
   {"id": "idle", "titleAr": "ت", "bodyAr": "ب", "choices": [{"labelAr": "أ", "aiWeight": 0,
    "effects": [{"type": "approval", "value": -30}]}]}])");
  // The first choice has weight 0, so only the second can be taken and the outcome does not depend
  // on chance: 50 + 10 = 60, where the first would have given 20.
  CountryState& bal = w.country(country::baltora);
  bal.approval = 50;
  w.events()._fire(w.event("quake"), country::baltora, {});
  EXPECT_EQ(bal.approval, 60);
  EXPECT_TRUE(w.s().pendingEvents.empty());
  EXPECT_TRUE(w.sim.notices.empty());
  // No choice with a positive weight: no effect, but the cooldown counts.
  w.s().day = 9;
  w.events()._fire(w.event("idle"), country::baltora, {});
  EXPECT_EQ(bal.approval, 60);
  EXPECT_EQ(bal.cooldown.at("idle"), 9);
}

TEST(EventAnswer, TheCommandRefusesAChoiceOutOfRangeAndKeepsTheEvent) {
  EventWorld w(kCatalogue);
  const PendingEvent pending{.eventId = "crisis", .country = kMe, .day = 7, .province = province::arvSteppe};
  w.s().pendingEvents.push_back(pending);
  // The crisis has two choices, so these are the nearest invalid indexes on either side. A refusal
  // must leave the pending event in place, or the player would lose it without having answered.
  for (int choice : {-1, 2}) {
    const CommandResult r = w.sim.commands().apply(kMe, GameCommand::chooseEvent(pending, choice));
    EXPECT_FALSE(r.ok) << choice;
    EXPECT_EQ(r.msg, "خيار غير صالح") << choice;
    EXPECT_EQ(w.s().pendingEvents, std::vector<PendingEvent>{pending}) << choice;
  }
  // Taken after the refusals and before the valid answer, so the +2 below is the effect of choice
  // 0 alone.
  const double stability = w.country(kMe).stability;
  EXPECT_TRUE(w.sim.commands().apply(kMe, GameCommand::chooseEvent(pending, 0)).ok);
  EXPECT_TRUE(w.s().pendingEvents.empty());
  EXPECT_EQ(w.country(kMe).stability, stability + 2);
  EXPECT_EQ(w.s().statOf("eventsAnswered"), 1);  // the refusals did not count
}

TEST(EventAnswer, AnEventThatLeftTheCatalogueIsStillAnsweredAndCounted) {
  EventWorld w(kCatalogue);
  const PendingEvent pending{.eventId = "retired", .country = kMe, .day = 7};
  w.s().pendingEvents.push_back(pending);
  // There is no definition left to check the index against, so even 5 is accepted. A refusal would
  // leave the player with a pending event that no answer could clear.
  EXPECT_TRUE(w.sim.commands().apply(kMe, GameCommand::chooseEvent(pending, 5)).ok);
  EXPECT_TRUE(w.s().pendingEvents.empty());
  EXPECT_EQ(w.s().statOf("eventsAnswered"), 1);
}

TEST(EventAnswer, ACardWithoutChoicesIsAcknowledgedWithTheFirstIndexOnly) {
  EventWorld w(R"([{"id": "notice", "titleAr": "ت", "bodyAr": "ب", "choices": []}])");
  const PendingEvent pending{.eventId = "notice", .country = kMe, .day = 3};
  w.s().pendingEvents.push_back(pending);
  // With an empty list of choices a plain range check would refuse every index. Index 0 is let
  // through as the acknowledgement, and its neighbours on both sides are still refused with the
  // event kept.
  for (int choice : {-1, 1}) {
    const CommandResult r = w.sim.commands().apply(kMe, GameCommand::chooseEvent(pending, choice));
    EXPECT_EQ(r.msg, "خيار غير صالح") << choice;
    EXPECT_EQ(w.s().pendingEvents.size(), 1u) << choice;
  }
  EXPECT_TRUE(w.sim.commands().apply(kMe, GameCommand::chooseEvent(pending, 0)).ok);
  EXPECT_TRUE(w.s().pendingEvents.empty());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
