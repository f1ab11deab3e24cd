// The navy tab and the strait sheets on the real worlds, played through their
// controls into the command executor: India of 2026 loads its carriers, sails,
// splits a fleet off and merges it back, then at war with Pakistan strikes its
// coast and attacks its fleet; Iran, holding Hormuz, sets its passage rules;
// Venice of 1200 has its navy tab.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

#include "features/navy_air/navy_panel.h"
#include "features/navy_air/strait_rules_sheet.h"
#include "features/war/war_sheet.h"
#include "game/guidance_fixture.h"
#include "game/services/game_assets.h"
#include "support/scripted_dialogs.h"
#include "ui/counted.h"
#include "ui/toggle_rows.h"

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/navy_air/fleet_command.h"
#include "engine/navy_air/naval_system.h"
#include "model/country_state.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "model/province_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runFrame;

// Adds to the guidance fixture the lookups the navy tests share. Fleets are addressed by id and
// looked up again at each use, because splitting and merging adds to and removes from
// state.fleets, and a Fleet pointer kept across such an order may no longer be valid.
class NavyRealWorldTest : public test::GuidanceTest {
 protected:
  // Returns null when no fleet has the id. The merge check relies on this to show that the
  // split-off fleet is gone; the other callers dereference the result at once, so they must pass
  // the id of a living fleet.
  Fleet* fleet(std::int64_t id) {
    for (Fleet& f : controller->stateForTests().fleets)
      if (f.id == id) return &f;
    return nullptr;
  }
  // Runs a frame and the deferred deletes before searching, so that the lookup meets the widgets
  // as rebuilt by the last order and not a replaced one still waiting for its deletion under the
  // same name.
  QAbstractButton* button(const QString& name) {
    runFrame();
    test::runDeferredDeletes();
    return findByName<QAbstractButton>(&app, name);
  }
  // Order buttons are named by fleet id and key: fleet 7 with "sail" is looked up as
  // "fleet-7-sail".
  QAbstractButton* order(std::int64_t id, const char* key) {
    return button(QStringLiteral("fleet-") + QString::number(id) + QStringLiteral("-") +
                  QString::fromLatin1(key));
  }
  // Opens the war room with neither optional argument set and switches it to tab index 2, the one
  // that holds "war-sea". The frame between the two steps lets the sheet settle before it is
  // searched for by name.
  void openNavy() {
    showWarRoom(page, *controller, std::nullopt, std::nullopt);
    runFrame();
    switchWarRoomTab(findByName<QWidget>(&app, QStringLiteral("war-room")), 2);
    runFrame();
  }
  // Empty when no toast is up. Mostly streamed into failed assertions, so that the game's own
  // message explains why an order did not go through.
  QString toast() { return currentToast() ? currentToast()->text() : QString(); }
};

TEST_F(NavyRealWorldTest, IndiaCommandsItsCarrierFleet) {
  test::ScriptedDialogs dialogs;
  play(loaded(GameAssets::load()), "IND", "world2026");
  GameState& state = controller->stateForTests();
  const WorldAtlas& atlas = state.atlasRef();
  const int india = state.player;
  const int pakistan = atlas.indexById.at("PAK");
  // A fixed, large treasury keeps the orders below from depending on the scenario's starting
  // funds.
  state.countries[static_cast<std::size_t>(india)].treasury = 1e7;

  std::int64_t id = -1;
  // The fleet must be in port (sailTo below 0) and hold at least two units, since one is split off
  // later and something has to stay behind. When several fleets match, the last one wins.
  for (const Fleet& f : state.fleets)
    if (f.owner == india && f.count(UnitType::carrier) > 0 && f.sailTo < 0 && f.total() >= 2) id = f.id;
  ASSERT_GE(id, 0) << "India has a carrier fleet in port";
  openNavy();
  ASSERT_TRUE(findByName<NavyCommand>(&app, QStringLiteral("war-sea")));

  // Aircraft from home onto the carriers.
  const EmbarkOffer offer = embarkOffer(*controller, *fleet(id));
  ASSERT_FALSE(offer.offers.empty()) << offer.refusal.toStdString();
  const auto [type, most] = *offer.offers.begin();
  // Loads two aircraft at the most, or fewer if the offer is smaller: an offer of 5 gives 2, an
  // offer of 1 gives 1.
  const std::int64_t load = std::min<std::int64_t>(most, 2);
  // The fleet may already carry this type, so the check compares against the count before loading
  // and not against zero.
  const std::int64_t aboard = fleet(id)->aircraft.valueOr(type, 0);
  order(id, "embark")->click();
  // The click leaves a request with the navigator; the last one in the list is the picker just
  // opened, and completing it stands in for the player's choice.
  navigator.complete<PickUnits>(navigator.requests.size() - 1, UnitCounts{{type, load}});
  ASSERT_EQ(fleet(id)->aircraft.valueOr(type, 0), aboard + load) << toast().toStdString();

  // Sailing to a coast some hundreds of kilometres off.
  const int port = fleet(id)->base;
  int to = -1;
  for (const ProvinceDef& p : atlas.provinces) {
    const double km = atlas.distanceKm(port, p.index);
    // Takes the first coastal province strictly between 300 and 1200 km away for which sailBlocker
    // gives no objection.
    if (p.coastal && km > 300 && km < 1200 && !controller->sim().navy().sailBlocker(*fleet(id), p.index)) {
      to = p.index;
      break;
    }
  }
  ASSERT_GE(to, 0);
  const double fuelBefore =
      state.countries[static_cast<std::size_t>(india)].stock[static_cast<std::size_t>(Good::fuel)];
  const double treasuryBefore = state.countries[static_cast<std::size_t>(india)].treasury;
  dialogs.answers = {true};
  order(id, "sail")->click();
  navigator.complete<OpenMap>(navigator.requests.size() - 1, std::int64_t{to});
  ASSERT_EQ(fleet(id)->sailTo, to) << toast().toStdString();
  const CountryState& us = state.countries[static_cast<std::size_t>(india)];
  // Either drop counts as payment: the fuel stock may go down, or the treasury.
  EXPECT_TRUE(us.stock[static_cast<std::size_t>(Good::fuel)] < fuelBefore || us.treasury < treasuryBefore)
      << "fuel is paid";
  const double left = fleet(id)->sailLeft;
  ASSERT_GT(left, 0);
  EXPECT_TRUE(fleetCardView(*controller, *fleet(id)).place.startsWith(QStringLiteral("يبحر من ")));
  controller->simForTests().tick();
  controller->refresh();
  // The fleet may already have arrived on this one tick, and then there is no remaining time to
  // compare.
  if (fleet(id)->sailTo >= 0) {
    EXPECT_LT(fleet(id)->sailLeft, left) << "the days count down";
  }
  // The limit of 60 ticks ends the loop for a fleet that never arrives, so the test fails on the
  // next assertion and does not hang.
  for (int d = 0; d < 60 && fleet(id)->sailTo >= 0; ++d) controller->simForTests().tick();
  controller->refresh();
  ASSERT_LT(fleet(id)->sailTo, 0) << "the fleet arrives";
  // Arrival makes the destination the fleet's new base, which the distance checks further down
  // measure from.
  EXPECT_EQ(fleet(id)->base, to);

  // A ship split off and merged back.
  UnitType ship = fleet(id)->units.begin()->first;
  // Prefers a type other than the carrier, so the carrier stays with the main fleet; the first
  // type in the fleet is the fallback when it has nothing else.
  for (const auto& [t, n] : fleet(id)->units)
    if (t != UnitType::carrier && n >= 1) ship = t;
  const std::size_t fleets = state.fleets.size();
  const std::int64_t ships = fleet(id)->total();
  order(id, "split")->click();
  navigator.complete<PickUnits>(navigator.requests.size() - 1, UnitCounts{{ship, 1}});
  ASSERT_EQ(state.fleets.size(), fleets + 1) << toast().toStdString();
  // The split-off fleet is expected at the end of the list, so its id is read there before
  // anything else changes the list.
  const std::int64_t part = state.fleets.back().id;
  EXPECT_EQ(fleet(id)->total(), ships - 1);
  dialogs.answers = {1};
  order(part, "transfer")->click();
  button(QStringLiteral("navy-partner-") + QString::number(id))->click();
  runFrame();
  EXPECT_EQ(state.fleets.size(), fleets) << toast().toStdString();
  // The merge must remove the emptied fleet itself, not only move its ship back.
  EXPECT_FALSE(fleet(part));
  EXPECT_EQ(fleet(id)->total(), ships);

  // At war with Pakistan: a strike on its coast, then an attack on its fleet.
  const CommandResult declared = controller->simForTests().commands().apply(
      india, GameCommand::declare(pakistan, WarGoalType::annexProvinces));
  ASSERT_TRUE(declared.ok) << declared.msg.value_or("");
  controller->refresh();
  std::int64_t enemy = -1;
  for (Fleet& f : state.fleets)
    if (f.owner == pakistan && f.total() > 0) {
      enemy = f.id;
      break;
    }
  ASSERT_GE(enemy, 0) << "Pakistan has a fleet";
  // Our fleet off the Pakistani coast nearest to Pakistan's fleet.
  int coast = -1;
  double nearest = 1e18;
  for (const ProvinceDef& p : atlas.provinces) {
    if (!p.coastal || state.provinces[static_cast<std::size_t>(p.index)].controller() != pakistan) continue;
    const double km = atlas.distanceKm(p.index, fleet(enemy)->base);
    if (km < nearest) {
      nearest = km;
      coast = p.index;
    }
  }
  ASSERT_GE(coast, 0);
  // The position is written straight into the state, skipping the voyage, so that the strike and
  // the attack do not depend on sailing there.
  fleet(id)->base = coast;
  // Stops any voyage of the enemy fleet, so that its base is where it lies when distances are
  // measured.
  fleet(enemy)->sailTo = -1;
  controller->refresh();

  const FleetArsenal arsenal = fleetArsenal(*controller, *fleet(id));
  ASSERT_FALSE(arsenal.weapons.empty());
  int target = -1;
  // The target must be held by Pakistan now, whoever owns it on paper, and be one the arsenal can
  // strike from the fleet's new base.
  for (const ProvinceDef& p : atlas.provinces)
    if (state.provinces[static_cast<std::size_t>(p.index)].controller() == pakistan &&
        !fleetStrikeBlocker(*controller, *fleet(id), arsenal, p.index)) {
      target = p.index;
      break;
    }
  ASSERT_GE(target, 0);
  const std::size_t reports = state.strikeReports.size();
  order(id, "strike")->click();
  const OpenMap& map = navigator.last<OpenMap>();
  ASSERT_TRUE(map.pick);
  // The validator follows the blocker convention: a false result means there is no objection to
  // the target.
  EXPECT_FALSE(map.pick->validator(target));
  navigator.complete<OpenMap>(navigator.requests.size() - 1, std::int64_t{target});
  runFrame();
  button(QStringLiteral("navy-strike-launch"))->click();
  runFrame();
  EXPECT_GT(state.strikeReports.size(), reports) << toast().toStdString();

  // An attack needs the enemy within kNavyAttackKm. Being farther off is reported as a failure, so
  // the attack part cannot be passed over silently.
  if (atlas.distanceKm(fleet(id)->base, fleet(enemy)->base) <= kNavyAttackKm) {
    const AttackView view = attackView(*controller, *fleet(id));
    ASSERT_FALSE(view.rows.empty());
    order(id, "attack")->click();
    // Attacks the first fleet listed in the view, which need not be the one chosen as enemy above.
    button(QStringLiteral("navy-enemy-") + QString::number(view.rows[0].enemy))->click();
    runFrame();
    ASSERT_TRUE(currentToast());
    EXPECT_FALSE(currentToast()->error()) << toast().toStdString();
  } else {
    ADD_FAILURE() << "Pakistan's fleet lies " << atlas.distanceKm(fleet(id)->base, fleet(enemy)->base)
                  << " km off";
  }
}

TEST_F(NavyRealWorldTest, TheStraitsListShowsWhatOurTradeOwesTheirHolders) {
  play(loaded(GameAssets::load()), "IND", "world2026");
  GameState& state = controller->stateForTests();
  const int iran = state.atlasRef().indexById.at("IRN");
  // Both straits go to Iran with no rule set, which reads as passage forbidden; the two cards then
  // differ only in whether our trade uses the strait.
  state.straits["hormuz"] = iran;
  state.straits["panama"] = iran;
  controller->refresh();
  for (const StraitCardView& card : straitsView(*controller)) {
    if (card.strait == "hormuz") {
      EXPECT_EQ(card.ours, QStringLiteral("لنا: منع المرور · 10% من تجارتنا البحرية تمر منه"));
      EXPECT_EQ(card.oursColor, kStraitClosedColor);
    }
    if (card.strait == "panama") {
      EXPECT_EQ(card.ours, QStringLiteral("لنا: منع المرور")) << "India's trade does not pass it";
    }
  }
}

TEST_F(NavyRealWorldTest, IranSetsTheRulesOfHormuz) {
  play(loaded(GameAssets::load()), "IRN", "world2026");
  GameState& state = controller->stateForTests();
  const WorldAtlas& atlas = state.atlasRef();
  const int iran = state.player;
  const int iraq = atlas.indexById.at("IRQ");
  const int kuwait = atlas.indexById.at("KWT");
  const StraitDef* hormuz = nullptr;
  for (const StraitDef& s : atlas.straits)
    if (s.id == "hormuz") hormuz = &s;
  ASSERT_TRUE(hormuz);
  state.straits["hormuz"] = iran;
  // Kuwait is marked dead before the refresh, so that the list has a dead country to leave out.
  state.countries[static_cast<std::size_t>(kuwait)].alive = false;
  controller->refresh();

  // Just taken: closed to all, every country under the general rule; the dead, and we, are not listed.
  StraitRulesView view = straitRulesView(*controller, *hormuz);
  ASSERT_TRUE(view.held);
  EXPECT_EQ(view.allRule, QStringLiteral("منع المرور"));
  ASSERT_FALSE(view.rows.empty());
  std::vector<QString> flags;
  for (const StraitCountryRow& r : view.rows) {
    flags.push_back(r.flag);
    EXPECT_TRUE(r.line.endsWith(QStringLiteral("منع المرور (القاعدة العامة)"))) << r.line.toStdString();
  }
  EXPECT_EQ(std::count(flags.begin(), flags.end(), QStringLiteral("KWT")), 0);
  EXPECT_EQ(std::count(flags.begin(), flags.end(), QStringLiteral("IRN")), 0);
  const std::vector<QString> top(flags.begin(), flags.begin() + 3);
  EXPECT_EQ(top, (std::vector<QString>{QStringLiteral("QAT"), QStringLiteral("BHR"), QStringLiteral("IRQ")}))
      << "largest share first, ties in table order";
  // Iraq comes third because its 90% share is below those of the two rows before it.
  EXPECT_EQ(view.rows[2].line, QStringLiteral("90% من تجارتها البحرية · منع المرور (القاعدة العامة)"));

  showStraitRules(page, *controller, *hormuz);
  runFrame();
  // 12.5 % for every country.
  button(QStringLiteral("strait-rule-all"))->click();
  runFrame();
  // The number is typed with the Arabic decimal separator, and must be read as 12.5.
  findByName<QLineEdit>(&app, QStringLiteral("strait-rule-field"))->setText(QStringLiteral("12٫5"));
  button(QStringLiteral("strait-rule-fee"))->click();
  runFrame();
  // Country -1 asks for the general rule, the one that applies to countries without their own.
  EXPECT_EQ(controller->sim().naval().straitRule("hormuz", -1), std::optional<double>(12.5));
  EXPECT_EQ(toast(), QStringLiteral("صدرت القاعدة: مرور برسوم 12.5% من التجارة العابرة"));
  // Free passage for Iraq alone.
  button(QStringLiteral("strait-country-IRQ"))->click();
  runFrame();
  button(QStringLiteral("strait-rule-free"))->click();
  runFrame();
  // Free passage is stored as a fee of 0, which is a set value and not an empty optional.
  EXPECT_EQ(controller->sim().naval().straitRule("hormuz", iraq), std::optional<double>(0));
  // The view is a snapshot, so it is built again after the orders. Iraq's line loses the
  // general-rule suffix because it now has its own rule, while Qatar keeps both the suffix and the
  // 12.5% fee.
  view = straitRulesView(*controller, *hormuz);
  for (const StraitCountryRow& r : view.rows) {
    if (r.country == iraq) {
      EXPECT_EQ(r.line, QStringLiteral("90% من تجارتها البحرية · مرور مجاني"));
    }
    if (r.flag == QStringLiteral("QAT")) {
      EXPECT_EQ(
          r.line,
          QStringLiteral("100% من تجارتها البحرية · مرور برسوم 12.5% من التجارة العابرة (القاعدة العامة)"));
    }
  }

  // Bloc passage: Iran in a bloc with Qatar.
  const int qatar = atlas.indexById.at("QAT");
  Bloc* ours = nullptr;
  for (Bloc& b : state.blocs)
    if (std::find(b.members.begin(), b.members.end(), iran) != b.members.end()) {
      ours = &b;
      break;
    }
  // If Iran is in no bloc, it joins the first one, so the test does not depend on the scenario's
  // memberships.
  if (!ours) {
    ASSERT_FALSE(state.blocs.empty());
    ours = &state.blocs.front();
    ours->members.push_back(iran);
  }
  // Qatar is added only if missing, to keep the member list free of duplicates.
  if (std::find(ours->members.begin(), ours->members.end(), qatar) == ours->members.end())
    ours->members.push_back(qatar);
  controller->refresh();
  auto* bloc = findByName<SwitchRow>(&app, QStringLiteral("strait-bloc"));
  ASSERT_TRUE(bloc);
  EXPECT_FALSE(bloc->on());
  bloc->click();
  runFrame();
  EXPECT_NE(std::find(state.straitBlocFree.begin(), state.straitBlocFree.end(), "hormuz"),
            state.straitBlocFree.end());
  view = straitRulesView(*controller, *hormuz);
  EXPECT_TRUE(view.blocOn);
  for (const StraitCountryRow& r : view.rows)
    if (r.country == qatar) {
      // Bloc passage frees Qatar from the 12.5% fee without giving it a rule of its own, so the
      // line still names the general rule.
      EXPECT_EQ(r.line, QStringLiteral("100% من تجارتها البحرية · مرور مجاني (القاعدة العامة)"));
    }

  // Lost while the sheet is open.
  state.straits["hormuz"] = iraq;
  controller->refresh();
  runFrame();
  // The old rule rows must really be deleted before the search below, or the button could still be
  // found.
  test::runDeferredDeletes();
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("strait-rules-text"))->text(),
            QStringLiteral("لا نسيطر على هذا المضيق الآن."));
  EXPECT_FALSE(app.findChild<QWidget*>(QStringLiteral("strait-rule-all")));
}

TEST_F(NavyRealWorldTest, VeniceHasItsNavyTabIn1200) {
  play(loaded(GameAssets::medieval()), "VEN", kMedievalScenario);
  openNavy();
  auto* tab = findByName<NavyCommand>(&app, QStringLiteral("war-sea"));
  ASSERT_TRUE(tab);
  const NavyView& view = tab->view();
  EXPECT_EQ(view.title, QStringLiteral("القوات البحرية (") +
                            counted(static_cast<long long>(view.cards.size()), nouns::fleet) +
                            QStringLiteral(")"));
  // Each card in the view needs its widget; with no fleets the loop is empty and the title alone
  // is checked.
  for (const FleetCardView& card : view.cards)
    EXPECT_TRUE(findByName<QWidget>(&app, QStringLiteral("fleet-") + QString::number(card.fleet)));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
