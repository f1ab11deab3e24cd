#pragma once
// Season records of online players: protection, boosts and rebuilding.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dravik {

class Sim;
struct CountryState;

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

  /// Game days of a span of real hours.
  int _realDays(double hours) const;
  void _standardRoom(int country);
  std::optional<std::string> buyProtection(int country);
  /// Build and research speed factor of an online player.
  double catchUp(int country) const;
  void daily();
  void dailyRebuild();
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
  /// The start protection left in Arabic: real hours and minutes, or game days without real time.
  std::string protectionText(int country) const;
  /// True while the country's post-war rebuild window lasts.
  bool rebuilding(int country) const;
  /// Opens the country's rebuild window of 72 real hours after a peace.
  void startRebuild(int country);
  static std::string rebuildKey(int country);
  /// Counts a passed resolution in the country's round record, when it has one.
  void resolutionPassed(int country);
  std::optional<std::string> waiveProtection(int country);

 private:
  Sim& sim_;
};

}  // namespace dravik
