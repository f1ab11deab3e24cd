// One war from declaration to peace through the executor, between human
// players of an online round: the attacked country's pact partner answers the
// call to arms, and the defender accepts the peace terms sent to it.
#include <gtest/gtest.h>

#include "war/war_test_util.h"

namespace dravik {
// Drives one war through the command executor alone, with a human behind each country involved.
// Declaring and offering peace each leave a proposal in the shared state, and nothing follows from
// it until the addressed player responds with its id. The order is therefore fixed: pact,
// declaration, answer to the call, occupation, offer, acceptance.
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;
namespace fp = fixture::province;
using test::WarWorld;

TEST(WarRoundTrip, DeclaredJoinedAndEndedByTerms) {
  WarWorld w;
  GameState& s = w.s();
  s.settings.online = true;
  s.players = {fc::arvand, fc::kestria, fc::sundar};
  s.humans = s.players;
  // Must be signed before the declaration, which is what calls Kestria's pact partner to arms.
  signTreaty(s, TreatyType::defensePact, fc::kestria, fc::sundar);

  const CommandResult declared = w.run(fc::arvand, GameCommand::declare(fc::kestria, WarGoalType::liberate));
  EXPECT_EQ(declared, CommandResult::done("بدأت الحرب!"));
  const std::int64_t id = s.wars.back().id;
  ASSERT_EQ(s.proposals.size(), 1u);
  // Copied rather than referenced, because answering removes the proposal from the list.
  const Proposal call = s.proposals.front();
  EXPECT_EQ(call.type, ProposalType::callToArms);
  EXPECT_EQ(call.to, fc::sundar);

  EXPECT_EQ(w.run(fc::sundar, GameCommand::respond(call.id, true)),
            CommandResult::done("دخلت الحرب إلى جانب " + s.nameOf(fc::kestria)));
  EXPECT_EQ(w.warById(id).defenders, (std::vector<std::int64_t>{fc::kestria, fc::sundar}));

  // The land has to be occupied by Arvand before the peace, since annexation hands over land that
  // a winner holds.
  w.occupy({fp::kesMarsh}, fc::arvand);
  w.occupy({fp::sunWest}, fc::arvand);
  const PeaceTerms terms{.annex = {fp::kesMarsh, fp::sunWest}, .reparations = 10};
  EXPECT_EQ(w.run(fc::arvand, GameCommand::offerPeace(id, terms)),
            CommandResult::done("أُرسل عرض السلام إلى " + s.nameOf(fc::kestria)));
  ASSERT_EQ(s.proposals.size(), 1u);
  const Proposal offer = s.proposals.front();
  EXPECT_EQ(offer.type, ProposalType::peace);
  // Only Kestria, first among the defenders, is asked, yet its acceptance also binds Sundar, which
  // gets a non-aggression pact with Arvand below.
  EXPECT_EQ(offer.to, fc::kestria);

  EXPECT_EQ(w.run(fc::kestria, GameCommand::respond(offer.id, true)), CommandResult::done("انتهت الحرب"));
  const War& war = w.warById(id);
  EXPECT_FALSE(war.active);
  EXPECT_EQ(war.result, "ضم إقليمين، تعويضات 10 مليون");
  EXPECT_EQ(s.provinces[fp::kesMarsh].owner, fc::arvand);
  EXPECT_EQ(s.provinces[fp::sunWest].owner, fc::arvand);
  EXPECT_TRUE(s.hasTreaty(fc::arvand, fc::sundar, TreatyType::nonAggression));
  EXPECT_TRUE(s.hasTreaty(fc::arvand, fc::kestria, TreatyType::reparations));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
