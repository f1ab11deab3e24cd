/*
 * Runs a modal dialog from display to answer: a DialogRoute covers its parent, dims it and centres
 * a box whose layout callers fill. A route is built first, given its content, then handed to
 * showDialogRoute, which puts it on an overlay or deletes it. Buttons, Escape and presses on the
 * barrier end in close, which calls the done callback once. growIn is optional and affects drawing
 * alone, so the box's geometry and input stay as they are.
 */
#include "ui/dialog_route.h"

#include <QBoxLayout>
#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

#include "core/theme/app_theme.h"
#include "core/theme/color_mix.h"
#include "ui/animation.h"
#include "ui/filled_button.h"
#include "ui/overlay.h"
#include "ui/overlay_openings.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

constexpr int kInsetX = 40;
constexpr int kInsetY = 24;
constexpr int kMinWidth = 280;

class DialogBox : public QWidget {
 public:
  explicit DialogBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dialog-box"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 16);
    column->setSpacing(0);
  }

  QColor fill;  // invalid: the theme's

 protected:
  // The box of the theme in force: the card colour (or the dialog's own), and in 1200 a smaller
  // corner with a gold border.
  void paintEvent(QPaintEvent*) override {
    const ThemeData& theme = appliedTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool framed = theme.dialogBorder.isValid() && theme.dialogBorderWidth > 0;
    // A pen is centred on its path, so half its width is taken off the rectangle; a border 2 wide
    // is drawn 1 inside and is not cut off at the edge.
    const double inset = framed ? theme.dialogBorderWidth / 2 : 0;
    painter.setPen(framed ? QPen(theme.dialogBorder, theme.dialogBorderWidth) : QPen(Qt::NoPen));
    painter.setBrush(fill.isValid() ? fill : theme.dialogColor);
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), theme.dialogRadius,
                            theme.dialogRadius);
  }
};

// Draws the box scaled about its centre and faded; the widgets under it keep their real
// geometry, so clicks land where they will be once the entrance ends.
class EntranceEffect : public QGraphicsEffect {
 public:
  void set(double scale, double opacity) {
    scale_ = scale;
    opacity_ = opacity;
    updateBoundingRect();
    update();
  }

 protected:
  QRectF boundingRectFor(const QRectF& rect) const override {
    // At a scale of 1.015 a box 400 wide gets 3 more on either side.
    const double grow = std::max(0.0, scale_ - 1) / 2;  // room for the overshoot
    return rect.adjusted(-rect.width() * grow, -rect.height() * grow, rect.width() * grow,
                         rect.height() * grow);
  }

  void draw(QPainter* painter) override {
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull()) return;
    const QRectF area(offset, pixmap.deviceIndependentSize());
    painter->save();
    painter->setOpacity(painter->opacity() * opacity_);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->translate(area.center());
    painter->scale(scale_, scale_);
    painter->translate(-area.center());
    painter->drawPixmap(area.topLeft(), pixmap);
    painter->restore();
  }

 private:
  double scale_ = 1;
  double opacity_ = 1;
};

}  // namespace

DialogRoute::DialogRoute(bool dismissible, Done done, QWidget* parent)
    : QWidget(parent), dismissible_(dismissible), done_(std::move(done)), box_(new DialogBox(this)) {
  setObjectName(QStringLiteral("dialog-route"));
  setFocusPolicy(Qt::StrongFocus);
  openOverMarked(this);
}

QBoxLayout* DialogRoute::content() const {
  // The cast holds because the DialogBox constructor installs a QVBoxLayout; giving the box
  // another kind of layout would break it.
  return static_cast<QBoxLayout*>(box_->layout());
}

void DialogRoute::growIn() {
  auto* effect = new EntranceEffect;
  box_->setGraphicsEffect(effect);
  auto* run = new AnimationController(kEntranceMs, this);
  const auto step = [effect](double t) {
    static const QEasingCurve overshoot(QEasingCurve::OutBack);
    effect->set(0.85 + 0.15 * overshoot.valueForProgress(t), t);
  };
  // Sets scale 0.85 and opacity 0 at once, so the box is not seen at full size before the
  // animation's first value.
  step(0);
  connect(run, &AnimationController::valueChanged, this, step);
  connect(run, &AnimationController::finished, this, [this, run] {
    // This deletes the effect, which step still points to, so step must not run afterwards.
    box_->setGraphicsEffect(nullptr);
    run->deleteLater();
  });
  run->forward();
}

void DialogRoute::setFill(const QColor& fill) {
  static_cast<DialogBox*>(box_)->fill = fill;
  box_->update();
}

void DialogRoute::close(const QVariant& value) {
  if (closed_) return;
  // Set before done_ runs, so a callback that calls close again returns at once. Deletion is
  // deferred because close can be reached from a button or event handler of this very route.
  closed_ = true;
  hide();
  deleteLater();
  if (done_) done_(value);
}

void DialogRoute::place_() {
  if (parentWidget()) setGeometry(parentWidget()->rect());
  const int room = std::max(0, width() - 2 * kInsetX);
  // The insets win over the minimum: a parent 300 wide leaves room for 220, and the box takes that
  // instead of 280.
  const int w = std::min(room, std::max(kMinWidth, box_->sizeHint().width()));
  // Wrapped labels grow taller as the box narrows, so the height is asked for at the final width.
  const int fullHeight = box_->hasHeightForWidth() ? box_->heightForWidth(w) : box_->sizeHint().height();
  const int h = std::min(std::max(0, height() - 2 * kInsetY), fullHeight);
  box_->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

bool DialogRoute::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) place_();
  return QWidget::eventFilter(watched, event);
}

void DialogRoute::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), argb(0x8A000000));
}

void DialogRoute::mousePressEvent(QMouseEvent* event) {
  // Accepted in every case, so that a press does not travel on to the parent. Presses on bare
  // parts of the box arrive here too, hence the geometry test.
  event->accept();
  if (dismissible_ && !box_->geometry().contains(event->position().toPoint())) close();
}

void DialogRoute::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
    event->accept();
    if (dismissible_) close();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Takes over the route in either case. Deleting it does not call its callback, so on false the
// caller has to answer for itself. The content should be in place by now, as the box is sized from
// it here.
bool showDialogRoute(QWidget* context, DialogRoute* route) {
  Overlay* overlay = Overlay::of(context);
  if (!overlay) {
    delete route;
    return false;
  }
  overlay->insert(route);
  overlay->host()->installEventFilter(route);
  route->relayout();
  return true;
}

QLabel* dialogText(const QString& text, const QString& objectName, QWidget* box) {
  QLabel* label = plainLabel(text, 13, 400, Qt::white, box);
  label->setObjectName(objectName);
  label->setWordWrap(true);
  return label;
}

PrimaryButton* addDialogChoice(DialogRoute* route, const QString& no, const QString& noName,
                               const QString& yes, const QString& yesName, const QColor& yesColor) {
  QWidget* box = route->box();
  auto* actions = new QHBoxLayout;
  actions->setSpacing(8);
  actions->addStretch(1);
  auto* back =
      new GhostButton({.label = no, .action = [route] { route->close(false); }, .compact = true}, box);
  back->setObjectName(noName);
  // Without a colour of its own the accept is the theme's filled button.
  const ButtonOptions options{
      .label = yes, .action = [route] { route->close(true); }, .color = yesColor, .compact = true};
  PrimaryButton* go = yesColor.isValid() ? new PrimaryButton(options, box) : new FilledButton(options, box);
  go->setObjectName(yesName);
  actions->addWidget(back);
  actions->addWidget(go);
  route->content()->addLayout(actions);
  return go;
}

}  // namespace dravik
