#pragma once
// The dashboard's one-line ticker of the last month's top headlines: the
// newest first, one at a time, moving on every 5 s and back to the newest
// as soon as a newer one arrives. The headline the breaking banner above it
// shows is left out while the banner stays.

#include <QPointer>
#include <QWidget>

#include <vector>

#include "features/game/game_hud.h"

#include "model/events_state.h"

namespace dravik {

class GameState;

class NewsTicker : public LiveView {
  Q_OBJECT

 public:
  static constexpr int kPeriodMs = 5000;
  static constexpr std::size_t kMostShown = 8;

  explicit NewsTicker(GameController& controller, QWidget* parent = nullptr);

  /// From the newest: items of importance 3 or more, up to 8, stopping at the first older than 30 days;
  /// `except` (the banner's item) is not among them.
  static std::vector<NewsItem> pickItems(const GameState& state, const NewsItem* except = nullptr);
  /// Same day and same title.
  static bool same(const NewsItem& a, const NewsItem& b);
  /// The rotation step.
  void rotate();
  /// Takes the headlines again after the banner came or went, without moving on: the headline on show
  /// stays while it is still listed.
  void follow();

  const std::vector<NewsItem>& shown() const { return shown_; }
  int index() const { return index_; }
  /// Goes up by one on every build, so a caller can tell whether the ticker was rebuilt.
  int generation() const { return generation_; }

 protected:
  void onTick() override { rotate(); }
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void build_();
  std::vector<NewsItem> pick_() const;

  QPointer<GameController> controller_;
  std::vector<NewsItem> shown_;
  int index_ = 0;
  bool tickersAtBuild_ = true;
  int generation_ = 0;
};

}  // namespace dravik
