#pragma once
// The JSON layer shared by every record, save, state message and server reply:
// a reading view with typed getters that fail with the key's path, the rounding
// rule of the saved forms, and the converters for integer-keyed maps, unit maps
// and number lists. Include this from implementation files only; headers use
// "model/json_fwd.h".

#include <boost/json.hpp>

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/enums.h"
#include "model/json_fwd.h"
#include "model/map_types.h"
#include "model/ordered_map.h"

namespace dravik {

/// A saved form that cannot be read: names the key path ("countries[3].tr") and the reason.
class JsonFormatError : public std::runtime_error {
 public:
  JsonFormatError(std::string path, std::string reason);

  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }
  const char* what() const noexcept override { return message_.c_str(); }

  /// Puts an enclosing key ("countries") or list position ("[3]") in front of the path.
  void prepend(std::string_view segment);

 private:
  void rebuild();
  std::string path_;
  std::string reason_;
  std::string message_;
};

// ---- values --------------------------------------------------------------------------------

/// A JSON number made an integer: the fraction dropped toward zero. Refuses
/// non-numbers, non-finite reals and anything outside the 64-bit signed range.
std::int64_t jsonInt(const json::value& v);
/// jsonInt that must also fit in int (indexes, counts, days).
int jsonInt32(const json::value& v);
/// A JSON number made a real.
double jsonReal(const json::value& v);
bool isJsonNumber(const json::value& v);

/// Runs read() and, if it fails, puts segment in front of the failure's path.
template <class F>
auto withPath(std::string_view segment, F&& read) -> decltype(read()) {
  try {
    return read();
  } catch (JsonFormatError& e) {
    e.prepend(segment);
    throw;
  }
}

/// withPath for a list position: the failure names "[i]", a text made only
/// when something fails.
template <class F>
auto withIndex(std::size_t i, F&& read) -> decltype(read()) {
  try {
    return read();
  } catch (JsonFormatError& e) {
    e.prepend("[" + std::to_string(i) + "]");
    throw;
  }
}

/// Reads each element of a list with read(element), failures naming "[i]".
template <class T, class F>
std::vector<T> readList(const json::array& list, F&& read) {
  std::vector<T> out;
  out.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) out.push_back(withIndex(i, [&] { return read(list[i]); }));
  return out;
}

/// A read-only view of one JSON object being read into a record. Absent and
/// null keys are the same; every failure throws JsonFormatError naming the key.
/// Whether two object keys are the same. Keys are short: a byte loop settles
/// them without a call to memcmp.
inline bool sameJsonKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

class JsonIn {
 public:
  explicit JsonIn(const json::value& v);  // fails unless v is an object
  explicit JsonIn(const json::object& o) : obj_(&o) {}
  // A view must not outlive its value: refuse temporaries.
  explicit JsonIn(json::value&&) = delete;
  explicit JsonIn(json::object&&) = delete;

  const json::object& object() const { return *obj_; }

  /// The value under key, or nullptr when it is absent or null.
  const json::value* find(std::string_view key) const;
  bool has(std::string_view key) const { return find(key) != nullptr; }
  /// The value under key; fails when absent or null.
  const json::value& value(std::string_view key) const;

  std::int64_t integer(std::string_view key) const;
  std::int64_t integer(std::string_view key, std::int64_t fallback) const;
  /// An integer that must also fit in int (indexes, counts, days).
  int int32(std::string_view key) const;
  int int32(std::string_view key, int fallback) const;
  /// Optional integers: none when the key is absent or null.
  std::optional<std::int64_t> optInteger(std::string_view key) const;
  std::optional<int> optInt32(std::string_view key) const;
  double real(std::string_view key) const;
  double real(std::string_view key, double fallback) const;
  bool boolean(std::string_view key) const;
  bool boolean(std::string_view key, bool fallback) const;
  /// A flag written only when true: true exactly when the key holds true.
  bool flag(std::string_view key) const;
  std::string text(std::string_view key) const;
  std::string text(std::string_view key, std::string_view fallback) const;
  std::optional<std::string> optText(std::string_view key) const;
  const json::array& list(std::string_view key) const;
  /// The list under key, or an empty list when absent or null.
  const json::array& listOrEmpty(std::string_view key) const;
  const json::object& obj(std::string_view key) const;

  template <class E>
  E enumeration(std::string_view key) const {
    return withPath(key, [&] { return enumFromJson<E>(need(key)); });
  }
  template <class E>
  E enumeration(std::string_view key, E fallback) const {
    const json::value* v = find(key);
    if (!v) return fallback;
    return withPath(key, [&] { return enumFromJson<E>(*v); });
  }

  /// A nested record under key, read by T::fromJson.
  template <class T>
  T record(std::string_view key) const {
    return withPath(key, [&] { return T::fromJson(need(key)); });
  }
  template <class T>
  std::optional<T> optRecord(std::string_view key) const {
    const json::value* v = find(key);
    if (!v) return std::nullopt;
    return withPath(key, [&] { return T::fromJson(*v); });
  }
  /// A required list of records, each read by T::fromJson.
  template <class T>
  std::vector<T> records(std::string_view key) const {
    return withPath(key, [&] {
      return readList<T>(asList(need(key)), [](const json::value& e) { return T::fromJson(e); });
    });
  }
  /// A list of records that may be absent (an empty list).
  template <class T>
  std::vector<T> optRecords(std::string_view key) const {
    const json::value* v = find(key);
    if (!v) return {};
    return withPath(
        key, [&] { return readList<T>(asList(*v), [](const json::value& e) { return T::fromJson(e); }); });
  }
  /// Any conversion of the value under key (absent reads as null), with the key in failures.
  template <class F>
  auto read(std::string_view key, F&& convert) const {
    const json::value* v = find(key);
    static const json::value null;
    return withPath(key, [&] { return convert(v ? *v : null); });
  }

  template <class E>
  static E enumFromJson(const json::value& v) {
    auto e = fromName<E>(asText(v));
    if (!e) throw JsonFormatError("", unknownName(EnumInfo<E>::typeName, asText(v)));
    return *e;
  }

 private:
  const json::value& need(std::string_view key) const;  // like value(), the key left to the caller
  static std::string_view asText(const json::value& v);
  static const json::array& asList(const json::value& v);
  static std::string unknownName(std::string_view type, std::string_view name);
  bool mayHold(std::string_view key) const;
  const json::object* obj_;
  // Where the next key is looked for first: a record reads its keys in the
  // order it wrote them, so most lookups take one comparison.
  mutable std::size_t next_ = 0;
  // One bit per key of the object (by length and outer letters), made at the
  // first lookup that misses the expected slot: writers leave out keys at their
  // default, and a clear bit says such a key is absent without a pass.
  mutable std::uint64_t keyBits_[4] = {};
  mutable bool summarised_ = false;
};

// ---- writing -------------------------------------------------------------------------------

namespace rounding {
constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Used where the quick path could lose exactness.
double roundExact(double x, int decimals);
}  // namespace rounding

/// Rounds to `decimals` places (0 to 15) the way the saved forms do: the exact
/// binary value is rounded, exact halves away from zero, and the nearest real
/// to the result is returned. |x| >= 1e21 comes back unchanged; a non-finite
/// value becomes 0, which JSON can hold. Inline: the monthly scores round tens
/// of thousands of relations, and a call cost more than the rounding.
inline double roundTo(double x, int decimals) {
  if (!std::isfinite(x)) return 0.0;
  if (std::fabs(x) >= 1e21) return x;
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;
  const double scale = rounding::kPow10[decimals];
  const double a = std::fabs(x);
  // a * scale exactly equals p + err (fma gives the exact residue).
  const double p = a * scale;
  if (!(p < 4503599627370496.0)) return rounding::roundExact(x, decimals);  // 2^52: integer spacing reached
  // A value a float holds (relations are kept so) has at most 24 significant bits and
  // ten to the twelfth 28 more: their product is exact, with no residue to find.
  const bool exact = decimals <= 12 && static_cast<double>(static_cast<float>(a)) == a;
  const double err = exact ? 0.0 : std::fma(a, scale, -p);
  double whole = std::floor(p);
  double frac = p - whole;  // exact below 2^52
  if (frac == 0 && err < 0) {
    whole -= 1;
    frac = 1;
  }
  // Sign of (frac + err - 0.5), decided without rounding error: frac - 0.5 is exact,
  // and the rounded sum of two reals keeps the sign of the exact sum.
  const double s = (frac - 0.5) + err;
  const double k = s >= 0 ? whole + 1 : whole;
  const double r = k / scale;  // correctly rounded: the real nearest to k / 10^decimals
  // The sign bit, not x < 0, so that -0.0 keeps its sign and a written -0.0 reads back and writes the same.
  return std::signbit(x) ? -r : r;
}

/// Rounds to a whole number, halves away from zero (non-finite becomes 0).
double roundHalfAway(double x);
/// A real as JSON can hold it: non-finite values become 0.
inline double finiteOr0(double x) {
  return (x - x == 0) ? x : 0.0;
}

/// Parses JSON text; a syntax error throws JsonFormatError with the reason.
json::value parseJson(std::string_view text);
/// Parses into memory the caller keeps alive longer than the tree.
json::value parseJson(std::string_view text, json::storage_ptr storage);
/// Compact JSON text.
std::string writeJson(const json::value& v);

// ---- memory of the built trees ------------------------------------------------------------

/// Where the JSON containers built on this thread take their memory: the arena
/// of the innermost open JsonArena, else the heap. Every toJson builds its
/// objects and lists here, so a whole world's tree is allocated from one arena
/// and freed with it instead of node by node.
const json::storage_ptr& jsonStorage();

/// Opens an arena for the trees this thread builds until it closes. A tree
/// keeps its arena alive, so a tree may outlive the scope that built it.
class JsonArena {
 public:
  explicit JsonArena(std::size_t firstBlock = 1 << 20);
  /// Builds into a resource the caller owns and keeps alive longer than the
  /// trees (a tree on a resource it does not share is freed without a walk).
  explicit JsonArena(json::storage_ptr storage);
  ~JsonArena();
  JsonArena(const JsonArena&) = delete;
  JsonArena& operator=(const JsonArena&) = delete;

 private:
  json::storage_ptr previous_;
};

// ---- converters of the saved forms ---------------------------------------------------------

/// The integer in a map key ("7", "-1"); anything else fails.
std::int64_t parseIntKey(std::string_view key);

json::object intIntMapToJson(const IntIntMap& map);
json::object intDoubleMapToJson(const IntDoubleMap& map);
json::object unitMapToJson(const UnitMap& map);
IntIntMap intIntMapFromJson(const json::value& v);
IntDoubleMap intDoubleMapFromJson(const json::value& v);
UnitMap unitMapFromJson(const json::value& v);
std::vector<std::int64_t> readInts(const json::value& v);
/// readInts for lists of int (indexes): an element outside int fails.
std::vector<int> readInt32s(const json::value& v);
/// Fills target[i] from element i for every i below both lengths; a non-list leaves it unchanged.
void readDoubles(const json::value& v, std::span<double> target);

/// A list of integers as JSON.
template <class Int>
json::array intsToJson(const std::vector<Int>& list) {
  json::array out(jsonStorage());
  out.reserve(list.size());
  for (Int x : list) out.emplace_back(static_cast<std::int64_t>(x));
  return out;
}
/// A list of records, each written by its own toJson.
template <class T>
json::array recordsToJson(const std::vector<T>& list) {
  json::array out(jsonStorage());
  out.reserve(list.size());
  for (const T& r : list) out.emplace_back(r.toJson());
  return out;
}

/// An optional value as JSON: the value, or null when unset.
template <class T>
json::value orNull(const std::optional<T>& v) {
  return v ? json::value(*v) : json::value(nullptr);
}
/// A list of texts; every element must be a text.
std::vector<std::string> readTexts(const json::array& list);
json::array textsToJson(const std::vector<std::string>& list);

/// A list of reals as JSON (non-finite entries become 0).
json::array doublesToJson(std::span<const double> list);

}  // namespace dravik
