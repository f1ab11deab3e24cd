#pragma once
// Every account of one server, found by token and by device, written to
// "players.json" in the order they were read and then created.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "player_record.h"
#include "secure_random.h"

namespace dravik {

class SaveQueue;

class PlayerRegistry {
 public:
  /// Writes go through the queue, behind every other write of the server.
  PlayerRegistry(std::filesystem::path file, SaveQueue& queue);
  PlayerRegistry(const PlayerRegistry&) = delete;
  PlayerRegistry& operator=(const PlayerRegistry&) = delete;

  /// Reads the file; a missing file leaves the registry empty. Throws when the
  /// file is not a JSON list of account objects or an account lacks a key.
  void load();

  /// Every account, in file order then creation order.
  const std::vector<std::unique_ptr<PlayerRecord>>& all() const { return records_; }
  PlayerRecord* byToken(std::string_view token) const;
  PlayerRecord* byDevice(std::string_view device) const;
  /// A new account with a fresh token and recovery code; the caller saves.
  PlayerRecord& create(std::string device, std::string name, UtcTime now);
  /// Binds the account to the device; another account bound to it gets "#old".
  void rebind(PlayerRecord& record, const std::string& device);
  /// Gives the account a fresh token, which no account holds; the old one
  /// finds nothing from now on. Returns the old token; the caller saves.
  std::string renewToken(PlayerRecord& record);
  void remove(PlayerRecord& record);
  std::string newRecoveryCode() { return random_.code(8); }

  /// The file's text for the accounts as they are now.
  std::string text() const;
  /// Queues a write of the accounts as they are now; its failure is written
  /// to standard error and the next save writes the file again.
  std::shared_future<void> save();
  /// How many of its writes have failed since the start; never goes down.
  std::uint64_t failedWrites() const { return failedWrites_->load(); }
  const std::filesystem::path& file() const { return file_; }

 private:
  std::string _freshToken();

  std::filesystem::path file_;
  SaveQueue& queue_;
  // Shared with queued writes, which may outlive the registry.
  std::shared_ptr<std::atomic<std::uint64_t>> failedWrites_ = std::make_shared<std::atomic<std::uint64_t>>(0);
  SecureRandom random_;
  std::vector<std::unique_ptr<PlayerRecord>> records_;
  std::unordered_map<std::string, PlayerRecord*> byToken_;
  std::unordered_map<std::string, PlayerRecord*> byDevice_;
};

}  // namespace dravik
