/*
 * Shows the great projects, each of which can have only one owner, and lets the player start or
 * stop building one. wonderCardView and wondersSheetView turn the game state into plain view data,
 * including the finished texts and the commands to send, and WonderCard and RaceRow lay that data
 * out. While visible, Wonders builds a whole new page on every change of the game, so a card is a
 * short-lived snapshot that does not update itself. For that reason a confirmation holds on to the
 * surrounding sheet and the controller, not to the card that asked.
 */
#include "features/economy/wonders_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/color_mix.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/chip_wrap.h"
#include "ui/dialog_service.h"
#include "ui/durations.h"
#include "ui/flags.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/live_page.h"
#include "ui/navigator_game_entry.h"
#include "ui/still_shown.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/wonder_catalogue.h"
#include "engine/economy/wonder_system.h"
#include "model/enum_table.h"
#include "model/game_state.h"
#include "rules/era.h"

namespace dravik {
namespace {

/// The picture of each wonder, in the order of `WonderType`.
constexpr std::array<const char*, 11> kWonderIcons = {
    "rocket_launch",            // space
    "location_city",            // smartCity
    "directions_boat",          // canal
    "bolt",                     // fusion
    "science",                  // researchHub
    "radar",                    // missileShield
    "agriculture",              // foodBelt
    "precision_manufacturing",  // arsenal
    "beach_access",             // tourismCapital
    "memory",                   // cyberCommand
    "landscape",                // deepMining
};
// This checks the number of pictures, not their order: two swapped entries still compile and give
// two wonders the wrong picture. When the enum grows, raise the array size and add the string
// together, as a missing one would be a null pointer.
static_assert(kWonderIcons.size() == enumCount<WonderType>, "one picture per wonder");

const WonderSystem& _wsRace(const GameController& controller) {
  return controller.sim().wonders();
}

// The checked at() throws for a country outside the atlas; a negative number becomes a huge index
// in the cast and throws as well.
QString _wsCountryId(const GameState& s, int country) {
  return qtext(s.atlasRef().countries.at(static_cast<std::size_t>(country)).id);
}

}  // namespace

// ---- The figures ----------------------------------------------------------------------------------

QString WonderCard::span(const GameController& controller, double days) {
  return durations::span(controller.state().settings, days);
}

// Gathers all that one card shows. Name, texts and commands are filled for every wonder; after
// that an owned wonder gets its owner and returns, while an open one gets its racers, its cost
// line and, if the player is not building it, the reason that blocks a start.
WonderCardView wonderCardView(const GameController& controller, WonderType wonder) {
  const GameState& s = controller.state();
  const WonderSystem& race = _wsRace(controller);
  const WonderDef& def = wonderDef(wonder);
  const int me = s.player;
  // Null when the player is building nothing, so it is tested before its wonder is compared below.
  const WonderProject* mine = race.projectOf(me);

  WonderCardView view;
  view.wonder = wonder;
  view.key = qtext(toName(wonder));
  view.name = qtext(def.name);
  view.description = qtext(def.description);
  for (const std::string& perk : def.perks) view.perks << qtext(perk);
  view.icon = iconNamed(kWonderIcons.at(enumIndex(wonder)));
  view.ours = mine && mine->w == wonder;
  // Both commands are prepared whatever the state; the card decides which of them gets a button.
  view.start = GameCommand::startWonder(wonder);
  view.cancel = GameCommand::wonderCancel;
  const QString cost = Fmt::money(def.cost);
  const QString refund = QString::number(kWonderRefundPercent);
  view.startTitle = QStringLiteral("بناء «") + view.name + QStringLiteral("»");
  view.startText = QStringLiteral("تُدفع التكلفة كاملة الآن: ") + cost +
                   QStringLiteral(". إن سبقتك دولة أخرى إلى إكماله توقف مشروعك واسترددت ") + refund +
                   QStringLiteral("% فقط. سيعلم العالم كله أنك دخلت السباق.");
  view.cancelTitle = QStringLiteral("إيقاف «") + view.name + QStringLiteral("»");
  view.cancelText =
      QStringLiteral("يضيع ما أنجزته من العمل، وتسترد ") + refund + QStringLiteral("% من التكلفة فقط.");

  // A finished wonder has no race left to show. `ours` means that the player is building it now,
  // so it is cleared even when the player is the owner, and the card then draws the owner line and
  // the owned border.
  if (const std::optional<int> owner = race.ownerOf(wonder)) {
    view.owned = true;
    view.ours = false;
    view.ownerId = _wsCountryId(s, *owner);
    view.ownerName = qtext(s.nameOf(*owner));
    // The completion day may be missing; the owner line then leaves the date out.
    if (const std::int64_t* day = s.wonders.completedOn.get(wonder))
      view.completed = QStringLiteral(" · اكتمل ") + Fmt::date(dateOfDay(s.era, *day));
    return view;
  }

  const std::vector<WonderProject> racers = race.racers(wonder);
  if (!racers.empty()) view.raceCount = QString::number(racers.size()) + QStringLiteral(" في السباق");
  for (const WonderProject& p : racers) {
    WonderRaceView row;
    row.country = p.c;
    row.id = _wsCountryId(s, p.c);
    row.ours = p.c == me;
    row.name = qtext(s.nameOf(p.c)) + (row.ours ? QStringLiteral(" (أنت)") : QString());
    // Sky marks the player's own country, violet another country that isPlayer accepts, and grey
    // the rest. The own country is tested first, so it does not fall under violet.
    row.color = argb(row.ours ? Kit::sky : s.isPlayer(p.c) ? Kit::violet : Kit::grey);
    row.fraction = p.fraction();
    // Rounded down so that an unfinished project does not read as complete: a fraction of 0.999
    // shows 99%, where rounding to nearest would show 100%.
    row.tail = QString::number(static_cast<int>(std::floor(row.fraction * 100))) + QStringLiteral("% · ") +
               WonderCard::span(controller, race.daysLeft(p));
    view.racers.push_back(std::move(row));
  }
  view.costLine = QStringLiteral("التكلفة ") + cost + QStringLiteral(" · المدة ") +
                  WonderCard::span(controller, race.daysFor(wonder));
  // blocker returns a reason or nothing, and nothing means that the player may start. It is not
  // asked for the project under way, because that card offers a stop button instead.
  if (!view.ours) {
    if (std::optional<std::string> why = race.blocker(me, wonder)) view.blocker = qtext(*why);
    view.canStart = !view.blocker;
  }
  return view;
}

// Builds the introduction, the chips about the player's own projects and the list of wonders. With
// no project under way and none owned, `chips` stays empty and the page leaves the row out.
WondersSheetView wondersSheetView(const GameController& controller) {
  const GameState& s = controller.state();
  const WonderSystem& race = _wsRace(controller);
  WondersSheetView view;
  view.intro =
      QStringLiteral(
          "مشاريع فريدة: لكل مشروع مالك واحد فقط في الجولة. يمكن لعدة دول بناء المشروع نفسه في وقت واحد، "
          "وأول من يُكمله يملكه ويحصل على مكافأته الدائمة، ويسترد الباقون ") +
      QString::number(kWonderRefundPercent) +
      QStringLiteral("% مما دفعوا. تبني دولتك مشروعاً عظيماً واحداً في كل مرة.");
  if (const WonderProject* mine = race.projectOf(s.player))
    view.chips.push_back({QStringLiteral("نبني الآن: ") + qtext(wonderDef(mine->w).name), false});
  const std::vector<WonderType> owned = race.ownedBy(s.player);
  for (WonderType wonder : owned)
    view.chips.push_back({QStringLiteral("نملك: ") + qtext(wonderDef(wonder).name), true});
  // Points matter only for the ranking of an online round, so this chip needs a session as well as
  // at least one owned wonder.
  if (controller.online().session() && !owned.empty())
    view.chips.push_back({QStringLiteral("+") + Fmt::points(race.wonderPoints(s.player)) +
                              QStringLiteral(" نقطة في ترتيب الجولة"),
                          true});
  // The cast relies on the values of WonderType running from 0 without gaps, as the picture table
  // above does too.
  for (std::size_t i = 0; i < enumCount<WonderType>; ++i) view.wonders.push_back(static_cast<WonderType>(i));
  return view;
}

// ---- One racer ------------------------------------------------------------------------------------

RaceRow::RaceRow(GameController&, const WonderRaceView& race, QWidget* parent) : QWidget(parent) {
  // The object name is built from the country's id, which tells the rows of one card apart. The
  // controller argument is not used.
  setObjectName(QStringLiteral("wonder-racer-") + race.id);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 2, 0, 2);
  column->setSpacing(4);
  auto* row = new QHBoxLayout;
  row->setSpacing(6);
  FlaggedText* name = flagged(race.id, race.name, 12, this);
  name->setObjectName(QStringLiteral("wonder-racer-name-") + race.id);
  // font() and palette() hand out values that cannot be changed in place, so each is copied,
  // altered and set back. WindowText is the palette role a QLabel draws its text with.
  QFont font = name->label()->font();
  font.setWeight(race.ours ? QFont::Bold : QFont::DemiBold);
  name->label()->setFont(font);
  QPalette tint = name->label()->palette();
  tint.setColor(QPalette::WindowText, race.color);
  name->label()->setPalette(tint);
  // The stretch gives the name all spare width, which pushes the percentage and the time left to
  // the far end.
  row->addWidget(name, 1);
  QLabel* tail = plainLabel(race.tail, 11, 600, argb(Kit::grey), this);
  tail->setObjectName(QStringLiteral("wonder-racer-tail-") + race.id);
  row->addWidget(tail, 0, Qt::AlignVCenter);
  column->addLayout(row);
  auto* bar = new MeterBar(race.fraction, race.color, 7, this);
  bar->setObjectName(QStringLiteral("wonder-racer-bar-") + race.id);
  column->addWidget(bar);
}

// ---- One wonder -----------------------------------------------------------------------------------

namespace {

/// A built wonder's owner: the flagged name, and when it was completed.
QWidget* _wsOwnerLine(const WonderCardView& view, QWidget* parent) {
  const QString& key = view.key;
  auto* owner = new QWidget(parent);
  owner->setObjectName(QStringLiteral("wonder-owner-") + key);
  auto* row = new QHBoxLayout(owner);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  row->addWidget(plainLabel(QStringLiteral("المالك: "), 13, 800, argb(Kit::amber), owner));
  FlaggedText* who = flagged(view.ownerId, view.ownerName, 13, owner);
  who->setObjectName(QStringLiteral("wonder-owner-name-") + key);
  row->addWidget(who);
  if (view.completed) {
    QLabel* when = plainLabel(*view.completed, 13, 800, argb(Kit::amber), owner);
    when->setObjectName(QStringLiteral("wonder-completed-") + key);
    row->addWidget(when);
  }
  // Takes up the spare width, so label, flag and date stay together at the start of the line.
  row->addStretch(1);
  return owner;
}

}  // namespace

// The view is computed once, before the body runs, and the layout follows from it: heading,
// description and perks for each wonder, then either the owner line or the race with its cost and
// button.
WonderCard::WonderCard(GameController& controller, WonderType wonder, QWidget* parent)
    : QWidget(parent), controller_(&controller), view_(wonderCardView(controller, wonder)) {
  const QString& key = view_.key;
  setObjectName(QStringLiteral("wonder-") + key);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(8);

  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(new IconView(view_.icon, 22, argb(view_.owned ? Kit::amber : Kit::sky), this));
  QLabel* name = plainLabel(view_.name, 15, 800, Qt::white, this);
  name->setObjectName(QStringLiteral("wonder-name-") + key);
  name->setWordWrap(true);
  head->addWidget(name, 1);
  if (view_.raceCount) {
    QLabel* count = plainLabel(*view_.raceCount, 11, 700, argb(Kit::amber), this);
    count->setObjectName(QStringLiteral("wonder-race-") + key);
    head->addWidget(count, 0, Qt::AlignVCenter);
  }
  column->addLayout(head);
  column->addWidget(
      wrappedLabel(view_.description, 12, 500, 0xFFE2E8F0, QStringLiteral("wonder-about-") + key, this));
  if (!view_.perks.isEmpty()) {
    auto* perks = new ChipWrap(6, this);
    perks->setObjectName(QStringLiteral("wonder-perks-") + key);
    // The chip is handed to the ChipWrap as its parent only; there is no separate call to add it.
    for (const QString& perk : view_.perks) new EffectChip(perk, true, false, perks);
    column->addWidget(perks);
  }

  // An owned wonder can be neither started nor stopped, so the card ends here without racers, cost
  // or buttons.
  if (view_.owned) {
    column->addWidget(_wsOwnerLine(view_, this));
    return;
  }

  for (const WonderRaceView& race : view_.racers) column->addWidget(new RaceRow(controller, race, this));
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  QLabel* cost = plainLabel(view_.costLine, 11, 600, argb(Kit::grey), this);
  cost->setObjectName(QStringLiteral("wonder-cost-") + key);
  cost->setWordWrap(true);
  row->addWidget(cost, 1);
  // The button actions hold a guarded pointer, so a press that arrives after the card has been
  // replaced does nothing.
  const QPointer<WonderCard> self(this);
  if (view_.ours) {
    auto* stop = new StopTextButton({.label = QStringLiteral("إيقاف"),
                                     .action =
                                         [self] {
                                           if (self) self->_cancel();
                                         }},
                                    this);
    stop->setObjectName(QStringLiteral("wonder-stop-") + key);
    row->addWidget(stop, 0, Qt::AlignVCenter);
  } else {
    // Stays empty when a start is blocked: the button is still shown but has nothing to run, and
    // the reason appears under the row.
    std::function<void()> start;
    if (view_.canStart)
      start = [self] {
        if (self) self->_start();
      };
    auto* button = new PrimaryButton({.label = QStringLiteral("ابدأ"),
                                      .action = std::move(start),
                                      .icon = iconNamed("play_arrow"),
                                      .color = argb(Kit::amber),
                                      .compact = true},
                                     this);
    button->setObjectName(QStringLiteral("wonder-start-") + key);
    row->addWidget(button, 0, Qt::AlignVCenter);
  }
  column->addLayout(row);
  if (!view_.ours && view_.blocker) {
    QLabel* blocker = plainLabel(*view_.blocker, 11, 600, argb(Kit::grey), this);
    blocker->setObjectName(QStringLiteral("wonder-blocker-") + key);
    blocker->setWordWrap(true);
    column->addWidget(blocker);
  }
}

void WonderCard::_start() {
  confirmThenSend_(view_.startTitle, view_.startText, view_.start);
}

void WonderCard::_cancel() {
  confirmThenSend_(view_.cancelTitle, view_.cancelText, view_.cancel);
}

// Shared by start and stop: asks the question and sends the command only after a yes. The command
// is copied into the answer's lambda, because the reference points into view_, which goes with the
// card.
void WonderCard::confirmThenSend_(const QString& title, const QString& text, const GameCommand& command) {
  if (!controller_ || controller_->disposed()) return;
  // The sheet rebuilds its cards on every game day, so the question guards the sheet the card stands in:
  // an answer after the sheet has closed sends nothing.
  QWidget* holder = SheetRoute::of(this);
  // Guarding the card itself would lose the answer whenever a new day replaced the cards while the
  // question was open. The card serves as the guard only when it stands in no sheet.
  const QPointer<QWidget> guard(holder ? holder : static_cast<QWidget*>(this));
  const QPointer<GameController> target(controller_);
  DialogService::current().confirm(
      this,
      ConfirmAsk{
          .title = title, .text = text, .accept = QStringLiteral("نعم"), .cancel = QStringLiteral("تراجع")},
      [guard, target, command, holder](bool yes) {
        // Between question and answer the sheet can close and the game can end, so both are tested
        // again before anything is sent.
        if (!yes || !stillShown(guard) || !target || target->disposed()) return;
        // `holder` is only tested for null here and not dereferenced, since the raw pointer could
        // be stale; the widget itself is reached through the guard. Without a sheet, the card's
        // window takes its place.
        runAct(holder ? guard.data() : guard->window(), *target, command);
      });
}

void WonderCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Owned comes before ours, and both get a thicker line than the theme's normal card border.
  const QColor border = view_.owned  ? argb(Kit::amber)
                        : view_.ours ? argb(Kit::sky)
                                     : appliedTheme().cardBorder;
  painter.setPen(QPen(border, view_.owned || view_.ours ? 1.5 : 1));
  painter.setBrush(eraCardColor());
  // A pen is centred on its path, so half its width falls outside. The inset of 0.75 is half of
  // the widest pen, 1.5, which keeps the border within the widget instead of being cut off at its
  // edge.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
}

// ---- The sheet ------------------------------------------------------------------------------------

Wonders::Wonders(GameController& controller, QWidget* parent) : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("wonders-body"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  // Has to exist before build_ runs, because the page is created inside it.
  live_ = new LivePage(this);
  live_->setObjectName(QStringLiteral("wonders-scroll"));
  frame->addWidget(live_);
  state_.listener = connect(&controller, &GameController::changed, this, [this] { u(); });
  // Calls build_ directly because u() skips a widget that is not visible, and this one has not
  // been shown yet while it is being constructed.
  build_();
}

Wonders::~Wonders() {
  disconnect(state_.listener);
}

// Changes that arrive while the sheet is hidden build nothing, which saves making a full set of
// cards that nobody sees.
void Wonders::u() {
  if (isVisible()) build_();
}

// Makes the whole page from scratch and hands it to the LivePage, so no card has to be updated in
// place. A missing or disposed controller leaves the present page as it is.
void Wonders::build_() {
  if (!controller_ || controller_->disposed()) return;
  ++builds_;
  const WondersSheetView view = wondersSheetView(*controller_);
  auto* page = new QWidget(live_->place());
  page->setObjectName(QStringLiteral("wonders-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 8, 14, 18);
  column->setSpacing(10);
  column->addWidget(wrappedLabel(view.intro, 12.5, 500, Kit::grey, QStringLiteral("wonders-intro"), page));
  if (!view.chips.empty()) {
    auto* chips = new ChipWrap(6, page);
    chips->setObjectName(QStringLiteral("wonders-chips"));
    for (const WonderChipView& chip : view.chips) new EffectChip(chip.text, chip.good, !chip.good, chips);
    column->addWidget(chips);
  }
  // Only the first cards are made at once and the rest are left to the callback below. If
  // kWonderCardsFirst were 4, the 11 wonders would split into 4 now and 7 later; min keeps the
  // split within the list if it is shorter than that.
  const std::size_t first = std::min(view.wonders.size(), kWonderCardsFirst);
  for (std::size_t i = 0; i < first; ++i)
    column->addWidget(new WonderCard(*controller_, view.wonders[i], page));
  // Added after the first cards so that they pack at the top of the page rather than spreading
  // over its height.
  column->addStretch(1);
  // The remaining wonders are copied into the callback because `view` ends with this function. The
  // controller is tested again inside, as it may have been disposed by the time the callback runs.
  live_->setPage(
      page, [this, page, rest = std::vector<WonderType>(view.wonders.begin() + first, view.wonders.end())] {
        if (!controller_ || controller_->disposed()) return;
        AboveStretch below(page);
        for (WonderType wonder : rest) below.add(new WonderCard(*controller_, wonder, page));
      });
}

void showWondersSheet(QWidget* context, GameController& controller, std::function<void()> done) {
  // The visit is reported to the guide before the panel is opened, whatever the player then does
  // in the sheet.
  controller.guide().visit(QStringLiteral("wonders"));
  showPanelSheet(
      context, controller, 0.92,
      [](GameController& controller) -> QWidget* {
        return namedGameSheet(QStringLiteral("wonders-sheet"), {.title = QStringLiteral("المشاريع العظمى"),
                                                                .icon = iconNamed("castle"),
                                                                .iconColor = argb(Kit::amber),
                                                                .child = new Wonders(controller)});
      },
      std::move(done));
}

// Ties the ShowWondersSheet entry to the function above, so the sheet can be opened through the
// navigator without calling this code directly.
void registerWondersSheet(Navigator& navigator) {
  addGameEntry<ShowWondersSheet>(navigator, showWondersSheet);
}

}  // namespace dravik
