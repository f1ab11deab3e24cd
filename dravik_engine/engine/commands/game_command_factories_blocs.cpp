// Commands of the blocs. A bloc is named by its id text.

#include <algorithm>

#include "engine/commands/game_command.h"
#include "model/json_util.h"

namespace dravik {

GameCommand GameCommand::createBloc(std::string_view name, std::string_view kind, std::int64_t colour) {
  // The key is spelled "color", unlike the parameter. The texts are copied into the command's
  // JSON, so the views need not outlive the call.
  return {"createBloc", {{"name", name}, {"kind", kind}, {"color", colour}}};
}

GameCommand GameCommand::blocDecide(std::string_view bloc, int country, bool accept) {
  // Accepting and refusing share one type; "ok" carries the answer.
  return {"blocDecide", {{"bloc", bloc}, {"c", country}, {"ok", accept}}};
}

GameCommand GameCommand::blocKick(std::string_view bloc, int country) {
  return {"blocKick", {{"bloc", bloc}, {"c", country}}};
}

GameCommand GameCommand::blocRole(std::string_view bloc, std::optional<std::int64_t> role,
                                  std::string_view name, const std::vector<BlocPower>& powers) {
  // Repeats are dropped by a linear search that keeps first appearances in order, so powers A, B,
  // A become A, B. Two commands with the same powers in a different order still compare as
  // unequal, because the names go into an array.
  std::vector<BlocPower> chosen;
  for (BlocPower p : powers) {
    if (std::find(chosen.begin(), chosen.end(), p) == chosen.end()) chosen.push_back(p);
  }
  json::array names;
  for (BlocPower p : chosen) names.emplace_back(toName(p));
  // A null "r" asks for a new role, a number edits that one. An empty power list is still written,
  // as an empty array. The names are not used again, so they are moved in.
  return {"blocRole", {{"bloc", bloc}, {"r", orNull(role)}, {"n", name}, {"p", std::move(names)}}};
}

GameCommand GameCommand::blocDeleteRole(std::string_view bloc, std::int64_t role) {
  // The role is required here, unlike in blocRole and blocAssign, where its absence has a meaning.
  return {"blocRoleDel", {{"bloc", bloc}, {"r", role}}};
}

GameCommand GameCommand::blocAssign(std::string_view bloc, int country, std::optional<std::int64_t> role) {
  // The null must be written for an unset role, since it is what relieves the member.
  return {"blocAssign", {{"bloc", bloc}, {"c", country}, {"r", orNull(role)}}};
}

GameCommand GameCommand::blocLead(std::string_view bloc, int country) {
  return {"blocLead", {{"bloc", bloc}, {"c", country}}};
}

GameCommand GameCommand::blocAnnounce(std::string_view bloc, std::string_view text) {
  // The type text is "blocNote"; councilAnnounce likewise sends "councilNote", with its text under
  // the same "x".
  return {"blocNote", {{"bloc", bloc}, {"x", text}}};
}

GameCommand GameCommand::blocRename(std::string_view bloc, std::string_view name) {
  return {"blocName", {{"bloc", bloc}, {"n", name}}};
}

GameCommand GameCommand::blocWarBan(std::string_view bloc, bool on) {
  return {"blocWarBan", {{"bloc", bloc}, {"on", on}}};
}

GameCommand GameCommand::blocWarDecide(std::string_view bloc, std::int64_t request, bool approve) {
  // "id" is the war request, not the bloc, and "ok": false turns it down.
  return {"blocWarOk", {{"bloc", bloc}, {"id", request}, {"ok", approve}}};
}

// A bloc war always aims at the enemy's provinces.
GameCommand GameCommand::blocWar(std::string_view bloc, std::string_view enemyBloc) {
  // The goal goes through toName under "goal", the same form that declare uses.
  return {"blocWar", {{"bloc", bloc}, {"e", enemyBloc}, {"goal", toName(WarGoalType::annexProvinces)}}};
}

GameCommand GameCommand::blocDonate(std::string_view bloc, double amount) {
  return {"blocGive", {{"bloc", bloc}, {"a", amount}}};
}

GameCommand GameCommand::blocSupport(std::string_view bloc, int country, std::string_view note,
                                     double amount) {
  // The amount is "a" and the note "n", while the country-to-country aid command uses "v" and "r"
  // for the same two values.
  return {"blocAid", {{"bloc", bloc}, {"c", country}, {"a", amount}, {"n", note}}};
}

GameCommand GameCommand::blocPact(std::string_view bloc, std::string_view otherBloc) {
  return {"blocPact", {{"bloc", bloc}, {"o", otherBloc}}};
}

GameCommand GameCommand::blocPactEnd(std::string_view bloc, std::string_view otherBloc) {
  // Takes the same pair of blocs as blocPact, and the type text alone separates making from
  // ending.
  return {"blocPactEnd", {{"bloc", bloc}, {"o", otherBloc}}};
}

GameCommand GameCommand::blocVote(std::string_view bloc, int country) {
  return {"blocVote", {{"bloc", bloc}, {"c", country}}};
}

GameCommand GameCommand::inviteToBloc(std::string_view bloc, int country) {
  // The type text is "inviteBloc", and requestJoin below sends "joinBloc"; neither matches its
  // factory's name.
  return {"inviteBloc", {{"bloc", bloc}, {"c", country}}};
}

GameCommand GameCommand::requestJoin(std::string_view bloc) {
  // Carries the bloc alone: the command does not say which country is asking.
  return {"joinBloc", {{"bloc", bloc}}};
}

GameCommand GameCommand::leaveBloc(std::string_view bloc) {
  return {"leaveBloc", {{"bloc", bloc}}};
}

}  // namespace dravik
