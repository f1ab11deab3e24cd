#pragma once
// Helpers for the tests of the records' saved forms.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/json_util.h"

namespace dravik::test {

inline std::vector<std::string> keysOf(const json::object& o) {
  std::vector<std::string> out;
  for (const auto& kv : o) out.emplace_back(kv.key());
  return out;
}

/// The keys of an object in their written order, each followed by a space.
inline std::string keysText(const json::object& o) {
  std::string out;
  for (const auto& kv : o) out += std::string(kv.key()) + " ";
  return out;
}

/// Writes the record, reads the text back and writes again: the texts must match.
template <class T>
void expectStableRoundTrip(const T& record) {
  std::string first = writeJson(record.toJson());
  json::value parsed = parseJson(first);
  T back = T::fromJson(parsed);
  EXPECT_EQ(writeJson(back.toJson()), first);
}

/// As expectStableRoundTrip, and the record read back equals the original.
template <class T>
void expectRoundTrip(const T& record) {
  std::string first = writeJson(record.toJson());
  json::value parsed = parseJson(first);
  T back = T::fromJson(parsed);
  EXPECT_EQ(back, record);
  EXPECT_EQ(writeJson(back.toJson()), first);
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
