#pragma once
// Name tables for the world model's enumerations. Each enumeration is declared
// once from a list macro, which gives the values, their order and their saved
// names together, so a value and its name can never drift apart.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dravik {

template <class E>
struct EnumInfo;  // specialised by DRAVIK_ENUM for every enumeration

template <class E>
inline constexpr std::size_t enumCount = EnumInfo<E>::names.size();

template <class E>
constexpr std::size_t enumIndex(E value) {
  return static_cast<std::size_t>(value);
}

/// The saved name of a value ("oilField").
template <class E>
constexpr std::string_view toName(E value) {
  return EnumInfo<E>::names[enumIndex(value)];
}

/// The text form of a value: enumeration name, full stop, value name ("BuildingType.oilField").
template <class E>
std::string enumText(E value) {
  std::string out(EnumInfo<E>::typeName);
  out += '.';
  out += toName(value);
  return out;
}

/// The value with this exact saved name, or none (names are case-sensitive).
template <class E>
std::optional<E> fromName(std::string_view name) {
  // Sorted once per enumeration; the tables are small and never change.
  static const auto sorted = [] {
    std::array<std::pair<std::string_view, E>, enumCount<E>> rows{};
    for (std::size_t i = 0; i < enumCount<E>; ++i) rows[i] = {EnumInfo<E>::names[i], static_cast<E>(i)};
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return rows;
  }();
  auto it = std::lower_bound(sorted.begin(), sorted.end(), name,
                             [](const auto& row, std::string_view n) { return row.first < n; });
  if (it == sorted.end() || it->first != name) return std::nullopt;
  return it->second;
}

/// Every value of an enumeration, in declaration order.
template <class E>
constexpr std::array<E, enumCount<E>> allValues() {
  std::array<E, enumCount<E>> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<E>(i);
  return out;
}

/// The value at an index, or none when the index is out of range.
template <class E>
constexpr std::optional<E> enumAt(std::int64_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= enumCount<E>) return std::nullopt;
  return static_cast<E>(index);
}

}  // namespace dravik

#define DRAVIK_ENUM_VALUE_(name) name,
#define DRAVIK_ENUM_NAME_(name) std::string_view{#name},

// Declares `enum class Name : std::uint8_t` from LIST(X), with its name table.
#define DRAVIK_ENUM(Name, LIST)                                                          \
  enum class Name : std::uint8_t { LIST(DRAVIK_ENUM_VALUE_) };                           \
  template <>                                                                            \
  struct EnumInfo<Name> {                                                                \
    static constexpr std::string_view typeName = #Name;                                  \
    static constexpr std::array names = std::to_array<std::string_view>({LIST(DRAVIK_ENUM_NAME_)}); \
  };
