// What the owner console shows, read from the server's answers: the tabs' labels, the led countries,
// the conversations, the blocs' chats and the log.

#include <QDateTime>

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>

#include "core/qt_text.h"
#include "features/online/owner_console_parts.h"
#include "features/online/owner_console_views.h"
#include "ui/counted.h"
#include "ui/number_input.h"

namespace dravik {
namespace {

constexpr CountedNoun kOcMessage{"رسالة واحدة", "رسالتان", "رسالتين", "رسائل", "رسالة", "رسالة"};

// "{name}" and " · {player}" when a player is named.
QString _ocWithPlayer(const QString& name, const QString& player) {
  return player.isEmpty() ? name : name + qtext(" · ") + player;
}

}  // namespace

QString consoleText(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_string() ? qtext(std::string_view(v->get_string())) : QString();
}

double consoleNumber(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  if (!v) return 0;
  if (v->is_int64()) return static_cast<double>(v->get_int64());
  if (v->is_uint64()) return static_cast<double>(v->get_uint64());
  if (v->is_double()) return v->get_double();
  return 0;
}

const json::array& consoleList(const json::object& o, std::string_view key) {
  static const json::array none;
  const json::value* v = o.if_contains(key);
  return v && v->is_array() ? v->get_array() : none;
}

// ---- What the console shows ----------------------------------------------------------------------

QStringList ownerTabLabels(const std::optional<json::object>& summary) {
  const auto unread = summary ? static_cast<std::int64_t>(consoleNumber(*summary, "unread")) : 0;
  return {unread >= 1 ? qtext("الرسائل (") + QString::number(unread) + QLatin1Char(')') : qtext("الرسائل"),
          qtext("التكتلات"), qtext("الدول"), qtext("السجل")};
}

QString muteLeftLine(double hours) {
  const long minutes = std::lround(hours * 60);
  const QString left = minutes < 120 ? QString::number(minutes) + qtext(" دقيقة")
                                     : QString::number(std::lround(hours)) + qtext(" ساعة");
  return qtext("ممنوع من المنبر، متبقٍ ") + left;
}

std::vector<OwnerCountryRow> ownerCountries(const json::object& summary) {
  std::vector<OwnerCountryRow> rows;
  const json::array& mutes = consoleList(summary, "mutes");
  for (const json::value& c : consoleList(summary, "countries")) {
    if (!c.is_object()) continue;
    OwnerCountryRow row;
    row.id = consoleText(c.get_object(), "id");
    row.ar = consoleText(c.get_object(), "ar");
    row.player = consoleText(c.get_object(), "player");
    if (row.player.isEmpty()) continue;
    row.title = row.ar + qtext(" · ") + row.player;
    row.label = row.ar + qtext(" (") + row.player + QLatin1Char(')');
    for (const json::value& m : mutes) {
      if (!m.is_object() || consoleText(m.get_object(), "id") != row.id) continue;
      row.muted = true;
      row.muteLine = muteLeftLine(consoleNumber(m.get_object(), "hours"));
      break;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

const std::vector<MuteChoice>& muteChoices() {
  static const std::vector<MuteChoice> choices = [] {
    std::vector<MuteChoice> c{{1, qtext("ساعة")}, {2, qtext("ساعتين")}};
    for (int h : {6, 12, 24, 48, 72}) c.push_back({h, counted(h, nouns::hour)});
    return c;
  }();
  return choices;
}

const std::vector<MoneyUnit>& moneyUnits() {
  static const std::vector<MoneyUnit> units{
      {qtext("تريليون $"), 1000000}, {qtext("مليار $"), 1000}, {qtext("مليون $"), 1}};
  return units;
}

std::optional<double> moneyGift(const QString& typed, double unitMillions) {
  const std::optional<double> amount = readNumber(typed);
  if (!amount || !std::isfinite(*amount) || !(*amount > 0)) return std::nullopt;
  const double gift = *amount * unitMillions;
  if (!std::isfinite(gift) || gift > kOwnerMoneyMost) return std::nullopt;
  return gift;
}

QString bubbleTime(const QString& at) {
  QDateTime moment = QDateTime::fromString(at, Qt::ISODateWithMs);
  if (!moment.isValid()) moment = QDateTime::fromString(at, Qt::ISODate);
  if (!moment.isValid()) return {};
  const QDateTime local = moment.toLocalTime();
  return QStringLiteral("%1/%2 %3:%4")
      .arg(local.date().day())
      .arg(local.date().month())
      .arg(local.time().hour(), 2, 10, QLatin1Char('0'))
      .arg(local.time().minute(), 2, 10, QLatin1Char('0'));
}

OwnerThreadView ownerThreadView(const json::object& thread) {
  OwnerThreadView v;
  v.id = consoleText(thread, "id");
  const QString player = consoleText(thread, "player");
  v.title = _ocWithPlayer(consoleText(thread, "ar"), player);
  v.unread = static_cast<int>(consoleNumber(thread, "unread"));
  v.canReply = !player.isEmpty();
  for (const json::value& l : consoleList(thread, "letters")) {
    if (!l.is_object()) continue;
    const json::object& letter = l.get_object();
    const json::value* fromPlayer = letter.if_contains("player");
    const bool theirs = fromPlayer && fromPlayer->is_bool() && fromPlayer->get_bool();
    v.letters.push_back({.title = theirs ? v.title : qtext("أنت"),
                         .text = consoleText(letter, "text"),
                         .at = consoleText(letter, "at"),
                         .own = !theirs});
  }
  if (!v.letters.empty()) v.lastText = v.letters.back().text;
  return v;
}

OwnerBubbleView ownReply(const QString& text, const QDateTime& at) {
  return {.title = qtext("أنت"), .text = text, .at = at.toUTC().toString(Qt::ISODate), .own = true};
}

std::vector<OwnerBlocView> ownerBlocs(const json::array& blocs) {
  std::vector<std::pair<std::size_t, OwnerBlocView>> counted;
  for (const json::value& b : blocs) {
    if (!b.is_object()) continue;
    const json::object& bloc = b.get_object();
    OwnerBlocView v;
    v.name = consoleText(bloc, "name");
    const json::array& messages = consoleList(bloc, "messages");
    const auto members = static_cast<long long>(consoleList(bloc, "members").size());
    v.subtitle = qtext("القائد ") + consoleText(bloc, "leader") + qtext(" · ") +
                 dravik::counted(members, nouns::member) + qtext(" · ") +
                 dravik::counted(static_cast<long long>(messages.size()), kOcMessage);
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
      if (!it->is_object()) continue;
      const json::object& m = it->get_object();
      v.messages.push_back({.title = _ocWithPlayer(consoleText(m, "country"), consoleText(m, "player")),
                            .text = consoleText(m, "text"),
                            .at = consoleText(m, "at"),
                            .quote = consoleText(m, "reply")});
    }
    counted.emplace_back(messages.size(), std::move(v));
  }
  std::stable_sort(counted.begin(), counted.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<OwnerBlocView> out;
  for (auto& [count, v] : counted) out.push_back(std::move(v));
  return out;
}

std::vector<OwnerBubbleView> ownerLog(const json::array& entries) {
  std::vector<OwnerBubbleView> out;
  for (const json::value& e : entries) {
    if (!e.is_object()) continue;
    const json::object& entry = e.get_object();
    const json::value* round = entry.if_contains("round");
    const QString number = round && round->is_string()
                               ? consoleText(entry, "round")
                               : QString::number(static_cast<std::int64_t>(consoleNumber(entry, "round")));
    out.push_back({.title = qtext("الجولة ") + number,
                   .text = consoleText(entry, "what"),
                   .at = consoleText(entry, "at")});
  }
  return out;
}
}  // namespace dravik
