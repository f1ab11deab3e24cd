#include "model/game_state.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "data/world_atlas.h"
#include "model/game_state_tree.h"
#include "model/json_out.h"
#include "model/json_scratch.h"
#include "model/json_util.h"
#include "model/readable_number.h"
#include "model/records_ahead.h"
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
  const bool minorKind =
      item.kind == NewsKind::economy || item.kind == NewsKind::science || item.kind == NewsKind::politics;
  if (settings.online && item.importance < 2 && minorKind) return;
  news.insert(news.begin(), std::move(item));
  if (news.size() > kNewsLimit) news.erase(news.begin() + kNewsLimit, news.end());
}

std::chrono::year_month_day GameState::date() const {
  return dateOfDay(era, day);
}

int GameState::year() const {
  return static_cast<int>(date().year());
}

std::vector<int> GameState::humanCountries() const {
  if (settings.online) return humans;
  return {player};
}

// ---- save form ---------------------------------------------------------------------------------

namespace {

template <class Slot, class Map>
void putTextKeyed(Slot&& s, const Map& map) {
  s.object([&](auto& out) {
    out.reserve(map.size());
    for (const auto& [k, v] : map) out[k] = v;
  });
}

// The double a float's shortest text reads back as. Its digits (at most nine)
// and a power of ten up to 10^22 are exact doubles, so one product or quotient
// rounds as a parse of the text does; the parse was most of a matrix's cost.
double shortestFloatText(float x) {
  static constexpr double kTens[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  char text[32];
  const char* end = std::to_chars(text, text + sizeof text, x).ptr;
  double shortest = x;
  if (!std::isfinite(x)) {
    std::from_chars(text, end, shortest);
    return shortest;
  }
  const char* p = text;
  const bool negative = *p == '-';
  if (negative) ++p;
  std::uint64_t digits = 0;
  int count = 0;
  int exponent = 0;
  bool fraction = false;
  for (; p < end && *p != 'e'; ++p) {
    if (*p == '.') {
      fraction = true;
      continue;
    }
    digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    if (digits) ++count;
    if (fraction) --exponent;
  }
  if (p < end) {
    int e = 0;
    std::from_chars(p + 1 + (p[1] == '+'), end, e);
    exponent += e;
  }
  if (count <= 15 && exponent >= -22 && exponent <= 22) {
    const double whole = static_cast<double>(digits);
    const double v = exponent < 0 ? whole / kTens[-exponent] : whole * kTens[exponent];
    return negative ? -v : v;
  }
  std::from_chars(text, end, shortest);
  return shortest;
}

}  // namespace

json::value tableCellJson(float x, bool wholeAsIntegers) {
  if (x == std::trunc(x)) {
    // A whole float is its own shortest text: most cells at their start values.
    if (wholeAsIntegers) return static_cast<std::int64_t>(x);
    return static_cast<double>(x);
  }
  // The shortest text that reads back as the same float: relations and
  // knowledge drift by small steps, and a reloaded world must drift alike.
  return shortestFloatText(x);
}

namespace {

void putMatrix(TreeSlot&& s, const CountryMatrix& m, bool wholeAsIntegers) {
  // A cell per pair of countries: a list long enough for the spread's jobs to write beside the records.
  s.values(m.size(), [&m, wholeAsIntegers](std::size_t j) { return tableCellJson(m[j], wholeAsIntegers); });
}

// The text of tableCellJson's value, cell by cell without the value: the two
// matrices were most of a save's writing.
void putMatrix(TextSlot&& s, const CountryMatrix& m, bool wholeAsIntegers) {
  s.written(m.size(), [&m, wholeAsIntegers](JsonText& text, std::size_t j) {
    const float x = m[j];
    if (x != std::trunc(x)) {
      text.shortestFloat(x);
    } else if (wholeAsIntegers) {
      text.integer(static_cast<std::int64_t>(x));
    } else {
      text.real(static_cast<double>(x));
    }
  });
}

// Each entry must lie in lo..hi before it is made single precision.
CountryMatrix matrixFromJson(const json::array& list, double lo, double hi) {
  CountryMatrix out;
  out.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    try {
      const double x = jsonReal(list[i]);
      if (!(x >= lo && x <= hi)) {
        throw JsonFormatError(
            "", readableNumber(x) + " is outside " + readableNumber(lo) + ".." + readableNumber(hi));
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

std::string textForm(const json::value& v) {
  return v.is_string() ? std::string(v.get_string()) : writeJson(v);
}

}  // namespace

namespace {

// The save form into either sink: GameState::toJson builds it as a tree,
// GameState::toText streams it as text.
template <class Obj>
void _writeState(const GameState& s, Obj& o, bool tables = true, bool provinces = true, bool countries = true,
                 bool letters = true) {
  o.reserve(64);
  o["v"] = GameState::kFormatVersion;
  o["seed"] = s.seed;
  o["rng"] = s.rng.savedState();
  o["scenario"] = s.scenario;
  o["difficulty"] = toName(s.difficulty);
  o["player"] = s.player;
  o["day"] = s.day;
  o["nextId"] = s.nextId;
  if (countries)
    o["countries"].records(s.countries);
  else
    o["countries"] = nullptr;
  if (provinces)
    o["provinces"].records(s.provinces);
  else
    o["provinces"] = nullptr;
  if (tables) {
    putMatrix(o["relations"], s.relations, false);
    // Whole knowledge as integers, the form older saves hold throughout; a
    // drifted cell as its exact float.
    putMatrix(o["knowledge"], s.knowledge, true);
  } else {
    o["relations"] = nullptr;
    o["knowledge"] = nullptr;
  }
  o["armies"].records(s.armies);
  o["air"].records(s.airWings);
  o["fleets"].records(s.fleets);
  o["battles"].records(s.battles);
  // The armies that fought in the latest battle step live in the world, not in
  // the combat system, since systems hold no state; saved here, a game saved
  // between two days holds the same armies still after a reload.
  if (!s.foughtArmies.empty()) putInts(o["fought"], s.foughtArmies);
  o["strikes"].records(s.strikeReports);
  if (!s.battleLog.empty()) o["blog"].records(s.battleLog);
  o["wars"].records(s.wars);
  o["treaties"].records(s.treaties);
  o["blocs"].records(s.blocs);
  o["proposals"].records(s.proposals);
  if (letters)
    o["messages"].records(s.messages);
  else
    o["messages"] = nullptr;
  if (!s.councilNotes.empty()) o["cnotes"].records(s.councilNotes);
  o["bases"].records(s.bases);
  if (!s.stateLoans.empty()) o["debts"].records(s.stateLoans);
  if (!s.moneyTransfers.empty()) o["mtx"].records(s.moneyTransfers);
  if (!s.heldTransfers.empty()) o["htx"].records(s.heldTransfers);
  if (!s.bonds.empty()) o["bnd"].records(s.bonds);
  if (!s.futures.empty()) o["fut"].records(s.futures);
  if (!s.courtCases.empty()) o["crt"].records(s.courtCases);
  if (!s.pressPosts.empty()) o["prs"].records(s.pressPosts);
  if (!s.honours.empty()) {
    o["hon"].object([&](auto& hon) {
      for (const auto& [country, ids] : s.honours) putTexts(hon[IntKey(country)], ids);
    });
  }
  if (!s.airHosts.empty()) o["ah"].records(s.airHosts);
  o["mops"].records(s.militaryOps);
  o["crises"].records(s.crises);
  o["offers"].records(s.offers);
  if (!s.landSales.empty()) o["lands"].records(s.landSales);
  o["winf"].list([&](auto& winf) {
    winf.reserve(s.inflationHistory.size());
    for (double x : s.inflationHistory) winf.add(roundTo(x, 4));
  });
  o["season"].list([&](auto& season) {
    season.reserve(s.seasonRecords.size());
    for (const auto& [country, record] : s.seasonRecords) season.record(record);
  });
  if (!s.wonders.isEmpty()) o["wnd"].record(s.wonders);
  o["operations"].records(s.coalitionOps);
  o["council"].record(s.council);
  o["market"].record(s.market);
  o["news"].records(s.news);
  o["pending"].records(s.pendingEvents);
  o["scheduled"].records(s.scheduledEvents);
  o["intel"].records(s.intelOps);
  putTextKeyed(o["straits"], s.straits);
  if (!s.marketBans.empty()) putTexts(o["mban"], s.marketBans);
  if (!s.adminLetters.empty()) o["amail"].records(s.adminLetters);
  if (!s.marketAdds.empty()) putTexts(o["madd"], s.marketAdds);
  if (!s.straitRules.empty()) {
    o["srules"].object([&](auto& rules) {
      for (const auto& [strait, byCountry] : s.straitRules) {
        rules[strait].object([&](auto& entry) {
          entry["o"] = s.straitRuleOwners.valueOr(strait, -1);
          putIntDoubleMap(entry["r"], byCountry);
        });
      }
    });
  }
  if (!s.straitBlocFree.empty()) putTexts(o["sbf"], s.straitBlocFree);
  o["sanctions"].object([&](auto& sanctioned) {
    for (const auto& [country, by] : s.sanctions) putInts(sanctioned[IntKey(country)], by);
  });
  putIntIntMap(o["visits"], s.visits);
  o["settings"].record(s.settings);
  o["outcome"].record(s.outcome);
  o["stats"].object([&](auto& st) {
    st.reserve(s.stats.size());
    for (const auto& [k, v] : s.stats) st[k] = finiteOr0(v);
  });
  putInts(o["humans"], s.humans);
  if (!s.shields.empty()) putIntIntMap(o["aprot"], s.shields);
  if (!s.players.empty()) putInts(o["players"], s.players);
  if (s.medieval()) o["med"].record(s.medievalState);
}

}  // namespace

json::object GameState::toJson() const {
  // The world's tree is built in one arena: allocating and freeing its nodes
  // one by one on the heap took most of the time of a save.
  std::optional<JsonArena> arena;
  if (!jsonStorage().is_deallocate_trivial()) arena.emplace(8 << 20);
  json::object o(jsonStorage());
  TreeObject sink(o);
  _writeState(*this, sink);
  return o;
}

json::object GameState::toJson(const RunJobs& run) const {
  return toJson(run, true);
}

json::object GameState::toJson(const RunJobs& run, bool tables, bool provinces, bool countries) const {
  return stateTree(*this, run, {tables, provinces, countries, true});
}

json::object stateTree(const GameState& state, const RunJobs& run, const TreeSections& sections) {
  const json::storage_ptr memory = jsonStorage();
  json::object o(memory);
  TreeSpread spread;
  TreeObject sink(o, &spread);
  _writeState(state, sink, sections.tables, sections.provinces, sections.countries, sections.letters);
  spread.run(run, memory);
  return o;
}

namespace {

// Runs work with an arena over memory this thread keeps: a tree in it lives
// only as long as the work, and the next save or load finds its pages mapped.
template <class Work>
auto withScratchArena(Work&& work) {
  thread_local JsonScratch scratch;
  return work(scratch.reset());
}

}  // namespace

std::string GameState::toText() const {
  // The big records stream their text; the small ones still build a tree each,
  // in scratch memory, and write it.
  // A save's buffer starts at the size of this thread's last save.
  thread_local std::size_t lastSize = 0;
  std::string text = withScratchArena([&](json::storage_ptr memory) {
    JsonArena arena{std::move(memory)};
    return jsonText(
        [&](JsonText& out) { TextSlot(out).object([&](TextObject& o) { _writeState(*this, o); }); },
        lastSize + lastSize / 8);
  });
  lastSize = text.size();
  return text;
}

GameState GameState::fromText(std::string_view text, std::shared_ptr<const WorldAtlas> atlas) {
  return withScratchArena([&](json::storage_ptr memory) {
    const json::value tree = parseJson(text, std::move(memory));
    return fromJson(tree, std::move(atlas));
  });
}

GameState GameState::fromJson(const json::value& v, std::shared_ptr<const WorldAtlas> atlas) {
  return fromJson(v, std::move(atlas), RunJobs());
}

namespace {

// Each country's honours, by id.
void readSavedHonours(const JsonIn& in, GameState& s) {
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
}

// The season's records, one a country; each names its country as a whole number.
void readSavedSeasons(const JsonIn& in, GameState& s) {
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
}

// Who holds each strait.
void readSavedStraits(const JsonIn& in, GameState& s) {
  withPath("straits", [&] {
    for (const auto& kv : in.obj("straits")) {
      s.straits.insertOrAssign(std::string(kv.key()),
                               withPath(kv.key(), [&] { return jsonInt(kv.value()); }));
    }
  });
}

// The tolls a strait's holder set for each country, and who set them.
void readSavedStraitRules(const JsonIn& in, GameState& s) {
  if (in.has("srules")) {
    withPath("srules", [&] {
      for (const auto& kv : in.obj("srules")) {
        withPath(kv.key(), [&] {
          JsonIn entry(kv.value());
          std::string strait(kv.key());
          s.straitRuleOwners.insertOrAssign(strait, entry.integer("o"));
          s.straitRules.insertOrAssign(strait,
                                       withPath("r", [&] { return intDoubleMapFromJson(entry.obj("r")); }));
        });
      }
    });
  }
}

// Who sanctions each country.
void readSavedSanctions(const JsonIn& in, GameState& s) {
  if (in.has("sanctions")) {
    withPath("sanctions", [&] {
      for (const auto& kv : in.obj("sanctions")) {
        withPath(kv.key(), [&] {
          s.sanctions.insertOrAssign(parseIntKey(kv.key()), uniqueInOrder(readInts(kv.value())));
        });
      }
    });
  }
}

void readSavedStats(const JsonIn& in, GameState& s) {
  withPath("stats", [&] {
    for (const auto& kv : in.obj("stats")) {
      s.stats.insertOrAssign(std::string(kv.key()), withPath(kv.key(), [&] { return jsonReal(kv.value()); }));
    }
  });
}

}  // namespace

GameState GameState::fromJson(const json::value& v, std::shared_ptr<const WorldAtlas> atlas,
                              const RunJobs& run) {
  if (!atlas) throw std::invalid_argument("GameState::fromJson needs an atlas");
  const Era previousEra = currentEra();
  try {
    JsonIn in(v);
    readFormatVersion(in);
    checkSavedTexts(v);
    // The longest lists, read on the jobs when there are any.
    RecordsAhead<CountryState> countriesAhead(in, "countries");
    RecordsAhead<ProvinceState> provincesAhead(in, "provinces");
    RecordsAhead<Treaty> treatiesAhead(in, "treaties");
    if (run) {
      countriesAhead.plan(previousEra);
      provincesAhead.plan(previousEra);
      // Treaties are read once the state has set its scenario's era; without
      // a scenario the reading fails before it gets to them.
      if (const json::value* scenario = in.find("scenario"); scenario && scenario->is_string())
        treatiesAhead.plan(eraOfScenario(scenario->get_string()));
      readAhead(run, {&countriesAhead, &provincesAhead, &treatiesAhead});
    }
    std::vector<CountryState> countries = countriesAhead.take();
    std::vector<ProvinceState> provinces = provincesAhead.take();
    CountryMatrix relations =
        withPath("relations", [&] { return matrixFromJson(in.list("relations"), -100, 100); });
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
    if (in.has("fought")) s.foughtArmies = in.read("fought", readInts);
    s.strikeReports = in.records<StrikeReport>("strikes");
    s.battleLog = in.optRecords<BattleRecord>("blog");
    s.wars = in.records<War>("wars");
    s.treaties = treatiesAhead.take();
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
    readSavedHonours(in, s);
    s.airHosts = in.optRecords<AirHost>("ah");
    s.militaryOps = in.optRecords<MilitaryOperation>("mops");
    s.crises = in.optRecords<Crisis>("crises");
    s.offers = in.optRecords<TradeOffer>("offers");
    s.landSales = in.optRecords<LandSale>("lands");
    s.inflationHistory = withPath("winf", [&] {
      return readList<double>(in.listOrEmpty("winf"), [](const json::value& x) { return jsonReal(x); });
    });
    readSavedSeasons(in, s);
    s.wonders = in.read("wnd", [](const json::value& x) { return WonderState::fromJson(x); });
    s.coalitionOps = in.records<CoalitionOperation>("operations");
    s.council = in.record<CouncilState>("council");
    s.market = in.record<MarketState>("market");
    s.news = in.records<NewsItem>("news");
    s.pendingEvents = in.records<PendingEvent>("pending");
    s.scheduledEvents = in.records<ScheduledEvent>("scheduled");
    s.intelOps = in.records<IntelOp>("intel");
    readSavedStraits(in, s);
    s.marketBans = uniqueInOrder(withPath("mban", [&] { return readTexts(in.listOrEmpty("mban")); }));
    s.adminLetters = in.optRecords<AdminLetter>("amail");
    s.marketAdds = uniqueInOrder(withPath("madd", [&] { return readTexts(in.listOrEmpty("madd")); }));
    readSavedStraitRules(in, s);
    s.straitBlocFree = uniqueInOrder(withPath("sbf", [&] { return readTexts(in.listOrEmpty("sbf")); }));
    readSavedSanctions(in, s);
    s.visits = in.read("visits", [](const json::value& x) { return intIntMapFromJson(x); });
    s.settings = in.record<GameSettings>("settings");
    s.outcome = in.record<Outcome>("outcome");
    readSavedStats(in, s);
    s.humans = uniqueInOrder(in.read("humans", [](const json::value& x) { return readInt32s(x); }));
    s.shields = in.read("aprot", [](const json::value& x) { return intIntMapFromJson(x); });
    s.players = uniqueInOrder(in.read("players", [](const json::value& x) { return readInt32s(x); }));
    if (s.medieval())
      s.medievalState = in.read("med", [](const json::value& x) { return MedievalState::fromJson(x); });

    checkStateReferences(s);
    checkStateRanges(s);
    return s;
  } catch (...) {
    setCurrentEra(previousEra);
    throw;
  }
}

}  // namespace dravik
