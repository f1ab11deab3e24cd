#pragma once
// The small views every panel is built from: chips, titles, the glass panel, the
// empty-list hint, the country dot and the spark line, with the buttons and the
// statistic tiles and meters of their own files, so that one include brings the
// whole kit. Each is rebuilt from its inputs and keeps no state of its own.
// Painted parts are pure functions of (size, inputs).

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
#include "ui/kit_buttons.h"
#include "ui/kit_text.h"
#include "ui/panel_shadow.h"
#include "ui/stat_tiles.h"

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
QLabel* plainLabel(const QString& text, double pixelSize, int weight, const QColor& color,
                   QWidget* parent = nullptr);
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
void paintSparkline(QPainter& painter, const QSizeF& size, const std::vector<double>& values,
                    const QColor& color, bool fill);

class Sparkline : public QWidget {
  Q_OBJECT

 public:
  Sparkline(std::vector<double> values, QColor color, int height, bool fill = false,
            QWidget* parent = nullptr);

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
