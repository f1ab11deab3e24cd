#pragma once
// The wonders sheet: the race for the world wonders, what the country builds
// and owns, and one card per wonder with the countries racing for it. Starting
// and stopping the own project ask first; the race itself is the engine's.

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "ui/icons.h"
#include "ui/navigator.h"

#include "engine/commands/game_command.h"
#include "model/wonder_state.h"

namespace dravik {

class GameController;
class LivePage;

/// The share of the cost a racer gets back when it loses or stops, in percent.
inline constexpr int kWonderRefundPercent = 50;

/// One country racing for a wonder.
struct WonderRaceView {
  int country = -1;
  QString id;    // the country's three-letter id, for its flag
  QString name;  // Arabic, with " (أنت)" for ours
  bool ours = false;
  QColor color;  // light blue ours, violet another player's, grey a computer's
  double fraction = 0;
  QString tail;  // floor(percent) + "% · " + the time left
};

/// What one wonder card shows.
struct WonderCardView {
  WonderType wonder = WonderType::space;
  QString key;  // the wonder's name: "space", "canal" …
  QString name;
  QString description;
  QStringList perks;
  Icon icon;
  bool owned = false;
  bool ours = false;                 // the player's running project is this wonder
  std::optional<QString> raceCount;  // "n في السباق", only while unowned and raced for
  std::vector<WonderRaceView> racers;
  QString costLine;
  bool canStart = false;           // the start button's state; none while ours or owned
  std::optional<QString> blocker;  // under the start button
  QString ownerId;
  QString ownerName;
  std::optional<QString> completed;  // " · اكتمل " + the date, when the day is known
  QString startTitle, startText;
  QString cancelTitle, cancelText;
  GameCommand start;
  GameCommand cancel;
};
WonderCardView wonderCardView(const GameController& controller, WonderType wonder);

/// One chip of the sheet's head row.
struct WonderChipView {
  QString text;
  bool good = false;  // green, else the neutral grey
  bool operator==(const WonderChipView&) const = default;
};

struct WondersSheetView {
  QString intro;
  std::vector<WonderChipView> chips;  // none: no row
  std::vector<WonderType> wonders;    // every wonder, in type order
};
WondersSheetView wondersSheetView(const GameController& controller);

/// One racing country: its flag and name, the share done, the time left and a bar.
class RaceRow : public QWidget {
  Q_OBJECT

 public:
  RaceRow(GameController& controller, const WonderRaceView& race, QWidget* parent = nullptr);
};

/// One wonder, named "wonder-" + its name; its buttons "wonder-start-" and "wonder-stop-" + the name.
class WonderCard : public QWidget {
  Q_OBJECT

 public:
  WonderCard(GameController& controller, WonderType wonder, QWidget* parent = nullptr);

  const WonderCardView& view() const { return view_; }
  /// The text of a span of game days: "متوقف" when endless, else game days or the round's real time.
  static QString span(const GameController& controller, double days);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void _start();
  void _cancel();
  /// Asks, then sends `command` while the card's sheet is still on screen.
  void confirmThenSend_(const QString& title, const QString& text, const GameCommand& command);

  QPointer<GameController> controller_;
  WonderCardView view_;
};

/// The wonders sheet keeps nothing of its own: only its link to the game.
struct WondersState {
  QMetaObject::Connection listener;
};

/// The cards on the sheet's first frame, more than a tall window shows (a card takes some 210 px):
/// the others follow that frame.
inline constexpr std::size_t kWonderCardsFirst = 6;

/// The sheet's body: rebuilt from the game on every change while shown, each rebuild whole.
class Wonders : public QWidget {
  Q_OBJECT

 public:
  explicit Wonders(GameController& controller, QWidget* parent = nullptr);
  ~Wonders() override;

  int builds() const { return builds_; }

 private:
  void u();
  void build_();

  QPointer<GameController> controller_;
  WondersState state_;
  LivePage* live_ = nullptr;
  int builds_ = 0;
};

/// Records the visit "wonders" and opens the sheet at up to 0.92 of the window.
void showWondersSheet(QWidget* context, GameController& controller, std::function<void()> done = {});

void registerWondersSheet(Navigator& navigator);

}  // namespace dravik
