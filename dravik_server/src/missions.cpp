// The server's side of missions: the baseline of every mission counter per
// country and period, the rewards paid per account and period, the daily step
// that keeps only the current week's and day's entries, the missions view and
// the claim.

#include "missions.h"

#include <algorithm>
#include <cmath>

#include "command_desk.h"
#include "engine/core/sim.h"
#include "engine/season/mission_system.h"
#include "model/json_util.h"
#include "player_registry.h"

#include <boost/json/array.hpp>

namespace dravik {

RoundMissions::RoundMissions(Wiring wiring) : w_(std::move(wiring)) {}

// keyOf picks the weekly or the daily key. A country with no baseline yet is measured on the spot,
// so its progress counts from this moment until tick() records a baseline.
double RoundMissions::_progress(int country, const MissionDef& def, KeyOf keyOf) const {
  MissionSystem& missions = w_.round->sim->missions();
  const std::string k = (this->*keyOf)(std::to_string(country), def.id);
  const double baseline = base.contains(k) ? base.at(k) : missions.measure(country, def.id);
  return missions.progress(country, def, baseline);
}

// Round 3, week 2, subject 5 and mission "m" give "3:2:5:m". Baselines use the country number as
// subject, paid rewards the account's token; tick() and renewed() depend on this layout.
std::string RoundMissions::key(std::string_view subject, std::string_view mission) const {
  const GameRound& round = *w_.round;
  return std::to_string(round.id) + ":" + std::to_string(round.sim->missions().week()) + ":" +
         std::string(subject) + ":" + std::string(mission);
}

// The "d" keeps the periods apart: day 2 gives "3:d2:5:m", which never equals the key of week 2.
std::string RoundMissions::dailyKey(std::string_view subject, std::string_view mission) const {
  const GameRound& round = *w_.round;
  return std::to_string(round.id) + ":d" + std::to_string(round.sim->missions().dayIndex()) + ":" +
         std::string(subject) + ":" + std::string(mission);
}

json::object RoundMissions::viewFor(const PlayerRecord& account) const {
  MissionSystem& missions = w_.round->sim->missions();
  const int country = static_cast<int>(account.country.value_or(-1));
  // Real hours per game day: at 30 real minutes a day this is 0.5, so 4 days left are shown as 2
  // hours.
  const double hourOfDays = w_.round->realMinutesPerDay() / 60;
  auto rows = [&](const std::vector<MissionDef>& defs, KeyOf keyOf) {
    json::array list;
    for (const MissionDef& def : defs) {
      const double progress = _progress(country, def, keyOf);
      list.push_back(json::object{{"id", def.id},
                                  {"name", def.name},
                                  {"how", def.how},
                                  {"icon", def.icon},
                                  {"gold", def.gold},
                                  {"target", def.target},
                                  {"progress", progress},
                                  {"done", progress >= def.target},
                                  {"paid", paid.contains((this->*keyOf)(account.token, def.id))}});
    }
    return list;
  };
  json::object view;
  view["week"] = missions.week() + 1;
  view["hoursLeft"] = static_cast<double>(missions.daysLeft()) * hourOfDays;
  view["gold"] = account.gold;
  view["list"] = rows(missions.current(), &RoundMissions::key);
  view["dailyHoursLeft"] = static_cast<double>(missions.dailyDaysLeft()) * hourOfDays;
  view["daily"] = rows(missions.currentDaily(), &RoundMissions::dailyKey);
  return view;
}

void RoundMissions::tick() {
  const GameRound& round = *w_.round;
  // Nothing is dropped or recorded while the round is still registering.
  if (round.registration) return;
  MissionSystem& missions = round.sim->missions();
  // The closing colon is part of the prefix: without it, week 1 would also match the keys of week
  // 12. The round number in front makes entries of another round count as past too.
  const std::string week = std::to_string(round.id) + ":" + std::to_string(missions.week()) + ":";
  const std::string day = std::to_string(round.id) + ":d" + std::to_string(missions.dayIndex()) + ":";
  const auto past = [&](const std::string& k) { return !k.starts_with(week) && !k.starts_with(day); };
  // The drop comes before the recording below, and both sets use the same test. Only a real
  // removal marks the state dirty, so an idle day causes no new text to write.
  bool dropped = base.eraseIf([&](const auto& row) { return past(row.first); }) > 0;
  dropped |= std::erase_if(paid, past) > 0;
  if (dropped) dirty = true;
  const std::vector<MissionDef> weekly = missions.current();
  const std::vector<MissionDef> daily = missions.currentDaily();
  for (const auto& a : w_.players->all()) {
    if (!w_.members.leads(*a)) continue;
    // Relies on leads() holding only for accounts that have a country.
    const int country = static_cast<int>(*a->country);
    const std::string subject = std::to_string(country);
    auto record = [&](const std::vector<MissionDef>& defs, KeyOf keyOf) {
      for (const MissionDef& def : defs) {
        const std::string k = (this->*keyOf)(subject, def.id);
        // An existing baseline is never measured again, as that would wipe the progress made
        // since. It also means a second leader of the same country adds nothing.
        if (base.contains(k)) continue;
        base[k] = missions.measure(country, def.id);
        dirty = true;
      }
    };
    record(weekly, &RoundMissions::key);
    record(daily, &RoundMissions::dailyKey);
  }
}

// Every refusal returns before anything is changed, so a refused claim leaves the gold, the paid
// set and the dirty flag as they were.
std::optional<std::string> RoundMissions::claim(PlayerRecord& account, std::string_view mission, bool daily) {
  if (!w_.members.leads(account) || w_.commands->noGold()) return "المهمات متاحة لقادة الدول في جولة بالذهب";
  MissionSystem& missions = w_.round->sim->missions();
  const std::vector<MissionDef> defs = daily ? missions.currentDaily() : missions.current();
  const KeyOf keyOf = daily ? &RoundMissions::dailyKey : &RoundMissions::key;
  // Only the missions of the current period are searched, so an id from a past week or day is
  // refused even if it was completed then.
  const auto def =
      std::find_if(defs.begin(), defs.end(), [&](const MissionDef& d) { return d.id == mission; });
  if (def == defs.end()) return "هذه المهمة ليست من مهمات الفترة الحالية";
  const std::string claimed = (this->*keyOf)(account.token, def->id);
  if (paid.contains(claimed)) return "استلمت جائزة هذه المهمة";
  // A counter that cannot be measured pays nothing.
  const int country = static_cast<int>(*account.country);
  const double progress = _progress(country, *def, keyOf);
  // The finite tests are needed because a comparison with NaN is false: a NaN progress would pass
  // "progress < target" and be paid. Reaching the target exactly is enough, as in the view's
  // "done".
  if (!std::isfinite(progress) || !std::isfinite(def->target) || progress < def->target)
    return "لم تكتمل المهمة بعد";
  // The paid mark and the gold change together, ahead of the notices and the save, so the save
  // finds both in place and a repeated claim is refused.
  paid.insert(claimed);
  dirty = true;
  account.gold += def->gold;
  // A paid reward is kept: the accounts marked changed, the wallet told, the line logged, the save queued.
  w_.keeping.markChanged();
  w_.notices.pushWallet(account, "أنجزت مهمة «" + def->name + "»: +" + std::to_string(def->gold) + " ذهب");
  w_.log(account.name + " completed mission " + def->id + " (+" + std::to_string(def->gold) + " gold)");
  w_.keeping.save();
  return std::nullopt;
}

void RoundMissions::clear() {
  base.clear();
  paid.clear();
  // Set even if both were empty, so the next takeChanged() returns a text that replaces the old
  // round's entries.
  dirty = true;
}

// Taking the text clears the flag, so the caller owns writing it: a second call returns none until
// something changes again.
std::optional<std::string> RoundMissions::takeChanged() {
  if (!dirty) return std::nullopt;
  dirty = false;
  json::object baseJson;
  for (const auto& [k, value] : base) baseJson[k] = value;
  json::array paidJson;
  for (const auto& k : paid) paidJson.push_back(json::value(k));
  return writeJson(json::object{{"base", std::move(baseJson)}, {"paid", std::move(paidJson)}});
}

// Only the paid set is rewritten, since baselines are kept under country numbers. With old "A" and
// new "B", "3:2:A:m" becomes "3:2:B:m"; daily keys change in the same way.
void RoundMissions::renewed(const std::string& old, const std::string& now) {
  // A key is "round:period:token:mission"; a token holds no ":".
  const std::string from = ":" + old + ":";
  // The new keys are gathered aside and merged after the loop, so the walk never meets a key it
  // has just made. A key already present under the new token stays single.
  std::set<std::string> moved;
  for (auto it = paid.begin(); it != paid.end();) {
    const std::size_t at = it->find(from);
    if (at == std::string::npos) {
      ++it;
      continue;
    }
    moved.insert(it->substr(0, at) + ":" + now + ":" + it->substr(at + from.size()));
    it = paid.erase(it);
  }
  if (moved.empty()) return;
  paid.merge(moved);
  dirty = true;
}

}  // namespace dravik
