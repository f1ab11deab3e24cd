#include "server_config.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "net/peer_ranges.h"

namespace dravik {

namespace {

const char* const kDefaultEnvFile = "/opt/dravik/dravik.env";

std::string _trim(std::string s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

double _real(const std::string& option, const std::string& value, double low) {
  std::size_t used = 0;
  double v = 0;
  try {
    v = std::stod(value, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != value.size() || value.empty() || !std::isfinite(v) || v < low)
    throw std::invalid_argument(option + ": not a number of at least " + std::to_string(low) + ": " + value);
  return v;
}

long long _integer(const std::string& option, const std::string& value, long long low, long long high) {
  std::size_t used = 0;
  long long v = 0;
  try {
    v = std::stoll(value, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != value.size() || value.empty() || v < low || v > high)
    throw std::invalid_argument(option + ": not a whole number from " + std::to_string(low) + " to " +
                                std::to_string(high) + ": " + value);
  return v;
}

}  // namespace

std::chrono::milliseconds ServerConfig::roundLength() const {
  return std::chrono::milliseconds(static_cast<std::int64_t>(std::llround(roundMinutes * 60000.0)));
}

double ServerConfig::protectionHours(double hours) const {
  constexpr double kStandardRoundMinutes = 30 * 24 * 60;
  return friends ? hours * std::min(1.0, roundMinutes / kStandardRoundMinutes) : hours;
}

std::map<std::string, std::string> readEnvFile(const std::string& text) {
  std::map<std::string, std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    line = _trim(line);
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("export ", 0) == 0) line = _trim(line.substr(7));
    const auto eq = line.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    std::string name = _trim(line.substr(0, eq));
    std::string value = _trim(line.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    out[name] = value;
  }
  return out;
}

namespace {

// One option with its value into the configuration; the environment file is read after them all.
void _setOption(ServerConfig& c, const std::string& option, const std::string& v,
                std::optional<std::string>& envFile) {
  if (option == "--data-dir") {
    c.dataDir = v;
  } else if (option == "--assets-dir") {
    c.assetsDir = v;
  } else if (option == "--host") {
    c.host = v;
  } else if (option == "--port") {
    c.port = static_cast<int>(_integer(option, v, 0, 65535));
  } else if (option == "--public-url") {
    c.publicUrl = v;
  } else if (option == "--minutes-per-day") {
    c.minutesPerDay = _real(option, v, 0);
    if (c.minutesPerDay <= 0) throw std::invalid_argument(option + ": must be above 0");
  } else if (option == "--round-minutes") {
    c.roundMinutes = _real(option, v, 0);
    if (c.roundMinutes <= 0) throw std::invalid_argument(option + ": must be above 0");
  } else if (option == "--ca-file") {
    c.caFile = v;
  } else if (option == "--loopback-host") {
    c.loopbackHosts.push_back(v);
  } else if (option == "--push-token-url") {
    c.pushTokenUrl = v;
  } else if (option == "--push-send-host") {
    c.pushSendHost = v;
  } else if (option == "--dns-api") {
    c.dnsApiUrl = v;
  } else if (option == "--env-file") {
    envFile = v;
  } else if (option == "--save-every-ms") {
    c.saveEvery = std::chrono::milliseconds(_integer(option, v, 1, 3600000));
    // The clock checks for due saves once per step.
    if (c.saveEvery < c.tick) c.tick = c.saveEvery;
  } else if (option == "--request-log") {
    c.requestLog = v;
  } else if (option == "--trusted-proxy") {
    const std::string address = canonicalAddress(v);
    if (address.empty()) throw std::invalid_argument(option + ": not an IP address: " + v);
    c.trustedProxies.push_back(address);
  } else {
    throw std::invalid_argument("unknown option " + option);
  }
}

// The administration token: the environment file's, else the process environment's.
void _readAdminToken(ServerConfig& c, const std::optional<std::string>& envFile) {
  const std::string file = envFile.value_or(kDefaultEnvFile);
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::invalid_argument("cannot read the environment file " + file);
    std::ostringstream text;
    text << in.rdbuf();
    const auto vars = readEnvFile(text.str());
    if (auto it = vars.find("DRAVIK_ADMIN_TOKEN"); it != vars.end()) c.adminToken = it->second;
  } else if (envFile) {
    throw std::invalid_argument("no environment file " + file);
  }
  if (c.adminToken.empty()) {
    if (const char* token = std::getenv("DRAVIK_ADMIN_TOKEN")) c.adminToken = token;
  }
}

}  // namespace

std::string serverUsage() {
  return "usage: dravik-server [options]\n"
         "  --data-dir DIR          data folder, created when missing (default data)\n"
         "  --assets-dir DIR        assets folder holding geo/ and data/ (default assets)\n"
         "  --host ADDRESS          address to listen on (default 127.0.0.1)\n"
         "  --port N                port to listen on, 0 for any free port (default 8080)\n"
         "  --public-url URL        the server's public https address (default none)\n"
         "  --minutes-per-day M     real minutes per game day of new rounds (default 15; outside 1 to 1440\n"
         "                          only the round this start creates, never saved)\n"
         "  --round-minutes M       length of a new round in real minutes (default 43200)\n"
         "  --ca-file FILE          CA bundle for calls to other servers (default: the system's)\n"
         "  --loopback-host NAME    reach the host NAME on 127.0.0.1 (repeatable)\n"
         "  --push-token-url URL    the push service's token endpoint (default Google's)\n"
         "  --push-send-host URL    the push service's send host (default Firebase's)\n"
         "  --dns-api URL           the fleet's DNS API (default Cloudflare's)\n"
         "  --env-file FILE         file with DRAVIK_ADMIN_TOKEN=... (default /opt/dravik/dravik.env)\n"
         "  --save-every-ms N       save a changed round at most every N ms (default 30000)\n"
         "  --request-log FILE      append one line per answered HTTP request (default none)\n"
         "  --trusted-proxy ADDRESS believe the X-Forwarded-For of this peer, a reverse proxy (repeatable)\n"
         "  --trusted-proxy-cloudflare  those proxies sit behind Cloudflare: believe their CF-Connecting-IP\n"
         "  --help                  this text\n";
}

ServerOptions parseServerOptions(const std::vector<std::string>& args) {
  ServerOptions out;
  ServerConfig& c = out.config;
  std::optional<std::string> envFile;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string option = args[i];
    std::optional<std::string> value;
    if (const auto eq = option.find('='); option.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = option.substr(eq + 1);
      option = option.substr(0, eq);
    }
    if (option == "--help" || option == "-h") {
      out.help = true;
      continue;
    }
    if (option == "--trusted-proxy-cloudflare" && !value) {
      c.trustedProxyCloudflare = true;
      continue;
    }
    if (!value) {
      if (i + 1 >= args.size()) throw std::invalid_argument(option + ": missing value");
      value = args[++i];
    }
    _setOption(c, option, *value, envFile);
  }
  _readAdminToken(c, envFile);
  return out;
}

}  // namespace dravik
