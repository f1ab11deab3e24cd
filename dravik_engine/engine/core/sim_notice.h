#pragma once
// One message of the engine to one human country. The desktop client shows it
// and may pause its day timer for it; the round server forwards it to the
// players of that country.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/enum_table.h"

namespace dravik {

#define DRAVIK_NOTICE_KIND_VALUES(X) \
  X(info) X(success) X(warning) X(danger) X(construction) X(production) X(war) X(diplomacy) X(event)
DRAVIK_ENUM(NoticeKind, DRAVIK_NOTICE_KIND_VALUES)

/// The kind a notice's saved or sent name stands for; a name from a newer
/// version, or garbage, reads as info rather than failing the whole message.
inline NoticeKind noticeKindOrInfo(std::string_view name) {
  return fromName<NoticeKind>(name).value_or(NoticeKind::info);
}

/// The optional parts of a notice, given by name:
/// SimNotice(NoticeKind::war, text, {.province = p, .alert = true}).
struct NoticeOptions {
  std::optional<int> province;
  bool pause = false;  // asks the desktop client to stop its day timer
  bool alert = false;  // the client's alert list; a push alert on the round server
  std::optional<std::string> topic;
};

struct SimNotice {
  SimNotice(NoticeKind kind, std::string text, NoticeOptions options = {})
      : kind(kind),
        text(std::move(text)),
        province(options.province),
        pause(options.pause),
        alert(options.alert),
        topic(std::move(options.topic)) {}

  int country = -1;  // filled in by Sim::notify when the notice is queued
  NoticeKind kind;
  std::string text;  // Arabic, shown unchanged
  std::optional<int> province;
  bool pause = false;
  bool alert = false;
  std::optional<std::string> topic;  // e.g. "build" for finished construction

  bool operator==(const SimNotice&) const = default;
};

}  // namespace dravik
