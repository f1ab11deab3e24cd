#include "model/proposals.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "model/json_util.h"

namespace dravik {

namespace {

// Bytes of the UTF-8 sequence that starts with `lead`; a stray continuation
// or invalid byte is taken alone.
std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF8) return 4;
  return 1;
}

bool isNumberOne(const json::value* v) {
  if (!v) return false;
  if (v->is_int64()) return v->get_int64() == 1;
  if (v->is_uint64()) return v->get_uint64() == 1;
  if (v->is_double()) return v->get_double() == 1.0;
  return false;
}

}  // namespace

std::string_view firstUnits(std::string_view text, std::size_t units) {
  std::size_t used = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
    used += length == 4 ? 2 : 1;  // beyond the basic plane: a surrogate pair
    if (used > units) return text.substr(0, i);
    i += length;
  }
  return text;
}

std::string excerpt(std::string_view text, std::size_t units) {
  std::string_view kept = firstUnits(text, units);
  if (kept.size() == text.size()) return std::string(text);
  return std::string(kept) + "…";
}

std::string replyExcerpt(std::string_view text) {
  return excerpt(text, kReplyExcerptUnits);
}

// ---- Proposal ------------------------------------------------------------------------------

json::object Proposal::toJson() const {
  json::object o(jsonStorage());
  o.reserve(9);
  o["id"] = id;
  o["t"] = toName(type);
  o["f"] = from;
  o["to"] = to;
  o["d"] = day;
  o["e"] = expires;
  o["ti"] = title;
  o["b"] = body;
  o["p"] = payload;
  return o;
}

Proposal Proposal::fromJson(const json::value& v) {
  JsonIn in(v);
  Proposal p;
  p.id = in.integer("id");
  p.type = in.enumeration<ProposalType>("t");
  p.from = in.integer("f");
  p.to = in.integer("to");
  p.day = in.integer("d");
  p.expires = in.integer("e");
  p.title = in.text("ti");
  p.body = in.text("b");
  p.payload = in.obj("p");
  return p;
}

// ---- LeaderMessage -------------------------------------------------------------------------

void LeaderMessage::quote(const LeaderMessage& answered) {
  replyTo = answered.id;
  replyFrom = answered.from;
  replyText = replyExcerpt(answered.text);
}

json::object LeaderMessage::toJson() const {
  json::object o(jsonStorage());
  o.reserve(9);
  o["id"] = id;
  o["d"] = day;
  o["f"] = from;
  o["to"] = to;
  o["x"] = text;
  if (bloc) o["bl"] = *bloc;
  if (replyTo) {
    o["re"] = *replyTo;
    o["rf"] = orNull(replyFrom);
    o["rx"] = orNull(replyText);
  }
  return o;
}

namespace {

// The next member of a record's tree, when it has the key; the cursor moves on.
const json::value* _nextMember(json::object::const_iterator& at, std::string_view key) {
  if (at->key() != key) return nullptr;
  return &(at++)->value();
}

bool _isInt(const json::value* v, std::int64_t n) { return v && v->is_int64() && v->get_int64() == n; }

bool _isText(const json::value* v, std::string_view s) { return v && v->is_string() && v->get_string() == s; }

// A letter tree's id, when it stands first as toJson() writes it.
std::optional<std::int64_t> _writtenId(const json::value& v) {
  const json::object* o = v.if_object();
  if (!o || o->empty() || o->begin()->key() != "id" || !o->begin()->value().is_int64()) return std::nullopt;
  return o->begin()->value().get_int64();
}

}  // namespace

bool LeaderMessage::writtenAs(const json::value& v) const {
  const json::object* o = v.if_object();
  if (!o || o->size() != 5 + (bloc ? 1u : 0u) + (replyTo ? 3u : 0u)) return false;
  json::object::const_iterator at = o->begin();
  if (!_isInt(_nextMember(at, "id"), id) || !_isInt(_nextMember(at, "d"), day) ||
      !_isInt(_nextMember(at, "f"), from) || !_isInt(_nextMember(at, "to"), to) ||
      !_isText(_nextMember(at, "x"), text))
    return false;
  if (bloc && !_isText(_nextMember(at, "bl"), *bloc)) return false;
  if (!replyTo) return true;
  if (!_isInt(_nextMember(at, "re"), *replyTo)) return false;
  const json::value* rf = _nextMember(at, "rf");
  if (!rf || !(replyFrom ? _isInt(rf, *replyFrom) : rf->is_null())) return false;
  const json::value* rx = _nextMember(at, "rx");
  return rx && (replyText ? _isText(rx, *replyText) : rx->is_null());
}

void lettersToJson(json::value& slot, const std::vector<LeaderMessage>& letters, const json::array* before,
                   const RunJobs& run, std::vector<char>* same) {
  const std::size_t n = letters.size();
  // Where each letter's earlier tree stands: the earlier list's next one, or
  // one a few places on when letters before it were dropped. A letter not met
  // there (a new one, or one moved far) is written.
  constexpr std::size_t kLookAhead = 64;
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<std::size_t> from(n, kNone);
  if (before) {
    std::size_t next = 0;
    for (std::size_t j = 0; j < n && next < before->size(); ++j) {
      const std::size_t end = std::min(before->size(), next + kLookAhead);
      for (std::size_t k = next; k < end; ++k) {
        if (_writtenId((*before)[k]) == letters[j].id) {
          from[j] = k;
          next = k + 1;
          break;
        }
      }
    }
  }
  if (same) same->assign(n, 0);
  json::array& out = slot.emplace_array();
  out.resize(n);
  const std::size_t length = jobRunLength(n);
  const std::size_t runs = (n + length - 1) / length;
  const json::storage_ptr memory = jsonStorage();
  runEach(run, runs, [&](std::size_t r) {
    const JsonArena inMemory{memory};
    const std::size_t to = std::min(n, (r + 1) * length);
    for (std::size_t j = r * length; j < to; ++j) {
      if (from[j] != kNone && letters[j].writtenAs((*before)[from[j]])) {
        out[j] = (*before)[from[j]];
        if (same) (*same)[j] = 1;
      } else {
        out[j] = letters[j].toJson();
      }
    }
  });
}

LeaderMessage LeaderMessage::fromJson(const json::value& v) {
  JsonIn in(v);
  LeaderMessage m;
  m.id = in.integer("id");
  m.day = in.integer("d");
  m.from = in.integer("f");
  m.to = in.integer("to");
  m.text = in.text("x");
  m.bloc = in.optText("bl");
  m.replyTo = in.optInteger("re");
  m.replyFrom = in.optInteger("rf");
  m.replyText = in.optText("rx");
  return m;
}

// ---- AdminLetter ---------------------------------------------------------------------------

json::object AdminLetter::toJson() const {
  json::object o(jsonStorage());
  o.reserve(5);
  o["id"] = id;
  o["d"] = day;
  o["to"] = to;
  o["x"] = text;
  if (fromPlayer) o["p"] = 1;
  return o;
}

AdminLetter AdminLetter::fromJson(const json::value& v) {
  JsonIn in(v);
  AdminLetter a;
  a.id = in.integer("id");
  a.day = in.integer("d");
  a.to = in.integer("to");
  a.text = in.text("x");
  a.fromPlayer = isNumberOne(in.find("p"));
  return a;
}

}  // namespace dravik
