/*
 * Ties press statements to one simulation, held by reference, which must outlive this object.
 */
#pragma once
// Press statements.

#include <optional>
#include <string>
#include <string_view>

namespace dravik {

class Sim;

class PressSystem {
 public:
  explicit PressSystem(Sim& sim);

  std::optional<std::string> publish(int country, std::string_view text);

 private:
  Sim& sim_;
};

}  // namespace dravik
