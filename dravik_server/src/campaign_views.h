#pragma once
// The campaign tool's views (the countries, the unit catalogue, one
// country's forces) and the owner's gifts of units. A CampaignTool holds only
// the round's Sim; the server makes a fresh one for every request.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/json_fwd.h"
#include "model/map_types.h"
#include "rules/era.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

namespace dravik {

class Sim;

/// The controlled provinces of the country without a nuclear scar.
std::vector<int> campaignOwnProvinces(const Sim& sim, int country);

class CampaignTool {
 public:
  explicit CampaignTool(Sim& sim);

  json::array catalog() const;
  json::array countries(const std::function<std::optional<std::string>(int)>& leaderOf) const;
  json::object country(int c) const;
  /// Adds the units to the country; the text of what was given. Throws CampaignRefusal.
  std::string give(int c, const UnitMap& units, std::optional<int> province, bool spread);

 private:
  std::int64_t _power(int country) const;
  Sim& sim_;
  ScopedEra era_;
};

}  // namespace dravik
