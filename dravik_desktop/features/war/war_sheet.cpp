/*
 * Puts the war room together: a tab bar over a stack of eight page slots that are filled lazily.
 * showWarRoom chooses the first tab and opens the sheet, and the WarRoom inside it counts running
 * operations and wars for the bar's labels. A game change enters through onChange_, which
 * refreshes the labels and then notifies the lazy tabs; these call build_, which either refreshes
 * the page already in the slot or has make_ create one. The bar, the buttons, the page array, the
 * era check and make_ share one index order, so a tab that moves must move in all of them.
 */
#include "features/war/war_sheet.h"

#include <QBoxLayout>
#include <QScrollArea>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/navy_air/air_command.h"
#include "features/navy_air/navy_panel.h"
#include "features/navy_air/strikes_panel.h"
#include "features/war/war_air_defense_tab.h"
#include "features/war/war_land_tab.h"
#include "features/war/war_live_tab.h"
#include "features/war/war_wars_tab.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "game/services/audio_service.h"
#include "ui/game_sheet.h"
#include "ui/help_button.h"
#include "ui/icons.h"
#include "ui/navigator_game_entry.h"
#include "ui/sheet_body.h"
#include "ui/tab_frame.h"
#include "ui/underlined_tab.h"
#include "ui/widgets.h"

#include "model/game_state.h"
#include "model/operations.h"
#include "rules/era.h"

namespace dravik {
namespace {

// The count is appended only when it is positive: 3 turns the label into "label (3)", while 0
// leaves the bare label.
QString _counted(const char* label, int count) {
  QString text = QString::fromUtf8(label);
  if (count > 0) text += QStringLiteral(" (") + QString::number(count) + QStringLiteral(")");
  return text;
}

/// The tab content fills the sheet up to its cap whatever the tab holds.
/// One ready operation: icon, bold title, small subtitle and a chevron.
class ReadyOpRow : public EraCardButton {
 public:
  ReadyOpRow(const ReadyOpCard& card, std::function<void()> tap, QWidget* parent)
      : EraCardButton(std::move(tap), parent) {
    setText(card.title);
    setCursor(Qt::PointingHandCursor);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(14, 12, 14, 12);
    line->setSpacing(12);
    line->addWidget(new IconView(iconNamed(card.icon), 26, argb(Kit::red), this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new LineText(card.title, kitFont(15, 800), Qt::white, this));
    texts->addWidget(new LineText(card.subtitle, kitFont(12, 500), argb(Kit::grey), this));
    line->addLayout(texts, 1);
    line->addWidget(new IconView(iconNamed("chevron_left"), 22, argb(Kit::grey), this));
  }
};

}  // namespace

// ---- Choices and counters -----------------------------------------------------------------------

bool warTabShown(int tab) {
  // Outside the medieval era this accepts any number, even one beyond the bar, so callers check
  // the range themselves, as switchTo and the WarRoom constructor do.
  if (!isMedieval()) return true;
  return tab != static_cast<int>(WarTab::air) && tab != kWarTabAirDefense &&
         tab != static_cast<int>(WarTab::strikes);
}

// The first rule that applies wins, and the era is not looked at here: the WarRoom constructor
// replaces a hidden tab with the land tab.
int warRoomFirstTab(const GameState& state, std::optional<WarTab> section, std::optional<int> tab) {
  if (section) return static_cast<int>(*section);
  if (tab && *tab >= 0 && *tab <= 4) {
    // The caller's number is not a position in the bar but an index into this table: 1 gives the
    // live tab and 2 air defence. A number outside 0 … 4, such as 7, is ignored and the choice
    // falls through to the wars below.
    static constexpr WarTab kByNumber[] = {WarTab::land, WarTab::live, WarTab::airDefense, WarTab::wars,
                                           WarTab::strikes};
    return static_cast<int>(kByNumber[*tab]);
  }
  for (const War& war : state.wars)
    if (war.active && war.involves(state.player)) return static_cast<int>(WarTab::wars);
  return static_cast<int>(WarTab::land);
}

// The two loops over operations and armies add to the same counter independently: two active
// operations and one marching army make 3, and an army that marches counts whether or not an
// operation is also running. Within a loop nothing counts twice, since each condition is one "or":
// an army with both a path and a sea target adds 1.
WarRoomCounters warRoomCounters(const GameState& state) {
  WarRoomCounters counters;
  const int player = state.player;
  for (const MilitaryOperation& op : state.militaryOps)
    if (op.status == OpStatus::active && (op.owner == player || op.defender == player)) ++counters.live;
  for (const Army& army : state.armies)
    if (army.owner == player && (!army.path.empty() || army.seaTarget >= 0)) ++counters.live;
  for (const War& war : state.wars)
    if (war.active && war.involves(player)) ++counters.wars;
  return counters;
}

// The position in this array is the tab's index everywhere else in the war room, so the entries
// must keep the order of the kWarTab constants and of the cases in make_.
std::array<WarTabView, kWarTabCount> warTabs(const WarRoomCounters& counters) {
  return {{
      {QStringLiteral("القوات البرية"), QStringLiteral("war-tab-land"), "shield"},
      {QStringLiteral("القوات الجوية"), QStringLiteral("tab-air"), "flight"},
      {QStringLiteral("القوات البحرية"), QStringLiteral("tab-sea"), "sailing"},
      {_counted("الجارية", counters.live), QStringLiteral("tab-live"), "my_location"},
      {QStringLiteral("الدفاع الجوي"), QStringLiteral("war-tab-airdefense"), "radar"},
      {_counted("الحروب", counters.wars), QStringLiteral("war-tab-wars"), "local_fire_department"},
      {QStringLiteral("الضربات الصاروخية"), QStringLiteral("tab-strikes"), "rocket_launch"},
      {QStringLiteral("عمليات جاهزة"), QStringLiteral("tab-ops"), "flag"},
  }};
}

// The cards are matched by position with the taps in ReadyOps, so inserting or moving one here
// needs the same change there. The list is built on the first call and lives on, which keeps the
// returned reference valid.
const std::vector<ReadyOpCard>& readyOpCards() {
  static const std::vector<ReadyOpCard> cards = {
      {QStringLiteral("خطة هجوم جاهزة"),
       QStringLiteral("تمهيد ثم اجتياح أو حصار أو إنزال: تختار الهدف والقوات وتنفذ وحدها"), "military_tech"},
      {QStringLiteral("عملياتي"), QStringLiteral("العمليات الجارية والمنتهية وتقاريرها"), "list_alt"},
      {QStringLiteral("غارة قوات خاصة"), QStringLiteral("ضربة دقيقة خلف الخطوط على قاعدة أو دفاع أو قيادة"),
       "bolt"},
      {QStringLiteral("عملية مشتركة مع الحلفاء"),
       QStringLiteral("من تبويب «الحروب»: اختر الحرب ثم «عملية مشتركة»"), "groups"},
  };
  return cards;
}

// ---- Ready operations ---------------------------------------------------------------------------

ReadyOps::ReadyOps(GameController& controller, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("war-ready-ops"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  QVBoxLayout* column = nullptr;
  QScrollArea* scroll = scrollingColumn(column, 14, this);
  column->setSpacing(10);
  column->addWidget(wrappedLabel(
      isMedieval()
          ? QStringLiteral("خطط جاهزة لمن يريدها: تجمع الجيوش والأساطيل في عملية واحدة. ولمن "
                           "يريد أن يرسم استراتيجيته بنفسه: الجيوش والأساطيل كل منها في قسمه "
                           "بتحكم كامل.")
          : QStringLiteral(
                "خطط جاهزة لمن يريدها: تجمع الجيوش والطيران والأسطول في عملية واحدة. ولمن يريد أن "
                "يرسم استراتيجيته بنفسه: القوات البرية والجوية والبحرية كل منها في قسمه بتحكم كامل."),
      13, 500, Kit::grey, QStringLiteral("ready-ops-intro"), column->parentWidget()));
  // The taps run long after this constructor, so they hold guarded pointers that turn null when
  // the controller or this widget is destroyed.
  QPointer<GameController> target(&controller);
  QPointer<QWidget> self(this);
  // One tap for each entry of readyOpCards, in the same order; the loop below indexes this array
  // by card and needs both to have the same length. The first three open another screen, the last
  // only moves the surrounding war room to its wars tab.
  const std::function<void()> taps[] = {
      [self, target] { navigate(self, target.data(), ShowOperationPlanner{}); },
      [self, target] { navigate(self, target.data(), ShowOperations{}); },
      [self, target] { navigate(self, target.data(), ShowRaidSheet{}); },
      [self] {
        if (self) switchWarRoomTab(self, kWarTabWars);
      },
  };
  const std::vector<ReadyOpCard>& cards = readyOpCards();
  for (std::size_t i = 0; i < cards.size(); ++i) {
    auto* row = new ReadyOpRow(cards[i], taps[i], column->parentWidget());
    // Object names count from 1, so cards[0] becomes "ready-op-1".
    row->setObjectName(QStringLiteral("ready-op-") + QString::number(i + 1));
    column->addWidget(row);
  }
  column->addStretch(1);
  frame->addWidget(scroll);
}

// ---- The frame ----------------------------------------------------------------------------------

WarRoom::WarRoom(GameController& controller, int firstTab, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("war-room"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);

  const SidewaysTabBar tabBar = sidewaysTabBar(this, QStringLiteral("war-tabs"));
  QWidget* bar = tabBar.bar;
  QHBoxLayout* row = tabBar.row;
  // The counters are read before the tabs are made because the live and wars labels contain them.
  counters_ = warRoomCounters(controller.state());
  const auto tabs = warTabs(counters_);
  std::vector<TabSpec> specs;
  for (const WarTabView& tab : tabs) specs.push_back({tab.icon, tab.key, tab.label});
  const auto buttons = addUnderlinedTabs(bar, row, specs, Kit::red, [this](int i) { switchTo(i); });
  // The buttons are kept in bar order, since refreshBar_ and switchTo address them by tab index.
  std::copy(buttons.begin(), buttons.end(), buttons_.begin());
  // Tabs outside the era are hidden rather than left out, so the remaining ones keep their
  // indices.
  for (int i = 0; i < kWarTabCount; ++i) buttons_[static_cast<std::size_t>(i)]->setVisible(warTabShown(i));
  // An index outside the bar moves to the nearest end, so -1 becomes 0 and 12 becomes 7; only then
  // is the era checked, and a hidden tab gives way to land.
  int first = std::clamp(firstTab, 0, kWarTabCount - 1);
  if (!warTabShown(first)) first = kWarTabLand;
  addSidewaysTabBar(tabBar, column);

  stack_ = new TallPageStack(this);
  addEmptyPages(stack_, kWarTabCount);
  column->addWidget(stack_, 1);

  connect(&controller, &GameController::changed, this, &WarRoom::onChange_);
  // Comes last because it needs the buttons and the stack with its slots; it also gets the first
  // page built.
  switchTo(first);
}

bool WarRoom::stale(int index) const {
  return lazy_.stale(index);
}

// Takes clicks on the bar as well as calls from switchWarRoomTab. An index that is out of range or
// hidden in this era leaves the present tab as it is.
void WarRoom::switchTo(int index) {
  if (index < 0 || index >= kWarTabCount || !warTabShown(index)) return;
  // The lazy tabs go first, so a page that needs building is filled before the stack turns to it.
  lazy_.show(index);
  stack_->setCurrentIndex(index);
  // Every button is set, not just the new one, so exactly one stays checked even when the switch
  // did not come from a click.
  for (int i = 0; i < kWarTabCount; ++i) buttons_[static_cast<std::size_t>(i)]->setChecked(i == index);
}

void WarRoom::onChange_() {
  if (!controller_ || controller_->disposed()) return;
  refreshBar_();
  lazy_.changed();
}

// Only the label texts change; the buttons themselves and the checked state stay. The caller must
// have checked controller_.
void WarRoom::refreshBar_() {
  counters_ = warRoomCounters(controller_->state());
  const auto tabs = warTabs(counters_);
  for (int i = 0; i < kWarTabCount; ++i)
    buttons_[static_cast<std::size_t>(i)]->setLabel(tabs[static_cast<std::size_t>(i)].label);
}

void WarRoom::build_(int index) {
  if (!controller_) return;
  const auto at = static_cast<std::size_t>(index);
  // Recorded before the branches because each of them returns on its own.
  lazy_.drawn(index);
  // The land, live and air defence tabs stay the same widget, so a flow they started still finds them shown.
  if (auto* land = qobject_cast<WarLandTabCommand*>(pages_[at])) {
    land->rebuild();
    return;
  }
  if (auto* air = qobject_cast<AirCommand*>(pages_[at])) {
    air->rebuild();
    return;
  }
  if (auto* navy = qobject_cast<NavyCommand*>(pages_[at])) {
    navy->rebuild();
    return;
  }
  if (auto* live = qobject_cast<Live*>(pages_[at])) {
    live->rebuild();
    return;
  }
  if (auto* defense = qobject_cast<AirDefense*>(pages_[at])) {
    defense->rebuild();
    return;
  }
  // The strikes console keeps its place, kind and salvo across the game's days.
  if (auto* strikes = qobject_cast<StrikesPanel*>(pages_[at])) {
    strikes->rebuild();
    return;
  }
  // Reached on a tab's first build, when the slot's pointer is null and the casts above all fail,
  // and on each later build of the wars and ready operations tabs, which have no branch above and
  // are made anew.
  replacePage(stack_, index, pages_[at], [this, index](QWidget* slot) { return make_(index, slot); });
}

// Dereferences controller_ without a check, relying on build_ to have made it. Index 7 falls to
// the default case.
QWidget* WarRoom::make_(int index, QWidget* slot) {
  GameController& controller = *controller_;
  switch (index) {
    case 0:
      return new WarLandTabCommand(controller, slot);
    case 1:
      return new AirCommand(controller, slot);
    case 2:
      return new NavyCommand(controller, slot);
    case 3:
      return new Live(controller, slot);
    case 4:
      return new AirDefense(controller, slot);
    case 5:
      return new WarWarsTabWars(controller, slot);
    case 6: {
      auto* strikes = new StrikesPanel(controller, slot);
      strikes->setObjectName(QStringLiteral("war-strikes-later"));
      return strikes;
    }
    default:
      return new ReadyOps(controller, slot);
  }
}

// Climbs from the widget itself through its parents and stops at the first war room; a null widget
// ends the loop at once.
void switchWarRoomTab(QWidget* inside, int index) {
  for (QWidget* w = inside; w; w = w->parentWidget())
    if (auto* room = qobject_cast<WarRoom*>(w)) {
      room->switchTo(index);
      return;
    }
}

void showWarRoom(QWidget* context, GameController& controller, std::optional<WarTab> section,
                 std::optional<int> tab, std::function<void()> done) {
  controller.guide().visit(QStringLiteral("war"));
  // The tab is settled before the sheet is built, so the builder captures a plain number and no
  // reference to this call's arguments.
  const int first = warRoomFirstTab(controller.state(), section, tab);
  showPanelSheet(
      context, controller, 0.94,
      [first](GameController& controller) -> QWidget* {
        auto* room = new WarRoom(controller, first);
        auto* help = new HelpButton(QStringLiteral("warroom"));
        help->setObjectName(QStringLiteral("war-room-help"));
        return namedGameSheet(QStringLiteral("war-room-sheet"), {.title = QStringLiteral("غرفة الحرب"),
                                                                 .icon = iconNamed("local_fire_department"),
                                                                 .iconColor = argb(Kit::red),
                                                                 .child = room,
                                                                 .actions = {help}});
      },
      std::move(done));
}

void registerWarRoom(Navigator& navigator) {
  addGameEntry<ShowWarRoom>(
      navigator, [](QWidget* window, GameController& controller, const ShowWarRoom& entry, auto done) {
        showWarRoom(window, controller, entry.section, entry.tab, done);
      });
}

}  // namespace dravik
