// The end of a round on the fixture world (and on the game's own world where
// a round needs twelve players): places, prizes, medals, winners, blocs,
// battles, the history record, the last message to every player, the freed
// accounts, and a finish that never records one round twice.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "data/gzip.h"
#include "data/world_atlas.h"
#include "engine/season/season_system.h"
#include "model/json_util.h"
#include "server_fixture.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

// A server opened on a fresh fixture, with helpers that seat leaders and assistants and read back
// what the finish wrote. Tests set up the world first, then call finish() or move the clock past
// the round's end.
struct Finish {
  explicit Finish(bool realWorld = false) : fx(realWorld) {
    fx.config.maxPlayers = 20;
    fx.open();
  }
  DravikServer& server() { return *fx.server; }
  GameState& world() { return server().round().state(); }
  /// A leader of the country with points of about 12 a battle won.
  PlayerRecord& seat(int country, const std::string& name, int battles, bool eligible = true) {
    // A leader has to exist in three places for the finish to count it: the account, the world's
    // player lists and the season. The device id is built from the country, so a test seats each
    // country once per round.
    PlayerRecord& a = fx.leader(country, "device-finish-" + std::to_string(country), name);
    a.reg = true;
    a.rn = "اسم حقيقي " + name;
    // Adding 1000 keeps the ending at four digits for small country indexes: country 3 gives 1003.
    a.ph = "+96390000" + std::to_string(1000 + country);
    world().players.push_back(country);
    world().humans.push_back(country);
    // Joining comes before the battles are set, because the next line dereferences the country's
    // season record without a check. An ineligible leader still takes a place in the standings but
    // no prize.
    server().round().sim->season().join(country, eligible);
    world().seasonRecords.get(country)->battlesWon = battles;
    return a;
  }
  PlayerRecord& assistant(int country, const std::string& name) {
    // An assistant is only an account tied to a country and to the current round's id; nothing is
    // added to the world or the season. The device id comes from the name, so names must differ
    // within a test.
    PlayerRecord& a = server().players().create("device-help-" + name, name, fx.clock.now());
    a.aOf = country;
    a.aRnd = server().round().id;
    a.tRoles = {"economy"};
    a.tId = "T" + name;
    return a;
  }
  // Reads the file from disk rather than the server's memory, so the checks cover what would
  // survive a restart.
  json::array file(const std::string& name) { return json::parse(fx.readData(name)).as_array(); }
  json::object meta() {
    return json::parse(gzipDecompress(fx.readData("round.json.gz"))).at("meta").as_object();
  }
  const std::string& countryAr(int c) {
    return server().atlas().countries[static_cast<std::size_t>(c)].nameAr;
  }
  ServerFixture fx;
};

// Keeps the list's order, so one comparison checks who is listed, how many and in what sequence.
// An entry without the key throws.
json::array names(const json::array& list, std::string_view key = "name") {
  json::array out;
  for (const json::value& v : list) out.push_back(v.at(key));
  return out;
}

TEST(RoundFinish, WithoutALivingLeaderTheRoundEndsEmptyAndEveryoneIsFreed) {
  Finish f;
  PlayerRecord& fallen = f.seat(2, "ساقط", 50);
  PlayerRecord& helper = f.assistant(2, "مساعد");
  TestSession s(f.server());
  s.hello(fallen.token);
  // The country dies after its leader was seated, so the account still holds it when the round
  // ends.
  f.world().countries[2].alive = false;
  // Drops the frames answering the hello, so the later take() returns just what the finish sent.
  s.take();
  // A notice left waiting shows that the finish empties the queues too.
  f.server().ledger().noticeQueues[fallen.token].push_back(json::object{{"k", "info"}, {"t", "x"}});

  f.server().roundEnd().finish();

  const json::array history = f.file("history.json");
  ASSERT_EQ(history.size(), 1u);
  const json::object& record = history[0].as_object();
  EXPECT_EQ(record.at("round"), 1);
  EXPECT_EQ(record.at("name"), "جولة 1");
  EXPECT_TRUE(parseUtcTime(record.at("ended").as_string()).has_value());
  EXPECT_EQ(record.at("results"), json::array());
  EXPECT_EQ(record.at("battles"), json::array());
  // With no blocs in the world both keys are left out, not written as empty lists.
  EXPECT_FALSE(record.contains("blocs"));
  EXPECT_FALSE(record.contains("topBloc"));
  EXPECT_EQ(f.file("winners.json"), json::array());
  bool lineEnds = false;
  // Nothing follows the colon, since no place was given to anyone.
  for (const std::string& line : f.server().log().lines()) lineEnds |= line.ends_with("round 1 finished: ");
  EXPECT_TRUE(lineEnds);

  const std::vector<json::object> frames = s.take();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], (json::object{{"op", "roundOver"}, {"round", 1}, {"results", json::array()}}));
  ASSERT_TRUE(s.link->closed.has_value());
  EXPECT_EQ(s.link->closed->first, std::nullopt);
  EXPECT_TRUE(f.server().ledger().sessions.empty());
  EXPECT_TRUE(f.server().ledger().noticeQueues.empty());
  for (const PlayerRecord* a : {&fallen, &helper}) {
    EXPECT_FALSE(a->country.has_value());
    EXPECT_FALSE(a->aOf.has_value());
    EXPECT_FALSE(a->reg);
    EXPECT_TRUE(a->tRoles.empty());
  }
  // Looks in the saved file as well: an account freed in memory alone would hold its old country
  // again after a restart.
  EXPECT_EQ(f.fx.readData("players.json").find("\"country\":2"), std::string::npos);
  EXPECT_TRUE(f.server().finished());
}

TEST(RoundFinish, AnIneligibleLeaderLeavesThePrizesToTheNextAndTeamsShareTheirLeadersReward) {
  Finish f;
  // The battle counts fix the standing: 300 comes first but is ineligible, 200 second and 100
  // third. The 900 of the dead country would lead if it were counted.
  PlayerRecord& late = f.seat(0, "متأخر", 300, false);
  PlayerRecord& first = f.seat(1, "الأول", 200);
  PlayerRecord& second = f.seat(3, "الثاني", 100);
  PlayerRecord& helperA = f.assistant(3, "عون");
  PlayerRecord& helperB = f.assistant(3, "سند");
  PlayerRecord& dead = f.seat(4, "ميت", 900);
  f.world().countries[4].alive = false;
  TestSession s(f.server());
  s.hello(first.token);
  s.take();

  f.server().roundEnd().finish();

  const json::array results = f.file("history.json")[0].at("results").as_array();
  ASSERT_EQ(names(results), (json::array{"متأخر", "الأول", "الثاني"}));
  const json::object& top = results[0].as_object();
  EXPECT_EQ(top.at("eligible"), false);
  // The ineligible leader keeps place 1 in the results, without a prize place or title. The prize
  // places move down past it: place 2 takes prize 1 and place 3 takes prize 2.
  EXPECT_FALSE(top.contains("prizePlace"));
  EXPECT_FALSE(top.contains("title"));
  EXPECT_FALSE(top.contains("team"));
  // Keys in the record's order.
  std::vector<std::string> keys;
  for (const auto& [k, v] : results[2].as_object()) keys.emplace_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"place", "prizePlace", "eligible", "name", "team", "country",
                                            "countryAr", "score", "rank", "title", "medal"}));
  EXPECT_EQ(results[1].at("prizePlace"), 1);
  EXPECT_EQ(results[1].at("title"), "سيد العالم");
  EXPECT_EQ(results[1].at("medal"), "gold");
  EXPECT_EQ(results[2].at("prizePlace"), 2);
  EXPECT_EQ(results[2].at("title"), "القوة العظمى الثانية");
  // The team lists the assistants in the order their accounts were created.
  EXPECT_EQ(results[2].at("team"), (json::array{"عون", "سند"}));
  EXPECT_EQ(results[2].at("country"), "SUN");
  EXPECT_EQ(results[2].at("countryAr"), json::value(f.countryAr(3)));
  EXPECT_EQ(results[2].at("rank"), f.world().countries[3].rank);

  // The medal names the standing, not the prize place.
  ASSERT_EQ(first.medals.size(), 1u);
  EXPECT_EQ(first.medals[0], (json::object{{"round", 1},
                                           {"place", 2},
                                           {"title", "سيد العالم"},
                                           {"medal", "gold"},
                                           {"country", f.countryAr(1)}}));
  EXPECT_TRUE(late.medals.empty());
  EXPECT_TRUE(dead.medals.empty());
  // Assistants get the same medal as their leader, with the leader's standing of 3 rather than one
  // of their own.
  for (const PlayerRecord* a : {&second, &helperA, &helperB}) {
    ASSERT_EQ(a->medals.size(), 1u) << a->name;
    EXPECT_EQ(a->medals[0].at("medal"), "silver");
    EXPECT_EQ(a->medals[0].at("place"), 3);
  }

  const json::array winners = f.file("winners.json");
  // Each leader is followed by their own assistants, and the ineligible leader does not appear.
  ASSERT_EQ(names(winners), (json::array{"الأول", "الثاني", "عون", "سند"}));
  keys.clear();
  for (const auto& [k, v] : winners[2].as_object()) keys.emplace_back(k);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"round", "prizePlace", "points", "countryAr", "assistant", "name",
                                      "realName", "phone", "age", "gender", "residence", "registeredAt"}));
  // The "assistant" key marks helpers only; a leader's entry goes without it.
  EXPECT_FALSE(winners[0].as_object().contains("assistant"));
  EXPECT_EQ(winners[0].at("phone"), json::value(first.ph));
  EXPECT_EQ(winners[0].at("points"), results[1].at("score"));
  // The last entry is an assistant, who carries the leader's prize place 2.
  EXPECT_EQ(winners[3].at("prizePlace"), 2);

  const std::vector<json::object> frames = s.take();
  ASSERT_EQ(frames.size(), 1u);
  // Players are sent the same results that went into the history.
  EXPECT_EQ(frames[0].at("results").as_array(), results);
  // The log line names the whole standing, including the leader without a prize, but not the dead
  // country's.
  EXPECT_TRUE(f.fx.logged("round 1 finished: متأخر, الأول, الثاني"));
}

TEST(RoundFinish, TwelveEligiblePlayersTheTopTenWinAndTheLastTwoGetNothing) {
  Finish f(true);
  // These pointers are kept while further accounts are created, so the account store must not move
  // its records.
  std::vector<PlayerRecord*> seated;
  // Two counters are needed because dead countries are skipped: c walks the world while n counts
  // the seats taken. Battles fall from 1200 for n = 0 to 100 for n = 11, so the seating order is
  // also the expected result order.
  for (int c = 0, n = 0; n < 12 && c < f.world().n(); ++c) {
    if (!f.world().countries[static_cast<std::size_t>(c)].alive) continue;
    seated.push_back(&f.seat(c, "لاعب " + std::to_string(n), 100 * (12 - n)));
    ++n;
  }
  // Stops here if the world has fewer than twelve living countries, as the loop below indexes
  // seated up to 11.
  ASSERT_EQ(seated.size(), 12u);
  f.server().roundEnd().finish();

  const json::array results = f.file("history.json")[0].at("results").as_array();
  ASSERT_EQ(results.size(), 12u);
  const char* const titles[] = {"سيد العالم", "القوة العظمى الثانية", "القوة العظمى الثالثة"};
  const char* const medals[] = {"gold", "silver", "bronze"};
  for (std::size_t i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const json::object& r = results[i].as_object();
    EXPECT_EQ(r.at("name"), json::value(seated[i]->name));
    // Prize places run on to 12 even though the rewards stop at 10, so a prize place alone does
    // not mean a prize.
    EXPECT_EQ(r.at("prizePlace"), static_cast<std::int64_t>(i + 1));
    if (i < 3) {
      EXPECT_EQ(r.at("title"), titles[i]);
      EXPECT_EQ(r.at("medal"), medals[i]);
    } else if (i < 10) {
      EXPECT_EQ(r.at("title"), "من نخبة العشرة");
      EXPECT_EQ(r.at("medal"), "laurel");
    } else {
      EXPECT_FALSE(r.contains("title"));
      EXPECT_FALSE(r.contains("medal"));
      EXPECT_TRUE(seated[i]->medals.empty());
    }
  }
  const json::array winners = f.file("winners.json");
  // No one has an assistant here, so ten prizes make exactly ten entries, the last for index 9.
  ASSERT_EQ(winners.size(), 10u);
  EXPECT_EQ(winners.back().at("name"), json::value(seated[9]->name));
}

TEST(RoundFinish, BlocRoundsListEveryBlocAndMedalTheFirstThreeOtherModesOnlyTheTopBloc) {
  struct Case {
    const char* mode;
    bool blocs;
  };
  for (const Case c : {Case{"blocs", true}, Case{"sim", false}}) {
    SCOPED_TRACE(c.mode);
    Finish f;
    // Set on the running server after the round was opened: the finish goes by the mode in force
    // when it runs.
    f.server().settings().mode = c.mode;
    std::vector<PlayerRecord*> leaders;
    for (int i = 0; i < 4; ++i) {
      // Battles of 400, 300, 200 and 100 rank the leaders by index. Each bloc holds just its
      // leader's country, so the blocs must come out in the same order.
      leaders.push_back(&f.seat(i, "قائد " + std::to_string(i), 100 * (4 - i)));
      Bloc bloc;
      bloc.id = "b" + std::to_string(i);
      bloc.name = "تكتل " + std::to_string(i);
      bloc.members = {i};
      bloc.leader = i;
      f.world().blocs.push_back(bloc);
    }
    TestSession s(f.server());
    s.hello(leaders[0]->token);
    s.take();
    f.server().roundEnd().finish();

    const json::object record = f.file("history.json")[0].as_object();
    const json::object over = s.take().at(0);
    // The top bloc is recorded in both modes. With a single member, its score is that member's
    // score plus 50.
    EXPECT_EQ(record.at("topBloc"),
              (json::object{{"name", "تكتل 0"},
                            {"leader", "قائد 0"},
                            {"members", 1},
                            {"score", record.at("results").at(0).at("score").as_int64() + 50}}));
    if (!c.blocs) {
      EXPECT_FALSE(record.contains("blocs"));
      EXPECT_FALSE(over.contains("blocs"));
      // Without bloc medals, a leader can hold at most the one for their own prize place.
      for (const PlayerRecord* a : leaders) EXPECT_LE(a->medals.size(), 1u);
      continue;
    }
    const json::array& blocs = record.at("blocs").as_array();
    ASSERT_EQ(names(blocs), (json::array{"تكتل 0", "تكتل 1", "تكتل 2", "تكتل 3"}));
    // In a bloc round the last message carries the same list as the history.
    EXPECT_EQ(over.at("blocs"), blocs);
    EXPECT_EQ(blocs[1].at("place"), 2);
    EXPECT_EQ(blocs[1].at("members"),
              (json::array{json::object{{"name", "قائد 1"}, {"countryAr", f.countryAr(1)}}}));
    const char* const prefixes[] = {"بطل التكتلات", "وصيف التكتلات", "ثالث التكتلات"};
    for (int i = 0; i < 3; ++i) {
      // Index 0 is the leader's own medal and index 1 the bloc's, so the personal one must be
      // given first.
      ASSERT_EQ(leaders[i]->medals.size(), 2u) << i;
      EXPECT_EQ(leaders[i]->medals[1].at("title"),
                json::value(std::string(prefixes[i]) + ": تكتل " + std::to_string(i)));
      EXPECT_EQ(leaders[i]->medals[1].at("place"), i + 1);
    }
    EXPECT_EQ(leaders[3]->medals.size(), 1u);  // its own laurel only
  }
}

TEST(RoundFinish, TheBigBattlesAreTheThreeWithTheMostUnitsLost) {
  Finish f;
  // The two sides lose different unit types, so a total is right only if it adds up both sides and
  // is not tied to one type.
  auto battle = [&](int attacker, int defender, int province, std::int64_t lostA, std::int64_t lostD) {
    BattleRecord b;
    b.attacker = attacker;
    b.defender = defender;
    b.province = province;
    b.attackerLostUnits[UnitType::infantry] = lostA;
    b.defenderLostUnits[UnitType::tankGen3] = lostD;
    f.world().battleLog.push_back(b);
  };
  // The totals are 10, 40, 2 and 25. Sorted from the largest, 40, 25 and 10 stay and the battle
  // with 2 drops out, although it was logged before the 25.
  battle(0, 1, 0, 5, 5);
  battle(1, 2, 1, 40, 0);
  battle(2, 3, 2, 1, 1);
  battle(3, 0, 3, 10, 15);
  // Works from the world's battle log alone, so no finish is needed first.
  const json::array big = f.server().roundEnd().bigBattles();
  ASSERT_EQ(big.size(), 3u);
  EXPECT_EQ(big[0], (json::object{{"a", f.countryAr(1)},
                                  {"d", f.countryAr(2)},
                                  {"place", f.server().atlas().provinces[1].nameAr},
                                  {"lost", std::int64_t{40}}}));
  EXPECT_EQ(big[1].at("lost"), 25);
  EXPECT_EQ(big[2].at("lost"), 10);
}

TEST(RoundFinish, ARoundIsRecordedOnceThoughItsFinishFailedOrTheServerRestarted) {
  Finish f;
  PlayerRecord& winner = f.seat(0, "الفائز", 100);
  // Copied because the account is looked up again in the reopened server, where the winner
  // reference no longer serves.
  const std::string token = winner.token;
  f.assistant(0, "معين");
  EXPECT_FALSE(f.meta().contains("fin"));
  // The history cannot be read: the clock's finish stops there, after the winners.
  std::filesystem::create_directories(std::filesystem::path(f.fx.config.dataDir) / "history.json");
  // A round shorter than a day: the clock has no day to play before its finish.
  f.server().round().end = f.server().round().start + 1s;
  // One second past the end makes the round due, so the finish is reached through advanceClock()
  // as in normal running.
  f.fx.clock.set(f.server().round().end + 1s);
  f.server().advanceClock();
  // The failure is logged and does not leave advanceClock(), and the round stays unfinished so
  // that a later call can try again.
  EXPECT_TRUE(f.fx.logged("clock error: "));
  EXPECT_FALSE(f.server().finished());
  // Two entries: the leader and the assistant. They and the medals are already given when the
  // history fails, so the retry must recognise them.
  EXPECT_EQ(f.file("winners.json").size(), 2u);
  EXPECT_EQ(winner.medals.size(), 1u);

  std::filesystem::remove_all(std::filesystem::path(f.fx.config.dataDir) / "history.json");
  // The second attempt runs the whole finish with the history readable again. The counts stay at 2
  // winners and 1 medal, and the step that failed adds its one record.
  f.server().advanceClock();
  EXPECT_TRUE(f.server().finished());
  EXPECT_EQ(f.file("winners.json").size(), 2u);
  EXPECT_EQ(winner.medals.size(), 1u);
  EXPECT_EQ(f.file("history.json").size(), 1u);
  // "fin" in the saved header marks the round as finished, which lets a reopened server know it.
  EXPECT_EQ(f.meta().at("fin"), true);

  // Called again, and after a restart, nothing is added.
  f.server().roundEnd().finish();
  DravikServer& again = f.fx.reopen();
  EXPECT_TRUE(again.finished());
  again.advanceClock();
  again.roundEnd().finish();
  EXPECT_EQ(f.file("winners.json").size(), 2u);
  EXPECT_EQ(f.file("history.json").size(), 1u);
  EXPECT_EQ(again.players().byToken(token)->medals.size(), 1u);
  // A new round starts unfinished.
  again.steps().resetRound();
  EXPECT_FALSE(again.finished());
  EXPECT_FALSE(f.meta().contains("fin"));
}

TEST(RoundFinish, EqualPointsGoToTheBetterWorldRankThenByName) {
  struct Case {
    const char* what;
    std::int64_t firstRank, secondRank;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"the better rank first, whoever signed up first", 5, 2, {"ي", "ب"}},
      {"without ranks, by name", 0, 0, {"ب", "ي"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Finish f;
    // Both leaders have 10 battles, so points cannot separate them. The one seated first also
    // comes first by name, so when the second goes ahead it can only be through the rank.
    f.seat(0, "ب", 10);
    f.seat(1, "ي", 10);
    // A lower number is the better rank: 2 goes ahead of 5. With both at 0 the rank decides
    // nothing and the name does.
    f.world().countries[0].rank = c.firstRank;
    f.world().countries[1].rank = c.secondRank;
    std::vector<std::string> order;
    for (const auto& [account, points] : f.server().members().standings()) order.push_back(account->name);
    EXPECT_EQ(order, c.order);
  }
}

TEST(RoundFinish, TheHistoryAndTheHallOfFameNameEachRoundByItsNumber) {
  Finish f;
  f.seat(0, "الأول", 10);
  // A number set by hand, so that the name "جولة 3" must come from the round's id and not from a
  // count of records, which would give 1.
  f.server().round().id = 3;
  f.server().roundEnd().finish();
  EXPECT_EQ(f.file("history.json").at(0).at("name"), "جولة 3");
  // Once the owner names the server, its rounds carry the name, and the hall adds the number.
  ASSERT_FALSE(f.server().nodes->rename("main", "خادم الشرق"));
  // The reset moves the id from 3 to 4. The finish has freed the accounts, so the new round gets a
  // leader of its own.
  f.server().steps().resetRound();
  f.seat(1, "الثاني", 10);
  f.server().roundEnd().finish();
  // The history stores the server's name alone; the number is joined to it when the hall is built.
  // The first round's name already holds its number and is shown as it is.
  EXPECT_EQ(f.file("history.json").at(1).at("name"), "خادم الشرق");
  json::array hall;
  // The list arrives through a callback and is read on the next lines, so the callback has to run
  // before get() returns.
  f.server().hallOfFame().get([&](json::array list) { hall = std::move(list); });
  // A set, because the hall may list several entries for a round and their order does not matter
  // here.
  std::set<std::string> shown;
  for (const json::value& entry : hall) shown.insert(std::string(entry.at("name").as_string()));
  EXPECT_EQ(shown, (std::set<std::string>{"جولة 3", "خادم الشرق · جولة 4"}));
}

TEST(RoundFinish, ARoundMadeAfterALostRoundFileTakesAnIdAfterTheFinishedOnes) {
  // Winners and history are kept once per round id: a new round must never reuse a finished one's.
  Finish f;
  f.seat(0, "الفائز", 100);
  // With 7 set by hand, the 8 below has to come from what the finish left on disk: counting the
  // single finished round would give 2.
  f.server().round().id = 7;
  f.server().roundEnd().finish();
  // Plain text is not gzip, so the reopen cannot load the round and has to make a new one without
  // the old id at hand.
  f.fx.writeData("round.json.gz", "spoilt");
  EXPECT_EQ(f.fx.reopen().round().id, 8);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
