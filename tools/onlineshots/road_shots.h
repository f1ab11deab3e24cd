#pragma once
// The online road's pages for onlineshots.

#include <functional>

namespace dravik {
class KelvoraApp;
namespace shots {

/// Shoots the road's pages in the window through `shoot` (a file name); the number of failures.
int shootRoad(KelvoraApp& window, const std::function<void(const char*)>& shoot);

}  // namespace shots
}  // namespace dravik
