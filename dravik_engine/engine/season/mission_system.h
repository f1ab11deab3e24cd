#pragma once
// Missions of online rounds: the weekly and daily tables, the mission weeks and
// days of real time counted from the season start, the seeded choice that the
// round server and every client make alike, and a country's progress. The
// round server keeps the baselines and pays the gold; the engine keeps nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dravik {

class Sim;

/// One mission row.
struct MissionDef {
  std::string id;  // the measured counter: "battles", "treaties", "growth", ...
  std::string name;
  std::string how;
  double target = 0;
  std::int64_t gold = 0;
  std::string icon;

  bool operator==(const MissionDef&) const = default;
};

class MissionSystem {
 public:
  explicit MissionSystem(Sim& sim);

  /// The 9 weekly missions and the 5 daily ones, in table order.
  static const std::vector<MissionDef>& weeklyTable();
  static const std::vector<MissionDef>& dailyTable();

  /// Game days of one real week and of one real day; 7 and 1 without real time.
  std::int64_t weekDays() const;
  std::int64_t dayDays() const;
  /// Indexes of the mission week and day, from 0 at the season start.
  std::int64_t week() const;
  std::int64_t dayIndex() const;
  /// Game days left in the mission week or day, from its length down to 1.
  std::int64_t daysLeft() const;
  std::int64_t dailyDaysLeft() const;

  /// This week's 3 missions.
  std::vector<MissionDef> current() const;
  /// Today's 2 missions.
  std::vector<MissionDef> currentDaily() const;

  /// The country's counter of the mission now; 0 for an unknown id.
  double measure(int country, std::string_view id) const;
  /// How far the country got since the baseline value of the counter; never below 0.
  double progress(int country, const MissionDef& def, double baseline) const;

 private:
  std::int64_t _sinceStart() const;

  Sim& sim_;
};

}  // namespace dravik
