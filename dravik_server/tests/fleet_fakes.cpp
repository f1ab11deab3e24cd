/*
 * Records process calls and plays a DNS provider, so fleet tests can check commands and records
 * without touching a real machine or zone. A call to the runner is stored first and then answered
 * by the current script; a request to the DNS stub is routed by path and method over records kept
 * in memory. Both guard their state with a mutex, because tests read and change it between or
 * during the calls.
 */
#include "fleet_fakes.h"

#include <algorithm>

namespace dravik::testing {

namespace json = boost::json;

namespace {

// Turns "a%2Eb" into "a.b". A percent sign without two characters after it is copied as it stands,
// a plus sign stays a plus, and non-hex characters make std::stoi throw.
std::string _ffDecoded(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The query value of the key, decoded; empty when absent.
std::string _ffQuery(const std::string& target, const std::string& key) {
  const auto q = target.find('?');
  if (q == std::string::npos) return {};
  std::size_t at = q + 1;
  while (at <= target.size()) {
    // Without a further ampersand find gives npos, which min turns into the end of the target; the
    // next start then lies past it and ends the loop.
    const auto end = std::min(target.find('&', at), target.size());
    const std::string pair = target.substr(at, end - at);
    const auto eq = pair.find('=');
    if (eq != std::string::npos && pair.substr(0, eq) == key) return _ffDecoded(pair.substr(eq + 1));
    at = end + 1;
  }
  return {};
}

}  // namespace

// Compares whole arguments: "root@host" does not match "root@host:/tmp/".
bool RunCall::has(const std::string& arg) const {
  return std::find(args.begin(), args.end(), arg) != args.end();
}

// An absent variable and an empty one both give empty text.
std::string RunCall::envOf(const std::string& name) const {
  for (const auto& [k, v] : env)
    if (k == name) return v;
  return {};
}

ProcessResult FakeRunner::run(const std::string& tool, const std::vector<std::string>& args,
                              const ProcessEnv& env) {
  RunCall call{tool, args, env};
  Script script;
  {
    std::lock_guard lock(mutex_);
    calls_.push_back(call);
    // The script is copied under the lock and run after it is released, so a script may call back
    // into code that uses this runner without deadlock.
    script = script_;
  }
  // Key generation leaves both files even when a script decides the result; a call with -R has no
  // -t and writes nothing.
  if (tool == "ssh-keygen" && std::find(args.begin(), args.end(), "-t") != args.end()) {
    const auto f = std::find(args.begin(), args.end(), "-f");
    if (f != args.end() && f + 1 != args.end()) {
      std::ofstream(*(f + 1)) << "PRIVATE";
      std::ofstream(*(f + 1) + ".pub") << "ssh-ed25519 AAAATESTKEY dravik-control\n";
    }
  }
  if (script) return script(call);
  return ProcessResult{0, ""};
}

std::vector<std::string> FakeRunner::sshCommands() const {
  std::vector<std::string> out;
  for (const RunCall& c : calls())
    if (c.tool == "ssh" || c.tool == "sshpass") out.push_back(c.command());
  return out;
}

// The handler uses this object's members. The header declares stub_ last, so they exist before it
// starts and outlive it.
DnsStub::DnsStub(const TestCertificate& cert, std::string zoneName)
    : zoneName_(std::move(zoneName)), stub_(cert, [this](const StubCall& call) { return answer(call); }) {}

std::string DnsStub::api() const {
  return "https://dns.test:" + std::to_string(stub_.port());
}

void DnsStub::addRecord(const std::string& type, const std::string& name, const std::string& content) {
  std::lock_guard lock(mutex_);
  records_.push_back(json::object{
      {"id", "r" + std::to_string(nextId_++)}, {"type", type}, {"name", name}, {"content", content}});
}

std::vector<json::object> DnsStub::records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

void DnsStub::setFailing(bool failing) {
  std::lock_guard lock(mutex_);
  failing_ = failing;
}

// The lock covers the whole request, so a lookup and the change after it are one step.
StubAnswer DnsStub::answer(const StubCall& call) {
  std::lock_guard lock(mutex_);
  auto ok = [](json::value result) {
    return StubAnswer{
        200, json::serialize(json::object{{"success", true}, {"errors", json::array()}, {"result", result}})};
  };
  if (failing_)
    return StubAnswer{
        403, R"({"success":false,"errors":[{"code":9109,"message":"Invalid access token"}],"result":null})"};
  const std::string path = call.target.substr(0, call.target.find('?'));
  const std::string base = "/client/v4/zones/zone-1/dns_records";
  if (path == "/client/v4/zones") {
    json::array zones;
    // An unknown zone is a successful answer with an empty list, not an error.
    if (_ffQuery(call.target, "name") == zoneName_)
      zones.push_back(json::object{{"id", "zone-1"}, {"name", zoneName_}});
    return ok(zones);
  }
  if (path == base && call.method == "GET") {
    const std::string name = _ffQuery(call.target, "name");
    const std::string type = _ffQuery(call.target, "type");
    json::array found;
    for (const json::object& r : records_)
      if (r.at("name") == name.c_str() && (type.empty() || r.at("type") == type.c_str())) found.push_back(r);
    return ok(found);
  }
  if (path == base && call.method == "POST") {
    json::object r = json::parse(call.body).as_object();
    // The id is assigned here even if the body carries one, from the counter addRecord uses too.
    r["id"] = "r" + std::to_string(nextId_++);
    records_.push_back(r);
    return ok(r);
  }
  if (path.rfind(base + "/", 0) == 0) {
    const std::string id = path.substr(base.size() + 1);
    const auto at = std::find_if(records_.begin(), records_.end(),
                                 [&](const json::object& r) { return r.at("id") == id.c_str(); });
    if (at == records_.end())
      return StubAnswer{404,
                        R"({"success":false,"errors":[{"code":81044,"message":"Record does not exist."}]})"};
    if (call.method == "DELETE") {
      records_.erase(at);
      return ok(json::object{{"id", id}});
    }
    if (call.method == "PUT") {
      json::object r = json::parse(call.body).as_object();
      // A replacement keeps the id from the path and drops old fields that the new body lacks.
      r["id"] = id;
      *at = r;
      return ok(r);
    }
  }
  // Reached by unknown paths and also by known ones with a method not handled above.
  return StubAnswer{400, R"({"success":false,"errors":[{"code":7003,"message":"No route for that URI"}]})"};
}

}  // namespace dravik::testing
