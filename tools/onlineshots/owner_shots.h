#pragma once
// The administration's pages for onlineshots.

#include <functional>

namespace dravik {
class KelvoraApp;
namespace shots {

/// Shoots the administrators' forum and the owner console through `shoot` (a file name); the number of
/// failures.
int shootOwner(KelvoraApp& window, const std::function<void(const char*)>& shoot);

}  // namespace shots
}  // namespace dravik
