#pragma once
// Whole-buffer gzip for saves, round files and state messages. Compression
// runs at level 6; reading sizes its buffer from the gzip trailer, grows it when
// the trailer lies (it only holds the size modulo 2^32) and refuses anything
// that would unpack past a limit, so a hostile file cannot exhaust memory.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dravik {

class GzipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kGzipDefaultLimit = std::size_t{512} << 20;

/// A gzip member (RFC 1952) holding `data`.
std::string gzipCompress(std::string_view data, int level = 6);

/// The data of a gzip member. Throws GzipError for anything that is not one
/// whole, intact member, or whose data would exceed `limit` bytes.
std::string gzipDecompress(std::string_view gz, std::size_t limit = kGzipDefaultLimit);

}  // namespace dravik
