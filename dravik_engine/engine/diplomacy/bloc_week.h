#pragma once
// The blocs' weekly goals in online rounds, with the leader's weekly report.

#include <cstdint>
#include <optional>
#include <string>

namespace dravik {

class Sim;
struct Bloc;

enum class BlocGoal { strait, capital, land, economy };

class BlocWeek {
 public:
  explicit BlocWeek(Sim& sim);

  /// The goal as the members read it, in the panels and in the week's announcement.
  static const char* goalText(BlocGoal goal);

  void daily();
  std::optional<BlocGoal> goalOf(const Bloc& bloc) const;
  /// The game day the bloc's week ends, -1 before its first goal.
  std::int64_t goalEnds(const Bloc& bloc) const;
  bool reached(const Bloc& bloc) const;
  std::string progressAr(const Bloc& bloc) const;
  /// Game days of one real week.
  int _week() const;
  /// What the goal counts for the bloc's members now.
  double _measure(const Bloc& bloc, BlocGoal goal) const;

 private:
  void _setGoal(const Bloc& bloc);
  void _close(Bloc& bloc);
  void _report(const Bloc& bloc);

  Sim& sim_;
};

}  // namespace dravik
