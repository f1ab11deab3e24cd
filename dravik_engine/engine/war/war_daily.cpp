// The war system's part of the day: wars that lost a side, the score and
// weariness of every running war, capitulation of a country left without
// standing land, governments in exile, and protected countries leaving wars.

#include <algorithm>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/economy/economy_system.h"
#include "engine/season/season_system.h"
#include "engine/war/military_system.h"
#include "engine/war/war_shared.h"
#include "engine/war/war_system.h"

namespace dravik {

namespace {

// Added for each active war a country is in, so two wars cost 0.04 a day. The fade below runs only
// in full peace and undoes four days of one war per day.
constexpr double kWearinessPerWar = 0.02;
constexpr double kWearinessFade = 0.08;
// In the units of provinceValue: a capital weighs as much as 15 million people more.
constexpr double kCapitalValue = 15;
// Land alone can decide the score: holding 62.5% of the enemy's value already gives 100, the most
// _score returns.
constexpr double kLandWeight = 160;
constexpr double kBattleWeight = 20;
constexpr double kLossesWeight = 15;
// Combined losses up to this number don't move the score, so a first skirmish can't swing it.
constexpr std::int64_t kLossesFloor = 1000;
constexpr double kExileReturnApproval = 10;

// One point per million people plus one, so that an empty province still counts: 3 million give 4.
double provinceValue(const ProvinceState& p) {
  return p.population / 1'000'000 + 1;
}

}  // namespace

// The order matters: the dead are taken out first, so that scores, weariness and capitulation see
// living members only. Exiles and protected countries come after the capitulations, and weariness
// fades last, so a country whose wars all ended today already recovers today.
void WarSystem::daily() {
  GameState& s = sim_.state;
  _comebacks();
  _buryFallen();
  for (War& w : s.wars) {
    if (w.active && (w.attackers.empty() || w.defenders.empty())) {
      w.active = false;
      w.endDay = s.day;
    }
  }
  // Finished wars that still have both sides stay in the list. Those _buryFallen has just closed
  // go here, as it emptied one of their sides; their outcome lives on in the news and notices.
  std::erase_if(s.wars,
                [](const War& w) { return !w.active && (w.attackers.empty() || w.defenders.empty()); });
  // Walks by index and reads the size anew each round, since a capitulation can end wars on the
  // way. Nothing uses w after that call.
  for (std::size_t i = 0; i < s.wars.size(); ++i) {
    War& w = s.wars[i];
    if (!w.active) continue;
    w.score = _score(w);
    for (const std::vector<std::int64_t>* side : {&w.attackers, &w.defenders}) {
      for (const std::int64_t c : *side) {
        CountryState& country = s.countries.at(static_cast<std::size_t>(c));
        country.exhaustion = std::min(country.exhaustion + kWearinessPerWar, 100.0);
      }
    }
    _checkCapitulation(w);
  }
  _exiles();
  _protectedOut();
  for (CountryState& c : s.countries) {
    if (c.exhaustion <= 0 || s.atWarAny(c.index)) continue;
    c.exhaustion = std::max(c.exhaustion - kWearinessFade, 0.0);
  }
}

// Counts land by owner, so occupied provinces stay in their owner's total. The minimum of 1 lets
// _score divide by it even when the side has no land left.
double WarSystem::_sideValue(const std::vector<std::int64_t>& countries) const {
  const GameState& s = sim_.state;
  double total = 0;
  for (const std::int64_t c : countries)
    for (const int p : sim_.index.owned(static_cast<int>(c)))
      total += provinceValue(s.provinces[static_cast<std::size_t>(p)]);
  return std::max(total, 1.0);
}

double WarSystem::_occupiedValue(const std::vector<std::int64_t>& owners,
                                 const std::vector<std::int64_t>& occupiers) const {
  const GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  double total = 0;
  for (const std::int64_t c : owners) {
    for (const int i : sim_.index.owned(static_cast<int>(c))) {
      const ProvinceState& p = s.provinces[static_cast<std::size_t>(i)];
      // Only occupation by the given side counts; land held by a country from some other war
      // doesn't affect this war's score.
      if (p.occupier < 0 || !onSide(occupiers, p.occupier)) continue;
      total += provinceValue(p);
      // The bonus is in the occupied value but not in _sideValue, so the ratio can pass 1: a lone
      // capital of 3 million gives 19 / 4. The clamp in _score takes care of that.
      if (atlas.provinces[static_cast<std::size_t>(i)].capital) total += kCapitalValue;
    }
  }
  return total;
}

// Positive favours the attackers. If they hold 10 of the defenders' 40 points and lose no land,
// that is 40; three battles won to one add 10; losses of 1000 against the defenders' 4000 add 15 *
// 3000 / 5000 = 9; the score is 59.
double WarSystem::_score(const War& war) const {
  double score = kLandWeight * (_occupiedValue(war.defenders, war.attackers) / _sideValue(war.defenders) -
                                _occupiedValue(war.attackers, war.defenders) / _sideValue(war.attackers));
  const std::int64_t battles = war.attackerWins + war.defenderWins;
  if (battles > 0)
    score += kBattleWeight * static_cast<double>(war.attackerWins - war.defenderWins) /
             static_cast<double>(battles);
  const auto lost = [&war](const std::vector<std::int64_t>& side) {
    std::int64_t n = 0;
    for (const std::int64_t c : side) n += war.losses.valueOr(c, 0);
    return n;
  };
  const std::int64_t attackersLost = lost(war.attackers);
  const std::int64_t defendersLost = lost(war.defenders);
  const std::int64_t both = attackersLost + defendersLost;
  if (both > kLossesFloor)
    score += kLossesWeight * static_cast<double>(defendersLost - attackersLost) / static_cast<double>(both);
  return std::clamp(score, -100.0, 100.0);
}

// A member gives in when it still owns land but none of it is standing. It goes into exile if some
// country will host it; otherwise the other side takes the land it occupies, and the war ends if
// the member was alone on its side.
void WarSystem::_checkCapitulation(War& war) {
  GameState& s = sim_.state;
  for (const bool defenders : {true, false}) {
    // A copy, because members are erased from the war's own list inside the loop.
    const std::vector<std::int64_t> members = defenders ? war.defenders : war.attackers;
    for (const std::int64_t m : members) {
      const int member = static_cast<int>(m);
      const std::vector<int>& owned = sim_.index.owned(member);
      if (owned.empty() || std::any_of(owned.begin(), owned.end(), [this](int p) { return _standing(p); }))
        continue;
      if (const std::optional<int> host = exileHost(member, &war)) {
        _goIntoExile(member, *host);
        continue;
      }
      const std::vector<std::int64_t> takers = defenders ? war.attackers : war.defenders;
      const std::vector<int> takerList(takers.begin(), takers.end());
      _takeWasteland(member, takerList);
      // Read from the index again after _takeWasteland, and limited to provinces occupied by this
      // war's other side. Land held by anyone else isn't annexed here.
      std::vector<int> taken;
      for (const int p : sim_.index.owned(member))
        if (onSide(takers, s.provinces[static_cast<std::size_t>(p)].occupier)) taken.push_back(p);
      std::vector<std::int64_t>& side = defenders ? war.defenders : war.attackers;
      // The last member can't just leave, since that would empty the side, so the war is closed by
      // a peace that carries the annexations. The return is needed because the war is over and its
      // sides must not be walked further.
      if (side.size() == 1) {
        makePeace(war, PeaceTerms{.annex = taken}, defenders, true);
        return;
      }
      // With partners left, the member alone drops out and the war goes on for them.
      std::erase(side, m);
      _annex(taken);
      _eliminateIfEmpty(member, std::vector<int>(side.begin(), side.end()));
    }
  }
}

// Settles each government in exile once a day: it returns if a province is standing again, stays
// while a host is found, and otherwise faces capitulation and falls.
void WarSystem::_exiles() {
  GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  for (int c = 0; c < s.n(); ++c) {
    CountryState& country = s.countries[static_cast<std::size_t>(c)];
    if (!country.alive || country.exileHost < 0) continue;
    const NoticeOptions loud{.pause = true, .alert = true};
    // A government in exile with no recorded day gets its term counted from today, and is told so.
    if (country.exileDay < 0) {
      country.exileDay = s.day;
      sim_.notify(c, SimNotice(NoticeKind::danger,
                               "حكومتنا في المنفى منذ مدة: أمامنا " + _exileLeft(c) +
                                   " لتحرير أي إقليم من أرضنا، وإلا تسقط الحكومة وتُضم أرضنا لمن يحتلها",
                               loud));
    }
    // One standing province is enough to return. Clearing the host ends the exile, and the
    // approval gained is capped at 100.
    const std::vector<int>& owned = sim_.index.owned(c);
    const auto standing = std::find_if(owned.begin(), owned.end(), [this](int p) { return _standing(p); });
    if (standing != owned.end()) {
      const std::string& province = atlas.provinces[static_cast<std::size_t>(*standing)].nameAr;
      country.exileHost = -1;
      country.approval = std::min(country.approval + kExileReturnApproval, 100.0);
      s.addNews(NewsItem(s.day, NewsKind::war,
                         "عودة حكومة " + s.nameOf(c) + " من المنفى بعد تحرير " + province,
                         {.countries = {c}, .importance = 3}));
      sim_.notify(c, SimNotice(NoticeKind::success,
                               "تحررت " + province + "! عادت حكومتنا من المنفى ونحكم دولتنا من جديد", loud));
      continue;
    }
    // The host is looked up anew each day, so the exile can move when the old one no longer
    // serves.
    if (const std::optional<int> host = exileHost(c)) {
      _goIntoExile(c, *host);
      // Five sixths of the term: with 30 days from day 100 the mark is day 125. The test asks that
      // today has reached the mark and yesterday had not, so the warning is sent once.
      const double mark = static_cast<double>(country.exileDay) + exileDays() * 5 / 6;
      const auto today = static_cast<double>(s.day);
      if (today >= mark && today - 1 < mark)
        sim_.notify(
            c, SimNotice(NoticeKind::danger,
                         "بقي " + _exileLeft(c) + " على سقوط حكومتنا في المنفى: حرروا أي إقليم من أرضنا الآن",
                         loud));
      continue;
    }
    // With no host, the country's wars get the first chance to settle its land. Ownership is read
    // again afterwards, and _fall is left for a country that is still alive with land but none of
    // it standing.
    for (War* w : s.warsOf(c)) _checkCapitulation(*w);
    const std::vector<int>& left = sim_.index.owned(c);
    if (country.alive && !left.empty() &&
        std::none_of(left.begin(), left.end(), [this](int p) { return _standing(p); }))
      _fall(c);
  }
}

// Applies to online games only. If a leader of either side is shielded the whole war ends in a
// white peace; otherwise the shielded members leave and the rest fight on.
void WarSystem::_protectedOut() {
  GameState& s = sim_.state;
  if (!s.settings.online) return;
  // Wars are remembered by id and looked up each time, because making peace or withdrawing a
  // member can change the list or end a war that is still to come.
  std::vector<std::int64_t> ids;
  for (const War& w : s.wars)
    if (w.active) ids.push_back(w.id);
  for (const std::int64_t id : ids) {
    auto it = std::find_if(s.wars.begin(), s.wars.end(), [id](const War& w) { return w.id == id; });
    if (it == s.wars.end() || !it->active) continue;
    War& war = *it;
    // A war that already waits out a country's shield, as a purchase alone on its side
    // leaves it, is not ended for that shield: it goes on when the shield ends.
    SeasonSystem& season = sim_.season();
    const auto protectedIn = [&](std::int64_t c) {
      const int country = static_cast<int>(c);
      if (!_shielded(country)) return false;
      // A shield counts while protection is left, or when it outlasts the ceasefire. With no
      // protection left, a ceasefire until day 30 and a shield until 40 pull the country out; a
      // ceasefire until day 50 doesn't.
      return season.protectionLeft(country) > 0 || war.ceasefireUntil < season.shieldUntil(country);
    };
    // Collected before anyone leaves, so that the sides aren't changed while they are being read.
    std::vector<int> shielded;
    for (const std::vector<std::int64_t>* side : {&war.attackers, &war.defenders})
      for (const std::int64_t c : *side)
        if (protectedIn(c)) shielded.push_back(static_cast<int>(c));
    if (shielded.empty()) continue;
    if (protectedIn(war.leaderA()) || protectedIn(war.leaderD())) {
      makePeace(war, PeaceTerms{.white = true}, true);
      std::vector<std::int64_t> named = war.attackers;
      named.insert(named.end(), war.defenders.begin(), war.defenders.end());
      s.addNews(NewsItem(s.day, NewsKind::peace,
                         "انتهت " + war.name + " بسلام أبيض: لا حروب مع دولة تحت الحماية",
                         {.countries = std::move(named), .importance = 1}));
      continue;
    }
    for (const int leaver : shielded) {
      // Asked before the withdrawal, while the country is still on a side and has enemies to name.
      const std::vector<std::int64_t> opposing = war.enemiesOf(leaver);
      _withdraw(war, leaver);
      sim_.notify(leaver, SimNotice(NoticeKind::info,
                                    "خرجت من " + war.name + " دون أي عقوبة: لا حروب لدولة تحت الحماية",
                                    {.alert = true}));
      for (const std::int64_t o : opposing)
        if (s.isHuman(static_cast<int>(o)))
          sim_.notify(static_cast<int>(o), SimNotice(NoticeKind::info, s.nameOf(leaver) + " خرجت من " +
                                                                           war.name + ": هي تحت الحماية"));
    }
  }
}

// Works in two passes. The first closes wars in which one whole side is dead and releases the land
// the survivors hold from the fallen; the second strikes the dead from wars that go on.
void WarSystem::_buryFallen() {
  GameState& s = sim_.state;
  bool anyFallen = false;
  const auto dead = [&s](std::int64_t c) { return !s.countries.at(static_cast<std::size_t>(c)).alive; };
  for (War& war : s.wars) {
    if (!war.active) continue;
    std::vector<std::int64_t> fallen;
    for (const std::vector<std::int64_t>* side : {&war.attackers, &war.defenders})
      for (const std::int64_t c : *side)
        if (dead(c)) fallen.push_back(c);
    if (fallen.empty()) continue;
    anyFallen = true;
    // A war that goes on keeps its fallen until every war is seen, so that what it holds of them
    // stays whichever war comes first.
    if (!std::all_of(war.attackers.begin(), war.attackers.end(), dead) &&
        !std::all_of(war.defenders.begin(), war.defenders.end(), dead))
      continue;
    // Once the fallen are out of both lists, what is left of them is the survivors. If both sides
    // died, nobody remains to be notified, but the news still appears.
    for (const std::int64_t f : fallen) {
      std::erase(war.attackers, f);
      std::erase(war.defenders, f);
    }

    std::vector<std::string> names;
    for (const std::int64_t f : fallen) names.push_back(s.nameOf(static_cast<int>(f)));
    war.active = false;
    war.endDay = s.day;
    war.result = "انتهت الحرب بسقوط " + joinTexts(names, " و");
    std::vector<std::int64_t> remaining = war.attackers;
    remaining.insert(remaining.end(), war.defenders.begin(), war.defenders.end());
    // The land of the fallen goes back to its owner's control, unless the occupier and the owner
    // are still enemies elsewhere. That is asked after this war has been marked inactive.
    // Occupiers from outside this war keep what they hold.
    for (ProvinceState& p : s.provinces)
      if (p.occupier >= 0 && onSide(fallen, p.owner) && onSide(remaining, p.occupier) &&
          !_stillEnemies(p.occupier, p.owner))
        p.occupier = -1;
    sim_.economy().invalidateEffects();
    for (const std::int64_t r : remaining) {
      sim_.military().repatriate(static_cast<int>(r));
      sim_.notify(
          static_cast<int>(r),
          SimNotice(NoticeKind::diplomacy, *war.result + ": لم يبقَ أحد على الطرف الآخر", {.alert = true}));
    }
    std::vector<std::int64_t> named = remaining;
    named.insert(named.end(), fallen.begin(), fallen.end());
    s.addNews(NewsItem(s.day, NewsKind::peace, *war.result + " — " + war.name,
                       {.countries = std::move(named), .importance = 2}));
  }
  // Runs after the first pass is complete, so _stillEnemies above has seen the dead still listed
  // in wars that go on.
  for (War& war : s.wars) {
    if (!war.active) continue;
    std::erase_if(war.attackers, dead);
    std::erase_if(war.defenders, dead);
  }
  // One rebuild at the end covers all the occupations released above.
  if (anyFallen) sim_.index.rebuild();
}

}  // namespace dravik
