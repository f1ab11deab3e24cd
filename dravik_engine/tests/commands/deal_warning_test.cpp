// Deal warnings: which commands are dealings, with whom, and under which
// sanction fields the council is asked.
#include <gtest/gtest.h>

#include "engine/commands/deal_warning.h"
#include "engine/diplomacy/treaty_draft.h"
#include "support/command_test_util.h"

namespace dravik {
// The cases below fix dealOf, which classifies a command from the game state alone, and
// dealWarning, which also takes the country that sends it.
inline namespace DRAVIK_UNITY_ID {

using test::command;
using test::CommandWorld;
namespace country = fixture::country;

constexpr int kMe = country::arvand;
constexpr int kSeller = country::baltora;

// Fills only the fields named here and leaves the rest of the proposal at its defaults, so dealOf
// has to decide from type, sender and receiver.
Proposal proposalOf(std::int64_t id, ProposalType type, int from, int to) {
  Proposal p;
  p.id = id;
  p.type = type;
  p.from = from;
  p.to = to;
  return p;
}

// All cases share one state with one offer (3), one land sale (4) and six proposals (10 to 15).
// Commands that carry such an id are looked up there, so offer 9, sale 5 and proposal 16 stand for
// things already gone.
TEST(DealWarning, DealingsTheirPartnersAndMeasures) {
  CommandWorld w;
  GameState& s = w.sim.state;
  TradeOffer offer;
  offer.id = 3;
  offer.seller = kSeller;
  s.offers.push_back(offer);
  LandSale sale;
  sale.id = 4;
  sale.seller = country::sundar;
  s.landSales.push_back(sale);
  // The partner expected for an accepted proposal is its sender: 12 goes from 2 to sundar, and
  // accepting it is a dealing with 2.
  s.proposals = {proposalOf(10, ProposalType::loan, kSeller, kMe),
                 proposalOf(11, ProposalType::treaty, 3, kMe),
                 proposalOf(12, ProposalType::airHost, 2, country::sundar),
                 proposalOf(13, ProposalType::armsSale, kSeller, kMe),
                 proposalOf(14, ProposalType::peace, 2, kMe),
                 proposalOf(15, ProposalType::threat, 2, kMe)};

  using Measures = std::vector<std::string>;
  struct Case {
    const char* name;
    GameCommand command;
    // Empty when the command is no dealing. A dealing whose partner is missing is still present
    // and carries -1.
    std::optional<Dealing> dealing;
  };
  // The same number can name different things: visit(4) means country 4, while buyLand(4) means
  // sale 4, whose seller is sundar. A proposal counts only when ok is a true boolean, so ok given
  // as 1 yields nothing.
  const Case cases[] = {
      {"arms bought", GameCommand::buyArms(kSeller, UnitType::infantry, 2),
       Dealing{kSeller, Measures{"arms"}}},
      {"military aid", GameCommand::militaryAid(2, {}), Dealing{2, Measures{"arms"}}},
      {"money aid", GameCommand::aid(2, "x", 5), Dealing{2, Measures{"finance"}}},
      {"aid without a receiver", command("aid", {{"v", 5}}), Dealing{-1, Measures{"finance"}}},
      {"a visit", GameCommand::visit(4), Dealing{4, Measures{"diplomacy"}}},
      {"a treaty", GameCommand::treaty(3, TreatyDraft{}), Dealing{3, Measures{"diplomacy"}}},
      {"a market offer", GameCommand::buyOffer(3, 1), Dealing{kSeller, Measures{"trade", "arms", "energy"}}},
      {"an offer no longer listed", GameCommand::buyOffer(9, 1), std::nullopt},
      {"land bought", GameCommand::buyLand(4), Dealing{country::sundar, Measures{"trade"}}},
      {"land bid on", GameCommand::bidLand(4, 10), Dealing{country::sundar, Measures{"trade"}}},
      {"land no longer for sale", GameCommand::bidLand(5, 10), std::nullopt},
      {"a loan accepted", GameCommand::respond(10, true), Dealing{kSeller, Measures{"finance"}}},
      {"a loan refused", GameCommand::respond(10, false), std::nullopt},
      {"a loan answered with a number", command("respond", {{"id", 10}, {"ok", 1}}), std::nullopt},
      {"a treaty accepted", GameCommand::respond(11, true), Dealing{3, Measures{"diplomacy"}}},
      {"hosting for others accepted", GameCommand::respond(12, true), Dealing{2, Measures{"air"}}},
      {"an arms deal accepted", GameCommand::respond(13, true), Dealing{kSeller, Measures{"arms"}}},
      {"a peace accepted", GameCommand::respond(14, true), std::nullopt},
      {"a ransom paid", GameCommand::respond(15, true), std::nullopt},
      {"a proposal that is gone", GameCommand::respond(16, true), std::nullopt},
      {"no dealing", GameCommand::train(5), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dealOf(s, c.command), c.dealing);
  }
}

TEST(DealWarning, OfflineTheCouncilWarnsOfNothing) {
  CommandWorld w;
  // The table above lists a treaty as a dealing, so the empty answer here comes from the world not
  // being online. Training is no dealing to begin with.
  EXPECT_EQ(dealWarning(w.sim, kMe, GameCommand::treaty(kSeller, TreatyDraft{})), std::nullopt);
  EXPECT_EQ(dealWarning(w.sim, kMe, GameCommand::train(5)), std::nullopt);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
