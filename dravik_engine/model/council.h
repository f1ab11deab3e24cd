#pragma once
// The security council: its permanent and elected members, elections and
// ballots, the president, its truce, the resolutions with their votes and
// verdicts, and the recorded breaches of its sanctions.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/enums.h"
#include "model/json_fwd.h"
#include "model/ordered_map.h"

namespace dravik {

struct Resolution {
  std::int64_t id = 0;
  ResolutionType type = ResolutionType::ceasefire;
  std::int64_t target = 0;
  std::int64_t proposer = 0;
  std::int64_t day = 0;
  std::optional<std::int64_t> warId;
  std::optional<std::int64_t> loanId;  // the unpaid state loan of a debt complaint
  std::optional<std::string> remedy;   // "land", "seize" or "sanctions"
  std::vector<std::string> measures;   // "trade", "arms", "finance", "energy", "diplomacy", "air"
  double amount = 0;
  std::optional<std::int64_t> ref;               // the resolution a lift would lift
  std::optional<std::int64_t> violation;         // the breach that led to it
  OrderedMap<std::int64_t, std::int64_t> votes;  // above 0 for, below 0 against, 0 abstention
  std::string state = "pending";
  std::optional<std::int64_t> until;  // last day in force
  std::optional<std::int64_t> vetoedBy;
  std::optional<std::string> verdict;
  bool fixedTerm = false;
  // Punishes an unpermitted nuclear programme: such sanctions outlast every
  // pardon, and dealing with their target is punished for longer.
  bool nuclear = false;

  json::object toJson() const;
  static Resolution fromJson(const json::value& v);
  bool operator==(const Resolution&) const = default;
};

/// One recorded breach of council sanctions.
struct CouncilViolation {
  std::int64_t id = 0;
  std::int64_t day = 0;
  std::int64_t violator = 0;
  std::int64_t partner = 0;  // the sanctioned country it dealt with
  std::int64_t resolutionId = 0;
  std::string measure;
  std::string text;
  std::string state = "open";  // "open", "punished" or "dismissed"

  json::object toJson() const;
  static CouncilViolation fromJson(const json::value& v);
  bool operator==(const CouncilViolation&) const = default;
};

struct CouncilState {
  std::vector<std::int64_t> permanent;
  OrderedMap<std::int64_t, std::int64_t> elected;  // member -> day its term ends, in election order
  std::int64_t nextElection = 0;
  std::vector<Resolution> resolutions;  // oldest first
  bool playersOnly = false;
  OrderedMap<std::int64_t, std::int64_t> seatBallots;       // voter -> candidate
  OrderedMap<std::int64_t, std::int64_t> permanentBallots;  // voter -> candidate
  OrderedMap<std::int64_t, std::int64_t> presidentBallots;  // voter -> candidate
  std::int64_t president = -1;
  std::vector<CouncilViolation> violations;  // oldest first
  std::int64_t trucesUsed = 0;
  std::int64_t truceUntil = -1;
  bool electionFlag = false;  // carried through saves; nothing sets it
  bool vacated = false;

  /// A new list: the permanent members in order, then the elected ones in election order.
  std::vector<std::int64_t> members() const;
  bool isMember(std::int64_t country) const;

  json::object toJson() const;
  static CouncilState fromJson(const json::value& v);
  bool operator==(const CouncilState&) const = default;
};

}  // namespace dravik
