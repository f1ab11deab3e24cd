/*
 * Turns the team's JSON into plain texts and flags that the sheet can show without reading JSON
 * itself. teamSheetView picks one kind from the team's presence and its role, then fills the
 * fields of that kind, while the helpers above it read arrays and skip entries of the wrong type.
 * Nothing is kept between calls: the same team, error and busy flag give the same view.
 */
#include "features/online/team_sheet_view.h"

#include <boost/json.hpp>

#include <algorithm>
#include <utility>

#include "core/qt_text.h"
#include "features/game/dashboard.h"  // rolesText, shared with the dashboard's assistant card
#include "features/online/online_answer_fields.h"
#include "features/online/round_gold.h"
#include "game/game_controller.h"
#include "game/online/online_session.h"
#include "ui/dialog_service.h"
#include "ui/sheet_body.h"
#include "ui/toast.h"

#include "model/json_util.h"
#include "rules/team_roles.h"

namespace dravik {
namespace {

// A missing key or a value that is not an array gives an empty list, and entries that are not
// strings are skipped, so a malformed answer shortens the list instead of throwing.
std::vector<QString> _teamNames(const json::object& o, std::string_view key) {
  std::vector<QString> names;
  const json::value* v = o.if_contains(key);
  if (!v || !v->is_array()) return names;
  for (const json::value& n : v->get_array())
    if (n.is_string()) names.push_back(qtext(std::string_view(n.get_string())));
  return names;
}

// The pointers lead into o itself, without copies. They hold only while that object lives and its
// array is not changed, so use them at once and do not store them.
std::vector<const json::object*> _teamObjects(const json::object& o, std::string_view key) {
  std::vector<const json::object*> out;
  const json::value* v = o.if_contains(key);
  if (!v || !v->is_array()) return out;
  for (const json::value& e : v->get_array())
    if (e.is_object()) out.push_back(&e.get_object());
  return out;
}

TeamRoleSet _teamRoles(const std::vector<QString>& names) {
  std::vector<std::string> raw;
  raw.reserve(names.size());
  for (const QString& n : names) raw.push_back(n.toStdString());
  return parseRoles(raw);
}

std::vector<TeamMemberView> _teamMembers(const json::object& team) {
  std::vector<TeamMemberView> members;
  for (const json::object* m : _teamObjects(team, "members")) {
    TeamMemberView member;
    member.id = answerShown(*m, "id");
    member.name = answerShown(*m, "name");
    member.roles = _teamNames(*m, "roles");
    member.rolesLine = QStringLiteral("الصلاحيات: ") + rolesText(member.roles);
    const json::value* online = m->if_contains("online");
    // Only a JSON true counts as online; a missing field, a number or a text reads as offline.
    member.online = online && online->is_bool() && online->get_bool();
    members.push_back(std::move(member));
  }
  return members;
}

}  // namespace

TeamSheetView teamSheetView(const std::optional<json::object>& team, const std::optional<QString>& error,
                            bool busy) {
  TeamSheetView view;
  view.busy = busy;
  if (!team) {
    // Without a team the error decides between the two kinds. Once a team is there the error is
    // not looked at, so it does not reach the view.
    view.kind = error ? TeamSheetView::Kind::error : TeamSheetView::Kind::waiting;
    view.error = error.value_or(QString());
    return view;
  }
  const json::object& t = *team;
  view.countryAr = answerShown(t, "countryAr");
  const QString role = answerShown(t, "role");
  if (role == QStringLiteral("owner")) {
    view.kind = TeamSheetView::Kind::owner;
    view.code = answerShown(t, "code");
    view.members = _teamMembers(t);
    const json::value* maxValue = t.if_contains("max");
    // A missing or non-numeric limit counts as 4. The shown text below falls back to 4 separately,
    // when the field has no text to show.
    const double max = maxValue && isJsonNumber(*maxValue) ? jsonReal(*maxValue) : 4;
    const QString maxText = answerShown(t, "max").isEmpty() ? QStringLiteral("4") : answerShown(t, "max");
    // Strictly below the limit: with a limit of 4, three members leave room and four do not. A
    // full team blocks accepting only; refusing stays possible unless an action is running.
    const bool room = static_cast<double>(view.members.size()) < max;
    for (const json::object* r : _teamObjects(t, "requests"))
      view.requests.push_back({.id = answerShown(*r, "id"),
                               .name = answerShown(*r, "name"),
                               .age = QStringLiteral("العمر ") + answerShown(*r, "age"),
                               .acceptEnabled = !busy && room,
                               .refuseEnabled = !busy});
    // With no requests the title stays unset, which tells the sheet there is no such section.
    if (!view.requests.empty())
      view.requestsTitle =
          QStringLiteral("طلبات الانضمام (") + QString::number(view.requests.size()) + QStringLiteral(")");
    view.membersTitle = QStringLiteral("الفريق (") + QString::number(view.members.size()) +
                        QStringLiteral(" من ") + maxText + QStringLiteral(")");
  } else if (role == QStringLiteral("assistant")) {
    view.kind = TeamSheetView::Kind::assistant;
    view.headline = QStringLiteral("أنت مساعد في حكم ") + view.countryAr;
    view.ownerLine = QStringLiteral("صاحب الدولة: ") + answerShown(t, "ownerName");
    // These lines come from the parsed roles, while the members' lines below pass the received
    // names to rolesText.
    for (TeamRole r : _teamRoles(_teamNames(t, "roles")))
      view.roles.push_back(
          {qtext(teamRoleNames()[enumIndex(r)]), qtext(teamRoleDescriptions()[enumIndex(r)])});
    view.note = QStringLiteral("ما سوى ذلك يرفضه الخادم برسالة ") + QStringLiteral("\"ليس من صلاحياتك\"") +
                QStringLiteral(". اطلب من صاحب الدولة صلاحيات أكثر إن احتجت.");
    view.members = _teamMembers(t);
    for (const TeamMemberView& m : view.members)
      view.others.push_back(QStringLiteral("• ") + m.name + QStringLiteral(": ") + rolesText(m.roles));
    view.leaveText = QStringLiteral("لن تستطيع إدارة ") + view.countryAr +
                     QStringLiteral(" بعد المغادرة إلا إن دعاك صاحبها من جديد.");
  } else {
    // The fallback for every other role value, a missing one included, not just for one named
    // pending.
    view.kind = TeamSheetView::Kind::pending;
    view.pendingLine = QStringLiteral("طلبك لفريق ") + view.countryAr + QStringLiteral(" بانتظار الموافقة");
  }
  return view;
}

}  // namespace dravik
