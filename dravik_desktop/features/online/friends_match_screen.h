#pragma once
// The friends match page: one player hosts the whole round server inside this
// client (LocalHost), the others type the host's address and join; everyone
// then plays the match as an ordinary online round through enterOnlineGame.
// A hosted match outlives the page; opening the page again takes it over.
// The page is laid out from friendsMatchView (friends_match.h).

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "features/online/friends_match.h"
#include "features/online/online_api.h"
#include "game/services/game_assets.h"

class QLineEdit;
class QVBoxLayout;

namespace dravik {

class LocalHost;
class OnlinePrefs;
class ProfileService;
class UiTimer;

class FriendsMatchScreen : public QWidget {
  Q_OBJECT

 public:
  /// How the page enters a joined match; tests put their own in place of enterOnlineGame.
  using Enter = std::function<void(QWidget* context, const OnlineApi& api, const QString& token,
                                   std::function<void()> done)>;

  FriendsMatchScreen(GameAssetsPtr assets, ProfileService& profile, QWidget* parent = nullptr);
  ~FriendsMatchScreen() override;

  void setEnter(Enter enter) { enter_ = std::move(enter); }
  /// Whether the program is neither hidden nor suspended; polls skip while it is not.
  void setForeground(std::function<bool()> foreground) { foreground_ = std::move(foreground); }

  const FriendsMatchState& state() const { return state_; }
  bool polling() const;
  /// Sets the chosen country (none: random) as the picker's answer does.
  void setCountry(std::optional<std::string> country);

  // The page's actions, as its controls run them.
  void startHost();
  void find();
  void playMatch();
  void stopHost();
  void refresh();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void rebuild_();
  bool checkName_();
  void connectHost_(std::shared_ptr<LocalHost> host);
  void startPoll_();
  void stopPoll_();
  void setStep_(FriendsStep step);
  void openPicker_();
  QWidget* explain_();
  QWidget* chooser_();
  QWidget* hostSetup_(const FriendsMatchView& v);
  QWidget* hostRunning_(const FriendsMatchView& v);
  QWidget* joinPanel_(const FriendsMatchView& v);
  QWidget* countryTile_(const FriendsMatchView& v);
  QWidget* matchCard_(const MatchCardView& card);
  void matchAndPlay_(QVBoxLayout* column, const FriendsMatchView& v, const QString& playLabel, QWidget* box);

  GameAssetsPtr assets_;
  ProfileService& profile_;
  std::shared_ptr<OnlinePrefs> prefs_;
  FriendsMatchState state_;
  std::shared_ptr<LocalHost> host_;
  std::optional<OnlineApi> api_;
  std::unique_ptr<UiTimer> poll_;
  Enter enter_;
  std::function<bool()> foreground_;
  QLineEdit* name_;
  QLineEdit* address_ = nullptr;
  QString addressText_;
  QWidget* body_;
};

/// Pushes the page on the window's stack; nothing without assets or a stack.
void pushFriendsMatch(QWidget* context, GameAssetsPtr assets, ProfileService& profile);

}  // namespace dravik
