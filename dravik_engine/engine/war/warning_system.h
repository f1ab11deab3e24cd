#pragma once
// Warnings of coming strikes, marches and landings against human countries,
// each given once per attacker and target. The given keys are a working memory
// of this Sim, not saved: after a load a threat still under way is announced again.

#include <cstdint>
#include <map>
#include <string>

namespace dravik {

class Sim;
struct Army;

class WarningSystem {
 public:
  explicit WarningSystem(Sim& sim);

  void daily();

  /// True, remembering the key with today's day, when the key has not been given.
  bool _fresh(const std::string& key);
  void _march(const Army& army);
  void _sea(const Army& army);

 private:
  /// The human country at war with the attacker that controls the province, or -1.
  int _threatened(int province, int attacker) const;

  Sim& sim_;
  std::map<std::string, std::int64_t> given_;  // alert key -> day given
};

}  // namespace dravik
