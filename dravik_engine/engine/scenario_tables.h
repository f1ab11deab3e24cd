#pragma once
// Country tables that more than one step of the world build reads.

#include <string_view>

namespace dravik {

/// The great food exporters: farm traits and higher farm yields.
bool inBreadbasketSet(std::string_view countryId);
/// Resorts of the tourism table; 0 for a country without an entry.
int tourismResorts(std::string_view countryId);

}  // namespace dravik
