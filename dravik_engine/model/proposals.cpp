#include "model/proposals.h"

#include <algorithm>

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
