/*
 * Sorts and normalises peer addresses by their parsed bytes. Each function tries the text as an
 * address first, and treats IPv4 mapped into IPv6 as the IPv4 address in its last four bytes, so
 * both spellings of one peer get the same answer.
 */
#include "net/peer_ranges.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace dravik {
namespace {

// An IPv4 address written as IPv6 (::ffff:a.b.c.d) begins with these 12 bytes.
constexpr std::uint8_t kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};

bool _localV4(const std::uint8_t* a) {
  // The mask keeps the second byte's high half: 172.31 passes, as 31 & 0xF0 is 16, while 172.32
  // gives 32 and fails.
  return a[0] == 127 || a[0] == 10 || (a[0] == 172 && (a[1] & 0xF0) == 16) || (a[0] == 192 && a[1] == 168) ||
         (a[0] == 169 && a[1] == 254);
}

}  // namespace

bool isLocalNetworkPeer(std::string_view address) {
  // inet_pton reads up to a terminating zero, which a string_view does not promise.
  const std::string text(address);
  std::array<std::uint8_t, 16> bytes{};
  if (inet_pton(AF_INET, text.c_str(), bytes.data()) == 1) return _localV4(bytes.data());
  if (inet_pton(AF_INET6, text.c_str(), bytes.data()) != 1) return false;
  static constexpr std::array<std::uint8_t, 16> kLoopback{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  if (bytes == kLoopback) return true;
  return std::memcmp(bytes.data(), kMapped, sizeof kMapped) == 0 && _localV4(bytes.data() + 12);
}

std::string canonicalAddress(std::string_view address) {
  const std::string text(address);
  std::array<std::uint8_t, 16> bytes{};
  char out[INET6_ADDRSTRLEN] = {};
  if (inet_pton(AF_INET, text.c_str(), bytes.data()) == 1)
    return inet_ntop(AF_INET, bytes.data(), out, sizeof out);
  if (inet_pton(AF_INET6, text.c_str(), bytes.data()) != 1) return {};
  if (std::memcmp(bytes.data(), kMapped, sizeof kMapped) == 0)
    return inet_ntop(AF_INET, bytes.data() + 12, out, sizeof out);
  return inet_ntop(AF_INET6, bytes.data(), out, sizeof out);
}

std::string tryKeyOf(std::string_view address) {
  const std::string text(address);
  std::array<std::uint8_t, 16> bytes{};
  char out[INET6_ADDRSTRLEN] = {};
  if (inet_pton(AF_INET6, text.c_str(), bytes.data()) != 1 ||
      std::memcmp(bytes.data(), kMapped, sizeof kMapped) == 0) {
    const std::string plain = canonicalAddress(address);
    return plain.empty() ? text : plain;
  }
  // Clearing the host half gives one key per network: 2001:db8:1:2:3:4:5:6 becomes
  // 2001:db8:1:2::/64.
  std::fill(bytes.begin() + 8, bytes.end(), std::uint8_t{0});
  return std::string(inet_ntop(AF_INET6, bytes.data(), out, sizeof out)) + "/64";
}

}  // namespace dravik
