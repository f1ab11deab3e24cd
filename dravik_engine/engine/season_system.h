#pragma once
// Season records of online players: protection, boosts and rebuilding.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dravik {

class Sim;
struct CountryState;
struct SeasonRecord;
enum class BuildingCategory : std::uint8_t;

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
  void _standardRoom(int country);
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
  /// The start protection left in Arabic: real hours and minutes, or game days without real time.
  std::string protectionText(int country) const;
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
