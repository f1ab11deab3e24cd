/*
 * Speaks to Cloudflare's v4 API over the HTTP client the caller supplies, one blocking call at a
 * time. The public operations build a path, pass it through _call, which turns a transport
 * failure, a non-JSON reply or a reply without a true "success" into DnsError, and then read the
 * "result" list. Changes to a name begin with a lookup, because updates and deletions address a
 * record by the id found there. Only zoneOf turns errors into a refusal text; the others let them
 * reach the caller.
 */
#include "fleet/dns_records.h"

#include <boost/json.hpp>

#include "model/json_util.h"
#include "net/http_client.h"

namespace dravik {

namespace {

// Gives a reference into the answer, so the caller must keep the answer in a named variable while
// it reads the list. A missing or non-array "result" reads as an empty list; that one is static,
// so its reference stays valid too.
const json::array& _dnsResult(const json::object& answer) {
  static const json::array none;
  const json::value* r = answer.if_contains("result");
  return r && r->is_array() ? r->get_array() : none;
}

std::string _dnsIdOf(const json::value& entry) {
  const json::object* o = entry.if_object();
  const json::value* id = o ? o->if_contains("id") : nullptr;
  if (!id || !id->is_string()) throw DnsError("Cloudflare: a record without an id");
  return std::string(id->get_string());
}

}  // namespace

// Walks label by label. For "example.com" the first dot is at 7, giving "example", then start
// becomes 8 and "com" is the last label. An empty label is refused, so "a..b" and a trailing dot
// both fail, while a single label without a dot passes.
bool validDomain(const std::string& name) {
  if (name.empty() || name.size() > 253) return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = name.find('.', start);
    const std::string label = name.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
      if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'))
        return false;
    if (dot == std::string::npos) return true;
    start = dot + 1;
  }
}

std::string urlEncoded(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The byte must be unsigned: a negative char would give a negative index into the hex digits. A
  // space, 0x20, becomes "%20", and a two-byte UTF-8 letter becomes two escapes.
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0xF];
    }
  }
  return out;
}

json::object Cloudflare::_call(const std::string& method, const std::string& path,
                               const json::object* body) const {
  if (!http) throw DnsError("Cloudflare: no HTTP client");
  HttpCall call;
  call.method = method;
  call.url = api + "/client/v4" + path;
  call.headers = {{"Authorization", "Bearer " + token}, {"Content-Type", "application/json"}};
  if (body) call.body = writeJson(*body);
  call.connectLimit = kConnectLimit;
  call.headLimit = kAnswerLimit;
  const HttpResult result = http->perform(call);
  if (!result.ok()) throw DnsError("Cloudflare: " + result.failure);
  json::value answer;
  try {
    answer = parseJson(result.body);
  } catch (const std::exception&) {
    throw DnsError("Cloudflare: HTTP " + std::to_string(result.status) + " without a JSON answer");
  }
  if (!answer.is_object())
    throw DnsError("Cloudflare: HTTP " + std::to_string(result.status) + " without a JSON answer");
  json::object& o = answer.get_object();
  const json::value* success = o.if_contains("success");
  // Success is judged by the body and not by the HTTP status; a missing or non-boolean "success"
  // counts as failure.
  if (!success || !success->is_bool() || !success->get_bool()) {
    const json::value* errors = o.if_contains("errors");
    throw DnsError("Cloudflare: " + (errors ? writeJson(*errors) : std::string("null")));
  }
  return std::move(o);
}

std::pair<std::optional<std::string>, std::optional<std::string>> Cloudflare::zoneOf(
    HttpClient& http, const std::string& api, const std::string& token, const std::string& domain) {
  const Cloudflare probe{token, "", domain, &http, api};
  try {
    const json::object answer = probe._call("GET", "/zones?name=" + urlEncoded(domain));
    const json::array& zones = _dnsResult(answer);
    if (zones.empty()) return {std::nullopt, "النطاق " + domain + " غير موجود في حساب Cloudflare هذا"};
    // An entry without a text id throws here, and the catch below makes it a refusal, so exactly
    // one half of the pair is set.
    return {_dnsIdOf(zones.front()), std::nullopt};
  } catch (const std::exception& e) {
    return {std::nullopt, std::string("رفضت Cloudflare الرمز أو لا صلاحية له: ") + e.what()};
  }
}

std::optional<std::string> Cloudflare::ipOf(const std::string& name) const {
  const json::object answer =
      _call("GET", "/zones/" + urlEncoded(zone) + "/dns_records?name=" + urlEncoded(name) + "&type=A");
  const json::array& records = _dnsResult(answer);
  if (records.empty()) return std::nullopt;
  const json::object* first = records.front().if_object();
  const json::value* content = first ? first->if_contains("content") : nullptr;
  if (!content || !content->is_string()) return std::nullopt;
  return std::string(content->get_string());
}

void Cloudflare::pointTo(const std::string& name, const std::string& ip) const {
  const std::string base = "/zones/" + urlEncoded(zone) + "/dns_records";
  // The lookup has no type filter, unlike ipOf, so an existing record of another type is
  // overwritten by the PUT instead of standing beside a new A record.
  const json::object answer = _call("GET", base + "?name=" + urlEncoded(name));
  const json::array& existing = _dnsResult(answer);
  const json::object record{{"type", "A"}, {"name", name}, {"content", ip}, {"proxied", true}, {"ttl", 1}};
  if (existing.empty()) {
    _call("POST", base, &record);
  } else {
    _call("PUT", base + "/" + urlEncoded(_dnsIdOf(existing.front())), &record);
  }
}

void Cloudflare::remove(const std::string& name) const {
  const std::string base = "/zones/" + urlEncoded(zone) + "/dns_records";
  const json::object answer = _call("GET", base + "?name=" + urlEncoded(name));
  for (const json::value& entry : _dnsResult(answer))
    _call("DELETE", base + "/" + urlEncoded(_dnsIdOf(entry)));
}

}  // namespace dravik
