/*
 * Holds the fleet's node records, the main server's name and the Cloudflare link, and mirrors them
 * in JSON files in the data directory. The owner's operations check their input, change and save
 * the records, then hand slow work such as installations, DNS calls and SSH to _job, and
 * saveCloudflare and whenMainIp bring their outcome back through _onLoop. Installation jobs carry
 * a record's id, not its pointer, since the list may change before they run. The link and the main
 * address are also read by jobs, so mutex_ guards their writes and the copies handed to jobs.
 */
#include "fleet/node_manager.h"

#include <algorithm>
#include <regex>

#include "data_files.h"
#include "fleet/remote_commands.h"
#include "model/json_util.h"
#include "net/http_client.h"
#include "net/worker_pool.h"

namespace dravik {

namespace {

const char* const kOrdinals[] = {"الثاني", "الثالث", "الرابع", "الخامس", "السادس",
                                 "السابع", "الثامن", "التاسع", "العاشر"};

std::string _trimName(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Characters as a reader counts them: UTF-8 lead bytes.
std::size_t _length(const std::string& s) {
  // Continuation bytes have the form 10xxxxxx, so masking them with 0xC0 gives 0x80 and they are
  // not counted. The Arabic letter jeem is D8 AC: the first byte counts, the second does not.
  return static_cast<std::size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A missing file gives JSON null, which load treats as nothing saved yet. A file that exists but
// does not parse throws.
json::value _readIfThere(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return nullptr;
  return parseJson(readFileBytes(file));
}

bool _validIp(const std::string& ip) {
  static const std::regex pattern(R"(^\d{1,3}(\.\d{1,3}){3}$)");
  return std::regex_match(ip, pattern);
}

}  // namespace

NodeManager::NodeManager(Wiring wiring)
    : dataDir_(std::move(wiring.dataDir)),
      log_(std::move(wiring.log)),
      clock_(std::move(wiring.clock)),
      http_(wiring.http),
      runner_(std::make_shared<SystemProcessRunner>()) {}

NodeManager::~NodeManager() {
  shutDown();
}

// Missing files leave the defaults in place, while a file of the wrong overall shape throws
// instead of being taken as empty, which a later save would write over. List entries that are not
// objects are skipped.
void NodeManager::load() {
  const json::value nodes = _readIfThere(dataDir_ / "nodes.json");
  if (!nodes.is_null()) {
    if (!nodes.is_array()) throw JsonFormatError("nodes.json", "not a JSON list");
    for (const json::value& entry : nodes.get_array())
      if (entry.is_object()) records_.push_back(NodeRecord::fromJson(entry));
  }
  const json::value main = _readIfThere(dataDir_ / "main.json");
  if (!main.is_null()) {
    if (!main.is_object()) throw JsonFormatError("main.json", "not a JSON object");
    if (const json::value* name = main.get_object().if_contains("name"); name && name->is_string()) {
      mainName_ = std::string(name->get_string());
      mainNamed_ = true;
    }
  }
  const json::value cf = _readIfThere(dataDir_ / "cloudflare.json");
  if (!cf.is_null()) {
    if (!cf.is_object()) throw JsonFormatError("cloudflare.json", "not a JSON object");
    const json::object& o = cf.get_object();
    // All three texts are required, so a partial link is never kept.
    auto text = [&](std::string_view key) {
      const json::value* v = o.if_contains(key);
      if (!v || !v->is_string())
        throw JsonFormatError("cloudflare.json." + std::string(key), "expected a text");
      return std::string(v->get_string());
    };
    // Filled in the order of the struct's members. The HTTP client stays null here; _dns sets it
    // on every copy it gives out.
    Cloudflare link{text("token"), text("zone"), text("domain")};
    std::lock_guard lock(mutex_);
    cloudflare_ = std::move(link);
  }
}

void NodeManager::save() const {
  json::array list;
  for (const NodeRecord& r : records_) list.push_back(r.toJson());
  writeAtomic(dataDir_ / "nodes.json", writeJson(list));
}

// The pointer leads into records_ and is lost when its record is erased, so use it at once and
// keep the id for later work.
NodeRecord* NodeManager::byId(std::string_view id) {
  for (NodeRecord& r : records_)
    if (r.id == id) return &r;
  return nullptr;
}

std::filesystem::path NodeManager::bundle() const {
  return dataDir_ / "releases" / "dravik-server.tar.gz";
}

std::optional<std::string> NodeManager::knownMainIp() const {
  std::lock_guard lock(mutex_);
  return mainIp_;
}

// May block on a DNS call, so callers on the loop use knownMainIp or whenMainIp instead. A failed
// or empty lookup is not remembered, and the next call tries again.
std::optional<std::string> NodeManager::mainIp() {
  if (std::optional<std::string> known = knownMainIp()) return known;
  const std::optional<Cloudflare> dns = _dns();
  if (!dns) return std::nullopt;
  try {
    std::optional<std::string> ip = dns->ipOf(dns->domain);
    if (ip) {
      std::lock_guard lock(mutex_);
      // The lock is not held during the lookup, so another thread may have stored an address
      // meanwhile; the first one stays and everyone gets the same.
      if (!mainIp_) mainIp_ = ip;
      return mainIp_;
    }
  } catch (const std::exception& e) {
    log_(std::string("could not find this machine's address: ") + e.what());
  }
  return std::nullopt;
}

// Gives a copy complete with client and API address, so a job can make its calls without holding
// the lock and is not disturbed by a new link.
std::optional<Cloudflare> NodeManager::_dns() const {
  std::lock_guard lock(mutex_);
  if (!cloudflare_) return std::nullopt;
  Cloudflare copy = *cloudflare_;
  copy.http = &http_;
  copy.api = dnsApi_;
  return copy;
}

std::string NodeManager::machineName(const std::string& ip) const {
  const std::optional<std::string> mainIp = knownMainIp();
  if (mainIp && ip == *mainIp) return "السيرفر الرئيسي";
  // Distinct addresses in the order of the records, without extra rounds and the main machine. A
  // machine's number is its place here, so removing an earlier machine renumbers the later ones.
  std::vector<std::string> machines;
  for (const NodeRecord& r : records_) {
    if (r.extra() || (mainIp && r.ip == *mainIp)) continue;
    if (std::find(machines.begin(), machines.end(), r.ip) == machines.end()) machines.push_back(r.ip);
  }
  const auto at = std::find(machines.begin(), machines.end(), ip);
  if (at == machines.end()) return "سيرفر";
  const std::size_t k = static_cast<std::size_t>(at - machines.begin());
  // The main server is the first, so index 0 is named "second". The nine ordinals reach index 8,
  // the tenth; index 9 is written as the number 11.
  return "السيرفر " + (k < std::size(kOrdinals) ? std::string(kOrdinals[k]) : std::to_string(k + 2));
}

json::array NodeManager::machines() {
  const std::optional<std::string> main = knownMainIp();
  const auto onMain = main ? std::count_if(records_.begin(), records_.end(),
                                           [&](const NodeRecord& r) { return r.ip == *main; })
                           : 0;
  json::array out;
  // The 1 is the main server's own round, which has no record. With two records on its address the
  // count is 3; with the address unknown it stays 1.
  out.push_back(json::object{{"id", "main"}, {"name", "السيرفر الرئيسي"}, {"rounds", 1 + onMain}});
  for (const NodeRecord& r : records_) {
    if (r.extra() || r.status != "ready") continue;
    // Counts every record on the address whatever its status, this one included, so a port is
    // never the only thing that tells rounds apart here.
    const auto same =
        std::count_if(records_.begin(), records_.end(), [&](const NodeRecord& o) { return o.ip == r.ip; });
    out.push_back(json::object{{"id", r.id}, {"name", machineName(r.ip)}, {"rounds", same}});
  }
  return out;
}

std::optional<std::string> NodeManager::rename(const std::string& id, const std::string& name) {
  const std::string trimmed = _trimName(name);
  if (trimmed.empty() || _length(trimmed) > 40) return "اكتب اسماً قصيراً";
  if (id == "main") {
    // The file is written before the name in memory changes, so a failed write leaves the old name
    // in use.
    writeAtomic(dataDir_ / "main.json", writeJson(json::object{{"name", trimmed}}));
    mainName_ = trimmed;
    mainNamed_ = true;
    return std::nullopt;
  }
  NodeRecord* r = byId(id);
  if (!r) return "غير موجود";
  r->name = trimmed;
  save();
  return std::nullopt;
}

void NodeManager::forward(const NodeRecord& node, const std::string& method, const std::string& path,
                          std::string body, Answer done) {
  HttpCall call;
  call.method = method;
  call.url = "https://" + node.domain + path;
  call.headers = {{"Authorization", "Bearer " + node.token}, {"Content-Type", "application/json"}};
  call.body = std::move(body);
  call.connectLimit = std::chrono::seconds(15);
  call.headLimit = std::chrono::seconds(60);
  // The node's name is copied into the callback because the record behind the reference may be
  // gone when the answer comes.
  http_.send(std::move(call), [name = node.name, done = std::move(done)](HttpResult result) {
    if (result.ok()) {
      done(result.status, std::move(result.body));
      return;
    }
    // No usable answer becomes a 502 with a JSON error, so the caller handles it like an error
    // sent by the node.
    done(502, writeJson(json::object{{"error", "السيرفر " + name + " لا يجيب: " + result.failure}}));
  });
}

// None for status 200, whatever the body. Otherwise the body's "error" text, or, when it is not
// JSON or has no such text, the status, as in "HTTP 503".
std::optional<std::string> relayError(int status, const std::string& body) {
  if (status == 200) return std::nullopt;
  try {
    const json::value v = parseJson(body);
    if (const json::object* o = v.if_object())
      if (const json::value* e = o->if_contains("error"); e && e->is_string())
        return std::string(e->get_string());
  } catch (const JsonFormatError&) {
  }
  return "HTTP " + std::to_string(status);
}

// ---- the owner's operations ----------------------------------------------------------------------

void NodeManager::saveCloudflare(const std::string& token, const std::string& domain,
                                 std::function<void(std::optional<std::string>)> done) {
  if (!validDomain(domain)) return done("اكتب اسم نطاق صحيحاً، مثل example.com");
  _job([this, token, domain, done = std::move(done)] {
    // The zone lookup runs in the job because it blocks; nothing is stored unless a zone was
    // found.
    auto [zone, refusal] = Cloudflare::zoneOf(http_, dnsApi_, token, domain);
    std::optional<std::string> outcome = refusal;
    // The lambda captures the job's locals by reference, so it relies on _onLoop not returning
    // before it has run.
    _onLoop([&] {
      if (zone) {
        try {
          // File first, then memory: if writing throws, the former link stays in force and the
          // error text becomes the outcome.
          writeAtomic(dataDir_ / "cloudflare.json",
                      writeJson(json::object{{"token", token}, {"zone", *zone}, {"domain", domain}}));
          // The lock ends with the try block, before done runs, so done is free to call methods
          // that take it.
          std::lock_guard lock(mutex_);
          cloudflare_ = Cloudflare{token, *zone, domain};
        } catch (const std::exception& e) {
          outcome = e.what();
        }
      }
      done(outcome);
    });
  });
}

NodeRecord NodeManager::_freshRecord(const std::string& name, const std::string& ip, int ssh) {
  NodeRecord r;
  r.id = _newId();
  // The record is not in the list yet and the main server's round is the first, hence the 2: with
  // no records the default name ends in 2, with three in 5.
  r.name = name.empty() ? "جولة " + std::to_string(records_.size() + 2) : name;
  r.ip = ip;
  r.ssh = ssh;
  r.domain = _nextDomain();
  r.at = clock_();
  r.status = "installing";
  return r;
}

// Must follow directly on the push_back of the new record, since the rollback drops the last one.
void NodeManager::_saveAdded() {
  try {
    save();
  } catch (...) {
    records_.pop_back();  // a record the file does not hold is not kept either
    throw;
  }
}

// Takes the lowest free number from 2 up, so gaps are filled: with s2 and s4 in use it gives s3.
// Both callers refuse a missing link before they get here.
std::string NodeManager::_nextDomain() const {
  const std::optional<Cloudflare>& link = cloudflare_;
  const std::string domain = link ? link->domain : std::string();
  for (int n = 2;; ++n) {
    const std::string name = "s" + std::to_string(n) + "." + domain;
    if (std::none_of(records_.begin(), records_.end(), [&](const NodeRecord& r) { return r.domain == name; }))
      return name;
  }
}

std::pair<NodeRecord*, std::optional<std::string>> NodeManager::add(const std::string& ip,
                                                                    const std::string& name,
                                                                    const std::string& password,
                                                                    int sshPort) {
  if (!cloudflare_) return {nullptr, kNoDnsLinkAr};
  std::error_code ec;
  if (!std::filesystem::exists(bundle(), ec))
    return {nullptr, "لا توجد نسخة خادم محفوظة على هذا السيرفر بعد: ارفع تحديثاً أولاً"};
  if (!_validIp(ip)) return {nullptr, "عنوان IP غير صحيح"};
  // Any record on the address counts, extra rounds included; more rounds on a known machine go
  // through addRound.
  if (std::any_of(records_.begin(), records_.end(), [&](const NodeRecord& r) { return r.ip == ip; }))
    return {nullptr, "هذا السيرفر مضاف بالفعل"};
  records_.push_back(_freshRecord(name, ip, sshPort));
  _saveAdded();
  const std::string id = records_.back().id;
  // The install starts only after the record is saved. The caller gets the record at once, still
  // "installing".
  _job([this, id, password] { _install(id, password); });
  return {&records_.back(), std::nullopt};
}

// The new status and note are saved before the job is queued. An extra round is installed without
// the password.
void NodeManager::retry(NodeRecord& record, const std::string& password) {
  record.status = "installing";
  record.note(clock_(), "إعادة المحاولة");
  save();
  const std::string id = record.id;
  if (record.extra()) {
    _job([this, id] { _installRound(id); });
  } else {
    _job([this, id, password] { _install(id, password); });
  }
}

std::pair<NodeRecord*, std::optional<std::string>> NodeManager::addRound(const std::string& machine,
                                                                         const std::string& name,
                                                                         const std::string& mode) {
  if (!cloudflare_) return {nullptr, kNoDnsLinkAr};
  std::string ip;
  int ssh = 22;
  if (machine == "main") {
    // Uses only the address already found, without a lookup of its own, so callers go through
    // whenMainIp first.
    const std::optional<std::string> main = knownMainIp();
    if (!main) return {nullptr, "تعذر معرفة عنوان هذا السيرفر من Cloudflare"};
    ip = *main;
  } else {
    const NodeRecord* host = byId(machine);
    // An extra round cannot serve as host; the id must be that of the machine's own, ready record.
    if (!host || host->extra() || host->status != "ready") return {nullptr, "السيرفر غير موجود أو غير جاهز"};
    ip = host->ip;
    ssh = host->ssh;
  }
  // The lowest port from 8081 that no record on the same address uses: with 8081 and 8083 taken it
  // is 8082. Ports on other machines do not matter.
  int port = 8081;
  while (std::any_of(records_.begin(), records_.end(),
                     [&](const NodeRecord& r) { return r.ip == ip && r.port == port; }))
    ++port;
  NodeRecord r = _freshRecord(name, ip, ssh);
  r.inst = r.id;
  r.port = port;
  r.mode = mode;
  records_.push_back(std::move(r));
  _saveAdded();
  const std::string id = records_.back().id;
  _job([this, id] { _installRound(id); });
  return {&records_.back(), std::nullopt};
}

void NodeManager::updateAll() {
  _job([this] { _updateAll(); });
}

// Runs done at once on the caller when the address is known or there is no link to ask, otherwise
// on the loop after a lookup. It also runs when the lookup failed, so done must still check the
// address.
void NodeManager::whenMainIp(std::function<void()> done) {
  if (knownMainIp() || !cloudflare_) return done();
  _job([this, done = std::move(done)] {
    mainIp();
    _onLoop(done);
  });
}

void NodeManager::remove(NodeRecord& record, std::function<void()> done) {
  // The reference leads into records_, so everything the job and the checks need is copied before
  // the erase.
  const NodeRecord gone = record;
  records_.erase(
      std::find_if(records_.begin(), records_.end(), [&](const NodeRecord& r) { return r.id == gone.id; }));
  try {
    save();
  } catch (const std::exception& e) {
    // A failed save is only logged: the record stays out of memory and the clean-up goes on.
    log_(std::string("could not save the fleet: ") + e.what());
  }
  auto finish = [this, done] {
    if (strand_) return strand_->post(done);
    done();
  };
  // During shutdown no remote clean-up is queued, but done still runs so the caller is answered.
  if (stopping_) return done();
  // The machine's host key is forgotten with its last node, so that a reinstalled machine can be added again.
  const bool lastOfMachine = std::none_of(records_.begin(), records_.end(), [&](const NodeRecord& r) {
    return r.ip == gone.ip && r.ssh == gone.ssh;
  });
  // Stops the round, then removes the DNS records, then forgets the host key. A non-zero exit code
  // or a DNS error is logged and the later steps still run, so finish is reached.
  _job([this, gone, finish, lastOfMachine] {
    if (gone.extra()) {
      const ProcessResult r = _ssh(gone, "bash /opt/dravik/round.sh remove " + shellWord(gone.inst));
      if (r.code != 0) log_("could not stop round " + gone.domain + ": " + redactedOutput(r.output));
    }
    if (const std::optional<Cloudflare> dns = _dns()) {
      try {
        dns->remove(gone.domain);
      } catch (const std::exception& e) {
        log_("could not remove " + gone.domain + " from DNS: " + e.what());
      }
    }
    if (lastOfMachine) _forgetHost(gone);
    finish();
  });
}

// Blocks, so it belongs on a worker. No answer, a status other than 200 and a body that is not a
// JSON object all give none, which the fleet view shows as offline.
std::optional<json::object> NodeManager::_get(const NodeRecord& record) const {
  HttpCall call;
  call.url = "https://" + record.domain + "/health";
  call.connectLimit = std::chrono::seconds(10);
  call.headLimit = std::chrono::seconds(15);
  const HttpResult result = http_.perform(call);
  if (!result.ok() || result.status != 200) return std::nullopt;
  try {
    json::value v = parseJson(result.body);
    if (v.is_object()) return std::move(v.get_object());
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

}  // namespace dravik
