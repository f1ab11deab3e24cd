// Command rows of construction, the economy and government.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/commands/actions.h"
#include "engine/core/event_system.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/union_system.h"
#include "engine/economy/build_commands.h"
#include "engine/economy/crisis_system.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/facility_system.h"
#include "engine/economy/inflation_system.h"
#include "engine/economy/research_system.h"
#include "engine/economy/wonder_system.h"
#include "engine/politics/politics_system.h"
#include "model/json_util.h"
#include "rules/buildings.h"
#include "rules/events.h"
#include "rules/goods.h"
#include "rules/guide.h"
#include "rules/laws.h"

namespace dravik::actions {

namespace {

// The list is both the whitelist of steps guide accepts and the full set needed for the finale, so
// adding a name here also lengthens the road to the final reward. The size in the type has to grow
// with the list: a size larger than the number of names leaves empty views at the end, and an
// empty step would then be accepted and also be required for completion.
constexpr std::array<std::string_view, 13> kGuideSteps = {
    "capital",     "time",      "economy", "resources", "build",    "research", "event",
    "army_select", "army_move", "recruit", "diplomacy", "complete", "ranking"};

// These names are stored as text in the country's delegated list, so a renamed area no longer
// matches entries already stored there.
constexpr std::array<std::string_view, 3> kDelegableAreas = {"economy", "research", "military"};

bool holds(const std::vector<std::string>& set, std::string_view item) {
  return std::find(set.begin(), set.end(), item) != set.end();
}

// Returns a reference to the live country, so writes through it change the game at once. The index
// is not checked here; country has to be a valid position already, since a negative one would wrap
// to a huge unsigned value in the cast.
CountryState& acting(CommandExecutor& x, int country) {
  return x.sim().state.countries[static_cast<std::size_t>(country)];
}

// Turns a number into a Good, with enumAt deciding which numbers name one. An unknown number
// throws, while unionVote takes its good by name and answers an unknown one with a returned
// failure.
Good goodAt(const json::value& v) {
  std::optional<Good> good = enumAt<Good>(CommandExecutor::readInt(v));
  if (!good) throw InvalidCommand("سلعة غير معروفة");
  return *good;
}

}  // namespace

// The province is read before the type, so when both are bad the province is the error that gets
// reported. Whatever build returns as its refusal decides between failure and the success text.
CommandResult build(CommandExecutor& x, int country, const CommandArgs& a) {
  int p = x.readOwnProvince(country, a["p"]);
  auto type = a.name<BuildingType>("b");
  return CommandResult::of(x.sim().build().build(country, p, type), "بدأ البناء");
}

// The building is looked up with p, so the province has to be read first; that read also ties the
// province to the acting country.
CommandResult upgrade(CommandExecutor& x, int country, const CommandArgs& a) {
  int p = x.readOwnProvince(country, a["p"]);
  const BuildingInstance& building = x.readBuilding(p, a["i"]);
  return CommandResult::of(x.sim().build().upgrade(country, p, building), "بدأت الترقية");
}

// No refusal comes back from demolish, so success is reported once both reads have passed. The
// building is held by reference and is deliberately not used after the call that removes it.
CommandResult demolish(CommandExecutor& x, int country, const CommandArgs& a) {
  int p = x.readOwnProvince(country, a["p"]);
  const BuildingInstance& building = x.readBuilding(p, a["i"]);
  x.sim().build().demolish(country, p, building);
  return CommandResult::done("تمت الإزالة");
}

// A project is identified by province and type together; if two entries match both, only the first
// is cancelled. The type is read up front, but with an empty construction list the province is
// never read, so the answer is then that the project does not exist, whatever "p" holds.
CommandResult cancelProject(CommandExecutor& x, int country, const CommandArgs& a) {
  auto type = a.name<BuildingType>("b");
  const auto& projects = acting(x, country).construction;
  std::optional<std::int64_t> province;  // read when the first project is looked at
  for (const ConstructionProject& project : projects) {
    if (!province) province = CommandExecutor::readInt(a["p"]);
    if (project.province == *province && project.type == type) {
      // The loop must end here: projects refers to the live list, which cancel may alter, so
      // neither project nor the iterators can be relied on afterwards.
      x.sim().build().cancel(country, project);
      return CommandResult::done("أُلغي المشروع");
    }
  }
  throw InvalidCommand("المشروع غير موجود");
}

// Valid goods run from 0 to switches.size() - 1; with 5 switches, 4 passes and 5 is refused. The
// test is done on the 64-bit value before the cast, because -1 cast to an unsigned index would
// point far past the end. The switch is written only after both fields have passed.
CommandResult setExport(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t g = CommandExecutor::readInt(a["g"]);
  auto& switches = acting(x, country).exportAllowed;
  if (g < 0 || g >= static_cast<std::int64_t>(switches.size())) throw InvalidCommand("سلعة غير معروفة");
  const json::value& v = a["v"];
  // Only a real JSON boolean counts; 1 or "true" is treated as a malformed command rather than
  // converted.
  if (!v.is_bool()) throw MalformedCommand("export switch is not a boolean");
  switches[static_cast<std::size_t>(g)] = v.get_bool();
  return CommandResult::done();
}

CommandResult budget(CommandExecutor& x, int country, const CommandArgs& a) {
  double share = a.real("v");
  // NaN compares false with every limit, so it has to be stopped before the share reaches code
  // that compares it. The size and sign of a finite share are left to setBudget.
  if (!std::isfinite(share)) throw InvalidCommand("قيمة غير صالحة");
  auto line = a.name<BudgetLine>("l");
  x.sim().politics().setBudget(country, line, share);
  return CommandResult::done();
}

// The option is only read as a 32-bit number here; whether the law has such an option is for
// enactLaw to answer.
CommandResult law(CommandExecutor& x, int country, const CommandArgs& a) {
  std::string key = a.text("l");
  int option = CommandExecutor::readInt32(a["o"]);
  // A key no law has is a malformed command, refused before the politics system looks it up.
  if (!findLaw(key)) throw MalformedCommand("unknown law " + key);
  return CommandResult::of(x.sim().politics().enactLaw(country, key, option), "صدر القانون");
}

// The government key is passed on as plain text, so an unknown one is answered by reformGovernment
// and not by this row.
CommandResult reform(CommandExecutor& x, int country, const CommandArgs& a) {
  std::string government = a.text("g");
  return CommandResult::of(x.sim().build().reformGovernment(country, government), "تغيّر نظام الحكم");
}

CommandResult research(CommandExecutor& x, int country, const CommandArgs& a) {
  auto branch = a.name<TechBranch>("b");
  return CommandResult::of(x.sim().research().start(country, branch), "بدأ البحث");
}

// The running check is made here because cancel hands back no refusal; without it, a branch with
// no research would be reported as cancelled. The case is returned as a failure, not thrown.
CommandResult cancelResearch(CommandExecutor& x, int country, const CommandArgs& a) {
  auto branch = a.name<TechBranch>("b");
  const auto& slots = acting(x, country).research;
  bool running =
      std::any_of(slots.begin(), slots.end(), [&](const ResearchSlot& s) { return s.branch == branch; });
  if (!running) return CommandResult::fail("لا يوجد بحث جارٍ في هذا الفرع");
  x.sim().research().cancel(country, branch);
  return CommandResult::done();
}

// A decision is identified by country, event id and day, so the same event pending on two days
// stays distinguishable. The day and the choice are read only once a candidate gets that far; an
// answer to a decision that is gone therefore gets the expiry message even if those fields are
// unusable. An id that is not a string matches nothing and ends the same way.
CommandResult event(CommandExecutor& x, int country, const CommandArgs& a) {
  const json::value& id = a["e"];
  std::optional<std::int64_t> day;  // read when the first candidate is looked at
  for (const PendingEvent& pending : x.sim().state.pendingEvents) {
    if (pending.country != country || !id.is_string() || pending.eventId != id.get_string()) continue;
    if (!day) day = CommandExecutor::readInt(a["d"]);
    if (pending.day != *day) continue;
    int choice = CommandExecutor::readInt32(a["c"]);
    // Refused before anything changes, so the decision stays open; an event that has
    // left the catalogue has no choices to check and is simply answered. A card without
    // choices is acknowledged with choice 0.
    const EventDef* def = x.sim().catalog->find(pending.eventId);
    // With three choices offered is 3 and 0 to 2 pass; with an empty list max(0, 1) gives 1, so
    // only 0 passes. Without a definition offered is 0, but the test below is skipped because def
    // is null.
    const int offered = def ? std::max(static_cast<int>(def->choices.size()), 1) : 0;
    if (def && (choice < 0 || choice >= offered)) {
      throw InvalidCommand("خيار غير صالح");
    }
    // Return straight after choosing: pending belongs to the list being walked, and choose may
    // change that list.
    x.sim().events().choose(pending, choice);
    return CommandResult::done();
  }
  return CommandResult::fail("انتهت مهلة هذا القرار");
}

CommandResult buyGood(CommandExecutor& x, int country, const CommandArgs& a) {
  Good good = goodAt(a["g"]);
  double quantity = a.real("q");
  // A stock beyond what a save can hold would leave a game that no longer loads.
  if (quantity > static_cast<double>(CommandExecutor::kMaxCount)) throw InvalidCommand("كمية غير صالحة");
  return CommandResult::of(x.sim().economy().buyGood(country, good, quantity),
                           "وصل " + goodDef(good).name + " إلى المخازن");
}

// The name table can lack a category, in which case get gives null and the message falls back to
// the text from toName.
CommandResult capExpand(CommandExecutor& x, int country, const CommandArgs& a) {
  auto category = a.name<BuildingCategory>("c");
  const std::string* name = buildingCategoryNames().get(category);
  return CommandResult::of(x.sim().facilities().start(country, category),
                           "بدأ بحث توسعة «" + (name ? *name : std::string(toName(category))) + "»");
}

// The category is optional. Without one, any running work is enough to go ahead and the empty
// optional is passed to cancel; with one, a work of that very category must exist. If only
// category A is running, a request for B fails, while a request naming none goes through.
CommandResult capCancel(CommandExecutor& x, int country, const CommandArgs& a) {
  auto category = a.optName<BuildingCategory>("c");
  std::vector<CapWork> works = acting(x, country).capWorks();
  if (!category && works.empty()) return CommandResult::fail("لا توجد توسعة جارية");
  // none_of is true for an empty list, so a named category with nothing running lands here too and
  // gets the message about that category.
  if (category &&
      std::none_of(works.begin(), works.end(), [&](const CapWork& w) { return w.category == *category; })) {
    return CommandResult::fail("لا توجد توسعة جارية في هذه الفئة");
  }
  x.sim().facilities().cancel(country, category);
  return CommandResult::done("أُلغيت التوسعة");
}

CommandResult wonderStart(CommandExecutor& x, int country, const CommandArgs& a) {
  auto wonder = a.name<WonderType>("w");
  return CommandResult::of(x.sim().wonders().start(country, wonder),
                           "بدأ بناء «" + WonderSystem::wonderName(wonder) + "»: السباق انطلق");
}

// The half refund is promised in fixed text while the money is handled by the wonder system, so a
// change to the refund there needs a change here.
CommandResult wonderCancel(CommandExecutor& x, int country, const CommandArgs&) {
  return CommandResult::of(x.sim().wonders().cancel(country), "أُوقف المشروع واسترددنا نصف تكلفته");
}

// Pays one reward per step, in whatever order the steps come, and the finale with the claim that
// completes the set. That last claim brings 10 + 50 = 60 influence, though its message names only
// the finale. The finale cannot be paid twice, since by then each known step is refused as already
// done.
CommandResult guide(CommandExecutor& x, int country, const CommandArgs& a) {
  std::string step = a.optText("s");
  if (std::find(kGuideSteps.begin(), kGuideSteps.end(), step) == kGuideSteps.end()) {
    throw InvalidCommand("خطوة غير معروفة");
  }
  CountryState& c = acting(x, country);
  if (holds(c.guideDone, step)) return CommandResult::fail("استلمت مكافأة هذه الخطوة من قبل");
  // Recorded before the completion test below, so that the step being claimed counts towards the
  // full set.
  c.guideDone.push_back(step);
  double stepMoney = guideStepMoney(c);
  c.treasury += stepMoney;
  c.influence += 10;
  // Compares names rather than the length of guideDone, so a stored name that is no longer in the
  // list cannot stand in for a missing step.
  bool complete = std::all_of(kGuideSteps.begin(), kGuideSteps.end(),
                              [&](std::string_view s) { return holds(c.guideDone, s); });
  if (!complete) return CommandResult::done("مكافأة الخطوة: " + wholeMillions(stepMoney) + " مليون و10 نفوذ");
  // Computed after the step money and influence are added, so guideFinaleMoney sees the country
  // with them.
  double finale = guideFinaleMoney(c);
  c.treasury += finale;
  c.influence += 50;
  return CommandResult::done("أتممت دليل المبتدئين! مكافأة كبرى: " + wholeMillions(finale) +
                             " مليون و50 نفوذ");
}

CommandResult unionVote(CommandExecutor& x, int country, const CommandArgs& a) {
  const json::value& g = a["g"];
  std::optional<Good> good;
  if (g.is_string()) good = fromName<Good>(g.get_string());
  // Returned, not thrown: the answer still counts as a result.
  if (!good) return CommandResult::fail("سلعة غير معروفة");
  double figure = CommandExecutor::readNum(a["r"]);
  return CommandResult::of(x.sim().unions().vote(country, *good, figure),
                           "سُجّل صوتك في اتحاد منتجي " + goodDef(*good).name);
}

// Both the refusal and the success wording come from respond, so this row holds no text of its
// own.
CommandResult crisis(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t id = CommandExecutor::readInt(a["c"]);
  std::string option = a.optText("o");
  auto [refusal, text] = x.sim().crisis().respond(country, id, option);
  return CommandResult::of(std::move(refusal), std::move(text));
}

// Asking for the state that already holds is a failure, not a silent success. As an area is added
// only when absent, this row never stores it twice, and erasing the first match is enough to take
// it back.
CommandResult delegate(CommandExecutor& x, int country, const CommandArgs& a) {
  std::string area = a.text("a");
  if (std::find(kDelegableAreas.begin(), kDelegableAreas.end(), area) == kDelegableAreas.end()) {
    throw InvalidCommand("مجال غير معروف");
  }
  bool on = a.flag("on");
  auto& delegated = acting(x, country).delegated;
  bool held = holds(delegated, area);
  if (on) {
    if (held) return CommandResult::fail("الوزراء يتولون هذه المهمة أصلاً");
    delegated.push_back(area);
    return CommandResult::done("تولّى الوزراء المهمة");
  }
  if (!held) return CommandResult::fail("هذه المهمة بيدك أصلاً");
  // held guarantees that find succeeds; erasing at end() would be undefined behaviour, so the
  // check above must stay ahead of this line.
  delegated.erase(std::find(delegated.begin(), delegated.end(), area));
  return CommandResult::done("عادت المهمة إليك");
}

CommandResult goalReward(CommandExecutor& x, int country, const CommandArgs&) {
  // The goals live on the client. Single player trusts its count of finished goals; a round
  // server cannot see them, so it spaces claims by a cooldown and keeps a count of its own.
  ResearchSystem& research = x.sim().research();
  // The two names are easy to confuse: goalReward is the online path with the cooldown, goalClaim
  // the single-player one.
  GoalReward reward =
      x.sim().state.settings.online ? research.goalReward(country) : research.goalClaim(country);
  if (reward.refusal) return CommandResult::fail(*reward.refusal);
  // The influence figures, 40 for the big prize and 12 otherwise, and the quarter of research
  // progress are only worded here; they have to agree with what the research system grants.
  if (reward.big) {
    return CommandResult::done("فتحت صندوق الجوائز: " + wholeMillions(reward.amount) +
                               " مليون و40 نفوذ، وتقدمت كل أبحاثك الجارية الربع");
  }
  return CommandResult::done("مكافأة الهدف: " + wholeMillions(reward.amount) + " مليون و12 نفوذ");
}

// The 24 hours are fixed text, so the duration set in the inflation system has to match them.
CommandResult priceControls(CommandExecutor& x, int country, const CommandArgs&) {
  return CommandResult::of(x.sim().inflation().priceControls(country),
                           "ثُبّتت الأسعار 24 ساعة: التضخم ينخفض والنمو أبطأ قليلاً");
}

CommandResult absorbMoney(CommandExecutor& x, int country, const CommandArgs&) {
  return CommandResult::of(x.sim().inflation().absorb(country), "امتصصنا السيولة: انخفض التضخم نقطة كاملة");
}

}  // namespace dravik::actions
