/*
 * Turns the player's power report into a page of figures and keeps that page current while the
 * game runs. powerSheetView first reduces the report to finished texts, colours and rows, so the
 * widget code only lays them out. On each change signal PowerSheet::update makes a new view,
 * compares it with shown_, the view last drawn, and then leaves the page alone, rewrites its
 * figures in place or builds a new page. The in-place path finds its labels by object name, so the
 * names set while building and those looked up in _rewriteFigures must agree. Taps lead on to a
 * province sheet through navigate.
 */
#include "features/economy/power_sheet.h"

#include <QBoxLayout>
#include <QLabel>

#include <algorithm>
#include <cmath>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/counted.h"
#include "ui/era_card.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/live_page.h"
#include "ui/navigator_game_entry.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/economy/power_report.h"
#include "model/game_state.h"
#include "rules/buildings.h"
#include "rules/goods.h"

namespace dravik {
namespace {

QString _pwWhole(double x) {
  // Halves round away from zero, so 2.5 gives "3" and -2.5 gives "-3". llround has no defined
  // result for NaN or infinity; mw replaces those with 0 before it calls this.
  return QString::number(std::llround(x));
}

QString _pwBuilding(BuildingType type) {
  return qtext(buildingDef(type).name);
}

}  // namespace

// Scales the magnitude and puts the sign back at the end. One decimal is kept for small multiples
// and dropped for large ones: 1500 becomes 1.5 thousand, 250000 becomes 250 thousand through
// counted, and 640 stays a plain whole number. NaN and infinity are shown as 0.
QString mw(double x) {
  const double m = std::isfinite(x) ? std::fabs(x) : 0;
  QString figure;
  if (m >= 1'000'000) {
    figure = m < 10'000'000 ? QString::number(m / 1'000'000, 'f', 1) + QStringLiteral(" مليون")
                            : counted(std::llround(m / 1'000'000), nouns::million);
  } else if (m >= 1000) {
    figure = m < 100'000 ? QString::number(m / 1000, 'f', 1) + QStringLiteral(" ألف")
                         : counted(std::llround(m / 1000), nouns::thousand);
  } else {
    figure = _pwWhole(m);
  }
  // A negative figure that rounds to nothing is written as nothing, without its sign.
  const bool minus = x < 0 && figure != QStringLiteral("0");
  // The sign is tested against the rounded text, not the number: -0.4 has the figure "0" and gets
  // no minus, while -0.6 rounds to "1" and is written with one.
  return (minus ? QStringLiteral("-") : QString()) + figure + QStringLiteral(" م.و");
}

// Pure conversion without widgets: equal reports and states give equal views, which is what lets
// update detect that nothing visible moved. Optional parts such as small, grid, noPlants and more
// stay unset when they don't apply, and the page then leaves out their line.
PowerSheetView powerSheetView(const PowerReport& report, const GameState& state) {
  PowerSheetView view;
  // With no demand there is nothing to divide by, and the need counts as fully met.
  view.coverage = report.demand > 0 ? report.supply / report.demand : 1;
  const double coverage = view.coverage;
  // Both bounds are inclusive: 0.99 is green, 0.8 is amber, and anything lower is red. The
  // headline and the advice switch at the same 0.99, so a change to that bound has to be made in
  // all three places.
  view.color = coverage >= 0.99 ? Kit::green : coverage >= 0.8 ? Kit::amber : Kit::red;
  const QString percent = _pwWhole(coverage * 100);
  view.headline =
      coverage >= 0.99
          ? QStringLiteral("الكهرباء تكفي: نغطي ") + percent + QStringLiteral("% من حاجتنا")
          : QStringLiteral("عجز في الكهرباء: نغطي ") + percent + QStringLiteral("% فقط من حاجتنا");
  view.supply = mw(report.supply);
  view.demand = mw(report.demand);
  // The balance follows the exact difference, not the 0.99 bound. Supply 992 against demand 1000
  // covers 0.992, so the headline is green at 99%, yet the balance line is red and reads -8 under
  // the deficit label.
  const double balance = report.supply - report.demand;
  view.balanceLabel = balance >= 0 ? QStringLiteral("الفائض") : QStringLiteral("العجز");
  view.balance = mw(balance);
  view.balanceColor = balance >= 0 ? Kit::green : Kit::red;
  view.advice =
      coverage >= 0.99
          ? QStringLiteral(
                "كل مصانعنا ومناجمنا تعمل بطاقتها الكاملة. قبل أن تبني مصانع كبيرة تأكد أن الفائض يكفيها.")
          : QStringLiteral(
                "العجز يبطئ المصانع والمناجم ومصانع السلاح بالنسبة نفسها تقريباً، ويخفض النمو والرضا. "
                "ابنِ محطات كهرباء أو أمّن وقود المحطات الحالية.");
  if (report.smallExempt) view.small = QStringLiteral("دولتنا صغيرة: مولدات محلية تسد الحاجة الأساسية.");

  if (!report.plants.empty()) {
    for (const PowerPlantGroup& group : report.byType())
      view.sources.push_back({.title = _pwBuilding(group.building),
                              .sub = counted(static_cast<long long>(group.count), nouns::station),
                              .value = mw(group.output),
                              .color = Kit::green});
    // A factor of exactly 1 changes nothing and gets no line. The plus is added by hand because a
    // negative number brings its own sign: 1.25 reads "+25%" and 0.9 reads "-10%".
    if (report.gridFactor != 1)
      view.grid = QStringLiteral("كفاءة الشبكة ") +
                  (report.gridFactor > 1 ? QStringLiteral("+") : QString()) +
                  _pwWhole((report.gridFactor - 1) * 100) +
                  QStringLiteral("% على كل المحطات (البحث والقوانين والمشاريع)");
  } else {
    view.noPlants = QStringLiteral("لا محطات كهرباء لدينا. ابنِ محطة من قسم الطاقة في أي إقليم");
  }

  const auto& provinces = state.atlasRef().provinces;
  for (const PowerPlant& plant : report.plants) {
    // A plant is listed for a missing input, for standing in an occupied province, or for both, in
    // which case the two reasons are joined in one sub text. An inputShare of 0.4 reads as 40%
    // available.
    if (!plant.limitedBy && !plant.occupied) continue;
    QStringList why;
    if (plant.limitedBy)
      why << QStringLiteral("ينقصها ") + qtext(goodDef(*plant.limitedBy).name) + QStringLiteral(" (") +
                 _pwWhole(plant.inputShare * 100) + QStringLiteral("% متوفر)");
    if (plant.occupied) why << QStringLiteral("الإقليم محتل");
    // The index is checked on both sides before the atlas is read; a plant outside the list keeps
    // its row, with an empty place name.
    const QString place = plant.province >= 0 && plant.province < static_cast<int>(provinces.size())
                              ? qtext(provinces[static_cast<std::size_t>(plant.province)].nameAr)
                              : QString();
    view.weak.push_back({.title = _pwBuilding(plant.building) + QStringLiteral(" · ") + place,
                         .sub = why.join(QStringLiteral(" · ")),
                         .value = mw(plant.output),
                         .color = Kit::red,
                         .province = plant.province});
  }

  // Civil use comes first and is added even when there are no consumers, so the list of uses is
  // never empty.
  view.uses.push_back({.title = QStringLiteral("الناس والخدمات"),
                       .sub = QStringLiteral("البيوت والمستشفيات والمدارس"),
                       .value = mw(report.civil),
                       .color = Kit::red});
  // Takes the first kPowerConsumersShown entries in the report's own order; nothing is sorted
  // here.
  for (std::size_t i = 0; i < report.consumers.size() && i < kPowerConsumersShown; ++i) {
    const PowerConsumer& c = report.consumers[i];
    view.uses.push_back({.title = _pwBuilding(c.building),
                         .sub = counted(c.count, nouns::building),
                         .value = mw(c.use),
                         .color = Kit::red});
  }
  // The size test also guards the subtraction, which is unsigned and would wrap to a huge number
  // if there were fewer consumers than the limit. Three consumers beyond the limit are summed up
  // as three smaller kinds.
  if (report.consumers.size() > kPowerConsumersShown)
    view.more = u'و' + counted(static_cast<long long>(report.consumers.size() - kPowerConsumersShown),
                               nouns::smallerKind);
  return view;
}

// Picks the most populous province the player owns that no one occupies. The result is empty when
// the player owns none or all of them are occupied, so callers must test it.
std::optional<int> powerBuildProvince(const GameController& controller) {
  const GameState& state = controller.state();
  std::optional<int> best;
  for (int p : controller.sim().index.owned(state.player)) {
    const ProvinceState& site = state.provinces[static_cast<std::size_t>(p)];
    // An occupier of 0 or more marks the province as held by someone, so 0 counts as an occupier
    // too.
    if (site.occupier >= 0) continue;
    // Equal populations keep the lower index.
    if (!best || site.population > state.provinces[static_cast<std::size_t>(*best)].population) best = p;
  }
  return best;
}

// ---- The view ---------------------------------------------------------------------------------------

namespace {

/// One card line: bold title, grey sub text, the value in its colour at the end.
QWidget* _row(const PowerRowView& row, const QString& name, std::function<void()> onTap, QWidget* parent) {
  // The value label is named after the row with "-value" appended. _rewriteFigures builds the same
  // name to find it, so the suffix can't be changed here alone.
  return figureRow({.name = name,
                    .title = row.title,
                    .sub = row.sub,
                    .figure = row.value,
                    .figureName = name + QStringLiteral("-value"),
                    .color = argb(row.color),
                    .onTap = std::move(onTap)},
                   parent);
}

/// Whether `next` differs from `shown` only in figures the page can rewrite where they stand: the
/// headline, the meter, the three totals and each row's value. Anything else draws the page anew.
bool _sameShape(const PowerSheetView& shown, const PowerSheetView& next) {
  // Copies the old row, gives it the new value and compares the whole. What the row's == covers
  // beyond the value thus counts as shape: a weak plant whose input goes from 40% to 41% has a new
  // sub text and forces a rebuild.
  const auto sameRows = [](const std::vector<PowerRowView>& a, const std::vector<PowerRowView>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      PowerRowView x = a[i];
      x.value = b[i].value;
      if (!(x == b[i])) return false;
    }
    return true;
  };
  // Headline, coverage, supply, demand and balance are left out on purpose, since _rewriteFigures
  // handles them. A field added to the view must be compared here or rewritten there, or the page
  // will go on showing its old content.
  return shown.color == next.color && shown.balanceLabel == next.balanceLabel &&
         shown.balanceColor == next.balanceColor && shown.advice == next.advice &&
         shown.small == next.small && shown.grid == next.grid && shown.noPlants == next.noPlants &&
         shown.more == next.more && sameRows(shown.sources, next.sources) &&
         sameRows(shown.weak, next.weak) && sameRows(shown.uses, next.uses);
}

/// One line of the summary box.
QHBoxLayout* _line(const QString& label, const QString& value, unsigned int color, QWidget* parent,
                   const QString& name, bool bold = false) {
  auto* across = new QHBoxLayout;
  across->addWidget(plainLabel(label, 13, bold ? 900 : 600, Qt::white, parent), 1);
  // The name goes on the figure, not on the caption, because the figure is the part rewritten
  // later.
  QLabel* figure = plainLabel(value, 13.5, 800, argb(color), parent);
  figure->setObjectName(name);
  across->addWidget(figure);
  return across;
}

/// The summary in the balance's colour: the headline, the coverage meter, supply, demand and balance.
QWidget* _powerSummary(const PowerSheetView& view, QWidget* page) {
  auto* summary = new QWidget;
  auto* box = new QVBoxLayout(summary);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(8);
  box->addWidget(wrappedLabel(view.headline, 15, 800, view.color, QStringLiteral("power-headline"), summary));
  // The bar sits directly in the summary widget, whose own layout holds it. _rewriteFigures relies
  // on this when it swaps the bar through its parent's layout.
  auto* meter = new MeterBar(view.coverage, argb(view.color), 9, summary);
  meter->setObjectName(QStringLiteral("power-meter"));
  box->addWidget(meter);
  box->addLayout(_line(QStringLiteral("الإنتاج اليومي"), view.supply, Kit::green, summary,
                       QStringLiteral("power-supply")));
  box->addLayout(_line(QStringLiteral("الاستهلاك اليومي"), view.demand, Kit::red, summary,
                       QStringLiteral("power-demand")));
  box->addLayout(_line(view.balanceLabel, view.balance, view.balanceColor, summary,
                       QStringLiteral("power-balance"), true));
  // Fill and border are mixed from view.color at build time, which is why a change of colour can't
  // be handled by rewriting texts.
  auto* tinted = new GlassPanel(
      summary, {.color = withAlpha(view.color, 0.1), .border = withAlpha(view.color, 0.45)}, page);
  tinted->setObjectName(QStringLiteral("power-summary"));
  return tinted;
}

}  // namespace

PowerSheet::PowerSheet(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("power"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  page_ = new LivePage(this);
  page_->setObjectName(QStringLiteral("power-scroll"));
  frame->addWidget(page_);
  // page_ has to exist before the first update, which fills it. This update hides QWidget::update
  // within the class: calling it on a PowerSheet refreshes the data and does not merely schedule a
  // repaint.
  connect(&controller, &GameController::changed, this, &PowerSheet::update);
  update();
}

void PowerSheet::update() {
  // A change signal may still arrive while the controller is being closed down; its state is not
  // read once it is gone or disposed.
  if (!controller_ || controller_->disposed()) return;
  GameController& controller = *controller_;
  const PowerReport report = PowerReport::of(controller.sim(), controller.state().player);
  PowerSheetView view = powerSheetView(report, controller.state());
  // A change that moved none of the figures leaves the page as it stands.
  if (shown_ && *shown_ == view) return;
  // A day moves the figures but seldom the page's shape: rewrite them in place rather than rebuild.
  if (shown_ && _sameShape(*shown_, view) && _rewriteFigures(view)) {
    shown_ = std::move(view);
    return;
  }
  auto* page = new QWidget(page_->place());
  page->setObjectName(QStringLiteral("power-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 6, 14, 18);
  column->setSpacing(8);

  column->addWidget(_powerSummary(view, page));

  column->addWidget(wrappedLabel(view.advice, 12.5, 500, Kit::grey, QStringLiteral("power-advice"), page));
  if (view.small)
    column->addWidget(wrappedLabel(*view.small, 12.5, 600, Kit::sky, QStringLiteral("power-small"), page));

  column->addWidget(new SectionTitle(QStringLiteral("من أين تأتي الكهرباء"), iconNamed("bolt"), nullptr,
                                     argb(Kit::green), page));
  for (std::size_t i = 0; i < view.sources.size(); ++i)
    column->addWidget(_row(view.sources[i], QStringLiteral("power-source-") + QString::number(i), {}, page));
  if (view.grid)
    column->addWidget(wrappedLabel(*view.grid, 12, 500, Kit::grey, QStringLiteral("power-grid"), page));
  if (view.noPlants) {
    auto* hint = new EmptyHint(*view.noPlants, iconNamed("power_off"), page);
    hint->setObjectName(QStringLiteral("power-no-plants"));
    column->addWidget(hint);
  }

  if (!view.weak.empty()) {
    column->addWidget(new SectionTitle(QStringLiteral("محطات لا تعمل بكامل طاقتها"), iconNamed("warning"),
                                       nullptr, argb(Kit::red), page));
    // The tap may run after this sheet has been destroyed, so it holds a guarded pointer and tests
    // it. The province is copied out of the row because view is moved into shown_ at the end.
    const QPointer<PowerSheet> self(this);
    for (std::size_t i = 0; i < view.weak.size(); ++i) {
      const int province = view.weak[i].province;
      column->addWidget(_row(
          view.weak[i], QStringLiteral("power-weak-") + QString::number(i),
          [self, province] {
            if (self && self->controller_)
              navigate(self, self->controller_.data(), ShowProvinceSheet{.province = province});
          },
          page));
    }
  }

  column->addWidget(new SectionTitle(QStringLiteral("أين تذهب الكهرباء"), iconNamed("power"), nullptr,
                                     argb(Kit::red), page));
  for (std::size_t i = 0; i < view.uses.size(); ++i)
    column->addWidget(_row(view.uses[i], QStringLiteral("power-use-") + QString::number(i), {}, page));
  if (view.more)
    column->addWidget(wrappedLabel(*view.more, 12, 500, Kit::grey, QStringLiteral("power-more"), page));

  const QPointer<PowerSheet> self(this);
  auto* build = new PrimaryButton({.label = QStringLiteral("ابنِ محطة كهرباء"),
                                   .action =
                                       [self] {
                                         if (self) self->openPowerBuild();
                                       },
                                   .icon = iconNamed("add_business"),
                                   .color = argb(Kit::amber),
                                   .expand = true},
                                  page);
  build->setObjectName(QStringLiteral("power-build"));
  column->addWidget(build);
  column->addWidget(wrappedLabel(
      QStringLiteral(
          "الغازية والفحمية والنفطية تحتاج وقوداً كل يوم، والشمسية والرياح بلا وقود لكن إنتاجها يتبع الطقس "
          "والمكان، والسد والنووية إنتاج كبير وثابت."),
      12, 500, Kit::grey, QStringLiteral("power-note"), page));
  column->addStretch(1);
  // The page is handed over only when complete. shown_ is set last, since the building code above
  // still reads from view.
  page_->setPage(page);
  shown_ = std::move(view);
}

// Works in two passes: first it finds all the labels and the meter, then it writes. A miss in the
// first pass returns false with the page untouched, so a half-updated page is never left behind.
bool PowerSheet::_rewriteFigures(const PowerSheetView& view) {
  // Holds pointers to the strings inside view, not copies, so the texts passed to label must
  // outlive this call's loops; a temporary would dangle.
  std::vector<std::pair<QLabel*, const QString*>> edits;
  const auto label = [this, &edits](const QString& name, const QString& text) {
    auto* found = findChild<QLabel*>(name);
    edits.emplace_back(found, &text);
    return found != nullptr;
  };
  bool all = label(QStringLiteral("power-headline"), view.headline) &&
             label(QStringLiteral("power-supply"), view.supply) &&
             label(QStringLiteral("power-demand"), view.demand) &&
             label(QStringLiteral("power-balance"), view.balance);
  // The index in each name is the row's position in its list, the same one used while building.
  // The loop stops at the first label that is missing.
  const auto rows = [&](const std::vector<PowerRowView>& list, const QString& prefix) {
    for (std::size_t i = 0; all && i < list.size(); ++i)
      all = label(prefix + QString::number(i) + QStringLiteral("-value"), list[i].value);
  };
  rows(view.sources, QStringLiteral("power-source-"));
  rows(view.weak, QStringLiteral("power-weak-"));
  rows(view.uses, QStringLiteral("power-use-"));
  auto* meter = findChild<MeterBar*>(QStringLiteral("power-meter"));
  if (!all || !meter || !meter->parentWidget() || !meter->parentWidget()->layout()) return false;
  // Setting only texts that differ spares unchanged labels a new layout and repaint.
  for (auto& [found, text] : edits)
    if (found->text() != *text) found->setText(*text);
  // The bar is replaced, not adjusted. The new one keeps the name so the next update can find it,
  // and may take view.color because _sameShape has ruled out a colour change.
  if (meter->value() != view.coverage) {
    auto* fresh = new MeterBar(view.coverage, argb(view.color), 9, meter->parentWidget());
    fresh->setObjectName(QStringLiteral("power-meter"));
    meter->parentWidget()->layout()->replaceWidget(meter, fresh);
    delete meter;
  }
  return true;
}

// Does nothing when the player has no unoccupied province to build in. Otherwise it opens that
// province's sheet with the build view on the energy category.
void PowerSheet::openPowerBuild() {
  if (!controller_ || controller_->disposed()) return;
  const std::optional<int> province = powerBuildProvince(*controller_);
  if (!province) return;
  navigate(this, controller_.data(),
           ShowProvinceSheet{.province = *province, .openBuild = true, .category = BuildingCategory::energy});
}

void showPowerSheet(QWidget* context, GameController& controller, std::function<void()> done) {
  showPanelSheet(
      context, controller, 0.9,
      [](GameController& controller) -> QWidget* {
        return namedGameSheet(QStringLiteral("power-sheet"), {.title = QStringLiteral("الكهرباء"),
                                                              .icon = iconNamed("bolt"),
                                                              .iconColor = argb(Kit::amber),
                                                              .child = new PowerSheet(controller)});
      },
      std::move(done));
}

void registerPowerSheet(Navigator& navigator) {
  // Ties the ShowPowerSheet entry to showPowerSheet, so it can be reached through the navigator.
  addGameEntry<ShowPowerSheet>(navigator, showPowerSheet);
}

}  // namespace dravik
