#pragma once
// The small painted pieces the letters centre's rows share: a round count
// badge, text clamped to a few lines with an ellipsis at its logical end, a
// card row that also answers a long press, and the row a message is written in.

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "ui/kit_text.h"

class QScrollArea;

namespace dravik {

class UiTimer;

/// A round badge with a count, black on the colour.
class LettersBadge : public QWidget {
  Q_OBJECT

 public:
  LettersBadge(int count, QColor color, QWidget* parent = nullptr);
  int count() const { return count_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int count_;
  QColor color_;
};

/// The field a message is written in: the kit font, one line at rest growing to four as the player
/// writes, held at `limit` characters with the cursor at the end of what remains; `changed` gets the
/// text after each edit.
QPlainTextEdit* messageField(QWidget* parent, int limit, std::function<void(const QString&)> changed);

/// The row a message is written and sent in: the message field at full width and the send button in
/// `color` at its end, held to the field's bottom as the field grows. The caller names them.
struct MessageRow {
  QWidget* row;
  QPlainTextEdit* field;
  QWidget* send;
};
MessageRow messageRow(QWidget* parent, int limit, std::function<void(const QString&)> changed,
                      std::function<void()> send, const QColor& color);

/// Scrolls `scroll` to its end once the events queued before are handled, when the newest message
/// has its height.
void scrollToEndSoon(QScrollArea* scroll);

/// Text wrapped to at most `lines` lines; what does not fit is cut with "…" at its end.
class ClampedText : public QWidget {
  Q_OBJECT

 public:
  ClampedText(QString text, QFont font, QColor color, int lines, QWidget* parent = nullptr);
  /// In the kit font at `pixelSize`, which may be fractional.
  ClampedText(QString text, double pixelSize, int weight, QColor color, int lines, QWidget* parent = nullptr);
  const QString& text() const { return text_; }
  /// The lines as shown at `width`, the last one cut when the text runs on.
  QStringList shownLines(int width) const;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ClampedText(QString text, KitText style, QColor color, int lines, QWidget* parent);

  QString text_;
  KitText style_;
  QColor color_;
  int lines_;
};

/// A card row (the era's card) that runs `tap` on a click and `hold` on a press held for
/// `kHoldMs` or on the context menu.
class HoldCard : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr int kHoldMs = 500;

  HoldCard(std::function<void()> tap, std::function<void()> hold, QColor tint = {},
           QWidget* parent = nullptr);
  ~HoldCard() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  QSize sizeHint() const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 protected:
  /// Set by a row that needs itself in its actions, once it is made.
  std::function<void()> tap_;
  std::function<void()> hold_;

 private:
  std::unique_ptr<UiTimer> timer_;
  bool held_ = false;
  QColor tint_;
};

}  // namespace dravik
