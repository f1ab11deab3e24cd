// The network side of the round server: the listener, one coroutine per HTTP
// connection and the WebSocket links, on one io_context with a small thread
// pool; the round's strand on a loop and thread of its own. Requests and
// frames are handed to the round's strand; nothing here touches the round
// itself.

#include "server_net.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/sim.h"
#include "net/beast_request.h"
#include "net/json_reply.h"
#include "net/peer_ranges.h"
#include "net/worker_gzip.h"
#include "net/worker_pool.h"
#include "player_registry.h"
#include "rules/era.h"
#include "session.h"
#include "strand_check.h"
#include "ws_link.h"

namespace dravik {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using std::chrono::seconds;

namespace {

constexpr auto kRequestTimeout = seconds(30);
// The threads the links' reads and writes run on, at most.
constexpr int kLinkThreads = 2;

std::string _peerOf(const tcp::socket& socket) {
  boost::system::error_code ec;
  const auto endpoint = socket.remote_endpoint(ec);
  return ec ? std::string() : endpoint.address().to_string();
}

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

// A short, bounded drain (up to one refused body) before the close, so the peer reads the answer
// instead of a reset for the bytes it still had in flight.
asio::awaitable<void> _drain(beast::tcp_stream& stream) {
  boost::system::error_code ignored;
  stream.expires_after(std::chrono::seconds(1));
  std::array<char, 4096> sink{};
  for (std::size_t drained = 0; drained < kRelayBodyLimit + (std::size_t{64} << 10);) {
    const std::size_t n = co_await stream.async_read_some(asio::buffer(sink),
                                                          asio::redirect_error(asio::use_awaitable, ignored));
    if (ignored) break;
    drained += n;
  }
}

}  // namespace

asio::awaitable<void> DravikServer::Net::listen() {
  while (true) {
    boost::system::error_code ec;
    tcp::socket socket =
        co_await acceptor.async_accept(asio::make_strand(ioc), asio::redirect_error(asio::use_awaitable, ec));
    if (ec == asio::error::operation_aborted || !acceptor.is_open()) co_return;
    if (ec) {
      server.log_("http error: " + ec.message());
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
    std::optional<AddressCounts::Listed> waiting(
        std::in_place, counts, peer, counts.wait(peer, [reading, executor = stream.get_executor()] {
          asio::post(executor, [reading] {
            if (*reading) (*reading)->close();
          });
        }));
    stream.expires_after(kIdleDeadline);
    boost::system::error_code ec;
    co_await http::async_read_header(stream, buffer, parser, asio::redirect_error(asio::use_awaitable, ec));
    if (!ec) stream.expires_after(kRequestTimeout);
    bool tooLarge = ec == http::error::body_limit || ec == http::error::header_limit;
    // Framing two readers could read two ways is refused before the body: what follows is not read as a
    // request.
    const bool misframed = !ec && !framedSoundly(parser);
    // A declared length over the limit is refused before a byte of the body is read.
    if (!ec && !misframed && !fitsBodyLimit(parser)) tooLarge = true;
    if (!ec && !misframed && !tooLarge && !parser.is_done())
      co_await http::async_read(stream, buffer, parser, asio::redirect_error(asio::use_awaitable, ec));
    if (ec == http::error::body_limit) tooLarge = true;
    *reading = nullptr;
    waiting.reset();
    // A body over its limit fails its request as the router's failures do: answered and logged.
    if (tooLarge && parser.is_header_done()) server.log_("request error: too large");
    // What the parser refuses is answered before the close; a peer that went
    // away or fell silent is not.
    if (tooLarge || misframed || _refusedByParser(ec)) {
      co_await _write(stream, _errorReply("bad request", 400),
                      parser.is_header_done() ? parser.get().version() : 11, false);
      refused = true;
      break;
    }
    if (ec) break;
    http::request<http::string_body> request = parser.release();
    auto shared = std::make_shared<const HttpRequest>(toHttpRequest(request, peer));

    HttpReply reply = co_await asio::co_spawn(round, answer(shared), asio::use_awaitable);

    if (reply.upgrade) {
      stream.expires_never();
      const std::shared_ptr<WsLink> link = _keepLink(std::move(stream), peer);
      co_await link->run(std::move(request), reply.address);
      co_return;
    }
    const bool keepAlive = request.keep_alive();
    const bool written = co_await _write(stream, reply, request.version(), keepAlive);
    if (!written || !keepAlive) break;
  }
  boost::system::error_code ignored;
  stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
  if (refused) co_await _drain(stream);
}

std::shared_ptr<WsLink> DravikServer::Net::_keepLink(beast::tcp_stream stream, const std::string& peer) {
  auto link = std::make_shared<WsLink>(*server.sessionDesk_, round, std::move(stream), counts, peer);
  std::lock_guard lock(linksMutex);
  std::erase_if(links, [](const std::weak_ptr<WsLink>& l) { return l.expired(); });
  links.push_back(link);
  return link;
}

HttpReply DravikServer::Net::_errorReply(const char* error, int status) const {
  HttpReply reply;
  reply.set("Access-Control-Allow-Origin", "*");
  reply.set("Cache-Control", "no-store");
  setJsonBody(reply, json::object{{"error", error}}, status);
  return reply;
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
    server.handle(std::move(request), [pending](HttpReply r) {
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

asio::awaitable<bool> DravikServer::Net::_write(beast::tcp_stream& stream, const HttpReply& reply,
                                                unsigned version, bool keepAlive) {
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
    auto out = _toBeast(_errorReply("not found", 404), version, keepAlive);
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
    server.advanceClock();
  }
}

asio::awaitable<void> DravikServer::Net::runFleet() {
  while (true) {
    fleet.expires_after(seconds(120));
    boost::system::error_code ec;
    co_await fleet.async_wait(asio::redirect_error(asio::use_awaitable, ec));
    if (ec) co_return;
    server.autoRounds().pass();
  }
}

void DravikServer::NetDeleter::operator()(Net* net) const {
  delete net;
}

void DravikServer::start() {
  open();
  broadcast_->startWorkers();
  net_.reset(new Net(*this));
  Net& net = *net_;
  {
    // What the start's writes handed back runs on the strand, first; from here on
    // their ends post there themselves.
    keeper_.strandRuns();
  }
  // The fleet timer runs before the bind, as the start's order has it.
  asio::co_spawn(net.round, net.runFleet(), asio::detached);
  // The bind: a taken or forbidden port fails the start here.
  const tcp::endpoint endpoint(asio::ip::make_address(config_.host),
                               static_cast<unsigned short>(config_.port));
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
  for (const auto& a : players_->all()) leading += members_.leads(*a) ? 1 : 0;
  log_("round " + std::to_string(round_->id) + " day " + std::to_string(round_->state().day) + ", " +
       std::to_string(leading) + " players, listening on " + config_.host + ":" +
       std::to_string(net.boundPort));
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

void DravikServer::after(std::chrono::milliseconds delay, std::function<void()> work) {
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
  keeper_.runWritten();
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
    log_(std::string("strand error: ") + e.what());
  }
}

int DravikServer::port() const {
  return net_ ? net_->boundPort : config_.port;
}

void DravikServer::stop() {
  if (net_ && net_->threads.empty()) return;  // stopped already
  if (!net_) {
    if (round_) keeper_.save().wait();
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
    queued.set_value(keeper_.save());
    for (auto& [token, list] : ledger_.sessions)
      for (Session* s : list) s->socket->close(static_cast<int>(websocket::close_code::going_away), "");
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