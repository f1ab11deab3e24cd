#pragma once
// Starting a single-player game: building a new world behind a progress
// dialog, and opening a world as the game page above the main menu.

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/services/game_assets.h"
#include "game/services/save_service.h"
#include "model/enums.h"

namespace dravik {

class GameScreen;
class ProfileService;
class Sim;

struct CampaignStart {
  GameAssetsPtr assets;
  std::string scenario;
  std::string country;  // three-letter id
  Difficulty difficulty = Difficulty::normal;
  std::int64_t seed = 0;
  bool talents = true;
  /// Counts the campaign and holds the talents; none: nothing is counted or applied.
  ProfileService* profile = nullptr;
};

inline constexpr const char* kBuildingWorldText = "يُبنى العالم: الاقتصادات والجيوش والتحالفات…";
inline constexpr const char* kBuildFailedText = "تعذر بناء العالم";
/// The build starts this long after the progress dialog opens, so the dialog is drawn first.
inline constexpr int kBuildDelayMs = 60;

/// Builds the new world on the interface thread and hands it to `done`; none (after an error
/// toast) when the build failed. The campaign is counted for every start, talents or not.
void startCampaign(QWidget* context, CampaignStart start, std::function<void(std::unique_ptr<Sim>)> done);

/// Shows `sim` as the game page, every page above the main menu removed. When that page
/// closes the controller is disposed, the era goes back to modern and `closed` runs.
/// Returns nullptr (and calls nothing) when `context` is on no page stack.
GameScreen* openGamePage(QWidget* context, GameAssetsPtr assets, ProfileService& profile,
                         std::unique_ptr<Sim> sim, SaveService saves, std::function<void()> closed = {});

}  // namespace dravik
