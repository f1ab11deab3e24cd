#pragma once
// A fixed list of modifier names read for each country, looked up again only
// once the country's table takes a new stamp: the daily steps read the same few
// names for every country every day, and each lookup hashes its name.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace dravik {

struct CountryState;

class ModifierRows {
 public:
  ModifierRows(std::initializer_list<std::string_view> names) : names_(names) {}

  /// The country's values of the names, in their order, as CountryState::mod gives them.
  const double* of(const CountryState& c) const;

 private:
  struct Row {
    bool filled = false;
    std::uint64_t stamp = 0;
  };
  std::vector<std::string_view> names_;
  mutable std::vector<Row> rows_;
  mutable std::vector<double> values_;  // names_.size() per country
  mutable std::vector<double> loose_;   // for a record outside the country list, never kept
};

}  // namespace dravik
