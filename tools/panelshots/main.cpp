// panelshots <folder> [panel…] [--medieval] [--assets <folder>]: opens panels offscreen over the
// real world, the player at war with two neighbours, and saves each as a PNG to look at by eye.
// Without panel names it saves every panel of the table below; each panel adds its rows there.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <any>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/app_setup.h"
#include "app/kelvora_app.h"
#include "features/country/country_actions.h"
#include "features/country/country_sheet.h"
#include "features/country/event_dialog.h"
#include "features/country/letters_sheet.h"
#include "features/country/letters_thread.h"
#include "features/country/ministers_sheet.h"
#include "features/country/more_menu.h"
#include "features/country/outcome_dialog.h"
#include "features/country/politics_sheet.h"
#include "features/country/province_sheet.h"
#include "features/diplomacy/ally_aid.h"
#include "features/diplomacy/bloc_manager.h"
#include "features/diplomacy/coalition_sheet.h"
#include "features/diplomacy/council_sheet.h"
#include "features/diplomacy/court_sheet.h"
#include "features/diplomacy/diplomacy_sheet.h"
#include "features/diplomacy/intel_sheet.h"
#include "features/diplomacy/proposal_card.h"
#include "features/diplomacy/protection_sheet.h"
#include "features/diplomacy/refuge_sheet.h"
#include "features/diplomacy/treaty_builder.h"
#include "features/diplomacy/unions_sheet.h"
#include "features/diplomacy/world_affairs.h"
#include "features/economy/bazaar_sheet.h"
#include "features/economy/building_info.h"
#include "features/economy/buildings_sheet.h"
#include "features/economy/capacity_panel.h"
#include "features/economy/economy_sheet.h"
#include "features/economy/finance_sheet.h"
#include "features/economy/good_sheet.h"
#include "features/economy/inflation_sheet.h"
#include "features/economy/land_sheet.h"
#include "features/economy/market_sheet.h"
#include "features/economy/power_sheet.h"
#include "features/economy/ranking_sheet.h"
#include "features/economy/research_sheet.h"
#include "features/economy/war_fund_sheet.h"
#include "features/economy/wonders_sheet.h"
#include "features/economy/world_economy_sheet.h"
#include "features/navy_air/air_command.h"
#include "features/navy_air/bases_sheet.h"
#include "features/navy_air/navy_panel.h"
#include "features/navy_air/nuclear_memorial.h"
#include "features/navy_air/nuclear_sheet.h"
#include "features/navy_air/raid_sheet.h"
#include "features/navy_air/strait_rules_sheet.h"
#include "features/navy_air/strike_target_sheet.h"
#include "features/navy_air/strikes_panel.h"
#include "features/war/army_sheet.h"
#include "features/war/battle_report_sheet.h"
#include "features/war/deploy_sheet.h"
#include "features/war/deploy_sheet_view.h"
#include "features/war/military_sheet.h"
#include "features/war/occupied_sheet.h"
#include "features/war/operation_report.h"
#include "features/war/operation_sheet.h"
#include "features/war/operation_sheet_planner.h"
#include "features/war/unit_count_picker.h"
#include "features/war/unit_order_card.h"
#include "features/war/war_air_defense_tab.h"
#include "features/war/war_army_rows.h"
#include "features/war/war_land_tab.h"
#include "features/war/war_live_tab.h"
#include "features/war/war_sheet.h"
#include "features/war/war_wars_tab.h"
#include "game/assessment_box.h"
#include "game/game_controller.h"
#include "game/online/online_session.h"
#include "game/services/profile_service.h"
#include "ui/dialog_route.h"
#include "ui/dialog_service.h"
#include "ui/game_sheet.h"
#include "ui/page_stack.h"
#include "ui/sheet_body.h"
#include "ui/widgets.h"

#include "shots/real_assets.h"

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/council/council_system.h"
#include "engine/diplomacy/bloc_week.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/message_system.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/diplomacy/union_system.h"
#include "engine/economy/bonds_court.h"
#include "engine/economy/crisis_system.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/futures_system.h"
#include "engine/economy/land_system.h"
#include "engine/economy/wonder_system.h"
#include "engine/navy_air/fleet_command.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/military_system.h"
#include "engine/war/war_system.h"
#include "model/blocs.h"
#include "model/council.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/events_state.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "model/money.h"
#include "model/operations.h"
#include "model/press_post.h"
#include "model/proposals.h"
#include "model/province_state.h"
#include "model/wars.h"
#include "rules/events.h"
#include "rules/goods.h"

namespace {

using namespace dravik;

// Names the tool at the head of its lines on standard error; the asset loader and the image writer
// are given it too.
constexpr const char* kTool = "panelshots";

// Runs the event loop for a fixed time, whatever happens in it. The tool never enters `exec()`, so
// objects passed to `deleteLater` are not sure to go by `processEvents` alone. They are deleted
// explicitly on each turn, otherwise a closed panel could still be found by name in the next shot.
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
  // The empty page at the bottom of the window's stack; the shots open their sheets and dialogs
  // over it.
  QWidget* page;
  // One controller serves every shot of a run. Whatever a shot changes in the world stays for the
  // shots after it, unless the shot puts it back.
  GameController& controller;
  std::vector<int> enemies;  // at war with the player, in the order declared
  // The folder for the pictures, without a slash at its end; `shoot` adds one.
  QString out;

  // Waits 400 ms for the panel to be laid out and come to rest, then grabs the whole window, not
  // just the panel. The name has neither folder nor ending: "war-land" becomes "war-land.png" in
  // the output folder. The result is false when the image could not be saved.
  bool shoot(const QString& name) {
    settle();
    return shots::saveImage(window.grab().toImage(),
                            out + QStringLiteral("/") + name + QStringLiteral(".png"), kTool);
  }
  // `findChildren` returns a list of its own, so closing routes while going through it is no
  // trouble. The wait at the end lets the closed routes be deleted before the next shot looks
  // widgets up by name.
  void closeAll() {
    for (SheetRoute* s : window.findChildren<SheetRoute*>()) s->close();
    for (DialogRoute* d : window.findChildren<DialogRoute*>()) d->close();
    settle(200);
  }
  // Finds a widget anywhere below the window by its object name, as a button unless another type
  // is given. The result is null when there is none, so a shot can pass over a control that the
  // present world does not offer.
  template <class T = QAbstractButton>
  T* find(const QString& name) {
    return window.findChild<T*>(name);
  }
};

/// The first of the player's armies, none without one.
const Army* firstArmy(const GameState& state) {
  // The pointer leads into the state's list of armies. It holds only until armies are added or
  // removed, so keep the id when commands are to run in between.
  for (const Army& a : state.armies)
    if (a.owner == state.player) return &a;
  return nullptr;
}

// Opens the picker and chooses nothing, so the picture shows its first step, the list of
// countries. The empty callback means that no answer is expected.
bool strikeCountries(Scene& s) {
  pickStrikeTarget(s.page, s.controller, {});
  const bool ok = s.shoot(QStringLiteral("strike-countries"));
  s.closeAll();
  return ok;
}

bool strikePlaces(Scene& s) {
  pickStrikeTarget(s.page, s.controller, {});
  settle(200);
  // The rows are named after the country's atlas id, for example "strike-country-MEX". Clicking
  // the first enemy's row leads on to that country's places. Without an enemy the pictures show
  // the country list again.
  if (!s.enemies.empty()) {
    const QString id = QString::fromStdString(
        s.controller.state().atlasRef().countries[static_cast<std::size_t>(s.enemies.front())].id);
    if (auto* row = s.find(QStringLiteral("strike-country-") + id)) row->click();
  }
  bool ok = s.shoot(QStringLiteral("strike-places"));
  s.window.resize(420, 860);
  // The shot stands before `&& ok` on purpose. The other way round, an earlier failure would skip
  // this picture; so it is taken in any case and the failure is still remembered.
  ok = s.shoot(QStringLiteral("strike-places-narrow")) && ok;
  // Back to the size that `main` gave the window. The shots after this one expect it and do not
  // set it themselves.
  s.window.resize(1280, 800);
  s.closeAll();
  return ok;
}

// Shows the unit picker with an offer made up here, so it does not depend on what the player owns.
// The callback is empty and nothing is confirmed.
bool pickUnitsShot(Scene& s) {
  // The counts differ widely to try the rows: 250 for a long number, 1 for a type that a single
  // step uses up, and two in between.
  const UnitCounts offer{{UnitType::longRangeAirDefense, 250},
                         {UnitType::missileDefense, 1},
                         {UnitType::shortRangeAirDefense, 40},
                         {UnitType::fighterGen45, 12}};
  pickUnits(s.page, offer, QStringLiteral("التالي"),
            QStringLiteral("اختر الطائرات وعددها، ثم المطار أو الأسطول الذي تذهب إليه."),
            QStringLiteral("أي طائرات تنقل؟"), {});
  settle(200);
  if (auto* plus = s.find(QStringLiteral("units-plus-shortRangeAirDefense"))) plus->click();
  // Only one of this type is on offer, so after this click the row stands at its limit.
  if (auto* plus = s.find(QStringLiteral("units-plus-missileDefense"))) plus->click();
  const bool ok = s.shoot(QStringLiteral("pick-units"));
  s.closeAll();
  return ok;
}

// Puts two estimates for the same target under each other, which needs an enemy to aim at. The
// target is the first enemy's capital province.
bool assessmentShot(Scene& s) {
  const GameState& state = s.controller.state();
  if (s.enemies.empty()) return false;
  const int enemy = s.enemies.front();
  const int target = state.atlasRef().countries[static_cast<std::size_t>(enemy)].capitalProvince;
  const Army* army = firstArmy(state);
  // Without an army the power is 0, and both boxes then show the estimate for no force at all.
  const double power = army ? s.controller.sim().military().armyPower(*army) : 0;
  // The builder takes target and power by value and the scene by reference. The scene lives in
  // `main` for the whole run, so the reference stays good while the sheet is open.
  showGameSheet(
      s.page,
      [&s, target, power](SheetRoute&) -> QWidget* {
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(14, 8, 14, 14);
        column->setSpacing(10);
        column->addWidget(new AssessmentBox(s.controller, target, power, body));
        // Twelve times the army's power against the same target, so the picture can set a weak
        // force beside a strong one.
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
  // Two shots call this function and the letters stay in the world. `exchange` returns the old
  // value, so the first call goes on and later ones leave at once, and no letter is written twice.
  static bool written = false;
  if (std::exchange(written, true)) return;
  GameState& state = s.controller.stateForTests();
  MessageSystem& messages = s.controller.simForTests().messages();
  const int player = state.player;
  for (std::size_t i = 0; i < s.enemies.size(); ++i)
    messages.aiWrites(s.enemies[i], player,
                      "نطلب هدنة فورية ووقف القتال على الحدود قبل أن تتسع الحرب إلى ما لا يمكن ردّه");
  // Up to two living countries that are neither the player nor an enemy, in the order of the
  // state's list. They write in a friendlier tone than the enemies.
  std::vector<int> others;
  for (const CountryState& c : state.countries)
    if (c.alive && c.index != player && others.size() < 2 &&
        std::find(s.enemies.begin(), s.enemies.end(), c.index) == s.enemies.end())
      others.push_back(c.index);
  for (int other : others)
    messages.aiWrites(other, player, "تحية طيبة من قيادتنا، ونأمل أن نتعاون في التجارة");
  // Only the first of the two gets a reply, so the inbox holds both an answered and an unanswered
  // letter.
  if (!others.empty()) messages.send(player, others.front(), "شكراً، نرحب بالتعاون");
  // The forum post comes from the last of the two, or from the player when no other country was
  // found.
  messages.aiPost(others.empty() ? player : others.back(), "ندعو إلى السلام في كل مكان");
  // The letters were written past the controller, so it is told to bring its views up to date.
  s.controller.refresh();
}

bool lettersInbox(Scene& s) {
  writeLetters(s);
  showLetters(s.page, s.controller);
  const bool ok = s.shoot(QStringLiteral("letters-inbox"));
  s.closeAll();
  return ok;
}

// Shows the choice of a correspondent at the full and at the narrow width. No one is chosen, so it
// needs no letters in the world.
bool lettersPicker(Scene& s) {
  pickCountry(s.page, s.controller, QStringLiteral("لمن تكتب؟"), {});
  bool ok = s.shoot(QStringLiteral("letters-picker"));
  s.window.resize(420, 860);
  ok = s.shoot(QStringLiteral("letters-picker-narrow")) && ok;
  s.window.resize(1280, 800);
  s.closeAll();
  return ok;
}

/// The world forum, then the conversation with the latest correspondent.
bool lettersThreads(Scene& s) {
  writeLetters(s);
  showLetters(s.page, s.controller, kForumConversation);
  bool ok = s.shoot(QStringLiteral("letters-forum"));
  s.closeAll();
  const std::vector<int> others = s.controller.sim().messages().correspondents(s.controller.state().player);
  // A world without correspondents simply has no thread picture; that is not counted as a failure.
  if (!others.empty()) {
    showLetters(s.page, s.controller, others.front());
    ok = s.shoot(QStringLiteral("letters-thread")) && ok;
    s.closeAll();
  }
  return ok;
}

bool lettersAdmin(Scene& s) {
  GameState& state = s.controller.stateForTests();
  // Filled only while empty, so a repeated call does not add the exchange again. The letters are
  // stored straight in the state, with ids from `newId` like other records.
  if (state.adminLetters.empty()) {
    state.adminLetters.push_back({.id = state.newId(),
                                  .day = state.day,
                                  .to = state.player,
                                  .text = "لماذا توقف إنتاج الكهرباء في العاصمة؟",
                                  .fromPlayer = true});
    // The answer leaves `fromPlayer` at its default and carries a web link, so the picture also
    // shows how a link in a letter is drawn.
    state.adminLetters.push_back(
        {.id = state.newId(),
         .day = state.day,
         .to = state.player,
         .text = "راجعنا الأمر: محطاتك تحتاج وقوداً. الشرح هنا: https://dravik.example/power"});
  }
  showAdminMail(s.page, s.controller);
  const bool ok = s.shoot(QStringLiteral("letters-admin"));
  s.closeAll();
  return ok;
}

// Goes down one open war room in steps: the top, the orders, the armies, then the narrow window,
// and last the operations tab. The steps share one sheet, so each starts from the scroll position
// that the step before it left.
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
  // Clicked only after the window has its full width again, so the operations tab is pictured
  // wide.
  if (auto* ops = s.find(QStringLiteral("tab-ops"))) ops->click();
  ok = s.shoot(QStringLiteral("war-ready-ops")) && ok;
  s.closeAll();
  return ok;
}

// Needs an army in the field to give orders to. With none the shot fails, since there would be no
// sheet to show. The target picker is opened for the first such army and left without a choice.
bool warTargetShot(Scene& s) {
  const std::vector<const Army*> field = fieldArmies(s.controller);
  if (field.empty()) return false;
  pickTarget(s.page, s.controller, field.front()->id);
  const bool ok = s.shoot(QStringLiteral("war-target"));
  s.closeAll();
  return ok;
}

bool allyAidShot(Scene& s) {
  GameState& state = s.controller.stateForTests();
  // The shot needs something in the depot to offer.
  CountryState& own = state.countries[static_cast<std::size_t>(state.player)];
  // Only an empty depot is filled, so real stock is shown when there is some. What is added stays
  // in the world for later shots.
  if (own.depot.empty()) {
    own.depot.insertOrAssign(UnitType::infantry, 5000);
    own.depot.insertOrAssign(UnitType::tankGen4, 1);
  }
  showAllyAid(s.page, s.controller, std::nullopt);
  settle(200);
  // The infantry slider is moved so that the picture shows an offer in progress. It is there only
  // when the depot has infantry to give, hence the check.
  if (auto* slider = s.window.findChild<QSlider*>(QStringLiteral("aid-slider-infantry")))
    slider->setValue(40);
  const bool ok = s.shoot(QStringLiteral("ally-aid"));
  s.closeAll();
  return ok;
}

/// A computer country at peace with the player: Canada, else the first in atlas order.
int treatyPartner(Scene& s) {
  const GameState& state = s.controller.state();
  // Canada is taken as it is whenever the atlas knows it. The search below, with its tests for a
  // living country at peace, is for atlases without it.
  if (const std::optional<int> canada = state.atlasRef().indexOf(std::string_view("CAN"))) return *canada;
  for (int i = 0; i < state.n(); ++i)
    if (i != state.player && state.countries[static_cast<std::size_t>(i)].alive &&
        !state.atWar(state.player, i))
      return i;
  // Last resort when no country passes the tests: any index other than the player's own. Player 0
  // gives 1, every other player gives 0.
  return state.player == 0 ? 1 : 0;
}

// Opens the treaty builder, picks the type by its chip and takes the upper and the lower half. The
// type string is the end of the chip's object name, so it must be spelt as the builder spells it.
// The second file is the name with "-end" after it.
bool treatyShot(Scene& s, const char* type, const QString& name) {
  showTreatyBuilder(s.page, s.controller, treatyPartner(s));
  settle(200);
  if (auto* chip = s.find(QStringLiteral("treaty-type-") + QString::fromLatin1(type))) chip->click();
  settle(100);
  // Not each treaty type has this slider, so it is set only where it is found.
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

bool treatyFreeTrade(Scene& s) {
  return treatyShot(s, "freeTrade", QStringLiteral("treaty-free-trade"));
}
bool treatySupply(Scene& s) {
  return treatyShot(s, "supplyContract", QStringLiteral("treaty-supply"));
}
bool treatyBase(Scene& s) {
  return treatyShot(s, "baseRights", QStringLiteral("treaty-base-rights"));
}

/// One waiting proposal of each kind, from the treaty partner, as the inbox would hold them.
std::vector<Proposal> sampleProposals(Scene& s) {
  // Builds the proposals as plain values and puts none of them into the state. The callers decide
  // whether to show them as cards or to add copies to the inbox.
  const GameState& state = s.controller.state();
  const int from = treatyPartner(s);
  const std::string sender = state.nameOf(from);
  // The first good of the present era, so the supply contract also makes sense in the 1200 world.
  const Good good = eraGoods().front();
  const double price = s.controller.sim().economy().price(good);
  auto make = [&](ProposalType type, std::string title, std::string body, json::object payload, int days) {
    Proposal p;
    p.id = 9000 + static_cast<std::int64_t>(enumIndex(type)) * 10 + static_cast<std::int64_t>(payload.size());
    p.type = type;
    p.from = from;
    p.to = state.player;
    p.day = state.day;
    // The last argument is a number of days from today: a treaty made with 30 on day 100 expires
    // on day 130.
    p.expires = state.day + days;
    p.title = std::move(title);
    p.body = std::move(body);
    p.payload = std::move(payload);
    return p;
  };
  using P = ProposalType;
  // The order is relied on elsewhere. Positions 0 to 2 are the treaties, 3 to 12 the other kinds,
  // and `proposalDialogs` takes positions 0 and 1 for its two price dialogs. A new entry in the
  // middle would shift the pictures, so add at the end and widen the counts in `proposalKinds`.
  return {
      make(P::treaty, sender + " تقترح تجارة حرة",
           "+12% كفاءة التجارة للطرفين، +علاقات تدريجية\nالمدة: 5 سنوات",
           json::object{{"type", "freeTrade"}, {"years", 5}, {"terms", json::object{}}}, 30),
      make(P::treaty, sender + " تقترح عقد توريد", "كمية ثابتة من سلعة بسعر ثابت يومياً\nالمدة: 3 سنوات",
           json::object{
               {"type", "supplyContract"},
               {"years", 3},
               {"terms",
                json::object{{"good", toName(good)}, {"qty", 40}, {"price", price * 1.1}, {"seller", from}}}},
           21),
      make(P::treaty, sender + " توافق على دفاع مشترك مقابل 300 مليون",
           "ادفع المبلغ لتُوقّع المعاهدة فوراً، أو ارفض.",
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

// Shows `count` cards from position `first` on in one sheet. The builder holds `all` by reference,
// so the sheet must be closed before this function returns, and `closeAll` sees to that.
bool proposalCardsShot(Scene& s, std::size_t first, std::size_t count, const QString& name) {
  const std::vector<Proposal> all = sampleProposals(s);
  showGameSheet(
      s.page,
      [&s, &all, first, count](SheetRoute&) -> QWidget* {
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(14, 8, 14, 14);
        column->setSpacing(10);
        // The upper end is cut to the size of the list. With 13 proposals, first 8 and count 5 end
        // exactly at 13, and a larger count would not read past the end.
        for (std::size_t i = first; i < std::min(all.size(), first + count); ++i)
          column->addWidget(new ProposalCard(s.controller, all[i], body));
        column->addStretch(1);
        return new GameSheet(
            {.title = QStringLiteral("العروض الواردة"), .icon = iconNamed("inbox"), .child = body});
      },
      0.94);
  const bool ok = s.shoot(name);
  s.closeAll();
  return ok;
}

bool proposalTreaties(Scene& s) {
  return proposalCardsShot(s, 0, 3, QStringLiteral("proposal-treaties"));
}
// The ten kinds that are not treaties, split over two pictures because they would not fit one
// sheet: positions 3 to 7, then 8 to 12.
bool proposalKinds(Scene& s) {
  bool ok = proposalCardsShot(s, 3, 5, QStringLiteral("proposal-kinds-1"));
  return proposalCardsShot(s, 8, 5, QStringLiteral("proposal-kinds-2")) && ok;
}

bool proposalDialogs(Scene& s) {
  const std::vector<Proposal> all = sampleProposals(s);
  bool ok = true;
  for (const auto& [index, name] : {std::pair<std::size_t, const char*>{0, "proposal-counter-price"},
                                    std::pair<std::size_t, const char*>{1, "proposal-unit-price"}}) {
    // The card stands directly on the page, without a sheet. The page has no layout, so the card
    // needs an explicit place and size and must be shown by hand.
    auto* card = new ProposalCard(s.controller, all[index], s.page);
    card->setGeometry(20, 20, 600, card->sizeHint().height());
    card->show();
    settle(100);
    if (auto* counter = card->findChild<QAbstractButton*>(QStringLiteral("proposal-counter")))
      counter->click();
    ok = s.shoot(QString::fromLatin1(name)) && ok;
    // The dialog opened by the card is closed first and the card deleted after it, so the dialog
    // does not lose its origin while it is still open.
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
        // `scrollingColumn` fills in `column` through its argument and returns the scrolling
        // widget that holds it. The cards take the column's parent widget as their own parent.
        QVBoxLayout* column = nullptr;
        QWidget* scroll = scrollingColumn(column, 14);
        column->setSpacing(10);
        // Goes through the values of the enum, so a new building category shows up in this picture
        // without a change here.
        for (BuildingCategory category : allValues<BuildingCategory>())
          column->addWidget(new CapacityHeader(s.controller, category, column->parentWidget()));
        column->addWidget(new CapacityResearch(s.controller, column->parentWidget()));
        column->addStretch(1);
        return new GameSheet(
            {.title = QStringLiteral("سعة المنشآت"), .icon = iconNamed("domain_add"), .child = scroll});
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
  // The price lookup given to the sheet holds this economy by reference. It belongs to the
  // controller's Sim, which outlives every sheet.
  EconomySystem& economy = s.controller.simForTests().economy();
  bool ok = true;
  // Two buildings at different levels: a coal plant at level 1 and a hospital at level 3, each in
  // a sheet and a file of its own.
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

/// The buildings sheet on each of its tabs, then the province list of the first card with a choice.
bool buildingsShot(Scene& s) {
  bool ok = true;
  // The pairs join a tab's index to its file name. Tab 1 comes last because its turn goes on to
  // open a second panel over the sheet.
  static constexpr std::pair<int, const char*> kTabs[] = {
      {0, "buildings-ours"}, {2, "buildings-cities"}, {1, "buildings-new"}};
  for (const auto& [tab, name] : kTabs) {
    showBuildings(s.page, s.controller, tab);
    ok = s.shoot(QString::fromUtf8(name)) && ok;
    if (tab == 0) {
      s.window.resize(420, 860);
      ok = s.shoot(QStringLiteral("buildings-ours-narrow")) && ok;
      s.window.resize(1280, 800);
    }
    if (tab == 1) {
      // Clicks the first button of this kind and stops. The list of buttons was made before the
      // click, and after it a new panel is open, so going on through the old list would click
      // beneath that panel.
      for (QAbstractButton* b : s.window.findChildren<QAbstractButton*>())
        if (b->objectName().startsWith(QLatin1String("build-elsewhere-"))) {
          b->click();
          ok = s.shoot(QStringLiteral("buildings-places")) && ok;
          break;
        }
    }
    s.closeAll();
  }
  return ok;
}

/// A round link that answers nothing: the online council shots only look.
class MainShotSession final : public OnlineSession {
 public:
  // Answers at once with a failed result, so an order given during a shot ends without waiting for
  // a network and without changing the world.
  QFuture<CommandResult> send(const GameCommand&) override {
    return QtFuture::makeReadyFuture(CommandResult::fail("لا يوجد اتصال بالخادم الآن"));
  }
  void close() override {}
  void setBackground(bool) override {}
  std::chrono::milliseconds nextDay() const override { return std::chrono::milliseconds(0); }
  // No round summary, so a panel has to manage with what the state itself tells about the round.
  std::optional<RoundInfo> round() const override { return std::nullopt; }
};

/// The council's records for the shots: drafts, resolutions in force and past, violations.
void fillCouncil(Scene& s, bool online) {
  // Replaces the council's records with a fixed set that has something for each tab. Day numbers
  // are counted back from today, so the set fits whatever day the world has reached.
  GameState& state = s.controller.stateForTests();
  const WorldAtlas& atlas = state.atlasRef();
  const auto idx = [&atlas](const char* id) {
    // A country that the atlas does not know becomes index 0 here, so the records can still be
    // made.
    return static_cast<std::int64_t>(atlas.indexOf(std::string_view(id)).value_or(0));
  };
  const std::int64_t rus = idx("RUS"), irn = idx("IRN"), prk = idx("PRK"), fra = idx("FRA"), chn = idx("CHN");
  CouncilState& council = state.council;
  // Emptied first, because the offline and the online shot both fill the council and the second
  // would otherwise stand on top of the first one's records.
  council.resolutions.clear();
  council.violations.clear();
  const auto add = [&](ResolutionType type, std::int64_t target, std::int64_t proposer, std::string st,
                       std::optional<std::int64_t> until, std::int64_t day) -> Resolution& {
    Resolution r{.id = state.newId(), .type = type, .target = target, .proposer = proposer, .day = day};
    r.state = std::move(st);
    r.until = until;
    council.resolutions.push_back(std::move(r));
    return council.resolutions.back();
  };
  const std::int64_t today = state.day;
  // A closed case: put forward 60 days ago, ended 40 days ago. Together with the vetoed and the
  // passed entries below, the list shows each way a resolution can have gone.
  add(ResolutionType::condemnation, irn, fra, "failed", today - 40, today - 60);
  add(ResolutionType::sanctions, prk, chn, "vetoed", std::nullopt, today - 50).vetoedBy = chn;
  add(ResolutionType::humanitarian, rus, fra, "passed", std::nullopt, today - 30);
  Resolution& inForce = add(ResolutionType::sanctions, prk, fra, "passed", today + 120, today - 20);
  inForce.measures = {"trade", "finance"};
  inForce.verdict = "برنامج نووي دون إذن";
  add(ResolutionType::armsEmbargo, irn, fra, "passed", today + 60, today - 10);
  if (online) {
    Resolution& lift = add(ResolutionType::lift, -1, chn, "pending", std::nullopt, today);
    lift.ref = inForce.id;
    lift.votes.insertOrAssign(chn, 1);
    add(ResolutionType::condemnation, rus, fra, "pending", std::nullopt, today);
    for (const auto& [who, measure, text] :
         {std::tuple{irn, "energy", "باعت نفطاً لكوريا الشمالية رغم حظر الطاقة"},
          std::tuple{rus, "trade", "اشترت سلعاً من كوريا الشمالية رغم الحظر التجاري"}})
      council.violations.push_back({.id = state.newId(),
                                    .day = today - 2,
                                    .violator = who,
                                    .partner = prk,
                                    .resolutionId = inForce.id,
                                    .measure = measure,
                                    .text = text});
  } else {
    // Offline, two votes are still open: one from two days ago that its proposer has already voted
    // on, and one from today without a vote.
    add(ResolutionType::sanctions, rus, fra, "pending", std::nullopt, today - 2).votes.insertOrAssign(fra, 1);
    add(ResolutionType::ceasefire, rus, chn, "pending", std::nullopt, today);
  }
  s.controller.refresh();
}

// Takes the council offline or as part of a round. The settings and the human players are saved
// first and put back at the end. The council's records stay as `fillCouncil` left them.
bool councilShot(Scene& s, bool online) {
  GameState& state = s.controller.stateForTests();
  const GameSettings settingsBefore = state.settings;
  const auto humansBefore = state.humans;
  MainShotSession session;
  if (online) {
    state.settings.online = true;
    state.settings.minutesPerDay = 10;
    state.humans = {state.player, *state.atlasRef().indexOf(std::string_view("CHN")),
                    *state.atlasRef().indexOf(std::string_view("FRA"))};
    // The controller gets a pointer to a session on this function's stack, so it must be taken
    // away again before the function returns.
    s.controller.online().setSession(&session);
  }
  fillCouncil(s, online);
  const QString prefix = online ? QStringLiteral("council-online-") : QStringLiteral("council-");
  showCouncilSheet(s.page, s.controller);
  bool ok = s.shoot(prefix + QStringLiteral("decisions"));
  if (auto* scroll =
          s.window.findChild<QWidget*>(QStringLiteral("council-decisions"))->findChild<QScrollArea*>()) {
    // The wide tab is shot from the top before this and from its end now, as the list is longer
    // than the sheet.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    ok = s.shoot(prefix + QStringLiteral("decisions-end")) && ok;
  }
  for (const char* tab : {"violations", "third"}) {
    if (auto* button = s.find(QStringLiteral("council-tab-") + QString::fromLatin1(tab))) button->click();
    ok = s.shoot(prefix + QString::fromLatin1(tab)) && ok;
  }
  if (online) {
    // Online, the sheet is asked directly for a sanctions draft, which brings up the choice of
    // measures. One measure is then ticked so that the picture shows a selection.
    if (auto* council = s.window.findChild<CouncilSheet*>())
      council->submitDraft(ResolutionType::sanctions, s.enemies.empty() ? 0 : s.enemies.front());
    if (auto* energy = s.find(QStringLiteral("council-measure-energy"))) energy->click();
    ok = s.shoot(QStringLiteral("council-measures")) && ok;
  } else {
    // The loop above ended on another tab, so the decisions tab must be opened again before its
    // button for proposing sanctions can be found.
    if (auto* tab = s.find(QStringLiteral("council-tab-decisions"))) tab->click();
    if (auto* row = s.find(QStringLiteral("council-propose-sanctions"))) row->click();
    ok = s.shoot(QStringLiteral("council-targets")) && ok;
  }
  s.closeAll();
  // Comes after the sheets are closed and before `session` goes out of scope, so neither a panel
  // nor the controller is left with a dead session.
  s.controller.online().setSession(nullptr);
  state.settings = settingsBefore;
  state.humans = humansBefore;
  s.controller.refresh();
  return ok;
}

/// A bloc the player leads, with roles, an application, a war ask, a log and a pact to show:
/// the first such bloc of the world, else one founded now. Its id, empty when none could be made.
std::string showcaseBloc(Scene& s) {
  // Three shots share this bloc. Once it has been furnished its id is kept and returned at once,
  // so members, roles and log entries are not added a second time. The id is kept rather than a
  // pointer, because the list of blocs is replaced as a whole between shots.
  static std::string made;
  if (!made.empty()) return made;
  GameState& state = s.controller.stateForTests();
  const int player = state.player;
  Bloc* bloc = nullptr;
  for (Bloc& b : state.blocs)
    if (b.leader == player) bloc = &b;
  if (!bloc) {
    // The player's influence is raised before the command is given. If founding is refused all the
    // same, the reason is printed and the empty id tells the callers to give up.
    state.countries[static_cast<std::size_t>(player)].influence += 60;
    const CommandResult r = s.controller.simForTests().commands().apply(
        player, GameCommand::createBloc("تحالف الممالك", "military", 0xFF8E5A2B));
    if (!r.ok) {
      std::fprintf(stderr, "%s: no bloc: %s\n", kTool, r.msg.value_or("").c_str());
      return {};
    }
    // The command adds the new bloc at the end of the list, which is why the last one is taken.
    bloc = &state.blocs.back();
  }
  // Up to three living countries that are neither members nor enemies. The first becomes the
  // applicant, the others may become members.
  std::vector<int> others;
  for (const CountryState& c : state.countries)
    if (c.alive && c.index != player &&
        std::find(bloc->members.begin(), bloc->members.end(), c.index) == bloc->members.end() &&
        std::find(s.enemies.begin(), s.enemies.end(), c.index) == s.enemies.end() && others.size() < 3)
      others.push_back(c.index);
  // A bloc of fewer than three gets the second and third country added. One founded just now by
  // the player alone ends with three members and one applicant. A bloc that already has three or
  // more keeps its members.
  if (bloc->members.size() < 3)
    for (std::size_t i = 1; i < others.size(); ++i) bloc->members.push_back(others[i]);
  if (!others.empty()) bloc->applicants = {others.front()};
  // Role 1 has three powers and role 2 has none, so both sorts can be seen. The dialogs shot later
  // opens the editor of role 1 by this id.
  bloc->roles = {
      BlocRole{
          .id = 1, .name = "نائب القائد", .powers = {BlocPower::accept, BlocPower::kick, BlocPower::war}},
      BlocRole{.id = 2, .name = "سفير شرفي", .powers = {}}};
  // The second member holds role 1. `blocDialogsShot` opens the sheet of that same member.
  if (bloc->members.size() > 1) bloc->holders.insertOrAssign(bloc->members[1], 1);
  bloc->warBan = true;
  // The request for a war comes from the third member, so it needs three members and an enemy to
  // name.
  if (bloc->members.size() > 2 && !s.enemies.empty())
    bloc->warAsks = {BlocWarAsk{.id = 1,
                                .member = bloc->members[2],
                                .target = s.enemies.front(),
                                .goal = "annexProvinces",
                                .day = state.day}};
  bloc->treasury = 1'250'000;
  // One entry for each member, by turns in and out, with growing sums: 25,000 in, 50,000 out with
  // a note, 75,000 in.
  for (std::size_t i = 0; i < bloc->members.size(); ++i)
    bloc->log.push_back(BlocEntry{.day = state.day,
                                  .outflow = i % 2 == 1,
                                  .member = bloc->members[i],
                                  .by = player,
                                  .amount = 25'000.0 * (i + 1),
                                  .note = i % 2 == 1 ? "حماية" : ""});
  // A pact entry with the first other bloc in the list; a world with no second bloc has none.
  for (const Bloc& other : state.blocs)
    if (other.id != bloc->id) {
      bloc->pacts.insertOrAssign(other.id, -1);
      break;
    }
  s.controller.refresh();
  // Set only when everything is in place. After a refused founding it is still empty, so the next
  // shot that needs the bloc tries again.
  made = bloc->id;
  return made;
}

// Opens one manager and moves it from tab to tab, with a picture for each. The prefix tells the
// leader's files from the member's, for example "bloc-member-wars".
bool blocTabs(Scene& s, const std::string& id, const QString& prefix) {
  showBlocManager(s.page, s.controller, id);
  settle(200);
  bool ok = true;
  auto* manager = s.window.findChild<Manager*>();
  for (const auto& [tab, name] :
       {std::pair{kBlocTabOverview, "overview"}, std::pair{kBlocTabMembers, "members"},
        std::pair{kBlocTabTreasury, "treasury"}, std::pair{kBlocTabWars, "wars"}}) {
    if (!manager) break;
    manager->switchTo(tab);
    ok = s.shoot(prefix + QString::fromLatin1(name)) && ok;
  }
  s.closeAll();
  return ok;
}

/// Each tab as the leader sees it, the overview also with an online week's goal.
bool blocLeaderShot(Scene& s) {
  const std::string id = showcaseBloc(s);
  if (id.empty()) return false;
  bool ok = blocTabs(s, id, QStringLiteral("bloc-leader-"));
  GameState& state = s.controller.stateForTests();
  // Kept because the goal is shown for an online game only for the length of one picture. The copy
  // is put back after the sheet is closed.
  const GameSettings settings = state.settings;
  state.settings.online = true;
  state.settings.minutesPerDay = 10;
  // The goal is not a field of the bloc. It is stored in the general number table under keys made
  // from the bloc's id, with the kind of goal as a number and a day 30 days from now.
  state.stats.insertOrAssign("bg_" + id + "_k", static_cast<double>(BlocGoal::land));
  state.stats.insertOrAssign("bg_" + id + "u", static_cast<double>(state.day + 30));
  showBlocManager(s.page, s.controller, id);
  ok = s.shoot(QStringLiteral("bloc-leader-goal")) && ok;
  s.closeAll();
  state.settings = settings;
  return ok;
}

/// Each tab as a plain member sees it: the same bloc led for a moment by another member.
bool blocMemberShot(Scene& s) {
  const std::string id = showcaseBloc(s);
  if (id.empty()) return false;
  GameState& state = s.controller.stateForTests();
  // A copy of every bloc, since the turn below changes leader, role holders and requests.
  // Assigning it back replaces the elements, so pointers into the list must not be kept across
  // that step.
  const std::vector<Bloc> saved = state.blocs;
  for (Bloc& b : state.blocs)
    if (b.id == id && b.members.size() > 2) {
      // The third member takes the lead, so the player sees the bloc without a leader's rights.
      // With fewer than three members the loop changes nothing.
      b.leader = b.members[2];
      // The player also loses any role, whose powers would otherwise still bring up some of the
      // leader's buttons.
      b.holders.erase(state.player);
      // The player's own request for a war is added, so the wars tab has one of the viewer's
      // beside that of another member. It names the same target as the first request, or country 0
      // when there is none.
      b.warAsks.push_back(BlocWarAsk{.id = 2,
                                     .member = state.player,
                                     .target = b.warAsks.empty() ? 0 : b.warAsks[0].target,
                                     .goal = "annexProvinces",
                                     .day = state.day});
    }
  s.controller.refresh();
  const bool ok = blocTabs(s, id, QStringLiteral("bloc-member-"));
  state.blocs = saved;
  s.controller.refresh();
  return ok;
}

bool councilOffline(Scene& s) {
  return councilShot(s, false);
}
bool councilOnline(Scene& s) {
  return councilShot(s, true);
}

/// The member sheet, the role editor and the amount dialog over the members and treasury tabs.
bool blocDialogsShot(Scene& s) {
  const std::string id = showcaseBloc(s);
  if (id.empty()) return false;
  // Looked up after `showcaseBloc` is done with its changes to the list; the pointer is used only
  // while this shot runs.
  const Bloc* bloc = blocById(s.controller.state(), id);
  showBlocManager(s.page, s.controller, id);
  settle(200);
  auto* manager = s.window.findChild<Manager*>();
  if (!manager || !bloc || bloc->members.size() < 2) return false;
  manager->switchTo(kBlocTabMembers);
  manager->openMember(static_cast<int>(bloc->members[1]));
  bool ok = s.shoot(QStringLiteral("bloc-member-sheet"));
  // Only the route that holds the member sheet is closed. `closeAll` would take the manager too,
  // and the next steps still need it.
  for (SheetRoute* r : s.window.findChildren<SheetRoute*>())
    if (r->findChild<QWidget*>(QStringLiteral("bloc-member-sheet"))) r->close();
  settle(200);
  if (auto* edit = s.find(QStringLiteral("bloc-role-edit-1"))) edit->click();
  ok = s.shoot(QStringLiteral("bloc-role-editor")) && ok;
  // Closes the role editor alone; the manager below stays open for the treasury tab.
  for (DialogRoute* d : s.window.findChildren<DialogRoute*>()) d->close();
  manager->switchTo(kBlocTabTreasury);
  if (auto* donate = s.find(QStringLiteral("bloc-donate"))) donate->click();
  ok = s.shoot(QStringLiteral("bloc-amount")) && ok;
  s.closeAll();
  return ok;
}

/// A sheet opened by `show`, shot at its top, scrolled halfway and at a phone's width.
bool governmentShot(Scene& s, void (*show)(QWidget*, GameController&, std::function<void()>),
                    const QString& name, const QString& scroll) {
  // `show` is a plain function pointer, so any sheet with this signature can use the routine. It
  // leaves up to four files: the name itself, then "-middle", "-end" and "-narrow". Without the
  // named scroll area the two in the middle are left out.
  show(s.page, s.controller, {});
  bool ok = s.shoot(name);
  if (auto* area = s.find<QScrollArea>(scroll)) {
    // Half of the scroll bar's range, so a range of 900 stops at 450. The range is known by now
    // because `shoot` has already let the sheet be laid out.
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
  CountryState& own =
      s.controller.stateForTests().countries[static_cast<std::size_t>(s.controller.stateForTests().player)];
  // Only an empty log is filled. The four lines fall on days 0, 3, 6 and 9 and name provinces 1 to
  // 4.
  if (own.ministerLog.empty())
    for (int i = 0; i < 4; ++i)
      own.ministerLog.push_back(
          {.day = 3 * i, .text = "وزير الاقتصاد: بنى محطة كهرباء في الإقليم " + std::to_string(i + 1)});
  return governmentShot(s, showMinisters, QStringLiteral("ministers"), QStringLiteral("ministers-scroll"));
}
bool rankingShot(Scene& s) {
  return governmentShot(s, showRankingSheet, QStringLiteral("ranking"), QStringLiteral("ranking-scroll"));
}
bool courtShot(Scene& s) {
  return governmentShot(s, showCourtSheet, QStringLiteral("court"), QStringLiteral("court-scroll"));
}
// Opens the court and goes on to the choice of a bride by the marry button. If the court offers no
// such button, the picture shows the court itself.
bool courtBridesShot(Scene& s) {
  showCourtSheet(s.page, s.controller, {});
  settle(200);
  if (auto* marry = s.find(QStringLiteral("court-marry"))) marry->click();
  const bool ok = s.shoot(QStringLiteral("court-brides"));
  s.closeAll();
  return ok;
}

/// The province sheet of the most populous free province on its build tab, its information tab and the
/// upgrade dialog of its first facility that has one; an enemy's capital; the electricity sheet.
bool provinceShot(Scene& s) {
  // The shot fails when there is no free province to build in, as its first three pictures all
  // need one.
  const std::optional<int> home = powerBuildProvince(s.controller);
  if (!home) return false;
  bool ok = true;
  showProvinceSheet(s.page, s.controller, *home, std::nullopt, true);
  ok = s.shoot(QStringLiteral("province-build")) && ok;
  if (auto* info = s.find(QStringLiteral("province-tab-info"))) info->click();
  ok = s.shoot(QStringLiteral("province-info")) && ok;
  // Takes the first button named "facility-…-upgrade" and stops. A province whose facilities
  // cannot be upgraded gives no such picture, and that is not a failure.
  for (QAbstractButton* b : s.window.findChildren<QAbstractButton*>())
    if (b->objectName().startsWith(QLatin1String("facility-")) &&
        b->objectName().endsWith(QLatin1String("-upgrade"))) {
      b->click();
      ok = s.shoot(QStringLiteral("province-upgrade")) && ok;
      break;
    }
  s.closeAll();
  if (!s.enemies.empty()) {
    const int capital = s.controller.state()
                            .atlasRef()
                            .countries[static_cast<std::size_t>(s.enemies.front())]
                            .capitalProvince;
    // The same sheet for a province that is not ours, to show what is left of it when nothing can
    // be built.
    showProvinceSheet(s.page, s.controller, capital, std::nullopt, true);
    ok = s.shoot(QStringLiteral("province-enemy")) && ok;
    s.closeAll();
  }
  return ok;
}

// Takes the electricity sheet from its top and, when it has a scroll area, from its end.
bool powerShot(Scene& s) {
  showPowerSheet(s.page, s.controller);
  bool ok = s.shoot(QStringLiteral("power"));
  if (auto* scroll = s.find<QScrollArea>(QStringLiteral("power-scroll"))) {
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    ok = s.shoot(QStringLiteral("power-end")) && ok;
  }
  s.closeAll();
  return ok;
}

/// The food sheet, the oil sheet with a running forward sale, and the game market's two tabs.
bool goodsShot(Scene& s) {
  GameController& c = s.controller;
  showGoodSheet(s.page, c, Good::food);
  bool ok = s.shoot(QStringLiteral("good-food"));
  if (auto* scroll = s.find<QScrollArea>(QStringLiteral("good-scroll"))) {
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    ok = s.shoot(QStringLiteral("good-food-end")) && ok;
  }
  s.closeAll();
  // Oil is traded forward in the modern world and food in 1200, so the forward sale works in both.
  const Good sold = c.state().medieval() ? Good::food : Good::oil;
  // Sells a quarter of what the player may sell forward: with a limit of 400 that is 100. The
  // result is not looked at. A refusal only leaves the sheet without a running sale, and the sale
  // stays in the world afterwards.
  c.simForTests().commands().apply(
      c.state().player,
      GameCommand::futures(sold, 72, true, 0.25 * c.sim().futures().limit(c.state().player, sold, true)));
  showGoodSheet(s.page, c, sold);
  if (auto* scroll = s.find<QScrollArea>(QStringLiteral("good-scroll"))) {
    // The sheet has just been opened, and `ensureWidgetVisible` needs the final places of its
    // widgets, so the layout is allowed to happen first.
    settle();
    if (QWidget* box = s.find<QWidget>(QStringLiteral("futures"))) scroll->ensureWidgetVisible(box, 0, 0);
  }
  ok = s.shoot(QStringLiteral("good-futures")) && ok;
  s.closeAll();
  // The market is made as a frame, not as a sheet of its own, so it is opened here in a game sheet
  // with the same controller.
  showGameSheet(
      s.page, [&c](SheetRoute&) -> QWidget* { return marketFrame(c); }, 0.9);
  ok = s.shoot(QStringLiteral("market-goods")) && ok;
  if (auto* tab = s.find(QStringLiteral("market-tab-arms"))) tab->click();
  ok = s.shoot(QStringLiteral("market-arms")) && ok;
  s.closeAll();
  return ok;
}

/// Both bazaars on each tab, the land sale of an own province and the land market.
bool marketsShot(Scene& s) {
  GameController& c = s.controller;
  bool ok = true;
  for (const bool arms : {false, true}) {
    showBazaar(s.page, c, arms);
    const QString market = arms ? QStringLiteral("bazaar-arms-") : QStringLiteral("bazaar-goods-");
    // The files are named after market and tab, for example "bazaar-arms-sell". A market that does
    // not have one of these tabs is passed over without a failure.
    for (const char* tab : {"browse", "sell", "mine", "lands"}) {
      auto* button = s.find(QStringLiteral("bazaar-tab-") + QLatin1String(tab));
      if (!button) continue;
      button->click();
      ok = s.shoot(market + QLatin1String(tab)) && ok;
    }
    s.closeAll();
  }
  const int me = c.state().player;
  for (std::size_t p = 0; p < c.state().provinces.size(); ++p) {
    // Looks for the first province of the player that the land system has nothing against selling;
    // a blocker is an objection. Only that one is shown. When every province is blocked, there is
    // no picture and the shot still passes.
    if (c.state().provinces[p].owner != me || c.sim().lands().blocker(me, static_cast<int>(p))) continue;
    showLandSale(s.page, c, static_cast<int>(p));
    ok = s.shoot(QStringLiteral("land-sale")) && ok;
    s.closeAll();
    break;
  }
  return ok;
}

/// The finance sheet's three tabs with a late pledged bank loan, a country loan each way and a
/// transfer, then the loan request and the transfer dialog.
bool financeShot(Scene& s) {
  GameState& state = s.controller.stateForTests();
  const int me = state.player;
  CountryState& own = state.countries[static_cast<std::size_t>(me)];
  // The partners depend on the era, because neither atlas is sure to know the other's countries.
  // The shot fails when one of the two is missing.
  const std::optional<int> other =
      state.atlasRef().indexOf(std::string_view(state.medieval() ? "ENG" : "CAN"));
  const std::optional<int> debtor =
      state.atlasRef().indexOf(std::string_view(state.medieval() ? "TOU" : "BRA"));
  if (!other || !debtor) return false;
  // The loans and transfers are added only when the player has no bank loan yet. Since that adds
  // two, a second call finds them and adds nothing.
  if (own.loans.empty()) {
    const std::vector<int>& owned = s.controller.sim().index.owned(me);
    // The late loan: one instalment paid and one overdue. Twelve instalments of 10,800 come to
    // 129,600 for 120,000 borrowed. The pledge is the second province the player owns, or -1 when
    // there are fewer than two.
    own.loans.push_back(Loan{.id = state.newId(),
                             .principal = 120'000,
                             .rate = 0.14,
                             .startDay = state.day - 40,
                             .months = 12,
                             .instalment = 10'800,
                             .balance = 118'000,
                             .paid = 1,
                             .overdue = 1,
                             .pledge = owned.size() > 1 ? owned[1] : -1});
    // A fresh loan with one instalment paid ahead; its balance is just the six instalments, 6 *
    // 345 = 2,070.
    own.loans.push_back(Loan{.id = state.newId(),
                             .principal = 2'000,
                             .rate = 0.12,
                             .startDay = state.day,
                             .months = 6,
                             .instalment = 345,
                             .balance = 2'070,
                             .paidAhead = 1});
    // Here the player owes another country, in the next entry a country owes the player. The
    // second one has missed a payment and is marked as sanctioned, so the debts tab shows both
    // sides and both moods.
    state.stateLoans.push_back(StateLoan{.id = state.newId(),
                                         .lender = *other,
                                         .debtor = me,
                                         .principal = 5'000,
                                         .rate = 0.06,
                                         .start = state.day - 12,
                                         .months = 24,
                                         .instalment = 222,
                                         .balance = 5'100,
                                         .paid = 2});
    state.stateLoans.push_back(StateLoan{.id = state.newId(),
                                         .lender = me,
                                         .debtor = *debtor,
                                         .principal = 3'000,
                                         .rate = 0.09,
                                         .start = state.day - 70,
                                         .months = 12,
                                         .instalment = 262,
                                         .balance = 2'900,
                                         .paid = 1,
                                         .missStreak = 1,
                                         .sanctioned = true});
    // One transfer goes out with a reason and one comes in without, so both forms of the row can
    // be seen.
    state.moneyTransfers.push_back(MoneyTransfer{
        .day = state.day, .from = me, .to = *other, .amount = 750, .reason = "دعم إعمار بعد الإعصار"});
    state.moneyTransfers.push_back(MoneyTransfer{.day = state.day, .from = *debtor, .to = me, .amount = 120});
    s.controller.refresh(true);
  }
  bool ok = true;
  static constexpr const char* kTabs[] = {"finance-bank", "finance-debts", "finance-transfers"};
  for (int tab = 0; tab < 3; ++tab) {
    showFinanceSheet(s.page, s.controller, tab);
    ok = s.shoot(QString::fromUtf8(kTabs[tab])) && ok;
    s.closeAll();
  }
  // Raises the other country's GDP to at least 10,000 before a loan is asked of it and never
  // lowers it: 8,000 becomes 10,000, while 15,000 stays.
  state.countries[static_cast<std::size_t>(*other)].gdp =
      std::max(state.countries[static_cast<std::size_t>(*other)].gdp, 10'000.0);
  showLoanRequest(s.page, s.controller, *other);
  ok = s.shoot(QStringLiteral("finance-loan-request")) && ok;
  s.closeAll();
  showTransferDialog(s.page, s.controller, *other);
  ok = s.shoot(QStringLiteral("finance-transfer")) && ok;
  s.closeAll();
  return ok;
}

/// A battle of the player against its first enemy at that enemy's capital, with the units each side had or
/// none.
BattleRecord shotBattle(Scene& s, bool detailed) {
  // Only builds a record and does not touch the world; the callers show it or add it to the log.
  // The totals are the same either way, so only the unit lists tell the two forms apart.
  const GameState& state = s.controller.state();
  BattleRecord b;
  b.day = state.day;
  b.attacker = state.player;
  // Without an enemy the defender is -1, and the battle is then placed in province 0 so that the
  // record still names one.
  b.defender = s.enemies.empty() ? -1 : s.enemies.front();
  b.province =
      b.defender >= 0 ? state.atlasRef().countries[static_cast<std::size_t>(b.defender)].capitalProvince : 0;
  b.winner = state.player;
  b.attackerCasualties = 3400;
  b.defenderCasualties = 8100;
  b.attackerLoss = 420;
  b.defenderLoss = 1350;
  b.days = 5;
  // Without detail the four unit lists stay empty, which lets the report be seen for a battle that
  // has totals only.
  if (detailed) {
    b.attackerForces = {
        {UnitType::infantry, 24000}, {UnitType::tankGen4, 180}, {UnitType::selfPropelledGun, 60}};
    b.attackerLostUnits = {{UnitType::infantry, 3400}, {UnitType::tankGen4, 12}};
    b.defenderForces = {{UnitType::infantry, 15000}, {UnitType::tankGen3, 90}};
    b.defenderLostUnits = {{UnitType::infantry, 8100}, {UnitType::tankGen3, 95}};
  }
  return b;
}

/// Things under way and results for the live tab: armies marching home, a strike, two battles, a shipment.
void stageLiveOperations(Scene& s) {
  // The live tab and the air defence tab both need these events, and they stay in the world. The
  // flag keeps a second call from doubling them.
  static bool staged = false;
  if (std::exchange(staged, true)) return;
  GameState& state = s.controller.stateForTests();
  const int player = state.player;
  const int capital = state.atlasRef().countries[static_cast<std::size_t>(player)].capitalProvince;
  // Calls the player's armies to the capital by an ordinary command, so those that are elsewhere
  // are on the march when the tab opens. The index is rebuilt after it, before anything reads from
  // it.
  s.controller.simForTests().commands().apply(player, GameCommand::gatherArmies(capital));
  s.controller.simForTests().index.rebuild();
  if (!s.enemies.empty()) {
    const int enemy = s.enemies.front();
    const int target = state.atlasRef().countries[static_cast<std::size_t>(enemy)].capitalProvince;
    // A strike by the player, with 7 of 12 getting through, and below it one by the enemy on our
    // capital, with 2 of 8 getting through.
    state.strikeReports.push_back({.day = static_cast<int>(state.day),
                                   .attacker = player,
                                   .from = -1,
                                   .target = target,
                                   .launched = 12,
                                   .intercepted = 5,
                                   .text = ""});
    state.strikeReports.push_back({.day = static_cast<int>(state.day),
                                   .attacker = enemy,
                                   .from = -1,
                                   .target = capital,
                                   .launched = 8,
                                   .intercepted = 6,
                                   .text = ""});
    state.intelOps.push_back(
        {.id = state.newId(), .owner = player, .target = enemy, .type = IntelOpType::recon, .daysLeft = 3});
  }
  // Three battles go into the log: a win with totals only, a defeat and a win with units.
  state.battleLog.push_back(shotBattle(s, false));
  BattleRecord lost = shotBattle(s, true);
  // The sides are swapped and the attacker is made the winner, so with the enemy attacking this
  // becomes a defeat of the player. The figures for losses and units stay with the roles, so those
  // written for the player's side now belong to the enemy.
  std::swap(lost.attacker, lost.defender);
  lost.winner = lost.attacker;
  state.battleLog.push_back(lost);
  state.battleLog.push_back(shotBattle(s, true));
  CountryState& own = state.countries[static_cast<std::size_t>(player)];
  // A shipment of 2,500 infantry that arrives in 12 days and has no seller (-1).
  own.deliveries.push_back({UnitType::infantry, 2500, state.day + 12, -1});
  s.controller.refresh();
}

bool warLiveShot(Scene& s) {
  stageLiveOperations(s);
  showWarRoom(s.page, s.controller, WarTab::live, std::nullopt);
  bool ok = s.shoot(QStringLiteral("war-live"));
  if (auto* scroll = s.window.findChild<QScrollArea*>(QStringLiteral("war-live-scroll"))) {
    // Leaves 300 pixels above the list of battles, so that what comes before it is also in the
    // picture.
    if (auto* battles = s.window.findChild<QWidget*>(QStringLiteral("live-battles")))
      scroll->verticalScrollBar()->setValue(battles->y() - 300);
    ok = s.shoot(QStringLiteral("war-live-results")) && ok;
  }
  s.window.resize(420, 860);
  ok = s.shoot(QStringLiteral("war-live-narrow")) && ok;
  s.window.resize(1280, 800);
  s.closeAll();
  return ok;
}

bool warAirDefenseShot(Scene& s) {
  stageLiveOperations(s);
  // A flag of its own, apart from that of the live events: those may have been staged by the live
  // tab already, while the air defences have not yet been spread.
  static bool spread = false;
  if (!std::exchange(spread, true)) {
    GameState& state = s.controller.stateForTests();
    CountryState& own = state.countries[static_cast<std::size_t>(state.player)];
    // Four are added to whatever the depot holds, so 3 become 7, and the next command then has
    // something to send out.
    own.depot.insertOrAssign(UnitType::longRangeAirDefense,
                             own.depotCount(UnitType::longRangeAirDefense) + 4);
    s.controller.simForTests().commands().apply(state.player, GameCommand::defSpread);
    // Sets the depot to 2 whatever the spreading left there, so the tab shows units in reserve
    // beside those at the sites. The index is rebuilt because the sites were filled by a command
    // that went past the controller.
    own.depot.insertOrAssign(UnitType::longRangeAirDefense, 2);
    s.controller.simForTests().index.rebuild();
    s.controller.refresh();
  }
  showWarRoom(s.page, s.controller, WarTab::airDefense, std::nullopt);
  bool ok = s.shoot(QStringLiteral("war-airdefense"));
  if (auto* scroll = s.window.findChild<QScrollArea*>(QStringLiteral("war-airdefense-scroll"))) {
    if (auto* sites = s.window.findChild<QWidget*>(QStringLiteral("ad-sites-title")))
      scroll->verticalScrollBar()->setValue(sites->y() - 40);
    ok = s.shoot(QStringLiteral("war-airdefense-sites")) && ok;
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    ok = s.shoot(QStringLiteral("war-airdefense-cities")) && ok;
  }
  s.window.resize(420, 860);
  ok = s.shoot(QStringLiteral("war-airdefense-narrow")) && ok;
  s.window.resize(1280, 800);
  s.closeAll();
  return ok;
}

// The same battle is shown twice, once with the units of both sides and once with totals alone.
bool battleReportShot(Scene& s) {
  showBattleReport(s.page, s.controller, shotBattle(s, true));
  bool ok = s.shoot(QStringLiteral("battle-report"));
  s.closeAll();
  showBattleReport(s.page, s.controller, shotBattle(s, false));
  ok = s.shoot(QStringLiteral("battle-report-old")) && ok;
  s.closeAll();
  return ok;
}

/// Each tab of the diplomacy sheet and the founding dialog, with two proposals and an event waiting;
/// on 1200 as the Ayyubids see it.
bool diplomacyShot(Scene& s) {
  GameState& state = s.controller.stateForTests();
  const int player = state.player;
  const std::optional<int> ayyubids =
      state.medieval() ? state.atlasRef().indexOf(std::string_view("AYY")) : std::nullopt;
  // The view follows `state.player`, so changing it shows the sheet through other eyes. It must be
  // put back, since each later shot goes by it too.
  if (ayyubids) state.player = *ayyubids;
  const std::vector<Proposal> proposals = state.proposals;
  const std::vector<PendingEvent> events = state.pendingEvents;
  for (Proposal p : sampleProposals(s)) {
    // Stops once two have been added to those already waiting: with one there before, the inbox
    // ends with three.
    if (state.proposals.size() >= proposals.size() + 2) break;
    p.to = state.player;
    state.proposals.push_back(std::move(p));
  }
  // The waiting event is the first of the catalogue, addressed to whoever is the player now.
  // Without a catalogue, or with an empty one, the inbox shows proposals alone.
  if (const auto& catalog = s.controller.sim().catalog; catalog && !catalog->events.empty())
    state.pendingEvents.push_back(
        PendingEvent{.eventId = catalog->events.front().id, .country = state.player, .day = state.day});
  s.controller.refresh();
  const QString prefix = ayyubids ? QStringLiteral("diplomacy-1200-") : QStringLiteral("diplomacy-");

  showDiplomacySheet(s.page, s.controller, kDipTabInbox);
  settle(200);
  bool ok = s.shoot(prefix + QStringLiteral("inbox"));
  for (const char* tab : {"relations", "treaties", "blocs"}) {
    if (auto* button = s.find(QStringLiteral("dip-tab-") + QString::fromLatin1(tab))) button->click();
    ok = s.shoot(prefix + QString::fromLatin1(tab)) && ok;
  }
  // The last tab of the loop was the blocs tab, and the button for founding a bloc is looked for
  // from there.
  if (auto* found = s.find(QStringLiteral("dip-found"))) found->click();
  ok = s.shoot(prefix + QStringLiteral("found")) && ok;
  s.closeAll();
  s.window.resize(420, 860);
  showDiplomacySheet(s.page, s.controller, kDipTabRelations);
  ok = s.shoot(prefix + QStringLiteral("narrow")) && ok;
  s.window.resize(1280, 800);
  s.closeAll();

  // The saved lists replace the added entries and the real player returns, all before the refresh,
  // so the controller does not work on a half restored world.
  state.proposals = proposals;
  state.pendingEvents = events;
  state.player = player;
  s.controller.refresh();
  return ok;
}

/// The war room opened on its air force tab.
void openAirTab(Scene& s) {
  showWarRoom(s.page, s.controller, WarTab::air, std::nullopt);
  settle(200);
}
bool airTabShot(Scene& s) {
  openAirTab(s);
  bool ok = s.shoot(QStringLiteral("war-air"));
  if (auto* scroll = s.window.findChild<QScrollArea*>(QStringLiteral("war-air-scroll"))) {
    if (auto* title = s.window.findChild<QWidget*>(QStringLiteral("air-carriers-title")))
      scroll->verticalScrollBar()->setValue(title->y() - 300);
    ok = s.shoot(QStringLiteral("war-air-carriers")) && ok;
    // Back to the top, so the narrow picture shows the start of the tab and not the middle of it.
    scroll->verticalScrollBar()->setValue(0);
  }
  s.window.resize(420, 860);
  ok = s.shoot(QStringLiteral("war-air-narrow")) && ok;
  s.window.resize(1280, 800);
  s.closeAll();
  return ok;
}
bool airDestinationsShot(Scene& s) {
  const GameState& state = s.controller.state();
  const AirWing* wing = nullptr;
  // The wing must be on the ground and have aircraft, because both pictures are steps of moving
  // it.
  for (const AirWing& w : state.airWings)
    if (w.owner == state.player && !w.flying() && !w.units.empty()) {
      wing = &w;
      break;
    }
  if (!wing) {
    std::fprintf(stderr, "%s: no landed wing to fly from\n", kTool);
    // A world without such a wing is reported but not counted as a failure, since nothing went
    // wrong with a panel.
    return true;
  }
  const QString id = QString::number(wing->id);
  // The first type in the wing gives the name of the plus button, so the picker has one unit
  // chosen before it is confirmed.
  const QString type = QString::fromStdString(std::string(toName(wing->units.begin()->first)));
  openAirTab(s);
  settle(200);
  if (auto* move = s.find(QStringLiteral("wing-") + id + QStringLiteral("-move"))) move->click();
  settle(200);
  if (auto* plus = s.find(QStringLiteral("units-plus-") + type)) plus->click();
  bool ok = s.shoot(QStringLiteral("air-pick-units"));
  // Confirming the count leads on to the airfields. None is picked there, so the wing stays where
  // it is.
  if (auto* confirm = s.find(QStringLiteral("units-confirm"))) confirm->click();
  settle(200);
  ok = s.shoot(QStringLiteral("air-destinations")) && ok;
  s.closeAll();
  return ok;
}
bool intelShot(Scene& s) {
  GameState& state = s.controller.stateForTests();
  // Two operations to show, against the first enemy and the country the player knows least of.
  if (std::none_of(state.intelOps.begin(), state.intelOps.end(),
                   [&](const IntelOp& op) { return op.owner == state.player; })) {
    // The treasury is raised first so that the two operations can be paid for.
    state.countries[static_cast<std::size_t>(state.player)].treasury += 1000;
    const std::vector<int> watched = watchedCountries(s.controller);
    std::vector<std::pair<int, IntelOpType>> ops;
    // Up to two operations: a network in the first enemy country and a scandal in the last of the
    // watched ones. In a full run the live tab has already staged an operation of the player
    // against an enemy, and then this whole block is left out.
    if (!s.enemies.empty()) ops.emplace_back(s.enemies.front(), IntelOpType::network);
    if (!watched.empty()) ops.emplace_back(watched.back(), IntelOpType::leakScandal);
    for (const auto& [target, type] : ops) {
      const CommandResult r =
          s.controller.simForTests().commands().apply(state.player, GameCommand::intel(target, type));
      // A refused operation is reported and the sheet is shot all the same, with what there is.
      if (!r.ok) std::fprintf(stderr, "%s: no operation: %s\n", kTool, r.msg.value_or("").c_str());
    }
    s.controller.refresh();
  }
  showIntelSheet(s.page, s.controller);
  bool ok = s.shoot(QStringLiteral("intel"));
  if (auto* scroll = s.window.findChild<QScrollArea*>(QStringLiteral("intel-scroll"))) {
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    ok = s.shoot(QStringLiteral("intel-end")) && ok;
  }
  s.closeAll();
  return ok;
}

/// Our own dossier, a foreign one at its figures and at its sections, one at war, the declaration
/// dialog and the quick actions.
bool countryShot(Scene& s) {
  const GameState& state = s.controller.state();
  // The first living country at peace with the player that is ranked from 1 to 20. It must be at
  // peace, or the declaration dialog below would make no sense. If none is found, -1 leaves out
  // the foreign pictures.
  int other = -1;
  for (const CountryState& c : state.countries)
    if (c.alive && c.index != state.player && !state.atWar(state.player, c.index) && c.rank >= 1 &&
        c.rank <= 20) {
      other = c.index;
      break;
    }
  showCountrySheet(s.page, s.controller, state.player);
  bool ok = s.shoot(QStringLiteral("country-own"));
  s.closeAll();
  if (other >= 0) {
    showCountrySheet(s.page, s.controller, other);
    ok = s.shoot(QStringLiteral("country-foreign")) && ok;
    if (auto* scroll = s.window.findChild<QScrollArea*>(QStringLiteral("country-scroll"))) {
      scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
      ok = s.shoot(QStringLiteral("country-foreign-end")) && ok;
    }
    // Clicked only when it is enabled, as the sheet may forbid a war at present. The dialog is
    // only looked at; it is closed without an answer, so no war begins.
    if (auto* declare = s.find(QStringLiteral("declare-war")); declare && declare->isEnabled()) {
      declare->click();
      ok = s.shoot(QStringLiteral("country-declare")) && ok;
    }
    s.closeAll();
    showCountryActions(s.page, s.controller, other);
    ok = s.shoot(QStringLiteral("country-actions")) && ok;
    s.closeAll();
  }
  if (!s.enemies.empty()) {
    showCountrySheet(s.page, s.controller, s.enemies.front());
    if (auto* scroll = s.window.findChild<QScrollArea*>(QStringLiteral("country-scroll"))) {
      // The end of the scroll bar's range is known only after the sheet has been laid out, so this
      // waits before jumping there. `shoot` would wait too, but only after the jump.
      settle(200);
      scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    }
    ok = s.shoot(QStringLiteral("country-at-war")) && ok;
    s.closeAll();
  }
  return ok;
}

/// The economy sheet's three tabs with public debt and two projects, the overview scrolled to its budget.
bool economyShot(Scene& s) {
  CountryState& own =
      s.controller.stateForTests().countries[static_cast<std::size_t>(s.controller.stateForTests().player)];
  // Makes sure there is a debt to show: it is raised to 2,000 when lower and left alone when
  // higher.
  own.debt = std::max(own.debt, 2'000.0);
  if (own.construction.empty()) {
    const std::vector<int>& owned = s.controller.sim().index.owned(s.controller.state().player);
    if (!owned.empty()) {
      // Two projects at different stages, in the first and the last province of the player. With a
      // single province both stand in the same one.
      own.construction.push_back({.province = owned.front(),
                                  .type = BuildingType::steelMill,
                                  .level = 2,
                                  .days = 12,
                                  .totalDays = 30});
      own.construction.push_back(
          {.province = owned.back(), .type = BuildingType::hospital, .level = 1, .days = 3, .totalDays = 20});
    }
  }
  s.controller.refresh(true);
  bool ok = true;
  static constexpr const char* kTabs[] = {"economy-overview", "economy-resources", "economy-projects"};
  for (int tab = 0; tab < 3; ++tab) {
    showEconomySheet(s.page, s.controller, tab);
    ok = s.shoot(QString::fromUtf8(kTabs[tab])) && ok;
    if (tab == 0) {
      if (auto* scroll = s.find<QScrollArea>(QStringLiteral("economy-overview-scroll"))) {
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        ok = s.shoot(QStringLiteral("economy-overview-end")) && ok;
      }
    }
    s.closeAll();
  }
  return ok;
}

/// Our first war with land taken both ways, a score and losses; a war elsewhere and ended ones;
/// an ally's joint operation we are invited to. Once per run.
std::int64_t stageWarsAndPeace(Scene& s) {
  // -1 means that nothing has been staged. Afterwards it holds the id of the player's war, which
  // the callers use to find that war again. They treat a negative result as a failed shot.
  static std::int64_t staged = -1;
  if (staged >= 0 || s.enemies.empty()) return staged;
  GameState& st = s.controller.stateForTests();
  const WorldAtlas& atlas = st.atlasRef();
  const int player = st.player;
  const int enemy = s.enemies.front();
  const int enemyCapital = atlas.countries[static_cast<std::size_t>(enemy)].capitalProvince;
  const int ownCapital = atlas.countries[static_cast<std::size_t>(player)].capitalProvince;
  int taken = 0;
  for (ProvinceState& p : st.provinces) {
    // Capitals and provinces that are already occupied are left alone.
    if (p.owner != enemy || p.index == enemyCapital || p.occupier >= 0) continue;
    // The first two provinces are occupied, the third changes its owner, and the count of 3 then
    // ends the loop. So the war shows both land that is held and land that was annexed.
    if (taken < 2)
      p.occupier = player;
    else
      p.owner = player;  // annexed earlier
    if (++taken == 3) break;
  }
  for (ProvinceState& p : st.provinces)
    if (p.owner == player && p.index != ownCapital && p.occupier < 0) {
      p.occupier = enemy;
      break;
    }
  // The first active war that the player is part of, found in the state's own list so that its
  // score and losses can be set in place.
  War* ours = nullptr;
  for (War& w : st.wars)
    if (w.active && w.involves(player)) {
      ours = &w;
      break;
    }
  if (!ours) return staged;
  ours->score = 14.6;
  ours->startDay = st.day - 23;
  ours->losses.insertOrAssign(player, 1250);
  ours->losses.insertOrAssign(enemy, 3480);
  ours->attackerWins = 3;
  ours->defenderWins = 1;
  if (st.medieval()) ours->goal = WarGoalType::regimeChange;
  // The id is copied now because wars are added to the list further down, and that may move its
  // elements and leave `ours` pointing nowhere.
  const std::int64_t warId = ours->id;

  std::vector<int> others;
  // Four living countries that are not in our war, picked while `ours` can still be asked about
  // its sides. With fewer than four, the wars elsewhere are left out.
  for (int c = 0; c < st.n() && others.size() < 4; ++c)
    if (c != player && st.countries[static_cast<std::size_t>(c)].alive && !ours->involves(c))
      others.push_back(c);
  if (others.size() >= 4) {
    War world;
    world.id = st.newId();
    world.name = "حرب " + st.nameOf(others[0]) + " على " + st.nameOf(others[1]);
    world.attackers = {others[0]};
    world.defenders = {others[1]};
    world.startDay = st.day - 41;
    world.score = -2.5;
    st.wars.push_back(world);
    // The ended wars start as a copy of the running one, so a new id and `active` set to false are
    // what must change. There are two: one tells its result, the other has none, to show how the
    // tab treats each.
    War ended = world;
    ended.id = st.newId();
    ended.name = "حرب " + st.nameOf(others[2]) + " على " + st.nameOf(others[3]);
    ended.active = false;
    ended.result = "سلام أبيض";
    st.wars.push_back(ended);
    ended.id = st.newId();
    ended.result.reset();
    st.wars.push_back(ended);
  }
  // A joint operation in our war, aimed at the enemy's capital and set for 9 days from now. Its
  // organizer is its first member, and the player is invited but has not joined.
  st.coalitionOps.emplace_back(st.newId(), warId, others.empty() ? player : others.front(), enemyCapital,
                               st.day + 9, std::vector<int>{others.empty() ? player : others.front()});
  st.coalitionOps.back().invited = {player};
  Proposal invitation;
  invitation.id = st.newId();
  invitation.type = ProposalType::operation;
  invitation.from = st.coalitionOps.back().organizer;
  invitation.to = player;
  // The proposal points to the operation by id alone. The join sheet needs the two to match, so
  // the id is read from the operation just added.
  invitation.payload["op"] = st.coalitionOps.back().id;
  st.proposals.push_back(invitation);
  s.controller.simForTests().index.rebuild();
  s.controller.refresh(true);
  // Set at the very end, so the shots that depend on it go ahead only when the war, the operation
  // and the invitation are all there.
  staged = warId;
  return staged;
}

// Shows the staged wars from the top, then scrolled to the wars of others when that title is
// there, then in a narrow window.
bool warsTabShot(Scene& s) {
  if (stageWarsAndPeace(s) < 0) return false;
  showWarRoom(s.page, s.controller, WarTab::wars, std::nullopt);
  bool ok = s.shoot(QStringLiteral("war-wars"));
  if (auto* title = s.window.findChild<QWidget*>(QStringLiteral("wars-world-title")))
    if (auto* scroll = s.window.findChild<QScrollArea*>(QStringLiteral("war-wars-scroll"))) {
      scroll->verticalScrollBar()->setValue(title->y() - 200);
      ok = s.shoot(QStringLiteral("war-wars-world")) && ok;
    }
  s.window.resize(420, 860);
  ok = s.shoot(QStringLiteral("war-wars-narrow")) && ok;
  s.window.resize(1280, 800);
  s.closeAll();
  return ok;
}

bool peaceShot(Scene& s) {
  const std::int64_t war = stageWarsAndPeace(s);
  if (war < 0) return false;
  showWarRoom(s.page, s.controller, WarTab::wars, std::nullopt);
  settle(200);
  // The button bears the id of the war, so peace is opened for the staged war and not for another
  // one of the player's.
  if (auto* peace = s.find(QStringLiteral("war-peace-") + QString::number(war))) peace->click();
  settle(200);
  // Takes one province into the demands, so the first picture shows terms with a claim and the
  // second, after the click on white peace, shows terms without any.
  for (QAbstractButton* b : s.window.findChildren<QAbstractButton*>())
    if (b->objectName().startsWith(QLatin1String("peace-annex-"))) {
      b->click();
      break;
    }
  bool ok = s.shoot(QStringLiteral("war-peace"));
  if (auto* white = s.find(QStringLiteral("peace-white"))) white->click();
  ok = s.shoot(QStringLiteral("war-peace-white")) && ok;
  s.closeAll();
  return ok;
}

bool coalitionPlannerShot(Scene& s) {
  const std::int64_t warId = stageWarsAndPeace(s);
  if (warId < 0) return false;
  const GameState& st = s.controller.state();
  // The war is looked up by id in the current list, because the list may have moved since it was
  // staged. It is the same war whose id was just returned.
  const auto war =
      std::find_if(st.wars.begin(), st.wars.end(), [warId](const War& w) { return w.id == warId; });
  const int target = st.atlasRef().countries[static_cast<std::size_t>(s.enemies.front())].capitalProvince;
  showCoalitionPlanner(s.page, s.controller, *war, target, {});
  settle(200);
  // Marks the first army that can be picked; those that cannot join have a disabled button and are
  // passed over. Nothing is sent.
  for (QAbstractButton* b : s.window.findChildren<QAbstractButton*>())
    if (b->objectName().startsWith(QLatin1String("pick-army-")) && b->isEnabled()) {
      b->click();
      break;
    }
  const bool ok = s.shoot(QStringLiteral("coalition-planner"));
  s.closeAll();
  return ok;
}

bool coalitionJoinShot(Scene& s) {
  if (stageWarsAndPeace(s) < 0) return false;
  const GameState& st = s.controller.state();
  // Finds the invitation by kind and addressee. The sheet takes the proposal itself and gets to
  // the operation through the id in its payload.
  const auto invitation = std::find_if(st.proposals.begin(), st.proposals.end(), [&st](const Proposal& p) {
    return p.type == ProposalType::operation && p.to == st.player;
  });
  if (invitation == st.proposals.end()) return false;
  showCoalitionJoin(s.page, s.controller, *invitation, {});
  const bool ok = s.shoot(QStringLiteral("coalition-join"));
  s.closeAll();
  return ok;
}

/// The war fund, bought protection and the refuge of an online round: the world is made a round
/// for the shots (a bloc with Canada, a shield, Cuba fallen with a province held) and put back after.
bool onlineSheetsShot(Scene& s) {
  GameState& state = s.controller.stateForTests();
  // A copy of the whole state, since settings, blocs, depot, shields, countries and provinces are
  // all changed below. It takes memory, but one assignment at the end undoes everything.
  const GameState saved = state;
  const WorldAtlas& atlas = state.atlasRef();
  const int player = state.player;
  const std::optional<int> canada = atlas.indexOf(std::string_view("CAN"));
  const std::optional<int> cuba = atlas.indexOf(std::string_view("CUB"));
  state.settings.online = true;
  state.settings.minutesPerDay = 60;
  if (canada) {
    // The pact goes to the front of the list, ahead of any bloc that an earlier shot may have
    // made. Without Canada in the atlas there is no pact.
    Bloc pact;
    pact.id = "shots-pact";
    pact.name = "حلف الشمال";
    pact.kind = "military";
    pact.members = {player, *canada};
    pact.leader = player;
    state.blocs.insert(state.blocs.begin(), pact);
  }
  CountryState& own = state.countries[static_cast<std::size_t>(player)];
  own.depot.insertOrAssign(UnitType::tankGen3, 40);
  own.depot.insertOrAssign(UnitType::fighterGen4, 12);
  s.controller.refresh();
  showWarFundSheet(s.page, s.controller);
  bool ok = s.shoot(QStringLiteral("war-fund"));
  s.closeAll();

  // The shield is given only after the war fund has been shot, and lasts until four days from
  // today, so the sheet shows protection that is running.
  state.shields.insertOrAssign(player, state.day + 4);
  s.controller.refresh();
  showProtectionSheet(s.page, s.controller);
  ok = s.shoot(QStringLiteral("protection")) && ok;
  s.closeAll();

  if (cuba) {
    // The homeland is read before the country is marked as a refugee, so its provinces are counted
    // from the world as it was. The first of them is then held by the player.
    const std::vector<int> home = s.controller.sim().war().homeland(*cuba);
    state.countries[static_cast<std::size_t>(*cuba)].refugee = true;
    if (!home.empty()) state.provinces[static_cast<std::size_t>(home.front())].occupier = player;
  }
  s.controller.refresh();
  showRefuge(s.page, s.controller);
  ok = s.shoot(QStringLiteral("refuge")) && ok;
  s.closeAll();

  // Must come after the last sheet is closed. The assignment replaces the contents of the state,
  // so references into it, such as `own`, must not be used from here on.
  state = saved;
  s.controller.refresh(true);
  return ok;
}

bool occupiedShot(Scene& s) {
  if (stageWarsAndPeace(s) < 0) return false;
  showOccupiedSheet(s.page, s.controller);
  const bool ok = s.shoot(QStringLiteral("occupied"));
  s.closeAll();
  return ok;
}

/// The planner for the first army: the countries, Germany's places, the ways to the farthest province
/// of ours with every way open, and the barred ways to Berlin.
bool deployShot(Scene& s, int step) {
  // One routine for four pictures. Steps 0 and 1 open the planner without a goal and stop at the
  // countries or at one country's places. Steps 2 and 3 open it with a goal: one with every way
  // open, one with barred ways.
  const Army* army = firstArmy(s.controller.state());
  if (!army) return false;
  const std::int64_t id = army->id;
  const GameState& state = s.controller.state();
  const WorldAtlas& atlas = state.atlasRef();
  const std::optional<int> germany = atlas.indexOf(std::string_view("DEU"));
  if (!germany) return false;
  bool ok = true;
  if (step <= 1) {
    showDeploySheet(s.page, s.controller, id);
    settle(200);
    // Step 0 leaves the list untouched; step 1 goes on into Germany by clicking its row.
    if (step == 1) {
      if (auto* row = s.find(QStringLiteral("deploy-country-DEU"))) row->click();
      settle(200);
    }
    ok = s.shoot(step == 0 ? QStringLiteral("deploy-countries") : QStringLiteral("deploy-places"));
  } else {
    std::optional<int> dest;
    if (step == 2) {
      // Starts below zero, so even a province at distance 0 beats it and any open one can be
      // chosen.
      double farthest = -1;
      for (int p : s.controller.sim().index.controlled(state.player)) {
        // The planner's own ways are worked out for each province, and the province counts only if
        // every card is feasible. Then the farthest wins: with open ones at 300 and 900 km and a
        // barred one at 1,500, the one at 900 is taken. A province without any card would count as
        // open.
        const DeployWays ways = deployWays(s.controller, *army, p);
        const bool open =
            std::all_of(ways.cards.begin(), ways.cards.end(), [](const PlanCard& c) { return c.feasible(); });
        const double km = atlas.distanceKm(army->province, p);
        if (open && km > farthest) farthest = km, dest = p;
      }
    } else {
      dest = atlas.countries[static_cast<std::size_t>(*germany)].capitalProvince;
    }
    if (!dest) return false;
    showDeploySheet(s.page, s.controller, id, *dest);
    ok = s.shoot(step == 2 ? QStringLiteral("deploy-ways") : QStringLiteral("deploy-blocked"));
  }
  s.closeAll();
  return ok;
}
bool deployCountriesShot(Scene& s) {
  return deployShot(s, 0);
}
bool deployPlacesShot(Scene& s) {
  return deployShot(s, 1);
}
bool deployWaysShot(Scene& s) {
  return deployShot(s, 2);
}
bool deployBlockedShot(Scene& s) {
  return deployShot(s, 3);
}

/// Queues to show: soldiers in training, an order of the first type the player makes, a deal on its way.
void fillMilitaryQueues(Scene& s) {
  // Training and orders use up resources and stay in the queues, so this happens once per run.
  static bool filled = false;
  if (std::exchange(filled, true)) return;
  GameState& state = s.controller.stateForTests();
  CommandExecutor& commands = s.controller.simForTests().commands();
  commands.apply(state.player, GameCommand::train(20000));
  // For each of the two branches the first type that the player can make at present is ordered
  // three times over. The `break` leaves only the inner loop, so there can be two orders, one for
  // armour and one for the navy.
  for (const ArmyBranch branch : {ArmyBranch::armor, ArmyBranch::naval})
    for (UnitType type : productionView(s.controller, branch).cards)
      if (unitOrderCardView(s.controller, type).canMake) {
        commands.apply(state.player, GameCommand::order(type, 3));
        break;
      }
  CountryState& own = state.countries[static_cast<std::size_t>(state.player)];
  // Added only when nothing is on its way. In a full run the live tab has already put a shipment
  // there.
  if (own.deliveries.empty())
    own.deliveries.push_back({.unit = state.medieval() ? UnitType::tankGen3 : UnitType::fighterGen4,
                              .count = 4,
                              .arrivalDay = state.day + 20,
                              .seller = -1});
  s.controller.refresh();
}

bool militaryShot(Scene& s) {
  fillMilitaryQueues(s);
  // One file name for each tab, in the order of the tab indices. A further tab needs a further
  // name here, because the loop below runs to the tab count.
  const char* names[] = {"military-forces", "military-production", "military-formations", "military-strikes",
                         "military-develop"};
  bool ok = true;
  for (int tab = 0; tab < kMilitaryTabCount; ++tab) {
    showMilitarySheet(s.page, s.controller, tab);
    ok = s.shoot(QString::fromUtf8(names[tab])) && ok;
    // The production tab has several dialogs and long lists, so it gets extra pictures. It is
    // closed and opened anew between them, so that each dialog starts from a fresh sheet with no
    // other over it.
    if (tab == kMilitaryTabProduction) {
      if (auto* scroll = s.window.findChild<QScrollArea*>(QStringLiteral("military-production-scroll"))) {
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 2);
        ok = s.shoot(QStringLiteral("military-production-middle")) && ok;
        if (auto* chip = s.find(QStringLiteral("branch-armor"))) chip->click();
        settle(200);
        // The range is read again because the choice of a branch has changed the cards and with
        // them the length of the list.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        ok = s.shoot(QStringLiteral("military-production-cards")) && ok;
        // Opens the purchase dialog of the first card that has a buy button. Without one there is
        // no such picture.
        for (auto* buy : s.window.findChildren<QAbstractButton*>())
          if (buy->objectName().startsWith(QStringLiteral("order-card-")) &&
              buy->objectName().endsWith(QStringLiteral("-buy"))) {
            buy->click();
            ok = s.shoot(QStringLiteral("military-buy")) && ok;
            break;
          }
      }
      s.closeAll();
      showMilitarySheet(s.page, s.controller, tab);
      settle(200);
      if (auto* custom = s.find(QStringLiteral("train-custom"))) custom->click();
      ok = s.shoot(QStringLiteral("military-train")) && ok;
      s.closeAll();
      showMilitarySheet(s.page, s.controller, tab);
      settle(200);
      // The first button that shows a type's count opens the entry of a number; the rest would do
      // the same for other types.
      for (auto* count : s.window.findChildren<QAbstractButton*>())
        if (count->objectName().startsWith(QStringLiteral("type-count-"))) {
          count->click();
          break;
        }
      ok = s.shoot(QStringLiteral("military-type-count")) && ok;
      // The window is made narrow before the sheet is opened again, so the sheet is laid out for
      // the phone's width from the start.
      s.window.resize(420, 860);
      s.closeAll();
      showMilitarySheet(s.page, s.controller, tab);
      ok = s.shoot(QStringLiteral("military-production-narrow")) && ok;
      s.window.resize(1280, 800);
    }
    s.closeAll();
  }
  return ok;
}

/// The formations tab with its wing and fleet cards, a fleet's straits sheet and a wing's airfield list.
bool formationsShot(Scene& s) {
  // Clicks the first button whose name has both this beginning and this end, with the formation's
  // id between them, and tells whether there was one. The ids differ from world to world, so they
  // cannot be written down here.
  auto clickFirst = [&s](const QString& prefix, const QString& suffix) {
    for (auto* b : s.window.findChildren<QAbstractButton*>())
      if (b->objectName().startsWith(prefix) && b->objectName().endsWith(suffix)) {
        b->click();
        settle(200);
        return true;
      }
    return false;
  };
  bool ok = true;
  showMilitarySheet(s.page, s.controller, kMilitaryTabFormations);
  settle(200);
  ok = s.shoot(QStringLiteral("formations-tab")) && ok;
  if (auto* scroll = s.window.findChild<QScrollArea*>(QStringLiteral("military-formations-scroll"))) {
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    ok = s.shoot(QStringLiteral("formations-cards")) && ok;
  }
  // A player without a fleet has no such button; the picture is then left out and nothing fails.
  if (clickFirst(QStringLiteral("formation-fleet-"), QStringLiteral("-straits")))
    ok = s.shoot(QStringLiteral("formations-straits")) && ok;
  // The straits sheet lies over the formations, so everything is closed and opened again before a
  // wing is chosen.
  s.closeAll();
  showMilitarySheet(s.page, s.controller, kMilitaryTabFormations);
  settle(200);
  if (clickFirst(QStringLiteral("formation-wing-"), QStringLiteral("-rebase")))
    ok = s.shoot(QStringLiteral("formations-airfields")) && ok;
  s.closeAll();
  return ok;
}

/// The first decision card of the catalogue that offers two choices, in front of the player.
bool eventCardShot(Scene& s) {
  const EventCatalog& catalog = *s.controller.sim().catalog;
  const EventDef* card = nullptr;
  // At least two choices are asked for, so that the card shows more than a single button.
  for (const EventDef& def : catalog.events)
    if (def.choices.size() >= 2) {
      card = &def;
      break;
    }
  if (!card) return false;
  // The event is made just for the dialog and is not added to the waiting ones, so the world has
  // no open decision left over.
  const PendingEvent pending{
      .eventId = card->id, .country = s.controller.state().player, .day = s.controller.state().day};
  showEventDialog(s.page, s.controller, pending);
  const bool ok = s.shoot(QStringLiteral("event-card"));
  s.closeAll();
  return ok;
}

bool outcomeShot(Scene& s) {
  GameState& state = s.controller.stateForTests();
  // The outcome is kept and put back, because a lost election left in the state would mark the
  // game as ended for the shots that follow.
  const Outcome before = state.outcome;
  state.outcome =
      Outcome{.status = "electionLost",
              .title = "خسرتم الانتخابات",
              .body = "صوّت الشعب لحكومة جديدة بنسبة رضا 31%. يمكنكم المتابعة بقيادة جديدة أو إنهاء الحملة.",
              .day = state.day};
  showOutcomeDialog(s.page, s.controller);
  const bool ok = s.shoot(QStringLiteral("outcome"));
  s.closeAll();
  state.outcome = before;
  return ok;
}

// Three plain sheets in a row, each closed before the next, and none of them needs anything
// staged.
bool moreMenuShot(Scene& s) {
  showMoreMenu(s.page, s.controller);
  bool ok = s.shoot(QStringLiteral("more-menu"));
  s.closeAll();
  showSettingsSheet(s.page, s.controller);
  ok = s.shoot(QStringLiteral("settings")) && ok;
  s.closeAll();
  showSaveSheet(s.page, s.controller);
  ok = s.shoot(QStringLiteral("save-slots")) && ok;
  s.closeAll();
  return ok;
}

/// The first army's sheet at home; then, in an online round, the same army across the border short of
/// provisions.
bool armyShot(Scene& s) {
  GameState& state = s.controller.stateForTests();
  Army* army = nullptr;
  // The first army of the player that has no goal at sea; `!army` in the test keeps a later one
  // from replacing it.
  for (Army& a : state.armies)
    if (a.owner == state.player && a.seaTarget < 0 && !army) army = &a;
  if (!army) return false;
  showArmySheet(s.page, s.controller, army->id);
  bool ok = s.shoot(QStringLiteral("army-home"));
  s.closeAll();

  int border = -1;
  // Looks for the first province, in atlas order, that another country controls and that touches
  // one of ours. Provinces that nobody controls are passed over. The test at the top ends the loop
  // on the turn after one is found.
  for (const ProvinceDef& p : state.atlasRef().provinces) {
    if (border >= 0) break;
    const int held = state.provinces[static_cast<std::size_t>(p.index)].controller();
    if (held < 0 || held == state.player) continue;
    for (int q : p.neighbors)
      if (state.provinces[static_cast<std::size_t>(q)].controller() == state.player) border = p.index;
  }
  if (border < 0) return false;
  // Everything that is changed below is kept first, since the same army serves later shots from
  // its old place.
  const int province = army->province;
  const double provisions = army->provisions;
  const std::vector<int> path = army->path;
  const bool online = state.settings.online;
  const double minutes = state.settings.minutesPerDay;
  // The army is set down abroad by hand. Its path is cleared too, as it was planned from the old
  // place, and its provisions are cut to 3 so that the sheet shows them as short.
  army->province = border;
  army->path.clear();
  army->provisions = 3;
  state.settings.online = true;
  state.settings.minutesPerDay = 2;
  // The index still has the army in its old province, so it must be rebuilt before anything looks
  // armies up by place. The same is done after the army has been put back.
  s.controller.simForTests().index.rebuildArmies();
  s.controller.refresh();
  const std::int64_t id = army->id;
  showArmySheet(s.page, s.controller, id);
  ok = s.shoot(QStringLiteral("army-abroad")) && ok;
  if (auto* scroll = s.window.findChild<QScrollArea*>(QStringLiteral("army-sheet-scroll"))) {
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    ok = s.shoot(QStringLiteral("army-abroad-orders")) && ok;
  }
  s.closeAll();
  // The army is looked up again by id instead of through the old pointer, which would be dead if
  // the list had changed while the sheet was open.
  if (Army* back = s.controller.sim().index.armyById(id)) {
    back->province = province;
    back->provisions = provisions;
    back->path = path;
  }
  state.settings.online = online;
  state.settings.minutesPerDay = minutes;
  s.controller.simForTests().index.rebuildArmies();
  s.controller.refresh();
  return ok;
}

// One row of the table: the name typed on the command line and the function that takes the
// pictures. One function may leave several files, whose names need not match this one. When it
// returns false the other shots still run, but the tool ends with an error.
struct Shot {
  const char* name;
  std::function<bool(Scene&)> take;
};

/// Two operations of the player on Mexico (one running a few days, one called off) and one of
/// Mexico's against the player; staged once.
void stageOperations(Scene& s) {
  GameState& st = s.controller.stateForTests();
  if (s.enemies.empty()) return;
  // An operation of the player already in the list means that this was done before. It serves as
  // the flag, so no static is needed.
  if (std::any_of(st.militaryOps.begin(), st.militaryOps.end(),
                  [&st](const MilitaryOperation& op) { return op.owner == st.player; }))
    return;
  const int enemy = s.enemies.front();
  std::vector<int> targets;
  for (const ProvinceState& p : st.provinces)
    if (p.controller() == enemy) targets.push_back(p.index);
  // Up to two operations against the first provinces the enemy controls. The planner suggests
  // doctrine and forces, just as it would for a player, so the shot need not know which units
  // exist. A refused launch is reported and the rest goes on.
  for (std::size_t i = 0; i < 2 && i < targets.size(); ++i) {
    op_planner::PlannerState plan;
    plan.chosenTarget = StrikeAim{.province = targets[i], .name = QStringLiteral("هدف")};
    op_planner::Planner::suggest(s.controller, plan);
    const CommandResult r = s.controller.simForTests().commands().apply(
        st.player, GameCommand::launchOp(targets[i], plan.chosenDoctrine, plan.pickedArmies,
                                         plan.pickedFleets, plan.pickedMissiles, plan.pickedWings));
    if (!r.ok) std::fprintf(stderr, "%s: no operation: %s\n", kTool, r.msg.value_or("").c_str());
  }
  // Three days of the whole world are run so that the operations have something to tell. This also
  // moves the day on for every shot that comes later.
  for (int day = 0; day < 3; ++day) s.controller.simForTests().tick();
  // Calls off the operation that is not on the first target, so one stays running and one has
  // ended; the report shot needs the ended one. The loop stops right after the command, as the
  // command may change the list it goes through.
  for (const MilitaryOperation& op : st.militaryOps)
    if (op.owner == st.player && op.status == OpStatus::active && op.target != targets.front()) {
      s.controller.simForTests().commands().apply(st.player, GameCommand::opCancel(op.id));
      break;
    }
  const int home = st.atlasRef().countries[static_cast<std::size_t>(st.player)].capitalProvince;
  // The enemy's operation is put straight into the state, with no forces, as begun yesterday
  // against our capital. It is given one line in its log to show.
  st.militaryOps.emplace_back(st.newId(), enemy, st.player, home, Doctrine::blitz, "عملية العاصفة",
                              static_cast<int>(st.day) - 1, std::vector<std::int64_t>{},
                              std::vector<std::int64_t>{}, std::vector<std::int64_t>{}, UnitMap{});
  st.militaryOps.back().note(static_cast<int>(st.day), "بدأت مرحلة الضربات الجوية");
  // Sets what the player knows of the enemy to 60, so the sheet is seen with some knowledge of the
  // other side.
  st.setKnows(st.player, enemy, 60);
  s.controller.refresh(true);
}

bool operationsShot(Scene& s) {
  stageOperations(s);
  showOperations(s.page, s.controller);
  bool ok = s.shoot(QStringLiteral("operations"));
  if (auto* scroll = s.window.findChild<QScrollArea*>(QStringLiteral("operations-scroll"))) {
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    ok = s.shoot(QStringLiteral("operations-end")) && ok;
  }
  s.closeAll();
  return ok;
}

bool operationReportShot(Scene& s) {
  stageOperations(s);
  const GameState& st = s.controller.state();
  // The first own operation that is no longer active, which is the one called off while staging.
  // If there is none the shot fails.
  const auto ended = std::find_if(
      st.militaryOps.begin(), st.militaryOps.end(),
      [&st](const MilitaryOperation& op) { return op.owner == st.player && op.status != OpStatus::active; });
  if (ended == st.militaryOps.end()) return false;
  showOperationReport(s.page, s.controller, *ended);
  const bool ok = s.shoot(QStringLiteral("operation-report"));
  s.closeAll();
  return ok;
}

bool operationPlannerShot(Scene& s) {
  showOperationPlanner(s.page, s.controller);
  bool ok = s.shoot(QStringLiteral("operation-planner"));
  auto* planner = s.window.findChild<op_planner::Planner*>(QStringLiteral("operation-planner"));
  if (!planner || s.enemies.empty()) return false;
  // Opens the planner's own target picker. The shot then answers through the picker as a click
  // would, so the choice takes the usual way back into the planner.
  planner->pickTarget();
  settle(200);
  auto* picker = s.window.findChild<StrikeTargetSheet*>();
  const GameState& st = s.controller.state();
  const int capital = st.atlasRef().countries[static_cast<std::size_t>(s.enemies.front())].capitalProvince;
  if (!picker) return false;
  // Finishes the choice with the enemy's capital; the forces below are then shown for a real
  // target.
  picker->finish(strikeAimAt(s.controller, capital));
  ok = s.shoot(QStringLiteral("operation-planner-target")) && ok;
  if (auto* scroll = s.window.findChild<QScrollArea*>(QStringLiteral("planner-scroll"))) {
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    ok = s.shoot(QStringLiteral("operation-planner-forces")) && ok;
  }
  s.closeAll();
  return ok;
}

// ---- Strikes, raid, nuclear programme and memorial ------------------------------------------------

/// The enemy's first place within cruise range, none without one.
std::optional<StrikeAim> cruiseAim(Scene& s) {
  // Goes through the enemies in the order in which war was declared and through each one's places,
  // and stops at the first in range. Without missiles that reach, the strike shots have nothing to
  // aim at.
  for (int enemy : s.enemies)
    for (const StrikeAim& aim : strikeAimsOf(s.controller, enemy))
      if (s.controller.sim().strikes().inRange(s.controller.state().player, static_cast<int>(aim.province),
                                               UnitType::cruiseMissile))
        return aim;
  return std::nullopt;
}

/// The war room's strikes tab with a place, a kind and a salvo chosen, then a report.
bool strikesShot(Scene& s) {
  // The panel needs a place that can be hit, otherwise no salvo could be set; so no aim means a
  // failed shot.
  const std::optional<StrikeAim> aim = cruiseAim(s);
  if (!aim) return false;
  showWarRoom(s.page, s.controller, WarTab::strikes, std::nullopt);
  settle(200);
  auto* panel = s.window.findChild<StrikesPanel*>();
  if (!panel) return false;
  // Place and salvo are set through the panel's own methods, in the order a player would go.
  panel->choosePlace(*aim);
  panel->setCount(UnitType::cruiseMissile, 10);
  bool ok = s.shoot(QStringLiteral("strikes-panel"));
  if (auto* scroll = panel->findChild<QScrollArea*>(QStringLiteral("strikes-scroll"))) {
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    ok = s.shoot(QStringLiteral("strikes-panel-salvo")) && ok;
  }
  // The report is made up here: 10 launched and 3 intercepted, so 7 arrive. No strike is carried
  // out and the world stays as it was.
  showStrikeReport(panel, aim->name,
                   {.ok = true,
                    .measured = true,
                    .launched = 10,
                    .intercepted = 3,
                    .text = QStringLiteral("أُطلق 10 واعتُرض 3: أصيبت منشآت الطاقة في ") + aim->name});
  ok = s.shoot(QStringLiteral("strikes-report")) && ok;
  s.closeAll();
  return ok;
}

bool raidShot(Scene& s) {
  const std::optional<StrikeAim> aim = cruiseAim(s);
  showRaidSheet(s.page, s.controller);
  settle(200);
  auto* raid = s.window.findChild<Raid*>();
  // Both the sheet and a place in range are needed; the place is chosen, but no raid is sent.
  if (!raid || !aim) return false;
  raid->choosePlace(*aim);
  const bool ok = s.shoot(QStringLiteral("raid-sheet"));
  s.closeAll();
  return ok;
}

bool nuclearShot(Scene& s) {
  CountryState& own =
      s.controller.stateForTests().countries[static_cast<std::size_t>(s.controller.stateForTests().player)];
  // The country is copied before its programme is changed and assigned back at the end, so later
  // shots do not find a half built bomb.
  const CountryState before = own;
  showNuclearSheet(s.page, s.controller);
  bool ok = s.shoot(QStringLiteral("nuclear-sheet"));
  s.closeAll();
  // The first picture shows the programme as the world has it. This one shows it 37% of the way
  // and marked as illegal.
  own.nuclearProgress = 0.37;
  own.nuclearIllegal = true;
  showNuclearSheet(s.page, s.controller);
  ok = s.shoot(QStringLiteral("nuclear-sheet-building")) && ok;
  s.closeAll();
  own = before;
  return ok;
}

/// The research sheet with one branch running; the wonders sheet in a race of three with one owned wonder.
bool researchWondersShot(Scene& s) {
  GameState& state = s.controller.stateForTests();
  const int me = state.player;
  CountryState& own = state.countries[static_cast<std::size_t>(me)];
  const CountryState before = own;
  const WonderState race = state.wonders;
  // Whatever research is running is dropped, so that one branch alone is shown at work. The copy
  // of the country brings it back later.
  own.research.clear();
  own.research.push_back({.branch = TechBranch::economy, .points = 120});
  showResearchSheet(s.page, s.controller);
  bool ok = s.shoot(QStringLiteral("research-sheet"));
  s.closeAll();
  if (!state.medieval()) {
    // The race is staged in the modern world only; in 1200 the sheet is shot as it stands. It
    // starts from an empty record, so earlier projects do not mix in.
    state.wonders = {};
    own.treasury = 1e7;
    const std::vector<int> rivals = s.enemies;
    // At most two enemies join the race, and each gets the money first, so that the start is not
    // refused for want of it. Together with the player that makes three.
    for (std::size_t i = 0; i < rivals.size() && i < 2; ++i) {
      state.countries[static_cast<std::size_t>(rivals[i])].treasury = 1e7;
      s.controller.simForTests().wonders().start(rivals[i], WonderType::space);
    }
    s.controller.simForTests().wonders().start(me, WonderType::space);
    for (WonderProject& p : state.wonders.projects) p.p = p.n * (p.c == me ? 0.3 : 0.55);
    // A different wonder is given to the first rival, so the sheet shows one that is finished and
    // owned beside the one being raced for.
    if (!rivals.empty()) state.wonders.owners.insertOrAssign(WonderType::canal, rivals.front());
  }
  showWondersSheet(s.page, s.controller);
  ok = s.shoot(QStringLiteral("wonders-sheet")) && ok;
  s.closeAll();
  state.wonders = race;
  own = before;
  return ok;
}

/// A Mexican province marked as struck, in the province sheet and in the compact card.
bool memorialShot(Scene& s) {
  if (s.enemies.empty()) return false;
  GameState& state = s.controller.stateForTests();
  const int province =
      state.atlasRef().countries[static_cast<std::size_t>(s.enemies.front())].capitalProvince;
  ProvinceState& site = state.provinces[static_cast<std::size_t>(province)];
  const std::optional<NuclearScar> before = site.nuclearScar;
  // The figures give a heavy loss: 7.2 million of 9 million, or 80%.
  site.nuclearScar = NuclearScar{
      .attacker = state.player, .day = state.day, .killed = 7'200'000, .populationBefore = 9'000'000};
  showProvinceSheet(s.page, s.controller, province);
  bool ok = s.shoot(QStringLiteral("nuclear-memorial"));
  s.closeAll();
  // The compact card is placed on the page by hand. Its width is fixed first, and `adjustSize`
  // then finds the height that the wrapped text needs at that width.
  auto* compact = new NuclearMemorial(state, *site.nuclearScar, true, s.page);
  compact->setFixedWidth(380);
  compact->adjustSize();
  compact->move(20, 20);
  compact->show();
  ok = s.shoot(QStringLiteral("nuclear-memorial-compact")) && ok;
  // The card was made from the scar in the state, so it is deleted before the scar is taken away
  // again.
  delete compact;
  site.nuclearScar = before;
  return ok;
}

/// The world institutions of an online round with two other players: statements, a grievance and
/// cases, bonds on sale, held and issued, and the producer unions.
bool worldInstitutionsShot(Scene& s) {
  GameState& state = s.controller.stateForTests();
  // Eight parts of the state are saved one by one here and put back at the end: settings, humans,
  // players, statistics, market, statements, cases and bonds. Staging that touches another part
  // needs another copy.
  const GameSettings settingsBefore = state.settings;
  const auto humansBefore = state.humans;
  const auto playersBefore = state.players;
  const auto statsBefore = state.stats;
  const MarketState marketBefore = state.market;
  const auto postsBefore = state.pressPosts;
  const auto casesBefore = state.courtCases;
  const auto bondsBefore = state.bonds;
  const WorldAtlas& atlas = state.atlasRef();
  const int player = state.player;
  const int gbr = atlas.indexOf(std::string_view("GBR")).value_or(0);
  const int fra = atlas.indexOf(std::string_view("FRA")).value_or(0);
  MainShotSession session;
  state.settings.online = true;
  state.settings.minutesPerDay = 10;
  // The round has three players, and the human players and the players of the round are the same
  // three.
  state.humans = {player, gbr, fra};
  state.players = state.humans;
  s.controller.online().setSession(&session);
  const int today = static_cast<int>(state.day);
  // The three statements are 400 days, 30 days and 0 days old, so the list shows old and new ones
  // together, one from each player.
  state.pressPosts.push_back({.id = state.newId(),
                              .d = today - 400,
                              .c = fra,
                              .x = "فرنسا تدعو إلى هدنة شاملة في كل الحروب القائمة."});
  state.pressPosts.push_back({.id = state.newId(),
                              .d = today - 30,
                              .c = gbr,
                              .x = "المملكة المتحدة ترحب بكل اللاعبين في سوق السندات."});
  state.pressPosts.push_back(
      {.id = state.newId(), .d = today, .c = player, .x = "حكومتنا ملتزمة بحرية الملاحة في كل البحار."});
  // This case goes through the court system itself, while the two below are written into the
  // state, because they need a vote already cast and a verdict already given.
  s.controller.simForTests().court().grievance(player, fra, "breach",
                                               "نقضت فرنسا معاهدة عدم اعتداء معنا من طرف واحد");
  CourtCase open{.id = state.newId(),
                 .plaintiff = gbr,
                 .defendant = fra,
                 .evidence = "هاجمتنا بعد انتهاء معاهدة بيننا بقليل",
                 .day = state.day,
                 .deadline = state.day + 100,
                 .claim = 40'000};
  open.votes.insertOrAssign(player, true);
  state.courtCases.push_back(open);
  // A closed case beside the open one: its deadline passed 150 days ago and its status is
  // "guilty".
  state.courtCases.push_back(CourtCase{.id = state.newId(),
                                       .plaintiff = fra,
                                       .defendant = gbr,
                                       .evidence = "نقضت معاهدة معنا من طرف واحد",
                                       .day = state.day - 300,
                                       .deadline = state.day - 150,
                                       .claim = 30'000,
                                       .status = "guilty"});
  // A bond that is partly sold: 5,000 and 2,000 of 20,000 are held, which leaves 13,000 on offer.
  // The player is one of the holders.
  Bond sale{.id = state.newId(),
            .issuer = gbr,
            .total = 20'000,
            .rate = 0.06,
            .day = state.day,
            .maturity = state.day + 700};
  sale.holders.insertOrAssign(fra, 5'000);
  sale.holders.insertOrAssign(player, 2'000);
  state.bonds.push_back(sale);
  // The player's own issue, with no holder yet, so the sheet shows both what is held and what is
  // owed.
  state.bonds.push_back(Bond{.id = state.newId(),
                             .issuer = player,
                             .total = 50'000,
                             .rate = 0.08,
                             .day = state.day,
                             .maturity = state.day + 1000});
  // Runs the unions' daily step alone, so they have their figures to show without a day passing
  // for the rest of the world.
  s.controller.simForTests().unions().daily();
  s.controller.refresh();

  bool ok = true;
  showPressSheet(s.page, s.controller);
  ok = s.shoot(QStringLiteral("world-press")) && ok;
  s.closeAll();
  showWorldCourt(s.page, s.controller);
  ok = s.shoot(QStringLiteral("world-court")) && ok;
  s.closeAll();
  showBondsSheet(s.page, s.controller);
  ok = s.shoot(QStringLiteral("world-bonds")) && ok;
  if (auto* issue = s.find(QStringLiteral("bonds-issue"))) issue->click();
  ok = s.shoot(QStringLiteral("world-bonds-amount")) && ok;
  s.closeAll();
  showUnionsSheet(s.page, s.controller);
  ok = s.shoot(QStringLiteral("world-unions")) && ok;
  s.closeAll();

  // The session lives on this function's stack, so the controller lets go of it before the
  // function ends.
  s.controller.online().setSession(nullptr);
  state.settings = settingsBefore;
  state.humans = humansBefore;
  state.players = playersBefore;
  state.stats = statsBefore;
  state.market = marketBefore;
  state.pressPosts = postsBefore;
  state.courtCases = casesBefore;
  state.bonds = bondsBefore;
  s.controller.refresh(true);
  return ok;
}

/// The world economy sheet in an oil shock (modern) or calm (1200), the dashboard's card, and the
/// inflation sheet.
bool worldEconomyShot(Scene& s) {
  GameController& c = s.controller;
  // The shock belongs to the modern world, so 1200 is shown calm. The crisis is not ended
  // afterwards and goes on for the shots that follow.
  if (!c.state().medieval()) c.simForTests().crisis().start(CrisisKind::oilShock);
  c.refresh();
  showWorldEconomy(s.page, c);
  bool ok = s.shoot(QStringLiteral("world-economy"));
  if (auto* scroll = s.find<QScrollArea>(QStringLiteral("world-economy-scroll"))) {
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    ok = s.shoot(QStringLiteral("world-economy-end")) && ok;
  }
  s.closeAll();
  // The builder gets a guarded pointer, which turns null if the controller goes, and it then
  // leaves the card out.
  const QPointer<GameController> target(&c);
  showGameSheet(
      s.page,
      [target](SheetRoute&) -> QWidget* {
        QVBoxLayout* column = nullptr;
        QWidget* body = scrollingColumn(column, 12);
        if (target) column->addWidget(new WorldEconomyCard(*target));
        column->addStretch(1);
        return new GameSheet({.title = QStringLiteral("الاقتصاد العالمي"), .child = body});
      },
      0.6);
  ok = s.shoot(QStringLiteral("world-economy-card")) && ok;
  s.closeAll();
  // The inflation sheet comes last, while the shock is still on in the modern world, and is taken
  // at its top and its end.
  showInflationSheet(s.page, c);
  ok = s.shoot(QStringLiteral("inflation")) && ok;
  if (auto* scroll = s.find<QScrollArea>(QStringLiteral("inflation-scroll"))) {
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    ok = s.shoot(QStringLiteral("inflation-end")) && ok;
  }
  s.closeAll();
  return ok;
}

/// The navy tab played as India (Venice in 1200), its sail confirmation and strike dialog, and the
/// straits list and the rules sheet of a strait it is given; the world is put back afterwards.
bool navyShot(Scene& s) {
  GameState& state = s.controller.stateForTests();
  const WorldAtlas& atlas = state.atlasRef();
  const bool medieval = state.era == Era::medieval;
  // The shot needs a country with a navy worth showing, and the player's own may not be it; it
  // fails if the atlas does not know the chosen one.
  const std::optional<int> who = atlas.indexOf(std::string_view(medieval ? "VEN" : "IND"));
  if (!who) return false;
  const int player = state.player;
  // Straits and wars are changed below, so both are kept, as is the player. These three are put
  // back at the end.
  const auto straits = state.straits;
  const auto wars = state.wars;
  state.player = *who;
  s.controller.refresh();
  const QString prefix = medieval ? QStringLiteral("navy-1200") : QStringLiteral("navy");
  showWarRoom(s.page, s.controller, WarTab::sea, std::nullopt);
  settle(300);
  bool ok = s.shoot(prefix);

  // Takes the first anchored fleet with ships, but lets a later one replace it if that has a
  // carrier. Of fleets without, with and without a carrier, the second is chosen; with no carrier
  // at all, the first.
  const Fleet* fleet = nullptr;
  for (const Fleet& f : state.fleets)
    if (f.owner == state.player && f.sailTo < 0 && !f.units.empty() &&
        (!fleet || f.count(UnitType::carrier) > 0))
      fleet = &f;
  if (fleet && !medieval) {
    // A goal for the sailing dialog: the first coastal province more than 400 km from the base
    // that nothing keeps the fleet from reaching. Closer ones are passed over so that the voyage
    // is worth asking about.
    int coast = -1;
    for (const ProvinceDef& p : atlas.provinces)
      if (p.coastal && atlas.distanceKm(fleet->base, p.index) > 400 &&
          !s.controller.sim().navy().sailBlocker(*fleet, p.index)) {
        coast = p.index;
        break;
      }
    if (coast >= 0) {
      const ConfirmAsk ask = sailConfirmAsk(s.controller, *fleet, coast);
      // The question is the one the game would ask for this voyage. The callback does nothing, so
      // the fleet does not sail whatever the dialog answers.
      FleetCommandCard::confirmSail(s.page, ask.title, ask.text, [](bool) {});
      ok = s.shoot(QStringLiteral("navy-sail-confirm")) && ok;
      for (DialogRoute* d : s.window.findChildren<DialogRoute*>()) d->close();
      settle(200);
    }
    const std::optional<int> pakistan = atlas.indexOf(std::string_view("PAK"));
    if (pakistan) {
      // A war is declared so that there is an enemy in reach of the fleet. It disappears again
      // when the saved wars are put back.
      s.controller.simForTests().commands().apply(
          state.player, GameCommand::declare(*pakistan, WarGoalType::annexProvinces));
      s.controller.refresh();
      const std::int64_t id = fleet->id;
      // The fleet is found again by its id, because the command and the refresh may have moved the
      // list that the first pointer leads into.
      const Fleet* f = nullptr;
      for (const Fleet& g : state.fleets)
        if (g.id == id) f = &g;
      if (f) {
        const FleetArsenal arsenal = fleetArsenal(s.controller, *f);
        // Looks for the first province under Pakistani control that the fleet may strike with what
        // it has. The search ends there whether or not the dialog opens.
        for (const ProvinceDef& p : atlas.provinces)
          if (state.provinces[static_cast<std::size_t>(p.index)].controller() == *pakistan &&
              !fleetStrikeBlocker(s.controller, *f, arsenal, p.index)) {
            if (showFleetStrike(s.page, s.controller, id, p.index))
              ok = s.shoot(QStringLiteral("navy-strike")) && ok;
            break;
          }
      }
    }
  }
  s.closeAll();

  if (!medieval) {
    // One strait goes to the player and one to another country, so the list shows both. The rules
    // sheet is then opened for the player's own, where the rules can be set.
    state.straits["hormuz"] = state.player;
    if (const std::optional<int> iran = atlas.indexOf(std::string_view("IRN")))
      state.straits["malacca"] = *iran;
    s.controller.refresh();
    showStraits(s.page, s.controller);
    settle(300);
    ok = s.shoot(QStringLiteral("straits")) && ok;
    s.closeAll();
    for (const StraitDef& d : atlas.straits)
      if (d.id == "hormuz") showStraitRules(s.page, s.controller, d);
    settle(300);
    ok = s.shoot(QStringLiteral("strait-rules")) && ok;
    s.closeAll();
  }

  // Put back before the refresh, with the player last of the three, so that the controller next
  // sees the world as it was before this shot.
  state.straits = straits;
  state.wars = wars;
  state.player = player;
  s.controller.refresh();
  return ok;
}

// ---- Bases -----------------------------------------------------------------------------------------

/// A Navigator that answers every map pick with one province and opens the rest as the program does.
class BasesPickAnswer final : public Navigator {
 public:
  // Registers the usual panels on itself, so that it can stand in for the program's navigator in
  // everything but the map.
  explicit BasesPickAnswer(std::int64_t province) : province_(province) { registerPanels(*this); }

 protected:
  // A request for the map is answered on the spot with the province given at the start, and no map
  // opens. An empty callback is not called. All other requests go to the base class, so dialogs
  // and sheets open as usual.
  void dispatch(Request request) override {
    if (request.name == OpenMap::name) {
      if (auto done = std::any_cast<NavDone<OpenMap>>(request.done)) done(province_);
      return;
    }
    Navigator::dispatch(std::move(request));
  }

 private:
  std::int64_t province_;
};

/// The bases sheet with all three groups, the reinforcement and strike dialogs, the treaty
/// question and fee dialog for a new host, and the new-base sheet.
bool basesShot(Scene& s) {
  GameState& st = s.controller.stateForTests();
  const WorldAtlas& atlas = st.atlasRef();
  const int player = st.player;
  // The ids belong to both eras, and those the atlas does not know fall out. The first two found
  // are used: the first gets a treaty and our bases, the second stays without a treaty to us.
  std::vector<int> hosts;
  for (const char* id : {"COL", "BRA", "ITA", "CAS", "ARA", "POR"})
    if (const std::optional<int> c = atlas.indexOf(std::string_view(id)); c && *c != player)
      hosts.push_back(*c);
  // Without two hosts or an enemy there is nothing to ask or to strike, so the shot fails before
  // anything is changed.
  if (hosts.size() < 2 || s.enemies.empty()) return false;
  const std::vector<ForeignBase> bases = st.bases;
  const std::vector<Treaty> treaties = st.treaties;
  const int host = hosts[0];
  // Base rights are signed before the bases are set up, as our bases in that country rest on them.
  s.controller.simForTests().diplomacy().sign(player, host, TreatyDraft{TreatyType::baseRights, 30, {}});
  const int site = atlas.countries[static_cast<std::size_t>(host)].capitalProvince;
  ForeignBase& air =
      st.bases.emplace_back(st.newId(), player, host, site, BaseKind::air, static_cast<int>(st.day) - 5);
  // Missiles are put in the base so that the strike dialog later has something to launch.
  air.missiles.insertOrAssign(UnitType::cruiseMissile, 12);
  air.missiles.insertOrAssign(UnitType::interceptor, 4);
  // The id is copied at once, because the bases added next may move the list and leave `air` dead.
  // The card of this base is later found by it.
  const std::int64_t airId = air.id;
  for (const ProvinceState& p : st.provinces)
    if (p.controller() == host && p.index != site) {
      // The second base is dated 30 days ahead, while the first was dated 5 days back, so the
      // sheet shows them at different stages.
      st.bases.emplace_back(st.newId(), player, host, p.index, BaseKind::army, static_cast<int>(st.day) + 30);
      break;
    }
  const int guestSite = atlas.countries[static_cast<std::size_t>(player)].capitalProvince;
  // A foreign base on our own soil, the third group of the sheet. It is banned, with one violation
  // and an attack two days ago, so its card shows the warnings.
  ForeignBase& guest = st.bases.emplace_back(st.newId(), hosts[1], player, guestSite, BaseKind::army, 0);
  guest.banned = true;
  guest.violations = 1;
  guest.lastAttack = static_cast<int>(st.day) - 2;
  // The bases were written straight into the state, so the index must learn of them before the
  // sheet is opened.
  s.controller.simForTests().index.rebuild();
  s.controller.refresh();

  showBasesSheet(s.page, s.controller);
  settle(200);
  bool ok = s.shoot(QStringLiteral("bases-sheet"));
  if (auto* scroll = s.window.findChild<QScrollArea*>(QStringLiteral("bases-scroll"))) {
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    ok = s.shoot(QStringLiteral("bases-sheet-end")) && ok;
    scroll->verticalScrollBar()->setValue(0);
  }
  // The card and its sheet serve all the dialogs below. For that reason only dialogs are closed
  // between the steps, and the sheet stays open until the end.
  auto* card = s.window.findChild<AbroadBase*>(QStringLiteral("bases-abroad-") + QString::number(airId));
  auto* sheet = s.window.findChild<BasesSheet*>(QStringLiteral("bases"));
  if (!card || !sheet) return false;
  card->offerReinforcement(sheet);
  settle(200);
  ok = s.shoot(QStringLiteral("bases-reinforce")) && ok;
  for (DialogRoute* d : s.window.findChildren<DialogRoute*>()) d->close();
  settle(200);

  {
    const int target = atlas.countries[static_cast<std::size_t>(s.enemies.back())].capitalProvince;
    BasesPickAnswer answer(target);
    Navigator::install(&answer);
    // Starts the strike as a click would. It asks the map for a target, gets the capital of the
    // last enemy at once and goes on to the dialog that is shot.
    card->missileStrike(sheet);
    settle(200);
    ok = s.shoot(QStringLiteral("bases-strike")) && ok;
    Navigator::install(nullptr);
  }
  for (DialogRoute* d : s.window.findChildren<DialogRoute*>()) d->close();
  settle(200);

  // The second host has given us no base rights, so this first leads to the question of a treaty
  // and not to a base.
  startBaseAbroad(sheet, s.controller, hosts[1]);
  settle(200);
  ok = s.shoot(QStringLiteral("bases-treaty")) && ok;
  for (DialogRoute* d : s.window.findChildren<DialogRoute*>()) d->close();
  settle(200);
  // The fee is asked for directly, as the dialog before it was closed without an answer.
  askBaseRights(sheet, s.controller, hosts[1], TreatyType::baseRights);
  settle(200);
  ok = s.shoot(QStringLiteral("bases-fee")) && ok;
  for (DialogRoute* d : s.window.findChildren<DialogRoute*>()) d->close();
  settle(200);
  // The first host has signed, so the same call now leads to the sheet for a new base.
  startBaseAbroad(sheet, s.controller, host);
  settle(200);
  ok = s.shoot(QStringLiteral("bases-new")) && ok;
  s.closeAll();

  st.bases = bases;
  st.treaties = treaties;
  // The treaties were replaced as a whole, past the diplomacy system, so what the state has worked
  // out from them must be dropped. The index is rebuilt for the bases for the same reason.
  st.invalidateTreaties();
  s.controller.simForTests().index.rebuild();
  s.controller.refresh();
  return ok;
}

// The table is built on first use and kept. Its order is the order in which shots run, and it
// matters: a shot sees what earlier ones left in the world, so a panel taken alone may differ from
// the same panel in a full run. A new shot is run only once it has a row here.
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
      {"buildings", buildingsShot},
      {"treaty-free-trade", treatyFreeTrade},
      {"treaty-supply", treatySupply},
      {"treaty-base-rights", treatyBase},
      {"proposal-treaties", proposalTreaties},
      {"proposal-kinds", proposalKinds},
      {"proposal-dialogs", proposalDialogs},
      {"council", councilOffline},
      {"council-online", councilOnline},
      {"bloc-leader", blocLeaderShot},
      {"bloc-member", blocMemberShot},
      {"bloc-dialogs", blocDialogsShot},
      {"politics", politicsShot},
      {"ministers", ministersShot},
      {"ranking", rankingShot},
      {"court", courtShot},
      {"court-brides", courtBridesShot},
      {"province", provinceShot},
      {"power", powerShot},
      {"finance", financeShot},
      {"war-live", warLiveShot},
      {"war-airdefense", warAirDefenseShot},
      {"battle-report", battleReportShot},
      {"diplomacy", diplomacyShot},
      {"war-air", airTabShot},
      {"air-destinations", airDestinationsShot},
      {"intel", intelShot},
      {"goods", goodsShot},
      {"country", countryShot},
      {"economy", economyShot},
      {"war-wars", warsTabShot},
      {"war-peace", peaceShot},
      {"coalition-planner", coalitionPlannerShot},
      {"coalition-join", coalitionJoinShot},
      {"occupied", occupiedShot},
      {"military", militaryShot},
      {"deploy-countries", deployCountriesShot},
      {"deploy-places", deployPlacesShot},
      {"deploy-ways", deployWaysShot},
      {"deploy-blocked", deployBlockedShot},
      {"event-card", eventCardShot},
      {"outcome", outcomeShot},
      {"more-menu", moreMenuShot},
      {"operations", operationsShot},
      {"operation-report", operationReportShot},
      {"operation-planner", operationPlannerShot},
      {"letters-threads", lettersThreads},
      {"markets", marketsShot},
      {"strikes", strikesShot},
      {"raid", raidShot},
      {"nuclear", nuclearShot},
      {"nuclear-memorial", memorialShot},
      {"army", armyShot},
      {"online-sheets", onlineSheetsShot},
      {"world-institutions", worldInstitutionsShot},
      {"world-economy", worldEconomyShot},
      {"navy", navyShot},
      {"formations", formationsShot},
      {"research-wonders", researchWondersShot},
      {"bases", basesShot},
  };
  return table;
}

}  // namespace

// Reads the arguments, loads the world, declares the wars, opens the window and runs the chosen
// shots. It ends with 0 when all went well, 1 when the assets did not load or a shot failed, and 2
// for wrong arguments.
int main(int argc, char** argv) {
  // Must be set before the application is made, because Qt chooses its platform there. No screen
  // is needed then.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Taken from the application and not from `argv`, so options that Qt handles itself are already
  // gone. The program's own name is cut off.
  QStringList args = app.arguments().mid(1);
  const bool medieval = args.removeAll(QStringLiteral("--medieval")) > 0;
  QString assetsDir = QStringLiteral(DRAVIK_ASSETS_DIR);
  // Both the option and its folder are removed, so that what is left is the output folder and the
  // panel names. With no folder after it, the option is not taken and stays in the list.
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
  // The names are checked before anything is loaded, so a misspelt one ends the run at once and
  // not after a long wait. For "out war-land --medieval" the folder is "out" and "war-land" is the
  // one name to check.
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

  // The modern assets are loaded in both eras, and a failure here ends the run even for 1200.
  const std::shared_ptr<GameAssets> modern = shots::loadModernAssets(assetsDir, kTool);
  if (!modern) return 1;
  GameAssetsPtr assets = modern;
  AssetLoader loader(AssetLoader::folderReader(assetsDir));
  if (medieval) {
    QFuture<GameAssetsPtr> loading = loader.medieval();
    // Waits up to 600 times 50 ms, about 30 seconds. The event loop runs meanwhile, so loading
    // steps that depend on it can go on.
    for (int i = 0; i < 600 && !loading.isFinished(); ++i) settle(50);
    // The number of results is checked before one is read, because a future can finish without
    // any, for instance when it was cancelled.
    if (!loading.isFinished() || loading.resultCount() == 0 || !loading.result()) {
      std::fprintf(stderr, "%s: the medieval atlas did not load from %s\n", kTool, qPrintable(assetsDir));
      return 1;
    }
    assets = loading.result();
  }

  // Profile and saved games go to a temporary folder, so the tool neither reads nor changes the
  // user's own, and each run starts alike.
  QTemporaryDir dir;
  ProfileService profile(
      std::make_unique<QSettings>(dir.path() + QStringLiteral("/p.ini"), QSettings::IniFormat));
  profile.setTutorialDone();
  ScenarioBuilder builder(assets->atlas, assets->catalog);
  const char* player = medieval ? "FRA" : "USA";
  const std::string_view scenario =
      medieval ? std::string_view(kMedievalScenario) : std::string_view("world2026");
  // The controller takes over the built world. The difficulty, player, scenario and last argument
  // are the same on each run, so pictures from two runs can be compared.
  GameController controller(assets, profile, builder.build(Difficulty::normal, player, scenario, 7),
                            SaveService(dir.path() + QStringLiteral("/saves")));
  const WorldAtlas& atlas = *assets->atlas;
  std::vector<int> enemies;
  // The opponents by era; one that the atlas does not know is skipped. Only wars that were
  // accepted count, so `enemies` may hold fewer than two, and the shots that need one check for
  // that.
  for (const char* id :
       medieval ? std::vector<const char*>{"ENG", "TOU"} : std::vector<const char*>{"MEX", "VEN"}) {
    const std::optional<int> enemy = atlas.indexOf(std::string_view(id));
    if (!enemy) continue;
    const CommandResult r = controller.simForTests().commands().apply(
        controller.state().player, GameCommand::declare(*enemy, WarGoalType::annexProvinces));
    if (r.ok)
      enemies.push_back(*enemy);
    else
      std::fprintf(stderr, "%s: no war on %s: %s\n", kTool, id, r.msg.value_or("").c_str());
  }
  // The wars were declared on the Sim directly, so the controller catches up before the first
  // panel is opened.
  controller.refresh(true);

  KelvoraApp window;
  window.resize(1280, 800);
  // An empty page without a layout. Sheets open over it, and a few shots place single cards on it
  // by hand.
  auto* page = new QWidget;
  window.pages().push(page);
  window.show();
  settle();

  Scene scene{window, page, controller, enemies, out};
  bool ok = true;
  // Goes through the table and not through the arguments, so shots run in table order however they
  // were typed, and a name given twice is shot once. With no names, everything is taken.
  for (const Shot& shot : shotTable()) {
    if (!args.isEmpty() && !args.contains(QString::fromUtf8(shot.name))) continue;
    // The shot is taken before the earlier result is looked at, so one failure does not stop the
    // rest.
    ok = shot.take(scene) && ok;
  }
  return ok ? 0 : 1;
}
