// The round server with its network, in this process on 127.0.0.1 and an OS
// port, played over real WebSocket links. Players are seated by join on the
// server's strand; its wall clock is the test's, moved by hand.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <atomic>
#include <future>
#include <random>
#include <thread>

#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "live_server.h"
#include "model/json_util.h"
#include "online/private_parts.h"
#include "online/protocol.h"
#include "online/public_world.h"
#include "online/state_assembler.h"
#include "online/state_message.h"
#include "server_fixture.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

/// Where two texts first differ, with some of each around it.
std::string firstDifference(const std::string& a, const std::string& b) {
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  const std::size_t from = at > 120 ? at - 120 : 0;
  return "at " + std::to_string(at) + ":\n" + a.substr(from, 240) + "\n" + b.substr(from, 240);
}

json::object decoded(const WsClient::Frame& f) {
  return f.binary ? decodeStateMessage(f.data) : parseJson(f.data).as_object();
}

/// Sends the hello and reads the welcome; false when something else came.
bool greet(WsClient& ws, const std::string& token, bool deltas, std::string platform = "android") {
  json::object hello{{"op", "hello"}, {"token", token}, {"p", platform}, {"v", 3}, {"b", 10}};
  if (deltas) hello["dz"] = 1;
  if (!ws.send(writeJson(hello))) return false;
  const auto welcome = ws.receiveFrame();
  return welcome && !welcome->binary && decoded(*welcome).at("op") == "welcome";
}

/// Frames until a pong: what the server sent before it.
std::vector<json::object> untilPong(WsClient& ws) {
  std::vector<json::object> out;
  if (!ws.send(R"({"op":"ping"})")) return out;
  for (int i = 0; i < 200; ++i) {
    const auto f = ws.receiveFrame();
    if (!f) break;
    json::object o = decoded(*f);
    if (o.at("op") == "pong") break;
    out.push_back(std::move(o));
  }
  return out;
}

TEST(LivePlay, SilentLinksAreClosedAfterFifteenSecondsPingsOrNot) {
  LiveServer live(false);
  live.start();
  WsClient silent(live.port());
  WsClient pinging(live.port());
  ASSERT_TRUE(silent.connected() && pinging.connected());
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(pinging.send(R"({"op":"ping"})"));
    ASSERT_EQ(pinging.receive(), R"({"op":"pong"})");
    std::this_thread::sleep_for(2s);
  }
  EXPECT_FALSE(pinging.receive(10s));
  EXPECT_EQ(pinging.closeCode(), 4001);
  EXPECT_FALSE(silent.receive(5s));
  EXPECT_EQ(silent.closeCode(), 4001);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 14s);
}

TEST(LivePlay, GreetingCommandsAndTheRateLimitOverTheWire) {
  LiveServer live(false);
  live.start();
  const std::string token = live.seat("device-live-1");
  // Before the greeting only ping is answered: anything else closes the link.
  for (const char* early : {R"({"op":"cmd","id":1,"cmd":{"t":"world","a":{"text":"x"}}})",
                            R"({"op":"use","id":2,"item":"cash"})", R"({"op":"full"})"}) {
    SCOPED_TRACE(early);
    WsClient refused(live.port());
    ASSERT_TRUE(refused.send(early));
    for (int i = 0; i < 10 && refused.receiveFrame(5s);) ++i;
    EXPECT_EQ(refused.closeCode(), 1008);
  }
  WsClient ws(live.port());
  ASSERT_TRUE(ws.connected());
  EXPECT_TRUE(untilPong(ws).empty());
  ASSERT_TRUE(greet(ws, token, false));
  const auto state = untilPong(ws);
  ASSERT_GE(state.size(), 2u);
  EXPECT_EQ(state[0].at("op"), "world");
  EXPECT_EQ(state[1].at("op"), "mine");
  // The daily gold follows 300 ms after the welcome: the next frame, however long a loaded machine takes,
  // and the only one.
  const auto walletFrame = ws.receiveFrame(10s);
  ASSERT_TRUE(walletFrame) << "waited 10 s for the daily gold";
  const json::object wallet = decoded(*walletFrame);
  EXPECT_EQ(wallet.at("op"), "wallet");
  EXPECT_EQ(wallet.at("gold"), 10);
  EXPECT_TRUE(untilPong(ws).empty());

  // Forty commands in a burst, the forty-first refused.
  for (int i = 1; i <= 41; ++i)
    ASSERT_TRUE(
        ws.send(writeJson(json::object{{"op", "cmd"}, {"id", i}, {"cmd", {{"t", "no-such-command"}}}})));
  int results = 0;
  json::object last;
  for (const auto& m : untilPong(ws)) {
    if (m.at("op") != "result") continue;
    ++results;
    last = m;
  }
  EXPECT_EQ(results, 41);
  EXPECT_EQ(last, (json::object{
                      {"op", "result"}, {"id", 41}, {"ok", false}, {"msg", "أوامر كثيرة جداً، تمهّل قليلاً"}}));
  live.advance(11s);
  ASSERT_TRUE(ws.send(R"({"op":"cmd","id":42,"cmd":{"t":"no-such-command"}})"));
  const auto again = untilPong(ws);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_NE(again[0].at("msg"), "أوامر كثيرة جداً، تمهّل قليلاً");

  // A bad message is answered and logged; a frame of 65,537 characters closes the link.
  ASSERT_TRUE(ws.send("{not json"));
  EXPECT_EQ(untilPong(ws),
            (std::vector<json::object>{json::object{{"op", "error"}, {"msg", "رسالة غير صالحة"}}}));
  EXPECT_TRUE(live.onStrand([&] {
    for (const auto& line : live.server().log().lines())
      if (line.find("bad message: ") != std::string::npos) return true;
    return false;
  }));
  ASSERT_TRUE(ws.send(std::string(65537, ' ')));
  for (int i = 0; i < 10 && ws.receiveFrame(5s);) ++i;
  EXPECT_EQ(ws.closeCode(), 1009);
}

TEST(LivePlay, FrameOverOneMebibyteClosesTheLink) {
  LiveServer live(false);
  live.start();
  const std::string token = live.seat("device-live-1");
  WsClient ws(live.port());
  ASSERT_TRUE(greet(ws, token, false));
  untilPong(ws);
  ws.send(std::string((std::size_t{1} << 20) + 1, ' '));
  for (int i = 0; i < 10 && ws.receiveFrame(5s);) ++i;
  EXPECT_EQ(ws.closeCode(), 1009);
}

TEST(LivePlay, TwoDevicesOneClosedStillOnline) {
  LiveServer live(false);
  live.start();
  const std::string token = live.seat("device-live-1");
  auto first = std::make_unique<WsClient>(live.port());
  WsClient second(live.port());
  ASSERT_TRUE(greet(*first, token, false));
  ASSERT_TRUE(greet(second, token, true));
  untilPong(*first);
  untilPong(second);
  EXPECT_EQ(live.onStrand([&] { return live.server().ledger().sessions[token].size(); }), 2u);
  first.reset();
  for (int i = 0;
       i < 500 && live.onStrand([&] { return live.server().ledger().sessions[token].size(); }) != 1; ++i)
    std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(live.onStrand([&] { return live.server().members().online(token); }));
  // The daily gold came once for both devices.
  EXPECT_EQ(live.onStrand([&] { return live.server().players().byToken(token)->gold; }), 10);
}

// A link whose writes fall behind by 64 frames or 16 MiB is closed with 1013
// (try again later); the account comes back on a new link to a whole state.
// The frames already on their way count: a write takes every frame queued.
TEST(LivePlay, ALinkTooFarBehindIsClosedAndTheClientComesBackToAWholeState) {
  struct Case {
    const char* name;
    std::size_t ahead;  // one frame's bytes queued first, on its way before the others come
    std::size_t frames;
    std::size_t bytes;
  };
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  const Case cases[] = {
      // All far more than the loopback's socket buffers hold for a client that reads nothing.
      {"20,000 frames of 1 KiB", 0, 20000, 1024},
      {"40 frames of 1 MiB", 0, 40, kMiB},
      {"two frames of 1 MiB behind one of 15 MiB", 15 * kMiB, 2, kMiB},
  };
  LiveServer live(false);
  live.start();
  const std::string token = live.seat("device-live-1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WsClient ws(live.port());
    ASSERT_TRUE(greet(ws, token, false));
    untilPong(ws);
    // The client reads nothing until the strand has queued them all.
    live.onStrand([&] {
      const auto queue = [&](std::size_t count, std::size_t bytes) {
        auto text = std::make_shared<const std::string>(bytes, 'x');
        for (Session* s : live.server().ledger().sessions[token])
          for (std::size_t i = 0; i < count; ++i) s->addShared(text, false);
      };
      if (c.ahead > 0) queue(1, c.ahead);
      queue(c.frames, c.bytes);
      return true;
    });
    // Each frame reaches the link's own thread as a step of its own, and the link hands what it can to the
    // socket at once: a client that began reading now could keep up, and would rightly not be closed.
    std::this_thread::sleep_for(500ms);
    for (int i = 0; i < 30000 && ws.receiveFrame(5s); ++i) {
    }
    EXPECT_EQ(ws.closeCode(), 1013);

    WsClient again(live.port());
    ASSERT_TRUE(greet(again, token, false));
    const auto state = untilPong(again);
    ASSERT_GE(state.size(), 2u);
    EXPECT_EQ(state[0].at("op"), "world");
    EXPECT_EQ(state[1].at("op"), "mine");
  }
}

// The broadcast's mines are written on the workers, each account's sent as
// soon as it and the frames are done: every link of every account still gets
// its own country's mine, after the frame of the same snapshot.
TEST(LivePlay, EveryLinkOfEveryAccountGetsItsOwnMineAfterItsFrame) {
  LiveServer live(false);
  live.start();
  struct Player {
    std::string token;
    int country = 0;
    std::vector<std::unique_ptr<WsClient>> links;
  };
  std::vector<Player> players(3);
  for (std::size_t p = 0; p < players.size(); ++p) {
    players[p].token = live.seat("device-live-" + std::to_string(p));
    players[p].country = live.onStrand(
        [&] { return static_cast<int>(*live.server().players().byToken(players[p].token)->country); });
    for (int l = 0; l < 3; ++l) {
      players[p].links.push_back(std::make_unique<WsClient>(live.port()));
      ASSERT_TRUE(
          greet(*players[p].links.back(), players[p].token, l != 0));  // one link of each takes whole worlds
    }
  }
  // Whatever the greetings and seats set off is read first.
  live.settle();
  for (Player& p : players)
    for (auto& link : p.links) untilPong(*link);
  // The next world, delta or mine; a wallet or a notice in between is passed over.
  auto stateFrame = [](WsClient& ws) -> std::optional<WsClient::Frame> {
    for (int i = 0; i < 20; ++i) {
      auto f = ws.receiveFrame();
      if (!f || f->binary || decoded(*f).at("op") == "mine") return f;
    }
    return std::nullopt;
  };
  const std::int64_t seq = live.onStrand([&] {
    DravikServer& s = live.server();
    for (const Player& p : players)
      s.round().state().countries[static_cast<std::size_t>(p.country)].treasury += 7;
    s.broadcast().request();
    return s.broadcast().worldSeq + 1;
  });
  live.settle();
  const json::object full = live.onStrand([&] { return live.server().round().state().toJson(); });
  ASSERT_EQ(live.onStrand([&] { return live.server().broadcast().worldSeq; }), seq);
  for (const Player& p : players) {
    SCOPED_TRACE(p.token);
    std::optional<std::string> text;
    for (std::size_t l = 0; l < p.links.size(); ++l) {
      SCOPED_TRACE(l);
      const auto frame = stateFrame(*p.links[l]);
      const auto mine = stateFrame(*p.links[l]);
      ASSERT_TRUE(frame && mine);
      ASSERT_TRUE(frame->binary);
      const json::object state = decoded(*frame);
      EXPECT_EQ(state.at("op"), l == 0 ? "world" : "wd");
      EXPECT_EQ(state.at("seq"), seq);
      ASSERT_FALSE(mine->binary);
      const json::object m = decoded(*mine);
      EXPECT_EQ(m.at("seq"), seq);
      EXPECT_EQ(writeJson(m.at("mine")), writeJson(privatePart(full, p.country)));
      if (text) {
        EXPECT_EQ(mine->data, *text);  // one text for all of an account's links
      }
      text = mine->data;
    }
  }
}

// Two players for 30 game days, one taking deltas: what each assembles is the
// server's world cut for him, byte for byte.
TEST(LivePlay, ThirtyDaysOnWorld2026AssembleTheServersWorld) {
  LiveServer live(true);
  live.config.minutesPerDay = 1;
  live.start();
  const std::string tokenA = live.seat("device-live-a");
  const std::string tokenB = live.seat("device-live-b");
  const int countryA =
      live.onStrand([&] { return static_cast<int>(*live.server().players().byToken(tokenA)->country); });
  const int countryB =
      live.onStrand([&] { return static_cast<int>(*live.server().players().byToken(tokenB)->country); });
  WsClient a(live.port(), 30s);
  WsClient b(live.port(), 30s);
  ASSERT_TRUE(greet(a, tokenA, true));
  ASSERT_TRUE(greet(b, tokenB, false));
  StateAssembler assembledA;
  StateAssembler assembledB;
  std::int64_t deltasSeen = 0;
  // Reads until the client's assembler holds the sequence number.
  // Reads frames into the assembler until the sequence number is assembled, or, for none, a result came.
  auto catchUp = [&](WsClient& ws, StateAssembler& assembler, std::optional<std::int64_t> seq,
                     std::string& state) {
    for (int i = 0; i < 400 && (!seq || assembler.lastSeq() < *seq); ++i) {
      const auto f = ws.receiveFrame(30s);
      if (!f) return false;
      json::object m = decoded(*f);
      const std::string op(m.at("op").as_string());
      if (op == "result" && !seq) return true;
      if (op == "wd") ++deltasSeen;
      if (op != "world" && op != "wd" && op != "mine") continue;
      if (const json::object* out = assembler.add(std::move(m))) state = writeJson(out->at("state"));
    }
    return seq && assembler.lastSeq() == *seq;
  };
  std::string stateA;
  std::string stateB;
  const std::chrono::microseconds day = live.onStrand([&] {
    return std::chrono::duration_cast<std::chrono::microseconds>(live.server().round().dayLength());
  });
  const std::int64_t startDay = live.onStrand([&] { return live.server().round().state().day; });
  for (int d = 1; d <= 30; ++d) {
    SCOPED_TRACE(d);
    ASSERT_TRUE(a.send(writeJson(
        json::object{{"op", "cmd"},
                     {"id", d},
                     {"cmd", GameCommand::worldPost("يوم " + std::to_string(d) + " من أرضنا").toJson()}})));
    ASSERT_TRUE(b.send(
        writeJson(json::object{{"op", "cmd"},
                               {"id", d},
                               {"cmd", GameCommand::budget(BudgetLine::defense, 0.1 + 0.01 * d).toJson()}})));
    // Both commands are done before the day: the day's broadcast is then the last one.
    ASSERT_TRUE(catchUp(a, assembledA, std::nullopt, stateA));
    ASSERT_TRUE(catchUp(b, assembledB, std::nullopt, stateB));
    live.advance(day);
    for (int i = 0;
         i < 800 && live.onStrand([&] { return live.server().round().state().day; }) < startDay + d; ++i)
      std::this_thread::sleep_for(25ms);
    live.settle();
    struct Expected {
      std::int64_t seq;
      std::string a, b;
    };
    const Expected expected = live.onStrand([&] {
      DravikServer& s = live.server();
      const json::object full = s.round().state().toJson();
      auto cut = [&](int player) {
        StateAssembler reference;
        reference.add(decodeStateMessage(
            encodeWorldMessage(publicWorld(full), s.roundStatus().roundInfo(), s.broadcast().worldSeq)));
        const json::object* state = reference.add(
            parseJson(encodeMineMessage(privatePart(full, player), {}, s.broadcast().worldSeq)).as_object());
        return state ? writeJson(state->at("state")) : std::string();
      };
      return Expected{s.broadcast().worldSeq, cut(countryA), cut(countryB)};
    });
    ASSERT_TRUE(catchUp(a, assembledA, expected.seq, stateA));
    ASSERT_TRUE(catchUp(b, assembledB, expected.seq, stateB));
    // Both clients match byte for byte, the delta client's keys in the engine's order too.
    ASSERT_TRUE(stateB == expected.b) << firstDifference(stateB, expected.b);
    ASSERT_TRUE(stateA == expected.a) << firstDifference(stateA, expected.a);
  }
  EXPECT_GT(deltasSeen, 0);
}

TEST(LivePlay, PostsOverTheWireReachOthersAndComplaintsAnswerOnceWritten) {
  LiveServer live(false);
  live.start();
  const std::string poster = live.seat("device-live-1");
  const std::string reader = live.seat("device-live-2");
  live.onStrand([&] {
    for (const std::string& token : {poster, reader}) {
      PlayerRecord& account = *live.server().players().byToken(token);
      account.gold = 100;
      account.freeDay = PlayerRecord::today(live.server().now());  // no daily gift in the way
    }
    return 0;
  });
  WsClient a(live.port());
  WsClient b(live.port());
  ASSERT_TRUE(greet(a, poster, false));
  ASSERT_TRUE(greet(b, reader, false));
  untilPong(a);
  untilPong(b);
  // The result of a complaint comes from the writer's thread back through the strand.
  ASSERT_TRUE(a.send(R"({"op":"use","id":7,"item":"complaint","text":"المجلس ظلمنا في القرار الأخير"})"));
  ASSERT_TRUE(a.send(R"({"op":"use","id":8,"item":"announce","text":"أهلاً بالجميع"})"));
  std::map<std::int64_t, json::object> results;
  for (int i = 0; i < 50 && results.size() < 2; ++i) {
    const auto f = a.receiveFrame();
    if (!f) break;
    json::object o = decoded(*f);
    if (o.at("op") == "result") results[o.at("id").as_int64()] = o;
  }
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[7].at("msg"), "وصلت شكواك إلى إدارة اللعبة، وستراجعها");
  EXPECT_EQ(results[8].at("gold"), 0);
  EXPECT_EQ(json::parse(readFileBytes(live.folder.path() / "data" / "complaints.json")).as_array().size(),
            1u);
  // So is the owner's record of the announcement.
  const json::array notices =
      json::parse(readFileBytes(live.folder.path() / "data" / "notices.json")).as_array();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(std::string_view(notices[0].at("text").as_string()).ends_with("] أهلاً بالجميع"));
  EXPECT_EQ(notices[0].at("to"), "player");
  live.settle();
  bool heard = false;
  for (const json::object& m : untilPong(b))
    if (m.at("op") == "mine")
      for (const json::value& n : m.at("notices").as_array())
        heard |= std::string_view(n.at("t").as_string()).ends_with("(لاعب 1): أهلاً بالجميع");
  EXPECT_TRUE(heard);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
