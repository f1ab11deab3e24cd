#pragma once
// The season, hall of fame and ruling team sheets for onlineshots.

#include <functional>
#include <memory>

namespace dravik {
class KelvoraApp;
struct GameAssets;
namespace shots {

/// Shoots the sheets on world2026 through `shoot` (a file name); the number of failures.
int shootRoundSheets(KelvoraApp& window, const std::shared_ptr<GameAssets>& assets,
                     const std::function<void(const char*)>& shoot);

}  // namespace shots
}  // namespace dravik
