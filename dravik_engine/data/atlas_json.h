#pragma once
// Value readers shared by the atlas files (the modern atlas and the medieval
// file). Implementation files only: this pulls in the full JSON layer.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/world_atlas.h"
#include "model/json_util.h"

namespace dravik::atlas_json {

/// A number cut to an integer that must fit in int.
int toInt(const json::value& v);
/// [x, y, …]: a list of at least two numbers, all numbers.
std::pair<double, double> toPoint(const json::value& v);
std::vector<int> toInts(const json::value& v);
std::vector<std::string> toTexts(const json::value& v);
/// An object of integer levels under any keys, in file order.
ResourceLevels toLevels(const json::value& v);
const json::array& toList(const json::value& v);

/// convert(value under key); a missing or null key fails, failures name the key.
template <class F>
auto required(const JsonIn& in, std::string_view key, F&& convert) {
  const json::value& v = in.value(key);
  return withPath(key, [&] { return convert(v); });
}

}  // namespace dravik::atlas_json
