// Command rows of air power, the navy, strikes, air defence, operations, raids,
// the nuclear programme and intelligence. The executor itself retargets air
// wings and fleets ("wing", "fleet"); everything else goes to its system.
#include <algorithm>
#include <cmath>

#include "data/world_atlas.h"
#include "engine/commands/actions.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/diplomacy/intel_system.h"
#include "engine/navy_air/air_transfer.h"
#include "engine/navy_air/airspace_system.h"
#include "engine/navy_air/fleet_command.h"
#include "engine/navy_air/naval_system.h"
#include "engine/navy_air/nuclear_system.h"
#include "engine/navy_air/strike_system.h"
#include "engine/season/season_system.h"
#include "engine/war/defense_command.h"
#include "engine/war/deploy_system.h"
#include "engine/war/geography_system.h"
#include "engine/war/military_system.h"
#include "engine/war/operation_system.h"
#include "engine/war/raid_system.h"
#include "model/json_util.h"
#include "rules/units.h"

namespace dravik::actions {

namespace {

// Bombers fly half again as far as their catalogue range on a campaign.
constexpr double kStrikeReachFactor = 1.5;

// Scans the world's wings for one that matches both id and owner, so another country's wing gets
// the same refusal as an id that does not exist. The returned reference is the live wing in
// state.airWings: writes through it change the world, and it must not be used after a call that
// may remove the wing.
AirWing& ownWing(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t id = CommandExecutor::readInt(a["w"]);
  for (AirWing& wing : x.sim().state.airWings) {
    if (wing.id == id && wing.owner == country) return wing;
  }
  throw InvalidCommand("السرب غير موجود");
}

// Works like ownWing, on fleets. Rows that change a fleet directly get it here, so the owner is
// already settled when setFleetMission writes to it.
Fleet& ownFleet(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t id = CommandExecutor::readInt(a["f"]);
  for (Fleet& fleet : x.sim().state.fleets) {
    if (fleet.id == id && fleet.owner == country) return fleet;
  }
  throw InvalidCommand("الأسطول غير موجود");
}

// Keeps an absent key apart from a given text. setFleetMission depends on this: without a strait
// it skips the search in the atlas, while a strait that was given has to be found there.
std::optional<std::string> optionalText(const CommandArgs& a, std::string_view key) {
  if (!a.has(key)) return std::nullopt;
  return a.text(key);
}

/// The farthest a wing's bombers reach on a campaign; 0 when it has none.
double strikeReach(const AirWing& wing) {
  double reach = 0;
  for (const auto& [type, count] : wing.units) {
    const UnitDef& def = unitDef(type);
    // A type counts only if at least one aircraft of it is present, it can strike and it is not
    // expendable. The maximum is kept, so the best type sets the reach for the whole wing: ranges
    // of 1000 and 3000 km give max(1500, 4500) = 4500 km.
    if (count > 0 && def.strike > 0 && !def.expendable)
      reach = std::max(reach, def.range * kStrikeReachFactor);
  }
  return reach;
}

}  // namespace

// Both the refusal and the success text come from the airspace system, while airHostEnd below
// words its own success.
CommandResult airHostAsk(CommandExecutor& x, int country, const CommandArgs& a) {
  int host = x.readOther(country, a["c"]);
  auto [refusal, text] = x.sim().airspace().request(country, host);
  return CommandResult::of(std::move(refusal), std::move(text));
}

CommandResult airHostEnd(CommandExecutor& x, int country, const CommandArgs& a) {
  int host = x.readOther(country, a["c"]);
  return CommandResult::of(x.sim().airspace().end(country, host), "انتهت استضافة الطيران");
}

CommandResult wingBase(CommandExecutor& x, int country, const CommandArgs& a) {
  AirWing& wing = ownWing(x, country, a);
  int p = x.readProvince(a["p"]);
  Sim& sim = x.sim();
  // The flight is measured from the base the wing has now. This has to happen before send(), which
  // may change the wing.
  int days = AirTransfer::flightDays(sim.atlas().distanceKm(wing.base, p));
  // With a clock of real minutes the game days become minutes, rounded up so that the promise is
  // never too short: 2 days of 1.2 real minutes are 2.4, shown as 3. Otherwise the game days are
  // shown as they are.
  std::string duration =
      sim.state.settings.minutesPerDay > 0
          ? wholeNumber(std::ceil(days * sim.state.settings.realMinutesPerDay())) + " دقيقة"
          : std::to_string(days) + " أيام";
  std::string text = "أقلع السرب إلى " + provinceName(x, p) + ": يصل بعد " + duration;
  UnitMap aircraft = wing.units;  // the send may empty the wing
  // The whole wing goes: its full unit map is the cargo and its id the origin. Nothing may read
  // the wing after this call.
  return CommandResult::of(sim.air().send(country, aircraft, wing.id, p), std::move(text));
}

// Moves chosen aircraft rather than a whole wing. Origin and destination can each be given as a
// land place or a fleet, and all four are optional. The row only converts them and does not
// compare them with each other; send() gets the combination as it came.
CommandResult airMove(CommandExecutor& x, int country, const CommandArgs& a) {
  UnitMap aircraft = CommandExecutor::readUnitMap(a["u"]);
  std::optional<int> toAirfield;
  // The destination province is read only when the key is present, so a move to a fleet can leave
  // it out.
  if (a.has("tb")) toAirfield = x.readProvince(a["tb"]);
  std::optional<std::int64_t> fromWing = a.optNumber("fw");
  std::optional<std::int64_t> fromFleet = a.optNumber("ff");
  std::optional<std::int64_t> toFleet = a.optNumber("tf");
  return CommandResult::of(x.sim().air().send(country, aircraft, fromWing, toAirfield, fromFleet, toFleet),
                           "أقلعت الطائرات: تصل في موعدها وتهبط وحدها");
}

// Every argument is converted before launch() is called, so a malformed one throws while no
// operation has begun. Mind the order in the call: armies, missiles, wings, fleets. The three id
// lists have the same type, so swapping two of them would still compile.
CommandResult milop(CommandExecutor& x, int country, const CommandArgs& a) {
  int p = x.readProvince(a["p"]);
  Doctrine doctrine = a.name<Doctrine>("d");
  std::vector<std::int64_t> armies = CommandExecutor::ints(a["ar"]);
  std::vector<std::int64_t> wings = CommandExecutor::ints(a["w"]);
  std::vector<std::int64_t> fleets = CommandExecutor::ints(a["f"]);
  UnitMap missiles = CommandExecutor::readUnitMap(a["m"]);
  return CommandResult::of(x.sim().ops().launch(country, p, doctrine, armies, missiles, wings, fleets),
                           "انطلقت العملية");
}

CommandResult raid(CommandExecutor& x, int country, const CommandArgs& a) {
  Army& army = x.readArmy(country, a["army"]);
  int p = x.readProvince(a["p"]);
  RaidKind kind = a.name<RaidKind>("k");
  // The flag alone cannot tell a refused raid from a lost one, since both come back as false. The
  // start of the text decides, so kFailedPrefix must stay the true beginning of the raid system's
  // text for a lost raid.
  auto [succeeded, text] = x.sim().raids().raid(army, p, kind);
  // A raid carried out that failed in the field is still an order obeyed.
  if (succeeded || text.starts_with(RaidSystem::kFailedPrefix)) return CommandResult::done(std::move(text));
  // A false result without the prefix means the raid was not carried out, so the order itself
  // fails.
  return CommandResult::fail(std::move(text));
}

// Reads no arguments: the ordering country is all the nuclear system is told. The same goes for
// nukeProgram.
CommandResult nukeRequest(CommandExecutor& x, int country, const CommandArgs&) {
  return CommandResult::of(x.sim().nuclear().requestPermit(country), "قُدّم الطلب إلى مجلس الأمن");
}

CommandResult nukeProgram(CommandExecutor& x, int country, const CommandArgs&) {
  return CommandResult::of(x.sim().nuclear().startProgram(country), "بدأ البرنامج النووي");
}

// This row reads only the target province. It does not look at a permit or a programme; a refusal
// can come only from strike().
CommandResult nuke(CommandExecutor& x, int country, const CommandArgs& a) {
  int p = x.readProvince(a["p"]);
  return CommandResult::of(x.sim().nuclear().strike(country, p), "نُفذت الضربة النووية");
}

// The id is converted but not looked up here. The country travels with it to the operation system,
// as it does in milopCancel.
CommandResult milopNext(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t id = CommandExecutor::readInt(a["id"]);
  return CommandResult::of(x.sim().ops().next(country, id), "انتقلت العملية إلى المرحلة التالية");
}

CommandResult milopCancel(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t id = CommandExecutor::readInt(a["id"]);
  return CommandResult::of(x.sim().ops().cancel(country, id), "أُلغيت العملية");
}

// Gives a wing its mission. The order of steps matters: all checks come first, then the supplies
// are consumed, and only then are mission and target written. A refused order therefore leaves the
// wing on its old mission.
CommandResult wing(CommandExecutor& x, int country, const CommandArgs& a) {
  AirWing& wing = ownWing(x, country, a);
  // Tested before the mission is even read, so a wing in the air refuses every new mission, not
  // just strikes.
  if (wing.flying()) throw InvalidCommand("السرب في الجو الآن: يأخذ مهمته حين يهبط");
  AirMission mission = a.name<AirMission>("m");
  std::optional<int> target;
  // A target is converted for every mission, so an invalid province is rejected even where the
  // target would be dropped further down.
  if (a.has("t")) target = x.readProvince(a["t"]);
  Sim& sim = x.sim();

  if (mission == AirMission::strike) {
    // The country that controls the province now is the one that counts. A missing target gives
    // -1, which the next line refuses before atWar() could be asked about it; that test also makes
    // the later uses of *target valid.
    int holder = target ? sim.state.provinces[static_cast<std::size_t>(*target)].controller() : -1;
    if (holder < 0 || !sim.state.atWar(country, holder)) throw InvalidCommand("الهدف ليس لدولة في حرب معنا");
    double distance = sim.atlas().distanceKm(wing.base, *target);
    double reach = strikeReach(wing);
    // This test must stay ahead of the distance test. With a reach of 0, a target at the wing's
    // own base has distance 0, and 0 > 0 is false, so a wing without bombers would pass.
    if (reach <= 0) throw InvalidCommand("لا طائرات قصف في هذا السرب");
    // The limit itself is still within reach: a range of 800 km gives 1200 km, so a target at 1200
    // km passes and one at 1201 km is refused.
    if (distance > reach) {
      throw InvalidCommand(
          "الهدف على بعد " + wholeNumber(distance) + " كم، وأبعد مدى لطائرات هذا السرب " +
          wholeNumber(reach) +
          " كم. انقل السرب إلى مطار أو قاعدة أقرب، أو أضف إليه طائرات تزويد بالوقود (+50% مدى)، أو "
          "استعمل القاذفات (8000 كم)");
    }
    // A campaign already under way against this target has had its supplies.
    bool sameCampaign = wing.mission == AirMission::strike && wing.target == target;
    // Repeating the order for the same target costs nothing. A new target pays again, and so does
    // a return to the old target after another mission, because wing.mission is then no longer
    // strike.
    if (!sameCampaign) {
      std::optional<std::string> refusal =
          sim.deploy().consume(country, sim.military().sortieSupplies(wing), "حملة القصف", 0);
      // Returns before anything is written to the wing, so a country short of supplies keeps the
      // mission it had.
      if (refusal) return CommandResult::fail(std::move(*refusal));
    }
  }

  wing.mission = mission;
  // Only a strike keeps a target. For other missions a target sent along is dropped and one left
  // from an earlier strike is cleared.
  wing.target = mission == AirMission::strike ? target : std::nullopt;
  if (mission == AirMission::strike && target) {
    // A null base means the wing does not fly from a foreign base, and nothing more is reported.
    // Otherwise the deploy system is told of the attack from that base, also when the same
    // campaign is ordered again.
    if (ForeignBase* base = sim.deploy().baseAtProvince(country, wing.base)) {
      sim.deploy().attackFromBase(*base, *target, "غارات جوية");
    }
  }
  return CommandResult::done();
}

// Sets the passage rule of a strait with a fee. Without a country under "c" the rule is passed on
// with none named.
CommandResult straitRule(CommandExecutor& x, int country, const CommandArgs& a) {
  double fee = CommandExecutor::readNum(a["f"]);
  std::optional<int> forCountry;
  if (a.has("c")) forCountry = x.readCountry(a["c"]);
  std::string strait = a.optText("s");
  return CommandResult::of(x.sim().naval().setStraitRule(country, strait, forCountry, fee),
                           "صدرت قواعد المرور في المضيق");
}

CommandResult fleet(CommandExecutor& x, int country, const CommandArgs& a) {
  Fleet& fleet = ownFleet(x, country, a);
  // The blocker is tested before the mission is read, so a stuck navy cannot change any fleet's
  // mission. setFleetMission does not repeat this test, so code that calls it directly has to make
  // it first if it wants the same rule.
  if (std::optional<std::string> reason = x.sim().geo().navyBlocker(country)) {
    return CommandResult::fail("أسطولنا عالق: " + *reason);
  }
  return setFleetMission(x, country, fleet, a);
}

// All checks stand before the three writes at the end, so an order that throws or fails leaves the
// fleet unchanged.
CommandResult setFleetMission(CommandExecutor& x, int country, Fleet& fleet, const CommandArgs& a) {
  FleetMission mission = a.name<FleetMission>("m");
  std::optional<int> target;
  if (a.has("c")) target = x.readCountry(a["c"]);
  std::optional<std::string> strait = optionalText(a, "s");
  Sim& sim = x.sim();

  // The missing target is tested first, which keeps *target from being read when there is none.
  if (mission == FleetMission::blockade && (!target || !sim.state.atWar(country, *target))) {
    throw InvalidCommand("الحصار ممكن فقط على عدو");
  }
  // The blockaded country must be another one, not at war with us, and under a blockade level
  // above 0; a level of 0 leaves nothing to break.
  if (mission == FleetMission::breakBlockade) {
    if (!target || *target == country) throw InvalidCommand("اختر الدولة المحاصرة");
    if (sim.state.atWar(country, *target)) throw InvalidCommand("لا نكسر حصار عدو");
    if (!(sim.naval().blockadeLevel(*target) > 0)) throw InvalidCommand("هذه الدولة ليست تحت حصار بحري الآن");
  }
  // A strait that is named must exist whatever the mission, even if the mission then ignores it.
  // An absent one passes this step.
  if (strait) {
    const auto& straits = sim.atlas().straits;
    bool known =
        std::any_of(straits.begin(), straits.end(), [&](const StraitDef& s) { return s.id == *strait; });
    if (!known) throw InvalidCommand("مضيق غير معروف");
  }
  if (mission == FleetMission::closeStrait) {
    // A single country still under protection anywhere keeps the straits open for everyone. The
    // refusal takes its waiting time from the country returned here.
    if (std::optional<int> protectedCountry = sim.season().lastProtected()) {
      return CommandResult::fail("لا يمكن إغلاق المضائق قبل أن تنتهي حماية البداية عن كل الدول: بعد " +
                                 sim.season().protectionText(*protectedCountry, CountCase::after));
    }
  }

  // Each mission keeps at most one kind of target. A blockade sent with both "c" and "s" stores
  // the country and drops the strait; a mission in neither group clears both, so no old target
  // lingers.
  bool aimsAtCountry = mission == FleetMission::blockade || mission == FleetMission::breakBlockade;
  bool aimsAtStrait = mission == FleetMission::escort || mission == FleetMission::closeStrait;
  fleet.mission = mission;
  fleet.targetCountry = aimsAtCountry ? target : std::nullopt;
  fleet.targetStrait = aimsAtStrait ? strait : std::nullopt;
  return CommandResult::done();
}

CommandResult strike(CommandExecutor& x, int country, const CommandArgs& a) {
  int p = x.readProvince(a["p"]);
  UnitMap weapons = CommandExecutor::readUnitMap(a["w"]);
  StrikeTarget target = a.name<StrikeTarget>("k");
  std::string place = a.optText("place");
  std::optional<std::int64_t> fromBase = a.optNumber("b");
  std::optional<std::int64_t> fromFleet = a.optNumber("fl");
  StrikeResult result = x.sim().strikes().launch(country, p, weapons, target, place, fromBase, fromFleet);
  // One weapon launched is enough for the order to count as done, whatever became of it. With 0
  // launched the same text is given as a failure.
  if (result.launched >= 1) return CommandResult::done(std::move(result.text));
  return CommandResult::fail(std::move(result.text));
}

CommandResult defSpread(CommandExecutor& x, int country, const CommandArgs&) {
  // The refusal is looked at first; the number of sites is used only when there is none.
  auto [sites, refusal] = x.sim().defense().spread(country);
  if (refusal) return CommandResult::fail(std::move(*refusal));
  return CommandResult::done("نُشرت الدفاعات على " + std::to_string(sites) + " موقعاً في أراضينا");
}

CommandResult defArm(CommandExecutor& x, int country, const CommandArgs&) {
  // Here the text comes first and the refusal second, the reverse of request() in airHostAsk. The
  // names are bound by position, so check the order when copying such a line.
  auto [text, refusal] = x.sim().defense().arm(country);
  if (refusal) return CommandResult::fail(std::move(*refusal));
  return CommandResult::done(std::move(text));
}

CommandResult defReinforce(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t site = CommandExecutor::readInt(a["army"]);  // the defence command checks the site itself
  UnitMap batteries = CommandExecutor::readUnitMap(a["units"]);
  return CommandResult::of(x.sim().defense().reinforce(country, site, batteries),
                           "وصلت البطاريات إلى موقع الدفاع");
}

// From here on the fleet rows do not use ownFleet: they hand the raw id to the navy system
// together with the country.
CommandResult fleetSail(CommandExecutor& x, int country, const CommandArgs& a) {
  int p = x.readProvince(a["p"]);
  std::int64_t id = CommandExecutor::readInt(a["f"]);
  Sim& sim = x.sim();
  if (std::optional<std::string> refusal = sim.navy().sail(country, id, p)) {
    return CommandResult::fail(std::move(*refusal));
  }
  // Read after sail() has accepted the order, from the sailDays the fleet then bears. The scan
  // compares only the id, since sail() was already given the country with it. If no fleet matches,
  // the value stays 0.
  double days = 0;
  for (const Fleet& f : sim.state.fleets) {
    if (f.id == id) {
      days = f.sailDays;
      break;
    }
  }
  return CommandResult::done("أبحر الأسطول إلى البحر قبالة " + provinceName(x, p) + ": يصل خلال " +
                             sim.navy().daysText(days));
}

CommandResult fleetSplit(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t id = CommandExecutor::readInt(a["f"]);
  UnitMap ships = CommandExecutor::readUnitMap(a["units"]);
  auto [made, refusal] = x.sim().navy().split(country, id, ships);
  return CommandResult::of(std::move(refusal), "تشكّل أسطول جديد من السفن المختارة");
}

// Source first, destination second. Both are plain numbers, so swapping them would compile and
// send the ships the wrong way; fleetMerge passes its two ids in the same order.
CommandResult fleetMove(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t id = CommandExecutor::readInt(a["f"]);
  std::int64_t to = CommandExecutor::readInt(a["to"]);
  UnitMap ships = CommandExecutor::readUnitMap(a["units"]);
  return CommandResult::of(x.sim().navy().transfer(country, id, to, ships), "انتقلت السفن إلى الأسطول الآخر");
}

CommandResult fleetMerge(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t id = CommandExecutor::readInt(a["f"]);
  std::int64_t to = CommandExecutor::readInt(a["to"]);
  return CommandResult::of(x.sim().navy().merge(country, id, to), "اندمج الأسطولان");
}

CommandResult fleetEmbark(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t id = CommandExecutor::readInt(a["f"]);
  UnitMap aircraft = CommandExecutor::readUnitMap(a["units"]);
  return CommandResult::of(x.sim().navy().embark(country, id, aircraft), "هبطت الطائرات على حاملات الأسطول");
}

// Takes no unit list, unlike fleetEmbark, so an order cannot pick out some of the aircraft.
CommandResult fleetLand(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t id = CommandExecutor::readInt(a["f"]);
  return CommandResult::of(x.sim().navy().disembark(country, id), "عادت طائرات الحاملات إلى الوطن");
}

// "f" is our fleet and "e" the enemy's; attack() expects them in that order.
CommandResult fleetAttack(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t id = CommandExecutor::readInt(a["f"]);
  std::int64_t enemy = CommandExecutor::readInt(a["e"]);
  return CommandResult::of(x.sim().navy().attack(country, id, enemy), "هاجم أسطولنا العدو");
}

CommandResult intel(CommandExecutor& x, int country, const CommandArgs& a) {
  int target = x.readOther(country, a["c"]);
  IntelOpType op = a.name<IntelOpType>("op");
  return CommandResult::of(x.sim().intel().launch(country, target, op), "بدأت العملية");
}

// Switches free passage for bloc members on or off for one strait; the flag also picks the
// answer's wording.
CommandResult straitBloc(CommandExecutor& x, int country, const CommandArgs& a) {
  bool on = a.flag("on");
  // A missing strait reads as the text null, which names no strait.
  std::string strait = a.has("s") ? a.anyText("s") : "null";
  return CommandResult::of(x.sim().naval().setStraitBlocFree(country, strait, on),
                           on ? "يمر أعضاء تكتلنا مجاناً" : "عادت قواعد المرور العادية لأعضاء التكتل");
}

}  // namespace dravik::actions
