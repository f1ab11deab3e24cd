// The delta between two public worlds, read from the full states they are cut
// from: cutting both worlds whole to diff them copied the 2.5 MB state twice a
// broadcast, when a day changes a small part of its records.

#include <algorithm>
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
  std::vector<json::value> entries;
  std::vector<char> differs;
  json::value delta;
};

struct Run {
  std::size_t key = 0;
  std::size_t from = 0;
  std::size_t to = 0;
};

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
// a dropped or fixed key edits nothing and a kept one edits its value.
json::value _recordDelta(const PwKeyForm& form, const json::value& a, const json::value& b) {
  if (!a.is_object() || !b.is_object() || !_sameKeys(a.get_object(), b.get_object()))
    return jsonDiffAt(form.cut(a), form.cut(b), kEntryDepth);
  const json::object& old = a.get_object();
  const json::object& now = b.get_object();
  // Gathered first, as jsonDiff gathers a map's edits: a map grown key by key
  // is rebuilt at each of its first sizes.
  std::vector<std::pair<std::string_view, json::value>> found;
  for (std::size_t i = 0; i < now.size(); ++i) {
    const json::key_value_pair& kv = now.begin()[i];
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

// A list entry's delta.
json::value _entryDelta(const Key& k, std::size_t j) {
  if (k.form.kind == PwKeyForm::asIs) return jsonDiffAt(k.old->get_array()[j], k.now->get_array()[j], kEntryDepth);
  const json::value& a = *k.oldRecords[j];
  const json::value& b = *k.nowRecords[j];
  if (k.form.kind == PwKeyForm::filtered) return jsonDiffAt(a, b, kEntryDepth);
  return _recordDelta(k.form, a, b);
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
    for (std::size_t j = 0; j < std::min<std::size_t>(a.size(), 5); ++j) oldHead.push_back(_publicRecord(k, *a[j]));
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
  for (std::size_t j = a.size(); j < b.size(); ++j) edits.emplace(std::to_string(j), _whole(_publicRecord(k, *b[j])));
  json::object list(jsonStorage());
  list.emplace("n", static_cast<std::int64_t>(b.size()));
  list.emplace("i", std::move(edits));
  json::object d(jsonStorage());
  d.emplace("l", std::move(list));
  return d;
}

// The records of a public list, in place.
Records _records(const PwKeyForm& form, const json::object& state, std::string_view key, const json::value& value) {
  Records out;
  if (form.kind == PwKeyForm::eachRecord) {
    for (const json::value& r : value.get_array()) out.push_back(&r);
  } else {
    const json::value* list = state.if_contains(key);
    if (list && list->is_array())
      for (const json::value& r : list->get_array())
        if (form.keep(r)) out.push_back(&r);
  }
  return out;
}

}  // namespace

json::array publicWorldDelta(const json::object& last, const json::object& full, const RunJobs& run) {
  return publicWorldDelta(last, full, run, PwSameEntries{});
}

json::array publicWorldDelta(const json::object& last, const json::object& full, const RunJobs& run,
                             const PwSameEntries& known) {
  // Keys that come, go or move: rare enough to be cut whole.
  // Both states with the same keys in one order: so are their public worlds,
  // and the delta is one edit of the changed keys.
  if (!_sameKeys(last, full)) return jsonDiffSteps(publicWorld(last, run), publicWorld(full, run));
  // Both checked as publicWorld checks them, so a bad state fails here too.
  _checkCountries(last);
  _checkCountries(full);
  const json::storage_ptr memory = jsonStorage();
  std::vector<Key> keys(full.size());
  std::vector<Run> runs;
  for (std::size_t i = 0; i < full.size(); ++i) {
    Key& k = keys[i];
    const json::key_value_pair& kv = full.begin()[i];
    k.old = &last.begin()[i].value();
    k.now = &kv.value();
    k.form = _publicKeyForm(kv.key(), kv.value());
    const PwKeyForm before = _publicKeyForm(kv.key(), *k.old);
    if (before.kind != k.form.kind) k.form = {PwKeyForm::whole};  // a list that became something else
    std::size_t common = 0;
    if (k.form.kind == PwKeyForm::asIs && k.old->is_array() && k.now->is_array())
      common = std::min(k.old->get_array().size(), k.now->get_array().size());
    if (k.form.kind == PwKeyForm::eachRecord || k.form.kind == PwKeyForm::filtered) {
      k.oldRecords = _records(k.form, last, kv.key(), *k.old);
      k.nowRecords = _records(k.form, full, kv.key(), *k.now);
      common = std::min(k.oldRecords.size(), k.nowRecords.size());
    }
    k.runs = k.form.kind != PwKeyForm::whole && (k.form.kind != PwKeyForm::asIs || common >= kRunsFrom);
    if (!k.runs) {
      runs.push_back({i, 0, 0});
      continue;
    }
    if (k.form.kind == PwKeyForm::asIs) {
      const json::array& a = k.old->get_array();
      const json::array& b = k.now->get_array();
      k.countFirst = (!b.empty() && !b[0].is_structured()) || jsonListMayTravelWhole(a, b);
    }
    if (k.countFirst)
      k.differs.resize(common);
    else
      k.entries.resize(common);
    // Entry j of the list is its record j only where the list is read as it is, or record by record.
    if (known.same && kv.key() == known.key && k.form.kind != PwKeyForm::filtered) k.same = known.same;
    const std::size_t length = jobRunLength(common);
    for (std::size_t j = 0; j < common; j += length) runs.push_back({i, j, std::min(common, j + length)});
  }
  runEach(run, runs.size(), [&](std::size_t r) {
    const JsonArena inMemory{memory};
    const Run& at = runs[r];
    Key& k = keys[at.key];
    const auto skip = [&k](std::size_t j) { return k.same && j < k.same->size() && (*k.same)[j]; };
    if (k.countFirst) {
      const json::array& a = k.old->get_array();
      const json::array& b = k.now->get_array();
      for (std::size_t j = at.from; j < at.to; ++j) k.differs[j] = !skip(j) && !jsonDeltaSame(a[j], b[j]);
      return;
    }
    if (k.runs) {
      for (std::size_t j = at.from; j < at.to; ++j)
        if (!skip(j)) k.entries[j] = _entryDelta(k, j);
      return;
    }
    const std::string_view key = full.begin()[at.key].key();
    if (k.form.kind == PwKeyForm::asIs) {
      k.delta = jsonDiffAt(*k.old, *k.now, kValueDepth);
    } else {
      k.delta = jsonDiffAt(_publicValue(last, key, *k.old), _publicValue(full, key, *k.now), kValueDepth);
    }
  });
  json::object edits(memory);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    Key& k = keys[i];
    if (k.runs) k.delta = _joinList(k);
    if (!k.delta.is_null()) edits.emplace(full.begin()[i].key(), std::move(k.delta));
  }
  json::array out(memory);
  if (edits.empty()) return out;
  json::object step(memory);
  step.emplace("m", std::move(edits));
  out.push_back(std::move(step));
  return out;
}

}  // namespace dravik
