// A link's own frames beside the WebSocket stream's writes, on a real loopback
// socket: a Beast client must read every frame the link framed itself whole,
// and the pong the stream sends while a long frame is still on its way must
// come after that frame, not inside it.

#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <array>
#include <deque>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/link_stream.h"

namespace dravik::testing {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

struct Sent {
  std::string data;
  bool binary = false;
};

// Letters, so a text frame's payload is valid UTF-8.
std::string patterned(std::size_t size, char seed) {
  std::string out(size, '\0');
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>('a' + (seed - 'a' + i % 7919) % 26);
  return out;
}

// The server's side: accepts one link, keeps a read going (so pings are
// answered), and writes `frames`, framed by hand, once the handshake is done.
class FramingServer {
 public:
  enum class Writes { whole, nowThenRest };

  explicit FramingServer(std::vector<Sent> frames,
                         std::chrono::steady_clock::duration stalled = std::chrono::seconds(30),
                         Writes writes = Writes::whole)
      : frames_(std::move(frames)), writes_(writes) {
    acceptor_.open(tcp::v4());
    acceptor_.bind(tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    acceptor_.listen();
    acceptor_.async_accept(asio::make_strand(ioc_), [this, stalled](boost::system::error_code ec,
                                                                    tcp::socket socket) {
      if (ec) return;
      // A fixed send buffer: grown by the kernel while a quick client drains it, it
      // could take even the longest frame in one go, and the rest would go untested.
      boost::system::error_code sized;
      socket.set_option(asio::socket_base::send_buffer_size(1 << 18), sized);
      ws_ = std::make_unique<websocket::stream<LinkStream>>(beast::tcp_stream(std::move(socket)), stalled);
      ws_->async_accept([this](boost::system::error_code aec) {
        if (aec) return;
        _read();
        _writeFrames();
      });
    });
    thread_ = std::thread([this] { ioc_.run(); });
  }
  ~FramingServer() {
    asio::post(ioc_, [this] {
      if (ws_) beast::get_lowest_layer(*ws_).close();
      // The link's stall timer waits on while its stream lives: a link ends with its stream.
      ws_.reset();
      acceptor_.close();
    });
    thread_.join();
  }
  unsigned short port() const { return acceptor_.local_endpoint().port(); }
  std::future<boost::system::error_code> written() { return written_.get_future(); }
  // The bytes each writeNow took, by frame: read once the writes are done.
  const std::vector<std::size_t>& tookNow() const { return tookNow_; }
  // What writeNow takes on the link's executor at this moment, once the
  // frames' writes have begun (none before).
  std::optional<std::size_t> writeNowMidway(const std::string& bytes) {
    std::promise<std::optional<std::size_t>> took;
    asio::post(ioc_, [&] {
      if (heads_.empty()) return took.set_value(std::nullopt);
      boost::system::error_code ec;
      took.set_value(ws_->next_layer().writeNow(asio::buffer(bytes), ec));
    });
    return took.get_future().get();
  }

 private:
  void _read() {
    ws_->async_read(buffer_, [this](boost::system::error_code ec, std::size_t) {
      if (ec) return;
      buffer_.clear();
      _read();
    });
  }
  // One write per frame, each after the last has ended.
  void _writeFrames(std::size_t i = 0) {
    if (i == frames_.size()) return written_.set_value({});
    heads_.push_back(frameHead(frames_[i].binary, frames_[i].data.size()));
    std::vector<asio::const_buffer> buffers{heads_.back().buffer(), asio::buffer(frames_[i].data)};
    if (writes_ == Writes::nowThenRest) {
      boost::system::error_code ec;
      std::size_t took = ws_->next_layer().writeNow(buffers, ec);
      if (ec) return written_.set_value(ec);
      tookNow_.push_back(took);
      while (!buffers.empty() && took >= buffers.front().size()) {
        took -= buffers.front().size();
        buffers.erase(buffers.begin());
      }
      if (buffers.empty()) return _writeFrames(i + 1);
      buffers.front() += took;
    }
    ws_->next_layer().writeWhole(buffers, [this, i](boost::system::error_code ec, std::size_t) {
      if (ec) return written_.set_value(ec);
      _writeFrames(i + 1);
    });
  }

  std::vector<Sent> frames_;
  Writes writes_;
  std::vector<std::size_t> tookNow_;
  std::deque<FrameHead> heads_;  // each head stays where it is while its write is on its way
  asio::io_context ioc_;
  tcp::acceptor acceptor_{ioc_};
  std::unique_ptr<websocket::stream<LinkStream>> ws_;
  beast::flat_buffer buffer_;
  std::promise<boost::system::error_code> written_;
  std::thread thread_;
};

// A client with a deadline on the whole exchange, so a broken stream fails
// the test instead of hanging it.
struct Client {
  explicit Client(unsigned short port) : ws(ioc) {
    beast::get_lowest_layer(ws).expires_after(std::chrono::seconds(30));
    beast::get_lowest_layer(ws).connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    ws.read_message_max(std::size_t{64} << 20);
    ws.handshake("127.0.0.1", "/ws");
    ws.control_callback([this](websocket::frame_type kind, beast::string_view) {
      if (kind == websocket::frame_type::pong) ++pongs;
    });
  }
  std::optional<Sent> read() {
    beast::flat_buffer buffer;
    boost::system::error_code ec;
    ws.read(buffer, ec);
    if (ec) return std::nullopt;
    return Sent{beast::buffers_to_string(buffer.data()), ws.got_binary()};
  }
  asio::io_context ioc;
  websocket::stream<beast::tcp_stream> ws;
  int pongs = 0;
};

TEST(LinkStream, FramesOfEveryLengthClassReadWholeByAWebSocketClient) {
  // The length's three encodings and their edges, text and binary; written
  // whole, or as much as the socket takes at once and the rest when it can.
  const std::vector<Sent> frames = {
      {"", false},
      {patterned(125, 'a'), true},
      {patterned(126, 'b'), false},
      {patterned(65535, 'c'), true},
      {patterned(65536, 'd'), false},
      {patterned(300000, 'e'), true},
      {patterned(std::size_t{12} << 20, 'f'), true},  // more than the socket's buffers: a rest is left
      {"last", false},
  };
  for (const auto writes : {FramingServer::Writes::whole, FramingServer::Writes::nowThenRest}) {
    SCOPED_TRACE(writes == FramingServer::Writes::whole ? "whole" : "now, then the rest");
    FramingServer server(frames, std::chrono::seconds(30), writes);
    Client client(server.port());
    for (const Sent& want : frames) {
      const auto got = client.read();
      ASSERT_TRUE(got) << "frame of " << want.data.size() << " bytes";
      EXPECT_EQ(got->binary, want.binary) << want.data.size();
      EXPECT_TRUE(got->data == want.data) << want.data.size();
    }
    EXPECT_FALSE(server.written().get());
    if (writes == FramingServer::Writes::nowThenRest) {
      ASSERT_EQ(server.tookNow().size(), frames.size());
      EXPECT_EQ(server.tookNow()[1], 127u) << "a short frame goes at once, head and all";
      EXPECT_LT(server.tookNow()[6], frames[6].data.size()) << "the socket took the long frame whole";
    }
  }
}

TEST(LinkStream, NothingIsWrittenAtOnceWhileAFrameIsOnItsWay) {
  // The long frame outlasts the socket's buffers while the client does not
  // read: a send beside it would land inside its bytes.
  const std::vector<Sent> frames = {{patterned(std::size_t{40} << 20, 'z'), true}, {"after", false}};
  FramingServer server(frames);
  Client client(server.port());
  // The server's write starts after its accept, which may end after the client's handshake.
  std::optional<std::size_t> took;
  for (int tries = 0; tries < 200 && !took; ++tries) {
    took = server.writeNowMidway("x");
    if (!took) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(took) << "the frame's write never began";
  EXPECT_EQ(*took, 0u);
  const auto big = client.read();
  ASSERT_TRUE(big) << "the long frame did not arrive whole";
  EXPECT_TRUE(big->data == frames[0].data);
  const auto after = client.read();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->data, "after");
  EXPECT_FALSE(server.written().get());
}

TEST(LinkStream, APongAskedForWhileALongFrameIsOnItsWayFollowsTheFrame) {
  // Far more than the two socket buffers hold, so the frame is still being
  // written when the client's ping comes in and the stream answers it; the
  // text is asked for after the frame's write ends, behind the pong.
  const std::vector<Sent> frames = {{patterned(std::size_t{40} << 20, 'x'), true}, {"after", false}};
  FramingServer server(frames);
  Client client(server.port());
  client.ws.ping({});
  const auto big = client.read();
  ASSERT_TRUE(big) << "the long frame did not arrive whole";
  EXPECT_TRUE(big->binary);
  ASSERT_EQ(big->data.size(), frames[0].data.size());
  EXPECT_TRUE(big->data == frames[0].data);
  const auto after = client.read();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->data, "after");
  EXPECT_EQ(client.pongs, 1);
  EXPECT_FALSE(server.written().get());
}

TEST(LinkStream, AWriteThatMovesNoByteForTheWholeTimeClosesTheSocket) {
  struct Case {
    const char* name;
    std::chrono::milliseconds readPause;  // between the client's reads; none: it stops reading
    bool closed;
  };
  const std::vector<Case> cases = {
      {"a client that stops reading", std::chrono::milliseconds::max(), true},
      {"a slow client that keeps reading", std::chrono::milliseconds(100), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Far more than the socket buffers hold, and it takes the slow client
    // several times the allowed second.
    const std::vector<Sent> frames = {{patterned(std::size_t{24} << 20, 'y'), true}};
    FramingServer server(frames, std::chrono::seconds(1));
    Client client(server.port());
    auto written = server.written();
    if (c.readPause != std::chrono::milliseconds::max()) {
      std::array<char, 1 << 20> sink{};
      for (std::size_t got = 0;
           got < frames[0].data.size() && written.wait_for(c.readPause) != std::future_status::ready;) {
        boost::system::error_code ec;
        got += beast::get_lowest_layer(client.ws).socket().read_some(asio::buffer(sink), ec);
        if (ec) break;
      }
    }
    ASSERT_EQ(written.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(static_cast<bool>(written.get()), c.closed);
  }
}

}  // namespace
}  // namespace dravik::testing
