#pragma once
// The game market: the world market that sells to every country directly.
// Its goods tab lists every good of the era at world price and opens the good's
// sheet to buy; its light-arms tab sells a short list of arms at factory price
// plus a markup, within a daily room, through a count dialog. Also the small
// figure tile that the good sheet is built of.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/commands/game_command.h"
#include "model/enums.h"
#include "ui/navigator.h"

class QAbstractButton;
class QStackedWidget;

namespace dravik {

class GameController;
class GameSheet;
class LivePage;

/// Above this share of the day's demand unmet, a good counts as short.
inline constexpr double kShortShare = 0.02;
/// The most units one market purchase offers.
inline constexpr std::int64_t kMostMarketArms = 100000;

struct MarketGoodRow {
  Good good{};
  QString title;
  QString sub;
  bool shortage = false;
  unsigned int iconColor = 0;
  unsigned int subColor = 0;
  QString price;
};

/// One row per good of the era, in catalogue order.
std::vector<MarketGoodRow> marketGoodRows(const GameController& controller);

struct MarketArmsRow {
  UnitType type{};
  QString title;
  QString sub;
};

struct MarketArmsView {
  QString note;
  std::vector<MarketArmsRow> rows;
};

MarketArmsView marketArmsView(const GameController& controller);

/// One light-arms purchase as its dialog holds it.
struct ArmsPurchase {
  UnitType type{};
  double unitPrice = 0;
  std::int64_t most = 0;
  std::int64_t count = 0;
  QString title;
  QString treasury;

  /// None when today's room buys not one unit.
  static std::optional<ArmsPurchase> start(const GameController& controller, UnitType type);
  /// The count and its price: "3 قطعة = 12 مليون $".
  QString line(const GameController& controller) const;
  GameCommand command() const { return GameCommand::buyMarketArms(type, count); }
};

inline constexpr int kMarketTabGoods = 0;
inline constexpr int kMarketTabArms = 1;

/// The market's body: the two tabs, both rebuilt on every change of the game.
class MarketSheet : public QWidget {
  Q_OBJECT

 public:
  explicit MarketSheet(GameController& controller, QWidget* parent = nullptr);

  int current() const { return current_; }
  void switchTo(int index);
  QWidget* goodsTab(QWidget* context);
  QWidget* armsTab(QWidget* context);
  /// The count dialog of one type; sends the purchase only when confirmed while the market stands.
  void buyArms(QWidget* context, UnitType type);

 private:
  void rebuild_();

  QPointer<GameController> controller_;
  int current_ = kMarketTabGoods;
  std::array<QAbstractButton*, 2> tabs_{};
  std::array<LivePage*, 2> pages_{};
  QStackedWidget* stack_ = nullptr;
};

/// The market in its sheet frame, "سوق اللعبة" with the shop icon in amber.
GameSheet* marketFrame(GameController& controller);

/// Records the visit "market" and opens the market at 0.9 of the window, always on its goods tab;
/// `done` when it closes.
void showMarket(QWidget* context, GameController& controller, std::function<void()> done = {});

void registerMarket(Navigator& navigator);

}  // namespace dravik
