// The delta between two public worlds, read from the full states they are cut
// from: cutting both worlds whole to diff them copied the 2.5 MB state twice a
// broadcast, when a day changes a small part of its records.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/json_util.h"
#include "online/delta.h"
#include "online/public_world.h"
#include "online/state_cut.h"

namespace dravik {

namespace {

// jsonDiff's depths: the worlds are at 1, their values at 2, a list's entries at 3.
constexpr int kValueDepth = 2;
constexpr int kEntryDepth = 3;
// A list this long is diffed in runs of entries, each a job.
constexpr std::size_t kRunsFrom = 64;

using Records = std::vector<const json::value*>;

struct Key {
  // The deltas in the delta's memory: assigned from another, each would be copied.
  explicit Key(const json::storage_ptr& memory) : delta(memory) {}
  const json::value* old = nullptr;
  const json::value* now = nullptr;
  PwKeyForm form;
  // The records of the public lists, each cut by form.cut (eachRecord) or as
  // they are (filtered); an asIs list is read in place.
  Records oldRecords, nowRecords;
  bool runs = false;  // a list diffed entry by entry, in runs of entries
  // A list kept as it is whose entries are scalars, or that may travel whole,
  // has its entries compared first and their deltas made only where they
  // differ: a matrix's forty thousand cells, most of them unchanged, each
  // built a delta of its own to be dropped.
  bool countFirst = false;
  // By index, entries the caller knows are unchanged: neither compared nor diffed.
  const std::vector<char>* same = nullptr;
  // The records' hashes in the last state, and in this one's, to be filled
  // (every record of now, the ones past the common length too): a record
  // whose hash is unchanged is neither compared nor diffed.
  const std::vector<std::uint64_t>* lastHashes = nullptr;
  std::vector<std::uint64_t>* hashes = nullptr;
  // A list read record by record: its records' fields' hashes, in the last
  // state and now's to fill, so that a changed record's unchanged fields
  // are not compared either (a country changes a few of its hundred each day).
  const std::vector<std::vector<std::uint64_t>>* lastFields = nullptr;
  std::vector<std::vector<std::uint64_t>>* fields = nullptr;
  std::vector<json::value> entries;
  std::vector<char> differs;
  json::value delta;
};

struct Run {
  std::size_t key = 0;
  std::size_t from = 0;
  std::size_t to = 0;
};

// One step of a hash: one to one in the hash so far for any value folded
// in, so two sequences that differ in one value end apart.
constexpr std::uint64_t _fold(std::uint64_t h, std::uint64_t v) {
  h = (h ^ v) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 29);
}

// Where the hash of each kind of value starts: [1, [2]] and [[1], 2], 1 and
// 1.0, "1" and 1 hash apart.
enum : std::uint64_t { kNull = 1, kFalse, kTrue, kInt, kUint, kReal, kText, kList, kMap };
constexpr std::uint64_t _start(std::uint64_t kind) {
  return _fold(0x51ED270B27D1F6A5ull, kind);
}

// A text's bytes, eight at a time, then its length. A text of up to seven
// bytes (most keys) takes one step.
std::uint64_t _foldText(std::uint64_t h, std::string_view text) {
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    h = _fold(h, word);
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, text.data() + i, text.size() - i);
  // The tail's top byte is free: the length goes there (its low bits do
  // when the text is longer, with the words before it told apart by count).
  return _fold(h, tail | static_cast<std::uint64_t>(text.size()) << 56);
}

std::uint64_t _hash(const json::value& v);

// A map's field: its key's hash and its value's, made apart from the map's
// other fields, so the map's walk waits on one step a field. A record's hash
// is made of its fields' in order, which the delta keeps to tell a changed
// record's changed fields without reading the last state's.
std::uint64_t _fieldStep(std::string_view key, std::uint64_t field) {
  return _fold(_foldText(_start(kMap), key), field);
}

// A real goes in by its bits, so 0 and -0, written apart, hash apart too.
std::uint64_t _hash(const json::value& v) {
  switch (v.kind()) {
    case json::kind::null:
      return _start(kNull);
    case json::kind::bool_:
      return _start(v.get_bool() ? kTrue : kFalse);
    case json::kind::int64:
      return _fold(_start(kInt), static_cast<std::uint64_t>(v.get_int64()));
    case json::kind::uint64:
      return _fold(_start(kUint), v.get_uint64());
    case json::kind::double_:
      return _fold(_start(kReal), std::bit_cast<std::uint64_t>(v.get_double()));
    case json::kind::string:
      return _foldText(_start(kText), v.get_string());
    case json::kind::array: {
      const json::array& a = v.get_array();
      std::uint64_t h = _fold(_start(kList), a.size());
      for (const json::value& e : a) h = _fold(h, _hash(e));
      return h;
    }
    case json::kind::object: {
      const json::object& o = v.get_object();
      std::uint64_t h = _fold(_start(kMap), o.size());
      for (const json::key_value_pair& kv : o) h = _fold(h, _fieldStep(kv.key(), _hash(kv.value())));
      return h;
    }
  }
  return 0;
}

// pwRecordHash of a record, with a map's fields' hashes put in `fields` (none for another value).
std::uint64_t _hashByFields(const json::value& record, std::vector<std::uint64_t>& fields) {
  fields.clear();
  if (!record.is_object()) return _hash(record);
  const json::object& o = record.get_object();
  fields.resize(o.size());
  std::uint64_t h = _fold(_start(kMap), o.size());
  for (std::size_t i = 0; i < o.size(); ++i) {
    const json::key_value_pair& kv = o.begin()[i];
    fields[i] = _hash(kv.value());
    h = _fold(h, _fieldStep(kv.key(), fields[i]));
  }
  return h;
}

json::value _whole(json::value now) {
  json::object d(jsonStorage());
  d.emplace("=", std::move(now));
  return d;
}

// A country's record holds about a hundred keys of a few letters each,
// compared for every country every broadcast: in place, not a memcmp call each.
bool _sameKeys(const json::object& last, const json::object& full) {
  if (last.size() != full.size()) return false;
  for (std::size_t i = 0; i < full.size(); ++i)
    if (!state_cut::pwSameBytes(last.begin()[i].key(), full.begin()[i].key())) return false;
  return true;
}

// The delta of two records' public forms, read from the records: with the
// same keys in the same order, the forms hold the same keys in one order too,
// a dropped or fixed key edits nothing and a kept one edits its value. A
// field whose hash is the same in both records' hashes, when given, is not
// compared.
json::value _recordDelta(const PwKeyForm& form, const json::value& a, const json::value& b,
                         const std::vector<std::uint64_t>* aFields = nullptr,
                         const std::vector<std::uint64_t>* bFields = nullptr) {
  if (!a.is_object() || !b.is_object() || !_sameKeys(a.get_object(), b.get_object()))
    return jsonDiffAt(form.cut(a), form.cut(b), kEntryDepth);
  const json::object& old = a.get_object();
  const json::object& now = b.get_object();
  // Gathered first, as jsonDiff gathers a map's edits: a map grown key by key
  // is rebuilt at each of its first sizes.
  std::vector<std::pair<std::string_view, json::value>> found;
  const bool byFields = aFields && bFields && aFields->size() == now.size() && bFields->size() == now.size();
  for (std::size_t i = 0; i < now.size(); ++i) {
    const json::key_value_pair& kv = now.begin()[i];
    if (byFields && (*aFields)[i] == (*bFields)[i]) continue;
    if (form.field(kv.key()) != PwField::keep) continue;
    json::value d = jsonDiffAt(old.begin()[i].value(), kv.value(), kEntryDepth + 1);
    if (!d.is_null()) found.emplace_back(kv.key(), std::move(d));
  }
  if (found.empty()) return nullptr;
  json::object edits(jsonStorage());
  edits.reserve(found.size());
  for (auto& [key, delta] : found) edits.emplace(key, std::move(delta));
  json::object d(jsonStorage());
  d.emplace("m", std::move(edits));
  return d;
}

// A list entry's delta; a record's by the hashes of its fields now, when given.
json::value _entryDelta(const Key& k, std::size_t j, const std::vector<std::uint64_t>* nowFields = nullptr) {
  if (k.form.kind == PwKeyForm::asIs)
    return jsonDiffAt(k.old->get_array()[j], k.now->get_array()[j], kEntryDepth);
  const json::value& a = *k.oldRecords[j];
  const json::value& b = *k.nowRecords[j];
  if (k.form.kind == PwKeyForm::filtered) return jsonDiffAt(a, b, kEntryDepth);
  const std::vector<std::uint64_t>* lastFields =
      k.lastFields && j < k.lastFields->size() ? &(*k.lastFields)[j] : nullptr;
  return _recordDelta(k.form, a, b, lastFields, nowFields);
}

// The list's entry j of now as the delta reads it.
const json::value& _nowEntry(const Key& k, std::size_t j) {
  return k.form.kind == PwKeyForm::asIs ? k.now->get_array()[j] : *k.nowRecords[j];
}

json::value _publicRecord(const Key& k, const json::value& r) {
  return k.form.kind == PwKeyForm::eachRecord ? k.form.cut(r) : json::value(r, jsonStorage());
}

// The list's delta from its entries', as jsonDiffFrom writes it, with the
// public records cut only where the delta holds them.
json::value _joinList(Key& k) {
  std::size_t changed = 0;
  if (k.countFirst) {
    for (char d : k.differs) changed += d != 0;
    const json::array& a = k.old->get_array();
    const json::array& b = k.now->get_array();
    const EntryDeltas entry = [&k, &a, &b](std::size_t j) {
      return k.differs[j] ? jsonDiffAt(a[j], b[j], kEntryDepth) : json::value(nullptr);
    };
    return jsonDiffFrom(a, b, entry, changed);
  }
  for (const json::value& d : k.entries) changed += !d.is_null();
  if (k.form.kind == PwKeyForm::asIs) {
    const EntryDeltas entry = [&k](std::size_t j) { return std::move(k.entries[j]); };
    return jsonDiffFrom(k.old->get_array(), k.now->get_array(), entry, changed);
  }
  const Records& a = k.oldRecords;
  const Records& b = k.nowRecords;
  const std::size_t common = std::min(a.size(), b.size());
  if (changed == 0 && a.size() == b.size()) return nullptr;
  const std::size_t all = changed + (b.size() - common);
  if (all > 8 && 2 * all > b.size()) {
    // Whether it travels whole reads the head of each list.
    json::array oldHead(jsonStorage());
    for (std::size_t j = 0; j < std::min<std::size_t>(a.size(), 5); ++j)
      oldHead.push_back(_publicRecord(k, *a[j]));
    json::array nowHead(jsonStorage());
    if (!b.empty()) nowHead.push_back(_publicRecord(k, *b[0]));
    if (jsonListMayTravelWhole(oldHead, nowHead)) {
      json::array list(jsonStorage());
      list.reserve(b.size());
      for (const json::value* r : b) list.push_back(_publicRecord(k, *r));
      return _whole(std::move(list));
    }
  }
  json::object edits(jsonStorage());
  edits.reserve(all);
  for (std::size_t j = 0; j < common; ++j)
    if (!k.entries[j].is_null()) edits.emplace(std::to_string(j), std::move(k.entries[j]));
  for (std::size_t j = a.size(); j < b.size(); ++j)
    edits.emplace(std::to_string(j), _whole(_publicRecord(k, *b[j])));
  json::object list(jsonStorage());
  list.emplace("n", static_cast<std::int64_t>(b.size()));
  list.emplace("i", std::move(edits));
  json::object d(jsonStorage());
  d.emplace("l", std::move(list));
  return d;
}

// The records of a public list, in place.
// A filtered list's records' places in the state's list go in `places`, if given.
Records _records(const PwKeyForm& form, const json::object& state, std::string_view key,
                 const json::value& value, std::vector<std::uint32_t>* places = nullptr) {
  Records out;
  if (form.kind == PwKeyForm::eachRecord) {
    for (const json::value& r : value.get_array()) out.push_back(&r);
  } else {
    const json::value* list = state.if_contains(key);
    if (list && list->is_array()) {
      const json::array& all = list->get_array();
      for (std::size_t j = 0; j < all.size(); ++j)
        if (form.keep(all[j])) {
          out.push_back(&all[j]);
          if (places) places->push_back(static_cast<std::uint32_t>(j));
        }
    }
  }
  return out;
}

// A filtered list's records at the places the delta that read this very
// state found them: the last state's letters and treaties, thousands of
// them, are not filtered again. False when the places do not fit the list.
bool _recordsAt(const json::object& state, std::string_view key, const std::vector<std::uint32_t>& places,
                Records& out) {
  const json::value* list = state.if_contains(key);
  if (!list || !list->is_array()) return false;
  const json::array& all = list->get_array();
  out.clear();
  out.reserve(places.size());
  for (std::uint32_t j : places) {
    if (j >= all.size()) return false;
    out.push_back(&all[j]);
  }
  return true;
}

}  // namespace

json::array publicWorldDelta(const json::object& last, const json::object& full, const RunJobs& run) {
  return publicWorldDelta(last, full, run, PwSameEntries{});
}

json::array publicWorldDelta(const json::object& last, const json::object& full, const RunJobs& run,
                             const PwSameEntries& known) {
  return publicWorldDelta(last, full, run, known, nullptr, nullptr);
}

std::uint64_t pwRecordHash(const json::value& record) {
  return _hash(record);
}

namespace {

// Reads key i of both states: its form, its records, and the runs its entries
// are compared in. `before` is what the delta that read `last` as its full
// state took of the key; what this one takes goes in `mine`, if wanted.
void _planKey(Key& k, std::size_t i, const json::object& last, const json::object& full,
              const PwSameEntries& known, const PwRecordHashes::List* before, PwRecordHashes::List* mine,
              const json::storage_ptr& memory, std::vector<Run>& runs) {
  const json::key_value_pair& kv = full.begin()[i];
  k.old = &last.begin()[i].value();
  k.now = &kv.value();
  k.form = _publicKeyForm(kv.key(), kv.value());
  const PwKeyForm formBefore = _publicKeyForm(kv.key(), *k.old);
  if (formBefore.kind != k.form.kind) k.form = {PwKeyForm::whole};  // a list that became something else
  std::size_t common = 0;
  if (k.form.kind == PwKeyForm::asIs && k.old->is_array() && k.now->is_array())
    common = std::min(k.old->get_array().size(), k.now->get_array().size());
  if (k.form.kind == PwKeyForm::eachRecord || k.form.kind == PwKeyForm::filtered) {
    const bool placed = k.form.kind == PwKeyForm::filtered && before && before->filtered &&
                        _recordsAt(last, kv.key(), before->places, k.oldRecords);
    if (!placed) k.oldRecords = _records(k.form, last, kv.key(), *k.old);
    std::vector<std::uint32_t>* places = nullptr;
    if (mine && k.form.kind == PwKeyForm::filtered) {
      mine->filtered = true;
      places = &mine->places;
    }
    k.nowRecords = _records(k.form, full, kv.key(), *k.now, places);
    common = std::min(k.oldRecords.size(), k.nowRecords.size());
  }
  k.runs = k.form.kind != PwKeyForm::whole && (k.form.kind != PwKeyForm::asIs || common >= kRunsFrom);
  if (!k.runs) {
    runs.push_back({i, 0, 0});
    return;
  }
  if (k.form.kind == PwKeyForm::asIs) {
    const json::array& a = k.old->get_array();
    const json::array& b = k.now->get_array();
    k.countFirst = (!b.empty() && !b[0].is_structured()) || jsonListMayTravelWhole(a, b);
  }
  if (k.countFirst)
    k.differs.resize(common);
  else
    k.entries.resize(common, json::value(memory));
  // Entry j of the list is its record j only where the list is read as it is, or record by record.
  if (known.same && kv.key() == known.key && k.form.kind != PwKeyForm::filtered) k.same = known.same;
  // A list compared entry by entry first, or whose entries the caller
  // knows, is not hashed: a hash would cost what the comparison does.
  std::size_t span = common;
  if (!k.countFirst && !k.same) {
    if (before) k.lastHashes = &before->hashes;
    if (k.lastHashes && k.form.kind == PwKeyForm::eachRecord) k.lastFields = &before->fields;
    if (mine) {
      mine->key = kv.key();
      span = k.form.kind == PwKeyForm::asIs ? k.now->get_array().size() : k.nowRecords.size();
      mine->hashes.resize(span);
      k.hashes = &mine->hashes;
      if (k.form.kind == PwKeyForm::eachRecord) {
        mine->fields.resize(span);
        k.fields = &mine->fields;
      }
    }
  }
  const std::size_t length = jobRunLength(span);
  for (std::size_t j = 0; j < span; j += length) runs.push_back({i, j, std::min(span, j + length)});
}

// Compares one run of a key's entries, or the whole key when it is not read in runs.
void _compareRun(Key& k, const Run& at, const json::object& last, const json::object& full) {
  const auto skip = [&k](std::size_t j) { return k.same && j < k.same->size() && (*k.same)[j]; };
  if (k.countFirst) {
    const json::array& a = k.old->get_array();
    const json::array& b = k.now->get_array();
    for (std::size_t j = at.from; j < at.to; ++j) k.differs[j] = !skip(j) && !jsonDeltaSame(a[j], b[j]);
    return;
  }
  if (k.runs) {
    const std::size_t common = k.entries.size();
    std::vector<std::uint64_t> scratch;  // a record's fields' hashes, when the delta keeps none
    for (std::size_t j = at.from; j < at.to; ++j) {
      if (skip(j)) continue;
      if (!k.hashes && !k.lastHashes) {
        k.entries[j] = _entryDelta(k, j);
        continue;
      }
      const std::vector<std::uint64_t>* fields = nullptr;
      std::uint64_t h;
      if (k.form.kind == PwKeyForm::eachRecord) {
        std::vector<std::uint64_t>& into = k.fields ? (*k.fields)[j] : scratch;
        h = _hashByFields(_nowEntry(k, j), into);
        fields = &into;
      } else {
        h = pwRecordHash(_nowEntry(k, j));
      }
      if (k.hashes) (*k.hashes)[j] = h;
      if (j >= common || (k.lastHashes && j < k.lastHashes->size() && (*k.lastHashes)[j] == h)) continue;
      k.entries[j] = _entryDelta(k, j, fields);
    }
    return;
  }
  const std::string_view key = full.begin()[at.key].key();
  if (k.form.kind == PwKeyForm::asIs) {
    k.delta = jsonDiffAt(*k.old, *k.now, kValueDepth);
  } else {
    k.delta = jsonDiffAt(_publicValue(last, key, *k.old), _publicValue(full, key, *k.now), kValueDepth);
  }
}

}  // namespace

json::array publicWorldDelta(const json::object& last, const json::object& full, const RunJobs& run,
                             const PwSameEntries& known, const PwRecordHashes* lastHashes,
                             PwRecordHashes* fullHashes) {
  if (fullHashes) fullHashes->lists.clear();
  // Keys that come, go or move: rare enough to be cut whole.
  // Both states with the same keys in one order: so are their public worlds,
  // and the delta is one edit of the changed keys.
  if (!_sameKeys(last, full)) return jsonDiffSteps(publicWorld(last, run), publicWorld(full, run));
  // Both checked as publicWorld checks them, so a bad state fails here too.
  _checkCountries(last);
  _checkCountries(full);
  const json::storage_ptr memory = jsonStorage();
  std::vector<Key> keys;
  keys.reserve(full.size());
  for (std::size_t i = 0; i < full.size(); ++i) keys.emplace_back(memory);
  std::vector<Run> runs;
  PwRecordHashes taken;
  if (fullHashes) taken.lists.resize(full.size());
  for (std::size_t i = 0; i < full.size(); ++i) {
    // What the delta that read last as its full state took of key i.
    const PwRecordHashes::List* before = nullptr;
    if (lastHashes && i < lastHashes->lists.size() && lastHashes->lists[i].key == full.begin()[i].key())
      before = &lastHashes->lists[i];
    _planKey(keys[i], i, last, full, known, before, fullHashes ? &taken.lists[i] : nullptr, memory, runs);
  }
  runEach(run, runs.size(), [&](std::size_t r) {
    const JsonArena inMemory{memory};
    _compareRun(keys[runs[r].key], runs[r], last, full);
  });
  json::object edits(memory);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    Key& k = keys[i];
    if (k.runs) k.delta = _joinList(k);
    if (!k.delta.is_null()) edits.emplace(full.begin()[i].key(), std::move(k.delta));
  }
  if (fullHashes) *fullHashes = std::move(taken);
  json::array out(memory);
  if (edits.empty()) return out;
  json::object step(memory);
  step.emplace("m", std::move(edits));
  out.push_back(std::move(step));
  return out;
}

}  // namespace dravik
