#pragma once
// What the ruling team's sheet shows, read from the team the server answered: the leader's code, the
// requests and the assistants with their roles, an assistant's own view, or a request that waits.

#include <QString>

#include <boost/json/object.hpp>

#include <optional>
#include <vector>

namespace dravik {

struct TeamRequestView {
  QString id;
  QString name;
  QString age;  // "العمر " + age
  bool acceptEnabled = false;
  bool refuseEnabled = false;
};

struct TeamMemberView {
  QString id;
  QString name;
  std::vector<QString> roles;  // the names as received
  QString rolesLine;           // "الصلاحيات: " + the labels
  bool online = false;
};

struct TeamRoleLine {
  QString label;
  QString description;
};

struct TeamSheetView {
  enum class Kind { waiting, error, owner, assistant, pending };
  Kind kind = Kind::waiting;
  QString error;
  QString countryAr;
  bool busy = false;
  // The leader's.
  QString code;
  std::optional<QString> requestsTitle;  // none without requests
  std::vector<TeamRequestView> requests;
  QString membersTitle;
  std::vector<TeamMemberView> members;
  // The assistant's.
  QString headline;
  QString ownerLine;
  std::vector<TeamRoleLine> roles;
  QString note;
  std::vector<QString> others;  // "• " + name + ": " + roles
  QString leaveText;            // the leave confirmation's text
  // A request that waits.
  QString pendingLine;
};

/// The sheet from the team view (none until read or after leaving), the read's error and the busy flag.
TeamSheetView teamSheetView(const std::optional<boost::json::object>& team,
                            const std::optional<QString>& error, bool busy);

}  // namespace dravik
