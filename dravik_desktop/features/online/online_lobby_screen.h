#pragma once
// The lobby of one server's current round: its state, the one action that
// fits (sign up, edit the sign-up, join and draw a country, continue as
// leader), the round card, the leader board and past winners, and the way
// into the game.

#include <QString>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <functional>
#include <memory>
#include <optional>

#include "features/online/country_reveal_dialog.h"
#include "features/online/lobby_model.h"
#include "features/online/online_api.h"
#include "features/online/online_page.h"
#include "features/online/round_directory.h"
#include "game/services/game_assets.h"
#include "model/json_fwd.h"
#include "ui/ui_clock.h"

namespace dravik {

class OnlinePrefs;
class ProfileService;

class OnlineLobbyScreen : public OnlinePage {
  Q_OBJECT

 public:
  /// `enter`: go into the game by itself once the first check finds a token for a running round.
  OnlineLobbyScreen(GameAssetsPtr assets, ProfileService& profile, ServerEntry server, bool enter,
                    QWidget* parent = nullptr);

  const ServerEntry& server() const { return server_; }
  bool entersByItself() const { return enter_; }
  LobbyInputs inputs() const;
  const std::optional<RoundInfo>& round() const { return round_; }

  /// Reads the round again; `after` runs at its end while the lobby is shown.
  void check(std::function<void()> after = {});
  void registerHere();
  void joinRound();
  void enterRound(const QString& token);
  void recoverAccount();

 Q_SIGNALS:
  /// A check has ended.
  void checked();

 private:
  void rebuild_();
  /// Asks for the round alone and checks again when it moved on; the next ask is set either way.
  void pollRound_();
  void nameField_(QWidget* body, QVBoxLayout* column);
  void actionRows_(QWidget* body, QVBoxLayout* column, const LobbyAction& a);
  void boardRows_(QWidget* body, QVBoxLayout* column);
  std::optional<QString> token_() const;

  GameAssetsPtr assets_;
  ProfileService& profile_;
  ServerEntry server_;
  bool enter_;
  QString leaderName_;
  std::shared_ptr<OnlinePrefs> prefs_;
  std::optional<OnlineApi> api_;
  std::optional<RoundInfo> round_;
  json::array history_;
  json::object announcement_;
  json::object version_;
  std::optional<QString> recovery_;
  std::optional<QString> error_;
  bool busy_ = false;
  std::unique_ptr<UiTimer> pollTimer_;
};

}  // namespace dravik
