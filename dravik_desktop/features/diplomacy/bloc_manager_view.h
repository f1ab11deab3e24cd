#pragma once
// The bloc manager's view model: who may do what in a bloc, what each tab shows, and the questions
// its flows ask. Worked out afresh from the state at every rebuild; it holds no widget.

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/dialog_service.h"

#include "engine/commands/game_command.h"
#include "model/enums.h"

namespace dravik {

class GameController;
class GameState;
struct Bloc;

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
  bool support = false;          // holders of economy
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
  bool blocWar = false;          // another bloc exists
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

}  // namespace dravik
