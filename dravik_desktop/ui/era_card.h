#pragma once
// The card panels lay their rows out on: a rounded tile in the era's colour
// that does nothing when pressed.

#include <QColor>
#include <QString>
#include <QWidget>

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

/// The era's card behind one row of a list, lighter under the pointer. Leaves `painter` antialiased and
/// without a pen for what the row draws on it.
void paintEraCardRow(QPainter& painter, const QStyleOptionViewItem& option, const QRect& box);

}  // namespace dravik
