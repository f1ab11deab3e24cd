#pragma once
// A fixed list of modifier names read for each country, looked up again only
// once the country's table takes a new stamp: the daily steps read the same few
// names for every country every day, and each lookup hashes its name.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace dravik {

struct CountryState;

class ModifierRows {
 public:
  /// The names must outlive the rows: literals, or strings that live as long.
  ModifierRows(std::initializer_list<std::string_view> names) : names_(names) {}
  explicit ModifierRows(std::vector<std::string_view> names) : names_(std::move(names)) {}

  /// The country's values of the names, in their order, as CountryState::mod gives
  /// them; the values stay where they are while other countries are read. A
  /// template only so that the row still in place is read inline: the daily steps
  /// ask for rows thousands of times a day and nearly always find them so.
  template <class Country = CountryState>
  const double* of(const Country& c) const {
    if (c.index >= 0 && static_cast<std::size_t>(c.index) < rows_.size()) {
      const Row& row = rows_[static_cast<std::size_t>(c.index)];
      if (row.filled && row.stamp == c.modifiers.stamp()) return row.values.data();
    }
    return _fill(c);
  }

 private:
  const double* _fill(const CountryState& c) const;

  struct Row {
    bool filled = false;
    std::uint64_t stamp = 0;
    std::vector<double> values;
  };
  std::vector<std::string_view> names_;
  mutable std::vector<Row> rows_;
  mutable std::vector<double> loose_;  // for a record outside the country list, never kept
};

}  // namespace dravik
