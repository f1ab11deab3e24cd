#pragma once
// What the network's parts share of the round server: the strand the round
// runs on, and how long a quiet connection is kept.

#include <boost/asio/io_context.hpp>
#include <boost/asio/strand.hpp>

#include <chrono>

namespace dravik {

using RoundStrand = boost::asio::strand<boost::asio::io_context::executor_type>;

// A connection waits this long for its next request's header, the first one
// or one after a kept-alive answer; a link as long for the answer to its close.
inline constexpr auto kIdleDeadline = std::chrono::seconds(5);

}  // namespace dravik
