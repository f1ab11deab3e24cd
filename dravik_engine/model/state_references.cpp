/*
 * Walks a world already read into a GameState and throws at the first entry that breaks a rule: a
 * list of the wrong size, an index outside the countries or provinces, a repeated id, a country
 * facing itself, or a dead owner. Where carries the position of a value and turns it into text
 * when a check fails, while ReferenceCheck holds the two bounds and does the range tests. The
 * steps depend on their order: sizes are compared with the atlas before any index is judged, and
 * the test for living owners comes last because it indexes the country list with owners that
 * earlier steps have bounded. The state itself is read and never changed.
 */
#include "model/state_references.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/world_atlas.h"
#include "model/game_state.h"
#include "model/json_util.h"

namespace dravik {

namespace {

// Where a value sits in the saved world ("armies[3].path[2]"), spelled out only
// when a check fails: a world holds tens of thousands of references.
class Where {
 public:
  // Keeps the pointer, not a copy, so the characters must outlive this Where. String literals do;
  // a computed name must sit in a string that stays alive.
  Where(const char* name) : name_(name) {}              // NOLINT: paths are written as plain texts
  // For computed names such as "straits." plus a key. The text is moved in and name_ stays null,
  // which is how text() knows to use owned_.
  Where(std::string name) : owned_(std::move(name)) {}  // NOLINT
  Where(const char* list, std::size_t i) : name_(list), index_(i) {}

  /// The field of the entry: at("armies", i) + ".o".
  Where operator+(const char* field) const {
    // Works on a copy, so one base path can serve many fields of the same record. There is room
    // for one field only: a second + replaces the first instead of extending it.
    Where w = *this;
    w.field_ = field;
    return w;
  }
  /// An entry of a list field: at("armies", i).item(".path", k).
  Where item(const char* field, std::size_t k) const {
    // Adds the field first and the inner index after it; at("armies", 3).item(".path", 2) reads
    // armies[3].path[2].
    Where w = *this + field;
    w.fieldIndex_ = k;
    return w;
  }

  std::string text() const {
    // Joins the parts in a fixed order: name, index, field, index within the field. Parts that
    // were not set are left out, so a plain "player" comes out unchanged.
    std::string out = name_ ? std::string(name_) : owned_;
    if (index_ != kNone) out += "[" + std::to_string(index_) + "]";
    if (field_) out += field_;
    if (fieldIndex_ != kNone) out += "[" + std::to_string(fieldIndex_) + "]";
    return out;
  }

 private:
  // The largest size_t marks "no index". Zero could not serve, since entry 0 is a real position
  // that must be printed.
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  const char* name_ = nullptr;
  std::string owned_;
  std::size_t index_ = kNone;
  const char* field_ = nullptr;
  std::size_t fieldIndex_ = kNone;
};

// Stores a pointer and a number and formats nothing, which keeps it cheap enough to call for each
// record, good or bad.
Where at(const char* list, std::size_t i) {
  return Where(list, i);
}

// Every country and province index a world holds must name a country or
// province of its atlas: saves are edited by players and state messages cross
// the network, and the engine indexes its per-country lists with these values.
class ReferenceCheck {
 public:
  // The sizes are copied as signed numbers so that a negative index compares as negative; against
  // an unsigned size, -1 would turn into a huge value. They come from the state's own lists, so
  // they stand for the atlas only after checkListSizes has passed.
  explicit ReferenceCheck(const GameState& s)
      : countries_(static_cast<std::int64_t>(s.countries.size())),
        provinces_(static_cast<std::int64_t>(s.provinces.size())) {}

  // Valid indexes run from 0 to one below the count: with 200 countries, 199 passes while 200 and
  // -1 fail. Callers that accept -1 must use countryOrNone.
  void country(std::int64_t v, const Where& path) const {
    if (v < 0 || v >= countries_) fail(path.text(), "country " + std::to_string(v) + " is not in the atlas");
  }
  /// A country or -1 (none, neutral land, the world bank).
  void countryOrNone(std::int64_t v, const Where& path) const {
    // Exactly -1 is exempt. Any other negative number, -2 for instance, still goes to country()
    // and fails.
    if (v != -1) country(v, path);
  }
  void province(std::int64_t v, const Where& path) const {
    if (v < 0 || v >= provinces_) fail(path.text(), "province " + std::to_string(v) + " is not in the atlas");
  }
  void provinceOrNone(std::int64_t v, const Where& path) const {
    // Same rule as countryOrNone: -1 passes, and the remaining values must be real provinces.
    if (v != -1) province(v, path);
  }
  // Checks each entry of a list of country numbers; an empty list passes. The position is added to
  // the path given, so a bad second attacker of war 2 is reported as wars[2].a[1].
  template <class List>
  void countries(const List& list, const Where& path) const {
    std::size_t i = 0;
    for (auto v : list) {
      const std::int64_t c = static_cast<std::int64_t>(v);
      // The range is tested here first so that the path text is built for a bad entry only.
      // country() then repeats the test and throws, so both tests must keep the same bounds; if
      // they drifted apart, a bad entry could slip through the loop.
      if (c < 0 || c >= countries_) country(c, path.text() + "[" + std::to_string(i) + "]");
      ++i;
    }
  }
  // For maps whose key is the country; the values are not looked at. The key becomes part of the
  // path, as in blocs[0].ho.7, and as in countries() the text is built for a bad key only.
  template <class Map>
  void countryKeys(const Map& map, const Where& path) const {
    for (const auto& kv : map) {
      if (kv.first < 0 || kv.first >= countries_)
        country(kv.first, path.text() + "." + std::to_string(kv.first));
    }
  }

  // Static, so that checks which need no bounds, such as uniqueIds and checkListSizes, can throw
  // the same error without a ReferenceCheck at hand.
  [[noreturn]] static void fail(const std::string& path, const std::string& reason) {
    throw JsonFormatError(path, reason);
  }

 private:
  // Exclusive upper bounds, taken once at construction: the lists must not change size while this
  // object is in use.
  std::int64_t countries_;
  std::int64_t provinces_;
};

// Commands, orders and answers name records by id: within one kind, one id names one record. The
// second holder of an id fails, naming the first.
template <class List, class IdOf>
void uniqueIds(const List& list, const char* key, IdOf idOf) {
  using Id = std::decay_t<decltype(idOf(list.front()))>;
  // Each id is paired with its position, and the pairs are sorted by id and then by position.
  // Equal ids end up side by side with the earlier record first, and the list itself keeps its
  // order. Ids 5, 9, 5 sort to (5,0), (5,2), (9,1), so record 2 is reported as repeating the id of
  // record 0.
  std::vector<std::pair<Id, std::size_t>> ids;
  ids.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) ids.emplace_back(idOf(list[i]), i);
  std::sort(ids.begin(), ids.end());
  // Starts at the second pair, so a list with no entry or one entry passes without a comparison.
  for (std::size_t k = 1; k < ids.size(); ++k) {
    if (ids[k].first != ids[k - 1].first) continue;
    std::string shown;
    if constexpr (std::is_same_v<Id, std::string>) {
      // At most the first 40 bytes of a text id are quoted, so a very long id cannot swell the
      // message. The choice has to be made with if constexpr, because std::to_string does not
      // accept a std::string and the other branch would not compile.
      shown = "\"" + ids[k].first.substr(0, 40) + "\"";
    } else {
      shown = std::to_string(ids[k].first);
    }
    // The path points at the later record of the two; the earlier one is named in the reason. Both
    // texts come from the same key, so the caller's key must be the path of the list.
    ReferenceCheck::fail(at(key, ids[k].second).text() + ".id",
                         "id " + shown + " is already " + at(key, ids[k - 1].second).text() + "'s");
  }
}

// Shorthand for records that keep their id in a field called id. The type of that field decides
// whether ids are compared as numbers or as text.
template <class List>
void uniqueIds(const List& list, const char* key) {
  uniqueIds(list, key, [](const auto& record) { return record.id; });
}

// The lists the atlas fixes: one entry a country or a province, and a relation for each pair.
void checkListSizes(const GameState& s) {
  // The atlas is the measure for countries and provinces. The number of relations is instead
  // worked out from the country list, which by then has been found to match.
  const WorldAtlas& atlas = s.atlasRef();
  if (s.countries.size() != atlas.countries.size()) {
    ReferenceCheck::fail("countries", "holds " + std::to_string(s.countries.size()) +
                                          " countries, the atlas " + std::to_string(atlas.countries.size()));
  }
  if (s.provinces.size() != atlas.provinces.size()) {
    ReferenceCheck::fail("provinces", "holds " + std::to_string(s.provinces.size()) +
                                          " provinces, the atlas " + std::to_string(atlas.provinces.size()));
  }
  // The square counts ordered pairs, a country with itself included: 3 countries need 9 entries,
  // not 6 or 3.
  const std::size_t cells = s.countries.size() * s.countries.size();
  if (s.relations.size() != cells) {
    ReferenceCheck::fail("relations", "holds " + std::to_string(s.relations.size()) + " entries, not " +
                                          std::to_string(cells));
  }
}

// All five fields may be -1, since land can be without an owner, occupier or besieger. Later code
// must therefore test an owner before using it as an index, as checkOwnersAlive does.
void checkProvinceReferences(const GameState& s, const ReferenceCheck& ref) {
  for (std::size_t i = 0; i < s.provinces.size(); ++i) {
    const ProvinceState& p = s.provinces[i];
    const Where path = at("provinces", i);
    ref.countryOrNone(p.owner, path + ".o");
    ref.countryOrNone(p.occupier, path + ".oc");
    ref.countryOrNone(p.besieger, path + ".sb");
    ref.countryOrNone(p.soldBy, path + ".slb");
    ref.countryOrNone(p.takenBy, path + ".tf");
  }
}

// Ids are compared within one list at a time, so an army and a fleet may share a number. The
// second argument is the path of the list in the saved world and often differs from the member's
// name, as with airWings and "air".
void checkUniqueIds(const GameState& s) {
  for (std::size_t i = 0; i < s.armies.size(); ++i) {
    // Applies to armies alone; id 0 is accepted.
    if (s.armies[i].id < 0) ReferenceCheck::fail(at("armies", i).text() + ".id", "a negative id");
  }
  uniqueIds(s.armies, "armies");
  uniqueIds(s.airWings, "air");
  uniqueIds(s.fleets, "fleets");
  uniqueIds(s.wars, "wars");
  uniqueIds(s.treaties, "treaties");
  uniqueIds(s.blocs, "blocs");
  uniqueIds(s.proposals, "proposals");
  uniqueIds(s.bases, "bases");
  uniqueIds(s.militaryOps, "mops");
  uniqueIds(s.stateLoans, "debts");
  uniqueIds(s.heldTransfers, "htx");
  uniqueIds(s.bonds, "bnd");
  uniqueIds(s.futures, "fut");
  uniqueIds(s.courtCases, "crt");
  uniqueIds(s.pressPosts, "prs");
  uniqueIds(s.crises, "crises");
  uniqueIds(s.offers, "offers");
  uniqueIds(s.landSales, "lands");
  uniqueIds(s.coalitionOps, "operations");
  uniqueIds(s.intelOps, "intel");
  uniqueIds(s.council.resolutions, "council.r");
  uniqueIds(s.council.violations, "council.vio");
  for (std::size_t i = 0; i < s.countries.size(); ++i) {
    // Loan ids have to differ within one country only, so two countries may each hold a loan 1.
    // Fewer than two loans cannot clash, and skipping them saves building a path for those
    // countries.
    if (s.countries[i].loans.size() < 2) continue;
    // Must stay a named string: uniqueIds passes the pointer on to Where, which does not copy it.
    // A failure then reads countries[4].loans[1].id.
    const std::string loans = at("countries", i).text() + ".loans";
    uniqueIds(s.countries[i].loans, loans.c_str());
  }
}

// Armies, fleets, wings and what they fought.
void checkForceReferences(const GameState& s, const ReferenceCheck& ref) {
  // Owners and present positions go through the strict checks, so -1 is refused there.
  // checkOwnersAlive relies on this when it indexes countries by the owner of an army, fleet or
  // wing. Destinations and sea legs may be -1.
  for (std::size_t i = 0; i < s.armies.size(); ++i) {
    const Army& a = s.armies[i];
    const Where path = at("armies", i);
    ref.country(a.owner, path + ".o");
    ref.province(a.province, path + ".p");
    // Each stop of the route is checked, not just the last; an army with no route passes.
    for (std::size_t k = 0; k < a.path.size(); ++k) ref.province(a.path[k], path.item(".path", k));
    ref.provinceOrNone(a.seaTarget, path + ".sea");
    ref.provinceOrNone(a.embarkAt, path + ".sail");
    ref.provinceOrNone(a.landingGoal, path + ".fin");
    ref.provinceOrNone(a.transitFrom, path + ".tf");
  }
  for (std::size_t i = 0; i < s.airWings.size(); ++i) {
    const Where path = at("air", i);
    ref.country(s.airWings[i].owner, path + ".o");
    ref.province(s.airWings[i].base, path + ".b");
  }
  for (std::size_t i = 0; i < s.fleets.size(); ++i) {
    const Fleet& f = s.fleets[i];
    const Where path = at("fleets", i);
    ref.country(f.owner, path + ".o");
    ref.province(f.base, path + ".b");
    ref.provinceOrNone(f.sailTo, path + ".to");
    ref.provinceOrNone(f.sailFrom, path + ".sf");
    // An empty optional is the way to say "no target" here, so a stored -1 fails.
    if (f.targetCountry) ref.country(*f.targetCountry, path + ".tc");
  }
  for (std::size_t i = 0; i < s.battles.size(); ++i) {
    const Where path = at("battles", i);
    ref.province(s.battles[i].province, path + ".p");
    ref.country(s.battles[i].attacker, path + ".a");
    ref.country(s.battles[i].defender, path + ".d");
  }
  for (std::size_t i = 0; i < s.battleLog.size(); ++i) {
    const Where path = at("blog", i);
    ref.province(s.battleLog[i].province, path + ".p");
    ref.country(s.battleLog[i].attacker, path + ".a");
    // The log has the defender under .f, while running battles have it under .d.
    ref.country(s.battleLog[i].defender, path + ".f");
  }
  for (std::size_t i = 0; i < s.strikeReports.size(); ++i) {
    ref.country(s.strikeReports[i].attacker, at("strikes", i) + ".a");
    ref.provinceOrNone(s.strikeReports[i].from, at("strikes", i) + ".f");
  }
}

// Wars, treaties, blocs, proposals, letters, bases and military operations.
void checkDiplomacyReferences(const GameState& s, const ReferenceCheck& ref) {
  // Both sides are bounded first, then each defender is looked up among the attackers. With
  // attackers 3, 8 and defenders 5, 8 the failure names wars[0].d[1], the defender's entry. Wars
  // that have ended are held to the same rule, as active is not consulted.
  for (std::size_t i = 0; i < s.wars.size(); ++i) {
    const War& war = s.wars[i];
    ref.countries(war.attackers, at("wars", i) + ".a");
    ref.countries(war.defenders, at("wars", i) + ".d");
    // A country at war with itself would tire of a war no peace can end.
    for (std::size_t k = 0; k < war.defenders.size(); ++k) {
      if (std::find(war.attackers.begin(), war.attackers.end(), war.defenders[k]) != war.attackers.end())
        ReferenceCheck::fail(at("wars", i).item(".d", k).text(),
                             "country " + std::to_string(war.defenders[k]) + " is on both sides of the war");
    }
  }
  for (std::size_t i = 0; i < s.treaties.size(); ++i) {
    ref.country(s.treaties[i].a, at("treaties", i) + ".a");
    ref.country(s.treaties[i].b, at("treaties", i) + ".b");
    if (s.treaties[i].a == s.treaties[i].b)
      ReferenceCheck::fail(at("treaties", i).text() + ".b",
                           "a treaty binds two countries, not one with itself");
  }
  for (std::size_t i = 0; i < s.blocs.size(); ++i) {
    const Bloc& b = s.blocs[i];
    ref.countries(b.members, at("blocs", i) + ".m");
    ref.countries(b.applicants, at("blocs", i) + ".ap");
    // Here the countries are the keys of the map, unlike the two plain lists above.
    ref.countryKeys(b.holders, at("blocs", i) + ".ho");
  }
  for (std::size_t i = 0; i < s.proposals.size(); ++i) {
    ref.country(s.proposals[i].from, at("proposals", i) + ".f");
    ref.country(s.proposals[i].to, at("proposals", i) + ".to");
  }
  // Letters may go to channels (negative numbers); a country number must name a country.
  const auto letters = [&](const std::vector<LeaderMessage>& list, const char* key) {
    // Shared by both letter lists, with key as the path of the list. Negative numbers skip the
    // check altogether, so what can fail here is a number at or above the country count.
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].from >= 0) ref.country(list[i].from, at(key, i) + ".f");
      if (list[i].to >= 0) ref.country(list[i].to, at(key, i) + ".to");
    }
  };
  letters(s.messages, "messages");
  letters(s.councilNotes, "cnotes");
  // These letters have no channel exception: a negative addressee fails.
  for (std::size_t i = 0; i < s.adminLetters.size(); ++i)
    ref.country(s.adminLetters[i].to, at("amail", i) + ".to");
  for (std::size_t i = 0; i < s.bases.size(); ++i) {
    const ForeignBase& b = s.bases[i];
    ref.country(b.owner, at("bases", i) + ".o");
    ref.country(b.host, at("bases", i) + ".h");
    ref.province(b.province, at("bases", i) + ".p");
  }
  for (std::size_t i = 0; i < s.militaryOps.size(); ++i) {
    const MilitaryOperation& op = s.militaryOps[i];
    ref.country(op.owner, at("mops", i) + ".o");
    // An operation may lack a defender, but its target province must exist.
    ref.countryOrNone(op.defender, at("mops", i) + ".d");
    ref.province(op.target, at("mops", i) + ".t");
  }
}

// Loans, transfers, bonds, futures, court cases, the press, honours, air hosts, offers and land sales.
void checkMoneyAndStandingReferences(const GameState& s, const ReferenceCheck& ref) {
  for (std::size_t i = 0; i < s.stateLoans.size(); ++i) {
    ref.country(s.stateLoans[i].lender, at("debts", i) + ".l");
    ref.country(s.stateLoans[i].debtor, at("debts", i) + ".d");
  }
  for (std::size_t i = 0; i < s.moneyTransfers.size(); ++i) {
    ref.country(s.moneyTransfers[i].from, at("mtx", i) + ".f");
    ref.country(s.moneyTransfers[i].to, at("mtx", i) + ".t");
  }
  for (std::size_t i = 0; i < s.heldTransfers.size(); ++i) {
    ref.country(s.heldTransfers[i].from, at("htx", i) + ".f");
    ref.country(s.heldTransfers[i].to, at("htx", i) + ".t");
  }
  for (std::size_t i = 0; i < s.bonds.size(); ++i) {
    ref.country(s.bonds[i].issuer, at("bnd", i) + ".i");
    // Holders are keyed by country, so a bad one is reported as bnd[0].h.7, with the country
    // number last.
    ref.countryKeys(s.bonds[i].holders, at("bnd", i) + ".h");
  }
  for (std::size_t i = 0; i < s.futures.size(); ++i) ref.country(s.futures[i].country, at("fut", i) + ".c");
  for (std::size_t i = 0; i < s.courtCases.size(); ++i) {
    ref.country(s.courtCases[i].plaintiff, at("crt", i) + ".p");
    ref.country(s.courtCases[i].defendant, at("crt", i) + ".df");
  }
  for (std::size_t i = 0; i < s.pressPosts.size(); ++i) ref.country(s.pressPosts[i].c, at("prs", i) + ".c");
  ref.countryKeys(s.honours, "hon");
  for (std::size_t i = 0; i < s.airHosts.size(); ++i) {
    ref.country(s.airHosts[i].guest, at("ah", i) + ".g");
    ref.country(s.airHosts[i].host, at("ah", i) + ".h");
  }
  // A seller of -1 passes, so an offer need not belong to a country.
  for (std::size_t i = 0; i < s.offers.size(); ++i)
    ref.countryOrNone(s.offers[i].seller, at("offers", i) + ".s");
  for (std::size_t i = 0; i < s.landSales.size(); ++i) {
    // The province must be real, while the three parties may each be -1: a sale can have no bidder
    // yet and be reserved for no one.
    const LandSale& l = s.landSales[i];
    ref.province(l.province, at("lands", i) + ".p");
    ref.countryOrNone(l.seller, at("lands", i) + ".s");
    ref.countryOrNone(l.bidder, at("lands", i) + ".by");
    ref.countryOrNone(l.reservedFor, at("lands", i) + ".rf");
  }
}

// Seasons, wonders, joint operations, the council, news and events, intelligence, straits,
// sanctions and who plays whom.
void checkWorldRecordReferences(const GameState& s, const ReferenceCheck& ref) {
  ref.countryKeys(s.seasonRecords, "season");
  // This path is assembled for each wonder, valid or not, because it contains the type's name; the
  // temporary string is moved into Where and lives there.
  for (const auto& [type, owner] : s.wonders.owners) ref.country(owner, "wnd.o." + std::string(toName(type)));
  for (std::size_t i = 0; i < s.wonders.projects.size(); ++i)
    ref.country(s.wonders.projects[i].c, at("wnd.p", i) + ".c");
  for (std::size_t i = 0; i < s.coalitionOps.size(); ++i) {
    const CoalitionOperation& op = s.coalitionOps[i];
    ref.country(op.organizer, at("operations", i) + ".o");
    ref.province(op.target, at("operations", i) + ".t");
    ref.countries(op.participants, at("operations", i) + ".p");
    ref.countries(op.invited, at("operations", i) + ".i");
    // The country is the value of this map, so countryKeys would test the wrong half. The path
    // ends at .a and does not tell which army's entry failed.
    for (const auto& [army, country] : op.armies) ref.country(country, at("operations", i) + ".a");
  }
  ref.countries(s.council.permanent, "council.p");
  ref.countryKeys(s.council.elected, "council.e");
  ref.countryOrNone(s.council.president, "council.pz");
  for (std::size_t i = 0; i < s.news.size(); ++i) {
    ref.countries(s.news[i].countries, at("news", i) + ".c");
    // An event or news item without a province is valid; the optional is dereferenced only after
    // this test.
    if (s.news[i].province) ref.province(*s.news[i].province, at("news", i) + ".p");
  }
  for (std::size_t i = 0; i < s.pendingEvents.size(); ++i) {
    ref.country(s.pendingEvents[i].country, at("pending", i) + ".c");
    if (s.pendingEvents[i].province) ref.province(*s.pendingEvents[i].province, at("pending", i) + ".p");
    if (s.pendingEvents[i].neighbor) ref.country(*s.pendingEvents[i].neighbor, at("pending", i) + ".n");
  }
  for (std::size_t i = 0; i < s.scheduledEvents.size(); ++i) {
    ref.country(s.scheduledEvents[i].country, at("scheduled", i) + ".c");
    if (s.scheduledEvents[i].province)
      ref.province(*s.scheduledEvents[i].province, at("scheduled", i) + ".p");
    if (s.scheduledEvents[i].neighbor) ref.country(*s.scheduledEvents[i].neighbor, at("scheduled", i) + ".n");
  }
  for (std::size_t i = 0; i < s.intelOps.size(); ++i) {
    ref.country(s.intelOps[i].owner, at("intel", i) + ".o");
    ref.country(s.intelOps[i].target, at("intel", i) + ".t");
  }
  for (const auto& [strait, controller] : s.straits) ref.countryOrNone(controller, "straits." + strait);
  for (const auto& [strait, rules] : s.straitRules) {
    // Tolls are keyed by country and -1 is accepted as a key, which is why countryKeys, strict
    // about negatives, is not used.
    for (const auto& [country, toll] : rules) ref.countryOrNone(country, "srules." + strait + ".r");
  }
  for (const auto& [sanctioned, by] : s.sanctions) {
    // The sanctioned country is the key and those imposing the sanctions are the list. A bad key
    // gives sanctions.7, a bad entry sanctions.7[2].
    ref.country(sanctioned, "sanctions." + std::to_string(sanctioned));
    ref.countries(by, "sanctions." + std::to_string(sanctioned));
  }
  ref.countries(s.humans, "humans");
  ref.countries(s.players, "players");
  ref.countryKeys(s.shields, "aprot");
  ref.countryKeys(s.medievalState.houses, "med.h");
}

// Needs owners already checked for range, because living() indexes the country list without a
// bounds test of its own.
void checkOwnersAlive(const GameState& s) {
  // A fallen country's land, armies, fleets and wings pass to others or are gone the day it falls:
  // a dead owner would go on being paid, fought and counted.
  const auto living = [&](std::int64_t owner, const Where& path) {
    if (!s.countries[static_cast<std::size_t>(owner)].alive)
      ReferenceCheck::fail(path.text(), "country " + std::to_string(owner) + " is no longer alive");
  };
  for (std::size_t i = 0; i < s.provinces.size(); ++i) {
    // Unowned land has -1, which must be skipped before the index is used. The three loops below
    // need no such test, since checkForceReferences refuses -1 for their owners.
    if (s.provinces[i].owner >= 0) living(s.provinces[i].owner, at("provinces", i) + ".o");
  }
  for (std::size_t i = 0; i < s.armies.size(); ++i) living(s.armies[i].owner, at("armies", i) + ".o");
  for (std::size_t i = 0; i < s.fleets.size(); ++i) living(s.fleets[i].owner, at("fleets", i) + ".o");
  for (std::size_t i = 0; i < s.airWings.size(); ++i) living(s.airWings[i].owner, at("air", i) + ".o");
}

}  // namespace

// Returns quietly when the world passes. The first failure ends the walk, so one call reports one
// problem even if there are more.
void checkStateReferences(const GameState& s) {
  checkListSizes(s);
  const ReferenceCheck ref(s);
  // -1 is accepted: a world need not have a player's country set.
  ref.countryOrNone(s.player, "player");
  checkProvinceReferences(s, ref);
  checkUniqueIds(s);
  checkForceReferences(s, ref);
  checkDiplomacyReferences(s, ref);
  checkMoneyAndStandingReferences(s, ref);
  checkWorldRecordReferences(s, ref);
  checkOwnersAlive(s);
}

}  // namespace dravik
