/*
 * Sorts the records of one full state by the country they concern, so that each player's private
 * part can be put together without walking the whole state again. The constructor lists the
 * letters, then runs one walk per list. The walks store pointers to records, or places in letters_
 * for letters, and copy nothing. part() and ownForces() copy the chosen records into new JSON
 * objects, while the text methods hand over to text_, which reads the same index. The full state,
 * and any kept letters or histories passed in, must therefore stay alive and unchanged as long as
 * the index is used.
 */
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
#include "online/private_fields.h"
#include "online/state_cut.h"

namespace dravik {

namespace {

using namespace private_fields;
using namespace state_cut;

// The player a "t:" counter belongs to: the decimal after its last colon.
int ppTallyOwner(std::string_view key, std::size_t countries) {
  // The prefix guarantees a colon, so the search below cannot come back empty: "t:x:12" yields 12.
  if (!key.starts_with("t:")) return -1;
  const std::size_t colon = key.rfind(':');
  int player = -1;
  const char* first = key.data() + colon + 1;
  const char* last = key.data() + key.size();
  const auto [end, ec] = std::from_chars(first, last, player);
  // An empty tail, an overflow, trailing characters ("12x"), a negative number and a number past
  // the last country all mean no owner.
  if (ec != std::errc() || end != last || player < 0 || static_cast<std::size_t>(player) >= countries)
    return -1;
  return pwTallyOf(key, ":" + std::to_string(player)) ? player : -1;
}

// The largest size_t, which can never be a position in a record.
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

json::array ppArray(const std::vector<const json::value*>& records) {
  json::array out(jsonStorage());
  out.reserve(records.size());
  for (const json::value* r : records) out.emplace_back(*r);
  return out;
}

}  // namespace

PrivateParts::PrivateParts(const json::object& full, MineMemo* memo,
                           const std::vector<HistoryMark>* historyMarks, const RunJobs& run,
                           const HistoryLists* histories, const KeptLetters* letters)
    : full_(full),
      memo_(memo),
      histories_(histories),
      historyMarks_(historyMarks ? *historyMarks : std::vector<HistoryMark>()) {
  const json::array& proposals = pwNeedList(full, "proposals");
  const json::array& pending = pwNeedList(full, "pending");
  const json::array& intel = pwNeedList(full, "intel");
  const json::array& blocs = pwList(full, "blocs");
  // Checked before any walk starts, because _giveLetters takes each bloc as an object with an
  // array "m" without looking again.
  for (const json::value& bloc : blocs) {
    const json::value* m = bloc.is_object() ? bloc.get_object().if_contains("m") : nullptr;
    if (!m || !m->is_array()) throw std::invalid_argument("a bloc has no member list \"m\"");
  }
  const json::array& countries = pwNeedList(full, "countries");
  const std::size_t n = countries.size();
  // Sized once, before the walks: they index own_ at the same time, and a later resize would move
  // the lists under them.
  own_.resize(n);
  _listLetters(full, letters);
  _findLedgerSlots(countries);

  // Each record goes to the one or two countries its fields name, once.
  const auto give = [&](Records Own::*list, const json::value& r, int a, int b = -1) {
    // Both numbers are -1 or below n, as ppField returns them. A battle with "a" 2 and "d" 2 is
    // given to country 2 once; one with "a" unreadable and "d" 3 still reaches country 3.
    if (a >= 0) (own_[static_cast<std::size_t>(a)].*list).push_back(&r);
    if (b >= 0 && b != a) (own_[static_cast<std::size_t>(b)].*list).push_back(&r);
  };
  // Each list is walked by a job of its own: every walk fills its own member
  // of the countries' records, in the list's order, so the walks may run at
  // once, and the records are the same whatever runs them.
  std::vector<std::function<void()>> walks;
  // Two fields naming countries, each read with its own hint.
  const auto each = [&](const json::array& list, Records Own::*into, std::string_view a,
                        std::string_view b = {}) {
    // The member and the two names are captured by value because the job runs after this lambda
    // has returned. The key hints live inside the job, so no two walks share one.
    walks.push_back([&give, &list, into, a, b, n] {
      PpKey first{a}, second{b};
      for (const json::value& r : list)
        give(into, r, ppField(r, first, n), b.empty() ? -1 : ppField(r, second, n));
    });
  };
  // A proposal reaches both its receiver and its sender. The lists given one field name reach one
  // country per record.
  each(proposals, &Own::proposals, "to", "f");
  each(pending, &Own::pending, "c");
  each(intel, &Own::intel, "o");
  // One job per force list, each with its own l, since _giveForces fills only forces[l] and
  // risingIds_[l].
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
        if (const int owner = ppTallyOwner(kv.key(), n); owner >= 0)
          own_[static_cast<std::size_t>(owner)].tally.push_back(&kv);
  });

  // The jobs refer to locals of this constructor, so all of them must have ended by the time
  // runEach returns.
  runEach(run, walks.size(), [&walks](std::size_t w) { walks[w](); });
}

// Kept letters, when given, replace the state's "messages" entirely. Only bare pointers are taken,
// so the caller's list must keep the letters alive, and none of its entries may be null because
// _giveLetters dereferences each. A letter is known from here on by its place in letters_.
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
  // The first entry that is an object serves as the model. Without one, or for a key the model
  // lacks, the slot stays kNoSlot.
  const auto model =
      std::find_if(countries.begin(), countries.end(), [](const json::value& c) { return c.is_object(); });
  if (model != countries.end()) {
    const json::object& record = model->get_object();
    for (std::size_t k = 0; k < kLedgerKeys.size(); ++k)
      if (const auto it = record.find(kLedgerKeys[k]); it != record.end())
        ledgerSlots_[k] = static_cast<std::size_t>(it - record.begin());
  }
}

void PrivateParts::_giveForces(const json::object& full, std::size_t l, std::size_t n) {
  // Whether the ids of the owned records strictly rise over the whole list, and so within each
  // country's share too: 4, 7, 9 keeps it true, 4, 7, 7 makes it false. A true value also means
  // that no id occurs twice.
  bool rising = true;
  std::int64_t last = 0;
  bool any = false;
  PpKey ownerKey{"o"}, idKey{"id"};
  for (const json::value& r : pwList(full, kPpForceLists[l])) {
    const int owner = ppField(r, ownerKey, n);
    // This also drops records that are not objects, so the get_object below, and the one in
    // forces(), needs no check of its own.
    if (owner < 0) continue;
    own_[static_cast<std::size_t>(owner)].forces[l].push_back(&r);
    const json::value* id = idKey.in(r.get_object());
    if (!id) continue;  // left out of "forces"
    // An id that is not a signed integer cannot be compared, so it settles the answer as false for
    // the rest of the list.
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
  // Several blocs may carry the same id, hence a list of places for each text. The keys are views
  // into the full state's own strings.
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
      // Blocs are visited in rising order, so a country listed twice in one bloc finds that bloc
      // last in its list, and checking the back is enough.
      if (of.empty() || of.back() != b) of.push_back(b);
    }
  }
  std::vector<bool> reached(blocs.size(), false);  // whether a bloc has a member to read its channel
  for (const std::vector<std::size_t>& of : blocsOf_)
    for (const std::size_t b : of) reached[b] = true;
  std::vector<std::size_t> channels;
  PpKey toKey{"to"}, fromKey{"f"}, blocKey{"bl"};
  // Walked by rising place, which leaves every list filled below sorted; the merge in lettersOf
  // depends on that.
  for (std::size_t at = 0; at < letters_.size(); ++at) {
    const json::value& m = *letters_[at];
    if (!m.is_object()) continue;
    const json::object& letter = m.get_object();
    const json::value* to = toKey.in(letter);
    if (pwPublicTo(to)) continue;
    channels.clear();
    const json::value* bl = blocKey.in(letter);
    // "bl" counts only when "to" matches -3. Any other letter has no channels, whatever its "bl"
    // says.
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
      // If sender 5 belongs to bloc 2, a letter on bloc 2's channel already reaches it through
      // blocLetters_[2]. If it is not a member, the letter goes into its own list, so it still
      // sees what it sent.
      for (const std::size_t b : blocsOf_[static_cast<std::size_t>(c)])
        if (std::find(channels.begin(), channels.end(), b) != channels.end()) return;
      own_[static_cast<std::size_t>(c)].letters.push_back(at);
    };
    // A channel letter's -3 is no country, so named is -1 and only the sender is left to consider.
    // A letter from a country to itself is given once.
    const int named = ppCountryAt(to, n);
    const int sender = ppField(m, fromKey, n);
    give(named);
    if (sender != named) give(sender);
  }
}

// Throws for a player outside the countries or a record that is not an object. The methods that
// take a player call it before indexing own_ with that number.
const json::object& PrivateParts::country(int player) const {
  if (player < 0 || static_cast<std::size_t>(player) >= own_.size())
    throw std::out_of_range("player " + std::to_string(player) + " has no country record");
  const json::value& c = full_.at("countries").get_array()[static_cast<std::size_t>(player)];
  if (!c.is_object()) throw std::invalid_argument("the player's country record is not a map");
  return c.get_object();
}

// A list in histories_ wins over the record's own "history". A missing or null entry falls back to
// the record, and null is returned if that holds no array either.
const json::array* PrivateParts::historyOf(int player, const json::object& country) const {
  const auto at = static_cast<std::size_t>(player);
  if (histories_ && at < histories_->size() && (*histories_)[at]) return (*histories_)[at].get();
  const json::value* own = country.if_contains("history");
  return own && own->is_array() ? &own->get_array() : nullptr;
}

std::vector<const json::value*> PrivateParts::letters(int player) const {
  // Called only for its check of the player, which must come before own_ is indexed.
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
  // Takes the smallest head of all runs each time. With own letters {3} and channels {2, 5} and
  // {5, 9} the result is 2, 3, 5, 9: the second 5 equals the last place written and is skipped,
  // which works because equal places come out one after the other.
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
  // In step with kPpForceLists: armies, air, fleets, bases. Changing the order of one means
  // changing the other.
  static const std::vector<std::string_view> kHidden[4] = {{"u", "xp", "pv"}, {"u"}, {"u", "air"}, {"mi"}};
  // Every object here uses this one storage, so the moves below hand over memory instead of
  // copying it.
  const json::storage_ptr& sp = jsonStorage();
  json::object out(sp);
  out.reserve(6);
  for (std::size_t l = 0; l < 4; ++l) {
    json::object byId(sp);
    for (const json::value* r : own.forces[l]) {
      const json::object& record = r->get_object();
      const std::optional<std::string> id = pwIdText(record.if_contains("id"));
      // A record without a usable id cannot be keyed and is left out. One with an id but none of
      // the hidden fields still gets an empty object.
      if (!id) continue;
      json::object extras(sp);
      for (std::string_view f : kHidden[l])
        if (const json::value* v = record.if_contains(f); v && !v->is_null()) extras.emplace(f, *v);
      // If an id occurs twice, the later record's fields replace the earlier one's whole entry.
      byId[*id] = std::move(extras);
    }
    out.emplace(kPpForceLists[l], std::move(byId));
  }
  out.emplace("battles", ppArray(own.battles));
  out.emplace("mops", ppArray(own.mops));
  return out;
}

// Keys are added in the order they will be written. The mine's text follows the same layout
// without calling this, so a change to keys or order has to be made in both.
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
    // Missing and null fields are left out of the ledger. This holds for "history" too: a kept
    // history is used only where the record has a non-null one to replace.
    if (!v || v->is_null()) return;
    // Comparing addresses tells the history field apart without comparing key names again.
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

// The letters' texts are shared by all the mines of this index, so they are written through text_
// once rather than for each player.
void PrivateParts::writeLetters(const RunJobs& run) const {
  text_.writeLetters(run);
}

std::string PrivateParts::mineText(int player, const json::array& notices, std::int64_t seq) const {
  return text_.mineText(player, notices, seq);
}

}  // namespace dravik
