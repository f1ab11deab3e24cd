#include <gtest/gtest.h>

#include "model/json_util.h"
#include "tree_memory.h"

namespace dravik {
namespace {

json::object smallTree() {
  json::object tree(jsonStorage());
  tree["list"] = json::array({1, 2, 3}, jsonStorage());
  return tree;
}

// Where the tree's nodes lie: a tree built in a kept buffer lies where the last one did.
const void* placeOf(const std::shared_ptr<const json::object>& tree) {
  return tree->at("list").get_array().data();
}

// A let-go tree's buffer serves the next one; the buffers taken out of the
// pool (the whole worlds' once no greeting wants one) serve none again.
TEST(TreeMemory, ATakenBufferServesNoLaterTree) {
  TreeMemory memory(1);
  memory.build(smallTree);  // spills into the heap and sizes the buffer
  const void* kept = placeOf(memory.build(smallTree));
  ASSERT_EQ(placeOf(memory.build(smallTree)), kept);
  const std::shared_ptr<const void> taken = memory.takeFree();
  const std::shared_ptr<const json::object> next = memory.build(smallTree);
  EXPECT_NE(placeOf(next), kept);
  EXPECT_EQ(writeJson(*next), R"({"list":[1,2,3]})");
}

}  // namespace
}  // namespace dravik
