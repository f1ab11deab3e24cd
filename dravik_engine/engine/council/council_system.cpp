// The council's day. Online rounds have no seats: every motion is judged at
// once, sanctions run one real day and only the owner's truce stops wars.
// Offline, motions wait seven days for the members' votes, seats are elected
// yearly and long bloody wars draw ceasefire motions.

#include "engine/council/council_system.h"

#include <algorithm>

#include "engine/core/sim.h"

namespace dravik {

namespace {

// Runs the council's daily step over the shared world state. One flag picks the path: online,
// council stops are undone before the owner's truce is laid on, then pending motions are decided;
// offline, elections come first, then due votes. Both paths share the expiry and truce passes and
// end by dropping old records. Deciding a motion can grow the resolution list, so no reference
// into it is used after a call that decides.
constexpr std::int64_t kVotingDays = 7;
constexpr std::int64_t kCeasefireCheckEvery = 30;
constexpr std::int64_t kCeasefireWarDays = 90;
constexpr std::int64_t kCeasefireLosses = 20'000;
constexpr std::int64_t kKeptDays = 720;

}  // namespace

CouncilSystem::CouncilSystem(Sim& sim) : sim_(sim) {}

void CouncilSystem::daily() {
  GameState& s = sim_.state;
  CouncilState& c = s.council;
  const bool online = playersOnly();
  if (online) {
    if (!c.permanent.empty() || !c.elected.empty() || c.president >= 0) {
      c.permanent.clear();
      c.elected.clear();
      c.president = -1;
      c.playersOnly = true;
    }
  } else if (s.day >= c.nextElection) {
    _election();
  }

  if (online) {
    // Must precede the owner's hold, so that the release cannot undo the ceasefire dates the hold
    // sets.
    endCouncilStops();
    _holdOwnerTruce();
    const int day = realDay();
    // Judging files and moves resolutions, so each is found again by id.
    std::vector<std::int64_t> ids;
    ids.reserve(c.resolutions.size());
    for (const Resolution& r : c.resolutions) ids.push_back(r.id);
    for (std::int64_t id : ids) {
      Resolution* r = _byId(id);
      if (!r) continue;
      if (r->state == "pending") {
        if (r->type == ResolutionType::lift) {
          // The flag closes the vote once a real day of game days has passed: if realDay() is 24,
          // a lift filed on day 100 closes on day 124.
          _settleLift(*r, s.day - r->day >= day);
        } else {
          judge(*r);
        }
        r = _byId(id);
        if (!r) continue;
      }
      // Runs before the cap below, because the fixed term it sets exempts the resolution from that
      // cap.
      _holdNuclear(*r);
      if (r->state == "passed" && lasting(r->type) && !r->fixedTerm && r->until.value_or(0) > s.day + day)
        r->until = s.day + day;
    }
  }

  // By index: a decision may file more resolutions behind this one.
  for (std::size_t i = 0; i < c.resolutions.size(); ++i) {
    Resolution& r = c.resolutions[i];
    if (!online && r.state == "pending" && s.day - r.day >= kVotingDays) {
      _vote(r);
      // Enacting may have moved the list, so r must not be read again in this pass.
      continue;
    }
    // The last day is inclusive: a term until day 124 still holds on 124 and expires on 125.
    if (r.state == "passed" && r.until && *r.until < s.day) r.state = "expired";
  }

  if (truceActive()) {
    for (War& w : s.wars)
      if (w.active && w.ceasefireUntil < c.truceUntil) w.ceasefireUntil = c.truceUntil;
  }

  if (!online && s.day % kCeasefireCheckEvery == 0) {
    for (std::size_t i = 0; i < s.wars.size(); ++i) {
      const War& w = s.wars[i];
      // Wars are examined on multiples of 30 only, so one begun on day 10 turns 90 days old on day
      // 100 but is first considered on day 120.
      if (!w.active || s.day - w.startDay < kCeasefireWarDays) continue;
      std::int64_t losses = 0;
      for (const auto& [country, lost] : w.losses) losses += lost;
      if (losses < kCeasefireLosses) continue;
      const std::int64_t warId = w.id;
      // A pending or passed resolution for this war blocks another; a failed or expired one does
      // not.
      if (std::any_of(c.resolutions.begin(), c.resolutions.end(), [&](const Resolution& r) {
            return r.warId == warId && (r.state == "pending" || r.state == "passed");
          }))
        continue;
      const auto attacker = static_cast<int>(w.leaderA());
      const std::optional<int> proposer = _neutralProposer(attacker, static_cast<int>(w.leaderD()));
      if (!proposer) continue;
      // A refusal (the attacker gone, say) files nothing.
      (void)propose(*proposer, ResolutionType::ceasefire, attacker, {.free = true, .warId = warId});
    }
  }

  // Age counts from the resolution's own day, not its decision: one of day 100 that failed goes on
  // day 821. Pending and passed ones stay whatever their age.
  std::erase_if(c.resolutions, [&](const Resolution& r) {
    return r.state != "pending" && r.state != "passed" && s.day - r.day > kKeptDays;
  });
}

int CouncilSystem::endCouncilStops() {
  GameState& s = sim_.state;
  CouncilState& c = s.council;
  const std::int64_t yesterday = s.day - 1;
  bool lifted = false;
  for (Resolution& r : c.resolutions) {
    if (!stopsWars(r.type)) continue;
    if (r.state == "passed" && r.until.value_or(0) >= s.day) {
      r.state = "lifted";
      r.until = yesterday;
      lifted = true;
    } else if (r.state == "pending") {
      r.state = "failed";
    }
  }
  // Kept before the rewind, since the loop below recognises wars held by the truce by this old end
  // day.
  const std::int64_t truceEnd = c.truceUntil;
  if (c.truceUntil >= s.day) c.truceUntil = yesterday;
  int released = 0;
  for (War& w : s.wars) {
    if (!w.active || w.ceasefireUntil < s.day) continue;
    const double* held = s.stats.get("cf_" + std::to_string(w.id));
    // A war resumes only if its ceasefire ends on the truce's day or on the day noted in its cf_
    // statistic. Other ceasefires stand.
    if (w.ceasefireUntil != truceEnd && !(held && *held == static_cast<double>(w.ceasefireUntil))) continue;
    w.ceasefireUntil = yesterday;
    ++released;
  }
  // Later daily calls find nothing left to lift and so add no news.
  if (lifted || released > 0) {
    s.addNews(NewsItem(s.day, NewsKind::council,
                       "إدارة اللعبة: مجلس الأمن لا يوقف الحروب بعد اليوم، وعادت كل الحروب التي أوقفها",
                       {.importance = 3}));
  }
  return released;
}

void CouncilSystem::_holdOwnerTruce() {
  GameState& s = sim_.state;
  if (!ownerTruceActive()) return;
  const double from = s.stat("otFrom");
  const auto until = static_cast<std::int64_t>(s.stat("otUntil"));
  if (from == static_cast<double>(s.day)) {
    s.addNews(
        NewsItem(s.day, NewsKind::council,
                 "بدأ الإيقاف الإجباري للحرب بقرار إدارة اللعبة: كل الحروب متوقفة ولا حروب جديدة حتى ينتهي",
                 {.importance = 3}));
  }
  // Repeated daily, so a war that becomes active inside the window is held too; a longer ceasefire
  // is never shortened.
  for (War& w : s.wars)
    if (w.active && w.ceasefireUntil < until) w.ceasefireUntil = until;
}

}  // namespace dravik
