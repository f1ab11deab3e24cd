/*
 * Pushes raw bytes through the HTTP request reader and, only when that reports a complete request,
 * passes the decoded path and body on to the site file lookup, the percent decoder and the typed
 * body fields. A body longer than the limit for its path aborts the process, so a breach shows up
 * as a crash and not as a quiet pass. One test pins the exact sizes at which the reader changes
 * its answer. The other feeds the same entry point well-formed requests and mutations of them,
 * with no expectations beyond surviving.
 */
#include "request_fuzz.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <cstdlib>
#include <random>

#include "fuzz_mutation.h"
#include "net/body_fields.h"
#include "net/request_reader.h"
#include "net/site_files.h"

namespace dravik::testing {

void fuzzRequestReaders(std::string_view data) {
  const ReadResult read = readRequestBytes(data);
  // Incomplete, too large and malformed input are all accepted outcomes and end the run here; the
  // checks below need a fully read request.
  if (read.outcome != ReadOutcome::Complete) return;
  const HttpRequest& r = read.request;
  // What the reader let through keeps to the limits.
  if (r.body.size() > bodyLimitFor(r.path)) std::abort();
  (void)siteFileFor("/nonexistent-site-folder", r.path);
  (void)percentDecoded(r.path);
  // The outer try covers a body that cannot be read as a map, while the inner ones keep one
  // refused key or type from hiding the remaining reads. Only std::runtime_error counts as a
  // refusal, so an exception outside that family escapes and fails the run.
  try {
    const json::object body = readBodyMap(r.body);
    for (const char* key : {"token", "key", "n", "b"}) {
      try {
        (void)bodyText(body, key);
      } catch (const std::runtime_error&) {
      }
      try {
        (void)bodyInt(body, key);
      } catch (const std::runtime_error&) {
      }
      try {
        (void)bodyBool(body, key);
      } catch (const std::runtime_error&) {
      }
    }
  } catch (const std::runtime_error&) {
  }
}

inline namespace DRAVIK_UNITY_ID {

// Builds a request whose framing always matches its body, either by Content-Length or as one chunk
// followed by the closing zero chunk. A 16384-byte chunked body is announced as "4000", since
// chunk sizes are written in hexadecimal.
std::string requestBytes(std::string_view method, std::string_view target, std::string_view body,
                         bool chunked = false) {
  std::string out = std::string(method) + " " + std::string(target) + " HTTP/1.1\r\nHost: x\r\n";
  if (chunked) {
    char size[16];
    std::snprintf(size, sizeof size, "%zx", body.size());
    return out + "Transfer-Encoding: chunked\r\n\r\n" + size + "\r\n" + std::string(body) + "\r\n0\r\n\r\n";
  }
  return out + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

TEST(RequestFuzz, ReaderKeepsItsLimitsOnTheEdges) {
  const std::string atLimit(16384, 'x');
  struct Case {
    std::string bytes;
    ReadOutcome outcome;
  };
  // Each limit is tried from both sides: /api/join takes 16384 bytes and refuses 16385, in both
  // framings, while the /admin/node path takes 16385 and refuses 1048577.
  const std::vector<Case> cases = {
      {requestBytes("POST", "/api/join", atLimit), ReadOutcome::Complete},
      {requestBytes("POST", "/api/join", atLimit + "x"), ReadOutcome::TooLarge},
      {requestBytes("POST", "/api/join", atLimit, true), ReadOutcome::Complete},
      {requestBytes("POST", "/api/join", atLimit + "x", true), ReadOutcome::TooLarge},
      {requestBytes("POST", "/admin/node/a/x", atLimit + "x"), ReadOutcome::Complete},
      {requestBytes("POST", "/admin/node/a/x", std::string(1 << 20, 'y') + "y"), ReadOutcome::TooLarge},
      {"GET / HTTP/1.1\r\nHost: x\r\nX: " + std::string(9000, 'a') + "\r\n\r\n", ReadOutcome::TooLarge},
      {"GET / HTTP/1.1\r\nHost: x\r\n", ReadOutcome::Incomplete},
      {"NOT A REQUEST\r\n\r\n", ReadOutcome::Malformed},
  };
  for (const Case& c : cases) {
    // Only the first 40 bytes go into the trace, so a failure does not print a body of many
    // kilobytes.
    SCOPED_TRACE(c.bytes.substr(0, 40));
    EXPECT_EQ(static_cast<int>(readRequestBytes(c.bytes).outcome), static_cast<int>(c.outcome));
  }
  const ReadResult read =
      readRequestBytes("GET /a/b?x=1&y HTTP/1.1\r\nHost: h\r\nUpgrade: websocket\r\n\r\n");
  ASSERT_EQ(read.outcome, ReadOutcome::Complete);
  EXPECT_EQ(read.request.path, "/a/b");
  EXPECT_EQ(read.request.query, "x=1&y");
  EXPECT_EQ(read.request.header("host"), "h");
}

// Mutates well-formed requests a bounded number of times with a fixed seed.
TEST(RequestFuzz, MutatedRequestsAreRefusedOrReadButNeverCrash) {
  const std::vector<std::string> seeds = {
      requestBytes("POST", "/api/registry/where", R"({"key":"k","phone":"05","mode":null})"),
      requestBytes("POST", "/api/join", R"([1,{"token":true}])", true),
      requestBytes("GET", "/img/%2e%2e/a.png?x=%zz", ""),
      requestBytes("POST", "/admin/node/ab/players", R"({"n":1e400,"b":"\u00e9"})"),
  };
  std::mt19937 random(20261216);
  using namespace std::string_view_literals;
  // The sv suffix keeps the embedded zero byte and what follows it; a view made from a plain C
  // string would end at that byte.
  const std::string_view specials = "{}[]\":,0123456789%./\\\r\n: \x00\xff-eEtfn"sv;
  for (const std::string& seed : seeds) {
    fuzzRequestReaders(seed);
    for (int i = 0; i < 150; ++i) fuzzRequestReaders(mutated(seed, random, specials));
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
