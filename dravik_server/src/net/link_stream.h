#pragma once
// The byte stream under a WebSocket link. Its writes leave whole and one at a
// time, in the order they were asked for. So the link can frame its own
// messages and hand a state's frame and its mine to the socket in one write,
// beside the WebSocket stream's own writes (the handshake's answer, pongs,
// pings, the close) without the bytes of the two interleaving. A broadcast's
// mine then leaves with its frame, not a lap of every link's queue later.

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace dravik {

/// The head of a server's unmasked, unfragmented WebSocket frame: FIN, the
/// opcode (binary or text) and the payload's length.
struct FrameHead {
  std::array<unsigned char, 10> bytes{};
  std::size_t size = 0;
  boost::asio::const_buffer buffer() const { return {bytes.data(), size}; }
};
FrameHead frameHead(bool binary, std::size_t length);

class LinkStream {
 public:
  /// The most one call hands the socket: the most Linux's send buffer grows to.
  static constexpr std::size_t kPieceMax = std::size_t{4} << 20;

  using next_layer_type = boost::beast::tcp_stream;
  using executor_type = next_layer_type::executor_type;

  /// A write that moves no byte for `stalled` closes the socket: a peer that
  /// stops reading would otherwise hold the link and its frames for good.
  explicit LinkStream(next_layer_type stream,
                      std::chrono::steady_clock::duration stalled = std::chrono::seconds(30))
      : next_(std::move(stream)), stalled_(stalled), stall_(next_.get_executor()) {}
  ~LinkStream() { state_->gone = true; }
  LinkStream(LinkStream&&) = delete;

  /// What keeps this stream alive (the link that holds it): a write that ends
  /// after the link has gone starts no other.
  void heldBy(std::weak_ptr<const void> owner) {
    state_->owner = std::move(owner);
    state_->owned = true;
  }

  executor_type get_executor() noexcept { return next_.get_executor(); }
  next_layer_type& next_layer() noexcept { return next_; }
  const next_layer_type& next_layer() const noexcept { return next_; }

  template <class MutableBuffers, class Token>
  auto async_read_some(const MutableBuffers& buffers, Token&& token) {
    return next_.async_read_some(buffers, std::forward<Token>(token));
  }

  /// Writes every byte before it completes, after every write asked for before
  /// it. The WebSocket stream's writes come this way: frames of at most 125
  /// bytes and the handshake's answer, each in one call.
  template <class ConstBuffers, class Token>
  auto async_write_some(const ConstBuffers& buffers, Token&& token) {
    return writeWhole(buffers, std::forward<Token>(token));
  }

  /// Hands the socket what it takes at once, without waiting, when no write
  /// is on its way (else nothing): the bytes it took. A broadcast's frame and
  /// mine mostly fit the socket's buffer whole, and an asynchronous write
  /// costs a queued operation and a completion per link for a send that would
  /// not have waited. A refusal for a full buffer is no error; a broken link's is.
  template <class ConstBuffers>
  std::size_t writeNow(const ConstBuffers& buffers, boost::system::error_code& ec) {
    ec = {};
    if (state_->writing) return 0;
    auto& socket = next_.socket();
    // Only the link's own sends are made this way; the stream's asynchronous
    // operations do not look at the flag.
    if (!socket.non_blocking()) socket.non_blocking(true, ec);
    if (ec) return 0;
    const std::size_t sent = socket.write_some(buffers, ec);
    if (ec == boost::asio::error::would_block || ec == boost::asio::error::try_again) ec = {};
    return ec ? 0 : sent;
  }

  /// The same for the link's own frames. Not through asio::async_write: that
  /// hands a stream at most 64 KiB a call, and another write could come in
  /// between two pieces of one frame.
  template <class ConstBuffers, class Token>
  auto writeWhole(const ConstBuffers& buffers, Token&& token) {
    return boost::asio::async_initiate<Token, void(boost::system::error_code, std::size_t)>(
        [this](auto handler, const ConstBuffers& held) { _write(held, std::move(handler)); }, token, buffers);
  }

 private:
  struct State {
    bool writing = false;
    bool gone = false;
    bool owned = false;
    std::weak_ptr<const void> owner;
    std::deque<std::function<void()>> waiting;  // writes asked for while one was on its way
  };

  template <class ConstBuffers, class Handler>
  void _write(const ConstBuffers& buffers, Handler handler) {
    if (!state_->writing) {
      state_->writing = true;
      _start(buffers, std::move(handler));
      return;
    }
    // Rare (a pong while a frame is on its way), so the handler may go on the heap.
    auto held = std::make_shared<Handler>(std::move(handler));
    state_->waiting.push_back([this, buffers, held] { _start(buffers, std::move(*held)); });
  }

  template <class ConstBuffers, class Handler>
  void _start(const ConstBuffers& buffers, Handler handler) {
    // Taken before the handler moves into the completion below.
    const auto executor = boost::asio::get_associated_executor(handler, next_.get_executor());
    boost::asio::async_write(
        next_, buffers,
        // Asked before every piece: each piece gets the whole time again. A
        // piece is as much as the socket takes: asio's 64 KiB a call split a
        // week's frame into four sends to each of a thousand links.
        [this](const boost::system::error_code& ec, std::size_t) -> std::size_t {
          if (ec) return 0;
          _moved();
          return kPieceMax;
        },
        boost::asio::bind_executor(executor, [this, state = state_, handler = std::move(handler)](
                                                 boost::system::error_code ec, std::size_t bytes) mutable {
          // The link may have gone on another thread; held, it cannot go now.
          const auto keep = state->owner.lock();
          if ((keep || !state->owned) && !state->gone) _next();
          std::move(handler)(ec, bytes);
        }));
  }

  // Each piece only marks the time. The timer looks at the mark when it runs out and waits on
  // from there while bytes still move, so a busy link arms it once a period, not once a frame.
  void _moved() {
    moved_ = std::chrono::steady_clock::now();
    if (watching_) return;
    watching_ = true;
    _watchUntil(moved_ + stalled_);
  }

  void _watchUntil(std::chrono::steady_clock::time_point due) {
    stall_.expires_at(due);
    stall_.async_wait([this, state = state_](boost::system::error_code ec) {
      if (ec || state->gone) return;
      watching_ = false;
      if (!state->writing) return;
      const auto next = moved_ + stalled_;
      if (std::chrono::steady_clock::now() < next) {
        watching_ = true;
        _watchUntil(next);
        return;
      }
      boost::system::error_code ignored;
      next_.socket().close(ignored);
    });
  }

  void _next() {
    state_->writing = false;
    if (state_->waiting.empty()) return;
    state_->writing = true;
    auto start = std::move(state_->waiting.front());
    state_->waiting.pop_front();
    start();
  }

  next_layer_type next_;
  std::chrono::steady_clock::duration stalled_;
  boost::asio::steady_timer stall_;
  std::chrono::steady_clock::time_point moved_;  // when the write on its way last moved a byte
  bool watching_ = false;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// The WebSocket stream closes the socket underneath through these.
inline void teardown(boost::beast::role_type role, LinkStream& stream, boost::system::error_code& ec) {
  using boost::beast::websocket::teardown;
  teardown(role, stream.next_layer().socket(), ec);
}

template <class TeardownHandler>
void async_teardown(boost::beast::role_type role, LinkStream& stream, TeardownHandler&& handler) {
  using boost::beast::websocket::async_teardown;
  async_teardown(role, stream.next_layer().socket(), std::forward<TeardownHandler>(handler));
}

}  // namespace dravik
