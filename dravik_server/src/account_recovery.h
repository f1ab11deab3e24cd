#pragma once
// Getting an account back on a new phone: at once with the account's recovery
// code, else through a request the owner approves or rejects. The requests
// live in "recoveries.json", newest first; failed attempts are limited per
// address and per phone. A recovered account gets a new token, so the lost
// phone is signed out; a player can sign his other devices out the same way.
// The accounts and the round steps it needs come
// through the wiring the server hands in.

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/json_fwd.h"
#include "net/route_table.h"
#include "round_interfaces.h"
#include "route_answers.h"
#include "security/try_counts.h"
#include "server_clock.h"
#include "server_log.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

namespace dravik {

class PlayerRegistry;
class SharedRecords;
class RoundSeating;
struct PlayerRecord;

class AccountRecovery {
 public:
  /// What the recovery uses of the round server.
  struct Wiring {
    const std::unique_ptr<PlayerRegistry>& players;
    RoundSeating& seating;       // the device and phone bans
    std::filesystem::path file;  // "recoveries.json"
    ServerClock clock;
    ServerLog& log;
    RouteAnswers& answers;
    RoundKeeping& keeping;
    const RoundStatus& status;  // the round's information in the answers
    AccountChanges& changes;    // codes and renewed tokens
    /// Where else a phone is registered; made after the recovery.
    const std::unique_ptr<SharedRecords>& records;
  };

  explicit AccountRecovery(Wiring wiring);

  void addRoutes(RouteTable& routes);
  /// One read-change-write of the requests on the strand, written when the change answers true;
  /// throws when the file is unreadable.
  void changeRecoveries(const std::function<bool(json::array&)>& change);

 private:
  enum class Outcome { none, approved, gone, rightCode, pending, rejected, filed };
  /// A recovery asked with every field given.
  struct Ask {
    std::string device;
    std::string phone;
    std::string code;  // in capitals
    std::string address;
    UtcTime at;
    std::vector<PlayerRecord*> candidates;  // the accounts of the phone
  };

  void _recover(const HttpRequest& request, HttpReply reply, ReplyTo done);
  /// Signs every other device of the caller's account out: the account gets a
  /// new token, which only this answer carries.
  void _signOutOthers(const HttpRequest& request, HttpReply reply, ReplyTo done);
  /// Settles the ask against the kept requests: what came of it, and the account recovered.
  std::pair<Outcome, PlayerRecord*> _settle(const Ask& ask);
  /// Answers a phone no account of this round holds, naming the round that has it.
  void _notHere(const std::string& phone, HttpReply reply, ReplyTo done);

  Wiring w_;
  // Failed recoveries by address (an IPv6 client's by its /64) and by phone key, the last 15 minutes.
  TryCounts tries_;
  TryCounts phoneTries_;
};

}  // namespace dravik
