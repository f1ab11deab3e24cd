#pragma once
// The security council: resolutions, sanctions, votes and violations.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/enums.h"

namespace dravik {

class Sim;
struct Resolution;

class CouncilSystem {
 public:
  explicit CouncilSystem(Sim& sim);

  void daily();
  std::optional<std::string> announce(int country, std::string_view text);
  std::optional<std::string> ballot(int country, int candidate, std::string_view seat);
  std::optional<std::string> campaign(int country);
  std::optional<std::string> dealWarning(int country, int partner,
                                         const std::vector<std::string>& measures) const;
  std::optional<std::string> dismissViolation(int country, std::int64_t violation);
  void fileComplaint(int lender, int debtor, std::int64_t loanId, std::string_view remedy);
  /// The caller may set the returned resolution's reason text.
  Resolution& impose(int country, ResolutionType type, const std::vector<std::string>& measures,
                     int days = 3650, bool fixedTerm = false);
  Resolution* measureBy(int country, std::string_view measure);
  bool measureOn(int country, std::string_view measure) const;
  /// A passed arms embargo in force on the country, or sanctions listing "arms".
  bool underArmsEmbargo(int country) const;
  bool ownerTruceActive() const;
  std::optional<std::string> propose(int country, ResolutionType type, int target,
                                     std::optional<std::int64_t> war = std::nullopt,
                                     const std::vector<std::string>& measures = {}, double amount = 0,
                                     std::optional<std::int64_t> ref = std::nullopt,
                                     std::optional<std::int64_t> violation = std::nullopt);
  double sanctionPressure(int country) const;
  void violate(int violator, int target, std::string_view measure, std::string_view text);
  void vote(int country, Resolution& resolution, int vote);

 private:
  Sim& sim_;
};

}  // namespace dravik
