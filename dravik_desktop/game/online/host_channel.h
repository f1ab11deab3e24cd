#pragma once
// The message ports between the friends match's host and its worker thread: a
// queue of copied messages, safe to use from both threads. Nothing else of the
// worker is reachable from the client.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace dravik {

class HostChannel;

/// One message: ["ready", port, command port], ["error", text], "stopped" to the host; "stop" to the worker.
struct HostMessage {
  enum class Kind { ready, error, stopped, stop };
  Kind kind = Kind::stop;
  int port = 0;
  std::shared_ptr<HostChannel> commands;  // ready: where the host sends "stop"
  std::string text;                       // error: the reason, ready to show
};

class HostChannel {
 public:
  /// Queues a copy; nothing once closed. The arrival hook runs on the sending thread.
  void send(HostMessage message) {
    std::function<void()> hook;
    {
      std::lock_guard lock(mutex_);
      if (closed_) return;
      queue_.push_back(std::move(message));
      hook = onArrival_;
    }
    ready_.notify_all();
    if (hook) hook();
  }
  /// The next message, waiting at most `limit`; none on the limit or once closed and empty.
  std::optional<HostMessage> receive(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    ready_.wait_for(lock, limit, [this] { return closed_ || !queue_.empty(); });
    return take_();
  }
  std::optional<HostMessage> tryReceive() {
    std::lock_guard lock(mutex_);
    return take_();
  }
  /// Drops what is queued and wakes every reader; later sends are dropped.
  void close() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
      queue_.clear();
      onArrival_ = nullptr;
    }
    ready_.notify_all();
  }
  bool closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
  }
  /// Called after each send; the host uses it to read on its own thread.
  void setOnArrival(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    onArrival_ = std::move(hook);
  }

 private:
  std::optional<HostMessage> take_() {
    if (queue_.empty()) return std::nullopt;
    HostMessage m = std::move(queue_.front());
    queue_.pop_front();
    return m;
  }

  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<HostMessage> queue_;
  std::function<void()> onArrival_;
  bool closed_ = false;
};

/// The single message a new worker receives, in the order the worker reads it.
struct HostStart {
  std::shared_ptr<HostChannel> replies;
  std::string atlas;   // assets/geo/world.json
  std::string events;  // assets/data/events.json
  std::string dataDir;
  std::string assetsDir;  // the client's assets, for what the server reads later
  double daySeconds = 12;
  double matchMinutes = 60;
  int firstPort = 8080;  // tried first; when taken, any free port
};

/// The thread a match runs on. Destroying it ends the thread, waiting for it.
class HostWorker {
 public:
  virtual ~HostWorker() = default;
};

/// Starts the round server's thread on `start`; defined beside the server.
std::unique_ptr<HostWorker> startServerWorker(HostStart start);

}  // namespace dravik
