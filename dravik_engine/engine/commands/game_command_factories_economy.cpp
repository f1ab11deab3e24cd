// Commands of the economy, construction and government.

#include "engine/commands/game_command.h"
#include "model/events_state.h"
#include "model/json_util.h"
#include "model/wonder_state.h"

namespace dravik {

GameCommand GameCommand::build(int province, BuildingType type) {
  // Enums travel by name, not number, so reordering the enum leaves the wire form unchanged.
  return {"build", {{"p", province}, {"b", toName(type)}}};
}

GameCommand GameCommand::upgrade(int province, int building) {
  // "i" is a number that picks out one building, as in demolish, where build and cancelProject
  // give a building type's name under "b".
  return {"upgrade", {{"p", province}, {"i", building}}};
}

GameCommand GameCommand::demolish(int province, int building) {
  return {"demolish", {{"p", province}, {"i", building}}};
}

GameCommand GameCommand::cancelProject(int province, BuildingType type) {
  return {"cancelProject", {{"p", province}, {"b", toName(type)}}};
}

GameCommand GameCommand::setExport(int good, bool on) {
  // The good is a number here and in buyGood, but a name in unionVote and futures, so a reader of
  // "g" must know the command. "v" is a bool.
  return {"export", {{"g", good}, {"v", on}}};
}

GameCommand GameCommand::budget(BudgetLine line, double share) {
  // "v" is the share for this one line; other lines are not mentioned or rebalanced here.
  return {"budget", {{"l", toName(line)}, {"v", share}}};
}

GameCommand GameCommand::law(std::string_view lawKey, int option) {
  // "l" is a law's key, not a budget line, and the option is passed on without a range check.
  return {"law", {{"l", lawKey}, {"o", option}}};
}

GameCommand GameCommand::reform(std::string_view government) {
  return {"reform", {{"g", government}}};
}

GameCommand GameCommand::research(TechBranch branch) {
  // The branch is all that is sent, and cancelResearch names it the same way, so no separate
  // project id is needed.
  return {"research", {{"b", toName(branch)}}};
}

GameCommand GameCommand::cancelResearch(TechBranch branch) {
  return {"cancelResearch", {{"b", toName(branch)}}};
}

// The pending event is named by its catalogue id and the day it fired.
GameCommand GameCommand::chooseEvent(const PendingEvent& event, int choice) {
  // "c" is the index of the choice, not a country. The day tells apart two firings of the same
  // event.
  return {"event", {{"e", event.eventId}, {"d", event.day}, {"c", choice}}};
}

GameCommand GameCommand::buyGood(int good, double quantity) {
  return {"buyGood", {{"g", good}, {"q", quantity}}};
}

GameCommand GameCommand::expandCapacity(BuildingCategory category) {
  // "c" holds a building category's name, the same text that cancelExpansion sends.
  return {"capExpand", {{"c", toName(category)}}};
}

GameCommand GameCommand::cancelExpansion(BuildingCategory category) {
  return {"capCancel", {{"c", toName(category)}}};
}

GameCommand GameCommand::startWonder(WonderType wonder) {
  return {"wonderStart", {{"w", toName(wonder)}}};
}

GameCommand GameCommand::unionVote(Good good, double figure) {
  // "r" carries the voted figure unchanged, with no limits applied here.
  return {"unionVote", {{"g", toName(good)}, {"r", figure}}};
}

GameCommand GameCommand::crisisResponse(std::int64_t crisis, std::string_view option) {
  // "c" is the crisis's record id.
  return {"crisis", {{"c", crisis}, {"o", option}}};
}

GameCommand GameCommand::delegate(std::string_view area, bool on) {
  // One type both hands over and takes back an area, depending on "on".
  return {"delegate", {{"a", area}, {"on", on}}};
}

GameCommand GameCommand::guide(std::string_view step) {
  return {"guide", {{"s", step}}};
}

}  // namespace dravik
