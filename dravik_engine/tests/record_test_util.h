#pragma once
// Helpers for the records' saved-form tests.

#include <string>
#include <vector>

#include "model/json_util.h"

namespace dravik::test {

inline std::vector<std::string> keysOf(const json::object& o) {
  std::vector<std::string> out;
  for (const auto& kv : o) out.emplace_back(kv.key());
  return out;
}

/// Writes, reads the object back and writes again; the two texts must match.
/// The object is read directly rather than re-parsed from text because the JSON
/// parser of Boost 1.81 may return a real one unit in the last place off.
template <class T>
void expectStableRoundTrip(const T& record) {
  json::value first = record.toJson();
  T back = T::fromJson(first);
  EXPECT_EQ(writeJson(back.toJson()), writeJson(first));
}

/// The object with one key removed or replaced by a value given as JSON text.
inline json::value withKey(json::object o, const std::string& key, const char* valueJson) {
  if (valueJson) {
    o[key] = parseJson(valueJson);
  } else {
    o.erase(key);
  }
  return o;
}

/// The JSON text of one value, so that 0 and 0.0 differ as they do on disk.
inline std::string text(const json::value& v) { return writeJson(v); }

}  // namespace dravik::test
