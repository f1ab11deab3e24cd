// Asking a country to let our forces through: the odds, and the request with
// the one toast that says how it went.
#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <cmath>

#include "core/qt_text.h"
#include "features/war/deploy_sheet.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "ui/still_shown.h"
#include "ui/toast.h"

#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/treaty_draft.h"
#include "model/game_state.h"

namespace dravik {
namespace {

constexpr int kAccessYears = 5;

TreatyDraft _accessDraft() {
  return TreatyDraft{.type = TreatyType::militaryAccess, .years = kAccessYears, .terms = {}};
}

/// A person answers for the country, later: there is no chance to show, only a request to send.
bool _accessByPerson(const GameController& controller, int country) {
  return controller.online().session() != nullptr && controller.state().isPlayer(country);
}

}  // namespace

QString accessChance(const GameController& controller, int country) {
  if (_accessByPerson(controller, country)) return QStringLiteral("لاعب حقيقي");
  const GameState& s = controller.state();
  const double chance = controller.sim().diplomacy().acceptance(s.player, country, _accessDraft());
  return accessChanceText(chance);
}

QString accessChanceText(double chance) {
  const double p = std::isfinite(chance) ? std::clamp(chance, 0.0, 1.0) : 0.0;
  return QStringLiteral("فرصة ") + QString::number(std::lround(p * 100)) + u'%';
}

QFuture<bool> requestAccess(QWidget* context, GameController& controller, int country) {
  const QPointer<QWidget> caller(context);
  const QPointer<GameController> target(&controller);
  // Quiet: the engine's success text names the treaty, the toast below says what it means for the army.
  return runAct(context, controller, GameCommand::treaty(country, _accessDraft()), {.quiet = true})
      .then(QCoreApplication::instance(), [caller, target, country](bool ok) {
        if (!ok || !target || !stillShown(caller)) return ok;
        const GameState& s = target->state();
        const QString name = qtext(s.nameOf(country));
        if (s.hasTreaty(s.player, country, TreatyType::militaryAccess))
          showToast(caller, name + QStringLiteral(" وافقت على مرور قواتنا!"));
        else if (_accessByPerson(*target, country))
          showToast(caller, QStringLiteral("أُرسل الطلب إلى ") + name + QStringLiteral("، انتظر ردهم"));
        else
          showToast(caller, name + QStringLiteral(" رفضت المرور هذه المرة"), true);
        return ok;
      });
}

}  // namespace dravik
