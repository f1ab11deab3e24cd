// libFuzzer's entry over the request reader (built only with -DDRAVIK_FUZZ=ON by a Clang build).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "request_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dravik::testing::fuzzRequestReaders(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
