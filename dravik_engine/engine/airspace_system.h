#pragma once
// Air-hosting agreements.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace dravik {

class Sim;
struct AirWing;

class AirspaceSystem {
 public:
  explicit AirspaceSystem(Sim& sim);

  void daily();
  std::optional<std::string> end(int country, int other);
  void grant(int host, int guest);
  std::pair<std::optional<std::string>, std::string> request(int country, int host);
  /// Moves wings out of airfields their owners no longer hold.
  void evacuateLost();
  /// Takes the losses over foreign airspace on the way to the target out of the wing; the aircraft lost.
  std::int64_t transit(AirWing& wing, int targetProvince);

 private:
  Sim& sim_;
};

}  // namespace dravik
