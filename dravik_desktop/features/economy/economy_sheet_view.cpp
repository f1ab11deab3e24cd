// The widgets of the economy sheet: the tab bar, the overview with its tiles,
// repayment buttons, ledger and budget sliders, and the goods cards with their
// export switches.
#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QSlider>

#include <algorithm>
#include <cmath>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/economy/economy_sheet.h"
#include "features/economy/economy_sheet_parts.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "game/harm_card.h"
#include "game/rush.h"
#include "game/services/audio_service.h"
#include "ui/era_card.h"
#include "ui/game_sheet.h"
#include "ui/help_button.h"
#include "ui/icons.h"
#include "ui/live_page.h"
#include "ui/navigator_game_entry.h"
#include "ui/sheet_body.h"
#include "ui/tab_frame.h"
#include "ui/tinted_icon_button.h"
#include "ui/toggle_rows.h"
#include "ui/underlined_tab.h"
#include "ui/widgets.h"

#include "model/enum_table.h"
#include "rules/era.h"

namespace dravik {
namespace {

// Serves both the ordinary rows and the net. `name` is the root of three object names: "ledger-3"
// also gives "ledger-3-label" and "ledger-3-amount". A bold row raises both weights to 900, from
// 500 for the label and 700 for the amount; the sign's wording and the colour are left to the row
// itself.
QWidget* _evLedgerRow(const LedgerRow& row, const QString& name, QWidget* parent) {
  auto* line = new QWidget(parent);
  line->setObjectName(name);
  auto* across = new QHBoxLayout(line);
  across->setContentsMargins(4, 1, 4, 1);
  across->setSpacing(10);
  QLabel* label = plainLabel(row.label, 13, row.bold ? 900 : 500, Qt::white, line);
  label->setObjectName(name + QStringLiteral("-label"));
  across->addWidget(label, 1);
  QLabel* amount = plainLabel(row.text(), 13.5, row.bold ? 900 : 700, argb(row.color()), line);
  amount->setObjectName(name + QStringLiteral("-amount"));
  across->addWidget(amount);
  return line;
}

}  // namespace

// ---- One budget line ------------------------------------------------------------------------------

BudgetSlider::BudgetSlider(GameController& controller, BudgetSliderView view, double base, QWidget* parent)
    : QWidget(parent), controller_(&controller), view_(std::move(view)), base_(base) {
  // The parameter `view` has been moved from by now, so everything below must read `view_`.
  const QString key = economyName(view_.line);
  setObjectName(QStringLiteral("budget-row-") + key);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 2, 0, 2);
  column->setSpacing(2);
  auto* top = new QHBoxLayout;
  top->addWidget(plainLabel(view_.label, 13.5, 700, Qt::white, this), 1);
  text_ = plainLabel(view_.text, 12.5, 700, argb(view_.color), this);
  text_->setObjectName(QStringLiteral("budget-text-") + key);
  top->addWidget(text_);
  column->addLayout(top);

  auto* across = new QHBoxLayout;
  across->setSpacing(4);
  across->addWidget(_step("remove", view_.minus, QStringLiteral("budget-minus-") + key));
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("budget-") + key);
  // The slider counts whole steps, not shares. shareAt() turns a position back into a share
  // wherever one is shown or sent.
  slider_->setRange(0, view_.divisions);
  // Set before valueChanged is connected below. In the other order, merely building the row would
  // run the handler with the thumb up and send a budget command on each redraw.
  slider_->setValue(view_.position);
  QPalette palette = slider_->palette();
  palette.setColor(QPalette::Highlight, argb(view_.color));
  slider_->setPalette(palette);
  across->addWidget(slider_, 1);
  across->addWidget(_step("add", view_.plus, QStringLiteral("budget-plus-") + key));
  column->addLayout(across);

  // Runs on every move of the thumb. While it is held down only the text changes, so a drag across
  // ten positions gives ten previews and a single command, sent on release.
  connect(slider_, &QSlider::valueChanged, this, [this](int position) {
    preview_(position);
    // A click on the groove or a key moves the thumb without a drag: that is a choice at once.
    if (!slider_->isSliderDown()) send_(view_.shareAt(position));
  });
  // By the time this signal arrives the thumb already counts as up, so dragging() is false and a
  // redraw is no longer held back. The value is sent before released() is emitted, so that a
  // redraw made in answer to it comes after the command.
  connect(slider_, &QSlider::sliderReleased, this, [this] {
    send_(view_.shareAt(slider_->value()));
    Q_EMIT released();
  });
}

// The overview asks this before it replaces its page. It is true only while the thumb is held, so
// a change made by key does not delay a redraw.
bool BudgetSlider::dragging() const {
  return slider_->isSliderDown();
}

// The target share was settled when the view was made: a click sends that ready command and does
// not look at the slider's present position. The new figures appear with the next redraw, which
// also brings new steps. The caller places the returned button in the layout.
QAbstractButton* BudgetSlider::_step(const char* icon, const BudgetStepView& step, const QString& name) {
  IconButton* button = tintedIconButton(icon, step.tooltip, argb(view_.color), this);
  button->setObjectName(name);
  button->setEnabled(step.enabled);
  const GameCommand command = step.command;
  connect(button, &QAbstractButton::clicked, this, [this, command] {
    if (controller_ && !controller_->disposed()) controller_->act(command);
  });
  return button;
}

// Runs the same budgetSlider() that made the row, so the dragged figures are worded and rounded as
// the drawn ones are. `base_` stays as it was at the last redraw, and so do the row's colour and
// its two step commands.
void BudgetSlider::preview_(int position) {
  // Only the figures follow the thumb; the world changes once the value is sent.
  const BudgetSliderView moved = budgetSlider(view_.line, view_.shareAt(position), base_);
  text_->setText(moved.text);
}

// The one way out for the slider's values, whether from a release or from a move without a drag.
// The line comes from `view_`, so a share cannot be sent for another line than the one shown.
void BudgetSlider::send_(double share) {
  if (controller_ && !controller_->disposed()) controller_->act(GameCommand::budget(view_.line, share));
}

// ---- The tabs -------------------------------------------------------------------------------------

EconomyTab::EconomyTab(GameController& controller, const QString& name, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  // `live_` is made once and stays for the life of the tab; the redraws only change the page
  // inside it. It starts without a page, so a tab has nothing to show until its first redraw().
  setObjectName(name);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  live_ = new LivePage(this);
  live_->setObjectName(name + QStringLiteral("-scroll"));
  column->addWidget(live_);
}

EconomySheetOverview::EconomySheetOverview(GameController& controller, QWidget* parent)
    : EconomyTab(controller, QStringLiteral("economy-overview"), parent) {}

// One held slider is enough to put off the whole page. The request is only noted in `pending_`,
// and however many changes arrive during the drag, they end in one redraw after the release, which
// reads the state of that moment.
void EconomySheetOverview::redraw() {
  if (!controller_ || controller_->disposed()) return;
  for (const QPointer<BudgetSlider>& s : sliders_) {
    if (s && s->dragging()) {
      pending_ = true;
      return;
    }
  }
  // Cleared on every redraw that goes through, so a later release finds nothing owed and does not
  // build the page a second time.
  pending_ = false;
  live_->setPage(page_());
}

namespace {

/// The overview's tiles; inflation and power open their own sheets.
StatGrid* _evTiles(const OverviewView& view, const QPointer<QWidget>& from,
                   const QPointer<GameController>& target, QWidget* body) {
  // Both tables run parallel to `view.tiles` and are read with the same index, so a tile moved in
  // the view must move here as well. Index 5, for example, takes "trending_up" and the name
  // "economy-tile-inflation".
  static constexpr const char* kIcons[] = {"insights", "account_balance", "money_off",  "groups",
                                           "work_off", "trending_up",     "swap_horiz", "bolt"};
  static constexpr const char* kNames[] = {"gdp",          "treasury",  "debt",  "population",
                                           "unemployment", "inflation", "trade", "power"};
  std::vector<QWidget*> tiles;
  for (std::size_t i = 0; i < view.tiles.size(); ++i) {
    const EconomyTileView& t = view.tiles[i];
    std::function<void()> tap;
    // Tiles other than the two tested here keep an empty function as their tap. The tests go by
    // position, so they too depend on the order of the view's tiles.
    if (i == 5)
      tap = [from, target] {
        if (from && target) navigate(from.data(), target.data(), ShowInflationSheet{});
      };
    if (i == 7)
      tap = [from, target] {
        if (from && target) navigate(from.data(), target.data(), ShowPowerSheet{});
      };
    auto* tile = new StatTile({.label = t.label,
                               .value = t.value,
                               .icon = iconNamed(kIcons[i]),
                               .color = argb(t.color),
                               .sub = t.sub,
                               .onTap = tap},
                              body);
    tile->setObjectName(QStringLiteral("economy-tile-") + QString::fromLatin1(kNames[i]));
    tiles.push_back(tile);
  }
  return new StatGrid(tiles, 150, body);
}

/// The public debt's repayment: the note and a button a share of the treasury.
void _evRepay(const OverviewView& view, const QPointer<QWidget>& from, const QPointer<GameController>& target,
              QVBoxLayout* column, QWidget* body) {
  // Adds straight to the page's column; page_() calls it only when the view says there is debt to
  // show.
  column->addWidget(new SectionTitle(QStringLiteral("سداد الدين العام"), iconNamed("payments"), nullptr,
                                     argb(Kit::red), body));
  column->addWidget(
      wrappedLabel(QStringLiteral("يُسدَّد عُشر فائض الخزينة اليومي تلقائياً. ويمكنك السداد الآن من الخزينة:"), 12,
                   500, Kit::grey, QStringLiteral("repay-note"), body));
  // One above the other, each as wide as the column: a label carries its amount, which every payment
  // changes, and buttons as wide as their labels moved from under the pointer that had just pressed one.
  auto* buttons = new QWidget(body);
  auto* stack = new QVBoxLayout(buttons);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(6);
  for (const RepayButtonView& b : view.repay) {
    // Copied because `view` is a local of page_() and is gone before anyone can press the button.
    const GameCommand command = b.command;
    // A share that cannot be paid now still gets its button, with an empty action in place of the
    // command, so the stack keeps its rows. The name comes from the percentage: 25 gives
    // "repay-25".
    auto* button = new GhostButton({.label = b.label,
                                    .action = b.enabled ? std::function<void()>([from, target, command] {
                                      if (from && target && !target->disposed())
                                        runAct(economyAnswerPlace(from), *target, command);
                                    })
                                                        : std::function<void()>(),
                                    .icon = iconNamed("payments"),
                                    .color = argb(Kit::red),
                                    .expand = true,
                                    .compact = true},
                                   buttons);
    button->setObjectName(QStringLiteral("repay-") + QString::number(b.percent));
    stack->addWidget(button);
  }
  column->addWidget(buttons);
}

}  // namespace

// Uses `controller_` without a test, so redraw() must have checked it first. Besides building the
// page it refills `sliders_`, the list redraw() searches for a drag.
QWidget* EconomySheetOverview::page_() {
  GameController& controller = *controller_;
  const OverviewView view = economyOverview(controller);
  QVBoxLayout* column = nullptr;
  QWidget* body = livePageColumn(QStringLiteral("economy-overview-body"), column, live_->place());
  // The callbacks below hold the page and the controller weakly. Once either is gone, a tap that
  // still arrives does nothing.
  const QPointer<QWidget> from(body);
  const QPointer<GameController> target(&controller);

  column->addWidget(new HarmCard(controller, std::nullopt, body));

  column->addWidget(_evTiles(view, from, target, body));

  // With no history the heading goes too, so no title stands over an empty space.
  if (!view.gdpHistory.empty()) {
    column->addWidget(new SectionTitle(QStringLiteral("الناتج المحلي عبر الزمن"), iconNamed("insights"),
                                       nullptr, argb(Kit::amber), body));
    auto* chart = new Sparkline(view.gdpHistory, argb(Kit::amber), 60, true, body);
    chart->setObjectName(QStringLiteral("economy-gdp-chart"));
    column->addWidget(chart);
  }

  if (view.debt) _evRepay(view, from, target, column, body);

  // Only the label depends on the era, and it is chosen anew each time the page is built. Both
  // wordings open the finance sheet on tab 0.
  auto* finance =
      new GhostButton({.label = isMedieval() ? QStringLiteral("بيت المال والقروض")
                                             : QStringLiteral("البنك الدولي والقروض وتحويل الأموال"),
                       .action =
                           [from, target] {
                             if (from && target)
                               navigate(from.data(), target.data(), ShowFinanceSheet{.tab = 0});
                           },
                       .icon = iconNamed("account_balance"),
                       .color = argb(Kit::amber),
                       .expand = true},
                      body);
  finance->setObjectName(QStringLiteral("economy-finance"));
  column->addWidget(finance);

  column->addWidget(
      new SectionTitle(QStringLiteral("الحسابات اليومية"), iconNamed("receipt_long"), nullptr, {}, body));
  // The names follow the position and not the meaning: the first row is "ledger-0", and a row that
  // is absent today shifts the numbers of those after it.
  for (std::size_t i = 0; i < view.ledger.size(); ++i)
    column->addWidget(_evLedgerRow(view.ledger[i], QStringLiteral("ledger-") + QString::number(i), body));
  column->addWidget(economyDivider(body));
  // The net is kept apart from the ledger's rows in the view, so it can stand under the divider
  // with a fixed name, whatever the number of rows above.
  column->addWidget(_evLedgerRow(view.net, QStringLiteral("ledger-net"), body));

  column->addWidget(new SectionTitle(QStringLiteral("الميزانية العامة (% من الناتج سنوياً)"),
                                     iconNamed("savings"), nullptr, argb(Kit::amber), body));
  column->addWidget(wrappedLabel(
      QStringLiteral(
          "رفع الإنفاق يحسّن الخدمات والنمو والرضا لكنه يزيد العجز. لكل بند حد أدنى لا تنزل تحته الدولة، "
          "وخفض الصحة والدعم والتعليم يغضب الشعب ويبطئ النمو. الدفاع يموّل صيانة الجيش وجاهزيته."),
      12, 500, Kit::grey, QStringLiteral("budget-note"), body));
  // Emptied before the new rows are made, so that the next redraw() looks for a drag only among
  // the sliders of this page.
  sliders_.clear();
  for (const BudgetSliderView& line : view.budget) {
    // Each row gets the same base, the one that belongs to this view, so a preview counts its cost
    // from the same figure as the text it replaces.
    auto* slider = new BudgetSlider(controller, line, view.budgetBase, body);
    // Queued because released() is emitted from inside the slider's own handler: a direct redraw
    // would replace the page that holds the slider while its code is still running. The call is
    // bound to this tab and is dropped if the tab is destroyed first. If another redraw has
    // already gone through, `pending_` is false and nothing is queued.
    connect(slider, &BudgetSlider::released, this, [this] {
      if (pending_)
        QMetaObject::invokeMethod(
            this, [this] { redraw(); }, Qt::QueuedConnection);
    });
    sliders_.emplace_back(slider);
    column->addWidget(slider);
  }
  // Takes up the spare height, so a short page keeps its rows at the top instead of spreading
  // them.
  column->addStretch(1);
  return body;
}

Resources::Resources(GameController& controller, QWidget* parent)
    : EconomyTab(controller, QStringLiteral("economy-resources"), parent) {}

// Unlike the overview it never waits: its switches are not dragged, so the page can be replaced on
// any change.
void Resources::redraw() {
  if (!controller_ || controller_->disposed()) return;
  GameController& controller = *controller_;
  const ResourcesView view = economyResources(controller);
  QVBoxLayout* column = nullptr;
  QWidget* body = livePageColumn(QStringLiteral("economy-resources-body"), column, live_->place());
  column->addWidget(wrappedLabel(view.note, 12, 500, Kit::grey, QStringLiteral("resources-note"), body));
  const QPointer<GameController> target(&controller);
  for (const GoodRowView& row : view.goods) {
    const QString key = economyName(row.good);
    // A shortage shows twice, in the red border here and in the line of text below the figures.
    // Without one the border is teal.
    auto* card = new BorderedEraCard(withAlpha(row.shortage ? Kit::red : Kit::teal, 0.35), body);
    card->setObjectName(QStringLiteral("good-") + key);
    auto* inside = new QVBoxLayout(card);
    inside->setContentsMargins(12, 10, 12, 10);
    inside->setSpacing(6);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new IconView(iconFor(row.icon.toStdString()), 22, argb(Kit::teal), card));
    head->addWidget(plainLabel(row.name, 14, 800, Qt::white, card), 1);
    QLabel* price = plainLabel(row.price, 12.5, 700, argb(row.priceColor), card);
    price->setObjectName(QStringLiteral("good-price-") + key);
    head->addWidget(price);
    auto* chart = new Sparkline(row.history, argb(row.chartColor), 20, false, card);
    chart->setFixedWidth(44);
    chart->setObjectName(QStringLiteral("good-chart-") + key);
    head->addWidget(chart);
    inside->addLayout(head);

    auto* figures = new QHBoxLayout;
    figures->setSpacing(6);
    // Pointers to the strings in `view.goods`, not copies; they hold because `view` lives until
    // the end of this function. Only the trade figure brings its own colour, while the other three
    // have fixed ones.
    const std::pair<const QString*, unsigned int> cells[] = {{&row.produced, Kit::green},
                                                             {&row.used, Kit::grey},
                                                             {&row.trade, row.tradeColor},
                                                             {&row.stock, 0xFFFFFFFF}};
    int c = 0;
    // `c` numbers the cells from 0 in the order of the table, so the trade figure, third in it, is
    // named "good-cell-2-" and the good's key.
    for (const auto& [text, color] : cells) {
      auto* cell = new LineText(*text, kitFont(12, 600), argb(color), card);
      cell->setObjectName(QStringLiteral("good-cell-") + QString::number(c++) + u'-' + key);
      figures->addWidget(cell, 1);
    }
    inside->addLayout(figures);
    if (row.shortage)
      inside->addWidget(
          wrappedLabel(*row.shortage, 12.5, 800, Kit::red, QStringLiteral("good-shortage-") + key, card));

    // Both commands are copied now, since the switch may be used long after `row` is gone.
    const GameCommand on = row.exportOn;
    const GameCommand off = row.exportOff;
    // The switch starts from the flag in the view, and `allowed` is its new state: turning it on
    // sends `on`, turning it off sends `off`.
    auto* toggle = new SwitchRow({.title = QStringLiteral("السماح بالتصدير"),
                                  .on = row.exportAllowed,
                                  .onChanged =
                                      [target, on, off](bool allowed) {
                                        // No toast either way; the next redraw shows the world's flag.
                                        if (target && !target->disposed()) target->act(allowed ? on : off);
                                      },
                                  .color = argb(Kit::teal)},
                                 card);
    toggle->setObjectName(QStringLiteral("export-") + key);
    inside->addWidget(toggle);
    column->addWidget(card);
  }
  column->addStretch(1);
  live_->setPage(body);
}

// ---- The frame ------------------------------------------------------------------------------------

EconomySheet::EconomySheet(GameController& controller, int tab, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  // The parts go up in a fixed order: tab buttons, stack, pages, the connection and last the first
  // switchTo(), which needs all of the others.
  setObjectName(QStringLiteral("economy"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("economy-tabs"));
  auto* across = new QHBoxLayout(bar);
  across->setContentsMargins(10, 0, 10, 0);
  across->setSpacing(2);
  // Labels and icons follow the kEconomyTab constants: position 1 is the resources tab in both
  // tables, in `specs` and in `pages_`.
  static constexpr const char* kLabels[] = {"نظرة عامة", "الموارد والسوق", "المشاريع"};
  static constexpr const char* kIcons[] = {"insights", "inventory_2", "construction"};
  std::vector<TabSpec> specs;
  for (int i = 0; i < kEconomyTabCount; ++i)
    specs.push_back({kIcons[i], QStringLiteral("economy-tab-") + QString::number(i), qtext(kLabels[i])});
  const auto buttons = addUnderlinedTabs(bar, across, specs, Kit::amber, [this](int i) { switchTo(i); });
  // `tabs_` has room for exactly kEconomyTabCount buttons, the number of specs passed in just
  // above.
  std::copy(buttons.begin(), buttons.end(), tabs_.begin());
  across->addStretch(1);
  column->addWidget(bar);

  // Each tab is a scroll area whose own size says little before its page is drawn: the stack asks
  // for the sheet's whole height, so the sheet opens at its cap rather than at an empty page's.
  stack_ = new TallPageStack(this);
  // The order must match the kEconomyTab constants, because one index serves the stack, `tabs_`,
  // `pages_` and `draws_`. The pages are made without a parent, and addWidget() on the stack then
  // takes them over.
  pages_ = {new EconomySheetOverview(controller), new Resources(controller),
            new EconomySheetProjects(controller)};
  for (EconomyTab* page : pages_) stack_->addWidget(page);
  column->addWidget(stack_, 1);

  // Every change marks all tabs out of date and redraws only the one on screen.
  connect(&controller, &GameController::changed, this, [this] {
    if (!controller_ || controller_->disposed()) return;
    lazy_.changed();
  });
  // Brings a tab number from outside into range: 7 opens the last tab, 2, and -1 opens the first.
  // It comes last because showing a tab can call build_(), which reaches into `pages_`.
  switchTo(std::clamp(tab, 0, kEconomyTabCount - 1));
}

// An index out of range is ignored here and not clamped, so the present tab stays. `lazy_` is told
// first, then the stack turns to the page, and the loop sets every button, which also unchecks the
// one left behind.
void EconomySheet::switchTo(int index) {
  if (index < 0 || index >= kEconomyTabCount) return;
  lazy_.show(index);
  stack_->setCurrentIndex(index);
  for (int i = 0; i < kEconomyTabCount; ++i) tabs_[static_cast<std::size_t>(i)]->setChecked(i == index);
}

// The drawing callback given to `lazy_`. The tab is reported as drawn before redraw() runs, even
// if the overview then puts the work off because of a drag. So `lazy_` does not know of that
// delay, and the overview has to remember it in its own `pending_`. For the same reason `draws_`
// counts requests to draw, including one that was put off.
void EconomySheet::build_(int index) {
  if (!controller_) return;
  lazy_.drawn(index);
  ++draws_[static_cast<std::size_t>(index)];
  pages_[static_cast<std::size_t>(index)]->redraw();
}

// ---- Opening --------------------------------------------------------------------------------------

void showEconomySheet(QWidget* context, GameController& controller, int tab, std::function<void()> done) {
  // Recorded on every call, before the sheet is put up, so the visit counts no matter how the
  // sheet is closed later.
  controller.guide().visit(QStringLiteral("economy"));
  // The body is made inside the builder, which therefore keeps its own copy of `tab`. `done` is
  // moved on to the panel and not called here.
  showPanelSheet(
      context, controller, 0.92,
      [tab](GameController& controller) -> QWidget* {
        auto* help = new HelpButton(QStringLiteral("treasury"));
        help->setObjectName(QStringLiteral("economy-help"));
        return namedGameSheet(QStringLiteral("economy-sheet"), {.title = QStringLiteral("الاقتصاد الوطني"),
                                                                .icon = iconNamed("bar_chart"),
                                                                .iconColor = argb(Kit::amber),
                                                                .child = new EconomySheet(controller, tab),
                                                                .actions = {help}});
      },
      std::move(done));
}

// Lets other screens open the sheet by navigating to a ShowEconomySheet entry, without calling
// showEconomySheet() themselves.
void registerEconomySheet(Navigator& navigator) {
  addGameEntry<ShowEconomySheet>(
      navigator, [](QWidget* window, GameController& controller, const ShowEconomySheet& entry, auto done) {
        // The entry's tab is passed on as it is, since the EconomySheet constructor clamps it.
        // Handing over `done` ties the end of the navigation to the closing of the sheet.
        showEconomySheet(window, controller, entry.tab, done);
      });
}

}  // namespace dravik
