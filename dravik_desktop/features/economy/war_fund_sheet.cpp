/*
 * Lets the player send money and depot equipment to another member of their bloc. warFundView
 * reads the game state into a plain WarFundView, and WarFund::rebuild lays that out as a
 * completely new body whenever the game reports a change, a member is chosen, or a send starts or
 * finishes. The line edits and the counts in state_.chosen live longer than any one body, so each
 * rebuild first parks the fields under the WarFund itself and then moves them into the new body.
 * sendFund takes a snapshot of the form, asks for confirmation, and only then runs the command,
 * with state_.sending holding back a second send meanwhile.
 */
#include "features/economy/war_fund_sheet.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/chip_wrap.h"
#include "ui/counted_units.h"
#include "ui/dialog_service.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/navigator_game_entry.h"
#include "ui/number_input.h"
#include "ui/sheet_body.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/bloc_affairs.h"
#include "model/country_state.h"
#include "model/game_state.h"
#include "rules/units.h"

namespace dravik {
namespace {

/// The field's widget moves into the new body; it keeps the keyboard when it had it.
void _wfAdopt(QWidget* field, QWidget* parent, QBoxLayout* into, int stretch = 0) {
  const bool focused = field->hasFocus();
  field->setParent(parent);
  into->addWidget(field, stretch);
  // setParent hides a widget, so a field moved into the new body stays invisible without this
  // call.
  field->show();
  if (focused) field->setFocus();
}

// The input hint only steers on-screen keyboards and no validator is set, so any text can be
// typed. Rejecting bad text is left to warFundAmount and warFundCount.
QLineEdit* _wfNumberField(const QString& name, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setPlaceholderText(QStringLiteral("0"));
  field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  return field;
}

}  // namespace

const std::vector<WarFundUnit>& warFundUnits() {
  // Built once on first use, so the returned reference stays valid for the life of the program.
  // WarFundState::unit starts at 1'000'000 and must match one of these entries, since addMoney_
  // finds the selected row by comparing the values.
  static const std::vector<WarFundUnit> units = {
      {1'000'000, QStringLiteral("تريليون $")},
      {1'000, QStringLiteral("مليار $")},
      {1, QStringLiteral("مليون $")},
  };
  return units;
}

// Reads everything fresh from the controller and changes nothing. For a locked fund only `lock` is
// filled; the other fields keep their defaults, which rebuild relies on when it shows the hint
// alone.
WarFundView warFundView(const GameController& controller, int target, bool sending) {
  const GameState& state = controller.state();
  const int player = state.player;
  WarFundView view;
  if (std::optional<std::string> lock = controller.sim().blocAffairs().warFundLocked(player)) {
    view.lock = qtext(*lock);
    return view;
  }
  // Only the first bloc that lists the player counts, hence the break at the end of the body. A
  // player in no bloc leaves `members` empty, and addMembers_ then shows a line of text instead of
  // chips.
  for (const Bloc& bloc : state.blocs) {
    if (std::find(bloc.members.begin(), bloc.members.end(), player) == bloc.members.end()) continue;
    for (const std::int64_t m : bloc.members) {
      const int member = static_cast<int>(m);
      // The range is checked before the id is used as an index on the next line; the player's own
      // country is skipped too, as nobody sends to themselves.
      if (member == player || member < 0 || member >= state.n()) continue;
      if (!state.countries[static_cast<std::size_t>(member)].alive) continue;
      view.members.push_back(
          {.country = member, .name = qtext(state.nameOf(member)), .selected = member == target});
    }
    break;
  }
  const CountryState& own = state.countries.at(static_cast<std::size_t>(player));
  view.treasuryLine = QStringLiteral("في خزينتنا ") + Fmt::money(own.treasury);
  for (const auto& [type, def] : unitDefs()) {
    const std::int64_t held = own.depotCount(type);
    // Types without stock are left out, and keepFields_ uses that absence to decide which count
    // fields to drop.
    if (held <= 0) continue;
    view.stocked.push_back({.type = type,
                            .key = qtext(toName(type)),
                            .label = qtext(def.plural) + QStringLiteral(" (لدينا ") +
                                     Fmt::count(static_cast<double>(held)) + QStringLiteral(")"),
                            .held = held});
  }
  // A target of -1 means that no member is chosen: nameOf is then not called, the label asks for a
  // country first, and the button stays disabled.
  view.sendLabel = target < 0 ? QStringLiteral("اختر الدولة أولاً")
                              : QStringLiteral("أرسل إلى ") + qtext(state.nameOf(target));
  view.sendEnabled = target >= 0 && !sending;
  return view;
}

// The result is in millions. For example, "3" with the unit 1'000 gives 3000, and text that is no
// number gives 0.
double warFundAmount(const QString& text, double unitMillions) {
  return readNumber(text.trimmed()).value_or(0) * unitMillions;
}

// Turns typed text into a count the depot can cover. With 5 held, "12" gives 5, "3" gives 3, and
// "0" gives nothing.
std::optional<std::int64_t> warFundCount(const QString& text, std::int64_t held) {
  const std::optional<double> n = readNumber(text.trimmed(), {.whole = true});
  if (!n || !std::isfinite(*n) || *n < 1) return std::nullopt;
  // The value is capped at 9.0e18 while still a double, because converting one beyond the range of
  // int64 (about 9.22e18) is undefined behaviour. The limit of `held` is applied after the
  // conversion, in whole numbers.
  return std::min(held, static_cast<std::int64_t>(std::min(*n, 9.0e18)));
}

// Types with a count of 0 or less are skipped, and if no goods remain the equipment line says that
// nothing is sent.
QString warFundSummary(double amount, const UnitCounts& units) {
  QStringList goods;
  for (const auto& [type, n] : units)
    if (n > 0) goods << countedUnits(n, type);
  return QStringLiteral("المبلغ: ") + Fmt::money(amount) + QStringLiteral("\nالمعدات: ") +
         (goods.isEmpty() ? QStringLiteral("لا شيء") : goods.join(QStringLiteral("، "))) +
         QStringLiteral("\nيصل فوراً ولا يعود.");
}

WarFund::WarFund(GameController& controller, QWidget* parent) : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("war-fund"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  // The amount field has to exist before the first rebuild, since keepFields_ uses state_.amount
  // without a null check. It is made once and hidden until addMoney_ places it.
  state_.amount = _wfNumberField(QStringLiteral("war-fund-amount"), this);
  state_.amount->setLayoutDirection(Qt::LeftToRight);  // an amount is written left to right
  state_.amount->hide();
  // With `this` as the context object, Qt drops the connection when the widget is destroyed. A
  // disposed controller is no longer read.
  connect(&controller, &GameController::changed, this, [this] {
    if (controller_ && !controller_->disposed()) rebuild();
  });
  rebuild();
}

// Returns the type's existing field with its text intact, or makes one the first time the type is
// shown. The map lookup inserts a null QPointer for a new type, which the check below then fills
// through the reference.
QLineEdit* WarFund::_countField(const WarFundStock& stock) {
  QPointer<QLineEdit>& field = state_.counts[stock.type];
  if (!field) {
    field = _wfNumberField(QStringLiteral("war-fund-count-") + stock.key, this);
    field->setFixedWidth(90);
    // The type is copied because `stock` refers into view_.stocked, which the next rebuild
    // replaces while the field and its connection live on.
    const UnitType type = stock.type;
    connect(field.data(), &QLineEdit::textEdited, this,
            [this, type](const QString& text) { _count(type, text); });
  }
  return field;
}

// The order matters: the new view comes first because keepFields_ compares the fields with its
// stocked types, and the old body is released before the new one takes the fields over.
void WarFund::rebuild() {
  if (!controller_) return;
  view_ = warFundView(*controller_, state_.target, state_.sending);

  keepFields_();

  QScrollArea* scroll = nullptr;
  QVBoxLayout* column = introColumn(
      this, scroll, 10,
      QStringLiteral(
          "يفتح حين تنتهي حمايتك: ترسل أي مبلغ بلا حد، ومعدات عسكرية من مستودعاتك، لأي دولة في تكتلك. تصل "
          "فوراً، ويراها أعضاء التكتل في سجله."),
      QStringLiteral("war-fund-intro"));
  // Remembered so that the next keepFields_ can remove this body.
  content_ = scroll;
  QWidget* body = column->parentWidget();

  // The hint replaces the whole form. The amount field stays parked and hidden under this widget,
  // so its text is still there once the lock ends; the count fields are gone, as a locked view
  // lists no stock.
  if (view_.lock) {
    auto* hint = new EmptyHint(*view_.lock, iconNamed("lock"), body);
    hint->setObjectName(QStringLiteral("war-fund-lock"));
    column->addWidget(hint);
    column->addStretch(1);
    layout()->addWidget(scroll);
    return;
  }

  addMembers_(column, body);
  addMoney_(column, body);
  addStock_(column, body);

  QPointer<WarFund> self(this);
  auto* send = new PrimaryButton({.label = view_.sendLabel,
                                  .action =
                                      [self] {
                                        if (self) self->sendFund();
                                      },
                                  .color = argb(Kit::red),
                                  .expand = true},
                                 body);
  send->setObjectName(QStringLiteral("war-fund-send"));
  // Disabled without a target and while a send runs; sendFund repeats both checks itself.
  send->setEnabled(view_.sendEnabled);
  column->addWidget(send);
  column->addStretch(1);
  layout()->addWidget(scroll);
}

/// The fields outlive the body: they are taken out of it before it goes.
void WarFund::keepFields_() {
  // Fields of types the depot no longer holds go, and their counts with them.
  for (auto it = state_.counts.begin(); it != state_.counts.end();) {
    // When a type's stock falls to 0, its field, the text in it and its chosen count all go. If
    // the type is stocked again later, it starts with an empty field.
    const bool stocked = std::any_of(view_.stocked.begin(), view_.stocked.end(),
                                     [&](const WarFundStock& s) { return s.type == it->first; });
    if (stocked) {
      ++it;
      continue;
    }
    if (it->second) it->second->deleteLater();
    state_.chosen.erase(it->first);
    // erase returns the next element, so the loop advances only in the branch that keeps the
    // entry.
    it = state_.counts.erase(it);
  }
  // The kept fields leave the old body before it goes.
  state_.amount->setParent(this);
  // No layout places the field while it is parked here, so it stays hidden until _wfAdopt shows it
  // again.
  state_.amount->hide();
  for (auto& [type, field] : state_.counts)
    if (field) {
      field->setParent(this);
      field->hide();
    }
  // Null before the first rebuild. Deletion is deferred because a rebuild can start from a tap on
  // a chip inside this very body, and deleting it at once would destroy the chip while its handler
  // is still running.
  if (content_) {
    content_->hide();
    content_->setParent(nullptr);
    content_->deleteLater();
  }
}

/// The bloc's members to send to, one chip each.
void WarFund::addMembers_(QVBoxLayout* column, QWidget* body) {
  column->addWidget(new SectionTitle(QStringLiteral("إلى من؟"), iconNamed("groups"), nullptr, {}, body));
  if (view_.members.empty()) {
    column->addWidget(wrappedLabel(QStringLiteral("لا أعضاء آخرين في تكتلك."), 12.5, 500, Kit::grey,
                                   QStringLiteral("war-fund-alone"), body));
  } else {
    auto* chips = new ChipWrap(6, body);
    chips->setObjectName(QStringLiteral("war-fund-members"));
    QPointer<WarFund> self(this);
    for (const WarFundMember& m : view_.members) {
      // Copied for the lambda: `m` refers into view_.members, which choosing a member replaces
      // through rebuild.
      const int member = m.country;
      auto* chip = new ChoiceChip({.label = m.name,
                                   .selected = m.selected,
                                   .onTap =
                                       [self, member] {
                                         if (self) self->_choose(member);
                                       }},
                                  chips);
      chip->setObjectName(QStringLiteral("war-fund-member-") + QString::number(member));
    }
    column->addWidget(chips);
  }
}

/// The amount, in the unit chosen, and the treasury under it.
void WarFund::addMoney_(QVBoxLayout* column, QWidget* body) {
  column->addWidget(new SectionTitle(QStringLiteral("المال"), iconNamed("payments"), nullptr, {}, body));
  auto* moneyRow = new QHBoxLayout;
  moneyRow->setSpacing(8);
  _wfAdopt(state_.amount, body, moneyRow, 1);
  // Unlike the amount field, the drop-down is made anew with every body; the selection survives in
  // state_.unit.
  auto* unit = new QComboBox(body);
  unit->setObjectName(QStringLiteral("war-fund-unit"));
  for (const WarFundUnit& u : warFundUnits()) {
    unit->addItem(u.label, u.millions);
    // Comparing doubles for equality is sound here, because state_.unit holds either its default
    // or a value taken unchanged from this same table.
    if (u.millions == state_.unit) unit->setCurrentIndex(unit->count() - 1);
  }
  // Connected only after the list is filled. The first addItem selects row 0, so an earlier
  // connection would overwrite a stored unit of 1 with 1'000'000 on every rebuild.
  connect(unit, &QComboBox::currentIndexChanged, this, [this, unit](int index) {
    if (index >= 0) state_.unit = unit->itemData(index).toDouble();
  });
  moneyRow->addWidget(unit);
  column->addLayout(moneyRow);
  column->addWidget(
      wrappedLabel(view_.treasuryLine, 12.5, 500, Kit::grey, QStringLiteral("war-fund-treasury"), body));
}

/// A count for each type the depots hold.
void WarFund::addStock_(QVBoxLayout* column, QWidget* body) {
  column->addWidget(
      new SectionTitle(QStringLiteral("المعدات من المستودعات"), iconNamed("inventory_2"), nullptr, {}, body));
  if (view_.stocked.empty())
    column->addWidget(wrappedLabel(QStringLiteral("مستودعاتنا فارغة."), 12.5, 500, Kit::grey,
                                   QStringLiteral("war-fund-empty"), body));
  for (const WarFundStock& stock : view_.stocked) {
    auto* line = new QWidget(body);
    line->setObjectName(QStringLiteral("war-fund-unit-") + stock.key);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    QLabel* label = plainLabel(stock.label, 13.5, 700, Qt::white, line);
    label->setObjectName(QStringLiteral("war-fund-label-") + stock.key);
    row->addWidget(label, 1);
    // Puts the kept field into the new line, so a rebuild in the middle of typing does not lose
    // the text.
    _wfAdopt(_countField(stock), line, row);
    column->addWidget(line);
  }
}

// Tapping the member already chosen does nothing; another one needs a rebuild to move the
// highlight and rename the send button.
void WarFund::_choose(int member) {
  if (state_.target == member) return;
  state_.target = member;
  rebuild();
}

// Runs on each edit by the user and limits the count by the depot's present stock, not by the
// figure in view_. Text that gives no valid count removes the type, so `chosen` holds no leftover
// from earlier text.
void WarFund::_count(UnitType type, const QString& text) {
  if (!controller_) return;
  const GameState& world = controller_->state();
  const std::int64_t held = world.countries.at(static_cast<std::size_t>(world.player)).depotCount(type);
  if (const std::optional<std::int64_t> n = warFundCount(text, held))
    state_.chosen.insertOrAssign(type, *n);
  else
    state_.chosen.erase(type);
}

// Clearing a field from code emits textChanged but not textEdited, so _count does not run and the
// chosen counts have to be emptied here as well. Target and unit are kept.
void WarFund::_clear() {
  state_.amount->clear();
  for (auto& [type, field] : state_.counts)
    if (field) field->clear();
  state_.chosen = {};
}

void WarFund::sendFund() {
  if (!controller_ || state_.target < 0 || state_.sending) return;
  // Target, amount and units are copied before the question is asked, so what is sent is what the
  // dialog listed, even if the form changes while it is open.
  const int target = state_.target;
  const double amount = warFundAmount(state_.amount->text(), state_.unit);
  const UnitCounts units = state_.chosen;
  const QString name = qtext(controller_->state().nameOf(target));
  QPointer<WarFund> self(this);
  DialogService::current().confirm(
      this,
      {.title = QStringLiteral("تمويل حربي إلى ") + name,
       .text = warFundSummary(amount, units),
       .accept = QStringLiteral("أرسل"),
       .cancel = QStringLiteral("تراجع"),
       .acceptColor = argb(Kit::red),
       .icon = iconNamed("volunteer_activism"),
       .iconColor = argb(Kit::red)},
      [self, target, amount, units](bool go) {
        // Everything is checked again because the sheet may have closed, the controller gone or
        // another send begun before the answer came.
        if (!go || !self || !self->isVisible() || !self->controller_ || self->state_.sending) return;
        // Set before the rebuild, so that the new body already has its send button disabled while
        // the command runs.
        self->state_.sending = true;
        self->rebuild();
        runAct(self, *self->controller_, GameCommand::warFund(target, units, amount))
            .then(self.data(), [self](bool ok) {
              if (!self || !self->isVisible()) return;
              self->state_.sending = false;
              // Only a successful send empties the form; after a failure the typed values stay for
              // another try. The rebuild that follows enables the button again.
              if (ok) self->_clear();
              self->rebuild();
            });
      });
}

void showWarFundSheet(QWidget* context, GameController& controller, std::function<void()> done) {
  showPanelSheet(
      context, controller, 0.9,
      [](GameController& controller) -> QWidget* {
        return namedGameSheet(QStringLiteral("war-fund-sheet"), {.title = QStringLiteral("التمويل الحربي"),
                                                                 .icon = iconNamed("volunteer_activism"),
                                                                 .iconColor = argb(Kit::red),
                                                                 .child = new WarFund(controller)});
      },
      std::move(done));
}

void registerWarFundSheet(Navigator& navigator) {
  addGameEntry<ShowWarFundSheet>(navigator, showWarFundSheet);
}

}  // namespace dravik
