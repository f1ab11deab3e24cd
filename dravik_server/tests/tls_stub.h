#pragma once
// A stand-in for a further server of the fleet: HTTPS on 127.0.0.1 with a
// certificate made for the test, answering with a handler the test gives.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace dravik::testing {

/// A throwaway certificate authority's certificate and key, valid for the
/// host names given (PEM files in the folder).
struct TestCertificate {
  std::filesystem::path cert;
  std::filesystem::path key;
};
TestCertificate makeTestCertificate(const std::filesystem::path& folder,
                                    const std::vector<std::string>& hosts);

struct StubCall {
  std::string method;
  std::string target;
  std::string body;
  std::string authorization;
};

struct StubAnswer {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
};

class TlsStub {
 public:
  using Handler = std::function<StubAnswer(const StubCall&)>;
  TlsStub(const TestCertificate& certificate, Handler handler);
  ~TlsStub();
  TlsStub(const TlsStub&) = delete;
  TlsStub& operator=(const TlsStub&) = delete;

  int port() const;
  std::vector<StubCall> calls() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dravik::testing
