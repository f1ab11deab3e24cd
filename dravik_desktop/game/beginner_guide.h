#pragma once
// The beginner guide's progress in one game: which step is current, the
// screens opened so far (some steps ask for them), the step card's switch and
// the walkthrough's replays. Its steps are kept in the client's own statistics
// keys, so the guide goes on where it stopped after a save or a new online state.
//
// The steps themselves are defined with the guide's screens (features/game/missions.h),
// so what walks them lives beside them (features/game/beginner_guide_steps.cpp).

#include <QObject>
#include <QString>

#include <memory>
#include <set>

namespace dravik {

class GameController;
struct GuideMission;

/// A counter that views listen to on its own.
class CountNotifier : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  int value() const { return value_; }
  void setValue(int value);

 Q_SIGNALS:
  void changed();

 private:
  int value_ = 0;
};

class BeginnerGuide {
 public:
  explicit BeginnerGuide(GameController& game);
  BeginnerGuide(const BeginnerGuide&) = delete;
  BeginnerGuide& operator=(const BeginnerGuide&) = delete;

  /// The larger of the stored "mission" and the first step whose reward is unclaimed; 0 … 13.
  int index() const;
  /// The step at `index`, none once the guide is through.
  const GuideMission* current() const;
  /// Only "missionsHidden" holding exactly 1 hides the step card.
  bool hidden() const;
  void setHidden(bool hidden);
  void resume();
  /// Shows the walkthrough again; the count before.
  int replayWalkthrough();
  CountNotifier& walkthroughReplays() const { return *walkthroughReplays_; }

  /// Records that a screen was opened; only its first opening notifies.
  void visit(const QString& key);
  const std::set<QString>& visited() const { return visited_; }

  /// Passes every step that is done, in order, and claims each unclaimed reward.
  void check();

 private:
  GameController& game_;
  std::unique_ptr<CountNotifier> walkthroughReplays_;
  std::set<QString> visited_;
  bool checking_ = false;
};

}  // namespace dravik
