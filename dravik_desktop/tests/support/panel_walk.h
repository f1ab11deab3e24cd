#pragma once
// Opens every panel of the Navigator on a running game, presses each of its
// tabs, and records what a player would see: each text and icon glyph painted,
// and each control's text as drawn. Checks of the walk (the words of an era,
// the Arabic a reader expects) are lists of rules run over the same record.

#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace dravik {
class GameController;
class KelvoraApp;
class Navigator;
}  // namespace dravik

namespace dravik::test {

/// One control's text on screen: the panel that opened it, the control's name and the text as drawn.
struct ShownText {
  std::string panel;
  QString control;
  QString text;
  QString seen;           // what it paints, each line's runs from left to right as they stand on screen
  bool lineText = false;  // a one-line kit text, which cuts what does not fit
  bool narrowerThanText = false;  // a one-line text whose width is below what its text needs
  std::size_t look = 0;           // 0: as the panel opened; n: after its n-th tab was pressed
};

/// What one panel painted, each text and each icon code point once, in the order first drawn, and
/// the texts of its controls, each control and text once.
struct PanelSight {
  std::string panel;
  std::vector<QString> texts;
  std::vector<char16_t> icons;
  std::vector<ShownText> shown;
};

/// A screen that no entry opens with its defaults: its name and how to open it.
struct WalkStop {
  std::string panel;
  std::function<void(QWidget* page)> open;
};

/// The text a control draws, as the reader sees it; empty for a control without text of its own.
QString drawnText(const QWidget& w);

/// The text `w` paints itself (its children left out) as it stands on screen: line by line from the top,
/// each line's runs from left to right, a right-to-left run's letters turned round to the order they are
/// seen in. What the eye reads, not what the widget was given.
QString seenText(QWidget* w);

/// The texts and icon glyphs painted by `root` and its children, scrolled content included, and the
/// texts of the visible controls below it.
PanelSight sightOf(const std::string& panel, QWidget* root);

/// Every entry of `navigator` opened with its defaults over `page`, then every stop, each seen with all its
/// tabs; each is closed before the next opens.
std::vector<PanelSight> walkPanels(KelvoraApp& app, QWidget* page, GameController& controller,
                                   Navigator& navigator, const std::vector<WalkStop>& stops = {});

/// Only the stops, each seen with all its tabs and closed before the next opens.
std::vector<PanelSight> walkStops(KelvoraApp& app, QWidget* page, const std::vector<WalkStop>& stops);

/// One hit of a rule: the panel, the rule's name, the text (or icon name) it refused, and for a
/// control's text the control's name.
struct WalkFinding {
  std::string panel;
  std::string rule;
  QString seen;
  QString control;
};

/// What a rule says about one control's text: nothing, or one line per fault.
using TextRule = std::function<std::vector<QString>(const ShownText&)>;

/// A rule over the walk: the painted texts and icons it refuses and the faults it finds in the
/// controls' texts (none: it looks at no painted text, no icon, or no control).
struct WalkRule {
  std::string name;
  std::function<bool(const QString& text)> refusesText;
  std::function<bool(char16_t icon)> refusesIcon;
  std::function<QString(char16_t icon)> iconName;  // how a refused icon is reported; none: its code point
  TextRule faultsIn;
};

/// What `rules` refuse in `walk`, panel by panel.
std::vector<WalkFinding> check(const std::vector<PanelSight>& walk, const std::vector<WalkRule>& rules);

/// The findings one to a line, for a failure message.
std::string describe(const std::vector<WalkFinding>& findings);

}  // namespace dravik::test
