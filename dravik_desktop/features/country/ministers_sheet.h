#pragma once
// The ministers: three areas of government handed to computer ministers who act
// every third game day, the report of what they did, and in online rounds with
// gold the vice president bought once for the round. The sheet follows the game
// live; it acts through the command "delegate" and the store item "vp".

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ui/dialog_service.h"
#include "ui/navigator.h"

namespace dravik {

class GameController;
class LivePage;

/// The store item's price in gold, the one the dialog shows.
std::int64_t vicePresidentPrice();

struct MinisterView {
  QString area;  // "economy", "research", "military"
  QString title;
  QString description;
  const char* icon = "";
  unsigned int color = 0;
  bool on = false;
};

struct MinisterLogView {
  QString text;
  QString date;
};

struct VicePresidentView {
  bool serving = false;
  std::optional<QString> buy;  // the button's label while none serves
};

struct MinistersView {
  QString intro;
  std::optional<VicePresidentView> vicePresident;  // online rounds with gold only
  std::vector<MinisterView> ministers;
  std::optional<QString> emptyLog;
  std::vector<MinisterLogView> log;  // newest first, at most 20
};

MinistersView ministersView(const GameController& controller);

/// The purchase dialog for a balance: its text, and the filled button enabled from the price up.
ConfirmAsk vicePresidentAsk(std::int64_t gold);

inline constexpr const char* kVicePresidentBought = "صار لدولتك نائب رئيس: يتولى الدولة كلها حين تغيب";

/// The vice-president card.
class VicePresident : public QWidget {
  Q_OBJECT

 public:
  VicePresident(GameController& controller, const VicePresidentView& view, QWidget* answers,
                QWidget* parent = nullptr);

  /// Asks, then uses the item "vp"; each step acts only while the sheet's body is still shown.
  void buyVicePresident();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointer<GameController> controller_;
  QPointer<QWidget> answers_;
  bool serving_;
};

/// The sheet's body, rebuilt on every change of the controller.
class Ministers : public QWidget {
  Q_OBJECT

 public:
  explicit Ministers(GameController& controller, QWidget* parent = nullptr);

  void rebuild();

 private:
  QPointer<GameController> controller_;
  LivePage* scroll_ = nullptr;
};

/// Opens the sheet at 0.7 of the window; `done` when it closes.
void showMinisters(QWidget* context, GameController& controller, std::function<void()> done = {});

void registerMinisters(Navigator& navigator);

}  // namespace dravik
