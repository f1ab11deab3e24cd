/*
 * Derives everything the lobby draws from values passed in, so the same inputs and moment give the
 * same result. lobbyView is a chain where the first match wins: no round, then a gate, then
 * registration, then a saved token, then open joining, then the closed notice. The other functions
 * format the round card, the board and the history, and lobbyRoundMoved compares two reads of a
 * round. Times are measured against the now argument, which callers should share between calls for
 * one screen.
 */
#include "features/online/lobby_model.h"

#include <boost/json.hpp>

#include <algorithm>
#include <chrono>

#include "core/qt_text.h"
#include "core/server_text.h"
#include "core/theme/accent_colors.h"
#include "rules/era.h"
#include "ui/format.h"

namespace dravik {
namespace {

LobbyAction _registrationBlock(const RoundInfo& round, const LobbyInputs& in, UtcTime now) {
  const bool registered = in.token.has_value();
  const int n = round.reg ? round.regd : round.players;
  // A registered player is exempt: at 100 of 100 they can still edit their entry, while a newcomer
  // gets the disabled full button.
  const bool full = n >= round.max && !registered;
  LobbyAction a;
  a.kind = LobbyAction::Kind::registration;
  a.key = QStringLiteral("open-register");
  a.recoveryBox = registered && in.recovery.has_value();
  if (registered)
    a.registeredLine = qtext("أنت مسجّل! تبدأ الجولة لكل اللاعبين معاً بعد ") +
                       remainingText(round.start - now) + qtext(". ارجع لهذه الشاشة عند البدء.");
  if (full) {
    a.label = qtext("اكتمل عدد المسجلين");
    // The full and sign-up cases share an icon, so the label and the enabled flag are what tell
    // them apart.
    a.icon = "how_to_reg";
  } else if (registered) {
    a.label = qtext("تعديل بيانات التسجيل");
    a.icon = "edit";
  } else {
    a.label = qtext("سجّل في الجولة");
    a.icon = "how_to_reg";
  }
  a.enabled = !full && !in.busy;
  return a;
}

// Reads a field that may arrive as text or as a number, so 12 and "12" both give "12". A missing
// field, null, boolean, array or object gives an empty string.
QString _lobbyText(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  if (!v) return {};
  if (v->is_string()) return qtext(std::string_view(v->get_string()));
  if (v->is_int64()) return QString::number(v->get_int64());
  // Boost.JSON keeps integers too large for int64 as uint64, so both kinds need a branch.
  if (v->is_uint64()) return QString::number(v->get_uint64());
  if (v->is_double()) return QString::number(v->get_double());
  return {};
}

}  // namespace

bool openJoining(const RoundInfo& round) {
  // Both conditions matter: a round in its registration phase, or one that has a registration end,
  // goes through the registration block instead.
  return !round.regEnd && !round.reg;
}

LobbyView lobbyView(const LobbyInputs& in, UtcTime now) {
  LobbyView v;
  // Without a round no later field can be computed, so the gate stays none and no action is set,
  // even if the version reply asks for maintenance or an update.
  if (!in.round) {
    v.state = in.failed ? LobbyState::notAvailable : LobbyState::loading;
    v.spinner = in.busy;
    return v;
  }
  const RoundInfo& round = *in.round;
  const bool token = in.token.has_value();
  const bool joining = openJoining(round);
  // Set before the gate checks, so these two flags are filled in for a gated lobby as well.
  v.nameField = joining && !token;
  v.recoverLink = !token;
  v.gate = gateKind(in.version);
  // A gate returns before any action is built, which leaves action empty and the player with no
  // button to press.
  if (v.gate == GateKind::maintenance) {
    v.state = LobbyState::maintenance;
    return v;
  }
  if (v.gate == GateKind::update) {
    v.state = LobbyState::updateRequired;
    return v;
  }
  LobbyAction a;
  // While round.reg holds, the block serves players with and without a token. After the start it
  // serves late newcomers alone; a token then falls through to the play button.
  if (round.reg || (!token && !joining && round.canRegister(now))) {
    a = _registrationBlock(round, in, now);
    v.state = round.reg ? (token ? LobbyState::registered : LobbyState::registration)
                        : LobbyState::lateRegistration;
  } else if (token) {
    a.kind = LobbyAction::Kind::play;
    a.key = QStringLiteral("lobby-continue");
    // An absent or empty country name falls back to a general wording, so the label never ends in
    // a blank.
    a.label = qtext("متابعة قيادة ") + (in.country && !in.country->isEmpty() ? *in.country : qtext("دولتك"));
    a.icon = "play_arrow";
    a.enabled = !in.busy;
    v.state = LobbyState::playing;
  } else if (joining) {
    a.kind = LobbyAction::Kind::join;
    a.key = QStringLiteral("lobby-join");
    a.icon = "casino";
    // At 49 of 50 the button joins; at 50 of 50 it stays visible but disabled, with the full
    // label, whether or not a check is busy.
    if (round.players < round.max) {
      a.label = qtext("انضم واحصل على دولة عشوائية");
      a.enabled = !in.busy;
    } else {
      a.label = qtext("الجولة ممتلئة");
      a.enabled = false;
    }
    v.state = LobbyState::openJoining;
  } else {
    a.kind = LobbyAction::Kind::closed;
    a.closedText =
        qtext("أُغلق التسجيل في هذه الجولة (يُغلق بعد 24 ساعة من انطلاقها). يُفتح تسجيل الجولة القادمة بعد ") +
        remainingText(round.remaining(now)) + qtext(" ويستمر 48 ساعة قبل بدئها.");
    v.state = LobbyState::closed;
  }
  v.action = a;
  return v;
}

RoundCardModel roundCardModel(const RoundInfo& round, UtcTime now) {
  using std::chrono::duration_cast;
  using std::chrono::minutes;
  RoundCardModel m;
  m.header = qtext("الجولة الحالية");
  if (round.reg) {
    m.count = QString::number(round.regd) + QLatin1Char('/') + QString::number(round.max) + qtext(" مسجّل");
    m.fill = round.max > 0 ? std::clamp(static_cast<double>(round.regd) / round.max, 0.0, 1.0) : 0.0;
    m.color = Kit::green;
    m.timeLine = qtext("التسجيل مفتوح · تبدأ الجولة بعد ") + remainingText(round.start - now) +
                 qtext(" · مدتها ") + roundLengthText(round.end - round.start);
  } else {
    m.count = QString::number(round.players) + QLatin1Char('/') + QString::number(round.max) + qtext(" لاعب");
    const double total = static_cast<double>(duration_cast<minutes>(round.end - round.start).count());
    const double left = static_cast<double>(duration_cast<minutes>(round.remaining(now)).count());
    // Share of the round already gone: with 100 minutes in total and 25 left the bar stands at
    // 0.75. A round without positive length counts as complete, which also avoids dividing by
    // zero.
    m.fill = total <= 0 ? 1.0 : std::clamp(1.0 - left / total, 0.0, 1.0);
    m.color = Kit::sky;
    // round.day is an offset in days from the era's epoch, so day 0 is the epoch date itself.
    const std::chrono::sys_days date = eraEpoch() + std::chrono::days(round.day);
    m.timeLine = qtext("تنتهي بعد ") + remainingText(round.remaining(now)) + qtext(" · التاريخ في اللعبة ") +
                 Fmt::date(std::chrono::year_month_day(date));
  }
  m.dayLine = qtext("يوم جديد في اللعبة كل ") + dayLengthText(round.mpd);
  return m;
}

bool lobbyRoundMoved(const RoundInfo& shown, const RoundInfo& fresh) {
  // A new field of the round that should make an open lobby redraw has to be added to this
  // comparison; until then its changes go unnoticed here.
  return shown.id != fresh.id || shown.reg != fresh.reg || shown.fin != fresh.fin ||
         shown.start != fresh.start || shown.end != fresh.end || shown.regEnd != fresh.regEnd ||
         shown.players != fresh.players || shown.regd != fresh.regd || shown.max != fresh.max ||
         shown.mode != fresh.mode;
}

QString roundLengthText(std::chrono::microseconds length) {
  using std::chrono::days;
  const auto whole = std::chrono::duration_cast<days>(length);
  // The cast truncates, so comparing back detects a remainder: 7 days passes, while 36 hours
  // truncates to 1 day, differs and is written as a span.
  if (whole.count() >= 1 && whole == length) return QString::number(whole.count()) + qtext(" يوماً");
  return remainingText(length);
}

LeaderRowModel leaderRowModel(int position, const LeaderEntry& entry) {
  LeaderRowModel m;
  m.position = QString::number(position);
  m.positionColor = position == 1   ? 0xFFF59E0B
                    : position == 2 ? 0xFFCBD5E1
                    : position == 3 ? 0xFFD97706
                                    : 0xFF94A3B8;
  m.name = oneLineText(qtext(entry.name));
  m.supporter = entry.supporter;
  m.countryId = qtext(entry.country);
  m.countryAr = oneLineText(qtext(entry.countryAr));
  m.rankText = qtext(" · المرتبة العالمية #") + QString::number(entry.rank);
  m.online = entry.online;
  m.points = Fmt::count(entry.points);
  return m;
}

QStringList historyLines(const json::array& history) {
  QStringList lines;
  const std::size_t shown = std::min<std::size_t>(history.size(), 5);
  for (std::size_t k = 0; k < shown; ++k) {
    // Walks back from the end: with 7 entries it reads indexes 6 down to 2.
    const json::value& item = history[history.size() - 1 - k];
    // Stands in for an entry that is not an object, so that entry still yields a line, with a
    // blank round and no players. It must outlive the reference below.
    const json::object empty;
    const json::object& entry = item.is_object() ? item.get_object() : empty;
    QStringList winners;
    if (const json::value* results = entry.if_contains("results"); results && results->is_array()) {
      for (const json::value& r : results->get_array()) {
        // Counts the names collected, not the results visited, so skipped entries do not use up
        // one of the three places.
        if (winners.size() == 3) break;
        if (!r.is_object()) continue;
        winners << _lobbyText(r.get_object(), "name") + QStringLiteral(" (") +
                       _lobbyText(r.get_object(), "countryAr") + QLatin1Char(')');
      }
    }
    lines << qtext("الجولة ") + _lobbyText(entry, "round") + QStringLiteral(": ") +
                 (winners.isEmpty() ? qtext("بلا لاعبين") : winners.join(qtext("، ")));
  }
  return lines;
}

}  // namespace dravik
