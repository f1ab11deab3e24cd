#include "online/state_message.h"

#include <algorithm>

#include "data/gzip.h"
#include "data/world_atlas.h"
#include "model/json_out.h"
#include "model/json_parse_depth.h"
#include "model/json_text_jobs.h"
#include "model/json_util.h"
#include "online/protocol.h"

namespace dravik {

namespace {

// A world message around its state, which write() puts in its place.
template <class Write>
void _writeWorld(JsonText& t, const RoundInfo& round, std::int64_t seq, Write&& write) {
  t.put('{');
  t.key("op");
  t.text("world");
  t.put(',');
  t.key("seq");
  t.integer(seq);
  t.put(',');
  t.key("state");
  write();
  t.put(',');
  t.key("round");
  t.value(round.toJson());
  t.put('}');
}

// A delta message around its patches, each of which write(patch) puts in its place.
template <class Patches, class Write>
void _writeWd(JsonText& t, std::int64_t from, std::int64_t seq, const Patches& patches,
              const json::value& round, Write&& write) {
  t.put('{');
  t.key("op");
  t.text("wd");
  t.put(',');
  t.key("seq");
  t.integer(seq);
  t.put(',');
  t.key("from");
  t.integer(from);
  t.put(',');
  t.key("p");
  t.put('[');
  for (std::size_t i = 0; i < patches.size(); ++i) {
    if (i) t.put(',');
    write(patches[i]);
  }
  t.put(']');
  t.put(',');
  t.key("round");
  t.value(round);
  t.put('}');
}

}  // namespace

std::string worldMessageBytes(const json::object& state, const RoundInfo& round, std::int64_t seq) {
  // Written around the state's own tree, so the world is not copied into a
  // message; the buffer starts at the size of this thread's last world.
  thread_local std::size_t lastSize = 0;
  std::string text = jsonText([&](JsonText& t) { _writeWorld(t, round, seq, [&] { t.value(state); }); },
                              lastSize + lastSize / 8);
  lastSize = text.size();
  return text;
}

std::string worldMessageBytes(const json::object& state, const RoundInfo& round, std::int64_t seq,
                              const RunJobs& run) {
  if (!run) return worldMessageBytes(state, round, seq);
  std::string shape;
  JsonText t(shape, 4096);
  TextSpread spread(t);
  _writeWorld(t, round, seq, [&] { spread.value(state); });
  return spread.finish(run);
}

std::string encodeWorldMessage(const json::object& state, const RoundInfo& round, std::int64_t seq) {
  return gzipCompress(worldMessageBytes(state, round, seq), 6);
}

std::string wdMessageBytes(std::int64_t from, std::int64_t seq,
                           const std::vector<const json::value*>& patches, const json::value& round) {
  // Written in a buffer the thread keeps, then copied out at its size: the
  // largest days' deltas are four times a plain day's, and a buffer grown to
  // one step by step from a small start cost a quarter of the time in copies
  // and fresh pages.
  constexpr std::size_t kKeptBuffer = std::size_t{32} << 20;
  thread_local std::string scratch;
  JsonText t(scratch, std::max<std::size_t>(scratch.capacity(), 4096));
  _writeWd(t, from, seq, patches, round, [&](const json::value* p) { t.value(*p); });
  t.finish();
  std::string out = scratch;
  if (scratch.capacity() > kKeptBuffer) std::string().swap(scratch);
  return out;
}

std::string wdMessageBytes(std::int64_t from, std::int64_t seq,
                           const std::vector<std::string_view>& patchTexts, const json::value& round) {
  std::size_t size = 256;
  for (std::string_view p : patchTexts) size += p.size() + 1;
  return jsonText(
      [&](JsonText& t) { _writeWd(t, from, seq, patchTexts, round, [&](std::string_view p) { t.raw(p); }); },
      size);
}

std::string wdMessageBytes(std::int64_t from, std::int64_t seq,
                           const std::vector<const json::value*>& patches, const json::value& round,
                           const RunJobs& run) {
  if (!run) return wdMessageBytes(from, seq, patches, round);
  std::string shape;
  JsonText t(shape, 4096);
  TextSpread spread(t);
  _writeWd(t, from, seq, patches, round, [&](const json::value* p) { spread.value(*p); });
  return spread.finish(run);
}

std::string encodeMineMessage(const json::object& mine, const json::array& notices, std::int64_t seq) {
  std::string text = "{\"op\":\"mine\",\"seq\":";
  text += std::to_string(seq);
  text += ",\"mine\":";
  text += writeJson(mine);
  text += ",\"notices\":";
  text += writeJson(notices);
  text += '}';
  return text;
}

json::object decodeStateMessage(std::string_view bytes) {
  const std::string text = gzipDecompress(bytes, kStateMessageMaxBytes);
  json::value v = parseJson(text, json::storage_ptr(), kStateMessageMaxDepth);
  if (!v.is_object()) throw JsonFormatError("", "a state message is not a JSON object");
  return std::move(v.get_object());
}

GameState readState(const json::object& message, std::shared_ptr<const WorldAtlas> atlas) {
  return readState(message, std::move(atlas), RunJobs());
}

GameState readState(const json::object& message, std::shared_ptr<const WorldAtlas> atlas,
                    const RunJobs& run) {
  const JsonIn in(message);
  const json::value& state = in.value("state");
  return withPath("state", [&] { return GameState::fromJson(state, std::move(atlas), run); });
}

json::object noticeToJson(const SimNotice& notice) {
  json::object o(jsonStorage());
  o.reserve(4);
  o["k"] = toName(notice.kind);
  o["t"] = notice.text;
  if (notice.province) {
    o["p"] = *notice.province;
  } else {
    o["p"] = nullptr;
  }
  if (notice.alert) o["a"] = true;
  return o;
}

SimNotice noticeFromJson(const json::value& v) {
  const JsonIn in(v);
  SimNotice n(noticeKindOrInfo(in.text("k", "info")), in.text("t"), {.province = in.optInt32("p")});
  n.alert = in.flag("a");
  return n;
}

}  // namespace dravik
