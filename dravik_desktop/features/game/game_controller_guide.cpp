// The beginner guide's progress on the controller: which step is current,
// passing every step that is done and claiming each step's reward once.
#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <cmath>

#include "game/game_controller.h"
#include "features/game/missions.h"
#include "ui/haptics.h"

#include "engine/game_command.h"
#include "engine/sim.h"
#include "model/game_state.h"

namespace dravik {
namespace {

// Null when the player index fits no country, so callers must test the pointer. It points into the
// state itself and is good only while the country list stays as it is.
const std::vector<std::string>* claimedOf(const GameState& state) {
  if (state.player < 0 || static_cast<std::size_t>(state.player) >= state.countries.size()) return nullptr;
  return &state.countries[static_cast<std::size_t>(state.player)].guideDone;
}

bool claimed(const GameState& state, const QString& id) {
  const std::vector<std::string>* done = claimedOf(state);
  return done && std::find(done->begin(), done->end(), id.toStdString()) != done->end();
}

}  // namespace

// Takes the further of two records, the stored number and the unbroken run of claimed steps from
// the start. With 2 stored and the first four steps claimed the result is 4; with claims on steps
// 0, 1 and 3 the run stops at 2. The result equals the number of steps once the guide is finished.
int GameController::missionIndex() const {
  const GameState& state = sim_->state;
  const int total = static_cast<int>(missionDefs().size());
  const double* stored = state.stats.get("mission");
  // The finite test keeps NaN and infinity out of the cast; a missing value counts as 0.
  const int storedIndex = stored && std::isfinite(*stored) ? std::clamp(static_cast<int>(std::round(*stored)), 0, total) : 0;
  int claimedIndex = 0;
  while (claimedIndex < total && claimed(state, missionDefs()[static_cast<std::size_t>(claimedIndex)].id)) ++claimedIndex;
  return std::max(storedIndex, claimedIndex);
}

// Null means that no step is left.
const GuideMission* GameController::currentMission() const {
  const int index = missionIndex();
  return index < static_cast<int>(missionDefs().size()) ? &missionDefs()[static_cast<std::size_t>(index)] : nullptr;
}

// Exactly 1.0 hides the guide; a missing entry leaves it on show.
bool GameController::missionsHidden() const {
  const double* hidden = sim_->state.stats.get("missionsHidden");
  return hidden && *hidden == 1.0;
}

void GameController::setMissionsHidden(bool hidden) {
  sim_->state.stats.insertOrAssign("missionsHidden", hidden ? 1.0 : 0.0);
  Q_EMIT changed();
}

void GameController::resumeGuide() { setMissionsHidden(false); }

// Returns the count from before the increment.
int GameController::replayWalkthrough() {
  const int before = walkthroughReplays_->value();
  walkthroughReplays_->setValue(before + 1);
  return before;
}

void GameController::checkMissions() {
  // The command below refreshes, and a refresh checks again: that nested pass has nothing to add.
  if (checkingMissions_ || disposed_) return;
  checkingMissions_ = true;
  GameState& state = sim_->state;
  // Written on the first check only; later checks keep that day.
  if (!state.stats.get("missionStartDay")) state.stats.insertOrAssign("missionStartDay", static_cast<double>(state.day));
  const std::size_t total = missionDefs().size();
  // Each pass moves on by one step at most, so this bound lets a single check walk through several
  // finished steps and still end.
  for (std::size_t pass = 0; pass < total; ++pass) {
    const GuideMission* step = currentMission();
    if (!step) break;
    // The online test applies only within a session and only if the step has one.
    const GuideMission::Check& test = session_ && step->onlineCheck ? step->onlineCheck : step->check;
    if (!test(*this)) break;
    // The index moves before the claim is sent, so the next pass looks at the next step without
    // waiting for the answer.
    state.stats.insertOrAssign("mission", static_cast<double>(missionIndex() + 1));
    haptic(Haptic::selection);
    const QString title = step->title;
    // A step already in the claimed list gets a notice but no second claim.
    if (claimed(state, step->id)) {
      alerts_.guideNotice(QStringLiteral("أنجزت خطوة \"") + title + QStringLiteral("\" (مكافأتها استُلمت سابقاً)"));
      continue;
    }
    // The answer can come after the controller is gone, so the callback holds a guarded pointer
    // and its own copy of the title.
    QPointer<GameController> self(this);
    act(GameCommand::guide(step->id.toStdString()))
        .then(QCoreApplication::instance(), [self, title](CommandResult result) {
          if (!self || self->disposed_ || !result.ok) return;
          self->alerts_.guideNotice(QStringLiteral("أنجزت خطوة \"") + title + QStringLiteral("\" — ") +
                             QString::fromStdString(result.msg.value_or(std::string())));
          // Read again from the current state, because the celebration depends on the claims
          // recorded by the time this answer arrives.
          const std::vector<std::string>* done = claimedOf(self->state());
          if (done && done->size() >= missionDefs().size())
            self->celebrate({QStringLiteral("أتممت دليل المبتدئين!"),
                             QStringLiteral("صرت تعرف أساسيات القيادة. حصلت على المكافأة الكبرى."),
                             iconNamed("school"), QColor::fromRgba(0xFFF59E0B)});
        });
  }
  checkingMissions_ = false;
}

}  // namespace dravik
