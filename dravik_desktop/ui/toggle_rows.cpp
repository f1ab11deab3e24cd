/*
 * Builds three tappable controls on QAbstractButton and paints them by hand. Each constructor
 * copies its options into the button's state first and connects its signals last, so the starting
 * value reaches no callback. In the two rows a tap flips the button's checked state, which calls
 * onChanged, and the tap sound follows; the chip is not checkable and only reports the tap. The
 * setters change the state without calling back. Painting works out positions for left-to-right
 * and mirrors them with QStyle::visualRect, and both rows share the helpers that measure and draw
 * title and subtitle.
 */
#include "ui/toggle_rows.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextOption>

#include <algorithm>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "ui/kit_text.h"
#include "ui/sounds.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

// The paddings and switch sizes belong to SwitchRow; CheckRow uses its own paddings of 8 and 6 but
// shares the gap and the disabled opacity.
constexpr int kTogglePadX = 12;
constexpr int kTogglePadY = 8;
constexpr int kToggleSwitchW = 40;
constexpr int kToggleSwitchH = 22;
constexpr int kToggleBoxSize = 18;
constexpr int kToggleGap = 10;
constexpr double kToggleDisabledOpacity = 0.45;

QFont _toggleTitleFont() {
  return kitFont(14, 700);
}
QFont _toggleSubFont() {
  return kitFont(12, 500);
}

/// Title over subtitle in `box`, from the start edge of `dir`, each cut to the width.
void _togglePaintTexts(QPainter& painter, const QRect& box, const QString& title, const QString& subtitle,
                       const QColor& subColor, Qt::LayoutDirection dir) {
  const QFontMetrics titleFm(_toggleTitleFont());
  const QFontMetrics subFm(_toggleSubFont());
  // The two lines are centred as one block with 2 px between them. Without a subtitle only the
  // title's height counts, so the title alone sits in the middle. _toggleTextsSize must add up the
  // same heights, or the rows' size hints no longer fit what is drawn.
  const int textH = titleFm.height() + (subtitle.isEmpty() ? 0 : 2 + subFm.height());
  int y = box.top() + (box.height() - textH) / 2;
  // AlignLeading follows the text direction set next, so in a right-to-left layout the lines start
  // at the right edge.
  QTextOption option(Qt::AlignLeading | Qt::AlignVCenter);
  option.setTextDirection(dir);
  option.setWrapMode(QTextOption::NoWrap);
  painter.setFont(_toggleTitleFont());
  painter.setPen(Qt::white);
  painter.drawText(QRectF(box.left(), y, box.width(), titleFm.height()),
                   titleFm.elidedText(isolatedNumbers(title), Qt::ElideRight, box.width()), option);
  if (subtitle.isEmpty()) return;
  y += titleFm.height() + 2;
  painter.setFont(_toggleSubFont());
  painter.setPen(subColor);
  painter.drawText(QRectF(box.left(), y, box.width(), subFm.height()),
                   subFm.elidedText(isolatedNumbers(subtitle), Qt::ElideRight, box.width()), option);
}

QSize _toggleTextsSize(const QString& title, const QString& subtitle) {
  const QFontMetrics titleFm(_toggleTitleFont());
  const QFontMetrics subFm(_toggleSubFont());
  const int w =
      std::max(titleFm.horizontalAdvance(title), subtitle.isEmpty() ? 0 : subFm.horizontalAdvance(subtitle));
  const int h = titleFm.height() + (subtitle.isEmpty() ? 0 : 2 + subFm.height());
  // The extra pixel is slack over the rounded text width.
  return {w + 1, h};
}

void _toggleTapSound() {
  sfx(Sfx::tap);
}

}  // namespace

// ---- SwitchRow ------------------------------------------------------------------------------

SwitchRow::SwitchRow(SwitchRowOptions options, QWidget* parent)
    : QAbstractButton(parent), options_(std::move(options)) {
  // Must come before setChecked, which does nothing on a button that is not checkable.
  setCheckable(true);
  setChecked(options_.on);
  setEnabled(options_.enabled);
  setText(options_.title);
  setAccessibleName(options_.title);
  if (options_.enabled) setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Connected after the first setChecked, so building the row does not call onChanged. A plain
  // setChecked from outside does run this handler; setOn is the quiet way.
  connect(this, &QAbstractButton::toggled, this, [this](bool on) {
    update();
    if (options_.onChanged) options_.onChanged(on);
  });
  // clicked comes from a tap or a click() call, not from setChecked, so changes made in code stay
  // silent. Qt emits it after toggled, so onChanged has already run when the sound plays.
  connect(this, &QAbstractButton::clicked, this, _toggleTapSound);
}

void SwitchRow::setOn(bool on) {
  // Blocks every signal of the row until the function returns, which keeps a value set by the
  // caller from coming back through onChanged. The toggled handler is silenced too, hence the
  // update() here.
  const QSignalBlocker quiet(this);
  setChecked(on);
  update();
}

QSize SwitchRow::sizeHint() const {
  const QSize texts = _toggleTextsSize(options_.title, options_.subtitle);
  // For texts of 100 by 18 px this gives 24 + 100 + 10 + 40 = 174 wide and 16 + 22 = 38 high, the
  // switch being taller than the text.
  return {2 * kTogglePadX + texts.width() + kToggleGap + kToggleSwitchW,
          2 * kTogglePadY + std::max(texts.height(), kToggleSwitchH)};
}

QSize SwitchRow::minimumSizeHint() const {
  // Comes to 104 px wide. The gap is not counted, so at this width paintEvent leaves the texts 104
  // - 24 - 40 - 10 = 30 px and cuts them with an ellipsis.
  return {2 * kTogglePadX + kToggleSwitchW + 40, sizeHint().height()};
}

void SwitchRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) painter.setOpacity(kToggleDisabledOpacity);
  const Qt::LayoutDirection dir = layoutDirection();
  const QColor on = options_.color.isValid() ? options_.color : argb(Kit::green);
  // Left-to-right position, mirrored on the next step. In a row 200 px wide the track starts at
  // 148, or at 12 when the layout runs right to left.
  const QRect track(width() - kTogglePadX - kToggleSwitchW, (height() - kToggleSwitchH) / 2, kToggleSwitchW,
                    kToggleSwitchH);
  const QRect shownTrack = QStyle::visualRect(dir, rect(), track);
  painter.setPen(Qt::NoPen);
  painter.setBrush(isChecked() ? on : withAlpha(Kit::grey, 0.35));
  painter.drawRoundedRect(QRectF(shownTrack), kToggleSwitchH / 2.0, kToggleSwitchH / 2.0);
  // The knob stands at the track's end edge when on.
  const int knob = kToggleSwitchH - 6;
  // True when on in a left-to-right layout or off in a right-to-left one.
  const bool atRight = isChecked() == (dir == Qt::LeftToRight);
  // QRect::right() is the last pixel inside the rectangle, hence the + 1. With the track at 148 to
  // 187 the 16 px knob starts at 169 when right and 151 when left, 3 px from the edge both times.
  const int knobX = atRight ? shownTrack.right() - 3 - knob + 1 : shownTrack.left() + 3;
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRectF(knobX, shownTrack.top() + 3, knob, knob));
  const QRect texts(kTogglePadX, 0, width() - 2 * kTogglePadX - kToggleSwitchW - kToggleGap, height());
  _togglePaintTexts(painter, QStyle::visualRect(dir, rect(), texts), options_.title, options_.subtitle,
                    argb(Kit::grey), dir);
}

// ---- CheckRow -------------------------------------------------------------------------------

CheckRow::CheckRow(CheckRowOptions options, QWidget* parent)
    : QAbstractButton(parent), options_(std::move(options)) {
  setCheckable(true);
  // The base call is named because CheckRow has a setChecked of its own that blocks signals.
  QAbstractButton::setChecked(options_.checked);
  setEnabled(options_.enabled);
  setText(options_.title);
  setAccessibleName(options_.title);
  if (options_.enabled) setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
    update();
    if (options_.onChanged) options_.onChanged(checked);
  });
  connect(this, &QAbstractButton::clicked, this, _toggleTapSound);
}

// Hides the base function and does not override it: a call through a QAbstractButton pointer takes
// the base version and does reach onChanged.
void CheckRow::setChecked(bool checked) {
  const QSignalBlocker quiet(this);
  QAbstractButton::setChecked(checked);
  update();
}

QSize CheckRow::sizeHint() const {
  const QSize texts = _toggleTextsSize(options_.title, options_.subtitle);
  return {2 * 8 + kToggleBoxSize + kToggleGap + texts.width(),
          2 * 6 + std::max(texts.height(), kToggleBoxSize)};
}

QSize CheckRow::minimumSizeHint() const {
  // Here the gap is counted, so at the minimum of 84 px the texts get 40.
  return {2 * 8 + kToggleBoxSize + kToggleGap + 40, sizeHint().height()};
}

void CheckRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) painter.setOpacity(kToggleDisabledOpacity);
  const Qt::LayoutDirection dir = layoutDirection();
  const QColor color = options_.color.isValid() ? options_.color : argb(Kit::green);
  const QRect box = QStyle::visualRect(
      dir, rect(), QRect(8, (height() - kToggleBoxSize) / 2, kToggleBoxSize, kToggleBoxSize));
  if (isChecked()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
  } else {
    painter.setPen(QPen(argb(Kit::grey), 1.5));
    painter.setBrush(Qt::NoBrush);
  }
  // The inset is half the 1.5 px pen, which keeps the outline inside the 18 px box.
  painter.drawRoundedRect(QRectF(box).adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
  if (isChecked()) {
    // The points are shares of the box: from its corner about (4, 9), (7.6, 13) and (14, 5.4).
    // They are measured from the placed box, so the tick moves with it in a right-to-left layout
    // but is not itself mirrored.
    QPainterPath tick;
    tick.moveTo(box.left() + kToggleBoxSize * 0.22, box.top() + kToggleBoxSize * 0.52);
    tick.lineTo(box.left() + kToggleBoxSize * 0.42, box.top() + kToggleBoxSize * 0.72);
    tick.lineTo(box.left() + kToggleBoxSize * 0.78, box.top() + kToggleBoxSize * 0.30);
    painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
  }
  // The texts start at 36 and stop 8 px before the far edge, so a row of 200 px leaves them 156.
  const int start = 8 + kToggleBoxSize + kToggleGap;
  const QRect texts(start, 0, width() - start - 8, height());
  const QColor sub = options_.subtitleColor.isValid() ? options_.subtitleColor : argb(Kit::grey);
  _togglePaintTexts(painter, QStyle::visualRect(dir, rect(), texts), options_.title, options_.subtitle, sub,
                    dir);
}

// ---- ChoiceChip -----------------------------------------------------------------------------

ChoiceChip::ChoiceChip(ChoiceChipOptions options, QWidget* parent)
    : QAbstractButton(parent), options_(std::move(options)) {
  setText(options_.label);
  setAccessibleName(options_.label);
  setEnabled(options_.enabled);
  if (options_.enabled) setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The chip never changes its own selection: after a tap it looks the same until the caller uses
  // setSelected.
  connect(this, &QAbstractButton::clicked, this, [this] {
    _toggleTapSound();
    if (options_.onTap) options_.onTap();
  });
}

void ChoiceChip::setSelected(bool selected) {
  options_.selected = selected;
  update();
}

QSize ChoiceChip::sizeHint() const {
  // The font must stay the same as in paintEvent, or the fixed-size chip no longer fits its label.
  const QFontMetrics fm(kitFont(13, 700));
  return {fm.horizontalAdvance(options_.label) + 1 + 2 * 12, fm.height() + 2 * 6};
}

void ChoiceChip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) painter.setOpacity(kToggleDisabledOpacity);
  const QColor color = options_.color.isValid() ? options_.color : argb(Kit::sky);
  // Half a pixel in, so the 1 px outline falls on whole pixels and is not cut at the widget's
  // edge.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(options_.selected ? color : withOpacity(color, 0.45), 1));
  painter.setBrush(options_.selected ? withOpacity(color, 0.85) : withOpacity(color, 0.10));
  painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
  painter.setFont(kitFont(13, 700));
  painter.setPen(options_.selected ? QColor(Qt::white) : color);
  QTextOption option(Qt::AlignCenter);
  option.setTextDirection(layoutDirection());
  painter.drawText(QRectF(rect()), isolatedNumbers(options_.label), option);
}

}  // namespace dravik
