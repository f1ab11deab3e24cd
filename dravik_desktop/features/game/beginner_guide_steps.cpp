// The beginner guide's steps as they meet the world: which step is current,
// passing every step that is done and claiming each step's reward once.
#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <cmath>

#include "game/beginner_guide.h"

#include "features/game/missions.h"
#include "game/game_controller.h"
#include "ui/haptics.h"

#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "model/game_state.h"

namespace dravik {
namespace {

// Null when there is no valid player country, so callers must check it. Otherwise it points into
// the live country, whose list holds the ids of the claimed steps.
const std::vector<std::string>* claimedOf(const GameState& state) {
  if (state.player < 0 || static_cast<std::size_t>(state.player) >= state.countries.size()) return nullptr;
  return &state.countries[static_cast<std::size_t>(state.player)].guideDone;
}

bool claimed(const GameState& state, const QString& id) {
  const std::vector<std::string>* done = claimedOf(state);
  return done && std::find(done->begin(), done->end(), id.toStdString()) != done->end();
}

}  // namespace

// Takes the further of two records: the stored "mission" number, rounded and held between 0 and
// the step count, and the unbroken run of claimed steps from the start. A stored 1 with steps 0, 1
// and 2 claimed gives 3; a claim after a gap adds nothing. A missing or non-finite number reads as
// 0.
int BeginnerGuide::index() const {
  const GameState& state = game_.state();
  const int total = static_cast<int>(missionDefs().size());
  const double* stored = state.stats.get("mission");
  const int storedIndex =
      stored && std::isfinite(*stored) ? std::clamp(static_cast<int>(std::round(*stored)), 0, total) : 0;
  int claimedIndex = 0;
  while (claimedIndex < total && claimed(state, missionDefs()[static_cast<std::size_t>(claimedIndex)].id))
    ++claimedIndex;
  return std::max(storedIndex, claimedIndex);
}

// Null once index() reaches the step count, which is how check() knows the guide is finished.
const GuideMission* BeginnerGuide::current() const {
  const int at = index();
  return at < static_cast<int>(missionDefs().size()) ? &missionDefs()[static_cast<std::size_t>(at)] : nullptr;
}

void BeginnerGuide::check() {
  // The command below refreshes, and a refresh checks again: that nested pass has nothing to add.
  if (checking_ || game_.disposed()) return;
  checking_ = true;
  GameState& state = game_.sim_->state;
  if (!state.stats.get("missionStartDay"))
    state.stats.insertOrAssign("missionStartDay", static_cast<double>(state.day));
  const std::size_t total = missionDefs().size();
  // At most one pass per step, so several steps already done are passed in one call.
  for (std::size_t pass = 0; pass < total; ++pass) {
    const GuideMission* step = current();
    if (!step) break;
    const GuideMission::Check& test =
        game_.online().session() && step->onlineCheck ? step->onlineCheck : step->check;
    if (!test(game_)) break;
    // Stored before the reward is claimed, so the next pass tests the following step without
    // waiting for the command's answer.
    state.stats.insertOrAssign("mission", static_cast<double>(index() + 1));
    haptic(Haptic::selection);
    const QString title = step->title;
    if (claimed(state, step->id)) {
      game_.alerts().guideNotice(QStringLiteral("أنجزت خطوة \"") + title +
                                 QStringLiteral("\" (مكافأتها استُلمت سابقاً)"));
      continue;
    }
    // The answer may come after the controller is gone, hence the guarded pointer and the copied
    // title.
    QPointer<GameController> self(&game_);
    game_.act(GameCommand::guide(step->id.toStdString()))
        .then(QCoreApplication::instance(), [self, title](CommandResult result) {
          if (!self || self->disposed() || !result.ok) return;
          self->alerts().guideNotice(QStringLiteral("أنجزت خطوة \"") + title + QStringLiteral("\" — ") +
                                     QString::fromStdString(result.msg.value_or(std::string())));
          // Celebrates by the number of claimed ids, so reaching the last step with an earlier
          // claim still missing does not set it off.
          const std::vector<std::string>* done = claimedOf(self->state());
          if (done && done->size() >= missionDefs().size())
            self->celebrate({QStringLiteral("أتممت دليل المبتدئين!"),
                             QStringLiteral("صرت تعرف أساسيات القيادة. حصلت على المكافأة الكبرى."),
                             iconNamed("school"), QColor::fromRgba(0xFFF59E0B)});
        });
  }
  checking_ = false;
}

}  // namespace dravik
