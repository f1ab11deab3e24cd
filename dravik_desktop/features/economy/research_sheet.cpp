/*
 * Reads the player's research into plain views, then draws them as cards whose buttons send the
 * commands the views already carry. A card does not change its own widgets: a command alters the
 * game, the controller's signal reaches the sheet, and the sheet replaces its whole page with
 * cards made from new views. Each page is built in two steps, the first cards at once and the
 * remainder with the capacity panel later, so the controller is checked again before the second
 * step.
 */
#include "features/economy/research_sheet.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/color_mix.h"
#include "features/economy/capacity_panel.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "game/rush.h"
#include "ui/durations.h"
#include "ui/game_sheet.h"
#include "ui/help_button.h"
#include "ui/live_page.h"
#include "ui/navigator_game_entry.h"
#include "ui/widgets.h"

#include "engine/core/sim.h"
#include "engine/economy/research_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/game_state.h"
#include "rules/era.h"
#include "rules/research.h"

namespace dravik {
namespace {

// The result is a reference into the live game state, to be read at once and not kept across a
// command.
const CountryState& _rsOwn(const GameController& controller) {
  const GameState& s = controller.state();
  return s.countries.at(static_cast<std::size_t>(s.player));
}

// This text is the suffix of the card's object names and of the rush key, so changing it changes
// both.
QString _rsKey(TechBranch branch) {
  return qtext(toName(branch));
}

QString _rsTime(const GameController& controller, double days) {
  return durations::playTime(controller.state().settings, days);
}

/// Where a card's answer is shown: the sheet around it, else its window; the card itself is rebuilt
/// away as soon as the command changes the world.
QWidget* _rsAnswerPlace(QWidget* card) {
  // The nearest enclosing sheet is preferred, because it stays when the page with the card is
  // replaced.
  if (SheetRoute* sheet = SheetRoute::of(card)) return sheet;
  return card->window();
}

/// A text-only button in its colour.
class RsTextButton : public TapButton {
 public:
  RsTextButton(const ButtonOptions& options, QWidget* parent) : TapButton(options, argb(Kit::grey), parent) {}

 protected:
  Look look() const override {
    Look l;
    // A disabled button keeps its colour at half opacity.
    l.content = isEnabled() ? color_ : withOpacity(color_, 0.5);
    l.weight = 800;
    l.labelSize = 13, l.padX = 8, l.padY = 4;
    return l;
  }
};

/// Five small pips, the first `level` lit.
class RsPips : public QWidget {
 public:
  // Five slots of 10 px make the width of 50; the width is written as a number here while the
  // painting loops to the top level, so the two must change together.
  RsPips(int level, QWidget* parent) : QWidget(parent), level_(level) { setFixedSize(5 * 10, 8); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int k = 1; k <= kResearchTopLevel; ++k) {
      // Pips fill from the reading side. The first pip takes slot 0 at x = 1 from left to right,
      // and slot 4 at x = 41 from right to left.
      const int slot = rtl ? kResearchTopLevel - k : k - 1;
      painter.setBrush(k <= level_ ? argb(Kit::sky) : QColor(0xFF334155));
      painter.drawRoundedRect(QRectF(slot * 10 + 1, 1, 8, 6), 3, 3);
    }
  }

 private:
  int level_;
};

}  // namespace

// ---- The figures ----------------------------------------------------------------------------------

ResearchBranchView researchBranchView(const GameController& controller, TechBranch branch) {
  const CountryState& c = _rsOwn(controller);
  ResearchBranchView view;
  view.branch = branch;
  view.key = _rsKey(branch);
  const std::size_t index = enumIndex(branch);
  view.name = qtext(techBranchNames().at(index));
  view.icon = iconFor(techBranchIcons().at(index));
  // The clamp works on the 64-bit value before it is narrowed, so a stored level of 7 shows as 5
  // and a negative one as 0.
  view.level = static_cast<int>(std::clamp<std::int64_t>(c.techLevel(branch), 0, kResearchTopLevel));
  view.complete = view.level >= kResearchTopLevel;
  view.start = GameCommand::research(branch);
  view.stop = GameCommand::cancelResearch(branch);
  view.startedText = QStringLiteral("بدأ البحث في ") + view.name;
  // A finished branch leaves here, before a sixth level would be looked up. Its texts for the next
  // level stay empty and both button flags stay false.
  if (view.complete) return view;

  const TechDef& next = techDef(branch, view.level + 1);
  view.next = QStringLiteral("التالي: ") + qtext(next.name) + QStringLiteral(" — ") + qtext(next.effect);
  view.cost = techLevelCost(view.level + 1);
  // A branch is running exactly when the country's research list has a slot for it; there is no
  // separate flag.
  const auto slot = std::find_if(c.research.begin(), c.research.end(),
                                 [branch](const ResearchSlot& s) { return s.branch == branch; });
  view.running = slot != c.research.end();
  view.canStart = !view.running;
  view.canStop = view.running;
  const QString time = _rsTime(controller, controller.sim().research().etaDays(c, branch));
  const QString cost = QString::number(std::llround(view.cost));
  // An idle branch must return here, since the code below reads the slot that the search did not
  // find.
  if (!view.running) {
    view.line = QStringLiteral("التكلفة ") + cost + QStringLiteral(" نقطة · ~") + time;
    return view;
  }
  view.progress = slot->points;
  // With 120 points gathered of 400 the line begins "120 / 400"; both numbers are rounded for
  // display only, and the meter uses the unrounded ones.
  view.line = QString::number(std::llround(view.progress)) + QStringLiteral(" / ") + cost +
              QStringLiteral(" · يكتمل خلال ") + time;
  // Only a running branch in an online session gets this far with a key, for example
  // "rush:research:economy" for the economy branch.
  if (controller.online().session()) view.rushKey = QStringLiteral("rush:research:") + view.key;
  return view;
}

ResearchSheetView researchSheetView(const GameController& controller) {
  const CountryState& c = _rsOwn(controller);
  ResearchSheetView view;
  // Capacity expansions count beside research: two running branches and one expansion give 3 used.
  view.used = static_cast<int>(c.research.size() + c.capWorks().size());
  view.slotCount = researchSlotCount(c);
  // Before the world's first day no day has counted its points: the line read 0.0 beside a card's "~8 أشهر",
  // which counts at today's rate, so it gives that rate until the first day has passed.
  const double points = controller.state().day == 0 && c.researchPerDay == 0
                            ? controller.sim().research().pointsPerDay(c)
                            : c.researchPerDay;
  // One decimal is kept, so a rate of 12.34 reads 12.3.
  view.points = QString::number(points, 'f', 1) + QStringLiteral(" نقطة بحث يومياً · خانات البحث ") +
                QString::number(view.used) + u'/' + QString::number(view.slotCount) +
                QStringLiteral(". ارفع ميزانية البحث والتعليم وابنِ الجامعات ومراكز الأبحاث لتسريع التقدم.");
  view.branches = eraTechBranches();
  return view;
}

// ---- One branch -----------------------------------------------------------------------------------

ResearchBranchCard::ResearchBranchCard(GameController& controller, TechBranch branch, QWidget* parent)
    : ResearchBranchCard(controller, researchBranchView(controller, branch), parent) {}

ResearchBranchCard::ResearchBranchCard(GameController& controller, ResearchBranchView view, QWidget* parent)
    : QWidget(parent), controller_(&controller), view_(std::move(view)) {
  // The view parameter has been moved from by now, so the body reads the member, and this
  // reference stays valid as long as the card.
  const QString& key = view_.key;
  setObjectName(QStringLiteral("research-") + key);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(7);

  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(new IconView(view_.icon, 20, argb(Kit::sky), this));
  auto* name = new LineText(view_.name, 14, 800, Qt::white, this);
  name->setObjectName(QStringLiteral("research-name-") + key);
  head->addWidget(name, 1);
  auto* pips = new RsPips(view_.level, this);
  pips->setObjectName(QStringLiteral("research-pips-") + key);
  head->addWidget(pips, 0, Qt::AlignVCenter);
  column->addLayout(head);

  // A complete card ends here with its closing line and has no meter, buttons or rush.
  if (view_.complete) {
    column->addWidget(wrappedLabel(QStringLiteral("اكتمل هذا الفرع"), 12.5, 700, Kit::green,
                                   QStringLiteral("research-done-") + key, this));
    return;
  }
  column->addWidget(
      wrappedLabel(view_.next, 12, 500, 0xFFE2E8F0, QStringLiteral("research-next-") + key, this));
  // The button actions reach the card through this guarded pointer and do nothing once the card is
  // gone.
  const QPointer<ResearchBranchCard> self(this);
  // An idle branch keeps the meter's room, and its start stands where the stop will: a start grew the
  // card by the meter and moved the button away from the pointer that pressed it.
  auto* meter = new MeterBar(view_.running && view_.cost > 0 ? view_.progress / view_.cost : 0,
                             argb(Kit::sky), 7, this);
  // A hidden meter gets no name, so a lookup by name finds one only on a running branch.
  meter->setObjectName(view_.running ? QStringLiteral("research-meter-") + key : QString());
  QSizePolicy kept = meter->sizePolicy();
  // Qt drops hidden widgets from a layout unless their policy retains the size, which is what
  // holds the empty room on an idle card.
  kept.setRetainSizeWhenHidden(true);
  meter->setSizePolicy(kept);
  meter->setVisible(view_.running);
  column->addWidget(meter);
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addWidget(wrappedLabel(view_.line, 11.5, 600, Kit::grey, QStringLiteral("research-line-") + key, this),
                 1);
  auto* stop = new RsTextButton({.label = QStringLiteral("إيقاف"),
                                 .action =
                                     [self] {
                                       if (self) self->stop_();
                                     }},
                                this);
  auto* start = new PrimaryButton({.label = QStringLiteral("ابدأ"),
                                   .action =
                                       [self] {
                                         if (self) self->start_();
                                       },
                                   .icon = iconNamed("play_arrow"),
                                   .color = argb(Kit::sky),
                                   .compact = true},
                                  this);
  // Both buttons are created even though one is discarded below, because the taller of the two
  // hints sets the height of the one that stays. The row therefore keeps its height when start and
  // stop change places.
  const int buttonHeight = std::max(stop->sizeHint().height(), start->sizeHint().height());
  for (QWidget* button : {static_cast<QWidget*>(stop), static_cast<QWidget*>(start)})
    button->setMinimumHeight(buttonHeight);
  if (view_.canStop) {
    stop->setObjectName(QStringLiteral("research-stop-") + key);
    row->addWidget(stop, 0, Qt::AlignVCenter);
  } else {
    // The unused button never entered the row, but it is already a child of the card, so it is
    // deleted here and not left lying over the other widgets.
    delete stop;
  }
  if (view_.canStart) {
    start->setObjectName(QStringLiteral("research-start-") + key);
    row->addWidget(start, 0, Qt::AlignVCenter);
  } else {
    delete start;
  }
  column->addLayout(row);
  if (view_.rushKey) column->addWidget(new RushButton(controller, *view_.rushKey, this), 0, Qt::AlignLeading);
}

void ResearchBranchCard::start_() {
  // A click after the game has been closed is ignored.
  if (!controller_ || controller_->disposed()) return;
  runAct(_rsAnswerPlace(this), *controller_, view_.start, {.success = view_.startedText});
}

void ResearchBranchCard::stop_() {
  // The engine never refuses a running branch's stop: it goes without a warning or a toast.
  if (controller_ && !controller_->disposed()) controller_->act(view_.stop);
}

void ResearchBranchCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ThemeData& theme = appliedTheme();
  // A running branch gets a wider border in the accent colour. The inset below is half of that 1.5
  // pen, so the stroke is not cut off at the edges.
  painter.setPen(QPen(view_.running ? argb(Kit::sky) : theme.cardBorder, view_.running ? 1.5 : 1));
  painter.setBrush(eraCardColor());
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
}

// ---- The sheet ------------------------------------------------------------------------------------

ResearchSheet::ResearchSheet(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("research-body"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  live_ = new LivePage(this);
  live_->setObjectName(QStringLiteral("research-scroll"));
  frame->addWidget(live_);
  // Connected only after the live page exists, since a change leads straight to a build that uses
  // it.
  state_.listener = connect(&controller, &GameController::changed, this, [this] { u(); });
  // The first build is called directly, because the handler for changes skips a sheet that is not
  // yet visible.
  build_();
}

ResearchSheet::~ResearchSheet() {
  // Qt would cut this connection by itself only in the base destructor, when the members the
  // handler uses are already destroyed.
  disconnect(state_.listener);
}

void ResearchSheet::u() {
  // A change that arrives while the sheet is hidden builds nothing.
  if (isVisible()) build_();
}

void ResearchSheet::build_() {
  if (!controller_ || controller_->disposed()) return;
  // Counted after the check above, so a call without a usable controller does not raise the
  // number.
  ++builds_;
  const ResearchSheetView view = researchSheetView(*controller_);
  auto* page = new QWidget(live_->place());
  page->setObjectName(QStringLiteral("research-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 8, 14, 18);
  column->setSpacing(10);
  column->addWidget(wrappedLabel(view.points, 12.5, 500, Kit::grey, QStringLiteral("research-points"), page));
  // With 11 branches 8 cards are made now and 3 later; with 8 or fewer the later step adds only
  // the capacity panel.
  const std::size_t first = std::min(view.branches.size(), kResearchCardsFirst);
  for (std::size_t i = 0; i < first; ++i)
    column->addWidget(new ResearchBranchCard(*controller_, view.branches[i], page));
  // This stretch must be in place before the page is handed over, because the later cards are
  // inserted above it.
  column->addStretch(1);
  // The remaining branches are copied into the callback, since the view they come from ends with
  // this function.
  live_->setPage(
      page, [this, page, rest = std::vector<TechBranch>(view.branches.begin() + first, view.branches.end())] {
        if (!controller_ || controller_->disposed()) return;
        AboveStretch below(page);
        for (TechBranch branch : rest) below.add(new ResearchBranchCard(*controller_, branch, page));
        // Added after the last card, which keeps the expansions at the bottom of the list.
        below.add(new CapacityResearch(*controller_, page));
      });
}

void showResearchSheet(QWidget* context, GameController& controller, std::function<void()> done) {
  // The visit is recorded before the panel is asked for, whether or not the sheet was opened
  // earlier.
  controller.guide().visit(QStringLiteral("research"));
  showPanelSheet(
      context, controller, 0.92,
      [](GameController& controller) -> QWidget* {
        auto* help = new HelpButton(QStringLiteral("research"));
        help->setObjectName(QStringLiteral("research-help"));
        // The title is chosen by era when the sheet is opened; the later rebuilds replace only the
        // page inside.
        return namedGameSheet(
            QStringLiteral("research-sheet"),
            {.title = isMedieval() ? QStringLiteral("العلوم والصنائع") : QStringLiteral("البحث والتطوير"),
             .icon = iconNamed("science"),
             .iconColor = argb(Kit::sky),
             .child = new ResearchSheet(controller),
             .actions = {help}});
      },
      std::move(done));
}

void registerResearchSheet(Navigator& navigator) {
  addGameEntry<ShowResearchSheet>(navigator, showResearchSheet);
}

}  // namespace dravik
