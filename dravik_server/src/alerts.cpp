// Alerts: each account's list of the newest 30, and the phone push of each
// alert to an absent player, at most six in ten minutes, the sixth a summary.

#include <chrono>

#include "engine/sim.h"
#include "model/json_util.h"
#include "net/http_client.h"
#include "push_sender.h"
#include "server.h"

namespace dravik {

namespace {

constexpr std::size_t kAlertsKept = 30;
constexpr std::size_t kPushesPerWindow = 6;
constexpr auto kPushWindow = std::chrono::seconds(600);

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

}  // namespace dravik
