#pragma once
// What the owner's console shows, from the server's views: the tabs' labels, the countries players
// lead, the mute and money dialogs' choices, the conversations' bubbles, the blocs and the log.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <cstdint>
#include <optional>
#include <vector>

#include "model/json_fwd.h"
#include "ui/money_unit_chips.h"

namespace dravik {

/// The largest gift the server takes, in millions.
inline constexpr double kOwnerMoneyMost = 1e12;

/// The four tab labels; the first carries the unread count when there is one.
QStringList ownerTabLabels(const std::optional<json::object>& summary);

/// One country a player leads, as its card shows it.
struct OwnerCountryRow {
  QString id;
  QString ar;
  QString player;
  QString title;     // "{ar} · {player}"
  QString label;     // "{ar} ({player})", the dialogs' name for it
  QString muteLine;  // the red line of a muted country; empty otherwise
  bool muted = false;
};
/// The summary's countries that a player leads, in its order.
std::vector<OwnerCountryRow> ownerCountries(const json::object& summary);
/// "ممنوع من المنبر، متبقٍ " and the time left: minutes below two hours, else whole hours.
QString muteLeftLine(double hours);

struct MuteChoice {
  int hours;
  QString label;
};
/// The mute dialog's durations, in order.
const std::vector<MuteChoice>& muteChoices();
inline constexpr int kMuteFirstHours = 24;

/// The money dialog's units, largest first; the first is chosen at first.
const std::vector<MoneyUnit>& moneyUnits();
/// The gift in millions for the typed amount and unit; none unless it is a finite number above 0 and the
/// gift at most the server's bound.
std::optional<double> moneyGift(const QString& typed, double unitMillions);

/// "{day}/{month} {HH}:{MM}" of an ISO-8601 moment in local time; empty when it does not parse.
QString bubbleTime(const QString& at);

/// One message drawn as a bubble.
struct OwnerBubbleView {
  QString title;
  QString text;
  QString at;     // as the server sent it
  QString quote;  // empty: none
  bool own = false;
};

/// A conversation with a country's leader, as its card and screen show it.
struct OwnerThreadView {
  QString id;
  QString title;     // "{ar}" and " · {player}" when a player leads the country
  QString lastText;  // the last letter's text
  int unread = 0;
  bool canReply = false;  // a player leads the country
  std::vector<OwnerBubbleView> letters;
};
OwnerThreadView ownerThreadView(const json::object& thread);
/// A reply sent from the conversation screen, as the owner's own letter at `at`.
OwnerBubbleView ownReply(const QString& text, const QDateTime& at);

struct OwnerBlocView {
  QString name;
  QString subtitle;  // "القائد {leader} · {members} عضو · {messages} رسالة"
  std::vector<OwnerBubbleView> messages;  // newest first
};
/// The blocs, the most messages first (ties keep the server's order).
std::vector<OwnerBlocView> ownerBlocs(const json::array& blocs);
/// The log entries, in the server's order (newest first).
std::vector<OwnerBubbleView> ownerLog(const json::array& entries);

}  // namespace dravik
