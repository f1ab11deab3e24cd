#include "features/online/online_road.h"

#include <optional>

#include "features/online/enter_online_game.h"
#include "features/online/server_cards.h"
#include "features/online/web_link.h"

namespace dravik {
namespace {

// The installed road with the program's members in its gaps, merged once at its installation.
std::optional<OnlineRoad>& _roadInstalled() {
  static std::optional<OnlineRoad> road;
  return road;
}

const OnlineRoad& _programRoad() {
  static const OnlineRoad road{
      .now = [] { return utcNow(); },
      .enter =
          [](QWidget* context, const OnlineApi& api, GameAssetsPtr assets, ProfileService& profile,
             QString token, QString label, std::function<void()> done) {
            enterOnlineGame(context, api, std::move(assets), profile, std::move(token), std::move(label),
                            std::move(done));
          },
      .openLink = [](const QUrl& url) { return openWebLink(url); }};
  return road;
}

}  // namespace

const OnlineRoad& OnlineRoad::current() {
  return _roadInstalled() ? *_roadInstalled() : _programRoad();
}

void OnlineRoad::install(const OnlineRoad* road) {
  if (!road) {
    _roadInstalled().reset();
    return;
  }
  OnlineRoad merged = *road;
  const OnlineRoad& program = _programRoad();
  if (!merged.now) merged.now = program.now;
  if (!merged.enter) merged.enter = program.enter;
  if (!merged.openLink) merged.openLink = program.openLink;
  _roadInstalled() = std::move(merged);
}

UtcTime onlineNow() {
  return OnlineRoad::current().now();
}

}  // namespace dravik
