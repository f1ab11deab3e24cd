#pragma once
// The limits a request is read under, and the same reading over bytes in
// memory, so the parser and its limits can be driven without a socket.

#include <cstddef>
#include <string_view>

#include "http_types.h"

namespace dravik {

inline constexpr std::size_t kHeaderLimit = 8192;
/// A relayed call carries larger bodies (settings copies) than any route reads.
inline constexpr std::size_t kRelayBodyLimit = std::size_t{1} << 20;
inline constexpr int kConnectionsPerAddress = 64;
inline constexpr std::size_t kServiceAccountBodyLimit = std::size_t{1} << 16;

/// The body limit for a request target: 16,384 bytes, 64 KiB for the push
/// service account, 1 MiB for the relay.
std::size_t bodyLimitFor(std::string_view target);

enum class ReadOutcome { Complete, Incomplete, TooLarge, Malformed };

struct ReadResult {
  ReadOutcome outcome = ReadOutcome::Incomplete;
  HttpRequest request;  // filled when Complete
};

/// Reads one request from the bytes with the network's limits.
ReadResult readRequestBytes(std::string_view bytes, std::string peer = "127.0.0.1");

}  // namespace dravik
