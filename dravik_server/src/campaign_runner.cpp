// A campaign's start with its checks and its daily driver, which runs the
// phase that is due.

#include "campaign_runner.h"
#include "campaign_views.h"

#include <algorithm>
#include <cmath>

#include "engine/core/sim.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/military_system.h"

namespace dravik {

namespace {

constexpr auto kCampaignLongestRun = std::chrono::seconds(7 * 24 * 3600);

}  // namespace

CampaignRunner::CampaignRunner(Sim& sim) : CampaignPhases(sim) {}

// All checks come before the first change to the state, so a CampaignRefusal from them leaves the
// round as it was.
Campaign CampaignRunner::start(int target, int attacker, std::int64_t id, std::int64_t round, bool supply,
                               const std::vector<int>& provinces, UtcTime now) {
  GameState& s = sim_.state;
  // A country with no controlled province counts as fallen even while its alive flag is set.
  auto fallen = [&](int c) {
    return c < 0 || c >= s.n() || !s.countries[static_cast<std::size_t>(c)].alive ||
           sim_.index.controlled(c).empty();
  };
  if (attacker == target) throw CampaignRefusal("اختر دولة أخرى للهجوم عليها");
  if (fallen(attacker)) throw CampaignRefusal("الدولة المهاجمة سقطت");
  if (fallen(target)) throw CampaignRefusal("الدولة المستهدفة سقطت");
  const std::vector<int> candidates = campaignOwnProvinces(sim_, target);
  std::vector<int> targets;
  if (provinces.empty()) {
    targets = candidates;
  } else {
    // Keeps the requested order and silently drops repeats and provinces that are not candidates:
    // with candidates 5 and 7, the request 5, 5, 9 gives 5 alone.
    for (int p : provinces)
      if (std::find(candidates.begin(), candidates.end(), p) != candidates.end() &&
          std::find(targets.begin(), targets.end(), p) == targets.end())
        targets.push_back(p);
  }
  if (targets.empty()) throw CampaignRefusal("اختر إقليماً واحداً على الأقل من أقاليم " + _name(target));

  Campaign c;
  c.id = id;
  c.round = round;
  c.by = attacker;
  c.at = target;
  c.targets = std::move(targets);
  c.supplied = supply;
  c.start = now;
  c.startDay = _today();
  c.note(_today(), "بدأ هجوم " + _name(attacker) + " على " + _name(target) + ": " +
                       std::to_string(c.targets.size()) + " إقليماً" +
                       (supply ? "، مع تزويد المهاجم بكل ما يلزم" : "، بقوات المهاجم وحدها"));
  _war(c);
  // The medieval path invades at once and skips phase 1: begun on day 10, its next step is due on
  // day 13. Otherwise the missiles are due on day 11.
  if (_medieval()) {
    c.note(_today(), "لا صواريخ ولا قصف في عالم 1200: تتقدم الجيوش مباشرة");
    c.phase = 2;
    _invade(c);
    c.phase = 3;
    c.nextDay = _today() + 3;
  } else {
    _naval(c);
    c.phase = 1;
    c.nextDay = _today() + 1;
  }
  sim_.index.rebuild();
  return c;
}

bool CampaignRunner::day(Campaign& c, UtcTime now) {
  if (!c.running()) return false;
  GameState& s = sim_.state;
  auto alive = [&](int k) { return k >= 0 && k < s.n() && s.countries[static_cast<std::size_t>(k)].alive; };
  if (!alive(c.by)) {
    c.setStatus("stopped");
    c.note(_today(), "توقف الهجوم: سقطت " + _name(c.by));
    return true;
  }
  const std::vector<int> left = _left(c);
  // A fallen target country also ends the campaign as done, whatever is left of the target list.
  if (left.empty() || !alive(c.at)) {
    std::size_t taken = 0;
    for (int p : c.targets)
      if (s.provinces[static_cast<std::size_t>(p)].controller() == c.by) ++taken;
    c.setStatus("done");
    c.note(_today(), "انتهى الهجوم: لم يبق بيد " + _name(c.at) + " أي إقليم من الأهداف (احتللنا " +
                         std::to_string(taken) + " من " + std::to_string(c.targets.size()) + ")");
    return true;
  }
  // Real time, not game days. The check follows the one for completion, so a campaign that meets
  // its goal late is still done, not expired.
  if (now - c.start > kCampaignLongestRun) {
    c.setStatus("expired");
    c.note(_today(), "انتهت مهلة الهجوم (7 أيام حقيقية) وبقي " + std::to_string(left.size()) + " إقليماً");
    return true;
  }
  _war(c);
  if (_today() < c.nextDay) return false;
  // With daily calls, a modern campaign begun on day 10 runs missiles on day 11, the invasion on
  // day 12 and follow-ups on days 15, 18 and so on. The follow-up case leaves phase unchanged and
  // repeats until one of the checks above ends the campaign.
  switch (c.phase) {
    case 1:
      _missiles(c, _left(c));
      c.phase = 2;
      c.nextDay = _today() + 1;
      break;
    case 2:
      _invade(c);
      c.phase = 3;
      c.nextDay = _today() + 3;
      break;
    default:
      if (!_medieval()) _missiles(c, _left(c), true);
      _invade(c, true);
      c.nextDay = _today() + 3;
      break;
  }
  sim_.index.rebuild();
  return true;
}

}  // namespace dravik
