#pragma once
// The sheet of one good for the player's country: stock and how long it lasts,
// the day's production, use and trade, buying more at once from the world
// resources market, forward contracts at today's price, the buildings that
// make it and the switch that lets the economy export the surplus. Also the
// figures of one good that the top bar and the market show: how much a
// country uses a day and how long its stock lasts.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ui/navigator.h"

#include "engine/commands/game_command.h"
#include "model/enums.h"

class QLabel;
class QSlider;
class QVBoxLayout;

namespace dravik {

class ChoiceChip;
class GameController;
class LivePage;
class PrimaryButton;
struct CountryState;

/// The country's daily use of the good: the larger of what it consumed and what its people and
/// buildings asked for, plus the armed forces' fuel for fuel.
double dailyUse(const CountryState& country, Good good);

/// Days the stock lasts at today's use less production; none while the stock is not falling.
std::optional<double> stockDays(const CountryState& country, Good good);

/// Below this many units the treasury buys nothing worth offering.
inline constexpr double kLeastPurchase = 0.05;
/// Running contracts on one good that stop a new one being signed.
inline constexpr std::size_t kMostContracts = 3;

struct GoodStatView {
  QString label;
  QString value;
  unsigned int color = 0;
};

struct GoodPresetView {
  QString label;  // with its amount, cut to what the treasury affords
  double amount = 0;
  bool selected = false;
};

struct GoodProducerView {
  BuildingType type{};
  QString name;
  QString sub;
  int owned = 0;
  QString ownedText;  // "لا تملك" or "لديك " + n
  unsigned int ownedColor = 0;
  unsigned int iconColor = 0;
};

struct GoodSheetView {
  QString title;
  std::vector<GoodStatView> stats;  // stock, days, production, use, trade
  std::optional<QString> shortage;
  QString buyNote;
  QString priceLine;
  double unitPrice = 0;  // world price with the player's markup
  double affordable = 0;
  /// None: the treasury affords too little and only this line stands in place of the purchase.
  std::optional<QString> cannotBuy;
  std::vector<GoodPresetView> presets;
  double chosen = 0;
  int sliderSteps = 1;
  QString amountLine;
  QString buyLabel;
  bool buyEnabled = false;
  GameCommand buy;
  std::vector<GoodProducerView> producers;
  bool exportOn = false;
};

/// The player's pending purchase while the sheet is open; none means the first preset.
struct GoodSheetState {
  std::optional<double> amount;
};

GoodSheetView goodSheetView(const GameController& controller, Good good, const GoodSheetState& state);

struct FuturesContractView {
  std::int64_t id = 0;
  QString title;
  QString sub;
  GameCommand cancel;
};

struct FuturesBoxView {
  QString explanation;
  std::vector<FuturesContractView> contracts;
  bool sell = true;
  double share = 0.5;
  int hours = 72;
  double limit = 0;
  /// Set when there is nothing to contract on this side; the form is then hidden.
  std::optional<QString> nothing;
  QString line;
  QString signLabel;
  bool signEnabled = false;
  GameCommand sign;
};

/// The futures form's choices while the sheet is open.
struct FuturesBoxState {
  bool sell = true;
  double share = 0.5;  // of the daily limit, 0.1 … 1
  int hours = 72;      // 24, 72 or 168 real hours
};

inline constexpr int kFuturesHours[] = {24, 72, 168};

FuturesBoxView futuresBoxView(const GameController& controller, Good good, const FuturesBoxState& state);

class GoodSheet;

/// The contract form and the running contracts on the good, built afresh with its sheet.
class FuturesBox : public QWidget {
  Q_OBJECT

 public:
  FuturesBox(GameController& controller, Good good, GoodSheet& sheet, QWidget* parent = nullptr);

 private:
  /// Follows the share slider without a rebuild, which would drop the slider from under the pointer.
  void follow_();

  QPointer<GameController> controller_;
  Good good_;
  GoodSheet& sheet_;
  QLabel* line_ = nullptr;
  PrimaryButton* sign_ = nullptr;
};

/// The sheet's body; rebuilt on every change of the game, the player's choices kept.
class GoodSheet : public QWidget {
  Q_OBJECT

 public:
  GoodSheet(GameController& controller, Good good, QWidget* parent = nullptr);

  Good good() const { return good_; }
  GoodSheetState& state() { return state_; }
  FuturesBoxState& futures() { return futures_; }
  void update();
  /// Follows the amount slider without a rebuild.
  void follow();
  /// Sends the purchase of the chosen amount; the choice returns to the first preset once it is answered.
  void buyChosen();
  /// Sends a futures command; the box keeps its choices.
  void sendFutures(const GameCommand& command);

 private:
  /// The presets, the amount slider and line, and the buy button, which the slider updates in place.
  void buyControls_(const GoodSheetView& view, QVBoxLayout* column, QWidget* page);

  QPointer<GameController> controller_;
  Good good_;
  GoodSheetState state_;
  FuturesBoxState futures_;
  LivePage* page_ = nullptr;
  // The purchase controls the amount slider updates in place.
  QLabel* amountLine_ = nullptr;
  PrimaryButton* buyButton_ = nullptr;
  std::vector<ChoiceChip*> presets_;
};

/// Opens the good's sheet at up to 0.85 of the window; `done` when it closes.
void showGoodSheet(QWidget* context, GameController& controller, Good good, std::function<void()> done = {});

void registerGoodSheet(Navigator& navigator);

}  // namespace dravik
