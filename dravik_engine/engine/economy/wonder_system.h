#pragma once
// The race for the world wonders.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/sim_notice.h"
#include "model/wonder_state.h"
#include "rules/modifier_map.h"

namespace dravik {

class Sim;

class WonderSystem {
 public:
  explicit WonderSystem(Sim& sim);

  WonderState& w();
  const WonderState& w() const;
  WonderProject* projectOf(int country);
  const WonderProject* projectOf(int country) const;
  std::optional<int> ownerOf(WonderType wonder) const;
  /// In the order the country won them.
  std::vector<WonderType> ownedBy(int country) const;
  /// The wonder's running projects, the most advanced first (ties keep list order).
  std::vector<WonderProject> racers(WonderType wonder) const;
  /// Game days of work a project started now needs.
  int daysFor(WonderType wonder) const;
  /// Days of work done per day: none while the treasury is below 0.
  double speed(int country) const;
  /// Game days still needed at the country's speed; infinite while it stands still.
  double daysLeft(const WonderProject& project) const;
  std::optional<std::string> blocker(int country, WonderType wonder) const;

  void daily();
  /// The summed modifiers of the wonders the country owns.
  ModifierMap modifiersOf(int country) const;
  double wonderPoints(int country) const;

  // ---- reached by the player's commands ----
  std::optional<std::string> start(int country, WonderType wonder);
  std::optional<std::string> cancel(int country);
  /// The wonder's Arabic name.
  static std::string wonderName(WonderType wonder);

  double _refund(const WonderProject& project);
  void _complete(const WonderProject& project);
  void _notifyAll(const std::string& text, const std::set<int>& except,
                  NoticeKind kind = NoticeKind::construction);
  void _aiStart();

 private:
  Sim& sim_;
};

}  // namespace dravik
