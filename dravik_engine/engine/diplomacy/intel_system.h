#pragma once
// Knowledge between countries and intelligence operations.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/enums.h"

namespace dravik {

class Sim;
struct IntelOp;
struct Bloc;

class IntelSystem {
 public:
  explicit IntelSystem(Sim& sim);

  /// Counts running operations down, resolves the finished ones, and every 30 days lets knowledge drift.
  void daily();
  std::optional<std::string> launch(int country, int target, IntelOpType type);
  /// The type exists in this era and, online, is not reconnaissance.
  bool available(IntelOpType type) const;
  /// 0.05..0.95; 0 for a type this era does not know.
  double successChance(int country, int target, IntelOpType type) const;

  double intelPower(int country) const;
  /// The country's counter-intelligence strength: its security budget, buildings and modifier.
  double counterPower(int country) const;
  double cyberPower(int country) const;

  // ---- knowledge and secrecy
  /// Moves each country's knowledge of those it watches toward the baseline.
  void _driftKnowledge();
  /// Where i's knowledge of a settles, 5..95.
  double baseline(int i, int a) const;
  /// The figure as the viewer knows it: exact, a range, or unknown.
  std::string fuzzy(int viewer, int viewed, const std::function<std::string(double)>& format,
                    double value) const;
  bool statsSecret(int viewer, int viewed) const;
  bool forcesSecret(int viewer, int viewed) const;

 private:
  /// What the baseline takes of the watcher alone, worked out once per watcher.
  struct Watcher {
    std::vector<const Bloc*> blocs;
    double satellites = 0;
    double intel = 0;
  };
  Watcher _watcher(int i) const;
  double _baseline(int i, int a, const Watcher& watcher, double counter) const;
  void _resolve(const IntelOp& op);
  /// Applies a successful operation and answers its result text.
  std::string _effect(const IntelOp& op);
  std::string _stealTech(int owner, int target);
  std::string _sabotage(int target);

  Sim& sim_;
};

}  // namespace dravik
