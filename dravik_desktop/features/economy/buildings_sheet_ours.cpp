// The buildings sheet's first tab: our buildings by type, each group folding its rows of
// provinces with their upgrades, and the construction queue.
#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>

#include <memory>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/economy/buildings_sheet.h"
#include "features/economy/buildings_sheet_parts.h"
#include "features/economy/capacity_panel.h"
#include "features/economy/project_card.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "ui/chip_wrap.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/live_page.h"
#include "ui/sheet_body.h"
#include "ui/tinted_icon_button.h"
#include "ui/underlined_tab.h"
#include "ui/widgets.h"

#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "model/game_state.h"
#include "rules/buildings.h"

namespace dravik {

// ---- The first tab ------------------------------------------------------------------------------

QWidget* BuildingsSheet::oursPage_(QWidget* place) {
  GameController& controller = *controller_;
  // Shared with the pieces built later.
  const auto view = std::make_shared<OursTabView>(state_.oursTab());
  QVBoxLayout* column = nullptr;
  QWidget* body = livePageColumn(QStringLiteral("buildings-ours"), column, place);

  if (view->queueTitle) {
    auto* title =
        new SectionTitle(*view->queueTitle, iconNamed("construction"), nullptr, argb(Kit::amber), body);
    title->setObjectName(QStringLiteral("buildings-queue"));
    column->addWidget(title);
    column->addWidget(
        buildingsLabel(QStringLiteral("البنية التحتية لا تدخل في هذا الحد: تُبنى وتُطوَّر في أي وقت."), 12, 500,
                       argb(Kit::grey), body));
  }
  // The project cards are built at once rather than as pieces, so they take nothing from lay_'s
  // budget and stand above every section that is added later.
  for (const ProjectRowView& project : view->projects) {
    auto* card = new BuildingsBox(withAlpha(Kit::amber, 0.08), withAlpha(Kit::amber, 0.35), body);
    // Province and type together form the key, the same pair cancelProject checks with
    // showsProject before it sends the command. The callback holds its own copy of the project,
    // since it runs after this loop has ended.
    fillProjectCard(card, controller,
                    {.prefix = QStringLiteral("project-"),
                     .key = QString::number(project.province) + u'-' + buildingsKey(project.type),
                     .type = project.type,
                     .title = project.title,
                     .line = project.subtitle,
                     .percent = project.percent,
                     .progress = project.progress,
                     .cancelTip = QStringLiteral("إلغاء"),
                     .rushKey = project.rushKey},
                    [this, project] { cancelProject(project); });
    column->addWidget(card);
  }
  if (view->empty) column->addWidget(new EmptyHint(*view->empty, iconNamed("apartment"), body));

  // The stretch has to be in the column before lay_ runs the first piece: addBuildingsRow inserts
  // at count() - 1, which is just above it. With two widgets and the stretch the count is 3, so a
  // new row goes in at index 2; without the stretch it would land above the last widget.
  column->addStretch(1);
  std::vector<Piece> pieces;
  for (OursSectionView& section : view->sections) {
    const BuildingCategory category = section.category;
    pieces.push_back(header_(category, column, body));
    // Each piece holds the shared view, which keeps the group it points to alive until the reader
    // scrolls that far. The vectors in the view must not grow or be reordered once these pointers
    // are taken.
    for (TypeGroupView& group : section.groups)
      pieces.push_back({.add = [this, view, group = &group, column, body] {
        addBuildingsRow(column, groupCard_(*group, body));
      }});
  }
  lay_(kBuildingsTabOurs, body, std::move(pieces));
  return body;
}

// Uses the group up: its rows are moved into the fold, so a group can be turned into a card only
// once per view. A redraw works out a new view and starts from full groups again.
QWidget* BuildingsSheet::groupCard_(TypeGroupView& group, QWidget* body) {
  // The info button keeps this pointer, so prices and the tax share are read at the tap, not when
  // the card is built. The player's index is fixed here.
  const Sim* sim = &controller_->sim();
  const int player = controller_->state().player;
  const QString key = buildingsKey(group.type);
  // Two invalid colours make BuildingsBox paint the plain card colour without a border, unlike the
  // amber project cards.
  auto* card = new BuildingsBox({}, {}, body);
  card->setObjectName(QStringLiteral("building-group-") + key);
  auto* inside = new QVBoxLayout(card);
  inside->setContentsMargins(12, 10, 12, 10);
  inside->setSpacing(6);

  // Made before the fold, whose constructor already shows or hides it and, for an open group,
  // fills it.
  auto* rows = new QWidget(card);
  const BuildingType type = group.type;
  // The page is built anew on a redraw, so the reader's own choice is kept by type and wins over
  // the model's default. The lookup uses find because operator[] would enter false for an
  // untouched type and close a group that should start open.
  const auto chosen = groupsOpen_.find(type);
  const bool open = chosen != groupsOpen_.end() ? chosen->second : group.open;
  // The fold runs its fill at most once, when it is first open. fillRows_ depends on that: it
  // gives the rows widget a layout, and a widget can't take a second one.
  auto* fold = new BuildingsFold(
      rows, open, [this, rows, list = std::move(group.rows)] { fillRows_(rows, list); },
      [this, type](bool now) { groupsOpen_[type] = now; }, card);
  fold->setObjectName(QStringLiteral("building-fold-") + key);
  QWidget* head = fold->content();
  auto* across = new QHBoxLayout(head);
  across->setContentsMargins(0, 0, 0, 0);
  across->setSpacing(10);
  across->addWidget(new IconView(buildingIcon(group.type), 24, argb(Kit::teal), head), 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(new LineText(group.title, kitFont(14, 800), Qt::white, head));
  // One line however many provinces: a country of hundreds would fill the screen with names.
  texts->addWidget(new LineText(group.places, kitFont(12, 500), argb(Kit::grey), head));
  texts->addWidget(buildingsLabel(group.summary, 12, 500, argb(Kit::grey), head));
  across->addLayout(texts, 1);
  IconButton* info =
      tintedIconButton("info_outline", QStringLiteral("ماذا ينتج وما فوائده"), argb(Kit::sky), head);
  info->setObjectName(QStringLiteral("group-info-") + key);
  const int level = group.infoLevel;
  connect(info, &QAbstractButton::clicked, this, [this, type, level, sim, player] {
    navigate(this, controller_.data(),
             ShowBuildingInfo{.type = type,
                              .price = [sim](Good good) { return sim->economy().price(good); },
                              .taxShare = sim->economy().taxShare(player),
                              .level = level});
  });
  across->addWidget(info, 0, Qt::AlignTop);

  inside->addWidget(fold);
  inside->addWidget(rows);
  return card;
}

void BuildingsSheet::fillRows_(QWidget* rows, const std::vector<BuildingRowView>& list) {
  auto* column = new QVBoxLayout(rows);
  column->setContentsMargins(0, 4, 0, 0);
  column->setSpacing(8);
  for (const BuildingRowView& row : list) {
    auto* line = new QWidget(rows);
    line->setObjectName(QStringLiteral("building-row-") + QString::number(row.province) + u'-' +
                        QString::number(row.position));
    auto* lines = new QVBoxLayout(line);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    const int province = row.province;
    auto* place = new EraCardButton(
        [this, province] { openBuildingsProvince(this, controller_.data(), province); }, line);
    place->setObjectName(QStringLiteral("building-place-") + QString::number(row.province) + u'-' +
                         QString::number(row.position));
    place->setText(row.text);
    auto* placeRow = new QHBoxLayout(place);
    placeRow->setContentsMargins(10, 6, 10, 6);
    placeRow->addWidget(new LineText(row.text, kitFont(13, 700), Qt::white, place), 1);
    top->addWidget(place, 1);
    switch (row.end) {
      case BuildingRowEnd::upgrading:
        top->addWidget(plainLabel(row.endText, 12.5, 800, argb(Kit::amber), line));
        break;
      case BuildingRowEnd::upgrade: {
        // The action copies the whole row. The list it comes from belongs to the fold's fill
        // function, which is destroyed as soon as it has run, so a reference would dangle by the
        // time of the tap.
        auto* button = new PrimaryButton({.label = row.endText,
                                          .action = [this, row] { upgradeRow(row); },
                                          .icon = iconNamed("upgrade"),
                                          .color = argb(Kit::teal),
                                          .compact = true},
                                         line);
        button->setObjectName(QStringLiteral("upgrade-") + QString::number(row.province) + u'-' +
                              QString::number(row.position));
        top->addWidget(button);
        break;
      }
      case BuildingRowEnd::top:
        top->addWidget(plainLabel(row.endText, 12.5, 700, argb(Kit::grey), line));
        break;
    }
    lines->addLayout(top);
    if (row.damage) {
      QLabel* damage = buildingsLabel(*row.damage, 12, 700, argb(Kit::red), line);
      damage->setObjectName(QStringLiteral("building-damage-") + QString::number(row.province) + u'-' +
                            QString::number(row.position));
      lines->addWidget(damage);
    }
    // Tested again here instead of in the switch above, because the bar has to come below both the
    // top line and the damage note.
    if (row.end == BuildingRowEnd::upgrading)
      lines->addWidget(new MeterBar(row.upgradeShare, argb(Kit::amber), 7, line));
    column->addWidget(line);
  }
}

}  // namespace dravik
