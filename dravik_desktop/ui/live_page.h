#pragma once
// The scrolling body of a sheet that rebuilds its whole content on every change
// of the game: the new page takes the old one's place at the same scroll
// position, so a game day does not throw the reader back to the top. The
// control under the pointer keeps its place on screen too: a row the new page
// adds or drops above it (a queue row after a tap on "+5 آلاف", a building
// going up) is taken up by the scroll, so a second tap lands where the first did.

#include <QPointer>
#include <QScrollArea>
#include <QString>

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
  /// A named control of the page on show under the pointer: its name, its place among the controls
  /// of that name inside `within`, and where its top stands on screen. `within` is the nearest of its
  /// named holders whose name no other widget of the page bears (a card's "dip-proposal-5" around its
  /// "accept"), or empty for the page itself: a card arriving above holds controls of the same names,
  /// which would shift a place counted over the whole page.
  struct Pointed {
    QString within;
    QString name;
    qsizetype ordinal = 0;
    int top = 0;
  };
  std::optional<Pointed> pointed_() const;
  /// The new page's control that `pointed` names, put back at its old top by the scroll, with blank
  /// room at the page's top or foot where the scroll cannot go far enough.
  void keep_(const Pointed& pointed);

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
