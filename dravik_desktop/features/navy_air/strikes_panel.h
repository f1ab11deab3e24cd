#pragma once
// The missile and drone strike console: the stock, an enemy place, what to hit
// there, a salvo per weapon and one "strike" command whose report the panel
// shows itself. It sends through GameController::act, never changes the world.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ui/navigator.h"

#include "engine/commands/commands.h"
#include "engine/navy_air/strike_system.h"
#include "model/enums.h"

class QBoxLayout;
class QVBoxLayout;

namespace dravik {

class DialogRoute;
class GameController;
class GameState;
class LivePage;

/// The six weapons a salvo may hold, in the order the panel lists them.
inline constexpr std::array<UnitType, 6> kStrikeTypes = {UnitType::cruiseMissile,
                                                         UnitType::shortRangeBallistic,
                                                         UnitType::mediumRangeBallistic,
                                                         UnitType::hypersonicMissile,
                                                         UnitType::icbm,
                                                         UnitType::loiteringMunition};
/// The stock section: the strike weapons, then anti-ship missiles and interceptors.
inline constexpr std::array<UnitType, 8> kStrikeStockTypes = {UnitType::cruiseMissile,
                                                              UnitType::shortRangeBallistic,
                                                              UnitType::mediumRangeBallistic,
                                                              UnitType::hypersonicMissile,
                                                              UnitType::icbm,
                                                              UnitType::loiteringMunition,
                                                              UnitType::antiShipMissile,
                                                              UnitType::interceptor};

/// 50 for loitering munitions, 5 for every other weapon.
std::int64_t strikeStep(UnitType type);
/// The Arabic label of a target kind.
QString strikeTargetLabel(StrikeTarget kind);

/// What the console keeps while it is shown.
struct StrikesState {
  std::optional<StrikeAim> place;
  StrikeTarget kind = StrikeTarget::energy;
  UnitMap salvo;  // weapon -> count; absent reads as 0
};

struct StrikeStockChip {
  UnitType type{};
  QString label;  // "plural: N"
};

struct StrikeKindChip {
  StrikeTarget kind{};
  QString label;  // "label (N)"
  bool selected = false;
};

struct AimCard {
  bool capital = false;
  QString name;
  QString holderLine;  // holder · إقليم province
  QString info;        // distance, air defence, interceptors (offline), buildings
};

struct StrikeSalvoRow {
  UnitType type{};
  QString name;
  QString line;  // range and stock in grey, or the red out-of-range line
  bool inRange = false;
  std::int64_t count = 0;
  std::int64_t maximum = 0;  // the count dialog's; 0 out of range
  QString dialogTitle;
};

struct StrikesView {
  std::vector<StrikeStockChip> stock;
  QString noWarHint;  // set when the player has no enemy: no strike controls
  std::optional<AimCard> aim;
  std::vector<StrikeKindChip> kinds;  // with a place only
  QString noTargets;                  // the amber warning when the kind has no target there
  std::vector<StrikeSalvoRow> salvo;
  QString noStock;  // the grey line when no strike weapon is in the depot
  QString launchLabel;
  bool launchEnabled = false;
  std::vector<QString> recent;  // "• date: text", newest first
};

/// The countries on the other side of the player's active wars, ceasefires included.
std::vector<int> strikeEnemies(const GameState& state);
/// Drops the place once nobody at war with the player holds it.
void settleStrikesState(const GameController& controller, StrikesState& state);
/// What the console shows for `state` (settle it first).
StrikesView strikesView(const GameController& controller, const StrikesState& state);
StrikeSalvoRow salvoRow(const GameController& controller, const StrikeAim& place, UnitType type,
                        std::int64_t count);
/// The count after one press of minus or plus, within 0 … the stock.
std::int64_t salvoStepped(std::int64_t count, std::int64_t step, std::int64_t stock, bool plus);
/// The weapons of the salvo that reach the place now, from their launch points.
UnitMap strikeWeapons(const GameController& controller, const StrikeAim& place, const UnitMap& salvo);

/// The one-notice dialog the strike, raid and nuclear panels answer with: the icon over the title,
/// the engine's text and "حسناً", which closes it. The gaps are the dialog's own.
struct StrikeNotice {
  QString name;  // the dialog's object name
  const char* icon = "";
  int iconSize = 40;
  unsigned int iconColor = 0;
  QString title;
  int titleSize = 17;
  int afterIcon = 0;
  int afterTitle = 8;
  int afterText = 14;
  unsigned int fill = 0;  // 0: the theme's dialog colour
};
/// Returns the dialog, or nullptr when `context` has no overlay. `middle`, when given, adds what
/// stands between the title and the text.
DialogRoute* showStrikeNotice(QWidget* context, const StrikeNotice& notice, const QString& text,
                              const std::function<void(QBoxLayout* content, QWidget* box)>& middle = {});

/// What the report dialog shows of a strike's answer.
struct StrikeFigures {
  bool ok = false;
  bool measured = false;  // the world's report was found: launched and intercepted are its own
  std::int64_t launched = 0;
  std::int64_t intercepted = 0;
  QString text;
};
/// Polls the world up to 15 times, 150 ms apart on the UiClock, for the player's report of
/// `result`'s text; `done` gets the figures unless `guard` is gone or hidden meanwhile.
void reportStrike(QWidget* guard, GameController& controller, const CommandResult& result,
                  std::function<void(StrikeFigures)> done);

/// Embedded by its hosts, which call `rebuild` on every change of the game.
class StrikesPanel : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPollMs = 150;
  static constexpr int kPolls = 15;
  static constexpr int kExplosionMs = 1300;

  explicit StrikesPanel(GameController& controller, QWidget* parent = nullptr);

  void rebuild();
  const StrikesState& state() const { return state_; }
  const StrikesView& view() const { return view_; }

  void chooseTarget();
  void launchStrike();
  /// The place the picker came back with.
  void choosePlace(const StrikeAim& place);
  void setKind(StrikeTarget kind);
  void setCount(UnitType type, std::int64_t count);

 private:
  QWidget* build_();
  QWidget* stockChips_(QWidget* page);
  void addOtherWays_(QVBoxLayout* column, QWidget* page);
  void addAim_(QVBoxLayout* column, QWidget* page);
  QWidget* _aimCard(const AimCard& card, QWidget* parent);
  QWidget* _row(const StrikeSalvoRow& row, QWidget* parent);
  void showReport_(const QString& place, const StrikeFigures& figures);

  QPointer<GameController> controller_;
  StrikesState state_;
  StrikesView view_;
  LivePage* scroll_ = nullptr;
};

/// The strike report dialog; nullptr without an overlay.
QWidget* showStrikeReport(QWidget* context, const QString& place, const StrikeFigures& figures);

}  // namespace dravik
