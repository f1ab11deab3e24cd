// Alerts: each account's list of the newest 30, and the phone push of each
// alert to an absent player, at most six in ten minutes, the sixth a summary.
// The game client registers its phones and reads its list over HTTP.

#include <algorithm>
#include <chrono>

#include "engine/sim.h"
#include "model/json_util.h"
#include "net/body_fields.h"
#include "net/http_client.h"
#include "player_registry.h"
#include "push_sender.h"
#include "server.h"

namespace dravik {

namespace {

constexpr std::size_t kAlertsKept = 30;
constexpr std::size_t kPushesPerWindow = 6;
constexpr auto kPushWindow = std::chrono::seconds(600);
constexpr std::size_t kPushDevicesKept = 4;
const char* const kAlertUnknown = "غير معروف";

std::string _alertTrim(std::string s) {
  const char* blanks = " \t\r\n\v\f";
  const auto a = s.find_first_not_of(blanks);
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

std::size_t _alertChars(std::string_view s) {
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::unique_ptr<PushSender> DravikServer::_pushSenderOf(std::string_view text) const {
  return PushSender::parse(text, *http_, PushEndpoints{.tokenUrl = config_.pushTokenUrl, .sendHost = config_.pushSendHost},
                           clock_);
}

void DravikServer::_addAlert(const std::string& token, const std::string& text, std::optional<std::int64_t> province,
                             std::optional<std::string> topic) {
  json::array& list = alertsBy[token];
  ++alertSeq;
  json::object alert{{"id", alertSeq}, {"at", writeUtcTime(clock_())}, {"t", text}};
  if (province) alert["p"] = *province;
  if (topic) alert["k"] = *topic;
  alert["day"] = round_ ? round_->state().day : 0;
  list.push_back(std::move(alert));
  if (list.size() > kAlertsKept) list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - kAlertsKept));
  alertsDirty = true;
  _pushAlert(token, text, topic);
}

void DravikServer::_pushAlert(const std::string& token, const std::string& text, const std::optional<std::string>& topic) {
  if (!push || online(token)) return;
  const auto devices = pushDevices.find(token);
  if (devices == pushDevices.end() || devices->second.empty()) return;
  // The count is taken here, on the strand, so pushes in flight still respect it.
  const UtcTime now = clock_();
  std::deque<UtcTime>& times = pushTimes[token];
  while (!times.empty() && now - times.front() > kPushWindow) times.pop_front();
  if (times.size() >= kPushesPerWindow) return;
  times.push_back(now);
  std::string title = pushTitle(text, topic.value_or(""));
  std::string body = text;
  if (times.size() == kPushesPerWindow) {
    title = "زنتار: أحداث كثيرة في دولتك";
    body = "افتح اللعبة لترى كل ما حدث";
  }
  std::string channel = pushChannel(topic.value_or("")).id;
  // One device after the other on an outbound worker; what they answered comes back to the strand.
  ++pushesRunning;
  http_->run([this, sender = push, token, copy = devices->second, body = std::move(body), channel = std::move(channel),
              title = std::move(title)] {
    std::vector<std::string> gone;
    std::vector<std::string> failures;
    for (const std::string& device : copy) {
      try {
        if (!sender->send(device, body, channel, title)) gone.push_back(device);
      } catch (const std::exception& e) {
        failures.push_back(std::string("push failed: ") + e.what());
      }
    }
    post([this, token, gone = std::move(gone), failures = std::move(failures)] {
      for (const std::string& line : failures) _log(line);
      if (!gone.empty()) {
        if (auto it = pushDevices.find(token); it != pushDevices.end()) {
          for (const std::string& device : gone) std::erase(it->second, device);
          pushDirty = true;
        }
      }
      --pushesRunning;
    });
  });
}

void DravikServer::_addAlertRoutes() {
  auto answer = [this](HttpReply& reply, const ReplyTo& done, const json::value& v, int status = 200) {
    _reply(reply, done, v, status);
  };
  auto error = [this](HttpReply& reply, const ReplyTo& done, const std::string& text, int status) {
    _replyError(reply, done, text, status);
  };
  auto account = [this](const json::object& body) { return players_->byToken(bodyText(body, "token")); };

  routes_.add("POST", "/api/push", Access::Player,
              [this, answer, error, account](const HttpRequest& request, HttpReply reply, ReplyTo done) {
                const json::object body = _body(request);
                PlayerRecord* a = account(body);
                if (!a) return error(reply, done, kAlertUnknown, 404);
                const std::string fcm = _alertTrim(bodyText(body, "fcm"));
                const std::string old = _alertTrim(bodyText(body, "old"));
                std::vector<std::string>& devices = pushDevices[a->token];
                if (!old.empty()) std::erase(devices, old);
                const std::size_t length = _alertChars(fcm);
                if (length > 20 && length < 4096) {
                  if (std::find(devices.begin(), devices.end(), fcm) == devices.end()) devices.push_back(fcm);
                  if (devices.size() > kPushDevicesKept)
                    devices.erase(devices.begin(), devices.end() - static_cast<std::ptrdiff_t>(kPushDevicesKept));
                }
                pushDirty = true;
                answer(reply, done, json::object{{"ok", true}, {"push", push != nullptr}});
              });

  routes_.add("POST", "/api/alerts", Access::Player,
              [this, answer, error, account](const HttpRequest& request, HttpReply reply, ReplyTo done) {
                const json::object body = _body(request);
                PlayerRecord* a = account(body);
                if (!a) return error(reply, done, kAlertUnknown, 404);
                const std::int64_t after = bodyInt(body, "after");
                json::array list;
                std::int64_t last = 0;
                if (const json::array* alerts = alertsBy.get(a->token)) {
                  for (const json::value& alert : *alerts) {
                    const json::value* id = alert.is_object() ? alert.get_object().if_contains("id") : nullptr;
                    const std::int64_t n = id && id->is_int64() ? id->get_int64() : 0;
                    if (n > after) list.push_back(alert);
                  }
                  if (!alerts->empty() && alerts->back().is_object())
                    if (const json::value* id = alerts->back().get_object().if_contains("id"); id && id->is_int64())
                      last = id->get_int64();
                }
                answer(reply, done, json::object{{"list", std::move(list)}, {"last", last}});
              });
}

}  // namespace dravik
