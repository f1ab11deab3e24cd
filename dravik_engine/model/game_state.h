#pragma once
// The root of one world: everything that changes during a game lives here, so
// saving the GameState saves the whole world. Engine systems read and change
// its fields directly; the queries below are shared by all of them.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/battles.h"
#include "model/blocs.h"
#include "model/council.h"
#include "model/country_state.h"
#include "model/events_state.h"
#include "model/forces.h"
#include "model/json_fwd.h"
#include "model/market.h"
#include "model/medieval_state.h"
#include "model/money.h"
#include "model/operations.h"
#include "model/ordered_map.h"
#include "model/position_view.h"
#include "model/press_post.h"
#include "model/proposals.h"
#include "model/province_state.h"
#include "model/rng.h"
#include "model/run_jobs.h"
#include "model/season_record.h"
#include "model/settings.h"
#include "model/wars.h"
#include "model/wonder_state.h"

namespace dravik {

struct WorldAtlas;

/// An n x n matrix of single-precision reals, row by row.
using CountryMatrix = std::vector<float>;

/// A cell of "relations" (wholeAsIntegers false) or "knowledge" (true) as
/// the saved form writes it: a whole number as it is, else the shortest text
/// that reads back as the same float.
json::value tableCellJson(float x, bool wholeAsIntegers);

/// The treaties of one country pair as of the last cache build, in list order.
using TreatyView = PositionView<const Treaty>;

class GameState {
 public:
  /// A world around the atlas and the given records; also sets this thread's era.
  GameState(std::shared_ptr<const WorldAtlas> atlas, std::vector<CountryState> countries,
            Difficulty difficulty, int player, std::vector<ProvinceState> provinces, CountryMatrix relations,
            std::string scenario, std::int64_t seed);

  json::object toJson() const;
  /// The same tree, its long record lists written by jobs run by `run`. The
  /// current JSON storage (jsonStorage()) must take nodes from several
  /// threads at once: a JsonScratch's, or the heap's.
  json::object toJson(const RunJobs& run) const;
  /// The same with "relations" and "knowledge" left null when `tables` is
  /// false, "provinces" when `provinces` is and "countries" when `countries`
  /// is, in their places, for a caller that writes them itself from ones it
  /// wrote before.
  json::object toJson(const RunJobs& run, bool tables, bool provinces = true, bool countries = true) const;
  /// The saved form as compact JSON text, the same text as writeJson(toJson()),
  /// streamed from the records without a tree of the whole world.
  std::string toText() const;
  /// Reads a saved world against the atlas of its era. Fails as a whole with
  /// JsonFormatError, leaving this thread's era as it was.
  static GameState fromJson(const json::value& v, std::shared_ptr<const WorldAtlas> atlas);
  /// The same, its longest record lists read by jobs run by `run`; the same
  /// state, or the same failure.
  static GameState fromJson(const json::value& v, std::shared_ptr<const WorldAtlas> atlas,
                            const RunJobs& run);
  /// Reads a saved world from its JSON text, the tree parsed and dropped in
  /// this thread's scratch memory. Fails as fromJson does, and with
  /// JsonFormatError on text that is not JSON.
  static GameState fromText(std::string_view text, std::shared_ptr<const WorldAtlas> atlas);

  // ---- small own operations -----------------------------------------------------------------

  std::int64_t newId() { return nextId++; }
  /// Newest first, at most 250; online, minor economy, science and politics items are dropped.
  void addNews(NewsItem item);
  int n() const { return static_cast<int>(countries.size()); }
  std::chrono::year_month_day date() const;
  int year() const;
  bool medieval() const { return era == Era::medieval; }
  /// Online: the live set of human countries; single player: the player's country alone.
  std::vector<int> humanCountries() const;
  const WorldAtlas& atlasRef() const { return *atlas; }

  // ---- relations and knowledge ----------------------------------------------------------------

  double relation(int a, int b) const;
  void setRelation(int a, int b, double value);
  void addRelation(int a, int b, double amount);
  double knows(int a, int b) const;
  void setKnows(int a, int b, double value);

  // ---- humans and players ---------------------------------------------------------------------

  bool isHuman(int country) const;
  bool isPlayer(int country) const;
  bool isAway(int country) const;
  std::function<bool(int)> isHumanFn() const {
    return [this](int c) { return isHuman(c); };
  }
  std::function<bool(int)> isPlayerFn() const {
    return [this](int c) { return isPlayer(c); };
  }
  std::function<std::string(int)> nameOfFn() const {
    return [this](int c) { return nameOf(c); };
  }

  // ---- statistics -----------------------------------------------------------------------------

  void tally(int country, std::string_view name);
  double statOf(std::string_view name) const;
  double stat(const std::string& key) const { return stats.valueOr(key, 0); }

  /// The Arabic name of a country; "أرض محايدة" for a negative index (or one past the atlas).
  std::string nameOf(int country) const;

  // ---- wars -----------------------------------------------------------------------------------

  bool atWar(int a, int b) const;
  bool atWarAny(int country) const;
  std::vector<const War*> warsOf(int country) const;
  std::vector<War*> warsOf(int country);
  const War* warBetween(int a, int b) const;
  War* warBetween(int a, int b);

  // ---- treaties, blocs, entry -----------------------------------------------------------------

  /// After treaties were removed, reordered or edited other than by ending them: a treaty
  /// that only ends (active = false) keeps the cache, since every reader skips ended ones.
  void invalidateTreaties() { treatyCache_.reset(); }
  /// Drops the cache unless it still files every treaty as the list holds it
  /// (parties, and no treaty active that was not at the build): the start of a
  /// day's safety net, which most days finds nothing to redo.
  void invalidateStaleTreaties();
  /// After treaties.push_back of an active treaty: files it in the cache rather than
  /// dropping the cache, which a signing would otherwise rebuild from the whole list.
  void noteTreatyAdded();
  /// The treaties of the pair that were active at the last cache build, in list order.
  TreatyView treatiesBetween(int a, int b) const;
  bool hasTreaty(int a, int b, TreatyType type) const;
  /// One mark per country of the cache's build: whether hasTreaty(country, it, type) holds,
  /// read from one walk of the country's treaties rather than one search per pair.
  std::vector<char> treatyPartners(int country, TreatyType type) const;
  std::vector<const Treaty*> treatiesOf(int country) const;
  /// How many active treaties of the type the country is party to, without building a list.
  int countTreatiesOf(int country, TreatyType type) const;
  std::vector<const Bloc*> blocsOf(int country) const;
  bool sameMilitaryBloc(int a, int b) const;
  bool allied(int a, int b) const;
  bool canEnter(int mover, int owner) const;
  const ForeignBase* baseAt(int owner, int province) const;

  // ---- fields, in save order ------------------------------------------------------------------

  Era era;
  MedievalState medievalState;
  std::shared_ptr<const WorldAtlas> atlas;
  std::int64_t seed;
  std::string scenario;
  Difficulty difficulty;
  int player;
  GameRng rng;
  std::int64_t day = 0;
  std::int64_t nextId = 1;
  std::vector<CountryState> countries;
  std::vector<ProvinceState> provinces;
  CountryMatrix relations;
  std::vector<Army> armies;
  std::vector<AirWing> airWings;
  std::vector<Fleet> fleets;
  std::vector<Battle> battles;
  /// Ids of the armies that fought in the latest battle step: they hold still until the next.
  std::vector<std::int64_t> foughtArmies;
  std::vector<BattleRecord> battleLog;
  std::vector<StrikeReport> strikeReports;
  std::vector<War> wars;
  std::vector<Treaty> treaties;
  std::vector<Bloc> blocs;
  std::vector<Proposal> proposals;
  std::vector<LeaderMessage> messages;
  std::vector<LeaderMessage> councilNotes;
  std::vector<ForeignBase> bases;
  std::vector<MilitaryOperation> militaryOps;
  std::vector<StateLoan> stateLoans;
  std::vector<MoneyTransfer> moneyTransfers;
  std::vector<HeldTransfer> heldTransfers;
  std::vector<Bond> bonds;
  std::vector<FuturesContract> futures;
  std::vector<CourtCase> courtCases;
  std::vector<PressPost> pressPosts;
  OrderedMap<std::int64_t, std::vector<std::string>> honours;
  std::vector<AirHost> airHosts;
  std::vector<Crisis> crises;
  std::vector<double> inflationHistory;
  std::vector<TradeOffer> offers;
  std::vector<LandSale> landSales;
  OrderedMap<std::int64_t, SeasonRecord> seasonRecords;
  WonderState wonders;
  std::vector<CoalitionOperation> coalitionOps;
  CouncilState council;
  MarketState market;
  std::vector<NewsItem> news;
  std::vector<PendingEvent> pendingEvents;
  std::vector<ScheduledEvent> scheduledEvents;
  std::vector<IntelOp> intelOps;
  CountryMatrix knowledge;
  OrderedMap<std::string, std::int64_t> straits;
  OrderedMap<std::string, OrderedMap<std::int64_t, double>> straitRules;
  OrderedMap<std::string, std::int64_t> straitRuleOwners;
  std::vector<std::string> straitBlocFree;
  std::vector<std::string> marketBans;
  std::vector<std::string> marketAdds;
  std::vector<AdminLetter> adminLetters;
  OrderedMap<std::int64_t, std::vector<std::int64_t>> sanctions;
  OrderedMap<std::int64_t, std::int64_t> visits;
  GameSettings settings;
  Outcome outcome;
  OrderedMap<std::string, double> stats;
  std::vector<int> humans;
  std::vector<int> awayCountries;  // not saved: refilled by the round server every clock step
  OrderedMap<std::int64_t, std::int64_t> shields;
  std::vector<int> players;

  static constexpr std::size_t kNewsLimit = 250;
  static constexpr int kFormatVersion = 1;

 private:
  // Flat arrays, so a build costs a handful of allocations however many treaties there are.
  struct TreatyCache {
    // The pair (low, high) of a treaty files it under low: pairStart[low] on, sorted by high,
    // pairOther holding high beside each position.
    std::vector<std::uint32_t> pairStart;
    std::vector<std::int32_t> pairOther;
    std::vector<std::uint32_t> pairPositions;
    std::vector<std::uint32_t> countryStart;  // country c's treaties: countryPositions[start[c], start[c+1])
    std::vector<std::uint32_t> countryPositions;
    // Each treaty's parties and flag as filed, in list order: as many as the list held.
    struct Filed {
      std::int64_t a;
      std::int64_t b;
      bool active;
    };
    std::vector<Filed> filed;
  };
  const TreatyCache& treatyCache() const;

  // Derived, never saved: active treaties by country pair and by country, built on first use.
  mutable std::shared_ptr<TreatyCache> treatyCache_;
};

}  // namespace dravik
