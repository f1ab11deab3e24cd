#pragma once
// The scrolling body of a sheet that rebuilds its whole content on every change
// of the game: the new page takes the old one's place at the same scroll
// position, so a game day does not throw the reader back to the top; and the
// card under a resting pointer stays where it stood when cards come or go
// above it, so a click on its way lands on the card the player was reading.

#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <optional>

class QStackedLayout;
class QVBoxLayout;

namespace dravik {

class LivePage : public QScrollArea {
  Q_OBJECT

 public:
  explicit LivePage(QWidget* parent = nullptr);

  /// Shows `page` in place of the current one, which is deleted later: the control whose press
  /// started the rebuild may still be on its call stack.
  void setPage(QWidget* page);
  /// As setPage, for a page whose lower part `fillBelow` adds above its closing stretch. The first
  /// page shows without it and gets it once drawn, unless replaced before: the click that opened the
  /// sheet is answered by a frame first. A later page is filled before it shows, so a reader
  /// scrolled down keeps his place.
  void setPage(QWidget* page, std::function<void()> fillBelow);

  /// The parent to build the next page in: a page filled elsewhere and moved in has its whole tree
  /// restyled again under the program's style sheet.
  QWidget* place() const { return stage_; }

  /// The page on show, not one a rebuild has left for deletion.
  QWidget* page() const { return page_; }

 private:
  struct Held {
    QString name;  // a card of the page's column, found again by its name in the next page
    int top = 0;   // in the viewport
  };
  std::optional<Held> heldCard_() const;
  void keep_(const Held& held);

  // The pages come and go inside one lasting widget: handing the scroll area a new widget would take
  // the old page out of its parent first, which restyles its whole tree just before it is deleted.
  QWidget* stage_;
  QStackedLayout* stack_;
  QPointer<QWidget> page_;
};

/// A page to show in a LivePage: a widget named `name` in `place`, with `column` set to its column in the
/// inner margins and spacing the sheets' pages share.
QWidget* livePageColumn(const QString& name, QVBoxLayout*& column, QWidget* place);

}  // namespace dravik
