// The round link fed every message a server sends, each mutated where it can
// be: every key near the top given a number past 64 bits, a real past a
// double, NaN, a wrong kind, or taken away. Whatever the link makes of each,
// the program goes on, the link stays up and a clean world and a request
// still go through afterwards. Run under the sanitizers.
#include <string>
#include <variant>
#include <vector>

#include "online/session_fixture.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::waitUntil;

// What a value is replaced with. A raw token is written into the text in place of the value, for what a
// JSON tree cannot hold (NaN, a real past a double).
struct Mutation {
  const char* name;
  std::optional<json::value> value;  // none: the raw token, or the key removed when that is empty too
  const char* raw = "";
};

const std::vector<Mutation>& mutations() {
  static const std::vector<Mutation> all = {
      {"1e19", json::value(1e19)},
      {"-1e19", json::value(-1e19)},
      {"2^63", json::value(std::uint64_t{9223372036854775808u})},
      {"2^64-1", json::value(std::uint64_t{18446744073709551615u})},
      {"-2^63", json::value(std::int64_t{-9223372036854775807 - 1})},
      {"2^31", json::value(std::int64_t{2147483648})},
      {"-1", json::value(-1)},
      {"a half", json::value(0.5)},
      {"a text", json::value("x")},
      {"true", json::value(true)},
      {"null", json::value(nullptr)},
      {"a list", json::value(json::array{1, "a"})},
      {"a map", json::value(json::object{{"k", 1}})},
      {"NaN", std::nullopt, "NaN"},
      {"1e999", std::nullopt, "1e999"},
      {"-1e999", std::nullopt, "-1e999"},
      {"2^64", std::nullopt, "18446744073709551616"},
      {"removed", std::nullopt},
  };
  return all;
}

// A path of keys and list places from the top of a message.
using Path = std::vector<std::variant<std::string, std::size_t>>;

void _paths(const json::value& v, Path& at, int depth, std::vector<Path>& out) {
  if (depth == 0) return;
  if (v.is_object()) {
    for (const auto& kv : v.get_object()) {
      at.emplace_back(std::string(kv.key()));
      out.push_back(at);
      _paths(kv.value(), at, depth - 1, out);
      at.pop_back();
    }
  } else if (v.is_array()) {
    // The first entry stands for the rest.
    if (v.get_array().empty()) return;
    at.emplace_back(std::size_t{0});
    out.push_back(at);
    _paths(v.get_array()[0], at, depth - 1, out);
    at.pop_back();
  }
}

std::string pathText(const Path& path) {
  std::string out;
  for (const auto& step : path) {
    if (const auto* key = std::get_if<std::string>(&step))
      out += (out.empty() ? "" : ".") + *key;
    else
      out += "[" + std::to_string(std::get<std::size_t>(step)) + "]";
  }
  return out;
}

std::vector<Path> pathsOf(const json::object& message, int depth) {
  std::vector<Path> out;
  Path at;
  _paths(message, at, depth, out);
  return out;
}

// The message's text with the value at `path` mutated.
std::string mutated(json::object message, const Path& path, const Mutation& m) {
  json::value root = std::move(message);
  json::value* parent = &root;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    if (const auto* key = std::get_if<std::string>(&path[i]))
      parent = &parent->as_object()[*key];
    else
      parent = &parent->as_array()[std::get<std::size_t>(path[i])];
  }
  const bool raw = *m.raw != '\0';
  const json::value replacement = m.value ? *m.value : json::value(raw ? "@mutated@" : "");
  if (const auto* key = std::get_if<std::string>(&path.back())) {
    if (!m.value && !raw)
      parent->as_object().erase(*key);
    else
      parent->as_object()[*key] = replacement;
  } else {
    json::array& list = parent->as_array();
    const std::size_t i = std::get<std::size_t>(path.back());
    if (!m.value && !raw)
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    else
      list[i] = replacement;
  }
  std::string text = json::serialize(root);
  if (raw) text.replace(text.find("\"@mutated@\""), 11, m.raw);
  return text;
}

class SessionFuzzTest : public test::SessionTest {
 protected:
  // Every mutation of every path of `message` down to `depth`, each sent as `frame` makes it.
  template <class Send>
  std::size_t everyMutation(const json::object& message, int depth, Send frame) {
    std::size_t sent = 0;
    for (const Path& path : pathsOf(message, depth))
      for (const Mutation& m : mutations()) {
        frame(mutated(message, path, m));
        ++sent;
      }
    return sent;
  }
};

TEST_F(SessionFuzzTest, NoMutatedMessageEndsTheProgramOrTheLink) {
  GameController& c = withController();
  const json::object wallet{{"op", "wallet"},
                            {"gold", 25},
                            {"supporter", true},
                            {"roles", json::array{"economy"}},
                            {"msg", "هدية"}};
  const json::object result{{"op", "result"}, {"id", 1}, {"ok", true}, {"msg", "تم"}, {"gold", 30}};
  const json::object over{{"op", "roundOver"},
                          {"results", json::array{json::object{{"place", 1},
                                                               {"name", "سالم"},
                                                               {"countryAr", "أرفاند"},
                                                               {"score", 120.5},
                                                               {"title", "القائد الأول"}}}}};
  // A code the link only notes: one that closes the link for good would end the run.
  const json::object error{
      {"op", "error"}, {"msg", "مهلاً"}, {"code", "slow"}, {"until", "2026-12-17T15:00:00.000Z"}};
  json::object team = welcome();
  team["team"] = json::object{{"roles", json::array{"war"}}};

  std::size_t sent = 0;
  const auto text = [&](const std::string& t) { server.sendText(t); };
  for (const json::object* m :
       std::initializer_list<const json::object*>{&wallet, &result, &over, &error, &team}) {
    sent += everyMutation(*m, 4, text);
    sync();
    ASSERT_NE(session->status(), LinkStatus::offline) << json::serialize(*m);
  }
  // The private part, its envelope and the records just under it.
  sent += everyMutation(parseJson(mineText(2, 2)).as_object(), 3, text);
  sync();

  // The state frames: their envelope, the world's own keys and the round's. Each waits for its decode, so
  // that the run is as fast as the link and no frame is refused as too many.
  const auto binary = [&](const std::string& t) {
    const std::uint64_t come = session->framesCome();
    server.sendBinary(gzipCompress(t));
    ASSERT_TRUE(waitUntil([&] { return session->framesCome() > come && session->framesWaiting() == 0; }));
  };
  sent += everyMutation(parseJson(gzipDecompress(worldFrame(3, 3))).as_object(), 2, binary);
  sent += everyMutation(parseJson(gzipDecompress(deltaFrame(1, 1, 4, 4))).as_object(), 3, binary);
  sync();
  RecordProperty("messages", static_cast<int>(sent));
  ASSERT_FALSE(session->closed());

  // The link still takes a whole world and answers a request.
  server.send(welcome());
  ASSERT_TRUE(waitUntil([&] { return session->status() == LinkStatus::online; }));
  sendState(900, 9);
  ASSERT_TRUE(waitUntil([&] { return c.state().day == 9; }));
  const std::size_t before = trains().size();
  QFuture<CommandResult> asked = c.act(GameCommand::train(5));
  ASSERT_TRUE(waitForTrains(before + 1));
  server.send(
      json::object{{"op", "result"}, {"id", trains().back().message.at("id")}, {"ok", true}, {"msg", "تم"}});
  EXPECT_EQ(answer(asked), CommandResult::done("تم"));
}

// Whole states built of a mutated world and its own private part, or of a world and a mutated private
// part: each is read into the mirror or refused, and a refused one ends the link for good, so the next
// comes on a link of its own.
TEST_F(SessionFuzzTest, NoMutatedStateEndsTheProgram) {
  std::int64_t seq = 10;
  int read = 0, refused = 0;
  // One state of `world` and `mine` (texts, "seq" set here) on a link that is up.
  const auto state = [&](json::object world, json::object mine) {
    if (!session || session->closed()) {
      controller.reset();
      withController();
    }
    world["seq"] = ++seq;
    mine["seq"] = seq;
    const std::uint64_t come = session->framesCome();
    server.send(mine);
    server.sendBinary(gzipCompress(json::serialize(world)));
    ASSERT_TRUE(waitUntil([&] { return session->framesCome() > come && session->framesWaiting() == 0; }));
    session->closed() ? ++refused : ++read;
  };
  const json::object world = parseJson(gzipDecompress(worldFrame(5, 5))).as_object();
  const json::object mine = parseJson(mineText(5, 5)).as_object();

  // Every key of the world, given a number past 64 bits, a text, null, or taken away.
  const std::vector<Mutation> kinds = {mutations()[0], mutations()[8], mutations()[10], mutations().back()};
  std::size_t worldKeys = 0;
  for (const Path& path : pathsOf(world, 2)) {
    if (path.size() != 2 || std::get<std::string>(path[0]) != "state") continue;
    ++worldKeys;
    for (const Mutation& m : kinds) {
      SCOPED_TRACE(pathText(path) + ": " + m.name);
      state(parseJson(mutated(world, path, m)).as_object(), mine);
    }
  }
  ASSERT_GT(worldKeys, 20u);
  // Every key of the private part, every mutation (those a tree cannot hold come as text).
  for (const Path& path : pathsOf(mine, 2))
    for (const Mutation& m : mutations()) {
      if (*m.raw) continue;
      SCOPED_TRACE(pathText(path) + ": " + m.name);
      state(world, parseJson(mutated(mine, path, m)).as_object());
    }
  RecordProperty("read", read);
  RecordProperty("refused", refused);
  EXPECT_GT(refused, 0);
  EXPECT_GT(read, 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
