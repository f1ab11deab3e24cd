#include "engine/war/warning_system.h"

#include <algorithm>
#include <cmath>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/war/military_system.h"

namespace dravik {

namespace {

constexpr double kMarchHorizonDays = 8;
constexpr std::int64_t kForgetAfterDays = 60;

// Always after "خلال".
std::string daysText(int days) {
  return countedText(days, nouns::day, CountCase::after);
}

int shownDays(double days) {
  return std::clamp(static_cast<int>(std::ceil(days)), 1, 99);
}

}  // namespace

WarningSystem::WarningSystem(Sim& sim) : sim_(sim) {}

bool WarningSystem::_fresh(const std::string& key) {
  return given_.emplace(key, sim_.state.day).second;
}

int WarningSystem::_threatened(int province, int attacker) const {
  const GameState& s = sim_.state;
  if (province < 0 || province >= static_cast<int>(s.provinces.size())) return -1;
  const int controller = s.provinces[static_cast<std::size_t>(province)].controller();
  if (controller < 0 || controller == attacker || !s.isHuman(controller) || !s.atWar(attacker, controller))
    return -1;
  return controller;
}

void WarningSystem::daily() {
  GameState& s = sim_.state;
  if (s.day % 30 == 0) {
    std::erase_if(given_, [&](const auto& entry) { return s.day - entry.second > kForgetAfterDays; });
  }
  for (const Army& army : s.armies) {
    if (army.seaTarget >= 0) {
      _sea(army);
    } else if (!army.path.empty()) {
      _march(army);
    }
  }
  const WorldAtlas& atlas = sim_.atlas();
  for (const AirWing& wing : s.airWings) {
    if (wing.mission != AirMission::strike || !wing.target) continue;
    const int target = *wing.target;
    const int threatened = _threatened(target, wing.owner);
    if (threatened < 0 || !_fresh("air_" + std::to_string(wing.id) + "_" + std::to_string(target))) continue;
    sim_.notify(threatened, SimNotice(NoticeKind::danger,
                                      "إنذار جوي: طيران " + s.nameOf(wing.owner) + " يستعد لقصف " +
                                          atlas.provinces[static_cast<std::size_t>(target)].nameAr +
                                          ". عزّز الدفاع الجوي هناك",
                                      {.province = target, .alert = true}));
  }
}

void WarningSystem::_march(const Army& army) {
  const GameState& s = sim_.state;
  double days = army.legDays - army.moveProgress;
  int goal = -1;
  int threatened = -1;
  for (std::size_t i = 0; i < army.path.size(); ++i) {
    const int province = army.path[i];
    if (i > 0) days += sim_.military().legDays(army, province);
    if (days > kMarchHorizonDays) return;
    threatened = _threatened(province, army.owner);
    if (threatened >= 0) {
      goal = province;
      break;
    }
  }
  if (goal < 0 || !_fresh("army_" + std::to_string(army.id) + "_" + std::to_string(threatened))) return;
  const int shown = shownDays(days);
  const bool capital = sim_.atlas().countries[static_cast<std::size_t>(threatened)].capitalProvince == goal;
  sim_.notify(threatened,
              SimNotice(NoticeKind::danger,
                        "إنذار: " + army.name + " التابع لـ" + s.nameOf(army.owner) + " يتقدم نحو " +
                            sim_.atlas().provinces[static_cast<std::size_t>(goal)].nameAr + "، يصل خلال " +
                            daysText(shown),
                        {.province = goal, .pause = capital || shown < 3, .alert = true}));
}

void WarningSystem::_sea(const Army& army) {
  const GameState& s = sim_.state;
  const int target = army.seaTarget;
  const int threatened = _threatened(target, army.owner);
  if (threatened < 0 || !_fresh("sea_" + std::to_string(army.id) + "_" + std::to_string(target))) return;
  const std::string opening = army.airlift
                                  ? "إنذار: قوات محمولة جواً من " + s.nameOf(army.owner) + " تطير نحو "
                                  : "إنذار: قوة إنزال من " + s.nameOf(army.owner) + " تبحر نحو ";
  sim_.notify(threatened,
              SimNotice(NoticeKind::danger,
                        opening + sim_.atlas().provinces[static_cast<std::size_t>(target)].nameAr +
                            "، تصل خلال " + daysText(shownDays(army.seaDaysLeft)),
                        {.province = target, .pause = true, .alert = true}));
}

}  // namespace dravik
