#pragma once
// A title of an online round as a small amber badge: its emoji and name on one
// line. Holding it (or the context-menu click) tells what the title is for.

#include <QString>
#include <QWidget>

#include <memory>

#include "rules/titles.h"

namespace dravik {

class UiTimer;

class TitleBadge : public QWidget {
  Q_OBJECT

 public:
  /// How long a press is held before the description shows.
  static constexpr int kHoldMs = 500;

  TitleBadge(const PlayerTitle& title, double size, QWidget* parent = nullptr);
  ~TitleBadge() override;

  /// The badge's one line: the emoji, a space and the name.
  const QString& text() const { return text_; }
  /// What a long press shows: the name, ": " and the description.
  const QString& explanation() const { return explanation_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void explain_();

  QString text_;
  QString explanation_;
  double size_;
  std::unique_ptr<UiTimer> timer_;
};

}  // namespace dravik
