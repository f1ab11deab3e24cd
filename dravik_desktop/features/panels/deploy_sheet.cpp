/*
 * Builds one military-access draft and uses it twice: to ask the simulation how likely a country
 * is to accept, and to send the proposal as a game command. The odds shown therefore belong to the
 * very terms that are sent.
 */
#include "features/panels/deploy_sheet.h"

#include <algorithm>
#include <cmath>

#include "features/game/act.h"
#include "features/game/game_controller.h"

#undef slots
#include "engine/diplomacy_system.h"
#include "engine/game_command.h"
#include "engine/sim.h"
#include "engine/treaty_draft.h"
#include "model/game_state.h"

namespace dravik {
namespace {

constexpr int kAccessYears = 5;

TreatyDraft _accessDraft() { return TreatyDraft{.type = TreatyType::militaryAccess, .years = kAccessYears, .terms = {}}; }

}  // namespace

QString accessChance(const GameController& controller, int country) {
  const GameState& s = controller.state();
  if (s.settings.online && s.isHuman(country)) return QStringLiteral("لاعب حقيقي");
  const double chance = controller.sim().diplomacy().acceptance(s.player, country, _accessDraft());
  // Clamped before scaling, so the figure stays within 0 to 100; a chance of 0.456 reads as 46.
  return QStringLiteral("فرصة ") + QString::number(std::lround(std::clamp(chance, 0.0, 1.0) * 100)) + u'%';
}

QFuture<bool> requestAccess(QWidget* context, GameController& controller, int country) {
  return runAct(context, controller, GameCommand::treaty(country, _accessDraft()));
}

}  // namespace dravik
