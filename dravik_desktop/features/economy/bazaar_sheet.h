#pragma once
// The market between countries: goods from the stocks and weapons from the
// depots offered at a price inside the engine's band, bought in any part from
// the day after they were listed. One sheet serves the materials bazaar and
// the arms bazaar; the materials one also shows the land market. Also the
// amount dialog both the sell form and the offer tiles use.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "features/economy/bazaar_sheet_amount.h"
#include "ui/icons.h"
#include "ui/navigator.h"

#include "engine/commands/game_command.h"

class QLabel;
class QLineEdit;
class QScrollArea;
class QSlider;

namespace dravik {

class BazaarSystem;
class GameController;
class LivePage;
class PrimaryButton;
class UnderlinedTab;
struct TradeOffer;

enum class BazaarSheetTab { browse, sell, mine, lands };
enum class BazaarSheetKind { all, energy, metals, food, industry, weapons };

/// The chip label of a goods filter.
QString kindLabel(BazaarSheetKind kind);
/// The filter a traded item falls under: every weapon is `weapons`.
BazaarSheetKind bazaarKindOf(const BazaarSystem& bazaar, std::string_view key);
/// A good's catalogue icon, a weapon's unit icon, else a crate.
Icon bazaarItemIcon(const BazaarSystem& bazaar, std::string_view key);
/// True when the offer belongs to the arms bazaar exactly when `arms` is set.
bool bazaarOfferHere(const TradeOffer& offer, bool arms);
/// The label of a council measure, as the offer tiles name it.
QString measureLabel(std::string_view measure);

/// Guards the divisions by a price that could be 0.
inline constexpr double kLeastPrice = 0.000000001;

// ---- The offer tiles ------------------------------------------------------------------------------

struct OfferTileView {
  std::int64_t id = 0;
  std::string key;
  bool mine = false;
  Icon icon;
  QString amountName;  // the amount, a blank and the item's name
  QString total;
  QString left;      // own offers: the days left; browse: "البائع: "
  QString sellerId;  // browse: the seller's flag and name follow `left`
  QString sellerName;
  std::optional<QString> sanction;  // the red addition after the seller
  QString price;                    // the unit price and its unit
  QString ratio;                    // "96%"
  unsigned int ratioColor = 0;
  QString actionLabel;
  bool actionEnabled = false;
  GameCommand cancel;
  // The purchase: the largest amount the treasury and the offer allow, and the dialog's title.
  double largest = 0;
  double unitPrice = 0;
  QString buyTitle;
};

OfferTileView offerTile(const GameController& controller, const TradeOffer& offer, bool mine);
/// min(q, treasury ÷ p), rounded down for a weapon.
double largestPurchase(const GameController& controller, const TradeOffer& offer);

// ---- The sheet's tabs ----------------------------------------------------------------------------

struct BazaarState {
  std::optional<BazaarSheetTab> tab;  // set on first use
  BazaarSheetKind kind = BazaarSheetKind::all;
};

struct BazaarTabView {
  BazaarSheetTab tab{};
  QString key;  // "browse", "sell", "mine", "lands"
  QString label;
};

struct KindChipView {
  BazaarSheetKind kind{};
  QString label;
  bool selected = false;
};

struct BrowseView {
  QString rules;
  std::vector<KindChipView> kinds;  // the materials bazaar only
  std::vector<OfferTileView> offers;
  QString empty;  // stands instead of the tiles when there are none
};

struct MineView {
  std::vector<OfferTileView> offers;
  QString empty;
};

/// The tab the sheet opens on.
BazaarSheetTab openingTab(bool arms, bool lands);
QString bazaarTitle(bool arms);
std::vector<BazaarTabView> bazaarTabs(const GameController& controller, bool arms);
QString bazaarRules(bool arms);
BrowseView bazaarBrowseView(const GameController& controller, bool arms, BazaarSheetKind kind);
MineView bazaarMineView(const GameController& controller, bool arms);

// ---- The sell form --------------------------------------------------------------------------------

/// Offers a country may hold at once, goods and weapons together.
inline constexpr std::size_t kMostOffers = 6;
/// Positions of the price slider: 85 % to 125 % in steps of 1 %.
inline constexpr int kPriceSteps = 40;

struct SellFormState {
  std::optional<std::string> key;
  double share = 0.25;
  double factor = 1.0;
};

/// The items the player can offer in this bazaar, the most valuable first.
std::vector<std::string> bazaarItems(const GameController& controller, bool arms);

struct SellItemView {
  std::string key;
  Icon icon;
  QString name;
  QString available;
  bool selected = false;
};

struct SellFormView {
  std::optional<QString> empty;  // the hint that stands alone when nothing can be offered
  std::vector<SellItemView> items;
  std::string key;
  double available = 0;
  double amount = 0;
  double ref = 0;
  double unitPrice = 0;
  QString amountLine;
  QString priceLine;
  int priceStep = 15;  // 0 … kPriceSteps
  QString hint;
  bool blocked = false;
  QString button;
  GameCommand offer;
  double typedMaximum = 0;  // the typed amount's maximum: the available, whole for a weapon
};

SellFormView sellFormView(const GameController& controller, bool arms, const SellFormState& state);
/// The price factor of a slider position.
double priceFactorAt(int step);

// ---- The widgets ----------------------------------------------------------------------------------

class Bazaar;

/// One offer's card; its button buys through the amount dialog or cancels the own offer.
class OfferTile : public QWidget {
  Q_OBJECT

 public:
  OfferTile(GameController& controller, const OfferTileView& view, QWidget* parent = nullptr);

 private:
  void _confirm();

  QPointer<GameController> controller_;
  OfferTileView view_;
};

/// The sell tab: the item strip, the amount, the price and the listing button.
class SellForm : public QWidget {
  Q_OBJECT

 public:
  /// `state` belongs to the bazaar: the form is made anew at each rebuild and keeps the player's choices
  /// there.
  SellForm(GameController& controller, bool arms, SellFormState& state, std::function<void()> listed,
           QWidget* parent = nullptr);

  SellFormState& state() { return state_; }

 private:
  /// The strip of what may be sold, the chosen one marked; a tap chooses another.
  QScrollArea* itemStrip_(const SellFormView& view);
  /// Follows a slider without a rebuild, which would drop the slider from under the pointer.
  void follow_();
  void list_();
  void typeAmount_();
  /// The bazaar draws the form again with the choices changed.
  void rebuildSoon_();

  QPointer<GameController> controller_;
  bool arms_;
  std::function<void()> listed_;
  SellFormState& state_;
  QLabel* amountLine_ = nullptr;
  QLabel* priceLine_ = nullptr;
  QLabel* hint_ = nullptr;
  PrimaryButton* button_ = nullptr;
};

/// The sheet's body: the tab bar and the open tab, rebuilt on every change of the game.
class Bazaar : public QWidget {
  Q_OBJECT

 public:
  Bazaar(GameController& controller, bool arms, bool lands, QWidget* parent = nullptr);

  bool arms() const { return arms_; }
  BazaarState& state() { return state_; }
  void showTab(BazaarSheetTab tab);
  void update();

 private:
  /// The browse tab's kind chips in a strip that scrolls sideways; a tap filters the offers.
  QScrollArea* kindChips_(const BrowseView& view, QWidget* page);

  QPointer<GameController> controller_;
  bool arms_;
  bool lands_;
  BazaarState state_;
  SellFormState sell_;  // made afresh each time the sell tab is shown
  std::vector<BazaarTabView> tabViews_;
  std::vector<UnderlinedTab*> tabs_;
  LivePage* page_ = nullptr;
};

/// Opens the bazaar at up to 0.94 of the window; `done` when it closes.
void showBazaar(QWidget* context, GameController& controller, bool arms = false, bool lands = false,
                std::function<void()> done = {});

void registerBazaar(Navigator& navigator);

}  // namespace dravik
