#pragma once
// The main menu's own views: the splash, the emblem, the title, the rank card,
// the large mode buttons, the small tiles and their two-column grid, and the
// veil that darkens the map behind the entries.

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "features/menu/main_menu_model.h"
#include "ui/icons.h"
#include "ui/ui_clock.h"

namespace dravik {

/// The loading page.
class Splash : public QWidget {
  Q_OBJECT

 public:
  explicit Splash(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

/// The brand image, or the globe icon where the image cannot be loaded.
QWidget* menuEmblem(QWidget* parent);

/// "زنتار" filled with a gradient from light amber to amber.
class GradientTitle : public QWidget {
  Q_OBJECT

 public:
  GradientTitle(QString text, double pixelSize, QWidget* parent = nullptr);
  const QString& text() const { return text_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  QFont font_;
};

/// The commander rank card; a tap opens the talents.
class RankCard : public QAbstractButton {
  Q_OBJECT

 public:
  RankCard(const RankCardModel& model, std::function<void()> onTap, QWidget* parent = nullptr);
  double meter() const { return meter_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double meter_;
};

/// A large entry or a small tile of the menu, painted from its model entry. A tap runs
/// `onTap`, a press held for `kLongPressMs` runs `onLongPress` instead. A tile without a
/// tap is drawn at 55 % opacity and does nothing.
class MenuControl : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr int kLongPressMs = 500;
  static constexpr double kDisabledOpacity = 0.55;

  MenuControl(const MenuEntry& entry, std::function<void()> onTap, std::function<void()> onLongPress,
              QWidget* parent = nullptr);

  const MenuEntry& entry() const { return entry_; }
  /// The opacity the control is painted with.
  double opacity() const { return isEnabled() ? 1.0 : kDisabledOpacity; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void paintModeButton_(QPainter& painter);
  void paintTile_(QPainter& painter);

  MenuEntry entry_;
  std::function<void()> onLongPress_;
  std::unique_ptr<UiTimer> hold_;
  bool held_ = false;
};

/// Tiles in two columns 10 pixels apart, each cell 2.1 times as wide as high.
class TileGrid : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kGap = 10;
  static constexpr double kAspect = 2.1;

  TileGrid(std::vector<QWidget*> tiles, QWidget* parent = nullptr);
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::vector<QWidget*> tiles_;
};

/// The darkening over the menu's map, heavier toward the bottom.
class Veil : public QWidget {
  Q_OBJECT

 public:
  explicit Veil(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace dravik
