/*
 * Owns the accounts and keeps two indexes of raw pointers into them, by token and by device. Each
 * record sits on the heap behind a unique_ptr, so its address holds while the list grows, until
 * the account is removed or load runs again. A token or device must be changed through renewToken
 * or rebind, because the index keys are copies and would go stale. Changes stay in memory until
 * save queues a snapshot of the whole list.
 */
#include "player_registry.h"

#include <algorithm>
#include <cstdio>

#include "data_files.h"
#include "model/json_util.h"
#include "save_queue.h"

namespace dravik {

PlayerRegistry::PlayerRegistry(std::filesystem::path file, SaveQueue& queue)
    : file_(std::move(file)), queue_(queue) {}

void PlayerRegistry::load() {
  const json::array list = readJsonList(file_);
  // The whole file is parsed into a separate list first, so an exception leaves the accounts
  // already held untouched.
  std::vector<std::unique_ptr<PlayerRecord>> read;
  read.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    read.push_back(
        std::make_unique<PlayerRecord>(withIndex(i, [&] { return PlayerRecord::fromJson(list[i]); })));
  }
  records_.clear();
  byToken_.clear();
  byDevice_.clear();
  for (auto& r : read) {
    // A later account with the same token replaces the earlier one.
    if (auto it = byToken_.find(r->token); it != byToken_.end()) {
      PlayerRecord* old = it->second;
      // The device entry may by now belong to another account read later with the same device, so
      // it is erased only if it still points to the replaced one.
      if (auto d = byDevice_.find(old->device); d != byDevice_.end() && d->second == old) byDevice_.erase(d);
      // Comes last, as it destroys the replaced record that the lines above still read.
      records_.erase(
          std::find_if(records_.begin(), records_.end(), [&](const auto& p) { return p.get() == old; }));
    }
    byToken_[r->token] = r.get();
    // Of two accounts with one device, the later is found by it; the earlier stays reachable by
    // its token.
    byDevice_[r->device] = r.get();
    records_.push_back(std::move(r));
  }
}

PlayerRecord* PlayerRegistry::byToken(std::string_view token) const {
  auto it = byToken_.find(std::string(token));
  return it == byToken_.end() ? nullptr : it->second;
}

PlayerRecord* PlayerRegistry::byDevice(std::string_view device) const {
  auto it = byDevice_.find(std::string(device));
  return it == byDevice_.end() ? nullptr : it->second;
}

std::string PlayerRegistry::_freshToken() {
  std::string token;
  do {
    token = random_.token();
  } while (byToken_.contains(token));
  return token;
}

PlayerRecord& PlayerRegistry::create(std::string device, std::string name, UtcTime now) {
  auto r = std::make_unique<PlayerRecord>(_freshToken(), std::move(device), std::move(name), now);
  r->rec = newRecoveryCode();
  PlayerRecord& out = *r;
  byToken_[out.token] = &out;
  byDevice_[out.device] = &out;
  records_.push_back(std::move(r));
  return out;
}

void PlayerRegistry::rebind(PlayerRecord& record, const std::string& device) {
  if (auto it = byDevice_.find(record.device); it != byDevice_.end() && it->second == &record)
    byDevice_.erase(it);
  if (auto it = byDevice_.find(device); it != byDevice_.end() && it->second != &record) {
    // With A on "d1" and B on "d2", rebinding A to "d2" leaves B holding "d2#old", which the index
    // does not list, and "d1" finding nothing.
    it->second->device += "#old";
    byDevice_.erase(it);
  }
  record.device = device;
  byDevice_[device] = &record;
}

std::string PlayerRegistry::renewToken(PlayerRecord& record) {
  std::string old = record.token;
  if (auto it = byToken_.find(old); it != byToken_.end() && it->second == &record) byToken_.erase(it);
  record.token = _freshToken();
  byToken_[record.token] = &record;
  return old;
}

void PlayerRegistry::remove(PlayerRecord& record) {
  // An index entry goes only if it points to this very record. Both indexes are cleared before the
  // erase below destroys the record, after which the caller's reference dangles.
  if (auto it = byDevice_.find(record.device); it != byDevice_.end() && it->second == &record)
    byDevice_.erase(it);
  if (auto it = byToken_.find(record.token); it != byToken_.end() && it->second == &record)
    byToken_.erase(it);
  records_.erase(
      std::remove_if(records_.begin(), records_.end(), [&](const auto& p) { return p.get() == &record; }),
      records_.end());
}

std::string PlayerRegistry::text() const {
  json::array list;
  list.reserve(records_.size());
  for (const auto& r : records_) list.push_back(r->toJson());
  return writeJson(list);
}

std::shared_future<void> PlayerRegistry::save() {
  // The captures are evaluated now, on the calling thread, so the queued write holds the accounts
  // as they are at this call; later changes need another save.
  return queue_.push([failed = failedWrites_, file = file_, bytes = text()] {
    try {
      writeAtomic(file, bytes);
    } catch (const std::exception& e) {
      // The exception is caught here, so the returned future does not report the failure. A caller
      // learns of it by comparing failedWrites() from before and after.
      ++*failed;
      std::fprintf(stderr, "players save failed: %s\n", e.what());
    }
  });
}

}  // namespace dravik
