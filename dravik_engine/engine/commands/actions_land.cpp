// Command rows of the land forces. The army systems do the work; the rows form
// and drop armies around them, set the army flags and word the answers.
// Names are taken before a call that may remove or rename the army.
#include <algorithm>

#include "data/world_atlas.h"
#include "engine/commands/actions.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/core/unit_counts.h"
#include "engine/diplomacy/message_system.h"
#include "engine/war/army_command.h"
#include "engine/war/deploy_system.h"
#include "engine/war/geography_system.h"
#include "engine/war/military_system.h"
#include "engine/war/supply_system.h"
#include "engine/war/war_system.h"
#include "model/json_util.h"
#include "rules/units.h"

namespace dravik::actions {

namespace {

// Labels joined into the answers, in enumeration order.
const char* const kDeployModeLabels[] = {"برّاً", "بحراً", "جوّاً"};
// The position in each label array is the enumerator's index, so a new or moved enumerator needs
// its label at the same place here.
const char* const kArmyOrderLabels[] = {"عودة إلى العاصمة", "توقف مكانك", "تمركز دفاعي", "وضع هجومي",
                                        "وضع متوازن"};
const char* const kStanceLabels[] = {"متوازن", "هجومي", "دفاعي"};
// These checks compare lengths only. They stop the build when an enumerator is added without a
// label, but two labels in swapped order would still compile and give the wrong words.
static_assert(std::size(kDeployModeLabels) == enumCount<DeployMode>);
static_assert(std::size(kArmyOrderLabels) == enumCount<ArmyOrder>);
static_assert(std::size(kStanceLabels) == enumCount<ArmyStance>);

// Days the arms market and military aid take to arrive, as the military system applies them.
constexpr int kDeliveryDays = 10;

// Resolves the "army" argument through readArmy with the acting country. The reference is to the
// live army in the game state, so the flags and paths that the rows write through it take effect
// at once.
Army& armyOf(CommandExecutor& x, int country, const CommandArgs& a) {
  return x.readArmy(country, a["army"]);
}

// Does no range check of its own: the index must come from readProvince, from an army's province
// or from an explicit check as in createArmy. The result can be negative, which deploy tests for
// before it asks about war.
int controllerOf(CommandExecutor& x, int province) {
  return x.sim().state.provinces[static_cast<std::size_t>(province)].controller();
}

const std::string& plural(UnitType type) {
  return unitDef(type).plural;
}

}  // namespace

// The count is read before the military system is called, so a bad number ends the command with
// nothing changed. CommandResult::of then turns a returned refusal into a failure, and otherwise
// answers with the given text.
CommandResult train(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t soldiers = CommandExecutor::readPositive(a["n"]);
  return CommandResult::of(x.sim().military().trainSoldiers(country, soldiers), "بدأ التدريب");
}

CommandResult order(CommandExecutor& x, int country, const CommandArgs& a) {
  UnitType unit = a.name<UnitType>("u");
  std::int64_t n = CommandExecutor::readPositive(a["n"]);
  return CommandResult::of(x.sim().military().orderUnits(country, unit, n), "أُضيف إلى خط الإنتاج");
}

CommandResult cancelTraining(CommandExecutor& x, int country, const CommandArgs& a) {
  // An index beyond int is outside every batch list; the military system refuses it as such.
  std::int64_t index = std::clamp<std::int64_t>(CommandExecutor::readInt(a["i"]), -1, 1'000'000'000);
  // The clamp above makes this narrowing harmless. Without it an index of 4294967296 would
  // typically wrap to 0 and name the first batch; now it arrives as 1000000000, and -7 arrives as
  // -1.
  auto [refund, refusal] = x.sim().military().cancelTraining(country, static_cast<int>(index));
  if (refusal) return CommandResult::fail(std::move(*refusal));
  // The percentage here is wording only. The refund is worked out by the military system, so the
  // two have to be changed together.
  return CommandResult::done("أُلغي التدريب وعاد " + wholeMillions(refund) + " مليون (" + std::to_string(75) +
                             "% من التكلفة) إلى الخزينة");
}

// Drops every order of the given type from the production line, not just one. In a line of types
// A, B, A, cancelling A leaves only B.
CommandResult cancelOrder(CommandExecutor& x, int country, const CommandArgs& a) {
  UnitType unit = a.name<UnitType>("u");
  // Bound by reference, because the erase below has to act on the country's own line and not on a
  // copy.
  auto& line = x.sim().state.countries[static_cast<std::size_t>(country)].production;
  std::size_t before = line.size();
  std::erase_if(line, [unit](const ProductionOrder& o) { return o.unit == unit; });
  // The size comparison is how a request that matched nothing is told apart: an unchanged line
  // means there was no such order, and the player gets a refusal.
  if (line.size() == before) return CommandResult::fail("لا يوجد طلب تصنيع لهذا النوع");
  return CommandResult::done("أُلغي تصنيع " + plural(unit));
}

// Takes one of two paths. Another human player as seller only receives a request through
// requestArms; with any other seller, buyArms tries to close the deal at once.
CommandResult buyArms(CommandExecutor& x, int country, const CommandArgs& a) {
  int seller = x.readCountry(a["from"]);
  UnitType unit = a.name<UnitType>("u");
  std::int64_t n = CommandExecutor::readPositive(a["n"]);
  Sim& sim = x.sim();
  if (sim.state.isPlayer(seller) && seller != country) {
    // A human seller is asked; nothing is paid until it agrees.
    std::optional<std::string> refusal = sim.military().requestArms(country, seller, unit, n);
    std::string sellerName = x.nameOf(seller);
    // The buyer gets this notice only when the request really went out. The test must stay ahead
    // of the return below, which moves the refusal away.
    if (!refusal) {
      sim.notify(country,
                 SimNotice(NoticeKind::diplomacy,
                           "أُرسل طلب شراء " + plural(unit) + " إلى " + sellerName + ": لا يُدفع شيء حتى توافق",
                           {.topic = "diplomacy"}));
    }
    return CommandResult::of(std::move(refusal),
                             "أُرسل طلب الشراء إلى " + sellerName + ": تتم الصفقة ويُدفع الثمن حين توافق");
  }
  return CommandResult::of(sim.military().buyArms(country, seller, unit, n), "وُقّعت الصفقة");
}

// Checks place and units first, then makes the army and hands its id to settleNewArmy, which has
// the last word on whether it stays. The checks come first so that a refused command leaves no
// trace in the state.
CommandResult createArmy(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t p = CommandExecutor::readInt(a["p"]);
  // Read as a plain index: one outside the province list is a malformed command.
  if (p < 0 || p >= static_cast<std::int64_t>(x.sim().state.provinces.size()))
    throw MalformedCommand("province index out of range");
  int province = static_cast<int>(p);
  // The province index is proven valid by now, so this is a refusal under the game's rules and not
  // a malformed command; the two use different exception types.
  if (controllerOf(x, province) != country) throw InvalidCommand("يجب تشكيل الجيش في أرض نسيطر عليها");
  UnitMap units = CommandExecutor::readUnitMap(a["units"]);
  // Refused before the army (and its record id) is made when the depot has none of the units.
  const CountryState& forming = x.sim().state.countries[static_cast<std::size_t>(country)];
  // One type that is both asked for and in the depot is enough to go on. Asking for 5 of A and 0
  // of B with only B in the depot is refused, since neither entry meets both conditions. An empty
  // request is refused too, because none_of is true for an empty range.
  if (std::none_of(units.begin(), units.end(), [&](const auto& entry) {
        return entry.second > 0 && forming.depotCount(entry.first) > 0;
      }))
    throw InvalidCommand("لا توجد قوات في الاحتياط");
  // Units that make up an air defence site get a name built from the province and, below, a
  // defensive stance. For other armies the name stays empty and createArmy receives no name from
  // here.
  bool site = isAirDefenceSite(units);
  std::optional<std::string> name;
  if (site) name = "موقع دفاع جوي " + provinceName(x, province);
  Army& army = x.sim().military().createArmy(country, province, units, name);
  // Set before settleNewArmy runs, because that call may erase the army and leave this reference
  // dangling.
  if (site) army.stance = ArmyStance::defend;
  return settleNewArmy(x, country, army.id);
}

// Shared last step of createArmy and split: it keeps the new army and counts it, or removes it
// when it came out empty. It takes an id rather than a reference, looks the army up afresh, and
// may erase it, so callers must not touch their own reference or pointer afterwards.
CommandResult settleNewArmy(CommandExecutor& x, int country, std::int64_t armyId) {
  GameState& state = x.sim().state;
  auto it = std::find_if(state.armies.begin(), state.armies.end(),
                         [armyId](const Army& army) { return army.id == armyId; });
  // The end test has to come first, since reading isEmpty through the end iterator is undefined.
  if (it == state.armies.end() || it->isEmpty()) {
    // The depot held none of the units asked for: no empty army stays behind.
    if (it != state.armies.end()) state.armies.erase(it);
    return CommandResult::fail("لا توجد قوات في الاحتياط");
  }
  // Reached only by an army that stays, so failed attempts do not raise the country's count.
  state.tally(country, "armiesMade");
  return CommandResult::done("تشكّلت " + it->name);
}

// The army must stand in a province its own country controls at this moment; the check uses the
// army's current position, not its destination.
CommandResult reinforce(CommandExecutor& x, int country, const CommandArgs& a) {
  Army& army = armyOf(x, country, a);
  if (controllerOf(x, army.province) != country) throw InvalidCommand("التعزيز ممكن فقط في أراضينا");
  UnitMap units = CommandExecutor::readUnitMap(a["units"]);
  x.sim().military().reinforceArmy(army, units);
  return CommandResult::done("وصلت التعزيزات إلى " + army.name);
}

CommandResult split(CommandExecutor& x, int country, const CommandArgs& a) {
  Army& army = armyOf(x, country, a);
  Army* made = x.sim().military().splitArmy(army);
  // A null pointer means no second army was made, so nothing has to be undone here.
  if (!made) return CommandResult::fail("الجيش صغير جداً للتقسيم");
  return settleNewArmy(x, country, made->id);
}

CommandResult merge(CommandExecutor& x, int country, const CommandArgs& a) {
  Army& army = armyOf(x, country, a);
  Army& other = x.readArmy(country, a["other"]);
  // Both references lead to the live armies, so equal addresses mean that the same army was named
  // twice. This has to be caught before mergeArmies is given one army as both source and target.
  if (&army == &other) throw InvalidCommand("لا يمكن دمج الجيش بنفسه");
  // The military system leaves armies of two provinces apart; say so rather than claim a merge.
  if (army.province != other.province) throw InvalidCommand("الدمج ممكن فقط لجيشين في الإقليم نفسه");
  x.sim().military().mergeArmies(army, other);
  return CommandResult::done("تم الدمج");
}

// Builds the answer from plain values and reads no game state, so it can be called after the army
// is gone. An empty map gives the short sentence about the soldiers alone; otherwise the returned
// equipment is listed.
std::string disbandedText(std::string_view armyName, const UnitMap& returned) {
  std::string text = "سُرّح جنود " + std::string(armyName);
  if (returned.empty()) return text + " وعادوا إلى بيوتهم";
  text += "، وعادت معداته إلى المستودعات: ";
  bool first = true;
  for (const auto& [type, count] : returned) {
    // The separator goes before each entry but the first, so two types give "A، B" with nothing
    // trailing.
    if (!first) text += "، ";
    first = false;
    text += unitCountText(count, type);
  }
  return text;
}

CommandResult disband(CommandExecutor& x, int country, const CommandArgs& a) {
  Army& army = armyOf(x, country, a);
  if (controllerOf(x, army.province) != country) throw InvalidCommand("التسريح ممكن فقط في أراضينا");
  std::string name = army.name;
  // From here on the army reference must not be used; the answer relies on the copied name and the
  // returned map.
  UnitMap returned = x.sim().military().disbandArmy(army);
  return CommandResult::done(disbandedText(name, returned));
}

CommandResult move(CommandExecutor& x, int country, const CommandArgs& a) {
  Army& army = armyOf(x, country, a);
  int p = x.readProvince(a["p"]);
  // Built in its own statement before the order is given. Inside the call to CommandResult::of,
  // the order in which text and move were evaluated would be unspecified. If the move is refused,
  // the text is simply dropped.
  std::string text = movesVerb(army.name) + " " + army.name + " نحو " + provinceName(x, p);
  return CommandResult::of(x.sim().military().moveArmy(army, p), std::move(text));
}

CommandResult transport(CommandExecutor& x, int country, const CommandArgs& a) {
  Army& army = armyOf(x, country, a);
  int p = x.readProvince(a["p"]);
  std::string text = "أبحرت " + army.name;
  return CommandResult::of(x.sim().military().transportArmy(army, p), std::move(text));
}

// Sends an army out by land, sea or air, and also reports an attack to the deploy system when the
// army starts from a foreign base against a country at war with ours.
CommandResult deploy(CommandExecutor& x, int country, const CommandArgs& a) {
  Army& army = armyOf(x, country, a);
  DeploySystem& deployment = x.sim().deploy();
  // Looked up before deploy runs, because it depends on where the army stands now, and a
  // successful deployment may change that. Null means that there is no such base here.
  ForeignBase* base = deployment.baseAtProvince(country, army.province);
  int p = x.readProvince(a["p"]);
  // Also read before the deployment, so that the war test concerns whoever held the province when
  // the command was given.
  int target = controllerOf(x, p);
  DeployMode mode = a.name<DeployMode>("m");
  // All three conditions are needed. An army at a foreign base sent to an ally's province, or to
  // one whose controller is negative, is deployed without any attack being recorded. Testing base
  // here is also what makes the later *base valid.
  const bool attack = base && target >= 0 && x.sim().state.atWar(country, target);
  std::string text = army.name + " " + movesVerb(army.name) + " " + kDeployModeLabels[enumIndex(mode)] +
                     " إلى " + provinceName(x, p);
  std::optional<std::string> refusal = deployment.deploy(army, p, mode);
  // The attack is recorded only once the army sets out: a refused deployment
  // leaves the base, the host's relation and its notices as they were.
  if (!refusal && attack) deployment.attackFromBase(*base, p, "هجوماً برياً");
  return CommandResult::of(std::move(refusal), std::move(text));
}

CommandResult armsProgram(CommandExecutor& x, int country, const CommandArgs&) {
  return CommandResult::of(x.sim().geo().startProgram(country), "بدأ برنامج التصنيع العسكري الوطني");
}

CommandResult resupply(CommandExecutor& x, int country, const CommandArgs& a) {
  Army& army = armyOf(x, country, a);
  std::string text = "انطلقت قافلة الإمداد إلى " + army.name + ": مؤونتها ممتلئة";
  return CommandResult::of(x.sim().supply().resupply(army), std::move(text));
}

CommandResult renameArmy(CommandExecutor& x, int country, const CommandArgs& a) {
  Army& army = armyOf(x, country, a);
  // The name is cleaned before rename sees it, so the military system judges the text that would
  // actually be stored and not the raw input.
  std::string name = MessageSystem::clean(a.optText("name"));
  return CommandResult::of(x.sim().military().rename(army, name), "تغيّر اسم الجيش");
}

// Words four cases. With nothing sent, the answer is the refusal if there is one, or else the note
// that supplies are full. With 3 convoys sent the command succeeds, and a refusal is added as the
// reason why others did not go.
CommandResult resupplyAllAnswer(int sent, const std::optional<std::string>& refusal) {
  if (sent <= 0) {
    return CommandResult::fail(
        refusal.value_or("كل جيوشنا في الخارج مؤونتها ممتلئة، والتي في أرضنا تتموّن وحدها"));
  }
  std::string text = "انطلقت قوافل الإمداد إلى " + countedText(sent, nouns::army, CountCase::after);
  if (refusal) text += ". وتعذّر بعضها: " + *refusal;
  return CommandResult::done(std::move(text));
}

CommandResult resupplyAll(CommandExecutor& x, int country, const CommandArgs&) {
  auto [sent, refusal] = x.sim().supply().resupplyAll(country);
  return resupplyAllAnswer(sent, refusal);
}

// Passes the switch on for the whole country. The number of armies switched is mentioned only when
// turning on; the answer for turning off has no count.
CommandResult autoSupplyAll(CommandExecutor& x, int country, const CommandArgs& a) {
  bool on = a.flag("on");
  int switched = x.sim().supply().autoSupplyAll(country, on);
  if (!on) return CommandResult::done("أُوقف الإمداد التلقائي لكل الجيوش");
  return CommandResult::done("الإمداد التلقائي مفعّل لكل جيوشنا (" + std::to_string(switched) +
                             ") وللجيوش الجديدة");
}

CommandResult allyGuard(CommandExecutor& x, int country, const CommandArgs& a) {
  Army& army = armyOf(x, country, a);
  bool on = a.flag("on");
  // Only the flag changes here; no army moves as part of this command.
  army.allyGuard = on;
  if (on) {
    return CommandResult::done(army.name +
                               " في وضع مساندة الحلفاء: تتحرك للدفاع عن حليف يُهاجَم فقط حين تكون غير متصل");
  }
  return CommandResult::done("أُلغي وضع مساندة الحلفاء لـ" + army.name);
}

CommandResult autoSupply(CommandExecutor& x, int country, const CommandArgs& a) {
  Army& army = armyOf(x, country, a);
  bool on = a.flag("on");
  // Affects this one army, while autoSupplyAll hands the whole country to the supply system.
  army.autoSupply = on;
  if (on) return CommandResult::done("الإمداد التلقائي مفعّل لـ" + army.name);
  return CommandResult::done("أُوقف الإمداد التلقائي");
}

CommandResult marketArms(CommandExecutor& x, int country, const CommandArgs& a) {
  UnitType unit = a.name<UnitType>("u");
  std::int64_t n = CommandExecutor::readInt(a["n"]);
  // Worded from the count as it was read, before the purchase has been judged; on a refusal the
  // player sees the reason instead.
  std::string text = "اشتريت " + unitCountText(n, unit, CountCase::after) + " من السوق العالمي: تصل خلال " +
                     std::to_string(kDeliveryDays) + " أيام";
  return CommandResult::of(x.sim().military().buyMarketArms(country, unit, n), std::move(text));
}

// One row both sets and lifts the ban: the "on" flag goes to banBase and also picks the answer.
CommandResult baseBan(CommandExecutor& x, int country, const CommandArgs& a) {
  bool on = a.flag("on");
  std::int64_t base = CommandExecutor::readInt(a["b"]);
  return CommandResult::of(x.sim().deploy().banBase(country, base, on),
                           on ? "مُنعت الهجمات من القاعدة، وأُبلغ صاحبها" : "رُفع المنع");
}

CommandResult baseClose(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t base = CommandExecutor::readInt(a["b"]);
  return CommandResult::of(x.sim().deploy().closeBase(country, base),
                           "أُغلقت القاعدة وعادت قواتها إلى بلادها");
}

CommandResult baseReinforce(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t base = CommandExecutor::readInt(a["b"]);
  UnitMap units = CommandExecutor::readUnitMap(a["units"]);
  return CommandResult::of(x.sim().deploy().reinforceBase(country, base, units),
                           "وصلت التعزيزات إلى القاعدة");
}

CommandResult base(CommandExecutor& x, int country, const CommandArgs& a) {
  int p = x.readProvince(a["p"]);
  BaseKind kind = a.name<BaseKind>("k");
  // The building time is asked of the deploy system by kind, so the answer needs no second list of
  // days here.
  int days = DeploySystem::baseReadyDays(kind);
  std::string text = "بدأ بناء القاعدة: تجهز خلال " + std::to_string(days) + " يوماً";
  return CommandResult::of(x.sim().deploy().buildBase(country, p, kind), std::move(text));
}

CommandResult stop(CommandExecutor& x, int country, const CommandArgs& a) {
  // Clearing the path is all that stopping takes here. An army with no path is left as it was and
  // the command still succeeds.
  armyOf(x, country, a).path.clear();
  return CommandResult::done();
}

CommandResult armyOrder(CommandExecutor& x, int country, const CommandArgs& a) {
  Army& army = armyOf(x, country, a);
  ArmyOrder o = a.name<ArmyOrder>("o");
  std::string text = army.name + ": " + kArmyOrderLabels[enumIndex(o)];
  return CommandResult::of(x.sim().command().order(army, o), std::move(text));
}

// Failure needs setOut to be 0; noRoute then picks the reason. With 2 set out and 1 without a
// route the command succeeds and the answer adds the 1 in brackets.
CommandResult gatherAnswer(int setOut, int noRoute, std::string_view place) {
  if (setOut <= 0) {
    return CommandResult::fail(noRoute > 0 ? "لا يوجد طريق لأي جيش إلى هناك" : "لا توجد جيوش متاحة للتحريك");
  }
  // Arabic verbs differ for one, two and more subjects, hence three forms.
  const char* moves = setOut == 1 ? " يتحرك" : setOut == 2 ? " يتحركان" : " تتحرك";
  std::string text = countedText(setOut, nouns::army) + moves + " إلى " + std::string(place);
  if (noRoute > 0) text += " (" + std::to_string(noRoute) + " لم تجد طريقاً)";
  return CommandResult::done(std::move(text));
}

CommandResult gather(CommandExecutor& x, int country, const CommandArgs& a) {
  int p = x.readProvince(a["p"]);
  auto [setOut, noRoute] = x.sim().command().gather(country, p);
  return gatherAnswer(setOut, noRoute, provinceName(x, p));
}

CommandResult guardBordersAnswer(int covered, int borderProvinces) {
  // Tested before the covered count. A country without land borders also covers 0 provinces, and
  // would otherwise be told that it lacks armies.
  if (borderProvinces <= 0) return CommandResult::fail("لا حدود برية لدولتنا مع أحد");
  if (covered <= 0) return CommandResult::fail("لا توجد جيوش متاحة للتوزيع");
  std::string text = "عادت الجيوش إلى الوطن وتوزعت على " + std::to_string(covered) + " من " +
                     countedText(borderProvinces, nouns::borderProvince, CountCase::after) + " بتمركز دفاعي";
  // With 4 of 6 border provinces covered the hint to train more soldiers is added; with 6 of 6 it
  // is left out.
  if (covered < borderProvinces) text += ". لم تكفِ القوات لكل الحدود: درّب جنوداً أكثر لتغطية البقية";
  return CommandResult::done(std::move(text));
}

CommandResult guardBorders(CommandExecutor& x, int country, const CommandArgs&) {
  auto [moves, covered, borders] = x.sim().command().guardBorders(country);
  return guardBordersAnswer(covered, borders);
}

CommandResult milAid(CommandExecutor& x, int country, const CommandArgs& a) {
  int receiver = x.readCountry(a["c"]);
  UnitMap units = CommandExecutor::readUnitMap(a["units"]);
  std::string text =
      "انطلقت شحنة الدعم إلى " + x.nameOf(receiver) + ": تصل خلال " + std::to_string(kDeliveryDays) + " أيام";
  return CommandResult::of(x.sim().command().sendAid(country, receiver, units), std::move(text));
}

CommandResult allStance(CommandExecutor& x, int country, const CommandArgs& a) {
  ArmyStance stance = a.name<ArmyStance>("s");
  // The pointers lead to the live armies, so the loop below changes the state directly. Only
  // armies that the command system returns are touched, and the answer counts exactly those; an
  // empty list still succeeds with a count of 0.
  std::vector<Army*> armies = x.sim().command().commandable(country);
  for (Army* army : armies) army->stance = stance;
  return CommandResult::done("كل الجيوش (" + std::to_string(armies.size()) + ") في وضع " +
                             kStanceLabels[enumIndex(stance)]);
}

CommandResult returnProvince(CommandExecutor& x, int country, const CommandArgs& a) {
  int p = x.readProvince(a["p"]);
  // The former owner is not looked up here; whether and to whom the province goes back is decided
  // by the war system.
  std::string text = "أُعيد " + provinceName(x, p) + " إلى صاحبه";
  return CommandResult::of(x.sim().war().returnProvince(country, p), std::move(text));
}

}  // namespace dravik::actions
