/*
 * Turns clear secrets into salted scrypt hashes and checks presented ones against them. hashSecret
 * draws a fresh salt, so the same secret gives a different text each time; matchesSecret reads the
 * salt back out of the stored text, derives the key again and compares. Both go through _derive,
 * so they share one set of costs.
 */
#include "security/secret_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>
#include <vector>

#include "secure_random.h"

namespace dravik {

namespace {

// 128 x 8 x 32768 bytes make the 32 MiB a hash needs. The stored text does not record these costs,
// so changing one makes the hashes already stored stop matching.
constexpr std::uint64_t kCostN = std::uint64_t{1} << 15;
constexpr std::uint64_t kBlockR = 8;
constexpr std::uint64_t kParallelP = 1;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kKeyBytes = 32;
constexpr std::string_view kPrefix = "scrypt$";

std::string _derive(std::string_view secret, std::string_view salt) {
  std::string key(kKeyBytes, '\0');
  // N x r x 128 bytes of work memory, with room to spare.
  const std::uint64_t maxMemory = 64ull * 1024 * 1024;
  if (EVP_PBE_scrypt(secret.data(), secret.size(), reinterpret_cast<const unsigned char*>(salt.data()),
                     salt.size(), kCostN, kBlockR, kParallelP, maxMemory,
                     reinterpret_cast<unsigned char*>(key.data()), key.size()) != 1)
    throw std::runtime_error("scrypt failed");
  return key;
}

int _digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

// URL-safe Base64 without padding back to bytes; none for a malformed text.
bool _decode(std::string_view text, std::string& out) {
  out.clear();
  std::uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    const int d = _digit(c);
    if (d < 0) return false;
    acc = (acc << 6) | static_cast<std::uint32_t>(d);
    bits += 6;
    // Fewer than 8 bits stay over between characters, and those left at the end are dropped: a
    // 22-character salt carries 132 bits, giving 16 bytes and 4 spare bits.
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xff));
    }
  }
  return true;
}

}  // namespace

bool isSecretHash(std::string_view text) {
  return text.substr(0, kPrefix.size()) == kPrefix;
}

std::string hashSecret(std::string_view secret) {
  if (secret.size() < kShortestSecret) return {};
  SecureRandom random;
  const std::string salt = random.bytes(kSaltBytes);
  return std::string(kPrefix) + base64Url(salt) + "$" + base64Url(_derive(secret, salt));
}

bool matchesSecret(std::string_view presented, std::string_view stored) {
  if (presented.size() < kShortestSecret || !isSecretHash(stored)) return false;
  const std::string_view rest = stored.substr(kPrefix.size());
  const auto dollar = rest.find('$');
  if (dollar == std::string_view::npos) return false;
  std::string salt;
  std::string expected;
  if (!_decode(rest.substr(0, dollar), salt) || !_decode(rest.substr(dollar + 1), expected)) return false;
  // The comparison below reads kKeyBytes from both buffers, so the lengths must be settled first;
  // a malformed form is also refused before it costs a scrypt run.
  if (salt.size() != kSaltBytes || expected.size() != kKeyBytes) return false;
  const std::string derived = _derive(presented, salt);
  return CRYPTO_memcmp(derived.data(), expected.data(), kKeyBytes) == 0;
}

std::string storedSecret(std::string_view text) {
  return isSecretHash(text) ? std::string(text) : hashSecret(text);
}

bool sameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

void scrub(std::string& text) {
  // A plain overwrite just before clear() could be optimised away; OPENSSL_cleanse is not.
  if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
  text.clear();
}

}  // namespace dravik
