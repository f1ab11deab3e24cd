// mapscreenshots <folder> [assets]: opens the game's map screen offscreen on the
// real atlas, as a player would see it, and saves each view as a PNG to look
// at by eye: looking with the selection card and a toast, an army's send
// button, the layer picker, a narrow window, and the pick mode with an
// accepted and a refused province.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/app_setup.h"
#include "app/kelvora_app.h"
#include "features/game/map_screen/map_screen.h"
#include "game/game_controller.h"
#include "game/services/profile_service.h"
#include "ui/animation.h"
#include "ui/game_sheet.h"
#include "ui/page_stack.h"

#include "shots/real_assets.h"

#include "data/world_atlas.h"
#include "data/world_geometry.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "model/game_state.h"
#include "rules/events.h"

namespace {

dravik::MapScreen* topScreen(dravik::KelvoraApp& window) {
  return qobject_cast<dravik::MapScreen*>(window.pages().top());
}

// Long enough for the map's settle timer.
void settle(int ms = 500) {
  QElapsedTimer wait;
  wait.start();
  while (wait.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

bool shoot(dravik::KelvoraApp& window, const QString& file) {
  settle();
  // A slow build paints the whole map on each frame of the fade: wait for its end.
  for (int i = 0; i < 100; ++i) {
    auto* screen = qobject_cast<dravik::MapScreen*>(window.pages().top());
    if (!screen || !screen->fade().isAnimating()) break;
    settle(100);
  }
  settle();
  return dravik::shots::saveImage(window.grab().toImage(), file, "mapscreenshots");
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: mapscreenshots <folder> [assets]\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  const QString assetsDir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(DRAVIK_ASSETS_DIR);
  QDir().mkpath(out);
  dravik::setupApplication();

  const std::shared_ptr<dravik::GameAssets> assets =
      dravik::shots::loadModernAssets(assetsDir, "mapscreenshots");
  if (!assets) return 1;
  QTemporaryDir dir;
  dravik::ProfileService profile(
      std::make_unique<QSettings>(dir.path() + QStringLiteral("/p.ini"), QSettings::IniFormat));
  profile.setTutorialDone();
  dravik::ScenarioBuilder builder(assets->atlas, assets->catalog);
  dravik::GameController controller(assets, profile,
                                    builder.build(dravik::Difficulty::normal, "EGY", "world2026", 7));
  const dravik::GameState& state = controller.state();
  const dravik::WorldAtlas& atlas = *assets->atlas;
  const int capital = atlas.countries[static_cast<std::size_t>(state.player)].capitalProvince;

  dravik::KelvoraApp window;
  window.resize(1280, 800);
  auto* page = new QWidget;
  window.pages().push(page);
  window.show();
  settle();

  controller.alerts().guideNotice(QStringLiteral("اكتمل بناء محطة كهرباء في القاهرة"));
  dravik::openMap(page, controller, dravik::OpenMap{.province = capital, .zoom = 3});
  if (!shoot(window, out + QStringLiteral("/map-looking.png"))) return 1;

  // One of our armies, then a province beside it: the card offers to send the army there.
  for (const dravik::Army& army : state.armies) {
    if (army.owner != state.player) continue;
    const auto& neighbours = atlas.provinces[static_cast<std::size_t>(army.province)].neighbors;
    if (neighbours.empty()) continue;
    controller.selection().selectArmy(army.id);
    controller.selection().selectProvince(neighbours.front());
    break;
  }
  if (!shoot(window, out + QStringLiteral("/map-looking-send.png"))) return 1;

  if (auto* layers = window.findChild<QAbstractButton*>(QStringLiteral("map-layers"))) layers->click();
  if (!shoot(window, out + QStringLiteral("/map-layers.png"))) return 1;
  for (dravik::SheetRoute* sheet : window.findChildren<dravik::SheetRoute*>()) sheet->close();

  window.resize(420, 860);
  if (!shoot(window, out + QStringLiteral("/map-looking-narrow.png"))) return 1;
  window.resize(1280, 800);
  if (dravik::MapScreen* screen = topScreen(window)) screen->leave();
  settle();

  dravik::pickOwnProvince(page, controller);
  if (!shoot(window, out + QStringLiteral("/map-picking.png"))) return 1;
  // The first foreign neighbour of our land: refused, with its holder named.
  int foreign = -1;
  for (int own = 0; own < static_cast<int>(state.provinces.size()) && foreign < 0; ++own) {
    if (state.provinces[static_cast<std::size_t>(own)].owner != state.player) continue;
    for (int p : atlas.provinces[static_cast<std::size_t>(own)].neighbors)
      if (state.provinces[static_cast<std::size_t>(p)].owner != state.player) {
        foreign = p;
        break;
      }
  }
  if (foreign >= 0) {
    controller.selection().flyToProvince(foreign, 3);
    if (dravik::MapScreen* screen = topScreen(window)) screen->tapMap(foreign);
  }
  if (!shoot(window, out + QStringLiteral("/map-picking-refused.png"))) return 1;
  if (dravik::MapScreen* screen = topScreen(window)) screen->leave();
  settle();
  return 0;
}
