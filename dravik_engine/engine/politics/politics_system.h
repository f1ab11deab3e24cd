#pragma once
// Approval, stability, laws, budgets, elections and coups.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/modifier_rows.h"
#include "model/enums.h"
#include "model/ordered_map.h"

namespace dravik {

class Sim;
struct CountryState;

class PoliticsSystem {
 public:
  /// The security share of a budget that never set one.
  static constexpr double kUnsetSecurityShare = 0.015;

  explicit PoliticsSystem(Sim& sim);

  /// Budget minimums, the drift of approval, stability, legitimacy and
  /// corruption, influence, and every third day the unrest of provinces.
  void daily();
  /// Factions, then elections, then coups, for every living country.
  void monthly();

  /// None when enacted, else the refusal; an unknown law id throws.
  std::optional<std::string> enactLaw(int country, std::string_view law, int option);
  void setBudget(int country, BudgetLine line, double share);
  /// The least share of GDP a line keeps; `setBudget` and the daily step never go below it.
  static double budgetMinimum(BudgetLine line);
  /// The single player's country takes a new government after losing an
  /// election or a coup, and the campaign goes on.
  void continueWithNewGovernment();

  /// The country's held targets; none before they were first computed.
  std::optional<double> approvalTarget(int country) const;
  std::optional<double> stabilityTarget(int country) const;
  /// The chance, 0..1, that the government wins an election held today; the vote draws against it.
  static double electionChance(const CountryState& country);
  /// The monthly chance of a coup, 0..0.35.
  double coupRisk(const CountryState& country) const;
  /// Influence points the country gains a day.
  double influenceGain(int country) const;
  /// What the caller shows when `action` needs more influence than the country holds.
  std::string influenceShort(int country, std::string_view action, double cost) const;

  // ---- targets of approval and stability
  /// Points of approval by cause, in display order.
  OrderedMap<std::string, double> approvalBreakdown(const CountryState& country) const;
  /// Both targets of every living country, from today's figures.
  void _computeTargets();
  void _updateUnrest();

 private:
  template <class Add>
  void _eachApprovalCause(const CountryState& country, Add&& add) const;
  void _drift(CountryState& country);
  void _updateFactions(CountryState& country);
  /// True when the vote ended the single player's campaign.
  bool _election(CountryState& country);
  void _coup(CountryState& country);

  Sim& sim_;
  // The modifiers the daily steps read, in this order.
  enum PoliticsMod : std::size_t { kApproval, kStability, kLegitimacy, kCorruption, kInfluenceGain };
  ModifierRows mods_{"approval", "stability", "legitimacy", "corruption", "influenceGain"};
};

}  // namespace dravik
