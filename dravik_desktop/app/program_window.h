#pragma once
// The program's one window as the entry point shows it: the desktop frame
// around the root view, whose first page is the main menu. The real-window
// smoke test and the idle-cost tool open this very window.

#include <memory>

namespace dravik {

class DesktopFrame;
class KelvoraApp;

/// The frame, not yet shown; the root view inside it is `rootOf(frame)`.
std::unique_ptr<DesktopFrame> makeProgramWindow();
KelvoraApp& rootOf(DesktopFrame& frame);

}  // namespace dravik
