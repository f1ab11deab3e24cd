// The maintenance switch: on, the clock stands still and every session is told
// and closed; off, the round and the players' last-seen times move on by the
// whole pause, so no game day and no absence counts for the time it stood.

#include "admin_round_routes.h"

#include <algorithm>

#include "account_recovery.h"
#include "data_files.h"
#include "model/json_util.h"
#include "owner_actions.h"
#include "owner_messages.h"
#include "owner_overview.h"
#include "player_registry.h"
#include "round_affairs_views.h"
#include "round_broadcast.h"
#include "round_finish.h"
#include "session.h"
#include "session_ledger.h"

namespace dravik {

namespace {

constexpr std::int64_t kShortestMinutes = 1;
constexpr std::int64_t kLongestMinutes = 1440;

std::string _trimmedMessage(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

std::optional<UtcTime> _sinceOf(const json::object& settings) {
  const json::value* since = settings.if_contains("since");
  if (!since || !since->is_string()) return std::nullopt;
  return parseUtcTime(since->get_string());
}

}  // namespace

void RoundAdminRoutes::setMaintenance(bool on, bool closedRound, const std::string& message,
                                      std::int64_t minutes) {
  const UtcTime now = w_.clock();
  if (on) {
    // A maintenance switched on again keeps its first start.
    const UtcTime since = w_.status.inMaintenance() ? _sinceOf(w_.maintenance).value_or(now) : now;
    json::object next{{"on", true}, {"since", writeUtcTime(since)}};
    if (!closedRound) {
      const std::int64_t span = std::clamp(minutes, kShortestMinutes, kLongestMinutes);
      next["until"] = writeUtcTime(now + std::chrono::minutes(span));
    }
    next["message"] = _trimmedMessage(message);
    if (closedRound) next["closed"] = true;
    w_.maintenance = std::move(next);
    // The route answers once both are written.
    w_.keeping.save();
    w_.keeping.writeQueued(_file("maintenance.json"), writeJson(w_.maintenance), "maintenance.json");
    // A session that greets meanwhile is turned away by the same settings.
    const json::value* until = w_.maintenance.if_contains("until");
    const std::string frame = writeJson(json::object{{"op", "error"},
                                                     {"code", "maintenance"},
                                                     {"msg", w_.status.maintenanceText()},
                                                     {"until", until ? *until : json::value(nullptr)}});
    for (auto& [token, list] : w_.ledger.sessions) {
      for (Session* s : list) {
        s->add(frame);
        s->socket->close(4005, "maintenance");
      }
    }
    w_.ledger.sessions.clear();
    w_.log("maintenance on until " +
           (until && until->is_string() ? std::string(until->get_string()) : "null"));
    return;
  }

  if (!w_.status.inMaintenance()) {
    w_.keeping.writeQueued(_file("maintenance.json"), writeJson(w_.maintenance), "maintenance.json");
    return;
  }
  // An unreadable start, or one after now, pauses nothing.
  const std::optional<UtcTime> since = _sinceOf(w_.maintenance);
  const auto pause = since && *since < now ? now - *since : std::chrono::microseconds(0);
  // A round waiting for its registration to close keeps its planned start.
  if (!w_.round->registration) {
    w_.round->start += pause;
    w_.round->end += pause;
  }
  for (const auto& a : w_.players->all()) {
    if (a->round != w_.round->id || !(a->seen < now)) continue;
    a->seen = std::min(a->seen + pause, now);
  }
  w_.players->save();
  w_.maintenance = json::object{{"on", false}};
  w_.keeping.markChanged();
  w_.keeping.save();
  w_.log("maintenance off after " +
         std::to_string(std::chrono::duration_cast<std::chrono::minutes>(pause).count()) +
         " min; round shifted");
  w_.keeping.writeQueued(_file("maintenance.json"), writeJson(w_.maintenance), "maintenance.json");
}

}  // namespace dravik
