// The server's side of the sessions: which links each account has open, the
// addresses it was seen from, its wallet pushed to its links, and the daily gold
// gift a leader gets with his first link of the day.

#include "server.h"

#include <algorithm>

#include "model/game_state.h"
#include "model/json_util.h"
#include "player_registry.h"
#include "session.h"

namespace dravik {

std::shared_ptr<Session> DravikServer::openSession(std::shared_ptr<SessionLink> socket, std::string address) {
  return std::make_shared<Session>(*sessionDesk_, std::move(socket), std::move(address));
}

std::deque<UtcTime>& DravikServer::commandTimesOf(const PlayerRecord& account) { return commandTimes_[account.token]; }

void DravikServer::attach(Session& session, PlayerRecord& account) {
  auto& list = sessions[account.token];
  if (std::find(list.begin(), list.end(), &session) == list.end()) list.push_back(&session);
  account.seen = clock_();
  const std::int64_t gift = commands_->freeDailyGold();
  const std::string today = PlayerRecord::today(clock_());
  if (gift > 0 && !commands_->noGold() && account.freeDay != today) {
    const std::uint64_t since = failedWrites();
    account.freeDay = today;
    account.gold += gift;
    markChanged();
    // Kept at once: a crash before the next round save would hand the gift out again.
    players_->save();
    // Later, so the welcome and the state reach the client first; told only once it is written.
    after(std::chrono::milliseconds(300), [this, since, token = account.token, gift] {
      whenWritten(since, [this, token, gift](bool written) {
        PlayerRecord* a = players_->byToken(token);
        if (a && written) pushWallet(*a, "هدية يومية: " + std::to_string(gift) + " ذهب لكل القادة");
      });
    });
  }
  if (const std::optional<int> country = countryOf(account)) {
    std::vector<int>& humans = round_->state().humans;
    if (std::find(humans.begin(), humans.end(), *country) == humans.end()) humans.push_back(*country);
  }
}

void DravikServer::detach(Session& session) {
  // Wherever it is listed: a list left holding a gone session would send into freed memory.
  for (auto& [token, list] : sessions) std::erase(list, &session);
  if (!session.account) return;
  session.account->seen = clock_();
  markChanged();
}

void DravikServer::sawIp(const PlayerRecord& account, const std::string& address) {
  if (address.empty()) return;
  auto& list = addresses[account.token];
  if (list.size() < 20 && std::find(list.begin(), list.end(), address) == list.end()) list.push_back(address);
}

void DravikServer::pushWallet(PlayerRecord& account, const std::string& message) {
  auto it = sessions.find(account.token);
  if (it == sessions.end()) return;
  const std::string text =
      writeJson(json::object{{"op", "wallet"}, {"gold", account.gold}, {"supporter", account.sup}, {"msg", message}});
  const std::vector<Session*> open = it->second;
  for (Session* s : open) s->add(text);
}

}  // namespace dravik
