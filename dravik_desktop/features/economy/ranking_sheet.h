#pragma once
// The national power ranking of a single-player game: the player's place with
// the six weighted components of the index and its history, and the first 60
// countries of the world. The sheet shows the figures read when it was built;
// in an online round the same entry opens the round's season sheet instead.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "ui/navigator.h"

namespace dravik {

class GameController;

inline constexpr std::size_t kRankingRowsShown = 60;
/// The rows on the sheet's first frame, more than fit under the player's panel: the others follow it.
inline constexpr std::size_t kRankingRowsFirst = 12;

struct RankingMeterView {
  QString label;
  double fill = 0;  // the component / 1000
  QString value;
};

struct RankingPlayerView {
  QString title;  // "ترتيبك: #…"
  std::vector<RankingMeterView> meters;
  std::vector<double> history;  // the index, oldest first; empty below two snapshots
};

struct RankingRowView {
  int country = -1;
  QString rank;         // "#n"
  bool podium = false;  // ranks 1 to 3, drawn in amber
  bool own = false;
  QString flag;
  QString name;
  QString score;
};

struct RankingView {
  std::optional<RankingPlayerView> player;  // only while the score system holds the player's breakdown
  std::vector<RankingRowView> rows;
};

RankingView rankingView(const GameController& controller);

class Ranking : public QWidget {
  Q_OBJECT

 public:
  explicit Ranking(GameController& controller, QWidget* parent = nullptr);

  const RankingView& view() const { return view_; }

 private:
  /// Rows from..to of the view into the body's column, above its closing stretch.
  void _addRows(GameController& controller, QWidget* body, std::size_t from, std::size_t to);

  RankingView view_;
};

/// Online: the season sheet and nothing else. Otherwise records the visit "ranking" and opens the
/// sheet at 0.92 of the window; `done` when it closes.
void showRankingSheet(QWidget* context, GameController& controller, std::function<void()> done = {});

void registerRankingSheet(Navigator& navigator);

}  // namespace dravik
