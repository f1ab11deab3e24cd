/*
 * Opens the map as a page on the window's PageStack, either to look around or to pick a province,
 * and reports back once through a callback. The entry functions set up the camera and selection on
 * the controller, then push a MapScreen, whose constructor creates the controls for one of the two
 * modes and ends in rebuild_(). From then on a controller change or a tap in pick mode leads to
 * rebuild_(), which refreshes the view and finishes with place_(). The ways out (buttons, system
 * back, the end of the game, destruction) meet in finish_(), which lets only the first result
 * through.
 */
#include "features/game/map_screen/map_screen.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <memory>
#include <utility>

#include "core/theme/color_mix.h"
#include "features/game/game_hud_top.h"
#include "features/game/map_screen/map_chrome.h"
#include "features/game/map_screen/map_screen_model.h"
#include "features/game/map_screen/selection_card.h"
#include "game/game_controller.h"
#include "game/map_layers.h"
#include "ui/animation.h"
#include "ui/map/map_camera.h"
#include "ui/map/world_map_view.h"
#include "ui/navigator_game_entry.h"
#include "ui/page_stack.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/core/world_index.h"
#include "model/game_state.h"
#include "model/operations.h"
#include "rules/era.h"

namespace dravik {
namespace {

constexpr int kTop = 6;
constexpr int kMapScreenGap = 8;
constexpr int kMaxPanelWidth = 640;
constexpr int kMaxToastWidth = 460;

// The screen's background and the veil both use this colour, so the fade starts from the bare page
// without a jump in tone.
QColor pageColour() {
  return argb(isMedieval() ? 0xFF8DA697 : 0xFF040B14);
}

// Children are placed by hand, so wrapped text has to be measured at the width it will get;
// widgets whose height does not depend on width fall back to their size hint.
int heightAt(QWidget* w, int width) {
  return w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
}

// The game map's drawn base layer, kept by a child of the controller for as long as the game lasts:
// the map opens again from its picture and images. They are keyed by the map version, so a changed
// world is drawn anew.
class MapCacheHolder : public QObject {
 public:
  explicit MapCacheHolder(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("map-cache")); }
  std::shared_ptr<BaseLayerCache> cache = std::make_shared<BaseLayerCache>();
};

// The holder is found by its object name among the controller's direct children and created on the
// first call. As the class has no Q_OBJECT macro, dynamic_cast does the type check. The controller
// owns the holder, and the shared pointer lets a view keep the cache even if the holder goes
// first.
std::shared_ptr<BaseLayerCache> _mapCache(GameController& controller) {
  auto* holder = dynamic_cast<MapCacheHolder*>(
      controller.findChild<QObject*>(QStringLiteral("map-cache"), Qt::FindDirectChildrenOnly));
  if (!holder) holder = new MapCacheHolder(&controller);
  return holder->cache;
}

}  // namespace

// ---- the entries -------------------------------------------------------------------------------

void openMap(QWidget* caller, GameController& controller, const OpenMap& options, MapDone done) {
  controller.guide().visit(QStringLiteral("map"));
  std::optional<int> start;
  // An absent or invalid province leaves start empty: the map still opens, but the camera and
  // selection stay as they were.
  if (options.province && isWorldProvince(controller.state(), *options.province)) {
    start = static_cast<int>(*options.province);
    controller.selection().flyToProvince(*start, options.zoom);
    // A pick keeps its choice in the screen, so the player's selection in the normal map is not
    // disturbed by it.
    if (!options.pick) controller.selection().selectProvince(*start);
  }
  PageStack* stack = PageStack::of(caller);
  // The caller may stand outside the stack, for instance as the window itself, so the stack is
  // then looked for among the window's children.
  if (!stack && caller) stack = caller->window()->findChild<PageStack*>();
  if (!stack) {
    // With nowhere to push the page the callback still runs, so a caller waiting for an answer
    // gets none rather than silence.
    if (done) done(std::nullopt);
    return;
  }
  stack->push(new MapScreen(controller, options.pick, start, std::move(done)));
}

void pickOwnProvince(QWidget* caller, GameController& controller, MapDone done) {
  const GameState& state = controller.state();
  const auto& countries = state.atlasRef().countries;
  // The capital is a starting point only. It becomes the first pick if the validator accepts it;
  // otherwise the map opens there with nothing picked.
  std::optional<std::int64_t> capital;
  if (state.player >= 0 && static_cast<std::size_t>(state.player) < countries.size())
    capital = countries[static_cast<std::size_t>(state.player)].capitalProvince;
  const QPointer<GameController> target(&controller);
  MapPick pick{.prompt = QStringLiteral("اختر إقليماً للبناء فيه"),
               .validator = [target](std::int64_t province) -> std::optional<QString> {
                 // The validator returns the reason for a refusal, and no value means accepted. A
                 // vanished controller therefore has to answer with a text, or the province would
                 // pass.
                 if (!target) return QStringLiteral("هذا الإقليم ليس من أراضينا");
                 return ownProvinceRefusal(target->state(), static_cast<int>(province));
               },
               .confirmLabel = QStringLiteral("تأكيد")};
  openMap(caller, controller, OpenMap{.province = capital, .zoom = 2.5, .pick = std::move(pick)},
          std::move(done));
}

void showArmyOnMap(QWidget* caller, GameController& controller, std::int64_t army, MapDone done) {
  OpenMap options{.zoom = 4.5};
  if (const Army* a = controller.sim().index.armyById(army))
    options.province = a->seaTarget >= 0 ? a->seaTarget : a->province;
  // The map only shows: whatever happens there, the caller is told none.
  openMap(caller, controller, options, [done = std::move(done)](std::optional<std::int64_t>) {
    if (done) done(std::nullopt);
  });
}

// ---- the fade -----------------------------------------------------------------------------------

FadeVeil::FadeVeil(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("map-fade"));
  // The veil lies above the other children, so without this it would swallow taps until the fade
  // is over.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FadeVeil::setPageOpacity(double opacity) {
  opacity = std::clamp(opacity, 0.0, 1.0);
  if (opacity == opacity_) return;
  opacity_ = opacity;
  update();
}

void FadeVeil::paintEvent(QPaintEvent*) {
  // The page at opacity o over its background is the page under the background at 1 - o.
  QColor cover = pageColour();
  // At a page opacity of 0.25 the cover is painted with alpha 0.75, and at 1 it is fully
  // transparent. Painting one rectangle avoids rendering the whole map through an opacity effect.
  cover.setAlphaF(static_cast<float>(1 - opacity_));
  QPainter(this).fillRect(rect(), cover);
}

// ---- the screen --------------------------------------------------------------------------------

MapScreen::MapScreen(GameController& controller, std::optional<MapPick> pick, std::optional<int> start,
                     MapDone done, QWidget* parent)
    : QWidget(parent),
      controller_(&controller),
      pick_(std::move(pick)),
      start_(start),
      done_(std::move(done)),
      fade_(new AnimationController(kFadeMs, this)) {
  setObjectName(QStringLiteral("map-screen"));
  connect(&controller, &GameController::changed, this, &MapScreen::onChange);
  // The game may close under the map; its end reaches us through a child of the controller.
  watcher_ = new QObject(&controller);
  connect(watcher_, &QObject::destroyed, this, [this] { controllerGone_(); });

  // A pick without a validator accepts every province, as the pick bar does.
  if (pick_ && start_ && (!pick_->validator || !pick_->validator(*start_))) picked_ = start_;

  // The view starts with an empty layer; rebuild_() at the end of the constructor supplies the
  // real one.
  map_ = new WorldMapView(controller.map().geometry(), controller.map().camera(), MapLayerData{}, this);
  map_->setObjectName(QStringLiteral("map-view"));
  map_->setCache(_mapCache(controller));
  map_->setOnTap([this](int province) { tapMap(province); });
  if (!pick_) {
    map_->setOnLongPress([this](int province) {
      if (controller_) navigate(this, controller_.data(), ShowProvinceSheet{.province = province});
    });
  }

  // pick_ decides once which set of controls exists, and the pointers of the other set stay
  // unused. rebuild_() and place_() branch on the same condition, so a control added to one mode
  // must be handled in that branch of both.
  if (pick_) {
    back_ = new RoundButton(
        iconNamed("arrow_forward"), QStringLiteral("رجوع"), [this] { leave(); }, 0, std::nullopt, this);
    back_->setObjectName(QStringLiteral("pick-back"));
    banner_ = new PickBanner(pick_->prompt, this);
  } else {
    hud_ = new GameTopHud(controller, false, {}, this);
    toasts_ = new GameToasts(controller, true, this);
    card_ = new SelectionCard(controller, this);
    side_ = new SideButtons(
        controller, [this] { leave(); }, this);
  }

  veil_ = new FadeVeil(this);
  connect(fade_, &AnimationController::valueChanged, this, [this](double v) {
    if (veil_) veil_->setPageOpacity(v);
  });
  connect(fade_, &AnimationController::finished, this, [this](bool) {
    if (!veil_) return;
    veil_->hide();
    veil_->deleteLater();
    // Clearing the pointer makes place_() and a late value change skip the veil, which still
    // exists until the event loop deletes it.
    veil_ = nullptr;
  });

  rebuild_();
}

MapScreen::~MapScreen() {
  // The connections are cut before anything else, so neither a change nor the watcher's end below
  // can call back into a screen that is being destroyed.
  if (controller_) controller_->disconnect(this);
  if (watcher_) {
    watcher_->disconnect(this);
    delete watcher_.data();
  }
  // A screen destroyed without leave() still answers its caller with none; after leave() this does
  // nothing.
  finish_(std::nullopt);
}

void MapScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The fade runs on the first show only. Later shows rebuild instead, because onChange() ignores
  // changes while the screen is hidden.
  if (faded_) {
    // Back on top after a page above it closed: what changed meanwhile shows now.
    rebuild_();
    return;
  }
  faded_ = true;
  fade_->forward();
}

void MapScreen::onChange() {
  if (isVisible()) rebuild_();
}

void MapScreen::rebuild_() {
  // controllerGone_() clears map_, so this also stops a rebuild between the end of the game and
  // the deletion of the screen.
  if (!controller_ || !map_) return;
  GameController& c = *controller_;
  MapLayerData layer = buildLayer(c);
  if (pick_) {
    // The glow marks the pick, and no country is veiled.
    layer.selectedProvince = picked_;
    layer.selectedCountry.reset();
  }
  map_->setLayer(std::move(layer));
  map_->setOverlay(buildOverlay(c));
  map_->setRevision(c.revision());
  animating_ = mapAnimating(c, pick_ ? picked_ : std::nullopt);
  // A selected army's marker moves with the clock; a selected province only glows in its box.
  map_->setAnimate(animating_, !mapAnimatingBeyondSelection(c) && !c.selection().selectedArmyId());

  if (pick_) {
    // The bar is remade because its title, reason and confirm action all depend on the picked
    // province. The old one is hidden and detached at once, so the new bar is the only one under
    // its name.
    if (pickBar_) {
      pickBar_->hide();
      pickBar_->setParent(nullptr);
      pickBar_->deleteLater();
    }
    pickBar_ = _pickBar();
    // A child created after its parent was shown stays hidden until it is shown explicitly.
    pickBar_->show();
  } else {
    hud_->rebuild();
    toasts_->rebuild();
    side_->rebuild();
    card_->rebuild();
    card_->setVisible(card_->model().has_value());
  }
  // Placing comes last, since new texts, notices or a shown card change the heights it measures.
  place_();
}

QWidget* MapScreen::_pickBar() {
  const PickBarModel m = pickBarModel(controller_->state(), *pick_, picked_);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  QLabel* title = plainLabel(m.title, 15, 900, Qt::white, content);
  title->setObjectName(QStringLiteral("pick-title"));
  title->setWordWrap(true);
  column->addWidget(title);
  if (m.reason) {
    column->addSpacing(4);
    QLabel* reason = plainLabel(*m.reason, 12, 600, argb(Kit::red), content);
    reason->setObjectName(QStringLiteral("pick-reason"));
    reason->setWordWrap(true);
    column->addWidget(reason);
  }
  column->addSpacing(8);
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  std::function<void()> confirm;
  // The province is read from picked_ only under canConfirm, which must therefore imply that
  // something is picked. It is copied so the button confirms the province the bar was built for.
  if (m.canConfirm) {
    const std::int64_t province = *picked_;
    confirm = [this, province] { leave(province); };
  }
  auto* ok = new PrimaryButton(
      {.label = pick_->confirmLabel, .action = confirm, .icon = iconNamed("check"), .expand = true}, content);
  ok->setObjectName(QStringLiteral("pick-confirm"));
  row->addWidget(ok, 1);
  auto* cancel = new GhostButton(
      {.label = QStringLiteral("إلغاء"), .action = [this] { leave(); }, .icon = Icons::close}, content);
  cancel->setObjectName(QStringLiteral("pick-cancel"));
  row->addWidget(cancel);
  column->addLayout(row);
  auto* bar = new GlassPanel(content, {.padding = 14, .radius = 16}, this);
  bar->setObjectName(QStringLiteral("pick-bar"));
  return bar;
}

void MapScreen::tapMap(int province) {
  if (!controller_) return;
  if (pick_) {
    // A refused province is recorded too; the rebuilt bar then shows the reason and leaves the
    // confirm action empty.
    picked_ = province;
    rebuild_();
    return;
  }
  onTapProvince(province);
}

void MapScreen::onTapProvince(int province) {
  if (!controller_) return;
  GameController& c = *controller_;
  const Army* army = c.selection().selectedArmy();
  // With the player's army selected in province 5, a tap on 9 keeps the army and selects 9 as its
  // destination. A tap on 5 falls through, as does any tap while another country's army is
  // selected: the army is deselected and the province handled as usual.
  if (army && army->owner == c.state().player && army->province != province) {
    // The army stays selected; the tapped province is where the card offers to send it.
    c.selection().selectProvince(province);
    return;
  }
  c.selection().selectArmy(std::nullopt);
  if (!controller_) return;
  // A second tap on the selected province clears the selection. With nothing selected the
  // comparison is false, so the province is selected.
  if (c.selection().selectedProvince() == province)
    c.selection().selectProvince(std::nullopt);
  else
    c.selection().selectProvince(province);
}

void MapScreen::leave(std::optional<std::int64_t> result) {
  if (finished_) return;
  finish_(result);
  PageStack* stack = PageStack::of(this);
  // Popping is right only while this page is on top; otherwise it would close some other page, so
  // the screen hides and deletes itself instead.
  if (stack && stack->top() == this) {
    stack->pop();
  } else {
    hide();
    deleteLater();
  }
}

void MapScreen::finish_(std::optional<std::int64_t> result) {
  if (finished_) return;
  // The flag is set before the callback runs, so a callback that closes the map or destroys the
  // screen cannot cause a second answer.
  finished_ = true;
  MapDone done = std::move(done_);
  done_ = {};
  // The callback may destroy this screen, so the signal is emitted only if the screen is still
  // there. An invalid QVariant stands for no result.
  const QPointer<MapScreen> self(this);
  if (done) done(result);
  if (self) Q_EMIT finished(result ? QVariant::fromValue<qint64>(*result) : QVariant());
}

// Its camera and geometry went with the controller: the view must not paint again.
void MapScreen::controllerGone_() {
  watcher_ = nullptr;
  if (map_) {
    map_->hide();
    map_->deleteLater();
    map_ = nullptr;
  }
  leave();
}

void MapScreen::place_() {
  const int w = width();
  const int h = height();
  const bool rtl = isRightToLeft();
  // Converts a distance from the reading start into an x coordinate. In a window 800 wide, a box
  // 48 wide at distance 10 sits at x = 10 left to right, and at 800 - 10 - 48 = 742 right to left.
  const auto fromStart = [&](int x, int width) { return rtl ? w - x - width : x; };
  if (map_) map_->setGeometry(rect());
  if (veil_) veil_->setGeometry(rect());
  // Over everything this raises below.
  const auto raiseVeil = qScopeGuard([this] {
    if (veil_) veil_->raise();
  });

  int y = kTop;
  if (pick_) {
    const QSize b = back_->sizeHint();
    back_->setGeometry(fromStart(kEdge, b.width()), kTop, b.width(), b.height());
    const int bannerWidth = std::max(0, w - 2 * kEdge - b.width() - kMapScreenGap);
    const int bannerHeight = heightAt(banner_, bannerWidth);
    banner_->setGeometry(fromStart(kEdge + b.width() + kMapScreenGap, bannerWidth), kTop, bannerWidth,
                         bannerHeight);
    y += std::max(b.height(), bannerHeight) + kMapScreenGap;
    if (pickBar_) {
      const int barWidth = std::min(kMaxPanelWidth, w - 2 * kEdge);
      const int barHeight = heightAt(pickBar_, barWidth);
      pickBar_->setGeometry((w - barWidth) / 2, h - kEdge - barHeight, barWidth, barHeight);
      pickBar_->raise();
    }
    back_->raise();
    banner_->raise();
    return;
  }

  const int hudWidth = std::max(0, w - 2 * kEdge);
  const int hudHeight = heightAt(hud_, hudWidth);
  hud_->setGeometry(kEdge, kTop, hudWidth, hudHeight);
  y += hudHeight + kMapScreenGap;
  const int toastWidth = std::min(kMaxToastWidth, hudWidth);
  toasts_->setGeometry(fromStart(kEdge, toastWidth), y, toastWidth, heightAt(toasts_, toastWidth));
  if (!card_->isHidden()) {  // not isVisible: before the screen is first shown that is false
    const int cardWidth = std::min(kMaxPanelWidth, hudWidth);
    const int cardHeight = heightAt(card_, cardWidth);
    card_->setGeometry((w - cardWidth) / 2, h - kEdge - cardHeight, cardWidth, cardHeight);
  }
  // Centred on the end edge below the top inset; the map itself never mirrors, its controls do.
  const QSize s = side_->sizeHint();
  // The column is centred in the room below kSideTop. If it is taller than that room, the clamp to
  // 0 starts it at kSideTop and lets it run over the bottom rather than over the top inset.
  const int sideY = kSideTop + std::max(0, (h - kSideTop - s.height()) / 2);
  side_->setGeometry(rtl ? kEdge : w - kEdge - s.width(), sideY, s.width(), s.height());
  // The last one raised ends on top, so where they overlap the side buttons cover the card, and
  // the card covers the toasts.
  hud_->raise();
  toasts_->raise();
  card_->raise();
  side_->raise();
}

void MapScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place_();
}

void MapScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), pageColour());
}

// The system back closes the map like its own back button.
bool MapScreen::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Back) {
      // Accepting the override makes Qt deliver the key as a normal press instead of a shortcut.
      // Leaving on the press alone means one stroke closes the map once.
      if (event->type() == QEvent::KeyPress) leave();
      event->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

void MapScreen::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::BackButton) {
    leave();
    event->accept();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

// ---- the Navigator's entries -------------------------------------------------------------------

void registerMapScreen(Navigator& navigator) {
  addGameEntry<OpenMap>(navigator, [](QWidget* window, GameController& controller, const OpenMap& entry,
                                      auto done) { openMap(window, controller, entry, std::move(done)); });
  addGameEntry<PickOwnProvince>(navigator, pickOwnProvince);
  addGameEntry<ShowArmyOnMap>(
      navigator, [](QWidget* window, GameController& controller, const ShowArmyOnMap& entry, auto done) {
        showArmyOnMap(window, controller, entry.army,
                      [done = std::move(done)](std::optional<std::int64_t>) { done(); });
      });
}

}  // namespace dravik
