#pragma once

#include <QString>

namespace dravik {

/// The program's asset folder "assets/": $DRAVIK_ASSETS when set, else the one of the source tree it was
/// built from.
QString assetFolder();

}  // namespace dravik
