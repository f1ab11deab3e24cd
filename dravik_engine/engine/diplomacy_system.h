/*
 * Gathers the dealings between countries behind one service that works directly on the state held
 * by Sim, so a change made there is seen by the next call. The exception is the base relation,
 * which reads treaties and blocs through caches kept in the object and filled on first use.
 * Operations that can be refused answer with the refusal text in an optional string, or with false
 * and the text in a pair.
 */
#pragma once
// Relations, treaties, blocs, sanctions, aid and mediation.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/enums.h"
#include "model/json_fwd.h"

namespace dravik {

// Forward declarations are enough because the signatures take these types by reference or pointer;
// code that looks inside one must include its definition.
class Sim;
struct Bloc;
struct Treaty;
struct TreatyDraft;
struct War;

class DiplomacySystem {
 public:
  explicit DiplomacySystem(Sim& sim);

  double acceptance(int proposer, int addressee, const TreatyDraft& draft) const;
  std::string answerMediation(int country, const json::object& payload, bool accept);
  std::optional<std::string> assignRole(int country, Bloc& bloc, int member,
                                        std::optional<std::int64_t> role);
  // Both indices must be valid countries, as a bad one throws from the bounds-checked lookups. The
  // first call builds the caches, and the sum is returned without clamping.
  double baseRelation(int a, int b) const;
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
  void hostClosesBase(int host, Treaty& treaty);
  std::pair<bool, std::string> invite(Bloc& bloc, int country);
  void joinBloc(Bloc& bloc, int country);
  std::optional<std::string> kick(int country, Bloc& bloc, int member);
  void leaveBloc(Bloc& bloc, int country);
  void liftSanction(int country, int target);
  void logTransfer(int from, int to, std::string_view kind, std::string_view note, double amount);
  /// Fills waitingFor with the countries whose consent is still needed.
  std::optional<std::string> mediate(int country, War& war, std::vector<int>& waitingFor);
  std::optional<std::string> oneBloc(int country, const Bloc* joining = nullptr) const;
  std::pair<bool, std::string> propose(int country, int other, const TreatyDraft& draft);
  void proposeTo(std::string_view body, int from, std::string_view title, int to, ProposalType type,
                 const json::object& payload, int days = 30);
  /// A span of real minutes in Arabic words.
  static std::string realSpanAr(double minutes);
  std::pair<bool, std::string> requestJoin(Bloc& bloc, int country);
  void sanction(int country, int target);
  std::optional<std::string> saveRole(int country, Bloc& bloc, std::optional<std::int64_t> role,
                                      std::string_view name, const std::vector<BlocPower>& powers);
  std::optional<std::string> sendAid(int country, int receiver, std::string_view reason, double amount);
  Treaty& sign(int a, int b, const TreatyDraft& draft);
  std::optional<std::string> stateVisit(int country, int other);
  std::optional<std::string> supplyPriceError(Good good, double unitPrice) const;
  std::optional<std::string> transferLead(int country, Bloc& bloc, int member);
  void weekly();

  // ---- base relation --------------------------------------------------------------------------
  /// Rebuilds the pact and free-trade pair sets and each country's bloc list.
  void _buildCaches() const;

 private:
  // Held by reference, so the Sim must outlive this object.
  Sim& sim_;

  // Derived from the state for the base relation; never saved. A pair is smaller x n + larger.
  mutable std::unordered_set<std::int64_t> pactPairs_;
  // Being sets, these count several treaties of one type between the same pair once. They are
  // mutable because the const baseRelation may fill them, so even const calls need outside locking
  // when threads share the object.
  mutable std::unordered_set<std::int64_t> tradePairs_;
  // Its size doubles as the sign that the caches are built for the current country count.
  // Positions go stale when blocs are removed or reordered, which calls for a rebuild.
  mutable std::vector<std::vector<std::size_t>> blocsOf_;  // positions in the bloc list, per country
};

}  // namespace dravik
