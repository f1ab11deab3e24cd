// Commands of diplomacy, war and the security council.

#include "engine/commands/game_command.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/war/war_system.h"
#include "model/json_util.h"

namespace dravik {

GameCommand GameCommand::intel(int country, IntelOpType op) {
  // The operation travels by name, so renaming the enum text changes what is sent.
  return {"intel", {{"c", country}, {"op", toName(op)}}};
}

GameCommand GameCommand::straitBlocFree(std::string_view strait, bool on) {
  // "s" is the strait's key, as in straitRule, and "on" switches the exemption both ways with one
  // type.
  return {"straitBloc", {{"s", strait}, {"on", on}}};
}

GameCommand GameCommand::visit(int country) {
  return {"visit", {{"c", country}}};
}

GameCommand GameCommand::aid(int country, std::string_view note, double amount) {
  // The amount goes under "v" and the note under "r".
  return {"aid", {{"c", country}, {"v", amount}, {"r", note}}};
}

GameCommand GameCommand::sanction(int country, bool on) {
  return {"sanction", {{"c", country}, {"on", on}}};
}

GameCommand GameCommand::condemn(int country) {
  return {"condemn", {{"c", country}}};
}

GameCommand GameCommand::treaty(int country, const TreatyDraft& draft) {
  // The type is turned into its name, while years and terms go in as the draft holds them, with no
  // check at this point.
  return {"treaty",
          {{"c", country}, {"type", toName(draft.type)}, {"years", draft.years}, {"terms", draft.terms}}};
}

GameCommand GameCommand::cancelTreaty(std::int64_t treatyId) {
  return {"cancelTreaty", {{"id", treatyId}}};
}

GameCommand GameCommand::marry(int country) {
  return {"marry", {{"c", country}}};
}

GameCommand GameCommand::respond(std::int64_t proposal, bool accept, std::optional<double> price,
                                 std::optional<double> unitPrice) {
  // The two prices are left out when unset, not written as null. The test is on presence, not
  // value, so a price of 0 is still sent as 0.
  GameCommand c{"respond", {{"id", proposal}, {"ok", accept}}};
  if (price) c.a["price"] = *price;
  if (unitPrice) c.a["unit"] = *unitPrice;
  return c;
}

GameCommand GameCommand::warFund(int country, const UnitMap& units, double amount) {
  // A fund of money alone still carries "u", as an empty object, and one of units alone still
  // carries "a": 0.
  return {"warFund", {{"c", country}, {"a", amount}, {"u", _units(units)}}};
}

GameCommand GameCommand::councilAnnounce(std::string_view text) {
  return {"councilNote", {{"x", text}}};
}

GameCommand GameCommand::mediate(std::int64_t war) {
  return {"mediate", {{"war", war}}};
}

GameCommand GameCommand::declare(int country, WarGoalType goal) {
  // Names the country, not a war, unlike mediate, callAllies and leaveWar, which take a war's
  // record id.
  return {"declare", {{"c", country}, {"goal", toName(goal)}}};
}

GameCommand GameCommand::callAllies(std::int64_t war) {
  return {"callAllies", {{"war", war}}};
}

GameCommand GameCommand::leaveWar(std::int64_t war) {
  return {"leaveWar", {{"war", war}}};
}

GameCommand GameCommand::offerPeace(std::int64_t war, const PeaceTerms& terms) {
  // Every term is written, including false flags, a zero reparation and an empty annex list, so
  // the reader finds the full set. Combinations are not reconciled here: a white peace with
  // provinces listed is sent as given.
  return {"peace",
          {{"war", war},
           {"white", terms.white},
           {"annex", intsToJson(terms.annex)},
           {"rep", terms.reparations},
           {"vassal", terms.vassal},
           {"demil", terms.demilitarize}}};
}

GameCommand GameCommand::operation(std::int64_t war, int province, const std::vector<std::int64_t>& armies,
                                   int days) {
  // "armies" and "war" are full words here, while launchOp, a different command, puts its armies
  // under "ar".
  return {"operation", {{"war", war}, {"p", province}, {"armies", intsToJson(armies)}, {"days", days}}};
}

GameCommand GameCommand::joinOperation(std::int64_t operationId, const std::vector<std::int64_t>& armies) {
  // The operation's id is under "op", not "id" as in opNext and opCancel.
  return {"opJoin", {{"op", operationId}, {"armies", intsToJson(armies)}}};
}

GameCommand GameCommand::councilVote(std::int64_t resolution, int vote) {
  // The vote is a number because it has three values, where courtVote sends a bool under the same
  // "v". The range is not checked here.
  return {"vote", {{"r", resolution}, {"v", vote}}};
}

GameCommand GameCommand::councilPropose(ResolutionType type, int country, const ResolutionOptions& options) {
  // Type, country and war form the fixed part; a country of -1 is sent as it stands. With war
  // unset, amount 0 and ref 12 the result is "type", "c", "war": null and "ref": 12.
  GameCommand c{"resolution", {{"type", toName(type)}, {"c", country}, {"war", orNull(options.war)}}};
  if (!options.measures.empty()) c.a["m"] = textsToJson(options.measures);
  // A zero, negative or NaN amount fails this test and leaves "a" out.
  if (options.amount > 0) c.a["a"] = options.amount;
  // Unlike the amount, ids are tested for presence, so an id of 0 would be written.
  if (options.ref) c.a["ref"] = *options.ref;
  if (options.violation) c.a["vi"] = *options.violation;
  return c;
}

GameCommand GameCommand::dismissViolation(std::int64_t violation) {
  return {"violationDismiss", {{"id", violation}}};
}

}  // namespace dravik
