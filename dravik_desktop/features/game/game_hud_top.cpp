#include "features/game/game_hud_top.h"

#include <QBoxLayout>
#include <QEasingCurve>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleHints>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/theme/color_mix.h"
#include "game/game_controller.h"
#include "features/game/game_hud.h"
#include "features/game/pause_reason.h"
#include "features/tutorial/tutorial_targets.h"
#include "ui/animation.h"
#include "ui/flags.h"
#include "ui/format.h"
#include "ui/haptics.h"
#include "ui/kit_text.h"
#include "ui/navigator.h"
#include "ui/overlay_openings.h"
#include "ui/ui_clock.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "model/game_state.h"
#include "rules/era.h"

namespace dravik {
namespace {

constexpr int kRowHeight = 34;
constexpr unsigned int kMedievalChip = 0xFF5A3E26;
constexpr unsigned int kModernChip = 0xFF1E2A44;

QColor withAlpha(QColor color, double alpha) {
  color.setAlphaF(static_cast<float>(alpha));
  return color;
}

QColor chipBackground() { return argb(isMedieval() ? kMedievalChip : kModernChip); }

// A row of chips that scrolls sideways, added to the column.
QScrollArea* _hudScrollRow(QVBoxLayout* column, QWidget* body, const QString& name, QWidget*& host,
                          QHBoxLayout*& row) {
  auto* scroll = new QScrollArea(body);
  scroll->setObjectName(name);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidgetResizable(true);
  // A thin bar under the chips, for a mouse that has no sideways wheel.
  scroll->horizontalScrollBar()->setFixedHeight(5);
  scroll->setFixedHeight(kRowHeight + 7);
  scroll->viewport()->setAutoFillBackground(false);
  host = new QWidget;
  host->setAutoFillBackground(false);
  row = new QHBoxLayout(host);
  row->setContentsMargins(0, 2, 0, 2);
  row->setSpacing(6);
  row->addStretch(1);
  scroll->setWidget(host);
  column->addWidget(scroll);
  return scroll;
}

}  // namespace

// ---- one figure --------------------------------------------------------------------------------------

HudChip::HudChip(HudFigure figure, GameController& controller, QWidget* parent)
    : QWidget(parent),
      figure_(std::move(figure)),
      controller_(&controller),
      swap_(new AnimationController(kSwapMs, this)),
      hold_(UiClock::current().createTimer()),
      explainLife_(UiClock::current().createTimer()) {
  setObjectName(figure_.name);
  // A chip keeps its full width; the row scrolls instead.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  swap_->jumpTo(1);
  connect(swap_, &AnimationController::valueChanged, this, [this] {
    const int step = swapStep(swap_->value());
    if (step == swapStep_) return;
    swapStep_ = step;
    update();
  });
  hold_->onTimeout = [this] {
    held_ = true;
    showExplanation_();
  };
  explainLife_->onTimeout = [this] {
    if (explain_) explain_->deleteLater();
    explain_ = nullptr;
  };
}

HudChip::~HudChip() { delete explain_.data(); }

void HudChip::setFigure(HudFigure figure) {
  const bool swapped = figure.value != figure_.value;
  figure_ = std::move(figure);
  if (swapped) {
    swap_->jumpTo(0);
    swapStep_ = 0;
    swap_->forward();
  }
  updateGeometry();
  update();
}

QString HudChip::changeText(double change) {
  // The sign follows the amount as written: a loss too small to show reads "+0م", as no change does.
  const QString amount = Fmt::moneyShort(change);
  return amount.startsWith(u'-') ? amount : QStringLiteral("+") + amount;
}

QString HudChip::drawnText(const QString& text) { return isolatedNumbers(text); }

int HudChip::swapStep(double t) {
  // Down, so the last step is drawn only once the swap has ended.
  return static_cast<int>(std::floor(std::clamp(t, 0.0, 1.0) * kSwapSteps + 1e-9));
}

QSize HudChip::minimumSizeHint() const { return sizeHint(); }

QSize HudChip::sizeHint() const {
  const QFontMetrics value(kitFont(13, 800));
  int w = 10 + 16 + 6 + value.horizontalAdvance(figure_.value) + 10;
  if (figure_.change) w += 6 + QFontMetrics(kitFont(11, 700)).horizontalAdvance(changeText(*figure_.change));
  return {w, kRowHeight - 4};
}

void HudChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor color = argb(figure_.color);
  QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(withAlpha(color, 0.35), 1));
  p.setBrush(chipBackground());
  p.drawRoundedRect(box, box.height() / 2, box.height() / 2);

  // Laid out in the reading direction: icon, value, change.
  const bool rtl = isRightToLeft();
  double x = rtl ? width() - 10 : 10;
  auto take = [&](double w) {
    const QRectF r(rtl ? x - w : x, 0, w, height());
    x += rtl ? -(w + 6) : w + 6;
    return r;
  };
  paintIcon(p, take(16), figure_.icon, 16, color);
  const QFont valueFont = kitFont(13, 800);
  const double t = static_cast<double>(swapStep(swap_->value())) / kSwapSteps;
  const QFontMetrics valueMetrics(valueFont);
  const QRectF valueBox = take(valueMetrics.horizontalAdvance(figure_.value));
  p.save();
  p.setClipRect(rect());
  // Only the new value is drawn, sliding up from below as it fades in: at the top speed a new value
  // comes every day, and drawing the old one on its way out showed two numbers in most frames. It
  // starts half seen, so no frame shows the chip without a value.
  if (!figure_.value.isEmpty()) {
    const QPixmap& image = textImage_(figure_.value, valueFont, Qt::white);
    const QSizeF size = image.deviceIndependentSize();
    QRectF box(QPointF(), size);
    box.moveCenter(valueBox.center());
    p.setOpacity(kSwapFirstOpacity + (1 - kSwapFirstOpacity) * t);
    p.drawPixmap(box.topLeft() + QPointF(0, (1 - t) * 0.45 * size.height()), image);
  }
  p.restore();
  if (figure_.change) {
    const QString text = changeText(*figure_.change);
    const QFont font = kitFont(11, 700);
    const QPixmap& image = textImage_(text, font, argb(text.startsWith(u'-') ? Kit::red : Kit::green));
    QRectF box(QPointF(), image.deviceIndependentSize());
    box.moveCenter(take(QFontMetrics(font).horizontalAdvance(text)).center());
    p.drawPixmap(box.topLeft(), image);
  }
}

const QPixmap& HudChip::textImage_(const QString& text, const QFont& font, const QColor& color) {
  const double ratio = devicePixelRatioF();
  const QString fontKey = font.key();
  for (const TextImage& t : texts_)
    if (t.text == text && t.font == fontKey && t.color == color.rgba() && t.ratio == ratio) return t.image;
  if (texts_.size() >= 4) texts_.erase(texts_.begin());
  // The text's whole line box, drawn as the chip would draw it straight onto itself.
  const QFontMetricsF metrics(font);
  const QSizeF size(std::ceil(metrics.horizontalAdvance(text)) + 2, std::ceil(metrics.height()));
  QPixmap image((size * ratio).toSize());
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setLayoutDirection(layoutDirection());
    p.setFont(font);
    p.setPen(color);
    p.drawText(QRectF(QPointF(), size), Qt::AlignCenter, drawnText(text));
  }
  texts_.push_back({.text = text, .font = fontKey, .color = color.rgba(), .ratio = ratio, .image = std::move(image)});
  return texts_.back().image;
}

void HudChip::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  held_ = false;
  if (!figure_.explain.isEmpty()) hold_->start(QGuiApplication::styleHints()->mousePressAndHoldInterval());
  event->accept();
}

void HudChip::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  hold_->stop();
  event->accept();
  // A held press showed the explanation; only a short one is a tap.
  if (std::exchange(held_, false) || !rect().contains(event->position().toPoint())) return;
  if (figure_.action && controller_) figure_.action(this, *controller_);
}

void HudChip::showExplanation_() {
  QWidget* host = window();
  if (!explain_) {
    explain_ = plainLabel(figure_.explain, 12, 600, Qt::white, host);
    explain_->setObjectName(QStringLiteral("hud-explain"));
    explain_->setWordWrap(true);
    explain_->setMargin(8);
    explain_->setAutoFillBackground(true);
    QPalette palette = explain_->palette();
    palette.setColor(QPalette::Window, chipBackground());
    explain_->setPalette(palette);
  }
  explain_->setText(figure_.explain);
  const int w = std::min(280, std::max(120, host->width() - 16));
  explain_->setFixedWidth(w);
  explain_->adjustSize();
  const QPoint below = mapTo(host, QPoint(0, height() + 4));
  const int x = std::clamp(below.x(), 8, std::max(8, host->width() - w - 8));
  explain_->move(x, below.y());
  explain_->show();
  explain_->raise();
  explainLife_->start(kExplainMs);
}

// ---- a square button ----------------------------------------------------------------------------------

HudIcon::HudIcon(Icon icon, unsigned int color, const QString& label, std::function<void()> action, int badge,
                   QWidget* parent)
    : QAbstractButton(parent), icon_(icon), color_(color), badge_(badge) {
  setToolTip(label);
  setAccessibleName(label);
  setFixedSize(kSize, kSize);
  setCursor(Qt::PointingHandCursor);
  connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
    if (action) action();
  });
}

void HudIcon::set(unsigned int color, int badge) {
  color_ = color;
  badge_ = badge;
  update();
}

QRect HudIcon::badgeRect() const {
  if (badge_ <= 0) return {};
  constexpr int side = 14;
  // The top end corner: the top left when reading right to left.
  return isRightToLeft() ? QRect(0, 0, side, side) : QRect(width() - side, 0, side, side);
}

void HudIcon::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor color = argb(color_);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(withAlpha(color, 0.4), 1));
  p.setBrush(withAlpha(color, 0.14));
  p.drawRoundedRect(box, 8, 8);
  paintIcon(p, box, icon_, 17, color);
  if (const QRect b = badgeRect(); !b.isEmpty()) {
    p.setPen(Qt::NoPen);
    p.setBrush(argb(Kit::red));
    p.drawEllipse(b);
    p.setPen(Qt::white);
    p.setFont(kitFont(9, 800));
    p.drawText(b, Qt::AlignCenter, QString::number(badge_));
  }
}

// ---- the speeds ---------------------------------------------------------------------------------------

namespace {

class SpeedButton : public QAbstractButton {
 public:
  SpeedButton(int speed, QWidget* parent) : QAbstractButton(parent), speed_(speed) {
    setObjectName(QStringLiteral("speed-") + QString::number(speed));
    setFixedSize(30, 26);
    setCursor(Qt::PointingHandCursor);
    setToolTip(speed == 0 ? QStringLiteral("إيقاف") : QString::number(speed) + QStringLiteral("×"));
  }
  bool current = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor tint = argb(speed_ == 0 ? Kit::red : Kit::amber);
    if (current) {
      p.setPen(Qt::NoPen);
      p.setBrush(withAlpha(tint, 0.85));
      p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
    const QColor content = current ? QColor(Qt::white) : argb(Kit::grey);
    if (speed_ == 0) {
      paintIcon(p, rect(), iconNamed("pause"), 16, content);
    } else {
      p.setPen(content);
      p.setFont(kitFont(12, 800));
      p.drawText(rect(), Qt::AlignCenter, QString::number(speed_) + QStringLiteral("×"));
    }
  }

 private:
  int speed_;
};

}  // namespace

SpeedControl::SpeedControl(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("hud-speed"));
  // Dialogs and celebrations leave the clock in reach: a card may wait while the days go by.
  keepAboveOverlays(this);
  // Speeds read left to right in every language.
  setLayoutDirection(Qt::LeftToRight);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  for (int speed = 0; speed < static_cast<int>(DayClock::kDayMs.size()); ++speed) {
    auto* button = new SpeedButton(speed, this);
    connect(button, &QAbstractButton::clicked, this, [this, speed] {
      if (controller_) controller_->clock().setSpeed(speed);
    });
    row->addWidget(button);
  }
  rebuild();
}

void SpeedControl::rebuild() {
  if (!controller_) return;
  for (int speed = 0; speed < static_cast<int>(DayClock::kDayMs.size()); ++speed) {
    auto* button = static_cast<SpeedButton*>(findChild<QAbstractButton*>(QStringLiteral("speed-") + QString::number(speed)));
    button->current = speed == controller_->clock().speed();
    button->setProperty("current", button->current);
    button->update();
  }
}

// ---- the breaking banner ----------------------------------------------------------------------------

BreakingBanner::BreakingBanner(QWidget* parent) : QWidget(parent), entrance_(new AnimationController(kEntranceMs, this)) {
  setObjectName(QStringLiteral("breaking-banner"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 6, 10, 6);
  row->setSpacing(8);
  QLabel* tag = plainLabel(QStringLiteral("عاجل"), 12, 900, argb(0xFF7F1D1D), this);
  tag->setObjectName(QStringLiteral("breaking-tag"));
  tag->setAutoFillBackground(true);
  QPalette palette = tag->palette();
  palette.setColor(QPalette::Window, Qt::white);
  tag->setPalette(palette);
  tag->setMargin(3);
  row->addWidget(tag, 0, Qt::AlignVCenter);
  title_ = plainLabel(QString(), 13, 700, Qt::white, this);
  title_->setObjectName(QStringLiteral("breaking-title"));
  title_->setWordWrap(true);
  title_->setMaximumHeight(title_->fontMetrics().lineSpacing() * 2);
  row->addWidget(title_, 1);
  entrance_->jumpTo(1);
  connect(entrance_, &AnimationController::valueChanged, this, qOverload<>(&QWidget::update));
}

const NewsItem* BreakingBanner::shownItem(const GameController& controller) {
  const NewsItem* breaking = controller.breaking().item();
  return breaking && controller.revision() - controller.breaking().at() < kShownRevisions ? breaking : nullptr;
}

void BreakingBanner::setItem(const NewsItem& item) {
  if (item_ && *item_ == item) return;
  item_ = item;
  title_->setText(QString::fromStdString(item.titleAr));
  entrance_->jumpTo(0);
  entrance_->forward();
}

double BreakingBanner::scale() const {
  static const QEasingCurve overshoot(QEasingCurve::OutBack);
  return 0.9 + 0.1 * overshoot.valueForProgress(entrance_->value());
}

double BreakingBanner::opacity() const { return std::clamp(entrance_->value(), 0.0, 1.0); }

void BreakingBanner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(opacity());
  const QPointF centre = QRectF(rect()).center();
  p.translate(centre);
  p.scale(scale(), scale());
  p.translate(-centre);
  const QRectF box = QRectF(rect()).adjusted(3, 3, -3, -3);
  p.setPen(Qt::NoPen);
  p.setBrush(withAlpha(argb(Kit::red), 0.25));
  p.drawRoundedRect(box.adjusted(-3, -3, 3, 3), 14, 14);
  QLinearGradient fill(box.topLeft(), box.topRight());
  fill.setColorAt(0, argb(0xFF7F1D1D));
  fill.setColorAt(1, argb(Kit::red));
  p.setBrush(fill);
  p.drawRoundedRect(box, 12, 12);
}

// ---- the bar ---------------------------------------------------------------------------------------------

GameTopHud::GameTopHud(GameController& controller, bool onGameScreen, std::function<void()> openMenu,
                       QWidget* parent)
    : QWidget(parent), controller_(&controller), onGameScreen_(onGameScreen) {
  setObjectName(QStringLiteral("game-top-hud"));
  const bool online = controller.online().session() != nullptr;
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);

  auto* head = new QHBoxLayout;
  head->setSpacing(6);
  if (onGameScreen_) menuButtons_(head, body, std::move(openMenu));
  head->addWidget(countryArea_(body, online), 3);
  head->addStretch(1);
  QWidget* pace = nullptr;
  if (online) {
    clock_ = new OnlineClock(controller, body);
    pace = clock_;
  } else {
    // Where the country's name has room to give, so that it pushes nothing below.
    pauseReason_ = new PauseReason(controller, body);
    head->addWidget(pauseReason_, 4);
    speed_ = new SpeedControl(controller, body);
    pace = speed_;
  }
  if (onGameScreen_) TutorialTargets::attach(pace, TutorialTargets::speed());
  head->addWidget(pace);
  column->addLayout(head);

  timeStrip_ = new TimeStrip(controller, body);
  column->addWidget(timeStrip_);

  QScrollArea* figures = _hudScrollRow(column, body, QStringLiteral("hud-stats"), figures_, figureRow_);
  if (onGameScreen_) TutorialTargets::attach(figures, TutorialTargets::stats());
  _hudScrollRow(column, body, QStringLiteral("hud-goods"), goods_, goodRow_);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(new GlassPanel(body, GlassPanel::Options{.padding = 10}, this));
  rebuild();
}
// The side menu's button and the advisor's, before the country on the game screen.
void GameTopHud::menuButtons_(QHBoxLayout* head, QWidget* body, std::function<void()> openMenu) {
  auto* menu = new HudIcon(iconNamed("menu"), Kit::amber, QStringLiteral("القائمة"), std::move(openMenu), 0, body);
  menu->setObjectName(QStringLiteral("open-side-menu"));
  head->addWidget(menu);
  const QPointer<GameTopHud> self(this);
  advisor_ = new HudIcon(iconNamed("lightbulb"), Kit::grey, QStringLiteral("المستشار"), [self] {
    if (self && self->controller_) navigate(self.data(), self->controller_.data(), ShowAdvisorSheet{});
  }, 0, body);
  advisor_->setObjectName(QStringLiteral("hud-advisor"));
  TutorialTargets::attach(advisor_, TutorialTargets::advisor());
  head->addWidget(advisor_);
  head->addSpacing(4);
}

// The country's flag and name, and its rank away from the game screen offline; a tap opens the country.
QWidget* GameTopHud::countryArea_(QWidget* body, bool online) {
  const GameState& state = controller_->state();
  auto* area = new QWidget(body);
  area->setObjectName(QStringLiteral("hud-country"));
  auto* areaRow = new QHBoxLayout(area);
  areaRow->setContentsMargins(0, 0, 0, 0);
  areaRow->setSpacing(6);
  const auto& countries = state.atlasRef().countries;
  const bool known = state.player >= 0 && static_cast<std::size_t>(state.player) < countries.size();
  if (known) {
    const CountryDef& def = countries[static_cast<std::size_t>(state.player)];
    areaRow->addWidget(new CountryFlag(QString::fromStdString(def.id), 16, argb(Kit::grey), std::nullopt, area));
    auto* name = new LineText(QString::fromStdString(def.nameAr), kitFont(14, 800), Qt::white, area);
    name->setObjectName(QStringLiteral("hud-country-name"));
    areaRow->addWidget(name, 1);
  }
  if (!onGameScreen_ && !online) {
    rank_ = plainLabel(QString(), 11, 800, argb(Kit::amber), area);
    rank_->setObjectName(QStringLiteral("hud-rank"));
    rank_->setMargin(2);
    areaRow->addWidget(rank_);
  }
  area->installEventFilter(this);
  area->setCursor(Qt::PointingHandCursor);
  return area;
}

bool GameTopHud::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == QStringLiteral("hud-country") &&
      controller_) {
    navigate(this, controller_.data(), ShowCountrySheet{.country = controller_->state().player});
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void GameTopHud::fillRow_(QHBoxLayout* row, QWidget* host, std::map<QString, HudChip*>& chips,
                          const std::vector<HudFigure>& figures) {
  std::map<QString, HudChip*> kept;
  while (row->count() > 0) delete row->takeAt(0);
  for (const HudFigure& figure : figures) {
    HudChip* chip = nullptr;
    if (auto at = chips.find(figure.name); at != chips.end()) {
      chip = at->second;
      chips.erase(at);
      chip->setFigure(figure);
    } else {
      chip = new HudChip(figure, *controller_, host);
    }
    row->addWidget(chip);
    chip->show();
    kept.emplace(figure.name, chip);
  }
  row->addStretch(1);
  for (auto& [name, chip] : chips) delete chip;
  chips = std::move(kept);
}

void GameTopHud::rebuild() {
  if (!controller_) return;
  GameController& c = *controller_;
  if (advisor_) {
    const int pressing = pressingAdvice(c);
    advisor_->set(pressing >= 1 ? Kit::amber : Kit::grey, pressing);
  }
  if (rank_) {
    const CountryState* country = playerOf(c);
    const std::int64_t rank = country ? country->rank : 0;
    rank_->setText(QStringLiteral("#") + QString::number(rank));
    rank_->setVisible(rank > 0);
  }
  if (speed_) speed_->rebuild();
  if (pauseReason_) pauseReason_->refresh();
  if (clock_) clock_->rebuild();
  timeStrip_->rebuild();
  fillRow_(figureRow_, figures_, figureChips_, figureChips(c));
  fillRow_(goodRow_, goods_, goodChips_, goodChips(c));
}

}  // namespace dravik
