#pragma once

#include <QString>

namespace dravik {

/// Registers the bundled fonts of `folder` (assets/fonts) and maps the themes' family
/// names onto them; returns false when any file is missing or unreadable.
bool registerAppFonts(const QString& folder);

}  // namespace dravik
