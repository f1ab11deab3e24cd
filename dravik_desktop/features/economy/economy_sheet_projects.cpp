// The economy sheet's projects tab: the buildings under way with their cancel buttons, the
// most wanted types, and the province picker that opens a province's build menu.
#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/economy/economy_sheet.h"
#include "features/economy/economy_sheet_parts.h"
#include "features/economy/project_card.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "game/harm_card.h"
#include "ui/chip_wrap.h"
#include "ui/era_card.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/live_page.h"
#include "ui/sheet_body.h"
#include "ui/still_shown.h"
#include "ui/toggle_rows.h"
#include "ui/underlined_tab.h"
#include "ui/widgets.h"

namespace dravik {

// ---- The projects tab ---------------------------------------------------------------------------

EconomySheetProjects::EconomySheetProjects(GameController& controller, QWidget* parent)
    : EconomyTab(controller, QStringLiteral("economy-projects"), parent) {}

// Makes one chip for each entry and hangs it on `parent`, so Qt's parent tree owns the chips and
// the returned pointers are only for looking at them. redraw() passes the ChipWrap as parent and
// drops the result, which means parentage alone brings the chips into the wrap.
std::vector<QWidget*> EconomySheetProjects::topBuildings(const ProjectsView& view, QWidget* parent) {
  std::vector<QWidget*> chips;
  for (const TopBuildingView& top : view.top) {
    auto* chip = new BorderedEraCard(withAlpha(Kit::teal, 0.35), parent);
    chip->setObjectName(QStringLiteral("top-building-") + economyName(top.type));
    auto* across = new QHBoxLayout(chip);
    across->setContentsMargins(8, 4, 8, 4);
    across->setSpacing(4);
    across->addWidget(new IconView(buildingIcon(top.type), 16, argb(Kit::teal), chip));
    across->addWidget(plainLabel(top.text, 12, 700, Qt::white, chip));
    chips.push_back(chip);
  }
  return chips;
}

// Builds a whole new page from a fresh view and hands it to `live_` only once it is complete. A
// controller that has gone or been disposed leaves the old page standing.
void EconomySheetProjects::redraw() {
  if (!controller_ || controller_->disposed()) return;
  GameController& controller = *controller_;
  const ProjectsView view = economyProjects(controller);
  QVBoxLayout* column = nullptr;
  QWidget* body = livePageColumn(QStringLiteral("economy-projects-body"), column, live_->place());

  auto* head = new QHBoxLayout;
  QLabel* title = plainLabel(view.header, 15, 800, Qt::white, body);
  title->setObjectName(QStringLiteral("projects-header"));
  head->addWidget(title, 1);
  // The action passes the tab, not `body`, as the picker's context: `body` is replaced at the next
  // redraw, while the tab stays.
  auto* add = new PrimaryButton({.label = QStringLiteral("مشروع جديد"),
                                 .action = [this] { pickProvince(this); },
                                 .icon = iconNamed("add"),
                                 .color = argb(Kit::teal),
                                 .compact = true},
                                body);
  add->setObjectName(QStringLiteral("economy-new-project"));
  head->addWidget(add);
  column->addLayout(head);

  // The view decides whether there is a hint by filling `empty`. Neither the hint nor the project
  // list ends the page early, so the section on the buildings follows in both cases.
  if (view.empty) {
    auto* hint = new EmptyHint(*view.empty, iconNamed("construction"), body);
    hint->setObjectName(QStringLiteral("projects-empty"));
    column->addWidget(hint);
  }
  for (const EconomyProjectView& project : view.projects) {
    auto* card = new BorderedEraCard(withAlpha(Kit::amber, 0.35), body);
    // The key joins province and type so that the same building under way in two provinces gets
    // two object names: province 12 gives "12-" and the type's name. The callback takes `project`
    // by value because `view` is gone once this function returns, long before a click.
    fillProjectCard(card, controller,
                    {.prefix = QStringLiteral("economy-project-"),
                     .key = QString::number(project.province) + u'-' + economyName(project.type),
                     .type = project.type,
                     .title = project.title,
                     .line = project.line,
                     .progress = project.progress,
                     .cancelTip = QStringLiteral("إلغاء (استرداد جزئي)"),
                     .rushKey = project.rushKey},
                    [this, project] { cancelProject(project); });
    column->addWidget(card);
  }

  column->addWidget(new SectionTitle(QStringLiteral("أكثر المنشآت في دولتك"), iconNamed("apartment"), nullptr,
                                     argb(Kit::teal), body));
  auto* wrap = new ChipWrap(6, body);
  wrap->setObjectName(QStringLiteral("top-buildings"));
  topBuildings(view, wrap);
  column->addWidget(wrap);
  column->addStretch(1);
  live_->setPage(body);
}

// Nothing is sent until the dialog is answered with yes. The command and the controller pointer
// are copied out first, since `project` belongs to the card's callback, and a redraw while the
// question is open can replace that card.
void EconomySheetProjects::cancelProject(const EconomyProjectView& project) {
  const GameCommand command = project.cancel;
  const QPointer<GameController> target(controller_);
  DialogService::current().confirm(this, project.cancelAsk,
                                   whenShown(this, [this, target, command](bool yes) {
                                     // The controller is tested again here because it may have
                                     // been disposed between the question and the answer.
                                     if (yes && target && !target->disposed())
                                       runAct(economyAnswerPlace(this), *target, command);
                                   }));
}

// Shared end of both ways to choose: a row of the picker and a province taken from the map. The
// `openBuild` flag asks the province sheet for its build menu.
void EconomySheetProjects::openBuild_(int province) {
  if (controller_)
    navigate(this, controller_.data(), ShowProvinceSheet{.province = province, .openBuild = true});
}

// Returns at once; the choice arrives later through the callback, which therefore holds the tab by
// QPointer instead of a bare `this`.
void EconomySheetProjects::fromMap_() {
  const QPointer<EconomySheetProjects> self(this);
  if (!controller_) return;
  // An empty optional means no province was chosen, and then nothing opens: the picker does not
  // come back. A chosen id arrives as 64 bits and is narrowed to the int that openBuild_() takes.
  navigate(this, controller_.data(), PickOwnProvince{}, [self](std::optional<std::int64_t> province) {
    // The tab may have closed with its sheet while the map was open.
    if (!province || !self || !self->controller_) return;
    self->openBuild_(static_cast<int>(*province));
  });
}

// The rows are worked out once, on opening, and copied into the sheet's builder, so a change in
// the world while the picker is open does not alter the list. `kMap` shares one int with the
// province ids, which works only as long as no offered province has the id -1.
void EconomySheetProjects::pickProvince(QWidget* context) {
  if (!controller_ || controller_->disposed()) return;
  const std::vector<ProvincePickView> rows = economyPickRows(*controller_);
  constexpr int kMap = -1;
  showGameSheet(
      context,
      [rows](SheetRoute& route) -> QWidget* {
        QVBoxLayout* column = nullptr;
        QScrollArea* scroll = scrollingColumn(column, 14);
        QWidget* inside = column->parentWidget();
        column->setSpacing(8);
        // The clicks come after the builder has returned, so they reach the route through a
        // QPointer and do nothing once the sheet is gone.
        QPointer<SheetRoute> sheet(&route);
        // Captures the builder's locals by reference, which holds because it is called only inside
        // the builder. The click handler it creates outlives the builder and so copies `sheet` and
        // `value`.
        auto entry = [&](int value, const QString& name, const QString& title, const QString& subtitle,
                         const char* icon) {
          auto* row = new EraCardButton(
              [sheet, value] {
                // The closing value is the whole answer: it comes out as `chosen` in the last
                // callback of showGameSheet().
                if (sheet) sheet->close(QVariant(value));
              },
              inside);
          row->setObjectName(name);
          row->setText(title);
          auto* across = new QHBoxLayout(row);
          across->setContentsMargins(14, 10, 14, 10);
          across->setSpacing(10);
          across->addWidget(new IconView(iconNamed(icon), 22, argb(Kit::teal), row));
          auto* texts = new QVBoxLayout;
          texts->setSpacing(2);
          texts->addWidget(new LineText(title, kitFont(14, 800), Qt::white, row));
          texts->addWidget(new LineText(subtitle, kitFont(12, 500), argb(Kit::grey), row));
          across->addLayout(texts, 1);
          column->addWidget(row);
        };
        // The map row stands first, apart from the provinces, which keep the order
        // economyPickRows() gave them.
        entry(kMap, QStringLiteral("pick-from-map"), QStringLiteral("اختر من الخريطة"),
              QStringLiteral("شاهد الموارد والمواقع على الخريطة واختر الإقليم"), "map");
        column->addWidget(economyDivider(inside));
        for (const ProvincePickView& r : rows)
          entry(r.province, QStringLiteral("pick-province-") + QString::number(r.province), r.title,
                r.subtitle, "place");
        column->addStretch(1);
        return namedGameSheet(QStringLiteral("economy-pick"), {.title = QStringLiteral("اختر الإقليم"),
                                                               .icon = iconNamed("place"),
                                                               .iconColor = argb(Kit::teal),
                                                               .child = scroll});
      },
      0.75,
      [self = QPointer<EconomySheetProjects>(this)](std::optional<QVariant> chosen) {
        // A sheet closed without a choice ends here. The isValid() test matters because toInt() on
        // an invalid QVariant gives 0, which would be read as province 0. With a choice, 17 opens
        // the build menu of province 17, and -1 goes to the map.
        if (!self || !chosen || !chosen->isValid()) return;
        const int value = chosen->toInt();
        if (value == kMap)
          self->fromMap_();
        else
          self->openBuild_(value);
      });
}

}  // namespace dravik
