#pragma once
// "مركز القيادة": the grid of tiles that opens the game's further panels,
// switches music and sound and leaves the game; and the two small sheets of a
// single-player game it leads to, the world's settings and the save slots.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "ui/icons.h"

class QVBoxLayout;

namespace dravik {

class GameController;
class Navigator;

struct MoreTile {
  using Action = std::function<void(QWidget* context, GameController& controller)>;

  int number = 0;  // its row in the menu's table; the tile's view is "more-tile-" + number
  QString label;
  Icon icon;
  unsigned int color = 0;
  Action action;
  bool toggle = false;  // a switch: the grid stays open and the tile shows the state it switched to
};

/// The tiles whose conditions hold, in order; music and sound read the profile now.
std::vector<MoreTile> moreMenuTiles(GameController& controller);

/// `open` "politics" or "research" opens that panel instead of the grid; `done` when what opened closes.
void showMoreMenu(QWidget* context, GameController& controller,
                  const std::optional<QString>& open = std::nullopt, std::function<void()> done = {});

/// The settings sheet's body: one switch row per setting ("setting-" + key), redrawn after each change.
class SettingsBody : public QWidget {
  Q_OBJECT

 public:
  explicit SettingsBody(GameController& controller, QWidget* parent = nullptr);

 private:
  void rebuild_();

  QPointer<GameController> controller_;
  QVBoxLayout* column_;
  std::vector<QWidget*> rows_;
};

void showSettingsSheet(QWidget* context, GameController& controller, std::function<void()> done = {});

inline constexpr const char* kSavedText = "تم الحفظ";
inline constexpr const char* kSaveFailedText = "تعذر حفظ اللعبة";

/// Pauses the game, then opens the three manual slots ("save-slot1" …); a slot overwrites without asking.
void showSaveSheet(QWidget* context, GameController& controller, std::function<void()> done = {});

void registerMoreMenu(Navigator& navigator);

}  // namespace dravik
