// A player's link as the round sees it, on recording sockets: the greeting
// with its checks, the operations before and after it, the rate limit, the
// daily gold, commands and item uses with who gets the changed world.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <functional>
#include <future>

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/diplomacy/treaty_draft.h"
#include "model/json_util.h"
#include "rules/team_roles.h"
#include "server_fixture.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

// Indexes into both the atlas's countries and the world's. They have to match the order of the
// atlas that the fixture loads.
constexpr int kArvand = 0;
constexpr int kBaltora = 1;
constexpr int kKestria = 2;

// Reduces frames to their "op" names, so a test can check which frames came and in what order
// without their contents. Every frame must have a text "op", or this throws.
std::vector<std::string> opsOf(const std::vector<json::object>& frames) {
  std::vector<std::string> ops;
  for (const auto& f : frames) ops.emplace_back(f.at("op").as_string());
  return ops;
}

// A server on the fixture's hand-moved clock, with helpers to seat people and talk over recording
// sockets. Nothing happens by itself: a test moves the clock, runs the deferred work with
// runLater() and waits for the disk with waitForSaves().
struct Play {
  Play() {
    // Set before open(), so the server is opened with this limit.
    fx.config.maxPlayers = 10;
    fx.open();
  }
  DravikServer& server() { return *fx.server; }
  GameState& world() { return server().round().state(); }
  // Makes a leader whose gold is exactly what the test asks for. Without the freeDay line the
  // greeting would add the daily gift, and both the gold sums and the frame counts of the tests
  // would be off.
  PlayerRecord& seat(int country, const std::string& device, std::int64_t gold = 0) {
    PlayerRecord& a = fx.leader(country, device, "لاعب " + device);
    a.gold = gold;
    a.freeDay = PlayerRecord::today(fx.clock.now());  // today's gift was had
    return a;
  }
  // An assistant has an account of his own and is tied to a leader's country by aOf, for the round
  // in aRnd. His rights are the role names in tRoles.
  PlayerRecord& assistant(int country, const std::string& device, std::vector<std::string> roles) {
    PlayerRecord& a = server().players().create(device, "مساعد", fx.clock.now());
    a.aRnd = server().round().id;
    a.aOf = country;
    a.tRoles = std::move(roles);
    a.freeDay = PlayerRecord::today(fx.clock.now());
    return a;
  }
  /// A greeted session with its greeting frames taken.
  std::unique_ptr<TestSession> online(const PlayerRecord& a, bool deltas = false) {
    // The greeting must give exactly these three frames. take() removes them, so whatever a test
    // takes next was caused by its own steps.
    auto s = std::make_unique<TestSession>(server());
    s->hello(a.token, deltas);
    const auto frames = s->take();
    EXPECT_EQ(opsOf(frames), (std::vector<std::string>{"welcome", "world", "mine"}));
    return s;
  }
  // Sends one command and returns its answer. Exactly one frame may be waiting, so frames left
  // over from an earlier broadcast have to be taken first or the count fails. The broadcast the
  // command itself causes comes only with runLater().
  json::object cmd(TestSession& s, std::int64_t id, const GameCommand& c) {
    s.send(json::object{{"op", "cmd"}, {"id", id}, {"cmd", c.toJson()}});
    server().waitForSaves();  // an accepted command is answered once the journal holds it
    const auto frames = s.take();
    EXPECT_EQ(frames.size(), 1u);
    return frames.empty() ? json::object{} : frames.back();
  }
  // Like cmd(), for an item. It has no place for further fields, so an item that carries a text
  // has to be sent by hand.
  json::object use(TestSession& s, std::int64_t id, const std::string& item) {
    s.send(json::object{{"op", "use"}, {"id", id}, {"item", item}});
    server().waitForSaves();  // a paid use is answered once it is written
    const auto frames = s.take();
    EXPECT_EQ(frames.size(), 1u);
    return frames.empty() ? json::object{} : frames.back();
  }
  ServerFixture fx;
};

// ---- the greeting ------------------------------------------------------------------------------

TEST(PlaySession, GreetingChecksRunInOrderWithTheirCodes) {
  struct Case {
    const char* name;
    std::function<std::string(Play&)> arrange;  // gives the token
    // Fields laid over a greeting that would otherwise pass. A null value removes the field
    // instead of sending null, which is how "no version" is made.
    json::object extra;
    std::string code;
    std::string msg;
    int close;
    std::string reason;
  };
  const std::string update = "يجب تحديث اللعبة إلى آخر إصدار للعب";
  const std::vector<Case> cases = {
      {"unknown token",
       [](Play&) { return std::string("nobody"); },
       {},
       "rejoin",
       "انضم إلى الجولة الحالية من جديد",
       4003,
       "rejoin"},
      {"no country this round",
       [](Play& p) { return p.server().players().create("dev-x", "x", p.fx.clock.now()).token; },
       {},
       "rejoin",
       "انضم إلى الجولة الحالية من جديد",
       4003,
       "rejoin"},
      {"no version",
       [](Play& p) { return p.seat(kArvand, "d1").token; },
       {{"v", nullptr}},
       "version",
       update,
       4004,
       "version"},
      {"version 2",
       [](Play& p) { return p.seat(kArvand, "d1").token; },
       {{"v", 2}},
       "version",
       update,
       4004,
       "version"},
      {"build below the minimum",
       [](Play& p) {
         // The greeting carries build 4 against a minimum of 5. The error code is "update" here
         // and "version" for a wrong protocol version, but both close with 4004.
         p.server().minBuild = 5;
         return p.seat(kArvand, "d1").token;
       },
       {{"b", 4}},
       "update",
       update,
       4004,
       "version"},
      {"desktop build below the desktop minimum",
       [](Play& p) {
         // A Windows client is measured against the desktop minimum: build 6 is under 7, while the
         // general minimum is not set in this case.
         p.server().pcMinBuild = 7;
         return p.seat(kArvand, "d1").token;
       },
       {{"b", 6}, {"p", "windows"}},
       "update",
       update,
       4004,
       "version"},
      {"maintenance before the ban",
       [](Play& p) {
         p.server().maintenance = json::object{{"on", true}, {"until", "2026-03-02T00:00:00Z"}};
         PlayerRecord& a = p.seat(kArvand, "d1");
         a.ban = true;
         return a.token;
       },
       {},
       "maintenance",
       "اللعبة في صيانة حالياً، نعود قريباً",
       4005,
       "maintenance"},
      {"maintenance still says rejoin to strangers",
       [](Play& p) {
         p.server().maintenance = json::object{{"on", true}};
         return std::string("nobody");
       },
       {},
       "rejoin",
       "انضم إلى الجولة الحالية من جديد",
       4003,
       "rejoin"},
      {"banned account",
       [](Play& p) {
         PlayerRecord& a = p.seat(kArvand, "d1");
         a.ban = true;
         return a.token;
       },
       {},
       "rejoin",
       "هذا الحساب محظور من إدارة اللعبة",
       4003,
       "banned"},
      {"banned phone",
       [](Play& p) {
         PlayerRecord& a = p.seat(kArvand, "d1");
         // The account holds the number in international form and the ban in local form with
         // spaces. The two must be recognised as the same phone.
         a.ph = "+963912345678";
         p.server().bans.push_back(json::object{{"phone", "0912 345 678"}});
         return a.token;
       },
       {},
       "rejoin",
       "هذا الحساب محظور من إدارة اللعبة",
       4003,
       "banned"},
      {"suspended account",
       [](Play& p) {
         PlayerRecord& a = p.seat(kArvand, "d1");
         a.susp = true;
         return a.token;
       },
       {},
       "rejoin",
       "حسابك موقوف مؤقتاً من إدارة اللعبة. راسل الإدارة",
       4003,
       "suspended"},
      {"team of a suspended leader",
       [](Play& p) {
         // The assistant himself is not suspended. His leader's suspension is enough to refuse
         // him, with the same text.
         p.seat(kArvand, "d1").susp = true;
         return p.assistant(kArvand, "d2", {}).token;
       },
       {},
       "rejoin",
       "حسابك موقوف مؤقتاً من إدارة اللعبة. راسل الإدارة",
       4003,
       "suspended"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new server for each case, because the cases change bans, maintenance and minimum builds
    // that would otherwise leak into the next one.
    Play p;
    const std::string token = c.arrange(p);
    TestSession s(p.server());
    json::object hello{{"op", "hello"}, {"token", token}, {"p", "android"}, {"v", 3}, {"b", 0}};
    for (const auto& [k, v] : c.extra) {
      if (v.is_null())
        hello.erase(k);
      else
        hello[k] = v;
    }
    s.send(hello);
    const auto frames = s.take();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].at("op"), "error");
    EXPECT_EQ(frames[0].at("code"), c.code.c_str());
    EXPECT_EQ(frames[0].at("msg"), c.msg.c_str());
    if (c.code == "maintenance") {
      EXPECT_EQ(frames[0].at("until"), "2026-03-02T00:00:00Z");
    }
    // Asserted and not just expected, because the next two lines read through the optional.
    ASSERT_TRUE(s.link->closed);
    EXPECT_EQ(s.link->closed->first, c.close);
    EXPECT_EQ(s.link->closed->second, c.reason);
    // A refused link must leave no trace: no account on the session and nobody shown as online.
    EXPECT_FALSE(s.session->account);
    EXPECT_FALSE(p.server().members().online(token));
  }
}

TEST(PlaySession, APlayerOfAnEndedRoundComingBackHearsItsResultsNotToRejoin) {
  Play p;
  // The token is copied, so the greeting after the round's reset does not depend on the record it
  // came from.
  const std::string token = p.seat(kArvand, "d1", 0).token;
  p.server().roundEnd().finish();
  TestSession s(p.server());
  s.hello(token);
  const auto frames = s.take();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].at("op"), "roundOver");
  EXPECT_EQ(frames[0].at("round"), 1);
  EXPECT_EQ(frames[0].at("results").at(0).at("name"), "لاعب d1");
  // Closed as the finish closes the links it tells, with no code to make the client rejoin.
  ASSERT_TRUE(s.link->closed.has_value());
  // The close is there but carries no code. The two optionals are separate: the outer one says the
  // link was closed, the inner one whether a code was given.
  EXPECT_FALSE(s.link->closed->first.has_value());

  // In the next round the same account is a stranger again until it joins.
  p.server().steps().resetRound();
  TestSession next(p.server());
  next.hello(token);
  const auto told = next.take();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].at("code"), "rejoin");
}

// The leader and then his assistant greet the server. The order of the three frames is part of the
// protocol here, and a refused greeting sends none of them.
TEST(PlaySession, AcceptedGreetingSendsWelcomeThenWorldThenMine) {
  Play p;
  p.server().pcMinBuild = 7;  // an Android client is measured against the general minimum
  PlayerRecord& a = p.seat(kBaltora, "d1", 12);
  a.sup = true;
  TestSession s(p.server(), "5.5.5.5");
  s.hello(a.token);
  const auto frames = s.take();
  ASSERT_EQ(opsOf(frames), (std::vector<std::string>{"welcome", "world", "mine"}));
  EXPECT_TRUE(s.link->frames.empty());
  const json::object& welcome = frames[0];
  EXPECT_EQ(welcome.at("country"), p.server().atlas().countries[kBaltora].id.c_str());
  EXPECT_EQ(welcome.at("profile"), a.profileJson());
  EXPECT_EQ(welcome.at("round").at("id"), p.server().round().id);
  EXPECT_FALSE(welcome.contains("team"));
  // The public world and the private part carry the same sequence number, so they describe one
  // moment. The session remembers that number as the last one it was sent.
  EXPECT_EQ(frames[1].at("seq"), frames[2].at("seq"));
  EXPECT_EQ(frames[2].at("mine").at("player"), kBaltora);
  EXPECT_TRUE(p.server().members().online(a.token));
  EXPECT_EQ(s.session->lastSeq, frames[1].at("seq").as_int64());

  PlayerRecord& helper = p.assistant(kBaltora, "d2", {"economy"});
  TestSession h(p.server());
  h.hello(helper.token);
  const auto team = h.take();
  ASSERT_FALSE(team.empty());
  // Only an assistant's welcome has "team". His private part still names the leader's country as
  // its player, since he sees that country's side.
  EXPECT_EQ(team[0].at("team"), (json::object{{"roles", json::array{"economy"}}}));
  EXPECT_EQ(team.back().at("mine").at("player"), kBaltora);
}

// A greeting that comes while a command's record is on its way to the disk is
// answered once the record is there: the world it shows holds that command,
// and a crash before the write must not take back what the player saw.
TEST(PlaySession, AGreetingIsAnsweredOnceTheRecordsItsWorldShowsAreKept) {
  Play p;
  PlayerRecord& a = p.seat(kArvand, "d1");
  PlayerRecord& b = p.seat(kBaltora, "d2");
  auto sa = p.online(a);
  std::promise<void> release;
  // This job blocks the save queue until the promise is kept, so whatever is queued after it stays
  // unwritten. share() makes the captured future copyable, which lets the queue keep the lambda in
  // a copyable function type.
  p.server().keeper().queue().push([held = release.get_future().share()] { held.wait(); });
  sa->send(json::object{{"op", "cmd"}, {"id", 1}, {"cmd", GameCommand::worldPost("مرحباً بالجميع").toJson()}});
  p.server().runLater();
  TestSession sb(p.server());
  // Sent by hand: the fixture's hello would wait for the held disk.
  sb.send(json::object{{"op", "hello"}, {"token", b.token}, {"p", "android"}, {"v", 3}, {"b", 0}});
  // Not even the welcome may go out yet, and the player does not count as online while his
  // greeting waits.
  EXPECT_TRUE(sb.take().empty());
  EXPECT_FALSE(p.server().members().online(b.token));
  // The release has to come before waitForSaves(), which would otherwise wait for a job that
  // cannot end.
  release.set_value();
  p.server().waitForSaves();
  const std::vector<std::string> ops = opsOf(sb.take());
  ASSERT_GE(ops.size(), 3u);
  // Only the first three frames are compared. The broadcast of the world post may add more behind
  // them.
  EXPECT_EQ(std::vector<std::string>(ops.begin(), ops.begin() + 3),
            (std::vector<std::string>{"welcome", "world", "mine"}));
  EXPECT_TRUE(p.server().members().online(b.token));
}

// Two pings are answered on a link that nobody has greeted on, with the exact text of the frame
// checked. The hello deadline is called by hand, so no time has to pass.
TEST(PlaySession, NothingButPingIsAnsweredBeforeTheGreeting) {
  Play p;
  PlayerRecord& a = p.seat(kArvand, "d1");
  TestSession s(p.server());
  s.send(json::object{{"op", "ping"}});
  s.send(json::object{{"op", "ping"}});
  EXPECT_EQ(s.link->sent, (std::vector<std::string>{R"({"op":"pong"})", R"({"op":"pong"})"}));
  s.session->onHelloDeadline();
  ASSERT_TRUE(s.link->closed);
  EXPECT_EQ(*s.link->closed, (std::pair<std::optional<int>, std::string>{4001, "hello required"}));
  // After an accepted greeting the deadline closes nothing.
  TestSession t(p.server());
  t.hello(a.token);
  t.session->onHelloDeadline();
  EXPECT_FALSE(t.link->closed);
}

// A link that has not greeted is nobody's: anything but a greeting or a ping
// closes it at once, unanswered but for a malformed one, and it takes nothing after.
TEST(PlaySession, AnythingElseBeforeTheGreetingClosesTheLink) {
  Play p;
  PlayerRecord& a = p.seat(kArvand, "d1");
  struct Case {
    std::string frame;
    bool answered;  // with the bad-message error
  };
  // The first five frames are readable but not allowed yet, so they close the link without an
  // answer. The last three cannot be read as messages: broken JSON, an array, and a greeting whose
  // token is a number. They get the error first.
  const std::vector<Case> cases = {
      {R"({"op":"cmd","id":1,"cmd":{"t":"world","a":{"text":"x"}}})", false},
      {R"({"op":"use","id":1,"item":"cash"})", false},
      {R"({"op":"full"})", false},
      {R"({"op":"unknown"})", false},
      {R"({"id":1})", false},
      {"{bad", true},
      {"[1]", true},
      {R"({"op":"hello","token":5})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    TestSession s(p.server());
    s.sendText(c.frame);
    ASSERT_TRUE(s.link->closed);
    EXPECT_EQ(*s.link->closed, (std::pair<std::optional<int>, std::string>{1008, "hello required"}));
    // Only the number of frames counts here: one error for a malformed frame, none for the others.
    // The close code is 1008 either way.
    EXPECT_EQ(s.take().size(), c.answered ? 1u : 0u);
    // What follows is dropped, a greeting too.
    s.hello(a.token);
    EXPECT_TRUE(s.take().empty());
    EXPECT_FALSE(s.session->account);
  }
}

// After the greeting a malformed frame costs an error and nothing more. The whole table goes over
// one link with the clock standing still, so its ten frames have to stay under Session::kBadFrames
// or the link would be closed before the end.
TEST(PlaySession, MalformedFramesAreAnsweredAndKeepTheLinkOpen) {
  Play p;
  PlayerRecord& a = p.seat(kArvand, "d1");
  auto s = p.online(a);
  const json::object bad{{"op", "error"}, {"msg", "رسالة غير صالحة"}};
  const std::vector<std::string> cases = {
      "not json",
      "[1,2]",
      R"({"op":"hello","token":5})",
      R"({"op":"cmd","id":1,"cmd":"build"})",
      R"({"op":"cmd","id":"x","cmd":{"t":"world"}})",
      R"({"op":"cmd","id":1,"cmd":{"t":7}})",
      R"({"op":"use","id":1,"item":"cash","t":"x"})",
      std::string("\"") + "\xff\xfe" + "\"",
      std::string(65536, 'x'),  // the longest frame read
      // 21,846 Arabic letters are 43,692 bytes but 21,846 characters: read.
      [] {
        std::string t;
        for (int i = 0; i < 21846; ++i) t += "ب";
        return t;
      }(),
  };
  for (const std::string& frame : cases) {
    SCOPED_TRACE(frame.substr(0, 40));
    s->sendText(frame);
    const auto frames = s->take();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], bad);
    EXPECT_FALSE(s->link->closed);
  }
  EXPECT_TRUE(p.fx.logged("bad message: "));
  // Nothing secret reaches the log.
  for (const auto& line : p.server().log().lines()) {
    EXPECT_EQ(line.find(a.token), std::string::npos);
    EXPECT_EQ(line.find(a.device), std::string::npos);
  }
}

// A binary frame and a text frame over 65,536 characters close the link with
// their codes; a greeted link that keeps sending malformed frames is closed,
// with one log line for the run and one for the close, not one a frame.
TEST(PlaySession, WrongFramesCloseTheLinkWithTheirCodes) {
  Play p;
  PlayerRecord& a = p.seat(kArvand, "d1");
  struct Case {
    const char* what;
    std::function<void(TestSession&)> send;
    int code;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"binary", [](TestSession& s) { s.session->onFrame(R"({"op":"ping"})", true); }, 1003, "binary"},
      {"65,537 characters", [](TestSession& s) { s.sendText(std::string(65537, 'x')); }, 1009, "too long"},
      {"32,769 characters of two units each",
       [](TestSession& s) {
         std::string t;
         // The character takes two UTF-16 units, so 32,769 of them make 65,538 and pass the limit
         // of 65,536. It shows that the length is counted in units and neither in bytes nor in
         // visible characters.
         for (int i = 0; i < 32769; ++i) t += "😀";
         s.sendText(t);
       },
       1009, "too long"},
      {"a run of malformed frames",
       [](TestSession& s) {
         // More frames than the link takes in one minute. The close must come during the run, and
         // what follows it goes unanswered.
         for (int i = 0; i < 100; ++i) s.sendText("{bad");
       },
       1008, "bad messages"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = p.online(a);
    const std::size_t before = p.server().log().lines().size();
    c.send(*s);
    ASSERT_TRUE(s->link->closed);
    EXPECT_EQ(*s->link->closed, (std::pair<std::optional<int>, std::string>{c.code, c.reason}));
    const std::size_t answered = s->take().size();
    // The answers stop with the close, so a hundred bad frames bring no more than kBadFrames
    // errors.
    EXPECT_LE(answered, static_cast<std::size_t>(Session::kBadFrames));
    s->sendText(R"({"op":"ping"})");
    EXPECT_TRUE(s->take().empty());
    EXPECT_LE(p.server().log().lines().size() - before, 2u);
  }
  // Malformed frames spread out keep the link: the count is per minute.
  auto s = p.online(a);
  // One frame every ten seconds is six a minute. In total three times kBadFrames are sent, so a
  // count that never expired would close the link.
  for (int i = 0; i < 3 * Session::kBadFrames; ++i) {
    s->sendText("{bad");
    p.fx.clock.advance(10s);
  }
  EXPECT_FALSE(s->link->closed);
}

TEST(PlaySession, FortyCommandsPassInTenSecondsAndTheFortyFirstWaits) {
  Play p;
  PlayerRecord& a = p.seat(kArvand, "d1");
  auto s = p.online(a);
  // No such command exists, so each one is refused. It takes a place in the budget all the same,
  // and the world stays unchanged while the limit is tested.
  const GameCommand unknown{"no-such-command", {}};
  for (int i = 1; i <= 40; ++i) {
    const json::object r = p.cmd(*s, i, unknown);
    ASSERT_EQ(r.at("id"), i);
    ASSERT_NE(r.at("msg"), "أوامر كثيرة جداً، تمهّل قليلاً");
    // Forty steps of 100 ms put the clock 4 seconds after the first command, well inside the
    // ten-second window, when the forty-first is sent.
    p.fx.clock.advance(100ms);
  }
  const json::object limited = p.cmd(*s, 41, unknown);
  EXPECT_EQ(
      limited,
      (json::object{{"op", "result"}, {"id", 41}, {"ok", false}, {"msg", "أوامر كثيرة جداً، تمهّل قليلاً"}}));
  // Ten seconds after the first, its place is free again; refusals took none.
  p.fx.clock.advance(10s - 4s + 1us);
  EXPECT_NE(p.cmd(*s, 42, unknown).at("msg"), "أوامر كثيرة جداً، تمهّل قليلاً");
  EXPECT_EQ(p.cmd(*s, 43, unknown).at("msg"), "أوامر كثيرة جداً، تمهّل قليلاً");
}

// The budget is the account's: its links share it, and it outlives a link.
TEST(PlaySession, AnAccountsLinksShareOneCommandBudget) {
  Play p;
  PlayerRecord& a = p.seat(kArvand, "d1");
  PlayerRecord& b = p.seat(kBaltora, "d2");
  const GameCommand unknown{"no-such-command", {}};
  const char* const limited = "أوامر كثيرة جداً، تمهّل قليلاً";
  std::vector<std::unique_ptr<TestSession>> links;
  // Four links of one account take turns below, ten commands each. A budget kept by link would let
  // all of them through and more, so the refusal on every link proves that it is shared.
  for (int i = 0; i < 4; ++i) links.push_back(p.online(a));
  for (int i = 1; i <= 40; ++i)
    ASSERT_NE(p.cmd(*links[static_cast<std::size_t>(i % 4)], i, unknown).at("msg"), limited) << i;
  for (auto& link : links) EXPECT_EQ(p.cmd(*link, 41, unknown).at("msg"), limited);
  // A new link of the account is no fresh budget; another account's is.
  links.clear();
  auto again = p.online(a);
  EXPECT_EQ(p.cmd(*again, 42, unknown).at("msg"), limited);
  auto other = p.online(b);
  EXPECT_NE(p.cmd(*other, 1, unknown).at("msg"), limited);
  // The clock stood still during the forty commands, so they all leave the window together.
  p.fx.clock.advance(10s + 1us);
  EXPECT_NE(p.cmd(*again, 43, unknown).at("msg"), limited);
}

TEST(PlaySession, FullStateIsServedAtMostEveryFiveSeconds) {
  Play p;
  PlayerRecord& a = p.seat(kArvand, "d1");
  auto s = p.online(a);
  s->send(json::object{{"op", "full"}});
  EXPECT_EQ(opsOf(s->take()), (std::vector<std::string>{"world", "mine"}));
  p.fx.clock.advance(2s);
  // Two seconds after the first request this one is dropped without an answer. It does not restart
  // the wait: the request three seconds later is five seconds after the first and is served.
  s->send(json::object{{"op", "full"}});
  EXPECT_TRUE(s->take().empty());
  p.fx.clock.advance(3s);
  s->send(json::object{{"op", "full"}});
  EXPECT_EQ(opsOf(s->take()), (std::vector<std::string>{"world", "mine"}));
}

// Each case greets twice on the same day and once on the next. The first greeting brings the gift,
// the second nothing and the third the gift again. Where the gift is zero the gold never moves.
TEST(PlaySession, DailyGoldOncePerUtcDayOverDevicesAndNeverWithoutGold) {
  struct Case {
    const char* name;
    // Mode and store settings decide the gift together: a challenge round gives nothing even with
    // the default settings, and a store value of 0 turns the gift off. A fraction is cut, so 25.9
    // gives 25.
    std::string mode;
    std::string store;
    std::int64_t gift;
  };
  const std::vector<Case> cases = {
      {"default", "sim", "", 10},
      {"from the store settings", "sim", R"({"freeDailyGold": 25.9})", 25},
      {"none set to give", "sim", R"({"freeDailyGold": 0})", 0},
      {"challenge round", "challenge", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play p;
    if (!c.store.empty()) p.server().storeSettings = parseJson(c.store).as_object();
    p.server().settings().mode = c.mode;
    // Taken from the fixture and not from seat(), which would mark today's gift as already had.
    PlayerRecord& a = p.fx.leader(kArvand, "d1");
    a.gold = 3;
    TestSession one(p.server());
    one.hello(a.token);
    TestSession two(p.server());
    two.hello(a.token);
    EXPECT_EQ(a.gold, 3 + c.gift);
    // The day is noted only when something was given, so a day without a gift leaves it empty.
    EXPECT_EQ(a.freeDay, c.gift > 0 ? "2026-03-01" : "");
    // The greeting frames are removed first. What the first link receives after the deferred work
    // and the write can then only be the wallet.
    one.take();
    two.take();
    p.server().runLater();      // the wallet follows the welcome
    p.server().waitForSaves();  // and the gift's write
    const auto wallets = one.take();
    if (c.gift > 0) {
      ASSERT_EQ(wallets.size(), 1u);
      EXPECT_EQ(wallets[0],
                (json::object{{"op", "wallet"},
                              {"gold", 3 + c.gift},
                              {"supporter", false},
                              {"msg", "هدية يومية: " + std::to_string(c.gift) + " ذهب لكل القادة"}}));
    } else {
      EXPECT_TRUE(wallets.empty());
    }
    // The next UTC day gives again.
    p.fx.clock.advance(12h);
    TestSession three(p.server());
    three.hello(a.token);
    EXPECT_EQ(a.gold, 3 + 2 * c.gift);
  }
}

// One account holds 26 links at once, 25 of them over 23 addresses and one with no address. The
// test counts what the ledger keeps and then ends the links one after another.
TEST(PlaySession, SessionsAndAddressesOfAnAccount) {
  Play p;
  PlayerRecord& a = p.seat(kArvand, "d1");
  // Emptied so that the greetings have to put the country back. The check below expects it once,
  // although 26 sessions greeted.
  p.world().humans.clear();
  std::vector<std::unique_ptr<TestSession>> open;
  for (int i = 0; i < 25; ++i) {
    open.push_back(std::make_unique<TestSession>(p.server(), "10.0.0." + std::to_string(i % 23)));
    open.back()->hello(a.token);
  }
  TestSession blank(p.server(), "");
  blank.hello(a.token);
  // 23 different addresses were seen and 20 are kept. The first one is still at the front, so
  // later addresses do not push out earlier ones.
  EXPECT_EQ(p.server().ledger().addresses[a.token].size(), 20u);
  EXPECT_EQ(p.server().ledger().addresses[a.token].front(), "10.0.0.0");
  EXPECT_EQ(p.server().ledger().sessions[a.token].size(), 26u);
  EXPECT_EQ(p.world().humans, std::vector<int>{kArvand});
  // A second greeting on one session holds it once.
  open[0]->hello(a.token);
  EXPECT_EQ(p.server().ledger().sessions[a.token].size(), 26u);
  // Closing all but one leaves the player online; the last one's end takes him off.
  const UtcTime before = a.seen;
  // Time has to pass between the last greeting and the end, otherwise the new "seen" would equal
  // the old one and the check for a later time would fail.
  p.fx.clock.advance(1min);
  for (auto& s : open) s->session->onEnd();
  EXPECT_TRUE(p.server().members().online(a.token));
  blank.session->onEnd();
  EXPECT_FALSE(p.server().members().online(a.token));
  EXPECT_GT(a.seen, before);
  EXPECT_TRUE(p.server().keeper().dirty());
}

// ---- commands ----------------------------------------------------------------------------------

TEST(PlayCommands, AssistantsNeedTheRoleAndTheOwnersCommandsStayHis) {
  Play p;
  p.seat(kArvand, "d1");
  PlayerRecord& helper = p.assistant(kArvand, "d2", {"military"});
  auto s = p.online(helper);
  const json::object build = p.cmd(*s, 7, GameCommand::build(0, BuildingType::oilField));
  EXPECT_EQ(build.at("ok"), false);
  EXPECT_EQ(build.at("msg"), roleRefusal(TeamRole::economy).c_str());
  // A command that no role covers is refused as the owner's own. An unknown name lands here too,
  // before anything looks at what it would do.
  const json::object own = p.cmd(*s, 8, GameCommand{"no-such-command", {}});
  EXPECT_EQ(own.at("msg"), "هذا الأمر لصاحب الدولة فقط");
  EXPECT_FALSE(p.server().keeper().dirty());
}

TEST(PlayCommands, RefusedCommandNeitherBroadcastsNorDirties) {
  Play p;
  PlayerRecord& a = p.seat(kArvand, "d1");
  auto s = p.online(a);
  // Settles the writes left by the greeting, so the dirty flag noted next can change only through
  // the command.
  p.server().waitForSaves();
  const bool wasDirty = p.server().keeper().dirty();
  const std::int64_t seq = p.server().broadcast().worldSeq;
  const json::object r = p.cmd(*s, 3, GameCommand{"no-such-command", {}});
  EXPECT_EQ(r.at("op"), "result");
  EXPECT_EQ(r.at("id"), 3);
  EXPECT_EQ(r.at("ok"), false);
  EXPECT_EQ(p.server().keeper().dirty(), wasDirty);
  EXPECT_FALSE(p.server().broadcast().broadcastScheduled);
  // Runs whatever may have been deferred. Without it the unchanged sequence number and the empty
  // link would prove nothing, as a broadcast is not sent at once.
  p.server().runLater();
  EXPECT_EQ(p.server().broadcast().worldSeq, seq);
  EXPECT_TRUE(s->take().empty());
}

// Four links show who is sent the world after a change. A proposal goes to its sender, its
// receiver and the receiver's assistant, and a post in the world forum goes to all, including the
// third country that got nothing before.
TEST(PlayCommands, ProposalsReachTheReceiverAtOnceAndWorldPostsEveryone) {
  Play p;
  PlayerRecord& a = p.seat(kArvand, "d1");
  PlayerRecord& b = p.seat(kBaltora, "d2");
  PlayerRecord& c = p.seat(kKestria, "d3");
  PlayerRecord& helperOfB = p.assistant(kBaltora, "d4", {});
  auto sa = p.online(a);
  auto sb = p.online(b);
  auto sc = p.online(c);
  auto sh = p.online(helperOfB);
  const json::object r =
      p.cmd(*sa, 1, GameCommand::treaty(kBaltora, TreatyDraft{TreatyType::nonAggression, 10, {}}));
  ASSERT_EQ(r.at("ok"), true) << r;
  ASSERT_FALSE(p.world().proposals.empty());
  EXPECT_TRUE(p.server().keeper().dirty());
  p.server().runLater();
  EXPECT_EQ(opsOf(sa->take()), (std::vector<std::string>{"world", "mine"}));
  const auto toB = sb->take();
  ASSERT_EQ(opsOf(toB), (std::vector<std::string>{"world", "mine"}));
  // The proposal travels in the receiver's private part, so that part has to be sent together with
  // the world.
  EXPECT_FALSE(toB[1].at("mine").at("proposals").as_array().empty());
  EXPECT_EQ(opsOf(sh->take()), (std::vector<std::string>{"world", "mine"}));
  // The uninvolved country must hear nothing of the proposal at this point, not even an empty
  // update.
  EXPECT_TRUE(sc->take().empty());

  const json::object post = p.cmd(*sc, 2, GameCommand::worldPost("مرحباً بالجميع في المنبر"));
  ASSERT_EQ(post.at("ok"), true) << post;
  p.server().runLater();
  for (TestSession* s : {sa.get(), sb.get(), sc.get(), sh.get()})
    EXPECT_EQ(opsOf(s->take()), (std::vector<std::string>{"world", "mine"}));
}

// ---- gold items --------------------------------------------------------------------------------

TEST(PlayItems, RushesCostTheirDaysRoundedUpAndAtLeastFive) {
  struct Case {
    double days;
    std::int64_t price;
  };
  // The price is the remaining days rounded up, with a floor of 5. For 2.2 days that is 3, raised
  // to 5, and for 7.1 days it is 8.
  for (const Case& c : {Case{2.2, 5}, Case{7.1, 8}}) {
    SCOPED_TRACE(c.days);
    Play p;
    PlayerRecord& a = p.seat(kArvand, "d1", 20);
    const int province = p.server().round().sim->index.owned(kArvand).front();
    p.world().countries[kArvand].construction.push_back(
        ConstructionProject{province, BuildingType::oilField, 1, c.days, 10, 0});
    auto s = p.online(a);
    // The key names the project by its province and building type, so the project above has to be
    // in the same province.
    const std::string key = "rush:build:" + std::to_string(province) + "/oilField";
    const json::object r = p.use(*s, 4, key);
    EXPECT_EQ(r, (json::object{{"op", "result"},
                               {"id", 4},
                               {"ok", true},
                               {"msg", "تم التسريع مقابل " + std::to_string(c.price) + " ذهب"},
                               {"gold", 20 - c.price}}));
    // The rush sets the remaining days to 0 and leaves the project in the list; finishing it is
    // not part of the purchase.
    EXPECT_EQ(p.world().countries[kArvand].construction.front().days, 0);
    EXPECT_TRUE(p.fx.logged("rushed " + key + " for " + std::to_string(c.price) + " gold"));
    // Rushes are not entered in the day's uses, so the daily limits do not touch them.
    EXPECT_TRUE(a.uses.empty());
    // Too little gold for the next one: refused with the price, nothing taken.
    p.world().countries[kArvand].construction.front().days = 30;
    const json::object poor = p.use(*s, 5, key);
    EXPECT_EQ(poor.at("msg"),
              ("رصيد الذهب لا يكفي (30 ذهب مطلوب، لديك " + std::to_string(20 - c.price) + ")").c_str());
    EXPECT_EQ(a.gold, 20 - c.price);
  }
}

// A limit set in the store settings goes before the catalogue's, and an item not named there keeps
// its catalogue limit. The gold is ample, so no refusal here can come from the price.
TEST(PlayItems, DailyLimitsComeFromTheStoreSettingsOrTheCatalogue) {
  Play p;
  PlayerRecord& a = p.seat(kArvand, "d1", 20000);
  p.server().storeSettings = parseJson(R"({"limits": {"cash": 3}})").as_object();
  auto s = p.online(a);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p.use(*s, i, "cash").at("ok"), true) << i;
  const json::object fourth = p.use(*s, 9, "cash");
  EXPECT_EQ(fourth.at("msg"), "استخدمت هذا العنصر 3 مرة اليوم، عُد غداً");
  // The refused fourth try is not counted as a use.
  EXPECT_EQ(a.usedToday("cash", p.fx.clock.now()), 3);
  // The catalogue's one a day for another item.
  EXPECT_EQ(p.use(*s, 10, "calm").at("ok"), true);
  EXPECT_EQ(p.use(*s, 11, "calm").at("msg"), "استخدمت هذا العنصر 1 مرة اليوم، عُد غداً");
  // perDay 0 and no limit set: the limit does not refuse, the engine may.
  EXPECT_EQ(p.use(*s, 20, "vp").at("ok"), true);
  EXPECT_EQ(p.use(*s, 21, "vp").at("msg"), "لديك نائب رئيس بالفعل في هذه الجولة");
  // The second try was refused by the game's own rule and not by a limit, and it is not counted
  // either.
  EXPECT_EQ(a.usedToday("vp", p.fx.clock.now()), 1);
  // A new UTC day counts afresh.
  p.fx.clock.advance(12h);
  EXPECT_EQ(p.use(*s, 30, "cash").at("ok"), true);
  EXPECT_EQ(a.usesDay, "2026-03-02");
  EXPECT_EQ(a.usedToday("cash", p.fx.clock.now()), 1);
  // A limit of 0 set for an item lifts its catalogue limit.
  p.server().storeSettings = parseJson(R"({"limits": {"cash": 0}})").as_object();
  // One use of this day is already on record, so these three make four, one more than the earlier
  // limit of 3 allowed.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p.use(*s, 40 + i, "cash").at("ok"), true) << i;
}

// Whatever the reason of a refusal, the gold, the day's uses and the world have to stay as they
// were. The answer still carries the current gold, so the client can show the right amount.
TEST(PlayItems, RefusedItemsCostNothing) {
  struct Case {
    const char* name;
    std::function<void(Play&, PlayerRecord&)> arrange;
    std::string item;
    std::string msg;
  };
  const std::vector<Case> cases = {
      {"badge twice", [](Play&, PlayerRecord& a) { a.sup = true; }, "badge", "لديك الشارة بالفعل"},
      {"engine refusal", [](Play& p, PlayerRecord&) { p.world().countries[kArvand].construction.clear(); },
       "build", "لا توجد مشاريع جارية لتسريعها"},
      {"unknown item", [](Play&, PlayerRecord&) {}, "gold-rain", "عنصر غير معروف"},
      {"too little gold", [](Play&, PlayerRecord& a) { a.gold = 10; }, "cash", "رصيد الذهب لا يكفي (10/30)"},
      {"no-gold round", [](Play& p, PlayerRecord&) { p.server().settings().noTopups = true; }, "cash",
       "هذه الجولة بلا ذهب: لا متجر ولا تسريع ولا إعلانات مدفوعة ولا مهمات تُدفع بالذهب، والكل يلعب بنفس "
       "الإمكانات"},
      {"challenge round", [](Play& p, PlayerRecord&) { p.server().settings().mode = "challenge"; },
       "rush:build:0/oilField",
       "جولات التحدي بلا جوائز وبلا ذهب: لا متجر ولا تسريع ولا إعلانات مدفوعة ولا مهمات تُدفع بالذهب، والكل "
       "يلعب بنفس "
       "الإمكانات"},
      {"challenge announce", [](Play& p, PlayerRecord&) { p.server().settings().mode = "challenge"; },
       "announce",
       "جولات التحدي بلا جوائز وبلا ذهب: لا متجر ولا تسريع ولا إعلانات مدفوعة ولا مهمات تُدفع بالذهب، والكل "
       "يلعب بنفس "
       "الإمكانات"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play p;
    PlayerRecord& a = p.seat(kArvand, "d1", 100);
    c.arrange(p, a);
    auto s = p.online(a);
    // Read after the arrangement, because one case lowers the gold to 10. That gives its message
    // "10/30": 10 owned, 30 asked.
    const std::int64_t gold = a.gold;
    const json::object r = p.use(*s, 6, c.item);
    EXPECT_EQ(r.at("ok"), false);
    EXPECT_EQ(r.at("msg"), c.msg.c_str());
    EXPECT_EQ(r.at("gold"), gold);
    EXPECT_EQ(a.gold, gold);
    EXPECT_TRUE(a.uses.empty());
    // Runs the deferred work to show that a refused item schedules no update for the buyer.
    p.server().runLater();
    EXPECT_TRUE(s->take().empty());
  }
  // A complaint goes through in a challenge round, for free.
  Play p;
  p.server().settings().mode = "challenge";
  PlayerRecord& a = p.seat(kArvand, "d1", 7);
  auto s = p.online(a);
  // Written out by hand because the complaint carries a text, which the helper for items cannot
  // send.
  s->send(json::object{
      {"op", "use"}, {"id", 1}, {"item", "complaint"}, {"text", "المجلس ظلمنا في القرار الأخير"}});
  p.server().waitForSaves();  // answered once the complaint is written
  EXPECT_EQ(s->take().at(0), (json::object{{"op", "result"},
                                           {"id", 1},
                                           {"ok", true},
                                           {"msg", "وصلت شكواك إلى إدارة اللعبة، وستراجعها"},
                                           {"gold", 7}}));
}

TEST(PlayItems, BadgeMakesASupporterAndItemsReachOnlyTheBuyer) {
  Play p;
  PlayerRecord& a = p.seat(kArvand, "d1", 60);
  PlayerRecord& b = p.seat(kBaltora, "d2");
  auto s = p.online(a);
  auto other = p.online(b);
  // Sixty gold less the badge's 50 leaves the 10 in the answer.
  const json::object r = p.use(*s, 2, "badge");
  EXPECT_EQ(
      r, (json::object{
             {"op", "result"}, {"id", 2}, {"ok", true}, {"msg", "تم: شارة الداعم الذهبية"}, {"gold", 10}}));
  EXPECT_TRUE(a.sup);
  EXPECT_TRUE(p.fx.logged(a.name + " used badge"));
  p.server().runLater();
  // The buyer's own link gets the new world after the deferred work. The other player's stays
  // silent, unlike after a post in the world forum.
  EXPECT_EQ(opsOf(s->take()), (std::vector<std::string>{"world", "mine"}));
  EXPECT_TRUE(other->take().empty());
}

// The assistant pays from his own gold, and the leader's stays out of it. A store item is refused
// outright, and a rush depends on the role its kind needs, which for a building is economy.
TEST(PlayItems, AssistantsMayOnlyRushWithTheRole) {
  Play p;
  p.seat(kArvand, "d1");
  PlayerRecord& helper = p.assistant(kArvand, "d2", {"military"});
  helper.gold = 50;
  const int province = p.server().round().sim->index.owned(kArvand).front();
  p.world().countries[kArvand].construction.push_back(
      ConstructionProject{province, BuildingType::oilField, 1, 3, 10, 0});
  auto s = p.online(helper);
  EXPECT_EQ(p.use(*s, 1, "cash").at("msg"), "عناصر المتجر لصاحب الدولة، والمساعد يستطيع التسريع فقط");
  EXPECT_EQ(p.use(*s, 2, "rush:build:" + std::to_string(province) + "/oilField").at("msg"),
            ("ليس من صلاحياتك: يحتاج \"" + teamRoleNames()[enumIndex(TeamRole::economy)] + "\"").c_str());
  // The role is added to the record while the link is open. The next rush succeeds without a new
  // greeting, so rights are read at each use and not fixed at the hello.
  helper.tRoles.push_back("economy");
  const json::object paid = p.use(*s, 3, "rush:build:" + std::to_string(province) + "/oilField");
  EXPECT_EQ(paid.at("ok"), true) << json::serialize(paid);
  // Three days fall under the floor of 5, so 50 becomes 45. The two refusals before it took
  // nothing.
  EXPECT_EQ(helper.gold, 45);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
