/*
 * Builds the menu's tiles from the current game state, lays them out as a scrolling grid in a
 * panel sheet and runs the tapped one. The tile list is computed afresh on each request, so
 * conditions, labels and icons reflect the state at that moment; the grid asks for it once when
 * built and again after a switch has run. The tap handlers outlive the call that built them, so
 * they hold the controller, the sheet and the opener through guarded pointers. A request can also
 * name a panel, which skips the grid, and registration makes the menu and its two small sheets
 * reachable through the navigator.
 */
#include "features/country/more_menu.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

#include <utility>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/game/side_menu.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "game/online/online_session.h"
#include "game/services/profile_service.h"
#include "ui/game_sheet.h"
#include "ui/navigator.h"
#include "ui/navigator_game_entry.h"
#include "ui/wax_seal.h"
#include "ui/widgets.h"

#include "model/game_state.h"

namespace dravik {
namespace {

constexpr unsigned int kSealRed = 0xFF8E1F1A;

// Wraps a navigator entry as a tile action. The closure owns its own copy of the entry and passes
// it on as a const value, so the action can be copied and run repeatedly.
template <class E>
MoreTile::Action opens(E entry) {
  return [entry = std::move(entry)](QWidget* context, GameController& controller) {
    navigate(context, &controller, entry);
  };
}

/// One tile: the icon (a wax seal in 1200) above the label.
class MoreMenuMoreTile : public QAbstractButton {
 public:
  MoreMenuMoreTile(const MoreTile& tile, bool medieval, QWidget* parent)
      : QAbstractButton(parent), medieval_(medieval) {
    setCursor(Qt::PointingHandCursor);
    // The button's own text is never painted, because paintEvent draws only the card; label_ shows
    // it. Both must be changed together, as showAnew does.
    setText(tile.label);
    setMinimumHeight(84);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 10, 6, 8);
    column->setSpacing(6);
    // Medieval seals all share kSealRed and ignore the tile's colour. The casts give both branches
    // of the conditional one common type.
    icon_ = medieval ? static_cast<QWidget*>(new WaxSeal(tile.icon, 34, argb(kSealRed), this))
                     : static_cast<QWidget*>(new IconView(tile.icon, 28, argb(tile.color), this));
    // The icon and the label cover much of the button, so they let the mouse through and the
    // press, hover and click reach the tile itself.
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(icon_, 0, Qt::AlignHCenter);
    label_ = centredLabel(plainLabel(tile.label, 12, 700, Qt::white, this));
    label_->setObjectName(QStringLiteral("more-tile-%1-label").arg(tile.number));
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(label_);
    column->addStretch(1);
  }

  /// The tile's state after its switch ran, in place.
  void showAnew(const MoreTile& tile) {
    setText(tile.label);
    label_->setText(tile.label);
    // The cast holds only outside the medieval era, since icon_ is a WaxSeal otherwise. medieval_
    // is fixed at construction along with the widget, so the two cannot disagree.
    if (!medieval_) static_cast<IconView*>(icon_)->setIcon(tile.icon);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = eraCardColor();
    if (isDown()) fill = fill.lighter(130);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // The one-pixel inset keeps the antialiased edge of the card inside the widget, where it isn't
    // clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
  }

 private:
  bool medieval_;
  QWidget* icon_;
  QLabel* label_;
};

/// As tall as the grid, so the sheet grows to its cap before the grid scrolls.
class GridScroll : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  // QScrollArea limits its own hint to a size derived from the font, which would make a long grid
  // scroll early. Before a widget is set, that default is still used.
  QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QScrollArea::sizeHint(); }
};

/// The grid in three columns; a tap closes the menu, then runs the tile with the menu's opener. A switch
/// runs with the menu open and its tile shows the state it took.
QWidget* moreGrid(GameController& controller, const QPointer<QWidget>& opener, SheetRoute& sheet) {
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("more-grid"));
  auto* grid = new QGridLayout(body);
  grid->setContentsMargins(14, 4, 14, 14);
  grid->setSpacing(8);
  const bool medieval = controller.state().era == Era::medieval;
  const QPointer<GameController> target(&controller);
  const QPointer<SheetRoute> route(&sheet);
  int i = 0;
  for (const MoreTile& tile : moreMenuTiles(controller)) {
    auto* view = new MoreMenuMoreTile(tile, medieval, body);
    view->setObjectName(QStringLiteral("more-tile-%1").arg(tile.number));
    if (tile.toggle) {
      // The list is computed again after the action because label and icon are derived from the
      // profile when a tile is made. The match goes by number, not position, since conditional
      // tiles can shift the order. With body as the connection's context, the handler goes away
      // with the grid.
      QObject::connect(view, &QAbstractButton::clicked, body,
                       [view, target, opener, action = tile.action, n = tile.number] {
                         if (!target || !action) return;
                         action(opener.data(), *target);
                         for (const MoreTile& now : moreMenuTiles(*target))
                           if (now.number == n) view->showAnew(now);
                       });
    } else {
      // The action receives the opener rather than this tile, whose sheet is being closed. The
      // opener may itself be gone by then, in which case the action gets a null context.
      QObject::connect(view, &QAbstractButton::clicked, body, [route, target, opener, action = tile.action] {
        if (route) route->close();
        if (target && action) action(opener.data(), *target);
      });
    }
    // The cell comes from the count of tiles shown, not from tile.number, so hidden tiles leave no
    // gaps: the fifth one shown has i = 4 and lands in row 1, column 1.
    grid->addWidget(view, i / 3, i % 3);
    ++i;
  }
  for (int c = 0; c < 3; ++c) grid->setColumnStretch(c, 1);
  auto* scroll = new GridScroll;
  scroll->setObjectName(QStringLiteral("more-scroll"));
  makeClearScroll(scroll);
  // The scroll area takes ownership of body here; the scroll area itself is returned without a
  // parent for the caller to place.
  scroll->setWidget(body);
  return scroll;
}

}  // namespace

std::vector<MoreTile> moreMenuTiles(GameController& controller) {
  const GameState& s = controller.state();
  const bool medieval = s.era == Era::medieval;
  OnlineSession* session = controller.online().session();
  const bool online = session != nullptr;
  // This follows the world's own online setting, while online above depends on a session being
  // present. The two are separate conditions and gate different tiles.
  const bool institutions = s.settings.online && !medieval;
  const std::optional<RoundInfo> round = session ? session->round() : std::nullopt;
  const ProfileService& profile = controller.profile();
  const bool music = profile.music();
  const bool sound = profile.sound();

  std::vector<MoreTile> tiles;
  // Appends a tile only when its condition holds, so the order of the calls below is the order in
  // the grid. The arguments are evaluated even for a tile that is left out.
  auto tile = [&tiles](bool shown, int number, const QString& label, const char* icon, unsigned int color,
                       MoreTile::Action action, bool toggle = false) {
    if (shown) tiles.push_back({number, label, iconNamed(icon), color, std::move(action), toggle});
  };
  // The help sheet is the one tile that navigates without a controller.
  tile(true, 1, QStringLiteral("دليل اللعبة"), "menu_book", Kit::sky,
       [](QWidget* context, GameController&) { navigate(context, nullptr, ShowHelpSheet{}); });
  tile(true, 2, QStringLiteral("المستشار"), "psychology", Kit::violet, opens(ShowAdvisorSheet{}));
  // Offered only while the guide is hidden and still has a current task. The action unhides it, so
  // the condition no longer holds when the menu is next built.
  tile(controller.guide().hidden() && controller.guide().current(), 3, QStringLiteral("إظهار المهام"),
       "assignment", Kit::green, [](QWidget*, GameController& c) { c.guide().setHidden(false); });
  tile(true, 4, QStringLiteral("السياسة الداخلية"), "account_balance", Kit::sky, opens(ShowPoliticsSheet{}));
  tile(true, 5, QStringLiteral("البحث العلمي"), "science", Kit::teal, opens(ShowResearchSheet{}));
  tile(true, 6, QStringLiteral("الاستخبارات"), "fingerprint", Kit::violet, opens(ShowIntelSheet{}));
  tile(true, 7, QStringLiteral("سوق المواد"), "shopping_cart", Kit::teal, opens(ShowBazaar{}));
  tile(true, 8, QStringLiteral("سوق السلاح"), "security", Kit::red, opens(ShowBazaar{.arms = true}));
  tile(institutions, 9, QStringLiteral("اتحادات المنتجين"), "price_change", Kit::amber,
       opens(ShowUnionsSheet{}));
  tile(institutions, 10, QStringLiteral("السندات الحكومية"), "receipt_long", Kit::amber,
       opens(ShowBondsSheet{}));
  tile(institutions, 11, QStringLiteral("المحكمة الدولية"), "gavel", Kit::amber, opens(ShowWorldCourt{}));
  tile(institutions, 12, QStringLiteral("صحيفة العالم"), "newspaper", Kit::amber, opens(ShowPressSheet{}));
  tile(true, 13, QStringLiteral("الاقتصاد العالمي"), "currency_exchange", Kit::amber,
       opens(ShowWorldEconomy{}));
  // Two tiles share number 14, but their conditions exclude each other, so a number stays unique
  // within one list. Object names and the refresh after a switch rely on that.
  tile(medieval, 14, QStringLiteral("البلاط والسلالة"), "castle", Kit::gold, opens(ShowCourtSheet{}));
  tile(!medieval, 14, QStringLiteral("مجلس الأمن"), "ballot", Kit::violet, opens(ShowCouncilSheet{}));
  tile(true, 15, QStringLiteral("الترتيب العالمي"), "leaderboard", Kit::amber, opens(ShowRankingSheet{}));
  tile(true, 16, QStringLiteral("غرفة الحرب"), "military_tech", Kit::red, opens(ShowWarRoom{}));
  tile(true, 17, QStringLiteral("الأخبار"), "article", Kit::sky, opens(ShowNewsSheet{}));
  tile(true, 18, QStringLiteral("الإنجازات"), "workspace_premium", Kit::violet,
       [](QWidget* context, GameController& c) {
         navigate(context, &c, ShowAchievements{.profile = &c.profile(), .assets = c.sharedAssets()});
       });
  // The label and icon state the current setting, not what a tap will do. The final true keeps the
  // menu open and has the tile refreshed.
  tile(true, 19, music ? QStringLiteral("الموسيقى: تعمل") : QStringLiteral("الموسيقى: متوقفة"),
       music ? "music_note" : "music_off", Kit::grey, toggleMusic, true);
  tile(true, 20,
       sound ? QStringLiteral("المؤثرات الصوتية: تعمل") : QStringLiteral("المؤثرات الصوتية: متوقفة"),
       sound ? "volume_up" : "volume_off", Kit::grey, toggleSound, true);
  tile(true, 21, QStringLiteral("أهداف القائد"), "task_alt", Kit::green, opens(ShowGoalsSheet{}));
  tile(true, 22, QStringLiteral("دليل المبتدئين"), "school", Kit::sky, opens(ShowGuide{}));
  tile(true, 23, QStringLiteral("الوزراء (تفويض)"), "account_tree", Kit::sky, opens(ShowMinisters{}));
  // A session whose round isn't known yet still shows this tile; it is left out only when a round
  // is present and its ng is set, or when there is no session.
  tile(online && !(round && round->ng), 24, QStringLiteral("متجر الزنتار"), "diamond", Kit::amber,
       opens(ShowStore{}));
  tile(!online, 25, QStringLiteral("حفظ اللعبة"), "save", Kit::green, opens(ShowSaveSheet{}));
  tile(!online, 26, QStringLiteral("الإعدادات"), "settings", Kit::grey, opens(ShowSettingsSheet{}));
  tile(true, 27, online ? QStringLiteral("مغادرة (العالم يستمر)") : QStringLiteral("القائمة الرئيسية"),
       "logout", Kit::red, [](QWidget* context, GameController& c) { leaveGame(context, c); });
  return tiles;
}

void showMoreMenu(QWidget* context, GameController& controller, const std::optional<QString>& open,
                  std::function<void()> done) {
  // An empty optional never equals a string, so no request, like an unrecognised one, falls
  // through to the grid. Each path hands done on exactly once.
  if (open == QStringLiteral("politics"))
    return navigate(context, &controller, ShowPoliticsSheet{}, std::move(done));
  if (open == QStringLiteral("research"))
    return navigate(context, &controller, ShowResearchSheet{}, std::move(done));
  // The sheet's content is built by a callback, and its tiles run later still, so the opener is
  // held by a guarded pointer instead of a raw one.
  const QPointer<QWidget> opener(context);
  showPanelSheet(
      context, controller, 0.7,
      [opener](GameController& game, SheetRoute& sheet) {
        return new GameSheet({.title = QStringLiteral("مركز القيادة"),
                              .icon = iconNamed("apps"),
                              .child = moreGrid(game, opener, sheet)});
      },
      std::move(done));
}

void registerMoreMenu(Navigator& navigator) {
  // The menu needs a wrapper to pass on the panel named in its entry; the two sheets below carry
  // no such choice and register their functions directly.
  addGameEntry<ShowMoreMenu>(
      navigator, [](QWidget* window, GameController& controller, const ShowMoreMenu& entry, auto done) {
        showMoreMenu(window, controller, entry.open, done);
      });
  addGameEntry<ShowSettingsSheet>(navigator, showSettingsSheet);
  addGameEntry<ShowSaveSheet>(navigator, showSaveSheet);
}

}  // namespace dravik
