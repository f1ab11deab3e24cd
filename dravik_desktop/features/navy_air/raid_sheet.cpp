/*
 * Builds the page on which the player sets up and launches a special forces raid: a target, a kind
 * of damage and one army. The choices live in a RaidState held by the widget; raidView turns them
 * and the current game state into plain display data, and build_ makes widgets from that data.
 * Every choice goes through a choose method that stores it and calls rebuild, so the whole page is
 * made afresh instead of being patched. Launching sends one command to the controller, locks the
 * button until the answer arrives, then shows a notice picked by raidOutcome. Rules such as range
 * and rest are asked of the engine through canRaid and are not worked out here.
 */
#include "features/navy_air/raid_sheet.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>

#include <cmath>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/navy_air/strikes_panel.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "game/services/audio_service.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/haptics.h"
#include "ui/icons.h"
#include "ui/live_page.h"
#include "ui/navigator_game_entry.h"
#include "ui/still_shown.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/core/world_index.h"
#include "model/forces.h"
#include "model/game_state.h"

namespace dravik {
namespace {

// Fixed texts and icon name for one raid kind. The pointers refer to string literals, so the table
// can be constexpr and needs no cleanup.
struct KindText {
  RaidKind kind;
  const char* title;
  const char* explanation;
  const char* icon;
};

// The order here is the order of the rows on the page. A kind left out of this table gets no row
// in raidView, and _kindIcon answers "info" for it. Figures in the texts, such as the 15 days, are
// plain wording and do not follow the engine if its values change.
constexpr KindText kRaidKinds[] = {
    {RaidKind::airBase, "تدمير الطائرات في قاعدتها", "تضرب القاعدة الجوية وتدمر طائرات على الأرض.",
     "airplanemode_inactive"},
    {RaidKind::airDefense, "تعطيل الرادارات والدفاع الجوي", "يضعف اعتراض العدو للصواريخ والطائرات 15 يوماً.",
     "radar"},
    {RaidKind::command, "ضرب مركز القيادة", "تنهار معنويات وتنظيم جيوش العدو في المنطقة.", "account_tree"},
    {RaidKind::sabotage, "تفجير منشآت الطاقة والطرق", "تضرب محطات الكهرباء والجسور فيتعطل الإمداد.", "bolt"},
};

const char* _kindIcon(RaidKind kind) {
  for (const KindText& k : kRaidKinds)
    if (k.kind == kind) return k.icon;
  return "info";
}

// Returns an empty string for a negative index or one beyond the atlas, so the vector is indexed
// only within its range.
QString _raidProvinceName(const GameState& state, int province) {
  if (province < 0 || static_cast<std::size_t>(province) >= state.atlasRef().provinces.size()) return {};
  return qtext(state.atlasRef().provinces[static_cast<std::size_t>(province)].nameAr);
}

}  // namespace

// The second line of a row has three forms: the engine's refusal, the army's province alone while
// no target is chosen, or province, distance and chance once there is one.
RaidArmyRow raidArmyRow(const GameController& controller, const Army& army,
                        const std::optional<StrikeAim>& place, bool chosen) {
  const GameState& state = controller.state();
  RaidArmyRow row;
  row.army = army.id;
  row.chosen = chosen;
  row.title = qtext(army.name) + QStringLiteral(" · ") +
              QString::number(army.count(UnitType::specialForces)) + QStringLiteral(" فوج قوات خاصة");
  // An empty optional means the raid is allowed; a value is the reason against it. Without a
  // target the engine is not asked, so no army is marked as refused yet.
  std::optional<std::string> refusal;
  if (place) refusal = controller.sim().raids().canRaid(army, static_cast<int>(place->province));
  row.refused = refusal.has_value();
  // The reason replaces province, distance and chance altogether, so a refused army never shows
  // odds.
  if (refusal) {
    row.line = qtext(*refusal);
    return row;
  }
  row.line = _raidProvinceName(state, army.province);
  if (place) {
    const int target = static_cast<int>(place->province);
    // The chance is a fraction turned into a whole percentage: 0.637 becomes 63.7 and is shown as
    // 64%.
    row.line += QStringLiteral(" · ") + Fmt::count(state.atlasRef().distanceKm(army.province, target)) +
                QStringLiteral(" كم · ");
    // Online the target's guard belongs to another player's hidden state.
    row.line += controller.online().session()
                    ? QStringLiteral("حراسة الهدف سرية")
                    : QStringLiteral("فرصة النجاح ") +
                          QString::number(std::lround(controller.sim().raids().chance(army, target) * 100)) +
                          QStringLiteral("%");
  }
  return row;
}

// Depends only on its two arguments and changes neither, so it can be called again after any
// change of choice or game state.
RaidView raidView(const GameController& controller, const RaidState& state) {
  const GameState& world = controller.state();
  RaidView view;
  if (state.place) {
    view.placeName = state.place->name;
    // The province is a 64-bit number in the aim, so it is checked against the world's list before
    // it is used as an index. Outside that range the holder becomes -1, which is what nameOf then
    // receives.
    const std::int64_t p = state.place->province;
    const int holder = p >= 0 && static_cast<std::size_t>(p) < world.provinces.size()
                           ? world.provinces[static_cast<std::size_t>(p)].controller()
                           : -1;
    view.placeHolder = qtext(world.nameOf(holder));
  }
  for (const KindText& k : kRaidKinds)
    view.kinds.push_back({k.kind, qtext(k.title), qtext(k.explanation), k.kind == state.kind});
  for (const Army& army : world.armies) {
    // One special forces regiment is enough to be listed. An army that is too small or too far
    // away still appears, with canRaid's reason in its row, so the player sees why it cannot go.
    if (army.owner != world.player || army.count(UnitType::specialForces) <= 0) continue;
    view.armies.push_back(raidArmyRow(controller, army, state.place, state.army == army.id));
  }
  if (view.armies.empty())
    view.noArmy =
        QStringLiteral("لا يوجد جيش فيه قوات خاصة. صنّع \"فوج قوات خاصة\" من شاشة الجيش ثم أضفه لأحد جيوشك.");
  view.sendLabel = state.busy ? QStringLiteral("تتسلل…") : QStringLiteral("نفّذ الغارة");
  // The chosen army is kept as an id, so it is looked up again on each call: it may have vanished
  // or changed owner since it was picked. The negation reads as "no refusal". All of this must
  // hold, and no raid may be under way, for the button to work.
  if (!state.busy && state.place && state.army) {
    const Army* army = controller.sim().index.armyById(*state.army);
    view.sendEnabled = army && army->owner == world.player &&
                       !controller.sim().raids().canRaid(*army, static_cast<int>(state.place->province));
  }
  return view;
}

// An ok result only says that the command was carried out, not that the raid succeeded. Failure in
// the field is recognised by the message starting with RaidSystem::kFailedPrefix, so that prefix
// and this test must stay in step. A missing message is treated as an empty one.
RaidOutcome raidOutcome(const CommandResult& result) {
  if (!result.ok) return RaidOutcome::refused;
  return result.msg.value_or(std::string()).starts_with(RaidSystem::kFailedPrefix) ? RaidOutcome::failed
                                                                                   : RaidOutcome::succeeded;
}

// A failed raid and a refused one share the red report icon; the title tells them apart and the
// text carries the detail.
QWidget* showRaidOutcome(QWidget* context, RaidOutcome outcome, const QString& text) {
  const bool won = outcome == RaidOutcome::succeeded;
  const QString title = won                              ? QStringLiteral("نجحت الغارة")
                        : outcome == RaidOutcome::failed ? QStringLiteral("فشلت الغارة")
                                                         : QStringLiteral("لم تنطلق الغارة");
  return showStrikeNotice(context,
                          {.name = QStringLiteral("raid-outcome"),
                           .icon = won ? "military_tech" : "report",
                           .iconColor = won ? Kit::green : Kit::red,
                           .title = title},
                          text);
}

// ---- The sheet ----------------------------------------------------------------------------------

Raid::Raid(GameController& controller, QWidget* parent) : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("raid"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  // Must exist before the rebuild below, because build_ parents the new page to scroll_->place()
  // and rebuild hands the page to it.
  scroll_ = new LivePage(this);
  scroll_->setObjectName(QStringLiteral("raid-scroll"));
  frame->addWidget(scroll_);
  rebuild();
}

// The view is refreshed first because build_ reads only view_, not state_. Once the controller is
// gone, the last page stays as it is.
void Raid::rebuild() {
  if (!controller_) return;
  view_ = raidView(*controller_, state_);
  scroll_->setPage(build_());
}

// Army and kind are kept when the target changes. An army picked earlier may be refused for the
// new place; it then stays ticked but disabled, and the send button is off until the choices fit
// again.
void Raid::choosePlace(const StrikeAim& place) {
  state_.place = place;
  rebuild();
}

void Raid::chooseArmy(std::int64_t army) {
  state_.army = army;
  rebuild();
}

void Raid::chooseKind(RaidKind kind) {
  state_.kind = kind;
  rebuild();
}

void Raid::pickRaidTarget() {
  if (!controller_) return;
  // The sheet can be closed while the picker is open, so the callback holds a guarded pointer and
  // checks it. A picker that returns no place leaves the earlier target untouched.
  QPointer<Raid> self(this);
  navigate(this, controller_.data(), PickStrikeTarget{.title = QStringLiteral("هدف الغارة")},
           whenShown(this, [self](std::optional<StrikeAim> place) {
             if (place && self) self->choosePlace(*place);
           }));
}

// Does nothing without a target or an army, or while an earlier raid is still unanswered.
void Raid::launchRaid() {
  if (!controller_ || !state_.place || !state_.army || state_.busy) return;
  // Set before the rebuild so that the page is redrawn with the waiting label and no send action,
  // which prevents a second raid from being sent meanwhile.
  state_.busy = true;
  rebuild();
  haptic(Haptic::heavy);
  QPointer<Raid> self(this);
  // The answer comes later, with the application object as its context instead of this widget, so
  // the sheet may be gone by then and self is checked first.
  controller_->act(GameCommand::raid(*state_.army, static_cast<int>(state_.place->province), state_.kind))
      .then(QCoreApplication::instance(), whenShown(this, [self](CommandResult result) {
              if (!self) return;
              // Cleared for every outcome, refusals included, and before the rebuild, or the
              // button would stay locked. Target, army and kind remain chosen for another try.
              self->state_.busy = false;
              self->rebuild();
              const RaidOutcome outcome = raidOutcome(result);
              sfx(outcome == RaidOutcome::succeeded ? Sfx::explosion : Sfx::alert);
              showRaidOutcome(self, outcome, qtext(result.msg.value_or(std::string())));
            }));
}

// Makes a complete new page from view_ on each call. Nothing the player chose may be kept in these
// widgets, since the next rebuild replaces them; the callbacks write to the Raid object instead.
QWidget* Raid::build_() {
  auto* page = new QWidget(scroll_->place());
  page->setObjectName(QStringLiteral("raid-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 10, 14, 18);
  column->setSpacing(10);
  QPointer<Raid> self(this);

  column->addWidget(wrappedLabel(
      QStringLiteral("وحدات نخبة تتسلل خلف خطوط العدو لتضرب هدفاً واحداً بدقة. تحتاج جيشاً فيه 6 أفواج قوات "
                     "خاصة على الأقل، على بعد 900 كم من الهدف. بعد كل غارة تستريح القوات 5 أيام."),
      12.5, 500, Kit::grey, QStringLiteral("raid-intro"), page));

  column->addWidget(new SectionTitle(QStringLiteral("1. الهدف"), iconNamed("gps_fixed"), nullptr, {}, page));
  addTarget_(column, page);

  column->addWidget(
      new SectionTitle(QStringLiteral("2. ماذا تضرب؟"), iconNamed("my_location"), nullptr, {}, page));
  addKinds_(column, page);

  column->addWidget(
      new SectionTitle(QStringLiteral("3. من أي جيش؟"), iconNamed("groups"), nullptr, {}, page));
  // The hint is filled only when the army list is empty, so it and the rows from addArmies_ never
  // appear together.
  if (!view_.noArmy.isEmpty())
    column->addWidget(wrappedLabel(view_.noArmy, 12.5, 500, Kit::grey, QStringLiteral("raid-no-army"), page));
  addArmies_(column, page);

  // Stays empty when sending is not allowed, so the button gets no action. This is how canRaid's
  // verdict reaches the button; launchRaid repeats only the checks for target, army and a raid
  // under way.
  std::function<void()> go;
  if (view_.sendEnabled)
    go = [self] {
      if (self) self->launchRaid();
    };
  auto* send = new PrimaryButton({.label = view_.sendLabel,
                                  .action = go,
                                  .icon = iconNamed("nightlight"),
                                  .color = argb(Kit::teal),
                                  .expand = true},
                                 page);
  send->setObjectName(QStringLiteral("raid-send"));
  column->addWidget(send);
  column->addStretch(1);
  return page;
}

/// The target: the way to pick one, or the one picked with the way to change it.
void Raid::addTarget_(QVBoxLayout* column, QWidget* page) {
  QPointer<Raid> self(this);
  auto pick = [self] {
    if (self) self->pickRaidTarget();
  };
  // The emptiness of the name decides which form is shown, because raidView fills it only when a
  // target is set.
  if (view_.placeName.isEmpty()) {
    auto* choose = new PrimaryButton({.label = QStringLiteral("اختر الدولة ثم المدينة"),
                                      .action = pick,
                                      .icon = iconNamed("gps_fixed"),
                                      .expand = true},
                                     page);
    choose->setObjectName(QStringLiteral("raid-choose"));
    column->addWidget(choose);
  } else {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(new IconView(iconNamed("my_location"), 24, argb(Kit::red), row));
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    QLabel* name = plainLabel(view_.placeName, 15, 900, Qt::white, row);
    name->setObjectName(QStringLiteral("raid-place"));
    // The name comes from data, so it is shown literally and any markup in it is not interpreted.
    name->setTextFormat(Qt::PlainText);
    names->addWidget(name);
    QLabel* holder = plainLabel(view_.placeHolder, 12, 600, argb(Kit::grey), row);
    holder->setObjectName(QStringLiteral("raid-holder"));
    names->addWidget(holder);
    line->addLayout(names, 1);
    auto* change = new TextButton({.label = QStringLiteral("تغيير"),
                                   .action = pick,
                                   .icon = iconNamed("edit"),
                                   .color = argb(Kit::sky)},
                                  row);
    change->setObjectName(QStringLiteral("raid-change"));
    line->addWidget(change);
    column->addWidget(new GlassPanel(row, {.padding = 10}, page));
  }
}

/// What to strike there, one row each with its icon.
void Raid::addKinds_(QVBoxLayout* column, QWidget* page) {
  QPointer<Raid> self(this);
  for (const RaidKindRow& k : view_.kinds) {
    // Copied out of the row because the callback outlives this loop, while view_.kinds is replaced
    // on the next rebuild. The callback ignores the new tick value: clicking a ticked row chooses
    // it again, so exactly one kind is always set.
    const RaidKind kind = k.kind;
    auto* row = new CheckRow({.title = k.title,
                              .subtitle = k.explanation,
                              .checked = k.chosen,
                              .onChanged =
                                  [self, kind](bool) {
                                    if (self) self->chooseKind(kind);
                                  },
                              .color = argb(Kit::teal)},
                             page);
    row->setObjectName(QStringLiteral("raid-kind-") + qtext(toName(kind)));
    auto* line = new QHBoxLayout;
    line->addWidget(row, 1);
    line->addWidget(new IconView(iconNamed(_kindIcon(kind)), 20, argb(Kit::teal), page));
    column->addLayout(line);
  }
}

/// The armies that could raid; the ones refused say why.
void Raid::addArmies_(QVBoxLayout* column, QWidget* page) {
  QPointer<Raid> self(this);
  for (const RaidArmyRow& a : view_.armies) {
    // The id is copied for the callback, as the rows in view_ do not survive a rebuild. As with
    // the kinds, the tick value is ignored, so a click can move the choice to another army but
    // never clear it.
    const std::int64_t army = a.army;
    auto* row = new CheckRow({.title = a.title,
                              .subtitle = a.line,
                              .subtitleColor = a.refused ? argb(Kit::red) : QColor(),
                              .checked = a.chosen,
                              .enabled = !a.refused,
                              .onChanged =
                                  [self, army](bool) {
                                    if (self) self->chooseArmy(army);
                                  },
                              .color = argb(Kit::teal)},
                             page);
    row->setObjectName(QStringLiteral("raid-army-") + QString::number(army));
    column->addWidget(row);
  }
}

// Each opening creates a new Raid, so choices from an earlier visit are not carried over: there is
// no target or army, and the kind is RaidState's default, airDefense.
void showRaidSheet(QWidget* context, GameController& controller, std::function<void()> done) {
  showPanelSheet(
      context, controller, 0.92,
      [](GameController& controller) -> QWidget* {
        return namedGameSheet(QStringLiteral("raid-sheet"), {.title = QStringLiteral("غارة قوات خاصة"),
                                                             .icon = iconNamed("nightlight"),
                                                             .iconColor = argb(Kit::teal),
                                                             .child = new Raid(controller)});
      },
      std::move(done));
}

// Ties the ShowRaidSheet request to the function above, so other screens can open the sheet
// through the navigator without calling it directly.
void registerRaidSheet(Navigator& navigator) {
  addGameEntry<ShowRaidSheet>(navigator, showRaidSheet);
}

}  // namespace dravik
