#pragma once
// Season records of online players: protection, boosts and rebuilding.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/texts.h"

namespace dravik {

class Sim;
struct CountryState;
struct SeasonRecord;
enum class BuildingCategory : std::uint8_t;
enum class BuildingType : std::uint8_t;

/// One line of a round score, shown with its Arabic label and detail.
struct SeasonLine {
  std::string label;
  double points = 0;
  std::string detail;

  bool operator==(const SeasonLine&) const = default;
};

class SeasonSystem {
 public:
  explicit SeasonSystem(Sim& sim);

  /// The country's season record, or null when it is not enrolled.
  const SeasonRecord* of(int country) const;
  /// True when the round runs on real time (its minutes per game day are set).
  bool realTime() const;
  /// Game days of a span of real hours.
  int _realDays(double hours) const;
  int realDaysFor(double hours) const { return _realDays(hours); }

  // ---- joining a round ----
  /// Enrols a human country with the levelled start; nothing when it already has a record.
  /// protectDays: the start protection wanted for this player in game days, none for the round's own.
  void join(int country, bool eligible = true, std::optional<std::int64_t> protectDays = std::nullopt);
  /// The same population, economy, research, buildings and forces for every player's country.
  void balanceStart(int country);
  /// Pays the welcome gift now and drops a waiting one.
  void welcome(int country);
  /// The statistics key of a welcome gift waiting for the country to join.
  static std::string welcomeKey(int country);
  /// The countries with a waiting welcome gift, in the statistics' order.
  std::vector<int> welcoming() const;
  /// Capacity figures of a fresh start: the season minimum in every capped category.
  void _standardRoom(int country);
  /// Thirty days of civil use and of the buildings' needs, and 400 munitions.
  void _standardStock(int country);

  // ---- preparing a new round ----
  /// The countries offered to players, in index order.
  std::vector<int> seasonPool() const;
  /// Every computer country with land gets the standard force and loses its nuclear programme.
  void levelComputerArmies();
  /// Replace the country's forces by the era's standard force and its military buildings.
  void _standardForces(int country);
  void _medievalForces(int country);
  /// Ends the previous round's wars, pacts, bases, loans and occupations.
  void cleanSlate();

  // ---- levelled buildings ----
  /// The provinces the country owns, capital first, then the most populous.
  std::vector<int> _ranked(int country) const;
  /// Puts up to n levels of the type into the provinces in order; the levels placed.
  int _put(const std::vector<int>& provinces, BuildingType type, int n);
  /// As _put, then the rest onto the first building of the type, past its maximum.
  void _fill(const std::vector<int>& provinces, BuildingType type, int n);
  /// Farmland rating of the province's terrain, better with a river.
  double farmOut(int province) const;
  /// Replace the country's buildings by the era's plan.
  void _standardFacilities(int country);
  void _medievalFacilities(int country);
  /// The levels of every building in the provinces the country owns.
  int facilityLevels(int country) const;

  /// Buys a shield of 6 real hours for 1e6; the refusal text, or none when bought.
  std::optional<std::string> buyProtection(int country);
  /// Shields bought by the country this round.
  int boughtCount(int country) const;
  /// Last game day of the country's shield, -1 for none.
  std::int64_t shieldUntil(int country) const;
  /// Build and research speed factor of an online player.
  double catchUp(int country) const;
  /// Good days and capital-lost days of the living players, and their capacity kept at the season minimum.
  void daily();
  /// Buildings of rebuilding countries mend, away from fresh fighting.
  void dailyRebuild();
  /// The base of a capped category's season minimum of capacity (the larger of base + 3 and 5).
  static int seasonBaseCapacity(BuildingCategory category);
  int incomeTier(int country) const;
  std::optional<int> lastProtected() const;
  /// The country's round points: the sum of its score lines, 0 without a season record.
  double points(int country) const;
  /// The lines of a player's round score, in their fixed order; empty without a season record.
  std::vector<SeasonLine> breakdown(int country) const;
  /// Other countries' atlas capitals the country controls now.
  int capitalsHeld(int country) const;
  /// Research levels summed over every branch.
  static std::int64_t _tech(const CountryState& country);
  /// Game days of start protection the country has left; 0 without a season record.
  std::int64_t protectionLeft(int country) const;
  bool protectedNow(int country) const { return protectionLeft(country) > 0; }
  /// Real hours of start protection left at the round's pace; 0 without real time.
  double protectionHoursLeft(int country) const;
  /// The start protection left in Arabic: real hours and minutes, or game days without real time;
  /// `after` when the text follows a preposition ("قبل ساعتين").
  std::string protectionText(int country, CountCase where = CountCase::alone) const;
  /// True while the country's post-war rebuild window lasts.
  bool rebuilding(int country) const;
  /// Opens the country's rebuild window of 72 real hours after a peace.
  void startRebuild(int country);
  static std::string rebuildKey(int country);
  /// Counts a passed resolution in the country's round record, when it has one.
  void resolutionPassed(int country);
  /// Counts a signed treaty in the country's round record, when it has one.
  void treatySigned(int country);
  /// Counts a successful military operation in the country's round record, when it has one.
  void operationWon(int country);
  /// The player gives up its start protection for good; the refusal text, or none when done.
  std::optional<std::string> waiveProtection(int country);
  /// The owner's switch of start protection for every country; when on, everyone is also
  /// protected for that many game days from today (none below 1).
  void setProtection(std::int64_t days, bool on);

 private:
  Sim& sim_;
};

}  // namespace dravik
