// The fleet's background work: installing further servers and extra rounds
// over SSH and updating them. Every step runs on a fleet worker; records are
// read and changed on the owner's strand only, by id, so a removed record
// stops its work at the next step.

#include <boost/json.hpp>

#include <fstream>
#include <future>
#include <regex>

#include "data_files.h"
#include "fleet/node_manager.h"
#include "fleet/remote_commands.h"
#include "model/json_util.h"
#include "net/http_client.h"
#include "net/worker_pool.h"
#include "round_settings.h"
#include "secure_random.h"

namespace dravik {

namespace {

constexpr int kNiWorkers = 8;
constexpr std::size_t kNiStepTail = 300;
constexpr std::size_t kNiUpdateTail = 200;
// Holds 36 characters, the same number _newId passes to random.below; the two must change
// together.
const char* const kNiIdDigits = "0123456789abcdefghijklmnopqrstuvwxyz";

// Cuts blanks at both ends; text of blanks alone gives an empty string. For " ab\n" the first kept
// index is 1 and the last is 2, so 2 - 1 + 1 = 2 characters remain.
std::string _niTrim(const std::string& s) {
  const char* blanks = " \t\r\n\v\f";
  const auto a = s.find_first_not_of(blanks);
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

// A mode not listed here comes back unchanged, so the log note still names it.
std::string _niModeAr(const std::string& mode) {
  if (mode == "rapid") return "حروب سريعة";
  if (mode == "challenge") return "جولات التحدي";
  if (mode == "blocs") return "جولات التكتلات";
  if (mode == "newbie") return "جولات المبتدئين";
  if (mode == "medieval") return "العصور الوسطى 1200";
  return mode;
}

}  // namespace

// ---- running work ------------------------------------------------------------------------------

void NodeManager::_job(std::function<void()> work) {
  // The stop check, the creation of the pool and the count happen under one lock. Work is
  // therefore either counted and in the pool that shutDown takes over, or dropped without a word.
  std::lock_guard guard(jobsMutex_);
  if (stopping_) return;
  if (!jobs_) jobs_ = std::make_unique<WorkerPool>(kNiWorkers);
  ++jobsRunning_;
  // Gone and Stopped do not derive from std::exception, so they have handlers of their own and end
  // the work silently. Catching here also lets the count below go down after a failure; otherwise
  // waitForJobs would wait forever.
  jobs_->run([this, work = std::move(work)] {
    try {
      work();
    } catch (const Gone&) {
    } catch (const Stopped&) {
    } catch (const std::exception& e) {
      log_(std::string("fleet work failed: ") + e.what());
    }
    std::lock_guard lock(jobsMutex_);
    --jobsRunning_;
    jobsDone_.notify_all();
  });
}

// Work is counted when it is queued, not when it starts, so this also waits for jobs that no
// worker has picked up yet.
void NodeManager::waitForJobs() {
  std::unique_lock lock(jobsMutex_);
  jobsDone_.wait(lock, [this] { return jobsRunning_ == 0; });
}

// stopping_ is set before the tools are killed, so a _run whose tool was ended this way throws
// Stopped instead of reporting a failed step. The pool is moved out and destroyed without the
// lock, because finishing jobs need jobsMutex_ to lower the count. A second call finds no pool and
// has nothing to wait for.
void NodeManager::shutDown() {
  std::unique_ptr<WorkerPool> jobs;
  {
    std::lock_guard lock(jobsMutex_);
    stopping_ = true;
    jobs = std::move(jobs_);
  }
  if (runner_) runner_->stopAll();
  jobsDone_.notify_all();
  jobs.reset();  // waits for the running work, which now ends at its next wait
}

// Blocks the calling worker until the work has run on the strand, and done.get() rethrows what the
// work threw. It must not be called from the strand itself, which would then hold up the very task
// it waits for. Without a strand the work runs directly on the caller's thread.
void NodeManager::_onLoop(const std::function<void()>& work) {
  if (!strand_) return work();
  auto task = std::make_shared<std::packaged_task<void()>>(work);
  std::future<void> done = task->get_future();
  strand_->post([task] { (*task)(); });
  // Waits in slices of 100 ms so that a stop is noticed. If the strand's thread is the one inside
  // shutDown, the task cannot run, and an unbounded wait would leave the two waiting for each
  // other.
  while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
    if (stopping_) throw Stopped{};
  done.get();
}

void NodeManager::_pause(std::chrono::milliseconds wait) {
  // shutDown notifies jobsDone_, which ends the pause early with Stopped. Finishing jobs notify it
  // too; the predicate sends the pause back to sleep in that case.
  std::unique_lock lock(jobsMutex_);
  if (jobsDone_.wait_for(lock, wait, [this] { return stopping_.load(); })) throw Stopped{};
}

// Gives the worker a snapshot, so it never reads records_ off the strand. Later changes, such as a
// new token, do not show in a copy taken earlier.
NodeRecord NodeManager::_copy(const std::string& id) {
  std::optional<NodeRecord> copy;
  _onLoop([&] {
    if (const NodeRecord* r = byId(id)) copy = *r;
  });
  if (!copy) throw Gone{};
  return *copy;
}

// Looks up, changes and saves in one strand task, so nothing can move or remove the record between
// the lookup and the write. The pointer from byId is not kept beyond that task, since records_ is
// a vector whose elements can move.
void NodeManager::_change(const std::string& id, const std::function<void(NodeRecord&)>& change) {
  bool listed = false;
  _onLoop([&] {
    NodeRecord* r = byId(id);
    if (!r) return;
    listed = true;
    change(*r);
    save();
  });
  if (!listed) throw Gone{};
}

void NodeManager::_note(const std::string& id, const std::string& text) {
  _change(id, [&](NodeRecord& r) { r.note(clock_(), text); });
}

// Like every _change, this throws Gone for a removed record, so handlers that call it wrap it in a
// try of their own.
void NodeManager::_fail(const std::string& id, const std::string& text) {
  _change(id, [&](NodeRecord& r) {
    r.status = "failed";
    r.note(clock_(), text);
  });
}

std::string NodeManager::_newId() {
  SecureRandom random;
  std::string id;
  // Six draws from 36 characters give 36^6, about 2.18 billion possible ids.
  for (int i = 0; i < 6; ++i) id += kNiIdDigits[random.below(36)];
  return id;
}

// ---- processes ---------------------------------------------------------------------------------

ProcessResult NodeManager::_run(const std::string& tool, const std::vector<std::string>& args,
                                const ProcessEnv& env) {
  // The first check keeps a tool from starting after a stop; the second one discards the result of
  // a tool that was running when the stop came. useRunner must have been called before, as runner_
  // is used unchecked.
  if (stopping_) throw Stopped{};
  ProcessEnv full{{"HOME", dataDir_.string()}};
  full.insert(full.end(), env.begin(), env.end());
  ProcessResult result = runner_->run(tool, args, full);
  if (stopping_) throw Stopped{};
  return result;
}

std::vector<std::string> NodeManager::_sshOpts(bool batch) const {
  // accept-new stores the key of an unknown host at the first connection but refuses a host whose
  // key has changed, which is why _forgetHost drops the entry of a machine that leaves.
  std::vector<std::string> out{"-i", _keyFile().string(),
                               "-o", "StrictHostKeyChecking=accept-new",
                               "-o", "UserKnownHostsFile=" + (dataDir_ / "ssh" / "known_hosts").string(),
                               "-o", "ConnectTimeout=20",
                               "-o", "ServerAliveInterval=15"};
  // BatchMode makes ssh fail instead of asking for a password nobody can type. The password login
  // in _install leaves it out, because the mode would rule out that login.
  if (batch) out.insert(out.end(), {"-o", "BatchMode=yes"});
  return out;
}

ProcessResult NodeManager::_ssh(const NodeRecord& record, const std::string& command) {
  std::vector<std::string> args = _sshOpts();
  args.insert(args.end(), {"-p", std::to_string(record.ssh), "root@" + record.ip, command});
  return _run("ssh", args);
}

ProcessResult NodeManager::_scp(const NodeRecord& record, const std::vector<std::filesystem::path>& files,
                                const std::string& remoteFolder) {
  std::vector<std::string> args = _sshOpts();
  // scp takes the port as a capital -P; its small -p means keeping file times.
  args.insert(args.end(), {"-P", std::to_string(record.ssh)});
  for (const auto& f : files) args.push_back(f.string());
  args.push_back("root@" + record.ip + ":" + remoteFolder);
  return _run("scp", args);
}

void NodeManager::_forgetHost(const NodeRecord& record) {
  const std::filesystem::path knownHosts = dataDir_ / "ssh" / "known_hosts";
  std::error_code ec;
  if (!std::filesystem::exists(knownHosts, ec)) return;
  // known_hosts lists a host on port 22 by its bare address and others with brackets, so port 2222
  // gives "[address]:2222". The name must match that form or ssh-keygen finds no entry.
  const std::string host = record.ssh == 22 ? record.ip : "[" + record.ip + "]:" + std::to_string(record.ssh);
  const ProcessResult r = _run("ssh-keygen", {"-R", host, "-f", knownHosts.string()});
  if (r.code != 0) log_("could not forget the host key of " + host + ": " + r.output);
  // ssh-keygen -R keeps the previous file as "known_hosts.old", which would still hold the dropped
  // entry.
  std::filesystem::remove(knownHosts.string() + ".old", ec);
}

void NodeManager::_ensureKey() {
  const std::filesystem::path folder = dataDir_ / "ssh";
  std::filesystem::create_directories(folder);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  std::error_code ec;
  // An existing key is kept, since the installed nodes accept that one. The empty -N sets no
  // passphrase, which the batch logins could not enter.
  if (!std::filesystem::exists(_keyFile(), ec))
    _run("ssh-keygen", {"-t", "ed25519", "-N", "", "-q", "-C", "dravik-control", "-f", _keyFile().string()});
}

// ---- installation --------------------------------------------------------------------------------

bool NodeManager::_step(const std::string& id, const std::string& title,
                        const std::function<ProcessResult()>& action, const std::string& secret) {
  // The title is noted before the action runs, so the log names the step in progress. A false
  // return means the record is already marked failed and the caller only has to leave; a removed
  // record ends the step with Gone.
  _note(id, title);
  const ProcessResult r = action();
  if (r.code == 0) return true;
  std::string domain;
  _change(id, [&](NodeRecord& record) {
    record.status = "failed";
    // Redacts first and shortens afterwards: a cut through the middle of the secret would leave a
    // piece that no longer matches it.
    record.note(clock_(), "فشل: " + lastChars(redactedOutput(r.output, secret), kNiStepTail));
    domain = record.domain;
  });
  log_("node " + domain + " failed at: " + title);
  return false;
}

void NodeManager::_install(const std::string& id, const std::string& password) {
  try {
    _ensureKey();
    // The key file ends with a line break, which must not get into the quoted word of the remote
    // command.
    const std::string publicKey = _niTrim(readFileBytes(_keyFile().string() + ".pub"));
    const NodeRecord record = _copy(id);
    // Without a password the key is taken to be on the machine already, and the work goes straight
    // to the key login.
    if (!password.empty()) {
      const bool keyed = _step(
          id, "إضافة مفتاح الدخول الآمن إلى السيرفر",
          [&] {
            // With -e sshpass reads the password from the SSHPASS variable, so it does not appear
            // among the process arguments.
            std::vector<std::string> args{"-e", "ssh"};
            const std::vector<std::string> opts = _sshOpts(false);
            args.insert(args.end(), opts.begin(), opts.end());
            // The grep adds the key only when it is not there yet, so a retry leaves no duplicate
            // line. The tight modes matter because sshd by default ignores key files that others
            // can write to.
            args.insert(
                args.end(),
                {"-o", "PubkeyAuthentication=no", "-p", std::to_string(record.ssh), "root@" + record.ip,
                 "umask 077; mkdir -p ~/.ssh && chmod 700 ~/.ssh && { grep -qF " + shellWord(publicKey) +
                     " ~/.ssh/authorized_keys 2>/dev/null || echo " + shellWord(publicKey) +
                     " >> ~/.ssh/authorized_keys; } && chmod 600 ~/.ssh/authorized_keys"});
            return _run("sshpass", args, {{"SSHPASS", password}});
          },
          password);
      if (!keyed) return;
    }
    // Proves the key login before anything is copied; from here on no step uses the password
    // except to redact it from output.
    if (!_step(
            id, "التحقق من الدخول بالمفتاح",
            [&] {
              return _ssh(record, "uname -m && lsb_release -ds 2>/dev/null || head -1 /etc/os-release");
            },
            password))
      return;
    std::vector<std::filesystem::path> files{bundle()};
    std::error_code ec;
    if (std::filesystem::exists(dataDir_ / "app.json", ec)) files.push_back(dataDir_ / "app.json");
    if (!_step(
            id, "نسخ ملفات اللعبة", [&] { return _scp(record, files, "/tmp/"); }, password))
      return;
    const std::string digest = fileSha256(bundle());
    if (!_step(
            id, "تثبيت خادم اللعبة", [&] { return _ssh(record, installCommand(digest, false)); }, password))
      return;
    if (!_step(
            id, "ربط " + record.domain + " وإخفاء العنوان خلف Cloudflare",
            [&] {
              // The script's output goes to /tmp/dravik-node.log on the node, so that is the place
              // to look when this step fails.
              return _ssh(record, "set -e; CLOSE_GAME_PORT=1 bash /tmp/dravik-server/setup-node.sh " +
                                      shellWord(record.domain) + " >/tmp/dravik-node.log 2>&1");
            },
            password))
      return;
    // The exit code of the pipe is that of cut, so a missing token line still gives code 0 with
    // empty output. Hence the separate check for an empty value.
    const ProcessResult token =
        _ssh(record, "grep '^DRAVIK_ADMIN_TOKEN=' /opt/dravik/dravik.env | cut -d= -f2");
    const std::string value = _niTrim(token.output);
    if (token.code != 0 || value.empty()) return _fail(id, "تعذر قراءة رمز الإدارة");
    _change(id, [&](NodeRecord& r) { r.token = value; });
    _goLive(id);
  } catch (const Gone&) {
  } catch (const Stopped&) {
  } catch (const std::exception& e) {
    // _fail can itself throw, as when the record was removed meanwhile; that must not leave the
    // handler.
    try {
      _fail(id, std::string("خطأ: ") + redactedOutput(e.what(), password));
    } catch (...) {
    }
  }
}

// The common last stretch of _install and _installRound, run after the token is saved. A missing
// DNS link or a failed DNS call throws, and the caller's handler turns that into a failed record.
void NodeManager::_goLive(const std::string& id) {
  const NodeRecord record = _copy(id);
  _note(id, "إنشاء " + record.domain + " في Cloudflare");
  const std::optional<Cloudflare> dns = _dns();
  if (!dns) throw DnsError(kNoDnsLinkAr);
  dns->pointTo(record.domain, record.ip);
  _note(id, "انتظار وصول " + record.domain);
  bool answered = false;
  // Pauses before each probe, the first included, to give the new name time to spread. With the
  // defaults that is 20 x 6 s, so at least two minutes pass before giving up, plus the time of the
  // requests.
  for (int i = 0; i < times.probes && !answered; ++i) {
    _pause(times.probeWait);
    _copy(id);  // a removed node is not waited for
    answered = _get(record).has_value();
  }
  // Asks the node itself over SSH before calling it failed. If its health route answers locally,
  // only the way through the public name is late, and the round counts as running. curl -f turns
  // an HTTP error into a nonzero code.
  if (!answered) {
    const ProcessResult local =
        _ssh(record, "curl -fsS http://127.0.0.1:" + std::to_string(record.port) + "/health");
    if (local.code == 0) {
      answered = true;
      _note(id, "الجولة تعمل؛ قد يتأخر وصول " + record.domain + " دقائق");
    }
  }
  // A node that answers but still waits for the shared settings stays in its install: a reader of the
  // fleet sees it ready or failed only once the copy below is done.
  const bool copies = answered && syncStore_;
  _change(id, [&](NodeRecord& r) {
    if (!copies) r.status = answered ? "ready" : "failed";
    r.note(clock_(), answered ? std::string("جاهز ويظهر للاعبين في التطبيق")
                              : r.domain + " لا يجيب بعد. انتظر دقائق ثم اضغط «إعادة المحاولة»");
  });
  if (!copies) {
    log_("node " + record.domain + " " + (answered ? "ready" : "failed"));
    return;
  }
  _note(id, "نسخ الإعدادات المشتركة إلى السيرفر");
  // The promise is shared with the callback because a stop can end this function before the copy
  // reports back; the callback then still has a valid object to set.
  auto copied = std::make_shared<std::promise<std::optional<std::string>>>();
  std::future<std::optional<std::string>> finished = copied->get_future();
  // Only the start of the copy runs on the strand. The wait below stays on the worker, leaving the
  // strand free to run the callback.
  _onLoop([&] {
    syncStore_(id, [copied](std::optional<std::string> error) { copied->set_value(std::move(error)); });
  });
  while (finished.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
    if (stopping_) throw Stopped{};
  // A node without the shared settings (its registry link above all) is not one to send players to:
  // it stays failed, its log ending with what failed, until a retry copies them.
  const std::optional<std::string> error = finished.get();
  _change(id, [&](NodeRecord& r) { r.status = error ? "failed" : "ready"; });
  log_("node " + record.domain +
       (error ? " failed: its shared settings were not copied (" + *error + ")" : " ready"));
}

// A "sim" round gets the server's own files as they are. Another mode gets a merged settings file,
// written under "seed-" + inst; the caller removes that folder after the copy.
std::vector<std::filesystem::path> NodeManager::_seedFilesFor(const NodeRecord& record) const {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const char* name : {"store.json", "settings.json", "app.json"})
    if (std::filesystem::exists(dataDir_ / name, ec)) files.push_back(dataDir_ / name);
  if (record.mode == "sim") return files;
  json::object settings = readJsonMap(dataDir_ / "settings.json");
  // The preset wins over the server's settings key by key; keys it does not name keep their value.
  for (const auto& [key, value] : RoundSettings::preset(record.mode)) settings[key] = value;
  const std::filesystem::path seed = dataDir_ / ("seed-" + record.inst) / "settings.json";
  std::filesystem::create_directories(seed.parent_path());
  writeAtomic(seed, writeJson(settings));
  // Both files are named settings.json and scp keeps names, so they would land on the same remote
  // path. Only the merged one may stay in the list.
  std::erase_if(files, [](const std::filesystem::path& f) { return f.filename() == "settings.json"; });
  files.push_back(seed);
  return files;
}

void NodeManager::_installRound(const std::string& id) {
  try {
    _ensureKey();
    const NodeRecord record = _copy(id);
    // The echoed text becomes the output of the failed step, and so the owner reads it in the
    // record's log.
    if (!_step(id, "الدخول إلى السيرفر", [&] {
          return _ssh(
              record,
              "test -f /etc/dravik/origin.crt && test -x /opt/dravik/round.sh || { echo \"السيرفر يحتاج "
              "تحديثاً أولاً: حدّث كل السيرفرات أو ارفع النسخة الجديدة ثم أعد المحاولة\"; exit 1; }");
        }))
      return;
    const std::string seed = "/tmp/dravik-seed-" + record.inst;
    // Empties the remote folder first, so that files left by an earlier attempt do not mix with
    // the new seed.
    if (!_step(id, "تجهيز إعدادات الجولة",
               [&] { return _ssh(record, "rm -rf " + shellWord(seed) + " && mkdir -p " + shellWord(seed)); }))
      return;
    bool copied = true;
    std::exception_ptr failure;
    try {
      const std::vector<std::filesystem::path> files = _seedFilesFor(record);
      if (!files.empty())
        copied = _step(id, "نسخ إعدادات المتجر والجولة", [&] { return _scp(record, files, seed + "/"); });
    } catch (...) {
      // Holds the error back until the local seed folder is gone, so the folder is removed after
      // success, a failed step and an exception alike.
      failure = std::current_exception();
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir_ / ("seed-" + record.inst), ec);
    if (failure) std::rethrow_exception(failure);
    if (!copied) return;
    if (record.mode != "sim") _note(id, "مود الجولة: " + _niModeAr(record.mode));
    _note(id, "تشغيل الجولة على المنفذ " + std::to_string(record.port));
    const ProcessResult r = _ssh(record, "bash /opt/dravik/round.sh add " + shellWord(record.inst) + " " +
                                             shellWord(record.domain) + " " + std::to_string(record.port) +
                                             " " + shellWord(seed) + "; rm -rf " + shellWord(seed));
    // Takes the characters after the first "TOKEN=" up to the next blank: "TOKEN=ab12 ok" gives
    // "ab12". The exit code alone does not prove success, because the trailing rm in the command
    // sets it.
    static const std::regex tokenPattern(R"(TOKEN=(\S+))");
    std::smatch match;
    const bool found = std::regex_search(r.output, match, tokenPattern);
    if (r.code != 0 || !found) return _fail(id, "فشل: " + lastChars(redactedOutput(r.output), kNiStepTail));
    const std::string token = match[1].str();
    _change(id, [&](NodeRecord& rec) { rec.token = token; });
    _goLive(id);
  } catch (const Gone&) {
  } catch (const Stopped&) {
  } catch (const std::exception& e) {
    try {
      _fail(id, std::string("خطأ: ") + redactedOutput(e.what()));
    } catch (...) {
    }
  }
}

// ---- updates -------------------------------------------------------------------------------------

void NodeManager::_updateAll() {
  const std::optional<std::string> mainAddress = mainIp();
  // One entry per address, so that several rounds on a machine share one upload and one install.
  // ids lists the records to mark; target is the copy used to log in.
  struct Machine {
    std::string ip;
    std::vector<std::string> ids;
    NodeRecord target;
    bool hasFull = false;
  };
  std::vector<Machine> machines;
  _onLoop([&] {
    for (const NodeRecord& r : records_) {
      // Leaves out records whose installation is still running or never got as far as a token.
      if (r.token.empty() || r.status == "installing") continue;
      auto at =
          std::find_if(machines.begin(), machines.end(), [&](const Machine& m) { return m.ip == r.ip; });
      if (at == machines.end()) {
        machines.push_back(Machine{r.ip, {}, r, !r.extra()});
        at = machines.end() - 1;
      } else if (!at->hasFull && !r.extra()) {
        // A full server replaces an extra round as the login target. With an extra round A listed
        // before the full server B on the same address, target moves from A to B and ids holds
        // both.
        at->target = r;
        at->hasFull = true;
      }
      at->ids.push_back(r.id);
    }
  });
  std::error_code ec;
  const bool app = std::filesystem::exists(dataDir_ / "app.json", ec);
  for (const Machine& m : machines) {
    _onLoop([&] {
      // Looks each id up again, as records can be removed while earlier machines update. A missing
      // one is skipped instead of throwing Gone, since the others still need the update.
      for (const std::string& id : m.ids) {
        if (NodeRecord* r = byId(id)) {
          r->status = "updating";
          r->note(clock_(), "تحديث إلى نسخة هذا السيرفر");
        }
      }
      save();
    });
    // Starts as a success, so the main machine without an app.json is marked updated although
    // nothing was sent.
    ProcessResult outcome{0, ""};
    try {
      if (mainAddress && m.ip == *mainAddress) {
        if (app) {
          outcome = _scp(m.target, {dataDir_ / "app.json"}, "/tmp/");
          if (outcome.code == 0) outcome = _ssh(m.target, kAppOnlyCommand);
        }
      } else {
        std::vector<std::filesystem::path> files{bundle()};
        if (app) files.push_back(dataDir_ / "app.json");
        const std::string digest = fileSha256(bundle());
        outcome = _scp(m.target, files, "/tmp/");
        if (outcome.code == 0) outcome = _ssh(m.target, installCommand(digest, true));
      }
    } catch (const Stopped&) {
      throw;
    } catch (const std::exception& e) {
      // An error on one machine becomes code -1 and marks only its records failed; the loop goes
      // on to the next. Stopped ends the whole update.
      outcome = ProcessResult{-1, e.what()};
    }
    _onLoop([&] {
      for (const std::string& id : m.ids) {
        NodeRecord* r = byId(id);
        if (!r) continue;
        r->status = outcome.code == 0 ? "ready" : "failed";
        r->note(clock_(), outcome.code == 0
                              ? std::string("تم التحديث")
                              : "فشل التحديث: " + lastChars(redactedOutput(outcome.output), kNiUpdateTail));
      }
      save();
    });
  }
}

}  // namespace dravik
