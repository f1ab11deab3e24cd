/*
 * Runs the two sheets of a joint operation: one where an invited country commits armies, one where
 * the player plans an attack and launches it. Each body keeps a small choice state, asks a view
 * function for texts, totals and enabled flags, and builds its widgets from the answer. Ticking an
 * army replaces the chosen list and rebuilds the whole body, while the planner's slider changes
 * only the delay and its line. Commands go out through runAct, and the sheet closes only after a
 * successful join or launch. The registration functions at the end connect both sheets to the
 * navigator.
 */
#include "features/diplomacy/coalition_sheet.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/act.h"
#include "game/assessment_box.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/answer_context.h"
#include "ui/counted.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/navigator_game_entry.h"
#include "ui/sheet_body.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/war/coalition_system.h"
#include "engine/war/deploy_system.h"
#include "engine/war/military_system.h"
#include "model/country_state.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "model/proposals.h"

namespace dravik {
namespace {

/// The sheet's red call to action across its width; without `action` it cannot be pressed.
PrimaryButton* _coalitionCall(const QString& label, const char* icon, const QString& name,
                              std::function<void()> action, QWidget* body) {
  auto* button = new PrimaryButton({.label = label,
                                    .action = std::move(action),
                                    .icon = iconNamed(icon),
                                    .color = argb(Kit::red),
                                    .expand = true},
                                   body);
  button->setObjectName(name);
  return button;
}

// Bounds in days for the planner's delay; both the slider and the clamping in plannerView rely on
// them.
constexpr int kMinDelay = 2;
constexpr int kMaxDelay = 30;
constexpr int kLateGrace = 2;  // days an army may come after the attack day

bool _listed(const std::vector<std::int64_t>& ids, std::int64_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

QString _provinceName(const GameState& state, int province) {
  const auto& provinces = state.atlasRef().provinces;
  // An index outside the atlas gives the state's name for country -1, so titles can be built even
  // for a bad target.
  if (province < 0 || static_cast<std::size_t>(province) >= provinces.size()) return qtext(state.nameOf(-1));
  return qtext(provinces[static_cast<std::size_t>(province)].nameAr);
}

QString _modeWord(DeployMode mode) {
  switch (mode) {
    case DeployMode::sea:
      return QStringLiteral("بحراً");
    case DeployMode::air:
      return QStringLiteral("جوّاً");
    // Every mode other than sea and air reads as by land.
    default:
      return QStringLiteral("برّاً");
  }
}

const Army* _army(const GameState& state, std::int64_t id) {
  const auto it =
      std::find_if(state.armies.begin(), state.armies.end(), [id](const Army& a) { return a.id == id; });
  return it == state.armies.end() ? nullptr : &*it;
}

/// Drops the old content of a sheet body at once, so lookups by name find only the new one.
void _drop(QWidget*& content) {
  // The drop is usually triggered by a check row inside this very content, whose signal is still
  // being delivered. Deleting it directly would destroy the sender under its own handler, so it is
  // hidden, detached and left to the event loop. Clearing the caller's pointer makes a second call
  // harmless.
  if (!content) return;
  content->hide();
  content->setParent(nullptr);
  content->deleteLater();
  content = nullptr;
}

/// Drops the old content of a sheet body and puts a new scrolling column in its place, for the body to add
/// to its layout once filled.
QWidget* _freshColumn(QWidget*& content, QVBoxLayout*& column, QWidget* owner) {
  _drop(content);
  content = scrollingColumn(column, 14, owner);
  column->setSpacing(10);
  // Two widgets are in play: content is the outer one that the caller adds to its own layout, and
  // the returned one carries the column and is the parent for the rows.
  return column->parentWidget();
}

// A launch day already passed shows its difference as it is.
QString _daysToLaunch(std::int64_t days) {
  return days < 0 ? QString::number(days) + QStringLiteral(" يوماً")
                  : counted(days, nouns::day, CountCase::after);
}

// With delay 9 and minimum 4 the line says the attack comes after 9 days and that the slowest army
// needs 4. The slider handler and plannerView share it, so the text stays the same while dragging
// and after a rebuild.
QString _delayLine(int delay, int minimum) {
  return QStringLiteral("بعد ") + counted(delay, nouns::day, CountCase::after) +
         QStringLiteral(" (أبطأ جيوشنا يحتاج ") + QString::number(minimum) + QStringLiteral(")");
}

// What must survive a rebuild of the join sheet, since the widgets themselves are thrown away each
// time.
struct JoinState {
  std::vector<std::int64_t> chosen;
};

/// The join sheet's body, rebuilt on every change of the chosen armies.
class CoalitionSheetJoin : public QWidget {
 public:
  // The operation is held by value, so its launch day and committed armies stay as they were when
  // the sheet opened, whatever happens to the list in the state. The route is a guarded pointer
  // because the sheet can be gone when a command's answer arrives.
  CoalitionSheetJoin(GameController& controller, CoalitionOperation op, SheetRoute& route)
      : QWidget(nullptr), controller_(&controller), op_(std::move(op)), route_(&route) {
    setObjectName(QStringLiteral("coalition-join"));
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    rebuild();
  }

  void rebuild() {
    if (!controller_) return;
    GameController& controller = *controller_;
    // Worked out again on each rebuild, so a war joined in the meantime switches the body from the
    // entry text to the army choice.
    const JoinSheetView view = joinSheetView(controller, op_, state_.chosen);
    QVBoxLayout* column = nullptr;
    QWidget* body = _freshColumn(content_, column, this);
    column->addWidget(
        wrappedLabel(view.organizerLine, 14, 800, 0xFFFFFFFF, QStringLiteral("join-organizer"), body));
    column->addWidget(
        wrappedLabel(view.alliesLine, 12.5, 500, Kit::grey, QStringLiteral("join-allies"), body));
    // Callbacks hold this guarded pointer instead of the bare object and do nothing once the body
    // is destroyed.
    QPointer<CoalitionSheetJoin> self(this);
    // Armies can be picked only by a country already in the war. Others first see the button that
    // enters it.
    if (view.inWar) {
      column->addWidget(
          new SectionTitle(QStringLiteral("اختر جيوشنا"), iconNamed("shield"), nullptr, {}, body));
      column->addWidget(new ArmyPicker(
          controller, op_.target, state_.chosen,
          [self](std::vector<std::int64_t> chosen) {
            if (!self) return;
            // The state must take the new list before the rebuild, which reads it to tick the rows
            // and sum the strength. The rebuild also drops the picker that is calling here, which
            // is why _drop defers the deletion.
            self->state_.chosen = std::move(chosen);
            self->rebuild();
          },
          op_.launchDay, body));
      column->addWidget(new AssessmentBox(controller, op_.target, view.strength, body));
      // An empty function stands for a disabled button, so with no army chosen the call is shown
      // but cannot be pressed.
      column->addWidget(_coalitionCall(QStringLiteral("انضم بهذه الجيوش"), "groups",
                                       QStringLiteral("join-send"),
                                       view.joinEnabled ? std::function<void()>([self] {
                                         if (self) self->join_();
                                       })
                                                        : std::function<void()>(),
                                       body));
    } else {
      column->addWidget(
          wrappedLabel(view.enterText, 13, 700, Kit::amber, QStringLiteral("join-enter-text"), body));
      auto* enter = new PrimaryButton({.label = QStringLiteral("ادخل الحرب وشارك"),
                                       .action =
                                           [self] {
                                             if (self) self->enter_();
                                           },
                                       .icon = iconNamed("local_fire_department"),
                                       .color = argb(Kit::red),
                                       .expand = true},
                                      body);
      enter->setObjectName(QStringLiteral("join-enter"));
      column->addWidget(enter);
    }
    column->addStretch(1);
    // Added only now that the column is filled; _drop has already detached the previous content.
    layout()->addWidget(content_);
  }

 private:
  void join_() {
    if (!controller_) return;
    QPointer<CoalitionSheetJoin> self(this);
    // The continuation runs in the application object's context, not the widget's, so it can still
    // arrive after the sheet has closed. The guarded pointers therefore decide whether anything is
    // left to close. A refused command leaves the sheet open with the choice intact.
    runAct(answerContext(this), *controller_, GameCommand::joinOperation(op_.id, state_.chosen))
        .then(QCoreApplication::instance(), [self](bool ok) {
          if (ok && self && self->route_) self->route_->close();
        });
  }

  // Sends the same command as join_ but with an empty army list, to enter the war first. The sheet
  // stays open, and the rebuild then shows the army picker if the player is now in the war.
  void enter_() {
    if (!controller_) return;
    QPointer<CoalitionSheetJoin> self(this);
    runAct(answerContext(this), *controller_, GameCommand::joinOperation(op_.id, {}))
        .then(QCoreApplication::instance(), [self](bool) {
          // Rebuilt whether or not the command succeeded, because the view reads the outcome from
          // the state. A hidden body is left alone.
          if (self && self->isVisible()) self->rebuild();
        });
  }

  QPointer<GameController> controller_;
  CoalitionOperation op_;
  QPointer<SheetRoute> route_;
  JoinState state_;
  QWidget* content_ = nullptr;
};

// The delay is the day the player asked for, not the effective one: plannerView raises it to what
// the chosen armies need.
struct PlannerState {
  int delay = 7;
  std::vector<std::int64_t> chosen;
};

/// The planner's body: rebuilt when the armies change; the day slider only rewrites its line.
class Planner : public QWidget {
 public:
  Planner(GameController& controller, War war, int target, SheetRoute& route)
      : QWidget(nullptr), controller_(&controller), war_(std::move(war)), target_(target), route_(&route) {
    setObjectName(QStringLiteral("coalition-planner"));
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    rebuild();
  }

  void rebuild() {
    if (!controller_) return;
    GameController& controller = *controller_;
    // The clamped delay is not written back to the state. If 7 days are wanted and a slow army
    // needs 10, the slider shows 10; unticking that army brings back 7.
    const PlannerView view = plannerView(controller, war_, target_, state_.delay, state_.chosen);
    QVBoxLayout* column = nullptr;
    QWidget* body = _freshColumn(content_, column, this);
    column->addWidget(wrappedLabel(QStringLiteral("اختر جيوشك ويوم الهجوم. يُدعى كل حلفائك ليختاروا جيوشهم، "
                                                  "وتنطلق كل الجيوش في اليوم المناسب لتصل معاً، "
                                                  "وكل دولة تدفع نقل جيشها ووقوده وغذاءه وذخيرته كأي حملة."),
                                   12.5, 500, Kit::grey, QStringLiteral("planner-help"), body));
    column->addWidget(new SectionTitle(QStringLiteral("جيوشنا"), iconNamed("shield"), nullptr, {}, body));
    QPointer<Planner> self(this);
    // No attack day is passed, so no army is refused as late here. The slowest chosen army raises
    // the minimum delay instead.
    column->addWidget(new ArmyPicker(
        controller, target_, state_.chosen,
        [self](std::vector<std::int64_t> chosen) {
          if (!self) return;
          self->state_.chosen = std::move(chosen);
          self->rebuild();
        },
        std::nullopt, body));
    column->addWidget(new AssessmentBox(controller, target_, view.strength, body));
    column->addWidget(new SectionTitle(QStringLiteral("يوم الهجوم"), iconNamed("event"), nullptr, {}, body));
    delayLine_ = wrappedLabel(view.delayLine, 14, 800, 0xFFFFFFFF, QStringLiteral("planner-delay"), body);
    column->addWidget(delayLine_);
    auto* slider = new QSlider(Qt::Horizontal, body);
    slider->setObjectName(QStringLiteral("planner-days"));
    // Range and value are set before the signal is connected. Both can emit valueChanged, which
    // would otherwise overwrite the wanted delay in the state with the clamped one.
    slider->setRange(view.minimum, kMaxDelay);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setValue(view.delay);
    // Kept for the slider handler, which rewrites the delay line without a new view.
    minimum_ = view.minimum;
    // Rebuilding here would replace the slider in the middle of a drag, so only the label is
    // updated. Cost, strength and invitees do not depend on the delay.
    QObject::connect(slider, &QSlider::valueChanged, this, [self](int value) {
      if (!self) return;
      self->state_.delay = value;
      self->delayLine_->setText(_delayLine(value, self->minimum_));
    });
    column->addWidget(slider);
    column->addWidget(
        wrappedLabel(view.invitees, 12.5, 500, Kit::grey, QStringLiteral("planner-invitees"), body));
    column->addWidget(wrappedLabel(view.costLine, 12.5, 600, view.costOver ? Kit::red : Kit::grey,
                                   QStringLiteral("planner-cost"), body));
    column->addWidget(_coalitionCall(QStringLiteral("أطلق العملية"), "flag", QStringLiteral("planner-launch"),
                                     view.launchEnabled ? std::function<void()>([self] {
                                       if (self) self->launch_();
                                     })
                                                        : std::function<void()>(),
                                     body));
    column->addStretch(1);
    layout()->addWidget(content_);
  }

 private:
  // The view is worked out again at the press, because the world may have moved on since the last
  // rebuild. The command thus carries only armies that still exist and a delay no shorter than
  // their current minimum, rather than the raw state.
  void launch_() {
    if (!controller_) return;
    const PlannerView view = plannerView(*controller_, war_, target_, state_.delay, state_.chosen);
    QPointer<Planner> self(this);
    runAct(answerContext(this), *controller_,
           GameCommand::operation(war_.id, target_, view.armies, view.delay))
        .then(QCoreApplication::instance(), [self](bool ok) {
          // Closes only on success; after a failure the armies and the day remain for another try.
          if (ok && self && self->route_) self->route_->close();
        });
  }

  QPointer<GameController> controller_;
  War war_;
  int target_;
  QPointer<SheetRoute> route_;
  PlannerState state_;
  int minimum_ = kMinDelay;
  QWidget* content_ = nullptr;
  QLabel* delayLine_ = nullptr;
};

}  // namespace

// The payload is JSON, where the same id can arrive as a signed, unsigned or floating number. A
// double is truncated toward zero, so 7.0 gives 7. A missing key, a non-number or a non-finite
// value gives no id.
std::optional<std::int64_t> proposalOperation(const Proposal& proposal) {
  const auto* value = proposal.payload.if_contains("op");
  if (!value) return std::nullopt;
  if (value->is_int64()) return value->as_int64();
  if (value->is_uint64()) return static_cast<std::int64_t>(value->as_uint64());
  if (value->is_double() && std::isfinite(value->as_double()))
    return static_cast<std::int64_t>(std::trunc(value->as_double()));
  return std::nullopt;
}

// ---- The army choice ----------------------------------------------------------------------------

std::vector<ArmyPickRow> armyPickRows(const GameController& controller, int target,
                                      const std::vector<std::int64_t>& chosen, std::optional<int> attackDay) {
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const MilitarySystem& military = sim.military();
  const CoalitionSystem& coalition = sim.coalition();
  // Ids committed to any operation still running, whichever country owns the army. Finished
  // operations release theirs.
  std::vector<std::int64_t> busy;
  for (const CoalitionOperation& op : state.coalitionOps)
    if (!op.done)
      for (const auto& [id, country] : op.armies) busy.push_back(id);

  // Armies with a sea target, in retreat or with an operation of their own are left out entirely.
  // Those that fail a later test still get a row, with the reason on it.
  std::vector<std::pair<double, const Army*>> candidates;
  for (const Army& army : state.armies)
    if (army.owner == state.player && army.seaTarget < 0 && !army.retreating && !army.operation)
      candidates.emplace_back(military.armyPower(army), &army);
  // Strongest first; the stable sort keeps armies of equal power in the state's order, so rows do
  // not jump between rebuilds.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });

  std::vector<ArmyPickRow> rows;
  rows.reserve(candidates.size());
  for (const auto& [power, army] : candidates) {
    const std::optional<DeployPlan> plan = coalition.planFor(*army, target);
    // Travel time is rounded up to whole days. On day 10 a march of 4.2 days arrives on day 15:
    // too late for an attack on day 12, whose limit is 14, but in time for one on day 13. Without
    // an attack day nothing is late.
    const bool late = plan && attackDay &&
                      state.day + static_cast<std::int64_t>(std::ceil(plan->days)) > *attackDay + kLateGrace;
    // One reason is shown, and the order matters: lateness is meaningful only when a plan exists,
    // so the missing route is tested before it.
    std::optional<QString> reason;
    if (_listed(busy, army->id))
      reason = QStringLiteral("مشارك في عملية أخرى");
    else if (!plan)
      reason = QStringLiteral("لا طريق إلى الهدف");
    else if (late)
      reason = QStringLiteral("لن يصل في الموعد");
    ArmyPickRow row;
    row.army = army->id;
    row.title = qtext(army->name) + QStringLiteral(" · قوة ") + Fmt::count(power);
    row.blocked = reason.has_value();
    // Having no reason implies that a plan was found, so the plan may be dereferenced in this
    // branch only.
    row.subtitle = reason ? *reason
                          : _provinceName(state, army->province) + QStringLiteral(" · ") +
                                _modeWord(plan->mode) + QStringLiteral(" ") + Fmt::days(plan->days) +
                                QStringLiteral(" · ") + Fmt::money(coalition.billFor(*army, target));
    row.checked = _listed(chosen, army->id);
    // A chosen army that has become blocked stays enabled, so that the player can still untick it.
    row.enabled = !row.blocked || row.checked;
    rows.push_back(std::move(row));
  }
  return rows;
}

// Works on its own copy and returns it. Ticking an army already in the list or unticking an absent
// one changes nothing, so the list gains no duplicates.
std::vector<std::int64_t> pickToggled(std::vector<std::int64_t> chosen, std::int64_t army, bool on) {
  const auto at = std::find(chosen.begin(), chosen.end(), army);
  if (on && at == chosen.end()) chosen.push_back(army);
  if (!on && at != chosen.end()) chosen.erase(at);
  return chosen;
}

ArmyPicker::ArmyPicker(GameController& controller, int target, const std::vector<std::int64_t>& chosen,
                       std::function<void(std::vector<std::int64_t>)> changed, std::optional<int> attackDay,
                       QWidget* parent)
    : QWidget(parent), rows_(armyPickRows(controller, target, chosen, attackDay)) {
  setObjectName(QStringLiteral("army-picker"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  // With no rows the picker holds only the hint, and the callback is never used.
  if (rows_.empty()) {
    auto* hint = new EmptyHint(QStringLiteral("لا جيوش متاحة"), iconNamed("shield"), this);
    hint->setObjectName(QStringLiteral("army-picker-empty"));
    column->addWidget(hint);
    return;
  }
  // One shared callback serves every row, instead of a copy of the function in each.
  auto shared = std::make_shared<std::function<void(std::vector<std::int64_t>)>>(std::move(changed));
  for (const ArmyPickRow& row : rows_) {
    const std::int64_t id = row.army;
    // Each row captures the selection as it was at construction, so the owner must build a new
    // picker after every change. Starting from {4}, ticking 9 reports {4, 9}; if this picker were
    // kept, unticking 4 would then report an empty list and lose 9. Both sheets rebuild in their
    // callback.
    auto* box = new CheckRow({.title = row.title,
                              .subtitle = row.subtitle,
                              .subtitleColor = argb(row.blocked ? Kit::red : Kit::grey),
                              .checked = row.checked,
                              .enabled = row.enabled,
                              .onChanged =
                                  [shared, chosen, id](bool on) {
                                    if (*shared) (*shared)(pickToggled(chosen, id, on));
                                  },
                              .color = argb(Kit::red)},
                             this);
    box->setObjectName(QStringLiteral("pick-army-") + QString::number(id));
    column->addWidget(box);
  }
}

// ---- View models of the sheets ------------------------------------------------------------------

JoinSheetView joinSheetView(const GameController& controller, const CoalitionOperation& op,
                            const std::vector<std::int64_t>& chosen) {
  // The strength adds up the armies already committed and the player's chosen ones, so the
  // assessment covers the joint force rather than our share alone.
  const GameState& state = controller.state();
  const MilitarySystem& military = controller.sim().military();
  JoinSheetView view;
  view.title = QStringLiteral("المشاركة في الهجوم على ") + _provinceName(state, op.target);
  const QString organizer = qtext(state.nameOf(op.organizer));
  view.organizerLine = QStringLiteral("المنظِّم: ") + organizer + QStringLiteral(" · يوم الهجوم بعد ") +
                       _daysToLaunch(op.launchDay - state.day);
  QStringList committed;
  // A committed army no longer in the state is neither named nor counted.
  for (const auto& [id, country] : op.armies)
    if (const Army* army = _army(state, id)) {
      committed << qtext(army->name) + QStringLiteral(" (") + qtext(state.nameOf(army->owner)) +
                       QStringLiteral(")");
      view.strength += military.armyPower(*army);
    }
  view.alliesLine = QStringLiteral("جيوش الحلفاء حتى الآن: ") +
                    (committed.isEmpty() ? QStringLiteral("لا شيء") : committed.join(QStringLiteral("، ")));
  // The war must still be active, so a finished one counts as not being in it.
  const auto war = std::find_if(state.wars.begin(), state.wars.end(),
                                [&op](const War& w) { return w.id == op.war && w.active; });
  view.inWar = war != state.wars.end() && war->involves(state.player);
  view.enterText = QStringLiteral("المشاركة تعني دخول الحرب إلى جانب ") + organizer +
                   QStringLiteral(". ادخلها أولاً لتظهر طرق جيوشك إلى الهدف.");
  for (std::int64_t id : chosen)
    if (const Army* army = _army(state, id)) view.strength += military.armyPower(*army);
  view.joinEnabled = !chosen.empty();
  return view;
}

PlannerView plannerView(const GameController& controller, const War& war, int target, int delay,
                        const std::vector<std::int64_t>& chosen) {
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const MilitarySystem& military = sim.military();
  const CoalitionSystem& coalition = sim.coalition();
  PlannerView view;
  view.title = QStringLiteral("عملية مشتركة على ") + _provinceName(state, target);
  // Going through the state's armies rather than the chosen ids drops ids that no longer exist and
  // puts the rest in the state's order. Strength, cost and the launch command then all speak of
  // the same armies.
  for (const Army& army : state.armies) {
    if (!_listed(chosen, army.id)) continue;
    view.armies.push_back(army.id);
    view.strength += military.armyPower(army);
    view.cost += coalition.billFor(army, target);
  }
  // If the slowest chosen army needs 1 day the minimum is still 2, and if it needs 9 a wanted
  // delay of 7 becomes 9. The upper clamp keeps the minimum within kMaxDelay, which the next clamp
  // requires of its bounds.
  view.minimum = view.armies.empty()
                     ? kMinDelay
                     : std::clamp(coalition.slowest(view.armies, target), kMinDelay, kMaxDelay);
  view.delay = std::clamp(delay, view.minimum, kMaxDelay);
  view.delayLine = _delayLine(view.delay, view.minimum);
  QStringList invitees;
  for (int c : coalition.candidates(state.player, war)) invitees << qtext(state.nameOf(c));
  view.invitees = invitees.isEmpty()
                      ? QStringLiteral("لا حلفاء لندعوهم: ستكون العملية بقواتنا وحدنا")
                      : QStringLiteral("نرسل الدعوة إلى: ") + invitees.join(QStringLiteral("، "));
  const double treasury = state.countries.at(static_cast<std::size_t>(state.player)).treasury;
  // A treasury exactly equal to the cost is enough to launch.
  view.costOver = treasury < view.cost;
  view.costLine = QStringLiteral("تكلفة نقل جيوشنا وإمدادها: ") + Fmt::money(view.cost) +
                  QStringLiteral(" · الخزينة ") + Fmt::money(treasury);
  view.launchEnabled = !view.armies.empty() && !view.costOver;
  return view;
}

// ---- Opening the sheets -------------------------------------------------------------------------

void showCoalitionJoin(QWidget* context, GameController& controller, const Proposal& proposal,
                       std::function<void()> done) {
  // Without a readable id the search below matches nothing, so a malformed proposal ends in the
  // same toast as an operation that has gone. The caller's done still runs on that path.
  const std::optional<std::int64_t> id = proposalOperation(proposal);
  const GameState& state = controller.state();
  const auto op = std::find_if(state.coalitionOps.begin(), state.coalitionOps.end(),
                               [&id](const CoalitionOperation& o) { return id && o.id == *id; });
  if (op == state.coalitionOps.end()) {
    showToast(context, QStringLiteral("انتهت هذه العملية"), true);
    if (done) done();
    return;
  }
  // Copied out of the state because the builder below and the sheet body need the record
  // independently of the operations list.
  const CoalitionOperation record = *op;
  const QString title = QStringLiteral("المشاركة في الهجوم على ") + _provinceName(state, record.target);
  showPanelSheet(
      context, controller, 0.9,
      [record, title](GameController& game, SheetRoute& route) {
        return namedGameSheet(QStringLiteral("coalition-join-sheet"),
                              {.title = title,
                               .icon = iconNamed("groups"),
                               .iconColor = argb(Kit::red),
                               .child = new CoalitionSheetJoin(game, record, route)});
      },
      std::move(done));
}

void showCoalitionPlanner(QWidget* context, GameController& controller, const War& war, int province,
                          std::function<void()> done) {
  const QString title = QStringLiteral("عملية مشتركة على ") + _provinceName(controller.state(), province);
  // The war goes into the builder by value, so the planner does not depend on the caller's
  // reference or on the state's list of wars.
  showPanelSheet(
      context, controller, 0.92,
      [war, province, title](GameController& game, SheetRoute& route) {
        return namedGameSheet(QStringLiteral("coalition-planner-sheet"),
                              {.title = title,
                               .icon = iconNamed("groups"),
                               .iconColor = argb(Kit::red),
                               .child = new Planner(game, war, province, route)});
      },
      std::move(done));
}

void registerCoalitionJoin(Navigator& navigator) {
  navigator.add<ShowCoalitionJoin>(
      [](const NavCall& call, const ShowCoalitionJoin& entry, NavDone<ShowCoalitionJoin> done) {
        // An entry with no game or no proposal still reports done, so whoever navigated here is
        // not left waiting.
        if (!call.controller || !entry.proposal) return done();
        showCoalitionJoin(call.window, *call.controller, *entry.proposal, done);
      });
}

void registerCoalitionPlanner(Navigator& navigator) {
  addGameEntry<ShowCoalitionPlanner>(navigator, [](QWidget* window, GameController& controller,
                                                   const ShowCoalitionPlanner& entry, auto done) {
    // War and province are checked against the current state before the sheet opens, since the
    // entry carries only their ids. The range check also comes before the province is narrowed to
    // int.
    const GameState& state = controller.state();
    const auto war = std::find_if(state.wars.begin(), state.wars.end(),
                                  [&entry](const War& w) { return w.id == entry.war; });
    if (war == state.wars.end() || entry.province < 0 ||
        static_cast<std::size_t>(entry.province) >= state.provinces.size()) {
      // The war ended or the province is not there: nothing to plan.
      return done();
    }
    showCoalitionPlanner(window, controller, *war, static_cast<int>(entry.province), done);
  });
}

}  // namespace dravik
