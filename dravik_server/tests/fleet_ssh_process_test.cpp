// The fleet driving the system's OpenSSH: the real program installs a stub
// bundle on a local sshd, opens an extra round on it, updates and removes
// them, and refuses a machine whose host key changed. The program and sshd
// run in a private mount namespace whose /opt, /etc, /root, /run and /tmp are
// throwaway, so the machine's own files are never touched; everything
// reaches 127.0.0.1 only. Needs root; skipped otherwise.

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

TEST(FleetSsh, InstallsARoundAndUpdatesThroughTheSystemsOpenSsh) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: sshd and a private mount namespace";
  for (const char* tool : {"/usr/sbin/sshd", "/usr/bin/unshare", "/usr/bin/setpriv", "/usr/bin/sshpass"})
    if (!std::filesystem::exists(tool))
      GTEST_SKIP() << tool << " is missing (scripts/install-deps installs it)";
  SshWorld w;
  writeText(w.t / "env", std::string("DRAVIK_ADMIN_TOKEN=") + kSshAdmin + "\n");
  TestServer server(w.data, w.args(), 90s, w.launcher());
  ASSERT_TRUE(server.started()) << outputOf("cat '" + (w.t / "sshd.log").string() + "'");
  Admin admin{server.port()};
  const std::string port = std::to_string(w.sshPort);

  EXPECT_EQ(admin.call("POST", "/admin/cloudflare", {{"token", "cf-token"}, {"domain", "fleet.test"}}),
            json::parse(R"({"ok":true})"));

  // The first contact needs the root password and leaves the control key.
  const json::value first = admin.call(
      "POST", "/admin/nodes/add", {{"ip", "127.0.0.1"}, {"ssh", w.sshPort}, {"password", kRootPassword}});
  const json::object installed = admin.settled(std::string(first.at("id").as_string()));
  ASSERT_EQ(installed.at("status"), "ready") << json::serialize(installed.at("log"));
  const std::string key = outputOf("cat '" + (w.data / "ssh" / "id_ed25519.pub").string() + "'");
  EXPECT_NE(outputOf("cat '" + w.inside("/root/.ssh/authorized_keys").string() + "'").find(key.substr(0, 60)),
            std::string::npos);
  EXPECT_EQ(outputOf("cat '" + w.inside("/etc/dravik/origin.crt").string() + "'"), "origin of s2.fleet.test");
  // Owned by the namespace's "dravik" (uid 990), a name the machine outside does not know.
  EXPECT_EQ(outputOf("stat -c %u '" + w.inside("/opt/dravik/data/app.json").string() + "'"), "990");
  ASSERT_EQ(w.dns.records().size(), 2u);
  EXPECT_EQ(w.dns.records()[1].at("content"), "127.0.0.1");
  admin.call("POST", "/admin/nodes/remove", {{"id", first.at("id")}});

  // The key opens the machine from now on.
  const json::value again = admin.call("POST", "/admin/nodes/add", {{"ip", "127.0.0.1"}, {"ssh", w.sshPort}});
  const std::string machine(again.at("id").as_string());
  const json::object keyed = admin.settled(machine);
  ASSERT_EQ(keyed.at("status"), "ready") << json::serialize(keyed.at("log"));

  // An extra round on that machine reports its token.
  const json::value round =
      admin.call("POST", "/admin/nodes/round", {{"machine", machine}, {"mode", "rapid"}});
  const std::string roundId(round.at("id").as_string());
  const json::object opened = admin.settled(roundId);
  ASSERT_EQ(opened.at("status"), "ready") << json::serialize(opened.at("log"));
  const std::string nodes = outputOf("cat '" + (w.data / "nodes.json").string() + "'");
  EXPECT_NE(nodes.find("round-token-" + roundId), std::string::npos);
  EXPECT_NE(
      outputOf("cat '" + w.inside("/opt/dravik/rounds/" + roundId + "/data/settings.json").string() + "'")
          .find("\"pace\":10"),
      std::string::npos);

  admin.call("POST", "/admin/nodes/update");
  for (const std::string& id : {machine, roundId}) {
    // The update may not have begun when the answer comes: wait for its note.
    json::object updated = admin.settled(id);
    for (int i = 0; i < 300 && lastNote(updated) != "تم التحديث"; ++i) {
      std::this_thread::sleep_for(200ms);
      updated = admin.settled(id);
    }
    EXPECT_EQ(updated.at("status"), "ready");
    EXPECT_EQ(lastNote(updated), "تم التحديث") << json::serialize(updated.at("log"));
  }
  EXPECT_TRUE(std::filesystem::exists(w.inside("/opt/dravik/rounds/" + roundId + "/data/app.json")));

  admin.call("POST", "/admin/nodes/remove", {{"id", roundId}});
  EXPECT_FALSE(std::filesystem::exists(w.inside("/opt/dravik/rounds/" + roundId)));

  // A machine whose host key changed is refused.
  std::filesystem::remove(w.t / "host_key");
  std::filesystem::remove(w.t / "host_key.pub");
  outputOf("ssh-keygen -q -t ed25519 -N '' -f '" + (w.t / "host_key").string() + "'");
  const pid_t before = w.sshd();
  ::kill(before, SIGHUP);
  // sshd reads its host key again as it restarts on the hangup: the next call is made once it serves
  // the new one, however long a loaded machine takes.
  std::string fresh = outputOf("cut -d' ' -f2 '" + (w.t / "host_key.pub").string() + "'");
  fresh = fresh.substr(0, fresh.find('\n'));
  ASSERT_FALSE(fresh.empty());
  bool served = false;
  for (int i = 0; i < 150 && !served; ++i) {
    served =
        outputOf("ssh-keyscan -T 2 -t ed25519 -p " + std::to_string(w.sshPort) + " 127.0.0.1 2>/dev/null")
            .find(fresh) != std::string::npos;
    if (!served) std::this_thread::sleep_for(200ms);
  }
  ASSERT_TRUE(served) << "waited 30 s for sshd to serve its new host key";
  const json::value refused = admin.call("POST", "/admin/nodes/round", {{"machine", machine}});
  const json::object failed = admin.settled(std::string(refused.at("id").as_string()));
  EXPECT_EQ(failed.at("status"), "failed");
  EXPECT_NE(json::serialize(failed.at("log")).find("Host key verification failed"), std::string::npos)
      << json::serialize(failed.at("log"));

  // The root password went nowhere it stays.
  EXPECT_EQ(nodes.find(kRootPassword), std::string::npos);
  for (const std::string& line : server.lines())
    EXPECT_EQ(line.find(kRootPassword), std::string::npos) << line;
  EXPECT_EQ(server.terminate(), 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
