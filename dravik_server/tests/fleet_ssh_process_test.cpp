// The fleet driving the system's OpenSSH: the real program installs a stub
// bundle on a local sshd, opens an extra round on it, updates and removes
// them, and refuses a machine whose host key changed. The program and sshd
// run in a private mount namespace whose /opt, /etc, /root, /run and /tmp are
// throwaway, so the machine's own files are never touched; everything
// reaches 127.0.0.1 only. Needs root; skipped otherwise.

#include <gtest/gtest.h>

#include <unistd.h>

#include <boost/asio.hpp>
#include <boost/json.hpp>

#include <csignal>
#include <fstream>
#include <sstream>

#include "fleet_fakes.h"
#include "test_server.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

const char* const kSshAdmin = "admin-token-of-the-ssh-fleet-test";
const char* const kRootPassword = "root-password-of-the-ssh-test";

// Sets up the namespace (run by unshare -m), starts sshd, then becomes the program.
// The folders the run needs (the test's own, the program's and the fixtures')
// that lie under /tmp, as a checkout there does, are carried over the new /tmp.
const char* const kNamespaceScript = R"(set -eu
T="$1"; PORT="$2"; KEEP="$3"; shift 3
mount -t tmpfs tmpfs /mnt
IFS=:
i=0
for d in $KEEP; do
  case "$d" in /tmp/*) mkdir "/mnt/$i"; mount --bind "$d" "/mnt/$i" ;; esac
  i=$((i + 1))
done
mount -t tmpfs -o mode=1777 tmpfs /tmp
i=0
for d in $KEEP; do
  case "$d" in /tmp/*) mkdir -p "$d"; mount --bind "/mnt/$i" "$d"; umount "/mnt/$i" ;; esac
  i=$((i + 1))
done
unset IFS
umount /mnt
mkdir -p /tmp/.etc/up /tmp/.etc/work
mount -t overlay overlay -o lowerdir=/etc,upperdir=/tmp/.etc/up,workdir=/tmp/.etc/work /etc
mkdir -p /etc/dravik
mount -t tmpfs -o mode=755 tmpfs /etc/dravik
for f in passwd group shadow; do mount --bind "$T/etc/$f" "/etc/$f"; done
mount -t tmpfs -o mode=755 tmpfs /opt
mount -t tmpfs -o mode=700 tmpfs /root
mount -t tmpfs -o mode=755 tmpfs /run
mkdir -p /run/sshd
setpriv --pdeathsig KILL /usr/sbin/sshd -D -f "$T/sshd_config" -E "$T/sshd.log" </dev/null >/dev/null 2>&1 &
for i in $(seq 100); do [ -s "$T/sshd.pid" ] && break; sleep 0.1; done
exec setpriv --pdeathsig KILL "$@"
)";

const char* const kInstallScript = R"(set -e
mkdir -p /opt/dravik/data /opt/dravik/rounds
echo "DRAVIK_ADMIN_TOKEN=node-admin-token" > /opt/dravik/dravik.env
install -m 755 "$(dirname "$0")/round.sh" /opt/dravik/round.sh
chown -R dravik:dravik /opt/dravik/data
echo installed
)";

const char* const kSetupScript = R"(set -e
test "$CLOSE_GAME_PORT" = 1
mkdir -p /etc/dravik
echo "origin of $1" > /etc/dravik/origin.crt
)";

const char* const kRoundScript = R"(set -e
case "$1" in
  add)
    mkdir -p "/opt/dravik/rounds/$2/data"
    cp "$5"/* "/opt/dravik/rounds/$2/data/" 2>/dev/null || true
    echo "round $2 serves $3 on port $4"
    echo "TOKEN=round-token-$2" ;;
  remove) rm -rf "/opt/dravik/rounds/$2" ;;
esac
)";

int freeLoopbackPort() {
  boost::asio::io_context ioc;
  boost::asio::ip::tcp::acceptor a(ioc, {boost::asio::ip::make_address("127.0.0.1"), 0});
  return a.local_endpoint().port();
}

std::string outputOf(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
  ::pclose(p);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

void writeText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

struct SshWorld {
  TempFolder folder;
  std::filesystem::path t = folder.path();
  std::filesystem::path data = t / "data";
  int sshPort = freeLoopbackPort();
  TestCertificate cert = makeTestCertificate(t, {"dns.test", "s2.fleet.test", "s3.fleet.test", "s4.fleet.test"});
  DnsStub dns{cert, "fleet.test"};
  TlsStub health{cert, [](const StubCall&) { return StubAnswer{200, R"({"ok":true,"round":1,"day":0})"}; }};

  SshWorld() {
    // The accounts of the namespace: the machine's, a "dravik" user, and a root password of the test's.
    const std::string hash = outputOf(std::string("openssl passwd -6 -salt dravikts ") + kRootPassword);
    std::string passwd = outputOf("cat /etc/passwd");
    std::string group = outputOf("cat /etc/group");
    std::string shadow;
    for (std::istringstream in(outputOf("cat /etc/shadow")); !in.eof();) {
      std::string line;
      std::getline(in, line);
      if (line.rfind("root:", 0) == 0) line = "root:" + hash + ":19000:0:99999:7:::";
      if (!line.empty()) shadow += line + "\n";
    }
    writeText(t / "etc" / "passwd", passwd + "\ndravik:x:990:990:Dravik:/opt/dravik:/usr/sbin/nologin\n");
    writeText(t / "etc" / "group", group + "\ndravik:x:990:\n");
    writeText(t / "etc" / "shadow", shadow + "dravik:!:19000::::::\n");
    std::filesystem::permissions(t / "etc" / "shadow", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    outputOf("ssh-keygen -q -t ed25519 -N '' -f '" + (t / "host_key").string() + "'");
    writeText(t / "sshd_config", "Port " + std::to_string(sshPort) +
                                     "\nListenAddress 127.0.0.1\nHostKey " + (t / "host_key").string() +
                                     "\nPidFile " + (t / "sshd.pid").string() +
                                     "\nPermitRootLogin yes\nPasswordAuthentication yes\nKbdInteractiveAuthentication no"
                                     "\nUsePAM no\nStrictModes yes\nSubsystem sftp internal-sftp\n");
    // The stub bundle.
    writeText(t / "bundle" / "dravik-server" / "install.sh", kInstallScript);
    writeText(t / "bundle" / "dravik-server" / "setup-node.sh", kSetupScript);
    writeText(t / "bundle" / "dravik-server" / "round.sh", kRoundScript);
    std::filesystem::create_directories(data / "releases");
    outputOf("tar czf '" + (data / "releases" / "dravik-server.tar.gz").string() + "' -C '" + (t / "bundle").string() +
             "' dravik-server");
    writeText(data / "app.json", R"({"build":31})");
    writeText(t / "ns.sh", kNamespaceScript);
    dns.addRecord("A", "fleet.test", "10.9.9.9");  // the main server's own machine is elsewhere
  }

  std::vector<std::string> args() const {
    std::vector<std::string> out = serverArgs(data, DRAVIK_FIXTURES_DIR);
    out.insert(out.end(), {"--env-file", (t / "env").string(), "--ca-file", cert.cert.string(), "--dns-api", dns.api(),
                           "--loopback-host", "dns.test"});
    for (const char* host : {"s2.fleet.test", "s3.fleet.test", "s4.fleet.test"})
      out.insert(out.end(), {"--loopback-host", std::string(host) + ":" + std::to_string(health.port())});
    return out;
  }
  std::vector<std::string> launcher() const {
    const std::string keep = t.string() + ":" + std::filesystem::path(DRAVIK_SERVER_BINARY).parent_path().string() + ":" +
                             DRAVIK_FIXTURES_DIR;
    return {"/usr/bin/unshare", "-m", "--propagation", "private", "/bin/sh", (t / "ns.sh").string(), t.string(),
            std::to_string(sshPort), keep};
  }
  pid_t sshd() const { return static_cast<pid_t>(std::stol(outputOf("cat '" + (t / "sshd.pid").string() + "'"))); }
  /// A file as the namespace sees it.
  std::filesystem::path inside(const std::string& path) const {
    return "/proc/" + std::to_string(sshd()) + "/root" + path;
  }
};

struct Admin {
  int port;
  json::value call(const std::string& method, const std::string& path, const json::object& body = {}) {
    const HttpAnswer a = httpRequest(port, method, path, method == "GET" ? "" : json::serialize(body),
                                     {{"Authorization", std::string("Bearer ") + kSshAdmin}}, 60s);
    EXPECT_EQ(a.status, 200) << path << " " << a.body;
    return a.body.empty() ? json::value() : json::parse(a.body);
  }
  /// The node's panel object once it is neither installing nor updating (bounded).
  json::object settled(const std::string& id) {
    for (int i = 0; i < 600; ++i) {
      const json::value view = call("GET", "/admin/nodes");
      for (const json::value& n : view.at("nodes").as_array())
        if (n.at("id") == id.c_str() && n.at("status") != "installing" && n.at("status") != "updating")
          return n.as_object();
      std::this_thread::sleep_for(200ms);
    }
    ADD_FAILURE() << id << " never settled";
    return {};
  }
};

std::string lastNote(const json::object& node) {
  const json::array& log = node.at("log").as_array();
  return log.empty() ? std::string() : std::string(log.back().as_string()).substr(9);
}

TEST(FleetSsh, InstallsARoundAndUpdatesThroughTheSystemsOpenSsh) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: sshd and a private mount namespace";
  for (const char* tool : {"/usr/sbin/sshd", "/usr/bin/unshare", "/usr/bin/setpriv", "/usr/bin/sshpass"})
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << tool << " is missing (scripts/install-deps installs it)";
  SshWorld w;
  writeText(w.t / "env", std::string("DRAVIK_ADMIN_TOKEN=") + kSshAdmin + "\n");
  TestServer server(w.data, w.args(), 90s, w.launcher());
  ASSERT_TRUE(server.started()) << outputOf("cat '" + (w.t / "sshd.log").string() + "'");
  Admin admin{server.port()};
  const std::string port = std::to_string(w.sshPort);

  EXPECT_EQ(admin.call("POST", "/admin/cloudflare", {{"token", "cf-token"}, {"domain", "fleet.test"}}),
            json::parse(R"({"ok":true})"));

  // The first contact needs the root password and leaves the control key.
  const json::value first =
      admin.call("POST", "/admin/nodes/add", {{"ip", "127.0.0.1"}, {"ssh", w.sshPort}, {"password", kRootPassword}});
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
  const json::value round = admin.call("POST", "/admin/nodes/round", {{"machine", machine}, {"mode", "rapid"}});
  const std::string roundId(round.at("id").as_string());
  const json::object opened = admin.settled(roundId);
  ASSERT_EQ(opened.at("status"), "ready") << json::serialize(opened.at("log"));
  const std::string nodes = outputOf("cat '" + (w.data / "nodes.json").string() + "'");
  EXPECT_NE(nodes.find("round-token-" + roundId), std::string::npos);
  EXPECT_NE(outputOf("cat '" + w.inside("/opt/dravik/rounds/" + roundId + "/data/settings.json").string() + "'")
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
  std::this_thread::sleep_for(1s);
  const json::value refused = admin.call("POST", "/admin/nodes/round", {{"machine", machine}});
  const json::object failed = admin.settled(std::string(refused.at("id").as_string()));
  EXPECT_EQ(failed.at("status"), "failed");
  EXPECT_NE(json::serialize(failed.at("log")).find("Host key verification failed"), std::string::npos)
      << json::serialize(failed.at("log"));

  // The root password went nowhere it stays.
  EXPECT_EQ(nodes.find(kRootPassword), std::string::npos);
  for (const std::string& line : server.lines()) EXPECT_EQ(line.find(kRootPassword), std::string::npos) << line;
  EXPECT_EQ(server.terminate(), 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
