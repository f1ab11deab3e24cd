// Who holds whose land, giving provinces back, and the annexation of the land
// of a country that has lost all of it.
#include <gtest/gtest.h>

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/war/war_system.h"
#include "war/movement_test_util.h"

namespace dravik {
// The cases write provinces directly and then rebuild the index, which the queries and the
// annexation read. Tests that leave out the rebuild either do not depend on it or check that the
// code does it itself.
inline namespace DRAVIK_UNITY_ID {

using namespace fixture;
using test::MoveWorld;

// One text for every reason to refuse, so the player is not told which condition failed.
constexpr char kNotHeld[] = "هذا الإقليم ليس محتلاً أو مضموماً من دولة أخرى عندك";

TEST(WarLands, ReturningAProvince) {
  struct Case {
    const char* name;
    int province;
    int owner;
    // Baltora is the one giving back. It must be the occupier or, with -1 here, the owner of
    // another country's homeland.
    int occupier;
    bool scarred;
    // Kestria no longer exists, so land annexed from it has nobody to go back to.
    bool homeFallen;
    std::optional<int> receiver;  // none: refused
  };
  // Occupied land returns to its owner, annexed land to the country whose homeland it is. The
  // refused rows each break a single condition: the receiver is dead, the land is scarred, it is
  // Baltora's own, it is nobody's homeland, or someone else holds it.
  const Case cases[] = {
      {"occupied", province::arvNorth, country::arvand, country::baltora, false, false, country::arvand},
      {"annexed", province::kesMarsh, country::baltora, -1, false, false, country::kestria},
      {"annexed from a fallen country", province::kesMarsh, country::baltora, -1, false, true, std::nullopt},
      {"scarred", province::arvNorth, country::arvand, country::baltora, true, false, std::nullopt},
      {"its own homeland", province::balWoods, country::baltora, -1, false, false, std::nullopt},
      {"land of no country", province::frontier, country::baltora, -1, false, false, std::nullopt},
      {"another's occupation", province::arvNorth, country::arvand, country::kestria, false, false,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoveWorld w;
    ProvinceState& p = w.province(c.province);
    p.owner = c.owner;
    p.occupier = c.occupier;
    // Left over from a siege, to show that the return clears it. Otherwise the new holder would
    // take over a siege already three days old.
    p.besieger = country::arvand;
    p.siegeDays = 3;
    if (c.scarred) p.nuclearScar = NuclearScar{};
    w.country(country::kestria).alive = !c.homeFallen;
    // The owner and occupier were written directly, so the index has to be brought up to date
    // before it is used.
    w.sim.index.rebuild();
    WarSystem& war = w.sim.war();
    const std::vector<int> held = war.heldFromOthers(country::baltora);
    // The list and returnProvince() must agree: the province is listed in exactly those cases
    // where it can be given back.
    EXPECT_EQ(held == std::vector<int>{c.province}, c.receiver.has_value());
    // The whole state is saved as text, so a refusal that changed anything at all would be
    // noticed.
    const std::string before = w.saved();

    const std::optional<std::string> refusal = war.returnProvince(country::baltora, c.province);
    if (!c.receiver) {
      EXPECT_EQ(refusal, kNotHeld);
      EXPECT_EQ(w.saved(), before);
      continue;
    }
    EXPECT_EQ(refusal, std::nullopt);
    EXPECT_EQ(p.owner, *c.receiver);
    EXPECT_EQ(p.occupier, -1);
    EXPECT_EQ(p.siegeDays, 0);
    EXPECT_EQ(p.besieger, -1);
    EXPECT_TRUE(war.heldFromOthers(country::baltora).empty());
    const std::vector<int>& back = w.sim.index.controlled(*c.receiver);
    // The lookup goes through the index without a rebuild by the test, so returnProvince() has to
    // keep it current.
    EXPECT_NE(std::find(back.begin(), back.end(), c.province), back.end());
    EXPECT_EQ(w.s().relation(country::baltora, *c.receiver), 10);
    const std::string& name = w.sim.atlas().provinces[static_cast<std::size_t>(c.province)].nameAr;
    ASSERT_FALSE(w.s().news.empty());
    EXPECT_EQ(w.s().news.front().titleAr, "بالتورا تعيد " + name + " إلى " + w.s().nameOf(*c.receiver));
    EXPECT_EQ(w.s().news.front().importance, 2);
    // Only a receiver who is the player gets a notice; the news item appears in either case.
    if (*c.receiver == w.s().player) {
      ASSERT_EQ(w.sim.notices.size(), 1u);
      EXPECT_EQ(w.sim.notices.front().text, "بالتورا أعادت إلينا " + name);
      EXPECT_TRUE(w.sim.notices.front().alert);
    }
  }
}

TEST(WarLands, TheCommandAnswersWithTheProvinceName) {
  MoveWorld w;
  w.province(province::arvNorth).occupier = country::baltora;
  w.sim.index.rebuild();
  const CommandResult done =
      w.sim.commands().apply(country::baltora, GameCommand::returnProvince(province::arvNorth));
  EXPECT_EQ(done, CommandResult::done("أُعيد الشمال إلى صاحبه"));
  // The first command ended the occupation, so repeating it meets the same refusal as land that
  // was never held.
  const CommandResult again =
      w.sim.commands().apply(country::baltora, GameCommand::returnProvince(province::arvNorth));
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.msg, kNotHeld);
}

TEST(WarLands, OccupiedLandOfAWarAndAHomelandsOccupiers) {
  MoveWorld w;
  // Never added to the state: occupiedBy() takes the sides from the war it is given.
  War war;
  war.attackers = {country::baltora, country::kestria};
  war.defenders = {country::arvand, country::sundar};
  w.province(province::arvNorth).occupier = country::kestria;  // by an attacker other than the leader
  w.province(province::arvCape).occupier = country::baltora;
  w.province(province::arvSteppe).occupier = country::sundar;  // its own side: not listed
  // Land of the second defender counts too, not just that of the leader.
  w.province(province::sunSouth).occupier = country::baltora;
  w.province(province::mirel).occupier = country::baltora;  // Mirel is outside the war
  WarSystem& ws = w.sim.war();
  EXPECT_EQ(ws.occupiedBy(war, {country::baltora, country::kestria}),
            (std::vector<int>{province::arvNorth, province::arvCape, province::sunSouth}));
  // Asked from the other side the list is empty. Sundar does hold arvNorth's neighbour in the
  // list, arvSteppe, but that belongs to its own partner.
  EXPECT_EQ(ws.occupiedBy(war, {country::arvand, country::sundar}), std::vector<int>{});
  EXPECT_TRUE(ws.occupiedBy(war, {}).empty());
  // Mirel is not in the war, so a list that begins with it yields nothing, although Baltora, named
  // after it, holds land.
  EXPECT_TRUE(ws.occupiedBy(war, {country::mirel, country::baltora}).empty());

  EXPECT_EQ(ws.homeOf(province::kesMarsh), country::kestria);
  EXPECT_EQ(ws.homeOf(province::frontier), -1);
  EXPECT_EQ(ws.homeland(country::kestria), (std::vector<int>{province::kesMarsh, province::kesCapital}));
  w.province(province::arvHighland).occupier = country::baltora;
  // A dead country no longer counts as a liberator, yet freedBy() still lists the province it
  // occupies.
  w.country(country::sundar).alive = false;
  // Kestria comes first with arvNorth, then Baltora with arvCape and arvHighland. The order is
  // that in which the provinces are met.
  EXPECT_EQ(ws.liberators(country::arvand),
            (OrderedMap<int, std::int64_t>{{country::kestria, 1}, {country::baltora, 2}}));
  EXPECT_EQ(ws.freedBy(country::arvand, country::sundar), std::vector<int>{province::arvSteppe});
  EXPECT_EQ(ws.freedBy(country::arvand, country::baltora),
            (std::vector<int>{province::arvCape, province::arvHighland}));
}

TEST(WarLands, AnnexationHandsOccupiedLandToItsOccupier) {
  MoveWorld w;
  w.province(province::arvNorth).occupier = country::baltora;
  // High enough for the unrest of an annexation to hit the limit of 100.
  w.province(province::arvNorth).unrest = 90;
  w.province(province::arvCape).unrest = 90;
  WarSystem& ws = w.sim.war();
  // Occupied land does not stand. The wasteland test below shows that scarred land does not
  // either, even with no occupier.
  EXPECT_FALSE(ws._standing(province::arvNorth));
  EXPECT_TRUE(ws._standing(province::arvCape));
  // Both provinces are passed in, but the free one must keep its owner and its unrest.
  ws._annex({province::arvNorth, province::arvCape});
  EXPECT_EQ(w.province(province::arvNorth).owner, country::baltora);
  EXPECT_EQ(w.province(province::arvNorth).occupier, -1);
  EXPECT_EQ(w.province(province::arvNorth).unrest, 100);
  EXPECT_EQ(w.province(province::arvCape).owner, country::arvand);
  EXPECT_EQ(w.province(province::arvCape).unrest, 90);
  // The new border is visible without a rebuild by the test, because _annex() has done it.
  EXPECT_TRUE(w.sim.index.landNeighbors(country::baltora).contains(country::arvand));

  // With nothing occupied no owner changes, yet the index is rebuilt.
  w.province(province::arvCape).owner = country::baltora;
  ws._annex({province::arvCape});
  const std::vector<int>& baltoran = w.sim.index.owned(country::baltora);
  EXPECT_NE(std::find(baltoran.begin(), baltoran.end(), province::arvCape), baltoran.end());
}

TEST(WarLands, AFallenCountrysWastelandGoesToItsBiggestOccupier) {
  struct Case {
    const char* name;
    // The province that tips the count. Without it Kestria and Baltora hold two each.
    int steppeOccupier;
    // Limits which occupiers are counted; with no value every occupier counts.
    std::optional<std::vector<int>> counted;
    int taker;
  };
  // In the first case Baltora has three provinces against two. In the second Sundar takes the last
  // one, and the tie at two goes to Kestria through arvNorth. In the third Baltora's three are
  // ignored because Kestria alone is named.
  const Case cases[] = {
      {"most provinces", country::baltora, std::nullopt, country::baltora},
      {"a tie goes to the first met", country::sundar, std::nullopt, country::kestria},
      {"only the occupiers named", country::baltora, std::vector<int>{country::kestria}, country::kestria},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoveWorld w;
    // Scarred and with no occupier: this is the wasteland that has to be handed out.
    for (const int p : {province::arvWest, province::arvCapital}) w.province(p).nuclearScar = NuclearScar{};
    w.province(province::arvNorth).occupier = country::kestria;
    w.province(province::arvCape).occupier = country::baltora;
    w.province(province::arvForest).occupier = country::baltora;
    w.province(province::arvHighland).occupier = country::kestria;
    w.province(province::arvSteppe).occupier = c.steppeOccupier;
    w.sim.index.rebuild();
    WarSystem& ws = w.sim.war();
    // Relies on Arvand's provinces having consecutive ids from arvWest to arvSteppe. None of them
    // stands, so the country has nothing left.
    for (int p = province::arvWest; p <= province::arvSteppe; ++p) EXPECT_FALSE(ws._standing(p));
    // Sets the occupier and not yet the owner. The annexation in _fall() then treats the wasteland
    // like any other occupied land.
    ws._takeWasteland(country::arvand, c.counted);
    EXPECT_EQ(w.province(province::arvWest).occupier, c.taker);
    EXPECT_EQ(w.province(province::arvCapital).occupier, c.taker);
    if (c.counted) continue;

    ws._fall(country::arvand);
    EXPECT_TRUE(w.sim.index.owned(country::arvand).empty());
    // The wasteland goes to the taker, while each occupied province goes to whoever held it, even
    // where that is not the biggest occupier.
    EXPECT_EQ(w.province(province::arvCapital).owner, c.taker);
    EXPECT_EQ(w.province(province::arvNorth).owner, country::kestria);
    EXPECT_EQ(w.province(province::arvSteppe).owner, c.steppeOccupier);
  }
}

// One way for Arvand to lose its land, with what has to be recorded and who has to be told.
struct FallCase {
  const char* name;
  bool online;
  bool player;
  std::vector<int> allies;  // given by the caller
  bool keepsAProvince;
  bool refugee;
  std::vector<int> fallAllies;  // the fall recorded with these, or not at all when empty
  std::string notice;           // to the fallen country; empty for none
};

TEST(WarLands, ACountryWithoutLandFalls) {
  // Supplies the name for the expected texts, which are built before the cases run.
  Sim names(fixtureState(), nullptr);
  const std::string arvand = names.state.nameOf(country::arvand);
  const std::string refugeeText =
      "سقطت " + arvand +
      " بالكامل، فانتقلنا إلى دولة اللجوء السياسي لاجئين سياسيين: لا يهاجمنا أحد "
      "هناك، ونكتب في المنبر ونراسل القادة. ومن يحرر أي إقليم من أرضنا يقرر إعادتها "
      "لنا أو ضمها لنفسه";
  const std::string lostText =
      "سقطت " + arvand + " بالكامل ولم يبقَ لنا حليف يحررها. خسرنا دولتنا وأُقصينا من الجولة";
  const std::string graceText =
      "سقطت " + arvand +
      " بالكامل. أمام حلفائنا 30 يوماً لتحرير أي إقليم من أرضنا، ولو ضمّته دولة أخرى، "
      "فتعود حكومتنا إلى الحكم؛ وإلا خسرنا دولتنا";
  // Arvand fights beside Sundar; Mirel, given as an ally, is dead.
  const FallCase cases[] = {
      {"keeps a province", false, true, {}, true, false, {}, ""},
      {"a computer country", false, false, {country::kestria}, false, false, {}, ""},
      {"the player, with allies",
       false,
       true,
       {country::kestria, country::mirel},
       false,
       false,
       {country::kestria, country::sundar},
       graceText},
      {"an online player becomes a refugee",
       true,
       true,
       {country::sundar, country::kestria},
       false,
       true,
       {country::sundar, country::kestria},
       refugeeText},
  };
  for (const FallCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sim sim(fixtureState(), nullptr);
    GameState& s = sim.state;
    s.day = 70;
    s.settings.online = c.online;
    s.player = c.player ? country::arvand : country::baltora;
    // Sundar is a person as well, so that the online case can show the notice to a liberator.
    s.humans = c.player ? std::vector<int>{country::arvand, country::sundar} : std::vector<int>{};
    s.countries[country::mirel].alive = false;
    // Must be cleared by the fall and left alone when a province remains.
    s.countries[country::arvand].exileHost = country::sundar;
    for (ProvinceState& p : s.provinces)
      if (p.owner == country::arvand) p.owner = country::baltora;
    // A single province is enough to keep the country alive, and then nothing at all may be
    // removed.
    if (c.keepsAProvince) s.provinces[province::arvSteppe].owner = country::arvand;
    War war;
    war.id = 3;
    war.attackers = {country::baltora};
    war.defenders = {country::sundar, country::arvand};
    s.wars.push_back(war);
    // One army of each country in the same place, to show that the owner decides which of them is
    // disbanded.
    s.armies.emplace_back(1, country::arvand, "الأول", province::balCapital, UnitMap{});
    s.armies.emplace_back(2, country::baltora, "الثاني", province::balCapital, UnitMap{});
    s.airWings.emplace_back(3, country::arvand, province::balCapital);
    s.fleets.emplace_back(4, country::arvand, province::balCapital);
    Treaty pact;
    pact.type = TreatyType::defensePact;
    pact.a = country::sundar;
    pact.b = country::arvand;
    s.treaties.push_back(pact);
    Bloc bloc;
    bloc.id = "b";
    bloc.members = {country::arvand, country::sundar};
    s.blocs.push_back(bloc);
    // The owners were changed by hand, and the question whether the country is empty depends on
    // the index.
    sim.index.rebuild();

    sim.war()._eliminateIfEmpty(country::arvand, c.allies);
    const CountryState& a = s.countries[country::arvand];
    if (c.keepsAProvince) {
      EXPECT_TRUE(a.alive);
      EXPECT_EQ(a.exileHost, country::sundar);
      EXPECT_EQ(s.armies.size(), 2U);
      continue;
    }
    EXPECT_FALSE(a.alive);
    EXPECT_EQ(a.exileHost, -1);
    EXPECT_EQ(a.refugee, c.refugee);
    EXPECT_EQ(a.fallAllies, c.fallAllies);
    // The day is recorded for a fall with allies and for a refugee, because both can still come
    // back; -1 stands for a fall that is final or needs no return.
    EXPECT_EQ(a.fallDay, c.fallAllies.empty() && !c.refugee ? -1 : 70);
    ASSERT_EQ(s.armies.size(), 1U);
    EXPECT_EQ(s.armies[0].owner, country::baltora);
    EXPECT_TRUE(s.airWings.empty());
    EXPECT_TRUE(s.fleets.empty());
    EXPECT_FALSE(s.treaties[0].active);
    // The fallen country leaves its bloc, and the bloc stays with the members it has left.
    EXPECT_EQ(s.blocs[0].members, (std::vector<std::int64_t>{country::sundar}));
    ASSERT_FALSE(s.news.empty());
    EXPECT_EQ(s.news.front().titleAr, "نهاية دولة: " + arvand + " لم تعد قائمة");
    std::vector<std::string> toArvand;
    std::vector<std::string> toSundar;
    // Whatever is not addressed to Arvand lands in the second list, so a notice to any third
    // country would fail the checks as well.
    for (const SimNotice& n : sim.notices)
      (n.country == country::arvand ? toArvand : toSundar).push_back(n.text);
    EXPECT_EQ(toArvand, c.notice.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.notice});
    if (c.refugee)
      EXPECT_EQ(toSundar, (std::vector<std::string>{"سقطت " + arvand +
                                                    " ولجأ قائدها إلى دولة اللجوء السياسي: "
                                                    "حرروا أي إقليم من أرضها لتعيدوها إليه"}));
    else
      EXPECT_TRUE(toSundar.empty());
  }

  // The player with no friend left is lost for good.
  Sim sim(fixtureState(), nullptr);
  GameState& s = sim.state;
  s.player = country::arvand;
  for (ProvinceState& p : s.provinces)
    if (p.owner == country::arvand) p.owner = country::baltora;
  sim.index.rebuild();
  // No allies are passed, and this world has no war to find one in. The day of the fall stays -1
  // and the single notice says that the country is lost.
  sim.war()._eliminateIfEmpty(country::arvand);
  EXPECT_FALSE(s.countries[country::arvand].alive);
  EXPECT_EQ(s.countries[country::arvand].fallDay, -1);
  ASSERT_EQ(sim.notices.size(), 1U);
  EXPECT_EQ(sim.notices[0].text, lostText);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
