#pragma once
// The controls that stand over the game's map: the column of round buttons
// with its layer picker, and the column of the newest toast notices (also on
// the game screen). None keeps state of its own: every rebuild reads the
// controller anew, and they act only by opening panels or through the
// controller's operations.

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "game/game_controller.h"
#include "ui/icons.h"

class QVBoxLayout;

namespace dravik {

class SheetRoute;
class ToastTile;

/// One round button of the map's side column as it is to be drawn.
struct SideButton {
  QString key;    // the button's object name
  QString label;  // its tooltip
  Icon icon;
  std::optional<unsigned int> color;  // none: the era's default
  int badge = 0;                      // 0: no badge
  std::function<void(QWidget* context, GameController& controller)> action;
};

/// The side buttons top to bottom; `back` closes the map screen.
std::vector<SideButton> sideButtons(const GameController& controller, std::function<void()> back);

/// One tile of the layer picker.
struct LayerTile {
  MapMode mode;
  QString label;
  Icon icon;
  bool current = false;
};
/// The eight map modes in their order, the controller's one marked.
std::vector<LayerTile> layerTiles(MapMode current);

/// The notices the toast column shows: the last three of the list, newest first.
std::vector<NoticePtr> toastColumn(const std::vector<NoticePtr>& toasts);

/// The banner of pick mode: an amber rim, a touch icon and the prompt.
class PickBanner : public QWidget {
  Q_OBJECT

 public:
  explicit PickBanner(const QString& prompt, QWidget* parent = nullptr);
};

/// A circle with a translucent dark fill and an outline, its icon, and a red count badge at the top right.
class RoundButton : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr int kDiameter = 44;
  static constexpr int kBadgeReach = 2;  // how far the badge stands out of the circle
  static constexpr int kIconSize = 21;

  RoundButton(Icon icon, const QString& label, std::function<void()> action, int badge = 0,
              std::optional<unsigned int> color = std::nullopt, QWidget* parent = nullptr);

  int badge() const { return badge_; }
  std::optional<unsigned int> color() const { return color_; }
  /// The circle inside the button's box.
  QRect circle() const;
  /// Where the badge is drawn; empty without a badge.
  QRect badgeRect() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Icon icon_;
  int badge_;
  std::optional<unsigned int> color_;
};

/// The map screen's column of round buttons; `back` closes the screen.
class SideButtons : public QWidget {
  Q_OBJECT

 public:
  /// Between the circles.
  static constexpr int kGap = 8;

  SideButtons(GameController& controller, std::function<void()> back, QWidget* parent = nullptr);
  void rebuild();

 private:
  QPointer<GameController> controller_;
  std::function<void()> back_;
  QVBoxLayout* column_;
};

/// The layer picker: a sheet of the eight map modes at half the window; a tap closes it and, this long after,
/// sets the mode.
inline constexpr int kLayerAfterCloseMs = 30;
SheetRoute* pickMapMode(QWidget* context, GameController& controller);

/// The newest notices as toast tiles, each tile kept with its notice across rebuilds.
class GameToasts : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kShown = 3;

  /// `onMap`: taps fly the map to the notice's province; on the game screen they open the map there.
  GameToasts(GameController& controller, bool onMap, QWidget* parent = nullptr);

  bool onMap() const { return onMap_; }
  /// The tiles on screen, top to bottom.
  std::vector<ToastTile*> tiles() const;
  void rebuild();

 private:
  void tapped_(const NoticePtr& notice);

  QPointer<GameController> controller_;
  bool onMap_;
  QVBoxLayout* column_;
  std::map<const SimNotice*, QPointer<ToastTile>> tiles_;
};

}  // namespace dravik
