/*
 * Works out how many soldiers can be trained now and lets the player choose a number through a
 * text field, a slider or chips that stay in step. TrainDialogState holds the figures and the
 * arithmetic without touching widgets, while TrainDialog forwards input to it and redraws from it.
 * The limits are read once at opening, so later changes in the game do not move them. trainCustom
 * ties this together: the chosen count closes the route, and the route's answer handler sends the
 * train command.
 */
#include "features/war/train_dialog.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QSlider>

#include <algorithm>
#include <cmath>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "ui/answer_context.h"
#include "ui/chip_wrap.h"
#include "ui/count_tap.h"
#include "ui/counted.h"
#include "ui/dialog_actions.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/number_field.h"
#include "ui/still_shown.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/war/military_system.h"
#include "model/country_state.h"
#include "model/game_state.h"
#include "rules/units.h"
#include "ui/counted_units.h"

namespace dravik {
namespace {

constexpr double kTrainDialogDays = 60;
constexpr std::int64_t kStartCount = 200'000;
// Caps the slider's resolution; with a maximum above 200,000 one step covers more than a thousand
// soldiers.
constexpr int kMaxDivisions = 200;

std::int64_t _whole(double x) {
  // Written as a negated comparison so that NaN gives 0 just as negative numbers do.
  if (!(x > 0)) return 0;
  // Far beyond any treasury; keeps the conversion defined.
  return x >= 9.0e18 ? std::int64_t{9'000'000'000'000'000'000} : static_cast<std::int64_t>(std::floor(x));
}

}  // namespace

// ---- The figures --------------------------------------------------------------------------------

TrainDialogState TrainDialogState::make(double perSoldier, double freeManpower, double treasury,
                                        double trainingEffect, bool byMoney) {
  TrainDialogState s;
  s.perSoldier = perSoldier;
  s.byMoney = byMoney;
  s.manpower = _whole(freeManpower);
  // A price of zero cannot limit the count, so manpower becomes the limit and the division is
  // avoided.
  s.affordable = perSoldier > 0 ? _whole(treasury / perSoldier) : s.manpower;
  s.maxN = std::min(s.manpower, s.affordable);
  // The training effect shortens the time, at best to half: 0.2 gives 0.8 and so 48 days, 0.7 is
  // held at 0.5 and so 30 days, and a negative effect leaves the full 60.
  s.speed = std::clamp(1 - trainingEffect, 0.5, 1.0);
  s.count = std::min(s.maxN, kStartCount);
  s.fieldText = QString::number(s.count);
  return s;
}

TrainDialogState TrainDialogState::of(const GameController& controller) {
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const int player = state.player;
  const CountryState& own = state.countries[static_cast<std::size_t>(player)];
  const MilitarySystem& military = sim.military();
  // Free manpower is the cap minus the soldiers already serving; if more serve than the cap
  // allows, _whole turns the negative difference into 0.
  return make(unitDef(UnitType::infantry).cost,
              military.manpowerCap(own) - military.soldiersInService(player), own.treasury,
              sim.economy().countryEffect(player, "training"), military.manpowerByMoney(player));
}

void TrainDialogState::set(double value) {
  // The figures behind maxN pass through _whole in make, so it is not negative and the bounds
  // given to std::clamp are in order.
  count = std::clamp<std::int64_t>(_whole(value), 0, maxN);
  fieldText = QString::number(count);
}

void TrainDialogState::edit(const QString& text) {
  fieldText = text;
  // Text that gives no count turns the choice into 0, which disables the train button through
  // canTrain.
  count = readCount(text, maxN).value_or(0);
}

int TrainDialogState::divisions() const {
  if (maxN <= 0) return 0;
  // One step per thousand, at least 1 and at most 200: a maxN of 500 gives 1, 50,000 gives 50 and
  // 1,000,000 gives 200.
  return static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(maxN / 1000, 1), kMaxDivisions));
}

std::int64_t TrainDialogState::atSlider(int position) const {
  const int steps = divisions();
  if (steps <= 0) return 0;
  const double value = static_cast<double>(maxN) * std::clamp(position, 0, steps) / steps;
  // With a maxN of 1,000,000 there are 200 steps, so position 3 gives 15,000. Rounding can pass
  // the maximum: with 1,500, position 1 gives 2,000, which set then clamps back to 1,500.
  return _whole(std::round(value / 1000) * 1000);
}

int TrainDialogState::sliderPosition() const {
  const int steps = divisions();
  if (steps <= 0) return 0;
  // Reverses the scaling in atSlider: 200,000 of 1,000,000 over 200 steps is position 40.
  return static_cast<int>(std::lround(static_cast<double>(count) * steps / static_cast<double>(maxN)));
}

std::vector<std::pair<QString, std::int64_t>> TrainDialogState::chips() const {
  // Quarter and half are rounded down, so a maxN of 3 offers 0, 1 and 3.
  return {{QStringLiteral("ربع"), _whole(static_cast<double>(maxN) * 0.25)},
          {QStringLiteral("نصف"), _whole(static_cast<double>(maxN) * 0.5)},
          {QStringLiteral("الكل"), maxN}};
}

QString TrainDialogState::line() const {
  const QString money = QStringLiteral("تكفي الخزينة لـ ") + Fmt::people(static_cast<double>(affordable));
  if (byMoney) return QStringLiteral("بلا حد سكاني · ") + money;
  return QStringLiteral("المتاح للتجنيد ") + Fmt::people(static_cast<double>(manpower)) +
         QStringLiteral(" · ") + money;
}

int TrainDialogState::days() const {
  return static_cast<int>(std::lround(speed * kTrainDialogDays));
}

QString TrainDialogState::summary() const {
  return countedSoldiers(count) + QStringLiteral(" · التكلفة ") +
         Fmt::money(static_cast<double>(count) * perSoldier) + QStringLiteral(" · يجهزون خلال ") +
         counted(days(), nouns::day, CountCase::after);
}

// ---- The dialog ---------------------------------------------------------------------------------

TrainDialog::TrainDialog(TrainDialogState state, std::function<void(std::int64_t)> train, QWidget* parent)
    : QWidget(parent), state_(std::move(state)) {
  setObjectName(QStringLiteral("train-dialog"));
  QVBoxLayout* column = dialogColumn(this, QStringLiteral("تدريب عدد تختاره"), QStringLiteral("train-title"));
  column->addWidget(wrappedLabel(state_.line(), 12.5, 500, Kit::grey, QStringLiteral("train-line"), this));

  field_ = addCountField(
      column, QStringLiteral("عدد الجنود"), QStringLiteral("جندي"),
      {.text = state_.fieldText, .objectName = QStringLiteral("train-amount"), .whole = true}, this);
  // textEdited fires for user input only, so the setText call in set does not come back through
  // edit.
  connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
    state_.edit(text);
    show_();
  });

  if (state_.maxN > 0) {
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("train-slider"));
    slider_->setRange(0, state_.divisions());
    slider_->setPageStep(1);
    // The value is set before the signal is connected, because the handler would otherwise use
    // summary_ and train_ before they exist.
    slider_->setValue(state_.sliderPosition());
    connect(slider_, &QSlider::valueChanged, this, [this](int position) {
      if (!syncing_) set(static_cast<double>(state_.atSlider(position)));
    });
    column->addWidget(slider_);
  }

  auto* chips = new ChipWrap(6, this);
  chips->setObjectName(QStringLiteral("train-chips"));
  int i = 0;
  for (const auto& [label, n] : state_.chips()) {
    const std::int64_t value = n;
    auto* chip = new ChoiceChip({.label = label,
                                 .onTap = [this, value] { set(static_cast<double>(value)); },
                                 .color = argb(Kit::green)},
                                chips);
    chip->setObjectName(QStringLiteral("train-chip-") + QString::number(i++));
  }
  column->addWidget(chips);

  summary_ = plainLabel(QString(), 14, 800, Qt::white, this);
  summary_->setObjectName(QStringLiteral("train-summary"));
  summary_->setWordWrap(true);
  column->addWidget(summary_);
  if (state_.maxN <= 0)
    column->addWidget(
        wrappedLabel(QStringLiteral("لا مجال للتجنيد الآن: غيّر قانون التجنيد أو انتظر نمو الخزينة."), 12.5,
                     700, Kit::red, QStringLiteral("train-none"), this));

  auto* actions = new QHBoxLayout;
  actions->setSpacing(8);
  actions->addStretch(1);
  // Cancelling reports 0, which trainCustom turns into an empty answer.
  auto* cancel = new GhostButton(
      {.label = QStringLiteral("إلغاء"), .action = [train] { train(0); }, .compact = true}, this);
  cancel->setObjectName(QStringLiteral("train-cancel"));
  train_ = new PrimaryButton({.label = QStringLiteral("درّب"),
                              .action =
                                  [this, train] {
                                    if (state_.canTrain()) train(state_.count);
                                  },
                              .color = argb(Kit::green),
                              .compact = true},
                             this);
  train_->setObjectName(QStringLiteral("train-go"));
  actions->addWidget(cancel);
  actions->addWidget(train_);
  column->addLayout(actions);
  show_();
}

void TrainDialog::set(double value) {
  state_.set(value);
  field_->setText(state_.fieldText);
  field_->setCursorPosition(static_cast<int>(state_.fieldText.size()));
  show_();
}

void TrainDialog::show_() {
  summary_->setText(state_.summary());
  train_->setEnabled(state_.canTrain());
  if (slider_) {
    // QSlider emits valueChanged for changes made in code too. Without the flag, typing 12,345
    // with a maxN of 200,000 would move the slider to 12, and its handler would replace the typed
    // number with 12,000.
    syncing_ = true;
    slider_->setValue(state_.sliderPosition());
    syncing_ = false;
  }
}

void trainCustom(QWidget* context, GameController& controller) {
  const QPointer<GameController> target(&controller);
  const QPointer<QWidget> caller(context);
  auto* route = new DialogRoute(true, whenShown(context, [target, caller](const QVariant& value) {
                                  // A route closed without a value counts as 0 and sends nothing.
                                  const std::int64_t n = value.isValid() ? value.toLongLong() : 0;
                                  if (n <= 0 || !target) return;
                                  runAct(answerContext(caller), *target, GameCommand::train(n),
                                         {.success = QStringLiteral("بدأ تدريب ") + countedSoldiers(n)});
                                }));
  // The dialog sits inside the route's box and its callback closes that same route, so the
  // callback holds a guarded pointer instead of assuming that the route still exists.
  const QPointer<DialogRoute> guard(route);
  auto* dialog = new TrainDialog(
      TrainDialogState::of(controller),
      [guard](std::int64_t n) {
        if (guard) guard->close(n > 0 ? QVariant::fromValue(static_cast<qint64>(n)) : QVariant());
      },
      route->box());
  route->content()->addWidget(dialog);
  // The dialog belongs to the route, so it must not be touched when the route could not be shown.
  if (!showDialogRoute(context, route)) return;
  if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("train-amount"))) field->setFocus();
}

}  // namespace dravik
