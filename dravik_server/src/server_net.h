#pragma once
// The network side of the round server as its parts see it: the loops, the
// listener and the links that were opened.

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "http_types.h"
#include "net/address_counts.h"
#include "net/round_strand.h"
#include "server.h"

namespace dravik {

class WsLink;

struct DravikServer::Net {
  explicit Net(DravikServer& server)
      : server(server),
        counts(server.config_.trustedProxies),
        round(boost::asio::make_strand(roundLoop)),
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
  boost::asio::io_context roundLoop{1};
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> roundKept{
      boost::asio::make_work_guard(roundLoop)};
  boost::asio::io_context ioc;
  RoundStrand round;
  boost::asio::ip::tcp::acceptor acceptor;
  boost::asio::steady_timer clock;
  boost::asio::steady_timer fleet;
  std::vector<std::thread> threads;
  // Set while the round's thread runs: from then on only the strand may touch the round.
  std::atomic<bool> roundThread{false};
  int boundPort = 0;
  // Every link that was opened, so a stop can release the ones the loop never finished.
  std::mutex linksMutex;
  std::vector<std::weak_ptr<WsLink>> links;

  boost::asio::awaitable<void> listen();
  boost::asio::awaitable<void> serve(boost::asio::ip::tcp::socket socket);
  boost::asio::awaitable<HttpReply> answer(std::shared_ptr<const HttpRequest> request);
  boost::asio::awaitable<bool> _write(boost::beast::tcp_stream& stream, const HttpReply& reply,
                                      unsigned version, bool keepAlive);
  /// A link for the upgraded connection, listed for the stop.
  std::shared_ptr<WsLink> _keepLink(boost::beast::tcp_stream stream, const std::string& peer);
  /// A JSON error as the front answers what it cannot serve.
  HttpReply _errorReply(const char* error, int status) const;
  boost::asio::awaitable<void> runClock();
  boost::asio::awaitable<void> runFleet();
};

}  // namespace dravik
