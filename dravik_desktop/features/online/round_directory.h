#pragma once
// The servers the hub lists and the current round of each: the built-in
// official server, renamed and joined by the servers its own list names, and
// for every server that answers its round, the token saved for it and the
// player's account view there.

#include <QFuture>
#include <QString>

#include <boost/json/object.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "features/online/online_api.h"

namespace dravik {

class OnlinePrefs;
struct DirLoad;

/// One server of the list.
struct ServerEntry {
  QString name;
  QString address;  // as given; also the server part of the per-server settings
  bool operator==(const ServerEntry&) const = default;
};

/// One server's current round as the hub shows it.
struct RoundListing {
  ServerEntry server;
  OnlineApi api;
  RoundInfo round;
  std::optional<QString> token;  // saved for this server and round
  json::object me;               // the account view there; {} without a token or when the server forgot it

  /// The player's own round: a token, and the account registered, playing or waiting to assist.
  bool mine() const;
};

class RoundDirectory {
 public:
  /// The most servers a list holds, the built-in ones among them; a list naming more adds none past it.
  static constexpr std::size_t kMaxServers = 50;
  /// The servers asked for their round at once; each further one when one is done.
  static constexpr std::size_t kAskedAtOnce = 4;

  /// The official server of this run (OnlinePrefs::officialAddress) alone, named "جولة 1"; none without an
  /// address.
  static std::vector<ServerEntry> builtInServers(const OnlinePrefs& prefs);

  explicit RoundDirectory(std::shared_ptr<OnlinePrefs> prefs);
  RoundDirectory(std::shared_ptr<OnlinePrefs> prefs, std::vector<ServerEntry> builtIn);

  /// The built-in servers and those their lists add; a built-in server that cannot answer adds none.
  QFuture<std::vector<ServerEntry>> servers() const;
  /// One listing per server whose round answers, in list order. Fails when none does.
  QFuture<std::vector<RoundListing>> load() const;
  /// The account view for a token, kept as the last known one: two tries, then the kept one; a server that
  /// no longer knows the token (404) clears it at once.
  QFuture<json::object> accountFor(const OnlineApi& api, const QString& address, std::int64_t round,
                                   const QString& token) const;

  const std::vector<ServerEntry>& builtIn() const { return builtIn_; }

 private:
  /// Asks one server for its round (and the account view) into its slot of the load.
  void list_(const std::shared_ptr<DirLoad>& state, std::size_t slot, const ServerEntry& entry) const;

  std::shared_ptr<OnlinePrefs> prefs_;
  std::vector<ServerEntry> builtIn_;
};

}  // namespace dravik
