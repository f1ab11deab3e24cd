#pragma once
// Provisions of armies in the field.

#include <optional>
#include <string>
#include <utility>

namespace dravik {

class Sim;
struct Army;

class SupplySystem {
 public:
  explicit SupplySystem(Sim& sim);

  void daily();
  /// Days one full load of army provisions lasts.
  int period() const;
  /// Sends a convoy that fills the army's provisions.
  std::optional<std::string> resupply(Army& army);
  /// (convoys sent, why some could not be sent).
  std::pair<int, std::optional<std::string>> resupplyAll(int country);
  /// Switches automatic supply on every army of the country; the number switched.
  int autoSupplyAll(int country, bool on);

 private:
  Sim& sim_;
};

}  // namespace dravik
