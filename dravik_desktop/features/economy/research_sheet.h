#pragma once
// The research sheet: the country's daily research points and slots, one card
// per research branch of the era and the capacity expansions below them. A
// branch card shows the levels reached and starts or stops the next one; the
// sheet rebuilds itself on every change of the game while it is shown.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "ui/icons.h"
#include "ui/navigator.h"

#include "engine/commands/game_command.h"
#include "model/enums.h"

namespace dravik {

class GameController;
class LivePage;

/// Levels a branch holds; the last completes it.
inline constexpr int kResearchTopLevel = 5;

/// What one branch card shows.
struct ResearchBranchView {
  TechBranch branch = TechBranch::economy;
  QString key;   // the branch's name: "economy", "land" …
  QString name;  // Arabic, of the era
  Icon icon;
  int level = 0;  // reached, 0 … 5
  bool complete = false;
  bool running = false;
  QString next;           // "التالي: " + the level's name + " — " + its effect; empty when complete
  double cost = 0;        // research points of the next level
  double progress = 0;    // points gathered toward it
  QString line;           // the cost and time, or the progress and time while running
  QString startedText;    // the toast of a successful start
  bool canStart = false;  // "ابدأ" stands on the card: below the top level and idle
  bool canStop = false;   // "إيقاف" stands on the card: while running
  GameCommand start;
  GameCommand stop;
  std::optional<QString> rushKey;  // online, while running
};
ResearchBranchView researchBranchView(const GameController& controller, TechBranch branch);

/// The header line of the sheet and the branches it lists.
struct ResearchSheetView {
  int used = 0;       // running research and capacity expansions
  int slotCount = 0;  // research slots of the country
  QString points;
  std::vector<TechBranch> branches;  // of the era, in its order
};
ResearchSheetView researchSheetView(const GameController& controller);

/// One research branch, named "research-" + the branch's name; its buttons "research-start-" and
/// "research-stop-" + the name.
class ResearchBranchCard : public QWidget {
  Q_OBJECT

 public:
  ResearchBranchCard(GameController& controller, TechBranch branch, QWidget* parent = nullptr);
  /// From a view already read, for a panel that keeps its branches' views with its own.
  ResearchBranchCard(GameController& controller, ResearchBranchView view, QWidget* parent = nullptr);

  const ResearchBranchView& view() const { return view_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void start_();
  void stop_();

  QPointer<GameController> controller_;
  ResearchBranchView view_;
};

/// What the research sheet keeps while open: only its link to the game.
struct ResearchState {
  QMetaObject::Connection listener;
};

/// The branch cards on the sheet's first frame, more than a tall window shows (a card takes some
/// 140 px): the others and the capacity panel below them follow that frame.
inline constexpr std::size_t kResearchCardsFirst = 8;

/// The sheet's body: rebuilt from the game on every change while shown, each rebuild whole.
class ResearchSheet : public QWidget {
  Q_OBJECT

 public:
  explicit ResearchSheet(GameController& controller, QWidget* parent = nullptr);
  ~ResearchSheet() override;

  /// How many times the body was built, for the tests of what a change rebuilds.
  int builds() const { return builds_; }

 private:
  void u();
  void build_();

  QPointer<GameController> controller_;
  ResearchState state_;
  LivePage* live_ = nullptr;
  int builds_ = 0;
};

/// Records the visit "research" and opens the sheet at up to 0.92 of the window.
void showResearchSheet(QWidget* context, GameController& controller, std::function<void()> done = {});

void registerResearchSheet(Navigator& navigator);

}  // namespace dravik
