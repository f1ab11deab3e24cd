/*
 * Reads a running session for the gold sheets: whether its round goes without gold, and where its
 * server's HTTP routes are.
 */
#include "features/online/round_gold.h"

#include "game/game_controller.h"
#include "game/online/online_session.h"

namespace dravik {

bool roundWithoutGold(const OnlineSession& session) {
  const std::optional<RoundInfo> round = session.round();
  return round && round->ng;
}

OnlineApi sessionApi(const OnlineSession& session) {
  QUrl base = session.link();
  if (base.isEmpty()) return OnlineApi(QUrl());
  // Any scheme but wss becomes http; host and port stay, while path, query and fragment are
  // dropped.
  base.setScheme(base.scheme() == QStringLiteral("wss") ? QStringLiteral("https") : QStringLiteral("http"));
  base.setPath(QString());
  base.setQuery(QString());
  base.setFragment(QString());
  return OnlineApi(base);
}

}  // namespace dravik
