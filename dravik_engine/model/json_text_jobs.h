#pragma once
// A tree's text with its long lists and maps written by jobs: the tree's
// shape goes into a JsonText at once, each long list's entries (or long map's
// members) in runs on the jobs, and the runs' text is put in its places at the
// end. The text is the one JsonText::value writes. A broadcast's big frames (a
// whole world, a week whose knowledge drifted in most cells) spend most of
// their writing in the reals of a few long lists, or in a delta's edits of
// them by index.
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
  /// Maps this long too: a keyed collection or a delta's edits by index (a
  /// day's edits of two hundred countries, most of a plain day's frame),
  /// never a record (under a hundred keys), whose members stay with the run
  /// of the list that holds it, nor a world's top level.
  static constexpr std::size_t kSpreadMapsFrom = 128;

  explicit TextSpread(JsonText& text) : text_(text) {}

  /// As JsonText::value, a long list's entries and a long map's members (at
  /// any depth outside another long one) left to the jobs. The tree must last
  /// until finish() returns.
  void value(const json::value& v);
  void value(const json::object& object);
  void value(const json::array& list);

  /// Runs the jobs (on this thread without a runner) and returns the text
  /// written, with every run's text in place.
  std::string finish(const RunJobs& run);

 private:
  struct Run {
    std::size_t at;              // where in the written text its entries go
    const json::array* list;     // the list whose entries it writes, or
    const json::object* object;  // the map whose members it writes
    std::size_t from;
    std::size_t to;
    std::string text;
  };
  // The runs of a long list's entries or a long map's members, to be put here in the text.
  void _leaveToJobs(const json::array* list, const json::object* object, std::size_t size);

  JsonText& text_;
  std::vector<Run> runs_;
};

}  // namespace dravik
