#pragma once
// The small views every panel is built from: buttons, statistic tiles and
// their grid, meters, chips, titles, the glass panel, the empty-list hint, the
// country dot and the spark line. Each is rebuilt from its inputs and keeps no
// state of its own. Painted parts are pure functions of (size, inputs).

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

#include "core/theme/accent_colors.h"
#include "ui/icons.h"
#include "ui/kit_text.h"
#include "ui/panel_shadow.h"

class QAbstractScrollArea;
class QBoxLayout;
class QLabel;
class QPainter;
class QScrollArea;

namespace dravik {

/// The body font at a pixel size and weight (400 … 900), unhinted.
QFont kitFont(double pixelSize, int weight);
/// The card colour of the current era.
QColor eraCardColor();
/// A scroll area with no frame, no sideways bar and a see-through viewport,
/// its content sized to its width.
void makeClearScroll(QScrollArea* scroll);
/// Adds widgets to a page's column above its closing stretch, each after the one added before: what
/// a page builds after its first frame goes where the page would have had it.
class AboveStretch {
 public:
  explicit AboveStretch(QWidget* page);
  void add(QWidget* widget);

 private:
  QBoxLayout* column_;
  int at_;
};
/// Calls `nearEnd` after the frame whenever the view of `scroll` comes within half a screen of the end
/// of its content, for lists that build their rows as the reader scrolls towards them.
void whenNearScrollEnd(QAbstractScrollArea* scroll, QObject* context, std::function<void()> nearEnd);
/// Fills the widget with the era's rounded card, from its paintEvent.
void paintEraCard(QWidget* widget);
/// Paints the theme's own card over the widget (its colour, corner and border: bronze in 1200), from
/// its paintEvent; for cards that name no colours of their own.
void paintThemeCard(QWidget* widget);

/// A row drawn as the era's card, as tall as its layout, that answers a press
/// with the tap sound and choose: the base of the result and pick rows.
class EraCardButton : public QAbstractButton {
 public:
  EraCardButton(std::function<void()> choose, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent*) override;
  QSize sizeHint() const override;
};
/// A label that never reads its text as markup, in the kit font and a colour.
QLabel* plainLabel(const QString& text, double pixelSize, int weight, const QColor& color, QWidget* parent = nullptr);
/// A plain label that wraps, named `name`.
QLabel* wrappedLabel(const QString& text, double size, int weight, unsigned int color, const QString& name,
                     QWidget* parent);
/// The label centred and wrapping; returns it.
QLabel* centredLabel(QLabel* label);

/// One line of text cut with an ellipsis at the end when it does not fit.
/// A rounded rectangle filled with one colour: painted, so that many of them cost no style of their own.
class RoundedFill : public QWidget {
 public:
  RoundedFill(QColor color, double radius, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor color_;
  double radius_;
};

class LineText : public QWidget {
  Q_OBJECT

 public:
  LineText(QString text, QFont font, QColor color, QWidget* parent = nullptr);
  /// In the kit font at `pixelSize`, which may be fractional.
  LineText(QString text, double pixelSize, int weight, QColor color, QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  void setText(const QString& text);
  /// Text aligned to the end edge instead of the start.
  void setAlignEnd(bool end);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  KitText style_;
  QColor color_;
  bool alignEnd_ = false;
};

/// A painted button: optional fill and border, the icon and then the label.
class KitButton : public QAbstractButton {
  Q_OBJECT

 public:
  struct Look {
    QColor fill;     // invalid: none
    QColor border;   // invalid: none
    QColor content;  // icon and label
    int iconSize = 18;
    int labelSize = 14;
    int weight = 800;
    int padX = 16;
    int padY = 13;
  };

  KitButton(const QString& label, Icon icon, QWidget* parent = nullptr);

  QString label() const { return text(); }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  /// The look in the button's current state (enabled or not).
  virtual Look look() const = 0;
  void paintEvent(QPaintEvent* event) override;

 private:
  Icon icon_;
};

struct ButtonOptions {
  QString label;
  std::function<void()> action;  // none: disabled
  Icon icon;
  QColor color;  // invalid: the button's own default
  bool expand = false;
  bool compact = false;
};

/// The kit's buttons: a light haptic (none on the desktop) and the tap sound come before the action.
class TapButton : public KitButton {
  Q_OBJECT

 public:
  TapButton(const ButtonOptions& options, QColor defaultColor, QWidget* parent);

 protected:
  QColor color_;
  bool compact_;

 private:
  std::function<void()> action_;
};

class PrimaryButton : public TapButton {
  Q_OBJECT

 public:
  explicit PrimaryButton(const ButtonOptions& options, QWidget* parent = nullptr);

 protected:
  Look look() const override;
};

class GhostButton : public TapButton {
  Q_OBJECT

 public:
  explicit GhostButton(const ButtonOptions& options, QWidget* parent = nullptr);

 protected:
  Look look() const override;
};

/// A label in its colour, without fill or border: the action of a card's header or a tile.
class TextButton : public TapButton {
  Q_OBJECT

 public:
  explicit TextButton(const ButtonOptions& options, QWidget* parent = nullptr);

 protected:
  Look look() const override;
};

/// A red label in bold, grey while disabled: the stop of work under way on a card.
class StopTextButton : public TapButton {
  Q_OBJECT

 public:
  explicit StopTextButton(const ButtonOptions& options, QWidget* parent = nullptr);

 protected:
  Look look() const override;
};

struct StatTileOptions {
  QString label;
  QString value;
  Icon icon;
  QColor color;  // invalid: sky
  QString sub;   // empty: none
  std::function<void()> onTap;
};

class StatTile : public QWidget {
  Q_OBJECT

 public:
  explicit StatTile(const StatTileOptions& options, QWidget* parent = nullptr);

  /// The width a tile needs beyond its widest line: paddings, the icon and the space after it.
  static constexpr int kChromeWidth = 10 + 20 + 8 + 10;
  /// The width at which `value` stands on its line uncut.
  static int widthFor(const QString& value);
  /// The width at which every line of the tile (label, value and sub line) stands uncut.
  int neededWidth() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<void()> onTap_;
  bool pressed_ = false;
};

/// Tiles in reading order, in max(2, floor(W / minimum)) columns 8 pixels apart.
class StatGrid : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kGap = 8;

  StatGrid(const std::vector<QWidget*>& tiles, int minTileWidth, QWidget* parent = nullptr);

  static int columns(int width, int minTileWidth);
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  int place_(int width, bool apply) const;

  std::vector<QWidget*> tiles_;
  int minTileWidth_;
};

/// Fills `box` as a progress bar of `value` (clamped to 0 … 1) from the start edge of `direction`.
void paintMeter(QPainter& painter, const QRectF& box, double value, const QColor& color,
                Qt::LayoutDirection direction);

class MeterBar : public QWidget {
  Q_OBJECT

 public:
  MeterBar(double value, QColor color, int height, QWidget* parent = nullptr);
  double value() const { return value_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double value_;
  QColor color_;
};

class MeterRow : public QWidget {
  Q_OBJECT

 public:
  MeterRow(const QString& label, double value, const QString& valueText, QColor color, Icon icon = {},
           QWidget* parent = nullptr);
};

class EffectChip : public QWidget {
  Q_OBJECT

 public:
  EffectChip(QString text, bool good, bool neutral = false, QWidget* parent = nullptr);

  QColor color() const { return color_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  QColor color_;
};

class SectionTitle : public QWidget {
  Q_OBJECT

 public:
  /// `action`, when given, stands at the end of the row.
  SectionTitle(const QString& text, Icon icon = {}, QWidget* action = nullptr, QColor color = {},
               QWidget* parent = nullptr);
};

/// `child` inside a rounded box with a border and a soft shadow below.
class GlassPanel : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    int padding = 14;
    double radius = 14;
    QColor color;   // invalid: the era's panel colour
    QColor border;  // invalid: the era's border colour
  };

  GlassPanel(QWidget* child, Options options, QWidget* parent = nullptr);
  explicit GlassPanel(QWidget* child, QWidget* parent = nullptr) : GlassPanel(child, Options{}, parent) {}
  ~GlassPanel() override;

  PanelShadow* shadow() const { return shadow_.data(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Options options_;
  QPointer<PanelShadow> shadow_;
};

class EmptyHint : public QWidget {
  Q_OBJECT

 public:
  explicit EmptyHint(const QString& text, Icon icon = iconNamed("inbox"), QWidget* parent = nullptr);
};

class CountryDot : public QWidget {
  Q_OBJECT

 public:
  explicit CountryDot(QColor color, int size = 12, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
};

/// The spark line of `values` over `size`: nothing for fewer than two values; the line keeps
/// 2 pixels from the top and the bottom; with `fill` a fading area below it.
void paintSparkline(QPainter& painter, const QSizeF& size, const std::vector<double>& values, const QColor& color,
                    bool fill);

class Sparkline : public QWidget {
  Q_OBJECT

 public:
  Sparkline(std::vector<double> values, QColor color, int height, bool fill = false, QWidget* parent = nullptr);

  /// Repaints only when the values or the colour are others.
  void setValues(std::vector<double> values, QColor color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<double> values_;
  QColor color_;
  bool fill_;
};

}  // namespace dravik
