// The army sheet's dialogs: reinforcing from the depots, and the army's name.

#include "features/war/army_sheet.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/war/ally_guard_box.h"
#include "features/war/army_sheet_parts.h"
#include "features/war/supply_box.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "ui/answer_context.h"
#include "ui/chip_wrap.h"
#include "ui/count_slider.h"
#include "ui/count_tap.h"
#include "ui/dialog_actions.h"
#include "ui/dialog_route.h"
#include "ui/dialog_service.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/war/army_command.h"
#include "engine/war/military_system.h"
#include "model/country_state.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "model/province_state.h"
#include "rules/units.h"

namespace dravik {
namespace {

// Longest name the rename field accepts, counted in QString characters.
constexpr int kArmyNameMax = 30;

/// The reinforcement dialog's choice; the dialog keeps the offer it was opened with.
struct ReinforceChoice {
  // The offer stays as it was when the dialog opened, while chosen follows the sliders. Both begin
  // equal, so confirming without touching anything asks for everything offered.
  UnitCounts offer;
  UnitCounts chosen;
};

}  // namespace

// Checks the army afresh before opening anything, since the view the button was drawn from may be
// older than the world. An army that no longer exists ends the call silently, one at sea or on
// land the player does not control gets the refusal toast, an empty offer gets a pointer to
// production, and only then does the choice dialog open. The offer comes from the caller and is
// not read again from the depot here.
void ArmySheetState::reinforceArmy(QWidget* sheet, GameController& controller, std::int64_t armyId,
                                   const UnitCounts& offer) {
  const Army* army = controller.sim().index.armyById(armyId);
  if (!army) return;
  const GameState& state = controller.state();
  // A seaTarget of 0 or more means the army is sailing, and then its province does not count as a
  // place to reinforce it. provinceController gives -1 for an index outside the map, so a bad
  // province reads as held by nobody.
  if (army->seaTarget >= 0 || provinceController(state, army->province) != state.player) {
    showToast(sheet, QStringLiteral("التعزيز ممكن فقط والجيش داخل أراضينا. أعده إلى محافظة نسيطر عليها أولاً"),
              true);
    return;
  }
  // The dialogs answer later, when the sheet or the controller may already be destroyed. The
  // callbacks hold guarded pointers, which turn null on destruction, instead of the raw
  // references.
  QPointer<QWidget> self(sheet);
  QPointer<GameController> target(&controller);
  if (offer.empty()) {
    const ConfirmAsk ask{
        .title = QStringLiteral("المستودع فارغ"),
        .text = QStringLiteral("التعزيز يأخذ من الاحتياط في المستودعات، ولا يوجد فيه شيء الآن.\n\n"
                               "درّب جنوداً أو اصنع واشترِ دبابات ومدفعية ودفاعاً جوياً من \"الإنتاج والصفقات\"، "
                               "وعندما تصل تعال وعزّز الجيش."),
        .accept = QStringLiteral("الإنتاج والصفقات"),
        .cancel = QStringLiteral("لاحقاً"),
        .icon = iconNamed("inventory_2"),
        .iconColor = argb(Kit::amber)};
    DialogService::current().confirm(sheet, ask, [self, target](bool yes) {
      // Saying yes leads to tab 1 of the military sheet, but only while this sheet is still shown
      // and the controller lives. Any other answer does nothing.
      if (yes && stillShown(self) && target) navigate(self, target.data(), ShowMilitarySheet{.tab = 1});
    });
    return;
  }
  // Copied now for the success message. The callback must not use the army pointer, because the
  // world can change while the dialog is open, so it carries the id and this name instead.
  const QString name = qtext(army->name);
  pickReinforcements(sheet, name, offer, [self, target, armyId, name](std::optional<UnitCounts> chosen) {
    // No value means the dialog was cancelled. An empty map means it was confirmed with every
    // slider at 0. Neither sends a command.
    if (!chosen || chosen->empty() || !stillShown(self) || !target) return;
    runAct(answerContext(self), *target, GameCommand::reinforce(armyId, *chosen),
           {.success = QStringLiteral("وصلت التعزيزات إلى ") + name});
  });
}

// Builds one row per offered type and keeps the running choice in a shared object that the sliders
// write to and the closing callback reads. Only the confirm button leads to a map in done; it
// holds the counts above 0, so an offer of 50 and 8 with the second slider pulled to 0 reports
// just the 50.
void pickReinforcements(QWidget* context, const QString& armyName, const UnitCounts& offer,
                        std::function<void(std::optional<UnitCounts>)> done) {
  // Shared because the choice must outlive this function: the route's callback owns it until the
  // dialog is finished with.
  auto choice = std::make_shared<ReinforceChoice>(ReinforceChoice{offer, offer});
  auto* route = new DialogRoute(true, [choice, done](const QVariant& value) {
    if (!done) return;
    // Dismissing the dialog gives an invalid value and cancelling gives false; both are reported
    // as no choice, which is different from an empty one.
    if (!value.isValid() || !value.toBool()) return done(std::nullopt);
    UnitCounts picked;
    for (const auto& [type, count] : choice->chosen)
      if (count > 0) picked.insertOrAssign(type, count);
    done(picked);
  });
  route->setObjectName(QStringLiteral("reinforce-dialog"));
  QWidget* box = route->box();
  QLabel* title = plainLabel(QStringLiteral("تعزيز ") + armyName, 17, 900, Qt::white, box);
  title->setObjectName(QStringLiteral("reinforce-title"));
  route->content()->addWidget(title);
  route->content()->addSpacing(8);

  auto* scroll = new QScrollArea(box);
  makeClearScroll(scroll);
  scroll->setFixedWidth(340);
  // Created without a parent on purpose: setWidget below hands it to the scroll area, which then
  // owns it.
  auto* rows = new QWidget;
  auto* column = new QVBoxLayout(rows);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(wrappedLabel(QStringLiteral("اختر ما تضيفه من الاحتياط:"), 12.5, 500, Kit::grey,
                                 QStringLiteral("reinforce-hint"), rows));
  for (const auto& [type, available] : offer) {
    const QString key = qtext(toName(type));
    const QString name = qtext(unitDef(type).name);
    // A plain copy for the slider's callback to capture, so that it keeps its own type after the
    // loop has moved on.
    const UnitType unit = type;
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(new IconView(unitIcon(type), 20, argb(Kit::green), rows));
    line->addWidget(new LineText(name, 13.5, 700, Qt::white, rows), 1);
    // The slider holds the choice weakly, so a late change after the route has let it go is simply
    // ignored.
    std::weak_ptr<ReinforceChoice> weak = choice;
    auto* count = new CountSlider({.value = available,
                                   .maximum = available,
                                   .dialogTitle = QStringLiteral("كم ") + name + QStringLiteral("؟"),
                                   .onChanged =
                                       [weak, unit](qint64 v) {
                                         if (auto c = weak.lock()) c->chosen.insertOrAssign(unit, v);
                                       },
                                   .sliderAtOne = true,
                                   .color = argb(Kit::green),
                                   .detached = true},
                                  rows);
    count->setObjectName(QStringLiteral("reinforce-count-") + key);
    count->tap()->setObjectName(QStringLiteral("reinforce-tap-") + key);
    line->addWidget(count->tap());
    column->addLayout(line);
    // With detached set, the tap label and the slider are placed separately: the tap sits at the
    // end of the name's line and the slider gets a line of its own below. The slider can be null,
    // and then the row has only the tap.
    if (QSlider* slider = count->slider()) {
      slider->setObjectName(QStringLiteral("reinforce-slider-") + key);
      column->addWidget(slider);
    }
  }
  scroll->setWidget(rows);
  // Measured after all rows are in, because the hint depends on them. Rows needing 200 pixels get
  // a minimum of 200, while rows needing 900 get 380 and scroll.
  scroll->setMinimumHeight(std::min(rows->sizeHint().height(), 380));
  route->content()->addWidget(scroll, 1);
  route->content()->addSpacing(12);
  addDialogChoice(route, QStringLiteral("إلغاء"), QStringLiteral("reinforce-cancel"), QStringLiteral("عزّز"),
                  QStringLiteral("reinforce-confirm"), argb(Kit::green));
  // If the route could not be shown, its callback is not relied on, so done is answered here and
  // the caller still hears back.
  if (!showDialogRoute(context, route) && done) done(std::nullopt);
}

// Passes the text on exactly as typed, without trimming or checking it. A saved empty field
// therefore arrives as an empty string, while cancelling arrives as no value, and the caller has
// to tell the two apart.
void askArmyName(QWidget* context, const QString& current, std::function<void(std::optional<QString>)> done) {
  auto* route = new DialogRoute(true, [done](const QVariant& value) {
    if (done) done(value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
  });
  route->setObjectName(QStringLiteral("army-rename-dialog"));
  QWidget* box = route->box();
  box->setFixedWidth(380);
  QLabel* title = plainLabel(QStringLiteral("اسم الجيش"), 17, 900, Qt::white, box);
  title->setObjectName(QStringLiteral("army-rename-title"));
  route->content()->addWidget(title);
  route->content()->addSpacing(10);
  auto* field = new QLineEdit(current, box);
  field->setObjectName(QStringLiteral("army-rename-field"));
  field->setFont(kitFont(15, 700));
  // Qt also cuts text that is already in the field, so a current name longer than the limit opens
  // shortened.
  field->setMaxLength(kArmyNameMax);
  route->content()->addWidget(field);
  route->content()->addSpacing(14);
  // The save action runs on a later click, so it looks the field up through a guarded pointer.
  QPointer<QLineEdit> typed(field);
  addDialogActions(
      route, {.cancelName = QStringLiteral("army-rename-cancel"),
              .confirm = {.label = QStringLiteral("احفظ"),
                          .action = [route, typed] { route->close(typed ? typed->text() : QString()); }},
              .confirmName = QStringLiteral("army-rename-save")});
  // Focus is given only once the dialog is up, so the player can type at once. A dialog that could
  // not be shown counts as cancelled.
  if (showDialogRoute(context, route))
    field->setFocus();
  else if (done)
    done(std::nullopt);
}

}  // namespace dravik
