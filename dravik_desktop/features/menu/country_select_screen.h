#pragma once
// The last step before a new single-player game, modern or of 1200: the map of
// the chosen set, where a tap or the search sheet selects a country, its
// dossier, and the start that builds the world and opens the game above the
// main menu.

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/services/game_assets.h"
#include "model/enums.h"

class QVBoxLayout;

namespace dravik {

class MapCamera;
class MapGeometry;
class ProfileService;
class WorldMapView;

class CountrySelectScreen : public QWidget {
  Q_OBJECT

 public:
  /// What the start takes from outside: the wall clock (milliseconds since 1970) and the saves folder.
  struct Services {
    std::function<std::int64_t()> now;
    QString savesFolder;
    static Services standard();
  };

  CountrySelectScreen(GameAssetsPtr assets, ProfileService& profile, std::string scenario,
                      Difficulty difficulty, Services services = Services::standard(),
                      QWidget* parent = nullptr);
  ~CountrySelectScreen() override;

  std::optional<int> selected() const { return selected_; }
  const std::string& scenario() const { return scenario_; }
  Difficulty difficulty() const { return difficulty_; }
  int version() const { return version_; }
  MapCamera& camera() { return *camera_; }
  /// The seed of the last start; none before one.
  std::optional<std::int64_t> lastSeed() const { return lastSeed_; }
  /// Atlas indexes by GDP, highest first.
  const std::vector<int>& byGdp();

  /// What a map tap on `province` does: selects its country, if the atlas has it.
  void tapProvince(int province);
  void select(int country);
  void openSearch();
  /// The search's pick: the camera over the capital, then the selection.
  void pickFromSearch(int country);
  void startGame();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int countryOfProvince_(int province) const;
  void rebuild_();
  /// The map over the page, the bar at the top and the hint or dossier at the bottom.
  void place_();

  GameAssetsPtr assets_;
  ProfileService& profile_;
  std::string scenario_;
  Difficulty difficulty_;
  Services services_;
  std::unique_ptr<MapCamera> camera_;
  std::shared_ptr<const MapGeometry> geometry_;
  std::optional<int> selected_;
  int version_ = 0;
  std::vector<int> byGdp_;
  std::optional<std::int64_t> lastSeed_;

  WorldMapView* map_ = nullptr;
  QWidget* column_ = nullptr;
  QWidget* bottom_ = nullptr;
};

/// Opens the selection above the caller's page.
void pushCountrySelect(QWidget* caller, GameAssetsPtr assets, ProfileService& profile, std::string scenario,
                       Difficulty difficulty);

}  // namespace dravik
