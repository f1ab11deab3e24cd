#pragma once
// Press statements: the world newspaper of the human-led countries.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dravik {

class Sim;

class PressSystem {
 public:
  explicit PressSystem(Sim& sim);

  /// One statement per real day, 10 to 500 UTF-16 units after trimming, foul words masked.
  std::optional<std::string> publish(int country, std::string_view text);
  /// Real hours before the country may publish again; without real time, game days. 0 when it may now.
  int hoursLeft(int country) const;
  /// The round owner takes a statement down.
  std::optional<std::string> remove(std::int64_t id);

 private:
  Sim& sim_;
};

}  // namespace dravik
