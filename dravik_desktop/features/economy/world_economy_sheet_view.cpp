// The widgets of the world economy: the sheet, its commodity rows, the crisis
// card with its answer tiles, and the dashboard card.
#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/economy/world_economy_sheet.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/chip_wrap.h"
#include "ui/era_card.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/kit_text.h"
#include "ui/live_page.h"
#include "ui/navigator_game_entry.h"
#include "ui/widgets.h"

#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/economy/crisis_system.h"
#include "model/enum_table.h"
#include "model/events_state.h"
#include "model/game_state.h"
#include "rules/crises.h"

namespace dravik {
namespace {

// ARGB with the alpha byte first. Marks world inflation in the sheet's tile, its history line and
// the dashboard card alike.
constexpr unsigned int kWeOrange = 0xFFF97316;

// The switch has no default: a kind without a case here ends at the warning icon below.
const char* _weKindIcon(CrisisKind kind) {
  switch (kind) {
    case CrisisKind::oilShock:
      return "oil_barrel";
    case CrisisKind::inflationWave:
      return "trending_up";
    case CrisisKind::financialCrash:
      return "show_chart";
    case CrisisKind::pandemic:
      return "coronavirus";
    case CrisisKind::foodCrisis:
      return "grass";
    case CrisisKind::metalsBoom:
      return "diamond";
  }
  return "warning";
}

/// The crisis of that id as stored now; nullptr once it is gone.
const Crisis* _weCrisis(const GameState& state, std::int64_t id) {
  // The pointer leads into state.crises and holds only until that list changes. Callers build a
  // card from it straight away and keep the id, not the pointer.
  for (const Crisis& c : state.crises)
    if (c.id == id) return &c;
  return nullptr;
}

// The chips get the wrap as their parent, which owns them, so their pointers are not kept.
QWidget* _weChips(const std::vector<CrisisChip>& chips, const QString& name, QWidget* parent) {
  auto* wrap = new ChipWrap(6, parent);
  wrap->setObjectName(name);
  for (const CrisisChip& chip : chips) new EffectChip(chip.text, chip.good, chip.neutral, wrap);
  return wrap;
}

// The value label gets a name of its own, so the figure can be found apart from its box:
// "world-pill-0-value" inside "world-pill-0".
QWidget* _wePill(const EconomyPill& pill, const QString& name, QWidget* parent) {
  auto* box = new TitledValueCard(
      {.title = pill.label, .value = pill.value, .color = argb(pill.color), .small = true}, parent);
  box->setObjectName(name);
  box->valueLabel()->setObjectName(name + QStringLiteral("-value"));
  return box;
}

}  // namespace

// ---- Crisis card ------------------------------------------------------------------------------------

OptionTile::OptionTile(GameController& controller, const Crisis& crisis, const CrisisOption& option,
                       QWidget* parent)
    : EraCard(parent) {
  // The controller, crisis and option references are read only while the tile is being built; what
  // a later click needs is copied further down.
  const OptionTileView view = optionTileView(controller, crisis, option);
  const QString name = QStringLiteral("crisis-option-") + view.id;
  setObjectName(name);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(6);
  column->addWidget(wrappedLabel(view.name, 13.5, 800, 0xFFFFFFFF, name + QStringLiteral("-name"), this));
  column->addWidget(
      wrappedLabel(view.description, 12, 500, Kit::grey, name + QStringLiteral("-description"), this));
  column->addWidget(_weChips(view.chips, name + QStringLiteral("-chips"), this));
  // The click comes later, when the crisis entry may have moved or gone, so the action holds the
  // id and a copy of the option's id instead of references. The two QPointers turn null if the
  // tile or the controller is destroyed first.
  const QPointer<GameController> target(&controller);
  const std::int64_t id = crisis.id;
  const std::string optionId = option.id;
  const QPointer<OptionTile> self(this);
  // Stays empty for a blocked answer, so even apart from the disabled state below the button has
  // nothing to send.
  std::function<void()> send;
  if (view.enabled)
    send = [self, target, id, optionId] {
      if (!self || !target || target->disposed()) return;
      // The answer rebuilds the page that holds this tile: the toast stands on the sheet around it.
      QWidget* context = self->window();
      // Climbs from the tile to the nearest WorldEconomy, which outlives the rebuild; outside the
      // sheet the window stays the context. The search has to wait for the click, because during
      // construction the page is not yet attached to the sheet and no such ancestor would be
      // found.
      for (QWidget* w = self; w; w = w->parentWidget())
        if (qobject_cast<WorldEconomy*>(w)) {
          context = w;
          break;
        }
      runAct(context, *target, GameCommand::crisisResponse(id, optionId));
    };
  auto* button = new PrimaryButton({.label = view.button,
                                    .action = std::move(send),
                                    .icon = iconNamed("check"),
                                    .color = argb(Kit::red),
                                    .compact = true},
                                   this);
  button->setObjectName(name + QStringLiteral("-send"));
  // A disabled button still shows its label, which for a blocked answer is the engine's reason.
  button->setEnabled(view.enabled);
  column->addWidget(button, 0, Qt::AlignTrailing);
}

CrisisCard::CrisisCard(GameController& controller, const Crisis& crisis, bool compact, QWidget* parent)
    : QWidget(parent) {
  // One view decides the whole card, and its filled fields select the branch at the end: the given
  // answer, the button to the sheet, or the answer tiles. Child names extend the card's own, so
  // crisis 7 has "world-crisis-7-days".
  const CrisisCardView view = crisisCardView(controller, crisis, compact);
  const QString name = QStringLiteral("world-crisis-") + QString::number(view.id);
  setObjectName(name);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 12);
  column->setSpacing(8);

  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(new IconView(iconNamed(_weKindIcon(view.kind)), 20, argb(Kit::red), this));
  QLabel* title = plainLabel(view.name, 14, 800, Qt::white, this);
  title->setObjectName(name + QStringLiteral("-name"));
  head->addWidget(title, 1);
  QLabel* days = plainLabel(view.days, 12, 600, argb(Kit::grey), this);
  days->setObjectName(name + QStringLiteral("-days"));
  head->addWidget(days);
  column->addLayout(head);
  column->addWidget(
      wrappedLabel(view.description, 12.5, 500, 0xFFE2E8F0, name + QStringLiteral("-description"), this));
  // Empty in the compact form, and for a crisis that shifts no prices, so no blank row takes up
  // spacing.
  if (!view.shifts.empty()) column->addWidget(_weChips(view.shifts, name + QStringLiteral("-shifts"), this));

  if (view.answer) {
    column->addWidget(
        wrappedLabel(*view.answer, 13, 800, Kit::green, name + QStringLiteral("-answer"), this));
  } else if (view.choose) {
    // The compact card does not answer by itself: its button opens the sheet, where the full card
    // offers the options. The pointers are guarded because the card may be replaced before the
    // click.
    const QPointer<GameController> target(&controller);
    const QPointer<CrisisCard> self(this);
    auto* choose = new PrimaryButton({.label = QStringLiteral("اختر ردك"),
                                      .action =
                                          [self, target] {
                                            if (self && target)
                                              navigate(self, target.data(), ShowWorldEconomy{});
                                          },
                                      .icon = iconNamed("gavel"),
                                      .color = argb(Kit::red),
                                      .compact = true},
                                     this);
    choose->setObjectName(name + QStringLiteral("-choose"));
    column->addWidget(choose, 0, Qt::AlignLeading);
  } else {
    column->addWidget(wrappedLabel(QStringLiteral("كيف تواجه الأزمة؟ (خيار واحد)"), 13, 800, Kit::amber,
                                   name + QStringLiteral("-ask"), this));
    // The options are requested from the engine again because a tile needs the CrisisOption
    // itself, not the finished text in the view. Each tile then derives its own view from it.
    for (const CrisisOption* option : controller.sim().crisis().optionsFor(controller.state().player, crisis))
      column->addWidget(new OptionTile(controller, crisis, *option, this));
  }
}

void CrisisCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(withAlpha(Kit::red, 0.55), 1.2));
  p.setBrush(withAlpha(Kit::red, 0.08));
  // The pen is centred on the path, so half its 1.2 width would fall outside the widget and be
  // clipped. Moving the path in by 0.6 keeps the whole stroke inside: on a 200 px wide card it
  // runs from 0.6 to 199.4 and its outer edges land on 0 and 200.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 14, 14);
}

// ---- The sheet --------------------------------------------------------------------------------------

PriceRow::PriceRow(GameController& controller, Good good, QWidget* parent) : QWidget(parent) {
  const PriceRowView view = priceRowView(controller, good);
  const QString name = QStringLiteral("price-row-") + qtext(toName(good));
  setObjectName(name);
  auto* across = new QHBoxLayout(this);
  across->setContentsMargins(4, 4, 4, 4);
  across->setSpacing(8);
  // The name column keeps its width; a name longer than it ("وقود ومشتقات") is drawn smaller, not cut.
  constexpr double kNameWidth = 74;
  // The name is measured at size 13 and shrunk in proportion, rounded down to a half step so that
  // rounding cannot widen it again. A name 92.5 px wide gives fit 0.8, 13 * 0.8 = 10.4, and so
  // size 10. The lower bound of 1 avoids dividing by zero for an empty name.
  const double fit = kNameWidth / std::max(1.0, KitText(13, 800).advance(view.name));
  QLabel* title = plainLabel(view.name, fit < 1 ? std::floor(13 * fit * 2) / 2 : 13, 800, Qt::white, this);
  title->setObjectName(name + QStringLiteral("-name"));
  title->setFixedWidth(static_cast<int>(kNameWidth));
  across->addWidget(title);
  // With no line to draw, the stretch takes its room, so the value stays in the same column as in
  // the other rows.
  if (view.line.empty()) {
    across->addStretch(1);
  } else {
    auto* line = new Sparkline(view.line, argb(view.color), 24, false, this);
    line->setObjectName(name + QStringLiteral("-line"));
    across->addWidget(line, 1);
  }
  QLabel* value = plainLabel(view.value, 13, 800, argb(view.color), this);
  value->setObjectName(name + QStringLiteral("-value"));
  // The fixed width, like that of the name, makes the lines of all rows start and end at the same
  // place whatever the length of the figures.
  value->setFixedWidth(70);
  value->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
  across->addWidget(value);
}

WorldEconomy::WorldEconomy(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("world-economy"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  // The live page is made once and stays for the life of the sheet's body; rebuild_ only exchanges
  // the page inside it.
  page_ = new LivePage(this);
  page_->setObjectName(QStringLiteral("world-economy-scroll"));
  frame->addWidget(page_);
  // With this widget as the receiver, Qt drops the connection when the widget is destroyed. The
  // signal covers later changes only, so the first page is built by the direct call below.
  connect(&controller, &GameController::changed, this, &WorldEconomy::rebuild_);
  rebuild_();
}

void WorldEconomy::rebuild_() {
  // A change may still arrive while the game is being closed; the page already on screen then
  // stays as it is.
  if (!controller_ || controller_->disposed()) return;
  GameController& controller = *controller_;
  const GameState& state = controller.state();
  const WorldEconomyView view = worldEconomyView(controller);
  // Built without a parent and attached only at the end, so the page on screen stays untouched
  // while the new one is filled. The widgets created below take this page as parent and go away
  // with it.
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("world-economy-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 6, 14, 18);
  column->setSpacing(8);

  auto* stats = new QHBoxLayout;
  stats->setSpacing(8);
  // Adds a tile with stretch 1, so the three share the row's width alike. It captures by reference
  // and is used only within this function.
  const auto tile = [&](const char* name, const char* label, const QString& value, const char* icon,
                        unsigned int color) {
    auto* t = new StatTile(
        {.label = qtext(label), .value = value, .icon = iconNamed(icon), .color = argb(color)}, page);
    t->setObjectName(qtext(name));
    stats->addWidget(t, 1);
  };
  tile("world-stat-world", "التضخم العالمي", view.world, "trending_up", kWeOrange);
  tile("world-stat-mine", "تضخمك", view.mine, "home", view.mineColor);
  tile("world-stat-imported", "تضخم مستورد", view.imported, "call_made", Kit::violet);
  column->addLayout(stats);
  // The view leaves the history empty until three values are recorded, and the line is then left
  // out altogether.
  if (!view.history.empty()) {
    auto* line = new Sparkline(view.history, argb(kWeOrange), 40, true, page);
    line->setObjectName(QStringLiteral("world-inflation-line"));
    column->addWidget(line);
  }
  column->addWidget(wrappedLabel(view.energy, 12.5, 500, Kit::grey, QStringLiteral("world-energy"), page));

  column->addWidget(new SectionTitle(QStringLiteral("أسعار السلع العالمية"), iconNamed("candlestick_chart"),
                                     nullptr, argb(Kit::amber), page));
  for (Good good : worldPriceGoods()) column->addWidget(new PriceRow(controller, good, page));

  auto* crisesTitle = new SectionTitle(view.crisesTitle, iconNamed("warning"), nullptr, argb(Kit::red), page);
  crisesTitle->setObjectName(QStringLiteral("world-crises-title"));
  column->addWidget(crisesTitle);
  // Calm means no crisis is running: the title already says so, and this note fills the place of
  // the cards.
  if (view.calm) {
    column->addWidget(wrappedLabel(
        QStringLiteral("الأسواق هادئة الآن، لكن الأزمات تأتي فجأة. خزينة ممتلئة واقتصاد متنوع أفضل حماية."),
        12.5, 500, Kit::grey, QStringLiteral("world-calm"), page));
  }
  // The view carries ids, so each is looked up in the same state it was made from; one that is not
  // found is skipped. `false` asks for the full card with the answer tiles.
  for (std::int64_t id : view.active)
    if (const Crisis* crisis = _weCrisis(state, id))
      column->addWidget(new CrisisCard(controller, *crisis, false, page));

  // The heading appears only together with entries, so a game without finished crises shows no
  // empty section.
  if (!view.past.empty()) {
    auto* pastTitle =
        new SectionTitle(QStringLiteral("أزمات سابقة"), iconNamed("history"), nullptr, argb(Kit::grey), page);
    pastTitle->setObjectName(QStringLiteral("world-past-title"));
    column->addWidget(pastTitle);
    // Numbered in the view's order, so "world-past-0" is the most recent crisis.
    for (std::size_t i = 0; i < view.past.size(); ++i)
      column->addWidget(wrappedLabel(view.past[i], 12, 500, Kit::grey,
                                     QStringLiteral("world-past-") + QString::number(i), page));
  }
  // Takes up the spare height, so a short page keeps its rows together at the top instead of
  // spreading them.
  column->addStretch(1);
  // Comes last, once the page is complete. This swap also replaces the option tile whose answer
  // caused the change, which is why that tile's action guards its pointers.
  page_->setPage(page);
}

void showWorldEconomy(QWidget* context, GameController& controller, std::function<void()> done) {
  // The lambda captures nothing and builds the body from the controller it is handed, so it does
  // not depend on this call's arguments still being alive.
  showPanelSheet(
      context, controller, 0.92,
      [](GameController& controller) -> QWidget* {
        return namedGameSheet(QStringLiteral("world-economy-sheet"),
                              {.title = QStringLiteral("الاقتصاد العالمي"),
                               .icon = iconNamed("public"),
                               .iconColor = argb(Kit::sky),
                               .child = new WorldEconomy(controller)});
      },
      std::move(done));
}

void registerWorldEconomy(Navigator& navigator) {
  // Ties the ShowWorldEconomy destination to showWorldEconomy. The dashboard card and the button
  // of a compact crisis card both navigate to that destination instead of calling the function
  // directly.
  addGameEntry<ShowWorldEconomy>(navigator, showWorldEconomy);
}

// ---- The dashboard card -----------------------------------------------------------------------------

WorldEconomyCard::WorldEconomyCard(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("dashboard-world-economy"));
  setCursor(Qt::PointingHandCursor);
  // The card takes its figures once, here, and does not listen to the controller. Fresh figures
  // come with a newly built card.
  const WorldEconomyCardView view = worldEconomyCardView(controller);
  // Has no parent yet; it is handed to the glass panel at the end, after it has been filled.
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);

  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(new IconView(iconNamed("public"), 20, argb(Kit::sky), body));
  head->addWidget(plainLabel(QStringLiteral("الاقتصاد العالمي"), 15, 800, Qt::white, body), 1);
  QLabel* world = plainLabel(view.world, 12.5, 700, argb(kWeOrange), body);
  world->setObjectName(QStringLiteral("world-card-inflation"));
  head->addWidget(world);
  column->addLayout(head);

  auto* pills = new QHBoxLayout;
  pills->setSpacing(6);
  // The names follow the order in worldEconomyCardView: 0 is oil, 1 gold, 2 food and 3 the
  // country's inflation gap.
  for (std::size_t i = 0; i < view.pills.size(); ++i)
    pills->addWidget(_wePill(view.pills[i], QStringLiteral("world-pill-") + QString::number(i), body), 1);
  column->addLayout(pills);
  // `true` asks for the compact card: no price shifts or answer tiles, just the given answer or a
  // button that leads to the sheet.
  for (std::int64_t id : view.crises)
    if (const Crisis* crisis = _weCrisis(controller.state(), id))
      column->addWidget(new CrisisCard(controller, *crisis, true, body));

  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  auto* panel = new GlassPanel(body, this);
  panel->setObjectName(QStringLiteral("world-card-panel"));
  frame->addWidget(panel);
}

void WorldEconomyCard::mousePressEvent(QMouseEvent* event) {
  // QWidget's own handler would ignore the press and pass it to the parent, and the release would
  // follow it there. Accepting it here makes Qt deliver the matching release to this card.
  if (event->button() == Qt::LeftButton) event->accept();
}

void WorldEconomyCard::mouseReleaseEvent(QMouseEvent* event) {
  // Qt sends the release to the pressed widget even when the pointer has left it, so the position
  // is checked: dragging off the card before letting go cancels the tap.
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  if (controller_) navigate(this, controller_.data(), ShowWorldEconomy{});
}

}  // namespace dravik
