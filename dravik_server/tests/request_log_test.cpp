// The request log of the dravik-server program: one line per answered request,
// with its method, target and status, and nothing of what the request carried.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "test_server.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

using namespace std::chrono_literals;

// A file that cannot be opened gives an empty list and not an error, so a caller has to check the
// number of lines before indexing.
std::vector<std::string> logLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(RequestLog, OneLinePerRequestWithItsTargetAndStatusAndNoneOfItsSecrets) {
  TempFolder folder;
  const auto data = folder.path() / "data";
  const auto log = folder.path() / "requests.log";
  std::vector<std::string> args = serverArgs(data, DRAVIK_FIXTURES_DIR);
  args.insert(args.end(), {"--request-log", log.string()});
  TestServer server(data, args);
  ASSERT_TRUE(server.started());

  // The same secret travels once as a bearer token and once inside a JSON body, so both ways of
  // leaking into the log are covered.
  const std::string secret = "a-password-that-must-not-be-kept";
  struct Call {
    std::string method, target, body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string line;  // what the log holds after the time
  };
  // Refused calls belong here as much as answered ones: 403, 400 and 404 each have to leave a
  // line, and the query string stays part of the target.
  const std::vector<Call> calls = {
      {"GET", "/health", "", {}, "GET /health 200"},
      {"GET", "/api/version?p=windows", "", {}, "GET /api/version?p=windows 200"},
      {"GET", "/admin/overview", "", {{"Authorization", "Bearer " + secret}}, "GET /admin/overview 403"},
      {"POST", "/api/join", "{\"device\":\"x\",\"name\":\"" + secret + "\"}", {}, "POST /api/join 400"},
      {"GET", "/no/such/page", "", {}, "GET /no/such/page 404"},
  };
  for (const Call& c : calls) {
    const HttpAnswer answer = httpRequest(server.port(), c.method, c.target, c.body, c.headers);
    ASSERT_NE(answer.status, 0) << c.target;
  }
  // The log is read while the server is still running, so a line must already have reached the
  // file by then and not only at shutdown.
  const std::vector<std::string> lines = logLines(log);
  // Has to be an ASSERT, because the loop below indexes lines by the position of the call.
  ASSERT_EQ(lines.size(), calls.size());
  // The fraction of a second is optional and forms group 1, so the text after the time is group 2:
  // "[2026-01-01T00:00:00.5Z] GET /health 200" yields "GET /health 200".
  const std::regex form(R"(^\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?Z\] (.*)$)");
  for (std::size_t i = 0; i < calls.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i], m, form)) << lines[i];
    EXPECT_EQ(m[2].str(), calls[i].line);
    EXPECT_EQ(lines[i].find(secret), std::string::npos) << lines[i];
  }
  EXPECT_EQ(server.terminate(), 0);
}

TEST(RequestLog, AFileThatCannotBeOpenedStopsTheStart) {
  TempFolder folder;
  const auto data = folder.path() / "data";
  std::vector<std::string> args = serverArgs(data, DRAVIK_FIXTURES_DIR);
  // The parent folder is never created, so opening the log for writing fails whatever rights the
  // test runs with.
  args.insert(args.end(), {"--request-log", (folder.path() / "no-such-folder" / "requests.log").string()});
  TestServer server(data, args, 30s);
  EXPECT_FALSE(server.started());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
