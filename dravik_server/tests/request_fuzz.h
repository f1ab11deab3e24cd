#pragma once
// One input through the request reader with the network's limits, then
// through the body reader, its typed fields and the site's path check. Each
// may refuse; none may crash, hang or leak.

#include <string_view>

namespace dravik::testing {

void fuzzRequestReaders(std::string_view data);

}  // namespace dravik::testing
