#pragma once
// The game screen's drawer: the main navigation of a running game, a fixed
// header and one long list of entries grouped by theme. Which entries stand,
// their labels and their badges come from the controller on every rebuild;
// the menu keeps no game state of its own.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

#include "features/game/side_menu_rows.h"
#include "ui/icons.h"

class QPixmap;
class QScrollArea;
class QVBoxLayout;

namespace dravik {

class GameController;

class GameSideMenu : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 300;
  static constexpr int kSealSize = 30;
  static constexpr unsigned int kSealColor = 0xFF8E1F1A;
  static constexpr const char* kEmblemAsset = "brand/emblem.png";  // under the asset folder

  /// `close` hides the drawer; a tap runs it before its entry's action.
  GameSideMenu(GameController& controller, std::function<void()> close, QWidget* parent = nullptr);

  /// Follows the controller: header, rows, labels and badges. A hidden menu waits for its next showing.
  void rebuild();
  /// Closes the menu, then on the next turn of the event loop runs `action` while the menu still exists.
  void tap(SideMenuRow::Action action);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void fill_();
  void placeRows_(const std::vector<SideMenuRow>& rows, const std::vector<QString>& looks,
                  std::multimap<QString, QWidget*>& kept);
  void fillHeader_(const QPixmap& emblem);
  QWidget* entry_(const SideMenuRow& row, QWidget* parent);

  QPointer<GameController> controller_;
  bool medieval_;
  std::function<void()> close_;
  QScrollArea* scroll_ = nullptr;
  QVBoxLayout* list_ = nullptr;
  QWidget* headerBox_ = nullptr;
  SideMenuHeader header_;
  bool headerShown_ = false;
  bool headerGlobe_ = false;    // the header shows the globe: the emblem image did not load
  std::vector<QString> looks_;  // what each row of the list shows, in order
  bool leaving_ = false;
};

}  // namespace dravik
