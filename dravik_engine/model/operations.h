#pragma once
// Actions that run over many days: phased military operations, intelligence
// operations and joint attacks of allies inside a war.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/enums.h"
#include "model/json_fwd.h"
#include "model/map_types.h"
#include "model/ordered_map.h"

namespace dravik {

struct DoctrineDef;
struct PhaseDef;

// The same aliases as in model/json_util.h, repeated so this header stays light.

struct MilitaryOperation {
  static constexpr std::size_t kLogLimit = 24;

  std::int64_t id;
  int owner;
  int defender;  // holder of the target when the operation was launched
  int target;    // province
  Doctrine doctrine;
  std::string name;
  int startDay;
  std::vector<std::int64_t> armies;
  std::vector<std::int64_t> wings;
  std::vector<std::int64_t> fleets;
  UnitMap missiles;  // set aside; emptied when fired
  int phase = 0;     // index into the doctrine's phases
  int phaseDay = 0;
  OpStatus status = OpStatus::active;
  std::optional<int> endDay;
  double suppression = 0;
  double fortBreak = 0;
  double airControl = 0;
  int sorties = 0;
  int planesLost = 0;
  int missilesFired = 0;
  int missilesHit = 0;
  std::vector<std::string> log;  // oldest first

  /// The doctrine's row.
  const DoctrineDef& def() const;
  /// The phase under way, or nullptr once every phase is done (or the saved index is out of range).
  const PhaseDef* current() const;
  /// Preparation made by the earlier phases, 0 to 1.
  double prep() const;

  MilitaryOperation(std::int64_t id, int owner, int defender, int target, Doctrine doctrine, std::string name,
                    int startDay, std::vector<std::int64_t> armies, std::vector<std::int64_t> wings,
                    std::vector<std::int64_t> fleets, UnitMap missiles);

  /// Logs text under the operation's day number (the launch day is day 1), keeping the newest 24.
  void note(int day, std::string_view text);

  json::object toJson() const;
  static MilitaryOperation fromJson(const json::value& v);
};

struct IntelOp {
  std::int64_t id = 0;
  int owner = 0;
  int target = 0;  // country
  IntelOpType type = IntelOpType::network;
  double daysLeft = 0;

  json::object toJson() const;
  static IntelOp fromJson(const json::value& v);
};

struct CoalitionOperation {
  std::int64_t id;
  std::int64_t war;
  int organizer;
  int target;                     // province
  int launchDay;                  // joining is refused from this day on
  std::vector<int> participants;  // the organizer first
  bool done = false;
  IntIntMap armies;                    // army id -> country that committed it
  std::vector<std::int64_t> departed;  // army ids in the order they set out, no repeats
  std::vector<int> invited;

  CoalitionOperation(std::int64_t id, std::int64_t war, int organizer, int target, int launchDay,
                     std::vector<int> participants);

  json::object toJson() const;
  static CoalitionOperation fromJson(const json::value& v);
};

}  // namespace dravik
