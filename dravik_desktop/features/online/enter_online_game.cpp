#include "features/online/enter_online_game.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <exception>
#include <memory>

#include "features/game/game_screen.h"
#include "features/menu/main_menu_model.h"
#include "features/menu/waiting_dialog.h"
#include "game/game_controller.h"
#include "game/online/online_exception.h"
#include "game/online/online_session.h"
#include "ui/dialog_route.h"
#include "ui/page_stack.h"
#include "ui/still_shown.h"
#include "ui/toast.h"

#include "model/game_state.h"
#include "rules/era.h"

namespace dravik {
namespace {

// Only the link's own failures carry a text to show.
QString _reason(QFuture<GameState>& future) {
  try {
    (void)future.result();
  } catch (const OnlineException& e) {
    return e.message;
  } catch (const std::exception& e) {
    qWarning().noquote() << "online: entering failed:" << e.what();
  }
  return QString::fromUtf8("تعذر الاتصال بالخادم");
}

}  // namespace

void enterOnlineGame(QWidget* context, const OnlineApi& api, GameAssetsPtr assets, ProfileService& profile,
                     QString token, QString label, std::function<void()> done) {
  QUrl link = api.wsUri();
  QPointer<DialogRoute> dialog =
      showWaitingDialog(context, QStringLiteral("connecting-world"), QString::fromUtf8(kConnectingWorldText));
  QPointer<QWidget> caller = context;
  ProfileService* player = &profile;
  auto finish = std::make_shared<std::function<void()>>(std::move(done));
  auto end = [finish] {
    if (*finish) (*finish)();
  };

  // The 1200 set is loaded first, so a medieval round finds its map; a failed load only leaves it out.
  GameAssets::medieval().then(
      QCoreApplication::instance(),
      [=, link = std::move(link), assets = std::move(assets), token = std::move(token),
       label = std::move(label)](QFuture<GameAssetsPtr> medieval) mutable {
        auto* session = new OnlineSession(link, assets, label, token);
        try {
          session->setMedievalAssets(medieval.result());
        } catch (const std::exception&) {
        }
        session->connect().then(QCoreApplication::instance(), [=](QFuture<GameState> first) mutable {
          if (dialog) dialog->close();
          if (first.isCanceled() || first.resultCount() == 0) {
            const QString why = _reason(first);
            session->close();
            session->deleteLater();
            if (stillShown(caller)) showToast(caller, why, true);
            end();
            return;
          }
          PageStack* stack = caller ? PageStack::of(caller) : nullptr;
          if (!stillShown(caller) || !stack) {
            session->close();
            session->deleteLater();
            end();
            return;
          }
          // A copy, not takeResult: taking it resets the future while the session's promise still
          // holds it, and Qt 6.4 then runs this continuation a second time when that promise goes.
          GameController* controller = session->makeController(first.result(), *player).release();
          auto* page = new GameScreen(*controller);
          page->setObjectName(QStringLiteral("game-page"));
          QObject::connect(page, &QObject::destroyed, controller, [controller, session, end] {
            controller->dispose();
            // Later: the page's own views still hold the controller while they go.
            controller->deleteLater();
            session->deleteLater();
            setCurrentEra(Era::modern);
            end();
          });
          // Above the calling screen, which is there again when the game page closes.
          stack->push(page);
        });
      });
}

}  // namespace dravik
