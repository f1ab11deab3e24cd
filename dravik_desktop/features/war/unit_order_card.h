#pragma once
// One unit type on the production tab: its figures, its cost for us and its
// materials, an order count that is halved, doubled or typed, making it in our
// factories when we can, and buying it from a country that sells it.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "model/enums.h"

class QAbstractButton;
class QHBoxLayout;

namespace dravik {

class GameController;

/// The engine refuses larger quantities; the count never goes past it.
inline constexpr std::int64_t kMaxOrderCount = 1'000'000'000'000;

struct UnitOrderCardView {
  UnitType type{};
  QString key;  // the unit type's name
  QString name;
  QString plural;
  double unitCost = 0;  // our cost of one unit
  QString price;        // "… للوحدة"
  QString description;
  QString figures;
  QString materials;  // empty when the unit needs none
  bool canMake = false;
  QString blocker;  // why we cannot make it; empty when we can
};
UnitOrderCardView unitOrderCardView(const GameController& controller, UnitType type);

/// A figure in its shortest exact decimals, whole values with ".0" (4 → "4.0", 0.35 → "0.35").
QString unitFigure(double value);

/// The card's count and its changes.
struct UnitOrderCardState {
  /// The starting count by the unit's catalogue cost in millions.
  static std::int64_t defaultCount(double cost);
  static std::int64_t halved(std::int64_t count);
  /// Doubled, never past kMaxOrderCount.
  static std::int64_t doubled(std::int64_t count);
  /// The count a typed text gives: a number above 0, capped; nothing leaves the count as it was.
  static std::optional<std::int64_t> typed(const QString& text);
};

struct ArmsOfferView {
  int seller = -1;
  QString flag;  // the seller's three-letter id
  QString name;
  QString line;  // price · relation, and the player tag
  bool player = false;
  QString button;
  std::optional<QString> success;  // none for a player's country: the engine words its answer
};
/// The first 12 ready sellers of `count` of the type, in the engine's order (best relation first).
std::vector<ArmsOfferView> armsOffers(const GameController& controller, UnitType type, std::int64_t count);

class UnitOrderCard : public QWidget {
  Q_OBJECT

 public:
  /// `count` is the one kept from an earlier build, else the default; `keep` hears every change.
  UnitOrderCard(GameController& controller, UnitType type, std::optional<std::int64_t> count,
                std::function<void(std::int64_t)> keep, QWidget* parent = nullptr);

  const UnitOrderCardView& view() const { return view_; }
  std::int64_t count() const { return count_; }
  void setCount(std::int64_t count);

  /// Asks for a typed count.
  void typeCount();
  /// Opens the purchase sheet for the count now.
  void openPurchase();

 private:
  void showCount_();
  void addStepper_(QHBoxLayout* row, QWidget* box);
  void addOrders_(QHBoxLayout* row, QWidget* box);

  QPointer<GameController> controller_;
  UnitOrderCardView view_;
  std::int64_t count_ = 1;
  std::function<void(std::int64_t)> keep_;
  QAbstractButton* countButton_ = nullptr;
  class QLabel* total_ = nullptr;
};

}  // namespace dravik
