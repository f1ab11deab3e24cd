#pragma once
// A tree's text with its long lists written by jobs: the tree's shape goes
// into a JsonText at once, each long list's entries in runs on the jobs, and
// the runs' text is put in its places at the end. The text is the one
// JsonText::value writes. A broadcast's big frames (a whole world, a day
// whose relations all drifted) spend most of their writing in the reals of a
// few long lists.
//
// Include from implementation files only.

#include <cstddef>
#include <string>
#include <vector>

#include "model/json_out.h"

namespace dravik {

class TextSpread {
 public:
  /// Lists this long are left to the jobs; shorter ones are written in place.
  static constexpr std::size_t kSpreadFrom = 64;

  explicit TextSpread(JsonText& text) : text_(text) {}

  /// As JsonText::value, a long list's entries (at any depth outside another
  /// long list) left to the jobs. The tree must last until finish() returns.
  void value(const json::value& v);
  void value(const json::object& object);
  void value(const json::array& list);

  /// Runs the jobs (on this thread without a runner) and returns the text
  /// written, with every list's entries in place.
  std::string finish(const RunJobs& run);

 private:
  struct Run {
    std::size_t at;  // where in the written text its entries go
    const json::array* list;
    std::size_t from;
    std::size_t to;
    std::string text;
  };
  JsonText& text_;
  std::vector<Run> runs_;
};

}  // namespace dravik
