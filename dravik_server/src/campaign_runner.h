#pragma once
// Campaigns: the owner's staged attack of one country on chosen
// provinces of another, which the server then carries out day after day. A
// CampaignRunner holds only the round's Sim; the server makes a fresh one for
// every request and every campaign day.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "campaign_phases.h"
#include "campaign_record.h"
#include "model/json_fwd.h"
#include "model/map_types.h"
#include "online/utc_time.h"
#include "rules/era.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

namespace dravik {

class Sim;

/// A refusal of the tool with its Arabic text; the routes answer it with 400.
struct CampaignRefusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class CampaignRunner : public CampaignPhases {
 public:
  explicit CampaignRunner(Sim& sim);

  /// A new campaign of the attacker on the target, its war declared and its
  /// first phase run; not added to any list. Throws CampaignRefusal.
  Campaign start(int target, int attacker, std::int64_t id, std::int64_t round, bool supply,
                 const std::vector<int>& provinces, UtcTime now);
  /// One game day of the campaign; true when it changed and must be saved.
  bool day(Campaign& c, UtcTime now);
};

}  // namespace dravik
