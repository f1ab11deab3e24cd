// panelshots <folder> [panel…] [--medieval] [--assets <folder>]: opens panels offscreen over the
// real world, the player at war with two neighbours, and saves each as a PNG to look at by eye.
// Without panel names it saves every panel of the table below; each panel adds its rows there.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/app_setup.h"
#include "app/kelvora_app.h"
#include "features/game/game_controller.h"
#include "features/game/sheet_body.h"
#include "features/panels/assessment_box.h"
#include "features/panels/building_info.h"
#include "features/panels/capacity_panel.h"
#include "features/panels/strike_target_sheet.h"
#include "features/panels/unit_count_picker.h"
#include "game/services/profile_service.h"
#include "ui/dialog_route.h"
#include "ui/game_sheet.h"
#include "ui/page_stack.h"
#include "ui/widgets.h"

#include "shots/real_assets.h"

#undef slots
#include "data/world_atlas.h"
#include "engine/commands.h"
#include "engine/economy_system.h"
#include "engine/game_command.h"
#include "engine/military_system.h"
#include "engine/scenario.h"
#include "engine/sim.h"
#include "model/forces.h"
#include "model/enum_table.h"
#include "model/game_state.h"

namespace {

using namespace dravik;

constexpr const char* kTool = "panelshots";

void settle(int ms = 400) {
  QElapsedTimer wait;
  wait.start();
  while (wait.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

/// What every shot opens its panel over.
struct Scene {
  KelvoraApp& window;
  QWidget* page;
  GameController& controller;
  std::vector<int> enemies;  // at war with the player, in the order declared
  QString out;

  bool shoot(const QString& name) {
    settle();
    return shots::saveImage(window.grab().toImage(), out + QStringLiteral("/") + name + QStringLiteral(".png"), kTool);
  }
  void closeAll() {
    for (SheetRoute* s : window.findChildren<SheetRoute*>()) s->close();
    for (DialogRoute* d : window.findChildren<DialogRoute*>()) d->close();
    settle(200);
  }
  template <class T = QAbstractButton>
  T* find(const QString& name) {
    return window.findChild<T*>(name);
  }
};

/// The first of the player's armies, none without one.
const Army* firstArmy(const GameState& state) {
  for (const Army& a : state.armies)
    if (a.owner == state.player) return &a;
  return nullptr;
}

bool strikeCountries(Scene& s) {
  pickStrikeTarget(s.page, s.controller, {});
  const bool ok = s.shoot(QStringLiteral("strike-countries"));
  s.closeAll();
  return ok;
}

bool strikePlaces(Scene& s) {
  pickStrikeTarget(s.page, s.controller, {});
  settle(200);
  if (!s.enemies.empty()) {
    const QString id = QString::fromStdString(
        s.controller.state().atlasRef().countries[static_cast<std::size_t>(s.enemies.front())].id);
    if (auto* row = s.find(QStringLiteral("strike-country-") + id)) row->click();
  }
  bool ok = s.shoot(QStringLiteral("strike-places"));
  s.window.resize(420, 860);
  ok = s.shoot(QStringLiteral("strike-places-narrow")) && ok;
  s.window.resize(1280, 800);
  s.closeAll();
  return ok;
}

bool pickUnitsShot(Scene& s) {
  const UnitCounts offer{{UnitType::longRangeAirDefense, 250},
                         {UnitType::missileDefense, 1},
                         {UnitType::shortRangeAirDefense, 40},
                         {UnitType::fighterGen45, 12}};
  pickUnits(s.page, offer, QStringLiteral("التالي"),
            QStringLiteral("اختر الطائرات وعددها، ثم المطار أو الأسطول الذي تذهب إليه."),
            QStringLiteral("أي طائرات تنقل؟"), {});
  settle(200);
  if (auto* plus = s.find(QStringLiteral("units-plus-shortRangeAirDefense"))) plus->click();
  if (auto* plus = s.find(QStringLiteral("units-plus-missileDefense"))) plus->click();
  const bool ok = s.shoot(QStringLiteral("pick-units"));
  s.closeAll();
  return ok;
}

bool assessmentShot(Scene& s) {
  const GameState& state = s.controller.state();
  if (s.enemies.empty()) return false;
  const int enemy = s.enemies.front();
  const int target = state.atlasRef().countries[static_cast<std::size_t>(enemy)].capitalProvince;
  const Army* army = firstArmy(state);
  const double power = army ? s.controller.sim().military().armyPower(*army) : 0;
  showGameSheet(
      s.page,
      [&s, target, power](SheetRoute&) -> QWidget* {
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(14, 8, 14, 14);
        column->setSpacing(10);
        column->addWidget(new AssessmentBox(s.controller, target, power, body));
        column->addWidget(new AssessmentBox(s.controller, target, power * 12, body));
        column->addStretch(1);
        return new GameSheet({.title = QStringLiteral("تقدير القوات المطلوبة"), .child = body});
      },
      0.7);
  const bool ok = s.shoot(QStringLiteral("assessment-box"));
  s.closeAll();
  return ok;
}

/// Every category's strip, then the expansion section, as the buildings and research sheets hold them.
bool capacityShot(Scene& s) {
  showGameSheet(
      s.page,
      [&s](SheetRoute&) -> QWidget* {
        QVBoxLayout* column = nullptr;
        QWidget* scroll = scrollingColumn(column, 14);
        column->setSpacing(10);
        for (BuildingCategory category : allValues<BuildingCategory>())
          column->addWidget(new CapacityHeader(s.controller, category, column->parentWidget()));
        column->addWidget(new CapacityResearch(s.controller, column->parentWidget()));
        column->addStretch(1);
        return new GameSheet({.title = QStringLiteral("سعة المنشآت"), .icon = iconNamed("domain_add"), .child = scroll});
      },
      0.94);
  bool ok = s.shoot(QStringLiteral("capacity-views"));
  s.window.resize(420, 860);
  ok = s.shoot(QStringLiteral("capacity-views-narrow")) && ok;
  s.window.resize(1280, 800);
  s.closeAll();
  return ok;
}

bool buildingInfoShot(Scene& s) {
  EconomySystem& economy = s.controller.sim().economy();
  bool ok = true;
  for (const auto& [type, level, name] : {std::tuple{BuildingType::coalPlant, 1, "building-info-coal-plant"},
                                          std::tuple{BuildingType::hospital, 3, "building-info-hospital"}}) {
    showBuildingInfo(
        s.page, type, [&economy](Good good) { return economy.price(good); },
        economy.taxShare(s.controller.state().player), level);
    ok = s.shoot(QString::fromUtf8(name)) && ok;
    s.closeAll();
  }
  return ok;
}

struct Shot {
  const char* name;
  std::function<bool(Scene&)> take;
};

const std::vector<Shot>& shotTable() {
  static const std::vector<Shot> table = {
      {"strike-countries", strikeCountries},
      {"strike-places", strikePlaces},
      {"pick-units", pickUnitsShot},
      {"assessment-box", assessmentShot},
      {"capacity-views", capacityShot},
      {"building-info", buildingInfoShot},
  };
  return table;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  const bool medieval = args.removeAll(QStringLiteral("--medieval")) > 0;
  QString assetsDir = QStringLiteral(DRAVIK_ASSETS_DIR);
  if (const qsizetype at = args.indexOf(QStringLiteral("--assets")); at >= 0 && at + 1 < args.size()) {
    assetsDir = args[at + 1];
    args.remove(at, 2);
  }
  if (args.isEmpty()) {
    std::fprintf(stderr, "usage: panelshots <folder> [panel…] [--medieval] [--assets <folder>]\npanels:");
    for (const Shot& shot : shotTable()) std::fprintf(stderr, " %s", shot.name);
    std::fprintf(stderr, "\n");
    return 2;
  }
  const QString out = args.takeFirst();
  for (const QString& name : args) {
    bool known = false;
    for (const Shot& shot : shotTable()) known |= name == QString::fromUtf8(shot.name);
    if (!known) {
      std::fprintf(stderr, "%s: no panel named %s\n", kTool, qPrintable(name));
      return 2;
    }
  }
  QDir().mkpath(out);
  setupApplication();

  const std::shared_ptr<GameAssets> modern = shots::loadModernAssets(assetsDir, kTool);
  if (!modern) return 1;
  GameAssetsPtr assets = modern;
  AssetLoader loader(AssetLoader::folderReader(assetsDir));
  if (medieval) {
    QFuture<GameAssetsPtr> loading = loader.medieval();
    for (int i = 0; i < 600 && !loading.isFinished(); ++i) settle(50);
    if (!loading.isFinished() || loading.resultCount() == 0 || !loading.result()) {
      std::fprintf(stderr, "%s: the medieval atlas did not load from %s\n", kTool, qPrintable(assetsDir));
      return 1;
    }
    assets = loading.result();
  }

  QTemporaryDir dir;
  ProfileService profile(std::make_unique<QSettings>(dir.path() + QStringLiteral("/p.ini"), QSettings::IniFormat));
  profile.setTutorialDone();
  ScenarioBuilder builder(assets->atlas, assets->catalog);
  const char* player = medieval ? "FRA" : "USA";
  const std::string_view scenario = medieval ? std::string_view(kMedievalScenario) : std::string_view("world2026");
  GameController controller(assets, profile, builder.build(Difficulty::normal, player, scenario, 7),
                            SaveService(dir.path() + QStringLiteral("/saves")));
  const WorldAtlas& atlas = *assets->atlas;
  std::vector<int> enemies;
  for (const char* id : medieval ? std::vector<const char*>{"ENG", "TOU"} : std::vector<const char*>{"MEX", "VEN"}) {
    const std::optional<int> enemy = atlas.indexOf(std::string_view(id));
    if (!enemy) continue;
    const CommandResult r =
        controller.sim().commands().apply(controller.state().player, GameCommand::declare(*enemy, WarGoalType::annexProvinces));
    if (r.ok)
      enemies.push_back(*enemy);
    else
      std::fprintf(stderr, "%s: no war on %s: %s\n", kTool, id, r.msg.value_or("").c_str());
  }
  controller.refresh(true);

  KelvoraApp window;
  window.resize(1280, 800);
  auto* page = new QWidget;
  window.pages().push(page);
  window.show();
  settle();

  Scene scene{window, page, controller, enemies, out};
  bool ok = true;
  for (const Shot& shot : shotTable()) {
    if (!args.isEmpty() && !args.contains(QString::fromUtf8(shot.name))) continue;
    ok = shot.take(scene) && ok;
  }
  return ok ? 0 : 1;
}
