// The network side of the round server: the listener, one coroutine per HTTP
// connection and the WebSocket links, on one io_context with a small thread
// pool; the round's strand on a loop and thread of its own. Requests and
// frames are handed to the round's strand; nothing here touches the round
// itself.

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "engine/sim.h"
#include "net/beast_request.h"
#include "net/link_stream.h"
#include "net/peer_ranges.h"
#include "net/worker_gzip.h"
#include "net/worker_pool.h"
#include "player_registry.h"
#include "rules/era.h"
#include "server.h"
#include "session.h"
#include "strand_check.h"

namespace dravik {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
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
constexpr auto kRequestTimeout = seconds(30);
// A connection waits this long for its next request's header, the first one
// or one after a kept-alive answer; a link as long for the answer to its close.
constexpr auto kIdleDeadline = seconds(5);
// Connections of one address that have not shown what they are yet.
constexpr std::size_t kWaitingPerAddress = 16;
// The threads the links' reads and writes run on, at most.
constexpr int kLinkThreads = 2;

using RoundStrand = asio::strand<asio::io_context::executor_type>;

class WsLink;

std::string _peerOf(const tcp::socket& socket) {
  boost::system::error_code ec;
  const auto endpoint = socket.remote_endpoint(ec);
  return ec ? std::string() : endpoint.address().to_string();
}

// Open connections per remote address. Those still waiting to show what they
// are (a request not yet read whole, a link before its greeting) are few per
// address, the oldest closed for a newer one, and left out of the cap on the
// others: an address's stalled sockets never shut its health checks and
// players out. A proxy the owner named carries every player at once and keeps
// its own limits per client: its address has no cap.
class AddressCounts {
 public:
  struct Waiting {
    std::function<void()> evict;
    bool evicted = false;
  };

  explicit AddressCounts(const std::vector<std::string>& proxies) {
    for (const std::string& proxy : proxies) uncapped_.insert(canonicalAddress(proxy));
  }

  /// Counts a new connection; false when the address holds its cap of the others.
  bool admit(const std::string& peer) {
    std::lock_guard lock(mutex_);
    if (_uncapped(peer)) return true;
    int& open = open_[peer];
    const auto held = waiting_.find(peer);
    const int waiting = held == waiting_.end() ? 0 : static_cast<int>(held->second.size());
    if (open - waiting >= kConnectionsPerAddress) return false;
    ++open;
    return true;
  }
  void release(const std::string& peer) {
    std::lock_guard lock(mutex_);
    if (_uncapped(peer)) return;
    if (--open_[peer] <= 0) open_.erase(peer);
  }
  /// The connection waits; `evict` closes it (from any thread) when newer ones crowd it out.
  std::shared_ptr<Waiting> wait(const std::string& peer, std::function<void()> evict) {
    auto waiting = std::make_shared<Waiting>();
    waiting->evict = std::move(evict);
    std::lock_guard lock(mutex_);
    if (_uncapped(peer)) return waiting;
    auto& list = waiting_[peer];
    list.push_back(waiting);
    // The evicted stay listed until they are gone, so they count against no cap meanwhile.
    std::size_t live = 0;
    for (const auto& w : list) live += w->evicted ? 0 : 1;
    if (live > kWaitingPerAddress) {
      for (const auto& w : list) {
        if (w->evicted) continue;
        w->evicted = true;
        w->evict();
        break;
      }
    }
    return waiting;
  }
  /// Listed while it lives. A stop destroys the connections' frames with their loop, before they
  /// reach their own `done`: an entry left behind would hold its executor past the loop's end.
  class Listed {
   public:
    Listed(AddressCounts& counts, const std::string& peer, std::shared_ptr<Waiting> waiting)
        : counts_(counts), peer_(peer), waiting_(std::move(waiting)) {}
    Listed(const Listed&) = delete;
    Listed& operator=(const Listed&) = delete;
    ~Listed() { counts_.done(peer_, waiting_); }

   private:
    AddressCounts& counts_;
    const std::string& peer_;
    std::shared_ptr<Waiting> waiting_;
  };

  void done(const std::string& peer, const std::shared_ptr<Waiting>& waiting) {
    std::lock_guard lock(mutex_);
    const auto held = waiting_.find(peer);
    if (held == waiting_.end()) return;
    held->second.remove(waiting);
    if (held->second.empty()) waiting_.erase(held);
  }

 private:
  bool _uncapped(const std::string& peer) const { return uncapped_.contains(canonicalAddress(peer)); }

  std::set<std::string> uncapped_;
  std::mutex mutex_;
  std::map<std::string, int> open_;
  std::map<std::string, std::list<std::shared_ptr<Waiting>>> waiting_;
};

}  // namespace

struct DravikServer::Net {
  explicit Net(DravikServer& server)
      : server(server),
        counts(server.config_.trustedProxies),
        round(asio::make_strand(roundLoop)),
        acceptor(ioc),
        clock(round),
        fleet(round) {}

  DravikServer& server;
  // Before the loop: connections the loop still holds at its end release
  // their count while it goes.
  AddressCounts counts;
  // The round's own loop: on the links' loop its steps queued behind every
  // write a broadcast starts and ends, a thousand links' worth. Declared
  // first, so it goes last: the links hold the round's strand.
  asio::io_context roundLoop{1};
  asio::executor_work_guard<asio::io_context::executor_type> roundKept{asio::make_work_guard(roundLoop)};
  asio::io_context ioc;
  RoundStrand round;
  tcp::acceptor acceptor;
  asio::steady_timer clock;
  asio::steady_timer fleet;
  std::vector<std::thread> threads;
  // Set while the round's thread runs: from then on only the strand may touch the round.
  std::atomic<bool> roundThread{false};
  int boundPort = 0;
  // Every link that was opened, so a stop can release the ones the loop never finished.
  std::mutex linksMutex;
  std::vector<std::weak_ptr<WsLink>> links;

  asio::awaitable<void> listen();
  asio::awaitable<void> serve(tcp::socket socket);
  asio::awaitable<HttpReply> answer(std::shared_ptr<const HttpRequest> request);
  asio::awaitable<bool> _write(beast::tcp_stream& stream, const HttpReply& reply, unsigned version, bool keepAlive);
  asio::awaitable<void> runClock();
  asio::awaitable<void> runFleet();
};

namespace {

// One WebSocket link: one read loop, one write in flight, a bounded queue.
// The link frames its messages itself and writes every frame queued in one
// go: a broadcast's mine leaves in the same write as its state frame.
class WsLink : public SessionLink, public std::enable_shared_from_this<WsLink> {
 public:
  WsLink(DravikServer& server, RoundStrand round, beast::tcp_stream stream, AddressCounts& counts, std::string peer)
      : server_(server),
        round_(std::move(round)),
        ws_(std::move(stream)),
        hello_(ws_.get_executor()),
        counts_(counts),
        peer_(std::move(peer)) {}

  // A link already on its way out takes no frame: weak_from_this, not shared_from_this, which would throw.
  void sendShared(std::shared_ptr<const std::string> bytes, bool binary) override {
    auto self = weak_from_this().lock();
    if (!self) return;
    asio::post(ws_.get_executor(), [self = std::move(self), bytes = std::move(bytes), binary]() mutable {
      self->_enqueue(std::move(bytes), binary);
      self->_startWriter();
    });
  }
  // One step through the link's queue for both, and one write: a broadcast
  // hands a thousand links their pairs at once, and each step waits behind
  // all the others.
  void sendState(std::shared_ptr<const std::string> state, std::shared_ptr<const std::string> mine) override {
    auto self = weak_from_this().lock();
    if (!self) return;
    asio::post(ws_.get_executor(), [self = std::move(self), state = std::move(state), mine = std::move(mine)]() mutable {
      self->_enqueue(std::move(state), true);
      self->_enqueue(std::move(mine), false);
      self->_startWriter();
    });
  }
  /// Drops the session, which holds this link: the pair would otherwise keep each other alive.
  void release() { session_.reset(); }

  void greeted() override {
    auto self = weak_from_this().lock();
    if (!self) return;
    asio::post(ws_.get_executor(), [self = std::move(self)] { self->_stopWaiting(); });
  }

  void close(std::optional<int> code, std::string reason) override {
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

  asio::awaitable<void> run(http::request<http::string_body> request, std::string address) {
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
    websocket::stream_base::timeout timeout = websocket::stream_base::timeout::suggested(beast::role_type::server);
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
    session_ = server_._openSession(self, std::move(address));

    hello_.expires_after(kHelloDeadline);
    hello_.async_wait([self](boost::system::error_code waitError) {
      if (waitError) return;
      asio::post(self->round_, [self] {
        if (self->session_) self->session_->onHelloDeadline();
      });
    });

    beast::flat_buffer buffer;
    while (true) {
      buffer.clear();
      co_await ws_.async_read(buffer, asio::redirect_error(asio::use_awaitable, ec));
      if (ec) break;
      _countFrame();
      std::string data = beast::buffers_to_string(buffer.data());
      const bool binary = !ws_.got_text();
      asio::post(round_, [self, data = std::move(data), binary] {
        ScopedEra era(self->server_.round().state().era);
        self->session_->onFrame(data, binary);
      });
    }
    hello_.cancel();
    _stopWaiting();
    asio::post(round_, [self] {
      self->session_->onEnd();
      self->release();
    });
  }

 private:
  // On the link's executor.
  void _stopWaiting() {
    if (!waiting_) return;
    counts_.done(peer_, waiting_);
    waiting_.reset();
  }

  // On the link's executor: the client's frames in this window and the one before.
  void _countFrame() {
    const auto now = std::chrono::steady_clock::now();
    if (now - windowStart_ >= kFloodWindow) {
      framesBefore_ = now - windowStart_ < 2 * kFloodWindow ? framesNow_ : 0;
      framesNow_ = 0;
      windowStart_ = now;
    }
    ++framesNow_;
  }

  // On the link's executor.
  void _enqueue(std::shared_ptr<const std::string> data, bool binary) {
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

  void _startWriter() {
    if (writing_) return;
    writing_ = true;
    _writeNext();
  }

  // One write in flight, of every frame queued: each completion starts the
  // next write, or the close once the queue is empty. Started here, not in a
  // coroutine of its own, so the frames leave without another step through
  // the queue.
  void _writeNext() {
    // A link the client has begun to close takes no more frames after the
    // stream's answer to it.
    if (!queue_.empty() && !ws_.is_open()) {
      queue_.clear();
      queuedBytes_ = 0;
    }
    if (queue_.empty()) {
      if (closeWanted_ && !closeSent_ && ws_.is_open()) {
        closeSent_ = true;
        websocket::close_reason reason;
        if (closeCode_) reason = websocket::close_reason(static_cast<websocket::close_code>(*closeCode_), closeReason_);
        ws_.async_close(reason, [self = shared_from_this()](boost::system::error_code) { self->writing_ = false; });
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
    ws_.next_layer().writeWhole(buffers_, [self = shared_from_this()](boost::system::error_code ec, std::size_t) {
      self->_written(ec);
    });
  }

  // Drops the first `bytes` of the buffers to write: whether none is left.
  bool _skip(std::size_t bytes) {
    std::size_t whole = 0;
    while (whole < buffers_.size() && bytes >= buffers_[whole].size()) bytes -= buffers_[whole++].size();
    buffers_.erase(buffers_.begin(), buffers_.begin() + static_cast<std::ptrdiff_t>(whole));
    if (buffers_.empty()) return true;
    buffers_.front() += bytes;
    return false;
  }

  // The frames on their way are out, or the link failed.
  void _written(boost::system::error_code ec) {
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

  DravikServer& server_;
  RoundStrand round_;
  websocket::stream<LinkStream> ws_;
  asio::steady_timer hello_;
  std::shared_ptr<_Session> session_;
  AddressCounts& counts_;
  const std::string peer_;
  std::shared_ptr<AddressCounts::Waiting> waiting_;
  std::deque<std::pair<std::shared_ptr<const std::string>, bool>> queue_;
  std::vector<std::shared_ptr<const std::string>> sending_;
  std::vector<FrameHead> heads_;
  std::vector<asio::const_buffer> buffers_;
  std::size_t queuedBytes_ = 0;
  std::size_t sendingBytes_ = 0;
  std::chrono::steady_clock::time_point windowStart_{};
  std::size_t framesNow_ = 0;
  std::size_t framesBefore_ = 0;
  bool writing_ = false;
  bool closeWanted_ = false;
  bool closeSent_ = false;
  std::optional<int> closeCode_;
  std::string closeReason_;
};

bool _refusedByParser(const boost::system::error_code& ec) {
  return ec && ec.category() == make_error_code(http::error::end_of_stream).category() &&
         ec != http::error::end_of_stream && ec != http::error::partial_message;
}

http::response<http::string_body> _toBeast(const HttpReply& reply, unsigned version, bool keepAlive) {
  http::response<http::string_body> out{static_cast<http::status>(reply.status), version};
  for (const auto& [name, value] : reply.headers) out.set(name, value);
  out.body() = reply.body;
  out.keep_alive(keepAlive);
  out.prepare_payload();
  return out;
}

}  // namespace

asio::awaitable<void> DravikServer::Net::listen() {
  while (true) {
    boost::system::error_code ec;
    tcp::socket socket = co_await acceptor.async_accept(asio::make_strand(ioc), asio::redirect_error(asio::use_awaitable, ec));
    if (ec == asio::error::operation_aborted || !acceptor.is_open()) co_return;
    if (ec) {
      server._log("http error: " + ec.message());
      continue;
    }
    if (server.config_.localNetworkOnly && !isLocalNetworkPeer(_peerOf(socket))) {
      socket.close(ec);
      continue;
    }
    // A state's mine follows its world frame at once: held back for the
    // frame's acknowledgement (Nagle's rule against a client's delayed
    // acknowledgement) it would come tens of milliseconds late.
    socket.set_option(tcp::no_delay(true), ec);
    auto executor = socket.get_executor();
    asio::co_spawn(executor, serve(std::move(socket)), asio::detached);
  }
}

asio::awaitable<void> DravikServer::Net::serve(tcp::socket socket) {
  const std::string peer = _peerOf(socket);
  if (!counts.admit(peer)) {
    boost::system::error_code ignored;
    socket.close(ignored);
    co_return;
  }
  struct Release {
    AddressCounts& counts;
    std::string peer;
    ~Release() { counts.release(peer); }
  } release{counts, peer};

  beast::tcp_stream stream(std::move(socket));
  beast::flat_buffer buffer;
  bool refused = false;
  while (true) {
    http::request_parser<http::string_body> parser;
    parser.header_limit(kHeaderLimit);
    parser.body_limit(kRelayBodyLimit);
    // Until the request is read whole the connection may be crowded out by
    // newer ones of its address. On this strand, like the coroutine.
    auto reading = std::make_shared<beast::tcp_stream*>(&stream);
    std::optional<AddressCounts::Listed> waiting(std::in_place, counts, peer,
                                                 counts.wait(peer, [reading, executor = stream.get_executor()] {
                                                   asio::post(executor, [reading] {
                                                     if (*reading) (*reading)->close();
                                                   });
                                                 }));
    stream.expires_after(kIdleDeadline);
    boost::system::error_code ec;
    co_await http::async_read_header(stream, buffer, parser, asio::redirect_error(asio::use_awaitable, ec));
    if (!ec) stream.expires_after(kRequestTimeout);
    bool tooLarge = ec == http::error::body_limit || ec == http::error::header_limit;
    // A declared length over the limit is refused before a byte of the body is read.
    if (!ec && !fitsBodyLimit(parser)) tooLarge = true;
    if (!ec && !tooLarge && !parser.is_done())
      co_await http::async_read(stream, buffer, parser, asio::redirect_error(asio::use_awaitable, ec));
    if (ec == http::error::body_limit) tooLarge = true;
    *reading = nullptr;
    waiting.reset();
    // What the parser refuses is answered before the close; a peer that went
    // away or fell silent is not.
    if (tooLarge || _refusedByParser(ec)) {
      HttpReply refusal;
      refusal.set("Access-Control-Allow-Origin", "*");
      refusal.set("Cache-Control", "no-store");
      server._json(refusal, json::object{{"error", "bad request"}}, 400);
      co_await _write(stream, refusal, parser.is_header_done() ? parser.get().version() : 11, false);
      refused = true;
      break;
    }
    if (ec) break;
    http::request<http::string_body> request = parser.release();
    auto shared = std::make_shared<const HttpRequest>(toHttpRequest(request, peer));

    HttpReply reply = co_await asio::co_spawn(round, answer(shared), asio::use_awaitable);

    if (reply.upgrade) {
      stream.expires_never();
      auto link = std::make_shared<WsLink>(server, round, std::move(stream), counts, peer);
      {
        std::lock_guard lock(linksMutex);
        std::erase_if(links, [](const std::weak_ptr<WsLink>& l) { return l.expired(); });
        links.push_back(link);
      }
      co_await link->run(std::move(request), reply.address);
      co_return;
    }
    const bool keepAlive = request.keep_alive();
    const bool written = co_await _write(stream, reply, request.version(), keepAlive);
    if (!written || !keepAlive) break;
  }
  boost::system::error_code ignored;
  stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
  if (refused) {
    // A short, bounded drain (up to one refused body) before the close, so the peer reads the answer
    // instead of a reset for the bytes it still had in flight.
    stream.expires_after(std::chrono::seconds(1));
    std::array<char, 4096> sink{};
    for (std::size_t drained = 0; drained < kRelayBodyLimit + (std::size_t{64} << 10);) {
      const std::size_t n =
          co_await stream.async_read_some(asio::buffer(sink), asio::redirect_error(asio::use_awaitable, ignored));
      if (ignored) break;
      drained += n;
    }
  }
}

// The reply may come after the route's waits: this side waits on a timer that
// the reply's arrival cancels. Both run on the round's strand.
asio::awaitable<HttpReply> DravikServer::Net::answer(std::shared_ptr<const HttpRequest> request) {
  struct Pending {
    explicit Pending(RoundStrand& strand) : arrived(strand) {}
    asio::steady_timer arrived;
    std::optional<HttpReply> reply;
  };
  auto pending = std::make_shared<Pending>(round);
  pending->arrived.expires_at(asio::steady_timer::time_point::max());
  {
    ScopedEra era(server.round().state().era);
    server._handle(std::move(request), [pending](HttpReply r) {
      pending->reply = std::move(r);
      pending->arrived.cancel();
    });
  }
  if (!pending->reply) {
    boost::system::error_code waited;
    co_await pending->arrived.async_wait(asio::redirect_error(asio::use_awaitable, waited));
  }
  if (!pending->reply) co_return HttpReply{503};  // the server is stopping
  co_return std::move(*pending->reply);
}

asio::awaitable<bool> DravikServer::Net::_write(beast::tcp_stream& stream, const HttpReply& reply, unsigned version,
                                                bool keepAlive) {
  boost::system::error_code ec;
  if (!reply.file.empty()) {
    // Files go from disk in pieces; a HEAD gets their length alone.
    http::file_body::value_type file;
    file.open(reply.file.c_str(), beast::file_mode::scan, ec);
    if (!ec) {
      if (reply.headOnly) {
        http::response<http::empty_body> out{static_cast<http::status>(reply.status), version};
        for (const auto& [name, value] : reply.headers) out.set(name, value);
        out.content_length(file.size());
        out.keep_alive(keepAlive);
        http::response_serializer<http::empty_body> serializer(out);
        serializer.split(true);
        co_await http::async_write_header(stream, serializer, asio::redirect_error(asio::use_awaitable, ec));
        co_return !ec;
      }
      http::response<http::file_body> out{static_cast<http::status>(reply.status), version};
      for (const auto& [name, value] : reply.headers) out.set(name, value);
      out.body() = std::move(file);
      out.keep_alive(keepAlive);
      out.prepare_payload();
      co_await http::async_write(stream, out, asio::redirect_error(asio::use_awaitable, ec));
      co_return !ec;
    }
    HttpReply missing;
    missing.set("Access-Control-Allow-Origin", "*");
    missing.set("Cache-Control", "no-store");
    server._json(missing, json::object{{"error", "not found"}}, 404);
    auto out = _toBeast(missing, version, keepAlive);
    co_await http::async_write(stream, out, asio::redirect_error(asio::use_awaitable, ec));
    co_return !ec;
  }
  auto out = _toBeast(reply, version, keepAlive);
  co_await http::async_write(stream, out, asio::redirect_error(asio::use_awaitable, ec));
  co_return !ec;
}

asio::awaitable<void> DravikServer::Net::runClock() {
  while (true) {
    clock.expires_after(server.config_.tick);
    boost::system::error_code ec;
    co_await clock.async_wait(asio::redirect_error(asio::use_awaitable, ec));
    if (ec) co_return;
    server._advanceClock();
  }
}

asio::awaitable<void> DravikServer::Net::runFleet() {
  while (true) {
    fleet.expires_after(seconds(120));
    boost::system::error_code ec;
    co_await fleet.async_wait(asio::redirect_error(asio::use_awaitable, ec));
    if (ec) co_return;
    server._autoRound();
  }
}

void DravikServer::NetDeleter::operator()(Net* net) const { delete net; }

void DravikServer::start() {
  open();
  // The broadcast's workers: half the machine, the other half for the links and the round.
  zippers_ = std::make_unique<WorkerPool>(broadcastWorkerCount());
  _warmBroadcastMemory();
  net_.reset(new Net(*this));
  Net& net = *net_;
  // The fleet timer runs before the bind, as the start's order has it.
  asio::co_spawn(net.round, net.runFleet(), asio::detached);
  // The bind: a taken or forbidden port fails the start here.
  const tcp::endpoint endpoint(asio::ip::make_address(config_.host), static_cast<unsigned short>(config_.port));
  net.acceptor.open(endpoint.protocol());
  net.acceptor.set_option(asio::socket_base::reuse_address(true));
  net.acceptor.bind(endpoint);
  net.acceptor.listen(asio::socket_base::max_listen_connections);
  net.boundPort = net.acceptor.local_endpoint().port();
  // Requests and the clock.
  asio::co_spawn(net.ioc, net.listen(), asio::detached);
  asio::co_spawn(net.round, net.runClock(), asio::detached);
  // Read before the pool runs, while this thread still owns the round.
  int leading = 0;
  for (const auto& a : players_->all()) leading += _leads(*a) ? 1 : 0;
  _log("round " + std::to_string(round_->id) + " day " + std::to_string(round_->state().day) + ", " +
       std::to_string(leading) + " players, listening on " + config_.host + ":" + std::to_string(net.boundPort));
  // The links' writes: a broadcast's frames to every session go out on these,
  // beside the round's strand. Two at most: with one per broadcast worker, the
  // thousand links' sends woke a thread each and met on the kernel's socket
  // locks, for a tenth more CPU a broadcast and no shorter spread worth it;
  // one alone let the last link wait twice as long.
  const int threads = std::min(broadcastWorkerCount(), kLinkThreads);
  net.roundThread = true;
  for (int i = 0; i < threads; ++i) net.threads.emplace_back([&net] { net.ioc.run(); });
  net.threads.emplace_back([&net] { net.roundLoop.run(); });
}

void DravikServer::_after(std::chrono::milliseconds delay, std::function<void()> work) {
  if (!net_) {
    later_.push_back(std::move(work));
    return;
  }
  auto timer = std::make_shared<asio::steady_timer>(net_->round, delay);
  timer->async_wait([this, timer, work = std::move(work)](boost::system::error_code ec) {
    if (ec) return;
    ScopedEra era(round_->state().era);
    _guarded(work);
  });
}

void DravikServer::runLater() {
  // Work may queue more work; that waits for the next call.
  std::vector<std::function<void()>> due;
  due.swap(later_);
  for (auto& work : due) work();
}

void DravikServer::post(std::function<void()> work) {
  if (!net_) {
    work();
    return;
  }
  asio::post(net_->round, [this, work = std::move(work)] {
    ScopedEra era(round_->state().era);
    _guarded(work);
  });
}

bool DravikServer::onStrand() const {
  return !net_ || !net_->roundThread || net_->round.running_in_this_thread();
}

// A failure escaping a handler would end the loop's thread and the process with it.
void DravikServer::_guarded(const std::function<void()>& work) {
  DRAVIK_ON_STRAND(*this);
  try {
    work();
  } catch (const std::exception& e) {
    _log(std::string("strand error: ") + e.what());
  }
}

int DravikServer::port() const { return net_ ? net_->boundPort : config_.port; }

void DravikServer::stop() {
  if (net_ && net_->threads.empty()) return;  // stopped already
  if (!net_) {
    if (round_) _save().wait();
    return;
  }
  Net& net = *net_;
  std::promise<std::shared_future<void>> queued;
  asio::post(net.round, [this, &net, &queued] {
    DRAVIK_ON_STRAND(*this);
    ScopedEra era(round_->state().era);
    // The timers.
    net.clock.cancel();
    net.fleet.cancel();
    // The last save is queued before the links close: whatever goes wrong
    // after it, an orderly stop has the world and the accounts as they are.
    queued.set_value(_save());
    for (auto& [token, list] : sessions)
      for (_Session* s : list) s->socket->close(static_cast<int>(websocket::close_code::going_away), "");
  });
  queued.get_future().get().wait();
  // The listener, then every open connection with the loop.
  asio::post(net.ioc, [&net] {
    boost::system::error_code ignored;
    net.acceptor.close(ignored);
  });
  // Leaves a moment for close frames already queued.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  net.ioc.stop();
  net.roundKept.reset();
  net.roundLoop.stop();
  for (auto& t : net.threads) t.join();
  net.threads.clear();
  net.roundThread = false;
  for (auto& weak : net.links)
    if (auto link = weak.lock()) link->release();
}

}  // namespace dravik
