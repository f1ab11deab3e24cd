/*
 * Turns the engine's inflation figures into display text and colours, then builds a scrolling page
 * of Qt widgets from them. inflationSheetView reads the game state and the inflation system into a
 * plain view struct, and rebuild_ lays that struct out through causeRow and measureBox. Each
 * changed signal from the controller runs the same path again, so no widget is updated in place.
 * Taps leave the page either as a game command through runAct or as a navigation request. Those
 * handlers hold a QPointer to the sheet, because a tap arrives long after the code that built it
 * has returned.
 */
#include "features/economy/inflation_sheet.h"

#include <QBoxLayout>

#include <cmath>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/era_card.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/live_page.h"
#include "ui/navigator_game_entry.h"
#include "ui/widgets.h"

#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/economy/inflation_system.h"
#include "model/country_state.h"
#include "model/game_state.h"

namespace dravik {
namespace {

// The match is exact, so a cause key not listed here yields CauseOpens::nothing and causeRow then
// builds its row without a tap handler. A new engine cause that should lead somewhere needs a line
// here and a case in causeRow.
CauseOpens _inOpens(const std::string& key) {
  if (key == "policy") return CauseOpens::politics;
  if (key == "food") return CauseOpens::food;
  if (key == "fuel") return CauseOpens::fuel;
  if (key == "power") return CauseOpens::power;
  return CauseOpens::nothing;
}

}  // namespace

// The share is a fraction: 0.035 becomes "+3.5%" in red and -0.01 becomes "-1.0%" in green.
// Exactly 0.02 is still grey, since red needs strictly more, and zero reads "+0.0%" in grey.
InflationCauseView inflationCauseView(const InflationCause& cause) {
  // A negative share carries its own minus sign.
  return {.key = qtext(cause.key),
          .title = qtext(cause.title),
          .remedy = qtext(cause.remedy),
          .share = (cause.share >= 0 ? QStringLiteral("+") : QString()) +
                   QString::number(cause.share * 100, 'f', 1) + u'%',
          .color = cause.share > 0.02 ? Kit::red
                   : cause.share >= 0 ? Kit::grey
                                      : Kit::green,
          .opens = _inOpens(cause.key)};
}

// Reads only; it keeps nothing between calls, so each rebuild gets fresh figures. The player's
// index must be valid, because at() throws on a bad one.
InflationSheetView inflationSheetView(const GameController& controller) {
  const GameState& state = controller.state();
  const int player = state.player;
  const CountryState& own = state.countries.at(static_cast<std::size_t>(player));
  const InflationSystem& inflation = controller.sim().inflation();
  InflationSheetView view;
  view.now = Fmt::pct(own.inflation);
  // Both limits are exclusive: 0.08 is still amber and 0.04 is still green.
  view.nowColor = own.inflation > 0.08 ? Kit::red : own.inflation > 0.04 ? Kit::amber : Kit::green;
  const double target = inflation.target(player);
  view.target = Fmt::pct(target);
  // A target equal to the present rate counts as rising, so a settled rate shows the upward arrow
  // and red.
  view.rising = target >= own.inflation;
  view.targetColor = view.rising ? Kit::red : Kit::green;
  view.note = QStringLiteral(
      "التضخم يقترب كل شهر في اللعبة من الرقم الذي تحدده أسبابه أدناه. التضخم فوق 3% يبطئ نمو الاقتصاد ويرفع "
      "فوائد "
      "الديون.");
  // The sentence is added only for a positive resistance; 0.2 is written as 20 after rounding to a
  // whole percent.
  if (const double r = inflation.resistance(player); r > 0)
    view.note += QStringLiteral(" مقاومة التضخم لدينا ") + QString::number(std::llround(r * 100)) +
                 QStringLiteral("% تخفض أثر كل الأسباب.");
  for (const InflationCause& cause : inflation.causes(player))
    view.causes.push_back(inflationCauseView(cause));

  // One flag drives both fields: while controls run, the box gains a status line and its button is
  // off; otherwise the status is nullopt and measureBox leaves that line out.
  const bool controls = inflation.controlsOn(player);
  view.freeze = {.title = QStringLiteral("تثبيت الأسعار"),
                 .description = QStringLiteral(
                     "يخفض التضخم 3 نقاط لمدة 24 ساعة، والنمو أبطأ 1% خلالها. مرة في اليوم الحقيقي."),
                 .status = controls ? std::optional<QString>(QStringLiteral("سارٍ الآن")) : std::nullopt,
                 .label = QStringLiteral("ثبّت الأسعار"),
                 .enabled = !controls};
  // With 2 uses today the button still works and the status reads 2 of 3; the third use turns it
  // off. It is also off when inflation is zero or below, as there is nothing to lower. The limit
  // of 3 appears in the description, the status and the test, so the three must change together.
  const int used = inflation.absorbedToday(player);
  view.absorb = {
      .title = QStringLiteral("امتصاص السيولة"),
      .description =
          QStringLiteral("تدفع ") + Fmt::money(inflation.absorbPrice(player)) +
          QStringLiteral(" (1% من الناتج) فينخفض التضخم نقطة كاملة فوراً. حتى 3 مرات في اليوم الحقيقي."),
      .status = QStringLiteral("استخدمته اليوم ") + QString::number(used) + QStringLiteral(" من 3"),
      .label = QStringLiteral("امتص السيولة"),
      .enabled = used < 3 && own.inflation > 0};
  // This entry sends no command, so it has no status and stays enabled; rebuild_ gives it a
  // navigation handler instead.
  view.laws = {.title = QStringLiteral("السياسة النقدية"),
               .description = QStringLiteral(
                   "«تشديد نقدي» في القوانين يرفع مقاومة التضخم 20% ويخفض فوائد الديون، مقابل نمو "
                   "أبطأ قليلاً. وتجنّب «فائدة منخفضة» التي ترفع التضخم."),
               .label = QStringLiteral("افتح القوانين"),
               .enabled = true};
  return view;
}

// ---- The panel --------------------------------------------------------------------------------------

InflationSheet::InflationSheet(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("inflation"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  page_ = new LivePage(this);
  page_->setObjectName(QStringLiteral("inflation-scroll"));
  frame->addWidget(page_);
  // Passing this as the receiver lets Qt drop the connection when the sheet is destroyed.
  connect(&controller, &GameController::changed, this, &InflationSheet::rebuild_);
  // The first page is built directly, without waiting for a signal. It has to come after page_ is
  // created, because rebuild_ uses page_ at once.
  rebuild_();
}

// Static because it needs nothing from a sheet: the click handler comes in ready-made. All object
// names derive from `name`, with the bare name kept for the button itself, so names must differ
// between boxes on one page.
QWidget* InflationSheet::measureBox(const InflationActionView& view, std::function<void()> action,
                                    const QString& name, QWidget* parent) {
  auto* box = new EraCard(parent);
  box->setObjectName(name + QStringLiteral("-box"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(6);
  column->addWidget(wrappedLabel(view.title, 14, 800, 0xFFFFFFFF, name + QStringLiteral("-title"), box));
  column->addWidget(
      wrappedLabel(view.description, 12, 500, Kit::grey, name + QStringLiteral("-description"), box));
  if (view.status)
    column->addWidget(wrappedLabel(*view.status, 12, 700, Kit::amber, name + QStringLiteral("-status"), box));
  auto* button = new PrimaryButton({.label = view.label, .action = std::move(action), .compact = true}, box);
  button->setObjectName(name);
  // The button's state follows view.enabled alone; the action is not looked at here, so a caller
  // must pass a real one whenever the view is enabled.
  button->setEnabled(static_cast<bool>(view.enabled));
  column->addWidget(button, 0, Qt::AlignTrailing);
  return box;
}

// `context` becomes the row's parent, while the tap handler goes through this sheet.
QWidget* InflationSheet::causeRow(QWidget* context, const InflationCauseView& cause) {
  const QString name = QStringLiteral("inflation-cause-") + cause.key;
  std::function<void()> onTap;
  if (cause.opens != CauseOpens::nothing) {
    const QPointer<InflationSheet> self(this);
    // Copied out because `cause` refers to an element of the view local to rebuild_, which is gone
    // by the time of a tap.
    const CauseOpens opens = cause.opens;
    onTap = [self, opens] {
      if (!self || !self->controller_) return;
      GameController* c = self->controller_.data();
      switch (opens) {
        case CauseOpens::politics:
          navigate(self, c, ShowPoliticsSheet{});
          break;
        case CauseOpens::food:
          navigate(self, c, ShowGoodSheet{.good = Good::food});
          break;
        case CauseOpens::fuel:
          navigate(self, c, ShowGoodSheet{.good = Good::fuel});
          break;
        case CauseOpens::power:
          navigate(self, c, ShowPowerSheet{});
          break;
        // Not reached, since no handler is made for this value; it keeps the switch complete over
        // the enum.
        case CauseOpens::nothing:
          break;
      }
    };
  }
  return figureRow({.name = name,
                    .title = cause.title,
                    .sub = cause.remedy,
                    .figure = cause.share,
                    .figureName = name + QStringLiteral("-share"),
                    .color = argb(cause.color),
                    .figureSize = 15,
                    .figureWeight = 900,
                    .onTap = std::move(onTap)},
                   context);
}

// Builds a complete new page from a new view and hands it to page_ as the last step, so a
// half-filled page is never passed on. It returns early, leaving the present page alone, once the
// controller is destroyed or disposed.
void InflationSheet::rebuild_() {
  if (!controller_ || controller_->disposed()) return;
  const InflationSheetView view = inflationSheetView(*controller_);
  auto* page = new QWidget(page_->place());
  page->setObjectName(QStringLiteral("inflation-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 6, 14, 18);
  column->setSpacing(8);

  auto* stats = new QHBoxLayout;
  stats->setSpacing(8);
  auto* now = new StatTile({.label = QStringLiteral("التضخم الآن"),
                            .value = view.now,
                            .icon = iconNamed("trending_up"),
                            .color = argb(view.nowColor)},
                           page);
  now->setObjectName(QStringLiteral("inflation-now"));
  stats->addWidget(now, 1);
  auto* target = new StatTile({.label = QStringLiteral("يتجه نحو"),
                               .value = view.target,
                               .icon = iconNamed(view.rising ? "arrow_upward" : "arrow_downward"),
                               .color = argb(view.targetColor)},
                              page);
  target->setObjectName(QStringLiteral("inflation-target"));
  stats->addWidget(target, 1);
  column->addLayout(stats);
  column->addWidget(wrappedLabel(view.note, 12.5, 500, Kit::grey, QStringLiteral("inflation-note"), page));

  column->addWidget(
      new SectionTitle(QStringLiteral("أسباب التضخم"), iconNamed("search"), nullptr, argb(Kit::amber), page));
  for (const InflationCauseView& cause : view.causes) column->addWidget(causeRow(page, cause));

  column->addWidget(new SectionTitle(QStringLiteral("إجراءات مباشرة"), iconNamed("healing"), nullptr,
                                     argb(Kit::green), page));
  const QPointer<InflationSheet> self(this);
  // Two steps: calling send now, during the build, returns the function that runs on the click.
  // That inner function keeps its own copy of the command and checks the sheet and the controller
  // again, since either may have gone since the build.
  const auto send = [self](const GameCommand& command) {
    return [self, command] {
      if (self && self->controller_ && !self->controller_->disposed())
        runAct(self, *self->controller_, command);
    };
  };
  // A disabled measure gets an empty function, which keeps the action in step with the button
  // state measureBox sets.
  column->addWidget(measureBox(
      view.freeze, view.freeze.enabled ? send(GameCommand::priceControls) : std::function<void()>{},
      QStringLiteral("inflation-freeze"), page));
  column->addWidget(measureBox(view.absorb,
                               view.absorb.enabled ? send(GameCommand::absorbMoney) : std::function<void()>{},
                               QStringLiteral("inflation-absorb"), page));
  column->addWidget(measureBox(
      view.laws,
      [self] {
        if (self && self->controller_) navigate(self, self->controller_.data(), ShowPoliticsSheet{});
      },
      QStringLiteral("inflation-laws"), page));
  // Takes up spare height at the bottom so the boxes stay together at the top of a tall page.
  column->addStretch(1);
  page_->setPage(page);
}

// The builder lambda captures nothing and uses the controller it is handed, so it holds no
// reference to this call's arguments. The InflationSheet is created without a parent and passed on
// as the sheet's child.
void showInflationSheet(QWidget* context, GameController& controller, std::function<void()> done) {
  showPanelSheet(
      context, controller, 0.9,
      [](GameController& controller) -> QWidget* {
        return namedGameSheet(QStringLiteral("inflation-sheet"), {.title = QStringLiteral("التضخم"),
                                                                  .icon = iconNamed("trending_up"),
                                                                  .iconColor = argb(Kit::amber),
                                                                  .child = new InflationSheet(controller)});
      },
      std::move(done));
}

// Ties the ShowInflationSheet request type to the function above, so navigating with that type
// opens this sheet.
void registerInflationSheet(Navigator& navigator) {
  addGameEntry<ShowInflationSheet>(navigator, showInflationSheet);
}

}  // namespace dravik
