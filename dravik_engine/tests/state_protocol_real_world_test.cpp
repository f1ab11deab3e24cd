// The state protocol over a real online round: world2026 with three players,
// computer opponents, wars, letters, a bloc chat and a secret treaty, played
// for 120 days. Each day the server's snapshot goes out as frames; a receiver
// that takes every day's delta, one that takes a week of deltas at once and
// one that takes only whole worlds all mirror the same world, and each
// player's own records come through whole. The frames are the same on a
// second run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/gzip.h"
#include "data/world_atlas.h"
#include "engine/commands.h"
#include "engine/game_command.h"
#include "engine/scenario.h"
#include "engine/sim.h"
#include "model/game_state.h"
#include "model/json_util.h"
#include "online/delta.h"
#include "online/protocol.h"
#include "online/public_world.h"
#include "online/state_assembler.h"
#include "online/state_message.h"
#include "scenario_test_util.h"
#include "support/fixture_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

std::uint64_t frameHash(std::string_view bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

bool allFinite(const json::value& v) {
  switch (v.kind()) {
    case json::kind::double_: return std::isfinite(v.get_double());
    case json::kind::object:
      for (const auto& kv : v.get_object())
        if (!allFinite(kv.value())) return false;
      return true;
    case json::kind::array:
      for (const json::value& e : v.get_array())
        if (!allFinite(e)) return false;
      return true;
    default: return true;
  }
}

// Equal as JSON values (maps in any key order), walking maps of the same key
// order side by side: a daily comparison of two whole worlds.
bool sameJson(const json::value& x, const json::value& y) {
  if (x.kind() != y.kind()) return x == y;  // integers of either sign kind
  if (x.is_array()) {
    const json::array& a = x.get_array();
    const json::array& b = y.get_array();
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!sameJson(a[i], b[i])) return false;
    return true;
  }
  if (!x.is_object()) return x == y;
  const json::object& a = x.get_object();
  const json::object& b = y.get_object();
  if (a.size() != b.size()) return false;
  auto j = b.begin();
  for (const auto& kv : a) {
    const json::value* other = nullptr;
    if (j != b.end() && j->key() == kv.key()) {
      other = &j->value();
      ++j;
    } else {
      other = b.if_contains(kv.key());
      j = b.end();
    }
    if (!other || !sameJson(kv.value(), *other)) return false;
  }
  return true;
}

json::object textMessage(std::string_view text) {
  return json::object(parseJson(text).get_object(), json::storage_ptr());
}

std::string wdFrame(std::int64_t from, std::int64_t seq, const std::vector<json::value>& patches,
                    const RoundInfo& round) {
  json::object m;
  m["op"] = "wd";
  m["seq"] = seq;
  m["from"] = from;
  json::array p;
  for (const json::value& d : patches) p.push_back(d);
  m["p"] = std::move(p);
  m["round"] = round.toJson();
  return gzipCompress(writeJson(m));
}

// What a player's mirror must show of itself as the full world has it.
void expectOwnRecords(const GameState& mirror, const GameState& world, int player) {
  const auto p = static_cast<std::size_t>(player);
  EXPECT_EQ(writeJson(mirror.countries[p].toJson()), writeJson(world.countries[p].toJson()));
  const auto ownJson = [player](const auto& list) {
    json::array out;
    for (const auto& r : list)
      if (r.owner == player) out.push_back(r.toJson());
    return writeJson(out);
  };
  EXPECT_EQ(ownJson(mirror.armies), ownJson(world.armies));
  EXPECT_EQ(ownJson(mirror.airWings), ownJson(world.airWings));
  EXPECT_EQ(ownJson(mirror.fleets), ownJson(world.fleets));
  EXPECT_EQ(ownJson(mirror.bases), ownJson(world.bases));
  const auto battles = [player](const GameState& s) {
    json::array out;
    for (const Battle& b : s.battles)
      if (b.attacker == player || b.defender == player) out.push_back(b.toJson());
    return writeJson(out);
  };
  EXPECT_EQ(battles(mirror), battles(world));
  const auto letters = [player](const GameState& s, bool all) {
    json::array out;
    for (const LeaderMessage& m : s.messages) {
      bool mine = all || m.to == player || m.from == player || m.to == -1 || m.to == -4;
      if (!mine && m.to == -3 && m.bloc)
        for (const Bloc* b : s.blocsOf(player)) mine = mine || b->id == *m.bloc;
      if (mine) out.push_back(m.toJson());
    }
    return writeJson(out);
  };
  EXPECT_EQ(letters(mirror, true), letters(world, false));
  const std::string suffix = ":" + std::to_string(player);
  for (const auto& [key, value] : world.stats)
    if (key.starts_with("t:") && key.ends_with(suffix)) {
      EXPECT_EQ(mirror.stat(key), value) << key;
    }
  for (const auto& [key, value] : mirror.stats)
    if (key.starts_with("t:")) {
      EXPECT_TRUE(key.ends_with(suffix)) << key;
    }
}

constexpr int kRoundDays = 120;

bool checkDay(std::int64_t seq) { return seq > 0 && seq % 10 == 0; }

// Plays the round; with checks, runs the three receivers beside the sender.
// Gives a hash of every frame sent on the check days, in order. Without checks
// only the snapshots that those frames need are taken.
void playOnlineRound(bool check, std::vector<std::uint64_t>& frames) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "ARM", "world2026", 2026);
  GameState& s = sim->state;
  const WorldAtlas& atlas = sim->atlas();
  const int arm = *atlas.indexOf("ARM");
  const int aze = *atlas.indexOf("AZE");
  const int usa = *atlas.indexOf("USA");
  const int geo = *atlas.indexOf("GEO");
  s.settings.online = true;
  s.settings.minutesPerDay = 10;
  s.settings.protectDays = 0;
  s.humans = {arm, aze, usa};
  s.players = {arm, aze, usa};
  const std::vector<int> players = s.players;
  Bloc chat;
  chat.id = "b_caucasus";
  chat.name = "القوقاز";
  chat.kind = "military";
  chat.members = {arm, usa};
  chat.leader = arm;
  s.blocs.push_back(chat);
  signTreaty(s, TreatyType::defensePact, arm, usa).terms["secret"] = true;

  RoundInfo round;
  round.id = 7;
  round.mpd = 10;
  StateAssembler a, b, c;  // every delta; a week of deltas at once; whole worlds only
  std::vector<json::value> sinceB;
  std::int64_t seqB = 0;

  json::value lastPublic;
  for (std::int64_t seq = 0; seq <= kRoundDays; ++seq) {
    if (seq == 1) {
      ASSERT_TRUE(sim->commands().apply(arm, GameCommand::declare(aze, WarGoalType::annexProvinces)).ok);
      ASSERT_TRUE(sim->commands().apply(usa, GameCommand::declare(geo, WarGoalType::annexProvinces)).ok);
    }
    if (seq % 15 == 1) {
      EXPECT_TRUE(sim->commands().apply(arm, GameCommand::message(usa, "رسالة " + std::to_string(seq))).ok);
      EXPECT_TRUE(sim->commands().apply(usa, GameCommand::message(geo, "إلى جورجيا")).ok);
      EXPECT_TRUE(sim->commands().apply(aze, GameCommand::worldPost("إلى العالم", std::nullopt)).ok);
      EXPECT_TRUE(sim->commands().apply(usa, GameCommand::blocMessage(chat.id, "إلى التكتل")).ok);
    }
    if (seq > 0) sim->tick();
    round.day = static_cast<int>(s.day);
    const bool today = checkDay(seq);
    if (!check && !today && !checkDay(seq + 1)) {
      sim->notices.clear();
      continue;
    }

    // The sender's snapshot: the public world kept for tomorrow's delta.
    JsonArena arena;
    const json::object full = s.toJson();
    json::value world = publicWorld(full);
    EXPECT_TRUE(allFinite(world)) << "day " << seq;
    const std::string worldBytes = encodeWorldMessage(world.get_object(), round, seq);
    std::vector<json::value> patches;
    if (seq > 0)
      if (json::value d = jsonDiff(lastPublic, world); !d.is_null()) patches.push_back(std::move(d));
    const std::string dayBytes = wdFrame(seq - 1, seq, patches, round);
    // Armenia's part every day, the others' on the check days.
    std::vector<std::string> mines;
    for (const int p : players) {
      if (p != arm && !today) break;
      json::array notices;
      for (const SimNotice& n : sim->notices)
        if (n.country == p) notices.push_back(noticeToJson(n));
      mines.push_back(encodeMineMessage(privatePart(full, p), notices, seq));
    }
    sim->notices.clear();
    if (today) {
      frames.push_back(frameHash(worldBytes));
      frames.push_back(frameHash(dayBytes));
      for (const std::string& m : mines) frames.push_back(frameHash(m));
    }
    lastPublic = std::move(world);
    if (!check) continue;

    // Receivers of Armenia's player.
    const json::object* outA = nullptr;
    const json::object* outB = nullptr;
    if (seq == 0) {
      a.add(decodeStateMessage(worldBytes));
      b.add(decodeStateMessage(worldBytes));
    } else {
      a.add(decodeStateMessage(dayBytes));
    }
    outA = a.add(textMessage(mines[0]));
    c.add(decodeStateMessage(worldBytes));
    const json::object* outC = c.add(textMessage(mines[0]));
    ASSERT_TRUE(outA && outC) << "day " << seq;
    EXPECT_FALSE(a.gap());
    EXPECT_TRUE(sameJson(outA->at("state"), outC->at("state"))) << "day " << seq;
    EXPECT_TRUE(outA->at("notices") == outC->at("notices") && outA->at("round") == outC->at("round"));

    for (const json::value& d : patches) sinceB.emplace_back(d, json::storage_ptr());
    if (seq > 0 && (seq - seqB == 7 || today)) {
      if (seq - seqB == 7) {
        EXPECT_EQ(sinceB.size(), 7u) << "every day of a week changes the world";
      }
      b.add(decodeStateMessage(wdFrame(seqB, seq, sinceB, round)));
      outB = b.add(textMessage(mines[0]));
      ASSERT_TRUE(outB) << "day " << seq;
      EXPECT_FALSE(b.gap());
      sinceB.clear();
      seqB = seq;
    }
    if (!today) continue;

    const std::string text = readState(*outA, s.atlas).toText();
    EXPECT_EQ(readState(*outB, s.atlas).toText(), text) << "day " << seq;
    EXPECT_EQ(readState(*outC, s.atlas).toText(), text) << "day " << seq;
    for (std::size_t k = 0; k < players.size(); ++k) {
      SCOPED_TRACE("player " + std::to_string(players[k]) + " day " + std::to_string(seq));
      StateAssembler other;
      const json::object* out = outC;  // C follows Armenia already
      if (k > 0) {
        other.add(decodeStateMessage(worldBytes));
        out = other.add(textMessage(mines[k]));
      }
      ASSERT_TRUE(out);
      expectOwnRecords(readState(*out, s.atlas), s, players[k]);
    }
  }
  if (check) {
    EXPECT_GE(s.wars.size(), 2u);
    EXPECT_TRUE(std::any_of(s.treaties.begin(), s.treaties.end(), [](const Treaty& t) {
      return t.terms.contains("secret") && t.terms.at("secret") == true;
    })) << "the secret treaty lasts the round";
  }
}

TEST(StateProtocolRealWorld, ThreeReceiversMirrorAHundredAndTwentyDayRound) {
  std::vector<std::uint64_t> first, second;
  playOnlineRound(true, first);
  if (HasFatalFailure()) return;
  playOnlineRound(false, second);
  EXPECT_EQ(second.size(), 12u * 5);
  EXPECT_EQ(second, first) << "the same round sends the same frames";
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
