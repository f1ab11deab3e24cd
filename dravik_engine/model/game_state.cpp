#include "model/game_state.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <new>
#include <vector>

#include "data/world_atlas.h"
#include "model/json_util.h"
#include "model/state_ranges.h"
#include "model/state_references.h"
#include "rules/era.h"

namespace dravik {

GameState::GameState(std::shared_ptr<const WorldAtlas> atlasIn, std::vector<CountryState> countriesIn,
                     Difficulty difficultyIn, int playerIn, std::vector<ProvinceState> provincesIn,
                     CountryMatrix relationsIn, std::string scenarioIn, std::int64_t seedIn)
    : era(eraOfScenario(scenarioIn)),
      atlas(std::move(atlasIn)),
      seed(seedIn),
      scenario(std::move(scenarioIn)),
      difficulty(difficultyIn),
      player(playerIn),
      rng(static_cast<std::uint64_t>(seedIn)),
      countries(std::move(countriesIn)),
      provinces(std::move(provincesIn)),
      relations(std::move(relationsIn)) {
  const std::size_t cells = countries.size() * countries.size();
  knowledge.assign(cells, 0.0f);
  setCurrentEra(era);
}

void GameState::addNews(NewsItem item) {
  const bool minorKind = item.kind == NewsKind::economy || item.kind == NewsKind::science ||
                         item.kind == NewsKind::politics;
  if (settings.online && item.importance < 2 && minorKind) return;
  news.insert(news.begin(), std::move(item));
  if (news.size() > kNewsLimit) news.erase(news.begin() + kNewsLimit, news.end());
}

std::chrono::year_month_day GameState::date() const { return dateOfDay(era, day); }

int GameState::year() const { return static_cast<int>(date().year()); }

std::vector<int> GameState::humanCountries() const {
  if (settings.online) return humans;
  return {player};
}

// ---- save form ---------------------------------------------------------------------------------

namespace {

template <class Map>
json::object textKeyedToJson(const Map& map) {
  json::object out(jsonStorage());
  out.reserve(map.size());
  for (const auto& [k, v] : map) out[k] = v;
  return out;
}

json::array matrixToJson(const CountryMatrix& m, bool wholeNumbers) {
  json::array out(jsonStorage());
  out.reserve(m.size());
  for (float x : m) {
    if (wholeNumbers) {
      out.emplace_back(static_cast<std::int64_t>(roundHalfAway(x)));
    } else {
      // The shortest text that reads back as the same float: relations drift by
      // small steps every week, and a reloaded world must drift exactly alike.
      char text[32];
      const char* end = std::to_chars(text, text + sizeof text, x).ptr;
      double shortest = x;
      std::from_chars(text, end, shortest);
      out.emplace_back(shortest);
    }
  }
  return out;
}

// Each entry must lie in lo..hi before it is made single precision.
CountryMatrix matrixFromJson(const json::array& list, double lo, double hi) {
  CountryMatrix out;
  out.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    try {
      const double x = jsonReal(list[i]);
      if (!(x >= lo && x <= hi)) {
        throw JsonFormatError("", std::to_string(x) + " is outside " + std::to_string(lo) + ".." +
                                      std::to_string(hi));
      }
      out.push_back(static_cast<float>(x));
    } catch (JsonFormatError& e) {
      e.prepend("[" + std::to_string(i) + "]");
      throw;
    }
  }
  return out;
}

// A set saved as a list: order kept, repeats dropped.
template <class T>
std::vector<T> uniqueInOrder(std::vector<T> list) {
  std::vector<T> out;
  out.reserve(list.size());
  for (T& x : list) {
    if (std::find(out.begin(), out.end(), x) == out.end()) out.push_back(std::move(x));
  }
  return out;
}

// Only the current format is read: a newer save would load as if it were this one.
void readFormatVersion(const JsonIn& in) {
  const json::value* version = in.find("v");
  if (!version || !(version->is_int64() || version->is_uint64()))
    throw JsonFormatError("v", "expected the format version, a whole number");
  if (version->is_uint64() || version->get_int64() != GameState::kFormatVersion)
    throw JsonFormatError("v", "format " + writeJson(*version) + " is not known; this build reads format " +
                                   std::to_string(GameState::kFormatVersion));
}

std::string textForm(const json::value& v) { return v.is_string() ? std::string(v.get_string()) : writeJson(v); }

}  // namespace

json::object GameState::toJson() const {
  // The world's tree is built in one arena: allocating and freeing its nodes
  // one by one on the heap took most of the time of a save.
  std::optional<JsonArena> arena;
  if (!jsonStorage().is_deallocate_trivial()) arena.emplace(8 << 20);
  json::object o(jsonStorage());
  o.reserve(64);
  o["v"] = kFormatVersion;
  o["seed"] = seed;
  o["rng"] = rng.savedState();
  o["scenario"] = scenario;
  o["difficulty"] = toName(difficulty);
  o["player"] = player;
  o["day"] = day;
  o["nextId"] = nextId;
  o["countries"] = recordsToJson(countries);
  o["provinces"] = recordsToJson(provinces);
  o["relations"] = matrixToJson(relations, false);
  o["knowledge"] = matrixToJson(knowledge, true);
  o["armies"] = recordsToJson(armies);
  o["air"] = recordsToJson(airWings);
  o["fleets"] = recordsToJson(fleets);
  o["battles"] = recordsToJson(battles);
  if (!foughtArmies.empty()) o["fought"] = intsToJson(foughtArmies);
  o["strikes"] = recordsToJson(strikeReports);
  if (!battleLog.empty()) o["blog"] = recordsToJson(battleLog);
  o["wars"] = recordsToJson(wars);
  o["treaties"] = recordsToJson(treaties);
  o["blocs"] = recordsToJson(blocs);
  o["proposals"] = recordsToJson(proposals);
  o["messages"] = recordsToJson(messages);
  if (!councilNotes.empty()) o["cnotes"] = recordsToJson(councilNotes);
  o["bases"] = recordsToJson(bases);
  if (!stateLoans.empty()) o["debts"] = recordsToJson(stateLoans);
  if (!moneyTransfers.empty()) o["mtx"] = recordsToJson(moneyTransfers);
  if (!heldTransfers.empty()) o["htx"] = recordsToJson(heldTransfers);
  if (!bonds.empty()) o["bnd"] = recordsToJson(bonds);
  if (!futures.empty()) o["fut"] = recordsToJson(futures);
  if (!courtCases.empty()) o["crt"] = recordsToJson(courtCases);
  if (!pressPosts.empty()) o["prs"] = recordsToJson(pressPosts);
  if (!honours.empty()) {
    json::object hon(jsonStorage());
    for (const auto& [country, ids] : honours) hon[std::to_string(country)] = textsToJson(ids);
    o["hon"] = std::move(hon);
  }
  if (!airHosts.empty()) o["ah"] = recordsToJson(airHosts);
  o["mops"] = recordsToJson(militaryOps);
  o["crises"] = recordsToJson(crises);
  o["offers"] = recordsToJson(offers);
  if (!landSales.empty()) o["lands"] = recordsToJson(landSales);
  {
    json::array winf(jsonStorage());
    winf.reserve(inflationHistory.size());
    for (double x : inflationHistory) winf.emplace_back(roundTo(x, 4));
    o["winf"] = std::move(winf);
  }
  {
    json::array season(jsonStorage());
    season.reserve(seasonRecords.size());
    for (const auto& [country, record] : seasonRecords) season.emplace_back(record.toJson());
    o["season"] = std::move(season);
  }
  if (!wonders.isEmpty()) o["wnd"] = wonders.toJson();
  o["operations"] = recordsToJson(coalitionOps);
  o["council"] = council.toJson();
  o["market"] = market.toJson();
  o["news"] = recordsToJson(news);
  o["pending"] = recordsToJson(pendingEvents);
  o["scheduled"] = recordsToJson(scheduledEvents);
  o["intel"] = recordsToJson(intelOps);
  o["straits"] = textKeyedToJson(straits);
  if (!marketBans.empty()) o["mban"] = textsToJson(marketBans);
  if (!adminLetters.empty()) o["amail"] = recordsToJson(adminLetters);
  if (!marketAdds.empty()) o["madd"] = textsToJson(marketAdds);
  if (!straitRules.empty()) {
    json::object rules(jsonStorage());
    for (const auto& [strait, byCountry] : straitRules) {
      json::object entry(jsonStorage());
      entry["o"] = straitRuleOwners.valueOr(strait, -1);
      entry["r"] = intDoubleMapToJson(byCountry);
      rules[strait] = std::move(entry);
    }
    o["srules"] = std::move(rules);
  }
  if (!straitBlocFree.empty()) o["sbf"] = textsToJson(straitBlocFree);
  {
    json::object sanctioned(jsonStorage());
    for (const auto& [country, by] : sanctions) sanctioned[std::to_string(country)] = intsToJson(by);
    o["sanctions"] = std::move(sanctioned);
  }
  o["visits"] = intIntMapToJson(visits);
  o["settings"] = settings.toJson();
  o["outcome"] = outcome.toJson();
  {
    json::object st(jsonStorage());
    st.reserve(stats.size());
    for (const auto& [k, v] : stats) st[k] = finiteOr0(v);
    o["stats"] = std::move(st);
  }
  o["humans"] = intsToJson(humans);
  if (!shields.empty()) o["aprot"] = intIntMapToJson(shields);
  if (!players.empty()) o["players"] = intsToJson(players);
  if (medieval()) o["med"] = medievalState.toJson();
  return o;
}

namespace {

// Heap memory that counts what it hands out: what a scratch arena had to take
// beyond its buffer.
class CountingHeap final : public json::memory_resource {
 public:
  std::size_t taken = 0;

 private:
  void* do_allocate(std::size_t n, std::size_t align) override {
    taken += n;
    return ::operator new(n, std::align_val_t(align));
  }
  void do_deallocate(void* p, std::size_t, std::size_t align) override {
    ::operator delete(p, std::align_val_t(align));
  }
  bool do_is_equal(const json::memory_resource& other) const noexcept override { return this == &other; }
};

std::vector<unsigned char>& scratchBuffer() {
  thread_local std::vector<unsigned char> scratch;
  return scratch;
}

// Runs work with an arena over a buffer this thread keeps, grown afterwards to
// what the arena had to take beyond it. A tree in it lives only as long as the
// work: dropped without a walk over its nodes, its pages already mapped for the
// next save or load.
template <class Work>
auto withScratchArena(Work&& work) {
  std::vector<unsigned char>& scratch = scratchBuffer();
  CountingHeap overflow;
  struct Grow {
    std::vector<unsigned char>& scratch;
    CountingHeap& overflow;
    ~Grow() {
      if (overflow.taken == 0) return;
      const std::size_t need = scratch.size() + overflow.taken;
      scratch = std::vector<unsigned char>(need + need / 4);
    }
  } grow{scratch, overflow};
  json::monotonic_resource memory(scratch.data(), scratch.size(), json::storage_ptr(&overflow));
  return work(json::storage_ptr(&memory));
}

}  // namespace

std::string GameState::toText() const {
  return withScratchArena([&](json::storage_ptr memory) {
    JsonArena arena{std::move(memory)};
    return writeJson(toJson());
  });
}

GameState GameState::fromText(std::string_view text, std::shared_ptr<const WorldAtlas> atlas) {
  return withScratchArena([&](json::storage_ptr memory) {
    const json::value tree = parseJson(text, std::move(memory));
    return fromJson(tree, std::move(atlas));
  });
}

GameState GameState::fromJson(const json::value& v, std::shared_ptr<const WorldAtlas> atlas) {
  if (!atlas) throw std::invalid_argument("GameState::fromJson needs an atlas");
  const Era previousEra = currentEra();
  try {
    JsonIn in(v);
    readFormatVersion(in);
    std::vector<CountryState> countries = in.records<CountryState>("countries");
    std::vector<ProvinceState> provinces = in.records<ProvinceState>("provinces");
    CountryMatrix relations = withPath("relations", [&] { return matrixFromJson(in.list("relations"), -100, 100); });
    const std::int64_t seed = in.integer("seed");
    std::string scenario = in.text("scenario");
    const Difficulty difficulty = in.enumeration<Difficulty>("difficulty");
    const int player = in.int32("player");

    GameState s(std::move(atlas), std::move(countries), difficulty, player, std::move(provinces),
                std::move(relations), std::move(scenario), seed);
    s.rng.restoreState(in.integer("rng"));
    s.day = in.integer("day");
    s.nextId = in.integer("nextId");

    withPath("knowledge", [&] {
      CountryMatrix saved = matrixFromJson(in.list("knowledge"), 0, 100);
      std::copy_n(saved.begin(), std::min(saved.size(), s.knowledge.size()), s.knowledge.begin());
    });

    s.armies = in.records<Army>("armies");
    s.airWings = in.records<AirWing>("air");
    s.fleets = in.records<Fleet>("fleets");
    s.battles = in.records<Battle>("battles");
    if (in.has("fought")) {
      s.foughtArmies = in.read("fought", readInts);
      std::sort(s.foughtArmies.begin(), s.foughtArmies.end());
      s.foughtArmies.erase(std::unique(s.foughtArmies.begin(), s.foughtArmies.end()), s.foughtArmies.end());
    }
    s.strikeReports = in.records<StrikeReport>("strikes");
    s.battleLog = in.optRecords<BattleRecord>("blog");
    s.wars = in.records<War>("wars");
    s.treaties = in.records<Treaty>("treaties");
    s.blocs = in.records<Bloc>("blocs");
    s.proposals = in.records<Proposal>("proposals");
    s.messages = in.optRecords<LeaderMessage>("messages");
    s.councilNotes = in.optRecords<LeaderMessage>("cnotes");
    s.bases = in.optRecords<ForeignBase>("bases");
    s.stateLoans = in.optRecords<StateLoan>("debts");
    s.moneyTransfers = in.optRecords<MoneyTransfer>("mtx");
    s.heldTransfers = in.optRecords<HeldTransfer>("htx");
    s.bonds = in.optRecords<Bond>("bnd");
    s.futures = in.optRecords<FuturesContract>("fut");
    s.courtCases = in.optRecords<CourtCase>("crt");
    s.pressPosts = in.optRecords<PressPost>("prs");
    if (in.has("hon")) {
      withPath("hon", [&] {
        for (const auto& kv : in.obj("hon")) {
          withPath(kv.key(), [&] {
            const std::int64_t country = parseIntKey(kv.key());
            if (!kv.value().is_array()) throw JsonFormatError("", "expected a list");
            std::vector<std::string> ids;
            for (const json::value& e : kv.value().get_array()) ids.push_back(textForm(e));
            s.honours.insertOrAssign(country, std::move(ids));
          });
        }
      });
    }
    s.airHosts = in.optRecords<AirHost>("ah");
    s.militaryOps = in.optRecords<MilitaryOperation>("mops");
    s.crises = in.optRecords<Crisis>("crises");
    s.offers = in.optRecords<TradeOffer>("offers");
    s.landSales = in.optRecords<LandSale>("lands");
    s.inflationHistory = withPath("winf", [&] {
      return readList<double>(in.listOrEmpty("winf"), [](const json::value& x) { return jsonReal(x); });
    });
    withPath("season", [&] {
      const json::array& list = in.listOrEmpty("season");
      for (std::size_t i = 0; i < list.size(); ++i) {
        withIndex(i, [&] {
          SeasonRecord record = SeasonRecord::fromJson(list[i]);
          const json::value* c = list[i].as_object().if_contains("c");
          if (!c || !(c->is_int64() || c->is_uint64())) throw JsonFormatError("c", "expected a whole number");
          s.seasonRecords.insertOrAssign(record.country, std::move(record));
        });
      }
    });
    s.wonders = in.read("wnd", [](const json::value& x) { return WonderState::fromJson(x); });
    s.coalitionOps = in.records<CoalitionOperation>("operations");
    s.council = in.record<CouncilState>("council");
    s.market = in.record<MarketState>("market");
    s.news = in.records<NewsItem>("news");
    s.pendingEvents = in.records<PendingEvent>("pending");
    s.scheduledEvents = in.records<ScheduledEvent>("scheduled");
    s.intelOps = in.records<IntelOp>("intel");
    withPath("straits", [&] {
      for (const auto& kv : in.obj("straits")) {
        s.straits.insertOrAssign(std::string(kv.key()), withPath(kv.key(), [&] { return jsonInt(kv.value()); }));
      }
    });
    s.marketBans = uniqueInOrder(withPath("mban", [&] { return readTexts(in.listOrEmpty("mban")); }));
    s.adminLetters = in.optRecords<AdminLetter>("amail");
    s.marketAdds = uniqueInOrder(withPath("madd", [&] { return readTexts(in.listOrEmpty("madd")); }));
    if (in.has("srules")) {
      withPath("srules", [&] {
        for (const auto& kv : in.obj("srules")) {
          withPath(kv.key(), [&] {
            JsonIn entry(kv.value());
            std::string strait(kv.key());
            s.straitRuleOwners.insertOrAssign(strait, entry.integer("o"));
            s.straitRules.insertOrAssign(strait, withPath("r", [&] { return intDoubleMapFromJson(entry.obj("r")); }));
          });
        }
      });
    }
    s.straitBlocFree = uniqueInOrder(withPath("sbf", [&] { return readTexts(in.listOrEmpty("sbf")); }));
    if (in.has("sanctions")) {
      withPath("sanctions", [&] {
        for (const auto& kv : in.obj("sanctions")) {
          withPath(kv.key(), [&] {
            s.sanctions.insertOrAssign(parseIntKey(kv.key()), uniqueInOrder(readInts(kv.value())));
          });
        }
      });
    }
    s.visits = in.read("visits", [](const json::value& x) { return intIntMapFromJson(x); });
    s.settings = in.record<GameSettings>("settings");
    s.outcome = in.record<Outcome>("outcome");
    withPath("stats", [&] {
      for (const auto& kv : in.obj("stats")) {
        s.stats.insertOrAssign(std::string(kv.key()), withPath(kv.key(), [&] { return jsonReal(kv.value()); }));
      }
    });
    s.humans = uniqueInOrder(in.read("humans", [](const json::value& x) { return readInt32s(x); }));
    s.shields = in.read("aprot", [](const json::value& x) { return intIntMapFromJson(x); });
    s.players = uniqueInOrder(in.read("players", [](const json::value& x) { return readInt32s(x); }));
    if (s.medieval()) s.medievalState = in.read("med", [](const json::value& x) { return MedievalState::fromJson(x); });

    checkStateReferences(s);
    checkStateRanges(s);
    return s;
  } catch (...) {
    setCurrentEra(previousEra);
    throw;
  }
}

}  // namespace dravik
