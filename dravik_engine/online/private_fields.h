#pragma once
// The field readers a full state's private parts share: the country a
// record's field names and a key looked for where the list's last record
// held it. Include from implementation files only.

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "model/json_util.h"
#include "online/state_cut.h"

namespace dravik::private_fields {

// The country a field names, or -1: a whole number of any JSON kind within
// the countries, as pwIs would match it.
inline int ppCountryAt(const json::value* v, std::size_t countries) {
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

inline constexpr std::string_view kPpForceLists[4] = {"armies", "air", "fleets", "bases"};

// The ledger's keys in the order a part writes them.
inline constexpr auto kLedgerKeys = [] {
  std::array<std::string_view,
             state_cut::kPwGroupA.size() + state_cut::kPwGroupB.size() + state_cut::kPwGroupC.size()>
      keys{};
  std::size_t k = 0;
  for (std::string_view key : state_cut::kPwGroupA) keys[k++] = key;
  for (std::string_view key : state_cut::kPwGroupB) keys[k++] = key;
  for (std::string_view key : state_cut::kPwGroupC) keys[k++] = key;
  return keys;
}();

// A key looked for in record after record of one list: such records hold
// their keys in one order, so it is tried first where it was last found,
// which spares a lookup by hash.
struct PpKey {
  std::string_view key;
  std::size_t at = 0;
  const json::value* in(const json::object& record) {
    if (at < record.size() && state_cut::pwSameBytes(record.begin()[at].key(), key))
      return &record.begin()[at].value();
    const auto it = record.find(key);
    if (it == record.end()) return nullptr;
    at = static_cast<std::size_t>(it - record.begin());
    return &it->value();
  }
};

inline int ppField(const json::value& record, PpKey& key, std::size_t countries) {
  return record.is_object() ? ppCountryAt(key.in(record.get_object()), countries) : -1;
}

}  // namespace dravik::private_fields
