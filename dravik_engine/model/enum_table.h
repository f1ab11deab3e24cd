#pragma once
// Name tables for the world model's enumerations. Each enumeration is declared
// once from a list macro, which gives the values, their order and their saved
// names together, so a value and its name can never drift apart.

#include <algorithm>
#include <array>
#include <bit>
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

namespace enum_detail {

// Length and three letters: enough to spread the names of any one enumeration,
// and cheaper than a binary search over them (a save holds thousands of names).
constexpr std::size_t nameHash(std::string_view s) {
  if (s.empty()) return 0;
  const auto at = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i])); };
  const std::uint32_t packed =
      static_cast<std::uint32_t>(s.size()) << 24 | at(0) << 16 | at(s.size() / 2) << 8 | at(s.size() - 1);
  return (packed * 0x9E3779B1u) >> 16;  // the high half depends on every packed bit
}

// An open-addressed table of an enumeration's names, made at compile time: at
// most a quarter full, so a lookup nearly always takes one comparison.
template <class E>
struct NameIndex {
  static constexpr std::size_t size = std::bit_ceil(enumCount<E> * 4);
  std::array<std::uint16_t, size> cells{};  // value index + 1; 0 marks an empty slot

  constexpr NameIndex() {
    for (std::size_t i = 0; i < enumCount<E>; ++i) {
      std::size_t s = nameHash(EnumInfo<E>::names[i]) & (size - 1);
      while (cells[s] != 0) s = (s + 1) & (size - 1);
      cells[s] = static_cast<std::uint16_t>(i + 1);
    }
  }
};

}  // namespace enum_detail

/// Rows by enumeration index, nullptr where there is none.
template <class Row, class E>
using RowsByEnum = std::array<const Row*, enumCount<E>>;

/// The key's row in the table, or the lookup's answer (and error) where the table has none.
template <class Row, class E, class Lookup>
const Row& rowIn(const RowsByEnum<Row, E>& table, E key, Lookup&& lookup) {
  const std::size_t i = enumIndex(key);
  const Row* row = i < table.size() ? table[i] : nullptr;
  return row ? *row : lookup(key);
}

/// The value with this exact saved name, or none (names are case-sensitive).
template <class E>
std::optional<E> fromName(std::string_view name) {
  static constexpr enum_detail::NameIndex<E> index;
  constexpr std::size_t mask = enum_detail::NameIndex<E>::size - 1;
  for (std::size_t s = enum_detail::nameHash(name) & mask;; s = (s + 1) & mask) {
    const std::size_t slot = index.cells[s];
    if (slot == 0) return std::nullopt;
    if (EnumInfo<E>::names[slot - 1] == name) return static_cast<E>(slot - 1);
  }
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
#define DRAVIK_ENUM(Name, LIST)                                                                     \
  enum class Name : std::uint8_t { LIST(DRAVIK_ENUM_VALUE_) };                                      \
  template <>                                                                                       \
  struct EnumInfo<Name> {                                                                           \
    static constexpr std::string_view typeName = #Name;                                             \
    static constexpr std::array names = std::to_array<std::string_view>({LIST(DRAVIK_ENUM_NAME_)}); \
  };
