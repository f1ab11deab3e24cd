#pragma once
// The one-button dialogs of the game page: the server's kick, the council
// president's note, the end of the round and the fall or exile of the
// player's country. None closes on a tap outside; each answers by callback.

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "game/online/online_session.h"

class QWidget;

namespace dravik {

class DialogRoute;
class GameController;
struct LeaderMessage;

/// The kick dialog's text at `nowUtc`: "msg", then the return time (maintenance only), then the advice.
QString kickText(const ClosingNotice& notice, const QDateTime& nowUtc);

/// Each returns the dialog, or nullptr (and calls nothing) when `context` has no overlay.
DialogRoute* showKickDialog(QWidget* context, const ClosingNotice& notice, const QDateTime& nowUtc,
                            std::function<void()> done);
DialogRoute* showCouncilNote(QWidget* context, GameController& controller, const LeaderMessage& note,
                             std::function<void()> done);
/// A player's paid announcement to the round, as the server worded it; only its button closes it.
DialogRoute* showAnnouncement(QWidget* context, const QString& text, std::function<void()> done);
/// `countryAr` and `playerName` find the player's own line; `friends` picks the button's label.
DialogRoute* showRoundOver(QWidget* context, const std::vector<RoundResult>& results,
                           const QString& countryAr, const std::optional<QString>& playerName, bool friends,
                           std::function<void()> done);
DialogRoute* showFallenDialog(QWidget* context, const QString& countryAr, std::function<void()> done);
DialogRoute* showRefugeeDialog(QWidget* context, const QString& countryAr, std::function<void()> done);

}  // namespace dravik
