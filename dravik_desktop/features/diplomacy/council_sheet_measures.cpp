// The measures dialog: which sanctions a draft against a country carries.
#include "features/diplomacy/council_sheet.h"

#include <QBoxLayout>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/act.h"
#include "ui/chip_wrap.h"
#include "ui/dialog_actions.h"
#include "ui/dialog_route.h"
#include "ui/dialog_service.h"
#include "ui/flags.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/sheet_body.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "model/wars.h"

namespace dravik {

// ---- The measures dialog ------------------------------------------------------------------------

void pickCouncilMeasures(QWidget* context, const QString& targetName,
                         std::function<void(std::optional<std::vector<std::string>>)> done) {
  // Shared by the route's result callback and every row's callback, each holding its own copy of
  // the pointer, so the ticks outlive this function and go when the last callback does.
  auto pick = std::make_shared<MeasurePick>();
  // Only a valid, true value counts as a submission and hands over the ticked keys. Any other
  // close, such as one without a value, answers nullopt.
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
  // Label text is otherwise auto-detected as rich text, so a name with markup characters would be
  // rendered instead of shown as written.
  heading->setTextFormat(Qt::PlainText);
  heading->setWordWrap(true);
  heading->setProperty("textStyle", QStringLiteral("dialogTitle"));
  QBoxLayout* content = route->content();
  content->addWidget(heading);
  content->addSpacing(8);

  PrimaryButton* submit = addDialogActions(route, {.cancelName = QStringLiteral("council-measures-cancel"),
                                                   .confirm = {.label = QStringLiteral("قدّم القرار"),
                                                               .action = [route] { route->close(true); },
                                                               .color = argb(Kit::violet)},
                                                   .confirmName = QStringLiteral("council-measures-submit")});
  // The rows enable the foot's button, so they are made after it and go above it.
  int at = content->count() - 1;
  // With three items in the layout `at` starts at 2: the first row goes in at 2, the second at 3,
  // and the item that was last stays below them.
  for (const CouncilMeasure& m : councilMeasures()) {
    const std::string key = m.key;
    // The row starts from the same pick that its callback toggles. That keeps tick and set in
    // step, which is why the callback can ignore the bool it is given.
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
    content->insertWidget(at++, row);
  }
  // `at` now points just past the last row, so the gap lands between the rows and the foot.
  content->insertSpacing(at, 12);
  // The callbacks run this test only when a row changes, so the button needs it once before the
  // first click.
  submit->setEnabled(pick->canSubmit());

  // Without a window the route is deleted unanswered.
  if (!showDialogRoute(context, route) && done) done(std::nullopt);
}

}  // namespace dravik
