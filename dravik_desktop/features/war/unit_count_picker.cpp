/*
 * Shows a dialog with one block per offered unit type and hands the chosen counts to a callback. A
 * shared UnitPickState holds the offer, the choice and guarded pointers to the controls; a button
 * or slider calls its set, which stores the value and redraws from a fresh unitPickView.
 * unitPickResult goes through the same view function, so the answer obeys the limits the dialog
 * shows. The route's answer handler keeps the state alive, while the controls refer to it weakly.
 */
#include "features/war/unit_count_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "ui/count_slider.h"
#include "ui/count_tap.h"
#include "ui/dialog_actions.h"
#include "ui/dialog_route.h"
#include "ui/widgets.h"

#include "rules/units.h"

namespace dravik {

UnitPickView unitPickView(const UnitCounts& available, const UnitCounts& choice) {
  UnitPickView view;
  for (const auto& [type, offered] : available) {
    // Limiting both numbers keeps a row valid whatever the caller passes: an offer of 5 with a
    // choice of 8 shows 5 and disables plus, and an offer of -2 becomes 0 with both buttons
    // disabled.
    const std::int64_t maximum = std::max<std::int64_t>(offered, 0);
    const std::int64_t value = std::clamp<std::int64_t>(choice.valueOr(type, 0), 0, maximum);
    const QString name = QString::fromStdString(unitDef(type).name);
    view.rows.push_back({.type = type,
                         .name = name,
                         .value = value,
                         .maximum = maximum,
                         .minusEnabled = value >= 1,
                         .plusEnabled = value < maximum,
                         .sliderSteps = CountSlider::steps(maximum),
                         .countTitle = QStringLiteral("كم ") + name + QStringLiteral("؟")});
    // One type above zero is enough to confirm; an empty offer leaves confirming disabled.
    if (value > 0) view.confirmEnabled = true;
  }
  return view;
}

UnitCounts unitPickResult(const UnitCounts& available, const UnitCounts& choice) {
  UnitCounts out;
  // Reading the rows of the view applies its limits to the answer, so a stored 8 against an offer
  // of 5 is returned as 5.
  for (const UnitPickRow& row : unitPickView(available, choice).rows)
    if (row.value > 0) out.insertOrAssign(row.type, row.value);
  return out;
}

namespace {

QString _unitPickKey(UnitType type) {
  // The size is passed explicitly, so the name does not need a terminating zero.
  return QString::fromUtf8(toName(type).data(), static_cast<qsizetype>(toName(type).size()));
}

/// The open dialog's choice and the controls it redraws after every change.
struct UnitPickState {
  UnitCounts available;
  UnitCounts choice;
  struct Row {
    QPointer<QAbstractButton> minus;
    QPointer<QAbstractButton> plus;
    QPointer<CountSlider> count;
  };
  // Matched to the view's rows by position, so blocks must be added in the order in which
  // unitPickView lists the offer.
  std::vector<Row> rows;
  QPointer<QAbstractButton> confirm;

  void set(UnitType type, std::int64_t value) {
    choice.insertOrAssign(type, value);
    redraw();
  }
  void redraw() {
    // Recomputed from the whole choice, because the confirm button depends on the other types as
    // well as the changed one.
    const UnitPickView view = unitPickView(available, choice);
    for (std::size_t i = 0; i < rows.size() && i < view.rows.size(); ++i) {
      const UnitPickRow& r = view.rows[i];
      if (rows[i].minus) rows[i].minus->setEnabled(r.minusEnabled);
      if (rows[i].plus) rows[i].plus->setEnabled(r.plusEnabled);
      if (rows[i].count && rows[i].count->value() != r.value) rows[i].count->setValue(r.value);
    }
    if (confirm) confirm->setEnabled(view.confirmEnabled);
  }
};

QWidget* _unitPickBlock(const UnitPickRow& row, const std::shared_ptr<UnitPickState>& state,
                        QWidget* parent) {
  const QString key = _unitPickKey(row.type);
  auto* block = new QWidget(parent);
  block->setObjectName(QStringLiteral("units-row-") + key);
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(4);
  auto* line = new QHBoxLayout;
  line->setSpacing(8);
  line->addWidget(new IconView(unitIcon(row.type), 22, argb(Kit::sky), block));
  line->addWidget(new LineText(row.name, kitFont(14, 700), Qt::white, block), 1);
  const UnitType type = row.type;
  // A shared pointer would let the controls keep the state alive; with a weak one, a click after
  // the state has gone does nothing.
  std::weak_ptr<UnitPickState> weak = state;
  auto* minus = new IconButton(iconNamed("remove_circle_outline"), 26, block);
  minus->setObjectName(QStringLiteral("units-minus-") + key);
  minus->setAccessibleName(QStringLiteral("أقل"));
  auto* count = new CountSlider({.value = row.value,
                                 .maximum = row.maximum,
                                 .dialogTitle = row.countTitle,
                                 .onChanged =
                                     [weak, type](qint64 v) {
                                       if (auto s = weak.lock()) s->set(type, v);
                                     },
                                 .detached = true},
                                block);
  count->setObjectName(QStringLiteral("units-count-") + key);
  count->tap()->setObjectName(QStringLiteral("units-tap-") + key);
  auto* plus = new IconButton(iconNamed("add_circle_outline"), 26, block);
  plus->setObjectName(QStringLiteral("units-plus-") + key);
  plus->setAccessibleName(QStringLiteral("أكثر"));
  QObject::connect(minus, &QAbstractButton::clicked, block, [weak, type] {
    if (auto s = weak.lock()) s->set(type, std::max<std::int64_t>(s->choice.valueOr(type, 0) - 1, 0));
  });
  QObject::connect(plus, &QAbstractButton::clicked, block, [weak, type] {
    // The sum is not limited here: redraw disables plus at the maximum, and unitPickView clamps
    // whatever is stored.
    if (auto s = weak.lock()) s->set(type, s->choice.valueOr(type, 0) + 1);
  });
  line->addWidget(minus);
  line->addWidget(count->tap());
  line->addWidget(plus);
  column->addLayout(line);
  // The CountSlider itself is not put in a layout. Its tap sits between the two buttons, and its
  // slider, when there is one, gets the space below them.
  if (QSlider* slider = count->slider()) {
    slider->setObjectName(QStringLiteral("units-slider-") + key);
    column->addWidget(slider);
  }
  state->rows.push_back({minus, plus, count});
  return block;
}

}  // namespace

void pickUnits(QWidget* context, const UnitCounts& available, const QString& confirmLabel,
               const QString& hint, const QString& title,
               std::function<void(std::optional<UnitCounts>)> done) {
  auto state = std::make_shared<UnitPickState>();
  state->available = available;
  // The choice starts with an explicit 0 for each offered type, so the dialog opens with nothing
  // to confirm.
  for (const auto& [type, offered] : available) state->choice.insertOrAssign(type, 0);
  // Only a true value, as the confirm button sends, yields counts; other closes yield nullopt. The
  // counts are worked out at that moment from the shared state.
  auto* route = new DialogRoute(true, [state, done](const QVariant& value) {
    if (!done) return;
    if (value.isValid() && value.toBool())
      done(unitPickResult(state->available, state->choice));
    else
      done(std::nullopt);
  });
  route->setObjectName(QStringLiteral("units-dialog"));
  QWidget* box = route->box();
  auto* heading = new QLabel(title, box);
  heading->setObjectName(QStringLiteral("units-title"));
  heading->setTextFormat(Qt::PlainText);
  heading->setWordWrap(true);
  heading->setProperty("textStyle", QStringLiteral("dialogTitle"));
  route->content()->addWidget(heading);
  route->content()->addSpacing(8);
  route->content()->addWidget(dialogText(hint, QStringLiteral("units-hint"), box));
  route->content()->addSpacing(8);

  auto* scroll = new QScrollArea(box);
  makeClearScroll(scroll);
  // Created without a parent because the scroll area takes ownership in setWidget.
  auto* rows = new QWidget;
  auto* column = new QVBoxLayout(rows);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  for (const UnitPickRow& row : unitPickView(available, state->choice).rows)
    column->addWidget(_unitPickBlock(row, state, rows));
  scroll->setWidget(rows);
  // A short list asks for its natural height, while a long one asks for no more than 380 and can
  // scroll.
  scroll->setMinimumHeight(std::min(rows->sizeHint().height(), 380));
  route->content()->addWidget(scroll, 1);
  route->content()->addSpacing(12);

  auto* confirm =
      addDialogActions(route, {.cancelName = QStringLiteral("units-cancel"),
                               .confirm = {.label = confirmLabel, .action = [route] { route->close(true); }},
                               .confirmName = QStringLiteral("units-confirm")});
  // The button is created after the rows, so it is registered here, and the redraw that follows
  // gives it its initial disabled state.
  state->confirm = confirm;
  state->redraw();

  // Without a window the route is deleted unanswered.
  if (!showDialogRoute(context, route) && done) done(std::nullopt);
}

void registerUnitCountPicker(Navigator& navigator) {
  // The entry's explanation becomes the hint, and the navigator's own callback receives the
  // answer.
  navigator.add<PickUnits>([](const NavCall& call, const PickUnits& entry, NavDone<PickUnits> done) {
    pickUnits(call.window, entry.available, entry.confirmLabel, entry.explanation, entry.title, done);
  });
}

}  // namespace dravik
