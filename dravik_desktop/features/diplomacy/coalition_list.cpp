/*
 * Turns the world's joint operations into cards for the player and draws them as a column of
 * panels. The cards are plain text worked out once from the state when the widget is built, so a
 * changed world needs a new widget. Only the operation id travels from a card to its join button.
 * A press looks the invitation up again in the current state and passes a copy of it to the
 * navigator, which opens the join sheet.
 */
#include "features/diplomacy/coalition_list.h"

#include <QBoxLayout>
#include <QLabel>

#include <cmath>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "game/game_controller.h"
#include "ui/counted.h"
#include "ui/navigator.h"
#include "ui/toast.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "model/game_state.h"
#include "model/operations.h"
#include "model/proposals.h"

namespace dravik {
namespace {

// Being invited counts as much as taking part; an operation in which the player is in neither list
// gets no card.
bool _concernsPlayer(const CoalitionOperation& op, int player) {
  return std::find(op.participants.begin(), op.participants.end(), player) != op.participants.end() ||
         std::find(op.invited.begin(), op.invited.end(), player) != op.invited.end();
}

}  // namespace

std::vector<CoalitionCard> coalitionCards(const GameState& state) {
  std::vector<CoalitionCard> cards;
  const int player = state.player;
  for (const CoalitionOperation& op : state.coalitionOps) {
    if (op.done || !_concernsPlayer(op, player)) continue;
    CoalitionCard card;
    card.operation = op.id;
    // The target indexes the provinces, so it is range-checked first; a target outside them falls
    // back to the name the state gives for country -1.
    const QString target = op.target >= 0 && static_cast<std::size_t>(op.target) < state.provinces.size()
                               ? qtext(state.atlasRef().provinces[static_cast<std::size_t>(op.target)].nameAr)
                               : qtext(state.nameOf(-1));
    // On day 9 with launch day 12 the line counts 3 days. On day 12 itself the comparison already
    // fails and the attack reads as under way.
    card.headline =
        target + QStringLiteral(" · ") +
        (state.day < op.launchDay
             ? QStringLiteral("الهجوم بعد ") + counted(op.launchDay - state.day, nouns::day, CountCase::after)
             : QStringLiteral("الهجوم جارٍ"));
    QStringList names;
    for (int c : op.participants) names << qtext(state.nameOf(c));
    card.people = QStringLiteral("المنظِّم ") + qtext(state.nameOf(op.organizer)) +
                  QStringLiteral(" · المشاركون ") + names.join(QStringLiteral("، "));
    for (const auto& [armyId, country] : op.armies) {
      // The operation stores army ids, not armies. An id that matches no army in the state gets no
      // line.
      const auto army = std::find_if(state.armies.begin(), state.armies.end(),
                                     [id = armyId](const Army& a) { return a.id == id; });
      if (army == state.armies.end()) continue;
      const bool left = std::find(op.departed.begin(), op.departed.end(), armyId) != op.departed.end();
      card.armies.push_back(QStringLiteral("• ") + qtext(army->name) + QStringLiteral(" (") +
                            qtext(state.nameOf(army->owner)) + QStringLiteral("): ") +
                            (left ? QStringLiteral("انطلق") : QStringLiteral("ينتظر موعد الانطلاق")));
    }
    // The filter above let through only participants and invited countries, so a player who is not
    // a participant here must be invited.
    card.canJoin = std::find(op.participants.begin(), op.participants.end(), player) == op.participants.end();
    cards.push_back(std::move(card));
  }
  return cards;
}

// The result points into the state's proposal list and holds only while that list is unchanged, so
// copy the proposal before keeping it. A payload without a usable operation id yields an empty
// optional, which equals no id.
const Proposal* coalitionInvitation(const GameState& state, std::int64_t operation) {
  for (const Proposal& p : state.proposals)
    if (p.type == ProposalType::operation && p.to == state.player && proposalOperation(p) == operation)
      return &p;
  return nullptr;
}

CoalitionList::CoalitionList(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller), cards_(coalitionCards(controller.state())) {
  setObjectName(QStringLiteral("coalition-list"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  // Hidden as well as empty, so the surrounding layout keeps no space or gap for it.
  if (cards_.empty()) {
    hide();
    return;
  }
  column->addWidget(new SectionTitle(
      QStringLiteral("العمليات المشتركة (") + QString::number(cards_.size()) + QStringLiteral(")"),
      iconNamed("groups"), nullptr, QColor::fromRgba(Kit::red), this));
  for (const CoalitionCard& card : cards_) {
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("coalition-") + QString::number(card.operation));
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    QLabel* headline = wrappedLabel(card.headline, 14, 800, 0xFFFFFFFF,
                                    box->objectName() + QStringLiteral("-headline"), box);
    lines->addWidget(headline);
    lines->addWidget(
        wrappedLabel(card.people, 12, 500, Kit::grey, box->objectName() + QStringLiteral("-people"), box));
    for (const QString& army : card.armies)
      lines->addWidget(wrappedLabel(army, 12, 500, 0xFFCBD5E1, QString(), box));
    if (card.canJoin) {
      // The handler captures the id by value because the card is only a loop reference.
      const std::int64_t op = card.operation;
      auto* join = new GhostButton({.label = QStringLiteral("شارك بجيوشك"),
                                    .action = [this, op] { join_(op); },
                                    .icon = iconNamed("groups"),
                                    .color = QColor::fromRgba(Kit::red),
                                    .compact = true},
                                   box);
      join->setObjectName(QStringLiteral("coalition-join-") + QString::number(op));
      lines->addWidget(join, 0, Qt::AlignLeading);
    }
    column->addWidget(new GlassPanel(box, {.padding = 12}, this));
  }
}

// The invitation may have gone since the cards were built, and then the press does nothing. The
// shared copy lets the navigator's entry outlive the element in the state.
void CoalitionList::join_(std::int64_t operation) {
  if (!controller_) return;
  const Proposal* invitation = coalitionInvitation(controller_->state(), operation);
  if (!invitation) return;
  navigate(this, controller_.data(),
           ShowCoalitionJoin{.proposal = std::make_shared<const Proposal>(*invitation)});
}

}  // namespace dravik
