#pragma once
// The bloc manager: one player bloc at a glance with its weekly goal; its
// members, applications and roles; its treasury and the support paid from it;
// its war ban, war asks and wars on other blocs, its pacts, and the vote for a
// new leader. Rebuilt at every change of the game, the bloc looked up by id
// each time; every action is a command through runAct.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/enums.h"
#include "ui/dialog_service.h"
#include "ui/navigator.h"

#include "engine/commands/game_command.h"

class QPlainTextEdit;
class QScrollArea;

namespace dravik {

class GameController;
class GameState;
struct Bloc;
struct BlocRole;

// ---- Who may do what -------------------------------------------------------------------------

/// Membership and each power of `Bloc::can` for one country.
struct BlocAccess {
  bool member = false;
  bool leader = false;
  bool accept = false;
  bool invite = false;
  bool kick = false;
  bool roles = false;
  bool announce = false;
  bool war = false;
  bool economy = false;
  friend bool operator==(const BlocAccess&, const BlocAccess&) = default;
};
BlocAccess blocAccess(const Bloc& bloc, int country);

/// A power as the role editor, the roles section and the role picker name it.
QString blocPowerLabel(BlocPower power);
/// The labels of `powers` in their order, joined by "، "; empty for none.
QString blocPowerLine(const std::vector<BlocPower>& powers);
/// The kind's Arabic name, or the kind text itself for a kind the game does not know.
QString blocKindText(const std::string& kind);

/// The bloc with this id in the world's list, or nullptr.
const Bloc* blocById(const GameState& state, const std::string& id);

// ---- The view model --------------------------------------------------------------------------

struct BlocTab {
  QString label;
  QString key;  // the tab's object name
};

struct BlocGoalView {
  QString heading;
  QString text;
  QString line;
};

struct BlocOverviewView {
  std::optional<BlocGoalView> goal;  // online, while the bloc has a goal
  bool rename = false;
  bool announce = false;
  bool leave = false;
  QString leaveLabel;
};

struct BlocApplicantCard {
  int country = -1;
  QString flag;  // the atlas id
  QString name;
  QString line;
  GameCommand accept;
  GameCommand refuse;
};

struct BlocMemberRow {
  int country = -1;
  QString flag;
  QString name;
  QString post;
  unsigned int postColor = 0;
  bool tappable = false;
};

struct BlocRoleCard {
  std::int64_t id = 0;
  QString name;
  QString powers;
  QString holders;
  GameCommand remove;
};

struct BlocMembersView {
  bool applications = false;  // holders of accept
  QString applicationsTitle;
  std::vector<BlocApplicantCard> applicants;  // none: "لا طلبات الآن."
  QString membersTitle;
  std::vector<BlocMemberRow> members;
  bool roles = false;  // the leader's roles section
  std::vector<BlocRoleCard> roleCards;
};

struct BlocLogLine {
  QString text;
  unsigned int color = 0;
};

struct BlocTreasuryView {
  QString heading;
  QString explanation;
  bool support = false;  // holders of economy
  std::vector<BlocLogLine> log;  // newest first
};

struct BlocWarAskCard {
  std::int64_t id = 0;
  QString flag;
  QString line;
  GameCommand approve;
  GameCommand refuse;
};

struct BlocPactCard {
  std::string other;
  QString name;
  unsigned int color = 0;
  QString status;  // " · معاهدة قائمة", " · تنتهي المعاهدة قريباً" or empty
  QString button;  // empty: none
  bool cancel = false;
  std::optional<GameCommand> command;
};

struct BlocVoteCard {
  int country = -1;
  QString flag;
  QString line;
  bool own = false;  // the player's vote names this member: "صوتك", disabled
  GameCommand vote;
};

struct BlocWarsView {
  QString explanation;
  bool warPower = false;
  bool ban = false;
  GameCommand banToggle;
  std::vector<BlocWarAskCard> asks;
  bool blocWar = false;  // another bloc exists
  std::vector<QString> ownAsks;  // without the war power: the player's own pending asks
  bool pacts = false;
  std::vector<BlocPactCard> pactCards;
  bool election = false;
  QString electionText;
  std::vector<BlocVoteCard> votes;
};

struct BlocManagerView {
  bool missing = false;
  QString title;
  unsigned int color = 0;
  BlocAccess access;
  QString kindLine;
  QString postLine;
  QString treasury;
  std::vector<BlocTab> tabs;
  BlocOverviewView overview;
  BlocMembersView members;
  std::optional<BlocTreasuryView> money;  // members only
  std::optional<BlocWarsView> wars;       // members only
};

BlocManagerView blocManagerView(const GameController& controller, const std::string& blocId);

/// The member actions sheet, fixed when it opens.
struct BlocRoleOption {
  std::optional<std::int64_t> role;  // none: "عضو بلا منصب"
  QString name;
  QString powers;  // empty: no line
  bool selected = false;
};
struct BlocMemberSheetView {
  QString title;
  bool roles = false;
  std::vector<BlocRoleOption> options;
  QString hint;  // the bloc has no roles
  bool handOver = false;
  bool kick = false;
};
BlocMemberSheetView blocMemberSheetView(const GameController& controller, const Bloc& bloc, int member);

// ---- The flows' questions --------------------------------------------------------------------

/// The leave or dissolve question, as it reads when the button is pressed.
ConfirmAsk blocLeaveAsk(const GameState& state, const Bloc& bloc);
/// The expulsion question.
ConfirmAsk blocKickAsk(const GameState& state, const Bloc& bloc, int member);
/// Millions from the amount dialog's text and unit; none unless it reads as a number above 0.
std::optional<double> blocAmount(const QString& typed, double unit);
/// The members the support picker offers: alive ones, in member order.
std::vector<int> blocSupportMembers(const GameState& state, const Bloc& bloc);
/// The other blocs, in world order, with which the bloc has no pact in force.
std::vector<std::string> blocWarCandidates(const GameController& controller, const Bloc& bloc);

/// The amount dialog: millions above 0, or none.
void askMoney(QWidget* context, const QString& title, const QString& text,
               std::function<void(std::optional<double>)> done);

/// A role as the editor gives it back.
struct BlocRoleDraft {
  QString name;
  std::vector<BlocPower> powers;  // in ticking order
};
/// The role editor, for `role` or a new role (nullptr); none when cancelled or dismissed.
void editBlocRole(QWidget* context, const BlocRole* role, std::function<void(std::optional<BlocRoleDraft>)> done);
/// The rename dialog, filled with the current name; none when cancelled or dismissed.
void askBlocName(QWidget* context, const QString& current, std::function<void(std::optional<QString>)> done);

// ---- The panel -------------------------------------------------------------------------------

/// An object name made of a prefix and an id, as the panel's rows and cards are named.
QString blocManagerKey(const char* prefix, qint64 id);

/// What the panel keeps while it is open: the announcement being typed.
struct ManagerState {
  QString announcement;
};

inline constexpr int kBlocTabOverview = 0;
inline constexpr int kBlocTabMembers = 1;
inline constexpr int kBlocTabTreasury = 2;
inline constexpr int kBlocTabWars = 3;

class Manager : public QWidget {
  Q_OBJECT

 public:
  Manager(GameController& controller, std::string blocId, QWidget* parent = nullptr);

  const std::string& blocId() const { return blocId_; }
  int tab() const { return tab_; }
  void switchTo(int tab);
  const ManagerState& state() const { return state_; }
  /// Builds again from the world.
  void rebuild();
  /// The sheet stands at its cap whatever the tab holds, so a switch of tabs never resizes it.
  QSize sizeHint() const override { return {QWidget::sizeHint().width(), 4000}; }
  bool hasHeightForWidth() const override { return false; }

  /// The flows behind the buttons, open for the tests and the tools.
  void confirmLeave();
  void openMember(int member);
  void askSupport();
  void declareBlocWar();

 private:
  /// The chosen tab's content.
  QWidget* tabContent_(const BlocManagerView& view, QWidget* page);
  QWidget* overview_(const BlocManagerView& view, QWidget* parent);
  QWidget* members_(const BlocManagerView& view, QWidget* parent);
  QWidget* treasury_(const BlocManagerView& view, QWidget* parent);
  QWidget* wars_(const BlocManagerView& view, QWidget* parent);
  QWidget* askCard_(const BlocWarAskCard& ask, QWidget* parent);
  QWidget* pactCard_(const BlocPactCard& pact, QWidget* parent);
  void send_(const GameCommand& command, std::function<void(bool)> after = {});
  void donate_();
  void rename_();
  void announce_();
  void editRole_(std::optional<std::int64_t> role);
  void kick_(int member);

  QPointer<GameController> controller_;
  std::string blocId_;
  ManagerState state_;
  int tab_ = kBlocTabOverview;
  QWidget* frame_ = nullptr;
  QPlainTextEdit* announceBox_ = nullptr;
  int scrollAt_ = 0;
};

/// Opens the manager of bloc `blocId` at 0.94 of the window; `done` when it closes.
void showBlocManager(QWidget* context, GameController& controller, const std::string& blocId,
                     std::function<void()> done = {});

void registerBlocManager(Navigator& navigator);

}  // namespace dravik
