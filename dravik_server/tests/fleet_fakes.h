#pragma once
// Stand-ins for what the fleet drives: a process runner that records every
// call and answers from a script, and the DNS provider's v4 API kept in
// memory behind an HTTPS stub.

#include <boost/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "fleet/process_runner.h"
#include "tls_stub.h"

namespace dravik::testing {

struct RunCall {
  std::string tool;
  std::vector<std::string> args;
  ProcessEnv env;
  /// The remote command of an ssh or sshpass call: its last argument.
  std::string command() const { return args.empty() ? std::string() : args.back(); }
  bool has(const std::string& arg) const;
  std::string envOf(const std::string& name) const;
};

class FakeRunner : public ProcessRunner {
 public:
  using Script = std::function<ProcessResult(const RunCall&)>;
  /// Calls the script answers none for succeed with no output; ssh-keygen leaves a key pair.
  explicit FakeRunner(Script script = {}) : script_(std::move(script)) {}
  ProcessResult run(const std::string& tool, const std::vector<std::string>& args,
                    const ProcessEnv& env) override;
  void setScript(Script script) {
    std::lock_guard lock(mutex_);
    script_ = std::move(script);
  }
  std::vector<RunCall> calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  /// The remote commands of the ssh calls, in order.
  std::vector<std::string> sshCommands() const;

 private:
  mutable std::mutex mutex_;
  Script script_;
  std::vector<RunCall> calls_;
};

/// The provider's API for one zone: zones by name, records listed by name (and
/// type), added, replaced and deleted. Every answer fails while failing is set.
class DnsStub {
 public:
  DnsStub(const TestCertificate& cert, std::string zoneName);
  /// "https://dns.test:" + port; reach it with the loopback host "dns.test".
  std::string api() const;
  void addRecord(const std::string& type, const std::string& name, const std::string& content);
  std::vector<boost::json::object> records() const;
  std::vector<StubCall> calls() const { return stub_.calls(); }
  void setFailing(bool failing);

 private:
  StubAnswer answer(const StubCall& call);
  mutable std::mutex mutex_;
  std::string zoneName_;
  std::vector<boost::json::object> records_;
  int nextId_ = 1;
  bool failing_ = false;
  TlsStub stub_;
};

}  // namespace dravik::testing
