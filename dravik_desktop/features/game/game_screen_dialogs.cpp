// The game screen's dialogs: after every change of the controller, the single one to come next, in
// one fixed order, from the server's refusal of the link down to a pending event.

#include <QPointer>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "core/theme/color_mix.h"
#include "features/game/game_dialogs.h"
#include "features/game/game_screen.h"
#include "game/game_controller.h"
#include "game/online/online_session.h"
#include "ui/icons.h"
#include "ui/navigator.h"

#include "data/world_atlas.h"
#include "model/game_state.h"
#include "model/operations.h"
#include "rules/achievements.h"

namespace dravik {
namespace {

// Walks a fixed list of checks and stops at the first that opens a dialog. busy_ is the lock
// between passes: it goes up before a dialog opens and comes down in its closing callback, or at
// once when nothing opened. Many callbacks then run checkDialogs again, so waiting dialogs follow
// one another without a new change of the controller. Notes and operation reports are marked as
// seen in the saved stats before they open, while the fall dialogs use flags of the screen.
QString playerCountryAr(const GameState& state) {
  const auto& countries = state.atlasRef().countries;
  // A player of -1, or an index equal to the list's size, gives an empty name instead of a read
  // out of range.
  if (state.player < 0 || static_cast<std::size_t>(state.player) >= countries.size()) return {};
  return QString::fromStdString(countries[static_cast<std::size_t>(state.player)].nameAr);
}

}  // namespace

void GameScreen::checkDialogs() {
  if (!controller_ || controller_->disposed() || busy_ || tutorial_) return;
  GameController& c = *controller_;
  const GameState& state = c.state();
  OnlineSession* session = c.online().session();
  // The callbacks can run after the screen is gone, so they hold this guarded pointer and test it
  // before touching a member.
  QPointer<GameScreen> self(this);

  // 1. The server refused the link for good.
  if (session && !leaving_) {
    if (const std::optional<ClosingNotice> notice = session->closingNotice()) {
      // leaving_ is not lowered again, so the refusal and the round's end exclude each other and
      // neither is offered twice. busy_ must come down before closePage_, which pops this page and
      // so has to be the last step.
      leaving_ = busy_ = true;
      if (!showKickDialog(this, *notice, utcNow_(), [self] {
            if (!self) return;
            self->busy_ = false;
            self->closePage_();
          }))
        busy_ = false;
      return;
    }
  }
  // 2. A council note not yet seen.
  if (checkCouncilNote_()) return;
  // 3. The round has ended.
  if (session && !leaving_) {
    if (const auto results = session->results()) {
      leaving_ = busy_ = true;
      const std::optional<RoundInfo> round = session->round();
      if (!showRoundOver(this, *results, playerCountryAr(state), session->playerName(),
                         round && round->friends, [self] {
                           if (!self) return;
                           self->busy_ = false;
                           self->closePage_();
                         }))
        busy_ = false;
      return;
    }
  }
  // 4. The player's country fell (online only).
  if (session && checkFall_()) return;
  // 4.1 A player's paid announcement, over whatever sheet is open, until its button is pressed.
  if (!c.alerts().announcements().empty()) {
    // The text is copied before announcementShown(), which may drop the entry it comes from.
    const QString text = QString::fromStdString(c.alerts().announcements().front()->text);
    c.alerts().announcementShown();
    busy_ = true;
    if (showAnnouncement(this, text, [self] {
          if (!self) return;
          self->busy_ = false;
          self->checkDialogs();
        }))
      return;
    // Nothing opened, so this pass goes on to the later steps.
    busy_ = false;
  }
  // 5. The world's outcome.
  if (state.outcome.over() && !c.alerts().outcomeShown()) {
    busy_ = true;
    // Marked before the dialog opens, so a change arriving meanwhile cannot ask for it again.
    // Closing it starts no new check; the next change does.
    c.alerts().setOutcomeShown(true);
    navigate(this, &c, ShowOutcomeDialog{}, [self] {
      if (self) self->busy_ = false;
    });
    return;
  }
  // 6.1 One new achievement per check.
  if (const AchievementDef* achievement = c.alerts().takeAchievement()) {
    // A celebration takes no lock and does not end the pass, so an operation report or event can
    // still open below it.
    c.celebrate({QStringLiteral("إنجاز جديد: ") + QString::fromStdString(achievement->name),
                 QStringLiteral("+") + QString::number(achievement->points) + QStringLiteral(" خبرة لرتبتك"),
                 iconNamed("workspace_premium"), argb(0xFFA78BFA)});
  }
  // 6.2 The report of a finished operation.
  if (checkOperation_()) return;
  // 6.3 A pending event.
  if (!state.pendingEvents.empty()) {
    busy_ = true;
    // A panel that completes at once opened nothing (not built, or it dropped the event):
    // the next change of the controller checks again rather than spinning here.
    auto opened = std::make_shared<bool>(false);
    // The flag is shared because the callback may run after this function has returned. If it runs
    // inside navigate, the flag is still false and only busy_ is lowered; if it runs later, the
    // next check follows.
    navigate(this, &c, ShowEventDialog{state.pendingEvents.front()}, [self, opened] {
      if (!self) return;
      self->busy_ = false;
      if (*opened) self->checkDialogs();
    });
    *opened = true;
  }
}

bool GameScreen::checkCouncilNote_() {
  GameController& c = *controller_;
  const GameState& state = c.state();
  const double* stored = state.stats.get("ms_cnote");
  // The mark is the id of the last note handled, 0 when none is stored. Stats hold doubles, hence
  // the rounding back to an integer.
  const auto mark = static_cast<std::int64_t>(stored ? std::round(*stored) : 0);
  const LeaderMessage* note = nullptr;
  // There is no break, so the last match in the list wins: with mark 4 and notes 5, 6 and 7, only
  // 7 is shown and the mark becomes 7.
  for (const LeaderMessage& n : state.councilNotes)
    if (n.id > mark) note = &n;
  if (!note) return false;
  c.ownStats().set("ms_cnote", static_cast<double>(note->id));
  c.ownStats().save();
  // The player's own note is marked as seen without a dialog, and false lets the later checks run.
  if (note->from == state.player) return false;
  busy_ = true;
  QPointer<GameScreen> self(this);
  if (!showCouncilNote(this, c, *note, [self] {
        if (!self) return;
        self->busy_ = false;
        self->checkDialogs();
      })) {
    busy_ = false;
    return false;
  }
  return true;
}

bool GameScreen::checkFall_() {
  const GameState& state = controller_->state();
  if (state.player < 0 || static_cast<std::size_t>(state.player) >= state.countries.size()) return false;
  const CountryState& country = state.countries[static_cast<std::size_t>(state.player)];
  QPointer<GameScreen> self(this);
  // Being alive again rearms the refuge dialog, so a second fall shows it anew.
  if (country.alive) refugeeShown_ = false;
  if (country.refugee && !refugeeShown_) {
    refugeeShown_ = busy_ = true;
    if (!showRefugeeDialog(this, playerCountryAr(state), [self] {
          if (!self) return;
          self->busy_ = false;
          if (self->controller_) navigate(self.data(), self->controller_.data(), ShowRefuge{});
        }))
      busy_ = false;
    return true;
  }
  // Refuge is tested first, so this ending is for a fallen country without one; closing its dialog
  // leaves the game.
  if (!country.alive && !country.refugee && !fallenShown_) {
    fallenShown_ = busy_ = true;
    if (!showFallenDialog(this, playerCountryAr(state), [self] {
          if (!self) return;
          self->busy_ = false;
          self->closePage_();
        }))
      busy_ = false;
    return true;
  }
  return false;
}

bool GameScreen::checkOperation_() {
  GameController& c = *controller_;
  const GameState& state = c.state();
  for (const MilitaryOperation& op : state.militaryOps) {
    if (op.owner != state.player || op.status == OpStatus::active) continue;
    // Each operation has its own key, "opr_12" for id 12, set before the report opens so that it
    // comes once. With two finished operations, closing the first report leads to the second.
    const std::string key = "opr_" + std::to_string(op.id);
    if (state.stats.contains(key)) continue;
    c.ownStats().set(key, 1);
    c.ownStats().save();
    busy_ = true;
    QPointer<GameScreen> self(this);
    auto opened = std::make_shared<bool>(false);
    navigate(this, &c, ShowOperationReport{op.id}, [self, opened] {
      if (!self) return;
      self->busy_ = false;
      if (*opened) self->checkDialogs();
    });
    *opened = true;
    return true;
  }
  return false;
}

}  // namespace dravik
