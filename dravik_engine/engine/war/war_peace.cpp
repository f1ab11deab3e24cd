// The end of a war by treaty: what the terms cost the losers, the chance a
// computer side accepts them, the peace with its land, treaties and news, and
// ending every war of one country at once.

#include <algorithm>
#include <cmath>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/diplomacy/message_system.h"
#include "engine/economy/economy_system.h"
#include "engine/season/season_system.h"
#include "engine/war/military_system.h"
#include "engine/war/war_shared.h"
#include "engine/war/war_system.h"

namespace dravik {

namespace {

// Both the length of the treaty and the divisor for the daily payment. It is a double so that the
// division keeps its fraction.
constexpr double kReparationDays = 730;
constexpr std::int64_t kDemilitarizedDays = 1825;
constexpr std::int64_t kNonAggressionDays = 730;
constexpr double kPeaceRelation = 25;
constexpr double kPeaceAnnexUnrest = 20;
// A war must run longer than this, so day 240 itself still earns no bonus in acceptance.
constexpr std::int64_t kLateWarDays = 240;

// Without a number of days, endDay is left unset. The treaty is only built here; the caller must
// add it to the list and invalidate the cached treaties when done.
Treaty newTreaty(GameState& s, TreatyType type, std::int64_t a, std::int64_t b,
                 std::optional<std::int64_t> days) {
  Treaty t;
  t.id = s.newId();
  t.type = type;
  t.a = a;
  t.b = b;
  t.startDay = s.day;
  if (days) t.endDay = s.day + *days;
  return t;
}

}  // namespace

// Puts a whole set of terms on one scale for acceptance. A province of 4,000,000 people costs 2 +
// 6 = 8, reparations of a tenth of the payer's GDP cost 30 and vassalage 60, together 98.
double PeaceTerms::cost(const GameState& state, const War& war, bool attackersLose) const {
  double total = 0;
  for (const int p : annex) {
    // Unknown province numbers cost nothing rather than reading past the list.
    if (p < 0 || static_cast<std::size_t>(p) >= state.provinces.size()) continue;
    total += state.provinces[static_cast<std::size_t>(p)].population / 2'000'000 + 6;
  }
  // Reparations weigh against the wealth of the side that pays them.
  const std::int64_t payer = attackersLose ? war.leaderA() : war.leaderD();
  // A side without a valid leader counts as having no GDP; the floor of 1 in the next step then
  // keeps the division defined.
  const double gdp =
      payer >= 0 && payer < state.n() ? state.countries[static_cast<std::size_t>(payer)].gdp : 0;
  total += reparations / std::max(gdp, 1.0) * 300;
  if (vassal) total += 60;
  if (demilitarize) total += 10;
  return total;
}

// Gives a chance from 0 to 1. For terms other than a white peace, the country asked is taken to be
// on the losing side, so its own side's leader is the payer in the cost.
double WarSystem::acceptance(const War& war, const PeaceTerms& terms, int country) const {
  const GameState& s = sim_.state;
  const bool attacker = war.onAttackerSide(country);
  // war.score is positive when the attackers are ahead; turning it round for defenders makes
  // positive mean that this country is winning.
  const double score = attacker ? war.score : -war.score;
  const double late = s.day - war.startDay > kLateWarDays ? 0.1 : 0;
  const double tired = s.countries.at(static_cast<std::size_t>(country)).exhaustion;
  double chance;
  if (terms.white) {
    // A side ahead by 15 or more is moved only by exhaustion and time, up to 0.6: exhaustion 44
    // gives 0.2. Below 15 the chance starts higher: score 0 and exhaustion 30 give 0.25 + 0.4 +
    // 0.2 = 0.85.
    chance = score >= 15 ? std::min(std::max(tired / 220 + late, 0.0), 0.6)
                         : (15 - score) / 60 + 0.4 + tired / 150 + late;
  } else {
    // Losing and exhaustion are set against the price. A score of -30, exhaustion 40 and a cost of
    // 50 cancel out and leave 0.5; each 6 points of cost more or less shift the chance by 0.1.
    chance = (-score + 0.5 * tired - terms.cost(s, war, attacker)) / 60 + 0.5 + late;
  }
  return std::clamp(chance, 0.0, 1.0);
}

// Safe to call on a war already over, as it returns at once. Land is settled first, then treaties,
// then the index, and only then are emptied losers removed.
void WarSystem::makePeace(War& war, const PeaceTerms& terms, bool winnerIsAttacker, bool forced) {
  GameState& s = sim_.state;
  if (!war.active) return;
  // Must come before the land loop: _stillEnemies looks at active wars, and this one would
  // otherwise keep its own occupations in place.
  war.active = false;
  war.endDay = s.day;

  std::vector<std::int64_t> participants = war.attackers;
  for (const std::int64_t d : war.defenders)
    if (!onSide(participants, d)) participants.push_back(d);
  const std::vector<std::int64_t> winners = winnerIsAttacker ? war.attackers : war.defenders;
  const std::vector<std::int64_t> losers = winnerIsAttacker ? war.defenders : war.attackers;
  // An empty side has no leader and gives -1, which the steps that need both leaders test for.
  const int winnerLead = winners.empty() ? -1 : static_cast<int>(winners.front());
  const int loserLead = losers.empty() ? -1 : static_cast<int>(losers.front());
  for (const std::int64_t c : participants) sim_.season().startRebuild(static_cast<int>(c));

  std::vector<std::string> result;
  if (terms.white) result.emplace_back("سلام أبيض");
  for (ProvinceState& p : s.provinces) {
    // Only land where occupier and owner both fought in this war is touched; occupations from
    // other wars stay.
    if (p.occupier < 0 || !onSide(participants, p.occupier) || !onSide(participants, p.owner)) continue;
    const bool listed = std::find(terms.annex.begin(), terms.annex.end(), p.index) != terms.annex.end();
    // Listed land changes hands only if the winning side occupies it, and it goes to the occupier
    // itself, not to the side's leader.
    if (!terms.white && listed && onSide(winners, p.occupier)) {
      p.owner = p.occupier;
      p.unrest = std::min(p.unrest + kPeaceAnnexUnrest, 100.0);
      p.occupier = -1;
    } else if (!_stillEnemies(p.occupier, p.owner)) {
      // Land outside the terms goes back to its owner, unless the two still face each other in
      // another active war.
      p.occupier = -1;
    }
  }
  if (!terms.white && !terms.annex.empty())
    result.push_back(
        "ضم " + countedText(static_cast<long long>(terms.annex.size()), nouns::province, CountCase::after));

  if (winnerLead >= 0 && loserLead >= 0 && _notable(winnerLead, loserLead))
    sim_.messages().aiPost(
        winnerLead, terms.white ? "وقّعنا السلام مع " + s.nameOf(loserLead) + ". نأمل أن تكون صفحة جديدة."
                                : "انتصرنا! " + s.nameOf(loserLead) + " قبلت شروطنا وانتهت الحرب.");

  // Reparations, vassalage and demilitarization bind the two leaders alone, with the winner as the
  // first party.
  if (!terms.white && winnerLead >= 0 && loserLead >= 0) {
    if (terms.reparations > 0) {
      Treaty t = newTreaty(s, TreatyType::reparations, winnerLead, loserLead,
                           static_cast<std::int64_t>(kReparationDays));
      // The total is spread evenly: 7300 over 730 days is 10 a day.
      t.terms["perDay"] = terms.reparations / kReparationDays;
      s.treaties.push_back(std::move(t));
      result.push_back("تعويضات " + wholeNumber(terms.reparations) + " مليون");
    }
    if (terms.vassal) {
      s.treaties.push_back(newTreaty(s, TreatyType::vassal, winnerLead, loserLead, std::nullopt));
      result.emplace_back("تبعية سياسية");
    }
    if (terms.demilitarize) {
      s.treaties.push_back(
          newTreaty(s, TreatyType::demilitarizedZone, winnerLead, loserLead, kDemilitarizedDays));
      result.emplace_back("منطقة منزوعة السلاح");
    }
  }
  // Every attacker signs with every defender, in a white peace too, so two attackers and three
  // defenders make six treaties.
  for (const std::int64_t a : war.attackers) {
    for (const std::int64_t d : war.defenders) {
      s.treaties.push_back(newTreaty(s, TreatyType::nonAggression, a, d, kNonAggressionDays));
      s.addRelation(static_cast<int>(a), static_cast<int>(d), kPeaceRelation);
      s.tally(static_cast<int>(a), "peace");
      s.tally(static_cast<int>(d), "peace");
    }
  }
  s.invalidateTreaties();
  war.result = result.empty() ? std::string("انتهت الحرب") : joinTexts(result, "، ");
  // Owners and occupiers are final here. The elimination check below relies on the rebuilt owned
  // lists.
  sim_.index.invalidateBorders();
  sim_.index.rebuild();
  sim_.economy().invalidateEffects();

  for (const std::int64_t p : participants) {
    const int c = static_cast<int>(p);
    sim_.military().repatriate(c);
    CountryState& country = s.countries.at(static_cast<std::size_t>(c));
    if (onSide(winners, p)) {
      // Approval stays within 0 and 100, while prestige has no ceiling here. Losers pay in
      // approval only when terms were imposed.
      country.approval = std::min(country.approval + (terms.white ? 2 : 8), 100.0);
      country.prestige += terms.white ? 1 : 5;
    } else if (!terms.white) {
      country.approval = std::max(country.approval - 10, 0.0);
    }
  }
  // Annexation may have taken a loser's last province. A country removed here also has the
  // treaties just signed with it switched off.
  for (const std::int64_t l : losers) _eliminateIfEmpty(static_cast<int>(l));

  const std::string title = forced ? "استسلام " + s.nameOf(loserLead) + " — " + *war.result
                                   : "توقيع اتفاق سلام ينهي " + war.name + ": " + *war.result;
  std::vector<std::int64_t> named = war.attackers;
  named.insert(named.end(), war.defenders.begin(), war.defenders.end());
  s.addNews(NewsItem(s.day, NewsKind::peace, title, {.countries = std::move(named), .importance = 3}));
  for (const std::int64_t p : participants) {
    const int c = static_cast<int>(p);
    // Every human participant is told, but the game pauses only for the local player.
    if (s.isHuman(c)) sim_.notify(c, SimNotice(NoticeKind::diplomacy, title, {.pause = c == s.player}));
  }
  if (!terms.white)
    for (const std::int64_t w : winners) s.tally(static_cast<int>(w), "warsWon");

  // Counts a defended war only if the player was on the defending side, did not lose, and still
  // owns the capital.
  const int player = s.player;
  if (player >= 0 && player < s.n() && onSide(war.defenders, player) &&
      (terms.white || onSide(winners, player))) {
    const int capital = sim_.atlas().countries.at(static_cast<std::size_t>(player)).capitalProvince;
    if (capital >= 0 && static_cast<std::size_t>(capital) < s.provinces.size() &&
        s.provinces[static_cast<std::size_t>(capital)].owner == player)
      s.stats["defendedWars"] += 1;
  }
  const std::int64_t id = war.id;
  std::erase_if(s.coalitionOps, [id](const CoalitionOperation& op) { return op.war == id; });
}

// Ids are collected first and each war is looked up again by id, since ending one war changes the
// state that the next step reads. The result is the number of wars listed at the start.
int WarSystem::endWarsOf(int country) {
  GameState& s = sim_.state;
  std::vector<std::int64_t> ids;
  for (const War* w : s.warsOf(country)) ids.push_back(w->id);
  for (const std::int64_t id : ids) {
    auto it = std::find_if(s.wars.begin(), s.wars.end(), [id](const War& w) { return w.id == id; });
    if (it == s.wars.end() || !it->active) continue;
    // A leader's exit ends the war for everyone with a white peace; any other member leaves alone
    // and the war goes on.
    if (it->leaderA() == country || it->leaderD() == country) {
      makePeace(*it, PeaceTerms{.white = true}, true);
    } else {
      _leaveQuietly(*it, country);
    }
  }
  // _leaveQuietly neither brings forces home nor rebuilds the index, so both are done once here
  // after the last war.
  if (!ids.empty()) {
    s.countries.at(static_cast<std::size_t>(country)).exileHost = -1;
    sim_.military().repatriate(country);
    sim_.index.rebuild();
  }
  return static_cast<int>(ids.size());
}

}  // namespace dravik
