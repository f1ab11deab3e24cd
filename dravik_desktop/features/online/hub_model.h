#pragma once
// What the server hub shows, computed from the listings of one load and a UTC
// moment: the three groups, the tiles, the line of an empty group, the round
// the hub opens by itself and the rounds an assistant may ask to join.

#include <QString>
#include <QUrl>

#include <boost/json/object.hpp>

#include <optional>
#include <string_view>
#include <vector>

#include "features/online/round_directory.h"
#include "features/online/server_cards.h"
#include "model/json_fwd.h"
#include "online/utc_time.h"

namespace dravik {

struct OnlineMode;

/// Positions in the mode listings, each group in listing order.
struct HubGroups {
  std::vector<std::size_t> mine;
  std::vector<std::size_t> open;     // registration open now
  std::vector<std::size_t> running;  // registration closed
};

/// The listings of one mode, in order; a round without a mode counts as "sim".
std::vector<RoundListing> modeListingsOf(const std::vector<RoundListing>& all, std::string_view mode);
HubGroups hubGroups(const std::vector<RoundListing>& modeListings, UtcTime now);

/// The listing whose lobby the hub opens in its own place: on the first load from the modes screen, with
/// exactly one own round where the account plays or is registered, and no gate. None otherwise.
std::optional<std::size_t> autoOpening(const std::vector<RoundListing>& modeListings, bool first,
                                       bool fromLobby, const json::object& version);

/// The mode listings an assistant may ask to join: running, not the player's own.
std::vector<std::size_t> assistCandidates(const std::vector<RoundListing>& modeListings);

/// The button of an own round's tile.
struct MineTile {
  QString label;
  const char* icon;
  unsigned int color;
  bool reloads;  // a pending request: the button loads again; otherwise it opens the lobby
};
MineTile mineTile(const json::object& me);

/// How often the hub asks again after a team request that waits on its owner: the server sends the
/// answer to nobody outside a game, so without asking the tile would wait until the player reloads.
inline constexpr int kRequestWatchMs = 20000;
/// The mode listings whose tile waits on the owner's answer to a team request.
std::vector<std::size_t> waitingRequests(const std::vector<RoundListing>& modeListings);
/// Takes the account view the server gives now for a listing. True when the hub must redraw: the tile
/// reads otherwise (taken into the team, turned down) or the round is no longer the player's own.
bool followAccount(RoundListing& listing, json::object me);

struct RoundTileModel {
  QString server;
  QString count;  // n "/" max
  double fill = 0;
  QString timeLine;
};
RoundTileModel roundTileModel(const RoundListing& listing, UtcTime now);

inline constexpr const char* kJoinRunningEmptyText =
    "لا تحتاج الجولة الجارية إلى تسجيل مسبق: افتحها من «جولات جارية» وانضم إليها من صفحتها.";
inline constexpr const char* kRoundsOverEmptyText =
    "انتهت الجولة الحالية. تُعلن الإدارة الجولة القادمة حين تُفتح، وتظهر هنا.";

/// The ways into the mode's rounds, the player's own among them.
RoundRoads listingRoads(const std::vector<RoundListing>& modeListings, UtcTime now);
/// The grey line under "جولات مفتوحة للتسجيل" when no round is open: the registration phase's rule only
/// when a round has one, the lobby's join while a round runs, else the wait for the next round.
QString hubEmptyLine(bool modeListingsEmpty, const OnlineMode& mode, const RoundRoads& roads = kEveryRoad);
/// The hub's title: the mode's title and ": الجولات".
QString hubTitle(const OnlineMode& mode);

inline constexpr const char* kNoRunningRoundText =
    "لا توجد جولة جارية الآن. فرق الحكم تتشكل بعد انطلاق الجولة";
inline constexpr const char* kPickRoundTitle = "في أي جولة يلعب صديقك؟";
inline constexpr const char* kChannelCopiedText = "نُسخ رابط القناة، افتحه في تلغرام";
/// The game's channel a version reply names under "telegram": an https address, else no channel button.
std::optional<QUrl> channelLink(const json::object& version);

/// A boolean field of an account view; false when absent or not a boolean.
bool meFlag(const json::object& me, std::string_view key);
/// A text field of an account view; empty when absent or not a text.
QString meText(const json::object& me, std::string_view key);

}  // namespace dravik
