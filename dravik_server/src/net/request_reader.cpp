/*
 * Parses one request from memory and sorts the result into complete, incomplete, too large or
 * malformed. The header is judged once, as soon as it is whole, before the loop goes on to the
 * body.
 */
#include "net/request_reader.h"

#include <boost/asio/buffer.hpp>

#include "net/beast_request.h"

namespace dravik {

namespace http = boost::beast::http;

std::size_t bodyLimitFor(std::string_view target) {
  if (target.rfind("/admin/node/", 0) == 0) return kRelayBodyLimit;
  // A push service account is a whole key file.
  if (target == "/admin/push-config") return kServiceAccountBodyLimit;
  return std::size_t{16384};
}

ReadResult readRequestBytes(std::string_view bytes, std::string peer) {
  ReadResult out;
  http::request_parser<http::string_body> parser;
  parser.header_limit(kHeaderLimit);
  // The target is still unknown here, so the parser starts with the largest limit; the limit check
  // after the header can then refuse sooner.
  parser.body_limit(kRelayBodyLimit);
  boost::beast::error_code ec;
  std::size_t used = 0;
  bool limited = false;
  while (used < bytes.size() && !parser.is_done()) {
    const std::size_t n = parser.put(boost::asio::buffer(bytes.data() + used, bytes.size() - used), ec);
    if (ec == http::error::need_more) {
      ec = {};
      break;
    }
    if (ec == http::error::body_limit || ec == http::error::header_limit) {
      out.outcome = ReadOutcome::TooLarge;
      return out;
    }
    if (ec) {
      out.outcome = ReadOutcome::Malformed;
      return out;
    }
    used += n;
    if (parser.is_header_done() && !limited) {
      limited = true;
      if (!framedSoundly(parser)) {
        out.outcome = ReadOutcome::Malformed;
        return out;
      }
      if (!fitsBodyLimit(parser)) {
        out.outcome = ReadOutcome::TooLarge;
        return out;
      }
      // Until now the parser stopped after the header, which let the checks above run first; eager
      // lets one put go on through the body.
      parser.eager(true);
    }
    if (n == 0) break;
  }
  // Bytes that ran out early leave the outcome at its default, Incomplete.
  if (!parser.is_done()) return out;
  out.outcome = ReadOutcome::Complete;
  out.request = toHttpRequest(parser.get(), std::move(peer));
  return out;
}

}  // namespace dravik
