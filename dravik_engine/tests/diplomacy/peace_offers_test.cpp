// Peace offers: the terms trimmed to what the offering country holds, the
// proposal's payload, the letter to a human leader, and a computer leader's
// answer.
#include <gtest/gtest.h>

#include "data/world_atlas.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/peace_offers.h"
#include "support/command_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::CommandWorld;
namespace country = fixture::country;
namespace province = fixture::province;

constexpr int kMe = country::arvand;
constexpr int kEnemy = country::baltora;
constexpr int kAlly = country::kestria;

// One war with two countries on each side. The first of each list leads it: offers from Arvand go
// to Baltora and the reverse, never to the second country.
struct PeaceWorld : CommandWorld {
  PeaceWorld() {
    War w;
    w.id = 7;
    w.attackers = {kMe, kAlly};
    w.defenders = {kEnemy, country::sundar};
    sim.state.wars.push_back(w);
    // We hold the Baltoran north and east, our ally the capital; nobody the woods.
    sim.state.provinces[province::balNorth].occupier = kMe;
    sim.state.provinces[province::balEast].occupier = kMe;
    sim.state.provinces[province::balCapital].occupier = kAlly;
  }
  // Refers into the state, so changes made through it are seen by the functions under test. A
  // positive score favours the attackers, Arvand's side.
  War& war() { return sim.state.wars[0]; }
  // Indexes the atlas without a range check, so it must be given a valid province id.
  std::string name(int p) const { return sim.atlas().provinces[static_cast<std::size_t>(p)].nameAr; }
};

// Ends each letter written offline; online the same sentence goes on with the real time.
constexpr char kLastLine[] = "بعد السلام: معاهدة عدم اعتداء بين كل أطراف الحرب مدتها سنتان.";

TEST(PeaceOffers, OnlyLandTheCountryHoldsItselfIsOffered) {
  PeaceWorld w;
  // Mixes the two provinces Arvand occupies with one held by its ally, one nobody occupies, one of
  // its own, and an id beyond each end of the range.
  const PeaceTerms asked{.annex = {province::balCapital, province::balEast, province::balWoods,
                                   province::arvCapital, province::balNorth, -1, 9999},
                         .reparations = 500,
                         .vassal = true,
                         .demilitarize = true};
  PeaceTerms offered = offeredPeaceTerms(w.sim.state, kMe, asked);
  // What remains keeps the order in which it was asked, east before north; the list is filtered,
  // not sorted.
  EXPECT_EQ(offered.annex, (std::vector<int>{province::balEast, province::balNorth}));
  EXPECT_EQ(offered.reparations, 500);
  EXPECT_TRUE(offered.vassal);
  EXPECT_FALSE(offered.demilitarize);  // never offered
  EXPECT_FALSE(offered.white);

  // White peace is set on top of the other demands to show that it overrides them: the payload has
  // no provinces, no reparations and no vassalage.
  PeaceTerms white = asked;
  white.white = true;
  json::object payload = peaceProposalPayload(w.war(), kMe, offeredPeaceTerms(w.sim.state, kMe, white));
  EXPECT_EQ(payload, (json::object{{"war", 7},
                                   {"white", true},
                                   {"annex", json::array()},
                                   {"reparations", 0.0},
                                   {"vassal", false},
                                   {"winnerIsAttacker", true}}));
  // Offered by a defender, the defenders impose the terms.
  EXPECT_EQ(peaceProposalPayload(w.war(), kEnemy, offered).at("winnerIsAttacker"), false);
}

TEST(PeaceOffers, TheLetterNamesTwelveProvincesAndCountsTheRest) {
  PeaceWorld w;
  const GameState& s = w.sim.state;
  const std::string me = s.nameOf(kMe);
  // Gives the ids 0 to n-1 whoever holds them. The letter describes the terms as handed over;
  // limiting them to held land is the work of offeredPeaceTerms.
  auto provinces = [](int n) {
    std::vector<int> list;
    for (int p = 0; p < n; ++p) list.push_back(p);
    return list;
  };
  auto names = [&](int n) {
    std::string out;
    for (int p = 0; p < n; ++p) out += (p ? "، " : "") + w.name(p);
    return out;
  };
  // Closes the letters that list conditions. The white letter leaves it out, as its own sentence
  // already returns the occupied land.
  const std::string returned = "• وكل إقليم محتل غير مذكور يعود لصاحبه.";

  struct Case {
    const char* name;
    PeaceTerms terms;
    std::string letter;
  };
  // The counts step through the Arabic forms for one, two, 3 to 10 and 11 upwards. Twelve names
  // fit; with thirteen the first 12 are named and "1 others" follows. Reparations are told in
  // whole millions, so 499.5 reads as 500.
  const Case cases[] = {
      {"one province",
       {.annex = {0}},
       "شروط " + me + " للسلام:\n• ضم إقليم واحد تحتله الآن: " + names(1) + "\n" + returned + "\n" +
           kLastLine},
      {"two provinces and reparations",
       {.annex = {0, 1}, .reparations = 499.5},
       "شروط " + me + " للسلام:\n• ضم إقليمين تحتلهما الآن: " + names(2) +
           "\n• تعويضات حرب: 500 مليون دولار تُدفع من خزينتكم\n" + returned + "\n" + kLastLine},
      {"three",
       {.annex = provinces(3)},
       "شروط " + me + " للسلام:\n• ضم 3 أقاليم تحتلها الآن: " + names(3) + "\n" + returned + "\n" +
           kLastLine},
      {"exactly twelve",
       {.annex = provinces(12)},
       "شروط " + me + " للسلام:\n• ضم 12 إقليماً تحتلها الآن: " + names(12) + "\n" + returned + "\n" +
           kLastLine},
      {"thirteen",
       {.annex = provinces(13)},
       "شروط " + me + " للسلام:\n• ضم 13 إقليماً تحتلها الآن: " + names(12) + " و1 غيرها\n" + returned + "\n" +
           kLastLine},
      {"vassalage alone",
       {.vassal = true},
       "شروط " + me + " للسلام:\n• تبعية سياسية: تصبح دولتكم تابعة لها\n" + returned + "\n" + kLastLine},
      {"white",
       {.white = true},
       "تقترح " + me + " سلاماً أبيض: تنتهي الحرب، ويعود كل إقليم محتل لصاحبه، بلا تعويضات ولا تبعية.\n" +
           kLastLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(peaceTermsAr(s, c.terms, kMe), c.letter);
  }
}

TEST(PeaceOffers, OnlineTheTruceIsAlsoGivenInRealTime) {
  PeaceWorld w;
  GameSettings& settings = w.sim.state.settings;
  // Two years are 730 game days; at 6 real minutes each that is the 4380 passed to realSpanAr
  // below.
  settings.minutesPerDay = 6;
  settings.pace = 1;
  const std::string offline = peaceTermsAr(w.sim.state, {.white = true}, kMe);
  EXPECT_TRUE(offline.ends_with(kLastLine));  // real minutes count only online
  // The only change between the two letters, so the added real time comes from this setting alone.
  settings.online = true;
  const std::string online = peaceTermsAr(w.sim.state, {.white = true}, kMe);
  EXPECT_TRUE(online.ends_with("مدتها سنتان في اللعبة (حوالي " + DiplomacySystem::realSpanAr(4380) +
                               " بالوقت الحقيقي)."));
}

TEST(PeaceOffers, AHumanLeaderIsSentTheOfferAComputerOneAnswersAtOnce) {
  PeaceWorld w;
  GameState& s = w.sim.state;
  const PeaceTerms terms{.annex = {province::balNorth}, .reparations = 50};

  // A computer enemy that is winning outright never accepts.
  w.war().score = -100;
  EXPECT_EQ(offerPeace(w.sim, kMe, w.war(), terms),
            CommandResult::fail("رفض " + s.nameOf(kEnemy) + " العرض"));
  EXPECT_TRUE(w.war().active);
  // A computer leader answers within the call, so no proposal is left waiting after the refusal.
  EXPECT_TRUE(s.proposals.empty());

  s.settings.online = true;
  // Being online and listed among the players makes Baltora a human leader. The same terms and
  // score that were just refused are now sent on, without being judged.
  s.players = {kMe, kEnemy};
  EXPECT_EQ(offerPeace(w.sim, kMe, w.war(), terms),
            CommandResult::done("أُرسل عرض السلام إلى " + s.nameOf(kEnemy)));
  // A defender offers to the attackers' leader.
  s.players = {kMe, kEnemy};
  // The recipient is the leader of the side opposite the sender, so the same function serves both
  // sides of the war.
  EXPECT_EQ(offerPeace(w.sim, kEnemy, w.war(), terms),
            CommandResult::done("أُرسل عرض السلام إلى " + s.nameOf(kMe)));

  // One that is losing outright always accepts, and the peace is made.
  s.settings.online = false;
  // Baltora is answered for by the computer again once the game is offline, even though it is
  // still in players. Against this gdp the 50 asked is one part in 20,000.
  s.countries[kEnemy].gdp = 1'000'000;
  w.war().score = 100;
  EXPECT_EQ(offerPeace(w.sim, kMe, w.war(), terms), CommandResult::done("قبل العدو شروط السلام!"));
  // Acceptance ends the war inside the call, with no further step by the caller.
  EXPECT_FALSE(w.war().active);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
