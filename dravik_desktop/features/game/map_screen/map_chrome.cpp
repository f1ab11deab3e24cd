/*
 * Plain functions first turn the controller's state into lists (side buttons, layer tiles, visible
 * toasts), and the widgets then draw those lists while holding the controller weakly. SideButtons
 * discards its buttons and makes new ones on a rebuild, whereas GameToasts reuses a tile as long
 * as its notice is shown. A side button's action receives the controller as an argument at the
 * click, so the list itself keeps no reference to it. A choice in the layer picker closes the
 * sheet first and changes the mode from a timer. Neither column connects to the controller's
 * signals, so after construction the owner must call rebuild() when the game changes.
 */
#include "features/game/map_screen/map_chrome.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "core/theme/color_mix.h"
#include "features/game/game_hud.h"
#include "ui/game_sheet.h"
#include "ui/haptics.h"
#include "ui/later.h"
#include "ui/layout_reset.h"
#include "ui/navigator.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "model/game_state.h"
#include "rules/era.h"

namespace dravik {
namespace {

// The era is asked at the call, so a colour fetched inside a paint event follows the game being
// played; storing the result in a static would freeze it.
QColor ofEra(unsigned int modern, unsigned int medieval) {
  return argb(isMedieval() ? medieval : modern);
}
QColor roundFill() {
  return ofEra(0xF0101826, 0xF03A2716);
}
QColor defaultOutline() {
  return ofEra(0xFF26344A, 0xFF8C6A33);
}
QColor tileBackground() {
  return ofEra(0xFF17223A, 0xFF4A3320);
}

/// One mode of the layer picker: its icon above its label.
class LayerTileView : public QAbstractButton {
 public:
  LayerTileView(const LayerTile& tile, QWidget* parent) : QAbstractButton(parent), tile_(tile) {
    // The label is painted by hand from tile_; setting it as the button's text as well gives the
    // base class a text to report, for example to accessibility tools.
    setText(tile.label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return {72, 66}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor amber = argb(Kit::amber);
    p.setPen(QPen(tile_.current ? amber : defaultOutline(), tile_.current ? 1.5 : 1));
    p.setBrush(tile_.current ? argb(0x33F59E0B) : tileBackground());
    // The inset is half of the widest pen, 1.5 / 2 = 0.75, so the outline of the current tile
    // stays inside the widget instead of being clipped at its edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
    paintIcon(p, QRectF(0, 10, width(), 26), tile_.icon, 24, tile_.current ? amber : argb(Kit::grey));
    p.setFont(kitFont(11, 700));
    p.setPen(Qt::white);
    p.drawText(QRect(2, 40, width() - 4, height() - 44), Qt::AlignHCenter | Qt::AlignTop, tile_.label);
  }

 private:
  LayerTile tile_;
};

}  // namespace

// ---- view models -------------------------------------------------------------------------------

std::vector<SideButton> sideButtons(const GameController& controller, std::function<void()> back) {
  // This reference serves only while the list is built. The actions run later and read the state
  // again from the controller they are given.
  const GameState& state = controller.state();
  std::vector<SideButton> out;
  out.push_back({.key = QStringLiteral("map-back"),
                 .label = QStringLiteral("رجوع"),
                 .icon = iconNamed("arrow_forward"),
                 .action = [back = std::move(back)](QWidget*, GameController&) {
                   if (back) back();
                 }});
  out.push_back(
      {.key = QStringLiteral("map-search"),
       .label = QStringLiteral("ابحث عن دولة"),
       .icon = iconNamed("travel_explore"),
       .color = Kit::sky,
       .action = [](QWidget* context, GameController& c) { navigate(context, &c, ShowCountrySearch{}); }});
  out.push_back(
      {.key = QStringLiteral("map-reports"),
       .label = QStringLiteral("التقارير"),
       .icon = iconNamed("summarize"),
       .color = Kit::amber,
       .badge = controller.alerts().unread(),
       .action = [](QWidget* context, GameController& c) { navigate(context, &c, ShowReports{}); }});
  out.push_back({.key = QStringLiteral("map-layers"),
                 .label = QStringLiteral("طبقات الخريطة"),
                 .icon = iconNamed("layers"),
                 .action = [](QWidget* context, GameController& c) { pickMapMode(context, c); }});
  // The war button exists only while the player is at war, so the column's length varies between
  // rebuilds and the capital button moves up or down with it.
  if (state.atWarAny(state.player))
    out.push_back(
        {.key = QStringLiteral("map-war"),
         .label = QStringLiteral("غرفة الحرب"),
         .icon = iconNamed("local_fire_department"),
         .color = Kit::red,
         .action = [](QWidget* context, GameController& c) { navigate(context, &c, ShowWarRoom{}); }});
  out.push_back({.key = QStringLiteral("map-capital"),
                 .label = QStringLiteral("العاصمة"),
                 .icon = iconNamed("my_location"),
                 .action = [](QWidget*, GameController& c) {
                   const GameState& s = c.state();
                   const auto& countries = s.atlasRef().countries;
                   // The player index is checked for both a negative value and one past the end
                   // before it is used; in either case the tap does nothing.
                   if (s.player < 0 || static_cast<std::size_t>(s.player) >= countries.size()) return;
                   c.selection().flyToProvince(countries[static_cast<std::size_t>(s.player)].capitalProvince,
                                               3.0);
                 }});
  return out;
}

std::vector<LayerTile> layerTiles(MapMode current) {
  struct Row {
    MapMode mode;
    const char* label;
    const char* icon;
  };
  // The order here is the order on screen: the picker fills rows of four from it, so the first
  // four modes form the top row.
  static constexpr Row kRows[] = {
      {MapMode::political, "سياسية", "public"},
      {MapMode::diplomacy, "العلاقات", "handshake"},
      {MapMode::alliances, "التحالفات", "hub"},
      {MapMode::terrain, "التضاريس", "landscape"},
      {MapMode::resources, "الموارد", "oil_barrel"},
      {MapMode::economy, "الاقتصاد", "query_stats"},
      {MapMode::unrest, "الاستقرار", "local_fire_department"},
      {MapMode::military, "العسكرية", "shield"},
  };
  std::vector<LayerTile> out;
  for (const Row& r : kRows)
    out.push_back({r.mode, QString::fromUtf8(r.label), iconNamed(r.icon), r.mode == current});
  return out;
}

std::vector<NoticePtr> toastColumn(const std::vector<NoticePtr>& toasts) {
  std::vector<NoticePtr> out;
  // Walking from the back puts the newest first and stops at kShown. With a, b, c, d in the list
  // and kShown = 3 the result is d, c, b, and a waits until one of the others is dismissed. A
  // shorter list is returned whole, reversed.
  for (auto it = toasts.rbegin(); it != toasts.rend() && out.size() < GameToasts::kShown; ++it)
    out.push_back(*it);
  return out;
}

// ---- the round button --------------------------------------------------------------------------

RoundButton::RoundButton(Icon icon, const QString& label, std::function<void()> action, int badge,
                         std::optional<unsigned int> color, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), badge_(badge), color_(color) {
  setToolTip(label);
  setAccessibleName(label);
  setCursor(Qt::PointingHandCursor);
  // The size is fixed at 44 + 2 * 2 = 48 pixels a side, whether or not there is a badge, so
  // buttons with and without one line up in the column.
  setFixedSize(sizeHint());
  connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
    haptic(Haptic::selection);
    // An empty action is allowed: the button still gives its haptic tick but does nothing else.
    if (action) action();
  });
}

QSize RoundButton::sizeHint() const {
  return {kDiameter + 2 * kBadgeReach, kDiameter + 2 * kBadgeReach};
}

QRect RoundButton::circle() const {
  return {kBadgeReach, kBadgeReach, kDiameter, kDiameter};
}

// The badge keeps to the top right in both directions: it marks the circle, not the reading order.
QRect RoundButton::badgeRect() const {
  if (badge_ <= 0) return {};
  const QString text = QString::number(badge_);
  // The box is the number's width plus 8, but at least 16, which equals its height and makes a
  // round badge with the corner radius of 8. A text 6 wide gives 14 and is raised to 16; a text 18
  // wide gives 26. As the right edge is fixed at width(), longer numbers grow to the left over the
  // circle.
  const int w = std::max(16, QFontMetrics(kitFont(10, 900)).horizontalAdvance(text) + 8);
  return {width() - w, 0, w, 16};
}

void RoundButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Without a colour of its own the button takes the era's outline and a white icon; the invalid
  // QColor made here is then never used.
  const QColor tint = color_ ? argb(*color_) : QColor();
  p.setPen(QPen(color_ ? tint : defaultOutline(), 1.5));
  p.setBrush(roundFill());
  p.drawEllipse(QRectF(circle()).adjusted(0.75, 0.75, -0.75, -0.75));
  paintIcon(p, QRectF(circle()), icon_, kIconSize, color_ ? tint : QColor(Qt::white));
  if (badge_ > 0) {
    const QRect box = badgeRect();
    p.setPen(Qt::NoPen);
    p.setBrush(argb(Kit::red));
    p.drawRoundedRect(QRectF(box), 8, 8);
    p.setPen(Qt::white);
    p.setFont(kitFont(10, 900));
    p.drawText(box, Qt::AlignCenter, QString::number(badge_));
  }
}

// ---- the side buttons --------------------------------------------------------------------------

SideButtons::SideButtons(GameController& controller, std::function<void()> back, QWidget* parent)
    : QWidget(parent), controller_(&controller), back_(std::move(back)), column_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("map-side-buttons"));
  column_->setContentsMargins(0, 0, 0, 0);
  // The buttons' boxes hold the badge's reach on each side.
  column_->setSpacing(kGap - 2 * RoundButton::kBadgeReach);
  rebuild();
}

void SideButtons::rebuild() {
  // The old buttons leave the tree at once, so the new ones are the only ones by their names.
  clearLayout(column_);
  // Once the controller is gone the column is left empty, without an attempt to read the old game.
  if (!controller_) return;
  for (SideButton& b : sideButtons(*controller_, back_)) {
    QPointer<SideButtons> self(this);
    auto* button = new RoundButton(
        b.icon, b.label,
        [self, action = std::move(b.action)] {
          // Both the column and the controller are checked at the click, because the closure holds
          // them weakly and either may have gone since the button was built.
          if (self && self->controller_) action(self, *self->controller_);
        },
        b.badge, b.color, this);
    button->setObjectName(b.key);
    column_->addWidget(button);
    // Shown now rather than on the next turn of the loop, so the column's size counts it at once.
    button->show();
  }
  // The screen positions this widget by hand from its size hint, so the widget must take up its
  // new size here when the number of buttons changes.
  adjustSize();
}

// ---- the layer picker --------------------------------------------------------------------------

SheetRoute* pickMapMode(QWidget* context, GameController& controller) {
  // The weak pointer is shared by the sheet's builder, the click handlers and the timer, each of
  // which may run after the controller has gone.
  const QPointer<GameController> target(&controller);
  return showGameSheet(
      context,
      [target](SheetRoute& sheet) -> QWidget* {
        auto* body = new QWidget;
        auto* grid = new QGridLayout(body);
        grid->setContentsMargins(12, 4, 12, 12);
        grid->setSpacing(8);
        const std::vector<LayerTile> tiles =
            layerTiles(target ? target->selection().mode() : MapMode::political);
        for (std::size_t i = 0; i < tiles.size(); ++i) {
          auto* tile = new LayerTileView(tiles[i], body);
          tile->setObjectName(QStringLiteral("layer-") + QString::number(static_cast<int>(tiles[i].mode)));
          SheetRoute* route = &sheet;
          // The mode is copied out because the tile list is local to the builder and no longer
          // exists when a tile is clicked.
          const MapMode mode = tiles[i].mode;
          QObject::connect(tile, &QAbstractButton::clicked, tile, [route, target, mode] {
            haptic(Haptic::selection);
            route->close();
            // The frame without the sheet shows first; the world drawn again in the new layer follows a
            // frame later (drawn before it, it held the first frame back past 150 ms).
            if (target)
              runLater(target.data(), kLayerAfterCloseMs, [target, mode] {
                if (target) target->selection().setMode(mode);
              });
          });
          // Index 5, the economy mode, lands in row 5 / 4 = 1 and column 5 % 4 = 1.
          grid->addWidget(tile, static_cast<int>(i) / 4, static_cast<int>(i) % 4);
        }
        // Row 2 holds no tile. Giving it the stretch makes it take the spare height, so the two
        // rows of tiles stay together at the top of the sheet.
        grid->setRowStretch(2, 1);
        return new GameSheet(
            {.title = QStringLiteral("طبقة الخريطة"), .icon = iconNamed("layers"), .child = body});
      },
      0.5);
}

// ---- the toast column --------------------------------------------------------------------------

GameToasts::GameToasts(GameController& controller, bool onMap, QWidget* parent)
    : QWidget(parent), controller_(&controller), onMap_(onMap), column_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("game-toasts"));
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(6);
  rebuild();
}

std::vector<ToastTile*> GameToasts::tiles() const {
  std::vector<ToastTile*> out;
  // The layout is read rather than tiles_, because the map is sorted by notice address and knows
  // nothing of the order on screen.
  for (int i = 0; i < column_->count(); ++i)
    if (auto* tile = qobject_cast<ToastTile*>(column_->itemAt(i)->widget())) out.push_back(tile);
  return out;
}

void GameToasts::rebuild() {
  const std::vector<NoticePtr> shown =
      controller_ ? toastColumn(controller_->alerts().toasts()) : std::vector<NoticePtr>{};
  while (QLayoutItem* item = column_->takeAt(0)) delete item;
  // A tile whose notice left goes later: it may be the one whose tap or expiry runs now.
  for (auto it = tiles_.begin(); it != tiles_.end();) {
    const bool kept =
        std::any_of(shown.begin(), shown.end(), [&](const NoticePtr& n) { return n.get() == it->first; });
    // An entry whose tile was destroyed elsewhere is dropped even if its notice is still shown;
    // the loop below then makes a fresh tile for it.
    if (kept && it->second) {
      ++it;
      continue;
    }
    if (it->second) {
      it->second->hide();
      it->second->setParent(nullptr);
      it->second->deleteLater();
    }
    it = tiles_.erase(it);
  }
  for (const NoticePtr& notice : shown) {
    // The lookup inserts an empty pointer for a new notice, so the test below covers both new
    // notices and those whose entry was just erased. A kept notice finds its old tile and is only
    // placed again.
    QPointer<ToastTile>& tile = tiles_[notice.get()];
    if (!tile) {
      QPointer<GameToasts> self(this);
      tile = new ToastTile(
          notice,
          [self, notice] {
            if (self) self->tapped_(notice);
          },
          [self, notice] {
            if (self && self->controller_) self->controller_->alerts().dismissToast(notice);
          },
          this);
    }
    column_->addWidget(tile);
    tile->show();
  }
  setVisible(!shown.empty());
}

void GameToasts::tapped_(const NoticePtr& notice) {
  if (!controller_) return;
  const QPointer<GameController> controller = controller_;
  // The province is copied before the dismissal, and the controller is checked again after it,
  // since dismissing a notice changes the controller's list and may set off other work before the
  // jump.
  const std::optional<int> province = notice->province;
  controller->alerts().dismissToast(notice);
  if (!province || !controller) return;
  if (onMap_)
    controller->selection().flyToProvince(*province);
  else
    navigate(this, controller.data(), OpenMap{.province = *province});
}

// ---- the pick banner ---------------------------------------------------------------------------

PickBanner::PickBanner(const QString& prompt, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pick-banner"));
  auto* content = new QWidget;
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  row->addWidget(new IconView(iconNamed("touch_app"), 22, argb(Kit::amber), content));
  QLabel* text = plainLabel(prompt, 14, 900, Qt::white, content);
  text->setObjectName(QStringLiteral("pick-prompt"));
  text->setWordWrap(true);
  // The stretch gives the prompt the width left over by the icon, and with word wrap a long prompt
  // grows in height rather than being cut.
  row->addWidget(text, 1);
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(new GlassPanel(content, {.padding = 12, .radius = 14, .border = argb(Kit::amber)}, this));
}

}  // namespace dravik
