#pragma once
// The campaign record, as held by the server, and its form in "finish.json".

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/json_fwd.h"
#include "online/utc_time.h"

#include <boost/json/object.hpp>

namespace dravik {

/// One campaign, as held by the server and saved in "finish.json".
struct Campaign {
  static constexpr std::size_t kLogKept = 120;

  std::int64_t id = 0;
  std::int64_t round = 0;
  int by = -1;  // the attacker
  int at = -1;  // the target
  std::vector<int> targets;
  bool supplied = true;
  UtcTime start{};
  std::int64_t startDay = 0;
  int phase = 0;  // the next to run: 0 new, 1 missiles, 2 invasion, 3 follow-up
  std::int64_t nextDay = 0;
  std::string status = "running";
  std::vector<std::string> log;  // oldest first

  bool running() const { return status == "running"; }
  void setStatus(std::string value) { status = std::move(value); }
  /// Appends "يوم <day>: <text>", keeping the newest 120 lines.
  void note(std::int64_t day, const std::string& text);

  json::object toJson() const;
  static Campaign fromJson(const json::value& v);
};

}  // namespace dravik
