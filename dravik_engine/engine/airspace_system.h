#pragma once
// Air-hosting agreements.

#include <optional>
#include <string>
#include <utility>

namespace dravik {

class Sim;

class AirspaceSystem {
 public:
  explicit AirspaceSystem(Sim& sim);

  void daily();
  std::optional<std::string> end(int country, int other);
  void grant(int host, int guest);
  std::pair<std::optional<std::string>, std::string> request(int country, int host);

 private:
  Sim& sim_;
};

}  // namespace dravik
