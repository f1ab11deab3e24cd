#pragma once
// Beast's request as the router's HttpRequest. Only for the files that already
// hold Beast (the network and the in-memory reader).

#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "http_types.h"
#include "net/request_reader.h"

namespace dravik {

template <class Body>
HttpRequest toHttpRequest(const boost::beast::http::request<Body>& request, std::string peer) {
  HttpRequest r;
  r.method = std::string(request.method_string());
  const std::string_view target = request.target();
  const auto q = target.find('?');
  r.path = std::string(target.substr(0, q));
  if (q != std::string_view::npos) r.query = std::string(target.substr(q + 1));
  for (const auto& field : request)
    r.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
  r.body = request.body();
  r.peer = std::move(peer);
  r.webSocketUpgrade = boost::beast::websocket::is_upgrade(request);
  return r;
}

/// After the header: whether the request's framing is one HTTP/1.1 reads one
/// way only. A transfer coding whose last is not "chunked" leaves the body's
/// end to the connection's, and a proxy before us may have read it otherwise;
/// a request must name exactly one host (none is allowed to HTTP/1.0).
template <class Body>
bool framedSoundly(const boost::beast::http::request_parser<Body>& parser) {
  namespace http = boost::beast::http;
  const auto& header = parser.get();
  const std::size_t hosts = header.count(http::field::host);
  if (hosts > 1 || (hosts == 0 && header.version() >= 11)) return false;
  if (header.count(http::field::transfer_encoding) > 0) {
    if (!parser.chunked()) return false;
    // Both a length and a coding: the two readings differ, so neither is taken.
    if (header.count(http::field::content_length) > 0) return false;
  }
  return true;
}

/// After the header: false when the declared length is over the target's
/// limit (the body is then not read); else the limit is set for a chunked body.
template <class Body>
bool fitsBodyLimit(boost::beast::http::request_parser<Body>& parser) {
  const std::size_t limit = bodyLimitFor(parser.get().target());
  if (const auto length = parser.content_length(); length && *length > limit) return false;
  parser.body_limit(limit);
  return true;
}

}  // namespace dravik
