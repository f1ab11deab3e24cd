#pragma once
// Answers of engine operations whose system is not written yet. A player reads
// the refusal; an operation that must hand back a new record cannot pretend to
// have made one, so it throws instead (the command executor catches it).

#include <optional>
#include <string>

namespace dravik {

inline constexpr char kNotAvailableYet[] = "غير متاح بعد";

inline std::optional<std::string> notAvailableYet() {
  return std::string(kNotAvailableYet);
}

/// Throws std::logic_error naming the operation.
[[noreturn]] void unfinishedRecord(const char* operation);

}  // namespace dravik
