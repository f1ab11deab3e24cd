/*
 * Refills a country's row of modifier values once its stamp has moved, growing the row table on
 * demand.
 */
#include "engine/core/modifier_rows.h"

#include "model/country_state.h"

namespace dravik {

const double* ModifierRows::_fill(const CountryState& c) const {
  const std::size_t n = names_.size();
  if (c.index < 0) {
    loose_.resize(n);
    for (std::size_t k = 0; k < n; ++k) loose_[k] = c.mod(names_[k]);
    return loose_.data();
  }
  const auto i = static_cast<std::size_t>(c.index);
  // Growing moves the rows, but each values vector keeps its heap buffer, so pointers already
  // handed out stay valid.
  if (rows_.size() <= i) rows_.resize(i + 1);
  Row& row = rows_[i];
  if (!row.filled || row.stamp != c.modifiers.stamp()) {
    row.values.resize(n);
    for (std::size_t k = 0; k < n; ++k) row.values[k] = c.mod(names_[k]);
    row.stamp = c.modifiers.stamp();
    row.filled = true;
  }
  return row.values.data();
}

}  // namespace dravik
