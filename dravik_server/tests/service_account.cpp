#include "service_account.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <stdexcept>

#include "secure_random.h"

namespace dravik::testing {

namespace json = boost::json;

namespace {

// Collects six bits per character and emits a byte once eight are waiting. "QQ" is 16 and 16:
// after the second, bits is 1040 and count 12, so 1040 >> 4 = 65 gives "A" and the four bits left
// over are dropped. A character outside the URL-safe alphabet, "=" included, makes the whole
// result empty.
std::string _base64UrlDecode(std::string_view text) {
  std::string out;
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    int v = -1;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    if (c >= '0' && c <= '9') v = c - '0' + 52;
    if (c == '-') v = 62;
    if (c == '_') v = 63;
    if (v < 0) return {};
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  return out;
}

// The memory BIO owns the bytes behind data, so they are copied into out before BIO_free.
std::string _pemOf(EVP_PKEY* key) {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio, &data);
  std::string out(data, static_cast<std::size_t>(n));
  BIO_free(bio);
  return out;
}

// Returns the value still percent-encoded, or an empty string when the name is absent. For
// "a=1&b=2" and "b", the first pair ends at 3, the next starts at 4 and yields "2". At the last
// pair min() turns npos into the body's size, so start then passes the end and the loop stops.
std::string _formValue(const std::string& body, const std::string& name) {
  std::size_t start = 0;
  while (start <= body.size()) {
    const std::size_t end = std::min(body.find('&', start), body.size());
    const std::string pair = body.substr(start, end - start);
    if (pair.rfind(name + "=", 0) == 0) return pair.substr(name.size() + 1);
    start = end + 1;
  }
  return {};
}

}  // namespace

TestKey::TestKey() {
  // Small enough to make quickly under the sanitizers; the code is the same for 2048 bits.
  key_ = EVP_RSA_gen(1024);
  if (!key_) throw std::runtime_error("no RSA key");
}

TestKey::~TestKey() {
  EVP_PKEY_free(key_);
}

std::string TestKey::pem() const {
  return _pemOf(key_);
}

std::string TestKey::brokenPem() const {
  const char* names[] = {OSSL_PKEY_PARAM_RSA_N,         OSSL_PKEY_PARAM_RSA_E,
                         OSSL_PKEY_PARAM_RSA_D,         OSSL_PKEY_PARAM_RSA_FACTOR1,
                         OSSL_PKEY_PARAM_RSA_FACTOR2,   OSSL_PKEY_PARAM_RSA_EXPONENT1,
                         OSSL_PKEY_PARAM_RSA_EXPONENT2, OSSL_PKEY_PARAM_RSA_COEFFICIENT1};
  std::vector<BIGNUM*> values;
  OSSL_PARAM_BLD* build = OSSL_PARAM_BLD_new();
  for (const char* name : names) {
    // Starting from null makes OpenSSL allocate the number, which this function must then free.
    BIGNUM* n = nullptr;
    EVP_PKEY_get_bn_param(key_, name, &n);
    if (name == std::string(OSSL_PKEY_PARAM_RSA_FACTOR2)) BN_add_word(n, 2);
    // The builder keeps pointers to these numbers rather than copies, so they are freed only after
    // OSSL_PARAM_BLD_to_param has run.
    values.push_back(n);
    OSSL_PARAM_BLD_push_BN(build, name, n);
  }
  OSSL_PARAM* params = OSSL_PARAM_BLD_to_param(build);
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
  EVP_PKEY* broken = nullptr;
  EVP_PKEY_fromdata_init(ctx);
  EVP_PKEY_fromdata(ctx, &broken, EVP_PKEY_KEYPAIR, params);
  // If OpenSSL declines to assemble the key, broken stays null and the result is an empty string.
  std::string out = broken ? _pemOf(broken) : std::string();
  EVP_PKEY_free(broken);
  EVP_PKEY_CTX_free(ctx);
  OSSL_PARAM_free(params);
  OSSL_PARAM_BLD_free(build);
  for (BIGNUM* n : values) BN_free(n);
  return out;
}

// The header must match character for character, so other spacing or field order fails. The
// signature is checked over the still encoded text before the second dot. claims is written only
// after the signature has verified.
bool TestKey::verifies(const std::string& jwt, json::object* claims) const {
  const std::size_t first = jwt.find('.');
  const std::size_t second = jwt.find('.', first + 1);
  if (first == std::string::npos || second == std::string::npos) return false;
  const std::string head = _base64UrlDecode(jwt.substr(0, first));
  if (head != R"({"alg":"RS256","typ":"JWT"})") return false;
  const std::string signedPart = jwt.substr(0, second);
  const std::string signature = _base64UrlDecode(jwt.substr(second + 1));
  EVP_MD_CTX* md = EVP_MD_CTX_new();
  // This context belongs to md and is freed with it, so it gets no free of its own.
  EVP_PKEY_CTX* pctx = nullptr;
  bool ok =
      EVP_DigestVerifyInit(md, &pctx, EVP_sha256(), nullptr, key_) == 1 &&
      EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) == 1 &&
      EVP_DigestVerify(md, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                       reinterpret_cast<const unsigned char*>(signedPart.data()), signedPart.size()) == 1;
  EVP_MD_CTX_free(md);
  if (ok && claims)
    *claims = json::parse(_base64UrlDecode(jwt.substr(first + 1, second - first - 1))).as_object();
  return ok;
}

std::string serviceAccountJson(const std::string& pem, const std::string& type,
                               const std::string& projectId) {
  return json::serialize(json::object{{"type", type},
                                      {"project_id", projectId},
                                      {"private_key_id", "k1"},
                                      {"private_key", pem},
                                      {"client_email", "pusher@dravik-test.iam.gserviceaccount.com"}});
}

PushStub::PushStub(const std::filesystem::path& folder, const TestKey& key)
    : key_(key), cert_(makeTestCertificate(folder, {kTokenHost, kSendHost})) {
  // The handler uses the counters, mutex_ and sends_ through this. stub_ is declared after them
  // and is therefore destroyed first, while they still exist.
  stub_ = std::make_unique<TlsStub>(cert_, [this](const StubCall& call) -> StubAnswer {
    if (call.target == "/token") {
      // Refused requests count too: after one refusal, the first token handed out is "at-2".
      ++tokenCalls_;
      json::object claims;
      const bool grant =
          _formValue(call.body, "grant_type") == "urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Ajwt-bearer";
      // The order matters: claims is filled only when verifies() succeeds, and || stops before the
      // at() calls otherwise.
      if (!grant || !key_.verifies(_formValue(call.body, "assertion"), &claims) ||
          std::string_view(claims.at("aud").as_string()) != tokenUrl() ||
          claims.at("exp").as_int64() - claims.at("iat").as_int64() != 3600) {
        ++bad_;
        return {400, R"({"error":"invalid_grant"})"};
      }
      // Comes after the assertion check, so a refusal asked for by the test does not raise bad_.
      if (refuseToken) return {401, R"({"error":"unauthorized_client"})"};
      json::object reply{{"access_token", "at-" + std::to_string(tokenCalls_.load())}};
      if (expiresIn > 0) reply["expires_in"] = expiresIn.load();
      return {200, json::serialize(reply)};
    }
    json::object body = json::parse(call.body).as_object();
    body["authorization"] = call.authorization;
    body["target"] = call.target;
    const std::string device(body.at("message").at("token").as_string());
    {
      // Recorded before the answer is chosen, so sends() also holds the calls answered with an
      // error.
      std::lock_guard lock(mutex_);
      sends_.push_back(body);
    }
    if (device.starts_with("s404")) return {404, R"({"error":{"status":"NOT_FOUND"}})"};
    if (device.starts_with("s400"))
      return {400, R"({"error":{"message":"The registration token is not a valid FCM registration token"}})"};
    if (device.starts_with("s500")) return {500, R"({"error":"backend trouble"})"};
    return {200, R"({"name":"projects/dravik-test/messages/1"})"};
  });
}

// The assertion's "aud" claim must equal this text exactly, port included.
std::string PushStub::tokenUrl() const {
  return "https://" + std::string(kTokenHost) + ":" + std::to_string(stub_->port()) + "/token";
}

std::string PushStub::sendHost() const {
  return "https://" + std::string(kSendHost) + ":" + std::to_string(stub_->port());
}

std::vector<json::object> PushStub::sends() const {
  std::lock_guard lock(mutex_);
  return sends_;
}

}  // namespace dravik::testing
