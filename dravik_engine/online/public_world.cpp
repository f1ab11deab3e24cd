#include "online/public_world.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/json_out.h"
#include "model/json_util.h"
#include "online/private_parts.h"
#include "online/state_cut.h"
#include "online/state_edits.h"

namespace dravik {

namespace {

using namespace state_cut;  // the cut's field readers, shared with the private parts' index

json::value pwCopy(const json::value& v) {
  return json::value(v, jsonStorage());
}

// What the public world does with a country key: kPwKeep, kPwDrop, or the
// key's place in group B (its neutral value is written instead).
constexpr int kPwKeep = -1;
constexpr int kPwDrop = -2;

// Country records hold some 150 keys each, nearly all public: the private
// ones are told by their length first, so most keys meet no comparison.
int pwCountryKeyKind(std::string_view key) {
  struct Private {
    std::string_view key;
    int kind;
  };
  static const std::array<std::vector<Private>, 16> bySize = [] {
    std::array<std::vector<Private>, 16> out;
    for (std::string_view k : kPwGroupA) out.at(k.size()).push_back({k, kPwDrop});
    for (std::string_view k : kPwGroupC) out.at(k.size()).push_back({k, kPwDrop});
    for (std::size_t i = 0; i < kPwGroupB.size(); ++i)
      out.at(kPwGroupB[i].size()).push_back({kPwGroupB[i], static_cast<int>(i)});
    return out;
  }();
  if (key.size() >= bySize.size()) return kPwKeep;
  for (const Private& p : bySize[key.size()])
    if (p.key == key) return p.kind;
  return kPwKeep;
}

json::object pwPublicCountry(const json::object& country) {
  json::object out(jsonStorage());
  out.reserve(country.size());
  std::uint32_t neutral = 0;  // the group B keys written, by place
  for (const auto& kv : country) {
    const int kind = pwCountryKeyKind(kv.key());
    if (kind == kPwDrop) continue;
    if (kind >= 0) {
      out.emplace(kv.key(), pwNeutral(kv.key()));
      neutral |= 1u << kind;
    } else {
      out.emplace(kv.key(), kv.value());
    }
  }
  for (std::size_t i = 0; i < kPwGroupB.size(); ++i)
    if (!(neutral & (1u << i))) out.emplace(kPwGroupB[i], pwNeutral(kPwGroupB[i]));
  out.emplace("history", json::array(jsonStorage()));
  return out;
}

json::value pwPublicCountryValue(const json::value& r) {
  return pwPublicCountry(r.get_object());
}

json::array pwMapList(const json::array& list, json::value (*cut)(const json::value&)) {
  json::array out(jsonStorage());
  out.reserve(list.size());
  for (const json::value& record : list) out.emplace_back(cut(record));
  return out;
}

json::value pwPublicArmy(const json::value& r) {
  if (!r.is_object()) return pwCopy(r);
  // The 0 takes the real "xp"'s place: a client reads an army's keys in the
  // order they were written and finds each one where it looks first.
  const json::object& record = r.get_object();
  json::object o(jsonStorage());
  o.reserve(record.size() + 1);
  bool hadXp = false;
  for (const auto& kv : record) {
    if (kv.key() == "u" || kv.key() == "pv") continue;
    if (kv.key() == "xp") {
      o.emplace("xp", std::int64_t{0});
      hadXp = true;
    } else {
      o.emplace(kv.key(), kv.value());
    }
  }
  if (!hadXp) o.emplace("xp", std::int64_t{0});
  return o;
}
json::value pwPublicWing(const json::value& r) {
  return r.is_object() ? json::value(_without(r.get_object(), {"u"})) : pwCopy(r);
}
json::value pwPublicFleet(const json::value& r) {
  return r.is_object() ? json::value(_without(r.get_object(), {"u", "air"})) : pwCopy(r);
}
json::value pwPublicBase(const json::value& r) {
  return r.is_object() ? json::value(_without(r.get_object(), {"mi"})) : pwCopy(r);
}
json::value pwPublicBattle(const json::value& r) {
  return r.is_object() ? json::value(_without(r.get_object(), {"af", "df", "alu", "dlu"})) : pwCopy(r);
}
json::value pwPublicOperation(const json::value& r) {
  return r.is_object() ? json::value(_opOutline(r.get_object())) : pwCopy(r);
}

// What each cut below does with a record's keys.
PwField pwCountryField(std::string_view key) {
  const int kind = pwCountryKeyKind(key);
  return kind == kPwKeep ? PwField::keep : kind == kPwDrop ? PwField::drop : PwField::fixed;
}
PwField pwArmyField(std::string_view key) {
  return key == "u" || key == "pv" ? PwField::drop : key == "xp" ? PwField::fixed : PwField::keep;
}
PwField pwWingField(std::string_view key) {
  return key == "u" ? PwField::drop : PwField::keep;
}
PwField pwFleetField(std::string_view key) {
  return key == "u" || key == "air" ? PwField::drop : PwField::keep;
}
PwField pwBaseField(std::string_view key) {
  return key == "mi" ? PwField::drop : PwField::keep;
}
PwField pwBattleField(std::string_view key) {
  return key == "af" || key == "df" || key == "alu" || key == "dlu" ? PwField::drop : PwField::keep;
}
PwField pwOperationField(std::string_view key) {
  for (std::string_view k : {"ar", "w", "f", "m", "sup", "fb", "ac", "so", "pl", "mf", "mh", "log"})
    if (k == key) return PwField::fixed;
  return PwField::keep;
}

// The six force lists, and the public form of each of their records.
struct PwForceList {
  std::string_view key;
  json::value (*cut)(const json::value&);
  PwField (*field)(std::string_view);
};
constexpr std::array<PwForceList, 6> kPwForceLists{{{"armies", pwPublicArmy, pwArmyField},
                                                    {"air", pwPublicWing, pwWingField},
                                                    {"fleets", pwPublicFleet, pwFleetField},
                                                    {"bases", pwPublicBase, pwBaseField},
                                                    {"battles", pwPublicBattle, pwBattleField},
                                                    {"mops", pwPublicOperation, pwOperationField}}};

const PwForceList* pwForceList(std::string_view key) {
  for (const PwForceList& f : kPwForceLists)
    if (f.key == key) return &f;
  return nullptr;
}

// The entry of a per-id map for a record's id; a whole-number id (nearly all
// of them) is looked up without a text of its own.
const json::value* pwById(const json::object& byId, const json::value* id) {
  if (id && id->is_int64()) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, id->get_int64()).ptr;
    return byId.if_contains(std::string_view(digits, static_cast<std::size_t>(end - digits)));
  }
  const std::optional<std::string> text = pwIdText(id);
  return text ? byId.if_contains(*text) : nullptr;
}

}  // namespace

void _checkCountries(const json::object& full) {
  for (const json::value& c : pwNeedList(full, "countries"))
    if (!c.is_object()) throw std::invalid_argument("\"countries\" holds a record that is not a map");
}

json::object _without(const json::object& record, std::initializer_list<std::string_view> keys) {
  json::object out(jsonStorage());
  out.reserve(record.size());
  for (const auto& kv : record) {
    bool dropped = false;
    for (std::string_view k : keys) dropped = dropped || k == kv.key();
    if (!dropped) out.emplace(kv.key(), kv.value());
  }
  return out;
}

json::object _opOutline(const json::object& operation) {
  json::object o(operation, jsonStorage());
  const json::storage_ptr& sp = jsonStorage();
  for (std::string_view key : {"ar", "w", "f"}) o[key] = json::array(sp);
  o["m"] = json::object(sp);
  for (std::string_view key : {"sup", "fb", "ac", "so", "pl", "mf", "mh"}) o[key] = std::int64_t{0};
  o["log"] = json::array(sp);
  return o;
}

json::object _secretForces(const json::object& full) {
  json::object out(jsonStorage());
  out.reserve(kPwForceLists.size());
  for (const PwForceList& f : kPwForceLists) out.emplace(f.key, pwMapList(pwList(full, f.key), f.cut));
  return out;
}

json::object publicWorld(const json::object& full) {
  return publicWorld(full, RunJobs());
}

namespace {

bool pwOpenTreaty(const json::value& t) {
  return !pwSecretTreaty(t);
}

}  // namespace

PwKeyForm _publicKeyForm(std::string_view key, const json::value& value) {
  if (key == "countries") return {PwKeyForm::eachRecord, pwPublicCountryValue, pwCountryField};
  if (const PwForceList* force = pwForceList(key))
    return value.is_array() ? PwKeyForm{PwKeyForm::eachRecord, force->cut, force->field}
                            : PwKeyForm{PwKeyForm::whole};
  // Finished battles keep their outcome, not their order of battle; a "blog"
  // of another kind is dropped rather than passed on.
  if (key == "blog")
    return value.is_array() ? PwKeyForm{PwKeyForm::eachRecord, pwPublicBattle, pwBattleField}
                            : PwKeyForm{PwKeyForm::whole};
  if (key == "treaties") return {PwKeyForm::filtered, nullptr, nullptr, pwOpenTreaty};
  if (key == "messages") return {PwKeyForm::filtered, nullptr, nullptr, pwPublicLetter};
  if (key == "proposals" || key == "pending" || key == "intel" || key == "amail" || key == "fut" ||
      key == "mtx" || key == "htx" || key == "stats")
    return {PwKeyForm::whole};
  return {PwKeyForm::asIs};
}

json::value _publicValue(const json::object& full, std::string_view key, const json::value& value) {
  const json::storage_ptr& memory = jsonStorage();
  const PwKeyForm form = _publicKeyForm(key, value);
  if (form.kind == PwKeyForm::asIs) return json::value(value, memory);
  if (form.kind == PwKeyForm::eachRecord) return pwMapList(value.get_array(), form.cut);
  if (form.kind == PwKeyForm::filtered) {
    json::array kept(memory);
    for (const json::value& r : pwList(full, key))
      if (form.keep(r)) kept.emplace_back(r);
    return kept;
  }
  if (key == "stats") {
    json::object stats(memory);
    if (value.is_object())
      for (const auto& s : value.get_object())
        if (!s.key().starts_with("t:")) stats.emplace(s.key(), s.value());
    return stats;
  }
  return json::array(memory);  // a force list of another kind, or a private list
}

json::object publicWorld(const json::object& full, const RunJobs& run) {
  _checkCountries(full);
  const json::storage_ptr memory = jsonStorage();
  json::object out(memory);
  // Room for every key up front: the jobs write into places in the table,
  // which must not move until they are done.
  out.reserve(full.size() + 8);
  TreeSpread spread;

  // Every key in the full state's order; what the cut changes is written in
  // its place, the keys always written and missing are added after. The long
  // lists are written by the jobs, and so are the two lists cut to some of
  // their records.
  for (const auto& kv : full) {
    const std::string_view key = kv.key();
    const json::value& value = kv.value();
    json::value& slot = out.emplace(key, nullptr).first->value();
    const PwKeyForm form = _publicKeyForm(key, value);
    if (form.kind == PwKeyForm::eachRecord) {
      const json::array& list = value.get_array();
      spread.list(slot, list.size(), [&list, cut = form.cut](std::size_t j) { return cut(list[j]); });
    } else if (form.kind == PwKeyForm::filtered) {
      spread.add([&full, key, &value, at = &slot] { *at = _publicValue(full, key, value); });
    } else if (form.kind == PwKeyForm::asIs && value.is_array() &&
               value.get_array().size() >= TreeSpread::kSpreadFrom) {
      const json::array& list = value.get_array();
      spread.list(slot, list.size(), [&list](std::size_t j) { return pwCopy(list[j]); });
    } else {
      slot = _publicValue(full, key, value);
    }
  }
  spread.run(run, memory);

  for (const PwForceList& f : kPwForceLists)
    if (!out.contains(f.key)) out.emplace(f.key, json::array(memory));
  for (std::string_view key : {"proposals", "pending", "intel", "mtx"})
    if (!out.contains(key)) out.emplace(key, json::array(memory));
  if (!out.contains("treaties")) out.emplace("treaties", json::array(memory));
  if (!out.contains("stats")) out.emplace("stats", json::object(memory));
  if (!out.contains("messages")) out.emplace("messages", json::array(memory));
  return out;
}

json::object stateFor(const json::object& full, int player) {
  // The private part's lists, with the letters the public world carries put
  // back in their places: one reading of who may see what, for both.
  const PrivateParts parts(full);
  const json::object part = parts.part(player);
  json::object own(full, jsonStorage());
  own["player"] = player;
  for (std::string_view key : {"proposals", "pending", "intel"}) own[key] = part.at(key);
  json::array letters(jsonStorage());
  const std::vector<const json::value*>& mine = parts.letters(player);
  std::size_t next = 0;  // the private letters come in the full state's order
  for (const json::value& m : pwList(full, "messages")) {
    const bool ours = next < mine.size() && mine[next] == &m;
    if (ours) ++next;
    if (ours || pwPublicLetter(m)) letters.emplace_back(m);
  }
  own["messages"] = std::move(letters);
  return own;
}

json::object _ownForces(const json::object& full, int player) {
  return PrivateParts(full).ownForces(player);
}

json::object privatePart(const json::object& full, int player) {
  return PrivateParts(full).part(player);
}

void _restoreForces(json::object& state, const json::object& forces) {
  _restoreForces(state, forces, nullptr);
}

void _restoreForces(json::object& state, const json::object& forces, StateEdits* edits) {
  const json::storage_ptr sp = state.storage();
  // Replaces entry i of the state's list, keeping the old one when asked.
  const auto replace = [&](std::string_view list, std::size_t i, const auto& make) {
    if (edits) {
      const json::value* old = edits->keep(state, list, i);
      state.at(list).get_array()[i] = make(*old);
    } else {
      json::value& slot = state.at(list).get_array()[i];
      slot = make(slot);
    }
  };
  for (std::string_view list : {"armies", "air", "fleets", "bases"}) {
    const json::value* extras = forces.if_contains(list);
    if (!extras || !extras->is_object() || extras->get_object().empty()) continue;
    json::value* records = state.if_contains(list);
    if (!records || !records->is_array()) continue;
    for (std::size_t i = 0; i < records->get_array().size(); ++i) {
      const json::value& r = state.at(list).get_array()[i];
      if (!r.is_object()) continue;
      const json::value* mine = pwById(extras->get_object(), r.get_object().if_contains("id"));
      if (!mine || !mine->is_object()) continue;
      replace(list, i, [&](const json::value& old) {
        json::object rec(old.get_object(), sp);
        for (const auto& kv : mine->get_object()) rec[kv.key()] = kv.value();
        return json::value(std::move(rec));
      });
    }
  }

  // Battles by province/attacker/defender, operations by id: the own record
  // replaces the public one; the last own record of a key wins.
  const auto keyed = [&](std::string_view list, const auto& keyOf) {
    const json::value* own = forces.if_contains(list);
    if (!own || !own->is_array() || own->get_array().empty()) return;
    std::unordered_map<std::string, const json::value*> index;
    for (const json::value& r : own->get_array())
      if (std::optional<std::string> k = keyOf(r)) index[*k] = &r;
    json::value* records = state.if_contains(list);
    if (!records || !records->is_array()) return;
    for (std::size_t i = 0; i < records->get_array().size(); ++i) {
      const std::optional<std::string> k = keyOf(state.at(list).get_array()[i]);
      if (!k) continue;
      const auto hit = index.find(*k);
      if (hit == index.end()) continue;
      replace(list, i, [&](const json::value&) { return json::value(*hit->second, sp); });
    }
  };
  keyed("battles", [](const json::value& b) -> std::optional<std::string> {
    if (!b.is_object()) return std::nullopt;
    const json::object& o = b.get_object();
    const auto p = pwIdText(o.if_contains("p")), a = pwIdText(o.if_contains("a")),
               d = pwIdText(o.if_contains("d"));
    if (!p || !a || !d) return std::nullopt;
    return *p + "/" + *a + "/" + *d;
  });
  keyed("mops", [](const json::value& m) -> std::optional<std::string> {
    return m.is_object() ? pwIdText(m.get_object().if_contains("id")) : std::nullopt;
  });
}

}  // namespace dravik
