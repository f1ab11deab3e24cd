// The server's side of the sessions: which links each account has open, the
// addresses it was seen from, its wallet pushed to its links, the daily gold
// gift a leader gets with his first link of the day, and the notices queued for
// an account's next state.

#include "session_ledger.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>

#include "alerts.h"
#include "command_desk.h"
#include "engine/core/sim.h"
#include "game_round.h"
#include "model/game_state.h"
#include "model/json_util.h"
#include "player_registry.h"
#include "round_broadcast.h"
#include "session.h"

namespace dravik {

namespace {

constexpr std::size_t kQueuedNoticesKept = 40;

template <class Map>
void _moveKey(Map& map, const std::string& old, const std::string& now) {
  auto node = map.extract(old);
  if (node.empty()) return;
  node.key() = now;
  map.insert(std::move(node));
}

}  // namespace

std::deque<UtcTime>& SessionLedger::commandTimesOf(const PlayerRecord& account) {
  return commandTimes_[account.token];
}

void SessionLedger::attach(Session& session, PlayerRecord& account) {
  auto& list = sessions[account.token];
  if (std::find(list.begin(), list.end(), &session) == list.end()) list.push_back(&session);
  account.seen = w_.clock();
  const std::int64_t gift = w_.commands->freeDailyGold();
  const std::string today = PlayerRecord::today(w_.clock());
  if (gift > 0 && !w_.commands->noGold() && account.freeDay != today) {
    const std::uint64_t since = w_.keeping.failedWrites();
    account.freeDay = today;
    account.gold += gift;
    w_.keeping.markChanged();
    // Kept at once: a crash before the next round save would hand the gift out again.
    w_.players->save();
    // Later, so the welcome and the state reach the client first; told only once it is written.
    w_.strand.after(std::chrono::milliseconds(300), [this, since, token = account.token, gift] {
      w_.keeping.whenWritten(since, [this, token, gift](bool written) {
        PlayerRecord* a = w_.players->byToken(token);
        if (a && written) pushWallet(*a, "هدية يومية: " + std::to_string(gift) + " ذهب لكل القادة");
      });
    });
  }
  if (const std::optional<int> country = w_.members.countryOf(account)) {
    std::vector<int>& humans = w_.round->state().humans;
    if (std::find(humans.begin(), humans.end(), *country) == humans.end()) humans.push_back(*country);
  }
}

void SessionLedger::detach(Session& session) {
  // Wherever it is listed: a list left holding a gone session would send into freed memory.
  for (auto& [token, list] : sessions) std::erase(list, &session);
  if (!session.account) return;
  session.account->seen = w_.clock();
  w_.keeping.markChanged();
}

void SessionLedger::sawIp(const PlayerRecord& account, const std::string& address) {
  if (address.empty()) return;
  auto& list = addresses[account.token];
  if (list.size() < 20 && std::find(list.begin(), list.end(), address) == list.end()) list.push_back(address);
}

void SessionLedger::pushWallet(PlayerRecord& account, const std::string& message) {
  auto it = sessions.find(account.token);
  if (it == sessions.end()) return;
  const std::string text = writeJson(
      json::object{{"op", "wallet"}, {"gold", account.gold}, {"supporter", account.sup}, {"msg", message}});
  const std::vector<Session*> open = it->second;
  for (Session* s : open) s->add(text);
}

void SessionLedger::renamed(const std::string& old, const std::string& now) {
  _moveKey(noticeQueues, old, now);
  _moveKey(addresses, old, now);
  _moveKey(commandTimes_, old, now);
}

std::set<std::string> SessionLedger::routeNotices() {
  std::set<std::string> told;
  Sim& sim = *w_.round->sim;
  if (sim.notices.empty()) return told;
  // Leaders first, then assistants, each in registry order.
  std::map<int, std::vector<PlayerRecord*>> byCountry;
  for (const auto& a : w_.players->all())
    if (w_.members.leads(*a)) byCountry[static_cast<int>(*a->country)].push_back(a.get());
  for (const auto& a : w_.players->all())
    if (!w_.members.leads(*a) && w_.members.assists(*a))
      byCountry[static_cast<int>(*a->aOf)].push_back(a.get());
  for (const SimNotice& notice : sim.notices) {
    auto it = byCountry.find(notice.country);
    if (it == byCountry.end()) continue;
    json::object item;
    item["k"] = std::string(toName(notice.kind));
    item["t"] = notice.text;
    item["p"] = notice.province ? json::value(*notice.province) : json::value(nullptr);
    if (notice.alert) item["a"] = true;
    for (PlayerRecord* a : it->second) {
      auto& queue = noticeQueues[a->token];
      queue.push_back(item);
      while (queue.size() > kQueuedNoticesKept) queue.pop_front();
      told.insert(a->token);
      if (notice.alert)
        w_.alerts->add(a->token, notice.text,
                       notice.province ? std::optional<std::int64_t>(*notice.province) : std::nullopt,
                       std::string(toName(notice.kind)));
    }
  }
  sim.notices.clear();
  return told;
}

void SessionLedger::tell(PlayerRecord& account, std::string text) {
  noticeQueues[account.token].push_back(json::object{{"k", "diplomacy"}, {"t", text}, {"a", true}});
  w_.alerts->add(account.token, text, std::nullopt);
  w_.broadcast->request(std::set<std::string>{account.token});
}

}  // namespace dravik
