/*
 * Builds small worlds for tests and puts chosen situations into them. fixtureState makes the bare
 * world from an atlas, and the other functions change a state in place, so a test calls them
 * afterwards and only for what it needs. New records take their ids from the state's own newId,
 * which ties the ids to the order of the calls. signTreaty and startWar hand back the stored
 * record for the caller to finish.
 */
#include "support/fixture_state.h"

#include <limits>

#include "engine/core/scenario.h"
#include "rules/era.h"
#include "support/fixture_world.h"

namespace dravik {

GameState fixtureState(const std::string& scenario, std::int64_t seed) {
  std::shared_ptr<const WorldAtlas> atlas =
      eraOfScenario(scenario) == Era::medieval ? sharedFixtureMedievalAtlas() : sharedFixtureAtlas();
  std::vector<CountryState> countries;
  // Each country's index equals its place in the atlas list; giveStartGdp relies on this when it
  // looks up the atlas entry by c.index.
  for (std::size_t i = 0; i < atlas->countries.size(); ++i) countries.emplace_back(static_cast<int>(i));
  std::vector<ProvinceState> provinces;
  for (const ProvinceDef& p : atlas->provinces) {
    // A province stays at -1, without an owner, both when the atlas names no country for it and
    // when the name is not found among the atlas countries.
    int owner = -1;
    if (p.country) owner = atlas->indexOf(*p.country).value_or(-1);
    provinces.emplace_back(p.index, owner, static_cast<double>(p.pop));
  }
  // One cell for each ordered pair, all neutral at zero: five countries give 25 cells. The size is
  // read here because the next statement moves the countries away.
  CountryMatrix relations(countries.size() * countries.size(), 0.0f);
  GameState state(atlas, std::move(countries), Difficulty::normal, 0, std::move(provinces),
                  std::move(relations), scenario, seed);
  // As a new world starts: the first council election a year in, not on the first day.
  state.council.nextElection = 365;
  return state;
}

// Fills in only living countries whose GDP is not above zero, so a figure the test set earlier
// survives and a second call does not change it. The negated comparison also catches NaN, which a
// plain "<= 0" would let through.
void giveStartGdp(GameState& state) {
  const Era era = state.medieval() ? Era::medieval : Era::modern;
  for (CountryState& c : state.countries) {
    if (c.alive && !(c.gdp > 0))
      c.gdp = startGdp(state.atlas->countries[static_cast<std::size_t>(c.index)].gdp, era);
  }
}

// The returned reference points into the treaties vector, so use it before another treaty is
// added, since growth can move the elements. Terms set through it are written after
// invalidateTreaties has already run.
Treaty& signTreaty(GameState& state, TreatyType type, int a, int b) {
  Treaty t;
  t.id = state.newId();
  t.type = type;
  t.a = a;
  t.b = b;
  t.startDay = state.day;
  state.treaties.push_back(std::move(t));
  state.invalidateTreaties();
  return state.treaties.back();
}

// Adds a new war on every call, even between two countries already fighting. The reference is good
// only until the wars vector grows.
War& startWar(GameState& state, int attacker, int defender) {
  War war;
  war.id = state.newId();
  war.attackers = {attacker};
  war.defenders = {defender};
  state.wars.push_back(std::move(war));
  return state.wars.back();
}

// Applies to every country, human or dead ones included, and lasts until something writes these
// two fields again. The value is the largest int64, so adding even one day to it would overflow.
void holdComputers(GameState& state) {
  constexpr std::int64_t never = std::numeric_limits<std::int64_t>::max();
  for (CountryState& c : state.countries) {
    c.aiPlan = never;
    c.aiArmy = never;
  }
}

// Needs at least three countries and two provinces, as it uses the fixed indexes 0 to 2 and 0 to
// 1. Fields not set here keep their type's defaults, so the records show that a container is
// filled rather than describe a playable situation.
void fillEveryContainer(GameState& s) {
  const int a = 0, b = 1, c = 2;
  giveStartGdp(s);
  const int pa = 0, pb = 1;
  s.day = 40;
  // 33.33 has no exact binary form while 49.5 has one, so the pair covers both a rounded and an
  // exact fraction.
  s.setRelation(a, b, 33.33);
  s.setKnows(a, b, 49.5);
  s.armies.emplace_back(s.newId(), a, "الجيش الأول", pa, UnitMap{{UnitType::infantry, 5}});
  s.airWings.emplace_back(s.newId(), a, pa, AirMission::support, UnitMap{{UnitType::fighterGen4, 2}});
  s.fleets.emplace_back(s.newId(), b, pb, FleetMission::patrol, UnitMap{{UnitType::frigate, 1}});
  s.battles.emplace_back(a, b, pb, 38);
  // Reads the id back from the stored army, so this must follow the line that adds it.
  s.foughtArmies = {s.armies.back().id};
  BattleRecord record;
  record.province = pb;
  record.attacker = a;
  record.defender = b;
  record.winner = a;
  s.battleLog.push_back(record);
  StrikeReport strike;
  strike.attacker = a;
  strike.target = b;
  strike.text = "ضربة";
  s.strikeReports.push_back(strike);
  War war;
  war.id = s.newId();
  war.name = "حرب";
  war.attackers = {a};
  war.defenders = {b};
  s.wars.push_back(war);
  Treaty treaty;
  treaty.id = s.newId();
  treaty.type = TreatyType::defensePact;
  treaty.a = a;
  treaty.b = c;
  s.treaties.push_back(treaty);
  Bloc bloc;
  bloc.id = "b1";
  bloc.name = "تكتل";
  bloc.kind = "military";
  bloc.members = {a, c};
  s.blocs.push_back(bloc);
  Proposal proposal;
  proposal.id = s.newId();
  proposal.from = b;
  proposal.to = a;
  s.proposals.push_back(proposal);
  LeaderMessage letter;
  letter.id = s.newId();
  letter.from = a;
  letter.to = b;
  letter.text = "رسالة";
  s.messages.push_back(letter);
  // The same letter is reused: the second copy keeps its id, sender and text, and only the
  // recipient changes, to a negative number that is no country index.
  letter.to = -2;
  s.councilNotes.push_back(letter);
  s.bases.emplace_back(s.newId(), a, c, 7, BaseKind::army, 30);
  s.militaryOps.emplace_back(s.newId(), a, b, pb, Doctrine::blitz, "عملية", 39, std::vector<std::int64_t>{1},
                             std::vector<std::int64_t>{}, std::vector<std::int64_t>{}, UnitMap{});
  StateLoan loan;
  loan.id = s.newId();
  loan.lender = a;
  loan.debtor = b;
  s.stateLoans.push_back(loan);
  MoneyTransfer transfer;
  transfer.from = a;
  transfer.to = b;
  transfer.amount = 1234.5678;
  s.moneyTransfers.push_back(transfer);
  HeldTransfer held;
  held.id = s.newId();
  held.from = b;
  held.to = c;
  s.heldTransfers.push_back(held);
  Bond bond;
  bond.id = s.newId();
  bond.issuer = c;
  bond.holders[a] = 10;
  s.bonds.push_back(bond);
  FuturesContract future;
  future.id = s.newId();
  future.country = a;
  s.futures.push_back(future);
  CourtCase courtCase;
  courtCase.id = s.newId();
  courtCase.plaintiff = a;
  courtCase.defendant = b;
  s.courtCases.push_back(courtCase);
  s.pressPosts.push_back({s.newId(), 39, a, "بيان"});
  s.honours[a] = {"king_oil"};
  s.airHosts.push_back({a, c, 20});
  s.crises.push_back(Crisis{s.newId(), CrisisKind::oilShock, 30, 90, 1.1});
  s.inflationHistory = {0.03, 0.0312};
  TradeOffer offer;
  offer.id = s.newId();
  offer.seller = b;
  offer.item = "g:oil";
  s.offers.push_back(offer);
  LandSale sale;
  sale.id = s.newId();
  sale.province = pb;
  sale.seller = a;
  s.landSales.push_back(sale);
  SeasonRecord season;
  season.country = a;
  s.seasonRecords.insertOrAssign(a, season);
  s.wonders.owners[WonderType::canal] = b;
  // The war was copied into the list, not moved, so the local still holds the id that links this
  // operation to it.
  s.coalitionOps.emplace_back(s.newId(), war.id, a, pb, 45, std::vector<int>{a});
  s.council.permanent = {a, b};
  s.addNews(NewsItem(40, NewsKind::war, "عنوان", {.countries = {a, b}, .importance = 3}));
  PendingEvent pending;
  pending.eventId = "e1";
  pending.country = a;
  s.pendingEvents.push_back(pending);
  ScheduledEvent scheduled;
  scheduled.eventId = "e2";
  scheduled.country = b;
  scheduled.day = 50;
  s.scheduledEvents.push_back(scheduled);
  IntelOp intel;
  intel.id = s.newId();
  intel.owner = a;
  intel.target = b;
  s.intelOps.push_back(intel);
  s.straits["sundar_strait"] = c;
  s.straitRules["sundar_strait"][-1] = 0.05;
  s.straitRuleOwners["sundar_strait"] = c;
  s.straitBlocFree = {"sundar_strait"};
  s.marketBans = {"u:icbm"};
  s.marketAdds = {"g:gold"};
  AdminLetter admin;
  admin.id = s.newId();
  admin.to = a;
  admin.text = "تنبيه";
  s.adminLetters.push_back(admin);
  s.sanctions[b] = {a, c};
  // The key packs an ordered pair into one number: 0 and 1 give 1, while 1 and 0 would give 1000.
  // Pairs stay distinct as long as the second index is below 1000.
  s.visits[a * 1000 + b] = 12;
  s.stats["built"] = 3;
  s.humans = {a};
  s.shields[a] = 60;
  // Country b is listed here but not in humans, so the two lists differ and a mix-up between them
  // can show.
  s.players = {a, b};
  // Houses are filled only for a medieval state; in other eras this function leaves them
  // untouched.
  if (s.medieval()) {
    RoyalHouse house;
    house.dynasty = "بيت";
    s.medievalState.houses.insertOrAssign(a, house);
  }
}

}  // namespace dravik
