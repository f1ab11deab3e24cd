// The dock: seven large buttons at the foot of the game screen, with badges
// for what waits for the player.
#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <utility>

#include "core/theme/color_mix.h"
#include "features/game/dashboard_cards.h"
#include "features/game/game_hud_top.h"
#include "features/game/game_screen_dock.h"
#include "features/tutorial/tutorial_targets.h"
#include "game/game_controller.h"
#include "game/letters_markers.h"
#include "ui/haptics.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/overlay.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "model/game_state.h"

namespace dravik {
namespace {

// The colour for icon and label when nothing calls for attention; a new button holds it until
// set() is first called.
constexpr unsigned int kPlain = 0xFFCBD5E1;

// Paints itself whole from the label in text(), the icon and the last values given to set(). The
// primary button differs only in the blue gradient and glow behind its content.
class DockButton : public QAbstractButton {
 public:
  DockButton(Icon icon, const QString& label, bool primary, std::function<void()> action, QWidget* parent)
      : QAbstractButton(parent), icon_(icon), primary_(primary) {
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(58);
    // The hint's width is ignored, so the equal stretch in the row decides it and a long label
    // can't widen its own button; paintEvent shrinks the text instead.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
      haptic(Haptic::selection);
      // The menu action comes from the dock's caller and may be empty, and calling an empty
      // std::function would throw.
      if (action) action();
    });
  }

  void set(int badge, unsigned int color) {
    // The dynamic properties mirror the two values under names that can be read from outside;
    // painting uses only the members below.
    setProperty("badge", badge);
    setProperty("tint", color);
    badge_ = badge;
    color_ = color;
    update();
  }
  QSize sizeHint() const override { return {60, 58}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The two pixels left free on each side are the room the primary button's glow spreads into;
    // drawn any wider, it would be cut at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    if (primary_) {
      p.setPen(Qt::NoPen);
      QColor glow = argb(0xFF0EA5E9);
      glow.setAlphaF(0.25F);
      p.setBrush(glow);
      p.drawRoundedRect(box.adjusted(-2, -2, 2, 2), 16, 16);
      QLinearGradient fill(box.topLeft(), box.bottomLeft());
      fill.setColorAt(0, argb(0xFF0EA5E9));
      fill.setColorAt(1, argb(0xFF0369A1));
      p.setBrush(fill);
      p.drawRoundedRect(box, 14, 14);
    }
    const QColor content = argb(color_);
    const QRectF iconBox(box.center().x() - 13, box.top() + 4, 26, 26);
    paintIcon(p, iconBox, icon_, 24, content);
    if (badge_ > 0) {
      const QString count = QString::number(badge_);
      const QFont font = kitFont(9, 800);
      // A badge is at least 15 wide, the same as its height, so one narrow digit gives a circle. A
      // count 5 wide asks for 13 and gets 15; one 18 wide gets 26 and becomes a pill.
      const double w = std::max(15.0, QFontMetricsF(font).horizontalAdvance(count) + 8);
      // On the icon's top end corner.
      const double x = isRightToLeft() ? iconBox.left() - w / 2 : iconBox.right() - w / 2;
      const QRectF badge(x, iconBox.top() - 4, w, 15);
      p.setPen(Qt::NoPen);
      p.setBrush(argb(Kit::red));
      p.drawRoundedRect(badge, 7.5, 7.5);
      p.setPen(Qt::white);
      p.setFont(font);
      p.drawText(badge, Qt::AlignCenter, count);
    }
    // The label on one line, made smaller until it fits.
    QFont font = kitFont(11, 800);
    // The label takes what is left under the icon. At a height of 58 the box runs from 2 to 56 and
    // the icon from 6 to 32, so the text starts at 34 with 22 to spare.
    const QRectF labelBox(box.left() + 2, iconBox.bottom() + 2, box.width() - 4,
                          box.bottom() - iconBox.bottom() - 2);
    // Shrinking stops at 7 pixels, so a very narrow button ends the loop even though its label is
    // still too wide.
    while (font.pixelSize() > 7 && QFontMetricsF(font).horizontalAdvance(text()) > labelBox.width())
      font.setPixelSize(font.pixelSize() - 1);
    p.setFont(font);
    p.setPen(content);
    p.drawText(labelBox, Qt::AlignHCenter | Qt::AlignTop, text());
  }

 private:
  Icon icon_;
  bool primary_;
  int badge_ = 0;
  unsigned int color_ = kPlain;
};

}  // namespace

Dock::Dock(GameController& controller, std::function<void()> openMenu, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("game-dock"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  const QPointer<Dock> self(this);
  // Wraps a navigator entry in a click action. The entry is copied into the closure, and the
  // guarded pointer turns a click into nothing once the dock or the controller is gone.
  auto opens = [self](auto entry) {
    return [self, entry] {
      if (!self || !self->controller_) return;
      // The dock stays at hand under a sheet; the panel it opens replaces that sheet rather than stand on it.
      if (Overlay* overlay = Overlay::of(self.data())) overlay->closeSheets();
      navigate(self.data(), self->controller_.data(), entry);
    };
  };
  // Appends one button to the row and to buttons_. The order of the calls below is therefore both
  // the order on screen and the index that rebuild() uses for its table. A null name or key just
  // leaves that step out.
  auto add = [&](const char* name, const QString& label, const char* icon, std::function<void()> action,
                 const TutorialKey* key, bool primary = false) {
    auto* button = new DockButton(iconNamed(icon), label, primary, std::move(action), this);
    if (name) button->setObjectName(QString::fromLatin1(name));
    if (key) TutorialTargets::attach(button, *key);
    row->addWidget(button, 1);
    buttons_.push_back(button);
  };
  const GameState& state = controller.state();
  const auto& countries = state.atlasRef().countries;
  std::optional<std::int64_t> capital;
  // The player's index is checked before it is used, because a negative one cast to size_t would
  // become huge. Without a valid country the map entry carries no province.
  if (state.player >= 0 && static_cast<std::size_t>(state.player) < countries.size())
    capital = countries[static_cast<std::size_t>(state.player)].capitalProvince;
  add("dock-map", QStringLiteral("الخريطة"), "map", opens(OpenMap{.province = capital, .zoom = 2.2}),
      &TutorialTargets::map(), true);
  add("dock-ops", QStringLiteral("العمليات"), "dashboard", opens(ShowOpsRoom{}), &TutorialTargets::economy());
  add("dock-military", QStringLiteral("الجيش"), "shield", opens(ShowMilitarySheet{}),
      &TutorialTargets::military());
  add("dock-diplomacy", QStringLiteral("الدبلوماسية"), "handshake", opens(ShowDiplomacySheet{}),
      &TutorialTargets::diplomacy());
  add("dock-letters", QStringLiteral("الرسائل"), "forum", opens(ShowLetters{}), nullptr);
  add("dock-buildings", QStringLiteral("المنشآت"), "apartment", opens(ShowBuildings{}), nullptr);
  // This action is the caller's own and doesn't pass through opens(), so the dock closes no sheet
  // before running it.
  add("dock-more", QStringLiteral("القائمة"), "menu", std::move(openMenu), &TutorialTargets::more());
  // Badges and colours are filled in at once, after all the buttons exist.
  rebuild();
}

void Dock::rebuild() {
  if (!controller_) return;
  const GameState& state = controller_->state();
  const auto player = static_cast<std::int64_t>(state.player);
  const int proposals =
      static_cast<int>(std::count_if(state.proposals.begin(), state.proposals.end(),
                                     [player](const Proposal& p) { return p.to == player; }));
  // With no valid player the construction queue counts as empty rather than being looked up.
  const bool known = state.player >= 0 && static_cast<std::size_t>(state.player) < state.countries.size();
  const int queued =
      known ? static_cast<int>(state.countries[static_cast<std::size_t>(state.player)].construction.size())
            : 0;
  const int letters = unreadLetters(*controller_) + unreadWorld(*controller_);
  const unsigned int menu = pressingAdvice(*controller_) > 0 ? Kit::amber : kPlain;
  // One row per button, in the order the constructor adds them: three proposals put a 3 on index
  // 3, diplomacy, while letters are index 4 and buildings index 5. A button added, removed or
  // moved there needs the same change here, since the loop indexes this table by the button's
  // place.
  const struct {
    int badge;
    unsigned int color;
  } looks[] = {{0, 0xFFFFFFFF},   {0, kPlain},      {0, kPlain}, {proposals, kPlain},
               {letters, kPlain}, {queued, kPlain}, {0, menu}};
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    static_cast<DockButton*>(buttons_[i])->set(looks[i].badge, looks[i].color);
}

}  // namespace dravik
