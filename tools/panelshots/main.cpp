// panelshots <folder> [panel…] [--medieval] [--assets <folder>]: opens panels offscreen over the
// real world, the player at war with two neighbours, and saves each as a PNG to look at by eye.
// Without panel names it saves every panel of the table below; each panel adds its rows there.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/app_setup.h"
#include "app/kelvora_app.h"
#include "features/game/game_controller.h"
#include "features/game/sheet_body.h"
#include "features/panels/ally_aid.h"
#include "features/panels/assessment_box.h"
#include "features/panels/building_info.h"
#include "features/panels/capacity_panel.h"
#include "features/panels/court_sheet.h"
#include "features/panels/ministers_sheet.h"
#include "features/panels/politics_sheet.h"
#include "features/panels/ranking_sheet.h"
#include "features/panels/letters_sheet.h"
#include "features/panels/proposal_card.h"
#include "features/panels/strike_target_sheet.h"
#include "features/panels/treaty_builder.h"
#include "features/panels/unit_count_picker.h"
#include "features/panels/war_army_rows.h"
#include "features/panels/war_land_tab.h"
#include "features/panels/war_sheet.h"
#include "game/services/profile_service.h"
#include "ui/dialog_route.h"
#include "ui/game_sheet.h"
#include "ui/page_stack.h"
#include "ui/widgets.h"

#include "shots/real_assets.h"

#undef slots
#include "data/world_atlas.h"
#include "engine/commands.h"
#include "engine/message_system.h"
#include "engine/economy_system.h"
#include "engine/game_command.h"
#include "engine/military_system.h"
#include "engine/scenario.h"
#include "engine/sim.h"
#include "model/country_state.h"
#include "model/forces.h"
#include "model/enum_table.h"
#include "model/game_state.h"
#include "model/proposals.h"
#include "rules/goods.h"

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

/// Two leaders' letters to the player, one of them answered, and a word in the forum.
void writeLetters(Scene& s) {
  static bool written = false;
  if (std::exchange(written, true)) return;
  GameState& state = s.controller.state();
  MessageSystem& messages = s.controller.sim().messages();
  const int player = state.player;
  for (std::size_t i = 0; i < s.enemies.size(); ++i)
    messages.aiWrites(s.enemies[i], player, "نطلب هدنة فورية ووقف القتال على الحدود قبل أن تتسع الحرب إلى ما لا يمكن ردّه");
  std::vector<int> others;
  for (const CountryState& c : state.countries)
    if (c.alive && c.index != player && others.size() < 2 &&
        std::find(s.enemies.begin(), s.enemies.end(), c.index) == s.enemies.end())
      others.push_back(c.index);
  for (int other : others) messages.aiWrites(other, player, "تحية طيبة من قيادتنا، ونأمل أن نتعاون في التجارة");
  if (!others.empty()) messages.send(player, others.front(), "شكراً، نرحب بالتعاون");
  messages.aiPost(others.empty() ? player : others.back(), "ندعو إلى السلام في كل مكان");
  s.controller.refresh();
}

bool lettersInbox(Scene& s) {
  writeLetters(s);
  showLetters(s.page, s.controller);
  const bool ok = s.shoot(QStringLiteral("letters-inbox"));
  s.closeAll();
  return ok;
}

bool lettersPicker(Scene& s) {
  pickCountry(s.page, s.controller, QStringLiteral("لمن تكتب؟"), {});
  bool ok = s.shoot(QStringLiteral("letters-picker"));
  s.window.resize(420, 860);
  ok = s.shoot(QStringLiteral("letters-picker-narrow")) && ok;
  s.window.resize(1280, 800);
  s.closeAll();
  return ok;
}

bool lettersAdmin(Scene& s) {
  GameState& state = s.controller.state();
  if (state.adminLetters.empty()) {
    state.adminLetters.push_back({.id = state.newId(), .day = state.day, .to = state.player,
                                  .text = "لماذا توقف إنتاج الكهرباء في العاصمة؟", .fromPlayer = true});
    state.adminLetters.push_back({.id = state.newId(), .day = state.day, .to = state.player,
                                  .text = "راجعنا الأمر: محطاتك تحتاج وقوداً. الشرح هنا: https://dravik.example/power"});
  }
  showAdminMail(s.page, s.controller);
  const bool ok = s.shoot(QStringLiteral("letters-admin"));
  s.closeAll();
  return ok;
}

bool warLandShot(Scene& s) {
  showWarRoom(s.page, s.controller, WarTab::land, std::nullopt);
  bool ok = s.shoot(QStringLiteral("war-land"));
  // Further down: the orders, the supply box and the first army rows.
  if (auto* scroll = s.window.findChild<QScrollArea*>(QStringLiteral("war-land-scroll"))) {
    if (auto* guide = s.window.findChild<QWidget*>(QStringLiteral("forces-guide")))
      scroll->verticalScrollBar()->setValue(guide->y());
    ok = s.shoot(QStringLiteral("war-land-orders")) && ok;
    if (auto* title = s.window.findChild<QWidget*>(QStringLiteral("armies-title")))
      scroll->verticalScrollBar()->setValue(title->y() - 200);
    ok = s.shoot(QStringLiteral("war-land-armies")) && ok;
  }
  s.window.resize(420, 860);
  ok = s.shoot(QStringLiteral("war-land-narrow")) && ok;
  s.window.resize(1280, 800);
  if (auto* ops = s.find(QStringLiteral("tab-ops"))) ops->click();
  ok = s.shoot(QStringLiteral("war-ready-ops")) && ok;
  s.closeAll();
  return ok;
}

bool warTargetShot(Scene& s) {
  const std::vector<const Army*> field = fieldArmies(s.controller);
  if (field.empty()) return false;
  _pickTarget(s.page, s.controller, field.front()->id);
  const bool ok = s.shoot(QStringLiteral("war-target"));
  s.closeAll();
  return ok;
}

bool allyAidShot(Scene& s) {
  GameState& state = s.controller.state();
  // The shot needs something in the depot to offer.
  CountryState& own = state.countries[static_cast<std::size_t>(state.player)];
  if (own.depot.empty()) {
    own.depot.insertOrAssign(UnitType::infantry, 5000);
    own.depot.insertOrAssign(UnitType::tankGen4, 1);
  }
  showAllyAid(s.page, s.controller, std::nullopt);
  settle(200);
  if (auto* slider = s.window.findChild<QSlider*>(QStringLiteral("aid-slider-infantry"))) slider->setValue(40);
  const bool ok = s.shoot(QStringLiteral("ally-aid"));
  s.closeAll();
  return ok;
}

/// A computer country at peace with the player: Canada, else the first in atlas order.
int treatyPartner(Scene& s) {
  const GameState& state = s.controller.state();
  if (const std::optional<int> canada = state.atlasRef().indexOf(std::string_view("CAN"))) return *canada;
  for (int i = 0; i < state.n(); ++i)
    if (i != state.player && state.countries[static_cast<std::size_t>(i)].alive && !state.atWar(state.player, i)) return i;
  return state.player == 0 ? 1 : 0;
}

bool treatyShot(Scene& s, const char* type, const QString& name) {
  showTreatyBuilder(s.page, s.controller, treatyPartner(s));
  settle(200);
  if (auto* chip = s.find(QStringLiteral("treaty-type-") + QString::fromLatin1(type))) chip->click();
  settle(100);
  if (auto* ratio = s.find<QSlider>(QStringLiteral("treaty-ratio"))) ratio->setValue(9);
  bool ok = s.shoot(name);
  // The lower half: the lengths, the estimate and the send button.
  if (auto* scroll = s.find<QScrollArea>(QStringLiteral("treaty-scroll"))) {
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    ok = s.shoot(name + QStringLiteral("-end")) && ok;
  }
  s.closeAll();
  return ok;
}

bool treatyFreeTrade(Scene& s) { return treatyShot(s, "freeTrade", QStringLiteral("treaty-free-trade")); }
bool treatySupply(Scene& s) { return treatyShot(s, "supplyContract", QStringLiteral("treaty-supply")); }
bool treatyBase(Scene& s) { return treatyShot(s, "baseRights", QStringLiteral("treaty-base-rights")); }

/// One waiting proposal of each kind, from the treaty partner, as the inbox would hold them.
std::vector<Proposal> sampleProposals(Scene& s) {
  const GameState& state = s.controller.state();
  const int from = treatyPartner(s);
  const std::string sender = state.nameOf(from);
  const Good good = eraGoods().front();
  const double price = s.controller.sim().economy().price(good);
  auto make = [&](ProposalType type, std::string title, std::string body, json::object payload, int days) {
    Proposal p;
    p.id = 9000 + static_cast<std::int64_t>(enumIndex(type)) * 10 + static_cast<std::int64_t>(payload.size());
    p.type = type;
    p.from = from;
    p.to = state.player;
    p.day = state.day;
    p.expires = state.day + days;
    p.title = std::move(title);
    p.body = std::move(body);
    p.payload = std::move(payload);
    return p;
  };
  using P = ProposalType;
  return {
      make(P::treaty, sender + " تقترح تجارة حرة", "+12% كفاءة التجارة للطرفين، +علاقات تدريجية\nالمدة: 5 سنوات",
           json::object{{"type", "freeTrade"}, {"years", 5}, {"terms", json::object{}}}, 30),
      make(P::treaty, sender + " تقترح عقد توريد", "كمية ثابتة من سلعة بسعر ثابت يومياً\nالمدة: 3 سنوات",
           json::object{{"type", "supplyContract"},
                        {"years", 3},
                        {"terms", json::object{{"good", toName(good)}, {"qty", 40}, {"price", price * 1.1}, {"seller", from}}}},
           21),
      make(P::treaty, sender + " توافق على دفاع مشترك مقابل 300 مليون", "ادفع المبلغ لتُوقّع المعاهدة فوراً، أو ارفض.",
           json::object{{"type", "defensePact"}, {"years", 10}, {"price", 300}}, 7),
      make(P::peace, "عرض سلام من " + sender, "وقف القتال وعودة الحدود كما كانت.", {}, 14),
      make(P::joinBloc, "دعوة إلى تكتل", sender + " تدعوكم إلى الانضمام إلى تكتلها.", {}, 20),
      make(P::callToArms, "نداء إلى السلاح", sender + " تطلب دخولكم الحرب إلى جانبها.", {}, 10),
      make(P::armsSale, "طلب شراء سلاح", sender + " تريد شراء 20 دبابة بسعر 400 مليون.", {}, 12),
      make(P::aid, "طلب مساعدة", sender + " تطلب مساعدة مالية لمواجهة أزمة.", {}, 9),
      make(P::threat, "إنذار من " + sender, "ادفعوا 500 مليون خلال أسبوع وإلا فالحرب.",
           json::object{{"yes", "ندفع"}, {"no", "لن ندفع"}}, 7),
      make(P::operation, "دعوة إلى عملية مشتركة", sender + " تدعوكم إلى عملية عسكرية مشتركة.", {}, 5),
      make(P::election, "دعم في الانتخابات", sender + " تطلب دعمكم لمرشحها.", {}, 15),
      make(P::loan, "طلب قرض", sender + " تطلب قرضاً بقيمة 800 مليون لخمس سنوات.", {}, 18),
      make(P::airHost, "استضافة طيران", sender + " تطلب استضافة 12 طائرة في قواعدكم.", {}, 6),
  };
}

bool proposalCardsShot(Scene& s, std::size_t first, std::size_t count, const QString& name) {
  const std::vector<Proposal> all = sampleProposals(s);
  showGameSheet(
      s.page,
      [&s, &all, first, count](SheetRoute&) -> QWidget* {
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(14, 8, 14, 14);
        column->setSpacing(10);
        for (std::size_t i = first; i < std::min(all.size(), first + count); ++i)
          column->addWidget(new _ProposalCard(s.controller, all[i], body));
        column->addStretch(1);
        return new GameSheet({.title = QStringLiteral("العروض الواردة"), .icon = iconNamed("inbox"), .child = body});
      },
      0.94);
  const bool ok = s.shoot(name);
  s.closeAll();
  return ok;
}

bool proposalTreaties(Scene& s) { return proposalCardsShot(s, 0, 3, QStringLiteral("proposal-treaties")); }
bool proposalKinds(Scene& s) {
  bool ok = proposalCardsShot(s, 3, 5, QStringLiteral("proposal-kinds-1"));
  return proposalCardsShot(s, 8, 5, QStringLiteral("proposal-kinds-2")) && ok;
}

bool proposalDialogs(Scene& s) {
  const std::vector<Proposal> all = sampleProposals(s);
  bool ok = true;
  for (const auto& [index, name] : {std::pair<std::size_t, const char*>{0, "proposal-counter-price"},
                                    std::pair<std::size_t, const char*>{1, "proposal-unit-price"}}) {
    auto* card = new _ProposalCard(s.controller, all[index], s.page);
    card->setGeometry(20, 20, 600, card->sizeHint().height());
    card->show();
    settle(100);
    if (auto* counter = card->findChild<QAbstractButton*>(QStringLiteral("proposal-counter"))) counter->click();
    ok = s.shoot(QString::fromLatin1(name)) && ok;
    s.closeAll();
    delete card;
  }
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

/// A sheet opened by `show`, shot at its top, scrolled halfway and at a phone's width.
bool governmentShot(Scene& s, void (*show)(QWidget*, GameController&, std::function<void()>), const QString& name,
                    const QString& scroll) {
  show(s.page, s.controller, {});
  bool ok = s.shoot(name);
  if (auto* area = s.find<QScrollArea>(scroll)) {
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2);
    ok = s.shoot(name + QStringLiteral("-middle")) && ok;
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    ok = s.shoot(name + QStringLiteral("-end")) && ok;
  }
  s.window.resize(420, 860);
  ok = s.shoot(name + QStringLiteral("-narrow")) && ok;
  s.window.resize(1280, 800);
  s.closeAll();
  return ok;
}

bool politicsShot(Scene& s) {
  return governmentShot(s, showPoliticsSheet, QStringLiteral("politics"), QStringLiteral("politics-scroll"));
}
bool ministersShot(Scene& s) {
  // A few lines in the report, as a delegated economy writes them.
  CountryState& own = s.controller.state().countries[static_cast<std::size_t>(s.controller.state().player)];
  if (own.ministerLog.empty())
    for (int i = 0; i < 4; ++i)
      own.ministerLog.push_back({.day = 3 * i, .text = "وزير الاقتصاد: بنى محطة كهرباء في الإقليم " + std::to_string(i + 1)});
  return governmentShot(s, showMinisters, QStringLiteral("ministers"), QStringLiteral("ministers-scroll"));
}
bool rankingShot(Scene& s) {
  return governmentShot(s, showRankingSheet, QStringLiteral("ranking"), QStringLiteral("ranking-scroll"));
}
bool courtShot(Scene& s) {
  return governmentShot(s, showCourtSheet, QStringLiteral("court"), QStringLiteral("court-scroll"));
}
bool courtBridesShot(Scene& s) {
  showCourtSheet(s.page, s.controller, {});
  settle(200);
  if (auto* marry = s.find(QStringLiteral("court-marry"))) marry->click();
  const bool ok = s.shoot(QStringLiteral("court-brides"));
  s.closeAll();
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
      {"letters-inbox", lettersInbox},
      {"letters-picker", lettersPicker},
      {"letters-admin", lettersAdmin},
      {"war-land", warLandShot},
      {"war-target", warTargetShot},
      {"ally-aid", allyAidShot},
      {"capacity-views", capacityShot},
      {"building-info", buildingInfoShot},
      {"treaty-free-trade", treatyFreeTrade},
      {"treaty-supply", treatySupply},
      {"treaty-base-rights", treatyBase},
      {"proposal-treaties", proposalTreaties},
      {"proposal-kinds", proposalKinds},
      {"proposal-dialogs", proposalDialogs},
      {"politics", politicsShot},
      {"ministers", ministersShot},
      {"ranking", rankingShot},
      {"court", courtShot},
      {"court-brides", courtBridesShot},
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
