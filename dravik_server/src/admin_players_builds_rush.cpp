// The owner's view of a player's running work (buildings under construction,
// capacity expansions, research and the world-wonder project) and the rush
// that moves it on by a share of its whole length.

#include "admin_players.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/facility_system.h"
#include "engine/economy/research_system.h"
#include "engine/economy/wonder_system.h"
#include "model/enum_table.h"
#include "model/json_util.h"
#include "net/body_fields.h"
#include "player_registry.h"
#include "round_broadcast.h"
#include "rules/buildings.h"
#include "rules/era.h"
#include "rules/research.h"
#include "teams.h"

namespace dravik {

namespace {

// Both methods answer with this one text for an unknown token, for an account that leads no
// country and for a country index outside the world, so the page cannot tell these cases apart.
const char* const kRushNotLeading = "هذا اللاعب لا يقود دولة في الجولة الحالية";
// A branch at this level has no next one. Both the view and the rush test against it before they
// ask for the definition or cost of level + 1, so those lookups never go past 5.
constexpr int kTopTechLevel = 5;

// Rounds to the nearest whole percent and holds the result in 0 to 100: 0.426 gives 43, and
// gathered work worth 1.3 of its cost still shows as 100.
std::int64_t _percentOf(double share) {
  return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::llround(100 * share)), 0, 100);
}

// One digit after the point, so 12.34 reads "12.3". snprintf cuts a longer text at the buffer's
// size instead of writing past it.
std::string _oneDecimal(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", x);
  return text;
}

// Game days as the owner reads them: real hours at the world's pace, else days.
std::string _leftText(double days, const GameSettings& settings) {
  // This must come first: turning an infinite or NaN count into an integer below would be
  // undefined.
  if (!std::isfinite(days)) return "لا يتقدم الآن";
  const double minutes = settings.realMinutesPerDay();
  // Three days at 20 real minutes a day are 60 minutes, shown as 1.0 hours. Without a real-time
  // pace the days are rounded up instead, so 2.1 days read as 3 and started days are never hidden.
  if (minutes > 0) return _oneDecimal(days * minutes / 60) + " ساعة";
  return std::to_string(static_cast<std::int64_t>(std::ceil(days))) + " يوماً";
}

}  // namespace

// Gives either the view with an empty text or no view with the refusal; callers test the first
// part. It changes nothing itself, and the values of "i", "c" and "b" in its rows are what
// rushBuilds takes back to pick one job.
std::pair<std::optional<json::object>, std::string> AdminPlayers::builds(const std::string& token) {
  const PlayerRecord* account = w_.players->byToken(token);
  if (!account || !w_.members.leads(*account)) return {std::nullopt, kRushNotLeading};
  GameState& world = w_.round->state();
  // Held until the method returns, so the building, research and wonder lookups below all run
  // inside the round's era.
  ScopedEra era(world.era);
  Sim& sim = *w_.round->sim;
  // The country is read without a check of its own, relying on leads() to have passed only
  // accounts that hold one.
  const int index = static_cast<int>(*account->country);
  if (index < 0 || index >= world.n()) return {std::nullopt, kRushNotLeading};
  const CountryState& c = world.countries[static_cast<std::size_t>(index)];

  json::array buildings;
  for (std::size_t i = 0; i < c.construction.size(); ++i) {
    const ConstructionProject& p = c.construction[i];
    // Construction counts down, so progress is what is gone from the total: 4 days left of 10 give
    // 60. A job with no length counts as complete, which also avoids the division by zero.
    const double progress = p.totalDays > 0 ? 100 * (1 - p.days / p.totalDays) : 100;
    // A job whose province is negative or beyond the atlas is still listed, with an empty place.
    const std::string place =
        p.province >= 0 && static_cast<std::size_t>(p.province) < w_.atlas->provinces.size()
            ? w_.atlas->provinces[static_cast<std::size_t>(p.province)].nameAr
            : std::string();
    // "i" is the job's position in the queue, not a lasting id. Once a job ahead of it leaves the
    // queue, the same number means another job, so the page needs a fresh view after each change.
    buildings.push_back(json::object{{"i", static_cast<std::int64_t>(i)},
                                     {"name", buildingDef(p.type).name},
                                     {"level", p.level},
                                     {"place", place},
                                     {"progress", std::clamp<std::int64_t>(std::llround(progress), 0, 100)},
                                     {"left", _leftText(p.days, world.settings)}});
  }

  json::array research;
  for (const ResearchSlot& slot : c.research) {
    const std::int64_t level = c.techLevel(slot.branch);
    if (level >= kTopTechLevel) continue;
    // The slot works towards the level after the one held, so name, cost and progress are all
    // those of next: 30 points of a cost of 120 show as 25.
    const int next = static_cast<int>(level) + 1;
    research.push_back(json::object{{"b", std::string(toName(slot.branch))},
                                    {"name", techDef(slot.branch, next).name},
                                    {"branch", techBranchNames().at(enumIndex(slot.branch))},
                                    {"level", next},
                                    {"progress", _percentOf(slot.points / techLevelCost(next))}});
  }

  json::array expansions;
  FacilitySystem& facilities = sim.facilities();
  for (const CapWork& work : c.capWorks()) {
    const double cost = facilities.cost(index, work.category);
    const auto label = buildingCategoryNames().find(work.category);
    expansions.push_back(
        json::object{{"c", std::string(toName(work.category))},
                     {"name", label != buildingCategoryNames().end() ? label->second : std::string()},
                     {"level", facilities.level(index, work.category) + 1},
                     // A category at its maximum has nothing left to do, progress or none.
                     {"progress", cost > 0 ? _percentOf(work.progress / cost) : 100}});
  }

  json::object view{{"country", world.nameOf(index)},
                    {"buildings", std::move(buildings)},
                    {"research", std::move(research)},
                    {"expansions", std::move(expansions)}};
  WonderSystem& wonders = sim.wonders();
  // The "wonder" key exists only while the country has a project; a reader must test for it,
  // unlike the three lists, which are present even when empty.
  if (const WonderProject* project = wonders.projectOf(index)) {
    view["wonder"] = json::object{{"name", WonderSystem::wonderName(project->w)},
                                  {"progress", std::llround(100 * project->fraction())},
                                  {"left", _leftText(wonders.daysLeft(*project), world.settings)}};
  }
  return {std::move(view), std::string()};
}

// Picks the jobs by kind, moves them on and, only on success, logs, marks the round changed and
// asks for a broadcast. Each refusal returns before the first change, so a refused request leaves
// the world as it was.
std::optional<std::string> AdminPlayers::rushBuilds(const json::object& body) {
  // Every field is read before anything changes: a field of the wrong type fails the request whole.
  PlayerRecord* account = w_.players->byToken(bodyText(body, "token"));
  const double percent = bodyReal(body, "percent", 100);
  const std::string kind = bodyText(body, "kind", "building");
  const bool all = bodyBool(body, "all");
  const std::string category = bodyText(body, "c");
  const std::string branch = bodyText(body, "b");
  const json::value* position = body.if_contains("i");
  // A missing or null "i" stays apart from position 0; without this, a request that names no job
  // would rush the first in the queue.
  const std::optional<std::int64_t> at =
      position && !position->is_null() ? std::optional<std::int64_t>(bodyInt(body, "i")) : std::nullopt;
  if (!account || !w_.members.leads(*account)) return kRushNotLeading;
  GameState& world = w_.round->state();
  const int index = static_cast<int>(*account->country);
  if (index < 0 || index >= world.n()) return kRushNotLeading;
  ScopedEra era(world.era);
  Sim& sim = *w_.round->sim;
  CountryState& c = world.countries[static_cast<std::size_t>(index)];
  // 25 becomes 0.25, 500 becomes 1, and zero or less becomes 0.001, so a rush never moves work
  // backwards. A percent that is not finite counts as the whole length.
  const double share = std::clamp(std::isfinite(percent) ? percent / 100 : 1.0, 0.001, 1.0);
  const std::string& name = account->name;
  std::string line;

  if (kind == "expansion") {
    // The chosen works are copied out first, because rush() is handed the country itself and the
    // loop must not walk its list meanwhile.
    std::vector<CapWork> works;
    for (const CapWork& w : c.capWorks())
      if (all || std::string(toName(w.category)) == category) works.push_back(w);
    if (works.empty()) return "لا توجد توسعة منشآت جارية بهذا الاسم";
    for (const CapWork& w : works) sim.facilities().rush(c, w, share);
    line = "owner moved " + std::to_string(works.size()) + " facility expansion(s) of " + name + " on by " +
           _oneDecimal(share * 100) + "%";
  } else if (kind == "research") {
    std::vector<TechBranch> taken;
    for (const ResearchSlot& slot : c.research)
      if (all || std::string(toName(slot.branch)) == branch) taken.push_back(slot.branch);
    if (taken.empty()) return "لا يوجد بحث جارٍ بهذا الاسم";
    for (TechBranch b : taken) {
      const std::int64_t level = c.techLevel(b);
      if (level >= kTopTechLevel) continue;
      // The share is of the next level's full cost, not of what is left: at a cost of 200, a share
      // of 0.25 adds 50 points however many are already gathered.
      sim.research().addPoints(index, b, techLevelCost(static_cast<int>(level) + 1) * share);
    }
    line = "owner moved " + std::to_string(taken.size()) + " research(es) of " + name + " on by " +
           _oneDecimal(share * 100) + "%";
  } else if (kind == "wonder") {
    WonderProject* project = sim.wonders().projectOf(index);
    if (!project) return "لا يبني مشروعاً عظيماً الآن";
    // The step is a share of n, and the result stays within 0 and n: with n 40, p 30 and a share
    // of 0.5 the sum of 50 is cut to 40.
    project->p = std::clamp(project->p + project->n * share, 0.0, static_cast<double>(project->n));
    line = "owner moved the mega project of " + name + " on by " + std::to_string(std::llround(share * 100)) +
           "%";
  } else {
    // Any kind not named above lands here, so an unknown word is treated as "building".
    std::vector<std::size_t> taken;
    if (all) {
      for (std::size_t i = 0; i < c.construction.size(); ++i) taken.push_back(i);
    } else if (at && *at >= 0 && static_cast<std::size_t>(*at) < c.construction.size()) {
      // The sign was tested before this cast; a negative position would otherwise turn into a huge
      // one.
      taken.push_back(static_cast<std::size_t>(*at));
    }
    if (taken.empty()) return "لا يوجد مبنى قيد البناء بهذا الرقم";
    std::vector<ConstructionProject> done;
    std::vector<ConstructionProject> left;
    // Splits the queue in two while keeping its order. A chosen job of 10 days with 4 left and a
    // share of 0.5 falls to -1 and is done; with a share of 0.25 it keeps 1.5 days and stays.
    for (std::size_t i = 0; i < c.construction.size(); ++i) {
      ConstructionProject& p = c.construction[i];
      if (std::find(taken.begin(), taken.end(), i) != taken.end()) p.days -= p.totalDays * share;
      // Only chosen jobs can finish here. One already at zero days but not chosen remains in the
      // queue.
      const bool finished = p.days <= 0 && std::find(taken.begin(), taken.end(), i) != taken.end();
      (finished ? done : left).push_back(p);
    }
    // The finished leave the queue before they are completed, so completing one sees the queue without them.
    c.construction = std::move(left);
    for (const ConstructionProject& p : done)
      sim.economy().completeBuilding(index, p.province, p.type, p.level, p.cost);
    // Runs once after the last completion, so the index is built from the final buildings and not
    // once per job.
    sim.index.rebuild();
    line = "owner moved " + std::to_string(taken.size()) + " building job(s) of " + name + " on by " +
           std::to_string(std::llround(share * 100)) + "%";
  }
  w_.log(line);
  w_.keeping.markChanged();
  // Names just this account's token, since the rush touched one country.
  w_.broadcast.request(std::set<std::string>{account->token});
  return std::nullopt;
}

}  // namespace dravik
