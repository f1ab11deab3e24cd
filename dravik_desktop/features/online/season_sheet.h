#pragma once
// The season sheet of an online round: the player's points and where they
// came from, the start protection and giving it up, the invitation code, the
// strategic sites, how points are earned, the prize announcement, the ranking
// of the players and of the blocs. Nearly everything comes from the mirror
// world, so the sheet is rebuilt on every state the session adopts; only the
// full board, the announcement and the invitation are read over HTTP, once
// per opening.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <boost/json/object.hpp>

#include <functional>
#include <optional>
#include <vector>

#include "features/online/online_api.h"
#include "online/protocol.h"
#include "rules/titles.h"
#include "ui/navigator.h"
#include "ui/share_card.h"

class QVBoxLayout;

namespace dravik {

class LivePage;

class GameController;
class OnlineSession;
class Sim;

/// One line of "من أين جاءت نقاطك".
struct SeasonLineView {
  QString label;
  QString detail;
  QString points;  // "+" in front from 0 up
  bool positive = true;  // green from 0 up, red below
};

struct SeasonSiteView {
  QString text;
  bool own = false;  // the player holds it
};

struct SeasonRankRow {
  int position = 0;  // 1-based
  bool prize = false;
  bool notEligible = false;
  bool supporter = false;
  bool own = false;
  QString name;
  QString country;  // atlas id
  QString countryAr;
  std::optional<PlayerTitle> title;
  QString points;
};

struct SeasonBlocRow {
  int place = 0;
  unsigned int color = 0;  // ARGB
  QString name;            // with " (تكتلك)" for the player's own
  bool own = false;
  std::vector<QString> flags;  // atlas ids of the first player members
  std::optional<QString> more;  // "+" and the members past the flags
  QString count;                // player members, and the other countries
  QString score;
};

struct SeasonView {
  QString points;
  std::optional<QString> notEligible;
  std::optional<QString> protection;  // none: no line and no give-up button
  std::vector<SeasonLineView> lines;
  QString sitesTitle;
  QString sitesNote;
  std::vector<SeasonSiteView> sites;
  int players = 0;  // N: the board's length or the round's player count, the larger
  QString rankingTitle;
  std::vector<SeasonRankRow> ranking;
  bool blocsMode = false;
  QString blocsTitle;
  std::vector<SeasonBlocRow> blocs;
  // The rank share card.
  QString atlasId;
  QString countryAr;
  QString shareHeadline;
  ShareFigures shareFigures;
};

/// The sheet from the mirror world, the session (none offline) and the full board once read.
SeasonView seasonView(const Sim& sim, const OnlineSession* session,
                      const std::optional<std::vector<LeaderEntry>>& fullBoard);

/// The invitation card's texts; none while there is nothing to show.
struct InviteView {
  QString code;
  QString text;
  QString shareText;
};
std::optional<InviteView> inviteView(const std::optional<boost::json::object>& invite);

/// Whether the announcement carries prizes to show.
bool announceHasPrizes(const boost::json::object& announcement);

/// The ten lines of "كيف تكسب نقاطاً": icon name and text.
struct HowPointsLine {
  const char* icon;
  QString text;
};
std::vector<HowPointsLine> howPointsLines();

/// The four points of the give-up confirmation, in order.
QStringList dropProtectionPoints();

/// Asks for the typed confirmation, then sends "endProtection" through the act; `done` runs once
/// it is over (cancelled, sent or refused).
void dropProtection(QWidget* context, GameController& controller, std::function<void()> done = {});

struct SeasonState {
  std::optional<std::vector<LeaderEntry>> board;  // the full one, once read
  std::optional<boost::json::object> announce;    // none while pending
};

/// The invitation card: reads the player's record once and shows nothing until it has one.
class InviteCard : public QWidget {
  Q_OBJECT

 public:
  InviteCard(GameController& controller, std::optional<OnlineApi> api, QWidget* parent = nullptr);
  const std::optional<InviteView>& view() const { return view_; }
  /// Whether the record's read has been answered (or was never made).
  bool answered() const { return answered_; }

 private:
  void build_();

  std::optional<InviteView> view_;
  bool answered_ = false;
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
  LivePage* list_ = nullptr;  // one scroll for the sheet's life: a day's rebuild keeps the reader's place
  InviteCard* invite_ = nullptr;  // kept across rebuilds: its record is read once
  int readsDone_ = 0;
};

/// Opens the sheet; `api` stands in for the session's server (tests).
void showSeason(QWidget* context, GameController& controller, std::function<void()> done = {},
                std::optional<OnlineApi> api = std::nullopt);

void registerSeasonSheet(Navigator& navigator);

}  // namespace dravik
