/*
 * Builds the reply that carries the administration page, with a policy derived from the page's own
 * text. Each inline script and style is cut out of the HTML, hashed and named in the policy, so a
 * changed page gets matching hashes without a list kept by hand. The policy is worked out on the
 * first call and shared by later replies.
 */
#include "admin_page.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <vector>

namespace dravik {

namespace {

// The texts between each "<tag>" and "</tag>" of the page (the page writes
// its style and script elements without attributes).
std::vector<std::string_view> _elementTexts(std::string_view page, std::string_view tag) {
  const std::string open = "<" + std::string(tag) + ">";
  const std::string close = "</" + std::string(tag) + ">";
  std::vector<std::string_view> out;
  // The search resumes after the closing tag, so an opening tag inside an element's text is not
  // taken for a new element.
  for (std::size_t at = page.find(open); at != std::string_view::npos; at = page.find(open, at)) {
    const std::size_t begin = at + open.size();
    const std::size_t end = page.find(close, begin);
    if (end == std::string_view::npos) break;
    out.push_back(page.substr(begin, end - begin));
    at = end + close.size();
  }
  return out;
}

std::string _sourceHashes(std::string_view page, std::string_view tag) {
  std::string out;
  for (std::string_view text : _elementTexts(page, tag)) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    // Base64 writes 4 characters for each 3 bytes begun: 32 bytes give 4 * (34 / 3) = 44, plus one
    // for the ending NUL, which n leaves out.
    unsigned char encoded[4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1];
    const int n = EVP_EncodeBlock(encoded, digest, SHA256_DIGEST_LENGTH);
    out +=
        " 'sha256-" + std::string(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(n)) + "'";
  }
  return out;
}

}  // namespace

const std::string& adminPagePolicy() {
  static const std::string policy = [] {
    const std::string_view page = adminPage();
    return "default-src 'none'; script-src" + _sourceHashes(page, "script") + "; style-src" +
           _sourceHashes(page, "style") +
           "; img-src data:; connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
  }();
  return policy;
}

void adminPageReply(HttpReply& reply) {
  reply.status = 200;
  reply.set("Content-Type", "text/html; charset=utf-8");
  reply.set("Content-Security-Policy", adminPagePolicy());
  reply.set("Referrer-Policy", "no-referrer");
  reply.set("X-Content-Type-Options", "nosniff");
  reply.body = std::string(adminPage());
}

}  // namespace dravik
