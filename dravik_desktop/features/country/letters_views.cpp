/*
 * Paints and sizes the small pieces that message lists are made of, and builds the row a message
 * is typed in. Clamped text has one source for its lines: the height and the painting both ask for
 * the lines at the given width, so they agree on where the text breaks. The typing field measures
 * its document after each edit and sets its own height from that. A hold card runs a timer beside
 * the ordinary button handling, and a flag shared by the timeout and the release keeps one press
 * from counting as both a hold and a tap.
 */
#include "features/country/letters_views.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <utility>

#include "game/services/audio_service.h"
#include "ui/icons.h"
#include "ui/ui_clock.h"
#include "ui/widgets.h"

namespace dravik {

// ---- LettersBadge ----------------------------------------------------------------------------------

LettersBadge::LettersBadge(int count, QColor color, QWidget* parent)
    : QWidget(parent), count_(count), color_(std::move(color)) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The count gets 6 pixels on either side, but the badge is never narrower than it is high: a 7
// pixel digit would give 19 and is raised to 22, a 24 pixel number gives 36.
QSize LettersBadge::sizeHint() const {
  const QFontMetrics fm(kitFont(11, 900));
  return {std::max(22, fm.horizontalAdvance(QString::number(count_)) + 12), 22};
}

void LettersBadge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color_);
  // The half pixel inset keeps the antialiased edge inside the widget.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // Half the height as radius makes a circle at the least width and a pill once the number needs
  // more room.
  p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
  p.setPen(Qt::black);
  p.setFont(kitFont(11, 900));
  p.drawText(rect(), Qt::AlignCenter, QString::number(count_));
}

// ---- ClampedText -----------------------------------------------------------------------------------

QPlainTextEdit* messageField(QWidget* parent, int limit, std::function<void(const QString&)> changed) {
  auto* field = new QPlainTextEdit(parent);
  field->setFont(kitFont(14, 500));
  // Tab moves on to the next control instead of being typed into the message.
  field->setTabChangesFocus(true);
  field->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  const int line = QFontMetrics(field->font()).lineSpacing();
  const int frame = 2 * static_cast<int>(field->document()->documentMargin()) + 2 * field->frameWidth();
  // A plain text document reports its height in lines, not pixels, wrapped lines included. It is
  // held between 1 and 4 before it is turned into pixels, so a text of six lines gets the height
  // of four and scrolls.
  auto fit = [field, line, frame] {
    const int lines = std::clamp(static_cast<int>(field->document()->size().height()), 1, 4);
    field->setFixedHeight(lines * line + frame);
  };
  QObject::connect(field, &QPlainTextEdit::textChanged, field,
                   [field, limit, fit, changed = std::move(changed)] {
                     const QString text = field->toPlainText();
                     if (text.size() > limit) {
                       // Putting the shortened text back would raise textChanged again from inside
                       // its own handler; the blocker stops that for the length of this branch.
                       const QSignalBlocker block(field);
                       field->setPlainText(text.left(limit));
                       // Setting the text sends the cursor to the start, so it is moved back to
                       // where the writer was typing.
                       field->moveCursor(QTextCursor::End);
                     }
                     // The field is read again here because `text` may still be the version before
                     // the cut.
                     if (changed) changed(field->toPlainText());
                     fit();
                   });
  // No edit has happened yet, so the resting height has to be set by hand once.
  fit();
  return field;
}

MessageRow messageRow(QWidget* parent, int limit, std::function<void(const QString&)> changed,
                      std::function<void()> send, const QColor& color) {
  auto* row = new QWidget(parent);
  auto* across = new QHBoxLayout(row);
  across->setContentsMargins(0, 0, 0, 0);
  across->setSpacing(8);
  QPlainTextEdit* field = messageField(row, limit, std::move(changed));
  across->addWidget(field, 1);
  auto* button = new PrimaryButton(
      {.label = QString(), .action = std::move(send), .icon = iconNamed("send"), .color = color}, row);
  // Aligned to the bottom, the button stays level with the last line while the field grows upward
  // beside it.
  across->addWidget(button, 0, Qt::AlignBottom);
  return {row, field, button};
}

void scrollToEndSoon(QScrollArea* scroll) {
  // A queued call waits for its turn in the event loop. Read at once, the scroll bar's maximum
  // could still be the one from before the new message was laid out.
  QMetaObject::invokeMethod(
      scroll,
      [scroll = QPointer<QScrollArea>(scroll)] {
        if (scroll) scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
      },
      Qt::QueuedConnection);
}

ClampedText::ClampedText(QString text, QFont font, QColor color, int lines, QWidget* parent)
    : ClampedText(std::move(text), KitText(font), std::move(color), lines, parent) {}

ClampedText::ClampedText(QString text, double pixelSize, int weight, QColor color, int lines, QWidget* parent)
    : ClampedText(std::move(text), KitText(pixelSize, weight), std::move(color), lines, parent) {}

ClampedText::ClampedText(QString text, KitText style, QColor color, int lines, QWidget* parent)
    : QWidget(parent),
      text_(std::move(text)),
      style_(std::move(style)),
      color_(std::move(color)),
      lines_(lines) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Without this flag a layout would use the one-line size hint and would not ask for the height
  // that the wrapped text needs.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

// Lays the text out afresh on each call. No width or no text gives an empty list, which the height
// calculation turns into one blank line.
QStringList ClampedText::shownLines(int width) const {
  QStringList out;
  if (width <= 0 || text_.isEmpty()) return out;
  // Line breaks of the text count as spaces: the preview is a flow of words.
  QString flat = text_;
  flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
  QTextLayout layout(flat, style_.layoutFont());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setTextDirection(layoutDirection());
  layout.setTextOption(option);
  layout.beginLayout();
  int start = 0;
  while (out.size() < lines_) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    // The layout font is larger than the shown one by the style's scale, so the width is scaled
    // the same way to make the breaks fall where the painted text needs them.
    line.setLineWidth(width * style_.scale());
    start = line.textStart();
    out << flat.mid(start, line.textLength());
  }
  // One line more than allowed is asked for as a test: if the layout can still make it, some text
  // was left over.
  const bool more = layout.createLine().isValid();
  layout.endLayout();
  if (more && !out.isEmpty()) {
    // The last line takes the rest of the text and loses its end to the ellipsis.
    out.back() = style_.elided(flat.mid(start), width);
  }
  // Wrapping leaves the space at the break on the line, which would shift the text when it is
  // aligned to the far side.
  for (QString& l : out) l = l.trimmed();
  return out;
}

// At least one line is counted, so an empty text keeps its row's height.
int ClampedText::heightForWidth(int width) const {
  const int n = std::max<int>(1, static_cast<int>(shownLines(width).size()));
  return n * style_.wholeLineSpacing();
}

// The wish is one line, at most 360 wide; the spare pixel guards against wrapping a text that just
// fits.
QSize ClampedText::sizeHint() const {
  return {std::min(style_.wholeAdvance(text_) + 1, 360), style_.wholeLineSpacing()};
}

QSize ClampedText::minimumSizeHint() const {
  return {0, style_.wholeLineSpacing()};
}

void ClampedText::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setPen(color_);
  const int pitch = style_.wholeLineSpacing();
  // Leading alignment is turned into left or right for the layout direction, so Arabic text starts
  // at the right edge.
  QTextOption option(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading) | Qt::AlignVCenter);
  option.setTextDirection(layoutDirection());
  option.setWrapMode(QTextOption::NoWrap);
  int y = 0;
  for (const QString& line : shownLines(width())) {
    style_.draw(p, QRectF(0, y, width(), pitch), line, option);
    y += pitch;
  }
}

// ---- HoldCard --------------------------------------------------------------------------------------

HoldCard::HoldCard(std::function<void()> tap, std::function<void()> hold, QColor tint, QWidget* parent)
    : QAbstractButton(parent), tap_(std::move(tap)), hold_(std::move(hold)), tint_(std::move(tint)) {
  setCursor(Qt::PointingHandCursor);
  timer_ = UiClock::current().createTimer();
  // The flag is set before the action, so a release arriving while the action runs is already
  // known to end a hold. Raising the button first keeps it from staying drawn as pressed under a
  // menu.
  timer_->onTimeout = [this] {
    if (!hold_) return;
    held_ = true;
    setDown(false);
    sfx(Sfx::tap);
    hold_();
  };
  connect(this, &QAbstractButton::clicked, this, [this] {
    sfx(Sfx::tap);
    if (tap_) tap_();
  });
}

// Defined here because the header merely declares UiTimer, and deleting it needs the full type.
HoldCard::~HoldCard() = default;

void HoldCard::paintEvent(QPaintEvent*) {
  if (!tint_.isValid()) return paintEraCard(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(Qt::NoPen);
  // The opaque card goes down first; the tint above it is translucent and would otherwise let the
  // background show through.
  p.setBrush(eraCardColor());
  p.drawRoundedRect(box, 12, 12);
  QColor fill = tint_;
  fill.setAlphaF(0.12);
  QColor edge = tint_;
  edge.setAlphaF(0.45);
  p.setBrush(fill);
  p.setPen(QPen(edge, 1));
  p.drawRoundedRect(box, 12, 12);
}

QSize HoldCard::sizeHint() const {
  return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint();
}

void HoldCard::mousePressEvent(QMouseEvent* event) {
  held_ = false;
  QAbstractButton::mousePressEvent(event);
  // The base class has handled the press by now, so isDown tells whether it was one the button
  // accepts. Other mouse buttons do not start the timer.
  if (hold_ && isDown()) timer_->start(kHoldMs);
}

void HoldCard::mouseReleaseEvent(QMouseEvent* event) {
  timer_->stop();
  // The release that ends a hold stops here and does not reach the base class, so no click and no
  // tap follow.
  if (held_) {
    held_ = false;
    event->accept();
    return;
  }
  QAbstractButton::mouseReleaseEvent(event);
}

void HoldCard::contextMenuEvent(QContextMenuEvent* event) {
  if (!hold_) return QAbstractButton::contextMenuEvent(event);
  event->accept();
  // The same press may have started the timer; left running, it would carry out the hold action a
  // second time.
  timer_->stop();
  hold_();
}

}  // namespace dravik
