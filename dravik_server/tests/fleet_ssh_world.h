#pragma once
// A stand-in for a new machine of the fleet: a local sshd in a private mount
// namespace whose /opt, /etc, /root, /run and /tmp are throwaway, with a root
// password of the test's and a "dravik" user; the program under test runs in
// the same namespace. Everything reaches 127.0.0.1 only. Needs root.

#include <sys/types.h>

#include <boost/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "fleet_fakes.h"
#include "test_server.h"

namespace dravik::testing {

extern const char* const kSshAdmin;
extern const char* const kRootPassword;

int freeLoopbackPort();
std::string outputOf(const std::string& command);
void writeText(const std::filesystem::path& file, const std::string& text);

struct SshWorld {
  TempFolder folder;
  std::filesystem::path t = folder.path();
  std::filesystem::path data = t / "data";
  int sshPort = freeLoopbackPort();
  /// The port a full server installed by the bundle listens on (its sessions get DRAVIK_NODE_PORT).
  int nodePort;
  TestCertificate cert =
      makeTestCertificate(t, {"dns.test", "s2.fleet.test", "s3.fleet.test", "s4.fleet.test"});
  DnsStub dns{cert, "fleet.test"};
  /// The nodes' names over TLS: answers every call as a node that is up, unless given a front.
  TlsStub health;

  SshWorld();
  SshWorld(TlsStub::Handler front, int nodePort);
  std::vector<std::string> args() const;
  std::vector<std::string> launcher() const;
  pid_t sshd() const;
  /// A file as the namespace sees it.
  std::filesystem::path inside(const std::string& path) const;
};

struct Admin {
  int port;
  boost::json::value call(const std::string& method, const std::string& path,
                          const boost::json::object& body = {});
  /// The node's panel object once it is neither installing nor updating (bounded).
  boost::json::object settled(const std::string& id);
};

std::string lastNote(const boost::json::object& node);

}  // namespace dravik::testing
