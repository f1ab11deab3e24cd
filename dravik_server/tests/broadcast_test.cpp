// The world broadcast on recording sockets: debouncing and targets, the delta
// chain and its limits, the cached world frame, and the order of frames.

#include <gtest/gtest.h>

#include <algorithm>

#include <boost/json.hpp>

#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "model/json_util.h"
#include "online/private_parts.h"
#include "online/public_world.h"
#include "online/state_assembler.h"
#include "online/state_message.h"
#include "rules/era.h"
#include "server_fixture.h"
#include "world_cut.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

constexpr int kArvand = 0;
constexpr int kBaltora = 1;
constexpr int kKestria = 2;

struct Cast {
  Cast() {
    fx.open();
    a = &fx.leader(kArvand, "d1");
    b = &fx.leader(kBaltora, "d2");
    c = &fx.leader(kKestria, "d3");
    for (PlayerRecord* p : {a, b, c}) p->freeDay = PlayerRecord::today(fx.clock.now());
  }
  DravikServer& server() { return *fx.server; }
  std::unique_ptr<TestSession> online(PlayerRecord& p, bool deltas) {
    auto s = std::make_unique<TestSession>(server());
    s->hello(p.token, deltas);
    s->take();
    return s;
  }
  /// A day of the world, then a broadcast to the tokens (everyone when none) and its flush.
  void dayAndBroadcast(std::optional<std::set<std::string>> only = std::nullopt) {
    // As the round clock does: the tick reads the catalogues of the world's own era.
    const ScopedEra era(server().round().state().era);
    server().round().sim->tick();
    server().round().state().countries[kArvand].treasury += 1;  // never an empty delta
    server().broadcast().request(std::move(only));
    server().runLater();
  }
  ServerFixture fx;
  PlayerRecord* a = nullptr;
  PlayerRecord* b = nullptr;
  PlayerRecord* c = nullptr;
};

std::vector<std::pair<std::string, bool>> kinds(const RecordingLink& link) {
  std::vector<std::pair<std::string, bool>> out;
  for (const auto& f : link.frames) {
    const json::object o = f.binary ? decodeStateMessage(f.data) : parseJson(f.data).as_object();
    out.emplace_back(std::string(o.at("op").as_string()), f.binary);
  }
  return out;
}

using Kinds = std::vector<std::pair<std::string, bool>>;
const Kinds kWorldMine = {{"world", true}, {"mine", false}};
const Kinds kDeltaMine = {{"wd", true}, {"mine", false}};

TEST(Broadcast, NoSessionNoSnapshot) {
  Cast t;
  t.server().broadcast().request();
  EXPECT_FALSE(t.server().broadcast().broadcastScheduled);
  t.server().runLater();
  EXPECT_EQ(t.server().broadcast().worldSeq, 0);
  EXPECT_FALSE(t.server().broadcast().lastState);
}

TEST(Broadcast, RequestsWithinTheDebounceFlushOnceToTheUnion) {
  Cast t;
  auto sa = t.online(*t.a, false);
  auto sb = t.online(*t.b, false);
  auto sc = t.online(*t.c, false);
  const std::int64_t flushes = t.server().broadcast().flushes;
  t.server().broadcast().request(std::set<std::string>{t.a->token});
  t.server().broadcast().request(std::set<std::string>{t.b->token});
  t.server().runLater();
  EXPECT_EQ(t.server().broadcast().flushes, flushes + 1);
  EXPECT_EQ(kinds(*sa->link), kWorldMine);
  EXPECT_EQ(kinds(*sb->link), kWorldMine);
  EXPECT_TRUE(sc->link->frames.empty());
  sa->take();
  sb->take();
  // Everyone, then a targeted request: still everyone.
  t.server().broadcast().request();
  t.server().broadcast().request(std::set<std::string>{t.a->token});
  t.server().runLater();
  EXPECT_EQ(t.server().broadcast().flushes, flushes + 2);
  for (TestSession* s : {sa.get(), sb.get(), sc.get()}) EXPECT_EQ(kinds(*s->link), kWorldMine);
}

TEST(Broadcast, UnseatedSessionsGetNothing) {
  Cast t;
  auto sa = t.online(*t.a, false);
  auto sb = t.online(*t.b, true);
  t.b->round = 0;  // taken out of the round by the owner
  t.dayAndBroadcast();
  EXPECT_EQ(kinds(*sa->link), kWorldMine);
  EXPECT_TRUE(sb->link->frames.empty());
}

TEST(Broadcast, MissedSnapshotsArriveAsOneChainOfDeltasOldestFirst) {
  Cast t;
  auto sa = std::make_unique<TestSession>(t.server());
  sa->hello(t.a->token, true);
  auto sb = t.online(*t.b, true);
  StateAssembler assembler;
  for (const auto& f : sa->take())
    if (f.at("op") != "welcome") assembler.add(f);
  const std::int64_t from = *sa->session->lastSeq;
  for (int i = 0; i < 5; ++i) t.dayAndBroadcast(std::set<std::string>{t.b->token});
  // A list back in the middle of the world: this change travels as two deltas.
  t.server().round().state().honours.insertOrAssign(kArvand, {"king_oil"});
  t.server().broadcast().request(std::set<std::string>{t.b->token});
  t.server().runLater();
  ASSERT_EQ(t.server().broadcast().deltas.at(t.server().broadcast().worldSeq).second->size(), 2u);
  // An unchanged world in between gives a step without a delta.
  t.server().broadcast().request(std::set<std::string>{t.b->token});
  t.server().runLater();
  EXPECT_EQ(*sa->session->lastSeq, from);
  t.dayAndBroadcast();
  const auto frames = sa->take();
  ASSERT_EQ(frames.size(), 2u);
  const json::object& wd = frames[0];
  EXPECT_EQ(wd.at("op"), "wd");
  EXPECT_EQ(wd.at("from"), from);
  EXPECT_EQ(wd.at("seq"), t.server().broadcast().worldSeq);
  EXPECT_EQ(wd.at("p").as_array().size(),
            8u);  // five days, the honour's two and this one; the quiet step adds none
  // Applied in order they rebuild the world the server holds, with the private part.
  assembler.add(wd);
  const json::object* state = assembler.add(frames[1]);
  ASSERT_TRUE(state);
  const json::object full = t.server().round().state().toJson();
  json::object expected = publicWorld(full);
  EXPECT_EQ(state->at("state").as_object().at("player"), kArvand);
  const json::object kept = publicWorld(*t.server().broadcast().lastState->first);
  EXPECT_EQ(writeJson(kept.at("countries")), writeJson(expected.at("countries")));
  const auto keys = [](const json::object& world) {
    std::string out;
    for (const auto& kv : world) out += std::string(kv.key()) + " ";
    return out;
  };
  // The honours kept their place in the world's order, after the bases.
  EXPECT_EQ(keys(state->at("state").as_object()).find(keys(kept)), 0u);
  EXPECT_NE(keys(kept).find(" bases hon "), std::string::npos);
}

TEST(Broadcast, TooFarBehindGetsTheWholeWorld) {
  struct Case {
    const char* name;
    int missed;
  };
  for (const Case& c : {Case{"more than 40 behind", 41}, Case{"more than 30 deltas", 31}}) {
    SCOPED_TRACE(c.name);
    Cast t;
    auto sa = t.online(*t.a, true);
    auto sb = t.online(*t.b, true);
    for (int i = 0; i < c.missed; ++i) t.dayAndBroadcast(std::set<std::string>{t.b->token});
    sa->take();
    t.dayAndBroadcast();
    EXPECT_EQ(kinds(*sa->link), kWorldMine);
    EXPECT_EQ(kinds(*sb->link).back(), (std::pair<std::string, bool>{"mine", false}));
  }
  // Thirty deltas still go as deltas.
  Cast t;
  auto sa = t.online(*t.a, true);
  auto sb = t.online(*t.b, true);
  for (int i = 0; i < 29; ++i) t.dayAndBroadcast(std::set<std::string>{t.b->token});
  sa->take();
  t.dayAndBroadcast();
  EXPECT_EQ(kinds(*sa->link), kDeltaMine);
  EXPECT_EQ(sa->take().at(0).at("p").as_array().size(), 30u);
}

TEST(Broadcast, ClientsWithoutDeltasGetWorldsAndTheWorldFrameIsBuiltOnce) {
  Cast t;
  auto sa = t.online(*t.a, false);
  auto sb = t.online(*t.b, false);
  auto sa2 = t.online(*t.a, true);
  sa->take();
  t.dayAndBroadcast();
  EXPECT_EQ(kinds(*sa->link), kWorldMine);
  EXPECT_EQ(kinds(*sa2->link), kDeltaMine);
  EXPECT_EQ(sa->link->frames[0].data, sb->link->frames[0].data);
  // The two sessions of one player get the same private part.
  EXPECT_EQ(sa->link->frames[1].data, sa2->link->frames[1].data);
  EXPECT_EQ(t.server().broadcast().worldCache->seq, t.server().broadcast().worldSeq);
}

TEST(Broadcast, CachedFrameGoesWithThePrivatePartOfItsOwnSnapshot) {
  Cast t;
  auto sa = t.online(*t.a, false);
  // A month in Baltora's history: the greeting's part carries it from the snapshot's own kept histories.
  std::vector<CountrySnapshot>& history = t.server().round().state().countries[kBaltora].history;
  history.push_back({1, 2.5, 3.5, 0.5, 7.0, 11.0, 3});
  // And a letter to Baltora, from the snapshot's own kept letters.
  GameState& state = t.server().round().state();
  LeaderMessage letter;
  letter.id = state.newId();
  letter.from = 0;
  letter.to = kBaltora;
  letter.text = "رسالة إلى بالتورا";
  state.messages.push_back(letter);
  t.dayAndBroadcast();
  const json::array thenHistory = recordsToJson(history);
  const std::int64_t seq = t.server().broadcast().worldSeq;
  const json::object thenFull = *t.server().broadcast().worldCache->full;
  const HistoryLists thenHistories = t.server().broadcast().worldCache->histories;
  const std::shared_ptr<const KeptLetters> thenLetters = t.server().broadcast().worldCache->letters;
  // The world moves on; a greeting 5 s later reuses the frame with its own moment's private part.
  t.server().round().state().countries[kBaltora].treasury += 12345;
  history.clear();
  std::erase(state.messages, letter);
  t.fx.clock.advance(5s);
  TestSession late(t.server());
  late.hello(t.b->token);
  const auto frames = late.take();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[1].at("seq"), seq);
  EXPECT_EQ(frames[2].at("seq"), seq);
  EXPECT_EQ(frames[2].at("mine"), fullPrivatePart(thenFull, thenHistories, kBaltora, thenLetters.get()));
  EXPECT_EQ(frames[2].at("mine").at("ledger").at("history"), thenHistory);
  const json::array& letters = frames[2].at("mine").at("messages").as_array();
  EXPECT_TRUE(std::find(letters.begin(), letters.end(), json::value(letter.toJson())) != letters.end());
  EXPECT_EQ(t.server().broadcast().worldSeq, seq);  // no new snapshot
  // After 10 s a greeting takes a new one.
  t.fx.clock.advance(5s);
  TestSession later(t.server());
  later.hello(t.b->token);
  EXPECT_EQ(later.take().at(1).at("seq"), seq + 1);
}

// A cached world no greeting may take any more is let go by the next flush,
// with the whole state it was cut from; a younger one stays.
TEST(Broadcast, AFlushLetsGoOfACachedWorldTooOldToServe) {
  struct Case {
    std::chrono::seconds age;
    bool kept;
  };
  for (const Case c : {Case{5s, true}, Case{10s, false}, Case{60s, false}}) {
    Cast t;
    auto sa = t.online(*t.a, true);  // the greeting caches a world; the flushes write deltas only
    ASSERT_TRUE(t.server().broadcast().worldCache);
    t.fx.clock.advance(c.age);
    t.dayAndBroadcast();
    EXPECT_EQ(kinds(*sa->link), kDeltaMine) << c.age.count();
    EXPECT_EQ(t.server().broadcast().worldCache.has_value(), c.kept) << c.age.count();
  }
}

TEST(Broadcast, SessionAlreadyAtTheFlushSequenceIsSkipped) {
  Cast t;
  auto sa = t.online(*t.a, true);
  auto sb = t.online(*t.b, true);
  DravikServer& s = t.server();
  s.round().state().countries[kArvand].treasury += 1;
  s.broadcast().request();
  s.ledger().noticeQueues[t.a->token].push_back(json::object{{"k", "info"}, {"t", "المؤجل"}, {"p", nullptr}});
  // As if a greeting served this session a newer snapshot while the flush waited for its workers.
  sa->session->lastSeq = s.broadcast().worldSeq + 1;
  s.runLater();
  EXPECT_TRUE(sa->link->frames.empty());
  EXPECT_EQ(kinds(*sb->link), kDeltaMine);
  // The notice taken for the skipped mine waits, ahead of one queued since, for the next mine.
  s.ledger().noticeQueues[t.a->token].push_back(json::object{{"k", "info"}, {"t", "اللاحق"}, {"p", nullptr}});
  sa->session->lastSeq = s.broadcast().worldSeq;
  t.dayAndBroadcast();
  const auto frames = sa->take();
  ASSERT_EQ(frames.size(), 2u);
  const json::array& notices = frames[1].at("notices").as_array();
  ASSERT_GE(notices.size(), 2u);
  EXPECT_EQ(notices[0].at("t"), "المؤجل");
  EXPECT_EQ(notices[1].at("t"), "اللاحق");
}

TEST(Broadcast, NoticesLeaveWithTheNextMineOldestFirst) {
  Cast t;
  auto sa = t.online(*t.a, false);
  t.server().ledger().noticeQueues[t.a->token].push_back(
      json::object{{"k", "info"}, {"t", "الأول"}, {"p", nullptr}});
  t.server().ledger().noticeQueues[t.a->token].push_back(
      json::object{{"k", "info"}, {"t", "الثاني"}, {"p", nullptr}});
  t.dayAndBroadcast();
  const auto frames = sa->take();
  ASSERT_EQ(frames.size(), 2u);
  const json::array& notices = frames[1].at("notices").as_array();
  ASSERT_GE(notices.size(), 2u);
  EXPECT_EQ(notices[0].at("t"), "الأول");
  EXPECT_EQ(notices[1].at("t"), "الثاني");
  EXPECT_FALSE(t.server().ledger().noticeQueues.contains(t.a->token));
}

TEST(Broadcast, ChainWalksBackOverQuietStepsAndStopsAtWhatIsKept) {
  Cast t;
  auto sa = t.online(*t.a, true);
  DravikServer& s = t.server();
  const std::int64_t first = s.broadcast().worldSeq;
  for (int i = 0; i < 3; ++i) t.dayAndBroadcast();
  s.broadcast().snapshot();  // nothing changed: a step without a patch
  EXPECT_TRUE(s.broadcast().deltas.at(s.broadcast().worldSeq).second->empty());
  EXPECT_EQ(s.broadcast().chain(first, s.broadcast().worldSeq)->size(), 3u);
  EXPECT_EQ(s.broadcast().chain(s.broadcast().worldSeq, s.broadcast().worldSeq)->size(), 0u);
  for (int i = 0; i < 45; ++i) s.broadcast().snapshot();
  EXPECT_FALSE(s.broadcast().chain(first, s.broadcast().worldSeq));
  EXPECT_EQ(s.broadcast().deltas.size(), 40u);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
