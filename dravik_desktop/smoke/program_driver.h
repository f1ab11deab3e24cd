#pragma once
// Plays the program in its real window on an X server: the window the entry
// point opens, clicks sent by the X server (its test extension), waits on the event loop
// with deadlines, and grabs of the window from the screen. Shared by the
// real-window smoke test and the idle-cost tool.

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dravik {

class DesktopFrame;
class GameController;
class CountrySelectScreen;
class GameScreen;
class KelvoraApp;
class MapScreen;

class ProgramDriver {
 public:
  /// Points the profile, saves and settings at `folder` (and the platform at xcb unless one is set); call
  /// before the QApplication is made, so a run never touches the player's own.
  static void useFreshHome(const QString& folder);

  /// Opens the program's window on the display and waits until it is shown.
  ProgramDriver();
  ~ProgramDriver();

  DesktopFrame& window() const { return *window_; }
  KelvoraApp& root() const;

  /// Runs the event loop until `done` holds or `ms` pass; whether it held. The default bound is a loaded
  /// two-core machine's, many times what a step takes on a quiet one.
  static bool waitFor(const std::function<bool()>& done, int ms = 15000);
  /// Runs the event loop for `ms`.
  static void run(int ms);

  /// The visible widget of that name in the window, else nullptr.
  QWidget* find(const QString& name) const;
  /// Brings `widget` into view in the scroll areas around it.
  static void reveal(QWidget* widget);
  /// Where `local` in `widget` stands on screen once the widget has stopped moving: a sheet sliding in
  /// carries its controls along. Where it last stood when it is rebuilt meanwhile or still moves after 10 s.
  static QPoint standingAt(QWidget* widget, QPoint local);
  /// A press and release of the left button at `at` (the widget's centre by default), by the X server.
  /// False when the widget is not shown or the click could not be sent.
  bool click(QWidget* widget, std::optional<QPoint> at = std::nullopt);
  bool clickNamed(const QString& name);
  /// Moves the pointer by the X server over `at` in `widget` (its centre by default), without a click.
  bool hover(QWidget* widget, std::optional<QPoint> at = std::nullopt);
  /// A press and release of the key named as the X server names it ("Escape"), to the focused window.
  bool press(const QString& key);
  /// The widgets under the pointer, innermost first, by class and name: what a click there reaches.
  QString underPointer() const;
  /// Moves the pointer by the X server to a corner of the window where nothing reacts to it.
  void park();
  /// The window as the X server shows it.
  QImage grab() const;
  /// The share of pixels that differ between two grabs of the same size.
  static double changedShare(const QImage& a, const QImage& b);
  /// While on, a click waits (2 s at most) for the first grab of the window that differs from the one
  /// taken just before it, and keeps the time from the program's receipt of the release to that grab.
  void timeClicks(bool on) { timing_ = on; }
  /// The last timed click's answer in ms; none when the window did not change.
  std::optional<int> lastAnswerMs() const { return answerMs_; }
  /// Keeps the last timed click's answer under `what`, for answers().
  void noteAnswer(const QString& what);
  /// The answers kept, in order: what was clicked and its ms.
  const std::vector<std::pair<QString, int>>& answers() const { return answers_; }
  /// Each answer in order, those slower than `slowMs` marked, then their count, median and maximum, as
  /// lines to print.
  QString answersReport(int slowMs) const;
  /// Why the last step failed, for the report.
  const QString& failure() const { return failure_; }
  /// The clicks whose control a layout or a scroll moved from under the resting pointer, one line
  /// each (the control, what moved and by how much), since the last takeJumps().
  std::vector<QString> takeJumps() { return std::exchange(jumps_, {}); }

  // The steps of a player.
  /// Main menu → offline → new campaign → `countryId` on the selection map → start; false with failure().
  bool startCampaign(const std::string& countryId);
  /// Main menu → offline → the 1200 campaign → pick → `countryId` on its selection map → start.
  bool startMedievalCampaign(const std::string& countryId);
  /// Main menu → offline → the selection map of a new campaign of 2026 or of 1200; none with failure().
  CountrySelectScreen* openSelection(bool medieval);
  /// A tap on `countryId` where a player finds it on the selection map (its label point, else its
  /// capital), until its dossier shows; the answer is kept under "selection map: " and its id.
  /// `heard`, when given, runs right after the click, while the map still waits to tell a tap from a
  /// double tap.
  bool tapOnSelection(CountrySelectScreen& select, const std::string& countryId,
                      const std::function<void()>& heard = {});
  GameScreen* gameScreen() const;
  GameController* controller() const;
  MapScreen* mapScreen() const;
  /// Pauses by the top bar's pause button.
  bool pause();
  /// Opens the map from the dock and waits for its fade to end.
  bool openMapFromDock();

 private:
  struct Placed {
    QPointer<QWidget> widget;
    QPoint pos;  // in its parent
    int scroll;  // a scroll area's vertical scroll
    QPoint onScreen;
    QString name;
    bool holder;  // a sheet, a dialog or a page: while it is gone nothing of it moved
  };
  using PlacedChain = std::vector<Placed>;
  /// `target` and each of its parents up to the window, where they stand.
  PlacedChain placedChain_(QWidget* target) const;
  /// Notes a jump when a layout or a scroll moved one of `before` while the control stays shown.
  void checkStillThere_(const PlacedChain& before, const QString& meant);

  bool fail_(const QString& why);
  /// The selection map's `countryId` tapped, then its start; the walkthrough skipped.
  bool startFromSelection_(CountrySelectScreen& select, const std::string& countryId);
  void timeAnswer_(const QImage& before);

  std::unique_ptr<DesktopFrame> window_;
  std::unique_ptr<QObject> releases_;
  bool timing_ = false;
  std::optional<int> answerMs_;
  std::vector<std::pair<QString, int>> answers_;
  QString failure_;
  std::vector<QString> jumps_;
};

}  // namespace dravik
