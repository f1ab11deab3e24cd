/*
 * Builds the formations page of the player's armed forces and the dialog that turns depot reserves
 * into a new army. Data flows one way: formationsView reads the game state and the sim into plain
 * text, counts and ids, Formations::build_ stores that in view_, and the card and section helpers
 * read view_ to make widgets. Nothing here edits the game state directly; taps open navigator
 * entries, and forming an army goes out as a GameCommand through runAct. The dialog keeps its
 * numbers in FormArmyDialogState, apart from the widgets, and reports its outcome through a
 * callback. Callbacks that may run after the page is gone hold a QPointer and test it first.
 */
#include "features/war/formations_tab.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/navy_air/fleet_card.h"
#include "features/navy_air/wing_card.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "ui/answer_context.h"
#include "ui/chip_wrap.h"
#include "ui/count_tap.h"
#include "ui/counted_units.h"
#include "ui/dialog_actions.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/live_page.h"
#include "ui/navigator.h"
#include "ui/number_field.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/war/defense_command.h"
#include "engine/war/geography_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "rules/era.h"
#include "rules/units.h"

namespace dravik {
namespace {

using FU = UnitType;

// Gives the display name of a province. An index below zero or past the atlas falls back to the
// state's name for -1, so a card still gets text and the atlas vector isn't read out of range.
QString _formProvince(const GameState& state, int province) {
  if (province < 0 || static_cast<std::size_t>(province) >= state.atlasRef().provinces.size())
    return qtext(state.nameOf(-1));
  return qtext(state.atlasRef().provinces[static_cast<std::size_t>(province)].nameAr);
}

QLabel* _formLine(const QString& text, double size, int weight, unsigned int color, const QString& name,
                  QWidget* parent) {
  return wrappedLabel(text, size, weight, color, name, parent);
}

// Full-width ghost button used for the page's links. Icon and object name come as plain C strings;
// the name is decoded as UTF-8 and becomes the widget's objectName.
GhostButton* _formGhost(QWidget* page, const QString& label, std::function<void()> action, const char* icon,
                        unsigned int color, const char* name) {
  auto* button = new GhostButton({.label = label,
                                  .action = std::move(action),
                                  .icon = iconNamed(icon),
                                  .color = argb(color),
                                  .expand = true},
                                 page);
  button->setObjectName(QString::fromUtf8(name));
  return button;
}

}  // namespace

// Depot types that count as reserves for an army, by era. formationsView takes its reserves from
// this list alone, so a type left out appears neither in the reserve line nor in the forming
// dialog, even when the depot holds some. Both lists are static and returned by reference, so they
// are built once and callers must not expect a private copy.
const std::vector<UnitType>& formationLandTypes(bool medieval) {
  static const std::vector<UnitType> modern = {FU::infantry,
                                               FU::specialForces,
                                               FU::apc,
                                               FU::ifv,
                                               FU::tankGen3,
                                               FU::tankGen4,
                                               FU::selfPropelledGun,
                                               FU::rocketLauncher,
                                               FU::shortRangeAirDefense,
                                               FU::longRangeAirDefense,
                                               FU::missileDefense,
                                               FU::electronicWarfare,
                                               FU::engineers,
                                               FU::logistics,
                                               FU::manpadsInfantry,
                                               FU::aaVehicle};
  // The medieval list uses the same enumerators but has ten entries against sixteen: the air and
  // missile defence types, electronic warfare, manpadsInfantry and aaVehicle are absent.
  static const std::vector<UnitType> old = {FU::infantry,         FU::ifv,       FU::apc,
                                            FU::specialForces,    FU::tankGen3,  FU::tankGen4,
                                            FU::selfPropelledGun, FU::engineers, FU::rocketLauncher,
                                            FU::logistics};
  return medieval ? old : modern;
}

// ---- The view model -----------------------------------------------------------------------------

FormationsView formationsView(const GameController& controller) {
  // Takes a full snapshot of what the page shows, without touching any widget. Empty strings and
  // empty maps are meaningful results: the page leaves out the matching panel or line when it
  // finds one.
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const int player = state.player;
  // The player number is used directly as an index, so a player that is a real entry of the
  // countries vector is a precondition here.
  const CountryState& own = state.countries[static_cast<std::size_t>(player)];
  FormationsView view;

  for (const Army& army : state.armies) {
    // Air-defence sites live in the same armies vector as field armies. They are skipped here and
    // reported as one count further down, so a site doesn't appear twice.
    if (army.owner != player || DefenseCommand::isSite(army)) continue;
    QString line = _formProvince(state, army.province);
    // An army counts as under way either with steps left in its path or with a sea target; a
    // negative seaTarget means there is none.
    if (!army.path.empty() || army.seaTarget >= 0) line += QStringLiteral(" ← في الطريق");
    // Organization and supply are fractions turned into rounded percentages: 0.756 gives 75.6 and
    // is shown as 76%. The soldier count covers the infantry type only, not the crews of other
    // units.
    line += QStringLiteral(" · ") + countedSoldiers(army.count(UnitType::infantry)) +
            QStringLiteral(" · تنظيم ") + QString::number(std::lround(army.organization * 100)) +
            QStringLiteral("% · إمداد ") + QString::number(std::lround(army.supply * 100)) +
            QStringLiteral("%");
    view.armies.push_back({.army = army.id, .name = qtext(army.name), .line = std::move(line)});
  }
  // Counted after the loop, so the number in the title equals the cards shown and excludes the
  // sites.
  view.armiesTitle =
      QStringLiteral("الجيوش البرية (") + QString::number(view.armies.size()) + QStringLiteral(")");
  view.sites = static_cast<int>(sim.defense().sites(player).size());
  if (view.sites > 0)
    view.sitesLabel = QStringLiteral("مواقع الدفاع الجوي والصاروخي (") + QString::number(view.sites) +
                      QStringLiteral("): نشرها وتسليحها وتعزيزها");

  // Expendable types are gathered from the whole enum, not from the land list. Zero counts are
  // kept out, because a non-empty map is what makes the munitions text, and with it the panel,
  // appear.
  UnitMap munitions;
  for (UnitType type : allValues<UnitType>()) {
    if (!unitDef(type).expendable) continue;
    const std::int64_t n = own.depotCount(type);
    if (n > 0) munitions.insertOrAssign(type, n);
  }
  if (!munitions.empty())
    view.munitions = QStringLiteral("ذخائر في المستودعات: ") + unitEntriesLine(munitions) +
                     QStringLiteral(
                         ". المسيّرات الانتحارية تُطلق تلقائياً في كل معركة يخوضها جيشك، والصواريخ تُستعمل في "
                         "الضربات من «غرفة الحرب».");

  for (UnitType type : formationLandTypes(state.medieval())) {
    const std::int64_t n = own.depotCount(type);
    if (n > 0) view.reserves.insertOrAssign(type, n);
  }
  if (!view.reserves.empty()) view.reserveLine = unitEntriesLine(view.reserves);

  // Only ids are kept for wings and fleets. The sections look the objects up in the state again
  // when they build the cards, so the view holds no pointers into vectors that may change.
  for (const AirWing& wing : state.airWings)
    if (wing.owner == player) view.wings.push_back(wing.id);
  view.wingsTitle =
      QStringLiteral("الأسراب الجوية (") + QString::number(view.wings.size()) + QStringLiteral(")");
  for (const Fleet& fleet : state.fleets)
    if (fleet.owner == player) view.fleets.push_back(fleet.id);
  view.fleetsTitle = QStringLiteral("الأساطيل (") + QString::number(view.fleets.size()) + QStringLiteral(")");

  const GeographySystem& geo = sim.geo();
  // The navy line is filled only when the player has no coast. With fleets it says they are
  // stranded and sets navyStranded, which turns the line amber; without fleets it carries the
  // blocker text from the geography system, if there is one. With a coast the line stays empty.
  if (!geo.hasCoast(player)) {
    if (!view.fleets.empty()) {
      view.navyLine = QStringLiteral("خسرنا كل سواحلنا: أساطيلنا عالقة في الموانئ حتى نستعيد أرضاً ساحلية");
      view.navyStranded = true;
    } else if (const std::optional<std::string> blocker = geo.navyBlocker(player)) {
      view.navyLine = qtext(*blocker);
    }
  }
  return view;
}

// Picks where a new army appears: the capital if the player controls it, otherwise the first
// province in the index of controlled ones, otherwise nothing. For example, with capital 12 under
// another controller and controlled provinces 7 and 9, the answer is 7.
std::optional<int> formingProvince(const GameController& controller) {
  const GameState& state = controller.state();
  const int player = state.player;
  const auto& countries = state.atlasRef().countries;
  if (player >= 0 && static_cast<std::size_t>(player) < countries.size()) {
    const int capital = countries[static_cast<std::size_t>(player)].capitalProvince;
    // The capital's number comes from the atlas but is used on the state's provinces, so it is
    // checked against that vector before the controller is read.
    if (capital >= 0 && static_cast<std::size_t>(capital) < state.provinces.size() &&
        state.provinces[static_cast<std::size_t>(capital)].controller() == player)
      return capital;
  }
  const std::vector<int>& held = controller.sim().index.controlled(player);
  if (held.empty()) return std::nullopt;
  return held.front();
}

// Sends the order for a new army holding exactly the given units. The province is worked out now,
// at the moment of the order, not when the page was built, so a capital lost while the dialog was
// open is taken into account.
void formArmy(QWidget* context, GameController& controller, const UnitMap& units) {
  const std::optional<int> province = formingProvince(controller);
  if (!province) {
    // The engine takes only a province we control; without one there is nothing to send.
    showToast(context, QStringLiteral("يجب تشكيل الجيش في أرض نسيطر عليها"), true);
    return;
  }
  runAct(answerContext(context), controller, GameCommand::createArmy(*province, units));
}

// ---- The forming dialog -------------------------------------------------------------------------

FormArmyDialogState FormArmyDialogState::of(const UnitMap& reserves) {
  // Splits the reserves in two: infantry becomes the adjustable number, everything else goes into
  // heavyUnits as one block. The start value is the full infantry reserve, and a missing or
  // negative infantry count becomes 0.
  FormArmyDialogState s;
  s.maxN = std::max<std::int64_t>(reserves.valueOr(UnitType::infantry, 0), 0);
  s.n = s.maxN;
  s.fieldText = QString::number(s.n);
  for (const auto& [type, count] : reserves)
    if (type != UnitType::infantry) s.heavyUnits.insertOrAssign(type, count);
  return s;
}

// Sets the number from code, such as a chip, and rewrites the text to match. Values are held
// within 0 and maxN: with a maxN of 1200, 5000 becomes 1200 and -3 becomes 0.
void FormArmyDialogState::set(std::int64_t value) {
  n = std::clamp<std::int64_t>(value, 0, maxN);
  fieldText = QString::number(n);
}

// Takes what the user types. The text is kept as typed and the field isn't rewritten, so typing
// isn't disturbed; input that gives no count makes n 0, which leaves the infantry out of the
// result.
void FormArmyDialogState::edit(const QString& text) {
  fieldText = text;
  n = readCount(text, maxN).value_or(0);
}

// The units the dialog would send right now. Zero counts are left out, so an empty map means there
// is nothing to form; both the button's enabled state and its action rely on that. An army of
// heavy units alone is possible: n of 0 with heavy set and 4 tanks gives a map with just the
// tanks.
UnitMap FormArmyDialogState::result() const {
  UnitMap out;
  if (n > 0) out.insertOrAssign(UnitType::infantry, n);
  if (heavy)
    for (const auto& [type, count] : heavyUnits)
      if (count > 0) out.insertOrAssign(type, count);
  return out;
}

FormArmyDialog::FormArmyDialog(const UnitMap& reserves, std::function<void(std::optional<UnitMap>)> done,
                               QWidget* parent)
    : QWidget(parent), state_(FormArmyDialogState::of(reserves)) {
  setObjectName(QStringLiteral("form-army-dialog"));
  QVBoxLayout* column =
      dialogColumn(this, QStringLiteral("تشكيل جيش جديد"), QStringLiteral("form-army-title"));
  column->addWidget(_formLine(QStringLiteral("في الاحتياط ") + Fmt::people(static_cast<double>(state_.maxN)) +
                                  QStringLiteral(": اكتب العدد الذي تريده كله دفعة واحدة"),
                              12.5, 500, Kit::grey, QStringLiteral("form-army-line"), this));

  // Without infantry in reserve there is neither field nor chips. n then stays 0, and the result
  // can come only from the heavy units.
  if (state_.maxN > 0) {
    field_ = addCountField(
        column, QStringLiteral("عدد الجنود"), QStringLiteral("جندي"),
        {.text = state_.fieldText, .objectName = QStringLiteral("form-army-amount"), .whole = true}, this);
    // textEdited fires for the user's typing but not for setText, so the text written by set()
    // doesn't come back through edit().
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
      state_.edit(text);
      show_();
    });

    auto* chips = new ChipWrap(6, this);
    chips->setObjectName(QStringLiteral("form-army-chips"));
    const std::pair<const char*, double> fractions[] = {{"ربع", 0.25}, {"نصف", 0.5}, {"الكل", 1.0}};
    int i = 0;
    for (const auto& [label, fraction] : fractions) {
      // Fractions are rounded down, so a chip can't ask for more than the reserve. With maxN 10 a
      // quarter is 2 and half is 5; with maxN 3 a quarter is 0.
      const auto value = static_cast<std::int64_t>(std::floor(static_cast<double>(state_.maxN) * fraction));
      auto* chip = new ChoiceChip({.label = QString::fromUtf8(label),
                                   .onTap = [this, value] { set(value); },
                                   .color = argb(Kit::green)},
                                  chips);
      chip->setObjectName(QStringLiteral("form-army-chip-") + QString::number(i++));
    }
    column->addWidget(chips);
  }

  if (!state_.heavyUnits.empty()) {
    // Heavy equipment is all or nothing: the row toggles the whole block, and no count per type
    // can be chosen. Every change re-evaluates the form button, since it may be the only thing
    // left in the result.
    auto* heavy = new CheckRow({.title = QStringLiteral("ومعهم كل المعدات الثقيلة في الاحتياط"),
                                .subtitle = unitEntriesLine(state_.heavyUnits),
                                .checked = state_.heavy,
                                .onChanged =
                                    [this](bool on) {
                                      state_.heavy = on;
                                      show_();
                                    }},
                               this);
    heavy->setObjectName(QStringLiteral("form-army-heavy"));
    column->addWidget(heavy);
  }

  auto* actions = new QHBoxLayout;
  actions->setSpacing(8);
  actions->addStretch(1);
  auto* cancel = new GhostButton(
      {.label = QStringLiteral("إلغاء"), .action = [done] { done(std::nullopt); }, .compact = true}, this);
  cancel->setObjectName(QStringLiteral("form-army-cancel"));
  form_ = new PrimaryButton({.label = QStringLiteral("شكّل الجيش"),
                             .action =
                                 [this, done] {
                                   // The result is computed again on the tap rather than when the
                                   // button was made, so it holds the latest number and tick. An
                                   // empty result leaves the dialog open.
                                   UnitMap units = state_.result();
                                   if (!units.empty()) done(std::move(units));
                                 },
                             .color = argb(Kit::green),
                             .compact = true},
                            this);
  form_->setObjectName(QStringLiteral("form-army-go"));
  actions->addWidget(cancel);
  actions->addWidget(form_);
  column->addLayout(actions);
  // Must come after form_ is created, because show_ uses it without a check. It sets the button's
  // first state from the starting values.
  show_();
}

// Chip taps land here. The state is changed first, then its clamped text is copied to the field,
// so both show the same number.
void FormArmyDialog::set(std::int64_t value) {
  state_.set(value);
  if (field_) {
    field_->setText(state_.fieldText);
    field_->setCursorPosition(static_cast<int>(state_.fieldText.size()));
  }
  show_();
}

// Enables the form button exactly when the current choice contains at least one unit. Any new
// control that changes state_ has to call this afterwards.
void FormArmyDialog::show_() {
  form_->setEnabled(!state_.result().empty());
}

// Opens the forming dialog as a route and reports through done: the chosen units, or nullopt when
// it was cancelled, dismissed or couldn't be shown. A null done is accepted.
void showFormArmyDialog(QWidget* context, const UnitMap& reserves,
                        std::function<void(std::optional<UnitMap>)> done) {
  // Shared between the dialog's buttons and the route's closing callback. It starts as nullopt, so
  // closing by a way other than the form button reads as a cancel.
  auto chosen = std::make_shared<std::optional<UnitMap>>();
  auto* route = new DialogRoute(true, [chosen, done](const QVariant&) {
    if (done) done(*chosen);
  });
  const QPointer<DialogRoute> guard(route);
  auto* dialog = new FormArmyDialog(
      reserves,
      [guard, chosen](std::optional<UnitMap> units) {
        *chosen = std::move(units);
        if (guard) guard->close(QVariant(chosen->has_value()));
      },
      route->box());
  route->content()->addWidget(dialog);
  if (!showDialogRoute(context, route)) {
    if (done) done(std::nullopt);
    return;
  }
  // The amount field is absent when there is no infantry, so it is looked up by its object name
  // and given focus only if found.
  if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("form-army-amount"))) field->setFocus();
}

// ---- The tab ------------------------------------------------------------------------------------

Formations::Formations(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("military-formations"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  scroll_ = new LivePage(this);
  scroll_->setObjectName(QStringLiteral("military-formations-scroll"));
  frame->addWidget(scroll_);
  rebuild();
}

void Formations::rebuild() {
  // Does nothing once the controller is gone or disposed, so the last page stays up instead of
  // being built from a game that has ended. Otherwise a whole new page replaces the old one.
  if (!controller_ || controller_->disposed()) return;
  scroll_->setPage(build_());
}

/// A tap that opens a navigator entry while the tab is alive.
template <typename Entry>
std::function<void()> Formations::go_(Entry entry) {
  // The entry is captured by value and the tab through a QPointer. The check happens at tap time,
  // so a tap that arrives after the tab or its controller is gone has no effect.
  QPointer<Formations> self(this);
  return [self, entry] {
    if (self && self->controller_) navigate(self, self->controller_.data(), entry);
  };
}

QWidget* Formations::build_() {
  GameController& controller = *controller_;
  // The view is refreshed before any widget is made, since the sections below and addReserves_,
  // addWings_ and addFleets_ read view_. Calling those helpers without this step would show old
  // figures.
  view_ = formationsView(controller);
  auto* page = new QWidget(scroll_->place());
  page->setObjectName(QStringLiteral("military-formations-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 10, 14, 18);
  column->setSpacing(10);

  // 1–3. Orders for every army, the armies and the air-defence sites.
  column->addWidget(_formGhost(page, QStringLiteral("أوامر لكل الجيوش: الحدود، التجميع، العاصمة"),
                               go_(ShowWarRoom{.tab = 0}), "military_tech", Kit::red,
                               "formations-all-orders"));
  auto* armiesTitle = new SectionTitle(view_.armiesTitle, iconNamed("shield"), nullptr, argb(Kit::red), page);
  armiesTitle->setObjectName(QStringLiteral("formations-armies-title"));
  armiesTitle->setAccessibleName(view_.armiesTitle);
  column->addWidget(armiesTitle);
  if (!view_.sitesLabel.isEmpty())
    column->addWidget(_formGhost(page, view_.sitesLabel, go_(ShowWarRoom{.tab = 2}), "radar", Kit::sky,
                                 "formations-sites"));

  // 4. One card per army.
  for (const FormationArmyView& army : view_.armies) column->addWidget(armyCard_(army, page));

  // 5. The expendable weapons in the depot.
  if (!view_.munitions.isEmpty()) {
    // Made without a parent because the label is handed to the GlassPanel that wraps it.
    auto* text = _formLine(view_.munitions, 12.5, 500, Kit::grey, QStringLiteral("formations-munitions-text"),
                           nullptr);
    auto* panel = new GlassPanel(text, page);
    panel->setObjectName(QStringLiteral("formations-munitions"));
    column->addWidget(panel);
  }

  // 6. The reserves and the way to form them.
  addReserves_(column, page);

  // 7. The bases.
  column->addWidget(_formGhost(page, QStringLiteral("قواعدنا العسكرية في الداخل والخارج"),
                               go_(ShowBasesSheet{}), "fort", Kit::amber, "formations-bases"));

  // 8. The air wings; 1200 has none.
  addWings_(column, page);

  // 9–10. The fleets.
  addFleets_(column, page);
  // Takes up the spare height, so a short page keeps its cards at the top instead of spreading
  // them out.
  column->addStretch(1);
  return page;
}

/// The reserves in the depots, with the way to form an army of them.
void Formations::addReserves_(QVBoxLayout* column, QWidget* page) {
  QPointer<Formations> self(this);
  if (!view_.reserves.empty()) {
    auto* inner = new QWidget;
    auto* box = new QVBoxLayout(inner);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(8);
    box->addWidget(_formLine(QStringLiteral("الاحتياط في المستودعات"), 14, 800, 0xFFFFFFFF,
                             QStringLiteral("formations-reserve-title"), inner));
    box->addWidget(
        _formLine(view_.reserveLine, 12.5, 500, Kit::grey, QStringLiteral("formations-reserve-line"), inner));
    // The tap gets its own copy of the reserves. view_ is overwritten by each rebuild, while an
    // open dialog goes on working with the figures it was opened with.
    const UnitMap reserves = view_.reserves;
    auto* form = new PrimaryButton(
        {.label = QStringLiteral("تشكيل جيش جديد في العاصمة"),
         .action =
             [self, reserves] {
               if (!self || !self->controller_) return;
               // The answer arrives later, when the dialog closes, so the tab and controller are
               // tested again there and not just on the tap. A cancel comes as nullopt and sends
               // no order.
               showFormArmyDialog(self, reserves, whenShown(self, [self](std::optional<UnitMap> units) {
                                    if (units && !units->empty() && self && self->controller_)
                                      formArmy(self, *self->controller_, *units);
                                  }));
             },
         .icon = iconNamed("add"),
         .color = argb(Kit::green),
         .expand = true},
        inner);
    form->setObjectName(QStringLiteral("formations-form-army"));
    box->addWidget(form);
    auto* panel = new GlassPanel(inner, page);
    panel->setObjectName(QStringLiteral("formations-reserves"));
    column->addWidget(panel);
  }
}

void Formations::addWings_(QVBoxLayout* column, QWidget* page) {
  GameController& controller = *controller_;
  const GameState& state = controller.state();
  if (!isMedieval()) {
    auto* wingsTitle = new SectionTitle(view_.wingsTitle, iconNamed("flight"), nullptr, argb(Kit::sky), page);
    wingsTitle->setObjectName(QStringLiteral("formations-wings-title"));
    wingsTitle->setAccessibleName(view_.wingsTitle);
    column->addWidget(wingsTitle);
    if (view_.wings.empty())
      column->addWidget(_formLine(QStringLiteral("لا توجد قواعد جوية. ابنِ قاعدة جوية لتشغيل الطائرات."), 12.5,
                                  500, Kit::grey, QStringLiteral("formations-wings-empty"), page));
    for (std::int64_t id : view_.wings) {
      // Finds the wing by the id kept in the view; an id no longer in the state gets no card. The
      // fleets below are handled the same way.
      auto it = std::find_if(state.airWings.begin(), state.airWings.end(),
                             [id](const AirWing& w) { return w.id == id; });
      if (it != state.airWings.end()) column->addWidget(new WingCard(controller, *it, page));
    }
  }
}

void Formations::addFleets_(QVBoxLayout* column, QWidget* page) {
  GameController& controller = *controller_;
  const GameState& state = controller.state();
  auto* fleetsTitle =
      new SectionTitle(view_.fleetsTitle, iconNamed("sailing"), nullptr, argb(Kit::teal), page);
  fleetsTitle->setObjectName(QStringLiteral("formations-fleets-title"));
  fleetsTitle->setAccessibleName(view_.fleetsTitle);
  column->addWidget(fleetsTitle);
  // Shown even when the player has no fleets, since that is when the blocker text applies.
  if (!view_.navyLine.isEmpty())
    column->addWidget(_formLine(view_.navyLine, 12.5, 600, view_.navyStranded ? Kit::amber : Kit::grey,
                                QStringLiteral("formations-navy-line"), page));
  if (!view_.fleets.empty()) {
    // The link to the sea orders appears only when there is at least one fleet; the label drops
    // carriers and submarines in the medieval era.
    column->addWidget(
        _formGhost(page,
                   isMedieval() ? QStringLiteral("إبحار وتشكيل الأساطيل: قيادة الجيوش")
                                : QStringLiteral("إبحار وتشكيل الأساطيل والحاملات والغواصات: قيادة الجيوش"),
                   go_(ShowWarRoom{.section = WarTab::sea}), "directions_boat", Kit::teal, "formations-sea"));
    for (std::int64_t id : view_.fleets) {
      auto it =
          std::find_if(state.fleets.begin(), state.fleets.end(), [id](const Fleet& f) { return f.id == id; });
      if (it != state.fleets.end()) column->addWidget(new FleetCard(controller, *it, page));
    }
  }
}

/// An army's card: its name and line, opening its sheet, with the way to it on the map.
QWidget* Formations::armyCard_(const FormationArmyView& army, QWidget* page) {
  // The army's id makes the object names distinct: army 7 gives formation-army-7, with -line and
  // -map added for the parts inside.
  const QString key = QStringLiteral("formation-army-") + QString::number(army.army);
  // The card is itself a button that opens the army's sheet, and the map button sits inside it
  // with a separate action.
  auto* card = new EraCardButton(go_(ShowArmySheet{.army = army.army}), page);
  card->setObjectName(key);
  card->setText(army.name);
  card->setCursor(Qt::PointingHandCursor);
  auto* line = new QHBoxLayout(card);
  line->setContentsMargins(12, 10, 8, 10);
  line->setSpacing(10);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(3);
  texts->addWidget(new LineText(army.name, 14.5, 800, Qt::white, card));
  texts->addWidget(_formLine(army.line, 12, 500, Kit::grey, key + QStringLiteral("-line"), card));
  line->addLayout(texts, 1);
  auto* map = new TextButton({.label = QString(),
                              .action = go_(ShowArmyOnMap{.army = army.army}),
                              .icon = iconNamed("map"),
                              .color = argb(Kit::sky),
                              .compact = true},
                             card);
  map->setObjectName(key + QStringLiteral("-map"));
  map->setToolTip(QStringLiteral("أرني الجيش على الخريطة"));
  // The map button has an icon but no label, so the tooltip text also serves as the name that
  // screen readers can announce.
  map->setAccessibleName(map->toolTip());
  line->addWidget(map, 0, Qt::AlignVCenter);
  return card;
}

}  // namespace dravik
