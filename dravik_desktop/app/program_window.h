#pragma once
// The program's one window as the entry point shows it: the desktop frame
// around the root view, whose first page is the main menu, with the program's
// title, icon, place and size. The real-window smoke test and the idle-cost
// tool open this very window.

#include <QPoint>
#include <QSize>

#include <memory>

class QWidget;

namespace dravik {

class DesktopFrame;
class KelvoraApp;

/// In logical pixels: Qt multiplies them by the pixel ratio of the screen the window is on, and again when it
/// moves to a screen with another ratio.
struct ProgramWindowGeometry {
  static constexpr QPoint kOrigin{60, 40};
  static constexpr QSize kSize{1280, 800};
  static constexpr QSize kMinimum{480, 640};
};

/// The title bar's text.
inline constexpr const char* kProgramTitle = "زنتار";
/// The window's icon, the globe of the icon font (made by tools/programicon).
inline constexpr const char* kProgramIcon = ":/dravik/program_icon.png";

/// The frame, not yet shown; the root view inside it is `rootOf(frame)`.
std::unique_ptr<DesktopFrame> makeProgramWindow();
KelvoraApp& rootOf(DesktopFrame& frame);
/// Shows `window` with its first frame ready: laid out and drawn once offscreen first, so the window
/// does not appear as an empty rectangle for as long as its first paint takes.
void showOnceDrawn(QWidget& window);

}  // namespace dravik
