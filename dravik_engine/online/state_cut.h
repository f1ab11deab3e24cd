#pragma once
// The field readers the cut of a full state into a public world and private
// parts shares: which country keys are private, how an index or an id reads,
// which records are secret or public.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/json_util.h"

namespace dravik::state_cut {

// The private keys of a country record, in the order of a private ledger:
// the figures removed from the public world, the military lists neutralised
// there, and the keys removed last.
inline constexpr std::array<std::string_view, 14> kPwGroupA = {
    "led", "ldb", "pg", "cg", "tg", "sg", "ps", "pd", "pr", "te", "rpt", "mf", "history", "mlog"};
inline constexpr std::array<std::string_view, 10> kPwGroupB = {
    "depot",      "production", "training",     "deliveries", "readiness",
    "armsImport", "suppliers",  "manpowerUsed", "aiArmy",     "aiPrep"};
inline constexpr std::array<std::string_view, 2> kPwGroupC = {"nw", "aiTarget"};

// The neutral public value of a group B key.
inline json::value pwNeutral(std::string_view key) {
  const json::storage_ptr& sp = jsonStorage();
  if (key == "depot" || key == "suppliers") return json::object(sp);
  if (key == "production" || key == "training" || key == "deliveries") return json::array(sp);
  return json::value(std::int64_t{0}, sp);
}

// Keys and short texts, compared in place: a history entry or a letter is
// mostly keys of a few letters, for which a call to memcmp costs more than the
// comparison.
inline bool pwSameBytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.size() > 16) return std::memcmp(a.data(), b.data(), a.size()) == 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// A number equal to n, whatever kind of number it was written as.
inline bool pwIs(const json::value* v, std::int64_t n) {
  if (!v) return false;
  if (v->is_int64()) return v->get_int64() == n;
  if (v->is_uint64()) return n >= 0 && v->get_uint64() == static_cast<std::uint64_t>(n);
  if (v->is_double()) return v->get_double() == static_cast<double>(n);
  return false;
}

// An id as the per-id maps key it: a whole number in decimal, a text as it is.
inline std::optional<std::string> pwIdText(const json::value* id) {
  if (!id) return std::nullopt;
  if (id->is_int64()) return std::to_string(id->get_int64());
  if (id->is_uint64()) return std::to_string(id->get_uint64());
  if (id->is_string()) return std::string(id->get_string());
  if (id->is_double()) {
    const double x = id->get_double();
    if (std::isfinite(x) && x == std::floor(x) && std::fabs(x) < 9.2e18)
      return std::to_string(static_cast<std::int64_t>(x));
  }
  return std::nullopt;
}

inline const json::array& pwEmptyList() {
  static const json::array empty;
  return empty;
}

// A list the cut reads: absent (or of another kind) counts as empty.
inline const json::array& pwList(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_array() ? v->get_array() : pwEmptyList();
}

// A list the cut needs: refused when absent or not a list.
inline const json::array& pwNeedList(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  if (!v || !v->is_array()) throw std::invalid_argument("\"" + std::string(key) + "\" is not a list");
  return v->get_array();
}

inline bool pwSecretTreaty(const json::value& treaty) {
  if (!treaty.is_object()) return false;
  // A treaty's record holds its terms "x" seventh (id, t, a, b, s, e, x, act):
  // looked at there first, since every broadcast sorts the thousands of
  // treaties of two states, and the mines a third time.
  const json::object& record = treaty.get_object();
  constexpr std::size_t kTermsAt = 6;
  const json::value* terms = record.size() > kTermsAt && pwSameBytes(record.begin()[kTermsAt].key(), "x")
                                 ? &record.begin()[kTermsAt].value()
                                 : record.if_contains("x");
  if (!terms || !terms->is_object()) return false;
  const json::value* secret = terms->get_object().if_contains("secret");
  return secret && secret->is_bool() && secret->get_bool();
}

// A letter's "to" of the forum (-1) or the hall (-4): public.
inline bool pwPublicTo(const json::value* to) {
  return pwIs(to, -1) || pwIs(to, -4);
}

inline bool pwPublicLetter(const json::value& letter) {
  if (!letter.is_object()) return false;
  // A letter's record holds "to" fourth (id, d, f, to, ...): looked at there
  // first, since every broadcast sorts the thousands of letters of two states.
  const json::object& record = letter.get_object();
  constexpr std::size_t kToAt = 3;
  if (record.size() > kToAt && pwSameBytes(record.begin()[kToAt].key(), "to"))
    return pwPublicTo(&record.begin()[kToAt].value());
  return pwPublicTo(record.if_contains("to"));
}

// The player's counters: "t:" + what + ":" + the player's index.
inline bool pwTallyOf(std::string_view key, std::string_view suffix) {
  return key.size() > 2 + suffix.size() && key.starts_with("t:") && key.ends_with(suffix);
}

// A JSON scalar that equals another as a bloc id: texts by content, numbers by value.
inline bool pwSameId(const json::value& a, const json::value& b) {
  if (isJsonNumber(a) && isJsonNumber(b)) return jsonReal(a) == jsonReal(b);
  return a == b;
}

}  // namespace dravik::state_cut
