#pragma once
// Bought protection of online rounds: a few real hours in which no war is
// declared on the country nor by it, paid from its treasury.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "ui/navigator.h"

namespace dravik {

class GameController;

struct ProtectionView {
  QString intro;
  QString bought;        // "اشتريتها" tile
  QString now;           // "الحماية الآن" tile
  bool covered = false;  // shielded or under start protection: the tile is green
  QString buyLabel;
  std::optional<QString> blocked;  // why the button is disabled
  QString outlasted;  // the round ends before a shield bought now would: said under the button and when asked
};
ProtectionView protectionView(const GameController& controller);

/// The time a shield ending on `lastDay` leaves from `today`: hours with one decimal, minutes under an hour,
/// or game days in a round without real minutes per day.
QString protectionLeftText(std::int64_t lastDay, std::int64_t today, double minutesPerDay);

/// The sheet's body, rebuilt whenever the game changes.
class ProtectionSheet : public QWidget {
  Q_OBJECT

 public:
  explicit ProtectionSheet(GameController& controller, QWidget* parent = nullptr);

  void rebuild();
  const ProtectionView& view() const { return view_; }
  /// Asks first; buys while the sheet is still shown.
  void confirmPurchase();

 private:
  QPointer<GameController> controller_;
  ProtectionView view_;
  QWidget* content_ = nullptr;
};

void showProtectionSheet(QWidget* context, GameController& controller, std::function<void()> done = {});

void registerProtectionSheet(Navigator& navigator);

}  // namespace dravik
