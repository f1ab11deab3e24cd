// The stand-in machine of the fleet's SSH tests: its accounts, sshd and mount namespace.

#include "fleet_ssh_world.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <boost/asio.hpp>

#include <fstream>
#include <sstream>
#include <thread>

namespace dravik::testing {

namespace json = boost::json;
using namespace std::chrono_literals;

// Defined directly in dravik::testing, where the header declares them extern: inside the inline
// namespace below they would be other variables, and the header's two would stay undefined.
const char* const kSshAdmin = "admin-token-of-the-ssh-fleet-test";
const char* const kRootPassword = "root-password-of-the-ssh-test";

inline namespace DRAVIK_UNITY_ID {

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

// Finds round.sh beside itself through $0, so both must lie in the same bundle folder. The chown
// needs a "dravik" account to exist, which the namespace's passwd and group files give it; with
// set -e a missing one fails the install.
const char* const kInstallScript = R"(set -e
mkdir -p /opt/dravik/data /opt/dravik/rounds
echo "DRAVIK_ADMIN_TOKEN=node-admin-token" > /opt/dravik/dravik.env
install -m 755 "$(dirname "$0")/round.sh" /opt/dravik/round.sh
chown -R dravik:dravik /opt/dravik/data
echo installed
)";

// The first line is a check: set -e ends the script with an error unless CLOSE_GAME_PORT is 1. The
// node's name comes as $1, so s2.fleet.test leaves "origin of s2.fleet.test".
const char* const kSetupScript = R"(set -e
test "$CLOSE_GAME_PORT" = 1
mkdir -p /etc/dravik
echo "origin of $1" > /etc/dravik/origin.crt
)";

// The TOKEN line is what the tests look for afterwards: round r1 prints TOKEN=round-token-r1. The
// copy from $5 may find nothing and still succeed, hence the "|| true" under set -e.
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

}  // namespace DRAVIK_UNITY_ID

// Binding port 0 makes the kernel pick an unused port. The acceptor closes on return, which frees
// the number for the server that is to listen on it.
int freeLoopbackPort() {
  boost::asio::io_context ioc;
  boost::asio::ip::tcp::acceptor a(ioc, {boost::asio::ip::make_address("127.0.0.1"), 0});
  return a.local_endpoint().port();
}

// Waits for the command to end, so callers also use it for side effects such as tar and
// ssh-keygen. The exit status is dropped: a failed command shows as empty or partial output.
// Newlines at the end are cut, those between lines stay.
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

// Replaces an existing file. The stream is a temporary, closed at the end of its statement, so a
// command started next reads the whole text.
void writeText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

SshWorld::SshWorld()
    : SshWorld(
          [](const StubCall&) {
            return StubAnswer{200, R"({"ok":true,"round":1,"day":0})"};
          },
          freeLoopbackPort()) {}

// Members are built in the header's order, not this list's: cert must stay declared before health,
// which takes it here.
SshWorld::SshWorld(TlsStub::Handler front, int port) : nodePort(port), health(cert, std::move(front)) {
  // The accounts of the namespace: the machine's, a "dravik" user, and a root password of the test's.
  const std::string hash = outputOf(std::string("openssl passwd -6 -salt dravikts ") + kRootPassword);
  std::string passwd = outputOf("cat /etc/passwd");
  std::string group = outputOf("cat /etc/group");
  std::string shadow;
  // The text has no newline at its end, so reading the last line sets eof and ends the loop. Empty
  // output gives one empty line, which is skipped.
  for (std::istringstream in(outputOf("cat /etc/shadow")); !in.eof();) {
    std::string line;
    std::getline(in, line);
    // Root's line alone is replaced, which makes the test's password the one sshd accepts; the
    // other accounts keep theirs.
    if (line.rfind("root:", 0) == 0) line = "root:" + hash + ":19000:0:99999:7:::";
    if (!line.empty()) shadow += line + "\n";
  }
  // outputOf cut the last newline, so the added entry starts with one. The shadow text already
  // ends each line and needs none.
  writeText(t / "etc" / "passwd", passwd + "\ndravik:x:990:990:Dravik:/opt/dravik:/usr/sbin/nologin\n");
  writeText(t / "etc" / "group", group + "\ndravik:x:990:\n");
  writeText(t / "etc" / "shadow", shadow + "dravik:!:19000::::::\n");
  // The copy carries the password hashes of the machine's other accounts, so its owner alone may
  // read it.
  std::filesystem::permissions(t / "etc" / "shadow",
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  outputOf("ssh-keygen -q -t ed25519 -N '' -f '" + (t / "host_key").string() + "'");
  // PidFile serves twice: ns.sh waits for it before starting the program, and sshd() reads it.
  // With PAM off, passwords are checked against the shadow file mounted in the namespace.
  writeText(t / "sshd_config",
            "Port " + std::to_string(sshPort) + "\nListenAddress 127.0.0.1\nHostKey " +
                (t / "host_key").string() + "\nPidFile " + (t / "sshd.pid").string() +
                "\nPermitRootLogin yes\nPasswordAuthentication yes\nKbdInteractiveAuthentication no"
                "\nUsePAM no\nStrictModes yes\nSubsystem sftp internal-sftp\nSetEnv DRAVIK_NODE_PORT=" +
                std::to_string(nodePort) + "\n");
  // The stub bundle.
  writeText(t / "bundle" / "dravik-server" / "install.sh", kInstallScript);
  writeText(t / "bundle" / "dravik-server" / "setup-node.sh", kSetupScript);
  writeText(t / "bundle" / "dravik-server" / "round.sh", kRoundScript);
  std::filesystem::create_directories(data / "releases");
  // With -C the archive's paths start at dravik-server/, not at the temporary folder.
  outputOf("tar czf '" + (data / "releases" / "dravik-server.tar.gz").string() + "' -C '" +
           (t / "bundle").string() + "' dravik-server");
  writeText(data / "app.json", R"({"build":31})");
  writeText(t / "ns.sh", kNamespaceScript);
  // It also takes index 0 of the records, so the first node's record is records()[1].
  dns.addRecord("A", "fleet.test", "10.9.9.9");  // the main server's own machine is elsewhere
}

// Names the env file but does not write it: the test does that before it starts the server.
std::vector<std::string> SshWorld::args() const {
  std::vector<std::string> out = serverArgs(data, DRAVIK_FIXTURES_DIR);
  out.insert(out.end(), {"--env-file", (t / "env").string(), "--ca-file", cert.cert.string(), "--dns-api",
                         dns.api(), "--loopback-host", "dns.test"});
  // These names also stand in the certificate's list; a test that needs a fourth node must extend
  // both.
  for (const char* host : {"s2.fleet.test", "s3.fleet.test", "s4.fleet.test"})
    out.insert(out.end(), {"--loopback-host", std::string(host) + ":" + std::to_string(health.port())});
  return out;
}

std::vector<std::string> SshWorld::launcher() const {
  // ns.sh splits this list at colons, so none of the three paths may contain one.
  const std::string keep = t.string() + ":" +
                           std::filesystem::path(DRAVIK_SERVER_BINARY).parent_path().string() + ":" +
                           DRAVIK_FIXTURES_DIR;
  return {"/usr/bin/unshare",     "-m",       "--propagation",         "private", "/bin/sh",
          (t / "ns.sh").string(), t.string(), std::to_string(sshPort), keep};
}

// Read afresh on each call, as a restart may change it. unshare -m separates mounts and not
// process ids, so the number holds outside too. An empty or missing file makes stol throw.
pid_t SshWorld::sshd() const {
  return static_cast<pid_t>(std::stol(outputOf("cat '" + (t / "sshd.pid").string() + "'")));
}

// /proc/<pid>/root shows the file tree as that process sees it. The path is simply appended and
// must begin with a slash.
std::filesystem::path SshWorld::inside(const std::string& path) const {
  return "/proc/" + std::to_string(sshd()) + "/root" + path;
}

// A status other than 200 is recorded as a failure, yet the body is still parsed. An empty body
// gives a JSON null.
json::value Admin::call(const std::string& method, const std::string& path, const json::object& body) {
  const HttpAnswer a = httpRequest(port, method, path, method == "GET" ? "" : json::serialize(body),
                                   {{"Authorization", std::string("Bearer ") + kSshAdmin}}, 60s);
  EXPECT_EQ(a.status, 200) << path << " " << a.body;
  return a.body.empty() ? json::value() : json::parse(a.body);
}

// Polls up to 600 times, 200 ms apart, so for about two minutes. "failed" counts as settled too,
// and an id not yet listed is waited for. The object is returned as a copy, since the view ends
// with each pass.
json::object Admin::settled(const std::string& id) {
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

std::string lastNote(const json::object& node) {
  const json::array& log = node.at("log").as_array();
  // Drops the first nine characters of the last log line; substr throws if the line is shorter
  // than that.
  return log.empty() ? std::string() : std::string(log.back().as_string()).substr(9);
}

}  // namespace dravik::testing
