/*
 * Builds the land command page from one reading of the game and turns its buttons into game
 * commands, sheets or tab switches. rebuild() makes a whole new page: build_() fills view_ first,
 * and the section helpers then take their texts, counts and flags from it. Orders that need a
 * place go through pickOnMap(), which hides the surrounding sheet, waits for the map and passes on
 * the chosen province. Dialogs, pickers and the map answer later, so those flows hold guarded
 * pointers and check them again in the callback. The game is changed by commands sent through
 * runAct(), not by writing to the state here.
 */
#include "features/war/war_land_tab.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>
#include <set>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/diplomacy/coalition_list.h"
#include "features/war/forces_guide.h"
#include "features/war/war_army_rows.h"
#include "features/war/war_land_tab_parts.h"
#include "features/war/war_sheet.h"
#include "game/act.h"
#include "game/services/audio_service.h"
#include "ui/answer_context.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/live_page.h"
#include "ui/sheet_body.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/war/army_command.h"
#include "engine/war/defense_command.h"
#include "engine/war/military_system.h"
#include "engine/war/supply_system.h"
#include "model/forces.h"
#include "model/game_state.h"

namespace dravik {
namespace {

// Width divided by height of an order tile. A tile 184 pixels wide comes out 184 / 2.3 = 80 pixels
// high; heightForWidth() then applies the limits.
constexpr double kTileAspect = 2.3;
// A tile is as high as a phone's at most, so a wide window does not blow the grid up.
constexpr int kTileMaxHeight = 88;

// Shown by expedition() when there is no partner to send an army to. It is a plain UTF-8 literal,
// so it has to pass through QString::fromUtf8 before display.
const char* const kNoPartners = "ليس لدينا حلفاء بعد: وقّع حلف دفاع مشترك أو انضم إلى تكتل عسكري";

/// One army-wide order: icon, bold title and one grey line; disabled it is drawn at half opacity.
class BigOrder : public QAbstractButton {
 public:
  // The action is taken by value and ends up inside the click handler, so the tile does not depend
  // on the caller's array of actions, which is gone once the page is built.
  BigOrder(const BigOrderView& view, std::function<void()> action, QWidget* parent)
      : QAbstractButton(parent), view_(view) {
    setObjectName(view.key);
    setText(view.title);
    // A tile without an action is disabled even when the view enables it. This test has to stay
    // above the connect call, because the action is moved away there and would read as empty
    // afterwards.
    setEnabled(view.enabled && action);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
      sfx(Sfx::tap);
      if (action) action();
    });
  }
  // Layouts ask this before they call heightForWidth(); with false the tile would get its height
  // from the size hint alone and ignore the aspect ratio.
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override {
    // The height follows the width only between 64 and 88 pixels. At width 120 the ratio gives 52,
    // raised to 64; at 184 it gives 80 and stays; at 400 it gives 173, cut to 88.
    return std::clamp(static_cast<int>(width / kTileAspect), 64, kTileMaxHeight);
  }
  QSize sizeHint() const override { return {200, kTileMaxHeight}; }
  // With 120 as the least width, two tiles and the grid's gap of 8 need at least 248 pixels.
  QSize minimumSizeHint() const override { return {120, 64}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The opacity is set before anything is drawn, so it fades the card, icon and both texts of a
    // disabled tile together.
    p.setOpacity(isEnabled() ? 1.0 : 0.5);
    const QColor color = argb(view_.color);
    p.setPen(QPen(withOpacity(color, 0.35), 1));
    p.setBrush(underMouse() && isEnabled() ? eraCardColor().lighter(115) : eraCardColor());
    // The half-pixel inset puts the one-pixel outline on pixel centres and keeps it inside the
    // widget; on the bare rectangle half of the line would be clipped at the edges.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    const Qt::LayoutDirection dir = layoutDirection();
    const QRect whole = rect();
    // Positions below are written as if the text ran left to right, and this mirrors them within
    // the tile for a right-to-left layout. In a tile 200 wide, the icon box at x 12 with width 28
    // moves to x 160. Any new element has to pass through it too, or it will stay on the wrong
    // side.
    auto visual = [&](QRectF r) { return QRectF(QStyle::visualRect(dir, whole, r.toRect())); };
    const double midY = whole.height() / 2.0;
    paintIcon(p, visual(QRectF(12, midY - 14, 28, 28)), view_.icon, 26, color);
    // The icon's left margin, its box and a gap of 10 put the text at x 50. With 10 kept free at
    // the far end, a tile 200 wide leaves 140 for text; the maximum with zero keeps the width from
    // going negative in a tile narrower than 60.
    const double textLeft = 12 + 28 + 10;
    const double textWidth = std::max(0.0, whole.width() - textLeft - 10);
    // Leading alignment together with the explicit text direction starts both lines next to the
    // icon in either layout direction. Wrapping is off because each line has a fixed height; text
    // that is too long is elided instead.
    QTextOption option(Qt::AlignLeading | Qt::AlignVCenter);
    option.setTextDirection(dir);
    option.setWrapMode(QTextOption::NoWrap);
    const KitText titleText(14.5, 800);
    p.setPen(Qt::white);
    titleText.draw(p, visual(QRectF(textLeft, midY - 22, textWidth, 22)),
                   titleText.elided(view_.title, textWidth), option);
    const QFont subFont = kitFont(12, 500);
    p.setFont(subFont);
    p.setPen(argb(Kit::grey));
    p.drawText(visual(QRectF(textLeft, midY + 1, textWidth, 20)),
               QFontMetricsF(subFont).elidedText(view_.subtitle, Qt::ElideRight, textWidth), option);
  }
  void enterEvent(QEnterEvent* event) override {
    // The fill depends on underMouse(), so entering and leaving must each ask for a repaint, or
    // the highlight would appear late or linger.
    update();
    QAbstractButton::enterEvent(event);
  }
  void leaveEvent(QEvent* event) override {
    update();
    QAbstractButton::leaveEvent(event);
  }

 private:
  BigOrderView view_;
};

/// The tiles two to a row; the grid is as high as its rows.
class OrderGrid : public QWidget {
 public:
  explicit OrderGrid(QWidget* parent) : QWidget(parent) {
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(8);
  }
  void add(QWidget* tile) {
    // The number of tiles already in the grid gives the next cell: with five present, the sixth
    // goes to row 5 / 2 = 2, column 5 % 2 = 1. Tiles therefore appear in the order they are added.
    const int n = grid_->count();
    grid_->addWidget(tile, n / 2, n % 2);
  }

 private:
  QGridLayout* grid_;
};

}  // namespace

// ---- The tab ------------------------------------------------------------------------------------

WarLandTabCommand::WarLandTabCommand(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("war-land"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  scroll_ = new LivePage(this);
  scroll_->setObjectName(QStringLiteral("war-land-scroll"));
  frame->addWidget(scroll_);
  // Comes last because build_() creates the page inside scroll_, which must exist by then.
  rebuild();
}

void WarLandTabCommand::rebuild() {
  // controller_ turns null when the controller is destroyed; the page already shown then stays as
  // it is.
  if (!controller_) return;
  scroll_->setPage(build_());
}

QWidget* WarLandTabCommand::build_() {
  GameController& controller = *controller_;
  // Has to come before any section is added: the helpers read view_ and would otherwise show the
  // values of the previous build.
  view_ = landTabView(controller);
  // These pointers belong to the game and are meant for this build alone. The tab does not store
  // them; flows that finish later carry an army id instead.
  const std::vector<const Army*> field = fieldArmies(controller);
  auto* page = new QWidget(scroll_->place());
  page->setObjectName(QStringLiteral("war-land-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 10, 14, 18);
  column->setSpacing(12);

  // 1. Whom we fight.
  addBanner_(column, page);

  // 2. The newest alerts.
  addAlerts_(column, page);

  // 3. The guide.
  auto* guide = new ForcesGuide(page);
  // The guide is created anew with every page, so its fold state lives in the tab. Restoring it
  // before the signal is connected keeps this call from coming back through the handler as if the
  // player had toggled it.
  guide->setUnfolded(guideUnfolded_);
  connect(guide, &ForcesGuide::toggled, this, [this](bool unfolded) { guideUnfolded_ = unfolded; });
  column->addWidget(guide);

  // 4. The counts.
  auto* armiesTile = new StatTile({.label = QStringLiteral("الجيوش"),
                                   .value = QString::number(view_.armies),
                                   .icon = iconNamed("shield"),
                                   .color = argb(Kit::sky)});
  armiesTile->setObjectName(QStringLiteral("stat-armies"));
  auto* soldiersTile = new StatTile({.label = QStringLiteral("الجنود في الميدان"),
                                     .value = view_.soldiers,
                                     .icon = iconNamed("groups"),
                                     .color = argb(Kit::green)});
  soldiersTile->setObjectName(QStringLiteral("stat-soldiers"));
  column->addWidget(new StatGrid({armiesTile, soldiersTile}, 150, page));

  // 5. Orders for all armies.
  addOrders_(column, page);

  // 6. Supply, 7. joint operations.
  column->addWidget(new SupplyOrders(controller, field, page));
  auto* joint = new CoalitionList(controller, page);
  // The list has to be built before it can tell whether it has any cards. An empty one is deleted,
  // since it is already a child of the page and would otherwise remain there outside the layout.
  if (!joint->cards().empty())
    column->addWidget(joint);
  else
    joint->deleteLater();

  // 8. The stance of all armies.
  addStances_(column, page);

  // 9. Our armies.
  addArmies_(column, page, field);

  // 10. Air-defence sites.
  addSites_(column, page);

  // 11. The most threatened borders.
  if (!view_.borders.empty()) {
    column->addWidget(new SectionTitle(QStringLiteral("أخطر حدودنا"), iconNamed("fence"), nullptr, {}, page));
    for (const auto& [province, threat] : view_.borders)
      column->addWidget(new BorderRow(controller, province, threat, page));
  }
  // Takes up spare height at the bottom, so a short page keeps its sections together at the top.
  column->addStretch(1);
  return page;
}

/// Whom we fight, with the way to the wars tab.
void WarLandTabCommand::addBanner_(QVBoxLayout* column, QWidget* page) {
  QPointer<WarLandTabCommand> self(this);
  if (!view_.banner.isEmpty()) {
    auto* banner = new QWidget(page);
    banner->setObjectName(QStringLiteral("war-banner"));
    auto* line = new QHBoxLayout(banner);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(new IconView(iconNamed("warning"), 22, argb(Kit::red), banner));
    line->addWidget(landLine(view_.banner, 14, 800, 0xFFFCA5A5, QStringLiteral("war-banner-text"), banner),
                    1);
    auto* wars = new GhostButton({.label = QStringLiteral("الحروب"),
                                  .action =
                                      [self] {
                                        if (self) switchWarRoomTab(self, kWarTabWars);
                                      },
                                  .color = argb(Kit::red),
                                  .compact = true},
                                 banner);
    wars->setObjectName(QStringLiteral("war-banner-wars"));
    line->addWidget(wars);
    column->addWidget(new GlassPanel(banner,
                                     {.padding = 12,
                                      .color = withOpacity(argb(Kit::red), 0.12),
                                      .border = withOpacity(argb(Kit::red), 0.4)},
                                     page));
  }
}

/// The newest alerts, with the way to all of them.
void WarLandTabCommand::addAlerts_(QVBoxLayout* column, QWidget* page) {
  QPointer<WarLandTabCommand> self(this);
  GameController& controller = *controller_;
  if (!view_.alerts.empty()) {
    // Stays null when the view has no label for the full log; the section title then gets no
    // button beside it.
    QWidget* all = nullptr;
    if (!view_.allAlerts.isEmpty()) {
      all = new GhostButton({.label = view_.allAlerts,
                             .action =
                                 [self] {
                                   if (self) self->showAlertLog();
                                 },
                             .compact = true},
                            page);
      all->setObjectName(QStringLiteral("alerts-all"));
    }
    column->addWidget(new SectionTitle(QStringLiteral("آخر الإنذارات"), iconNamed("notifications"), all,
                                       argb(Kit::red), page));
    for (std::size_t i = 0; i < view_.alerts.size(); ++i)
      column->addWidget(
          new AlertRow(controller, view_.alerts[i], QStringLiteral("war-alert-") + QString::number(i), page));
  }
}

/// The orders for all armies, one tile each.
void WarLandTabCommand::addOrders_(QVBoxLayout* column, QWidget* page) {
  QPointer<WarLandTabCommand> self(this);
  column->addWidget(
      new SectionTitle(QStringLiteral("أوامر لكل الجيوش"), iconNamed("campaign"), nullptr, {}, page));
  auto* grid = new OrderGrid(page);
  // Copied for the handler below, so that a click uses the capital this page was built with and
  // does not read view_ again. Without a capital the handler does nothing.
  const std::optional<int> capital = view_.capital;
  const std::function<void()> actions[] = {
      [self] {
        if (self) self->guard();
      },
      [self] {
        if (self) self->gather();
      },
      [self, capital] {
        if (self && self->controller_ && capital)
          runAct(answerContext(self), *self->controller_, GameCommand::gatherArmies(*capital));
      },
      [self] {
        if (self) navigate(self, self->controller_.data(), ShowMilitarySheet{.tab = 2});
      },
      [self] {
        if (self) navigate(self, self->controller_.data(), ShowAllyAid{});
      },
      [self] {
        if (self) self->sendAnywhere();
      },
      [self] {
        if (self) self->expedition();
      },
  };
  // Tiles and actions are paired by position alone: orders[0] runs guard(), orders[2] gathers at
  // the capital, orders[6] runs expedition(). The view must keep the same order as the array and
  // hold no more than its seven entries; a new order needs its action at the same index.
  for (std::size_t i = 0; i < view_.orders.size(); ++i)
    grid->add(new BigOrder(view_.orders[i], actions[i], grid));
  column->addWidget(grid);
}

/// The one stance for all armies.
void WarLandTabCommand::addStances_(QVBoxLayout* column, QWidget* page) {
  QPointer<WarLandTabCommand> self(this);
  column->addWidget(plainLabel(QStringLiteral("وضع كل الجيوش"), 14, 800, Qt::white, page));
  auto* stances = new QHBoxLayout;
  stances->setSpacing(8);
  struct Stance {
    const char* key;
    const char* label;
    const char* icon;
    ArmyStance stance;
    unsigned int color;
  };
  for (const Stance& s : {Stance{"stance-defend", "دفاعي", "shield", ArmyStance::defend, Kit::sky},
                          Stance{"stance-balanced", "متوازن", "balance", ArmyStance::balanced, Kit::grey},
                          Stance{"stance-attack", "هجومي", "bolt", ArmyStance::attack, Kit::red}}) {
    std::function<void()> action;
    // When stances are not available the button is still added, with an empty action, so the row
    // keeps its three equal parts.
    if (view_.stanceEnabled) {
      // Copied out of the loop variable because the handler runs long after the loop and its list
      // are gone.
      const ArmyStance stance = s.stance;
      action = [self, stance] {
        if (self && self->controller_)
          runAct(answerContext(self), *self->controller_, GameCommand::allStance(stance));
      };
    }
    auto* button = new GhostButton({.label = QString::fromUtf8(s.label),
                                    .action = std::move(action),
                                    .icon = iconNamed(s.icon),
                                    .color = argb(s.color),
                                    .expand = true},
                                   page);
    button->setObjectName(QString::fromUtf8(s.key));
    stances->addWidget(button, 1);
  }
  column->addLayout(stances);
  // The percentages are fixed text and not read from the engine, so a change to the stance values
  // has to be repeated here.
  column->addWidget(landLine(
      QStringLiteral("الدفاعي: +20% في الدفاع و-15% في الهجوم. الهجومي: +15% في الهجوم و-10% في الدفاع."), 12,
      500, Kit::grey, QStringLiteral("stance-note"), page));
}

/// Our armies in the field, or the hint when there are none.
void WarLandTabCommand::addArmies_(QVBoxLayout* column, QWidget* page,
                                   const std::vector<const Army*>& field) {
  GameController& controller = *controller_;
  auto* armiesTitle = new SectionTitle(view_.armiesTitle, iconNamed("shield"), nullptr, {}, page);
  armiesTitle->setObjectName(QStringLiteral("armies-title"));
  armiesTitle->setAccessibleName(view_.armiesTitle);
  column->addWidget(armiesTitle);
  // The hint follows the view's text while the cards below follow the field list, so both must
  // come from the same reading of the game, as build_() arranges.
  if (!view_.emptyHint.isEmpty()) {
    auto* hint = new EmptyHint(view_.emptyHint, iconNamed("shield"), page);
    hint->setObjectName(QStringLiteral("armies-empty"));
    hint->setAccessibleName(view_.emptyHint);
    column->addWidget(hint);
  }
  for (const Army* army : field) column->addWidget(new ArmyRow(controller, *army, view_.capital, page));
}

/// The air-defence sites' line, with the way to their tab.
void WarLandTabCommand::addSites_(QVBoxLayout* column, QWidget* page) {
  QPointer<WarLandTabCommand> self(this);
  if (view_.sites > 0) {
    auto* sites = new QWidget(page);
    sites->setObjectName(QStringLiteral("sites-line"));
    auto* line = new QHBoxLayout(sites);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(new IconView(iconNamed("radar"), 22, argb(Kit::sky), sites));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(landLine(view_.sitesLine, 13.5, 800, 0xFFFFFFFF, QStringLiteral("sites-text"), sites));
    texts->addWidget(landLine(
        QStringLiteral("بطاريات بلا جنود تحمي أجواءنا: تُدار من تبويب «الدفاع الجوي» ولا تتحرك مع أوامر "
                       "الجيوش"),
        11.5, 500, Kit::grey, QString(), sites));
    line->addLayout(texts, 1);
    auto* open = new GhostButton({.label = QStringLiteral("افتحها"),
                                  .action =
                                      [self] {
                                        if (self) switchWarRoomTab(self, kWarTabAirDefense);
                                      },
                                  .compact = true},
                                 sites);
    open->setObjectName(QStringLiteral("sites-open"));
    line->addWidget(open);
    column->addWidget(new GlassPanel(sites, {.padding = 10}, page));
  }
}

// ---- The flows ----------------------------------------------------------------------------------

void WarLandTabCommand::pickOnMap(std::optional<std::int64_t> province, double zoom, MapPick pick,
                                  std::function<void(std::int64_t)> done) {
  // Leaves before the sheet is hidden; hiding it first would leave nothing to bring it back, as
  // that happens in the map's answer.
  if (!controller_) return;
  // The map is a page below the overlay: the sheet steps aside while it is open and comes back as it was.
  QPointer<SheetRoute> route(SheetRoute::of(this));
  QPointer<WarLandTabCommand> self(this);
  // The tab may also sit outside any sheet, in which case there is no route and nothing to hide.
  if (route) route->hide();
  navigate(this, controller_.data(), OpenMap{.province = province, .zoom = zoom, .pick = std::move(pick)},
           [route, self, done = std::move(done)](std::optional<std::int64_t> picked) {
             // The sheet comes back first, even when the pick was cancelled, and before the check
             // whether the tab is shown, because the tab sits inside that sheet.
             if (route) {
               route->show();
               route->raise();
             }
             // A cancelled pick, a deleted tab or a tab no longer shown ends the flow here. The
             // `done` callbacks rely on this and use their tab pointer without testing it again;
             // the controller they still have to test.
             if (!picked || !self || !stillShown(QPointer<QWidget>(self.data()))) return;
             done(*picked);
           });
}

void WarLandTabCommand::guard() {
  if (!controller_) return;
  const Sim& sim = controller_->sim();
  const int player = controller_->state().player;
  // Both counts serve only the wording of the question. The command carries no arguments, so what
  // is true when it runs may differ from what the dialog said.
  const int borders = static_cast<int>(sim.command().borders(player).size());
  const int armies = static_cast<int>(sim.command().commandable(player).size());
  QPointer<WarLandTabCommand> self(this);
  DialogService::current().confirm(this, guardBordersAsk(borders, armies), whenShown(this, [self](bool yes) {
                                     if (!yes || !self || !self->controller_) return;
                                     runAct(answerContext(self), *self->controller_,
                                            GameCommand{.t = "guardBorders", .a = {}});
                                   }));
}

void WarLandTabCommand::gather() {
  if (!controller_) return;
  const GameState& state = controller_->state();
  // The map opens at our own capital, but that is only the starting point; the armies gather at
  // the province the player confirms.
  const int capital = state.atlasRef().countries.at(static_cast<std::size_t>(state.player)).capitalProvince;
  // The validator is called while the map is open and needs only the controller, so it holds its
  // own guarded pointer. If the controller is gone, it refuses every province with a general text.
  QPointer<GameController> target(controller_);
  MapPick pick{.prompt = QStringLiteral("أين تجتمع كل الجيوش؟"),
               .validator = [target](std::int64_t p) -> std::optional<QString> {
                 if (!target) return QStringLiteral("اختر محافظة نسيطر عليها");
                 // A returned text is the reason for refusal; an empty optional accepts the
                 // province.
                 return gatherRefusal(target->state(), p);
               },
               .confirmLabel = QStringLiteral("اجمع الجيوش هنا")};
  QPointer<WarLandTabCommand> self(this);
  pickOnMap(capital, 2.5, std::move(pick), [self](std::int64_t p) {
    if (self->controller_)
      runAct(answerContext(self), *self->controller_, GameCommand::gatherArmies(static_cast<int>(p)));
  });
}

// Runs in three steps: choose an army, choose a province on the map, open the deployment sheet
// with both. No command is sent from here, so leaving at any step changes nothing.
void WarLandTabCommand::sendAnywhere() {
  if (!controller_) return;
  QPointer<WarLandTabCommand> self(this);
  pickCommandable(this, *controller_, QStringLiteral("أي جيش تنقل؟"), iconNamed("directions_boat"),
                  whenShown(this, [self](std::optional<std::int64_t> armyId) {
                    if (!armyId || !self || !self->controller_) return;
                    // The army may have gone while the picker was open: then there is nothing to move.
                    const Army* army = self->controller_->sim().index.armyById(*armyId);
                    if (!army) return;
                    QPointer<GameController> target(self->controller_);
                    MapPick pick{.prompt = QStringLiteral("إلى أين؟ أي محافظة في العالم"),
                                 .validator = [target](std::int64_t p) -> std::optional<QString> {
                                   if (!target) return QStringLiteral("أرض محايدة لا يمكن دخولها");
                                   return anywhereRefusal(target->state(), p);
                                 },
                                 .confirmLabel = QStringLiteral("انقل الجيش هنا")};
                    // The id is kept instead of the pointer, because the army may disappear while
                    // the map is open. The pointer is used only right away, to open the map where
                    // the army stands.
                    const std::int64_t id = *armyId;
                    self->pickOnMap(army->province, 2.0, std::move(pick), [self, id](std::int64_t p) {
                      navigate(self, self->controller_.data(), ShowDeploySheet{.army = id, .dest = p});
                    });
                  }));
}

void WarLandTabCommand::expedition() {
  if (!controller_) return;
  const std::vector<int> partners = controller_->sim().command().aidPartners(controller_->state().player);
  // This early return also guarantees that partners.front() below has an element to read.
  if (partners.empty()) {
    showToast(answerContext(this), QString::fromUtf8(kNoPartners), true);
    return;
  }
  QPointer<WarLandTabCommand> self(this);
  pickCommandable(
      this, *controller_, QStringLiteral("أي جيش ترسل؟"), iconNamed("flight_land"),
      whenShown(this, [self, partners](std::optional<std::int64_t> armyId) {
        if (!armyId || !self || !self->controller_) return;
        const GameState& state = self->controller_->state();
        // The map opens at the capital of the first partner in the list; provinces of the other
        // partners can be chosen as well.
        const int first =
            state.atlasRef().countries.at(static_cast<std::size_t>(partners.front())).capitalProvince;
        QPointer<GameController> target(self->controller_);
        MapPick pick{.prompt = QStringLiteral("اختر محافظة لدى الحليف"),
                     .validator = [target, partners](std::int64_t p) -> std::optional<QString> {
                       if (!target) return QStringLiteral("اختر محافظة يسيطر عليها أحد حلفائنا");
                       return expeditionRefusal(target->state(), partners, p);
                     },
                     .confirmLabel = QStringLiteral("أرسل الجيش هنا")};
        const std::int64_t id = *armyId;
        self->pickOnMap(first, 2.2, std::move(pick), [self, id](std::int64_t p) {
          navigate(self, self->controller_.data(), ShowDeploySheet{.army = id, .dest = p});
        });
      }));
}

void WarLandTabCommand::showAlertLog() {
  if (!controller_) return;
  const QPointer<GameController> target(controller_);
  showGameSheet(
      this,
      [target](SheetRoute&) -> QWidget* {
        // Filled in by scrollingColumn() through the reference, so it must not be used before that
        // call.
        QVBoxLayout* column = nullptr;
        QScrollArea* scroll = scrollingColumn(column, 14);
        scroll->setObjectName(QStringLiteral("alert-log"));
        column->setSpacing(8);
        if (target) {
          // Read straight from the controller when the sheet is built, because view_.alerts serves
          // the short list on the page. If the controller is gone, the sheet opens with no rows.
          const std::vector<AlertEntry> alerts = target->alerts().warAlerts();
          for (std::size_t i = 0; i < alerts.size(); ++i)
            column->addWidget(new AlertRow(*target, alerts[i],
                                           QStringLiteral("log-alert-") + QString::number(i),
                                           column->parentWidget()));
        }
        column->addStretch(1);
        return new GameSheet({.title = QStringLiteral("سجل الإنذارات"),
                              .icon = iconNamed("notifications"),
                              .iconColor = argb(Kit::red),
                              .child = scroll});
      },
      0.8);
}

}  // namespace dravik
