#pragma once
// The store of an online round: the player's gold and the items the round
// server sells for it, with what is left of each item's daily limit. A use
// goes over the round's link; the server takes the gold and answers, and the
// sheet reads the store again so the uses and the supporter mark follow it.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <boost/json/object.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "features/online/online_api.h"
#include "ui/icons.h"
#include "ui/navigator.h"

class QLabel;

namespace dravik {

class AnimationController;
class GameController;
class OnlineSession;

inline constexpr const char* kStoreOfflineText = "المتجر متاح في اللعب أونلاين فقط";

/// The icon of a store item's key; "shield_person" is the administrators' panel, anything unknown a star.
Icon storeIcon(std::string_view key);

/// One item card as shown.
struct StoreItemView {
  QString id;
  QString name;
  QString desc;
  Icon icon;
  std::int64_t price = 0;
  bool target = false;
  bool cosmetic = false;  // outlined in gold
  bool owned = false;
  /// Today's uses: none without a daily limit, else "متبقٍ اليوم: n" or the spent line.
  std::optional<QString> usesLine;
  bool spent = false;   // the limit is reached: the line is red
  QString buttonLabel;  // the price, or "لديك"
  bool usable = false;
  boost::json::object item;  // as the server sent it, for the use
};

struct StoreView {
  bool loaded = false;           // the store's items have come at least once
  std::optional<QString> error;  // a failed load, shown only while nothing is loaded
  std::int64_t gold = 0;
  bool supporter = false;
  std::vector<StoreItemView> items;  // in the server's order
};

/// The sheet from the store's items and the wallet (each none until read), the gold held and whether a
/// use is on its way.
StoreView storeView(const std::optional<boost::json::object>& info,
                    const std::optional<boost::json::object>& wallet, const std::optional<QString>& error,
                    std::int64_t gold, bool busy);

/// The gold card: the count runs to each new value over 600 ms, from 0 when first shown.
class Wallet : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kRunMs = 600;

  explicit Wallet(QWidget* parent = nullptr);
  ~Wallet() override;

  void set(std::int64_t gold, bool supporter);
  /// The value the card is heading to, and the one it shows now.
  std::int64_t gold() const { return to_; }
  std::int64_t shown() const { return shown_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void show_(std::int64_t value);

  QLabel* digits_;
  QWidget* supporter_;
  AnimationController* run_;
  std::int64_t from_ = 0;
  std::int64_t to_ = 0;
  std::int64_t shown_ = 0;
};

/// What the sheet keeps while it is open.
struct StoreState {
  std::optional<boost::json::object> info;
  std::optional<boost::json::object> wallet;
  std::optional<QString> error;
  bool busy = false;
  std::int64_t gold = 0;
  int loads = 0;    // counts loads, so only the latest one's answer is kept
  int reading = 0;  // loads on their way
};

/// The sheet's body.
class StoreSheet : public QWidget {
  Q_OBJECT

 public:
  StoreSheet(GameController& controller, OnlineSession& session, OnlineApi api, QWidget* parent = nullptr);
  ~StoreSheet() override;

  const StoreView& view() const { return view_; }
  const StoreState& state() const { return state_; }
  /// Reads the store's items, then the wallet.
  void loadStore();
  /// Uses one item as the server sent it; a targeted one asks for the country first.
  void useStoreItem(const boost::json::object& item);

 private:
  void rebuild_();
  void applicationState_(Qt::ApplicationState state);

  QPointer<GameController> controller_;
  QPointer<OnlineSession> session_;
  OnlineApi api_;
  StoreState state_;
  StoreView view_;
  Wallet* wallet_;
  QWidget* content_ = nullptr;
  bool away_ = false;
};

/// Opens the store over `context`; without a session or in a round without gold only a toast.
/// `api` stands in for the session's server (tests).
void showStore(QWidget* context, GameController& controller, std::function<void()> done = {},
               std::optional<OnlineApi> api = std::nullopt);

void registerStoreSheet(Navigator& navigator);

}  // namespace dravik
