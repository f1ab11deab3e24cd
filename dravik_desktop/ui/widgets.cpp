#include "ui/widgets.h"

#include <QHash>
#include <QHBoxLayout>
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

namespace dravik {
namespace {

constexpr int kKitIconGap = 8;

QColor _or(const QColor& c, unsigned int fallback) { return c.isValid() ? c : argb(fallback); }

// A light overlay while a tappable box is held down.
void _paintPressed(QPainter& painter, const QRectF& box, double radius) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 20));
  painter.drawRoundedRect(box, radius, radius);
}

}  // namespace

QFont kitFont(double pixelSize, int weight) {
  QFont font(QString::fromLatin1(kBodyFamily));
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QColor eraCardColor() { return argb(isMedieval() ? 0xFF4A3320 : 0xFF17223A); }

AboveStretch::AboveStretch(QWidget* page)
    : column_(static_cast<QBoxLayout*>(page->layout())), at_(column_->count() - 1) {}

void AboveStretch::add(QWidget* widget) { column_->insertWidget(at_++, widget); }

void makeClearScroll(QScrollArea* scroll) {
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A style sheet, not a transparent window colour in the palette: with that colour the event card's page
  // showed black through the first frames of its fade-in.
  scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
}

void whenNearScrollEnd(QAbstractScrollArea* scroll, QObject* context, std::function<void()> nearEnd) {
  QScrollBar* bar = scroll->verticalScrollBar();
  auto check = [scroll, bar, nearEnd = std::move(nearEnd)] {
    if (bar->maximum() - bar->value() <= scroll->viewport()->height() / 2) nearEnd();
  };
  // Queued: the range changes inside a layout pass, and what the check adds belongs after the frame.
  QObject::connect(bar, &QScrollBar::valueChanged, context, check, Qt::QueuedConnection);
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

void paintEraCard(QWidget* widget) {
  QPainter p(widget);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(eraCardColor());
  p.drawRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

void paintThemeCard(QWidget* widget) {
  const ThemeData& theme = appliedTheme();
  const double border = theme.cardBorder.isValid() ? theme.cardBorderWidth : 0.0;
  QPainter p(widget);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(border > 0 ? QPen(theme.cardBorder, border) : QPen(Qt::NoPen));
  p.setBrush(theme.cardColor);
  const double inset = std::max(0.5, border / 2);
  p.drawRoundedRect(QRectF(widget->rect()).adjusted(inset, inset, -inset, -inset), theme.cardRadius,
                    theme.cardRadius);
}

EraCardButton::EraCardButton(std::function<void()> choose, QWidget* parent) : QAbstractButton(parent) {
  connect(this, &QAbstractButton::clicked, this, [choose = std::move(choose)] {
    sfx(Sfx::tap);
    choose();
  });
}

void EraCardButton::paintEvent(QPaintEvent*) { paintEraCard(this); }

QSize EraCardButton::sizeHint() const { return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint(); }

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
  QLabel* label = plainLabel(text, size, weight, QColor::fromRgba(color), parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  return label;
}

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

QSize LineText::minimumSizeHint() const { return {0, style_.wholeHeight()}; }

void LineText::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(color_);
  const QString shown = style_.elided(text_, width());
  QTextOption option(QStyle::visualAlignment(layoutDirection(), alignEnd_ ? Qt::AlignTrailing : Qt::AlignLeading) |
                     Qt::AlignVCenter);
  option.setTextDirection(layoutDirection());
  option.setWrapMode(QTextOption::NoWrap);
  style_.draw(painter, QRectF(rect()), shown, option);
}

// ---- buttons

KitButton::KitButton(const QString& label, Icon icon, QWidget* parent) : QAbstractButton(parent), icon_(icon) {
  setText(label);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize KitButton::sizeHint() const {
  const Look l = look();
  const QFontMetrics fm(kitFont(l.labelSize, l.weight));
  int w = 2 * l.padX + fm.horizontalAdvance(text());
  if (!icon_.isNull()) w += l.iconSize + (text().isEmpty() ? 0 : kKitIconGap);
  return {w + 1, 2 * l.padY + std::max(l.iconSize, fm.height())};
}

QSize KitButton::minimumSizeHint() const {
  const Look l = look();
  return {2 * l.padX + (icon_.isNull() ? 0 : l.iconSize), sizeHint().height()};
}

void KitButton::paintEvent(QPaintEvent*) {
  const Look l = look();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(l.border.isValid() ? QPen(l.border, 1) : QPen(Qt::NoPen));
  painter.setBrush(l.fill.isValid() ? QBrush(l.fill) : QBrush(Qt::NoBrush));
  painter.drawRoundedRect(box, 10, 10);
  if (isDown()) _paintPressed(painter, box, 10);

  // Icon then label, centred as a group; the row mirrors in right-to-left.
  const QFont font = kitFont(l.labelSize, l.weight);
  const QFontMetrics fm(font);
  const int room = width() - 2 * l.padX;
  const int iconPart = icon_.isNull() ? 0 : l.iconSize + (text().isEmpty() ? 0 : kKitIconGap);
  const QString label = fm.elidedText(isolatedNumbers(text()), Qt::ElideRight, std::max(0, room - iconPart));
  const int groupWidth = iconPart + fm.horizontalAdvance(label);
  const int startX = l.padX + std::max(0, (room - groupWidth) / 2);
  const Qt::LayoutDirection dir = layoutDirection();
  if (!icon_.isNull()) {
    const QRect iconBox(startX, (height() - l.iconSize) / 2, l.iconSize, l.iconSize);
    paintIcon(painter, QStyle::visualRect(dir, rect(), iconBox), icon_, l.iconSize, l.content);
  }
  const QRect textBox(startX + iconPart, 0, groupWidth - iconPart + 1, height());
  painter.setFont(font);
  painter.setPen(l.content);
  QTextOption option(Qt::AlignCenter);
  option.setTextDirection(dir);
  option.setWrapMode(QTextOption::NoWrap);
  painter.drawText(QRectF(QStyle::visualRect(dir, rect(), textBox)), label, option);
}

TapButton::TapButton(const ButtonOptions& options, QColor defaultColor, QWidget* parent)
    : KitButton(options.label, options.icon, parent),
      color_(options.color.isValid() ? options.color : defaultColor),
      compact_(options.compact),
      action_(options.action) {
  setEnabled(static_cast<bool>(action_));
  if (options.expand) setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // A disabled button emits no click, so neither the sound nor the action can happen.
  connect(this, &QAbstractButton::clicked, this, [this] {
    sfx(Sfx::tap);
    if (action_) action_();
  });
}

PrimaryButton::PrimaryButton(const ButtonOptions& options, QWidget* parent)
    : TapButton(options, argb(Kit::amber), parent) {}

KitButton::Look PrimaryButton::look() const {
  Look l;
  l.fill = isEnabled() ? color_ : argb(0xFF2A3446);
  l.content = isEnabled() ? argb(0xFF0B1220) : argb(Kit::grey);
  if (compact_) {
    l.iconSize = 16, l.labelSize = 12, l.padX = 10, l.padY = 8;
  }
  return l;
}

GhostButton::GhostButton(const ButtonOptions& options, QWidget* parent)
    : TapButton(options, argb(Kit::sky), parent) {}

KitButton::Look GhostButton::look() const {
  Look l;
  const QColor c = isEnabled() ? color_ : argb(Kit::grey);
  l.border = withOpacity(c, 0.5);
  l.content = c;
  l.weight = 700;
  l.labelSize = 13, l.padX = 14, l.padY = 11;
  if (compact_) {
    l.iconSize = 16, l.labelSize = 12, l.padX = 10, l.padY = 7;
  }
  return l;
}

TextButton::TextButton(const ButtonOptions& options, QWidget* parent) : TapButton(options, argb(Kit::sky), parent) {}

KitButton::Look TextButton::look() const {
  Look l;
  l.content = isEnabled() ? color_ : argb(Kit::grey);
  l.labelSize = 12, l.iconSize = 16, l.padX = 6, l.padY = 6;
  return l;
}

StopTextButton::StopTextButton(const ButtonOptions& options, QWidget* parent)
    : TapButton(options, argb(Kit::red), parent) {}

KitButton::Look StopTextButton::look() const {
  Look l;
  l.content = isEnabled() ? color_ : argb(Kit::grey);
  l.weight = 800;
  l.labelSize = 13, l.padX = 8, l.padY = 4;
  return l;
}

// ---- tiles

StatTile::StatTile(const StatTileOptions& options, QWidget* parent) : QWidget(parent), onTap_(options.onTap) {
  const QColor color = _or(options.color, Kit::sky);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 9, 10, 9);
  row->setSpacing(8);
  row->addWidget(new IconView(options.icon, 20, color, this), 0, Qt::AlignVCenter);
  auto* column = new QVBoxLayout;
  column->setSpacing(0);
  column->addWidget(new LineText(options.label, kitFont(11, 400), argb(Kit::grey), this));
  column->addWidget(new LineText(options.value, kitFont(14, 800), Qt::white, this));
  if (!options.sub.isEmpty()) column->addWidget(new LineText(options.sub, kitFont(10, 400), color, this));
  row->addLayout(column, 1);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  if (onTap_) setCursor(Qt::PointingHandCursor);
}

void StatTile::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(eraCardColor());
  painter.drawRoundedRect(QRectF(rect()), 12, 12);
  if (pressed_) _paintPressed(painter, QRectF(rect()), 12);
}

int StatTile::widthFor(const QString& value) {
  return static_cast<int>(std::ceil(QFontMetricsF(kitFont(14, 800)).horizontalAdvance(value))) + kChromeWidth + 1;
}

int StatTile::neededWidth() const {
  int widest = 0;
  for (const LineText* line : findChildren<LineText*>()) widest = std::max(widest, line->sizeHint().width());
  return widest + kChromeWidth + 1;
}
void StatTile::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton && onTap_;
  update();
  event->accept();
}

void StatTile::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  const bool tapped = pressed_ && rect().contains(event->position().toPoint());
  pressed_ = false;
  update();
  if (tapped) onTap_();
}

StatGrid::StatGrid(const std::vector<QWidget*>& tiles, int minTileWidth, QWidget* parent)
    : QWidget(parent), tiles_(tiles), minTileWidth_(std::max(1, minTileWidth)) {
  for (QWidget* tile : tiles_) tile->setParent(this);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int StatGrid::columns(int width, int minTileWidth) { return std::max(2, width / std::max(1, minTileWidth)); }

int StatGrid::place_(int width, bool apply) const {
  // A wider grid takes more columns, never more than leave each tile its widest line uncut.
  int least = minTileWidth_;
  for (QWidget* tile : tiles_)
    if (auto* stat = qobject_cast<StatTile*>(tile)) least = std::max(least, stat->neededWidth() + kGap);
  const int n = columns(width, least);
  const double tileWidth = std::max(0.0, (width - kGap * (n - 1.0)) / n);
  const int w = static_cast<int>(std::floor(tileWidth));
  int y = 0;
  for (std::size_t first = 0; first < tiles_.size(); first += n) {
    const std::size_t end = std::min(tiles_.size(), first + n);
    int rowHeight = 0;
    for (std::size_t i = first; i < end; ++i) {
      QWidget* tile = tiles_[i];
      const int h = tile->hasHeightForWidth() ? tile->heightForWidth(w) : tile->sizeHint().height();
      rowHeight = std::max(rowHeight, h);
    }
    for (std::size_t i = first; apply && i < end; ++i) {
      const int x = static_cast<int>(std::lround((i - first) * (tileWidth + kGap)));
      const QRect logical(x, y, w, rowHeight);
      tiles_[i]->setGeometry(QStyle::visualRect(layoutDirection(), QRect(0, 0, width, 1), logical));
    }
    y += rowHeight + kGap;
  }
  return tiles_.empty() ? 0 : y - kGap;
}

int StatGrid::heightForWidth(int width) const { return place_(width, false); }

QSize StatGrid::sizeHint() const {
  const int width = 2 * minTileWidth_ + kGap;
  return {width, heightForWidth(width)};
}

void StatGrid::resizeEvent(QResizeEvent*) { place_(width(), true); }

// ---- meters

void paintMeter(QPainter& painter, const QRectF& box, double value, const QColor& color,
                Qt::LayoutDirection direction) {
  const double v = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
  const double radius = std::min(box.height(), box.width()) / 2;
  QPainterPath track;
  track.addRoundedRect(box, radius, radius);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(track, argb(0xFF1F2A3D));
  if (v > 0) {
    const double w = box.width() * v;
    const double x = direction == Qt::RightToLeft ? box.right() - w : box.left();
    QPainterPath bar;
    bar.addRoundedRect(QRectF(x, box.top(), w, box.height()), radius, radius);
    painter.fillPath(bar.intersected(track), color);
  }
  painter.restore();
}

MeterBar::MeterBar(double value, QColor color, int height, QWidget* parent)
    : QWidget(parent), value_(value), color_(std::move(color)) {
  setFixedHeight(std::max(1, height));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MeterBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintMeter(painter, QRectF(rect()), value_, color_, layoutDirection());
}

MeterRow::MeterRow(const QString& label, double value, const QString& valueText, QColor color, Icon icon,
                   QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 4, 0, 4);
  row->setSpacing(0);
  if (!icon.isNull()) {
    row->addWidget(new IconView(icon, 16, color, this));
    row->addSpacing(6);
  }
  auto* name = new LineText(label, kitFont(12, 400), Qt::white, this);
  name->setFixedWidth(110);
  row->addWidget(name);
  row->addWidget(new MeterBar(value, color, 7, this), 1);
  row->addSpacing(8);
  auto* amount = new LineText(valueText, kitFont(12, 700), Qt::white, this);
  amount->setFixedWidth(54);
  amount->setAlignEnd(true);
  row->addWidget(amount);
}

// ---- chips, titles, frames

EffectChip::EffectChip(QString text, bool good, bool neutral, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), color_(argb(neutral ? Kit::grey : good ? Kit::green : Kit::red)) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize EffectChip::sizeHint() const {
  // Measured once per text: a wrapping row asks every chip for its size at each width it tries,
  // and shaping the text each time was most of what opening a sheet of chips cost.
  thread_local QHash<QString, QSize> sizes;
  if (const auto it = sizes.constFind(text_); it != sizes.constEnd()) return *it;
  if (sizes.size() > 4000) sizes.clear();
  const QFontMetrics fm(kitFont(11, 700));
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
  if (!icon.isNull()) {
    row->addWidget(new IconView(icon, 18, _or(color, Kit::amber), this));
    row->addSpacing(6);
  }
  auto* title = new QLabel(text, this);
  title->setTextFormat(Qt::PlainText);
  title->setWordWrap(true);
  title->setProperty("textStyle", QStringLiteral("titleSmall"));
  title->setProperty("heavy", true);
  if (color.isValid()) {
    title->setStyleSheet(QStringLiteral("color: rgba(%1, %2, %3, %4);")
                             .arg(color.red())
                             .arg(color.green())
                             .arg(color.blue())
                             .arg(color.alpha()));
  }
  row->addWidget(title, 1);
  if (action) row->addWidget(action);
}

GlassPanel::GlassPanel(QWidget* child, Options options, QWidget* parent) : QWidget(parent), options_(options) {
  if (!options_.color.isValid()) options_.color = GamePalette::panel();
  if (!options_.border.isValid()) options_.border = GamePalette::border();
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(options_.padding, options_.padding, options_.padding, options_.padding);
  if (child) box->addWidget(child);
  // The shadow is as see-through as the panel, as one cast by the panel's own pixels would be.
  QColor shade = argb(0x66000000);
  shade.setAlphaF(shade.alphaF() * options_.color.alphaF());
  shadow_ = new PanelShadow(this, {.color = shade, .offset = QPoint(0, 6), .blur = 18, .radius = options_.radius});
}

GlassPanel::~GlassPanel() { delete shadow_.data(); }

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

void paintSparkline(QPainter& painter, const QSizeF& size, const std::vector<double>& values, const QColor& color,
                    bool fill) {
  const std::size_t n = values.size();
  if (n < 2) return;
  const auto [lowIt, highIt] = std::minmax_element(values.begin(), values.end());
  const double lo = *lowIt;
  double span = *highIt - lo;
  if (std::abs(span) < 1e-9) span = 1;
  const double w = size.width();
  const double h = size.height();
  QPainterPath line;
  for (std::size_t i = 0; i < n; ++i) {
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
