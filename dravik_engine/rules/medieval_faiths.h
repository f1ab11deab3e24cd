#pragma once
// The realms of 1200 by faith: the campaign build gives each its faith from
// these lists and the dynasties draw their names from them.

#include <algorithm>
#include <span>
#include <string_view>

namespace dravik {

inline constexpr std::string_view kMuslimRealms[] = {"AYY", "AYH", "YAY", "MEC", "ABB", "ZNG", "ART", "RUM",
                                                     "ELD", "KHW", "TAB", "NIZ", "SAL", "GHU", "DEL", "ALM",
                                                     "BGH", "ARB", "BHR", "OMA", "KRK", "SHW", "MOG", "KAN",
                                                     "KIL", "TAK", "VBU", "BGT", "MED", "SLT", "LUR"};
inline constexpr std::string_view kLatinRealms[] = {"FRA", "ENG", "TOU", "SCO", "WAL", "IRE", "HRE", "BOH",
                                                    "POL", "DEN", "NOR", "SWE", "ICE", "CAS", "LEO", "ARA",
                                                    "POR", "SIC", "PAP", "VEN", "HUN", "BOS", "JER"};
inline constexpr std::string_view kEasternRealms[] = {"BYZ", "BUL", "SRB", "GEO", "VLA", "NOV", "KIE",
                                                      "GAL", "POT", "ARM", "MAK", "ALW", "ZAG"};

inline bool realmListed(std::span<const std::string_view> realms, std::string_view id) {
  return std::find(realms.begin(), realms.end(), id) != realms.end();
}

}  // namespace dravik
