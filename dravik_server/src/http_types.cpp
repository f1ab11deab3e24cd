/*
 * Header lookup and replacement for requests and replies, kept as plain lists of pairs. Names
 * match without regard to case, and lookups return copies, with nullopt for a missing header.
 */
#include "http_types.h"

#include <algorithm>
#include <cctype>

namespace dravik {

namespace {

bool _sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter: tolower on a negative char is undefined, and header bytes above 127
           // can be negative.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::optional<std::string> _find(const std::vector<std::pair<std::string, std::string>>& headers,
                                 std::string_view name) {
  for (const auto& [k, v] : headers)
    if (_sameName(k, name)) return v;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> HttpRequest::header(std::string_view name) const {
  return _find(headers, name);
}

std::optional<std::string> HttpRequest::lastHeader(std::string_view name) const {
  std::optional<std::string> last;
  for (const auto& [k, v] : headers)
    if (_sameName(k, name)) last = v;
  return last;
}

std::optional<std::string> HttpReply::header(std::string_view name) const {
  return _find(headers, name);
}

// Only the first match is overwritten; it keeps its place and the spelling of its name. Without a
// match the header is appended.
void HttpReply::set(std::string name, std::string value) {
  for (auto& [k, v] : headers) {
    if (_sameName(k, name)) {
      v = std::move(value);
      return;
    }
  }
  headers.emplace_back(std::move(name), std::move(value));
}

}  // namespace dravik
