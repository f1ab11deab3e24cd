#pragma once
// The item of the breaking news bar: the world's newest important news and
// the controller's revision when it came, so the bar shows it for a while and
// then lets it go.

#include <memory>

namespace dravik {

class GameState;
struct NewsItem;

class BreakingNews {
 public:
  /// The item on show, or nullptr.
  const NewsItem* item() const { return item_.get(); }
  /// The controller's revision when the item came.
  int at() const { return at_; }
  /// Takes today's first important item of a day run here; true when one came.
  bool takeToday(const GameState& state, int revision);
  /// Takes the first important item of today or yesterday other than the one on show: the round
  /// server resends those days' news with every state.
  void takeResent(const GameState& world, int revision);

 private:
  std::shared_ptr<const NewsItem> item_;
  int at_ = 0;
};

}  // namespace dravik
