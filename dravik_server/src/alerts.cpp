// Alerts: each account's list of the newest 30, and the phone push of each
// alert to an absent player, at most six in ten minutes, the sixth a summary.
// The game client registers its phones and reads its list over HTTP.

#include "alerts.h"

#include <algorithm>
#include <chrono>

#include "engine/core/sim.h"
#include "model/json_util.h"
#include "net/body_fields.h"
#include "net/http_client.h"
#include "net/json_reply.h"
#include "player_registry.h"
#include "push_sender.h"
#include "request_text.h"

namespace dravik {

namespace {

// An alert passes through two limits here: the stored list is cut to its newest 30 entries, while
// pushes are counted per account over a sliding 600 seconds. An alert whose push is held back is
// still in the list, where a client finds it by asking for ids above the last one it has.
constexpr std::size_t kAlertsKept = 30;
constexpr std::size_t kPushesPerWindow = 6;
constexpr auto kPushWindow = std::chrono::seconds(600);
constexpr std::size_t kPushDevicesKept = 4;
const char* const kAlertUnknown = "غير معروف";

}  // namespace

PlayerAlerts::PlayerAlerts(Wiring wiring) : w_(std::move(wiring)) {}

std::unique_ptr<PushSender> PlayerAlerts::senderOf(std::string_view text) const {
  return PushSender::parse(text, w_.http, w_.endpoints, w_.clock);
}

// Stores first and pushes second, so the alert is in the list whatever becomes of the push. The
// one counter seq numbers the alerts of all accounts, so the ids in one list rise but may have
// gaps: 7, 9, 12.
void PlayerAlerts::add(const std::string& token, const std::string& text,
                       std::optional<std::int64_t> province, std::optional<std::string> topic) {
  json::array& list = lists[token];
  ++seq;
  json::object alert{{"id", seq}, {"at", writeUtcTime(w_.clock())}, {"t", text}};
  if (province) alert["p"] = *province;
  if (topic) alert["k"] = *topic;
  // Day 0 stands for an alert added while there is no round.
  alert["day"] = w_.round ? w_.round->state().day : 0;
  list.push_back(std::move(alert));
  // Entries leave from the front, the oldest end. The whole excess goes at once: 31 entries lose
  // one, and a longer list also comes back to 30.
  if (list.size() > kAlertsKept)
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - kAlertsKept));
  listsDirty = true;
  _push(token, text, topic);
}

void PlayerAlerts::_push(const std::string& token, const std::string& text,
                         const std::optional<std::string>& topic) {
  if (!sender || w_.members.online(token)) return;
  const auto phones = devices.find(token);
  if (phones == devices.end() || phones->second.empty()) return;
  // The count is taken here, on the strand, so pushes in flight still respect it.
  const UtcTime now = w_.clock();
  // Times are appended in order, so dropping from the front until one is recent enough leaves the
  // pushes of the window. A push exactly 600 seconds old still counts.
  std::deque<UtcTime>& times = pushTimes[token];
  while (!times.empty() && now - times.front() > kPushWindow) times.pop_front();
  if (times.size() >= kPushesPerWindow) return;
  times.push_back(now);
  std::string title = pushTitle(text, topic.value_or(""));
  std::string body = text;
  // The size already includes this push. The first five in a window carry their own text, the
  // sixth has the general title and body, and a seventh has returned above without being counted.
  if (times.size() == kPushesPerWindow) {
    title = "زنتار: أحداث كثيرة في دولتك";
    body = "افتح اللعبة لترى كل ما حدث";
  }
  std::string channel = pushChannel(topic.value_or("")).id;
  // One device after the other on an outbound worker; what they answered comes back to the strand.
  ++pushesRunning;
  // The worker gets copies of the phones and texts, because the devices map may change on the
  // strand during the sends. Its copy of the sender pointer keeps that client alive if the member
  // is replaced.
  w_.http.run([this, sender = sender, token, copy = phones->second, body = std::move(body),
               channel = std::move(channel), title = std::move(title)] {
    std::vector<std::string> gone;
    std::vector<std::string> failures;
    for (const std::string& device : copy) {
      try {
        // A false answer marks the device for removal. An exception is only noted for the log, so
        // that device stays registered, and the loop goes on to the next one.
        if (!sender->send(device, body, channel, title)) gone.push_back(device);
      } catch (const std::exception& e) {
        failures.push_back(std::string("push failed: ") + e.what());
      }
    }
    w_.strand.post([this, token, gone = std::move(gone), failures = std::move(failures)] {
      for (const std::string& line : failures) w_.log(line);
      if (!gone.empty()) {
        // Looked up again by token, since the entry may have changed or gone since the sends
        // began. Erasing by value leaves a phone registered in the meantime untouched.
        if (auto it = devices.find(token); it != devices.end()) {
          for (const std::string& device : gone) std::erase(it->second, device);
          devicesDirty = true;
        }
      }
      // Counted down after the answers are applied, so zero also means that no dead device is
      // still waiting to be removed.
      --pushesRunning;
    });
  });
}

void PlayerAlerts::addRoutes(RouteTable& routes) {
  static const MemberRoute<PlayerAlerts> kRoutes[] = {
      {"POST", "/api/push", Access::Player, &PlayerAlerts::_setDevice},
      {"POST", "/api/alerts", Access::Player, &PlayerAlerts::_list},
  };
  addMemberRoutes(routes, *this, kRoutes);
}

void PlayerAlerts::_setDevice(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  PlayerRecord* a = w_.players->byToken(bodyText(body, "token"));
  if (!a) return replyError(reply, done, kAlertUnknown, 404);
  const std::string fcm = trimmedText(bodyText(body, "fcm"));
  const std::string old = trimmedText(bodyText(body, "old"));
  // This creates an empty entry for an account without phones, which is why _push also tests for
  // an empty list.
  std::vector<std::string>& phones = devices[a->token];
  // The replaced id goes before the new one is added, so a phone that changes its id does not push
  // another phone out of the four places. It goes even when the new id is refused below, so a
  // request with just the old id unregisters it.
  if (!old.empty()) std::erase(phones, old);
  const std::size_t length = charCount(fcm);
  // Lengths from 21 to 4095 are accepted. Any other leaves the remaining phones as they are, and
  // the reply is still ok.
  if (length > 20 && length < 4096) {
    if (std::find(phones.begin(), phones.end(), fcm) == phones.end()) phones.push_back(fcm);
    if (phones.size() > kPushDevicesKept)
      phones.erase(phones.begin(), phones.end() - static_cast<std::ptrdiff_t>(kPushDevicesKept));
  }
  devicesDirty = true;
  replyJson(reply, done, json::object{{"ok", true}, {"push", sender != nullptr}});
}

void PlayerAlerts::_list(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  PlayerRecord* a = w_.players->byToken(bodyText(body, "token"));
  if (!a) return replyError(reply, done, kAlertUnknown, 404);
  const std::int64_t after = bodyInt(body, "after");
  json::array list;
  std::int64_t last = 0;
  if (const json::array* alerts = lists.get(a->token)) {
    for (const json::value& alert : *alerts) {
      const json::value* id = alert.is_object() ? alert.get_object().if_contains("id") : nullptr;
      // An entry without an integer id counts as 0, so it is left out for any after of 0 or more.
      const std::int64_t n = id && id->is_int64() ? id->get_int64() : 0;
      if (n > after) list.push_back(alert);
    }
    // last is the id of the newest stored alert even when nothing was newer than after: with ids
    // 7, 9, 12 and after 12, the list is empty and last is 12. It is 0 for an account without
    // alerts.
    if (!alerts->empty() && alerts->back().is_object())
      if (const json::value* id = alerts->back().get_object().if_contains("id"); id && id->is_int64())
        last = id->get_int64();
  }
  replyJson(reply, done, json::object{{"list", std::move(list)}, {"last", last}});
}

}  // namespace dravik
