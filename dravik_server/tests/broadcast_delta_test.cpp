// The day's delta as the flushes write it (the full state cut against the
// last one's memo, the public world's delta read from the two full states,
// the unchanged records skipped) over half a year of play in each era, with
// wars declared and the world edited in ways a day rarely sees: each day's
// delta is, byte for byte, the plain diff of the two public worlds, and
// applied to yesterday's world it gives today's.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "model/json_util.h"
#include "model/rng.h"
#include "net/worker_pool.h"
#include "online/delta.h"
#include "online/history_marks.h"
#include "online/private_parts.h"
#include "online/public_world.h"
#include "online/state_message.h"
#include "rules/era.h"
#include "server_fixture.h"
#include "tree_memory.h"
#include "world_cut.h"
#include "world_delta_memo.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;

// Edits a day of play makes now and then, or never, picked by the rng: each
// one touches a record the cut may copy from its memo or a list the delta
// reads record by record.
using Edit = std::function<void(GameState&, GameRng&)>;

std::size_t pick(GameRng& rng, std::size_t n) {
  return static_cast<std::size_t>(rng.nextInt(static_cast<std::int64_t>(n)));
}

int someCountry(const GameState& s, GameRng& rng) {
  return static_cast<int>(pick(rng, s.countries.size()));
}

// Every twentieth day a country declares war on another, when it still can: whether a war began.
bool aWarNowAndThen(GameRound& round, GameRng& rng, int day) {
  if (day % 20 != 7) return false;
  GameState& state = round.state();
  const int from = someCountry(state, rng);
  const int to = someCountry(state, rng);
  const std::size_t before = state.wars.size();
  if (from != to) round.sim->commands().apply(from, GameCommand::declare(to, WarGoalType::annexProvinces));
  return state.wars.size() > before;
}

LeaderMessage letter(GameState& s, GameRng& rng, std::int64_t to) {
  LeaderMessage m;
  m.id = s.newId();
  m.day = s.day;
  m.from = someCountry(s, rng);
  m.to = to;
  m.text = "رسالة " + std::to_string(m.id);
  return m;
}

const std::vector<std::pair<const char*, Edit>>& edits() {
  static const std::vector<std::pair<const char*, Edit>> out = {
      {"a post on the world's channel",
       [](GameState& s, GameRng& rng) { s.messages.push_back(letter(s, rng, kWorldChannel)); }},
      {"a private letter",
       [](GameState& s, GameRng& rng) { s.messages.push_back(letter(s, rng, someCountry(s, rng))); }},
      {"a post in the hall",
       [](GameState& s, GameRng& rng) { s.messages.push_back(letter(s, rng, kCouncilChannel)); }},
      {"a letter on a bloc's channel",
       [](GameState& s, GameRng& rng) {
         if (s.blocs.empty()) return;
         LeaderMessage m = letter(s, rng, kBlocChannel);
         const Bloc& b = s.blocs[pick(rng, s.blocs.size())];
         m.bloc = b.id;
         if (!b.members.empty()) m.from = b.members[pick(rng, b.members.size())];
         s.messages.push_back(std::move(m));
       }},
      {"a private letter put first, its id above the others",
       [](GameState& s, GameRng& rng) {
         s.messages.insert(s.messages.begin(), letter(s, rng, someCountry(s, rng)));
       }},
      {"a letter dropped from the middle",
       [](GameState& s, GameRng& rng) {
         if (!s.messages.empty())
           s.messages.erase(s.messages.begin() + static_cast<std::ptrdiff_t>(pick(rng, s.messages.size())));
       }},
      {"a letter's text edited in place",
       [](GameState& s, GameRng& rng) {
         if (!s.messages.empty()) s.messages[pick(rng, s.messages.size())].text += " (مُعدّلة)";
       }},
      {"a letter's reply cleared",
       [](GameState& s, GameRng& rng) {
         if (s.messages.empty()) return;
         LeaderMessage& m = s.messages[pick(rng, s.messages.size())];
         m.replyTo = 7;
         m.replyFrom = 1;
         m.replyText = "ردّ";
       }},
      {"a province's number made negative zero",
       [](GameState& s, GameRng& rng) {
         ProvinceState& p = s.provinces[pick(rng, s.provinces.size())];
         p.siegeDays = std::signbit(p.siegeDays) ? 0.0 : -0.0;
       }},
      {"a relation drifted",
       [](GameState& s, GameRng& rng) { s.relations[pick(rng, s.relations.size())] += 0.125f; }},
      {"a treaty's terms edited",
       [](GameState& s, GameRng& rng) {
         if (!s.treaties.empty())
           s.treaties[pick(rng, s.treaties.size())].terms["x"] = static_cast<double>(s.day) + 0.5;
       }},
      {"a treaty ended",
       [](GameState& s, GameRng& rng) {
         if (!s.treaties.empty()) s.treaties[pick(rng, s.treaties.size())].active = false;
       }},
      {"an army gone",
       [](GameState& s, GameRng& rng) {
         if (!s.armies.empty())
           s.armies.erase(s.armies.begin() + static_cast<std::ptrdiff_t>(pick(rng, s.armies.size())));
       }},
      {"a country's treasury moved",
       [](GameState& s, GameRng& rng) { s.countries[pick(rng, s.countries.size())].treasury += 1000.0; }},
      {"a month added to a country's history",
       [](GameState& s, GameRng& rng) {
         CountryState& c = s.countries[pick(rng, s.countries.size())];
         c.history.push_back({s.day, c.gdp, c.treasury, c.approval, c.militaryPower, c.score, c.rank});
       }},
      {"a month of a history rewritten in place",
       [](GameState& s, GameRng& rng) {
         CountryState& c = s.countries[pick(rng, s.countries.size())];
         if (!c.history.empty()) c.history[pick(rng, c.history.size())].treasury += 0.25;
       }},
      {"a history's number made negative zero",
       [](GameState& s, GameRng& rng) {
         CountryState& c = s.countries[pick(rng, s.countries.size())];
         if (c.history.empty()) return;
         CountrySnapshot& m = c.history[pick(rng, c.history.size())];
         m.approval = std::signbit(m.approval) ? 0.0 : -0.0;
       }},
      {"a history's oldest month dropped",
       [](GameState& s, GameRng& rng) {
         CountryState& c = s.countries[pick(rng, s.countries.size())];
         if (!c.history.empty()) c.history.erase(c.history.begin());
       }},
  };
  return out;
}

// Two long texts compared, a failure naming where they part rather than printing both whole.
::testing::AssertionResult sameText(const std::string& got, const std::string& want) {
  if (got == want) return ::testing::AssertionSuccess();
  const std::size_t at = static_cast<std::size_t>(
      std::mismatch(got.begin(), got.end(), want.begin(), want.end()).first - got.begin());
  const std::size_t from = at < 120 ? 0 : at - 120;
  return ::testing::AssertionFailure()
         << "the texts part at byte " << at << " of " << got.size() << " and " << want.size()
         << ":\n  got  ..." << got.substr(from, 240) << "\n  want ..." << want.substr(from, 240);
}

struct EraCase {
  const char* name;
  bool medieval;
  std::uint64_t seed;
};

class BroadcastDelta : public ::testing::TestWithParam<EraCase> {};

TEST_P(BroadcastDelta, EveryDayOfHalfAYearIsThePlainDiffOfTheTwoWorlds) {
  const EraCase& c = GetParam();
  ServerFixture fx(true);
  if (c.medieval) fx.writeData("settings.json", R"({"mode": "medieval"})");
  fx.open();
  fx.leader(0, "bd1");
  GameRound& round = fx.server->round();
  ASSERT_EQ(round.state().medieval(), c.medieval);
  const ScopedEra era(round.state().era);
  GameState& state = round.state();
  GameRng rng(c.seed);
  WorkerPool pool(3);
  TreeMemory fullMemory;
  TableMemo memo;

  std::shared_ptr<const json::object> lastFull = cutFullState(fullMemory, &pool, state, &memo);
  json::object lastWorld = publicWorld(state.toJson());
  int wars = 0, changedDays = 0;
  std::vector<int> used(edits().size(), 0);
  for (int day = 1; day <= 180; ++day) {
    SCOPED_TRACE(day);
    wars += aWarNowAndThen(round, rng, day);
    round.sim->tick();
    for (int n = static_cast<int>(rng.nextInt(4)); n > 0; --n) {
      const std::size_t e = pick(rng, edits().size());
      edits()[e].second(state, rng);
      ++used[e];
    }

    SameProvinces same;
    const std::shared_ptr<const json::object> full = cutFullState(fullMemory, &pool, state, &memo, &same);
    const json::array delta = worldDelta(&pool, *lastFull, *full, &same);
    // The save form's text is writeJson(toJson()): once the cut's text is
    // it, the cut is the state's own tree to take the plain world from.
    ASSERT_TRUE(sameText(writeJson(*full), state.toText())) << "the cut is the state's save form";
    json::object world = publicWorld(*full);
    ASSERT_TRUE(sameText(writeJson(delta), writeJson(jsonDiffSteps(lastWorld, world))));
    json::value patched(lastWorld);
    jsonPatchAll(patched, json::array(delta));
    // A zero's sign does not travel in a delta (jsonDiff counts -0 and 0 the
    // same number), so the world a client patched is today's as a delta reads it.
    ASSERT_TRUE(jsonDeltaSame(patched, json::value(world)));
    changedDays += !delta.empty();
    lastFull = full;
    lastWorld = std::move(world);
  }
  EXPECT_EQ(changedDays, 180);
  EXPECT_GT(wars + static_cast<int>(state.wars.size()), 0) << "no war in half a year";
  for (std::size_t e = 0; e < used.size(); ++e) EXPECT_GT(used[e], 0) << edits()[e].first;
}

// The flush cuts its full state with the countries' histories kept apart,
// and the private letters when `lettersApart`, and writes the delta and the
// mines from it; the cut with them in the tree stays as the reference. Every
// day of half a year, with wars and the histories and letters edited, the two
// give the same delta, the same whole world and, for every country, the same
// mine and the same greeting's private part.
void expectApartWritesAsTheWholeCut(const EraCase& c, bool lettersApart) {
  ServerFixture fx(true);
  if (c.medieval) fx.writeData("settings.json", R"({"mode": "medieval"})");
  fx.open();
  fx.leader(0, "bd1");
  GameRound& round = fx.server->round();
  const ScopedEra era(round.state().era);
  GameState& state = round.state();
  GameRng rng(c.seed + 1);
  WorkerPool pool(3);
  const RunJobs run = jobsOn(&pool);
  TreeMemory wholeMemory, apartMemory;
  TableMemo whole, apart;
  apart.histories.emplace();
  if (lettersApart) apart.letters.emplace();
  MineMemo wholeMines, apartMines;
  HistoryMarks marks;

  std::shared_ptr<const json::object> lastWhole = cutFullState(wholeMemory, &pool, state, &whole);
  std::shared_ptr<const json::object> lastApart = cutFullState(apartMemory, &pool, state, &apart);
  int wars = 0, historyDays = 0, letterDays = 0;
  std::vector<std::uint64_t> lastMarks;
  std::shared_ptr<const KeptLetters> lastLetters = lettersApart ? apart.letters->letters() : nullptr;
  const json::array notices = {json::object{{"k", "war"}, {"t", "إشعار"}, {"p", nullptr}}};
  for (int day = 1; day <= 180; ++day) {
    SCOPED_TRACE(day);
    wars += aWarNowAndThen(round, rng, day);
    round.sim->tick();
    for (int n = static_cast<int>(rng.nextInt(4)); n > 0; --n)
      edits()[pick(rng, edits().size())].second(state, rng);

    marks.take(state);
    const std::vector<HistoryMark> taken = marks.marks();
    SameProvinces sameWhole, sameApart;
    const std::shared_ptr<const json::object> fullWhole =
        cutFullState(wholeMemory, &pool, state, &whole, &sameWhole);
    const std::shared_ptr<const json::object> fullApart =
        cutFullState(apartMemory, &pool, state, &apart, &sameApart);
    const HistoryLists histories = apart.histories->lists();
    const std::shared_ptr<const KeptLetters> letters = lettersApart ? apart.letters->letters() : nullptr;
    if (letters) {
      letterDays += *letters != *lastLetters;
      lastLetters = letters;
    }
    std::vector<std::uint64_t> nowMarks;
    for (const HistoryMark& m : taken) nowMarks.push_back(m.id);
    historyDays += nowMarks != lastMarks;
    lastMarks = nowMarks;

    ASSERT_TRUE(sameText(writeJson(worldDelta(&pool, *lastApart, *fullApart, &sameApart)),
                         writeJson(worldDelta(&pool, *lastWhole, *fullWhole, &sameWhole))))
        << "the delta";
    ASSERT_TRUE(sameText(writeJson(publicWorld(*fullApart)), writeJson(publicWorld(*fullWhole))))
        << "the whole world";
    const PrivateParts wholeParts(*fullWhole, &wholeMines, &taken, run);
    const PrivateParts apartParts(*fullApart, &apartMines, &taken, run, &histories, letters.get());
    for (int p = 0; p < state.n(); ++p)
      ASSERT_TRUE(sameText(apartParts.mineText(p, notices, day), wholeParts.mineText(p, notices, day)))
          << "mine " << p;
    // A greeting's private part, from the cached full state of one country a day.
    const int greeted = someCountry(state, rng);
    const json::object plain = privatePart(*fullWhole, greeted);
    ASSERT_TRUE(
        sameText(writeJson(fullPrivatePart(*fullApart, histories, greeted, letters.get())), writeJson(plain)))
        << "greeting " << greeted;
    ASSERT_TRUE(sameText(apartParts.mineText(greeted, notices, day), encodeMineMessage(plain, notices, day)))
        << "mine " << greeted << " against the plain private part";
    lastWhole = fullWhole;
    lastApart = fullApart;
  }
  EXPECT_GT(historyDays, 10) << "the histories hardly changed";
  if (lettersApart) {
    EXPECT_GT(letterDays, 10) << "the letters hardly changed";
  }
  EXPECT_GT(wars + static_cast<int>(state.wars.size()), 0) << "no war in half a year";
}

TEST_P(BroadcastDelta, HistoriesKeptApartWriteTheSameFramesAsTheWholeCut) {
  expectApartWritesAsTheWholeCut(GetParam(), false);
}

TEST_P(BroadcastDelta, HistoriesAndLettersKeptApartWriteTheSameFramesAsTheWholeCut) {
  expectApartWritesAsTheWholeCut(GetParam(), true);
}

// The flushes' deltas skip the records whose hashes the last one took: every
// day of half a year, with wars and the edits, they are the deltas read
// without hashes, on the workers or on this thread alone. Now and then the
// memo is handed a state it did not read (a greeting's snapshot came between
// two flushes), and skips nothing it does not know.
TEST_P(BroadcastDelta, TheFlushesRecordHashesWriteTheSameDeltasAsTheFullRead) {
  const EraCase& c = GetParam();
  ServerFixture fx(true);
  if (c.medieval) fx.writeData("settings.json", R"({"mode": "medieval"})");
  fx.open();
  fx.leader(0, "bd1");
  GameRound& round = fx.server->round();
  const ScopedEra era(round.state().era);
  GameState& state = round.state();
  GameRng rng(c.seed + 2);
  WorkerPool pool(3);
  TreeMemory fullMemory;
  TableMemo memo;
  memo.histories.emplace();
  WorldDeltaMemo deltas;

  std::shared_ptr<const json::object> lastFull = cutFullState(fullMemory, &pool, state, &memo);
  int wars = 0, skippedBases = 0;
  for (int day = 1; day <= 180; ++day) {
    SCOPED_TRACE(day);
    wars += aWarNowAndThen(round, rng, day);
    round.sim->tick();
    for (int n = static_cast<int>(rng.nextInt(4)); n > 0; --n)
      edits()[pick(rng, edits().size())].second(state, rng);
    if (day % 17 == 5) {
      // A snapshot the memo never reads becomes the next delta's base.
      lastFull = cutFullState(fullMemory, &pool, state, &memo);
      ++skippedBases;
      edits()[pick(rng, edits().size())].second(state, rng);
    }

    SameProvinces same;
    const std::shared_ptr<const json::object> full = cutFullState(fullMemory, &pool, state, &memo, &same);
    std::vector<std::string> plain;
    for (const json::value& p : worldDelta(&pool, *lastFull, *full, &same)) plain.push_back(writeJson(p));
    const std::vector<std::string> got = deltas.texts(day % 2 ? &pool : nullptr, lastFull, full, &same);
    ASSERT_EQ(got.size(), plain.size());
    for (std::size_t i = 0; i < got.size(); ++i) ASSERT_TRUE(sameText(got[i], plain[i])) << "delta " << i;
    lastFull = full;
  }
  EXPECT_GT(skippedBases, 5);
  EXPECT_GT(wars + static_cast<int>(state.wars.size()), 0) << "no war in half a year";
}

INSTANTIATE_TEST_SUITE_P(Eras, BroadcastDelta,
                         ::testing::Values(EraCase{"world2026", false, 20260301},
                                           EraCase{"medieval1200", true, 1200}),
                         [](const ::testing::TestParamInfo<EraCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
