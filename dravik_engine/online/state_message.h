#pragma once
// The state messages of an online round: "world" (the whole public world) and
// "wd" (its deltas), sent as gzip-compressed binary frames, and "mine" (one
// player's private part and notices), sent as text; the notice form they carry;
// and the reading of an assembled state into a GameState.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/sim_notice.h"
#include "model/game_state.h"
#include "model/json_fwd.h"
#include "model/run_jobs.h"

namespace dravik {

struct RoundInfo;
struct WorldAtlas;

/// The most a binary state frame may unpack to.
inline constexpr std::size_t kStateMessageMaxBytes = std::size_t{64} << 20;
/// The deepest nesting a state frame may hold: a delta of the deepest edit
/// jsonPatch takes, with room for the message around it.
inline constexpr std::size_t kStateMessageMaxDepth = 3 * 64 + 16;

/// The UTF-8 JSON text of {"op": "world", "seq", "state", "round"}.
std::string worldMessageBytes(const json::object& state, const RoundInfo& round, std::int64_t seq);
/// The UTF-8 JSON text of {"op": "wd", "seq", "from", "p": patches, "round"},
/// written around the patches in place; `round` is a RoundInfo's toJson.
std::string wdMessageBytes(std::int64_t from, std::int64_t seq,
                           const std::vector<const json::value*>& patches, const json::value& round);
/// The same wd text around patches already written as JSON text (writeJson).
std::string wdMessageBytes(std::int64_t from, std::int64_t seq,
                           const std::vector<std::string_view>& patchTexts, const json::value& round);
/// The same texts, their long lists written by run's jobs; without a runner, the ones above.
std::string worldMessageBytes(const json::object& state, const RoundInfo& round, std::int64_t seq,
                              const RunJobs& run);
std::string wdMessageBytes(std::int64_t from, std::int64_t seq,
                           const std::vector<const json::value*>& patches, const json::value& round,
                           const RunJobs& run);
/// worldMessageBytes compressed with gzip at level 6: a "world" frame.
std::string encodeWorldMessage(const json::object& state, const RoundInfo& round, std::int64_t seq);
/// The JSON text of {"op": "mine", "seq", "mine", "notices"}.
std::string encodeMineMessage(const json::object& mine, const json::array& notices, std::int64_t seq);

/// The JSON object of a binary frame, in ordinary heap memory (a client holds
/// and patches it for long). Fails with GzipError on a frame that is not one
/// whole gzip member or unpacks past kStateMessageMaxBytes, and with
/// JsonFormatError on text that is not UTF-8 JSON, nests deeper than
/// kStateMessageMaxDepth or is not an object.
json::object decodeStateMessage(std::string_view bytes);

/// The GameState of an assembled "state" message. What the public world drops
/// (a country's ledger and "aiTarget", the units of foreign forces, the order of
/// battle of foreign battles) the save reader already takes as empty, and what
/// it neutralises reads as written; every key a save must hold is still
/// required. Fails as GameState::fromJson does.
GameState readState(const json::object& message, std::shared_ptr<const WorldAtlas> atlas);
/// The same, its longest lists read by jobs run by `run`.
GameState readState(const json::object& message, std::shared_ptr<const WorldAtlas> atlas, const RunJobs& run);

/// A notice as a "mine" carries it: {"k", "t", "p", "a" only for an alert}.
json::object noticeToJson(const SimNotice& notice);
/// A notice read back: an unknown kind is info, an absent "a" no alert, a
/// null "p" no province. Fails with JsonFormatError without a text "t".
SimNotice noticeFromJson(const json::value& v);

}  // namespace dravik
