// Calls to arms at a declaration and later, joining a side, and a separate
// peace by a member that is not a side's leader.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ai/ai_system.h"
#include "support/draw_count.h"
#include "war/war_test_util.h"

namespace dravik {
// These tests follow a war's membership: allies are called when it is declared or later, join a
// side if nothing shields them, and may leave by a separate peace. A computer ally's answer is one
// random draw against its chance of honouring the call, so the tests fix that draw first and then
// count how many were used. The player is never drawn for but gets a proposal instead. Joining and
// leaving also change relations, reputation, news and occupied land, all kept in the shared game
// state that the checks read.
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;
namespace fp = fixture::province;
using test::hasText;
using test::WarWorld;

// What the ally's answer should be; none means that no draw may be made at all, because nobody
// eligible is left to the computer.
enum class Draw { none, honoured, declined };

// One declaration by Baltora against Kestria. The ties are set up beforehand, and the defenders
// are compared in order, with the attacked country first and allies after it.
struct DefendersCase {
  const char* name;
  std::function<void(GameState&)> ties;
  Draw draw;
  std::vector<std::int64_t> defenders;
  bool asked;  // the player was sent a call to arms
};

TEST(WarAllies, TheDeclarationCallsTheTargetsAllies) {
  const DefendersCase cases[] = {
      {"a computer pact ally honours the call",
       [](GameState& s) { signTreaty(s, TreatyType::defensePact, fc::sundar, fc::kestria); },
       Draw::honoured,
       {fc::kestria, fc::sundar},
       false},
      {"a computer pact ally declines and pays",
       [](GameState& s) { signTreaty(s, TreatyType::defensePact, fc::kestria, fc::sundar); },
       Draw::declined,
       {fc::kestria},
       false},
      {"a vassal tie calls too",
       [](GameState& s) { signTreaty(s, TreatyType::vassal, fc::kestria, fc::sundar); },
       Draw::honoured,
       {fc::kestria, fc::sundar},
       false},
      {"the player is asked",
       [](GameState& s) { signTreaty(s, TreatyType::defensePact, fc::arvand, fc::kestria); },
       Draw::none,
       {fc::kestria},
       true},
      {"a bloc tie is not enough against a pact partner",
       [](GameState& s) {
         Bloc& b = s.blocs.emplace_back();
         b.id = "m";
         b.kind = "military";
         b.members = {fc::kestria, fc::sundar};
         // Sundar shares a bloc with the target but a defence pact with the attacker, so it is
         // left out before any draw and pays nothing for staying away.
         signTreaty(s, TreatyType::defensePact, fc::sundar, fc::baltora);
       },
       Draw::none,
       {fc::kestria},
       false},
      {"a direct pact outweighs one with the attacker",
       [](GameState& s) {
         signTreaty(s, TreatyType::defensePact, fc::sundar, fc::kestria);
         // The same pact with the attacker no longer keeps Sundar out, because it now has a pact
         // with the target as well.
         signTreaty(s, TreatyType::defensePact, fc::sundar, fc::baltora);
       },
       Draw::honoured,
       {fc::kestria, fc::sundar},
       false},
      {"a dead ally is passed over",
       [](GameState& s) {
         signTreaty(s, TreatyType::defensePact, fc::sundar, fc::kestria);
         // The treaty still stands, so it is the dead country itself that has to be filtered out.
         s.countries[fc::sundar].alive = false;
       },
       Draw::none,
       {fc::kestria},
       false},
  };
  for (const DefendersCase& c : cases) {
    SCOPED_TRACE(c.name);
    WarWorld w;
    c.ties(w.s());
    if (c.draw != Draw::none) {
      // Only the ally's answer draws; its chance is read before the war exists.
      War probe;
      probe.attackers = {fc::baltora};
      probe.defenders = {fc::kestria};
      const double chance = w.sim.ai().honorChance(fc::sundar, probe, true);
      // The chance goes along with the wanted answer so that the next draw can be made to fall on
      // the right side of it.
      w.nextDraw(c.draw == Draw::honoured, chance);
    }
    // Copied after the draw is prepared, so that the count covers the declaration alone.
    const GameRng before = w.s().rng;
    const War& war = w.war().declare(fc::baltora, fc::kestria,
                                     WarGoalType::liberate);  // justified: the council draws nothing
    EXPECT_EQ(drawsBetween(before, w.s().rng), c.draw == Draw::none ? 0u : 1u);
    EXPECT_EQ(war.defenders, c.defenders);
    const CountryState& sundar = w.country(fc::sundar);
    const std::vector<std::string> news = w.newsTitles();
    if (c.draw == Draw::declined) {
      // Refusing at the declaration costs 10 reputation, from 60 to 50, and leaves relations with
      // the abandoned ally at -25.
      EXPECT_DOUBLE_EQ(sundar.reputation, 50);
      EXPECT_DOUBLE_EQ(w.s().relation(fc::sundar, fc::kestria), -25);
      EXPECT_TRUE(hasText(news, "سوندار ترفض نداء حليفتها " + w.s().nameOf(fc::kestria)));
    } else {
      EXPECT_DOUBLE_EQ(sundar.reputation, 60);
    }
    if (c.draw == Draw::honoured) {
      // An ally that joins falls to -50 with the attacker and gains with the country it defends.
      EXPECT_DOUBLE_EQ(w.s().relation(fc::sundar, fc::baltora), -50);
      EXPECT_DOUBLE_EQ(w.s().relation(fc::sundar, fc::kestria), 10);
      EXPECT_TRUE(hasText(news, "سوندار تدخل " + war.name + " إلى جانب " + w.s().nameOf(fc::kestria)));
    }
    // This has to stop the test on a mismatch, because the block below reads the first proposal.
    ASSERT_EQ(w.s().proposals.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      const Proposal& p = w.s().proposals.front();
      EXPECT_EQ(p.type, ProposalType::callToArms);
      EXPECT_EQ(p.from, fc::kestria);
      EXPECT_EQ(p.to, fc::arvand);
      EXPECT_EQ(p.expires, w.s().day + 20);
      EXPECT_EQ(p.title, "نداء للسلاح من " + w.s().nameOf(fc::kestria));
      // The payload carries the side and the war, which tie the player's answer to this call; "d"
      // is the defenders' side.
      EXPECT_EQ(p.payload.at("side"), "d");
      EXPECT_EQ(p.payload.at("war"), war.id);
    }
  }
}

// Each ally ends up in exactly one list of the result, which tells the caller why it did or did
// not come.
TEST(WarAllies, ALaterCallListsEveryAlly) {
  WarWorld w;
  GameState& s = w.s();
  w.addWar(7, {fc::arvand}, {fc::kestria, fc::baltora});
  signTreaty(s, TreatyType::defensePact, fc::arvand, fc::sundar);   // a computer that declines
  signTreaty(s, TreatyType::defensePact, fc::arvand, fc::baltora);  // already in, on the other side
  signTreaty(s, TreatyType::defensePact, fc::arvand, fc::mirel);    // also allied to the enemy
  signTreaty(s, TreatyType::defensePact, fc::mirel, fc::kestria);
  // Arvand leads the attackers, so the chance is read for an attacking side.
  w.nextDraw(false, w.sim.ai().honorChance(fc::sundar, w.warById(7), false));
  const GameRng before = s.rng;

  const AllyCall call = w.war().callAllies(w.warById(7), fc::arvand);
  EXPECT_EQ(call.refused, std::vector<int>{fc::sundar});
  EXPECT_EQ(call.alreadyIn, std::vector<int>{fc::baltora});
  EXPECT_EQ(call.alliedToEnemy, std::vector<int>{fc::mirel});
  EXPECT_TRUE(call.joined.empty() && call.asked.empty());
  // Just Sundar is left to chance: Baltora is already fighting, and Mirel also has a pact with
  // Kestria.
  EXPECT_EQ(drawsBetween(before, s.rng), 1u);
  // A later refusal costs nothing.
  EXPECT_DOUBLE_EQ(w.country(fc::sundar).reputation, 60);
  // At a declaration the same refusal would have cost reputation and relations.
  EXPECT_DOUBLE_EQ(s.relation(fc::sundar, fc::arvand), 0);

  // A country with no ties at all has nobody to call.
  EXPECT_TRUE(w.war().callAllies(w.warById(7), fc::kestria).alliedToEnemy == std::vector<int>{fc::mirel});
  w.addWar(8, {fc::sundar}, {fc::mirel});
  s.treaties.clear();
  // The treaty list was cleared by hand, so the state has to be told before allies are looked up
  // again.
  s.invalidateTreaties();
  EXPECT_TRUE(w.war().callAllies(w.warById(8), fc::sundar).noAllies());
}

// A shared bloc of the comprehensive kind is enough to be called, without any treaty between the
// members.
TEST(WarAllies, ALaterCallJoinsOrAsksOnTheCallersSide) {
  WarWorld w;
  GameState& s = w.s();
  w.addWar(7, {fc::baltora}, {fc::kestria});
  Bloc& bloc = s.blocs.emplace_back();
  bloc.id = "m";
  bloc.kind = "comprehensive";
  bloc.members = {fc::kestria, fc::sundar, fc::arvand};
  w.nextDraw(true, w.sim.ai().honorChance(fc::sundar, w.warById(7), false));

  const AllyCall call = w.war().callAllies(w.warById(7), fc::kestria);
  EXPECT_EQ(call.joined, std::vector<int>{fc::sundar});
  // The player does not join by being called: the defenders below gain Sundar alone, and Arvand
  // gets a proposal.
  EXPECT_EQ(call.asked, std::vector<int>{fc::arvand});
  EXPECT_EQ(w.warById(7).defenders, (std::vector<std::int64_t>{fc::kestria, fc::sundar}));
  ASSERT_EQ(s.proposals.size(), 1u);
  EXPECT_EQ(s.proposals[0].payload.at("side"), "d");
  EXPECT_EQ(s.proposals[0].body, s.nameOf(fc::kestria) + " تطلب انضمامنا إلى حرب 7.");
}

// A newcomer still under start protection is treated as if it were no ally: no draw, no penalty
// for staying out, and no entry in any list of the later call.
TEST(WarAllies, AnAllyUnderStartProtectionIsLeftOutOfBothCalls) {
  WarWorld w;
  GameState& s = w.s();
  s.settings.online = true;
  s.settings.protectDays = 5;
  // Joining today with five days of protection puts Sundar inside the protected time when the war
  // is declared.
  s.seasonRecords[fc::sundar].joinDay = s.day;
  signTreaty(s, TreatyType::defensePact, fc::sundar, fc::kestria);
  const GameRng before = s.rng;
  War& war = w.war().declare(fc::baltora, fc::kestria, WarGoalType::liberate);
  EXPECT_EQ(drawsBetween(before, s.rng), 0u);
  EXPECT_EQ(war.defenders, std::vector<std::int64_t>{fc::kestria});
  EXPECT_DOUBLE_EQ(w.country(fc::sundar).reputation, 60);
  EXPECT_TRUE(w.war().callAllies(war, fc::kestria).noAllies());
}

// The chance starts at 0.55 for a defender's ally and 0.30 for an attacker's, then moves by fixed
// steps: an unjustified war takes 0.20, loyalty adds 0.25 and isolationism takes 0.30. The result
// is held between 0.05 and 0.95.
TEST(WarAllies, TheChanceOfHonouringACall) {
  struct Case {
    const char* name;
    std::function<void(GameState&, War&)> setup;
    bool defending;
    double chance;
  };
  const Case cases[] = {
      {"defending", [](GameState&, War&) {}, true, 0.55},
      {"attacking", [](GameState&, War&) {}, false, 0.30},
      {"unjustified attack", [](GameState&, War& w) { w.justified = false; }, false, 0.10},
      {"loyal", [](GameState& s, War&) { s.countries[fc::sundar].personality = AiPersonality::loyal; }, true,
       0.80},
      {"isolationist",
       [](GameState& s, War&) { s.countries[fc::sundar].personality = AiPersonality::isolationist; }, true,
       0.25},
      {"relations with both leaders",
       [](GameState& s, War&) {
         s.setRelation(fc::sundar, fc::kestria, 50);
         // Warmth towards the leader of its own side and hostility towards the enemy's leader each
         // add 0.2 here.
         s.setRelation(fc::sundar, fc::baltora, -60);
       },
       true, 0.55 + 0.2 + 0.2},
      {"already at war elsewhere",
       [](GameState& s, War&) {
         War other;
         other.attackers = {fc::sundar};
         other.defenders = {fc::mirel};
         // Only this other war is in the state. The war being asked about is passed in separately,
         // and fighting elsewhere lowers the chance by 0.20.
         s.wars.push_back(other);
       },
       true, 0.35},
      {"never below 5 %",
       [](GameState& s, War& w) {
         w.justified = false;
         // 0.30 - 0.20 - 0.30 would be -0.20, so the floor applies.
         s.countries[fc::sundar].personality = AiPersonality::isolationist;
       },
       false, 0.05},
      {"never above 95 %",
       [](GameState& s, War&) {
         s.countries[fc::sundar].personality = AiPersonality::loyal;
         // Loyalty alone gives 0.80, and the warm relation pushes the sum past the ceiling.
         s.setRelation(fc::sundar, fc::kestria, 100);
       },
       true, 0.95},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WarWorld w;
    War war;
    war.attackers = {fc::baltora};
    war.defenders = {fc::kestria};
    // The trader personality gives the plain base chances. It is set before the case runs so that
    // a case can replace it.
    w.country(fc::sundar).personality = AiPersonality::trader;
    c.setup(w.s(), war);
    EXPECT_NEAR(w.sim.ai().honorChance(fc::sundar, war, c.defending), c.chance, 1e-9);
  }
}

// Both the joiner and its future enemies can be shielded, and shields count online only. The
// refusal is the exact text shown, or nothing when joining is allowed.
TEST(WarAllies, JoiningASide) {
  struct Case {
    const char* name;
    std::function<void(GameState&)> setup;
    std::optional<std::string> refusal;
  };
  // The name is copied out of a temporary world, so it outlives that world and can be used in the
  // table.
  const std::string mirel = WarWorld().s().nameOf(fc::mirel);
  const Case cases[] = {
      {"offline nothing shields", [](GameState& s) { s.shields[fc::sundar] = 999; }, std::nullopt},
      {"the administration shields the joiner",
       [](GameState& s) {
         s.settings.online = true;
         // The tests run on day 50, and a shield ending on day 50 still holds; the last case, with
         // 49, has lapsed.
         s.shields[fc::sundar] = 50;
       },
       "دولتك تحت حماية إدارة اللعبة: لا يمكنك دخول أي حرب الآن"},
      {"start protection without real time",
       [](GameState& s) {
         s.settings.online = true;
         s.settings.protectDays = 5;
         s.seasonRecords[fc::sundar].joinDay = 48;
       },
       "أنت تحت حماية البداية: لا يمكنك دخول أي حرب"},
      {"start protection in real time",
       [](GameState& s) {
         s.settings.online = true;
         // Protection from day 48 lasts five days, to day 53. Three days remain, and at 30 minutes
         // a day that is the hour and a half in the text.
         s.settings.minutesPerDay = 30;
         s.settings.protectDays = 5;
         s.seasonRecords[fc::sundar].joinDay = 48;
       },
       "أنت تحت حماية البداية: لا يمكنك دخول أي حرب قبل ساعة واحدة و30 دقيقة بالوقت الحقيقي"},
      {"a shielded enemy, whichever member",
       [](GameState& s) {
         s.settings.online = true;
         // Mirel is the second attacker, not the leader, so every enemy has to be checked and the
         // refusal names the one that is shielded.
         s.shields[fc::mirel] = 50;
       },
       mirel + " تحت الحماية: لا يمكن دخول حرب ضدها"},
      {"the shield has lapsed",
       [](GameState& s) {
         s.settings.online = true;
         s.shields[fc::mirel] = 49;
       },
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WarWorld w;
    // The day is set before the case runs because shields and join days are measured against it.
    w.s().day = 50;
    War& war = w.addWar(7, {fc::baltora, fc::mirel}, {fc::kestria});
    c.setup(w.s());
    EXPECT_EQ(w.war().canJoin(war, fc::sundar, true), c.refusal);
    // Joining applies the same check as the query, so a refused country is turned away and the war
    // keeps its members.
    EXPECT_EQ(w.war().joinWar(war, fc::sundar, true), !c.refusal);
    EXPECT_EQ(war.involves(fc::sundar), !c.refusal);
  }
}

TEST(WarAllies, ANewCoBelligerentsRelations) {
  WarWorld w;
  GameState& s = w.s();
  War& war = w.addWar(7, {fc::baltora, fc::mirel}, {fc::kestria, fc::arvand});
  s.setRelation(fc::sundar, fc::kestria, -20);
  s.setRelation(fc::sundar, fc::arvand, -80);
  s.setRelation(fc::sundar, fc::baltora, 95);
  Treaty& secret = signTreaty(s, TreatyType::defensePact, fc::sundar, fc::mirel);
  secret.terms["secret"] = true;

  EXPECT_TRUE(w.war().joinWar(war, fc::sundar, false));
  EXPECT_EQ(war.attackers, (std::vector<std::int64_t>{fc::baltora, fc::mirel, fc::sundar}));
  // Relations with an enemy drop to -50, but one that is already worse stays as it is: -20 becomes
  // -50 while -80 is kept.
  EXPECT_DOUBLE_EQ(s.relation(fc::sundar, fc::kestria), -50);
  EXPECT_DOUBLE_EQ(s.relation(fc::sundar, fc::arvand), -80);
  // Each new partner gains 10, capped at 100, so 95 ends at 100 instead of 105.
  EXPECT_DOUBLE_EQ(s.relation(fc::sundar, fc::baltora), 100);
  EXPECT_DOUBLE_EQ(s.relation(fc::mirel, fc::sundar), 10);
  // Fighting side by side brings the secret pact with Mirel into the open.
  EXPECT_FALSE(s.treaties[0].terms.at("secret").as_bool());
  EXPECT_TRUE(hasText(w.newsTitles(), "سوندار تدخل حرب 7 إلى جانب بالتورا"));
  // The player on the other side hears of it, with a pause.
  ASSERT_EQ(w.sim.notices.size(), 1u);
  EXPECT_EQ(w.sim.notices[0].text, "سوندار دخلت الحرب ضدنا");
  EXPECT_TRUE(w.sim.notices[0].pause && w.sim.notices[0].alert);

  // Joining again, even for the other side, changes nothing.
  const std::string before = w.saved();
  // True here means that the country is in the war, not that it has just been added; it stays on
  // its first side.
  EXPECT_TRUE(w.war().joinWar(war, fc::sundar, true));
  EXPECT_EQ(w.saved(), before);
}

TEST(WarAllies, ASeparatePeace) {
  WarWorld w;
  GameState& s = w.s();
  War& war = w.addWar(7, {fc::baltora, fc::sundar}, {fc::kestria});
  // The leader of either side is refused, so only a member behind the leader can make a separate
  // peace.
  EXPECT_EQ(w.war().canLeave(war, fc::baltora), "قائد الحرب لا ينسحب منفرداً: تفاوض على السلام");
  EXPECT_EQ(w.war().canLeave(war, fc::kestria), "قائد الحرب لا ينسحب منفرداً: تفاوض على السلام");
  w.occupy({fp::sunWest, fp::sunSouth}, fc::kestria);
  EXPECT_EQ(
      w.war().canLeave(war, fc::sundar),
      "لا يمكن توقيع سلام منفرد وأعداؤك في هذه الحرب يحتلون 2 من أقاليمك: حرّرها أولاً أو تفاوض على السلام");
  const std::string before = w.saved();
  // Leaving repeats the check itself: with two of Sundar's provinces still occupied by the enemy,
  // the call leaves the saved state exactly as it was.
  w.war().leaveWar(war, fc::sundar);
  EXPECT_EQ(w.saved(), before);

  // Land held from a country outside the war stays held.
  w.occupy({fp::sunWest, fp::sunSouth}, -1);
  // Three holds are set up to be told apart: Sundar on enemy land, Sundar on land of a country
  // outside this war, and Kestria on land of Baltora, which fights on.
  w.occupy({fp::kesMarsh}, fc::sundar);
  w.occupy({fp::mirel}, fc::sundar);
  w.occupy({fp::balNorth}, fc::kestria);
  EXPECT_EQ(w.war().canLeave(war, fc::sundar), std::nullopt);
  s.setRelation(fc::sundar, fc::baltora, 30);
  w.war().leaveWar(war, fc::sundar);
  EXPECT_EQ(war.attackers, std::vector<std::int64_t>{fc::baltora});
  // Only the hold between the leaver and its former enemy is given up; -1 means that nobody
  // occupies the province.
  EXPECT_EQ(s.provinces[fp::kesMarsh].occupier, -1);
  EXPECT_EQ(s.provinces[fp::mirel].occupier, fc::sundar);
  EXPECT_EQ(s.provinces[fp::balNorth].occupier, fc::kestria);
  // The price of leaving is 8 reputation, from 60 to 52, and 15 points of relations with the
  // partner left behind, from 30 to 15.
  EXPECT_DOUBLE_EQ(w.country(fc::sundar).reputation, 52);
  EXPECT_DOUBLE_EQ(s.relation(fc::sundar, fc::baltora), 15);
  EXPECT_TRUE(hasText(w.newsTitles(), "سوندار توقّع سلاماً منفرداً وتنسحب من حرب 7"));
}

TEST(WarAllies, ASeparatePeaceKeepsWhatTheOtherWarsOfTheLeaverHold) {
  // Sundar fights Kestria in two wars and makes a separate peace in one: Mirel is an enemy of that
  // war only, Kestria of both.
  WarWorld w;
  GameState& s = w.s();
  w.addWar(7, {fc::baltora, fc::sundar}, {fc::kestria, fc::mirel});
  w.addWar(8, {fc::arvand, fc::sundar}, {fc::kestria});
  // Looked up once both wars exist, so the reference is not taken before the list grows.
  War& left = w.warById(7);
  w.occupy({fp::kesMarsh, fp::mirel}, fc::sundar);
  ASSERT_EQ(w.war().canLeave(left, fc::sundar), std::nullopt);
  w.war().leaveWar(left, fc::sundar);
  EXPECT_EQ(left.attackers, std::vector<std::int64_t>{fc::baltora});
  // No other war of Sundar's involves Mirel, so nothing supports this hold any longer.
  EXPECT_EQ(s.provinces[fp::mirel].occupier, -1) << "held in the war it left";
  EXPECT_EQ(s.provinces[fp::kesMarsh].occupier, fc::sundar) << "the other war against Kestria goes on";

  // Leaving the other war too ends the hold.
  w.war().leaveWar(w.warById(8), fc::sundar);
  // War 8 was the last one between Sundar and Kestria, so the province goes back only now.
  EXPECT_EQ(s.provinces[fp::kesMarsh].occupier, -1);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
