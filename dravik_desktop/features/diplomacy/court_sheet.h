#pragma once
// The royal court of the 1200 campaign: the player's house with ruler, heir,
// regency and throne crisis; its marriages and the choice of a new house; fealty
// and tribute with the actions to ask for fealty, release a vassal or revolt;
// the sieges that concern the player; the rulers of the leading houses. The
// sheet follows the game live and acts through "marry", "treaty" and
// "cancelTreaty".

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ui/navigator.h"

#include "engine/commands/game_command.h"

namespace dravik {

class GameController;
class LivePage;

inline constexpr std::size_t kBridesShown = 40;
inline constexpr std::size_t kFealtyCandidatesShown = 6;
inline constexpr std::size_t kRulersListed = 25;
inline constexpr double kFealtyRatio = 2;

inline constexpr const char* kNoBrideText = "لا بيت يقبل الآن: حسّن علاقاتك أولاً.";
inline constexpr const char* kNoFealtyText = "لا تابعين لك ولا جار ضعيف يكفي لطلب طاعته الآن.";

struct CrownView {
  QString head;  // "العرش شاغر" during a throne crisis, else title and ruler
  bool vacant = false;
  QString house;  // dynasty · country
  std::optional<QString> age;
  std::optional<QString> regency;
  std::optional<QString> crisis;
  std::optional<QString> heir;
  std::optional<QString> noHeir;
};

/// What the end of a country row does.
enum class CourtAction { none, revolt, release, fealty };

struct CourtRowView {
  int country = -1;
  QString flag;
  QString name;
  QString line;
  unsigned int color = 0;  // of the icon, and of the line unless it is the neutral grey
  const char* icon = "";
  CourtAction action = CourtAction::none;
  QString button;  // the action's label
  std::optional<GameCommand> command;
  std::int64_t treaty = -1;  // the vassal treaty the action concerns
};

struct SiegeView {
  int province = -1;
  bool ours = false;  // the player besieges
  QString title;
  QString line;
};

struct CourtView {
  std::optional<CrownView> crown;
  std::optional<QString> noMarriage;
  std::vector<CourtRowView> marriages;
  std::optional<CourtRowView> overlord;
  std::vector<CourtRowView> vassals;
  std::vector<CourtRowView> candidates;
  std::optional<QString> noFealty;
  std::vector<SiegeView> sieges;
  std::vector<CourtRowView> rulers;
};

CourtView courtView(const GameController& controller);

/// Whether a neighbour is weak enough to be asked for fealty: (own + 1) / (theirs + 1) of 2 or more.
bool fealtyOffered(double ownPower, double theirPower);

/// The houses the player's house may marry into, best relation first.
std::vector<int> marriageCandidates(const GameController& controller);

struct BrideRowView {
  int country = -1;
  QString flag;
  QString name;
  QString line;  // ruler · relation
};
/// The first 40 candidates as the choice shows them.
std::vector<BrideRowView> brideRows(const GameController& controller);

/// A grey explanatory line.
class Note : public QLabel {
  Q_OBJECT

 public:
  explicit Note(const QString& text, QWidget* parent = nullptr);
};

/// The sheet's body, rebuilt on every change of the controller.
class CourtSheet : public QWidget {
  Q_OBJECT

 public:
  explicit CourtSheet(GameController& controller, QWidget* parent = nullptr);

  void tick();
  /// The choice of a house; the chosen one is asked while the sheet is still shown.
  void pickBride();
  /// Asks, then ends the vassal treaty that binds the player.
  void revoltAgainst(std::int64_t treaty, const QString& overlord);

 private:
  QWidget* _crown(const CrownView& crown, QWidget* parent);
  QWidget* _row(const CourtRowView& row, const QString& name, QWidget* parent);
  void _send(const GameCommand& command);

  QPointer<GameController> controller_;
  LivePage* scroll_ = nullptr;
};

/// Records the visit "court" and opens the sheet at 0.92 of the window; `done` when it closes.
void showCourtSheet(QWidget* context, GameController& controller, std::function<void()> done = {});

void registerCourtSheet(Navigator& navigator);

}  // namespace dravik
