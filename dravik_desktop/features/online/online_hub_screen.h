#pragma once
// The server hub: the current rounds of one play mode on every known server,
// grouped into the player's own, those open for registration and those
// running. From it the player signs up, opens a server's lobby, asks to help
// rule a friend's country, recovers an account or opens the game's channel.
// With exactly one round to go to, it puts that round's lobby in its place.

#include <QString>

#include <boost/json/object.hpp>

#include <memory>
#include <optional>
#include <vector>

#include "features/online/online_page.h"
#include "features/online/round_directory.h"
#include "game/services/game_assets.h"
#include "model/json_fwd.h"
#include "online/utc_time.h"

class QVBoxLayout;

namespace dravik {

struct HubGroups;
struct OnlineMode;
struct RoundRoads;
class OnlinePrefs;
class UiTimer;
class ProfileService;

class OnlineHubScreen : public OnlinePage {
  Q_OBJECT

 public:
  /// `fromLobby`: opened from a lobby's "كل الجولات", which turns the automatic opening off.
  OnlineHubScreen(GameAssetsPtr assets, ProfileService& profile, QString mode, bool fromLobby,
                  QWidget* parent = nullptr);
  ~OnlineHubScreen() override;

  const QString& mode() const { return mode_; }
  bool fromLobby() const { return fromLobby_; }
  bool loading() const { return loading_; }
  const std::optional<QString>& error() const { return error_; }
  /// No server address is known yet (a build without an official server): the hub asks for one and calls
  /// nobody.
  bool needsServer() const { return needsServer_; }
  const std::vector<RoundListing>& modeListings() const { return modeListings_; }

  void loadRounds(bool first = false);
  void openLobby(const ServerEntry& server, bool enter = false, bool replace = false);
  void registerFor(const RoundListing& listing);
  void assistRound();
  void recoverAccount();
  /// The page of the server the hub asks; the hub loads again when it changed there.
  void openServerSettings();

 Q_SIGNALS:
  /// A load has ended, stored or not.
  void loaded();

 private:
  void rebuild_();
  void noticeRows_(QWidget* body, QVBoxLayout* column, const OnlineMode& mode);
  void mineTiles_(QWidget* body, QVBoxLayout* column, const HubGroups& groups, UtcTime now);
  void roundTiles_(QWidget* body, QVBoxLayout* column, const HubGroups& groups, const RoundRoads& roads,
                   const OnlineMode& mode, UtcTime now);
  void assistRows_(QWidget* body, QVBoxLayout* column);
  void addServerLink_(QVBoxLayout* column);
  void askServerRows_(QWidget* body, QVBoxLayout* column);
  void assistIn_(const RoundListing& listing);
  void recoverFrom_(std::size_t next, const QString& phone, const QString& code,
                    std::optional<QString> lastError);
  void openChannel_(const QUrl& link);
  /// Asks again, while shown, for the accounts whose team request waits on its owner.
  void watchRequests_();
  void askWaiting_();

  GameAssetsPtr assets_;
  ProfileService& profile_;
  QString mode_;
  bool fromLobby_;
  std::shared_ptr<OnlinePrefs> prefs_;
  std::vector<RoundListing> allListings_;
  std::vector<RoundListing> modeListings_;
  json::object version_;
  json::object announcement_;
  std::optional<QString> error_;
  bool loading_ = true;
  bool needsServer_ = false;
  bool serverChanged_ = false;
  std::unique_ptr<UiTimer> requestWatch_;
  bool asking_ = false;
};

}  // namespace dravik
