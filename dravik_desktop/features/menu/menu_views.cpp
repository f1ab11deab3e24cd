/*
 * Draws the menu's own widgets: the splash, the emblem and gradient title, the rank card, the
 * entry buttons, the two-column tile grid and the veil over the background. The rank card and the
 * entry buttons are built from the menu model's data and hand taps back through callbacks, so they
 * decide nothing about the game. Entry buttons paint everything themselves with the shared helpers
 * for wrapped text and badges, while the card lets a layout place child labels. Positions are
 * worked out left to right and mirrored at the end for right-to-left text.
 */
#include "features/menu/menu_views.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QStyle>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/services/asset_folder.h"
#include "game/services/audio_service.h"
#include "ui/palette.h"
#include "ui/ui_clock.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

constexpr unsigned int kLightAmber = 0xFFFDE68A;

// The wrapped lines of `text` in `width`, at most `maxLines`, the last cut with an ellipsis.
QStringList _lines(const QString& text, const KitText& style, double width, int maxLines,
                   Qt::LayoutDirection direction) {
  QStringList out;
  // Empty text or no room gives no lines at all, and the caller then leaves out the gap as well.
  if (text.isEmpty() || width <= 0) return out;
  QTextOption option;
  // The direction is set explicitly, so a text that opens with a digit or a Latin word still runs
  // the way the widget does.
  option.setTextDirection(direction);
  option.setWrapMode(QTextOption::WordWrap);
  QTextLayout layout(text, style.layoutFont());
  layout.setTextOption(option);
  layout.beginLayout();
  // Only the start and length of each line are kept from the layout; the strings are cut from the
  // text afterwards.
  std::vector<std::pair<int, int>> spans;
  while (true) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    // Qt breaks the line at this call, so its length can be read only afterwards. The layout font
    // is scaled, and the width is scaled with it to match.
    line.setLineWidth(width * style.scale());
    spans.emplace_back(line.textStart(), line.textLength());
  }
  layout.endLayout();
  const int shown = std::min<int>(maxLines, static_cast<int>(spans.size()));
  for (int i = 0; i < shown; ++i) {
    const auto [start, length] = spans[static_cast<std::size_t>(i)];
    // The last shown line takes all the remaining text and not just its own span, so that elided
    // has something to cut. With three spans and a limit of two, the second line holds spans two
    // and three and ends in an ellipsis. Trimming drops the space left at a wrap.
    const QString part = i == shown - 1 ? text.mid(start) : text.mid(start, length);
    out << style.elided(part.trimmed(), width);
  }
  return out;
}

// A title line and up to two subtitle lines, centred as a block in `box`, from its start edge.
void _paintTexts(QPainter& painter, const QRect& box, const QString& title, const KitText& titleText,
                 const QString& subtitle, const KitText& subText, Qt::LayoutDirection direction) {
  const QStringList titleLines = _lines(title, titleText, box.width(), 1, direction);
  const QStringList subLines = _lines(subtitle, subText, box.width(), 2, direction);
  const double titleH = titleText.height();
  const double subH = subText.height();
  const double gap = subLines.isEmpty() ? 0 : 3;
  // Starts the block half its height above the middle. A title of 20 and two subtitle lines of 15
  // with the gap of 3 make 53, so it begins 26.5 above the centre; a title alone begins 10 above.
  // The 0.5 moves from the centre pixel's edge to its middle.
  double y = box.center().y() + 0.5 - (titleH * titleLines.size() + gap + subH * subLines.size()) / 2;
  // AlignAbsolute keeps Qt from mirroring left and right a second time, since the side has already
  // been chosen from the direction here.
  const Qt::Alignment align =
      Qt::AlignAbsolute | Qt::AlignVCenter | (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
  painter.setPen(Qt::white);
  for (const QString& line : titleLines) {
    titleText.draw(painter, QRectF(box.left(), y, box.width(), titleH), static_cast<int>(align), line);
    y += titleH;
  }
  y += gap;
  painter.setPen(argb(Kit::grey));
  for (const QString& line : subLines) {
    subText.draw(painter, QRectF(box.left(), y, box.width(), subH), static_cast<int>(align), line);
    y += subH;
  }
}

// The fill is the opacity of the disc alone; the icon on it is drawn in the full accent.
void _paintBadge(QPainter& painter, const QRectF& box, std::uint32_t accent, double fill, const char* icon,
                 double iconSize) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(withAlpha(accent, fill));
  painter.drawEllipse(box);
  paintIcon(painter, box, iconNamed(icon), iconSize, argb(accent));
}

}  // namespace

// ---- Splash -------------------------------------------------------------------------------------

Splash::Splash(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("menu-splash"));
  auto* column = new QVBoxLayout(this);
  column->addStretch(1);
  auto* icon = new IconView(Icons::publicIcon, 64, argb(MenuColors::amber), this);
  column->addWidget(icon, 0, Qt::AlignHCenter);
  auto* title = plainLabel(QStringLiteral("زنتار"), 34, 900, Qt::white, this);
  title->setObjectName(QStringLiteral("splash-title"));
  column->addWidget(title, 0, Qt::AlignHCenter);
  column->addSpacing(14);
  auto* bar = new QProgressBar(this);
  bar->setObjectName(QStringLiteral("splash-progress"));
  // An equal minimum and maximum makes the bar a busy indicator, because the splash has no measure
  // of how far the load is.
  bar->setRange(0, 0);
  bar->setTextVisible(false);
  bar->setFixedSize(160, 4);
  bar->setStyleSheet(
      QStringLiteral("QProgressBar { background: rgba(255,255,255,30); border: none; }"
                     "QProgressBar::chunk { background: #F59E0B; }"));
  column->addWidget(bar, 0, Qt::AlignHCenter);
  column->addSpacing(14);
  auto* text = plainLabel(QStringLiteral("تحميل خريطة العالم…"), 13, 500, argb(Kit::grey), this);
  text->setObjectName(QStringLiteral("splash-text"));
  column->addWidget(text, 0, Qt::AlignHCenter);
  column->addStretch(1);
}

void Splash::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Fills the whole widget with one colour, so nothing behind the splash shows through.
  painter.fillRect(rect(), GamePalette::oceanDeep());
}

// ---- _Emblem and the title -------------------------------------------------------------------

QWidget* menuEmblem(QWidget* parent) {
  const QPixmap image(assetFolder() + QStringLiteral("/brand/emblem.png"));
  QWidget* emblem;
  // A missing or unreadable image gives a null pixmap, and the globe icon takes its place. Both
  // carry the same object name, so a lookup by name works either way.
  if (image.isNull()) {
    emblem = new IconView(Icons::publicIcon, 80, argb(MenuColors::amber), parent);
  } else {
    auto* label = new QLabel(parent);
    // The image is fitted inside 110 by 110 with its proportions kept: one of 200 by 100 becomes
    // 110 by 55. The label keeps the full square, so the space taken does not depend on the image.
    label->setPixmap(image.scaled(110, 110, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    label->setFixedSize(110, 110);
    emblem = label;
  }
  emblem->setObjectName(QStringLiteral("menu-emblem"));
  return emblem;
}

GradientTitle::GradientTitle(QString text, double pixelSize, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), font_(kitFont(pixelSize, 900)) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize GradientTitle::sizeHint() const {
  const QFontMetrics fm(font_);
  // Leaves a little room around the measured text, so that glyph edges are not cut off.
  return {fm.horizontalAdvance(text_) + 8, fm.height() + 4};
}

void GradientTitle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QFontMetrics fm(font_);
  const int w = fm.horizontalAdvance(text_);
  // The gradient spans the text and not the widget. With a text of 200 in a widget of 400 it runs
  // from 100 to 300, so the letters show the whole change of colour.
  const QRectF box((width() - w) / 2.0, 0, w, height());
  QLinearGradient fill(box.topLeft(), box.topRight());
  fill.setColorAt(0, argb(kLightAmber));
  fill.setColorAt(1, argb(MenuColors::amber));
  painter.setFont(font_);
  // Text is drawn with the pen, so the gradient has to go in as the pen's brush; the painter's own
  // brush has no effect on it.
  painter.setPen(QPen(QBrush(fill), 1));
  painter.drawText(rect(), Qt::AlignCenter, text_);
}

// ---- RankCard -------------------------------------------------------------------------------

RankCard::RankCard(const RankCardModel& model, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), meter_(model.meter) {
  setObjectName(QStringLiteral("open-talents"));
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 14, 16, 14);
  row->setSpacing(14);
  row->addWidget(new IconView(iconNamed("military_tech"), 36, argb(MenuColors::amber), this), 0,
                 Qt::AlignVCenter);
  auto* column = new QVBoxLayout;
  column->setSpacing(6);
  auto* title = plainLabel(model.title, 15, 900, Qt::white, this);
  title->setObjectName(QStringLiteral("rank-title"));
  column->addWidget(title);
  auto* bar = new MeterBar(model.meter, argb(MenuColors::amber), 7, this);
  bar->setObjectName(QStringLiteral("rank-meter"));
  column->addWidget(bar);
  auto* figures = plainLabel(model.figures, 11, 500, argb(Kit::grey), this);
  figures->setObjectName(QStringLiteral("rank-figures"));
  column->addWidget(figures);
  auto* hint = plainLabel(model.hint, 11, 700, argb(model.hintColor), this);
  hint->setObjectName(QStringLiteral("rank-hint"));
  column->addWidget(hint);
  row->addLayout(column, 1);
  // A press on the texts should count as one on the card, so the labels let the mouse through. The
  // loop stands after the last label because it reaches only children that already exist.
  for (QLabel* label : findChildren<QLabel*>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
  connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
    sfx(Sfx::tap);
    // An empty callback is allowed. The card stays enabled all the same and plays the sound,
    // unlike a menu control, which is disabled without one.
    if (onTap) onTap();
  });
}

QSize RankCard::sizeHint() const {
  // The constructor always sets the layout, so there is no null case to test.
  return layout()->sizeHint();
}

void RankCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(withAlpha(MenuColors::amber, 1.0 / 3.0), 1));
  // The button's own look is replaced by the panel; the child widgets paint themselves on top of
  // it.
  painter.setBrush(argb(MenuColors::panel));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

// ---- MenuControl ----------------------------------------------------------------------------

MenuControl::MenuControl(const MenuEntry& entry, std::function<void()> onTap,
                         std::function<void()> onLongPress, QWidget* parent)
    : QAbstractButton(parent), entry_(entry), onLongPress_(std::move(onLongPress)) {
  setObjectName(entry.key);
  // The control paints its title and subtitle from entry_, so these two calls do not change the
  // picture; they give the texts to accessibility tools.
  setText(entry.title);
  setAccessibleDescription(entry.subtitle);
  // Having a callback is what enables the control. This must be read before the connect below
  // moves onTap away, and the cursor on the next line depends on the result.
  setEnabled(static_cast<bool>(onTap));
  setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The timer exists only for a control with a long press, so the mouse handlers test hold_ before
  // using it.
  if (onLongPress_) {
    hold_ = UiClock::current().createTimer();
    hold_->onTimeout = [this] {
      // The flag tells the coming release that the press has been used up. The button is raised
      // before the callback, so it does not stay drawn as pressed while the callback's result is
      // on screen.
      held_ = true;
      setDown(false);
      sfx(Sfx::tap);
      onLongPress_();
    };
  }
  connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
    sfx(Sfx::tap);
    if (onTap) onTap();
  });
}

QSize MenuControl::sizeHint() const {
  // A mode button is taller, and 12 of its 112 pixels go to the glow, which leaves a box of 100.
  return {320, entry_.kind == MenuEntry::Kind::modeButton ? 112 : 84};
}

QSize MenuControl::minimumSizeHint() const {
  // The width may shrink to 160, but the height does not give way, as the texts are laid out for
  // it.
  return {160, sizeHint().height()};
}

void MenuControl::mousePressEvent(QMouseEvent* event) {
  // Each press starts afresh, so a flag left from an earlier long press cannot swallow this one.
  held_ = false;
  QAbstractButton::mousePressEvent(event);
  // The base class has to see the press first: it sets isDown() only for the left button inside
  // the control, so other presses do not start the timer.
  if (hold_ && isDown()) hold_->start(kLongPressMs);
}

void MenuControl::mouseReleaseEvent(QMouseEvent* event) {
  // Stopped before anything else, so a short press cannot turn into a long one after the finger is
  // up.
  if (hold_) hold_->stop();
  // After a long press the release ends here and the base class does not see it, so no click
  // follows. Raising the button in the timer is not enough by itself, since a move over the
  // control can press it down again.
  if (held_) {
    held_ = false;
    event->accept();
    return;
  }
  QAbstractButton::mouseReleaseEvent(event);
}

void MenuControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Set before the painting starts, so it fades the box, the badge and the texts alike.
  painter.setOpacity(opacity());
  if (entry_.kind == MenuEntry::Kind::modeButton)
    paintModeButton_(painter);
  else
    paintTile_(painter);
}

void MenuControl::paintModeButton_(QPainter& painter) {
  // The inset of 6 leaves room for the glow: its widest stroke is 12 pixels centred on the box's
  // edge, so 6 of them reach outward, just to the rim of the widget.
  const QRectF box = QRectF(rect()).adjusted(6, 6, -6, -6);
  // The glow: the accent at a quarter, fading outward.
  for (int i = 6; i >= 1; --i) {
    // Six strokes lie on one another, from 12 pixels wide down to 2, with the wide ones faintest.
    // The factors 1 - i/7 add up to 3, so dividing by 3 makes the opacities sum to 0.25 at the
    // edge, where all six overlap, and fall to about 0.012 at the outside.
    painter.setPen(QPen(withAlpha(entry_.accent, 0.25 * (1.0 - i / 7.0) / 3.0), i * 2.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, 18, 18);
  }
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // The gradient runs from the top corner on the start side, where the badge is, to the opposite
  // bottom corner.
  QLinearGradient fill(rtl ? box.topRight() : box.topLeft(), rtl ? box.bottomLeft() : box.bottomRight());
  fill.setColorAt(0, withAlpha(entry_.accent, 0.32));
  fill.setColorAt(1, argb(MenuColors::panel));
  // The panel colour goes down first and covers the inner half of the glow; the gradient is partly
  // clear and would let it through.
  painter.setBrush(argb(MenuColors::panel));
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(box, 18, 18);
  painter.setBrush(fill);
  painter.setPen(QPen(argb(entry_.accent), 1.4));
  painter.drawRoundedRect(box, 18, 18);

  const QRect inner = box.toRect().adjusted(16, 0, -16, 0);
  // The rectangle is given as for left to right, and visualRect mirrors it within inner, so the
  // badge ends up on the right in a right-to-left menu. The chevron and the text are placed in the
  // same way.
  const QRect badge =
      QStyle::visualRect(layoutDirection(), inner, QRect(inner.left(), inner.center().y() - 28, 56, 56));
  _paintBadge(painter, badge, entry_.accent, 0.20, entry_.icon, 32);
  const QRect chevron = QStyle::visualRect(layoutDirection(), inner,
                                           QRect(inner.right() - 28, inner.center().y() - 14, 28, 28));
  paintIcon(painter, chevron, iconNamed(rtl ? "chevron_left" : "chevron_right"), 28, argb(entry_.accent));
  const QRect text = QStyle::visualRect(
      layoutDirection(), inner,
      QRect(inner.left() + 56 + 14, inner.top(), inner.width() - 56 - 14 - 28 - 10, inner.height()));
  _paintTexts(painter, text, entry_.title, {21, 900}, entry_.subtitle, {12, 500}, layoutDirection());
}

void MenuControl::paintTile_(QPainter& painter) {
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setBrush(argb(MenuColors::panel));
  painter.setPen(QPen(withAlpha(entry_.accent, 0.45), 1));
  painter.drawRoundedRect(box, 14, 14);
  const QRect inner = rect().adjusted(12, 0, -12, 0);
  const QRect badge =
      QStyle::visualRect(layoutDirection(), inner, QRect(inner.left(), inner.center().y() - 20, 40, 40));
  _paintBadge(painter, badge, entry_.accent, 0.15, entry_.icon, 22);
  const QRect text =
      QStyle::visualRect(layoutDirection(), inner,
                         QRect(inner.left() + 40 + 10, inner.top(), inner.width() - 50, inner.height()));
  _paintTexts(painter, text, entry_.title, {14, 900}, entry_.subtitle, {10.5, 500}, layoutDirection());
}

// ---- TileGrid -------------------------------------------------------------------------------

TileGrid::TileGrid(std::vector<QWidget*> tiles, QWidget* parent) : QWidget(parent), tiles_(std::move(tiles)) {
  setObjectName(QStringLiteral("menu-grid"));
  // The grid becomes the parent and so owns the tiles. tiles_ holds plain pointers, so a tile must
  // not be deleted elsewhere while the grid lives.
  for (QWidget* tile : tiles_) tile->setParent(this);
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // The grid has no layout of its own, so without this flag the layout around it would never ask
  // heightForWidth.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int TileGrid::heightForWidth(int width) const {
  const double cell = (width - kGap) / 2.0 / kAspect;
  // Rounds up, so a lone last tile still gets a row: five tiles give (5 + 1) / 2 = 3 rows with two
  // gaps between them. No tiles give no rows and a height of 0, where max keeps the gap count from
  // going negative.
  const int rows = static_cast<int>((tiles_.size() + 1) / 2);
  return static_cast<int>(std::lround(rows * cell + std::max(0, rows - 1) * kGap));
}

QSize TileGrid::sizeHint() const {
  return {480, heightForWidth(480)};
}

void TileGrid::resizeEvent(QResizeEvent*) {
  // The same sums as in heightForWidth. The two must change together, or the last row would not
  // end at the grid's lower edge.
  const double cellW = (width() - kGap) / 2.0;
  const double cellH = cellW / kAspect;
  for (std::size_t i = 0; i < tiles_.size(); ++i) {
    const int column = static_cast<int>(i % 2);
    const int row = static_cast<int>(i / 2);
    // Each corner is rounded from the exact position and not added up from rounded cells, so the
    // error does not grow from row to row. Tile 5 is in column 1 of row 2.
    const QRect cell(static_cast<int>(std::lround(column * (cellW + kGap))),
                     static_cast<int>(std::lround(row * (cellH + kGap))),
                     static_cast<int>(std::lround(cellW)), static_cast<int>(std::lround(cellH)));
    // Mirrors the columns for a right-to-left menu, so the first tile is on the right there.
    tiles_[i]->setGeometry(QStyle::visualRect(layoutDirection(), rect(), cell));
  }
}

// ---- Veil -----------------------------------------------------------------------------------

Veil::Veil(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("menu-veil"));
  // The veil covers what lies beneath it, so without this it would take every press meant for
  // that.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Veil::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QLinearGradient veil(0, 0, 0, height());
  // Darkens from the top down and stays level at the end: at a height of 800 the opacity is 0.70
  // at the top, 0.80 at 280 and 0.97 from 560 on, so the lower part hides the background almost
  // wholly.
  veil.setColorAt(0, withAlpha(0xFF040B14, 0.70));
  veil.setColorAt(0.35, withAlpha(0xFF040B14, 0.80));
  veil.setColorAt(0.70, withAlpha(0xFF040B14, 0.97));
  veil.setColorAt(1, withAlpha(0xFF040B14, 0.97));
  painter.fillRect(rect(), veil);
}

}  // namespace dravik
