#pragma once
// What the player has picked on the map: the layer shown, the province (with
// the country that controls it) and the army. Picking anything may pass a
// step of the beginner guide, so each change checks it before views hear.

#include <cstdint>
#include <optional>

namespace dravik {

class GameController;
struct Army;

/// The map layer shown, in the order of the layer switch.
enum class MapMode { political, diplomacy, alliances, terrain, resources, economy, unrest, military };

class MapSelection {
 public:
  explicit MapSelection(GameController& game) : game_(game) {}
  MapSelection(const MapSelection&) = delete;
  MapSelection& operator=(const MapSelection&) = delete;

  MapMode mode() const { return mode_; }
  void setMode(MapMode mode);
  std::optional<int> selectedProvince() const { return province_; }
  std::optional<int> selectedCountry() const { return country_; }
  std::optional<std::int64_t> selectedArmyId() const { return army_; }
  /// The selected army if it still exists; a view changes it only by a command.
  const Army* selectedArmy() const;
  void selectProvince(std::optional<int> province);
  void selectArmy(std::optional<std::int64_t> army);
  void flyToProvince(int province, double zoom = 4.0);

 private:
  // Drops the army that the round server's next world no longer holds.
  friend class GameController;

  GameController& game_;
  MapMode mode_ = MapMode::political;
  std::optional<int> province_;
  std::optional<int> country_;
  std::optional<std::int64_t> army_;
};

}  // namespace dravik
