#pragma once
// The ruling team of an online round: the leader's invitation code, the
// requests to join and the assistants with their roles; an assistant's own
// roles and the rest of the team; a request that waits. Every change is one
// HTTP call whose answer is the team again. The sheet reads once when it
// opens and again on its refresh button; it does not follow the game.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <boost/json/object.hpp>

#include <functional>
#include <optional>
#include <vector>

#include "features/online/online_api.h"
#include "features/online/team_sheet_roles.h"
#include "features/online/team_sheet_view.h"
#include "ui/navigator.h"

class QAbstractButton;
class QVBoxLayout;

namespace dravik {

class GameController;
class OnlineSession;
inline constexpr const char* kTeamOfflineText = "فريق الحكم متاح في اللعب أونلاين فقط";

/// Closes every page above the first one (after leaving the team).
using LeaveToFirst = std::function<void(QWidget* context)>;

struct TeamSheetState {
  std::optional<boost::json::object> team;
  std::optional<QString> error;
  bool busy = false;
};

class TeamSheet : public QWidget {
  Q_OBJECT

 public:
  TeamSheet(OnlineSession& session, OnlineApi api, RolePicker picker = standardRolePicker(),
            LeaveToFirst leave = {}, QWidget* parent = nullptr);

  const TeamSheetView& view() const { return shown_; }
  const TeamSheetState& state() const { return state_; }
  /// The header's refresh button, made with the sheet for its frame to hold.
  QAbstractButton* refreshButton() const { return refresh_; }

  void loadTeam();
  /// One action; `done` is the toast on success.
  void act(const QString& action, const std::optional<QString>& done,
           const std::optional<QString>& id = std::nullopt,
           const std::optional<std::vector<QString>>& roles = std::nullopt);
  void confirmAction(const QString& title, const QString& text, const QString& accept,
                     std::function<void(bool)> then);
  void pickRoles(const QString& name, const std::vector<QString>& current,
                 std::function<void(std::optional<std::vector<QString>>)> then);

 Q_SIGNALS:
  /// A read or an action has been answered.
  void answered();

 private:
  void rebuild_();
  void leave_();
  void ownerView_(QWidget* body, QVBoxLayout* column);
  void inviteCode_(QWidget* body, QVBoxLayout* column);
  void requestCard_(QWidget* body, QVBoxLayout* column, const TeamRequestView& r);
  void memberCard_(QWidget* body, QVBoxLayout* column, const TeamMemberView& m);
  void assistantView_(QWidget* body, QVBoxLayout* column);

  QPointer<OnlineSession> session_;
  OnlineApi api_;
  RolePicker picker_;
  LeaveToFirst leaveToFirst_;
  TeamSheetState state_;
  TeamSheetView shown_;
  QWidget* content_ = nullptr;
  QAbstractButton* refresh_ = nullptr;  // stands in the sheet's header
};

/// Records the visit "team" and opens the sheet; without a session only the error toast.
/// `api` stands in for the session's server (tests).
void showTeamSheet(QWidget* context, GameController& controller, std::function<void()> done = {},
                   std::optional<OnlineApi> api = std::nullopt, RolePicker picker = standardRolePicker());

void registerTeamSheet(Navigator& navigator);

}  // namespace dravik
