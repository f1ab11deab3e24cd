// Allied military aid: whom it opens on, what the depot offers, the value
// against the cap, the shipments left per ally, the sliders' steps, and what
// a confirmed dialog sends.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QSlider>

#include <cmath>

#include "core/theme/accent_colors.h"
#include "features/diplomacy/ally_aid.h"
#include "game/guidance_fixture.h"
#include "support/fake_online_session.h"
#include "ui/count_slider.h"
#include "ui/dialog_route.h"
#include "ui/toast.h"

#include "engine/commands/game_command.h"
#include "engine/war/army_command.h"
#include "model/country_state.h"
#include "rules/units.h"

namespace dravik {
// Tests allied aid at three levels. allyAidSetup decides whether the dialog may open, and with
// which ally and stock; allyAidView works out the cap, the shipments left and whether sending is
// allowed for a given choice; showAllyAid puts both behind sliders and buttons. Each test builds a
// world, hands it to the fixture's open(), and then reads the results through the controller. The
// dialog tests install a fake session first, so that a sent command can be inspected there.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::findByName;
using test::runFrame;

/// Arvand allied with Baltora and Sundar by defence pacts, its depot holding these units.
GameState aidWorld(UnitMap depot) {
  GameState s = fixtureState();
  // With both pacts in place the tests expect Baltora as the first partner, both as the default
  // ally and at index 0 of the ally box.
  signTreaty(s, TreatyType::defensePact, country::arvand, country::baltora);
  signTreaty(s, TreatyType::defensePact, country::arvand, country::sundar);
  s.countries[country::arvand].depot = std::move(depot);
  return s;
}

/// A unit type off the space domain whose cost goes a whole number of times into `total`.
std::pair<UnitType, std::int64_t> unitsWorth(double total) {
  for (const auto& [type, def] : unitDefs()) {
    // Skipping costs of zero or less also keeps the division below from dividing by zero.
    if (def.domain == UnitDomain::space || def.cost <= 0) continue;
    const double n = total / def.cost;
    // For a total of 200, a cost of 50 gives n = 4 and fits; a cost of 400 gives 0.5 and a cost of
    // 150 gives 1.33, so both are passed over. The first fit in catalogue order wins.
    if (n >= 1 && n == std::floor(n)) return {type, static_cast<std::int64_t>(n)};
  }
  // Records the failure without stopping, as the function must still return a pair; the caller
  // then goes on with zero units.
  ADD_FAILURE() << "no unit fits " << total;
  return {UnitType::infantry, 0};
}

class AllyAidTest : public test::GuidanceTest {
 protected:
  test::FakeOnlineSession session;
};

TEST_F(AllyAidTest, WhatTheDialogStartsFrom) {
  struct Case {
    const char* what;
    GameState state;
    std::optional<std::int64_t> preset;
    std::optional<QString> refusal;
    int ally;
  };
  GameState lone = fixtureState();
  lone.countries[country::arvand].depot = {{UnitType::infantry, 5}};
  // Not const, because each row's state is moved into open(). A row can therefore be played only
  // once.
  Case cases[] = {
      {"no partner", std::move(lone), std::nullopt,
       QStringLiteral("ليس لدينا حلفاء بعد: وقّع حلف دفاع مشترك أو انضم إلى تكتل عسكري"), -1},
      {"only space units: an empty depot", aidWorld({{UnitType::spySatellite, 2}}), std::nullopt,
       QStringLiteral("المستودع فارغ: اصنع أو اشترِ معدات أولاً"), -1},
      {"no preset: the first partner", aidWorld({{UnitType::infantry, 5}}), std::nullopt, std::nullopt,
       country::baltora},
      {"a preset partner", aidWorld({{UnitType::infantry, 5}}), country::sundar, std::nullopt,
       country::sundar},
      {"a preset that is no partner: the first partner", aidWorld({{UnitType::infantry, 5}}),
       country::kestria, std::nullopt, country::baltora},
  };
  for (Case& k : cases) {
    open(std::move(k.state));
    const AllyAidSetup setup = allyAidSetup(*controller, k.preset);
    EXPECT_EQ(setup.refusal, k.refusal) << k.what;
    // Refused rows carry -1 as their ally, a filler that is not compared.
    if (!k.refusal) {
      EXPECT_EQ(setup.ally, k.ally) << k.what;
    }
  }
  // Space units never listed; the rest in catalogue order.
  open(aidWorld({{UnitType::tankGen4, 3}, {UnitType::commsSatellite, 1}, {UnitType::infantry, 7}}));
  EXPECT_EQ(allyAidSetup(*controller, std::nullopt).stock,
            (UnitCounts{{UnitType::infantry, 7}, {UnitType::tankGen4, 3}}));
}

TEST_F(AllyAidTest, TheNoPartnerAndEmptyDepotToastsOpenNoDialog) {
  // A navigation satellite is a space unit, so this depot counts as empty although it holds
  // something.
  open(aidWorld({{UnitType::navSatellite, 1}}));
  showAllyAid(page, *controller, std::nullopt);
  runFrame();
  EXPECT_TRUE(app.findChildren<DialogRoute*>(QStringLiteral("aid-dialog")).isEmpty());
  ASSERT_TRUE(currentToast());
}

TEST_F(AllyAidTest, ValueCapAndShipmentsLeft) {
  // Picks a type whose whole units add up to exactly 200, so the value can be set equal to the cap
  // and then one unit past it.
  const auto [type, count] = unitsWorth(200);
  struct Case {
    const char* what;
    double gdp;
    std::int64_t units;
    double cap;
    bool over;
    bool send;
  };
  // The caps fit one percent of gdp with a floor of 200: 50,000 gives 500, while 10,000 would give
  // 100 and is raised to 200. A unit costs at most 200 here, so count + 1 units are worth at most
  // 400: over the first cap, under the second. Zero units are within the cap but still cannot be
  // sent.
  const Case cases[] = {
      {"nothing chosen", 10'000, 0, 200, false, false},
      {"the floor of the cap, the value equal to it", 10'000, count, 200, false, true},
      {"one unit more", 10'000, count + 1, 200, true, false},
      {"a richer sender", 50'000, count + 1, 500, false, true},
  };
  for (const Case& k : cases) {
    // The stock covers the largest choice in the table, so the cap and not the depot decides the
    // result.
    GameState s = aidWorld({{type, count + 1}});
    s.countries[country::arvand].gdp = k.gdp;
    open(std::move(s));
    const AllyAidView view = allyAidView(*controller, country::baltora, UnitCounts{{type, k.units}});
    EXPECT_DOUBLE_EQ(view.cap, k.cap) << k.what;
    EXPECT_EQ(view.over, k.over) << k.what;
    EXPECT_EQ(view.sendEnabled, k.send) << k.what;
    EXPECT_EQ(view.valueColor, k.over ? Kit::red : Kit::amber) << k.what;
  }

  // Two shipments to Baltora this window: none left for it, Sundar keeps its own two.
  GameState s = aidWorld({{type, count}});
  s.day = 40;
  const std::string key = ArmyCommand::_aidKey(country::arvand, country::baltora);
  s.stats.insertOrAssign(key, 2);
  // The count sits under the pair's key and its day under the same key with "_d". Day 35 is five
  // days before today, day 40, and the two shipments must still count.
  s.stats.insertOrAssign(key + "_d", 35);
  open(std::move(s));
  const AllyAidView baltora = allyAidView(*controller, country::baltora, UnitCounts{{type, 1}});
  EXPECT_EQ(baltora.left, 0);
  EXPECT_FALSE(baltora.sendEnabled);
  EXPECT_TRUE(baltora.rules.contains(QStringLiteral("(بقي 0)")));
  // Sundar has no entry under its own key, so it keeps the full allowance of two.
  EXPECT_EQ(allyAidView(*controller, country::sundar, UnitCounts{{type, 1}}).left, 2);
}

TEST_F(AllyAidTest, SlidersAndTheShipmentSent) {
  open(aidWorld({{UnitType::infantry, 5000}, {UnitType::tankGen4, 1}, {UnitType::apc, 2}}));
  controller->online().setSession(&session);
  showAllyAid(page, *controller, country::sundar);
  runFrame();
  auto* many = findByName<QSlider>(&app, QStringLiteral("aid-slider-infantry"));
  auto* one = findByName<QSlider>(&app, QStringLiteral("aid-slider-tankGen4"));
  ASSERT_TRUE(many && one);
  // A stock of 5,000 is spread over 200 slider positions, 25 units apart, so position 1 below
  // reads as 25.
  EXPECT_EQ(many->maximum(), 200);
  EXPECT_EQ(one->maximum(), CountSlider::kContinuous) << "a stock of 1 slides without steps";
  auto* send = findByName<QAbstractButton>(&app, QStringLiteral("aid-send"));
  EXPECT_FALSE(send->isEnabled()) << "nothing chosen";
  many->setValue(1);
  EXPECT_EQ(findByName<CountSlider>(&app, QStringLiteral("aid-count-infantry"))->value(), 25);
  EXPECT_TRUE(send->isEnabled());
  auto* ally = findByName<QComboBox>(&app, QStringLiteral("aid-ally"));
  EXPECT_EQ(ally->currentData().toInt(), country::sundar);
  // Moves the choice from Sundar to Baltora after the count was set; the command checked at the
  // end must name the new ally.
  ally->setCurrentIndex(0);
  EXPECT_EQ(findByName<CountSlider>(&app, QStringLiteral("aid-count-infantry"))->value(), 25)
      << "counts stay";
  send->click();
  runFrame();
  ASSERT_EQ(session.sent.size(), 1u);
  // Only infantry is in the shipment: types whose sliders were left at zero do not appear in it.
  EXPECT_EQ(session.sent[0],
            GameCommand::militaryAid(country::baltora, UnitCounts{{UnitType::infantry, 25}}));
}

TEST_F(AllyAidTest, CancelSendsNothing) {
  open(aidWorld({{UnitType::infantry, 10}}));
  controller->online().setSession(&session);
  showAllyAid(page, *controller, std::nullopt);
  runFrame();
  // A real choice is made first, so that the empty session below shows the cancel at work and not
  // merely an empty shipment.
  findByName<QSlider>(&app, QStringLiteral("aid-slider-infantry"))->setValue(4);
  findByName<QAbstractButton>(&app, QStringLiteral("aid-cancel"))->click();
  runFrame();
  EXPECT_TRUE(session.sent.empty());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
