// The land tab's pieces: the army picker, an alert's row and the supply box with its orders.

#include "features/war/war_land_tab_rows.h"
#include "features/war/war_land_tab_view.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <set>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/diplomacy/coalition_list.h"
#include "features/war/forces_guide.h"
#include "features/war/war_land_tab_parts.h"
#include "features/war/war_sheet.h"
#include "game/act.h"
#include "game/services/audio_service.h"
#include "ui/answer_context.h"
#include "ui/counted.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/live_page.h"
#include "ui/sheet_body.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/war/army_command.h"
#include "engine/war/defense_command.h"
#include "engine/war/military_system.h"
#include "engine/war/supply_system.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "rules/era.h"
#include "ui/counted_units.h"

namespace dravik {

// ---- The army picker ----------------------------------------------------------------------------

void pickCommandable(QWidget* context, GameController& controller, const QString& title, Icon icon,
                     std::function<void(std::optional<std::int64_t>)> done) {
  // A QPointer turns null when the controller is destroyed, so the sheet's builder can test it
  // before reading the world; a captured reference could not be tested. With a null target the
  // sheet still opens, only without rows.
  const QPointer<GameController> target(&controller);
  SheetRoute* route = showGameSheet(
      context,
      [target, title, icon](SheetRoute& sheet) -> QWidget* {
        QVBoxLayout* column = nullptr;
        QScrollArea* scroll = scrollingColumn(column, 14);
        scroll->setObjectName(QStringLiteral("army-picker"));
        column->setSpacing(8);
        if (target) {
          const GameState& state = target->state();
          // A row's click closes the sheet through this guarded pointer and hands the army's id
          // over as the sheet's result. The row does not call `done` itself: the id reaches it
          // through the closing callback below, so a pick and a plain close end in the same place.
          QPointer<SheetRoute> close(&sheet);
          for (const Army* army : target->sim().command().commandable(state.player)) {
            // The id is copied out because the click comes later, when the world may have moved on
            // and the Army pointer may no longer be good. The list itself is that of the moment
            // the sheet was built.
            const std::int64_t id = army->id;
            auto* row = new EraCardButton(
                [close, id] {
                  if (close) close->close(QVariant::fromValue(id));
                },
                column->parentWidget());
            row->setObjectName(QStringLiteral("army-pick-") + QString::number(id));
            row->setText(qtext(army->name));
            row->setCursor(Qt::PointingHandCursor);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(12, 10, 12, 10);
            line->setSpacing(10);
            line->addWidget(new IconView(iconNamed("shield"), 22, argb(Kit::sky), row));
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            texts->addWidget(new LineText(qtext(army->name), 14.5, 800, Qt::white, row));
            // The province number is tested before it indexes the atlas: -1 fails the lower bound,
            // and 200 in a world of 200 provinces fails the upper one. Both then show the text of
            // nameOf(-1).
            const QString place =
                landProvinceValid(state, army->province)
                    ? qtext(state.atlasRef().provinces[static_cast<std::size_t>(army->province)].nameAr)
                    : qtext(state.nameOf(-1));
            texts->addWidget(new LineText(place + QStringLiteral(" · ") + countedSoldiers(army->soldiers()),
                                          kitFont(12, 500), argb(Kit::grey), row));
            line->addLayout(texts, 1);
          }
        }
        column->addStretch(1);
        return new GameSheet({.title = title, .icon = icon, .iconColor = argb(Kit::sky), .child = scroll});
      },
      0.6,
      [done](std::optional<QVariant> value) {
        // The result is empty when the sheet closes without a pick, and a value that cannot be
        // read as an id counts the same, so `done` gets either an id or nullopt.
        if (!done) return;
        if (value && value->canConvert<std::int64_t>())
          done(value->value<std::int64_t>());
        else
          done(std::nullopt);
      });
  // Without a route there is no sheet to pick from, so the caller gets its empty answer at once.
  // `done` was copied into the closing lambda, not moved, which is why it can still be called
  // here.
  if (!route && done) done(std::nullopt);
}

// ---- Alert row ----------------------------------------------------------------------------------

AlertRow::AlertRow(GameController& controller, AlertEntry entry, const QString& name, QWidget* parent)
    : QWidget(parent), controller_(&controller), entry_(std::move(entry)) {
  setObjectName(name);
  // Read through entry_, because the parameter `entry` was already moved into it by the
  // initialiser list.
  const QString text = qtext(entry_.notice->text);
  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(12, 8, 12, 8);
  line->setSpacing(10);
  // The icon follows the wording of the notice: a text that starts with this word gets the radar,
  // any other the crisis icon. Rewording such notices therefore changes their icon too.
  line->addWidget(new IconView(iconNamed(text.startsWith(QStringLiteral("إنذار")) ? "radar" : "crisis_alert"),
                               20, argb(Kit::red), this),
                  0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(wrappedLabel(text, 12.5, 600, 0xFFFFFFFF, name + QStringLiteral("-text"), this));
  texts->addWidget(plainLabel(Fmt::date(entry_.date), 11, 500, argb(Kit::grey), this));
  line->addLayout(texts, 1);
  // The map icon and the hand cursor depend on the same field that mouseReleaseEvent tests, so a
  // row looks clickable just when it names a province. Change both places together.
  if (entry_.notice->province) {
    line->addWidget(new IconView(iconNamed("map"), 18, argb(Kit::sky), this));
    setCursor(Qt::PointingHandCursor);
  }
}

void AlertRow::mouseReleaseEvent(QMouseEvent* event) {
  // The click counts on release, with the left button and the pointer still inside the row, so
  // pressing and then dragging off cancels it. The controller is tested as well, since the row
  // holds only a guarded pointer to it.
  if (event->button() == Qt::LeftButton && entry_.notice->province && controller_ &&
      rect().contains(event->position().toPoint()))
    navigate(this, controller_.data(), OpenMap{.province = *entry_.notice->province});
  // The base handler runs after a handled click too; QWidget's own version ignores the event,
  // which lets it travel on to the parent widget.
  QWidget::mouseReleaseEvent(event);
}

void AlertRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor red = argb(Kit::red);
  p.setPen(QPen(withOpacity(red, 0.3), 1));
  p.setBrush(withOpacity(red, 0.1));
  // A pen 1 wide is drawn centred on its path, so the rectangle is pulled in by half of that. In a
  // row 300 wide the path runs from 0.5 to 299.5 and the stroke fills 0 to 300 without being cut
  // at the edge.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

// ---- Supply box ---------------------------------------------------------------------------------

SupplyOrders::SupplyOrders(GameController& controller, const std::vector<const Army*>& field, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("supply-box"));
  // The figures are read once, here, and the box does not refresh itself: a change in supply shows
  // when a new box is built. Only the border colour is kept, for paintEvent.
  const SupplyBoxView view = supplyBoxView(controller, field);
  border_ = argb(view.border);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(10);
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(new IconView(iconNamed("local_shipping"), 22, argb(Kit::green), this));
  head->addWidget(plainLabel(QStringLiteral("إمداد الجيوش"), 15, 800, Qt::white, this), 1);
  if (!view.status.isEmpty()) {
    QLabel* status = plainLabel(view.status, 13, 800, argb(view.statusColor), this);
    status->setObjectName(QStringLiteral("supply-status"));
    head->addWidget(status);
  }
  column->addLayout(head);
  // 1200 moves its armies by land and sea only.
  column->addWidget(landLine(
      isMedieval()
          ? QStringLiteral("الجيوش داخل أرضنا تتموّن وحدها. وكل جيش في الخارج يحمل مؤونة "
                           "محدودة من الغذاء والذخيرة: إن نفدت يضعف ويقاتل بنصف قوته ثم "
                           "ينهار. ما ينقص المخزون يُشترى من السوق، والنقل بحراً يكلف أكثر.")
          : QStringLiteral("الجيوش داخل أرضنا تتموّن وحدها. وكل جيش في الخارج يحمل مؤونة محدودة من الغذاء "
                           "والوقود والذخيرة: إن نفدت يضعف ويقاتل بنصف قوته ثم ينهار. ما ينقص المخزون يُشترى "
                           "من السوق، والنقل بحراً أو جواً يكلف أكثر."),
      12, 500, Kit::grey, QStringLiteral("supply-note"), this));
  QPointer<GameController> target(&controller);
  // Both callbacks below run long after this constructor, so they hold guarded pointers to the box
  // and the controller and do nothing once either is gone. The box is needed as the context in
  // which the command's answer is shown.
  QPointer<QWidget> self(this);
  // Stays empty when no army needs supply, so the button then has no action to run, and its label
  // says that the stores are full.
  std::function<void()> resupply;
  if (view.buttonEnabled)
    resupply = [self, target] {
      if (self && target) runAct(answerContext(self), *target, GameCommand{.t = "resupplyAll", .a = {}});
    };
  auto* button = new PrimaryButton({.label = view.button,
                                    .action = std::move(resupply),
                                    .icon = iconNamed("local_shipping"),
                                    .color = argb(Kit::green),
                                    .expand = true},
                                   this);
  button->setObjectName(QStringLiteral("supply-all"));
  column->addWidget(button);
  // One switch stands for all field armies. It shows on only when each of them has automatic
  // supply, so two out of three shows as off, and turning it sends one command for the whole force
  // instead of one per army.
  auto* autoAll =
      new SwitchRow({.title = QStringLiteral("الإمداد التلقائي لكل الجيوش"),
                     .subtitle = QStringLiteral("تنطلق القافلة وحدها حين تقل مؤونة أي جيش عن الربع، والجيوش "
                                                "الجديدة تبدأ به مفعّلاً"),
                     .on = view.switchOn,
                     .enabled = view.switchEnabled,
                     .onChanged =
                         [self, target](bool on) {
                           if (self && target)
                             runAct(answerContext(self), *target, GameCommand::autoSupplyAll(on));
                         }},
                    this);
  autoAll->setObjectName(QStringLiteral("supply-auto-all"));
  column->addWidget(autoAll);
}

void SupplyOrders::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(withOpacity(border_, 0.6), 1.2));
  p.setBrush(eraCardColor());
  // The inset is half of the pen's 1.2, which keeps the whole stroke inside the widget. The colour
  // comes from the view: red while an army starves, otherwise green.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 14, 14);
}

}  // namespace dravik
