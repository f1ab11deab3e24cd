/*
 * Sends push notifications to devices through Firebase Cloud Messaging, on behalf of a Google
 * service account. The account's JSON is parsed and its RSA key checked before a sender exists;
 * each send then takes an access token, either the kept one or a new one bought with a freshly
 * signed assertion. The kept token and its expiry are shared between threads under tokenMutex_. A
 * bad account file raises PushFormatError, while failed calls to Google raise runtime_error with
 * the reason. Separate functions turn a game topic into the channel, colour and title of a
 * notification.
 */
#include "push_sender.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "data_files.h"
#include "model/json_util.h"
#include "net/http_client.h"
#include "secure_random.h"

#include <boost/json.hpp>

namespace dravik {

namespace {

// A token counts as expired this long before its real end, so one taken just before a send does
// not run out on the way.
constexpr auto kPushRenewBefore = std::chrono::seconds(300);
constexpr std::int64_t kPushAssertionLife = 3600;
constexpr std::size_t kPushFailureExcerpt = 200;

// Raised when the JSON is readable but its type is wrong or one of the three needed fields is
// missing or empty.
const char* const kNotServiceAccount =
    "هذا ليس ملف «حساب خدمة» من Firebase: افتح إعدادات المشروع ← حسابات الخدمة ← إنشاء مفتاح خاص جديد";

// Missing and non-text values both read as empty, so callers need test for emptiness alone.
std::string _pushText(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_string() ? std::string(v->get_string()) : std::string();
}

// RFC 4648's standard alphabet, "=" padding only at the end.
std::string _pushBase64Decode(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  std::string out;
  // Collects six bits per character and gives out a byte once eight are there. For "TW" the values
  // 19 and 22 make 1238 in twelve bits; shifted right by the remaining 4 that is 77, "M". Older
  // bits stay above the counted ones and are masked off, so their overflow is harmless.
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    const int v = value(c);
    if (v < 0) throw PushFormatError("المفتاح الخاص ليس Base64 صالحاً");
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  // Six bits left over mean a single character in the last group, which cannot hold a byte. Two or
  // three characters leave 4 or 2 bits and are accepted, with or without their padding.
  if (count >= 6) throw PushFormatError("المفتاح الخاص ليس Base64 صالحاً");
  return out;
}

// Removes every "-----LABEL-----" marker and every white-space character.
std::string _pushPemBody(std::string_view pem) {
  std::string out;
  std::size_t i = 0;
  while (i < pem.size()) {
    if (pem.compare(i, 5, "-----") == 0) {
      const std::size_t close = pem.find("-----", i + 5);
      // A marker needs closing dashes and a label without a dash. Dashes that form no marker are
      // copied to the output, where the Base64 decoder refuses them.
      if (close != std::string_view::npos &&
          pem.substr(i + 5, close - i - 5).find('-') == std::string_view::npos) {
        i = close + 5;
        continue;
      }
    }
    const char c = pem[i++];
    if (!std::isspace(static_cast<unsigned char>(c))) out.push_back(c);
  }
  return out;
}

struct PushBnDeleter {
  void operator()(BIGNUM* n) const { BN_free(n); }
};
using PushBn = std::unique_ptr<BIGNUM, PushBnDeleter>;

PushBn _pushParam(const EVP_PKEY* key, const char* name) {
  BIGNUM* n = nullptr;
  // Given a null pointer, OpenSSL allocates the number itself and the caller owns it, hence the
  // wrapper. A key without this parameter yields null.
  if (EVP_PKEY_get_bn_param(key, name, &n) != 1) return nullptr;
  return PushBn(n);
}

std::string _pushFormEncoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned bytes keep the shift below within the sixteen digits, also for bytes above 127. A
  // colon, 0x3A, becomes "%3A".
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

}  // namespace

// ---- channels and titles -----------------------------------------------------------------------

PushChannel pushChannel(std::string_view topic) {
  // Topics share three named channels; whatever matches none of them, an unknown or empty topic
  // included, falls to the attacks channel.
  if (topic == "build" || topic == "research") return {"dravik_progress", "#22C55E"};
  if (topic == "message" || topic == "diplomacy" || topic == "council")
    return {"dravik_diplomacy", "#8B5CF6"};
  if (topic == "world") return {"dravik_world", "#06B6D4"};
  return {"dravik_attacks", "#DC2626"};
}

std::string channelColour(std::string_view channel) {
  // Tries one topic for each channel other than attacks, so the colours stay defined in
  // pushChannel alone. "dravik_world" matches at the third try; the attacks channel and unknown
  // ones get the red below. A new channel needs a topic in this list.
  for (std::string_view topic : {"build", "message", "world"})
    if (pushChannel(topic).id == channel) return pushChannel(topic).colour;
  return "#DC2626";
}

std::string pushTitle(std::string_view text, std::string_view topic) {
  // The text is consulted for building news and for topics not named here; the others have one
  // title each. The phrases searched for must match the wording of the game's messages, or the
  // title falls back to the general one.
  if (topic == "build")
    return text.find("ترقية") != std::string_view::npos ? "زنتار: اكتملت الترقية" : "زنتار: اكتمل البناء";
  if (topic == "research") return "زنتار: إنجاز علمي";
  if (topic == "message") return "زنتار: رسالة جديدة";
  if (topic == "diplomacy") return "زنتار: عرض دبلوماسي";
  if (topic == "council") return "زنتار: مجلس الأمن";
  if (topic == "world") return "زنتار: أخبار العالم";
  // War comes before the early warning, so a text that begins as a warning but also tells of a
  // declared war gets the war title.
  if (text.find("أعلنت الحرب") != std::string_view::npos || text.find("دخلت الحرب") != std::string_view::npos)
    return "زنتار: إعلان حرب!";
  if (text.starts_with("إنذار")) return "زنتار: إنذار مبكر";
  return "زنتار: هجوم على دولتك!";
}

// ---- the client --------------------------------------------------------------------------------

void PushSender::KeyDeleter::operator()(evp_pkey_st* key) const {
  EVP_PKEY_free(key);
}

PushSender::PushSender(std::string projectId, std::string clientEmail, Key key, const HttpClient& http,
                       PushEndpoints endpoints, ServerClock clock)
    : projectId_(std::move(projectId)),
      clientEmail_(std::move(clientEmail)),
      key_(std::move(key)),
      http_(http),
      endpoints_(std::move(endpoints)),
      clock_(std::move(clock)) {}

std::unique_ptr<PushSender> PushSender::parse(std::string_view text, const HttpClient& http,
                                              PushEndpoints endpoints, ServerClock clock) {
  json::value v;
  try {
    v = parseJson(text);
  } catch (const std::exception&) {
    // Replaces the parser's own exception, so that callers see the same error type for each kind
    // of bad file.
    throw PushFormatError("الملف ليس JSON صالحاً");
  }
  if (!v.is_object()) throw PushFormatError("الملف ليس JSON صالحاً");
  const json::object& o = v.get_object();
  std::string projectId = _pushText(o, "project_id");
  std::string clientEmail = _pushText(o, "client_email");
  const std::string privateKey = _pushText(o, "private_key");
  if (_pushText(o, "type") != "service_account" || projectId.empty() || clientEmail.empty() ||
      privateKey.empty())
    throw PushFormatError(kNotServiceAccount);
  // The key is read after the cheap field checks, and a failure here throws before a sender is
  // made.
  Key key = _readKey(privateKey);
  return std::unique_ptr<PushSender>(new PushSender(std::move(projectId), std::move(clientEmail),
                                                    std::move(key), http, std::move(endpoints),
                                                    std::move(clock)));
}

// Gives null both when the file is absent and when it cannot be read or parsed, so a damaged file
// leaves the caller without a sender but does not throw.
std::unique_ptr<PushSender> PushSender::load(const std::filesystem::path& file, const HttpClient& http,
                                             PushEndpoints endpoints, ServerClock clock) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return nullptr;
  try {
    return parse(readFileBytes(file), http, std::move(endpoints), std::move(clock));
  } catch (const std::exception&) {
    return nullptr;
  }
}

void PushSender::save(const std::filesystem::path& file, std::string_view text) {
  // The file holds a private key: written whole, mode 0600, or not at all.
  writeAtomic(file, text);
}

// Goes from PEM text to DER bytes to a PKCS #8 structure to an OpenSSL key, and accepts RSA alone
// because the assertion is signed with RS256.
PushSender::Key PushSender::_readKey(std::string_view pem) {
  const std::string der = _pushBase64Decode(_pushPemBody(pem));
  // The decoder advances the pointer it is given, so it gets this separate one. The bytes stay
  // owned by the string, which must outlive the call.
  const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
  PKCS8_PRIV_KEY_INFO* info = d2i_PKCS8_PRIV_KEY_INFO(nullptr, &bytes, static_cast<long>(der.size()));
  if (!info) throw PushFormatError("المفتاح الخاص ليس مفتاح PKCS #8 صالحاً");
  Key key(EVP_PKCS82PKEY(info));
  // The conversion does not take over the structure, so it is freed here, before the check that
  // may throw.
  PKCS8_PRIV_KEY_INFO_free(info);
  if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA)
    throw PushFormatError("المفتاح الخاص ليس مفتاح RSA صالحاً");
  // Signing needs the private part, so a key lacking the modulus, either factor or the private
  // exponent is refused now instead of at the first send.
  const PushBn n = _pushParam(key.get(), OSSL_PKEY_PARAM_RSA_N);
  const PushBn p = _pushParam(key.get(), OSSL_PKEY_PARAM_RSA_FACTOR1);
  const PushBn q = _pushParam(key.get(), OSSL_PKEY_PARAM_RSA_FACTOR2);
  const PushBn d = _pushParam(key.get(), OSSL_PKEY_PARAM_RSA_D);
  if (!n || !p || !q || !d) throw PushFormatError("المفتاح الخاص ليس مفتاح RSA صالحاً");
  std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> ctx(BN_CTX_new(), BN_CTX_free);
  PushBn product(BN_new());
  // A damaged key can still parse, so the two factors are multiplied and compared with the
  // modulus: 3 and 11 fit 33 but not 35. Failed allocations end in the same error.
  if (!ctx || !product || BN_mul(product.get(), p.get(), q.get(), ctx.get()) != 1 ||
      BN_cmp(product.get(), n.get()) != 0)
    throw PushFormatError("المفتاح الخاص غير متسق: حاصل ضرب العاملين لا يساوي المعامل");
  return key;
}

// Builds a JSON Web Token: header and claims, each in URL-safe Base64 and joined by a dot, then
// the signature over exactly that text. The audience has to be the token address the assertion is
// posted to.
std::string PushSender::assertion(UtcTime now) const {
  const std::int64_t iat = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  const std::string header = base64Url(writeJson(json::object{{"alg", "RS256"}, {"typ", "JWT"}}));
  const std::string claims = base64Url(writeJson(json::object{{"iss", clientEmail_},
                                                              {"scope", endpoints_.scope},
                                                              {"aud", endpoints_.tokenUrl},
                                                              {"iat", iat},
                                                              {"exp", iat + kPushAssertionLife}}));
  const std::string signedPart = header + "." + claims;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> md(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // Signing takes two calls: the first, without a buffer, asks how much room the signature may
  // need, and the second fills it. A 2048-bit key needs 256 bytes.
  std::size_t length = 0;
  const auto* data = reinterpret_cast<const unsigned char*>(signedPart.data());
  // RSA keys sign with PKCS #1 v1.5 padding unless told otherwise.
  if (!md || EVP_DigestSignInit(md.get(), nullptr, EVP_sha256(), nullptr, key_.get()) != 1 ||
      EVP_DigestSign(md.get(), nullptr, &length, data, signedPart.size()) != 1)
    throw std::runtime_error("push assertion: signing failed");
  std::string signature(length, '\0');
  if (EVP_DigestSign(md.get(), reinterpret_cast<unsigned char*>(signature.data()), &length, data,
                     signedPart.size()) != 1)
    throw std::runtime_error("push assertion: signing failed");
  // The second call reports the length really used, which may be below the room asked for.
  signature.resize(length);
  return signedPart + "." + base64Url(signature);
}

// The lock is held for reading and for storing the token, not during the request, so a slow answer
// does not block other threads. Two threads that both find it expired each fetch one; the later
// store stays, and each uses its own.
std::string PushSender::_token() {
  const UtcTime now = clock_();
  {
    std::lock_guard lock(tokenMutex_);
    if (token_ && now < tokenExpiry_) return *token_;
  }
  HttpCall call;
  call.method = "POST";
  call.url = endpoints_.tokenUrl;
  call.connectLimit = std::chrono::seconds(10);
  call.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
  // The grant type's colons need form encoding; the assertion consists of URL-safe Base64 and dots
  // and goes in as it is.
  call.body = "grant_type=" + _pushFormEncoded("urn:ietf:params:oauth:grant-type:jwt-bearer") +
              "&assertion=" + assertion(now);
  const HttpResult result = http_.perform(call);
  if (!result.ok()) throw std::runtime_error("Google token: " + result.failure);
  // A body that is not a JSON object leaves this empty, so the missing token leads to the error
  // below, which still tells the HTTP status.
  json::object reply;
  try {
    json::value v = parseJson(result.body);
    if (v.is_object()) reply = std::move(v.get_object());
  } catch (const std::exception&) {
  }
  const std::string token = _pushText(reply, "access_token");
  if (result.status != 200 || token.empty()) {
    const json::value* error = reply.if_contains("error");
    std::string why;
    // The error may be plain text or a structure; the latter is written out as JSON so that its
    // details are kept.
    if (error) why = error->is_string() ? std::string(error->get_string()) : writeJson(*error);
    throw std::runtime_error("Google token " + std::to_string(result.status) + ": " + why);
  }
  // One hour is assumed when the answer names no lifetime.
  std::int64_t life = 3600;
  if (const json::value* v = reply.if_contains("expires_in"); v && isJsonNumber(*v)) life = jsonInt(*v);
  std::lock_guard lock(tokenMutex_);
  token_ = token;
  // Counted from the time before the request, so delay makes it expire early, not late. A life of
  // 3600 seconds is used for 3300; one of 300 or less is never reused, and each send fetches
  // another.
  tokenExpiry_ = now + std::chrono::seconds(life) - kPushRenewBefore;
  return token;
}

// Checks the account by obtaining a token and lets the failure through as an exception. With a
// token still kept, no request is made.
void PushSender::verify() {
  _token();
}

// True means the service accepted the message, false that the device's registration is no longer
// usable; other failures throw, so a passing fault is not mistaken for a dead device.
bool PushSender::send(const std::string& device, const std::string& body, const std::string& channel,
                      const std::string& title) {
  const std::string token = _token();
  HttpCall call;
  call.method = "POST";
  call.url = endpoints_.sendHost + "/v1/projects/" + projectId_ + "/messages:send";
  call.connectLimit = std::chrono::seconds(10);
  call.headers = {{"Authorization", "Bearer " + token}, {"Content-Type", "application/json; charset=utf-8"}};
  // The message waits at most a day for a device that is offline. The colour is derived from the
  // channel, so the caller cannot pass a mismatched pair.
  call.body = writeJson(json::object{
      {"message",
       json::object{
           {"token", device},
           {"notification", json::object{{"title", title}, {"body", body}}},
           {"android", json::object{{"priority", "high"},
                                    {"ttl", "86400s"},
                                    {"notification", json::object{{"channel_id", channel},
                                                                  {"icon", "ic_stat_dravik"},
                                                                  {"color", channelColour(channel)}}}}}}}});
  const HttpResult result = http_.perform(call);
  if (!result.ok()) throw std::runtime_error("FCM: " + result.failure);
  if (result.status == 200) return true;
  // A 400 alone can also mean a malformed message, so it counts against the device when the body
  // speaks of the registration token.
  if (result.status == 404 || result.body.find("UNREGISTERED") != std::string::npos ||
      (result.status == 400 && result.body.find("registration token") != std::string::npos))
    return false;
  // The first 200 characters, counted as UTF-8 sequences.
  std::string excerpt = result.body;
  // Each round takes one lead byte and then its continuation bytes, those of the form 10xxxxxx, so
  // the cut does not split a character. 300 two-byte Arabic letters are cut at byte 400, after 200
  // letters.
  std::size_t cut = 0;
  for (std::size_t chars = 0; cut < excerpt.size() && chars < kPushFailureExcerpt; ++chars) {
    ++cut;
    while (cut < excerpt.size() && (static_cast<unsigned char>(excerpt[cut]) & 0xC0) == 0x80) ++cut;
  }
  excerpt.resize(cut);
  throw std::runtime_error("FCM " + std::to_string(result.status) + ": " + excerpt);
}

}  // namespace dravik
