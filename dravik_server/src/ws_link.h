#pragma once
// A player's WebSocket link on the network's side: the socket, its read loop
// and its bounded write queue. The round sees it as a SessionLink.

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/address_counts.h"
#include "net/link_stream.h"
#include "net/round_strand.h"
#include "session.h"

namespace dravik {

// One WebSocket link: one read loop, one write in flight, a bounded queue.
// The link frames its messages itself and writes every frame queued in one
// go: a broadcast's mine leaves in the same write as its state frame.
class WsLink : public SessionLink, public std::enable_shared_from_this<WsLink> {
 public:
  WsLink(const SessionDesk& desk, RoundStrand round, boost::beast::tcp_stream stream, AddressCounts& counts,
         std::string peer)
      : desk_(desk),
        round_(std::move(round)),
        ws_(std::move(stream)),
        hello_(ws_.get_executor()),
        counts_(counts),
        peer_(std::move(peer)) {}

  // A link already on its way out takes no frame: weak_from_this, not shared_from_this, which would throw.
  void sendShared(std::shared_ptr<const std::string> bytes, bool binary) override;
  // One step through the link's queue for both, and one write: a broadcast
  // hands a thousand links their pairs at once, and each step waits behind
  // all the others.
  void sendState(std::shared_ptr<const std::string> state, std::shared_ptr<const std::string> mine) override;
  /// Drops the session, which holds this link: the pair would otherwise keep each other alive.
  void release() { session_.reset(); }

  void greeted() override;

  void close(std::optional<int> code, std::string reason) override;

  boost::asio::awaitable<void> run(boost::beast::http::request<boost::beast::http::string_body> request,
                                   std::string address);

 private:
  // On the round's strand: one frame to the session. `run` holds the link meanwhile.
  boost::asio::awaitable<void> _hand(std::string data, bool binary);

  // On the link's executor.
  void _stopWaiting();

  // On the link's executor: the client's frames in this window and the one before.
  void _countFrame();

  // On the link's executor.
  void _enqueue(std::shared_ptr<const std::string> data, bool binary);

  void _startWriter();

  // One write in flight, of every frame queued: each completion starts the
  // next write, or the close once the queue is empty. Started here, not in a
  // coroutine of its own, so the frames leave without another step through
  // the queue.
  void _writeNext();

  // Drops the first `bytes` of the buffers to write: whether none is left.
  bool _skip(std::size_t bytes);

  // The frames on their way are out, or the link failed.
  void _written(boost::system::error_code ec);

  const SessionDesk& desk_;
  RoundStrand round_;
  boost::beast::websocket::stream<LinkStream> ws_;
  boost::asio::steady_timer hello_;
  std::shared_ptr<Session> session_;
  AddressCounts& counts_;
  const std::string peer_;
  std::shared_ptr<AddressCounts::Waiting> waiting_;
  std::deque<std::pair<std::shared_ptr<const std::string>, bool>> queue_;
  std::vector<std::shared_ptr<const std::string>> sending_;
  std::vector<FrameHead> heads_;
  std::vector<boost::asio::const_buffer> buffers_;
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

}  // namespace dravik
