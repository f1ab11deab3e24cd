/*
 * Runs the build of a new world a short delay after a waiting dialog opens, and turns a world into
 * a running game page. The build fires from a timer, when the calling page may already be gone, so
 * the callback holds its inputs by value and its widgets through QPointer. Once built, the world
 * takes the profile's talents and passes to `done`. The page opened for a world carries the
 * controller's lifetime: its destruction disposes the controller.
 */
#include "features/menu/campaign_start.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>

#include <algorithm>

#include "features/game/game_screen.h"
#include "features/menu/main_menu_model.h"
#include "features/menu/waiting_dialog.h"
#include "game/game_controller.h"
#include "game/services/background.h"
#include "game/services/profile_service.h"
#include "game/services/talents.h"
#include "ui/dialog_route.h"
#include "ui/page_stack.h"
#include "ui/toast.h"
#include "ui/ui_clock.h"

#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "rules/era.h"

namespace dravik {
namespace {

// Owns the delay's timer until the build has run.
class PendingBuild : public QObject {
 public:
  // Parented to the application rather than to the calling page, so closing that page does not
  // cancel the build. It frees itself with deleteLater because its timer's callback is still
  // running at that point.
  explicit PendingBuild(std::function<void()> run)
      : QObject(QCoreApplication::instance()), timer_(UiClock::current().createTimer()) {
    timer_->onTimeout = [this, run = std::move(run)] {
      run();
      deleteLater();
    };
    timer_->start(kBuildDelayMs);
  }

 private:
  std::unique_ptr<UiTimer> timer_;
};

}  // namespace

void startCampaign(QWidget* context, CampaignStart start, std::function<void(std::unique_ptr<Sim>)> done) {
  QPointer<DialogRoute> dialog =
      showWaitingDialog(context, QStringLiteral("building-world"), QString::fromUtf8(kBuildingWorldText));
  QPointer<QWidget> caller = context;
  new PendingBuild([dialog, caller, start = std::move(start), done = std::move(done)] {
    std::unique_ptr<Sim> sim;
    // An exception must not leave a timer callback and run through Qt's event loop; here it ends
    // as a null `sim`.
    try {
      ScenarioBuilder builder(start.assets->atlas, start.assets->catalog);
      sim = builder.build(start.difficulty, start.country, start.scenario, start.seed);
    } catch (...) {
      qWarning().noquote() << "campaign: the world could not be built:"
                           << errorText(std::current_exception());
    }
    // Closed even when the caller went meanwhile: a modal dialog that nothing closes would hold the window.
    if (dialog) dialog->close();
    // Returning here keeps a failed build out of the profile's campaign count.
    if (!sim) {
      showToast(caller ? caller.data() : dialog.data(), QString::fromUtf8(kBuildFailedText), true);
      if (done) done(nullptr);
      return;
    }
    if (start.profile) {
      start.profile->startedCampaign();
      // Talents change the finished world before anyone else sees it; a level of 0 applies
      // nothing.
      if (start.talents) {
        for (const TalentDef& talent : talentDefs()) {
          const int level = start.profile->talentLevel(talent.id);
          if (level > 0) talent.apply(*sim, level);
        }
      }
    }
    if (done) done(std::move(sim));
  });
}

GameScreen* openGamePage(QWidget* context, GameAssetsPtr assets, ProfileService& profile,
                         std::unique_ptr<Sim> sim, SaveService saves, std::function<void()> closed) {
  // Without a stack the world passed in is destroyed on return, as this function owns it.
  PageStack* stack = PageStack::of(context);
  if (!stack) return nullptr;
  auto* controller = new GameController(std::move(assets), profile, std::move(sim), std::move(saves));
  auto* page = new GameScreen(*controller);
  page->setObjectName(QStringLiteral("game-page"));
  QObject::connect(page, &QObject::destroyed, controller, [controller, closed = std::move(closed)] {
    controller->dispose();
    // Later: the page's own views still hold the controller while they go.
    controller->deleteLater();
    // Reset before `closed` runs, so that callback already sees the modern era.
    setCurrentEra(Era::modern);
    if (closed) closed();
  });
  stack->pushAndRemoveUntilRoot(page);
  return page;
}

}  // namespace dravik
