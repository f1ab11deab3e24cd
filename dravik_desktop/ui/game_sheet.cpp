#include "ui/game_sheet.h"

#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "core/theme/parchment_painter.h"
#include "rules/era.h"
#include "ui/flags.h"
#include "ui/overlay.h"
#include "ui/wax_seal.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

// The era's border colour.
QColor _border(bool medieval) {
  return argb(medieval ? 0xFF8C6A33 : 0xFF26344A);
}

// The sheet's shape: the top corners rounded.
QPainterPath _shape(const QRectF& r, double radius) {
  QPainterPath path;
  path.moveTo(r.bottomLeft());
  path.lineTo(r.x(), r.y() + radius);
  path.arcTo(QRectF(r.x(), r.y(), 2 * radius, 2 * radius), 180, -90);
  path.lineTo(r.right() - radius, r.y());
  path.arcTo(QRectF(r.right() - 2 * radius, r.y(), 2 * radius, 2 * radius), 90, -90);
  path.lineTo(r.bottomRight());
  path.closeSubpath();
  return path;
}

// The sheet whose builder is running: a frame it builds starts inside it, so the body it takes in is moved
// once, straight to where it stays.
SheetRoute* gBuilding = nullptr;

// Marks a sheet as building for its scope; a sheet opened by another's builder hands back to it after.
struct GameSheetBuilding {
  explicit GameSheetBuilding(SheetRoute* route) : outer(gBuilding) { gBuilding = route; }
  ~GameSheetBuilding() { gBuilding = outer; }
  GameSheetBuilding(const GameSheetBuilding&) = delete;
  GameSheetBuilding& operator=(const GameSheetBuilding&) = delete;
  SheetRoute* outer;
};

class SheetSurface : public QWidget {
 public:
  SheetSurface(bool medieval, QWidget* parent) : QWidget(parent), medieval_(medieval) {
    setObjectName(QStringLiteral("game-sheet-surface"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The sheet is placed by its route; its content never makes it grow past the cap.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    const QPainterPath shape = _shape(r, medieval_ ? 14 : 20);
    painter.fillPath(shape, argb(medieval_ ? 0xFF2B1D10 : 0xFF0D1524));
    if (!medieval_) return;
    painter.save();
    painter.setClipPath(shape);
    ParchmentPainter(true).paint(painter, r.size());
    painter.restore();
    // A 1.5-pixel gold line just inside the edge.
    const double inset = 0.75;
    painter.setPen(QPen(argb(Kit::gold), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(_shape(r.adjusted(inset, inset, -inset, inset), 14 - inset));
  }

 private:
  bool medieval_;
};

}  // namespace

SheetRoute::SheetRoute(double heightFraction, Done done, QWidget* parent)
    : QWidget(parent),
      heightFraction_(std::clamp(heightFraction, 0.0, 1.0)),
      done_(std::move(done)),
      medieval_(isMedieval()),
      sheet_(new SheetSurface(medieval_, this)) {
  setObjectName(QStringLiteral("game-sheet-route"));
  setFocusPolicy(Qt::StrongFocus);
  // Content that grows after it opened (a list after its spinner) asks the surface for a new layout.
  sheet_->installEventFilter(this);
}

SheetRoute* SheetRoute::of(QWidget* context) {
  for (QWidget* w = context; w; w = w->parentWidget()) {
    if (auto* route = qobject_cast<SheetRoute*>(w)) return route;
  }
  return nullptr;
}

void SheetRoute::setContent(QWidget* content) {
  content_ = content;
  sheet_->layout()->addWidget(content);
  place_();
}

void SheetRoute::close(std::optional<QVariant> value) {
  if (closed_) return;
  closed_ = true;
  hide();
  deleteLater();
  if (done_) done_(std::move(value));
}

void SheetRoute::place_() {
  QWidget* host = parentWidget();
  const Overlay* overlay = host ? host->findChild<Overlay*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (host) setGeometry(overlay ? overlay->sheetArea() : host->rect());
  // The cap is a share of the window; a bar kept clear at its foot may leave less.
  const int window = host ? host->height() : height();
  const int cap = std::min(height(), static_cast<int>(std::floor(window * heightFraction_)));
  int wanted = 0;
  if (content_) {
    wanted = content_->hasHeightForWidth() ? content_->heightForWidth(width()) : -1;
    if (wanted < 0) wanted = content_->sizeHint().expandedTo(content_->minimumSizeHint()).height();
  }
  int h = std::min(wanted, cap);
  // A body that shrinks under a resting pointer (a switch that drops the rows below it) keeps the sheet's
  // top, and what the pointer rests on, where it stood: the sheet stands at the window's foot, and the
  // control pressed went down by the rows it dropped. It shrinks once the pointer leaves.
  if (h < sheet_->height() && sheet_->height() <= cap && dragOffset_ == 0 && sheet_->isVisible() &&
      sheet_->rect().contains(sheet_->mapFromGlobal(QCursor::pos())))
    h = sheet_->height();
  sheet_->setGeometry(0, height() - h + dragOffset_, width(), h);
}

void SheetRoute::resizeEvent(QResizeEvent*) {
  place_();
}

bool SheetRoute::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) place_();
  if (watched == sheet_ && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Leave))
    place_();
  return QWidget::eventFilter(watched, event);
}

void SheetRoute::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), argb(0x66000000));
}

void SheetRoute::mousePressEvent(QMouseEvent* event) {
  event->accept();
  const QPoint pos = event->position().toPoint();
  if (!sheet_->geometry().contains(pos)) {
    close();
    return;
  }
  dragStartY_ = pos.y();
}

// Dragging the sheet down by more than half its height dismisses it; less snaps it back.
void SheetRoute::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (dragStartY_ < 0) return;
  dragOffset_ = std::max(0, event->position().toPoint().y() - dragStartY_);
  place_();
}

void SheetRoute::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (dragStartY_ < 0) return;
  dragStartY_ = -1;
  const bool dismiss = dragOffset_ > sheet_->height() / 2;
  dragOffset_ = 0;
  if (dismiss) {
    close();
    return;
  }
  place_();
}

void SheetRoute::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

SheetRoute* showGameSheet(QWidget* context, const SheetBuilder& builder, double heightFraction,
                          SheetRoute::Done done) {
  Overlay* overlay = Overlay::of(context);
  if (!overlay) return nullptr;
  // In the window but hidden while the content is built, so the content is styled once where it stays: every
  // move of a built tree into another parent restyles and lays out all of it again.
  auto* route = new SheetRoute(heightFraction, std::move(done), overlay->host());
  // Built before it is shown, so the content shows with it, laid out; a frame built meanwhile is born in it.
  QWidget* content = nullptr;
  {
    const GameSheetBuilding building(route);
    content = builder(*route);
  }
  route->setContent(content);
  overlay->insert(route);
  overlay->host()->installEventFilter(route);
  QObject::connect(overlay, &Overlay::sheetAreaChanged, route, &SheetRoute::relayout);
  route->relayout();
  route->setFocus();
  return route;
}

SheetRoute* showGameSheetThen(QWidget* context, const SheetBuilder& builder, double heightFraction,
                              std::function<void()> over) {
  SheetRoute* route = showGameSheet(context, builder, heightFraction, [over](std::optional<QVariant>) {
    if (over) over();
  });
  if (!route && over) over();
  return route;
}

GameSheet::GameSheet(GameSheetOptions options, QWidget* parent)
    : QWidget(parent || !gBuilding ? parent : gBuilding->sheet()) {
  setObjectName(QStringLiteral("game-sheet"));
  const bool medieval = isMedieval();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addSpacing(8);
  auto* handle = new RoundedFill(_border(medieval), 4, this);
  handle->setObjectName(QStringLiteral("game-sheet-handle"));
  handle->setFixedSize(42, 4);
  column->addWidget(handle, 0, Qt::AlignHCenter);

  auto* header = new QHBoxLayout;
  header->setContentsMargins(16, 10, 8, 4);
  header->setSpacing(0);
  if (!options.icon.isNull() && options.flagOf.isEmpty()) {
    QWidget* icon = nullptr;
    if (medieval) {
      icon = new WaxSeal(options.icon, 34, argb(kSealRed), this);
    } else {
      icon = new IconView(options.icon, 24,
                          options.iconColor.isValid() ? options.iconColor : argb(Kit::amber), this);
    }
    icon->setObjectName(QStringLiteral("game-sheet-icon"));
    header->addWidget(icon);
    header->addSpacing(8);
  }
  QLabel* title = nullptr;
  if (options.flagOf.isEmpty()) {
    title = new QLabel(options.title, this);
    title->setTextFormat(Qt::PlainText);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(title, 1);
  } else {
    FlaggedText* flaggedTitle = flagged(options.flagOf, options.title, 18, this);
    flaggedTitle->setObjectName(QStringLiteral("game-sheet-flagged-title"));
    flaggedTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    title = flaggedTitle->label();
    header->addWidget(flaggedTitle, 1);
  }
  title->setObjectName(QStringLiteral("game-sheet-title"));
  title->setProperty("textStyle", QStringLiteral("titleMedium"));
  title->setProperty("heavy", true);
  for (QWidget* action : options.actions) header->addWidget(action);
  auto* close = new IconButton(Icons::close, 24, this);
  close->setObjectName(QStringLiteral("game-sheet-close"));
  connect(close, &QAbstractButton::clicked, this, [this] {
    if (SheetRoute* route = SheetRoute::of(this)) route->close();
  });
  header->addWidget(close);
  column->addLayout(header);

  if (options.child) column->addWidget(options.child, 1);
}

}  // namespace dravik
