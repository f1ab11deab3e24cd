#pragma once
// One statement in the world newspaper.

#include <cstdint>
#include <string>

#include "model/json_fwd.h"

namespace dravik {

struct PressPost {
  std::int64_t id = 0;
  int d = 0;      // day of publication
  int c = 0;      // publishing country
  std::string x;  // the statement after masking

  json::object toJson() const;
  static PressPost fromJson(const json::value& v);
  bool operator==(const PressPost&) const = default;
};

}  // namespace dravik
