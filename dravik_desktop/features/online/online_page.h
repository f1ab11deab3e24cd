#pragma once
// The frame the online road's pages share: a bar with the back step and the
// title (and an action at its end), a scrolling column below it, all on the
// online background. Each screen clears and refills the column on every
// change of its state.

#include <QString>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace dravik {

class OnlinePage : public QWidget {
  Q_OBJECT

 public:
  /// `name` names the page; its back button is `name` + "-back".
  OnlinePage(const QString& name, const QString& title, QWidget* parent = nullptr);

  void setTitle(const QString& title);
  /// Puts `action` at the end of the bar.
  void setBarAction(QWidget* action);
  /// The column, emptied.
  QVBoxLayout* clearColumn();
  QVBoxLayout* column() const { return column_; }
  QWidget* body() const { return body_; }
  QScrollArea* scroll() const { return scroll_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* title_;
  QWidget* bar_;
  QScrollArea* scroll_;
  QWidget* body_;
  QVBoxLayout* column_;
};

/// Puts `page` in the place of `old` on its page stack; pushed when `old` is not on top.
void replacePage(QWidget* old, QWidget* page);

}  // namespace dravik
