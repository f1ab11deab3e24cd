#pragma once
// The dashboard's cards: the common frame, the status cards that show the
// country's standing, and the activity cards that lead to its affairs. Each is
// a stateless view; the dashboard builds one anew only when what it shows changed.

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "features/game/dashboard_quick_actions.h"
#include "ui/icons.h"
#include "ui/navigator.h"

class QWidget;

namespace dravik {

class GameController;
struct CountrySnapshot;
struct GameState;
struct LeaderMessage;
struct MilitaryOperation;
struct Proposal;

struct CardOptions {
  QString title;
  Icon icon;
  QWidget* child = nullptr;  // the body, taken over by the card
  QColor color;
  QString action;  // empty: no header button
  std::function<void()> onAction;
};

/// The frame of every card: a tinted icon, the title, an optional action, then the body.
QWidget* dashboardCard(const CardOptions& options, QWidget* parent);

// ---- Status cards ---------------------------------------------------------------------------

/// The country's name on the nation card: large and heavy.
inline constexpr double kNationNameSize = 19;
inline constexpr int kNationNameWeight = 900;
/// Every line the nation card draws; the card is kept while this stays the same.
struct NationView {
  bool online = false;
  QString id;
  QString name;
  std::int64_t rank = 0;
  QString leader;
  QString gdp, growth, treasury, balance, approval, power, readiness;
  bool approved = false;  // approval at 50 or above shows green
};
NationView nationView(GameController& controller);
QWidget* nationCard(GameController& controller, QWidget* parent);
QWidget* monthCard(GameController& controller, QWidget* parent);
/// Every line the online round card draws.
struct RoundView {
  QString line1, line2, line3;
  bool offline = false;
  std::optional<QString> leader;  // the board's first name
  std::optional<QString> gold;    // the store chip, outside new-generation rounds
};
RoundView roundView(GameController& controller);
QWidget* roundCard(GameController& controller, QWidget* parent);

/// The session's label, else "الجولة " and the round id.
QString roundName(GameController& controller, const std::optional<QString>& roundId);

/// One delta cell of the month report.
struct MonthDelta {
  QString label;
  QString value;
  bool up = false;
  bool flat = false;
};
struct MonthReport {
  int good = 0;  // comparisons strictly positive
  QString verdict;
  unsigned int verdictColor = 0;
  std::vector<MonthDelta> cells;
};
/// The comparison of the two newest snapshots; the rank cell only in single player.
MonthReport monthReport(const CountrySnapshot& prev, const CountrySnapshot& last, bool online);

// ---- Activity cards -------------------------------------------------------------------------

QWidget* warsCard(GameController& controller, QWidget* parent);
bool opsVisible(const GameState& state);
/// The operations the ops card lists: the player's running ones and those against it that it knows of.
std::vector<const MilitaryOperation*> visibleOps(const GameState& state);
QWidget* opsCard(GameController& controller, QWidget* parent);
QWidget* armiesCard(GameController& controller, QWidget* parent);
QWidget* projectsCard(GameController& controller, QWidget* parent);
/// The missions card's line: today's and this week's missions.
QString missionsText(GameController& controller);
QWidget* missionsCard(GameController& controller, QWidget* parent);
/// What waits for the player's answer: proposals to the player, and unread letters newest first.
struct InboxItems {
  std::vector<const Proposal*> pending;
  std::vector<const LeaderMessage*> unread;
};
InboxItems inboxItems(const GameState& state);
QWidget* inboxCard(GameController& controller, QWidget* parent);
QWidget* worldChatCard(GameController& controller, QWidget* parent);
QWidget* newsCard(GameController& controller, QWidget* parent);

}  // namespace dravik
