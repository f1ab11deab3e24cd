#pragma once
// The difference between two JSON trees: what the round server sends between
// two broadcasts of the public world instead of the whole world. A delta is one of
//   {"=": v}                                the value becomes v
//   {"m": {key: delta, ...}, "x": [key]}    a map: each key patched (absent reads
//                                           as null), then the keys of "x" removed
//   {"l": {"n": n, "i": {"j": delta, ...}}} a list of n entries, the old ones
//                                           kept (null past the old end), entry j patched
// Integers and reals are different values here (1 against 1.0), so a patched
// tree writes the same numbers as the tree it was diffed to.

#include <functional>
#include <stdexcept>
#include <string>

#include "model/json_fwd.h"

namespace dravik {

/// A delta that cannot be applied. type: a part of the wrong kind; range: a
/// length or index out of bounds, or nesting too deep; format: an index that
/// is not decimal text. path names the value the failing part edits
/// ("countries[3].tr"; empty for the root).
class JsonDeltaError : public std::runtime_error {
 public:
  enum class Kind { type, range, format };
  JsonDeltaError(Kind kind, std::string path, const std::string& reason);
  Kind kind() const { return kind_; }
  const std::string& path() const { return path_; }

 private:
  Kind kind_;
  std::string path_;
};

/// How many edits a delta nests at most; jsonDiff sends a deeper change whole.
inline constexpr int kJsonDeltaMaxDepth = 64;

/// The delta that turns old into now, or null when the two are equal: maps in
/// any key order, integers and reals apart, two NaN reals equal. Built with
/// the thread's JSON storage.
json::value jsonDiff(const json::value& old, const json::value& now);
/// The same for two maps (two worlds), read in place: passed as values they
/// would each be copied whole first.
json::value jsonDiff(const json::object& old, const json::object& now);

/// jsonDiff's delta of a value `depth` levels down a tree (the tree's root
/// is at 1, a root map's values at 2): below kJsonDeltaMaxDepth it sends a
/// change whole, as the root's jsonDiff does at that depth.
json::value jsonDiffAt(const json::value& old, const json::value& now, int depth);

/// The delta of one entry, found beforehand: of now's i-th entry from the old
/// value under its key (asked only for keys old has), or of list entry j
/// (asked for each j below both lengths); null when unchanged.
using EntryDeltas = std::function<json::value(std::size_t)>;
/// The delta of two maps or two lists at depth d whose entries' deltas were
/// found beforehand, each as jsonDiffAt at depth d + 1 (on several threads,
/// say): the same delta as jsonDiffAt(old, now, d).
json::value jsonDiffFrom(const json::object& old, const json::object& now, const EntryDeltas& entries);
json::value jsonDiffFrom(const json::array& old, const json::array& now, const EntryDeltas& entries);
/// The same for two lists when `changed` of the entries below both lengths
/// have a delta: a list that travels whole asks for none of them.
json::value jsonDiffFrom(const json::array& old, const json::array& now, const EntryDeltas& entries,
                         std::size_t changed);

/// Whether two values are equal as a delta counts them: jsonDiff's delta of
/// one from the other is null exactly when they are.
bool jsonDeltaSame(const json::value& a, const json::value& b);
/// Whether the list old can become now whole rather than by index edits: the
/// part of the rule that reads the two lists' heads (a capped log moved on).
/// When it does not hold, the list never travels whole, however many of its
/// entries change; when it does, the count of changed entries decides.
bool jsonListMayTravelWhole(const json::array& old, const json::array& now);

/// The deltas that turn the map old into now when applied in turn; empty when
/// the two are equal. A patch keeps old's keys in their places and adds new
/// ones at the end, so where now holds a key ahead of keys it keeps (an
/// optional list of a world that came back, or moved), jsonDiff sends the
/// whole map. Here the head of now that old holds in the same order stays:
/// the first delta edits it and removes old's other keys, the second writes
/// now's other keys whole, in now's order. Otherwise the one delta is jsonDiff's.
json::array jsonDiffSteps(const json::object& old, const json::object& now);
/// The same with the entries' deltas found beforehand, as jsonDiffFrom takes them.
json::array jsonDiffStepsFrom(const json::object& old, const json::object& now, const EntryDeltas& entries);

/// Applies delta to value in place. The whole delta is checked against value
/// before anything changes, and nothing is allocated from a size it states
/// before the check: on a JsonDeltaError value is as it was. A list edit may
/// keep or drop old entries and add at most one entry per index it sets. The
/// delta must not be a part of value.
void jsonPatch(json::value& value, const json::value& delta);
/// The same with a delta the caller gives up: where the two share a storage
/// its values move into value instead of being copied. On a JsonDeltaError
/// both are as they were; else the delta is left in pieces.
void jsonPatch(json::value& value, json::value&& delta);

/// Whether the delta, applied to a map, leaves a map: false for a list edit
/// and for a whole value that is not a map. A malformed delta is left to the
/// patch to refuse.
bool jsonDeltaKeepsMap(const json::value& delta);

/// Applies deltas to value in turn, all or none: on a JsonDeltaError value is
/// as it was. In place when every delta after the first fits any value (as
/// the second of jsonDiffSteps' two does), else on a copy first. The deltas
/// are left in pieces.
void jsonPatchAll(json::value& value, json::array&& deltas);

/// A deep copy in the thread's JSON storage: changes to either side never
/// reach the other.
json::value jsonCopy(const json::value& value);

}  // namespace dravik
