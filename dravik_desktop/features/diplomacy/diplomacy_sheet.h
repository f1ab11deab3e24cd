#pragma once
// The diplomacy sheet: three shortcut tiles (the security council, the
// player's bloc, a new treaty) over four tabs: the inbox of waiting events and
// proposals, every country's standing toward the player, the player's
// treaties and the world's blocs with founding a new one. Everything shown is
// worked out afresh from the controller's world at each change of the game;
// only the relations search and filter live while the sheet is open.

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/dialog_service.h"
#include "ui/icons.h"
#include "ui/lazy_tabs.h"
#include "ui/navigator.h"

#include "engine/commands/game_command.h"
#include "model/events_state.h"
#include "model/proposals.h"

class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;

namespace dravik {

class ChoiceChip;
class GameController;
class GameState;
class LivePage;
class RelationsModel;
class UnderlinedTab;
struct Bloc;

// The tabs in bar order.
inline constexpr int kDipTabInbox = 0;
inline constexpr int kDipTabRelations = 1;
inline constexpr int kDipTabTreaties = 2;
inline constexpr int kDipTabBlocs = 3;
inline constexpr int kDipTabCount = 4;

// The relations filters in chip order.
inline constexpr int kRelFriends = 0;
inline constexpr int kRelRivals = 1;
inline constexpr int kRelStrongest = 2;
inline constexpr int kRelNeighbours = 3;

/// The chip labels of the relations filters, in filter order.
const std::array<QString, 4>& relationFilterLabels();

/// The bloc kinds a founder may pick, in the dialog's order: kind text and label.
struct BlocKindChoice {
  std::string kind;
  QString label;
};
const std::vector<BlocKindChoice>& blocKindChoices();

/// The colour a bloc founded on `day` asks for: one of five, by the day modulo 5.
unsigned int blocFoundingColor(std::int64_t day);
/// "تحالف " and the player's name: the founding dialog's name at first.
QString blocFoundingName(const GameState& state);
/// The founding command for what the dialog holds: the trimmed name, "تكتل جديد" when empty.
GameCommand blocFoundingCommand(const GameState& state, const QString& typed, const std::string& kind);

// ---- What the sheet shows --------------------------------------------------------------------

/// What a shortcut tile does when tapped.
enum class TileAction { council, blocManager, blocsTab, treaty };

struct TileView {
  QString key;  // the tile's object name
  Icon icon;
  unsigned int color = 0;
  QString title;
  QString subtitle;
  int count = 0;  // 0: no badge
  TileAction action = TileAction::council;
  std::string bloc;  // the bloc the manager opens
};

/// The council tile's subtitle and badge from its two counters.
TileView councilTile(int votesWaiting, int openViolations);

struct ShortcutsView {
  TileView council;
  TileView bloc;
  TileView treaty;
};
ShortcutsView shortcutsView(const GameController& controller);

struct DipEventView {
  PendingEvent entry;
  QString title;  // empty for an event the catalogue lacks
};

struct DipInboxView {
  QString tabTitle;                  // "الوارد" or "الوارد (N)"
  std::vector<DipEventView> events;  // list order
  bool empty = false;                // neither a proposal nor an event: the hint alone
  std::vector<Proposal> proposals;   // to the player, newest first
};
DipInboxView dipInboxView(const GameController& controller);

/// The relations tab's own state: kept across tabs and redraws, new at each opening.
struct RelationsState {
  QString search;  // trimmed
  int filter = kRelFriends;
};

struct RelationRowView {
  int country = -1;
  QString flag;  // the atlas id
  QString name;
  QString subtitle;  // "حرب", "حليف" or "الترتيب #N"
  unsigned int subtitleColor = 0;
  double relation = 0;
  double meter = 0;              // (100 + relation) / 200
  QString number;                // the relation, whole
  unsigned int numberColor = 0;  // GamePalette::relation
  friend bool operator==(const RelationRowView&, const RelationRowView&) = default;
};
/// Every living country but the player, searched and then ordered or narrowed by the filter.
std::vector<RelationRowView> relationRows(const GameController& controller, const RelationsState& state);

struct TreatyRowView {
  std::int64_t id = 0;
  QString title;                     // the type's name, " — " and the other party
  QString subtitle;                  // "دائمة" or "تنتهي خلال …"
  bool cancel = false;               // the red "إلغاء": not for reparations or vassal treaties
  std::optional<ConfirmAsk> endAsk;  // asked before the cancel goes: a player is on the other side
};
/// The player's active treaties in type order; treaties of one type keep the world's order.
std::vector<TreatyRowView> treatyRows(const GameController& controller);

/// Where the player stands toward a bloc.
enum class DipStanding { member, applicant, outsider };

struct BlocCardView {
  std::string id;
  QString name;
  unsigned int color = 0;
  QString kind;
  QString leaderLine;  // "القيادة: …"
  QString members;     // the first 14 names, "…" after them for more
  DipStanding standing = DipStanding::outsider;
  QString manageLabel;  // members: "إدارة التكتل" (+ applicants) or "التكتل والأعضاء"
  QString joinLabel;    // outsiders
};

struct BlocsTabView {
  bool season = false;              // "ترتيب التكتلات": online rounds only
  std::vector<BlocCardView> cards;  // the player's blocs first, then by size
};
BlocsTabView blocsTabView(const GameController& controller);

struct DiplomacyView {
  ShortcutsView shortcuts;
  DipInboxView inbox;
  std::vector<RelationRowView> relations;
  std::vector<TreatyRowView> treaties;
  BlocsTabView blocs;
};
/// The whole sheet at once, as a redraw reads it.
DiplomacyView diplomacyView(const GameController& controller, const RelationsState& relations);

// ---- The widgets -----------------------------------------------------------------------------

/// A wrapped label with an object name, as the tabs write their lines.
QLabel* diplomacyLabel(const QString& text, double size, int weight, unsigned int color, const QString& name,
                       QWidget* parent);

/// A shortcut tile: the whole tile is the tap target; a red badge on its top end corner.
class DiplomacySheetTile : public QAbstractButton {
  Q_OBJECT

 public:
  DiplomacySheetTile(const TileView& view, std::function<void()> tap, QWidget* parent = nullptr);

  const TileView& view() const { return view_; }
  void setView(const TileView& view);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TileView view_;
};

class DiplomacySheet;

/// Listens to the controller while the sheet lives and redraws it while it is shown.
class DiplomacySheetState : public QObject {
  Q_OBJECT

 public:
  DiplomacySheetState(GameController& controller, DiplomacySheet& sheet);
  ~DiplomacySheetState() override;

  void u();

 private:
  QPointer<GameController> controller_;
  DiplomacySheet& sheet_;
};

/// The sheet's body: the shortcut row, the tab bar and the tabs.
class DiplomacySheet : public QWidget {
  Q_OBJECT

 public:
  DiplomacySheet(GameController& controller, int tab, QWidget* parent = nullptr);
  ~DiplomacySheet() override;

  int tab() const { return lazy_.current(); }
  void switchTo(int tab);
  const RelationsState& relations() const { return relations_; }
  void setSearch(const QString& text);
  void setFilter(int filter);
  /// Everything again from the world; the relations list changes its rows in place.
  void redraw();

  /// The flows behind the tiles and buttons, open for the tests and the tools.
  void tapTile(const TileView& tile);
  void create();
  void foundBloc(const QString& name, const std::string& kind);

 private:
  void build_(int tab);
  QWidget* inbox_(QWidget* place);
  QWidget* treaties_(QWidget* place);
  QWidget* blocs_(QWidget* place);
  /// A bloc's card in its colour, with what we may do in it: manage or leave, wait, or ask to join.
  QWidget* blocCard_(const BlocCardView& b, QWidget* body);
  QWidget* relationsPage_();
  void refilter_();
  void send_(const GameCommand& command, std::optional<QString> success = std::nullopt);

  QPointer<GameController> controller_;
  RelationsState relations_;
  std::array<DiplomacySheetTile*, 3> tiles_{};
  std::array<UnderlinedTab*, kDipTabCount> tabs_{};
  std::array<QWidget*, kDipTabCount> pages_{};
  LazyTabs lazy_;
  QStackedWidget* stack_ = nullptr;
  std::array<ChoiceChip*, 4> chips_{};
  RelationsModel* model_ = nullptr;
  QListView* list_ = nullptr;
  QLineEdit* search_ = nullptr;
  DiplomacySheetState* listener_ = nullptr;
};

/// Records the visit "diplomacy" and opens the sheet on `tab` at 0.92 of the window; `done` when it closes.
void showDiplomacySheet(QWidget* context, GameController& controller, int tab = kDipTabRelations,
                        std::function<void()> done = {});

void registerDiplomacySheet(Navigator& navigator);

}  // namespace dravik
