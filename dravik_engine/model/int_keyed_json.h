#pragma once
// Integer-keyed maps whose values are not plain numbers (votes, responses,
// houses, union members). Unlike the lenient converters in json_util, these
// refuse a value that is present but not an object: the records that use them
// check types. Include from implementation files only.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/json_util.h"
#include "model/ordered_map.h"

namespace dravik {

/// Reads an object with integer keys, each value through convert(value).
template <class V, class F>
OrderedMap<std::int64_t, V> intKeyedFromJson(const json::value& v, F&& convert) {
  if (!v.is_object()) throw JsonFormatError("", "expected an object");
  OrderedMap<std::int64_t, V> out;
  for (const auto& kv : v.get_object()) {
    std::int64_t key = parseIntKey(kv.key());
    out.insertOrAssign(key, withPath(kv.key(), [&] { return convert(kv.value()); }));
  }
  return out;
}

/// The same map read from an optional key of a record: absent or null gives an empty map.
template <class V, class F>
OrderedMap<std::int64_t, V> optIntKeyed(const JsonIn& in, std::string_view key, F&& convert) {
  if (!in.has(key)) return {};
  return in.read(key, [&](const json::value& v) { return intKeyedFromJson<V>(v, convert); });
}

/// Writes a map with its keys in decimal text, each value through convert(value).
template <class V, class F>
json::object intKeyedToJson(const OrderedMap<std::int64_t, V>& map, F&& convert) {
  json::object out(jsonStorage());
  out.reserve(map.size());
  for (const auto& [k, v] : map) out.emplace(std::to_string(k), convert(v));
  return out;
}

}  // namespace dravik
