#include "engine/build_commands.h"

#include "engine/unfinished.h"

namespace dravik {

BuildCommands::BuildCommands(Sim& sim) : sim_(sim) {}

BuildCheck BuildCommands::check([[maybe_unused]] int country, [[maybe_unused]] int province,
                                [[maybe_unused]] BuildingType type) {
  // not yet: era, control, scar, level, queue, base limit, deposit, coast, river, tech, prerequisites,
  // capacity, price
  return BuildCheck{.msg = kNotAvailableYet};
}

std::optional<std::string> BuildCommands::build([[maybe_unused]] int country, [[maybe_unused]] int province,
                                                [[maybe_unused]] BuildingType type) {
  // not yet: run the check, pay, draw steel and cement, queue the project
  return notAvailableYet();
}

std::optional<std::string> BuildCommands::upgrade([[maybe_unused]] int country, [[maybe_unused]] int province,
                                                  [[maybe_unused]] BuildingInstance& building) {
  // not yet: queue the next level at 70 % of its days
  return notAvailableYet();
}

double BuildCommands::upgradeCost([[maybe_unused]] int country,
                                  [[maybe_unused]] const BuildingInstance& building) {
  // not yet: the next level's cost plus the missing materials
  return 0;
}

void BuildCommands::demolish([[maybe_unused]] int country, [[maybe_unused]] int province,
                             [[maybe_unused]] const BuildingInstance& building) {
  // not yet: remove the building and half the GDP its level added
}

void BuildCommands::cancel([[maybe_unused]] int country,
                           [[maybe_unused]] const ConstructionProject& project) {
  // not yet: drop the project and refund half its value times the work left
}

int BuildCommands::constructionCapacity([[maybe_unused]] const CountryState& country) {
  // not yet: 2 plus one project per 250,000 million of GDP, up to 12, plus the small-country steps
  return 2;
}

int BuildCommands::busy([[maybe_unused]] const CountryState& country) const {
  // not yet: the projects that count against the national capacity
  return 0;
}

int BuildCommands::baseLimit([[maybe_unused]] int country) {
  // not yet: grows with controlled provinces and GDP, 3 to 40
  return 3;
}

int BuildCommands::basesBuilt([[maybe_unused]] int country) const {
  // not yet: military bases owned plus new ones queued
  return 0;
}

double BuildCommands::repeatFactor([[maybe_unused]] int country, [[maybe_unused]] BuildingType type) {
  // not yet: 10 % more for each working or queued building of the type, up to 3 times
  return 1;
}

std::vector<std::string> BuildCommands::missingPrereqs([[maybe_unused]] int country,
                                                       [[maybe_unused]] BuildingType type) {
  // not yet: the prerequisite groups of the type that the country has no working building of
  return {};
}

const BuildingCounts& BuildCommands::owned([[maybe_unused]] int country) {
  // not yet: count the country's working buildings per type, once per game day
  static const BuildingCounts none{};
  return none;
}

double BuildCommands::_materialCost([[maybe_unused]] const BuildingDef& def, [[maybe_unused]] int level,
                                    [[maybe_unused]] const CountryState& country) {
  // not yet: the steel and cement missing from stock at 1.2 times the world price
  return 0;
}

BuildingCounts BuildCommands::_count([[maybe_unused]] int country) const {
  // not yet: working buildings (condition above 0.2) in the provinces the country owns
  return {};
}

std::string BuildCommands::_branchName(std::string_view branch) {
  // not yet: the Arabic name of a research branch
  return std::string(branch);
}

std::string BuildCommands::_depositName(std::string_view key) {
  // not yet: the Arabic name of the good whose deposit the key names
  return std::string(key);
}

}  // namespace dravik
