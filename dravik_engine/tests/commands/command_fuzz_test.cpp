// Random commands against a world with something in every list and against the
// real world of 2026: whatever the type and arguments, apply answers, a refusal
// changes nothing and an accepted command leaves a world that reads back.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/commands/command_table.h"
#include "engine/core/scenario.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/war/deploy_system.h"
#include "support/command_test_util.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::CommandWorld;

// Every argument key a factory writes.
constexpr std::string_view kKeys[] = {
    "p",      "b",     "i",     "g",    "v",     "l",    "o",     "e",     "d",   "c",      "n",
    "u",      "from",  "units", "army", "other", "m",    "id",    "w",     "fw",  "ff",     "tb",
    "tf",     "name",  "on",    "k",    "ar",    "f",    "q",     "t",     "r",   "a",      "s",
    "x",      "place", "fl",    "to",   "op",    "type", "years", "terms", "ok",  "price",  "unit",
    "kind",   "color", "bloc",  "h",    "re",    "war",  "white", "annex", "rep", "vassal", "demil",
    "armies", "days",  "goal",  "vi",   "ref",   "rm"};

// Texts the readers look for, and some they must survive.
constexpr std::string_view kTexts[] = {
    "",         "oilField", "infantry", "oil",      "economy",        "energy", "canal",      "b1",
    "military", "capital",  "ranking",  "war",      "annexProvinces", "g:oil",  "u:infantry", "land",
    "breach",   "sea",      "<b>",      "\n\n\n\n", "\xff\xfe",       "\xd8",   "سلام",       "defend",
    "research", "kingdom",  "tax"};

// Well-formed commands naming records of the filled world, to be bent out of shape.
std::vector<GameCommand> wellFormed() {
  using G = GameCommand;
  const UnitMap two{{UnitType::infantry, 2}};
  return {G::build(0, BuildingType::oilField),
          G::upgrade(0, 0),
          G::demolish(0, 0),
          G::cancelProject(0, BuildingType::oilField),
          G::setExport(3, true),
          G::budget(BudgetLine::defense, 0.1),
          G::law("tax", 1),
          G::reform("kingdom"),
          G::research(TechBranch::economy),
          G::cancelResearch(TechBranch::economy),
          G::buyGood(2, 10),
          G::expandCapacity(BuildingCategory::energy),
          G::cancelExpansion(BuildingCategory::energy),
          G::startWonder(WonderType::canal),
          G::wonderCancel,
          test::command("guide", {{"s", "capital"}}),
          G::unionVote(Good::oil, 1),
          G::crisisResponse(1, "a"),
          G::delegate("economy", true),
          G::goalReward,
          G::priceControls,
          G::absorbMoney,
          G::bankLoan(12, 0, 100),
          G::repayPublicDebt(10),
          G::bankRepay(1),
          G::bankInstalment(1),
          G::sellLandToBank(0),
          G::listLand(0, 50),
          G::cancelLand(1),
          G::buyLand(1),
          G::bidLand(1, 5),
          G::offer("g:oil", 1, 1),
          G::buyOffer(1, 1),
          G::cancelOffer(1),
          G::bondIssue(30, 100, 0.05),
          G::bondBuy(1, 10),
          G::bondCancel(1),
          G::courtFile(1, "breach"),
          G::courtVote(1, true),
          G::askLoan(1, 12, 100, 0.05),
          G::repayDebt(1),
          G::forgiveDebt(1),
          G::debtComplaint(1, "land"),
          G::futures(Good::oil, 24, true, 1),
          G::cancelFutures(1),
          G::createBloc("اتحاد", "military", 1),
          G::blocDecide("b1", 1, true),
          G::blocKick("b1", 2),
          G::blocRole("b1", std::nullopt, "x", {BlocPower::war}),
          G::blocDeleteRole("b1", 1),
          G::blocAssign("b1", 2, 1),
          G::blocLead("b1", 2),
          G::blocAnnounce("b1", "x"),
          G::blocRename("b1", "y"),
          G::blocWarBan("b1", true),
          G::blocWarDecide("b1", 1, true),
          G::blocWar("b1", "b1"),
          G::blocDonate("b1", 10),
          G::blocSupport("b1", 2, "n", 5),
          G::blocPact("b1", "b1"),
          G::blocPactEnd("b1", "b1"),
          G::blocVote("b1", 2),
          G::inviteToBloc("b1", 1),
          G::requestJoin("b1"),
          G::leaveBloc("b1"),
          G::pressPost("x"),
          G::bio("x"),
          G::message(1, "x"),
          G::blocMessage("b1", "x"),
          G::toOwner("x"),
          G::worldPost("x", 3),
          G::councilMessage("x"),
          G::endProtection,
          G::buyProtection,
          G::train(3),
          G::createArmy(0, two),
          G::deploy(1, 2, DeployMode::sea),
          G::declare(1, WarGoalType::liberate),
          G::treaty(1, TreatyDraft{TreatyType::vassal, 5, {}})};
}

class RandomCommands {
 public:
  explicit RandomCommands(std::uint64_t seed) : gen_(seed) {
    for (GameCommand& c : wellFormed()) examples_[c.t].push_back(std::move(c));
  }

  /// The n-th command: every row of the table in turn, from one of its
  /// well-formed examples bent out of shape or from arguments of any kind;
  /// now and then a type outside the vocabulary.
  GameCommand next(std::size_t n) {
    const auto table = commandTable();
    const std::string type(table[n % table.size()].type);
    GameCommand c;
    const auto examples = examples_.find(type);
    if (examples != examples_.end() && pick(3) != 0) {
      c = examples->second[pick(examples->second.size())];
      for (auto& entry : c.a) {
        if (pick(3) == 0) entry.value() = value(2);
      }
      if (pick(4) == 0 && !c.a.empty())
        c.a.erase(c.a.begin() + static_cast<std::ptrdiff_t>(pick(c.a.size())));
    } else {
      c.t = type;
      for (std::size_t i = pick(6); i > 0; --i) c.a[pickOf(kKeys)] = value(2);
    }
    if (pick(4) == 0) c.a[pickOf(kKeys)] = value(2);
    if (pick(16) == 0) c.t = std::string(pickOf(kTexts));
    return c;
  }

  /// Mostly a living country, sometimes any index near the world's.
  int country(int n, int mostly) {
    if (pick(5) != 0) return mostly;
    return static_cast<int>(pick(static_cast<std::size_t>(n) + 3)) - 1;
  }

 private:
  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(gen_); }
  template <class T, std::size_t N>
  const T& pickOf(const T (&list)[N]) {
    return list[pick(N)];
  }

  json::value value(int depth) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double reals[] = {
        0.5, -0.5, 2.9, 1e12 + 1, 1e19, -1e300, kInf, -kInf, std::numeric_limits<double>::quiet_NaN(), 12.0};
    const std::int64_t ints[] = {0,
                                 1,
                                 2,
                                 3,
                                 5,
                                 24,
                                 25,
                                 -1,
                                 -2,
                                 100,
                                 1'000'000'000'001,
                                 std::numeric_limits<std::int64_t>::min(),
                                 std::numeric_limits<std::int64_t>::max()};
    switch (pick(depth > 0 ? 9 : 7)) {
      case 0:
        return nullptr;
      case 1:
        return pick(2) == 0;
      case 2:
      case 3:
        return pickOf(ints);
      case 4:
        return pickOf(reals);
      case 5:
        return std::numeric_limits<std::uint64_t>::max();
      case 6:
        return json::string(pickOf(kTexts));
      case 7: {
        json::array list;
        for (std::size_t i = pick(4); i > 0; --i) list.push_back(value(depth - 1));
        return list;
      }
      default: {
        json::object map;
        for (std::size_t i = pick(4); i > 0; --i)
          map[pick(2) ? "infantry" : pickOf(kTexts)] = value(depth - 1);
        return map;
      }
    }
  }

  std::mt19937_64 gen_;
  std::map<std::string, std::vector<GameCommand>> examples_;
};

std::string saved(const Sim& sim) {
  return writeJson(sim.state.toJson());
}

// Sends count random commands; a sample that shares no factor with the table's
// length checks every row. Every one is answered with no exception but a
// refusal reaching apply's last catch, a refusal says why, and
// on every sample-th command a refusal leaves the saved world byte for byte as
// it was and an accepted command leaves a world that reads back.
void sendRandomCommands(Sim& sim, std::uint64_t seed, std::size_t count, std::size_t sample) {
  RandomCommands random(seed);
  for (std::size_t i = 0; i < count; ++i) {
    const GameCommand c = random.next(i);
    const int acting = random.country(sim.state.n(), sim.state.player);
    SCOPED_TRACE(writeJson(c.toJson()));
    const bool checked = i % sample == 0;
    const std::string before = checked ? saved(sim) : std::string();
    // apply's last net would hide a fault: only a refusal may end a command.
    CommandResult result;
    ASSERT_NO_THROW(result = sim.commands().answer(acting, c));
    if (!result.ok) {
      ASSERT_TRUE(result.msg && !result.msg->empty());
    }
    if (!checked) continue;
    const std::string after = saved(sim);
    if (result.ok) {
      ASSERT_NO_THROW(GameState::fromJson(parseJson(after), sim.state.atlas)) << "by " << acting;
    } else {
      ASSERT_EQ(after, before) << "refused for " << acting << ": " << result.msg.value_or("");
    }
  }
  EXPECT_NO_THROW(GameState::fromJson(parseJson(saved(sim)), sim.state.atlas));
}

TEST(CommandFuzz, FilledFixtureWorld) {
  CommandWorld w;
  GameState& s = w.sim.state;
  fillEveryContainer(s);
  // Two fallen countries, their land taken as a fall hands it on.
  s.countries[fixture::country::mirel].alive = false;
  s.countries[fixture::country::sundar].alive = false;
  s.countries[fixture::country::sundar].refugee = true;
  for (ProvinceState& p : s.provinces)
    if (p.owner == fixture::country::mirel || p.owner == fixture::country::sundar)
      p.owner = fixture::country::arvand;
  w.sim.index.rebuild();
  sendRandomCommands(w.sim, 20260101, 4000, 5);
}

// Every kind of command, each refusal checked: sent by every country and by indexes outside the
// world, whatever a refusal's cause (a reader, a check, a computer's no), the world's saved bytes,
// its generator among them, are the ones it had before. The bloc is led by a computer, so joining
// and inviting reach the computers' answer.
TEST(CommandFuzz, EveryKindOfRefusalLeavesTheWorldAsItWas) {
  CommandWorld w;
  GameState& s = w.sim.state;
  fillEveryContainer(s);
  s.blocs[0].leader = s.blocs[0].members.back();
  w.sim.index.rebuild();
  RandomCommands random(20261231);
  const auto table = commandTable();
  std::vector<int> refusals(table.size(), 0);
  for (std::size_t round = 0; round < 8; ++round) {
    for (std::size_t row = 0; row < table.size(); ++row) {
      const GameCommand c = random.next(round * table.size() + row);
      SCOPED_TRACE(writeJson(c.toJson()));
      for (int acting = -1; acting <= s.n(); ++acting) {
        const std::string before = saved(w.sim);
        const CommandResult result = w.sim.commands().apply(acting, c);
        if (result.ok) continue;
        if (c.t == table[row].type) ++refusals[row];
        ASSERT_EQ(saved(w.sim), before) << "refused for " << acting << ": " << result.msg.value_or("");
      }
    }
  }
  for (std::size_t row = 0; row < table.size(); ++row)
    EXPECT_GT(refusals[row], 0) << table[row].type << " was never refused";
}

TEST(CommandFuzz, RealWorld2026) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "USA", "world2026", 2026);
  sendRandomCommands(*sim, 20261215, 1248, 7);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
