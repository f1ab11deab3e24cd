// Installing, updating and removing the fleet's nodes with a scripted process
// runner: the commands and their order, the notes, the failures, the password
// kept out of every argument and note, and the DNS record of a node going live.

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <boost/json.hpp>

#include <fstream>

#include "data_files.h"
#include "fleet/node_manager.h"
#include "fleet_fakes.h"
#include "model/json_util.h"
#include "net/http_client.h"
#include "server_fixture.h"

namespace dravik::testing {
// Drives a real NodeManager whose outside world is replaced: processes go to FakeRunner, DNS calls
// to DnsStub and health probes to a TLS stub. A test scripts the answers, starts an operation,
// waits for the manager's jobs, and then compares the record's notes and status with the recorded
// commands, DNS records and log. That wait is needed before records are read or the next operation
// starts, because the jobs change the same records. The Install fixture holds this wiring and
// shuts the manager down before its parts go away.
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

// Gives lowercase hex, the form sha256sum prints, so it can be compared with the digest inside the
// install command.
std::string sha256Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    // Two hex digits and the terminating zero.
    char two[3];
    std::snprintf(two, sizeof two, "%02x", digest[i]);
    out += two;
  }
  return out;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The space and the quote would break a command that inserted the password without quoting; tests
// search for its tail, pa'ss, to detect a leak.
const char* const kPassword = "root pa'ss";

// Member order matters: the certificate needs the folder, both stubs need the certificate, and the
// HTTP client needs the health stub's port through loopback(). The manager comes last and is
// destroyed first.
struct Install {
  TempFolder folder;
  std::filesystem::path data = folder.path() / "data";
  TestCertificate cert =
      makeTestCertificate(folder.path(), {"dns.test", "s2.fleet.test", "s3.fleet.test", "s4.fleet.test"});
  DnsStub dns{cert, "fleet.test"};
  // Atomic because a test sets it while the stub's handler may read it.
  std::atomic<int> healthStatus{200};
  TlsStub health{cert, [this](const StubCall&) {
                   return StubAnswer{healthStatus.load(), R"({"ok":true,"round":4,"day":9})"};
                 }};
  HttpClient http{HttpClientSettings{cert.cert.string(), loopback()}, 2};
  ManualClock clock{fixtureNow()};
  std::shared_ptr<FakeRunner> runner = std::make_shared<FakeRunner>();
  // Guards the log lines, which the manager's callback appends while a test may copy them.
  std::mutex mutex;
  std::vector<std::string> logged;
  std::vector<std::string> synced;
  std::optional<std::string> syncError;  // what the settings copy answers
  std::string statusWhileCopying;        // the node's status as the fleet shows it during the copy
  std::unique_ptr<NodeManager> nodes;

  Install() {
    // These two files are the preconditions of add(): a saved bundle, whose bytes the first test
    // hashes again, and a linked Cloudflare zone. Without either one, add() refuses.
    writeAtomic(data / "releases" / "dravik-server.tar.gz", "BUNDLE-BYTES");
    writeAtomic(data / "cloudflare.json", R"({"token":"cf-token","zone":"zone-1","domain":"fleet.test"})");
    nodes = std::make_unique<NodeManager>(NodeManager::Wiring{
        .dataDir = data,
        .log =
            [this](std::string_view line) {
              std::lock_guard lock(mutex);
              logged.emplace_back(line);
            },
        .clock = clock.clock(),
        .http = http,
    });
    // The replacements go in before load(), so no work can reach a real process or the real DNS
    // service.
    nodes->useRunner(runner);
    nodes->useDnsApi(dns.api());
    // A wait of one millisecond and two probes keep the failing cases short; the 503 cases count
    // exactly two health calls.
    nodes->times = FleetTimes{1ms, 2};
    // Plays the copy of shared settings. It answers at once, with no value for success or a text
    // for failure, and first notes the status that the fleet shows at that moment.
    nodes->useSyncStore([this](const std::string& id, std::function<void(std::optional<std::string>)> done) {
      synced.push_back(id);
      for (const NodeRecord& r : nodes->records())
        if (r.id == id) statusWhileCopying = r.status;
      done(syncError);
    });
    nodes->load();
  }
  // Ends the manager's work while the stubs, the log and the mutex its callbacks use still exist.
  ~Install() { nodes->shutDown(); }

  // A name with a port sends calls for that name to the health stub. The DNS name has none because
  // DnsStub::api() already carries its port.
  std::vector<std::string> loopback() const {
    const std::string port = std::to_string(health.port());
    return {"dns.test", "s2.fleet.test:" + port, "s3.fleet.test:" + port, "s4.fleet.test:" + port};
  }
  // The log's texts without their clock time.
  static std::vector<std::string> notes(const NodeRecord& r) {
    std::vector<std::string> out;
    // Drops the first nine characters, the clock time and its space. A shorter line would make
    // substr throw.
    for (const std::string& line : r.log) out.push_back(line.substr(9));
    return out;
  }
  // Answers the admin token read; the rest succeed.
  static ProcessResult nodeAnswers(const RunCall& c) {
    // The trailing newline imitates real command output; the first test expects the stored token
    // without it.
    if (contains(c.command(), "DRAVIK_ADMIN_TOKEN")) return {0, "node-admin-token\n"};
    return {0, ""};
  }
  std::vector<std::string> logCopy() {
    std::lock_guard lock(mutex);
    return logged;
  }
};

TEST(FleetInstall, AddInstallsAFullServerStepByStepAndGoesLive) {
  Install f;
  writeAtomic(f.data / "app.json", R"({"build":31})");
  f.runner->setScript(Install::nodeAnswers);
  // Yields a record pointer and an optional refusal; a refusal comes with a null pointer.
  const auto [added, refusal] = f.nodes->add("10.0.0.5", "", kPassword, 2222);
  ASSERT_FALSE(refusal) << *refusal;
  // An empty name gets a default, and numbering starts at 2 in both the name and the subdomain.
  EXPECT_EQ(added->name, "جولة 2");
  EXPECT_EQ(added->domain, "s2.fleet.test");
  EXPECT_EQ(added->ssh, 2222);
  EXPECT_EQ(added->id.size(), 6u);
  f.nodes->waitForJobs();

  const NodeRecord& node = f.nodes->records().at(0);
  EXPECT_EQ(node.status, "ready");
  EXPECT_EQ(node.token, "node-admin-token");
  EXPECT_EQ(Install::notes(node), (std::vector<std::string>{
                                      "إضافة مفتاح الدخول الآمن إلى السيرفر",
                                      "التحقق من الدخول بالمفتاح",
                                      "نسخ ملفات اللعبة",
                                      "تثبيت خادم اللعبة",
                                      "ربط s2.fleet.test وإخفاء العنوان خلف Cloudflare",
                                      "إنشاء s2.fleet.test في Cloudflare",
                                      "انتظار وصول s2.fleet.test",
                                      "جاهز ويظهر للاعبين في التطبيق",
                                      "نسخ الإعدادات المشتركة إلى السيرفر",
                                  }));
  EXPECT_EQ(f.synced, std::vector<std::string>{node.id});
  // Not shown ready to players before it holds the shared settings.
  EXPECT_EQ(f.statusWhileCopying, "installing");

  const std::vector<RunCall> calls = f.runner->calls();
  std::vector<std::string> tools;
  for (const RunCall& c : calls) tools.push_back(c.tool);
  // The key pair is made first, then installed by password login. The rest use the key: a login
  // check, the copy, the install, the setup of the name, and the token read. The indexes used
  // below rely on this order.
  EXPECT_EQ(tools, (std::vector<std::string>{"ssh-keygen", "sshpass", "ssh", "scp", "ssh", "ssh", "ssh"}));
  const std::string key = (f.data / "ssh" / "id_ed25519").string();
  for (const RunCall& c : calls) {
    SCOPED_TRACE(c.tool);
    EXPECT_EQ(c.envOf("HOME"), f.data.string());
    // Arguments are visible in a process listing, so the password must travel in the environment.
    for (const std::string& arg : c.args) EXPECT_FALSE(contains(arg, "pa'ss")) << arg;
    if (c.tool == "ssh-keygen") {
      EXPECT_EQ(c.args, (std::vector<std::string>{"-t", "ed25519", "-N", "", "-q", "-C", "dravik-control",
                                                  "-f", key}));
      continue;
    }
    EXPECT_TRUE(c.has(key));
    EXPECT_TRUE(c.has("StrictHostKeyChecking=accept-new"));
    EXPECT_TRUE(c.has("UserKnownHostsFile=" + (f.data / "ssh" / "known_hosts").string()));
    EXPECT_TRUE(c.has("ConnectTimeout=20"));
    // Batch mode forbids prompts, which would make the password login impossible; the key logins
    // need it so that they fail instead of waiting for input.
    EXPECT_EQ(c.has("BatchMode=yes"), c.tool != "sshpass");
    EXPECT_EQ(c.envOf("SSHPASS"), c.tool == "sshpass" ? kPassword : "");
  }
  const RunCall& keyed = calls[1];
  // With -e, sshpass takes the password from the SSHPASS variable.
  EXPECT_EQ(keyed.args.at(0), "-e");
  EXPECT_EQ(keyed.args.at(1), "ssh");
  // Keeps ssh from trying keys, so the login really uses the password.
  EXPECT_TRUE(keyed.has("PubkeyAuthentication=no"));
  EXPECT_TRUE(contains(keyed.command(), "grep -qF 'ssh-ed25519 AAAATESTKEY dravik-control'"));
  EXPECT_TRUE(contains(keyed.command(), "chmod 600 ~/.ssh/authorized_keys"));
  // The target comes just before the remote command, which is the last argument.
  EXPECT_EQ(keyed.args.at(keyed.args.size() - 2), "root@10.0.0.5");
  const RunCall& copy = calls[3];
  // The port option of scp is a capital P, unlike that of ssh.
  EXPECT_TRUE(copy.has("-P") && copy.has("2222"));
  EXPECT_TRUE(copy.has((f.data / "releases" / "dravik-server.tar.gz").string()));
  EXPECT_TRUE(copy.has((f.data / "app.json").string()));
  EXPECT_EQ(copy.args.back(), "root@10.0.0.5:/tmp/");
  // The bundle runs only once its digest matches the main server's copy.
  const std::string install = calls[4].command();
  EXPECT_TRUE(
      contains(install, "echo '" + sha256Hex("BUNDLE-BYTES") + "  dravik-server.tar.gz' | sha256sum -c"));
  EXPECT_LT(install.find("sha256sum -c"), install.find("bash dravik-server/install.sh"));
  EXPECT_TRUE(contains(calls[5].command(),
                       "CLOSE_GAME_PORT=1 bash /tmp/dravik-server/setup-node.sh 's2.fleet.test'"));

  const std::vector<json::object> records = f.dns.records();
  ASSERT_EQ(records.size(), 1u);
  // This is the zone's first record, hence r1. It is proxied, so the machine's address stays
  // behind Cloudflare.
  EXPECT_EQ(
      json::value(records[0]),
      json::parse(
          R"({"type":"A","name":"s2.fleet.test","content":"10.0.0.5","proxied":true,"ttl":1,"id":"r1"})"));
  ASSERT_FALSE(f.health.calls().empty());
  EXPECT_EQ(f.health.calls()[0].target, "/health");

  // The password is used for this installation only.
  EXPECT_FALSE(contains(readFileBytes(f.data / "nodes.json"), "pa'ss"));
  for (const std::string& line : f.logCopy()) EXPECT_FALSE(contains(line, "pa'ss")) << line;
  EXPECT_EQ(f.logCopy().back(), "node s2.fleet.test ready");
}

// Runs the installation once for each step that can fail and checks that nothing follows the
// failed one.
TEST(FleetInstall, AFailedStepEndsTheInstallationWithTheTailOfItsOutput) {
  // Arabic output checks that the tail counts characters, not bytes.
  std::string output = "ا";
  for (int i = 0; i < 300; ++i) output += "ب";
  output += " TOKEN=leaked";

  struct Case {
    const char* failing;  // a tool, or a part of the remote command
    const char* title;
    std::size_t callsMade;
  };
  // The count includes the failing call and the ssh-keygen before it: a failure at sshpass makes
  // 2, and each later row adds one.
  for (const Case c : {Case{"sshpass", "إضافة مفتاح الدخول الآمن إلى السيرفر", 2},
                       Case{"uname -m", "التحقق من الدخول بالمفتاح", 3}, Case{"scp", "نسخ ملفات اللعبة", 4},
                       Case{"install.sh", "تثبيت خادم اللعبة", 5},
                       Case{"setup-node.sh", "ربط s2.fleet.test وإخفاء العنوان خلف Cloudflare", 6}}) {
    SCOPED_TRACE(c.title);
    Install f;
    f.runner->setScript([&](const RunCall& call) {
      // A row names either a tool, matched exactly, or a piece of the remote command.
      if (call.tool == c.failing || contains(call.command(), c.failing))
        return ProcessResult{255, output + " " + kPassword};
      return Install::nodeAnswers(call);
    });
    f.nodes->add("10.0.0.5", "الأولى", kPassword, 22);
    f.nodes->waitForJobs();
    const NodeRecord& node = f.nodes->records().at(0);
    EXPECT_EQ(node.status, "failed");
    const std::vector<std::string> notes = Install::notes(node);
    // Checked first because size() - 2 would wrap around on a shorter list.
    ASSERT_GE(notes.size(), 2u);
    EXPECT_EQ(notes[notes.size() - 2], c.title);
    // The password, echoed by the tool, is blanked before the cut.
    std::string expected;
    // The tail is 300 characters: 286 letters, 10 for " TOKEN=***" and 4 for " ***". The output
    // has 315 after blanking, so the first letter and 14 others are cut.
    for (int i = 0; i < 286; ++i) expected += "ب";
    EXPECT_EQ(notes.back(), "فشل: " + expected + " TOKEN=*** ***");
    EXPECT_EQ(f.runner->calls().size(), c.callsMade);
    EXPECT_EQ(f.logCopy().back(), std::string("node s2.fleet.test failed at: ") + c.title);
    // The DNS record and the settings copy come after these steps, so a failure here leaves
    // neither behind.
    EXPECT_TRUE(f.dns.records().empty());
    EXPECT_TRUE(f.synced.empty());
  }
}

// An empty password means that the key is expected on the machine already, so the first note is
// the login check.
TEST(FleetInstall, WithoutAPasswordTheKeyStepIsSkipped) {
  Install f;
  f.runner->setScript([](const RunCall& c) {
    if (c.tool == "ssh") return ProcessResult{255, "root@10.0.0.5: Permission denied (publickey)."};
    return ProcessResult{0, ""};
  });
  f.nodes->add("10.0.0.5", "", "", 22);
  f.nodes->waitForJobs();
  const NodeRecord& node = f.nodes->records().at(0);
  EXPECT_EQ(node.status, "failed");
  // Output shorter than the limit appears whole in the note.
  EXPECT_EQ(Install::notes(node),
            (std::vector<std::string>{"التحقق من الدخول بالمفتاح",
                                      "فشل: root@10.0.0.5: Permission denied (publickey)."}));
  for (const RunCall& c : f.runner->calls()) EXPECT_NE(c.tool, "sshpass");
}

// The rows cover the time after setup: reading the token, creating the name, probing it from
// outside, falling back to a check on the machine, and copying the settings. A node that answers
// just locally still becomes ready, with a note about the delay.
TEST(FleetInstall, GoingLiveWithoutTheTokenTheProbeOrTheDnsFails) {
  struct Case {
    const char* what;
    bool token;
    int health;
    bool localHealth;
    bool dnsFails;
    const char* status;
    std::vector<std::string> lastNotes;
    // The default lets rows whose copy succeeds leave this out.
    std::optional<std::string> syncError = {};
  };
  const std::string noAnswer = "s2.fleet.test لا يجيب بعد. انتظر دقائق ثم اضغط «إعادة المحاولة»";
  for (const Case& c : std::vector<Case>{
           {"no token",
            false,
            200,
            true,
            false,
            "failed",
            {"ربط s2.fleet.test وإخفاء العنوان خلف Cloudflare", "تعذر قراءة رمز الإدارة"}},
           {"local answer only",
            true,
            503,
            true,
            false,
            "ready",
            {"الجولة تعمل؛ قد يتأخر وصول s2.fleet.test دقائق", "جاهز ويظهر للاعبين في التطبيق",
             "نسخ الإعدادات المشتركة إلى السيرفر"}},
           {"settings not copied",
            true,
            200,
            true,
            false,
            "failed",
            {"جاهز ويظهر للاعبين في التطبيق", "نسخ الإعدادات المشتركة إلى السيرفر"},
            "إعداد غير صالح"},
           {"no answer", true, 503, false, false, "failed", {"انتظار وصول s2.fleet.test", noAnswer}},
           {"DNS refuses",
            true,
            200,
            true,
            true,
            "failed",
            {"إنشاء s2.fleet.test في Cloudflare",
             R"(خطأ: Cloudflare: [{"code":9109,"message":"Invalid access token"}])"}}}) {
    SCOPED_TRACE(c.what);
    Install f;
    f.healthStatus = c.health;
    f.dns.setFailing(c.dnsFails);
    f.syncError = c.syncError;
    f.runner->setScript([&](const RunCall& call) {
      // The command succeeds even without a token, so the manager has to treat empty output as the
      // failure.
      if (contains(call.command(), "DRAVIK_ADMIN_TOKEN")) return ProcessResult{0, c.token ? "tok" : ""};
      // Exit code 7 is curl's failure to connect.
      if (contains(call.command(), "curl -fsS http://127.0.0.1:8080/health"))
        return ProcessResult{c.localHealth ? 0 : 7, "refused"};
      return ProcessResult{0, ""};
    });
    f.nodes->add("10.0.0.5", "", "", 22);
    f.nodes->waitForJobs();
    const NodeRecord& node = f.nodes->records().at(0);
    EXPECT_EQ(node.status, c.status);
    const std::vector<std::string> notes = Install::notes(node);
    ASSERT_GE(notes.size(), c.lastNotes.size());
    // Compares as many notes from the end as the row gives; earlier ones belong to the steps
    // tested above.
    EXPECT_EQ(std::vector<std::string>(notes.end() - static_cast<long>(c.lastNotes.size()), notes.end()),
              c.lastNotes);
    // The notes look the same as after a success, so the status and this log line carry the
    // failure.
    if (c.syncError) {
      EXPECT_EQ(f.logCopy().back(),
                "node s2.fleet.test failed: its shared settings were not copied (إعداد غير صالح)");
    }
    // Two probes, each after its wait, before the local check.
    if (c.health == 503) {
      EXPECT_EQ(f.health.calls().size(), 2u);
    }
  }
}

TEST(FleetInstall, AddRefusesWhatCannotBeInstalled) {
  Install f;
  f.runner->setScript(Install::nodeAnswers);
  ASSERT_FALSE(f.nodes->add("10.0.0.5", "", "", 22).second);
  f.nodes->waitForJobs();
  ASSERT_TRUE(f.dns.records().size() == 1);
  // An extra round on a machine counts as that machine too.
  ASSERT_TRUE(f.nodes->mainIp().has_value() == false);
  // The first lookup found no address for the main name; once the record exists, the same call
  // finds it, so a miss is not remembered.
  f.dns.addRecord("A", "fleet.test", "10.0.0.1");
  ASSERT_EQ(f.nodes->mainIp(), "10.0.0.1");
  ASSERT_FALSE(f.nodes->addRound("main", "", "sim").second);
  f.nodes->waitForJobs();

  struct Case {
    const char* ip;
    const char* refusal;  // none: accepted
  };
  for (const Case c : {Case{"10.0.0.5", "هذا السيرفر مضاف بالفعل"},
                       Case{"10.0.0.1", "هذا السيرفر مضاف بالفعل"}, Case{"10.0.1", "عنوان IP غير صحيح"},
                       Case{"10.0.0.0.1", "عنوان IP غير صحيح"}, Case{" 10.0.0.9", "عنوان IP غير صحيح"},
                       Case{"1000.0.0.1", "عنوان IP غير صحيح"}, Case{"999.1.1.1", nullptr}}) {
    SCOPED_TRACE(c.ip);
    // The previous row's installation may still be changing the records.
    f.nodes->waitForJobs();
    const auto [record, refusal] = f.nodes->add(c.ip, "", "", 22);
    if (c.refusal) {
      EXPECT_EQ(record, nullptr);
      EXPECT_EQ(refusal, c.refusal);
    } else {
      EXPECT_FALSE(refusal);
    }
  }
  f.nodes->waitForJobs();

  Install bare;
  // Cloudflare stays linked here, so the missing bundle is the reason for the refusal.
  std::filesystem::remove(bare.data / "releases" / "dravik-server.tar.gz");
  EXPECT_EQ(bare.nodes->add("10.0.0.5", "", "", 22).second,
            "لا توجد نسخة خادم محفوظة على هذا السيرفر بعد: ارفع تحديثاً أولاً");
  TempFolder empty;
  HttpClient http{HttpClientSettings{}, 1};
  // This folder has neither a bundle nor a Cloudflare file, and the answer names Cloudflare, so
  // that check comes first.
  NodeManager unlinked(
      {.dataDir = empty.path(), .log = [](std::string_view) {}, .clock = bare.clock.clock(), .http = http});
  unlinked.load();
  EXPECT_EQ(unlinked.add("10.0.0.5", "", "", 22).second, "اربط Cloudflare أولاً (الرمز والنطاق)");
  EXPECT_EQ(unlinked.addRound("main", "", "sim").second, "اربط Cloudflare أولاً (الرمز والنطاق)");
}

TEST(FleetInstall, ExtraRoundsTakeTheFreePortsAndTheirTokenFromTheRoundScript) {
  Install f;
  // A round on the main machine needs its address, which is taken from the DNS record of the bare
  // domain; none exists yet.
  EXPECT_EQ(f.nodes->addRound("main", "", "sim").second, "تعذر معرفة عنوان هذا السيرفر من Cloudflare");
  f.dns.addRecord("A", "fleet.test", "10.0.0.1");
  ASSERT_EQ(f.nodes->mainIp(), "10.0.0.1");
  f.runner->setScript([](const RunCall& c) {
    if (contains(c.command(), "round.sh add"))
      return ProcessResult{0, "starting\nTOKEN=first-token rest\nTOKEN=second"};
    return ProcessResult{0, ""};
  });
  const auto [one, refusal] = f.nodes->addRound("main", "", "sim");
  ASSERT_FALSE(refusal) << *refusal;
  // Copied, because the record is looked up again by id after later calls have changed the list.
  const std::string firstId = one->id;
  // An extra round carries its own id as inst; a full server has none.
  EXPECT_EQ(one->inst, one->id);
  EXPECT_EQ(one->port, 8081);
  EXPECT_EQ(one->ip, "10.0.0.1");
  // The records are the strand's: each round's work ends before the next call.
  f.nodes->waitForJobs();
  EXPECT_EQ(f.nodes->addRound("main", "الثالثة", "sim").first->port, 8082);
  f.nodes->waitForJobs();

  const NodeRecord& first = *f.nodes->byId(firstId);
  EXPECT_EQ(first.status, "ready");
  EXPECT_EQ(first.token, "first-token");
  EXPECT_EQ(Install::notes(first), (std::vector<std::string>{
                                       "الدخول إلى السيرفر",
                                       "تجهيز إعدادات الجولة",
                                       "تشغيل الجولة على المنفذ 8081",
                                       "إنشاء s2.fleet.test في Cloudflare",
                                       "انتظار وصول s2.fleet.test",
                                       "جاهز ويظهر للاعبين في التطبيق",
                                       "نسخ الإعدادات المشتركة إلى السيرفر",
                                   }));
  const std::vector<std::string> commands = f.runner->sshCommands();
  const std::string seed = "'/tmp/dravik-seed-" + firstId + "'";
  // The seed folder is removed after a semicolon, so it goes whether or not the round started.
  EXPECT_TRUE(std::find(commands.begin(), commands.end(),
                        "bash /opt/dravik/round.sh add '" + firstId + "' 's2.fleet.test' 8081 " + seed +
                            "; rm -rf " + seed) != commands.end());
  // The machine is checked first for the certificate and the round script, which a full
  // installation puts there.
  EXPECT_TRUE(contains(commands.at(0), "test -f /etc/dravik/origin.crt && test -x /opt/dravik/round.sh"));

  // A removed round frees its port for the next.
  bool removed = false;
  f.nodes->remove(*f.nodes->byId(firstId), [&] { removed = true; });
  f.nodes->waitForJobs();
  EXPECT_TRUE(removed);
  // The other round still holds 8082, so the lowest free port is 8081 again.
  EXPECT_EQ(f.nodes->addRound("main", "", "sim").first->port, 8081);
  f.nodes->waitForJobs();

  // Rounds go on ready full servers only.
  EXPECT_EQ(f.nodes->addRound("nothere", "", "sim").second, "السيرفر غير موجود أو غير جاهز");
  // The newest record is itself an extra round, which cannot host another one.
  EXPECT_EQ(f.nodes->addRound(f.nodes->records().back().id, "", "sim").second,
            "السيرفر غير موجود أو غير جاهز");

  // Without a token the round failed.
  f.runner->setScript([](const RunCall& c) {
    // Exit code 0 is not enough: output without TOKEN= fails the round, and the output becomes the
    // reason.
    if (contains(c.command(), "round.sh add")) return ProcessResult{0, "no port free"};
    return ProcessResult{0, ""};
  });
  const std::string failedId = f.nodes->addRound("main", "", "sim").first->id;
  f.nodes->waitForJobs();
  EXPECT_EQ(f.nodes->byId(failedId)->status, "failed");
  EXPECT_EQ(Install::notes(*f.nodes->byId(failedId)).back(), "فشل: no port free");
}

TEST(FleetInstall, ARoundOfAnotherModeSeedsItsPresetOverTheMainSettings) {
  Install f;
  f.dns.addRecord("A", "fleet.test", "10.0.0.1");
  ASSERT_TRUE(f.nodes->mainIp());
  // The rapid preset replaces pace 2 with 10, roundDays 30 with 3, and the mode; maxPlayers is not
  // part of it and stays 12.
  writeAtomic(f.data / "settings.json", R"({"pace":2,"roundDays":30,"maxPlayers":12,"mode":"sim"})");
  writeAtomic(f.data / "store.json", R"({"freeGold":3})");
  std::vector<std::string> copied;
  json::object seeded;
  f.runner->setScript([&](const RunCall& c) {
    if (c.tool == "scp") {
      // The last three arguments are the two source files and the target folder on the machine.
      copied.assign(c.args.end() - 3, c.args.end());
      // Read during the call, because the seed folder is deleted by the time the jobs are over.
      seeded = json::parse(readFileBytes(c.args[c.args.size() - 2])).as_object();
    }
    if (contains(c.command(), "round.sh add")) return ProcessResult{0, "TOKEN=t"};
    return ProcessResult{0, ""};
  });
  const NodeRecord* round = f.nodes->addRound("main", "", "rapid").first;
  const std::string inst = round->inst;
  f.nodes->waitForJobs();
  const std::filesystem::path seedFolder = f.data / ("seed-" + inst);
  EXPECT_EQ(copied, (std::vector<std::string>{(f.data / "store.json").string(),
                                              (seedFolder / "settings.json").string(),
                                              "root@10.0.0.1:/tmp/dravik-seed-" + inst + "/"}));
  EXPECT_EQ(seeded.at("pace"), 10);
  EXPECT_EQ(seeded.at("roundDays"), 3);
  EXPECT_EQ(seeded.at("maxPlayers"), 12);
  EXPECT_EQ(seeded.at("mode"), "rapid");
  EXPECT_FALSE(std::filesystem::exists(seedFolder));
  const std::vector<std::string> notes = Install::notes(*f.nodes->byId(inst));
  // The fourth note names the mode; a plain round has the DNS note in this place.
  EXPECT_EQ(notes.at(3), "مود الجولة: حروب سريعة");

  // A plain round takes the files as they are.
  const std::string plainId = f.nodes->addRound("main", "", "sim").first->id;
  f.nodes->waitForJobs();
  // With no preset to merge, the paths point straight into the data folder and no seed folder is
  // needed.
  EXPECT_EQ(f.nodes->_seedFilesFor(*f.nodes->byId(plainId)),
            (std::vector<std::filesystem::path>{f.data / "store.json", f.data / "settings.json"}));
}

TEST(FleetInstall, UpdateCopiesTheVersionMachineByMachine) {
  Install f;
  f.dns.addRecord("A", "fleet.test", "10.0.0.1");
  // The additional fields are appended after the token, so a non-empty text must begin with a
  // comma.
  auto record = [](const std::string& id, const std::string& ip, const std::string& extra) {
    return R"({"id":")" + id + R"(","name":")" + id + R"(","ip":")" + ip + R"(","domain":")" + id +
           R"(.fleet.test","at":"2026-01-01T00:00:00Z","token":"t")" + extra + "}";
  };
  writeAtomic(
      f.data / "nodes.json",
      "[" + record("m1", "10.0.0.1", R"(,"inst":"m1","port":8081)") + "," +
          record("n1", "10.0.0.7", R"(,"inst":"n1","port":8081)") + "," + record("n2", "10.0.0.7", "") + "," +
          record("n3", "10.0.0.8", "") + "," + record("busy", "10.0.0.9", R"(,"status":"installing")") + "," +
          R"({"id":"new","name":"new","ip":"10.0.0.10","domain":"x","at":"2026-01-01T00:00:00Z"})" + "]");
  // A second manager, because the fixture's own had loaded before this list was written.
  NodeManager nodes(
      {.dataDir = f.data, .log = [](std::string_view) {}, .clock = f.clock.clock(), .http = f.http});
  nodes.useRunner(f.runner);
  nodes.useDnsApi(f.dns.api());
  nodes.load();
  f.runner->setScript([](const RunCall& c) {
    // Matches the ssh target but not the scp target, which has a path after it, so the copy
    // succeeds and the update command fails.
    if (c.has("root@10.0.0.8")) return ProcessResult{1, std::string(250, 'z') + "END"};
    return ProcessResult{0, ""};
  });
  nodes.updateAll();
  nodes.waitForJobs();

  // Without app.json the main machine's rounds are done without a connection.
  for (const RunCall& c : f.runner->calls()) EXPECT_FALSE(c.has("root@10.0.0.1")) << c.command();
  EXPECT_EQ(nodes.byId("m1")->status, "ready");
  EXPECT_EQ(Install::notes(*nodes.byId("m1")),
            (std::vector<std::string>{"تحديث إلى نسخة هذا السيرفر", "تم التحديث"}));
  // A machine is reached once, through its full server, for all its records.
  std::vector<std::string> targets;
  // The machine is the last argument of scp but the one before the remote command for ssh.
  for (const RunCall& c : f.runner->calls())
    targets.push_back(c.tool + " " + (c.tool == "scp" ? c.args.back() : c.args.at(c.args.size() - 2)));
  EXPECT_EQ(targets, (std::vector<std::string>{"scp root@10.0.0.7:/tmp/", "ssh root@10.0.0.7",
                                               "scp root@10.0.0.8:/tmp/", "ssh root@10.0.0.8"}));
  EXPECT_TRUE(contains(f.runner->sshCommands().at(0), "/opt/dravik/rounds/*/data"));
  EXPECT_TRUE(contains(f.runner->sshCommands().at(0), "sha256sum -c"));
  EXPECT_EQ(nodes.byId("n1")->status, "ready");
  EXPECT_EQ(nodes.byId("n2")->status, "ready");
  EXPECT_EQ(nodes.byId("n3")->status, "failed");
  // An update keeps the last 200 characters: 197 letters and END out of 253.
  EXPECT_EQ(Install::notes(*nodes.byId("n3")).back(), "فشل التحديث: " + std::string(197, 'z') + "END");
  // Records being installed and those without a token are left alone.
  EXPECT_TRUE(nodes.byId("busy")->log.empty());
  EXPECT_TRUE(nodes.byId("new")->log.empty());

  // With app.json the main machine gets it, and nothing else.
  writeAtomic(f.data / "app.json", "{}");
  // An empty script makes calls succeed with no output.
  f.runner->setScript({});
  // Marks where the second update begins, so that the earlier calls are not examined again.
  const std::size_t before = f.runner->calls().size();
  nodes.updateAll();
  nodes.waitForJobs();
  const std::vector<RunCall> calls = f.runner->calls();
  ASSERT_GE(calls.size(), before + 2);
  EXPECT_EQ(calls[before].tool, "scp");
  EXPECT_EQ(calls[before].args.back(), "root@10.0.0.1:/tmp/");
  EXPECT_TRUE(calls[before].has((f.data / "app.json").string()));
  EXPECT_FALSE(contains(calls[before + 1].command(), "install.sh"));
  EXPECT_TRUE(contains(calls[before + 1].command(), "/opt/dravik/data/app.json"));
}

TEST(FleetInstall, RemovalStopsItsInstallationAndTheRound) {
  Install f;
  // The owner removes the node while its game server installs.
  f.runner->setScript([&](const RunCall& c) {
    // Removes the node from inside its own install command. The installation has to notice this
    // when the command returns, so neither the setup of the name nor the DNS record follows.
    if (contains(c.command(), "install.sh")) f.nodes->remove(f.nodes->records().at(0), [] {});
    return Install::nodeAnswers(c);
  });
  f.nodes->add("10.0.0.5", "", "", 22);
  f.nodes->waitForJobs();
  EXPECT_TRUE(f.nodes->records().empty());
  for (const std::string& command : f.runner->sshCommands()) EXPECT_FALSE(contains(command, "setup-node.sh"));
  EXPECT_TRUE(f.dns.records().empty());
  EXPECT_EQ(readFileBytes(f.data / "nodes.json"), "[]");

  // An extra round is stopped on its machine and its names deleted, one by one.
  f.dns.addRecord("A", "fleet.test", "10.0.0.1");
  ASSERT_TRUE(f.nodes->mainIp());
  f.runner->setScript([](const RunCall& c) {
    if (contains(c.command(), "round.sh add")) return ProcessResult{0, "TOKEN=t"};
    // Stopping the round fails here, yet the removal goes on: the names are deleted, the callback
    // runs and the failure is logged with the token blanked.
    if (contains(c.command(), "round.sh remove")) return ProcessResult{3, "no such round TOKEN=abc"};
    return ProcessResult{0, ""};
  });
  const std::string inst = f.nodes->addRound("main", "", "sim").first->inst;
  f.nodes->waitForJobs();
  f.dns.addRecord("AAAA", "s2.fleet.test", "::1");
  f.dns.addRecord("TXT", "s2.fleet.test", "x");
  // The main name and three records for s2: the A record made by the round and the two added here.
  ASSERT_EQ(f.dns.records().size(), 4u);
  bool done = false;
  f.nodes->remove(*f.nodes->byId(inst), [&] { done = true; });
  f.nodes->waitForJobs();
  EXPECT_TRUE(done);
  EXPECT_EQ(f.runner->sshCommands().back(), "bash /opt/dravik/round.sh remove '" + inst + "'");
  int deletions = 0;
  // One request for each record of the removed name, whatever its type; the main name's record
  // remains.
  for (const StubCall& c : f.dns.calls()) deletions += c.method == "DELETE";
  EXPECT_EQ(deletions, 3);
  EXPECT_EQ(f.dns.records().size(), 1u);
  const std::vector<std::string> logged = f.logCopy();
  EXPECT_NE(
      std::find(logged.begin(), logged.end(), "could not stop round s2.fleet.test: no such round TOKEN=***"),
      logged.end());
}

TEST(FleetInstall, TheLastNodeOfAMachineTakesItsHostKeyAlong) {
  struct Case {
    int ssh;
    const char* host;
  };
  // OpenSSH files a host on another port as [host]:port and one on port 22 under the plain
  // address, so the key has to be looked up in the matching form.
  for (const Case& c : {Case{2222, "[10.0.0.5]:2222"}, Case{22, "10.0.0.5"}}) {
    SCOPED_TRACE(c.host);
    Install f;
    writeAtomic(f.data / "ssh" / "known_hosts", "10.0.0.5 ssh-ed25519 AAAAHOSTKEY\n");
    f.runner->setScript(Install::nodeAnswers);
    const std::string machine = f.nodes->add("10.0.0.5", "", "", c.ssh).first->id;
    f.nodes->waitForJobs();
    f.runner->setScript([](const RunCall& call) {
      return ProcessResult{0, contains(call.command(), "round.sh add") ? "TOKEN=t" : ""};
    });
    const std::string round = f.nodes->addRound(machine, "", "sim").first->id;
    f.nodes->waitForJobs();
    // Collects the calls that delete a host key. It reads the runner anew each time, so it can be
    // asked before and after the last removal.
    auto forgets = [&] {
      std::vector<std::vector<std::string>> out;
      for (const RunCall& call : f.runner->calls())
        if (call.tool == "ssh-keygen" && call.has("-R")) out.push_back(call.args);
      return out;
    };
    // The machine still serves its full server: its key stays.
    f.nodes->remove(*f.nodes->byId(round), [] {});
    f.nodes->waitForJobs();
    EXPECT_TRUE(forgets().empty());
    f.nodes->remove(*f.nodes->byId(machine), [] {});
    f.nodes->waitForJobs();
    const std::string file = (f.data / "ssh" / "known_hosts").string();
    EXPECT_EQ(forgets(), (std::vector<std::vector<std::string>>{{"-R", c.host, "-f", file}}));
  }
}

TEST(FleetInstall, RetryStartsTheRightInstallationAgain) {
  Install f;
  // Key logins fail at first, which leaves the node failed at its login check.
  f.runner->setScript([](const RunCall& c) { return ProcessResult{c.tool == "ssh" ? 255 : 0, "refused"}; });
  f.nodes->add("10.0.0.5", "", "", 22);
  f.nodes->waitForJobs();
  ASSERT_EQ(f.nodes->records().at(0).status, "failed");
  f.runner->setScript(Install::nodeAnswers);
  NodeRecord& node = f.nodes->records().at(0);
  // The first attempt had no password; giving one now adds the key step to the new attempt.
  f.nodes->retry(node, kPassword);
  f.nodes->waitForJobs();
  const std::vector<std::string> notes = Install::notes(f.nodes->records().at(0));
  // Notes of the failed attempt stay in the log, so the new ones are found after the retry note.
  const auto again = std::find(notes.begin(), notes.end(), "إعادة المحاولة");
  ASSERT_NE(again, notes.end());
  EXPECT_EQ(*(again + 1), "إضافة مفتاح الدخول الآمن إلى السيرفر");
  EXPECT_EQ(f.nodes->records().at(0).status, "ready");
  EXPECT_EQ(f.runner->calls().back().tool, "ssh");
  int keyed = 0;
  for (const RunCall& c : f.runner->calls()) keyed += c.tool == "sshpass";
  // One password login in total: the first attempt made none.
  EXPECT_EQ(keyed, 1);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
