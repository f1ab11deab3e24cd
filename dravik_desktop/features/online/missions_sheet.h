#pragma once
// The missions of an online round: the day's and the week's, the same for
// every player, with this player's progress, and the claim of a finished
// mission's gold. One HTTP call reads the missions and carries a claim; its
// answer is the missions again.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <boost/json/object.hpp>

#include <functional>
#include <optional>
#include <vector>

#include "features/online/online_api.h"
#include "ui/icons.h"
#include "ui/navigator.h"

namespace dravik {

class GameController;

inline constexpr const char* kMissionsOfflineText = "المهام الأسبوعية في اللعب أونلاين فقط";

/// Real hours until a change: days with one decimal from 24 h, whole hours from 1 h, else minutes rounded up.
QString missionTimeLeft(double hours);

/// One mission card as shown.
struct MissionRowView {
  QString key;  // the id, "d:" + id for a daily one
  QString id;
  bool daily = false;
  QString name;
  QString how;
  Icon icon;
  QString reward;   // "+" + gold + " ذهب"
  double fill = 0;  // 0 … 1
  bool done = false;
  bool paid = false;
  QString progress;
  /// The claim button of a finished, unpaid mission; none otherwise.
  std::optional<QString> claimLabel;
  bool claimEnabled = false;
  bool highlighted = false;  // done and not claimed: the amber border
};

struct MissionsView {
  std::optional<QString> error;       // shown alone
  bool waiting = false;               // nothing received yet
  std::optional<QString> dailyTitle;  // none without daily missions
  QString weeklyTitle;
  std::vector<MissionRowView> daily;
  std::vector<MissionRowView> weekly;
};

/// The sheet from the last view received, the error text and the request in flight (the empty text
/// for a plain read, the claimed mission's key for a claim).
MissionsView missionsView(const std::optional<boost::json::object>& received,
                          const std::optional<QString>& error, const std::optional<QString>& inFlight);

struct MissionsState {
  std::optional<boost::json::object> view;
  std::optional<QString> error;
  std::optional<QString> inFlight;
};

/// The sheet's body; the first read starts at once.
class MissionsSheet : public QWidget {
  Q_OBJECT

 public:
  /// `api` reaches the session's server; none without a session.
  MissionsSheet(GameController& controller, std::optional<OnlineApi> api, QWidget* parent = nullptr);

  const MissionsView& view() const { return shown_; }
  const MissionsState& state() const { return state_; }
  /// The one request: a plain read, or the claim of mission `claim` (a daily one when `daily`).
  void loadMissions(std::optional<QString> claim = std::nullopt, bool daily = false);

 private:
  void rebuild_();
  QWidget* row_(const MissionRowView& row, QWidget* parent);

  QPointer<GameController> controller_;
  std::optional<OnlineApi> api_;
  MissionsState state_;
  MissionsView shown_;
  QWidget* content_ = nullptr;
};

/// Records the visit "missions" and opens the sheet; in a round without gold only the toast.
/// `api` stands in for the session's server (tests).
void showWeeklyMissions(QWidget* context, GameController& controller, std::function<void()> done = {},
                        std::optional<OnlineApi> api = std::nullopt);

void registerMissionsSheet(Navigator& navigator);

}  // namespace dravik
