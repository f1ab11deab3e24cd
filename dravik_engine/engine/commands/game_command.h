#pragma once
// One player action as it travels from a panel, or over the wire, to the
// executor: a type text and a map of short-keyed JSON arguments. Panels build
// commands through the named factories below, so every key and value kind is
// written in one place; the executor reads them back and checks them.

#include <boost/json/object.hpp>  // the arguments are held by value

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/enums.h"
#include "model/json_fwd.h"
#include "model/map_types.h"

namespace dravik {

struct PeaceTerms;
struct PendingEvent;
struct TreatyDraft;
enum class ArmyOrder : std::uint8_t;
enum class DeployMode : std::uint8_t;
enum class RaidKind : std::uint8_t;
enum class StrikeTarget : std::uint8_t;
enum class WonderType : std::uint8_t;

/// The optional parts of a council motion; only what is set is written.
struct ResolutionOptions {
  std::optional<std::int64_t> war;    // always written, null when unset
  std::vector<std::string> measures;  // written when not empty
  double amount = 0;                  // written when above 0
  std::optional<std::int64_t> ref;
  std::optional<std::int64_t> violation;
};

struct GameCommand {
  std::string t;   // the command type, case-sensitive ("build", "peace" ...)
  json::object a;  // the arguments

  /// {"t", "a"}, in that order.
  json::object toJson() const;
  /// "t" must be a text; "a" may be missing or null (no arguments), else an object.
  /// The type is not checked against the known ones: the executor refuses strangers.
  static GameCommand fromJson(const json::value& v);
  bool operator==(const GameCommand&) const = default;

  // Countries and provinces are atlas indexes; armies, fleets, wings, bases,
  // wars, treaties, proposals and the money records are record ids.

  // ---- economy, construction and government ----
  static GameCommand build(int province, BuildingType type);
  static GameCommand upgrade(int province, int building);
  static GameCommand demolish(int province, int building);
  static GameCommand cancelProject(int province, BuildingType type);
  static GameCommand setExport(int good, bool on);
  static GameCommand budget(BudgetLine line, double share);
  static GameCommand law(std::string_view lawKey, int option);
  static GameCommand reform(std::string_view government);
  static GameCommand research(TechBranch branch);
  static GameCommand cancelResearch(TechBranch branch);
  static GameCommand chooseEvent(const PendingEvent& event, int choice);
  static GameCommand buyGood(int good, double quantity);
  static GameCommand expandCapacity(BuildingCategory category);
  static GameCommand cancelExpansion(BuildingCategory category);
  static GameCommand startWonder(WonderType wonder);
  static GameCommand unionVote(Good good, double figure);
  static GameCommand crisisResponse(std::int64_t crisis, std::string_view option);
  static GameCommand delegate(std::string_view area, bool on);
  /// Claims the reward of one beginner's guide step.
  static GameCommand guide(std::string_view step);

  // ---- finance and market ----
  static GameCommand bankLoan(int months, int pledgedProvince, double amount);
  static GameCommand repayPublicDebt(double amount);
  static GameCommand bankRepay(std::int64_t loan);
  static GameCommand bankInstalment(std::int64_t loan);
  static GameCommand sellLandToBank(int province);
  static GameCommand listLand(int province, double price);
  static GameCommand cancelLand(std::int64_t sale);
  static GameCommand buyLand(std::int64_t sale);
  static GameCommand bidLand(std::int64_t sale, double bid);
  static GameCommand offer(std::string_view itemKey, double quantity, double unitPrice);
  static GameCommand buyOffer(std::int64_t offerId, double quantity);
  static GameCommand cancelOffer(std::int64_t offerId);
  static GameCommand bondIssue(int duration, double total, double rate);
  static GameCommand bondBuy(std::int64_t issue, double amount);
  static GameCommand bondCancel(std::int64_t issue);
  static GameCommand courtFile(int country, std::string_view kind);
  static GameCommand courtVote(std::int64_t courtCase, bool vote);
  static GameCommand askLoan(int country, int months, double amount, double rate);
  static GameCommand repayDebt(std::int64_t debt);
  static GameCommand forgiveDebt(std::int64_t debt);
  static GameCommand debtComplaint(std::int64_t debt, std::string_view remedy);
  static GameCommand futures(Good good, int horizon, bool sell, double quantity);
  static GameCommand cancelFutures(std::int64_t contract);

  // ---- land forces ----
  static GameCommand train(std::int64_t count);
  static GameCommand order(UnitType unit, std::int64_t count);
  static GameCommand cancelTraining(int batch);
  static GameCommand cancelOrder(UnitType unit);
  static GameCommand buyArms(int seller, UnitType unit, std::int64_t count);
  static GameCommand createArmy(int province, const UnitMap& units);
  static GameCommand reinforce(std::int64_t army, const UnitMap& units);
  static GameCommand split(std::int64_t army);
  static GameCommand merge(std::int64_t army, std::int64_t otherArmy);
  static GameCommand disband(std::int64_t army);
  static GameCommand deploy(std::int64_t army, int province, DeployMode mode);
  static GameCommand resupply(std::int64_t army);
  static GameCommand renameArmy(std::int64_t army, std::string_view name);
  static GameCommand autoSupplyAll(bool on);
  static GameCommand allyGuard(std::int64_t army, bool on);
  static GameCommand autoSupply(std::int64_t army, bool on);
  static GameCommand buyMarketArms(UnitType unit, std::int64_t count);
  static GameCommand banBase(std::int64_t base, bool on);
  static GameCommand closeBase(std::int64_t base);
  static GameCommand reinforceBase(std::int64_t base, const UnitMap& units);
  static GameCommand buildBase(int province, BaseKind kind);
  static GameCommand stop(std::int64_t army);
  static GameCommand armyOrder(std::int64_t army, ArmyOrder orderKind);
  static GameCommand gatherArmies(int province);
  static GameCommand militaryAid(int country, const UnitMap& units);
  static GameCommand allStance(ArmyStance stance);
  static GameCommand returnProvince(int province);

  // ---- air, naval, strike and operations ----
  static GameCommand askAirHost(int country);
  static GameCommand endAirHost(int country);
  static GameCommand rebaseWing(std::int64_t wing, int province);
  /// toBase is the province of the destination air base.
  static GameCommand airMove(const UnitMap& units, std::optional<std::int64_t> fromFleet,
                             std::optional<std::int64_t> fromWing, std::optional<int> toBase,
                             std::optional<std::int64_t> toFleet);
  static GameCommand launchOp(int province, Doctrine doctrine, const std::vector<std::int64_t>& armies,
                              const std::vector<std::int64_t>& fleets, const UnitMap& missiles,
                              const std::vector<std::int64_t>& wings);
  static GameCommand raid(std::int64_t army, int province, RaidKind kind);
  static GameCommand nuclearStrike(int province);
  static GameCommand opNext(std::int64_t operationId);
  static GameCommand opCancel(std::int64_t operationId);
  static GameCommand wingMission(std::int64_t wing, AirMission mission,
                                 std::optional<std::int64_t> target = std::nullopt);
  /// No country: the rule for every country.
  static GameCommand straitRule(std::string_view strait, std::optional<int> country, double fee);
  static GameCommand fleetMission(std::int64_t fleet, FleetMission mission,
                                  std::optional<int> country = std::nullopt,
                                  std::optional<std::string_view> strait = std::nullopt);
  /// place: the Arabic name of the aimed place, for the report.
  static GameCommand strike(int province, const UnitMap& weapons, StrikeTarget target,
                            std::optional<std::string_view> place,
                            std::optional<std::int64_t> fromBase = std::nullopt,
                            std::optional<std::int64_t> fromFleet = std::nullopt);
  static GameCommand defenseReinforce(std::int64_t army, const UnitMap& units);
  static GameCommand fleetSail(std::int64_t fleet, int province);
  static GameCommand fleetSplit(std::int64_t fleet, const UnitMap& units);
  static GameCommand fleetTransfer(std::int64_t fleet, std::int64_t targetFleet, const UnitMap& units);
  static GameCommand fleetMerge(std::int64_t fleet, std::int64_t targetFleet);
  static GameCommand fleetEmbark(std::int64_t fleet, const UnitMap& units);
  static GameCommand fleetLand(std::int64_t fleet);
  static GameCommand fleetAttack(std::int64_t fleet, std::int64_t enemyFleet);

  // ---- diplomacy, war and council ----
  static GameCommand intel(int country, IntelOpType op);
  static GameCommand straitBlocFree(std::string_view strait, bool on);
  static GameCommand visit(int country);
  static GameCommand aid(int country, std::string_view note, double amount);
  static GameCommand sanction(int country, bool on);
  static GameCommand condemn(int country);
  static GameCommand treaty(int country, const TreatyDraft& draft);
  static GameCommand cancelTreaty(std::int64_t treatyId);
  static GameCommand marry(int country);
  static GameCommand respond(std::int64_t proposal, bool accept, std::optional<double> price = std::nullopt,
                             std::optional<double> unitPrice = std::nullopt);
  static GameCommand warFund(int country, const UnitMap& units, double amount);
  static GameCommand councilAnnounce(std::string_view text);
  static GameCommand mediate(std::int64_t war);
  static GameCommand declare(int country, WarGoalType goal);
  static GameCommand callAllies(std::int64_t war);
  static GameCommand leaveWar(std::int64_t war);
  static GameCommand offerPeace(std::int64_t war, const PeaceTerms& terms);
  static GameCommand operation(std::int64_t war, int province, const std::vector<std::int64_t>& armies,
                               int days);
  static GameCommand joinOperation(std::int64_t operationId, const std::vector<std::int64_t>& armies);
  /// vote: -1 against, 0 abstain, 1 for.
  static GameCommand councilVote(std::int64_t resolution, int vote);
  /// country -1: no target country.
  static GameCommand councilPropose(ResolutionType type, int country, const ResolutionOptions& options = {});
  static GameCommand dismissViolation(std::int64_t violation);

  // ---- blocs ----
  static GameCommand createBloc(std::string_view name, std::string_view kind, std::int64_t colour);
  static GameCommand blocDecide(std::string_view bloc, int country, bool accept);
  static GameCommand blocKick(std::string_view bloc, int country);
  /// No role: a new one. The powers are a set: a repeated power is written once.
  static GameCommand blocRole(std::string_view bloc, std::optional<std::int64_t> role, std::string_view name,
                              const std::vector<BlocPower>& powers);
  static GameCommand blocDeleteRole(std::string_view bloc, std::int64_t role);
  /// No role: the member is relieved of its role.
  static GameCommand blocAssign(std::string_view bloc, int country, std::optional<std::int64_t> role);
  static GameCommand blocLead(std::string_view bloc, int country);
  static GameCommand blocAnnounce(std::string_view bloc, std::string_view text);
  static GameCommand blocRename(std::string_view bloc, std::string_view name);
  static GameCommand blocWarBan(std::string_view bloc, bool on);
  static GameCommand blocWarDecide(std::string_view bloc, std::int64_t request, bool approve);
  static GameCommand blocWar(std::string_view bloc, std::string_view enemyBloc);
  static GameCommand blocDonate(std::string_view bloc, double amount);
  static GameCommand blocSupport(std::string_view bloc, int country, std::string_view note, double amount);
  static GameCommand blocPact(std::string_view bloc, std::string_view otherBloc);
  static GameCommand blocPactEnd(std::string_view bloc, std::string_view otherBloc);
  static GameCommand blocVote(std::string_view bloc, int country);
  static GameCommand inviteToBloc(std::string_view bloc, int country);
  static GameCommand requestJoin(std::string_view bloc);
  static GameCommand leaveBloc(std::string_view bloc);

  // ---- messages and press ----
  static GameCommand pressPost(std::string_view statement);
  static GameCommand bio(std::string_view description);
  static GameCommand message(int country, std::string_view text);
  static GameCommand blocMessage(std::string_view bloc, std::string_view text);
  static GameCommand toOwner(std::string_view text);
  static GameCommand worldPost(std::string_view text, std::optional<std::int64_t> replyTo = std::nullopt);
  static GameCommand councilMessage(std::string_view text);

  // ---- commands without arguments ----
  static const GameCommand endProtection;
  static const GameCommand armsProgram;
  static const GameCommand resupplyAll;
  static const GameCommand wonderCancel;
  static const GameCommand nukeRequest;
  static const GameCommand nukeProgram;
  static const GameCommand guardBorders;
  static const GameCommand defSpread;
  static const GameCommand defArm;
  static const GameCommand goalReward;
  static const GameCommand priceControls;
  static const GameCommand absorbMoney;
  static const GameCommand buyProtection;
  static const GameCommand campaign;

 private:
  /// Unit type names to counts, in the given order, keeping only counts above 0.
  static json::object _units(const UnitMap& counts);
};

}  // namespace dravik
