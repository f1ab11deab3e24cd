// An account's token is both its secret and its key in the tables that follow
// it, so a new token (a recovery on a new phone, or a player signing his
// other devices out) moves every such entry; a device that kept the old token
// finds nothing under it.

#include "account_recovery.h"
#include "alerts.h"
#include "announcements.h"
#include "missions.h"
#include "player_registry.h"
#include "server.h"
#include "strand_check.h"
#include "teams.h"

namespace dravik {

namespace {

template <class Ordered>
bool _moveOrdered(Ordered& map, const std::string& old, const std::string& now) {
  auto* value = map.get(old);
  if (!value) return false;
  auto kept = std::move(*value);
  map.erase(old);
  map.insertOrAssign(now, std::move(kept));
  return true;
}

}  // namespace

void DravikServer::renewToken(PlayerRecord& account, const std::string& message) {
  DRAVIK_ON_STRAND(*this);
  teams_->sendAway(account.token, message, "signed-out");
  const std::string old = players_->renewToken(account);
  const std::string& now = account.token;
  ledger_.renamed(old, now);
  if (_moveOrdered(alerts_->lists, old, now)) alerts_->listsDirty = true;
  if (_moveOrdered(alerts_->devices, old, now)) alerts_->devicesDirty = true;
  missions_->renewed(old, now);
  announcements_->renewed(old, now);
  for (const auto& other : players_->all())
    if (other->rb == old) other->rb = now;
  // A request the owner has still to decide names the account by its token.
  try {
    recovery_->changeRecoveries([&](json::array& list) {
      bool changed = false;
      for (json::value& r : list) {
        json::object* o = r.if_object();
        if (!o) continue;
        if (json::value* t = o->if_contains("token"); t && t->is_string() && t->get_string() == old) {
          *t = now;
          changed = true;
        }
      }
      return changed;
    });
  } catch (const std::exception& e) {
    log_(std::string("recovery requests not moved to the new token of ") + account.name + ": " + e.what());
  }
  keeper_.markChanged();
}

}  // namespace dravik
