#pragma once
// Checks shared by the tests of the world model's records.

#include <gtest/gtest.h>

#include <string>

#include "model/json_util.h"

namespace dravik::record_test {

/// The keys of an object in their written order, each followed by a space.
inline std::string keysOf(const json::object& o) {
  std::string out;
  for (const auto& kv : o) out += std::string(kv.key()) + " ";
  return out;
}

/// Writing, reading and writing again gives an equal record and the same text.
template <class T>
void expectRoundTrip(const T& record) {
  json::object o = record.toJson();
  T back = T::fromJson(o);
  EXPECT_EQ(back, record);
  EXPECT_EQ(writeJson(back.toJson()), writeJson(o));
}

}  // namespace dravik::record_test
