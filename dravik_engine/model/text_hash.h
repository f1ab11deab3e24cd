#pragma once
// Hash maps keyed by text that a string_view finds without building a string.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace dravik {

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <class V>
using TextMap = std::unordered_map<std::string, V, TextHash, std::equal_to<>>;

}  // namespace dravik
