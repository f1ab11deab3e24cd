// What a broadcast puts on the wire over days of world2026 with commands:
// every state frame and mine a client receives is, byte for byte, the one
// written straight from the round's state at that snapshot (the whole public
// world, or the diffs of every public world since the one the client holds,
// and the player's own part), however the server builds it.

#include <gtest/gtest.h>

#include <functional>

#include <boost/json.hpp>

#include "data/gzip.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "model/json_util.h"
#include "online/delta.h"
#include "online/protocol.h"
#include "online/public_world.h"
#include "online/state_message.h"
#include "rules/era.h"
#include "server_fixture.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

// The round at one snapshot, written the plain way.
struct Written {
  json::object full;
  json::object pub;
  RoundInfo info;
};

class WireCheck {
 public:
  struct Client {
    std::unique_ptr<TestSession> session;
    int country = 0;
    std::size_t read = 0;   // frames of the link already checked
    std::int64_t held = 0;  // the snapshot of its last mine: its next delta starts there
  };

  WireCheck() { fx.open(); }
  DravikServer& server() { return *fx.server; }

  PlayerRecord& seat(int country, const std::string& device) {
    PlayerRecord& p = fx.leader(country, device);
    p.freeDay = PlayerRecord::today(fx.clock.now());  // no daily gift in the way
    return p;
  }
  Client& online(PlayerRecord& p, bool deltas) {
    clients.push_back({std::make_unique<TestSession>(server()), static_cast<int>(*p.country), 0});
    clients.back().session->hello(p.token, deltas);
    note();
    return clients.back();
  }
  void command(Client& c, const GameCommand& cmd) {
    c.session->send(json::object{{"op", "cmd"}, {"id", ++commandId}, {"cmd", cmd.toJson()}});
    server().runLater();
    note();
  }
  void day() {
    const ScopedEra era(server().round().state().era);
    server().round().sim->tick();
    server().broadcast().request();
    server().runLater();
    note();
  }

  // Records the snapshot the last step took, if it took one; a step takes one at most.
  void note() {
    const std::int64_t seq = server().broadcast().worldSeq;
    if (written.contains(seq)) return;
    ASSERT_TRUE(written.empty() || written.rbegin()->first == seq - 1) << seq;
    json::object full = server().round().state().toJson();
    json::object pub = publicWorld(full);
    written.emplace(seq, Written{std::move(full), std::move(pub), server().roundStatus().roundInfo()});
  }

  // Every frame each client got since the last check, against the plain texts.
  void checkFrames() {
    for (Client& c : clients) {
      std::vector<RecordingLink::Frame> frames;
      {
        std::lock_guard lock(c.session->link->mutex);
        frames.assign(c.session->link->frames.begin() + static_cast<std::ptrdiff_t>(c.read),
                      c.session->link->frames.end());
        c.read = c.session->link->frames.size();
      }
      for (const RecordingLink::Frame& f : frames) check(c, f);
    }
  }

  // Forgets the snapshots no link can take a delta from any more: a month of
  // full states would not fit in memory.
  void forgetBefore(std::int64_t seq) {
    for (const Client& c : clients) seq = std::min(seq, c.held);
    std::erase_if(written, [seq](const auto& kv) { return kv.first < seq; });
    std::erase_if(steps, [seq](const auto& kv) { return kv.first <= seq; });
    std::erase_if(parts, [seq](const auto& kv) { return kv.first.first < seq; });
  }

  // Each snapshot's diff from the one before, made once: over months of days
  // every link's chain would diff the same worlds again.
  const json::array& stepsTo(std::int64_t seq) {
    auto it = steps.find(seq);
    if (it == steps.end())
      it = steps.emplace(seq, jsonDiffSteps(written.at(seq - 1).pub, written.at(seq).pub)).first;
    return it->second;
  }

  std::string expectedWd(std::int64_t from, std::int64_t seq) {
    std::vector<const json::value*> patches;
    for (std::int64_t s = from + 1; s <= seq; ++s)
      for (const json::value& step : stepsTo(s)) patches.push_back(&step);
    return wdMessageBytes(from, seq, patches, written.at(seq).info.toJson());
  }

  const json::object& expectedMine(std::int64_t seq, int country) {
    auto it = parts.find({seq, country});
    if (it == parts.end())
      it = parts.emplace(std::make_pair(seq, country), privatePart(written.at(seq).full, country)).first;
    return it->second;
  }

  void check(Client& c, const RecordingLink::Frame& f) {
    if (f.binary) {
      const std::string text = gzipDecompress(f.data);
      const json::object head = parseJson(text).as_object();
      const std::string op(head.at("op").as_string());
      const std::int64_t seq = head.at("seq").as_int64();
      ASSERT_TRUE(written.contains(seq)) << op << " " << seq;
      if (op == "world") {
        ++worlds;
        EXPECT_TRUE(text == worldMessageBytes(written.at(seq).pub, written.at(seq).info, seq))
            << "world " << seq;
      } else {
        ASSERT_EQ(op, "wd");
        ++deltas;
        const std::int64_t from = head.at("from").as_int64();
        ASSERT_TRUE(written.contains(from)) << "wd from " << from;
        EXPECT_TRUE(text == expectedWd(from, seq)) << "wd " << from << " to " << seq;
      }
      return;
    }
    const json::object m = parseJson(f.data).as_object();
    if (m.at("op") != "mine") return;
    ++mines;
    const std::int64_t seq = m.at("seq").as_int64();
    ASSERT_TRUE(written.contains(seq)) << "mine " << seq;
    // The notices come from the account's queue, not from the snapshot.
    const std::string expected =
        encodeMineMessage(expectedMine(seq, c.country), m.at("notices").as_array(), seq);
    EXPECT_TRUE(f.data == expected) << "mine " << seq << " of " << c.country;
    c.held = seq;
  }

  ServerFixture fx{true};
  std::deque<Client> clients;
  std::map<std::int64_t, Written> written;
  std::map<std::int64_t, json::array> steps;
  std::map<std::pair<std::int64_t, int>, json::object> parts;
  std::int64_t commandId = 0;
  int worlds = 0, deltas = 0, mines = 0;
};

// Two leaders taking deltas and one taking whole worlds, each on one link.
class BroadcastWire : public ::testing::Test {
 protected:
  WireCheck w;
  PlayerRecord& a = w.seat(0, "wire-a");
  PlayerRecord& b = w.seat(7, "wire-b");
  PlayerRecord& c = w.seat(21, "wire-c");
  WireCheck::Client& byDeltas = w.online(a, true);
  WireCheck::Client& wholeWorlds = w.online(b, false);
  WireCheck::Client& quiet = w.online(c, true);
};

// A second link of one of them opening mid-way (the cached world) and asking
// for the whole world again once the cache is stale, commands each day, and a
// weekly day among them.
TEST_F(BroadcastWire, EveryFrameOverDaysOfWorld2026IsTheOneWrittenFromTheState) {
  const int firstDay = w.server().round().state().day;
  bool weekly = false;
  for (int d = 1; d <= 7; ++d) {
    SCOPED_TRACE(d);
    w.command(byDeltas, GameCommand::worldPost("يوم " + std::to_string(d) + " من أرضنا"));
    w.command(wholeWorlds, GameCommand::budget(BudgetLine::defense, 0.1 + 0.01 * d));
    w.day();
    weekly = weekly || w.server().round().state().day % 7 == 0;
    if (d == 3) w.online(a, true);  // the world cached by the last flush
    if (d == 5) {
      w.fx.clock.advance(11s);
      byDeltas.session->send(json::object{{"op", "full"}});  // a snapshot of its own
      w.note();
    }
    w.checkFrames();
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_TRUE(weekly) << "from day " << firstDay;
  EXPECT_GT(w.deltas, 20);
  EXPECT_GT(w.worlds, 8);
  EXPECT_GT(w.mines, 30);
}

// Four months of days, for what a week does not reach (month ends, seasons,
// events landing, histories at their caps): the leaders act most days, a new
// link opens now and then on the cached world, and one asks for the whole
// world again once the cache has gone stale. The snapshots no link can start
// from are forgotten as the days go.
TEST_F(BroadcastWire, EveryFrameOverFourMonthsOfWorld2026IsTheOneWrittenFromTheState) {
  // What the leaders do, by the day's place in a round of five.
  const std::function<void(int)> acts[] = {
      [&](int d) { w.command(byDeltas, GameCommand::worldPost("يوم " + std::to_string(d) + " من أرضنا")); },
      [&](int d) { w.command(wholeWorlds, GameCommand::budget(BudgetLine::defense, 0.1 + 0.001 * d)); },
      [&](int d) {
        w.command(byDeltas, GameCommand::research(d % 2 ? TechBranch::economy : TechBranch::cyber));
      },
      [&](int d) { w.command(quiet, GameCommand::budget(BudgetLine::health, 0.05 + 0.001 * d)); },
      [&](int) {},
  };
  for (int d = 1; d <= 120; ++d) {
    SCOPED_TRACE(d);
    acts[d % 5](d);
    w.fx.clock.advance(1s);  // the commands stay under the rate limit
    w.day();
    if (d % 30 == 10) w.online(a, true);  // the world cached by the last flush
    if (d % 40 == 25) {
      w.fx.clock.advance(11s);
      byDeltas.session->send(json::object{{"op", "full"}});  // a snapshot of its own
      w.note();
    }
    w.checkFrames();
    if (::testing::Test::HasFatalFailure()) return;
    w.forgetBefore(w.server().broadcast().worldSeq);
  }
  EXPECT_GT(w.deltas, 350);
  EXPECT_GT(w.worlds, 120);
  EXPECT_GT(w.mines, 480);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
