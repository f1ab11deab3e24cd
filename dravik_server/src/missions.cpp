// The server's side of missions: the baseline of every mission counter per
// country and period, the rewards paid per account and period, the daily step
// that keeps only the current week's and day's entries, the missions view and
// the claim.

#include <algorithm>
#include <cmath>

#include "engine/mission_system.h"
#include "engine/sim.h"
#include "player_registry.h"
#include "server.h"

namespace dravik {

namespace {

using MissionKeyOf = std::string (DravikServer::*)(std::string_view, std::string_view) const;

double _missionProgress(const DravikServer& server, const OrderedMap<std::string, double>& base, MissionSystem& missions,
                   int country, const MissionDef& def, MissionKeyOf key) {
  const std::string k = (server.*key)(std::to_string(country), def.id);
  const double baseline = base.contains(k) ? base.at(k) : missions.measure(country, def.id);
  return missions.progress(country, def, baseline);
}

}  // namespace

std::string DravikServer::_missionKey(std::string_view subject, std::string_view mission) const {
  return std::to_string(round_->id) + ":" + std::to_string(round_->sim->missions().week()) + ":" +
         std::string(subject) + ":" + std::string(mission);
}

std::string DravikServer::_dailyKey(std::string_view subject, std::string_view mission) const {
  return std::to_string(round_->id) + ":d" + std::to_string(round_->sim->missions().dayIndex()) + ":" +
         std::string(subject) + ":" + std::string(mission);
}

json::object DravikServer::_missionsFor(const PlayerRecord& account) const {
  MissionSystem& missions = round_->sim->missions();
  const int country = static_cast<int>(account.country.value_or(-1));
  const double hourOfDays = round_->realMinutesPerDay() / 60;
  auto rows = [&](const std::vector<MissionDef>& defs, MissionKeyOf key) {
    json::array list;
    for (const MissionDef& def : defs) {
      const double progress = _missionProgress(*this, missionBase, missions, country, def, key);
      list.push_back(json::object{{"id", def.id},
                                  {"name", def.name},
                                  {"how", def.how},
                                  {"icon", def.icon},
                                  {"gold", def.gold},
                                  {"target", def.target},
                                  {"progress", progress},
                                  {"done", progress >= def.target},
                                  {"paid", missionsPaid.contains((this->*key)(account.token, def.id))}});
    }
    return list;
  };
  json::object view;
  view["week"] = missions.week() + 1;
  view["hoursLeft"] = static_cast<double>(missions.daysLeft()) * hourOfDays;
  view["gold"] = account.gold;
  view["list"] = rows(missions.current(), &DravikServer::_missionKey);
  view["dailyHoursLeft"] = static_cast<double>(missions.dailyDaysLeft()) * hourOfDays;
  view["daily"] = rows(missions.currentDaily(), &DravikServer::_dailyKey);
  return view;
}

void DravikServer::_missionTick() {
  if (round_->registration) return;
  MissionSystem& missions = round_->sim->missions();
  const std::string week = std::to_string(round_->id) + ":" + std::to_string(missions.week()) + ":";
  const std::string day = std::to_string(round_->id) + ":d" + std::to_string(missions.dayIndex()) + ":";
  const auto past = [&](const std::string& key) { return !key.starts_with(week) && !key.starts_with(day); };
  bool dropped = missionBase.eraseIf([&](const auto& row) { return past(row.first); }) > 0;
  dropped |= std::erase_if(missionsPaid, past) > 0;
  if (dropped) missionsDirty = true;
  const std::vector<MissionDef> weekly = missions.current();
  const std::vector<MissionDef> daily = missions.currentDaily();
  for (const auto& a : players_->all()) {
    if (!_leads(*a)) continue;
    const int country = static_cast<int>(*a->country);
    const std::string subject = std::to_string(country);
    auto record = [&](const std::vector<MissionDef>& defs, MissionKeyOf key) {
      for (const MissionDef& def : defs) {
        const std::string k = (this->*key)(subject, def.id);
        if (missionBase.contains(k)) continue;
        missionBase[k] = missions.measure(country, def.id);
        missionsDirty = true;
      }
    };
    record(weekly, &DravikServer::_missionKey);
    record(daily, &DravikServer::_dailyKey);
  }
}

std::optional<std::string> DravikServer::_claimMission(PlayerRecord& account, std::string_view mission, bool daily) {
  if (!_leads(account) || _noGold()) return "المهمات متاحة لقادة الدول في جولة بالذهب";
  MissionSystem& missions = round_->sim->missions();
  const std::vector<MissionDef> defs = daily ? missions.currentDaily() : missions.current();
  const MissionKeyOf key = daily ? &DravikServer::_dailyKey : &DravikServer::_missionKey;
  const auto def = std::find_if(defs.begin(), defs.end(), [&](const MissionDef& d) { return d.id == mission; });
  if (def == defs.end()) return "هذه المهمة ليست من مهمات الفترة الحالية";
  const std::string claim = (this->*key)(account.token, def->id);
  if (missionsPaid.contains(claim)) return "استلمت جائزة هذه المهمة";
  // A counter that cannot be measured pays nothing.
  const int country = static_cast<int>(*account.country);
  const double progress = _missionProgress(*this, missionBase, missions, country, *def, key);
  if (!std::isfinite(progress) || !std::isfinite(def->target) || progress < def->target) return "لم تكتمل المهمة بعد";
  missionsPaid.insert(claim);
  missionsDirty = true;
  account.gold += def->gold;
  markChanged();
  _pushWallet(account, "أنجزت مهمة «" + def->name + "»: +" + std::to_string(def->gold) + " ذهب");
  _log(account.name + " completed mission " + def->id + " (+" + std::to_string(def->gold) + " gold)");
  _save();
  return std::nullopt;
}

}  // namespace dravik
