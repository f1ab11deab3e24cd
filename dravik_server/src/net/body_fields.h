#pragma once
// Fields of a request body read with the type the route declares: an absent
// field or null takes the default, another type fails the request.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/json_fwd.h"

namespace dravik {

std::string bodyText(const json::object& body, std::string_view key, std::string fallback = {});
/// A number cut toward zero.
std::int64_t bodyInt(const json::object& body, std::string_view key, std::int64_t fallback = 0);
double bodyReal(const json::object& body, std::string_view key, double fallback = 0);
bool bodyBool(const json::object& body, std::string_view key, bool fallback = false);

/// The bytes as a body map: a list or any other value reads as {}. Throws
/// std::runtime_error for more than 16,384 bytes, malformed UTF-8 or invalid JSON.
json::object readBodyMap(std::string_view bytes);

inline constexpr std::size_t kBodyLimit = 16384;

}  // namespace dravik
