#pragma once
// The records a fleet shares: device bans, the owner's foul-word lists, the
// owner key and the administrators' codes, their copies to the nodes, the
// administrators' view of the world forum and the cross-server registry, with
// their administration routes. The records themselves stay with the server
// (the seating, the router and the fleet read them too) and come through the
// wiring, with the round, the accounts and the calls out.
//
// Below the class, the small readers its files have in common: a value as text,
// a text field, and the forms a stored code is shown in (trimmed text and its
// length come with request_text.h).

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game_round.h"
#include "model/json_util.h"
#include "net/route_table.h"
#include "request_text.h"
#include "round_interfaces.h"
#include "round_settings.h"
#include "route_answers.h"
#include "secure_random.h"
#include "server_clock.h"
#include "server_config.h"
#include "server_log.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

namespace dravik {

class AdminKeys;
class OwnerActions;
class RoundBroadcast;
class ChatFilter;
class HttpClient;
enum class KeyCheck;
struct StoredKey;
class NodeManager;
class PlayerRegistry;
class RoundSeating;
struct PlayerRecord;
struct WorldAtlas;

class SharedRecords {
 public:
  /// What the shared records use of the round server.
  struct Wiring {
    const std::unique_ptr<GameRound>& round;  // the current round; a reset replaces it
    const std::unique_ptr<PlayerRegistry>& players;
    const std::shared_ptr<const WorldAtlas>& atlas;  // the current round's world
    const ServerConfig& config;                      // the data folder and this server's public address
    const RoundSettings& settings;
    RoundSeating& seating;
    const std::unique_ptr<NodeManager>& nodes;  // made as the server opens
    HttpClient& http;
    SecureRandom& random;
    ServerClock clock;
    ServerLog& log;
    const std::shared_ptr<ChatFilter>& chatFilter;
    json::array& bans;
    /// The owner key and the administrators' codes, the hashing workers and the check of a presented key.
    AdminKeys& keys;
    json::object& registry;
    StrandWork& strand;
    const RoundStatus& status;
    const RoundMembers& members;
    AccountChanges& changes;  // codes no account holds yet
    RoundBroadcast& broadcast;
    /// Takes a banned account out of the current round.
    OwnerActions& ownerActions;
    /// The replies given later, through the server's guard.
    RouteAnswers& answers;
    RoundKeeping& keeping;
  };

  explicit SharedRecords(Wiring wiring);

  void addRoutes(RouteTable& routes);

  // ---- the administrators' forum ----
  /// "" for the owner key, the administrator's name for one of the codes,
  /// none otherwise; answered on the strand (hashing on a worker).
  void adminChatWho(const json::object& body, const std::string& address,
                    std::function<void(KeyCheck, std::optional<std::string>)> done);
  /// The administrators' view of the world forum.
  json::object adminChat() const;
  /// Writes "adminchat.json" with the stored forms.
  void saveAdminChat();

  // ---- copies to the fleet ----
  void shareBans(const std::optional<std::string>& node, std::function<void()> done);
  void shareBadWords(const std::optional<std::string>& node, std::function<void()> done);
  void shareAdminChat(const std::optional<std::string>& node, std::function<void()> done);

  // ---- foul words ----
  void applyBadWords(const json::object& map);

  // ---- the registry ----
  /// The registry key, drawn and written when none of 24 characters or more is stored.
  std::string registryKey();
  /// The stored registry key, empty when missing or shorter than 24 characters.
  std::string storedRegistryKey() const;
  /// {"has", "open", "full", "registered", "capacity", "mode"}: whether the phone or device plays the
  /// round here, and the round's room.
  json::object registryState(const std::string& phone, const std::string& device) const;
  /// The server where the phone or device plays a round of the mode, or none.
  void findRegistration(const std::string& phone, const std::string& device, const std::string& from,
                        const std::string& mode, std::function<void(std::optional<std::string>)> done);
  /// Another server's round where the player of a sign-up or recovery body plays, or none.
  void registeredElsewhere(const json::object& body, std::function<void(std::optional<std::string>)> done);

 private:
  /// The owner key and the codes of a received or read record in stored form
  /// (clear keys hashed on a worker, codes under 16 characters dropped); done on the strand.
  struct ForumKeys {
    std::string key;   // stored form, empty when none
    std::string tail;  // its clear key's last 4 characters
    json::array admins;
  };
  void _adminList(const json::object& record, std::function<void(std::optional<ForumKeys>)> done);
  /// Copies a record to every ready node, or to the node alone, one after the
  /// other; a node that does not answer 200 is logged. done runs on the strand.
  void _shareRecord(const std::string& path, const std::string& body, const std::string& what,
                    const std::optional<std::string>& node, std::function<void()> done);
  /// Bans the device and phone of an account of this server ("main") or of a node; the refusal or none.
  void _banDevice(const std::string& node, const std::string& token, const std::string& reason,
                  std::function<void(std::optional<std::string>)> done);
  /// Replaces the ban list, writes it and takes every banned account out of the round.
  void _setBans(json::array list);
  /// The trimmed words of 1 to 40 characters of a list; anything else gives none.
  static std::set<std::string, std::less<>> _wordList(const json::value* value);
  void _setBadWords(const json::object& map);
  json::object _badWordsJson() const;
  /// The foul-word lists with the count of the built-in words.
  json::object _badWordsShown() const;
  std::filesystem::path _file(std::string_view name) const;

  // The routes, one each (see addRoutes).
  void _playerIdentity(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _bansView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _addBan(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _removeBan(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _replaceBans(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _badWordsView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _changeBadWords(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _replaceBadWords(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _testBadWords(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _adminKeysView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _newOwnerKey(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _addAdminCode(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _removeAdminCode(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _replaceAdminKeys(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _registryView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _setRegistry(const HttpRequest& request, HttpReply reply, ReplyTo done);

  Wiring w_;
};

inline constexpr std::size_t kSrKeyLength = 24;
inline constexpr std::size_t kSrRegistryKeyLength = 40;
inline constexpr std::size_t kSrShortestRegistryKey = 24;
inline constexpr std::size_t kSrLongestWord = 40;
inline const char* const kSrShown = "…";

inline std::string _srText(const json::value* v) {
  if (!v || v->is_null()) return {};
  return v->is_string() ? std::string(v->get_string()) : writeJson(*v);
}

inline std::string _srTail(std::string_view clear) {
  return std::string(clear.substr(clear.size() > 4 ? clear.size() - 4 : 0));
}

// A stored code as the page sees it: "…" and the last four characters of the clear code.
inline std::string _srShownKey(const std::string& stored, const std::string& tail) {
  return stored.empty() ? std::string() : kSrShown + tail;
}

inline std::string _srField(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_string() ? std::string(v->get_string()) : std::string();
}

}  // namespace dravik
