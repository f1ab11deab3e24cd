#include "online/private_parts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/json_out.h"
#include "online/state_cut.h"

namespace dravik {

namespace {

using namespace state_cut;

// The country a field names, or -1: a whole number of any JSON kind within
// the countries, as pwIs would match it.
int ppCountryAt(const json::value* v, std::size_t countries) {
  if (!v) return -1;
  if (v->is_int64()) {
    const std::int64_t x = v->get_int64();
    return x >= 0 && static_cast<std::uint64_t>(x) < countries ? static_cast<int>(x) : -1;
  }
  if (v->is_uint64()) return v->get_uint64() < countries ? static_cast<int>(v->get_uint64()) : -1;
  if (v->is_double()) {
    const double x = v->get_double();
    return x >= 0 && x < static_cast<double>(countries) && x == std::floor(x) ? static_cast<int>(x) : -1;
  }
  return -1;
}


// The player a "t:" counter belongs to: the decimal after its last colon.
int ppTallyOwner(std::string_view key, std::size_t countries) {
  if (!key.starts_with("t:")) return -1;
  const std::size_t colon = key.rfind(':');
  int player = -1;
  const char* first = key.data() + colon + 1;
  const char* last = key.data() + key.size();
  const auto [end, ec] = std::from_chars(first, last, player);
  if (ec != std::errc() || end != last || player < 0 || static_cast<std::size_t>(player) >= countries) return -1;
  return pwTallyOf(key, ":" + std::to_string(player)) ? player : -1;
}

constexpr std::string_view kPpForceLists[4] = {"armies", "air", "fleets", "bases"};

// The ledger's keys in the order a part writes them.
constexpr auto kLedgerKeys = [] {
  std::array<std::string_view, kPwGroupA.size() + kPwGroupB.size() + kPwGroupC.size()> keys{};
  std::size_t k = 0;
  for (std::string_view key : kPwGroupA) keys[k++] = key;
  for (std::string_view key : kPwGroupB) keys[k++] = key;
  for (std::string_view key : kPwGroupC) keys[k++] = key;
  return keys;
}();
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

void ppList(JsonText& t, std::string_view key, const std::vector<const json::value*>& records) {
  t.put(',');
  t.key(key);
  t.put('[');
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i) t.put(',');
    t.value(*records[i]);
  }
  t.put(']');
}

// A key looked for in record after record of one list: such records hold
// their keys in one order, so it is tried first where it was last found,
// which spares a lookup by hash.
struct PpKey {
  std::string_view key;
  std::size_t at = 0;
  const json::value* in(const json::object& record) {
    if (at < record.size() && pwSameBytes(record.begin()[at].key(), key)) return &record.begin()[at].value();
    const auto it = record.find(key);
    if (it == record.end()) return nullptr;
    at = static_cast<std::size_t>(it - record.begin());
    return &it->value();
  }
};

int ppField(const json::value& record, PpKey& key, std::size_t countries) {
  return record.is_object() ? ppCountryAt(key.in(record.get_object()), countries) : -1;
}

json::array ppArray(const std::vector<const json::value*>& records) {
  json::array out(jsonStorage());
  out.reserve(records.size());
  for (const json::value* r : records) out.emplace_back(*r);
  return out;
}

}  // namespace

PrivateParts::PrivateParts(const json::object& full, MineMemo* memo, const std::vector<HistoryMark>* historyMarks,
                           const RunJobs& run, const HistoryLists* histories, const KeptLetters* letters)
    : full_(full),
      memo_(memo),
      histories_(histories),
      historyMarks_(historyMarks ? *historyMarks : std::vector<HistoryMark>()) {
  const json::array& proposals = pwNeedList(full, "proposals");
  const json::array& pending = pwNeedList(full, "pending");
  const json::array& intel = pwNeedList(full, "intel");
  const json::array& blocs = pwList(full, "blocs");
  for (const json::value& bloc : blocs) {
    const json::value* m = bloc.is_object() ? bloc.get_object().if_contains("m") : nullptr;
    if (!m || !m->is_array()) throw std::invalid_argument("a bloc has no member list \"m\"");
  }
  const json::array& countries = pwNeedList(full, "countries");
  const std::size_t n = countries.size();
  own_.resize(n);
  _listLetters(full, letters);
  _findLedgerSlots(countries);

  // Each record goes to the one or two countries its fields name, once.
  const auto give = [&](Records Own::*list, const json::value& r, int a, int b = -1) {
    if (a >= 0) (own_[static_cast<std::size_t>(a)].*list).push_back(&r);
    if (b >= 0 && b != a) (own_[static_cast<std::size_t>(b)].*list).push_back(&r);
  };
  // Each list is walked by a job of its own: every walk fills its own member
  // of the countries' records, in the list's order, so the walks may run at
  // once, and the records are the same whatever runs them.
  std::vector<std::function<void()>> walks;
  // Two fields naming countries, each read with its own hint.
  const auto each = [&](const json::array& list, Records Own::*into, std::string_view a, std::string_view b = {}) {
    walks.push_back([&give, &list, into, a, b, n] {
      PpKey first{a}, second{b};
      for (const json::value& r : list) give(into, r, ppField(r, first, n), b.empty() ? -1 : ppField(r, second, n));
    });
  };
  each(proposals, &Own::proposals, "to", "f");
  each(pending, &Own::pending, "c");
  each(intel, &Own::intel, "o");
  for (std::size_t l = 0; l < 4; ++l) walks.push_back([this, &full, l, n] { _giveForces(full, l, n); });
  each(pwList(full, "battles"), &Own::battles, "a", "d");
  each(pwList(full, "mops"), &Own::mops, "o");
  each(pwList(full, "blog"), &Own::blog, "a", "f");
  each(pwList(full, "amail"), &Own::amail, "to");
  each(pwList(full, "fut"), &Own::fut, "c");
  walks.push_back([&give, &full, n] {
    PpKey treatyA{"a"}, treatyB{"b"};
    for (const json::value& t : pwList(full, "treaties"))
      if (pwSecretTreaty(t)) give(&Own::streaty, t, ppField(t, treatyA, n), ppField(t, treatyB, n));
  });
  walks.push_back([this, &blocs, n] { _giveLetters(blocs, n); });
  walks.push_back([this, &full, n] {
    if (const json::value* stats = full.if_contains("stats"); stats && stats->is_object())
      for (const json::key_value_pair& kv : stats->get_object())
        if (const int owner = ppTallyOwner(kv.key(), n); owner >= 0) own_[static_cast<std::size_t>(owner)].tally.push_back(&kv);
  });

  runEach(run, walks.size(), [&walks](std::size_t w) { walks[w](); });
}

void PrivateParts::_listLetters(const json::object& full, const KeptLetters* letters) {
  if (letters) {
    letters_.reserve(letters->size());
    for (const std::shared_ptr<const json::value>& m : *letters) letters_.push_back(m.get());
  } else {
    const json::array& all = pwList(full, "messages");
    letters_.reserve(all.size());
    for (const json::value& m : all) letters_.push_back(&m);
  }
}

void PrivateParts::_findLedgerSlots(const json::array& countries) {
  // The countries' records hold their keys in one order: where the first
  // record holds each ledger key, the others are looked at first.
  ledgerSlots_.assign(kLedgerKeys.size(), kNoSlot);
  const auto model = std::find_if(countries.begin(), countries.end(), [](const json::value& c) { return c.is_object(); });
  if (model != countries.end()) {
    const json::object& record = model->get_object();
    for (std::size_t k = 0; k < kLedgerKeys.size(); ++k)
      if (const auto it = record.find(kLedgerKeys[k]); it != record.end())
        ledgerSlots_[k] = static_cast<std::size_t>(it - record.begin());
  }
}

void PrivateParts::_giveForces(const json::object& full, std::size_t l, std::size_t n) {
  bool rising = true;
  std::int64_t last = 0;
  bool any = false;
  PpKey ownerKey{"o"}, idKey{"id"};
  for (const json::value& r : pwList(full, kPpForceLists[l])) {
    const int owner = ppField(r, ownerKey, n);
    if (owner < 0) continue;
    own_[static_cast<std::size_t>(owner)].forces[l].push_back(&r);
    const json::value* id = idKey.in(r.get_object());
    if (!id) continue;  // left out of "forces"
    if (!id->is_int64() || (any && id->get_int64() <= last)) rising = false;
    if (id->is_int64()) last = id->get_int64();
    any = true;
  }
  risingIds_[l] = rising;
}

void PrivateParts::_giveLetters(const json::array& blocs, std::size_t n) {
  // Letters: to the country, from it, and on the channels of its blocs; the
  // forum and the hall are public. A channel letter names its bloc by id:
  // text ids (all the game writes) are looked up, any other id walks the blocs.
  std::map<std::string_view, std::vector<std::size_t>, std::less<>> blocsByText;
  for (std::size_t b = 0; b < blocs.size(); ++b)
    if (const json::value* id = blocs[b].get_object().if_contains("id"); id && id->is_string())
      blocsByText[id->get_string()].push_back(b);
  // A channel's letters are kept once, for its bloc; each member's part merges
  // them with its own, rather than every member being given every letter.
  blocLetters_.resize(blocs.size());
  blocsOf_.resize(n);
  for (std::size_t b = 0; b < blocs.size(); ++b) {
    for (const json::value& member : blocs[b].get_object().at("m").get_array()) {
      const int c = ppCountryAt(&member, n);
      if (c < 0) continue;
      std::vector<std::size_t>& of = blocsOf_[static_cast<std::size_t>(c)];
      if (of.empty() || of.back() != b) of.push_back(b);
    }
  }
  std::vector<bool> reached(blocs.size(), false);  // whether a bloc has a member to read its channel
  for (const std::vector<std::size_t>& of : blocsOf_)
    for (const std::size_t b : of) reached[b] = true;
  std::vector<std::size_t> channels;
  PpKey toKey{"to"}, fromKey{"f"}, blocKey{"bl"};
  for (std::size_t at = 0; at < letters_.size(); ++at) {
    const json::value& m = *letters_[at];
    if (!m.is_object()) continue;
    const json::object& letter = m.get_object();
    const json::value* to = toKey.in(letter);
    if (pwPublicTo(to)) continue;
    channels.clear();
    const json::value* bl = blocKey.in(letter);
    if (bl && pwIs(to, -3)) {
      if (bl->is_string()) {
        if (const auto hit = blocsByText.find(std::string_view(bl->get_string())); hit != blocsByText.end())
          channels = hit->second;
      } else {
        for (std::size_t b = 0; b < blocs.size(); ++b) {
          const json::value* id = blocs[b].get_object().if_contains("id");
          if (id && pwSameId(*id, *bl)) channels.push_back(b);
        }
      }
    }
    for (const std::size_t b : channels)
      if (reached[b]) blocLetters_[b].push_back(at);
    // The country it names and its sender are given it themselves, unless a channel reaches them.
    const auto give = [&](int c) {
      if (c < 0) return;
      for (const std::size_t b : blocsOf_[static_cast<std::size_t>(c)])
        if (std::find(channels.begin(), channels.end(), b) != channels.end()) return;
      own_[static_cast<std::size_t>(c)].letters.push_back(at);
    };
    const int named = ppCountryAt(to, n);
    const int sender = ppField(m, fromKey, n);
    give(named);
    if (sender != named) give(sender);
  }
}

const json::object& PrivateParts::country(int player) const {
  if (player < 0 || static_cast<std::size_t>(player) >= own_.size())
    throw std::out_of_range("player " + std::to_string(player) + " has no country record");
  const json::value& c = full_.at("countries").get_array()[static_cast<std::size_t>(player)];
  if (!c.is_object()) throw std::invalid_argument("the player's country record is not a map");
  return c.get_object();
}

const json::array* PrivateParts::historyOf(int player, const json::object& country) const {
  const auto at = static_cast<std::size_t>(player);
  if (histories_ && at < histories_->size() && (*histories_)[at]) return (*histories_)[at].get();
  const json::value* own = country.if_contains("history");
  return own && own->is_array() ? &own->get_array() : nullptr;
}

std::vector<const json::value*> PrivateParts::letters(int player) const {
  country(player);
  const Places places = lettersOf(static_cast<std::size_t>(player));
  Records out;
  out.reserve(places.size());
  for (const std::size_t at : places) out.push_back(letters_[at]);
  return out;
}

PrivateParts::Places PrivateParts::lettersOf(std::size_t c) const {
  const Places& own = own_[c].letters;
  const std::vector<std::size_t>& of = blocsOf_[c];
  if (of.empty()) return own;
  // Every list is in the full state's order, that is by place: merged, a
  // letter two of the country's blocs share (blocs under one id) kept once.
  using Run = std::pair<const std::size_t*, const std::size_t*>;
  std::vector<Run> runs;
  runs.reserve(of.size() + 1);
  std::size_t total = own.size();
  runs.emplace_back(own.data(), own.data() + own.size());
  for (const std::size_t b : of) {
    const Places& channel = blocLetters_[b];
    if (channel.empty()) continue;
    runs.emplace_back(channel.data(), channel.data() + channel.size());
    total += channel.size();
  }
  Places out;
  out.reserve(total);
  for (;;) {
    Run* next = nullptr;
    for (Run& r : runs)
      if (r.first != r.second && (!next || *r.first < *next->first)) next = &r;
    if (!next) break;
    if (out.empty() || out.back() != *next->first) out.push_back(*next->first);
    ++next->first;
  }
  return out;
}

json::object PrivateParts::ownForces(int player) const {
  country(player);
  return forces(own_[static_cast<std::size_t>(player)]);
}

json::object PrivateParts::forces(const Own& own) const {
  static const std::vector<std::string_view> kHidden[4] = {{"u", "xp", "pv"}, {"u"}, {"u", "air"}, {"mi"}};
  const json::storage_ptr& sp = jsonStorage();
  json::object out(sp);
  out.reserve(6);
  for (std::size_t l = 0; l < 4; ++l) {
    json::object byId(sp);
    for (const json::value* r : own.forces[l]) {
      const json::object& record = r->get_object();
      const std::optional<std::string> id = pwIdText(record.if_contains("id"));
      if (!id) continue;
      json::object extras(sp);
      for (std::string_view f : kHidden[l])
        if (const json::value* v = record.if_contains(f); v && !v->is_null()) extras.emplace(f, *v);
      byId[*id] = std::move(extras);
    }
    out.emplace(kPpForceLists[l], std::move(byId));
  }
  out.emplace("battles", ppArray(own.battles));
  out.emplace("mops", ppArray(own.mops));
  return out;
}

void PrivateParts::forcesText(JsonText& t, const Own& own) const {
  for (const bool rising : risingIds_)
    if (!rising) return t.value(forces(own));  // a key given twice keeps its first place
  static constexpr std::string_view kHidden[4][3] = {{"u", "xp", "pv"}, {"u"}, {"u", "air"}, {"mi"}};
  static constexpr std::size_t kHiddenCount[4] = {3, 1, 2, 1};
  t.put('{');
  for (std::size_t l = 0; l < 4; ++l) {
    if (l) t.put(',');
    t.key(kPpForceLists[l]);
    t.put('{');
    bool firstRecord = true;
    PpKey idKey{"id"};
    PpKey hidden[3] = {{kHidden[l][0]}, {kHidden[l][1]}, {kHidden[l][2]}};
    for (const json::value* r : own.forces[l]) {
      const json::object& record = r->get_object();
      const json::value* id = idKey.in(record);
      if (!id) continue;
      if (!firstRecord) t.put(',');
      firstRecord = false;
      char digits[24];
      const char* end = std::to_chars(digits, digits + sizeof digits, id->get_int64()).ptr;
      t.key(std::string_view(digits, static_cast<std::size_t>(end - digits)));
      t.put('{');
      bool firstField = true;
      for (std::size_t f = 0; f < kHiddenCount[l]; ++f) {
        const json::value* v = hidden[f].in(record);
        if (!v || v->is_null()) continue;
        if (!firstField) t.put(',');
        firstField = false;
        t.key(kHidden[l][f]);
        t.value(*v);
      }
      t.put('}');
    }
    t.put('}');
  }
  ppList(t, "battles", own.battles);
  ppList(t, "mops", own.mops);
  t.put('}');
}

json::object PrivateParts::part(int player) const {
  const json::object& c = country(player);
  const Own& own = own_[static_cast<std::size_t>(player)];
  const json::storage_ptr& sp = jsonStorage();
  json::object part(sp);
  part.reserve(12);
  part.emplace("player", player);
  json::object ledger(sp);
  const json::value* history = c.if_contains("history");
  const json::array* kept = historyOf(player, c);
  const auto take = [&](std::string_view key) {
    const json::value* v = c.if_contains(key);
    if (!v || v->is_null()) return;
    if (v == history && kept)
      ledger.emplace(key, json::value(*kept, sp));
    else
      ledger.emplace(key, *v);
  };
  for (std::string_view key : kPwGroupA) take(key);
  for (std::string_view key : kPwGroupB) take(key);
  for (std::string_view key : kPwGroupC) take(key);
  part.emplace("ledger", std::move(ledger));
  part.emplace("forces", forces(own));
  part.emplace("proposals", ppArray(own.proposals));
  part.emplace("pending", ppArray(own.pending));
  part.emplace("intel", ppArray(own.intel));
  part.emplace("messages", ppArray(letters(player)));
  json::object tally(sp);
  for (const json::key_value_pair* kv : own.tally) tally.emplace(kv->key(), kv->value());
  part.emplace("tally", std::move(tally));
  part.emplace("blog", ppArray(own.blog));
  part.emplace("amail", ppArray(own.amail));
  part.emplace("fut", ppArray(own.fut));
  part.emplace("streaty", ppArray(own.streaty));
  return part;
}

const std::vector<std::string_view>& PrivateParts::letterTexts() const {
  std::call_once(lettersWritten_, [this] { _writeLetters(RunJobs()); });
  return letterText_;
}

void PrivateParts::writeLetters(const RunJobs& run) const {
  std::call_once(lettersWritten_, [&] { _writeLetters(run); });
}

void PrivateParts::_writeLetters(const RunJobs& run) const {
  const Records& letters = letters_;
  std::vector<bool> isPrivate(letters.size(), false);
  for (const Own& own : own_)
    for (const std::size_t at : own.letters) isPrivate[at] = true;
  for (const Places& channel : blocLetters_)
    for (const std::size_t at : channel) isPrivate[at] = true;
  letterText_.assign(letters.size(), std::string_view());
  letterTexts_.resize(letters.size());
  // Runs body(k) for k below n, in runs on the jobs when there are any.
  const auto inRuns = [&run](std::size_t n, const auto& body) {
    const std::size_t length = jobRunLength(n);
    const auto runOf = [&](std::size_t r) {
      for (std::size_t k = r * length; k < std::min(n, (r + 1) * length); ++k) body(k);
    };
    runEach(run, (n + length - 1) / length, runOf);
  };
  std::vector<std::size_t> privateAt;
  for (std::size_t i = 0; i < letters.size(); ++i)
    if (isPrivate[i]) privateAt.push_back(i);
  // Their whole-number ids, read on the jobs too: the letters lie all over
  // the tree, and reading each one's "id" is a wait for memory. A letter's
  // record holds "id" first, where it is looked at before it is searched for.
  std::vector<std::optional<std::int64_t>> ids(privateAt.size());
  if (memo_)
    inRuns(privateAt.size(), [&](std::size_t k) {
      PpKey idKey{"id"};
      const json::value* id = idKey.in(letters[privateAt[k]]->get_object());
      if (id && id->is_int64()) ids[k] = id->get_int64();
    });

  // First, in order, where each private letter's text comes from: its own
  // string (no whole-number id, or no memo), or the memo's entry for the next
  // day, which may be yesterday's entry of its id when that still matches.
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  struct Letter {
    std::size_t at;                 // in letters_
    std::size_t kept = kNone;       // its entry for the next day
    std::size_t yesterday = kNone;  // yesterday's entry of its id, the first letter of an id taking it
  };
  std::vector<Letter> plan;
  std::vector<MineMemo::Entry> kept;
  std::vector<std::pair<std::int64_t, std::size_t>> keptIds;
  std::vector<MineMemo::Entry>* last = memo_ ? &memo_->letters_ : nullptr;
  const std::vector<std::pair<std::int64_t, std::size_t>>* lastIds = memo_ ? &memo_->letterIds_ : nullptr;
  std::vector<bool> claimed(last ? last->size() : 0, false);
  // Yesterday's ids are sorted and today's mostly rise: the next one is tried first.
  std::size_t cursor = 0;
  plan.reserve(privateAt.size());
  for (std::size_t k = 0; k < privateAt.size(); ++k) {
    Letter& l = plan.emplace_back(Letter{privateAt[k]});
    if (!ids[k]) continue;
    const std::int64_t key = *ids[k];
    if (cursor >= lastIds->size() || (*lastIds)[cursor].first != key)
      cursor = static_cast<std::size_t>(
          std::lower_bound(lastIds->begin(), lastIds->end(), std::pair<std::int64_t, std::size_t>(key, 0)) -
          lastIds->begin());
    if (cursor < lastIds->size() && (*lastIds)[cursor].first == key) {
      const std::size_t at = (*lastIds)[cursor].second;
      if (!claimed[at]) {
        claimed[at] = true;
        l.yesterday = at;
      }
      ++cursor;
    }
    l.kept = keptIds.size();
    keptIds.emplace_back(key, l.kept);
  }
  kept.resize(keptIds.size());

  // Then the comparisons with yesterday, the new texts and the texts handed
  // out, on the jobs: each letter touches only its own strings and its own
  // entry of yesterday. The entries stay where they are now (the memo takes
  // their buffer whole), and so do the texts handed out.
  inRuns(plan.size(), [&](std::size_t k) {
    const Letter& l = plan[k];
    const json::value& letter = *letters[l.at];
    if (l.kept == kNone) {
      JsonText t(letterTexts_[l.at], 512);
      t.value(letter);
      t.finish();
      letterText_[l.at] = letterTexts_[l.at];
      return;
    }
    if (l.yesterday != kNone && (*last)[l.yesterday].writes(letter)) {
      kept[l.kept] = std::move((*last)[l.yesterday]);
    } else {
      kept[l.kept].write(letter, 512);
    }
    letterText_[l.at] = kept[l.kept].text();
  });
  if (memo_) {
    // By id, the first of an id given twice kept.
    const auto byId = [](const auto& x, const auto& y) { return x.first < y.first; };
    if (!std::is_sorted(keptIds.begin(), keptIds.end(), byId)) std::stable_sort(keptIds.begin(), keptIds.end(), byId);
    keptIds.erase(std::unique(keptIds.begin(), keptIds.end(),
                              [](const auto& x, const auto& y) { return x.first == y.first; }),
                  keptIds.end());
    memo_->letters_ = std::move(kept);  // the buffer moves whole: the texts stay put
    memo_->letterIds_ = std::move(keptIds);
  }
}

void PrivateParts::historyText(JsonText& t, int player, const json::array& history) const {
  MineMemo::Country& memo = memo_->country(static_cast<std::size_t>(player));
  const std::lock_guard<std::mutex> hold(memo.lock);
  const auto at = static_cast<std::size_t>(player);
  const HistoryMark mark = at < historyMarks_.size() ? historyMarks_[at] : HistoryMark{};
  if (mark.id && memo.joinedMark == mark.id) return t.raw(memo.joined);
  std::vector<MineMemo::Entry>& kept = memo.history;
  // The memo holds the entries of the history this one came from: the run it
  // kept is written from them without reading its records.
  const bool follows = mark.id && mark.from && memo.joinedMark == mark.from && mark.dropped + mark.kept <= kept.size();
  memo.joinedMark = 0;
  const std::size_t from = t.written().size();
  // Where today's first entry stood yesterday: a history at its cap has lost its oldest.
  std::size_t shift = 0;
  std::size_t trusted = 0;  // entries known to write their memo's text
  if (follows) {
    shift = mark.dropped;
    trusted = std::min(mark.kept, history.size());
  } else if (!history.empty()) {
    while (shift < kept.size() && !kept[shift].writes(history[0])) ++shift;
    if (shift == kept.size()) shift = 0;
  }
  // Yesterday's entries become today's in place; only a changed record is
  // written again. Should writing fail, the memo forgets the country, so no
  // text is ever reused for a record it was not written from.
  kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(shift));
  if (kept.size() > history.size()) kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(history.size()), kept.end());
  try {
    for (std::size_t i = 0; i < history.size(); ++i) {
      const bool fresh = i == kept.size();
      if (fresh) kept.emplace_back();
      MineMemo::Entry& entry = kept[i];
      if (fresh || (i >= trusted && !entry.writes(history[i]))) entry.write(history[i], 256);
      if (i) t.put(',');
      t.raw(entry.text());
    }
  } catch (...) {
    kept.clear();
    throw;
  }
  if (mark.id) {
    memo.joined.assign(t.written().substr(from));
    memo.joinedMark = mark.id;
  }
}

std::string PrivateParts::mineText(int player, const json::array& notices, std::int64_t seq) const {
  const json::object& c = country(player);
  const Own& own = own_[static_cast<std::size_t>(player)];
  const std::vector<std::string_view>& written = letterTexts();
  // The history's entries come from the kept lists when there are any, and
  // their texts from the memo when there is one.
  const json::value* history = c.if_contains("history");
  const json::array* entries = history ? historyOf(player, c) : nullptr;
  if (!entries || (!memo_ && entries == &history->get_array())) history = nullptr;
  // Written as writeJson writes part(player), without building it: the
  // records are the full state's own, the letters' texts shared by their
  // readers. One buffer, sized from this country's last mine with some room
  // (grown past its size, it would double), or on a first day from the letters.
  const Places mine = lettersOf(static_cast<std::size_t>(player));
  MineMemo::Country* memo = memo_ ? &memo_->country(static_cast<std::size_t>(player)) : nullptr;
  std::size_t expected = memo ? memo->lastSize.load(std::memory_order_relaxed) : 0;
  if (expected) {
    expected += expected / 16 + 1024;
  } else {
    expected = 65536;
    for (const std::size_t at : mine) expected += written[at].size() + 1;
  }
  std::string out;
  JsonText t(out, expected);
  t.put('{');
  t.key("op");
  t.text("mine");
  t.put(',');
  t.key("seq");
  t.integer(seq);
  t.put(',');
  t.key("mine");
  t.put('{');
  t.key("player");
  t.integer(player);
  t.put(',');
  t.key("ledger");
  t.put('{');
  bool first = true;
  const auto take = [&](std::size_t k) {
    const std::string_view key = kLedgerKeys[k];
    const std::size_t slot = ledgerSlots_[k];
    const json::value* v = slot < c.size() && pwSameBytes(c.begin()[slot].key(), key) ? &c.begin()[slot].value()
                                                                                     : c.if_contains(key);
    if (!v || v->is_null()) return;
    if (!first) t.put(',');
    first = false;
    t.key(key);
    if (history && v == history) {
      if (memo_) {
        t.put('[');
        historyText(t, player, *entries);
        t.put(']');
      } else {
        t.value(*entries);
      }
    } else {
      t.value(*v);
    }
  };
  for (std::size_t k = 0; k < kLedgerKeys.size(); ++k) take(k);
  t.put('}');
  t.put(',');
  t.key("forces");
  forcesText(t, own);
  ppList(t, "proposals", own.proposals);
  ppList(t, "pending", own.pending);
  ppList(t, "intel", own.intel);
  t.put(',');
  t.key("messages");
  t.put('[');
  for (std::size_t i = 0; i < mine.size(); ++i) {
    if (i) t.put(',');
    t.raw(written[mine[i]]);
  }
  t.put(']');
  t.put(',');
  t.key("tally");
  t.put('{');
  for (std::size_t i = 0; i < own.tally.size(); ++i) {
    if (i) t.put(',');
    t.key(own.tally[i]->key());
    t.value(own.tally[i]->value());
  }
  t.put('}');
  ppList(t, "blog", own.blog);
  ppList(t, "amail", own.amail);
  ppList(t, "fut", own.fut);
  ppList(t, "streaty", own.streaty);
  t.put('}');
  t.put(',');
  t.key("notices");
  t.value(notices);
  t.put('}');
  t.finish();
  if (memo) memo->lastSize.store(out.size(), std::memory_order_relaxed);
  return out;
}

}  // namespace dravik
