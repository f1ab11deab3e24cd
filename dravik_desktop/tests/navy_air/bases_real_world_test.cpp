// Bases on world2026 of the real atlas, the United States playing: under a
// base-rights treaty with Poland the new-base sheet builds an air base that is
// paid and ready as the engine says, the base is reinforced at the cost shown,
// a missile strike from it is recorded and breaks the host's ban, and a
// foreign base on American soil is banned and then closed from the sheet.
#include <QAbstractButton>

#include <algorithm>

#include "features/navy_air/bases_sheet.h"
#include "support/real_world_panel_test.h"
#include "support/scripted_dialogs.h"

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/deploy_system.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "rules/units.h"
#include "support/fixture_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::findByName;

class BasesRealWorldTest : public test::RealWorldPanelTest {
 protected:
  CommandResult apply(int country, const GameCommand& command) {
    CommandResult r = controller->simForTests().commands().apply(country, command);
    controller->simForTests().index.rebuild();
    return r;
  }
  const ForeignBase* base(std::int64_t id) const {
    for (const ForeignBase& b : controller->state().bases)
      if (b.id == id) return &b;
    return nullptr;
  }
};

TEST_F(BasesRealWorldTest, AnAirBaseInPolandIsBuiltFilledAndStrikesAndAGuestBaseIsClosed) {
  GameController& c = play("USA");
  GameState& s = c.stateForTests();
  Sim& sim = c.simForTests();
  const WorldAtlas& atlas = sim.atlas();
  const int usa = s.player;
  const int poland = atlas.indexOf("POL").value();
  ASSERT_FALSE(s.isPlayer(poland));
  s.bases.clear();
  if (!sim.deploy().baseTreaty(usa, poland, BaseKind::air))
    sim.diplomacy().sign(usa, poland, TreatyDraft{TreatyType::baseRights, 30, {}});
  sim.index.rebuild();

  // The new-base sheet, opened from the bases sheet, starts on an air base; a tap builds it.
  navigate(page, &c, ShowBasesSheet{});
  settle();
  BasesSheet* sheet = findByName<BasesSheet>(&app, QStringLiteral("bases"));
  startBaseAbroad(sheet, c, poland);
  settle();
  auto* newBase = findByName<NewBase>(&app, QStringLiteral("new-base"));
  ASSERT_EQ(newBase->state().chosenKind, BaseKind::air);
  ASSERT_FALSE(newBase->view().places.empty());
  const int site = newBase->view().places.front().province;
  const double before = s.countries[usa].treasury;
  click(&app, QStringLiteral("new-base-place-") + QString::number(site));
  ASSERT_EQ(s.bases.size(), 1u) << toast().toStdString();
  const std::int64_t id = s.bases[0].id;
  EXPECT_DOUBLE_EQ(s.countries[usa].treasury, before - 300);
  EXPECT_EQ(s.bases[0].readyDay, s.day + 45);
  EXPECT_EQ(s.bases[0].host, poland);

  const std::int64_t ready = s.bases[0].readyDay;
  while (s.day < ready) sim.tick();
  c.refresh();
  settle();
  sheet = findByName<BasesSheet>(&app, QStringLiteral("bases"));
  ASSERT_EQ(sheet->view().abroad.size(), 1u);
  EXPECT_TRUE(sheet->view().abroad[0].ready);

  // Reinforce with aircraft and missiles from the offer, at the cost the dialog shows.
  const std::vector<ReinforceRow> offer = reinforceOffer(c, *base(id));
  std::optional<UnitType> plane;
  bool missiles = false;
  for (const ReinforceRow& r : offer) {
    const UnitDef& def = unitDef(r.type);
    if (!plane && def.domain == UnitDomain::air && !def.expendable && r.maximum >= 10) plane = r.type;
    if (r.type == UnitType::cruiseMissile && r.maximum >= 6) missiles = true;
  }
  ASSERT_TRUE(plane && missiles) << "an aircraft type and cruise missiles at home";
  const UnitMap choice{{*plane, 10}, {UnitType::cruiseMissile, 6}};
  const ReinforceTotals totals = reinforceTotals(c, *base(id), offer, choice);
  DeploySystem& deploy = sim.deploy();
  const double bill = deploy.reinforceCost(usa, site, totals.units) +
                      deploy.supplyBill(usa, deploy.airliftSupplies(usa, site, totals.units));
  const double treasury = s.countries[usa].treasury;
  const CommandResult sent = apply(usa, GameCommand::reinforceBase(id, totals.units));
  ASSERT_TRUE(sent.ok) << sent.msg.value_or("");
  EXPECT_NEAR(s.countries[usa].treasury, treasury - bill, 1e-6);
  EXPECT_EQ(base(id)->missiles.valueOr(UnitType::cruiseMissile, 0), 6);
  std::int64_t aircraft = 0;
  for (const AirWing& w : s.airWings)
    if (w.owner == usa && w.base == site) aircraft += w.total();
  EXPECT_EQ(aircraft, 10);

  // At war with Belarus, a missile strike from the base is recorded; under Poland's ban it is a breach.
  const int belarus = atlas.indexOf("BLR").value();
  startWar(s, usa, belarus);
  sim.index.rebuild();
  const int target = atlas.countries[belarus].capitalProvince;
  ASSERT_EQ(baseTargetRefusal(c, *base(id), *baseMissileReach(*base(id)), false, target), std::nullopt);
  const std::string place = atlas.provinces[target].nameAr;
  CommandResult hit = apply(usa, GameCommand::strike(target, UnitMap{{UnitType::cruiseMissile, 2}},
                                                     StrikeTarget::military, place, id));
  ASSERT_TRUE(hit.ok) << hit.msg.value_or("");
  EXPECT_EQ(base(id)->lastAttack, s.day);
  EXPECT_EQ(base(id)->violations, 0);
  ASSERT_TRUE(apply(poland, GameCommand::banBase(id, true)).ok);
  hit = apply(usa, GameCommand::strike(target, UnitMap{{UnitType::cruiseMissile, 2}}, StrikeTarget::military,
                                       place, id));
  ASSERT_TRUE(hit.ok) << hit.msg.value_or("");
  EXPECT_EQ(base(id)->violations, 1);

  // A British base on American soil: banned from the sheet, broken, then closed from it.
  const int britain = atlas.indexOf("GBR").value();
  sim.diplomacy().sign(britain, usa, TreatyDraft{TreatyType::baseRights, 30, {}});
  const std::vector<int>& ours = sim.index.owned(usa);
  const int guestSite = *std::find_if(ours.begin(), ours.end(),
                                      [&](int p) { return p != atlas.countries[usa].capitalProvince; });
  const CommandResult built = apply(britain, GameCommand::buildBase(guestSite, BaseKind::army));
  ASSERT_TRUE(built.ok) << built.msg.value_or("");
  const std::int64_t guest = s.bases.back().id;
  s.armies.emplace_back(s.newId(), britain, "الحامية البريطانية", guestSite,
                        UnitMap{{UnitType::infantry, 800}});
  sim.index.rebuild();
  c.refresh();
  settle();
  const QString key = QStringLiteral("bases-hosted-") + QString::number(guest);
  click(&app, key + QStringLiteral("-ban"));
  EXPECT_EQ(toast(), QStringLiteral("مُنعت الهجمات من القاعدة، وأُبلغ صاحبها"));
  ASSERT_TRUE(base(guest)->banned);
  EXPECT_FALSE(findByName<QAbstractButton>(&app, key + QStringLiteral("-close"))->isEnabled());
  deploy.attackFromBase(*const_cast<ForeignBase*>(base(guest)), atlas.countries[belarus].capitalProvince,
                        "ضربة");
  c.refresh();
  settle();
  const double relation = s.relation(usa, britain);
  test::ScriptedDialogs dialogs;
  dialogs.answers = {true};
  click(&app, key + QStringLiteral("-close"));
  EXPECT_EQ(base(guest), nullptr);
  EXPECT_NEAR(s.relation(usa, britain), relation - 15, 1e-6);
  EXPECT_TRUE(std::none_of(s.armies.begin(), s.armies.end(), [&](const Army& a) {
    return a.owner == britain && a.province == guestSite;
  })) << "the guests' forces went home";
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
