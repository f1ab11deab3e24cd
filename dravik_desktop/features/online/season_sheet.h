#pragma once
// The season sheet of an online round: the player's points and where they
// came from, the start protection and giving it up, the invitation code, the
// strategic sites, how points are earned, the prize announcement, the ranking
// of the players and of the blocs. Nearly everything comes from the mirror
// world, so the sheet is rebuilt on every state the session adopts; only the
// full board, the announcement and the invitation are read over HTTP, once
// per opening.

#include <QPointer>
#include <QWidget>

#include <boost/json/object.hpp>

#include <functional>
#include <optional>
#include <vector>

#include "features/online/online_api.h"
#include "features/online/season_sheet_view.h"
#include "online/protocol.h"
#include "rules/titles.h"
#include "ui/navigator.h"
#include "ui/share_card.h"

class QVBoxLayout;

namespace dravik {

class LivePage;

class GameController;
class InviteCard;
class OnlineSession;
class Sim;

/// Asks for the typed confirmation, then sends "endProtection" through the act; `done` runs once
/// it is over (cancelled, sent or refused).
void dropProtection(QWidget* context, GameController& controller, std::function<void()> done = {});

struct SeasonState {
  std::optional<std::vector<LeaderEntry>> board;  // the full one, once read
  std::optional<boost::json::object> announce;    // none while pending
};

/// The sheet's body.
class SeasonSheet : public QWidget {
  Q_OBJECT

 public:
  SeasonSheet(GameController& controller, std::optional<OnlineApi> api, QWidget* parent = nullptr);

  const SeasonView& view() const { return shown_; }
  const SeasonState& state() const { return state_; }
  /// The number of reads finished (board and announcement), for tests that wait on them.
  int readsDone() const { return readsDone_; }

 Q_SIGNALS:
  void readFinished();

 private:
  void _loadAll();
  void rebuild_();
  void pointsCard_(QWidget* body, QVBoxLayout* column);
  void actions_(QWidget* body, QVBoxLayout* column);
  void earnings_(QWidget* body, QVBoxLayout* column);
  void ranking_(QWidget* body, QVBoxLayout* column);
  QWidget* blocTable_(QWidget* body, QVBoxLayout* column);
  QWidget* rankRow_(const SeasonRankRow& row, QWidget* parent);
  QWidget* blocRow_(const SeasonBlocRow& row, QWidget* parent);

  QPointer<GameController> controller_;
  std::optional<OnlineApi> api_;
  SeasonState state_;
  SeasonView shown_;
  LivePage* list_ = nullptr;      // one scroll for the sheet's life: a day's rebuild keeps the reader's place
  InviteCard* invite_ = nullptr;  // kept across rebuilds: its record is read once
  int readsDone_ = 0;
};

/// Opens the sheet; `api` stands in for the session's server (tests).
void showSeason(QWidget* context, GameController& controller, std::function<void()> done = {},
                std::optional<OnlineApi> api = std::nullopt);

void registerSeasonSheet(Navigator& navigator);

}  // namespace dravik
