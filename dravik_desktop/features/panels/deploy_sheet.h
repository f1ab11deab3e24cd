#pragma once
// Military access toward another country: the odds that it lets our forces
// through and the request itself, as the dossier and the quick actions offer
// them.

#include <QFuture>
#include <QString>

class QWidget;

namespace dravik {

class GameController;

/// "لاعب حقيقي" for a human player's country of an online round, else "فرصة N%": the
/// rounded chance that the country takes a five-year military-access treaty.
QString accessChance(const GameController& controller, int country);

/// Proposes a five-year military-access treaty to the country; the engine's answer (granted,
/// refused, or passed on to a human player) is the toast. Completes with the command's success.
QFuture<bool> requestAccess(QWidget* context, GameController& controller, int country);

}  // namespace dravik
