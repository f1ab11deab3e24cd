#pragma once

namespace dravik {

/// The process-wide settings of the client, made once after the QApplication exists:
/// right-to-left layout, the English (US) locale, the bundled fonts, the style and drag scrolling.
void setupApplication();

}  // namespace dravik
