#pragma once
// The security council: seats and presidency, proposals and statements, votes,
// the verdicts of online rounds, what a passed resolution does, sanction
// measures and the breaches of them. Every council fact lives in the world's
// CouncilState and statistics; the queries here are what other systems ask.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/enums.h"

namespace dravik {

class Sim;
struct CouncilState;
struct Resolution;

/// The optional parts of a proposal, given by name.
struct ProposalArgs {
  double amount = 0;
  bool free = false;  // filed by the rules themselves: no influence, no online wait
  std::vector<std::string> measures;
  bool ownVote = true;  // offline: the proposer is not asked to vote on its own proposal
  std::optional<std::int64_t> ref;
  std::optional<std::int64_t> violation;
  std::optional<std::int64_t> warId;
};

/// A verdict of the rules: whether it passes, and why.
struct CouncilVerdict {
  bool passes = false;
  std::string reason;
};

class CouncilSystem {
 public:
  explicit CouncilSystem(Sim& sim);

  /// How long a passed resolution stands when nothing sets its term.
  static constexpr std::int64_t kResolutionDays = 730;
  /// Sanctions and arms embargoes last until lifted; online they are capped to a real day.
  static bool lasting(ResolutionType type) {
    return type == ResolutionType::sanctions || type == ResolutionType::armsEmbargo;
  }
  /// The motions that halt fighting.
  static bool stopsWars(ResolutionType type) {
    return type == ResolutionType::truce || type == ResolutionType::ceasefire ||
           type == ResolutionType::peacekeeping;
  }

  /// Online: immediate verdicts, the one-real-day cap and the owner's truce;
  /// offline: elections, the seven-day votes and ceasefire motions on long wars.
  void daily();
  /// Online: lifts every stop of war the council imposed; how many wars resumed.
  int endCouncilStops();
  void _holdOwnerTruce();

  // ---- records, presidency, real time and truces (council_queries.cpp) ----
  CouncilState& council();
  bool playersOnly() const;
  std::optional<int> president() const;
  std::optional<int> standingPresident() const;
  int realDay() const;
  int realHours(int hours) const;
  int truceDays() const;
  std::string _hours(int days) const;
  bool _inForce(const Resolution& r) const;
  /// A passed resolution of that type in force on the country.
  bool _active(int country, ResolutionType type) const;
  bool truceActive() const;
  /// The last day of the council's world truce; while only the round administration's window
  /// holds, that window's last day. Below today when no truce holds.
  std::int64_t truceEndDay() const;
  bool ownerTruceActive() const;
  Resolution* measureBy(int country, std::string_view measure);
  const Resolution* measureBy(int country, std::string_view measure) const;
  bool measureOn(int country, std::string_view measure) const;
  /// A passed arms embargo in force on the country, or sanctions listing "arms".
  bool underArmsEmbargo(int country) const;
  Resolution* _byId(std::optional<std::int64_t> id);
  /// Days left in the rotating presidency's turn, 30 on its first day.
  int presidencyLeft() const;

  // ---- filing, seats and statements (council_filing.cpp) ----
  int proposalWait(int country) const;
  std::optional<std::string> propose(int country, ResolutionType type, int target,
                                     const ProposalArgs& args = {});
  std::optional<std::string> _check(ResolutionType type, int target, const std::vector<std::string>& measures,
                                    std::optional<std::int64_t> ref, double amount) const;
  std::optional<std::string> campaign(int country);
  std::optional<std::string> ballot(int country, int candidate, std::string_view race) const;
  std::optional<std::string> announce(int country, std::string_view text);
  void onWarDeclared(std::int64_t warId);
  std::optional<int> _neutralProposer(int a, int b);
  /// A lender's complaint about an unpaid state loan, put to the council's vote.
  void fileComplaint(int lender, int debtor, std::int64_t loanId, std::string_view remedy);

  // ---- votes (council_votes.cpp) ----
  void vote(int country, Resolution& resolution, int vote);
  void _settle(Resolution& r);
  std::vector<int> _approvers(const Resolution& r) const;
  std::vector<int> liftVoters(const Resolution& lift) const;
  void _openLiftVote(const Resolution& lift);
  void _settleLift(Resolution& lift, bool closing = false);
  /// Offline, after seven days: every member votes and the motion is decided.
  void _vote(Resolution& r);
  /// A computer member's vote on any motion but a nuclear permit: +1, 0 or -1.
  int aiVote(int member, const Resolution& r) const;

  // ---- seat elections (council_elections.cpp) ----
  double campaignScore(int country) const;
  void _election();

  // ---- verdicts of the rules (council_verdicts.cpp) ----
  void judge(Resolution& r);
  CouncilVerdict _verdict(const Resolution& r) const;
  std::vector<std::string> guiltOf(int country) const;
  CouncilVerdict permitVerdict(int country) const;
  void _holdNuclear(Resolution& r);

  // ---- enactment and announcements (council_enact.cpp) ----
  /// Returns the resolution again: enacting may file more and move it in the list.
  Resolution& _enact(Resolution& r, bool credit = true);
  void _announce(const Resolution& r, std::string_view tally = {});
  std::string describe(const Resolution& r) const;

  // ---- sanctions and violations (council_sanctions.cpp) ----
  double sanctionPressure(int country) const;
  void violate(int violator, int partner, std::string_view measure, std::string_view text);
  /// The caller may set the returned resolution's reason text and nuclear flag.
  Resolution& impose(int country, ResolutionType type, const std::vector<std::string>& measures = {},
                     int days = 3650, bool fixedTerm = false);
  Resolution* punishNuclearDeal(int violator, int partner, const std::vector<std::string>& measures,
                                std::string_view text);
  /// Sanctions for an unpermitted nuclear programme (not those for dealing with such a country).
  static bool isNuclear(const Resolution& r);
  /// Sanctions for dealing with a country under nuclear sanctions.
  static bool isNuclearDeal(const Resolution& r);
  /// The fixed-term nuclear sanctions in force on the country, in list order.
  std::vector<Resolution*> nuclearSanctions(int country);
  std::optional<std::string> dismissViolation(int country, std::int64_t violation);
  /// Online: what a player is told before dealing with a partner under council sanctions.
  std::optional<std::string> dealWarning(int country, int partner,
                                         const std::vector<std::string>& measures) const;

  // ---- the round owner's commands and overview (council_owner.cpp) ----
  // Reached by no player command: only the round server's owner routes call them.
  std::optional<std::string> liftNuclear(int country);
  /// How many countries were freed.
  int liftAllSanctions();
  /// The human-led countries freed; those held by nuclear sanctions keep theirs.
  std::vector<int> pardonPlayers();
  /// Game days, both included; an `until` below 0 clears the window.
  void setOwnerTruce(std::int64_t from, std::int64_t until);
  void dissolve(int days);
  void reseat();
  std::vector<int> _livingHumans() const;
  double conduct(int country) const;

 private:
  Sim& sim_;
};

}  // namespace dravik
