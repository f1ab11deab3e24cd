#pragma once
// Nuclear programmes, permits and strikes: the programme from its conditions to
// the thirtieth warhead, the council's permit and its answer to an illicit
// start, and the strike that turns a province into grey land.

#include <optional>
#include <string>

#include "model/enums.h"

namespace dravik {

class Sim;
struct Resolution;

class NuclearSystem {
 public:
  explicit NuclearSystem(Sim& sim);

  // ---- the programme and its permit (nuclear_system.cpp) ----
  /// Game days of real hours online, the fixed days offline.
  int _days(int hours, int offlineDays) const;
  int illicitDays() const;
  std::optional<std::string> programBlocker(int country);
  /// The same answer for a view, which leaves the day's building count unkept.
  std::optional<std::string> programBlocker(int country) const;
  std::optional<std::string> requestPermit(int country);
  /// The council's answer to a permit request: granted when it passed.
  void onPermitVoted(const Resolution& permit);
  /// A computer member's vote on the country's permit: +1, 0 or -1.
  int aiPermitVote(int member, int country) const;
  std::optional<std::string> startProgram(int country);
  void daily();
  bool stalled(int country) const;
  /// Game days offline, real hours online; 0 unless a programme is under construction.
  double timeLeft(int country) const;
  /// Offline: the least friendly council member outside the offender's pacts files free sanctions.
  void _punish(int offender);
  void _firstWarhead(int country);

  // ---- the round owner's tools (nuclear_system.cpp) ----
  // Reached by no player command: only the round server's owner routes call them.
  /// No programme, no warheads, no permit.
  void cancelProgram(int country);
  /// A complete programme with a permit and 0..30 warheads, and ICBMs to carry them.
  void arm(int country, std::int64_t warheads);
  std::optional<std::string> boost(int country, double share);

  // ---- the strike (nuclear_strike.cpp) ----
  /// A country that owns at most two provinces cannot be struck.
  bool tooSmallToNuke(int country) const;
  /// The missile that carries the warhead to the province, or none.
  std::optional<UnitType> carrier(int attacker, int province) const;
  std::optional<std::string> canStrike(int attacker, int province) const;
  /// The strike, then the answers of computer victims on the striker's capital.
  std::optional<std::string> strike(int attacker, int province);
  static std::string peopleAr(double count);
  /// Kills 80% of the province, moves the survivors and leaves grey land; the people killed.
  double _devastate(int attacker, int province, const std::string& place);
  /// Online: every sanction measure and a condemnation at once.
  void _condemn(int attacker);

 private:
  template <class Counts>
  std::optional<std::string> _programBlocker(int country, const Counts& counts) const;
  /// One strike once allowed; the country struck.
  int _strikeOnce(int attacker, int province);

  Sim& sim_;
};

}  // namespace dravik
