/*
 * Picks the item for the news bar and stamps it with the revision given.
 */
#include "game/breaking_news.h"

#include "model/game_state.h"

namespace dravik {

bool BreakingNews::takeToday(const GameState& state, int revision) {
  for (const NewsItem& item : state.news) {
    // Relies on today's news standing first: the first item of another day ends the search.
    if (item.day != state.day) break;
    if (item.importance >= 3) {
      item_ = std::make_shared<const NewsItem>(item);
      at_ = revision;
      return true;
    }
  }
  return false;
}

void BreakingNews::takeResent(const GameState& world, int revision) {
  for (const NewsItem& item : world.news) {
    if (item.importance < 3 || item.day < world.day - 1) continue;
    // Matching by title keeps a resent item from restarting its time on show.
    if (item_ && item.titleAr == item_->titleAr) continue;
    item_ = std::make_shared<const NewsItem>(item);
    at_ = revision;
    break;
  }
}

}  // namespace dravik
