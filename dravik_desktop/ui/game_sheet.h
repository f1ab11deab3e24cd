#pragma once
// Panels open as modal bottom sheets in the look of the current era;
// `GameSheet` is the common frame inside one.

#include <QColor>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "ui/icons.h"

namespace dravik {

/// One open sheet: the barrier over the window and the sheet at its bottom.
class SheetRoute : public QWidget {
  Q_OBJECT

 public:
  using Done = std::function<void(std::optional<QVariant>)>;

  SheetRoute(double heightFraction, Done done, QWidget* parent = nullptr);

  /// The sheet around `context`; nullptr outside one.
  static SheetRoute* of(QWidget* context);

  /// Closes the sheet, completing it with `value` (nothing by default). Later calls do nothing.
  void close(std::optional<QVariant> value = std::nullopt);

  bool medieval() const { return medieval_; }
  double heightFraction() const { return heightFraction_; }
  /// The sheet itself, sized and placed at the bottom.
  QWidget* sheet() const { return sheet_; }
  void setContent(QWidget* content);
  /// Covers the host and puts the sheet at its bottom.
  void relayout() { place_(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void place_();

  double heightFraction_;
  Done done_;
  bool medieval_;
  bool closed_ = false;
  QWidget* sheet_;
  QWidget* content_ = nullptr;
  int dragOffset_ = 0;
  int dragStartY_ = -1;
};

using SheetBuilder = std::function<QWidget*(SheetRoute& sheet)>;

/// Opens the builder's view as a modal sheet no taller than `heightFraction` of the window;
/// `done` gets the value the sheet closes with, or nothing. Returns nullptr (and calls
/// nothing) when `context` has no overlay.
SheetRoute* showGameSheet(QWidget* context, const SheetBuilder& builder, double heightFraction,
                          SheetRoute::Done done = {});
/// As showGameSheet, for a caller that only waits for the sheet to be over: `over` runs once
/// when it closes, or at once when `context` has no overlay and nothing opened.
SheetRoute* showGameSheetThen(QWidget* context, const SheetBuilder& builder, double heightFraction,
                              std::function<void()> over);

struct GameSheetOptions {
  QString title;
  /// A three-letter country id: its flag stands before the title and no icon is drawn.
  QString flagOf;
  Icon icon;
  QColor iconColor;  // invalid: amber
  QWidget* child = nullptr;
  std::vector<QWidget*> actions;
};

/// The frame of a panel in a sheet: handle, header (icon or seal, title, actions, close), body.
class GameSheet : public QWidget {
  Q_OBJECT

 public:
  static constexpr unsigned int kAmber = 0xFFF59E0B;
  static constexpr unsigned int kSealRed = 0xFF8E1F1A;

  explicit GameSheet(GameSheetOptions options, QWidget* parent = nullptr);
};

}  // namespace dravik
