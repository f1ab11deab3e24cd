#pragma once
// Which peers a server kept to the local network admits: this machine and the
// private and link-local ranges, so a match opened on a machine with a public
// address is never reachable from the internet.

#include <string>
#include <string_view>

namespace dravik {

/// True for an IPv4 address (or an IPv4 address mapped into IPv6) in 127/8, 10/8, 172.16/12,
/// 192.168/16 or 169.254/16, and for ::1; false for every other address and for text that is none.
bool isLocalNetworkPeer(std::string_view address);

/// The address in the form the network layer writes it, an IPv4 address
/// mapped into IPv6 as plain IPv4; the empty text for text that is no address.
std::string canonicalAddress(std::string_view address);

/// What tries are counted against: an IPv4 address itself, an IPv6 address's
/// /64 (one subscriber's network: its host half is theirs to change at will),
/// written "prefix::/64". Text that is no address is its own key.
std::string tryKeyOf(std::string_view address);

}  // namespace dravik
