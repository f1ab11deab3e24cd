// A frame packed on the broadcast workers is one gzip member of its text,
// handed over once, whether it went whole to one worker or in pieces to several.
#include <gtest/gtest.h>

#include <cstdint>
#include <future>
#include <string>

#include "data/gzip.h"
#include "net/worker_gzip.h"
#include "net/worker_pool.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

TEST(WorkerGzip, PacksSmallAndBigTextsIntoOneMemberHandedOverOnce) {
  WorkerPool pool(3);
  std::string big;
  for (std::int64_t i = 0; big.size() <= kPackedWholeUpTo; ++i)
    big += R"({"i":)" + std::to_string(i * 7919 % 100003) + "},";
  for (const std::string& text : {std::string(), std::string("{\"op\":\"wd\"}"), big}) {
    std::promise<std::string> done;
    int calls = 0;
    gzipOnWorkers(pool, std::make_shared<const std::string>(text),
                  [&](std::shared_ptr<const std::string> member, std::optional<std::string> failure) {
                    ++calls;
                    done.set_value(failure ? "failed: " + *failure : *member);
                  });
    const std::string member = done.get_future().get();
    EXPECT_EQ(gzipDecompress(member), text) << text.size();
    EXPECT_EQ(calls, 1);
  }
  EXPECT_GT(gzipPieceCount(big.size()), 1u);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
