#pragma once
// What the screens on the way to an online round take from outside: the UTC
// clock they count from, the way into a running game and the way out to an
// external link. The program uses the real ones; tests install their own.

#include <QString>
#include <QUrl>

#include <functional>

#include "features/online/online_api.h"
#include "game/services/game_assets.h"
#include "online/utc_time.h"

class QWidget;

namespace dravik {

class ProfileService;

struct OnlineRoad {
  using Enter =
      std::function<void(QWidget* context, const OnlineApi& api, GameAssetsPtr assets,
                         ProfileService& profile, QString token, QString label, std::function<void()> done)>;

  std::function<UtcTime()> now;
  Enter enter;
  /// Opens a link outside the program; false when nothing was opened.
  std::function<bool(const QUrl&)> openLink;

  /// The installed road, else the program's (the system clock, enterOnlineGame, the desktop's opener).
  static const OnlineRoad& current();
  /// Installs a copy of a road (nullptr puts the program's back); its empty members take the program's.
  static void install(const OnlineRoad* road);
};

/// The UTC moment the online screens count from.
UtcTime onlineNow();

}  // namespace dravik
