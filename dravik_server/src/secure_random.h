#pragma once
// The operating system's secure random source, for tokens, codes, seeds and
// shuffles; never the world's generator.

#include <cstdint>
#include <string>
#include <string_view>

namespace dravik {

/// The alphabet of every code the server hands out: capitals without I and O, then 2 to 9.
inline constexpr std::string_view kCodeAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

class SecureRandom {
 public:
  /// n random bytes; throws std::runtime_error when the source fails.
  std::string bytes(std::size_t n);
  /// A uniform integer from 0 to bound - 1 (bound above 0).
  std::uint64_t below(std::uint64_t bound);
  /// 24 random bytes in URL-safe Base64 without padding: 32 characters.
  std::string token();
  /// length characters of the code alphabet, each from the low 5 bits of one byte.
  std::string code(std::size_t length);
};

/// URL-safe Base64 (RFC 4648, "-" and "_") without "=".
std::string base64Url(std::string_view bytes);

}  // namespace dravik
