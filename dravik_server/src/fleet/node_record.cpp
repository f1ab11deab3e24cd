/*
 * Converts a fleet record to and from its stored JSON and keeps its short log. fromJson reads back
 * what toJson writes and throws JsonFormatError at the first field it cannot accept, so no
 * half-read record is returned. publicJson is a one-way view that leaves out the token and the
 * ports.
 */
#include "fleet/node_record.h"

#include <cmath>

#include "model/json_util.h"

namespace dravik {

namespace {

// Treats a null like a missing key, so both lead to the fallback or, for a required text, to the
// error.
const json::value* _optional(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v && !v->is_null() ? v : nullptr;
}

std::string _text(const json::object& o, std::string_view key) {
  const json::value* v = _optional(o, key);
  if (!v || !v->is_string()) throw JsonFormatError("nodes." + std::string(key), "expected a text");
  return std::string(v->get_string());
}

std::string _optionalText(const json::object& o, std::string_view key, std::string fallback) {
  const json::value* v = _optional(o, key);
  if (!v) return fallback;
  if (!v->is_string()) throw JsonFormatError("nodes." + std::string(key), "expected a text");
  return std::string(v->get_string());
}

int _optionalInt(const json::object& o, std::string_view key, int fallback) {
  const json::value* v = _optional(o, key);
  if (!v) return fallback;
  if (!isJsonNumber(*v)) throw JsonFormatError("nodes." + std::string(key), "expected a number");
  const double d = std::trunc(jsonReal(*v));
  // Fractions were cut off before, so 22.9 passes as 22. The negated form also refuses NaN, for
  // which both comparisons are false.
  if (!(d >= 0 && d <= 65535)) throw JsonFormatError("nodes." + std::string(key), "not a port");
  return static_cast<int>(d);
}

}  // namespace

void NodeRecord::note(UtcTime now, const std::string& text) {
  // In ISO-8601 text the date and the "T" fill the first 11 characters, so the next 8 are
  // hh:mm:ss.
  log.push_back(writeUtcTime(now).substr(11, 8) + " " + text);
  if (log.size() > kLogLines) log.erase(log.begin(), log.end() - kLogLines);
}

json::object NodeRecord::toJson() const {
  json::object o;
  o["id"] = id;
  o["name"] = name;
  o["ip"] = ip;
  o["ssh"] = ssh;
  o["domain"] = domain;
  o["at"] = writeUtcTime(at);
  o["token"] = token;
  o["status"] = status;
  o["log"] = textsToJson(log);
  // Default values are left out of the file; fromJson fills in the same 8080, empty text and
  // "sim", so both places must change together.
  if (port != 8080) o["port"] = port;
  if (!inst.empty()) o["inst"] = inst;
  if (mode != "sim") o["mode"] = mode;
  return o;
}

NodeRecord NodeRecord::fromJson(const json::value& v) {
  if (!v.is_object()) throw JsonFormatError("nodes", "expected an object");
  const json::object& o = v.get_object();
  NodeRecord r;
  r.id = _text(o, "id");
  r.name = _text(o, "name");
  r.ip = _text(o, "ip");
  r.domain = _text(o, "domain");
  const auto at = parseUtcTime(_text(o, "at"));
  if (!at) throw JsonFormatError("nodes.at", "not an ISO-8601 time");
  r.at = *at;
  r.ssh = _optionalInt(o, "ssh", 22);
  r.port = _optionalInt(o, "port", 8080);
  r.inst = _optionalText(o, "inst", "");
  r.token = _optionalText(o, "token", "");
  r.status = _optionalText(o, "status", "ready");
  r.mode = _optionalText(o, "mode", "sim");
  if (const json::value* log = _optional(o, "log")) {
    if (!log->is_array()) throw JsonFormatError("nodes.log", "expected a list");
    for (const json::value& line : log->get_array())
      r.log.push_back(line.is_string() ? std::string(line.get_string()) : writeJson(line));
  }
  return r;
}

json::object NodeRecord::publicJson() const {
  json::array shown;
  // Compares before subtracting, because the unsigned difference would wrap around for a short
  // log.
  const std::size_t from = log.size() > kShownLines ? log.size() - kShownLines : 0;
  for (std::size_t i = from; i < log.size(); ++i) shown.emplace_back(log[i]);
  // Only the part after the last dot is shown, such as "17" for an address ending in ".17"; text
  // without a dot is shown whole.
  const auto dot = ip.rfind('.');
  return json::object{{"id", id},
                      {"name", name},
                      {"domain", domain},
                      {"status", status},
                      {"log", std::move(shown)},
                      {"at", writeUtcTime(at)},
                      {"ipEnd", dot == std::string::npos ? ip : ip.substr(dot + 1)},
                      {"extra", extra()},
                      {"mode", mode}};
}

}  // namespace dravik
