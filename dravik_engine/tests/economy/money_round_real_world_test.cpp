// Money between the players of an online round on world2026: five players
// join at one game day a real day, two pairs of them are linked accounts. A new
// account may not send money; then aid, the price of a treaty, a payment held
// between linked players and released on its day and another cancelled by the
// administration. The round plays 60 days, stays valid and reads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/season/season_system.h"
#include "engine/season/transfer_guard.h"
#include "model/json_util.h"
#include "support/ai_soak.h"
#include "support/online_round_util.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

std::string savedRound(const Sim& sim) {
  return writeJson(sim.state.toJson());
}

bool noticed(const Sim& sim, int country, const std::string& text) {
  return std::any_of(sim.notices.begin(), sim.notices.end(),
                     [&](const SimNotice& n) { return n.country == country && n.text == text; });
}

const Proposal* proposalBetween(const Sim& sim, int from, int to) {
  for (const Proposal& p : sim.state.proposals)
    if (p.from == from && p.to == to) return &p;
  return nullptr;
}

void playDays(Sim& sim, int days) {
  for (int i = 0; i < days; ++i) sim.tick();
}

TEST(MoneyRoundRealWorld, FivePlayersPayEachOtherThroughTheGuard) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> built = builder.build(Difficulty::normal, "", "world2026", 2026);
  Sim& sim = *built;
  GameState& s = sim.state;
  s.settings.minutesPerDay = 1440;  // new accounts wait 3 days, a hold lasts 1
  s.settings.protectDays = 10;
  const std::vector<int> p = firstOfPool(sim, 5);
  ASSERT_EQ(p.size(), 5u);
  openOnlineRound(sim, p);
  TransferGuard& guard = sim.guard();
  guard.linked = {TransferGuard::pair(p[0], p[1]), TransferGuard::pair(p[2], p[3])};
  const auto run = [&](int c, const GameCommand& command) { return sim.commands().apply(c, command); };
  const auto treasury = [&](int c) { return s.countries[static_cast<std::size_t>(c)].treasury; };

  // A new account's aid is refused and changes nothing.
  {
    const std::string before = savedRound(sim);
    const CommandResult refused = run(p[4], GameCommand::aid(p[0], "دعم للإعمار", 1'000));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(
        refused.msg.value_or(""),
        "حسابك جديد: لا ترسل أموالاً أو مساعدات أو قروضاً للاعبين ولا تبيعهم أراضي قبل مرور 3 أيام حقيقية "
        "على دخولك (بقي 72 ساعة)");
    EXPECT_EQ(savedRound(sim), before);
  }
  playDays(sim, 3);

  // Aid between two players who are not linked arrives at once.
  {
    const double before = treasury(p[0]);
    ASSERT_TRUE(run(p[4], GameCommand::aid(p[0], "دعم للإعمار", 1'000)).ok);
    EXPECT_EQ(treasury(p[0]), before + 1'000);
    EXPECT_TRUE(s.heldTransfers.empty());
    EXPECT_EQ(guard.sentThisWeek(p[4]), 1'000);
  }

  // The price of a treaty, asked by the partner and paid by the proposer.
  {
    ASSERT_TRUE(run(p[0], GameCommand::treaty(p[4], TreatyDraft{TreatyType::nonAggression, 2, {}})).ok);
    const Proposal* offer = proposalBetween(sim, p[0], p[4]);
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(run(p[4], GameCommand::respond(offer->id, true, 500)).ok);
    const Proposal* price = proposalBetween(sim, p[4], p[0]);
    ASSERT_NE(price, nullptr);
    const double payer = treasury(p[0]), payee = treasury(p[4]);
    ASSERT_TRUE(run(p[0], GameCommand::respond(price->id, true)).ok);
    EXPECT_EQ(treasury(p[0]), payer - 500);
    EXPECT_EQ(treasury(p[4]), payee + 500);
    EXPECT_TRUE(s.hasTreaty(p[0], p[4], TreatyType::nonAggression));
    ASSERT_FALSE(s.moneyTransfers.empty());
    EXPECT_EQ(s.moneyTransfers.back().kind, "price");
  }

  // Between linked players aid is held for a day, then arrives by itself.
  {
    const double payee = treasury(p[1]);
    ASSERT_TRUE(run(p[0], GameCommand::aid(p[1], "دعم للإعمار", 2'000)).ok);
    ASSERT_EQ(s.heldTransfers.size(), 1u);
    EXPECT_TRUE(s.heldTransfers[0].linked);
    EXPECT_EQ(s.heldTransfers[0].releaseDay, s.day + 1);
    EXPECT_EQ(treasury(p[1]), payee);
    // Another, cancelled by the administration the same day.
    const double payer = treasury(p[2]);
    ASSERT_TRUE(run(p[2], GameCommand::aid(p[3], "دعم للإعمار", 3'000)).ok);
    ASSERT_EQ(s.heldTransfers.size(), 2u);
    EXPECT_EQ(guard.cancel(s.heldTransfers[1].id), std::nullopt);
    EXPECT_EQ(treasury(p[2]), payer);
    EXPECT_TRUE(s.moneyTransfers.back().reversed);
    ASSERT_EQ(s.heldTransfers.size(), 1u);

    // Held money is saved with the round.
    const std::string saved = savedRound(sim);
    EXPECT_EQ(writeJson(GameState::fromJson(parseJson(saved), s.atlas).toJson()), saved);

    sim.notices.clear();
    sim.tick();
    EXPECT_TRUE(s.heldTransfers.empty());
    EXPECT_TRUE(noticed(sim, p[1], "وصلنا تحويل 2 مليار من " + s.nameOf(p[0]) + " بعد مراجعته"));
  }

  const std::int64_t until = s.day + 60 - 4;
  while (s.day < until) {
    sim.tick();
    if (s.day % 15 == 0 || s.day == until) {
      const std::string wrong = soak::problems(s);
      ASSERT_TRUE(wrong.empty()) << "day " << s.day << ": " << wrong;
    }
  }
  for (const int c : p) EXPECT_TRUE(s.countries[static_cast<std::size_t>(c)].alive) << s.nameOf(c);
  const std::string saved = savedRound(sim);
  EXPECT_EQ(writeJson(GameState::fromJson(parseJson(saved), s.atlas).toJson()), saved);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
