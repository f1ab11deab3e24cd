// The air, naval, strike and operation rows: the wing and fleet missions the
// executor sets itself, with their range, war, blockade and strait checks, and
// the rows that hand on to their systems.
#include <gtest/gtest.h>

#include <cmath>

#include "data/world_atlas.h"
#include "engine/commands/actions.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/geography_system.h"
#include "engine/war/raid_system.h"
#include "support/command_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::command;
using test::CommandWorld;
using test::kGeneric;
namespace country = fixture::country;
namespace province = fixture::province;

constexpr int kMe = country::arvand;
constexpr int kEnemy = country::baltora;
constexpr int kBase = province::arvWest;
constexpr int kNear = province::arvCapital;    // ours
constexpr int kTarget = province::balCapital;  // the enemy's, 1195 km from the base

// One world that holds something for each refusal to find: wing 11 can strike, wing 12 has
// transports only and wing 13 belongs to another country although it shares our base. Fleet 21 is
// ours and empty, fleet 22 is the enemy's, and army 101 has three regiments of special forces,
// fewer than the six a raid needs.
struct AirNavalWorld : CommandWorld {
  AirNavalWorld() {
    GameState& s = sim.state;
    War war;
    war.id = 7;
    war.attackers = {kMe};
    war.defenders = {kEnemy};
    s.wars.push_back(war);
    s.airWings.emplace_back(11, kMe, kBase, AirMission::support,
                            UnitMap{{UnitType::groundAttack, 6}, {UnitType::transportAircraft, 2}});
    s.airWings.emplace_back(12, kMe, kBase, AirMission::support, UnitMap{{UnitType::transportAircraft, 4}});
    s.airWings.emplace_back(13, country::kestria, kBase, AirMission::support, UnitMap{{UnitType::bomber, 1}});
    s.fleets.emplace_back(21, kMe, province::arvCape);
    s.fleets.emplace_back(22, kEnemy, province::balCapital);
    s.armies.emplace_back(101, kMe, "الجيش الأول", kNear, UnitMap{{UnitType::specialForces, 3}});
    // Rebuilt last, after the war, wings, fleets and army are all in place. A test that changes
    // who holds a province has to rebuild it again.
    sim.index.rebuild();
  }
  AirWing& wing(std::int64_t id) {
    for (AirWing& w : sim.state.airWings)
      if (w.id == id) return w;
    // An id that is not there is a mistake in the test itself, so it throws and does not return a
    // wing to work on.
    throw std::logic_error("no wing");
  }
  Fleet& fleet(std::int64_t id) {
    for (Fleet& f : sim.state.fleets)
      if (f.id == id) return f;
    throw std::logic_error("no fleet");
  }
};

std::string km(double distance) {
  // Rounds to the nearest whole kilometre, the way the refusal text shows distances, so the
  // expected text follows the map and is not typed in by hand.
  return std::to_string(std::llround(distance));
}

TEST(AirNavalCommands, RefusalsLeaveTheWorldAsItWas) {
  AirNavalWorld w;
  w.wing(11).arrivalDay = 30;  // in the air
  // Wing 11 is now flying and would be refused for that alone, so wing 14, with the same
  // ground-attack aircraft on the ground, serves the cases about targets and range.
  w.sim.state.airWings.emplace_back(14, kMe, kBase, AirMission::support,
                                    UnitMap{{UnitType::groundAttack, 6}});
  const double distance = w.sim.atlas().distanceKm(kBase, kTarget);
  const double reach = 600 * 1.5;  // the ground-attack aircraft's range on a campaign
  // 600 km with the campaign factor of 1.5 reaches 900, and the target is about 1195 km away. If
  // the map ever brought it closer, the out-of-reach case would test nothing.
  ASSERT_GT(distance, reach);

  struct Case {
    const char* name;
    GameCommand command;
    std::string text;  // some are built here, so owned
  };
  // Most commands come from the typed builders. The raw form is used for what a test must spell
  // out itself, such as a mission called "party" or a target kind called "moon". The peace and
  // own-land cases use wing 14, which could otherwise strike, so the choice of target is what gets
  // refused.
  const Case cases[] = {
      {"wing that is not there", GameCommand::wingMission(99, AirMission::idle), "السرب غير موجود"},
      {"another country's wing", GameCommand::wingMission(13, AirMission::idle), "السرب غير موجود"},
      {"wing in the air", GameCommand::wingMission(11, AirMission::idle),
       "السرب في الجو الآن: يأخذ مهمته حين يهبط"},
      {"unknown mission", command("wing", {{"w", 14}, {"m", "party"}}), std::string(kGeneric)},
      {"strike without a target", GameCommand::wingMission(14, AirMission::strike),
       "الهدف ليس لدولة في حرب معنا"},
      {"strike on our own land", GameCommand::wingMission(14, AirMission::strike, kNear),
       "الهدف ليس لدولة في حرب معنا"},
      {"strike on a country at peace", GameCommand::wingMission(14, AirMission::strike, province::kesCapital),
       "الهدف ليس لدولة في حرب معنا"},
      {"strike with transports only", GameCommand::wingMission(12, AirMission::strike, kTarget),
       "لا طائرات قصف في هذا السرب"},
      {"strike out of reach", GameCommand::wingMission(14, AirMission::strike, kTarget),
       "الهدف على بعد " + km(distance) + " كم، وأبعد مدى لطائرات هذا السرب " + km(reach) +
           " كم. انقل السرب إلى مطار أو قاعدة أقرب، أو أضف إليه طائرات تزويد بالوقود (+50% مدى)، أو استعمل "
           "القاذفات (8000 كم)"},
      {"fleet that is not there", GameCommand::fleetMission(99, FleetMission::patrol), "الأسطول غير موجود"},
      {"another country's fleet", GameCommand::fleetMission(22, FleetMission::patrol), "الأسطول غير موجود"},
      {"raid by another's army", GameCommand::raid(201, kTarget, RaidKind::sabotage), "الجيش غير موجود"},
      {"strait rule with an infinite fee",
       command("straitRule", {{"f", std::numeric_limits<double>::infinity()}, {"s", "mirel_strait"}}),
       "قيمة غير صالحة"},
      {"intel on ourselves", GameCommand::intel(kMe, IntelOpType::recon), "لا يمكن فعل ذلك مع دولتك"},
      {"air host from ourselves", GameCommand::askAirHost(kMe), "لا يمكن فعل ذلك مع دولتك"},
      {"strike with an unknown target", command("strike", {{"p", kTarget}, {"k", "moon"}}),
       std::string(kGeneric)},
      {"strike with an empty depot",
       GameCommand::strike(kTarget, UnitMap{{UnitType::cruiseMissile, 2}}, StrikeTarget::military, "المطار"),
       "لا توجد أسلحة متاحة ضمن المدى"},
      {"raid with three regiments", GameCommand::raid(101, kTarget, RaidKind::sabotage),
       "يحتاج الجيش 6 أفواج قوات خاصة على الأقل"},
      {"spread without batteries", GameCommand::defSpread,
       "لا توجد بطاريات دفاع جوي أو صاروخي: اصنعها أو اشترِها أولاً"},
      {"arm without batteries", GameCommand::defArm, "لا توجد بطاريات دفاع لتسليحها: اصنعها أو اشترِها أولاً"},
      {"reinforce a site that is not there",
       GameCommand::defenseReinforce(5, UnitMap{{UnitType::shortRangeAirDefense, 2}}),
       "موقع الدفاع غير موجود"},
  };
  // All cases run on the same world, so they depend on refusals changing nothing: a command that
  // left a trace could alter the answer to a later one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w.expectRefused(kMe, c.command, c.text);
  }
}

TEST(AirNavalCommands, AFleetOfACountryWithoutACoastIsHeld) {
  AirNavalWorld w;
  // A copy of the list, taken before the provinces change hands, so that neither the loop nor the
  // rebuild can alter it while it is being walked.
  const std::vector<int> coasts = w.sim.index.coasts(kMe);
  for (int p : coasts) w.sim.state.provinces[static_cast<std::size_t>(p)].occupier = kEnemy;
  // The new occupiers count for the coast lookup only after the rebuild; the fleet order is then
  // refused because no coast is left to us.
  w.sim.index.rebuild();
  // The expected reason is taken from the geography system itself, so the test checks that the
  // command passes it on and not how it is worded.
  w.expectRefused(kMe, GameCommand::fleetMission(21, FleetMission::patrol),
                  "أسطولنا عالق: " + *w.sim.geo().navyBlocker(kMe));
}

TEST(AirNavalCommands, TheFarthestBomberSetsTheReach) {
  // Fighters of 1200 km reach 1800 on a campaign: the range check passes and
  // the sortie's supplies are asked for, which an empty treasury refuses.
  AirNavalWorld w;
  // The fighters join the four transports, so the wing now has an aircraft that can strike. Its
  // reach is that of its farthest bomber, 1800 km, and the target at 1195 km is within it.
  w.wing(12).units.insertOrAssign(UnitType::fighterGen4, 2);
  w.country(kMe).treasury = -1;
  // Taken after the wing and the treasury were changed, so the comparison at the end sees only
  // what the command did.
  std::string before = w.saved();
  const CommandResult result = w.run(kMe, GameCommand::wingMission(12, AirMission::strike, kTarget));
  EXPECT_FALSE(result.ok);
  // Only the beginning is compared, because the list of needed supplies that follows depends on
  // the cost of the campaign.
  EXPECT_TRUE(result.msg.value_or("").starts_with("لا تكفي الموارد لـحملة القصف: نحتاج ")) << *result.msg;
  EXPECT_EQ(w.saved(), before);  // supplies refused: the wing keeps its mission
}

TEST(AirNavalCommands, SuppliesAreTakenOnlyForANewCampaign) {
  AirNavalWorld w;
  AirWing& wing = w.wing(12);
  // One bomber lets this wing strike, and it is then set up as if its campaign against the target
  // were already running.
  wing.units.insertOrAssign(UnitType::bomber, 1);
  wing.mission = AirMission::strike;
  wing.target = kTarget;

  // The negative treasury acts as a detector: any request for supplies is refused, so a command
  // that succeeds has asked for none.
  w.country(kMe).treasury = -1;
  // The same target again takes nothing (the supply bill would be refused here).
  EXPECT_EQ(w.run(kMe, GameCommand::wingMission(12, AirMission::strike, kTarget)), CommandResult::done());
  EXPECT_EQ(w.wing(12).target, kTarget);
  // Another target is a new campaign.
  EXPECT_FALSE(w.run(kMe, GameCommand::wingMission(12, AirMission::strike, province::balEast)).ok);
  // The supplies are settled before the wing is touched, so a refused change of target leaves the
  // old campaign in place.
  EXPECT_EQ(w.wing(12).target, kTarget);
  // Any other mission clears the target, even when one is given.
  EXPECT_EQ(w.run(kMe, GameCommand::wingMission(12, AirMission::idle, kTarget)), CommandResult::done());
  EXPECT_EQ(w.wing(12).mission, AirMission::idle);
  EXPECT_EQ(w.wing(12).target, std::nullopt);
}

TEST(AirNavalCommands, FleetMissionChecksAndTargets) {
  AirNavalWorld w;
  CommandExecutor& x = w.sim.commands();
  const std::string strait = w.sim.atlas().straits.at(0).id;
  // Calls the mission setter directly, without the command row around it. Both targets are first
  // filled with junk, 99 and "old", so a mission that forgets to clear one of them is caught. The
  // arguments live in a local that lasts until the call returns.
  auto set = [&](json::object args) {
    Fleet& fleet = w.fleet(21);
    fleet.targetCountry = 99;
    fleet.targetStrait = "old";
    json::object a = std::move(args);
    return actions::setFleetMission(x, kMe, fleet, CommandArgs(a));
  };

  struct Refused {
    const char* name;
    json::object args;
    std::string text;
  };
  // The order of these checks shows in the answers: breaking a blockade without naming a country
  // and naming ourselves give the same text, an enemy gets its own, and only a country that is
  // neither is asked whether it is blockaded at all. country::count serves as an id that no
  // country has.
  const Refused refused[] = {
      {"blockade without a country", {{"m", "blockade"}}, "الحصار ممكن فقط على عدو"},
      {"blockade at peace", {{"m", "blockade"}, {"c", country::kestria}}, "الحصار ممكن فقط على عدو"},
      {"break without a country", {{"m", "breakBlockade"}}, "اختر الدولة المحاصرة"},
      {"break our own", {{"m", "breakBlockade"}, {"c", kMe}}, "اختر الدولة المحاصرة"},
      {"break an enemy's", {{"m", "breakBlockade"}, {"c", kEnemy}}, "لا نكسر حصار عدو"},
      {"break where none is",
       {{"m", "breakBlockade"}, {"c", country::kestria}},
       "هذه الدولة ليست تحت حصار بحري الآن"},
      {"unknown strait", {{"m", "escort"}, {"s", "nowhere"}}, "مضيق غير معروف"},
      {"dead country", {{"m", "patrol"}, {"c", country::count}}, "دولة غير موجودة"},
  };
  for (const Refused& c : refused) {
    SCOPED_TRACE(c.name);
    json::object args = c.args;
    // The inner catch checks the message and throws again, so that EXPECT_THROW still sees the
    // exception. If nothing is thrown, or another type is, the outer check fails.
    EXPECT_THROW(
        {
          try {
            set(args);
          } catch (const InvalidCommand& e) {
            EXPECT_EQ(e.arabicMessage, c.text);
            throw;
          }
        },
        InvalidCommand);
  }

  struct Set {
    const char* name;
    json::object args;
    FleetMission mission;
    // An empty optional here means that the field must have been cleared, not that it goes
    // unchecked.
    std::optional<int> country;
    std::optional<std::string> strait;
  };
  // Each mission keeps only the target it uses, even when both are given: patrol and port keep
  // none, escort and strait closing keep the strait, and a blockade keeps the country.
  const Set sets[] = {
      {"patrol keeps no strait",
       {{"m", "patrol"}, {"s", strait}, {"c", kEnemy}},
       FleetMission::patrol,
       {},
       {}},
      {"escort keeps the strait",
       {{"m", "escort"}, {"s", strait}, {"c", kEnemy}},
       FleetMission::escort,
       {},
       strait},
      {"blockade of an enemy",
       {{"m", "blockade"}, {"c", kEnemy}, {"s", strait}},
       FleetMission::blockade,
       kEnemy,
       {}},
      {"closing with nobody protected",
       {{"m", "closeStrait"}, {"s", strait}},
       FleetMission::closeStrait,
       {},
       strait},
      {"port", {{"m", "port"}}, FleetMission::port, {}, {}},
  };
  for (const Set& c : sets) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(set(c.args), CommandResult::done());
    EXPECT_EQ(w.fleet(21).mission, c.mission);
    EXPECT_EQ(w.fleet(21).targetCountry, c.country);
    EXPECT_EQ(w.fleet(21).targetStrait, c.strait);
  }

  // Nobody closes a strait while a player still has start protection; the refusal says how long.
  w.sim.state.settings.online = true;
  w.sim.state.settings.protectDays = 30;
  // A day lasts 10 minutes, so 30 protected days are 300 minutes, which is the 5 hours named in
  // the refusal.
  w.sim.state.settings.minutesPerDay = 10;
  SeasonRecord record;
  record.country = country::kestria;
  // The player joins today, so none of the protection has run out yet and the full time is still
  // to wait.
  record.joinDay = static_cast<int>(w.sim.state.day);
  w.sim.state.seasonRecords.insertOrAssign(country::kestria, record);
  EXPECT_EQ(set({{"m", "closeStrait"}, {"s", strait}}),
            CommandResult::fail("لا يمكن إغلاق المضائق قبل أن تنتهي حماية البداية عن كل الدول: بعد 5 ساعات"));
  // The last case of the table left the fleet in port, and the refused closing must not have
  // changed that mission.
  EXPECT_EQ(w.fleet(21).mission, FleetMission::port);
}

TEST(AirNavalCommands, RowsReachTheirSystems) {
  AirNavalWorld w;
  // Serves as the aircraft of the operation plan below.
  const UnitMap two{{UnitType::groundAttack, 2}};
  // The air rows answer with the refusals of their systems: no agreement, no airfield there.
  const std::pair<GameCommand, const char*> answered[] = {
      {GameCommand::endAirHost(country::kestria), "لا استضافة بيننا"},
      {GameCommand::rebaseWing(11, kNear), "لا مكان هناك، أو المطار ليس لنا ولا لدولة تستضيفنا"},
      {command("airMove", {{"u", {{"groundAttack", 2}}}, {"tb", kNear}, {"fw", 11}}),
       "لا مكان هناك، أو المطار ليس لنا ولا لدولة تستضيفنا"},
  };
  // The table holds only the pairing of a command with its system's own answer: kNear is ours but
  // has no airfield, so both ways of moving aircraft there are refused with the same text.
  for (const auto& [c, text] : answered) {
    SCOPED_TRACE(c.t);
    w.expectRefused(kMe, c, text);
  }
  // The operation rows reach their systems: an unknown operation, a plan on a country at peace.
  const std::pair<GameCommand, const char*> operations[] = {
      {GameCommand::launchOp(province::kesCapital, Doctrine::blitz, {101}, {21}, two, {11}),
       "يجب أن تكون في حرب مع صاحب الهدف"},
      {GameCommand::opNext(1), "العملية غير موجودة"},
      {GameCommand::opCancel(1), "العملية غير موجودة"},
  };
  // The plan names an army, a fleet and a wing that exist and are ours, so its refusal comes from
  // the target, which belongs to a country at peace with us. No operation has been started, so id
  // 1 is unknown to the other two rows.
  for (const auto& [c, text] : operations) {
    SCOPED_TRACE(c.t);
    w.expectRefused(kMe, c, text);
  }
}

TEST(AirNavalCommands, NavalRowsAnswerWithTheirSystemsRefusals) {
  AirNavalWorld w;
  w.fleet(21).lastAttack = 0;  // fleet 21 is empty and has attacked today
  const UnitMap frigate{{UnitType::frigate, 1}};
  // Fleet 21 has no ships, which answers the sailing and splitting orders. Fleet 22 is not ours,
  // so transferring or merging gives the text about choosing two different fleets although the ids
  // differ. The attack is refused for having been made today, not for the empty fleet, so that
  // check comes first.
  const struct {
    GameCommand command;
    std::string text;
  } cases[] = {
      {command("straitRule", {{"f", 5}, {"c", kEnemy}, {"s", "mirel_strait"}}),
       "لا نسيطر على مضيق ميريل: أرسل أسطولاً بمهمة «السيطرة على مضيق» وكن الأقوى فيه"},
      {GameCommand::fleetSail(21, kNear), "الأسطول فارغ"},
      {GameCommand::fleetSplit(21, frigate), "لا يوجد في الأسطول فرقاطة واحدة"},
      {GameCommand::fleetTransfer(21, 22, frigate), "اختر أسطولين مختلفين"},
      {GameCommand::fleetMerge(21, 22), "اختر أسطولين مختلفين"},
      {GameCommand::fleetEmbark(21, UnitMap{{UnitType::groundAttack, 2}}),
       "لا توجد حاملة طائرات في هذا الأسطول"},
      {GameCommand::fleetLand(21), "لا توجد طائرات على الحاملات"},
      {GameCommand::fleetAttack(21, 22), "هاجم هذا الأسطول اليوم: انتظر يوماً"},
      // No strait: the text null, which names none.
      {command("straitBloc", {{"on", true}}), "مضيق غير معروف"},
  };
  for (const auto& c : cases) w.expectRefused(kMe, c.command, c.text);
}

TEST(AirNavalCommands, ASailingOrderSaysWhenTheFleetArrives) {
  AirNavalWorld w;
  // One submarine is enough: without a ship the order would be refused because the fleet is empty.
  w.fleet(21).units = {{UnitType::nuclearSubmarine, 1}};
  // The voyage takes a day for each 700 km and one day more, rounded up. A distance of 350 km
  // would give 1.5 and so two days; anything above 700 km would need three and break the wording
  // checked below.
  const double days = w.sim.atlas().distanceKm(province::arvCape, kNear) / 700 + 1;
  ASSERT_EQ(std::ceil(days), 2);  // two days read "يومين" after "خلال"
  EXPECT_EQ(w.run(kMe, GameCommand::fleetSail(21, kNear)),
            CommandResult::done("أبحر الأسطول إلى البحر قبالة بارسان: يصل خلال يومين"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
