#include "online/delta.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/json_util.h"

namespace dravik {

JsonDeltaError::JsonDeltaError(Kind kind, std::string path, const std::string& reason)
    : std::runtime_error(path.empty() ? reason : path + ": " + reason), kind_(kind), path_(std::move(path)) {}

namespace {

// ---- equality and diff -------------------------------------------------------------------

// The entry of key in map, looked for first in the `reach` places from i on:
// two forms of one record almost always hold their keys in one order (and a
// map edit lists its keys in that order, a few steps apart), and a lookup by
// hash costs several times a comparison of the key in place.
template <class Object>
auto _deltaEntry(Object& map, std::size_t i, std::string_view key, std::size_t reach = 1)
    -> decltype(&*map.begin()) {
  const std::size_t end = std::min(map.size(), i + reach);
  for (std::size_t k = i; k < end; ++k)
    if (sameJsonKey(map.begin()[k].key(), key)) return &map.begin()[k];
  const auto it = map.find(key);
  return it == map.end() ? nullptr : &*it;
}

const json::value* _deltaCounterpart(const json::object& map, std::size_t i, std::string_view key) {
  const json::key_value_pair* kv = _deltaEntry(map, i, key);
  return kv ? &kv->value() : nullptr;
}

// Equal as the delta counts it: kinds kept (an integer is never a real), maps
// in any order, NaN equal to NaN so a stray NaN is not resent every time.
bool _deltaSame(const json::value& a, const json::value& b) {
  if (&a == &b) return true;
  switch (a.kind()) {
    case json::kind::double_: {
      if (!b.is_double()) return false;
      const double x = a.get_double(), y = b.get_double();
      return x == y || (std::isnan(x) && std::isnan(y));
    }
    case json::kind::object: {
      if (!b.is_object()) return false;
      const json::object& m = a.get_object();
      const json::object& n = b.get_object();
      if (m.size() != n.size()) return false;
      for (std::size_t i = 0; i < m.size(); ++i) {
        const json::key_value_pair& kv = m.begin()[i];
        const json::value* other = _deltaCounterpart(n, i, kv.key());
        if (!other || !_deltaSame(kv.value(), *other)) return false;
      }
      return true;
    }
    case json::kind::array: {
      if (!b.is_array()) return false;
      const json::array& m = a.get_array();
      const json::array& n = b.get_array();
      if (m.size() != n.size()) return false;
      for (std::size_t i = 0; i < m.size(); ++i)
        if (!_deltaSame(m[i], n[i])) return false;
      return true;
    }
    default:
      // Null, booleans, texts and integers (int64 against uint64 by value).
      return a == b;
  }
}

// A map or list goes in as it is: taken as a value it would first be copied
// whole, into the memory of the tree it comes from, which another thread may
// be reading at the same time.
template <class Value>
json::value _replaceBy(const Value& now) {
  json::object d(jsonStorage());
  d.emplace("=", now);
  return d;
}

// A list whose head lost one to four entries while new ones came at its end
// (a capped log): sent whole, since an index edit would touch every entry.
bool _shifted(const json::array& old, const json::array& now) {
  if (now.empty()) return true;
  for (std::size_t k = 1; k <= 4 && k < old.size(); ++k)
    if (_deltaSame(now[0], old[k])) return true;
  return false;
}

json::value _diff(const json::value& old, const json::value& now, int depth);

// The entries' deltas come from `child`: the delta of now's i-th entry from
// the old value under its key, or of entry j from old's entry j.
template <class Child>
json::value _diffMaps(const json::object& old, const json::object& now, Child&& child) {
  const json::storage_ptr& sp = jsonStorage();
  // The edits are gathered first and put in a map of their number at once: a
  // map grown key by key is rebuilt at each of its first sizes.
  std::vector<std::pair<std::string_view, json::value>> found;
  json::array removed(sp);
  std::size_t kept = 0;  // keys of old still in now
  // A patch keeps the old keys in their order and adds new ones at the end:
  // when now holds its keys otherwise, the map travels whole, so the patched
  // tree writes the same text as now.
  bool inOrder = true;
  bool added = false;
  const json::key_value_pair* lastKept = nullptr;
  for (std::size_t i = 0; i < now.size(); ++i) {
    const json::key_value_pair& kv = now.begin()[i];
    if (const json::key_value_pair* before = _deltaEntry(old, i, kv.key())) {
      ++kept;
      inOrder = inOrder && !added && (!lastKept || before > lastKept);
      lastKept = before;
      json::value d = child(i, before->value(), kv.value());
      if (!d.is_null()) found.emplace_back(kv.key(), std::move(d));
    } else {
      added = true;
      found.emplace_back(kv.key(), _replaceBy(kv.value()));
    }
  }
  if (kept < old.size())
    for (const auto& kv : old)
      if (!now.contains(kv.key())) removed.emplace_back(kv.key());
  if (found.empty() && removed.empty()) return nullptr;
  if (!inOrder) return _replaceBy(now);
  json::object edits(sp);
  edits.reserve(found.size());
  for (auto& [key, delta] : found) edits.emplace(key, std::move(delta));
  json::object d(sp);
  d.emplace("m", std::move(edits));
  if (!removed.empty()) d.emplace("x", std::move(removed));
  return d;
}

// A list with `changed` of its entries below both lengths edited, whole when
// an edit by index would touch most of a shifted list.
bool _listTravelsWhole(const json::array& old, const json::array& now, std::size_t changed) {
  const std::size_t all = changed + (now.size() - std::min(old.size(), now.size()));
  return all > 8 && 2 * all > now.size() && _shifted(old, now);
}

template <class Child>
json::value _diffLists(const json::array& old, const json::array& now, Child&& child) {
  const json::storage_ptr& sp = jsonStorage();
  // The changed entries are counted before their edits are made: when the
  // list travels whole, a matrix's week of drift built and dropped tens of
  // thousands of them.
  std::vector<std::pair<std::size_t, json::value>> found;
  const std::size_t common = std::min(old.size(), now.size());
  for (std::size_t j = 0; j < common; ++j) {
    json::value d = child(j, old[j], now[j]);
    if (!d.is_null()) found.emplace_back(j, std::move(d));
  }
  if (found.empty() && old.size() == now.size()) return nullptr;
  if (_listTravelsWhole(old, now, found.size())) return _replaceBy(now);
  json::object edits(sp);
  edits.reserve(found.size() + (now.size() - common));
  for (auto& [j, d] : found) edits.emplace(std::to_string(j), std::move(d));
  for (std::size_t j = old.size(); j < now.size(); ++j) edits.emplace(std::to_string(j), _replaceBy(now[j]));
  json::object list(sp);
  list.emplace("n", static_cast<std::int64_t>(now.size()));
  list.emplace("i", std::move(edits));
  json::object d(sp);
  d.emplace("l", std::move(list));
  return d;
}

json::value _diffMaps(const json::object& old, const json::object& now, int depth) {
  return _diffMaps(old, now, [depth](std::size_t, const json::value& a, const json::value& b) {
    return _diff(a, b, depth + 1);
  });
}

json::value _diffLists(const json::array& old, const json::array& now, int depth) {
  return _diffLists(old, now, [depth](std::size_t, const json::value& a, const json::value& b) {
    return _diff(a, b, depth + 1);
  });
}

json::value _diff(const json::value& old, const json::value& now, int depth) {
  if (&old == &now) return nullptr;
  // The deepest edit a patch accepts: below it a change travels whole.
  if (depth >= kJsonDeltaMaxDepth) return _deltaSame(old, now) ? json::value(nullptr) : _replaceBy(now);
  if (old.is_object() && now.is_object()) return _diffMaps(old.get_object(), now.get_object(), depth);
  if (old.is_array() && now.is_array()) return _diffLists(old.get_array(), now.get_array(), depth);
  return _deltaSame(old, now) ? json::value(nullptr) : _replaceBy(now);
}

// ---- patch -------------------------------------------------------------------------------

// Where a delta part applies, for failures: a chain up to the root, turned
// into text only when something fails.
struct DeltaSpot {
  const DeltaSpot* up = nullptr;
  std::string_view key;
  std::size_t index = 0;
  bool isIndex = false;
};

std::string _spotText(const DeltaSpot* spot) {
  if (!spot || !spot->up) return {};
  std::string head = _spotText(spot->up);
  if (spot->isIndex) return head + "[" + std::to_string(spot->index) + "]";
  return head.empty() ? std::string(spot->key) : head + "." + std::string(spot->key);
}

[[noreturn]] void _refuse(JsonDeltaError::Kind kind, const DeltaSpot& spot, const std::string& reason) {
  throw JsonDeltaError(kind, _spotText(&spot), reason);
}

// The entry index an "i" key names: decimal digits, no sign, no leading zero
// (the only form jsonDiff writes, so that two keys never name one entry).
std::uint64_t _listIndex(std::string_view key, const DeltaSpot& spot) {
  using K = JsonDeltaError::Kind;
  const bool negative = !key.empty() && key.front() == '-';
  const std::string_view digits = negative ? key.substr(1) : key;
  bool decimal = !digits.empty();
  for (char c : digits) decimal = decimal && c >= '0' && c <= '9';
  if (!decimal || (digits.size() > 1 && digits.front() == '0'))
    _refuse(K::format, spot, "list index \"" + std::string(key) + "\" is not a decimal number");
  if (negative) _refuse(K::range, spot, "list index " + std::string(key) + " is negative");
  if (digits.size() > 19) _refuse(K::range, spot, "list index " + std::string(key) + " is out of range");
  std::uint64_t j = 0;
  for (char c : digits) j = j * 10 + static_cast<std::uint64_t>(c - '0');
  return j;
}

// The new length of a list edit, checked against the old list and the
// entries set: a length no diff would write is refused before any allocation.
std::size_t _listLength(const json::value& n, std::size_t oldSize, std::size_t entries,
                        const DeltaSpot& spot) {
  using K = JsonDeltaError::Kind;
  const std::uint64_t bound = static_cast<std::uint64_t>(oldSize) + entries;
  const auto tooLong = [&] {
    _refuse(K::range, spot, "list length " + writeJson(n) + " exceeds " + std::to_string(bound));
  };
  if (n.is_int64()) {
    if (n.get_int64() < 0) _refuse(K::range, spot, "list length " + writeJson(n) + " is negative");
    if (static_cast<std::uint64_t>(n.get_int64()) > bound) tooLong();
    return static_cast<std::size_t>(n.get_int64());
  }
  if (n.is_uint64()) {
    if (n.get_uint64() > bound) tooLong();
    return static_cast<std::size_t>(n.get_uint64());
  }
  const double x = n.get_double();
  if (!std::isfinite(x) || x < 0 || x != std::floor(x))
    _refuse(K::range, spot, "list length " + writeJson(n) + " is not a whole number of entries");
  if (x > static_cast<double>(bound)) tooLong();
  return static_cast<std::size_t>(x);
}

// A delta node's parts ("=", "m", "x", "l"; "n" and "i" of a list edit),
// found in one pass over its few keys: looked up by name, each took a search
// with a call to compare keys, some ten times for every node of a large delta.
template <class Value>
struct DeltaParts {
  Value* whole = nullptr;
  Value* m = nullptr;
  Value* x = nullptr;
  Value* l = nullptr;
  Value* n = nullptr;
  Value* i = nullptr;
};

template <class Object>
auto _partsOf(Object& node) {
  using Value = std::conditional_t<std::is_const_v<Object>, const json::value, json::value>;
  DeltaParts<Value> out;
  for (auto& kv : node) {
    const std::string_view key = kv.key();
    if (key.size() != 1) continue;
    Value* v = &kv.value();
    switch (key[0]) {
      case '=':
        out.whole = v;
        break;
      case 'm':
        out.m = v;
        break;
      case 'x':
        out.x = v;
        break;
      case 'l':
        out.l = v;
        break;
      case 'n':
        out.n = v;
        break;
      case 'i':
        out.i = v;
        break;
      default:
        break;
    }
  }
  return out;
}

// An edit that sets a whole value at a depth the check allows: it passes
// whatever value it replaces, so that value need not be looked up.
bool _wholeValue(const json::value& edit, int depth) {
  return depth <= kJsonDeltaMaxDepth && edit.is_object() && _partsOf(edit.get_object()).whole;
}

// The value a map edit's key edits, looked for in the places after the last
// one found (at), which it moves on.
template <class Object>
auto _editedEntry(Object& map, std::size_t& at, std::string_view key) -> decltype(&map.begin()->value()) {
  const auto kv = _deltaEntry(map, at, key, 16);
  if (!kv) return nullptr;
  at = static_cast<std::size_t>(kv - map.begin()) + 1;
  return &kv->value();
}

// One pass over the delta beside the value it will edit: every failure is
// found here, before anything changes. old is null where the edited value is
// absent or of another kind than the edit needs.
void _checkDelta(const json::value* old, const json::value& delta, int depth, const DeltaSpot& spot) {
  using K = JsonDeltaError::Kind;
  if (depth > kJsonDeltaMaxDepth)
    _refuse(K::range, spot, "delta nests deeper than " + std::to_string(kJsonDeltaMaxDepth));
  if (!delta.is_object()) _refuse(K::type, spot, "delta is not a map");
  const DeltaParts<const json::value> d = _partsOf(delta.get_object());
  if (d.whole) return;

  if (const json::value* m = d.m) {
    if (!m->is_object()) _refuse(K::type, spot, "\"m\" is not a map");
    if (const json::value* x = d.x; x && !x->is_null()) {
      if (!x->is_array()) _refuse(K::type, spot, "\"x\" is not a list");
      for (const json::value& key : x->get_array())
        if (!key.is_string()) _refuse(K::type, spot, "\"x\" holds a key that is not a text");
    }
    const json::object* before = old && old->is_object() ? &old->get_object() : nullptr;
    std::size_t at = 0;
    for (const auto& kv : m->get_object()) {
      if (_wholeValue(kv.value(), depth + 1)) continue;  // most of a delta: nothing below it to check
      const DeltaSpot inner{&spot, kv.key()};
      _checkDelta(before ? _editedEntry(*before, at, kv.key()) : nullptr, kv.value(), depth + 1, inner);
    }
    return;
  }

  const json::value* l = d.l;
  if (!l) _refuse(K::type, spot, "delta has none of \"=\", \"m\" and \"l\"");
  if (!l->is_object()) _refuse(K::type, spot, "\"l\" is not a map");
  const DeltaParts<const json::value> list = _partsOf(l->get_object());
  const json::value* n = list.n;
  if (!n || !isJsonNumber(*n)) _refuse(K::type, spot, "\"n\" is not a number");
  const json::value* i = list.i;
  if (!i || !i->is_object()) _refuse(K::type, spot, "\"i\" is not a map");
  const json::array* before = old && old->is_array() ? &old->get_array() : nullptr;
  const std::size_t oldSize = before ? before->size() : 0;
  const std::size_t length = _listLength(*n, oldSize, i->get_object().size(), spot);
  for (const auto& kv : i->get_object()) {
    const std::uint64_t j = _listIndex(kv.key(), spot);
    if (j >= length)
      _refuse(K::range, spot,
              "list index " + std::string(kv.key()) + " is not below " + std::to_string(length));
    if (_wholeValue(kv.value(), depth + 1)) continue;
    const DeltaSpot inner{&spot, {}, static_cast<std::size_t>(j), true};
    _checkDelta(before && j < oldSize ? &(*before)[j] : nullptr, kv.value(), depth + 1, inner);
  }
}

// Applies a delta that _checkDelta passed against this very value.
void _applyDelta(json::value& target, const json::value& delta) {
  const DeltaParts<const json::value> d = _partsOf(delta.get_object());
  if (const json::value* whole = d.whole) {
    target = *whole;  // a copy in the target's storage
    return;
  }
  if (const json::value* m = d.m) {
    if (!target.is_object()) target.emplace_object();
    json::object& map = target.get_object();
    std::size_t at = 0;
    for (const auto& kv : m->get_object()) {
      json::value* slot = _editedEntry(map, at, kv.key());
      _applyDelta(slot ? *slot : map[kv.key()], kv.value());
    }
    if (const json::value* x = d.x; x && x->is_array())
      for (const json::value& key : x->get_array()) map.stable_erase(key.get_string());
    return;
  }
  const DeltaParts<const json::value> l = _partsOf(d.l->get_object());
  const json::value& n = *l.n;
  const std::size_t length = n.is_double()  ? static_cast<std::size_t>(n.get_double())
                             : n.is_int64() ? static_cast<std::size_t>(n.get_int64())
                                            : static_cast<std::size_t>(n.get_uint64());
  if (!target.is_array()) target.emplace_array();
  json::array& list = target.get_array();
  list.resize(length);
  for (const auto& kv : l.i->get_object()) {
    std::size_t j = 0;
    for (char c : kv.key()) j = j * 10 + static_cast<std::size_t>(c - '0');
    _applyDelta(list[j], kv.value());
  }
}

// The same for a delta given up by its caller: its values move into the
// target (a move across two storages copies).
void _applyOwnedDelta(json::value& target, json::value& delta) {
  const DeltaParts<json::value> d = _partsOf(delta.get_object());
  if (json::value* whole = d.whole) {
    target = std::move(*whole);
    return;
  }
  if (json::value* m = d.m) {
    if (!target.is_object()) target.emplace_object();
    json::object& map = target.get_object();
    std::size_t at = 0;
    for (auto& kv : m->get_object()) {
      json::value* slot = _editedEntry(map, at, kv.key());
      _applyOwnedDelta(slot ? *slot : map[kv.key()], kv.value());
    }
    if (const json::value* x = d.x; x && x->is_array())
      for (const json::value& key : x->get_array()) map.stable_erase(key.get_string());
    return;
  }
  const DeltaParts<json::value> l = _partsOf(d.l->get_object());
  const json::value& n = *l.n;
  const std::size_t length = n.is_double()  ? static_cast<std::size_t>(n.get_double())
                             : n.is_int64() ? static_cast<std::size_t>(n.get_int64())
                                            : static_cast<std::size_t>(n.get_uint64());
  if (!target.is_array()) target.emplace_array();
  json::array& list = target.get_array();
  list.resize(length);
  for (auto& kv : l.i->get_object()) {
    std::size_t j = 0;
    for (char c : kv.key()) j = j * 10 + static_cast<std::size_t>(c - '0');
    _applyOwnedDelta(list[j], kv.value());
  }
}

}  // namespace

json::value jsonDiff(const json::value& old, const json::value& now) {
  return _diff(old, now, 1);
}

json::value jsonDiff(const json::object& old, const json::object& now) {
  if (&old == &now) return nullptr;
  return _diffMaps(old, now, 1);
}

json::value jsonDiffAt(const json::value& old, const json::value& now, int depth) {
  return _diff(old, now, depth);
}

bool jsonDeltaSame(const json::value& a, const json::value& b) {
  return _deltaSame(a, b);
}

bool jsonListMayTravelWhole(const json::array& old, const json::array& now) {
  return _shifted(old, now);
}

json::value jsonDiffFrom(const json::object& old, const json::object& now, const EntryDeltas& entries) {
  if (&old == &now) return nullptr;
  return _diffMaps(old, now,
                   [&entries](std::size_t i, const json::value&, const json::value&) { return entries(i); });
}

json::value jsonDiffFrom(const json::array& old, const json::array& now, const EntryDeltas& entries) {
  if (&old == &now) return nullptr;
  return _diffLists(old, now,
                    [&entries](std::size_t j, const json::value&, const json::value&) { return entries(j); });
}

json::value jsonDiffFrom(const json::array& old, const json::array& now, const EntryDeltas& entries,
                         std::size_t changed) {
  if (&old == &now || (changed == 0 && old.size() == now.size())) return nullptr;
  if (_listTravelsWhole(old, now, changed)) return _replaceBy(now);
  return jsonDiffFrom(old, now, entries);
}

json::array jsonDiffStepsFrom(const json::object& old, const json::object& now, const EntryDeltas& entries) {
  const json::storage_ptr& sp = jsonStorage();
  json::array out(sp);
  if (&old == &now) return out;
  // The head: now's leading keys that old holds, in old's order.
  std::vector<bool> inHead(old.size(), false);
  std::size_t head = 0;
  const json::key_value_pair* last = nullptr;
  for (; head < now.size(); ++head) {
    const json::key_value_pair* before = _deltaEntry(old, head, now.begin()[head].key());
    if (!before || (last && before < last)) break;
    inHead[static_cast<std::size_t>(before - old.begin())] = true;
    last = before;
  }
  bool oneStep = true;
  for (std::size_t i = head; i < now.size() && oneStep; ++i) oneStep = !old.contains(now.begin()[i].key());
  if (oneStep) {
    json::value d = jsonDiffFrom(old, now, entries);
    if (!d.is_null()) out.push_back(std::move(d));
    return out;
  }
  // Equal maps in another order are no change, as jsonDiff has them.
  json::object edits(sp);
  bool changed = false;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (i >= head && !old.contains(now.begin()[i].key())) {
      changed = true;
      continue;
    }
    ++kept;
    json::value d = entries(i);
    if (d.is_null()) continue;
    changed = true;
    if (i < head) edits.emplace(now.begin()[i].key(), std::move(d));
  }
  if (!changed && kept == old.size()) return out;
  json::array removed(sp);
  for (std::size_t k = 0; k < old.size(); ++k)
    if (!inHead[k]) removed.emplace_back(old.begin()[k].key());
  json::object back(sp);
  for (std::size_t i = head; i < now.size(); ++i)
    back.emplace(now.begin()[i].key(), _replaceBy(now.begin()[i].value()));
  json::object first(sp);
  first.emplace("m", std::move(edits));
  first.emplace("x", std::move(removed));
  json::object second(sp);
  second.emplace("m", std::move(back));
  out.emplace_back(std::move(first));
  out.emplace_back(std::move(second));
  return out;
}

json::array jsonDiffSteps(const json::object& old, const json::object& now) {
  return jsonDiffStepsFrom(old, now, [&old, &now](std::size_t i) {
    const json::key_value_pair& kv = now.begin()[i];
    return _diff(*_deltaCounterpart(old, i, kv.key()), kv.value(), 2);
  });
}

void jsonPatch(json::value& value, const json::value& delta) {
  const DeltaSpot root;
  _checkDelta(&value, delta, 1, root);
  _applyDelta(value, delta);
}

void jsonPatch(json::value& value, json::value&& delta) {
  const DeltaSpot root;
  _checkDelta(&value, delta, 1, root);
  _applyOwnedDelta(value, delta);
}

bool jsonDeltaKeepsMap(const json::value& delta) {
  if (!delta.is_object()) return true;
  const DeltaParts<const json::value> d = _partsOf(delta.get_object());
  if (d.whole) return d.whole->is_object();
  return d.m || !d.l;
}

void jsonPatchAll(json::value& value, json::array&& deltas) {
  if (deltas.empty()) return;
  // A delta that fits null fits any value: nothing there to be too short or
  // of the wrong kind. Such later deltas cannot fail after the first applied.
  const DeltaSpot root;
  _checkDelta(&value, deltas[0], 1, root);
  bool inPlace = true;
  for (std::size_t k = 1; k < deltas.size() && inPlace; ++k) {
    try {
      _checkDelta(nullptr, deltas[k], 1, root);
    } catch (const JsonDeltaError&) {
      inPlace = false;
    }
  }
  if (inPlace) {
    for (json::value& d : deltas) _applyOwnedDelta(value, d);
    return;
  }
  json::value next(value, value.storage());
  for (json::value& d : deltas) jsonPatch(next, std::move(d));
  value = std::move(next);
}

json::value jsonCopy(const json::value& value) {
  return json::value(value, jsonStorage());
}

}  // namespace dravik
