#pragma once
// The card panels lay their rows out on: a rounded tile in the era's colour
// that does nothing when pressed.

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPainter;
class QRect;
class QStyleOptionViewItem;

namespace dravik {

class EraCard : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

/// The era's card with a thin border in a colour of its own.
class BorderedEraCard : public QWidget {
 public:
  BorderedEraCard(QColor border, QWidget* parent) : QWidget(parent), border_(std::move(border)) {}

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor border_;
};

struct TitledValueOptions {
  QString title;
  QString value;
  QColor color;  // the value's
  /// The small one of a row of figures: tighter, in smaller type.
  bool small = false;
};

/// A title in small grey over its value in bold colour, on the era's card.
class TitledValueCard : public EraCard {
 public:
  explicit TitledValueCard(const TitledValueOptions& options, QWidget* parent = nullptr);

  QLabel* valueLabel() const { return value_; }

 private:
  QLabel* value_;
};

struct FigureRowOptions {
  QString name;  // the card's object name
  QString title;
  QString sub;  // the grey line under the title
  QString figure;
  QString figureName;  // the figure label's object name
  QColor color;        // the figure's
  double figureSize = 13.5;
  int figureWeight = 800;
  /// Set: the whole card is a button that does this.
  std::function<void()> onTap;
};

/// A row on the era's card: a title with a grey line under it, and a figure at its end.
QWidget* figureRow(FigureRowOptions options, QWidget* parent);

/// The era's card behind one row of a list, lighter under the pointer. Leaves `painter` antialiased and
/// without a pen for what the row draws on it.
void paintEraCardRow(QPainter& painter, const QStyleOptionViewItem& option, const QRect& box);

}  // namespace dravik
