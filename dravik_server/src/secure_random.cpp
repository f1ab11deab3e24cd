/*
 * Draws bytes from OpenSSL's random generator and shapes them into integers, tokens and codes.
 * Every draw passes through one function, so a failing source ends in an exception, not in weak
 * output. The Base64 encoder draws nothing itself and keeps no state.
 */
#include "secure_random.h"

#include <openssl/rand.h>

#include <limits>
#include <stdexcept>

namespace dravik {

std::string SecureRandom::bytes(std::size_t n) {
  std::string out(n, '\0');
  if (n > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) != 1)
    throw std::runtime_error("the secure random source failed");
  return out;
}

std::uint64_t SecureRandom::below(std::uint64_t bound) {
  if (bound == 0) throw std::invalid_argument("SecureRandom::below(0)");
  // Rejection keeps every value equally likely.
  const std::uint64_t limit =
      std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % bound;
  while (true) {
    const std::string b = bytes(8);
    std::uint64_t v = 0;
    for (unsigned char c : b) v = (v << 8) | c;
    // With bound 10 the largest value ends in 5, so the limit is 5 below it and the top 6 values
    // are redrawn; those left divide evenly by 10.
    if (v < limit) return v % bound;
  }
}

std::string SecureRandom::token() {
  return base64Url(bytes(24));
}

std::string SecureRandom::code(std::size_t length) {
  const std::string b = bytes(length);
  std::string out;
  out.reserve(length);
  // The alphabet has 32 characters and a byte 256 values, so each character matches exactly 8 of
  // them.
  for (unsigned char c : b) out.push_back(kCodeAlphabet[c & 31]);
  return out;
}

std::string base64Url(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One byte left over gives two characters, two give three; a token's 24 bytes leave none.
  const std::size_t rest = bytes.size() - i;
  if (rest == 1) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
  } else if (rest == 2) {
    const unsigned v =
        (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
  }
  return out;
}

}  // namespace dravik
