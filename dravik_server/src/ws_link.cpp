#include "ws_link.h"

#include "engine/core/sim.h"
#include "game_round.h"
#include "rules/era.h"

namespace dravik {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using std::chrono::seconds;

namespace {

// A client this far behind is closed and comes back to a whole state.
constexpr std::size_t kWriteQueueFrames = 64;
constexpr std::size_t kWriteQueueBytes = std::size_t{16} << 20;
constexpr std::size_t kReadLimit = std::size_t{1} << 20;
// A queue that overflows while the client sent this many frames within a
// second or two is the client's rate at fault, not its reading.
constexpr std::size_t kFloodFrames = kWriteQueueFrames;
constexpr auto kFloodWindow = seconds(1);
constexpr auto kHelloDeadline = seconds(15);
// A link closed for what it sent has this long to answer the close: while
// the close waits, every frame it still writes is read and dropped.
constexpr auto kRefusedCloseWait = seconds(1);

}  // namespace

void WsLink::sendShared(std::shared_ptr<const std::string> bytes, bool binary) {
  auto self = weak_from_this().lock();
  if (!self) return;
  asio::post(ws_.get_executor(), [self = std::move(self), bytes = std::move(bytes), binary]() mutable {
    self->_enqueue(std::move(bytes), binary);
    self->_startWriter();
  });
}

void WsLink::sendState(std::shared_ptr<const std::string> state, std::shared_ptr<const std::string> mine) {
  auto self = weak_from_this().lock();
  if (!self) return;
  asio::post(ws_.get_executor(),
             [self = std::move(self), state = std::move(state), mine = std::move(mine)]() mutable {
               self->_enqueue(std::move(state), true);
               self->_enqueue(std::move(mine), false);
               self->_startWriter();
             });
}

void WsLink::greeted() {
  auto self = weak_from_this().lock();
  if (!self) return;
  asio::post(ws_.get_executor(), [self = std::move(self)] { self->_stopWaiting(); });
}

void WsLink::close(std::optional<int> code, std::string reason) {
  auto self = weak_from_this().lock();
  if (!self) return;
  asio::post(ws_.get_executor(), [self = std::move(self), code, reason = std::move(reason)]() mutable {
    if (self->closeWanted_) return;
    self->closeWanted_ = true;
    self->closeCode_ = code;
    self->closeReason_ = std::move(reason);
    self->_startWriter();
  });
}

asio::awaitable<void> WsLink::run(http::request<http::string_body> request, std::string address) {
  auto self = shared_from_this();
  ws_.next_layer().heldBy(weak_from_this());
  // Until its greeting a link may be crowded out by newer ones of its address.
  waiting_ = counts_.wait(peer_, [weak = weak_from_this()] {
    if (auto link = weak.lock())
      asio::post(link->ws_.get_executor(), [link] {
        if (!link->waiting_) return;
        boost::system::error_code ignored;
        beast::get_lowest_layer(link->ws_).socket().close(ignored);
      });
  });
  websocket::stream_base::timeout timeout =
      websocket::stream_base::timeout::suggested(beast::role_type::server);
  timeout.handshake_timeout = kIdleDeadline;
  // Half the idle time passes silent before a ping: one every 25 s.
  timeout.idle_timeout = seconds(50);
  timeout.keep_alive_pings = true;
  ws_.set_option(timeout);
  ws_.read_message_max(kReadLimit);
  // The link writes its frames plain and whole: no extension (compression)
  // is offered, so none is agreed on.
  ws_.set_option(websocket::permessage_deflate{});
  beast::get_lowest_layer(ws_).expires_never();
  boost::system::error_code ec;
  co_await ws_.async_accept(request, asio::redirect_error(asio::use_awaitable, ec));
  if (ec) {
    _stopWaiting();
    co_return;
  }
  session_ = std::make_shared<Session>(desk_, self, std::move(address));

  hello_.expires_after(kHelloDeadline);
  hello_.async_wait([self](boost::system::error_code waitError) {
    if (waitError) return;
    asio::post(self->round_, [self] {
      if (self->session_) self->session_->onHelloDeadline();
    });
    // A client that reads nothing never takes the close: it is cut a moment later.
    self->hello_.expires_after(kIdleDeadline);
    self->hello_.async_wait([self](boost::system::error_code again) {
      if (again || !self->waiting_) return;
      boost::system::error_code ignored;
      beast::get_lowest_layer(self->ws_).socket().close(ignored);
    });
  });

  beast::flat_buffer buffer;
  while (true) {
    buffer.clear();
    co_await ws_.async_read(buffer, asio::redirect_error(asio::use_awaitable, ec));
    if (ec) break;
    _countFrame();
    // A link being closed reads on only for the client's answer to the close.
    if (closeWanted_) continue;
    std::string data = beast::buffers_to_string(buffer.data());
    const bool binary = !ws_.got_text();
    // The next frame is read once the round has taken this one: a link never
    // holds more than one step of the round's strand, however fast it writes,
    // and what it has not sent yet waits in its own socket.
    co_await asio::co_spawn(round_, _hand(std::move(data), binary), asio::use_awaitable);
  }
  hello_.cancel();
  _stopWaiting();
  asio::post(round_, [self] {
    self->session_->onEnd();
    self->release();
  });
}

asio::awaitable<void> WsLink::_hand(std::string data, bool binary) {
  ScopedEra era(desk_.round->state().era);
  session_->onFrame(data, binary);
  co_return;
}

void WsLink::_stopWaiting() {
  if (!waiting_) return;
  counts_.done(peer_, waiting_);
  waiting_.reset();
}

void WsLink::_countFrame() {
  const auto now = std::chrono::steady_clock::now();
  if (now - windowStart_ >= kFloodWindow) {
    framesBefore_ = now - windowStart_ < 2 * kFloodWindow ? framesNow_ : 0;
    framesNow_ = 0;
    windowStart_ = now;
  }
  ++framesNow_;
}

void WsLink::_enqueue(std::shared_ptr<const std::string> data, bool binary) {
  if (closeWanted_) return;
  // The frames on their way count too: a write holds every frame queued.
  if (queue_.size() + sending_.size() >= kWriteQueueFrames ||
      queuedBytes_ + sendingBytes_ + data->size() > kWriteQueueBytes) {
    closeWanted_ = true;
    if (framesBefore_ + framesNow_ >= kFloodFrames) {
      closeCode_ = static_cast<int>(websocket::close_code::policy_error);
      closeReason_ = "message rate";
    } else {
      closeCode_ = static_cast<int>(websocket::close_code::try_again_later);
      closeReason_ = "too slow";
    }
    queue_.clear();
    queuedBytes_ = 0;
  } else {
    queuedBytes_ += data->size();
    queue_.emplace_back(std::move(data), binary);
  }
}

void WsLink::_startWriter() {
  if (writing_) return;
  writing_ = true;
  _writeNext();
}

void WsLink::_writeNext() {
  // A link the client has begun to close takes no more frames after the
  // stream's answer to it.
  if (!queue_.empty() && !ws_.is_open()) {
    queue_.clear();
    queuedBytes_ = 0;
  }
  if (queue_.empty()) {
    if (closeWanted_ && !closeSent_ && ws_.is_open()) {
      closeSent_ = true;
      if (closeCode_ && (*closeCode_ == static_cast<int>(websocket::close_code::policy_error) ||
                         *closeCode_ == static_cast<int>(websocket::close_code::unknown_data) ||
                         *closeCode_ == static_cast<int>(websocket::close_code::too_big))) {
        websocket::stream_base::timeout timeout;
        ws_.get_option(timeout);
        timeout.handshake_timeout = kRefusedCloseWait;
        ws_.set_option(timeout);
      }
      websocket::close_reason reason;
      if (closeCode_)
        reason = websocket::close_reason(static_cast<websocket::close_code>(*closeCode_), closeReason_);
      ws_.async_close(reason,
                      [self = shared_from_this()](boost::system::error_code) { self->writing_ = false; });
      return;
    }
    writing_ = false;
    return;
  }
  // Held until the write ends; one write at a time, so reused.
  sending_.clear();
  heads_.clear();
  buffers_.clear();
  for (auto& [data, binary] : queue_) {
    heads_.push_back(frameHead(binary, data->size()));
    sending_.push_back(std::move(data));
  }
  for (std::size_t i = 0; i < sending_.size(); ++i) {
    buffers_.push_back(heads_[i].buffer());
    buffers_.push_back(asio::buffer(*sending_[i]));
  }
  queue_.clear();
  sendingBytes_ = queuedBytes_;
  queuedBytes_ = 0;
  // What the socket takes at once leaves now; only a rest waits for the socket.
  boost::system::error_code ec;
  const std::size_t sent = ws_.next_layer().writeNow(buffers_, ec);
  if (ec || _skip(sent)) return _written(ec);
  ws_.next_layer().writeWhole(buffers_, [self = shared_from_this()](boost::system::error_code ec,
                                                                    std::size_t) { self->_written(ec); });
}

bool WsLink::_skip(std::size_t bytes) {
  std::size_t whole = 0;
  while (whole < buffers_.size() && bytes >= buffers_[whole].size()) bytes -= buffers_[whole++].size();
  buffers_.erase(buffers_.begin(), buffers_.begin() + static_cast<std::ptrdiff_t>(whole));
  if (buffers_.empty()) return true;
  buffers_.front() += bytes;
  return false;
}

void WsLink::_written(boost::system::error_code ec) {
  sending_.clear();
  sendingBytes_ = 0;
  if (ec) {
    queue_.clear();
    queuedBytes_ = 0;
    writing_ = false;
    return;
  }
  _writeNext();
}

}  // namespace dravik
