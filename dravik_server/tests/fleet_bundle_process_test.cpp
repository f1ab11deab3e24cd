// The project's own server bundle on a stand-in machine: the real program
// installs it over SSH, the node's round server then answers on its own port
// and, through a TLS front for its name, to the main server's probe and
// relay. A node whose settings copy failed is not ready until a retry copies
// them, and a removed node leaves no host key behind. Needs root; skipped
// otherwise.

#include <gtest/gtest.h>

#include <unistd.h>

#include <boost/json.hpp>

#include <csignal>
#include <thread>

#include "fleet_ssh_world.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

// The node's round server, started by the bundle outside any service manager: stopped while
// the namespace (its sshd) still stands, before the program ends or the test gives up.
struct NodeProcess {
  const SshWorld& w;
  void stop() {
    const std::string pid = outputOf("cat '" + w.inside("/opt/dravik/server.pid").string() + "' 2>/dev/null");
    if (!pid.empty()) ::kill(static_cast<pid_t>(std::stol(pid)), SIGKILL);
  }
  ~NodeProcess() { stop(); }
};

// The node once its installation and the settings copy that follows it are over (bounded).
json::object settledAndCopied(Admin& admin, const std::string& id) {
  json::object node = admin.settled(id);
  for (int i = 0; i < 300 && lastNote(node) == "نسخ الإعدادات المشتركة إلى السيرفر"; ++i) {
    std::this_thread::sleep_for(100ms);
    node = admin.settled(id);
  }
  return node;
}

bool knownHost(const SshWorld& w) {
  const std::string file = (w.data / "ssh" / "known_hosts").string();
  return !outputOf("ssh-keygen -F '[127.0.0.1]:" + std::to_string(w.sshPort) + "' -f '" + file +
                   "' 2>/dev/null")
              .empty();
}

TEST(FleetBundle, TheProjectsBundleInstallsANodeThatAnswersOnItsOwnPort) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: sshd and a private mount namespace";
  for (const char* tool : {"/usr/sbin/sshd", "/usr/bin/unshare", "/usr/bin/setpriv", "/usr/bin/sshpass"})
    if (!std::filesystem::exists(tool))
      GTEST_SKIP() << tool << " is missing (scripts/install-deps installs it)";
  // The front passes every call to the node's own port; it refuses the first registry link, as a node may.
  std::atomic<bool> refuseRegistry{true};
  const int nodePort = freeLoopbackPort();
  SshWorld w(
      [&](const StubCall& c) {
        if (c.target == "/admin/registry-config" && refuseRegistry.exchange(false))
          return StubAnswer{403, R"({"error":"forbidden"})"};
        const HttpAnswer a =
            httpRequest(nodePort, c.method, c.target, c.body, {{"Authorization", c.authorization}}, 30s);
        return StubAnswer{a.status == 0 ? 502 : a.status, a.body};
      },
      nodePort);
  std::filesystem::copy_file(DRAVIK_SERVER_BUNDLE, w.data / "releases" / "dravik-server.tar.gz",
                             std::filesystem::copy_options::overwrite_existing);
  writeText(w.t / "env", std::string("DRAVIK_ADMIN_TOKEN=") + kSshAdmin + "\n");
  std::vector<std::string> args = w.args();
  args.insert(args.end(), {"--public-url", "https://main.fleet.test"});
  TestServer server(w.data, args, 90s, w.launcher());
  ASSERT_TRUE(server.started()) << outputOf("cat '" + (w.t / "sshd.log").string() + "'");
  NodeProcess node{w};
  Admin admin{server.port()};
  admin.call("POST", "/admin/cloudflare", {{"token", "cf-token"}, {"domain", "fleet.test"}});

  const json::value added = admin.call(
      "POST", "/admin/nodes/add", {{"ip", "127.0.0.1"}, {"ssh", w.sshPort}, {"password", kRootPassword}});
  const std::string id(added.at("id").as_string());
  const json::object uncopied = settledAndCopied(admin, id);
  EXPECT_EQ(uncopied.at("status"), "failed") << json::serialize(uncopied.at("log"));
  EXPECT_EQ(lastNote(uncopied), "تعذر ربط قاعدة التسجيل الموحدة: forbidden");

  // Installed as the scripts promise, and serving on its own port.
  const HttpAnswer health = httpRequest(nodePort, "GET", "/health");
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(json::parse(health.body).at("ok"), true) << health.body;
  const std::string env = w.inside("/opt/dravik/dravik.env").string();
  EXPECT_EQ(outputOf("stat -c '%a %u:%g' '" + env + "'"), "640 0:990");
  const std::string token = outputOf("grep '^DRAVIK_ADMIN_TOKEN=' '" + env + "' | cut -d= -f2");
  EXPECT_EQ(token.size(), 64u);
  EXPECT_TRUE(std::filesystem::exists(w.inside("/etc/dravik/origin.crt")));
  EXPECT_EQ(outputOf("stat -c %a '" + w.inside("/opt/dravik/round.sh").string() + "'"), "755");
  EXPECT_EQ(outputOf("grep '^HOST=' '" + w.inside("/opt/dravik/serve.conf").string() + "'"),
            "HOST=127.0.0.1");

  // A retry installs again over the running node, keeps its token and copies the settings.
  admin.call("POST", "/admin/nodes/retry", {{"id", id}});
  const json::object copied = settledAndCopied(admin, id);
  EXPECT_EQ(copied.at("status"), "ready") << json::serialize(copied.at("log"));
  EXPECT_EQ(outputOf("grep '^DRAVIK_ADMIN_TOKEN=' '" + env + "' | cut -d= -f2"), token);
  EXPECT_NE(outputOf("cat '" + w.inside("/opt/dravik/data/registry.json").string() + "'")
                .find("https://main.fleet.test"),
            std::string::npos);
  EXPECT_EQ(httpRequest(nodePort, "GET", "/health").status, 200);
  EXPECT_NE(outputOf("cat '" + (w.data / "nodes.json").string() + "'").find(token), std::string::npos);

  // Removing the node forgets the machine's host key, so a reinstalled machine can be added again.
  EXPECT_TRUE(knownHost(w));
  admin.call("POST", "/admin/nodes/remove", {{"id", id}});
  EXPECT_FALSE(knownHost(w));
  node.stop();
  EXPECT_EQ(server.terminate(), 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
