#pragma once
// Relations, treaties, blocs, sanctions, aid and mediation.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/enums.h"
#include "model/json_fwd.h"

namespace dravik {

class Sim;
struct Bloc;
struct Treaty;
struct TreatyDraft;
struct War;

/// The council sanction a broken treaty brings: its measures and its length.
struct BreachPenalty {
  std::vector<std::string> measures;
  int realHours = 0;
  int gameDays = 0;
};

/// A player taken out of its extra blocs by the one-bloc rule, with their names.
struct OneBlocExit {
  int country = -1;
  std::vector<std::string> left;
};

class DiplomacySystem {
 public:
  explicit DiplomacySystem(Sim& sim);

  double acceptance(int proposer, int addressee, const TreatyDraft& draft) const;
  std::string answerMediation(int country, const json::object& payload, bool accept);
  int baseYears(TreatyType type, int years) const;
  static BreachPenalty breachPenalty(TreatyType type);
  /// The council's sanction for breaking a treaty of this type, as `_punishBreach` words it; imposes nothing.
  std::string breachPenaltyText(TreatyType type) const;
  std::optional<std::string> assignRole(int country, Bloc& bloc, int member,
                                        std::optional<std::int64_t> role);
  double baseRelation(int a, int b) const;
  /// The chance, 0..1, that the bloc's members take the candidate in.
  double blocJoinChance(const Bloc& bloc, int candidate) const;
  std::optional<std::string> blocAnnounce(int country, Bloc& bloc, std::string_view text);
  void cancelTreaty(int country, Treaty& treaty);
  std::optional<std::string> condemn(int country, int target);
  std::optional<std::string> createBloc(int country, std::string_view name, std::string_view kind);
  void daily();
  std::optional<std::string> decideApplication(int country, Bloc& bloc, int applicant, bool accept);
  std::optional<std::string> deleteRole(int country, Bloc& bloc, std::int64_t role);
  std::string durationText(TreatyType type, int years) const;
  std::string endPermanent(int country, Treaty& treaty);
  void endTogether(Treaty& treaty);
  /// Daily fee scale of a base, port or transit treaty between the two, millions.
  double feeBase(int proposer, int target) const;
  /// Returns what the council imposed on the host.
  std::string hostClosesBase(int host, Treaty& treaty);
  static double influenceCost(TreatyType type);
  std::pair<bool, std::string> invite(Bloc& bloc, int country);
  void joinBloc(Bloc& bloc, int country);
  /// The last day on which the attacker may not attack the target its bloc expelled, or none.
  std::optional<std::int64_t> kickShield(int attacker, int target) const;
  std::optional<std::string> kick(int country, Bloc& bloc, int member);
  /// Online: every player keeps one bloc (the first it leads, else the first) and leaves the others.
  std::vector<OneBlocExit> keepOneBloc();
  void leaveBloc(Bloc& bloc, int country);
  void liftSanction(int country, int target);
  void logTransfer(int from, int to, std::string_view kind, std::string_view note, double amount);
  /// The highest daily fee the country pays for a base, port or transit treaty.
  double maxFee(int country) const;
  /// Fills waitingFor with the countries whose consent is still needed.
  std::optional<std::string> mediate(int country, War& war, std::vector<int>& waitingFor);
  std::optional<std::string> oneBloc(int country, const Bloc* joining = nullptr) const;
  std::string offerText(const TreatyDraft& draft, int to) const;
  std::pair<bool, std::string> propose(int country, int other, const TreatyDraft& draft);
  /// Why the draft may not be proposed at all, or none; changes nothing. A
  /// computer's no to an offer that passes is an answer, not one of these.
  std::optional<std::string> proposalRefusal(int country, int other, const TreatyDraft& draft) const;
  void proposeTo(std::string_view body, int from, std::string_view title, int to, ProposalType type,
                 const json::object& payload, int days = 30);
  /// A span of real minutes in Arabic words.
  static std::string realSpanAr(double minutes);
  std::pair<bool, std::string> requestJoin(Bloc& bloc, int country);
  /// Makes public every secret treaty between the two, naming where it came out.
  void revealSecret(int x, int y, std::string_view where);
  void sanction(int country, int target);
  std::optional<std::string> saveRole(int country, Bloc& bloc, std::optional<std::int64_t> role,
                                      std::string_view name, const std::vector<BlocPower>& powers);
  std::optional<std::string> sendAid(int country, int receiver, std::string_view reason, double amount);
  Treaty& sign(int a, int b, const TreatyDraft& draft);
  std::optional<std::string> stateVisit(int country, int other);
  double supplyMaxPrice(Good good) const;
  std::optional<std::string> supplyPriceError(Good good, double unitPrice) const;
  /// A supply contract's terms in one paragraph, worded for the viewer.
  std::string supplyTermsAr(const json::object& terms, int viewer) const;
  std::optional<std::string> transferLead(int country, Bloc& bloc, int member);
  /// Money the country has sent abroad in its current aid window.
  double transferred(int country) const;
  int transferWindowDays() const;
  void weekly();
  /// The average relation of every other living country with the country.
  double worldOpinion(int country) const;

  // ---- daily treaty step ----------------------------------------------------------------------
  /// One military-access treaty for each pair of living members of a bloc.
  void blocAccess();
  void _executeTreaty(Treaty& treaty);

  // ---- breaches -------------------------------------------------------------------------------
  /// Game days of a penalty: the real hours online with real time, else the fallback days.
  int _realDays(int fallbackDays, int realHours) const;
  /// Imposes the council sanction of the broken treaty type; the text says what it is.
  std::string _punishBreach(int country, TreatyType type);

  // ---- mediation ------------------------------------------------------------------------------
  void _ceasefire(int mediator, War& war);
  static std::string _mediationKey(const War& war, int country);

  // ---- base relation --------------------------------------------------------------------------
  /// Rebuilds the pact and free-trade pair flags and each country's bloc list.
  void _buildCaches() const;

 private:
  Sim& sim_;

  // Derived from the state for the base relation; never saved. A pair is smaller x n + larger,
  // an index into the flags, so the weekly pass over every pair looks each one up directly.
  static constexpr std::uint8_t kPactFlag = 1;
  static constexpr std::uint8_t kTradeFlag = 2;
  mutable std::vector<std::uint8_t> pairFlags_;
  mutable std::vector<std::vector<std::size_t>> blocsOf_;  // positions in the bloc list, per country
  mutable std::vector<std::uint8_t> rivalBlocs_;           // per country: bit 2k, 2k+1 for rivalry row k
  mutable std::vector<int> subregionOf_;                   // atlas names as numbers; -1 for none
  mutable std::vector<int> continentOf_;

  // Working memory of blocAccess, kept between days to spare the allocations; every
  // cell is 0 again when a run ends.
  std::vector<std::uint8_t> accessCells_;
  std::vector<std::size_t> accessMarked_;
  std::vector<std::size_t> accessUncovered_;
  std::vector<std::int64_t> accessLive_;
  // The blocs' living members of the last run (the country count first, each bloc's
  // members closed by -1) and the cells their pairs marked, in the order marked.
  std::vector<std::int64_t> accessLiveBefore_;
  std::vector<std::size_t> accessNeeded_;
};

}  // namespace dravik
