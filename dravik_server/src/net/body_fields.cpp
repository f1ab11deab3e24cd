/*
 * Typed reading of JSON request bodies. readBodyMap turns the bytes into an object, and the body
 * readers share _field, which separates a missing value from one of the wrong type. Failures are
 * thrown as std::runtime_error with a text naming the field or the body.
 */
#include "net/body_fields.h"

#include <cmath>
#include <stdexcept>

#include "model/json_util.h"

namespace dravik {

namespace {

const json::value* _field(const json::object& body, std::string_view key, const char* type,
                          bool (*ok)(const json::value&)) {
  const json::value* v = body.if_contains(key);
  if (!v || v->is_null()) return nullptr;
  // Types are not converted: the text "5" for a number field throws instead of reading as 5.
  if (!ok(*v)) throw std::runtime_error("field \"" + std::string(key) + "\" is not " + type);
  return v;
}

}  // namespace

std::string bodyText(const json::object& body, std::string_view key, std::string fallback) {
  const json::value* v = _field(body, key, "a text", [](const json::value& x) { return x.is_string(); });
  return v ? std::string(v->get_string()) : fallback;
}

std::int64_t bodyInt(const json::object& body, std::string_view key, std::int64_t fallback) {
  const json::value* v = _field(body, key, "a number", [](const json::value& x) { return isJsonNumber(x); });
  if (!v) return fallback;
  // Returned directly, because a double cannot hold every integer above 2^53.
  if (v->is_int64()) return v->get_int64();
  const double d = std::trunc(jsonReal(*v));
  // 2.9 gives 2 and -2.9 gives -2. The bound lies just under the int64 limit, beyond which the
  // cast is undefined; the negated form also refuses NaN.
  if (!(std::fabs(d) < 9.2e18))
    throw std::runtime_error("field \"" + std::string(key) + "\" is out of range");
  return static_cast<std::int64_t>(d);
}

double bodyReal(const json::object& body, std::string_view key, double fallback) {
  const json::value* v = _field(body, key, "a number", [](const json::value& x) { return isJsonNumber(x); });
  return v ? jsonReal(*v) : fallback;
}

bool bodyBool(const json::object& body, std::string_view key, bool fallback) {
  const json::value* v = _field(body, key, "a boolean", [](const json::value& x) { return x.is_bool(); });
  return v ? v->get_bool() : fallback;
}

json::object readBodyMap(std::string_view bytes) {
  // Checked before parsing, so an oversized body costs no parse.
  if (bytes.size() > kBodyLimit) throw std::runtime_error("too large");
  json::value v;
  try {
    v = parseJson(bytes);
  } catch (const JsonFormatError& e) {
    throw std::runtime_error(std::string("body: ") + e.what());
  }
  if (json::object* o = v.if_object()) return std::move(*o);
  return {};
}

}  // namespace dravik
