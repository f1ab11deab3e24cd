#include "fleet/remote_commands.h"

#include <openssl/evp.h>

#include <regex>
#include <stdexcept>

#include "data_files.h"

namespace dravik {

std::string shellWord(const std::string& value) {
  std::string out = "'";
  for (char c : value) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string fileSha256(const std::filesystem::path& file) {
  const std::string bytes = readFileBytes(file);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("cannot hash " + file.filename().string());
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 0xF];
  }
  return out;
}

// Unpacks the uploaded bundle once its digest matches the main server's copy, and installs it.
std::string installCommand(const std::string& digest, bool intoRounds) {
  std::string cmd = "set -e; cd /tmp; echo " + shellWord(digest + "  dravik-server.tar.gz") +
                    " | sha256sum -c --quiet; rm -rf dravik-server; tar xzf dravik-server.tar.gz; "
                    "bash dravik-server/install.sh >/tmp/dravik-install.log 2>&1; "
                    "if [ -f /tmp/app.json ]; then install -o dravik -g dravik -m 644 /tmp/app.json "
                    "/opt/dravik/data/app.json";
  if (intoRounds)
    cmd +=
        "; for d in /opt/dravik/rounds/*/data; do if [ -d \"$d\" ]; then install -o dravik -g dravik -m 644 "
        "/tmp/app.json \"$d/app.json\"; fi; done";
  return cmd + "; fi";
}

const char* const kAppOnlyCommand =
    "set -e; if [ -f /tmp/app.json ]; then install -o dravik -g dravik -m 644 /tmp/app.json "
    "/opt/dravik/data/app.json; for d in /opt/dravik/rounds/*/data; do if [ -d \"$d\" ]; then install -o "
    "dravik "
    "-g dravik -m 644 /tmp/app.json \"$d/app.json\"; fi; done; fi";

std::string redactedOutput(const std::string& text, const std::string& secret) {
  static const std::regex token(R"(TOKEN=\S+)");
  std::string out = std::regex_replace(text, token, "TOKEN=***");
  if (!secret.empty())
    for (std::size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + 3))
      out.replace(at, secret.size(), "***");
  return out;
}

std::string lastChars(const std::string& text, std::size_t n) {
  std::size_t count = 0;
  for (std::size_t i = text.size(); i > 0; --i) {
    if ((static_cast<unsigned char>(text[i - 1]) & 0xC0) != 0x80 && ++count == n) return text.substr(i - 1);
  }
  return text;
}

}  // namespace dravik
