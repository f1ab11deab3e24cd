#include "online/private_parts.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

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

int ppField(const json::value& record, std::string_view key, std::size_t countries) {
  return record.is_object() ? ppCountryAt(record.get_object().if_contains(key), countries) : -1;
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

// Whether two values write the same text: the same kinds throughout, reals
// alike to the bit (0.0 and -0.0 are written apart) and the keys of maps in
// the same order.
bool ppSameRecord(const json::value& a, const json::value& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case json::kind::null:
      return true;
    case json::kind::bool_:
      return a.get_bool() == b.get_bool();
    case json::kind::int64:
      return a.get_int64() == b.get_int64();
    case json::kind::uint64:
      return a.get_uint64() == b.get_uint64();
    case json::kind::double_:
      return std::bit_cast<std::uint64_t>(a.get_double()) == std::bit_cast<std::uint64_t>(b.get_double());
    case json::kind::string:
      return a.get_string() == b.get_string();
    case json::kind::array: {
      const json::array& x = a.get_array();
      const json::array& y = b.get_array();
      if (x.size() != y.size()) return false;
      for (std::size_t i = 0; i < x.size(); ++i)
        if (!ppSameRecord(x[i], y[i])) return false;
      return true;
    }
    case json::kind::object: {
      const json::object& x = a.get_object();
      const json::object& y = b.get_object();
      if (x.size() != y.size()) return false;
      for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j)
        if (i->key() != j->key() || !ppSameRecord(i->value(), j->value())) return false;
      return true;
    }
  }
  return false;
}

json::array ppArray(const std::vector<const json::value*>& records) {
  json::array out(jsonStorage());
  out.reserve(records.size());
  for (const json::value* r : records) out.emplace_back(*r);
  return out;
}

}  // namespace

MineMemo::Country& MineMemo::country(std::size_t c) {
  const std::lock_guard<std::mutex> hold(sizing_);
  while (countries_.size() <= c) countries_.push_back(std::make_unique<Country>());
  return *countries_[c];
}

PrivateParts::PrivateParts(const json::object& full, MineMemo* memo) : full_(full), memo_(memo) {
  const json::array& proposals = pwNeedList(full, "proposals");
  const json::array& pending = pwNeedList(full, "pending");
  const json::array& intel = pwNeedList(full, "intel");
  const json::array& blocs = pwList(full, "blocs");
  for (const json::value& bloc : blocs) {
    const json::value* m = bloc.is_object() ? bloc.get_object().if_contains("m") : nullptr;
    if (!m || !m->is_array()) throw std::invalid_argument("a bloc has no member list \"m\"");
  }
  const std::size_t n = pwNeedList(full, "countries").size();
  own_.resize(n);

  // Each record goes to the one or two countries its fields name, once.
  const auto give = [&](Records Own::*list, const json::value& r, int a, int b = -1) {
    if (a >= 0) (own_[static_cast<std::size_t>(a)].*list).push_back(&r);
    if (b >= 0 && b != a) (own_[static_cast<std::size_t>(b)].*list).push_back(&r);
  };
  for (const json::value& p : proposals) give(&Own::proposals, p, ppField(p, "to", n), ppField(p, "f", n));
  for (const json::value& p : pending) give(&Own::pending, p, ppField(p, "c", n));
  for (const json::value& i : intel) give(&Own::intel, i, ppField(i, "o", n));
  for (std::size_t l = 0; l < 4; ++l) {
    bool rising = true;
    std::int64_t last = 0;
    bool any = false;
    for (const json::value& r : pwList(full, kPpForceLists[l])) {
      const int owner = ppField(r, "o", n);
      if (owner < 0) continue;
      own_[static_cast<std::size_t>(owner)].forces[l].push_back(&r);
      const json::value* id = r.get_object().if_contains("id");
      if (!id) continue;  // left out of "forces"
      if (!id->is_int64() || (any && id->get_int64() <= last)) rising = false;
      if (id->is_int64()) last = id->get_int64();
      any = true;
    }
    risingIds_[l] = rising;
  }
  for (const json::value& b : pwList(full, "battles")) give(&Own::battles, b, ppField(b, "a", n), ppField(b, "d", n));
  for (const json::value& m : pwList(full, "mops")) give(&Own::mops, m, ppField(m, "o", n));
  for (const json::value& b : pwList(full, "blog")) give(&Own::blog, b, ppField(b, "a", n), ppField(b, "f", n));
  for (const json::value& a : pwList(full, "amail")) give(&Own::amail, a, ppField(a, "to", n));
  for (const json::value& f : pwList(full, "fut")) give(&Own::fut, f, ppField(f, "c", n));
  for (const json::value& t : pwList(full, "treaties"))
    if (pwSecretTreaty(t)) give(&Own::streaty, t, ppField(t, "a", n), ppField(t, "b", n));

  // Letters: to the country, from it, and on the channels of its blocs; the
  // forum and the hall are public.
  std::vector<int> readers;
  for (const json::value& m : pwList(full, "messages")) {
    if (!m.is_object()) continue;
    const json::object& letter = m.get_object();
    const json::value* to = letter.if_contains("to");
    if (pwPublicTo(to)) continue;
    readers.clear();
    const auto read = [&](int c) {
      if (c >= 0 && std::find(readers.begin(), readers.end(), c) == readers.end()) readers.push_back(c);
    };
    read(ppCountryAt(to, n));
    read(ppField(m, "f", n));
    const json::value* bl = letter.if_contains("bl");
    if (bl && pwIs(to, -3))
      for (const json::value& bloc : blocs) {
        const json::value* id = bloc.get_object().if_contains("id");
        if (!id || !pwSameId(*id, *bl)) continue;
        for (const json::value& member : bloc.get_object().at("m").get_array()) read(ppCountryAt(&member, n));
      }
    for (const int c : readers) own_[static_cast<std::size_t>(c)].letters.push_back(&m);
  }

  if (const json::value* stats = full.if_contains("stats"); stats && stats->is_object())
    for (const json::key_value_pair& kv : stats->get_object())
      if (const int owner = ppTallyOwner(kv.key(), n); owner >= 0) own_[static_cast<std::size_t>(owner)].tally.push_back(&kv);
}

const json::object& PrivateParts::country(int player) const {
  if (player < 0 || static_cast<std::size_t>(player) >= own_.size())
    throw std::out_of_range("player " + std::to_string(player) + " has no country record");
  const json::value& c = full_.at("countries").get_array()[static_cast<std::size_t>(player)];
  if (!c.is_object()) throw std::invalid_argument("the player's country record is not a map");
  return c.get_object();
}

const std::vector<const json::value*>& PrivateParts::letters(int player) const {
  country(player);
  return own_[static_cast<std::size_t>(player)].letters;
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
    for (const json::value* r : own.forces[l]) {
      const json::object& record = r->get_object();
      const json::value* id = record.if_contains("id");
      if (!id) continue;
      if (!firstRecord) t.put(',');
      firstRecord = false;
      char digits[24];
      const char* end = std::to_chars(digits, digits + sizeof digits, id->get_int64()).ptr;
      t.key(std::string_view(digits, static_cast<std::size_t>(end - digits)));
      t.put('{');
      bool firstField = true;
      for (std::size_t f = 0; f < kHiddenCount[l]; ++f) {
        const json::value* v = record.if_contains(kHidden[l][f]);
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
  const auto take = [&](std::string_view key) {
    if (const json::value* v = c.if_contains(key); v && !v->is_null()) ledger.emplace(key, *v);
  };
  for (std::string_view key : kPwGroupA) take(key);
  for (std::string_view key : kPwGroupB) take(key);
  for (std::string_view key : kPwGroupC) take(key);
  part.emplace("ledger", std::move(ledger));
  part.emplace("forces", forces(own));
  part.emplace("proposals", ppArray(own.proposals));
  part.emplace("pending", ppArray(own.pending));
  part.emplace("intel", ppArray(own.intel));
  part.emplace("messages", ppArray(own.letters));
  json::object tally(sp);
  for (const json::key_value_pair* kv : own.tally) tally.emplace(kv->key(), kv->value());
  part.emplace("tally", std::move(tally));
  part.emplace("blog", ppArray(own.blog));
  part.emplace("amail", ppArray(own.amail));
  part.emplace("fut", ppArray(own.fut));
  part.emplace("streaty", ppArray(own.streaty));
  return part;
}

const std::vector<const std::string*>& PrivateParts::letterTexts() const {
  std::call_once(lettersWritten_, [this] {
    const json::array& letters = pwList(full_, "messages");
    std::vector<bool> isPrivate(letters.size(), false);
    for (const Own& own : own_)
      for (const json::value* m : own.letters) isPrivate[static_cast<std::size_t>(m - letters.data())] = true;
    letterText_.assign(letters.size(), nullptr);
    letterTexts_.resize(letters.size());
    std::unordered_map<std::int64_t, MineMemo::Entry> kept;  // the memo's letters for the next day
    std::string scratch;
    for (std::size_t i = 0; i < letters.size(); ++i) {
      if (!isPrivate[i]) continue;
      const json::value& letter = letters[i];
      const json::value* id = letter.get_object().if_contains("id");
      // A letter without a whole-number id, or whose id came before today, is written here alone.
      if (!memo_ || !id || !id->is_int64() || kept.contains(id->get_int64())) {
        JsonText t(letterTexts_[i], 512);
        t.value(letter);
        t.finish();
        letterText_[i] = &letterTexts_[i];
        continue;
      }
      const std::int64_t key = id->get_int64();
      auto last = memo_->letters_.find(key);
      if (last == memo_->letters_.end() || !ppSameRecord(last->second.record, letter)) {
        JsonText t(scratch, 512);
        t.value(letter);
        t.finish();
        letterText_[i] = &kept.emplace(key, MineMemo::Entry{json::value(letter, json::storage_ptr()), scratch})
                              .first->second.text;
      } else {
        letterText_[i] = &kept.emplace(key, std::move(last->second)).first->second.text;
      }
    }
    if (memo_) memo_->letters_ = std::move(kept);
  });
  return letterText_;
}

void PrivateParts::historyText(std::string& out, int player, const json::array& history) const {
  MineMemo::Country& memo = memo_->country(static_cast<std::size_t>(player));
  const std::lock_guard<std::mutex> hold(memo.lock);
  std::vector<MineMemo::Entry>& last = memo.history;
  // Where today's first entry stood yesterday: a history at its cap has lost its oldest.
  std::size_t shift = 0;
  if (!history.empty()) {
    while (shift < last.size() && !ppSameRecord(last[shift].record, history[0])) ++shift;
    if (shift == last.size()) shift = 0;
  }
  std::vector<MineMemo::Entry> now;
  now.reserve(history.size());
  std::string scratch;
  for (std::size_t i = 0; i < history.size(); ++i) {
    const std::size_t from = shift + i;
    if (from < last.size() && ppSameRecord(last[from].record, history[i])) {
      now.push_back(std::move(last[from]));
    } else {
      JsonText t(scratch, 256);
      t.value(history[i]);
      t.finish();
      now.push_back({json::value(history[i], json::storage_ptr()), scratch});
    }
    if (i) out += ',';
    out += now.back().text;
  }
  last = std::move(now);
}

std::string PrivateParts::mineText(int player, const json::array& notices, std::int64_t seq) const {
  const json::object& c = country(player);
  const Own& own = own_[static_cast<std::size_t>(player)];
  // Written as writeJson writes part(player), without building it: the
  // records are the full state's own, the letters' texts shared by their readers.
  std::string out;
  {
    JsonText t(out, 4096);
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
    const auto take = [&](JsonText& to, std::string_view key) {
      const json::value* v = c.if_contains(key);
      if (!v || v->is_null()) return;
      if (!first) to.put(',');
      first = false;
      to.key(key);
      to.value(*v);
    };
    // The ledger's keys in order; with a memo the history is written apart, from it.
    const json::value* history = memo_ ? c.if_contains("history") : nullptr;
    if (history && !history->is_array()) history = nullptr;
    bool afterHistory = !history;
    const auto ledgerAndLists = [&](JsonText& to) {
      const auto each = [&](std::string_view key) {
        if (afterHistory) take(to, key);
        if (key == "history") afterHistory = true;
      };
      for (std::string_view key : kPwGroupA) each(key);
      for (std::string_view key : kPwGroupB) each(key);
      for (std::string_view key : kPwGroupC) each(key);
      to.put('}');
      to.put(',');
      to.key("forces");
      forcesText(to, own);
      ppList(to, "proposals", own.proposals);
      ppList(to, "pending", own.pending);
      ppList(to, "intel", own.intel);
      to.put(',');
      to.key("messages");
      to.put('[');
    };
    if (history) {
      for (std::string_view key : kPwGroupA) {
        if (key == "history") break;
        take(t, key);
      }
      if (!first) t.put(',');
      first = false;
      t.key("history");
      t.put('[');
      t.finish();
      historyText(out, player, history->get_array());
      std::string piece;
      JsonText rest(piece, 4096);
      rest.put(']');
      ledgerAndLists(rest);
      rest.finish();
      out += piece;
    } else {
      ledgerAndLists(t);
      t.finish();
    }
  }
  const std::vector<const std::string*>& written = letterTexts();
  const json::value* letters = pwList(full_, "messages").data();
  std::size_t size = out.size() + 4096;
  for (const json::value* m : own.letters) size += written[static_cast<std::size_t>(m - letters)]->size() + 1;
  out.reserve(size);
  for (std::size_t i = 0; i < own.letters.size(); ++i) {
    if (i) out += ',';
    out += *written[static_cast<std::size_t>(own.letters[i] - letters)];
  }
  std::string rest;
  {
    JsonText t(rest, 1024);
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
  }
  out += rest;
  return out;
}

}  // namespace dravik
