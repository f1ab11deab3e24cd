#pragma once
// The world security council sheet: the drafts waiting for votes, the
// resolutions in force and past, the president's statement, the proposal of
// new drafts and of lifts, the sanction violations board, and the members
// and elections (single player) or how the council decides (online). It only
// sends the council's commands; the council system decides everything.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "features/diplomacy/council_sheet_view.h"
#include "model/enums.h"
#include "ui/navigator.h"

class QStackedWidget;
class QVBoxLayout;

namespace dravik {

class ChoiceChip;
class GameController;
class GameState;
struct CouncilViolation;
struct GameCommand;
struct Resolution;

// ---- Counters the diplomacy sheet shows too ------------------------------------------------------

/// Council votes that wait for the player: single player, the pending drafts a member has not voted
/// on that do not target it; online, the pending lifts it may vote on and has not.
int councilVotesWaiting(const GameController& controller);
/// Open sanction violations, all of them, in an online round; 0 in single player.
int councilOpenViolations(const GameController& controller);

// ---- What the sheet lists ------------------------------------------------------------------------

struct CouncilLists {
  std::vector<const Resolution*> pending;               // filing order
  std::vector<const Resolution*> inForce;               // filing order
  std::vector<const Resolution*> past;                  // newest first, at most 8
  std::vector<const CouncilViolation*> openViolations;  // newest first, at most 30
};
CouncilLists councilLists(const GameState& state);

/// The word a past resolution's state shows as.
QString councilStatusWord(const std::string& state);

/// The types a proposal may be filed for here, in the council's order.
std::vector<ResolutionType> proposableResolutions(bool online);

/// The six sanction measures in the picker's order: key, name, what it does.
struct CouncilMeasure {
  std::string key;
  QString name;
  QString description;
};
const std::vector<CouncilMeasure>& councilMeasures();

/// The fine amounts offered, in millions.
const std::vector<double>& councilFineAmounts();
/// "10 مليار دولار" for 10,000 millions.
QString councilFineLabel(double millions);

/// The ticked measures of the measures picker, in the order they were ticked; trade at first.
struct MeasurePick {
  std::vector<std::string> ticked{"trade"};
  void toggle(const std::string& key);
  bool has(const std::string& key) const;
  bool canSubmit() const { return !ticked.empty(); }
};

/// One row of the target picker.
struct CouncilTargetRow {
  int country = -1;
  QString flag;  // the country's three-letter id
  QString name;
  bool atWar = false;  // on either side of an active war
};
/// The attackers of active wars first, then humans, each group lowest relation first; at most 80,
/// never the player.
std::vector<CouncilTargetRow> councilTargets(const GameState& state);

/// The first active war, in stored order, with the country on either side; none at peace.
std::optional<std::int64_t> councilWarWith(const GameState& state, int country);

/// The "resolution" command of a draft on `target`.
GameCommand councilProposal(const GameState& state, ResolutionType type, int target,
                            std::vector<std::string> measures = {}, double amount = 0,
                            std::optional<std::int64_t> violation = std::nullopt);
/// The "resolution" command that asks to lift the resolution in force.
GameCommand councilLiftProposal(std::int64_t resolution);

// ---- The sheet -----------------------------------------------------------------------------------

/// Small readings the sheet's files share: playing online, a country's name, a type's key for object names.
bool councilPlaysOnline(const GameController& controller);
QString councilMemberName(const GameState& state, std::int64_t country);
QString councilTypeKey(ResolutionType type);

/// The measures dialog; `done` gets the ticked keys in their order, or none when dismissed (and at
/// once when `context` has no window).
void pickCouncilMeasures(QWidget* context, const QString& targetName,
                         std::function<void(std::optional<std::vector<std::string>>)> done);

/// The body of the sheet: built when it opens, rebuilt after its own answered commands.
class CouncilSheet : public QWidget {
  Q_OBJECT

 public:
  CouncilSheet(GameController& controller, QWidget* parent = nullptr);

  int tab() const { return tab_; }
  void switchTo(int tab);
  void rebuild();

  /// The target picker for a type; a choice goes on to `submitDraft`.
  void pickTarget(ResolutionType type);
  /// Asks for what the type needs, then sends the draft while the sheet is open.
  void submitDraft(ResolutionType type, int target, std::optional<std::int64_t> violation = std::nullopt);
  /// Holds the violator to account with a draft of that type.
  void holdToAccount(const CouncilViolation& violation, ResolutionType type);

 private:
  QWidget* decisions_(const CouncilView& view);
  QWidget* violations_(const CouncilView& view);
  QWidget* third_(const CouncilView& view);
  QWidget* _pendingCard(const PendingCardView& card, QWidget* parent);
  QWidget* presidentCard_(const PresidentCardView& card, QWidget* parent);
  void _propose(const ProposalSectionView& section, QWidget* parent, QVBoxLayout* column);
  QWidget* _violationCard(const ViolationCardView& card, QWidget* parent);
  QWidget* _members(const CouncilMembersView& members, QWidget* parent);
  /// Sends the command, then rebuilds whatever the answer when `rebuild` is set.
  void send_(const GameCommand& command, bool rebuild, std::optional<QString> success = std::nullopt);

  QPointer<GameController> controller_;
  int tab_ = 0;
  std::vector<ChoiceChip*> tabs_;
  QStackedWidget* stack_ = nullptr;
  QString statement_;  // the president's statement being typed
};

/// Records the visit "council" and opens the sheet at 0.9 of the window; `done` when it closes.
void showCouncilSheet(QWidget* context, GameController& controller, std::function<void()> done = {});

void registerCouncilSheet(Navigator& navigator);

}  // namespace dravik
