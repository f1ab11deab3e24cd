#include "online/mine_text.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/json_out.h"
#include "online/private_fields.h"
#include "online/private_parts.h"
#include "online/state_cut.h"

namespace dravik {

namespace {

using namespace private_fields;
using namespace state_cut;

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

}  // namespace

void MineText::forcesText(JsonText& t, std::size_t c) const {
  const PrivateParts::Own& own = parts_.own_[c];
  for (const bool rising : parts_.risingIds_)
    if (!rising) return t.value(parts_.forces(own));  // a key given twice keeps its first place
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

const std::vector<std::string_view>& MineText::letterTexts() const {
  std::call_once(lettersWritten_, [this] { _writeLetters(RunJobs()); });
  return letterText_;
}

void MineText::writeLetters(const RunJobs& run) const {
  std::call_once(lettersWritten_, [&] { _writeLetters(run); });
}

void MineText::_writeLetters(const RunJobs& run) const {
  const PrivateParts::Records& letters = parts_.letters_;
  std::vector<bool> isPrivate(letters.size(), false);
  for (const PrivateParts::Own& own : parts_.own_)
    for (const std::size_t at : own.letters) isPrivate[at] = true;
  for (const PrivateParts::Places& channel : parts_.blocLetters_)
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
  if (parts_.memo_)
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
    std::size_t at;                 // in the index's letters
    std::size_t kept = kNone;       // its entry for the next day
    std::size_t yesterday = kNone;  // yesterday's entry of its id, the first letter of an id taking it
  };
  std::vector<Letter> plan;
  std::vector<MineMemo::Entry> kept;
  std::vector<std::pair<std::int64_t, std::size_t>> keptIds;
  std::vector<MineMemo::Entry>* last = parts_.memo_ ? &parts_.memo_->letters_ : nullptr;
  const std::vector<std::pair<std::int64_t, std::size_t>>* lastIds =
      parts_.memo_ ? &parts_.memo_->letterIds_ : nullptr;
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
  if (parts_.memo_) {
    // By id, the first of an id given twice kept.
    const auto byId = [](const auto& x, const auto& y) { return x.first < y.first; };
    if (!std::is_sorted(keptIds.begin(), keptIds.end(), byId))
      std::stable_sort(keptIds.begin(), keptIds.end(), byId);
    keptIds.erase(std::unique(keptIds.begin(), keptIds.end(),
                              [](const auto& x, const auto& y) { return x.first == y.first; }),
                  keptIds.end());
    parts_.memo_->letters_ = std::move(kept);  // the buffer moves whole: the texts stay put
    parts_.memo_->letterIds_ = std::move(keptIds);
  }
}

void MineText::historyText(JsonText& t, int player, const json::array& history) const {
  MineMemo::Country& memo = parts_.memo_->country(static_cast<std::size_t>(player));
  const std::lock_guard<std::mutex> hold(memo.lock);
  const auto at = static_cast<std::size_t>(player);
  const HistoryMark mark = at < parts_.historyMarks_.size() ? parts_.historyMarks_[at] : HistoryMark{};
  if (mark.id && memo.joinedMark == mark.id) return t.raw(memo.joined);
  std::vector<MineMemo::Entry>& kept = memo.history;
  // The memo holds the entries of the history this one came from: the run it
  // kept is written from them without reading its records.
  const bool follows =
      mark.id && mark.from && memo.joinedMark == mark.from && mark.dropped + mark.kept <= kept.size();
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
  if (kept.size() > history.size())
    kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(history.size()), kept.end());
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

std::string MineText::mineText(int player, const json::array& notices, std::int64_t seq) const {
  const json::object& c = parts_.country(player);
  const PrivateParts::Own& own = parts_.own_[static_cast<std::size_t>(player)];
  const std::vector<std::string_view>& written = letterTexts();
  // The history's entries come from the kept lists when there are any, and
  // their texts from the memo when there is one.
  const json::value* history = c.if_contains("history");
  const json::array* entries = history ? parts_.historyOf(player, c) : nullptr;
  if (!entries || (!parts_.memo_ && entries == &history->get_array())) history = nullptr;
  // Written as writeJson writes part(player), without building it: the
  // records are the full state's own, the letters' texts shared by their
  // readers. One buffer, sized from this country's last mine with some room
  // (grown past its size, it would double), or on a first day from the letters.
  const PrivateParts::Places mine = parts_.lettersOf(static_cast<std::size_t>(player));
  MineMemo::Country* memo = parts_.memo_ ? &parts_.memo_->country(static_cast<std::size_t>(player)) : nullptr;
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
    const std::size_t slot = parts_.ledgerSlots_[k];
    const json::value* v = slot < c.size() && pwSameBytes(c.begin()[slot].key(), key)
                               ? &c.begin()[slot].value()
                               : c.if_contains(key);
    if (!v || v->is_null()) return;
    if (!first) t.put(',');
    first = false;
    t.key(key);
    if (history && v == history) {
      if (parts_.memo_) {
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
  forcesText(t, static_cast<std::size_t>(player));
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
