/*
 * Turns one army's supply state into display-ready texts, colours and a command, then draws them
 * as a panel. provisionsView does the reading: it asks the supply and deploy systems and returns
 * plain values, so the widget computes nothing about supply itself. ProvisionsBox stores that view
 * when it is constructed, and both its child widgets and paintEvent read from it, which keeps the
 * text and the frame colour in agreement. Player actions leave through runAct as game commands;
 * nothing here changes the army directly.
 */
#include "features/war/supply_box.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "ui/answer_context.h"
#include "ui/durations.h"
#include "ui/format.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "engine/core/sim.h"
#include "engine/war/deploy_system.h"
#include "engine/war/supply_system.h"
#include "model/forces.h"
#include "model/game_state.h"

namespace dravik {
namespace {

// The shares the engine adds: missing goods bought on the market, and carrying them by sea or air.
constexpr int kMarketSurchargePct = 25;
// The surcharge percentages feed only the explanatory line under the convoy. The price itself
// comes from supplyBill and transportCost, so changing a number here alters the text and not the
// cost.
constexpr int kSeaSurchargePct = 25;
constexpr int kAirSurchargePct = 80;
// Share of a full supply from which the colour is green instead of amber; exactly a quarter is
// already green.
constexpr double kLowShare = 0.25;

QString _routeLabel(SupplyRoute route) {
  switch (route) {
    case SupplyRoute::land:
      return QStringLiteral("براً عبر أرض صديقة");
    case SupplyRoute::sea:
      return QStringLiteral("بحراً");
    // Air leaves the switch for the final return, so a value outside the three cases is labelled
    // as an airlift too.
    case SupplyRoute::air:
      break;
  }
  return QStringLiteral("جسر جوي");
}

}  // namespace

SwitchRow* flagSwitch(SwitchRowOptions options, std::function<void(bool)> send, QWidget* parent) {
  // The handler must be built before the row exists, because it travels inside the options given
  // to the constructor. It therefore shares a slot that is filled after construction, and the
  // QPointer in the slot turns null if the row is deleted.
  auto row = std::make_shared<QPointer<SwitchRow>>();
  const bool flag = options.on;
  options.onChanged = [row, flag, send = std::move(send)](bool on) {
    // Back to the stored flag: the rebuild after the engine's answer shows what it kept.
    if (*row) (*row)->setOn(flag);
    if (send) send(on);
  };
  auto* made = new SwitchRow(std::move(options), parent);
  *row = made;
  return made;
}

ProvisionsView provisionsView(const GameController& controller, const Army& army) {
  const Sim& sim = controller.sim();
  const GameSettings& settings = controller.state().settings;
  const SupplySystem& supply = sim.supply();
  ProvisionsView view;
  view.abroad = supply.abroad(army);
  view.autoOn = army.autoSupply;
  view.send = GameCommand::resupply(army.id);
  // At home the convoy fields keep their defaults. send and autoOn are set before this return, so
  // they are filled in both cases.
  if (!view.abroad) {
    view.homeNote = QStringLiteral("المؤونة: الجيش داخل أرضنا أو في قاعدتنا ويتموّن من المخازن تلقائياً.");
    return view;
  }

  const int period = supply.period();
  const double left = supply.left(army);
  // The guard avoids dividing by zero and the clamp keeps the bar in range: with a period of 20, 5
  // left gives 0.25, 25 left gives 1 and a negative remainder gives 0.
  view.filled = period > 0 ? std::clamp(left / period, 0.0, 1.0) : 0.0;
  if (left > 0) {
    view.color = view.filled >= kLowShare ? Kit::green : Kit::amber;
    view.left = QStringLiteral("تكفي ") + durations::provisionsTime(settings, left);
    view.explanation =
        QStringLiteral("كل جيش خارج حدودنا يحمل مؤونة ") + durations::provisionsTime(settings, period) +
        QStringLiteral(" من الغذاء والوقود والذخيرة. أرسل قافلة إمداد قبل أن تنفد، أو فعّل الإمداد التلقائي.");
  } else {
    view.color = Kit::red;
    view.left = QStringLiteral("نفدت!");
    // Days until collapse, for the text only: 15% of the period, rounded, but at least 3. A period
    // of 40 gives 6, while 10 gives 3.
    const double collapse = std::max<double>(std::lround(period * 0.15), 3);
    view.explanation = QStringLiteral("الجيش جائع: يضعف تنظيمه ومعنوياته كل يوم ويقاتل بنصف قوته، وبعد ") +
                       durations::provisionsTime(settings, collapse) +
                       QStringLiteral(" بلا إمداد ينهار ويخسر خُمس قواته وينسحب إلى الوطن.");
  }

  // The convoy carries just the missing part: with a period of 20 and 5 left it covers 15 days,
  // and a negative remainder is limited to the full 20.
  const GoodMap need = supply.needFor(army, period - std::clamp(left, 0.0, static_cast<double>(period)));
  view.convoy = !need.empty();
  if (view.convoy) {
    const SupplyRoute route = supply.route(army);
    // The extra price is what supplyBill charges the owner for these goods plus the cost of
    // carrying them by this route. Only a sum above zero is shown as money; otherwise the line
    // names the stock as the source.
    const double extra = sim.deploy().supplyBill(army.owner, need) + supply.transportCost(need, route);
    view.convoyLine =
        QStringLiteral("القافلة: ") + qtext(sim.deploy().suppliesText(need)) + QStringLiteral(" · ") +
        _routeLabel(route) + QStringLiteral(" · ") +
        (extra > 0 ? QStringLiteral("تكلفة إضافية ") + Fmt::money(extra) : QStringLiteral("من المخزون"));
    view.surchargeLine = QStringLiteral("ما ينقص المخزون يُشترى من السوق بزيادة ") +
                         QString::number(kMarketSurchargePct) + QStringLiteral("%، والنقل البحري +") +
                         QString::number(kSeaSurchargePct) + QStringLiteral("% والجسر الجوي +") +
                         QString::number(kAirSurchargePct) + QStringLiteral("%.");
  }
  return view;
}

ProvisionsBox::ProvisionsBox(GameController& controller, const Army& army, QWidget* parent)
    : QWidget(parent), view_(provisionsView(controller, army)) {
  setObjectName(QStringLiteral("provisions-box"));
  auto* column = new QVBoxLayout(this);
  if (!view_.abroad) {
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(
        wrappedLabel(view_.homeNote, 12.5, 500, Kit::grey, QStringLiteral("provisions-home"), this));
    return;
  }
  column->setContentsMargins(12, 10, 12, 12);
  column->setSpacing(8);
  const QColor color = argb(view_.color);

  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(new IconView(iconNamed("inventory_2"), 20, color, this));
  head->addWidget(new LineText(QStringLiteral("مؤونة الجيش خارج الدولة"), kitFont(14, 800), Qt::white, this),
                  1);
  QLabel* left = plainLabel(view_.left, 13, 800, color, this);
  left->setObjectName(QStringLiteral("provisions-left"));
  head->addWidget(left);
  column->addLayout(head);

  auto* bar = new MeterBar(view_.filled, color, 7, this);
  bar->setObjectName(QStringLiteral("provisions-bar"));
  column->addWidget(bar);
  column->addWidget(
      wrappedLabel(view_.explanation, 12, 500, Kit::grey, QStringLiteral("provisions-text"), this));
  if (view_.convoy) {
    column->addWidget(
        wrappedLabel(view_.convoyLine, 11.5, 600, Kit::grey, QStringLiteral("provisions-convoy"), this));
    column->addWidget(wrappedLabel(view_.surchargeLine, 10.5, 500, Kit::grey,
                                   QStringLiteral("provisions-surcharge"), this));
  }

  // The callbacks can run after this box has been replaced, so they hold guarded pointers and do
  // nothing once either object is gone.
  QPointer<GameController> target(&controller);
  QPointer<QWidget> self(this);
  std::function<void()> send;
  if (view_.convoy)
    send = [self, target, command = view_.send] {
      if (self && target) runAct(answerContext(self), *target, command);
    };
  auto* button = new PrimaryButton({.label = QStringLiteral("أرسل إمداداً الآن"),
                                    .action = std::move(send),
                                    .icon = iconNamed("local_shipping"),
                                    .color = color,
                                    .expand = true},
                                   this);
  button->setObjectName(QStringLiteral("provisions-send"));
  column->addWidget(button);

  // Only the id is copied, because army is a reference that need not outlive the constructor while
  // the switch is tapped later.
  const std::int64_t id = army.id;
  auto* automatic = flagSwitch(
      {.title = QStringLiteral("إمداد تلقائي حين تقل المؤونة عن الربع"),
       .on = view_.autoOn,
       .color = argb(Kit::green)},
      [self, target, id](bool on) {
        if (self && target)
          runAct(answerContext(self), *target, GameCommand::autoSupply(id, on), {.quiet = true});
      },
      this);
  automatic->setObjectName(QStringLiteral("provisions-auto"));
  column->addWidget(automatic);
}

void ProvisionsBox::paintEvent(QPaintEvent*) {
  if (!view_.abroad) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor color = argb(view_.color);
  p.setPen(QPen(withOpacity(color, 0.4), 1));
  p.setBrush(withOpacity(color, 0.08));
  // The inset of half a pixel keeps the 1-pixel pen inside the widget: at a width of 100 the
  // outline runs from 0.5 to 99.5, and its outer half is not cut off.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace dravik
