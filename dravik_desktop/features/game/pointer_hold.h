#pragma once
// Keeps the card under the pointer where it is while the screen around it
// changes: a row that comes or goes above it (a notice, a banner, a card of
// the column) would otherwise slide another card under a click on its way.
// The shift is taken up by scrolling the column, and by blank room at the
// column's top or foot where the scroll cannot go far enough; that room goes
// when the pointer leaves the column.

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>
#include <vector>

class QScrollArea;
class QWidget;

namespace dravik {

class PointerHold : public QObject {
 public:
  /// Holds the cards of `column`'s scrolled widget, one per item of its layout.
  explicit PointerHold(QScrollArea* column);

  /// Notes the card under the pointer and where it stands on screen; call before a change.
  void note();
  /// Puts the noted card back where it stood; call after the change.
  void restore();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Held {
    QString name;
    int ordinal = 0;  // among the cards of that name, from the top
    int top = 0;      // on screen
  };
  /// The shown cards, top to bottom.
  std::vector<QWidget*> cards_() const;
  std::optional<Held> cardAt_(int globalY) const;
  QWidget* find_(const Held& held) const;
  void pad_(int top, int bottom);
  void flush_();

  QPointer<QScrollArea> column_;
  std::optional<Held> held_;
  QPointer<QWidget> padded_;  // the scrolled widget whose margins carry the room
  QMargins base_;
};

}  // namespace dravik
