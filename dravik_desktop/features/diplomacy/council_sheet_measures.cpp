// The measures dialog: which sanctions a draft against a country carries.
#include "features/diplomacy/council_sheet.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "features/game/sheet_body.h"
#include "features/country/help_sheet.h"
#include "ui/counted.h"
#include "ui/chip_wrap.h"
#include "ui/dialog_route.h"
#include "ui/dialog_service.h"
#include "ui/durations.h"
#include "ui/flags.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/still_shown.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/council_names.h"
#include "engine/council_system.h"
#include "engine/game_command.h"
#include "engine/sim.h"
#include "model/council.h"
#include "model/enum_table.h"
#include "model/game_state.h"
#include "model/wars.h"
#include "rules/era.h"

namespace dravik {

// ---- The measures dialog ------------------------------------------------------------------------

void _pickMeasures(QWidget* context, const QString& targetName,
                   std::function<void(std::optional<std::vector<std::string>>)> done) {
  auto pick = std::make_shared<MeasurePick>();
  auto* route = new DialogRoute(true, [pick, done](const QVariant& value) {
    if (!done) return;
    if (value.isValid() && value.toBool())
      done(pick->ticked);
    else
      done(std::nullopt);
  });
  route->setObjectName(QStringLiteral("council-measures"));
  QWidget* box = route->box();
  auto* heading = new QLabel(QStringLiteral("عقوبات على ") + targetName, box);
  heading->setObjectName(QStringLiteral("council-measures-title"));
  heading->setTextFormat(Qt::PlainText);
  heading->setWordWrap(true);
  heading->setProperty("textStyle", QStringLiteral("dialogTitle"));
  route->content()->addWidget(heading);
  route->content()->addSpacing(8);

  auto* actions = new QHBoxLayout;
  actions->setSpacing(8);
  actions->addStretch(1);
  auto* cancel = new GhostButton({.label = QStringLiteral("إلغاء"), .action = [route] { route->close(); }, .compact = true},
                                 box);
  cancel->setObjectName(QStringLiteral("council-measures-cancel"));
  auto* submit = new PrimaryButton(
      {.label = QStringLiteral("قدّم القرار"), .action = [route] { route->close(true); }, .color = argb(Kit::violet),
       .compact = true},
      box);
  submit->setObjectName(QStringLiteral("council-measures-submit"));

  for (const CouncilMeasure& m : councilMeasures()) {
    const std::string key = m.key;
    auto* row = new CheckRow({.title = m.name,
                              .subtitle = m.description,
                              .checked = pick->has(key),
                              .onChanged =
                                  [pick, key, submit](bool) {
                                    pick->toggle(key);
                                    submit->setEnabled(pick->canSubmit());
                                  },
                              .color = argb(Kit::violet)},
                             box);
    row->setObjectName(QStringLiteral("council-measure-") + qtext(key));
    route->content()->addWidget(row);
  }
  route->content()->addSpacing(12);
  actions->addWidget(cancel);
  actions->addWidget(submit);
  route->content()->addLayout(actions);
  submit->setEnabled(pick->canSubmit());

  // Without a window the route is deleted unanswered.
  if (!showDialogRoute(context, route) && done) done(std::nullopt);
}

}  // namespace dravik
