/*
 * Supplies the shared building blocks of the interface: fonts, labels, cards, chips, panels and a
 * small line chart. Most widgets here keep their values and colours as members, give a size hint
 * that matches the paddings used in painting, and redraw from those members. The free functions
 * either set up a widget the caller already has or paint onto one. Colours come from the caller,
 * the kit, the applied theme or the era, with invalid colours standing for a default in several
 * places.
 */
#include "ui/widgets.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/theme/app_theme.h"
#include "core/theme/color_mix.h"
#include "rules/era.h"
#include "ui/kit_label.h"
#include "ui/palette.h"
#include "ui/sounds.h"
#include "ui/widgets_parts.h"

namespace dravik {
QFont kitFont(double pixelSize, int weight) {
  QFont font(QString::fromLatin1(kBodyFamily));
  // Whole pixels only, halves rounding up, so 13.5 becomes 14. The lower bound of 1 is there
  // because Qt rejects a pixel size of zero or less.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QColor eraCardColor() {
  return argb(isMedieval() ? 0xFF4A3320 : 0xFF17223A);
}

// The page must already have a box layout whose last item is the stretch; the cast is not checked.
// With three items at_ starts at 2, and each add() inserts there and moves on, so widgets keep
// their call order and the stretch stays last. Items inserted by other means are not counted.
AboveStretch::AboveStretch(QWidget* page)
    : column_(static_cast<QBoxLayout*>(page->layout())), at_(column_->count() - 1) {}

void AboveStretch::add(QWidget* widget) {
  column_->insertWidget(at_++, widget);
}

void makeClearScroll(QScrollArea* scroll) {
  scroll->setFrameShape(QFrame::NoFrame);
  // The page takes the viewport's width, which goes with the horizontal bar being off: content
  // wider than that cannot be scrolled to.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A style sheet, not a transparent window colour in the palette: with that colour the event card's page
  // showed black through the first frames of its fade-in.
  scroll->setStyleSheet(
      QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
}

void whenNearScrollEnd(QAbstractScrollArea* scroll, QObject* context, std::function<void()> nearEnd) {
  QScrollBar* bar = scroll->verticalScrollBar();
  // Near means within half a viewport of the end: with a maximum of 1000 and a viewport of 400 px
  // it holds from 800 on. It also holds when everything fits, since 0 - 0 is below any half
  // height. nearEnd can therefore run many times in a row and has to cope with that. Each
  // connection below holds its own copy of it, so state it changes must be shared, not captured by
  // value.
  auto check = [scroll, bar, nearEnd = std::move(nearEnd)] {
    if (bar->maximum() - bar->value() <= scroll->viewport()->height() / 2) nearEnd();
  };
  // Queued: the range changes inside a layout pass, and what the check adds belongs after the frame.
  QObject::connect(bar, &QScrollBar::valueChanged, context, check, Qt::QueuedConnection);
  // A range change counts as well, so a page too short to scroll can go on filling; each addition
  // that changes the range brings another check.
  QObject::connect(bar, &QScrollBar::rangeChanged, context, check, Qt::QueuedConnection);
}

RoundedFill::RoundedFill(QColor color, double radius, QWidget* parent)
    : QWidget(parent), color_(std::move(color)), radius_(radius) {}

void RoundedFill::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color_);
  p.drawRoundedRect(QRectF(rect()), radius_, radius_);
}

// Opens its own painter on the widget, so it belongs inside that widget's paintEvent, before any
// other painter is opened there.
void paintEraCard(QWidget* widget) {
  QPainter p(widget);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(eraCardColor());
  p.drawRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

void paintThemeCard(QWidget* widget) {
  const ThemeData& theme = appliedTheme();
  // A theme without a valid border colour has no border, whatever width it names.
  const double border = theme.cardBorder.isValid() ? theme.cardBorderWidth : 0.0;
  QPainter p(widget);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(border > 0 ? QPen(theme.cardBorder, border) : QPen(Qt::NoPen));
  p.setBrush(theme.cardColor);
  // The pen is centred on the outline, so half its width must lie inside: a border of 3 insets by
  // 1.5. Without a border the inset is 0.5.
  const double inset = std::max(0.5, border / 2);
  p.drawRoundedRect(QRectF(widget->rect()).adjusted(inset, inset, -inset, -inset), theme.cardRadius,
                    theme.cardRadius);
}

EraCardButton::EraCardButton(std::function<void()> choose, QWidget* parent) : QAbstractButton(parent) {
  // choose is called without a check and must not be empty.
  connect(this, &QAbstractButton::clicked, this, [choose = std::move(choose)] {
    sfx(Sfx::tap);
    choose();
  });
}

void EraCardButton::paintEvent(QPaintEvent*) {
  paintEraCard(this);
}

QSize EraCardButton::sizeHint() const {
  return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint();
}

QLabel* plainLabel(const QString& text, double pixelSize, int weight, const QColor& color, QWidget* parent) {
  // Drawn at its true size, with the body text's line height between wrapped lines.
  auto* label = new KitLabel(text, pixelSize, appliedTheme().bodyMedium.lineHeight, parent);
  label->setFont(kitFont(pixelSize, weight));
  // By palette: the application's style sheet names no colour for a label without a text style, and a
  // style sheet of each label's own made every label a style of its own, set up again on each showing.
  QPalette ink = label->palette();
  ink.setColor(QPalette::WindowText, color);
  label->setPalette(ink);
  return label;
}

QLabel* wrappedLabel(const QString& text, double size, int weight, unsigned int color, const QString& name,
                     QWidget* parent) {
  // The colour is packed with its alpha in the top byte, and that alpha is used: a value with 00
  // there gives invisible text.
  QLabel* label = plainLabel(text, size, weight, QColor::fromRgba(color), parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  return label;
}

// Changes the label it is given and returns the same one, so it can wrap a call that creates a
// label.
QLabel* centredLabel(QLabel* label) {
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  return label;
}

// ---- LineText

LineText::LineText(QString text, QFont font, QColor color, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), style_(font), color_(std::move(color)) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

LineText::LineText(QString text, double pixelSize, int weight, QColor color, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), style_(pixelSize, weight), color_(std::move(color)) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void LineText::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  // The size hint depends on the text, so the layout has to ask again. setAlignEnd only moves the
  // text within the same size and needs just a repaint.
  updateGeometry();
  update();
}

void LineText::setAlignEnd(bool end) {
  alignEnd_ = end;
  update();
}

QSize LineText::sizeHint() const {
  return {style_.wholeAdvance(text_) + 1, style_.wholeHeight()};
}

QSize LineText::minimumSizeHint() const {
  // A width of 0 lets a layout squeeze the line as far as it likes; paintEvent then shortens the
  // text to the width it got.
  return {0, style_.wholeHeight()};
}

void LineText::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(color_);
  const QString shown = style_.elided(text_, width());
  // visualAlignment turns leading or trailing into a fixed left or right and marks it absolute, so
  // the text direction set below does not swap the side a second time.
  QTextOption option(
      QStyle::visualAlignment(layoutDirection(), alignEnd_ ? Qt::AlignTrailing : Qt::AlignLeading) |
      Qt::AlignVCenter);
  option.setTextDirection(layoutDirection());
  option.setWrapMode(QTextOption::NoWrap);
  style_.draw(painter, QRectF(rect()), shown, option);
}

// ---- chips, titles, frames

EffectChip::EffectChip(QString text, bool good, bool neutral, QWidget* parent)
    : QWidget(parent),
      text_(std::move(text)),
      color_(argb(neutral ? Kit::grey
                  : good  ? Kit::green
                          : Kit::red)) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize EffectChip::sizeHint() const {
  // Measured once per text: a wrapping row asks every chip for its size at each width it tries,
  // and shaping the text each time was most of what opening a sheet of chips cost.
  thread_local QHash<QString, QSize> sizes;
  // The text alone is the key because every chip is measured with the same font and paddings. Were
  // either to differ between chips, it would have to be part of the key.
  if (const auto it = sizes.constFind(text_); it != sizes.constEnd()) return *it;
  // The whole cache is dropped once it passes 4000 texts, so it never holds more than 4001.
  if (sizes.size() > 4000) sizes.clear();
  const QFontMetrics fm(kitFont(11, 700));
  // 16 and 6 are the 8 and 3 px that paintEvent takes off each side; a change there must be made
  // here too.
  return sizes[text_] = QSize(fm.horizontalAdvance(text_) + 16 + 1, fm.height() + 6);
}

void EffectChip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(withOpacity(color_, 0.35), 1));
  painter.setBrush(withOpacity(color_, 0.14));
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.drawRoundedRect(box, std::min(20.0, box.height() / 2), std::min(20.0, box.height() / 2));
  painter.setFont(kitFont(11, 700));
  painter.setPen(color_);
  QTextOption option(Qt::AlignCenter);
  option.setTextDirection(layoutDirection());
  option.setWrapMode(QTextOption::NoWrap);
  const QFontMetrics fm(painter.font());
  painter.drawText(QRectF(rect()).adjusted(8, 3, -8, -3),
                   fm.elidedText(isolatedNumbers(text_), Qt::ElideRight, width() - 16), option);
}

SectionTitle::SectionTitle(const QString& text, Icon icon, QWidget* action, QColor color, QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 14, 0, 8);
  row->setSpacing(0);
  // A null icon leaves out its gap as well, so the title starts at the edge.
  if (!icon.isNull()) {
    row->addWidget(new IconView(icon, 18, kitColorOr(color, Kit::amber), this));
    row->addSpacing(6);
  }
  auto* title = new QLabel(text, this);
  title->setTextFormat(Qt::PlainText);
  title->setWordWrap(true);
  title->setProperty("textStyle", QStringLiteral("titleSmall"));
  title->setProperty("heavy", true);
  // Only a valid colour gets a style sheet here; otherwise the title keeps its usual colour, while
  // the icon falls back to amber.
  if (color.isValid()) {
    title->setStyleSheet(QStringLiteral("color: rgba(%1, %2, %3, %4);")
                             .arg(color.red())
                             .arg(color.green())
                             .arg(color.blue())
                             .arg(color.alpha()));
  }
  // The stretch gives the title all spare width, which puts the action at the end of the row.
  row->addWidget(title, 1);
  if (action) row->addWidget(action);
}

GlassPanel::GlassPanel(QWidget* child, Options options, QWidget* parent)
    : QWidget(parent), options_(options) {
  // The defaults must be filled in before the shadow is made, because its strength is taken from
  // the panel's final colour.
  if (!options_.color.isValid()) options_.color = GamePalette::panel();
  if (!options_.border.isValid()) options_.border = GamePalette::border();
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(options_.padding, options_.padding, options_.padding, options_.padding);
  if (child) box->addWidget(child);
  // The shadow is as see-through as the panel, as one cast by the panel's own pixels would be.
  QColor shade = argb(0x66000000);
  // The shadow's own alpha is 0.4, so a panel at 0.8 casts one of 0.32.
  shade.setAlphaF(shade.alphaF() * options_.color.alphaF());
  shadow_ =
      new PanelShadow(this, {.color = shade, .offset = QPoint(0, 6), .blur = 18, .radius = options_.radius});
}

GlassPanel::~GlassPanel() {
  // The panel made the shadow and deletes it here; a null pointer would do no harm.
  delete shadow_.data();
}

void GlassPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(options_.border, 1));
  painter.setBrush(options_.color);
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), options_.radius, options_.radius);
}

EmptyHint::EmptyHint(const QString& text, Icon icon, QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(8);
  column->addWidget(new IconView(icon, 36, argb(Kit::grey), this), 0, Qt::AlignHCenter);
  QLabel* label = plainLabel(text, 14, 400, argb(Kit::grey), this);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  column->addWidget(label);
}

CountryDot::CountryDot(QColor color, int size, QWidget* parent) : QWidget(parent), color_(std::move(color)) {
  setFixedSize(size, size);
}

void CountryDot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(255, 255, 255, 61), 1));
  painter.setBrush(color_);
  painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

// ---- spark line

void paintSparkline(QPainter& painter, const QSizeF& size, const std::vector<double>& values,
                    const QColor& color, bool fill) {
  const std::size_t n = values.size();
  // One value gives no line, and the step below would divide by n - 1 = 0; with none,
  // minmax_element would return iterators that must not be read.
  if (n < 2) return;
  const auto [lowIt, highIt] = std::minmax_element(values.begin(), values.end());
  const double lo = *lowIt;
  double span = *highIt - lo;
  if (std::abs(span) < 1e-9) span = 1;
  const double w = size.width();
  const double h = size.height();
  QPainterPath line;
  for (std::size_t i = 0; i < n; ++i) {
    // Values are spread evenly across the width and scaled to leave 2 px at top and bottom for the
    // pen. At 100 by 40, the values 10, 20, 15 land on (0, 38), (50, 2) and (100, 20).
    const QPointF p(i * w / (n - 1), h - (values[i] - lo) / span * (h - 4) - 2);
    if (i == 0) {
      line.moveTo(p);
    } else {
      line.lineTo(p);
    }
  }
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  if (fill) {
    // A copy is closed along the bottom edge for the fill, so the line itself stays open and its
    // stroke does not run down the sides.
    QPainterPath area = line;
    area.lineTo(w, h);
    area.lineTo(0, h);
    area.closeSubpath();
    QLinearGradient gradient(0, 0, 0, h);
    gradient.setColorAt(0, withOpacity(color, 0.35));
    gradient.setColorAt(1, withOpacity(color, 0.0));
    painter.fillPath(area, gradient);
  }
  QPen pen(color, 2);
  pen.setJoinStyle(Qt::RoundJoin);
  painter.strokePath(line, pen);
  painter.restore();
}

Sparkline::Sparkline(std::vector<double> values, QColor color, int height, bool fill, QWidget* parent)
    : QWidget(parent), values_(std::move(values)), color_(std::move(color)), fill_(fill) {
  setFixedHeight(std::max(1, height));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Sparkline::setValues(std::vector<double> values, QColor color) {
  // Unchanged data skips the repaint. The height is fixed and does not depend on the values, so no
  // new layout is needed.
  if (values == values_ && color == color_) return;
  values_ = std::move(values);
  color_ = std::move(color);
  update();
}

void Sparkline::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintSparkline(painter, QSizeF(size()), values_, color_, fill_);
}

}  // namespace dravik
