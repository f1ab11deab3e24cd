#pragma once
// The land market: selling one of the country's provinces to the World Bank
// at once or by auction, the land box of a province's sheet, one offered
// province with its buy, bid or withdraw action, and the market of every
// province on sale. The rules are the engine's; these views only read them.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ui/navigator.h"

#include "engine/commands/game_command.h"

class QVBoxLayout;

namespace dravik {

class GameController;
struct LandSale;

/// The factors of the lowest acceptable bid the bid buttons offer, in their order.
inline constexpr double kBidFactors[] = {1.0, 1.1, 1.25};

/// "4 ساعات" of an auction on a real clock, else its game days: the terms that apply to this world.
QString auctionSpan(const GameController& controller);
/// "5 أيام حقيقية" on a real clock, else the seller's truce in game days.
QString truceSpan(const GameController& controller);

// ---- The selling view -----------------------------------------------------------------------------

struct LandSaleState {
  double ratio = 1.2;  // of the value, where the auction opens
};

/// The ratio slider: 0.5 to 3.0 in 25 steps of 0.1.
inline constexpr int kRatioSteps = 25;
double ratioAt(int step);

struct LandSaleView {
  QString title;
  QString valueNote;
  QString bankLine;
  QString bankButton;
  QString auctionTitle;
  QString auctionText;
  int ratioStep = 7;
  QString startLine;
  double value = 0;
  double bankPrice = 0;
  double startPrice = 0;
  QString bankConfirmTitle;
  QStringList bankConfirm;
  QString auctionConfirmTitle;
  QStringList auctionConfirm;
  GameCommand sellToBank;
  GameCommand list;
};

LandSaleView landSaleView(const GameController& controller, int province, const LandSaleState& state);

class LandSheetLandSale : public QWidget {
  Q_OBJECT

 public:
  LandSheetLandSale(GameController& controller, int province, QWidget* parent = nullptr);

  LandSaleState& state() { return state_; }
  void rebuild();

 private:
  void sellToBank_();
  void auction_();
  /// Sends the command once the typed confirmation is given; success closes the sheet.
  void confirmThenRun_(const QString& title, const QStringList& lines, const GameCommand& command);

  QPointer<GameController> controller_;
  int province_;
  LandSaleState state_;
  QWidget* page_ = nullptr;
};

/// Opens the selling view at up to 0.75 of the window; `done` when it closes.
void showLandSale(QWidget* context, GameController& controller, int province,
                  std::function<void()> done = {});

// ---- One offered province -------------------------------------------------------------------------

enum class LandAction { ownAuction, withdraw, buy, bid };

struct LandBidView {
  double factor = 1;
  double amount = 0;
  QString label;
  QString confirmText;
  GameCommand bid;

  bool operator==(const LandBidView&) const = default;
};

struct LandSaleTileView {
  std::int64_t id = 0;
  int province = 0;
  QString title;
  std::optional<QString> auctionLine;
  QString detail;
  LandAction action = LandAction::buy;
  QString note;                    // the own auction's note
  std::optional<QString> blocker;  // why the buy or the bids are disabled
  QString buyLabel;                // "اشترِها بـ…" or "اسحب العرض"
  QString confirmTitle;
  QString confirmText;  // the purchase's question
  GameCommand command;  // buy, or withdraw
  std::vector<LandBidView> bids;

  bool operator==(const LandSaleTileView&) const = default;
};

/// The lowest bid an auction accepts now.
double lowestBid(const LandSale& sale);
LandSaleTileView landSaleTile(const GameController& controller, const LandSale& sale);

class LandSaleTile : public QWidget {
  Q_OBJECT

 public:
  LandSaleTile(GameController& controller, const LandSale& sale, bool card, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  /// What may be done with the sale: withdraw our own, buy it, or bid on it.
  void addAction_(const LandSaleTileView& view, QVBoxLayout* column);
  /// Asks the yes-or-no question, then sends `command` while the tile is still shown.
  void confirmThenSend_(const QString& title, const QString& text, const GameCommand& command);

  QPointer<GameController> controller_;
  bool card_;
};

// ---- The land box and the market ------------------------------------------------------------------

struct LandBoxView {
  bool shown = false;
  std::optional<LandSaleTileView> sale;
  QString value;
  std::optional<QString> sellLine;  // without a blocker, with the sell button
  std::optional<QString> blocker;

  bool operator==(const LandBoxView&) const = default;
};

LandBoxView landBoxView(const GameController& controller, int province);

/// The province sheet's box "بيع وشراء الأرض": redraws itself when what it shows changes.
class LandBox : public QWidget {
  Q_OBJECT

 public:
  LandBox(GameController& controller, int province, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void redraw_();

  QPointer<GameController> controller_;
  int province_;
  std::optional<LandBoxView> shown_;
  QWidget* content_ = nullptr;
};

struct LandMarketView {
  QString hint;
  std::vector<const LandSale*> sales;  // by price, lowest first
};

LandMarketView landMarketView(const GameController& controller);

/// The bazaar's lands tab: every province on sale, as cards.
class LandMarket : public QWidget {
  Q_OBJECT

 public:
  explicit LandMarket(GameController& controller, QWidget* parent = nullptr);
};

/// The yes-or-no question before a purchase or a bid: true only for "نعم".
void confirmLand(QWidget* context, const QString& title, const QString& text, std::function<void(bool)> done);

void registerLandSheet(Navigator& navigator);

}  // namespace dravik
