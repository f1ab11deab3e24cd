// The round clock: one step every tick starts, finishes or plays the round,
// each game day followed by the server's own daily work.

#include <algorithm>
#include <exception>

#include "engine/core/sim.h"
#include "engine/season/transfer_guard.h"
#include "model/json_util.h"
#include "player_registry.h"
#include "rules/era.h"
#include "server.h"
#include "session.h"
#include "strand_check.h"

namespace dravik {

namespace {

using std::chrono::hours;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::minutes;

constexpr int kDaysPerStep = 120;
constexpr std::int64_t kInviteGold = 100;

std::string _devicePrefix(const std::string& device) {
  return device.substr(0, device.find('#'));
}

}  // namespace

void DravikServer::advanceClock() {
  DRAVIK_ON_STRAND(*this);
  if (ticking_ || status_.inMaintenance()) return;
  ticking_ = true;
  try {
    const UtcTime now = clock_();
    GameRound& r = *round_;
    ScopedEra era(r.state().era);
    if (r.registration) {
      if (now >= r.start) {
        if (!members_.registered().empty() || settings_.lateRegistrationHours >= 1) {
          life_.startRound();
        } else {
          r.start = now + hours(settings_.registrationHours);
          r.end = r.start + std::chrono::duration_cast<microseconds>(config_.roundLength());
          keeper_.markChanged();
          keeper_.save();
        }
      }
      ticking_ = false;
      return;
    }
    const bool over = now >= r.end;
    if (over && round_->finished) {
      ticking_ = false;
      return;
    }
    applyAutopilot(now);
    keeper_.journalPresence();
    // The days due stop at the end: the round's last day is played before its finish, and a
    // round found past its end after a restart plays to its end first, so its records come
    // from the world as it ended.
    const std::int64_t dayMs = r.dayLength().count();
    const std::int64_t elapsedMs =
        std::chrono::duration_cast<milliseconds>(std::min(now, r.end) - r.start).count();
    const std::int64_t due = elapsedMs / dayMs;
    int ran = 0;
    while (r.state().day - r.startDay < due && ran < kDaysPerStep) {
      linkPlayers();
      // A replay plays the day at the same place among the commands, on the same presence.
      keeper_.journalPresence();
      keeper_.journal().append(json::object{{"day", r.state().day}});
      _playDay();
      ++ran;
    }
    if (ran > 0) {
      keeper_.markChanged();
      broadcast_->request();
    }
    if (over && r.state().day - r.startDay >= due) {
      roundEnd_->finish();
      ticking_ = false;
      return;
    }
    // Caught up after a start: saved at once, so a crash soon after loses no more than a save's period.
    const bool firstCaughtUp = !caughtUp_ && ran < kDaysPerStep;
    // A disk too full for the next save fails saving before a write does; while it fails, a save
    // is tried on the backoff even with nothing new: only a save shows it works again.
    keeper_.checkDisk();
    if (firstCaughtUp) caughtUp_ = true;
    if ((firstCaughtUp && keeper_.dirty()) || keeper_.saveDue(now)) keeper_.save();
  } catch (const std::exception& e) {
    // C++ failures carry no stack; the message names where the step failed.
    log_(std::string("clock error: ") + e.what());
  }
  ticking_ = false;
}

void DravikServer::_playDay() {
  round_->sim->tick();
  guardianCountries_->day();
  campaigns_->day();
  ledger_.routeNotices();
  missions_->tick();
  inviteTick();
}

void DravikServer::applyAutopilot(UtcTime now) {
  GameState& world = round_->state();
  const auto present = hours(settings_.autopilotHours);
  std::set<int> led;
  for (const auto& a : players_->all())
    if (members_.leads(*a)) led.insert(static_cast<int>(*a->country));
  std::set<int> humans;
  std::set<int> connected;
  for (const auto& a : players_->all()) {
    const std::optional<int> country = members_.countryOf(*a);
    if (!country) continue;
    const bool isOnline = members_.online(a->token);
    if (isOnline || now - a->seen < present) humans.insert(*country);
    if (isOnline) connected.insert(*country);
  }
  std::vector<int> kept;
  for (int c : humans)
    if (led.contains(c)) kept.push_back(c);
  world.humans = kept;
  world.awayCountries.clear();
  for (int c : led)
    if (!connected.contains(c)) world.awayCountries.push_back(c);
}

void DravikServer::linkPlayers() {
  const UtcTime now = clock_();
  if (now - lastLink_ < minutes(5)) return;
  lastLink_ = now;
  linkedPairs.clear();
  std::vector<PlayerRecord*> leaders;
  for (const auto& a : players_->all())
    if (members_.leads(*a)) leaders.push_back(a.get());
  auto addressesOf = [&](const PlayerRecord& a) {
    std::set<std::string> out;
    if (!a.ip.empty()) out.insert(a.ip);
    if (auto it = ledger_.addresses.find(a.token); it != ledger_.addresses.end())
      out.insert(it->second.begin(), it->second.end());
    return out;
  };
  std::vector<std::set<std::string>> known;
  known.reserve(leaders.size());
  for (const PlayerRecord* a : leaders) known.push_back(addressesOf(*a));
  for (std::size_t i = 0; i < leaders.size(); ++i) {
    for (std::size_t j = i + 1; j < leaders.size(); ++j) {
      const auto ci = *leaders[i]->country;
      const auto cj = *leaders[j]->country;
      if (ci == cj) continue;
      bool linked = _devicePrefix(leaders[i]->device) == _devicePrefix(leaders[j]->device);
      if (!linked)
        linked = std::any_of(known[i].begin(), known[i].end(),
                             [&](const std::string& ip) { return known[j].contains(ip); });
      if (linked) linkedPairs.insert(TransferGuard::pair(ci, cj));
    }
  }
  // The guard holds every payment between linked players; it keeps no copy in the save.
  round_->sim->guard().linked = linkedPairs;
}

void DravikServer::inviteTick() {
  if (commands_->noGold()) return;
  const UtcTime now = clock_();
  for (const auto& a : players_->all()) {
    PlayerRecord& invitee = *a;
    if (invitee.rb.empty() || invitee.rp || !invitee.rat || now - *invitee.rat < hours(72) || invitee.ban)
      continue;
    if (!members_.countryOf(invitee) || now - invitee.seen > hours(24)) continue;
    invitee.rp = true;
    invitee.gold += kInviteGold;
    ledger_.pushWallet(invitee, "هدية الدعوة: لعبت 3 أيام مع صديقك، +100 ذهب");
    PlayerRecord* inviter = players_->byToken(invitee.rb);
    if (inviter && !inviter->ban) {
      inviter->gold += kInviteGold;
      ledger_.pushWallet(*inviter, "صديقك " + invitee.name + " لعب 3 أيام بدعوتك: +100 ذهب");
    }
    log_("invite reward: " + invitee.name + " (invited by " + (inviter ? inviter->name : std::string("?")) +
         ") +" + std::to_string(kInviteGold) + " gold each");
    keeper_.markChanged();
  }
}

}  // namespace dravik
