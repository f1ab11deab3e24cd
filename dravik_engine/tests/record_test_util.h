#pragma once
// Helpers for the tests of the records' saved forms.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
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
inline std::string text(const json::value& v) {
  return writeJson(v);
}

/// The object with one key removed.
inline json::object without(json::object o, std::string_view key) {
  o.erase(key);
  return o;
}

/// The object with one key set to a value.
inline json::object with(json::object o, std::string_view key, json::value v) {
  o[key] = std::move(v);
  return o;
}

/// read() must fail with JsonFormatError naming `path` as the failing key.
inline void expectReadFails(const std::function<void()>& read, const std::string& path) {
  try {
    read();
    ADD_FAILURE() << "read did not fail for " << path;
  } catch (const JsonFormatError& e) {
    EXPECT_EQ(e.path(), path);
  }
}

/// Removing any one of the keys makes T's reader fail.
template <class T>
void expectMissingKeysFail(const json::object& full, std::initializer_list<const char*> keys) {
  for (const char* key : keys) EXPECT_THROW(T::fromJson(without(full, key)), JsonFormatError) << key;
}

/// Removing any one of the keys makes T's reader fail naming that key.
template <class T>
void expectMissingKeysNamed(const json::object& full, std::initializer_list<const char*> keys) {
  for (const char* key : keys) expectReadFails([&] { T::fromJson(without(full, key)); }, key);
}

/// Each JSON text makes T's reader fail.
template <class T>
void expectUnreadable(std::initializer_list<const char*> texts) {
  for (const char* t : texts) EXPECT_THROW(T::fromJson(parseJson(t)), JsonFormatError) << t;
}

/// One change to a saved object, and whether the reader must then fail.
struct ReadCase {
  const char* key;
  const char* value;  // JSON text; nullptr removes the key
  bool fails;
};

/// Applies each change to `base` alone and reads the result with T's reader.
template <class T>
void expectReadOutcomes(const json::object& base, std::span<const ReadCase> cases) {
  for (const ReadCase& c : cases) {
    json::value changed = withKey(base, c.key, c.value);
    SCOPED_TRACE(std::string(c.key) + "=" + (c.value ? c.value : "<missing>"));
    if (c.fails) {
      EXPECT_THROW(T::fromJson(changed), JsonFormatError);
    } else {
      EXPECT_NO_THROW(T::fromJson(changed));
    }
  }
}

/// A bad value for one key, and the key path the reader's failure must name.
struct BadValue {
  const char* key;
  const char* value;  // JSON text
  const char* path;
};

/// Sets each bad value in `base` alone; T's reader must fail naming its path.
template <class T>
void expectBadValuesNamed(const json::object& base, std::span<const BadValue> cases) {
  for (const BadValue& c : cases) {
    expectReadFails([&] { T::fromJson(with(base, c.key, parseJson(c.value))); }, c.path);
  }
}

}  // namespace dravik::test
