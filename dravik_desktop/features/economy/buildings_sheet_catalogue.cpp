// The buildings sheet's third tab: the catalogue of what can be built anew, a card a type
// with the best province picked for it, and the types out of reach folded below.
#include <QAbstractButton>
#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QLabel>

#include <memory>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/economy/buildings_sheet.h"
#include "features/economy/buildings_sheet_parts.h"
#include "features/economy/capacity_panel.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/rush.h"
#include "game/services/audio_service.h"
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
#include "model/enum_table.h"
#include "model/game_state.h"
#include "rules/buildings.h"

namespace dravik {

// ---- The third tab ------------------------------------------------------------------------------

namespace {

/// The cost and the time of a new building, each with its icon.
QHBoxLayout* _bvCostLine(const NewCardView& card, const QString& key, QWidget* frame) {
  // The labels and icons get the frame as parent at once because this layout has none yet; it is
  // returned loose and the caller's addLayout takes ownership of it.
  auto* costs = new QHBoxLayout;
  costs->setSpacing(6);
  costs->addWidget(new IconView(iconNamed("payments"), 16, argb(Kit::amber), frame));
  QLabel* cost = plainLabel(card.cost, 12.5, 700, Qt::white, frame);
  cost->setObjectName(QStringLiteral("new-cost-") + key);
  costs->addWidget(cost);
  costs->addSpacing(10);
  costs->addWidget(new IconView(iconNamed("schedule"), 16, argb(Kit::sky), frame));
  QLabel* time = plainLabel(card.time, 12.5, 700, Qt::white, frame);
  time->setObjectName(QStringLiteral("new-time-") + key);
  costs->addWidget(time);
  costs->addStretch(1);
  return costs;
}

/// Build in the best province, and the choice of another when there is one.
QHBoxLayout* _bvBuildActions(BuildingsSheet* sheet, const NewCardView& card, const QString& key,
                             QWidget* frame) {
  // Copied out of the card so that the click handlers below hold their own value and not a
  // reference to the card.
  const BuildingType type = card.type;
  auto* actions = new QHBoxLayout;
  actions->setSpacing(8);
  // Callers must come here only for a card whose available() is true, since front() needs at least
  // one candidate. The first entry is the province the main button builds in.
  const int best = card.candidates.front();
  // A QPointer turns null when the sheet is destroyed, so a late click does nothing instead of
  // calling into a dead object.
  QPointer<BuildingsSheet> owner(sheet);
  auto* build = new PrimaryButton({.label = card.buildLabel.value_or(QString()),
                                   .action =
                                       [owner, best, type] {
                                         if (owner) owner->startBuilding(best, type);
                                       },
                                   .icon = iconNamed("construction"),
                                   .color = argb(Kit::teal),
                                   .compact = true},
                                  frame);
  build->setObjectName(QStringLiteral("build-") + key);
  actions->addWidget(build);
  if (card.elsewhere) {
    // The handler keeps its own copy of the whole list, the best province included, so the
    // province list opens with the same candidates the card was drawn from.
    const std::vector<int> candidates = card.candidates;
    auto* other = new GhostButton({.label = *card.elsewhere,
                                   .action =
                                       [owner, type, candidates] {
                                         if (owner) owner->pickProvinceFor(type, candidates);
                                       },
                                   .color = argb(Kit::teal),
                                   .compact = true},
                                  frame);
    other->setObjectName(QStringLiteral("build-elsewhere-") + key);
    actions->addWidget(other);
  }
  actions->addStretch(1);
  return actions;
}

// Draws both kinds of card. An available one gets a teal border and the build buttons; any other
// is faded and shows its refusal, if it has one. The key ends the object names of the card and its
// parts, which keeps them distinct from one type to the next.
QWidget* _bvNewCard(BuildingsSheet* sheet, GameController& controller, const NewCardView& card,
                    QWidget* parent) {
  const QString key = buildingsKey(card.type);
  const bool can = card.available();
  auto* frame = new BuildingsBox({}, can ? withAlpha(Kit::teal, 0.4) : QColor(), parent);
  frame->setObjectName(QStringLiteral("new-card-") + key);
  if (!can) {
    // The effect fades the whole card with its children but blocks no input, so the info button
    // still answers on a type that cannot be built. The frame takes ownership of the effect.
    auto* faded = new QGraphicsOpacityEffect(frame);
    faded->setOpacity(0.6);
    frame->setGraphicsEffect(faded);
  }
  auto* inside = new QVBoxLayout(frame);
  inside->setContentsMargins(12, 10, 12, 10);
  inside->setSpacing(8);

  auto* top = new QHBoxLayout;
  top->setSpacing(10);
  top->addWidget(new IconView(buildingIcon(card.type), 26, argb(can ? Kit::teal : Kit::grey), frame), 0,
                 Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(new LineText(card.name, 14.5, 800, Qt::white, frame));
  texts->addWidget(buildingsLabel(card.summary, 12, 500, argb(Kit::grey), frame));
  QLabel* owned = plainLabel(card.owned, 12, 700, argb(card.ownsAny ? Kit::amber : Kit::grey), frame);
  owned->setObjectName(QStringLiteral("new-owned-") + key);
  texts->addWidget(owned);
  top->addLayout(texts, 1);
  IconButton* info =
      tintedIconButton("info_outline", QStringLiteral("ماذا ينتج وما فوائده"), argb(Kit::sky), frame);
  info->setObjectName(QStringLiteral("new-info-") + key);
  const BuildingType type = card.type;
  QPointer<GameController> target(&controller);
  // The frame is the connection's context, so the handler goes away with the card. The controller
  // is guarded separately because it is not owned by the card.
  QObject::connect(info, &QAbstractButton::clicked, frame, [frame, target, type] {
    if (!target) return;
    // The price is handed over as a function and looked up whenever it is called, while the tax
    // share is read once, at the click.
    const Sim* sim = &target->sim();
    navigate(frame, target.data(),
             ShowBuildingInfo{.type = type,
                              .price = [sim](Good good) { return sim->economy().price(good); },
                              .taxShare = sim->economy().taxShare(target->state().player),
                              .level = 1});
  });
  top->addWidget(info, 0, Qt::AlignTop);
  inside->addLayout(top);

  // Without effects no wrap is added, which spares the card an empty row and its 8 pixels of
  // spacing.
  if (!card.effects.empty()) {
    auto* effects = new ChipWrap(6, frame);
    for (const BenefitLine& line : card.effects) new EffectChip(line.text, line.good, false, effects);
    inside->addWidget(effects);
  }

  inside->addLayout(_bvCostLine(card, key, frame));

  // A card that is neither available nor given a refusal ends after its cost line.
  if (can) {
    inside->addLayout(_bvBuildActions(sheet, card, key, frame));
  } else if (card.refusal) {
    auto* why = new QHBoxLayout;
    why->setSpacing(6);
    why->addWidget(new IconView(iconNamed("info_outline"), 16, argb(Kit::amber), frame), 0, Qt::AlignTop);
    QLabel* text = buildingsLabel(*card.refusal, 12, 600, argb(Kit::amber), frame);
    text->setObjectName(QStringLiteral("new-refusal-") + key);
    why->addWidget(text, 1);
    inside->addLayout(why);
  }
  return frame;
}

}  // namespace

QWidget* BuildingsSheet::newPage_(QWidget* place) {
  // Shared with the pieces built later.
  const auto view = std::make_shared<NewTabView>(state_.newTab());
  QVBoxLayout* column = nullptr;
  QWidget* body = livePageColumn(QStringLiteral("buildings-new"), column, place);
  column->addWidget(buildingsLabel(view->intro, 12.5, 500, argb(Kit::grey), body));
  // The stretch goes in before any piece runs, and the rows are later placed above it, so a short
  // page stays at the top.
  column->addStretch(1);
  std::vector<Piece> pieces;
  // The sections are taken by mutable reference because the unavailable cards are moved out of
  // them later. The pieces keep plain pointers into this view, so its lists must not grow or
  // shrink while pieces wait; the captured shared pointer keeps them alive.
  for (NewSectionView& section : view->sections) {
    const BuildingCategory category = section.category;
    pieces.push_back(header_(category, column, body));
    for (const NewCardView& card : section.available)
      pieces.push_back({.add = [this, view, card = &card, column, body] {
        // A piece may run long after the page was begun; if the controller has gone by then, the
        // card is skipped.
        if (controller_) addBuildingsRow(column, _bvNewCard(this, *controller_, *card, body));
      }});
    if (section.unavailable.empty()) continue;
    // Closed, the list is only its header.
    const auto chosen = closedOpen_.find(category);
    // A category the player has never toggled has no entry and counts as closed.
    const bool open = chosen != closedOpen_.end() && chosen->second;
    // An open fold brings all its cards at once, so it weighs as many as it holds. With 3
    // available and 5 unavailable types, a section weighs 3 when folded and 8 when unfolded.
    pieces.push_back(
        {.add = [this, view, section = &section, column, body] { unavailable_(*section, column, body); },
         .weight = open ? static_cast<int>(section.unavailable.size()) : 0});
  }
  lay_(kBuildingsTabNew, body, std::move(pieces));
  return body;
}

// Empties section.unavailable, so it can run only once for a given view. The piece's weight and
// the emptiness test in newPage_ are taken before that, while the list is still full.
void BuildingsSheet::unavailable_(NewSectionView& section, QVBoxLayout* column, QWidget* body) {
  const QString key = buildingsKey(section.category);
  auto* cards = new QWidget(body);
  cards->setObjectName(QStringLiteral("new-unavailable-") + key);
  auto* list = new QVBoxLayout(cards);
  list->setContentsMargins(0, 0, 0, 0);
  list->setSpacing(10);
  const BuildingCategory category = section.category;
  const auto chosen = closedOpen_.find(category);
  // The builder owns the moved cards and fills the list only when the fold calls it, so a closed
  // section costs no card widgets. The second callback stores each toggle in closedOpen_, from
  // which the next redraw restores it.
  auto* fold = new BuildingsFold(
      cards, chosen != closedOpen_.end() && chosen->second,
      [this, cards, list, unavailable = std::move(section.unavailable)] {
        if (!controller_) return;
        for (const NewCardView& card : unavailable)
          list->addWidget(_bvNewCard(this, *controller_, card, cards));
      },
      [this, category](bool now) { closedOpen_[category] = now; }, body);
  fold->setObjectName(QStringLiteral("new-unavailable-fold-") + key);
  QWidget* title = fold->content();
  auto* across = new QHBoxLayout(title);
  across->setContentsMargins(4, 4, 4, 4);
  across->setSpacing(8);
  across->addWidget(new IconView(iconNamed("block"), 18, argb(Kit::grey), title));
  // The title is still intact here, as only the card list was moved out of the section.
  across->addWidget(new LineText(section.unavailableTitle, 13.5, 800, argb(Kit::grey), title), 1);
  // Rows appear in the order they are added, so the fold's header must go in before the cards it
  // opens.
  addBuildingsRow(column, fold);
  addBuildingsRow(column, cards);
}

}  // namespace dravik
