#pragma once
// The way into a running online round: a progress dialog while the session
// connects and the first world arrives, then the game page above the calling
// screen; leaving that page disposes the controller, which closes the session.

#include <QString>

#include <functional>

#include "features/online/online_api.h"
#include "game/services/game_assets.h"

class QWidget;

namespace dravik {

class ProfileService;

inline constexpr const char* kConnectingWorldText = "يتصل بالعالم المشترك…";

/// Enters the round of `api`'s server with `token`. `done` runs once, when the game page has closed
/// or entering failed (after the error toast); never inside this call.
void enterOnlineGame(QWidget* context, const OnlineApi& api, GameAssetsPtr assets, ProfileService& profile,
                     QString token, QString label = {}, std::function<void()> done = {});

}  // namespace dravik
