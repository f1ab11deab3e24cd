#pragma once
// The client's side of the state messages: holds the last public world and the
// last private part, applies the deltas of each "wd" to the held world, and
// gives one full state per sequence number once both parts of it are held.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include "model/json_fwd.h"
#include "online/state_edits.h"

namespace dravik {

class StateAssembler {
 public:
  StateAssembler();

  /// Takes one decoded "world", "wd" or "mine" message. Returns the assembled
  /// {"op": "state", "seq", "state", "notices", "round"} when the held world
  /// and private part share a sequence number above the last one returned,
  /// else null. The message is the assembler's own, read-only, and stays as it
  /// is until the next add. A malformed message (a "seq" or "from" that is not
  /// a whole number, a delta that does not apply, a "mine" without a map
  /// "mine" or a numeric "player") throws and changes nothing; a "wd" that
  /// does not start from the held world, or fails, sets gap.
  const json::object* add(json::object message);

  /// True from a "wd" that did not fit until the next "world": the client asks
  /// for a whole world meanwhile.
  bool gap() const { return gap_; }
  std::int64_t worldSeq() const { return worldSeq_; }
  std::int64_t mineSeq() const { return mineSeq_; }
  std::int64_t lastSeq() const { return lastSeq_; }

 private:
  void takeOff();
  const json::object* assemble();

  // The held world lives in the "state" of out_, with the private part laid
  // over it while a state is out; edits_ takes it off again.
  json::object out_;
  bool holdsWorld_ = false;
  std::int64_t worldSeq_ = -1;
  json::value heldMine_;
  std::int64_t mineSeq_ = -2;
  std::int64_t lastSeq_ = -3;
  bool gap_ = false;
  StateEdits edits_;
  // The held world's letters lent to the state's "messages" while a state is
  // out, each with its place there; takeOff gives them back first.
  std::vector<std::pair<json::value*, std::size_t>> lent_;
};

}  // namespace dravik
