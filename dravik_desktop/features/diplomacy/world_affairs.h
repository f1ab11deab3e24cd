#pragma once
// The world institutions of an online round: the world press, where each
// player's country publishes one statement per real day; the world court,
// where a wronged player sues with the grievance the engine recorded and the
// other players vote; and the bonds market, where players lend to each other.
// The sheets follow the game live and act only through "pressPost",
// "courtFile", "courtVote", "bondIssue", "bondBuy" and "bondCancel".

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "features/diplomacy/world_affairs_bonds.h"
#include "features/diplomacy/world_affairs_court.h"
#include "ui/navigator.h"

class QLabel;
class QPlainTextEdit;

namespace dravik {

class GameController;

inline constexpr int kPressLimit = 500;

// ---- What the three sheets share ---------------------------------------------------------------------

/// A grey explanatory paragraph with a gap below it.
QWidget* affairsNote(const QString& text, QWidget* parent = nullptr);
/// The lines in a column on the era's card colour, framed in `border` when it is valid, with a gap below.
QWidget* affairsCard(const std::vector<QWidget*>& lines, QColor border = {}, QWidget* parent = nullptr);
/// The name of a country of the world; "أرض محايدة" for none.
QString worldAffairsName(const GameController& controller, std::int64_t country);
/// A bold line: `before`, the country's flag and name at size 13, then `after`; named `objectName`.
QWidget* worldAffairsFlaggedLine(const QString& before, const QString& flag, const QString& name,
                                 const QString& after, const QString& objectName, QWidget* parent = nullptr);
/// The three-letter id of a country; empty for none.
QString worldAffairsFlag(const GameController& controller, std::int64_t country);

// ---- The world press ----------------------------------------------------------------------------

struct PressPostView {
  std::int64_t id = 0;
  std::int64_t country = -1;
  QString flag;
  QString name;
  QString text;
  QString age;  // "قبل …"
};

struct PressView {
  int hours = 0;  // before the player may publish again
  QString hint;   // the field's placeholder
  QString buttonLabel;
  bool canPost = false;
  std::vector<PressPostView> posts;  // newest first
};
PressView pressView(const GameController& controller);

class WorldAffairsPress : public QWidget {
  Q_OBJECT

 public:
  explicit WorldAffairsPress(GameController& controller, QWidget* parent = nullptr);

  void rebuild();
  const PressView& view() const { return view_; }
  /// Sends the statement as typed; a success clears the field.
  void publishStatement();

 private:
  QWidget* dynamic_();

  QPointer<GameController> controller_;
  PressView view_;
  QPlainTextEdit* field_ = nullptr;
  QLabel* counter_ = nullptr;
  QWidget* holder_ = nullptr;   // the button and the statements, rebuilt
  QWidget* current_ = nullptr;  // the holder's present content
};

/// Opens the press at 0.92 of the window; `done` when it closes.
void showPressSheet(QWidget* context, GameController& controller, std::function<void()> done = {});

void registerWorldAffairs(Navigator& navigator);

}  // namespace dravik
