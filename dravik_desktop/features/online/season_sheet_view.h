#pragma once
// What the season sheet shows, read from the mirror world and the session: the points and where they
// came from, the sites, the rankings, the invitation's texts and the fixed lines of the sheet.

#include <QString>
#include <QStringList>

#include <boost/json/object.hpp>

#include <optional>
#include <vector>

#include "online/protocol.h"
#include "rules/titles.h"
#include "ui/share_card.h"

namespace dravik {

class OnlineSession;
class Sim;

/// One line of "من أين جاءت نقاطك".
struct SeasonLineView {
  QString label;
  QString detail;
  QString points;        // "+" in front from 0 up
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
  std::vector<QString> flags;   // atlas ids of the first player members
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

}  // namespace dravik
