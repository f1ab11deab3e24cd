/*
 * Runs tables of address texts through two functions: one tells whether a peer is on this machine
 * or a private network, the other turns an address into the key its tries are counted under.
 */
#include <gtest/gtest.h>

#include "net/peer_ranges.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

// The rows sit on both sides of the range edges: 172.16 to 172.31 is in, 172.15 and 172.32 are
// out. A mapped IPv6 address is judged by the IPv4 address in it, and text that is no full address
// is refused.
TEST(LocalNetworkPeer, AdmitsThisMachineAndThePrivateRangesOnly) {
  struct Case {
    const char* address;
    bool admitted;
  };
  const Case cases[] = {
      {"127.0.0.1", true},
      {"127.8.9.10", true},
      {"10.0.0.7", true},
      {"172.16.0.1", true},
      {"172.31.255.254", true},
      {"172.15.255.255", false},
      {"172.32.0.1", false},
      {"192.168.1.20", true},
      {"192.169.1.20", false},
      {"169.254.10.1", true},
      {"169.253.10.1", false},
      {"8.8.8.8", false},
      {"100.64.0.1", false},
      {"::1", true},
      {"::ffff:192.168.0.5", true},
      {"::ffff:8.8.8.8", false},
      {"fe80::1", false},
      {"2001:db8::1", false},
      {"", false},
      {"localhost", false},
      {"192.168.1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isLocalNetworkPeer(c.address), c.admitted) << c.address;
}

// An IPv6 subscriber changes the host half of its address at will: its tries
// count by the /64, an IPv4 client's by its address.
TEST(TryKey, IsTheIpv4AddressOrTheIpv6Slash64) {
  struct Case {
    const char* address;
    const char* key;
  };
  // Both addresses in 2001:db8:1:2 share one key, 2001:db8:1:3 gets another, and letters are
  // lowered. Text that is no address is its own key.
  const Case cases[] = {
      {"203.0.113.7", "203.0.113.7"},
      {"::ffff:203.0.113.7", "203.0.113.7"},
      {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
      {"2001:db8:1:2:ffff:ffff:ffff:ffff", "2001:db8:1:2::/64"},
      {"2001:DB8:1:2:0:0:0:9", "2001:db8:1:2::/64"},
      {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
      {"::1", "::/64"},
      {"not an address", "not an address"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(tryKeyOf(c.address), c.key) << c.address;
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
