/*
 * Turns a country's state into its saved JSON form and back, and holds the stamping of the
 * modifier table and a few lookups that fall back to a default. Saving goes through one writer
 * template that serves the JSON tree and the text sink alike. Loading builds a country from its
 * index, so that its arrays have starting values, and then fills it from the record. The writer
 * leaves out many fields that hold their resting value and the reader supplies that same value, so
 * the two have to change together. Modifier totals stay out of the save and are stamped from one
 * process-wide counter.
 */
#include "model/country_state.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <type_traits>

#include "model/json_out.h"
#include "model/json_util.h"
#include "model/readable_number.h"
#include "rules/laws.h"

namespace dravik {

// Hands out 1, 2, 3 and so on, so 0 stays free to mean a table that was never written or was
// emptied by a move.
std::uint64_t ModifierTotals::nextStamp() {
  // Shared by every table; a save may be written on a worker thread from a copy.
  static std::atomic<std::uint64_t> last{0};
  // Relaxed order is enough: the atomic increment alone makes the stamps distinct across threads,
  // and no other data is published through the counter.
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The caller gets a writable reference and the table can't see what is done with it, so the stamp
// changes on every call, even if the sum is only read or set to the same value. Use mod() or
// find() for reading: they keep the stamp and don't add a zero entry for a missing name.
double& ModifierTotals::operator[](std::string_view name) {
  stamp_ = nextStamp();
  // Looking up by view first means a std::string is built only when the name is new.
  if (auto it = sums_.find(name); it != sums_.end()) return it->second;
  return sums_.emplace(std::string(name), 0.0).first->second;
}

// Names are unique in both maps, so equal sizes plus every name of one found in the other prove
// the same set of names.
bool ModifierTotals::sameSums(const Map& o) const {
  if (o.size() != sums_.size()) return false;
  for (const auto& [name, value] : o) {
    const auto it = sums_.find(name);
    // With a plain == a NaN sum would never match itself, and each recount would take a new stamp
    // although nothing had changed.
    if (it == sums_.end() || std::bit_cast<std::uint64_t>(it->second) != std::bit_cast<std::uint64_t>(value))
      return false;
  }
  return true;
}

// On equal sums the incoming map is dropped and the table stays as it was. Otherwise the old sums
// are replaced whole, so names absent from the new map disappear instead of staying at their last
// value.
ModifierTotals& ModifierTotals::operator=(Map sums) {
  if (sameSums(sums)) return *this;
  sums_ = std::move(sums);
  stamp_ = nextStamp();
  return *this;
}

// Takes a fresh stamp instead of returning to 0, even if the table was already empty.
void ModifierTotals::clear() {
  sums_.clear();
  stamp_ = nextStamp();
}

// The four filled arrays have no initializer in the header and would hold indeterminate values
// without these lines. Budget and tech get an entry for each line and branch, but fromJson
// replaces both maps with what the save holds, so a loaded country can lack some of them.
CountryState::CountryState(int index_) : index(index_) {
  demandScale.fill(1);
  reserveDays.fill(30);
  exportAllowed.fill(true);
  factions.fill(55);
  for (BudgetLine line : allValues<BudgetLine>()) budget[line] = 0;
  for (TechBranch branch : allValues<TechBranch>()) tech[branch] = 0;
}

// A branch with no entry counts as level 0, which covers a loaded tech map that doesn't name it.
std::int64_t CountryState::techLevel(TechBranch branch) const {
  return tech.valueOr(branch, 0);
}

int CountryState::lawOption(const LawDef& law) const {
  const std::int64_t* chosen = laws.get(law.id);
  // With three options, 0 to 2 are accepted, while -1 or 3 gives the default. The check is made on
  // the 64-bit value before narrowing, so a huge saved number can't wrap into a valid index.
  if (!chosen || *chosen < 0 || *chosen >= static_cast<std::int64_t>(law.options.size()))
    return law.defaultOption;
  return static_cast<int>(*chosen);
}

// A modifier nobody has set reads as 0.0, and asking for it leaves the table and its stamp
// untouched.
double CountryState::mod(std::string_view name) const {
  auto it = modifiers.find(name);
  return it == modifiers.end() ? 0.0 : it->second;
}

std::int64_t CountryState::depotCount(UnitType type) const {
  return depot.valueOr(type, 0);
}

// Taking 7 from a stock of 5 gives -2 and erases the entry, so no zero or negative count is stored
// here. depotCount reads the absent type as 0 afterwards.
void CountryState::addDepot(UnitType type, std::int64_t count) {
  std::int64_t now = depotCount(type) + count;
  if (now > 0) {
    depot.insertOrAssign(type, now);
  } else {
    depot.erase(type);
  }
}

// The works are copied out, so changing the returned list doesn't change the country.
std::vector<CapWork> CountryState::capWorks() const {
  std::vector<CapWork> out;
  if (capWork) out.push_back(*capWork);
  if (capWork2) out.push_back(*capWork2);
  return out;
}

// ---- writing -----------------------------------------------------------------------------

namespace {

// The daily figures are saved with 3 decimals.
double _round(double x) {
  return roundTo(x, 3);
}

template <class Slot>
void putFlow(Slot&& s, const GoodArray& list) {
  s.list([&](auto& out) {
    out.reserve(list.size());
    // Negative zero compares equal to 0 and is therefore written as plain 0.0.
    for (double x : list) out.add(x == 0 ? 0.0 : _round(x));
  });
}

// A NaN entry counts as different from 0.
bool anyNonZero(const GoodArray& list) {
  return std::any_of(list.begin(), list.end(), [](double x) { return x != 0; });
}

// Saves each entry under its enum name, in the map's own order. Real values pass through finiteOr0
// because JSON has no form for NaN or infinity; integers go in unchanged. The sink arrives as a
// generic parameter so that the same body fits both output kinds.
template <class Slot, class E, class V>
void putEnumMap(Slot&& s, const OrderedMap<E, V>& map) {
  s.object([&](auto& out) {
    for (const auto& [k, v] : map) {
      if constexpr (std::is_floating_point_v<V>) {
        out[toName(k)] = finiteOr0(v);
      } else {
        out[toName(k)] = v;
      }
    }
  });
}

template <class Slot, class V>
void putTextMap(Slot&& s, const OrderedMap<std::string, V>& map) {
  s.object([&](auto& out) {
    for (const auto& [k, v] : map) {
      if constexpr (std::is_floating_point_v<V>) {
        out[k] = finiteOr0(v);
      } else {
        out[k] = v;
      }
    }
  });
}

}  // namespace

json::object CountryState::toJson() const {
  return treeOf(*this);
}

// Uses the same writer as the full form, so a field added there appears in both.
json::object CountryState::toJsonWithoutHistory() const {
  json::object o(jsonStorage());
  TreeObject sink(o);
  writeFieldsWith(sink, false);
  return o;
}

// Keys come out in the order of these statements. A field skipped under some condition needs a
// default in fromJson that matches the skipped value: a power ratio of 1 is left out, for example,
// and read back with a default of 1.
template <class Obj>
void CountryState::writeFieldsWith(Obj& o, bool withHistory) const {
  o.reserve(93);
  o["i"] = index;
  o["alive"] = alive;
  // The exile day is saved only along with a host; without a host both read back as -1.
  if (exileHost >= 0) {
    o["ex"] = exileHost;
    if (exileDay >= 0) o["exd"] = exileDay;
  }
  // The allies depend on the fall day in the same way: with no fall day the list isn't written and
  // reads back empty.
  if (fallDay >= 0) {
    o["fd"] = fallDay;
    putInts(o["fa"], fallAllies);
  }
  if (refugee) o["rfg"] = true;
  if (!capBase.empty()) putEnumMap(o["fcb"], capBase);
  if (!capStart.empty()) putEnumMap(o["fcs"], capStart);
  if (!capLevels.empty()) putEnumMap(o["fcl"], capLevels);
  if (capWork) o["fcw"].record(*capWork);
  if (capWork2) o["fcw2"].record(*capWork2);
  if (autoSupplyAll) o["asa"] = true;
  if (capProvinces > 0) o["fsp"] = capProvinces;
  // Both true and false are written, because a missing key means that the coast hasn't been worked
  // out yet.
  if (hasCoast) o["hc"] = *hasCoast;
  if (armsBonus > 0) o["ab"] = armsBonus;
  // The test admits 0, so a programme at exactly 0 days is still saved and stays distinct from -1,
  // no programme.
  if (armsProgramDays >= 0) o["aw"] = finiteOr0(armsProgramDays);
  o["treasury"] = finiteOr0(treasury);
  o["debt"] = finiteOr0(debt);
  o["gdp"] = finiteOr0(gdp);
  o["growth"] = finiteOr0(growth);
  if (!ledger.empty()) putTextMap(o["led"], ledger);
  if (lastDayBalance != 0) o["ldb"] = finiteOr0(lastDayBalance);
  // A new country's flow arrays start at zero, so a flow without a nonzero entry can be left out
  // whole.
  if (anyNonZero(produced)) putFlow(o["pg"], produced);
  if (anyNonZero(consumed)) putFlow(o["cg"], consumed);
  if (anyNonZero(traded)) putFlow(o["tg"], traded);
  if (anyNonZero(shortage)) putFlow(o["sg"], shortage);
  if (powerSupply != 0) o["ps"] = _round(powerSupply);
  if (powerDemand != 0) o["pd"] = _round(powerDemand);
  // Full precision: a ratio just below 1 rounded to 1.0 would read back as 1 and not be written again.
  if (powerRatio != 1) o["pr"] = finiteOr0(powerRatio);
  // Trade efficiency and the fuel need are read by the next day's production and
  // market before the day recomputes them: full precision, so that a loaded world
  // goes on exactly as the saved one.
  if (tradeEfficiency != 1) o["te"] = finiteOr0(tradeEfficiency);
  if (researchPerDay != 0) o["rpt"] = _round(researchPerDay);
  if (const double fuel = finiteOr0(militaryFuel); fuel != 0) o["mf"] = fuel;
  // Written when the saved figure is not 0, so that a reloaded world saves alike.
  if (const double power = _round(militaryPower); power != 0) o["mp"] = power;
  o["baseGrowth"] = finiteOr0(baseGrowth);
  o["inflation"] = finiteOr0(inflation);
  o["unemp"] = finiteOr0(unemployment);
  o["baseUnemp"] = finiteOr0(baseUnemployment);
  o["tax"] = finiteOr0(tax);
  o["interest"] = finiteOr0(interest);
  putEnumMap(o["budget"], budget);
  putDoubles(o["stock"], stock);
  putDoubles(o["demandScale"], demandScale);
  putDoubles(o["reserveDays"], reserveDays);
  o["export"].list([&](auto& flags) {
    for (bool b : exportAllowed) flags.add(b);
  });
  o["pop"] = finiteOr0(population);
  o["approval"] = finiteOr0(approval);
  o["stability"] = finiteOr0(stability);
  o["legitimacy"] = finiteOr0(legitimacy);
  o["corruption"] = finiteOr0(corruption);
  o["influence"] = finiteOr0(influence);
  o["prestige"] = finiteOr0(prestige);
  o["reputation"] = finiteOr0(reputation);
  o["exhaustion"] = finiteOr0(exhaustion);
  // A target of 0 is a real value, so a missing key and not a zero marks a target that hasn't been
  // computed.
  if (approvalTarget) o["apt"] = finiteOr0(*approvalTarget);
  if (stabilityTarget) o["stt"] = finiteOr0(*stabilityTarget);
  putDoubles(o["factions"], factions);
  o["gov"] = government;
  o["leader"] = leader;
  if (!bio.empty()) o["bio"] = bio;
  o["election"] = election;
  putTextMap(o["laws"], laws);
  putTexts(o["traits"], traits);
  o["temp"].records(tempModifiers);
  if (!loans.empty()) o["loans"].records(loans);
  putUnitMap(o["depot"], depot);
  o["production"].records(production);
  o["training"].records(training);
  o["deliveries"].records(deliveries);
  o["readiness"] = finiteOr0(readiness);
  o["armsImport"] = finiteOr0(armsImport);
  putIntDoubleMap(o["suppliers"], suppliers);
  o["manpowerUsed"] = finiteOr0(manpowerUsed);
  putIntIntMap(o["cb"], casusBelli);
  o["construction"].records(construction);
  putEnumMap(o["tech"], tech);
  o["research"].records(research);
  o["personality"] = toName(personality);
  o["aiPlan"] = aiPlan;
  if (!delegated.empty()) putTexts(o["dlg"], delegated);
  if (!ministerLog.empty()) o["mlog"].records(ministerLog);
  if (vicePresident) o["vp"] = true;
  if (!guideDone.empty()) putTexts(o["gd"], guideDone);
  if (warheads > 0) o["nw"] = warheads;
  if (nuclearProgress > 0) o["np"] = finiteOr0(nuclearProgress);
  if (nuclearPermit) o["nperm"] = true;
  if (nuclearIllegal) o["nill"] = true;
  o["aiArmy"] = aiArmy;
  // Having no target is written as an explicit null, which keeps the key in the record either way.
  if (aiTarget) {
    o["aiTarget"] = *aiTarget;
  } else {
    o["aiTarget"] = nullptr;
  }
  o["aiPrep"] = aiPrep;
  putTextMap(o["cooldown"], cooldown);
  o["score"] = finiteOr0(score);
  o["rank"] = rank;
  // Both branches write the key, so it holds the same last place in either form.
  if (withHistory)
    o["history"].records(history);
  else
    o["history"].records(std::vector<CountrySnapshot>());
}
// The template body lives in this source file, so other files can link only against the sinks
// instantiated here. A further sink type needs its own line.
template void CountryState::writeFieldsWith<TreeObject>(TreeObject&, bool) const;
template void CountryState::writeFieldsWith<TextObject>(TextObject&, bool) const;

// ---- reading -----------------------------------------------------------------------------

namespace {

// Capacity maps skip keys that name no category instead of failing.
CategoryCounts _catMap(const json::value& v) {
  CategoryCounts out;
  // Anything that isn't an object gives an empty map instead of an error.
  if (!v.is_object()) return out;
  for (const auto& kv : v.get_object()) {
    if (auto category = fromName<BuildingCategory>(kv.key())) {
      // Only unknown names are forgiven: a known category whose value jsonInt rejects still fails
      // the load.
      out.insertOrAssign(*category, withPath(kv.key(), [&] { return jsonInt(kv.value()); }));
    }
  }
  return out;
}

// Stricter than _catMap: a key that names no enum value throws. The result holds just the keys
// present in the save and adds no zero entries for the others.
template <class E, class V, class Convert>
OrderedMap<E, V> enumMapFromJson(const json::object& o, Convert convert) {
  OrderedMap<E, V> out;
  for (const auto& kv : o) {
    auto key = fromName<E>(kv.key());
    if (!key) {
      throw JsonFormatError(
          kv.key(), "unknown " + std::string(EnumInfo<E>::typeName) + " \"" + std::string(kv.key()) + "\"");
    }
    out.insertOrAssign(*key, withPath(kv.key(), [&] { return convert(kv.value()); }));
  }
  return out;
}

// Any key is accepted here, so a law or event id that nothing recognises still loads and is saved
// again.
template <class V, class Convert>
OrderedMap<std::string, V> textMapFromJson(const json::object& o, Convert convert) {
  OrderedMap<std::string, V> out;
  for (const auto& kv : o) {
    out.insertOrAssign(std::string(kv.key()), withPath(kv.key(), [&] { return convert(kv.value()); }));
  }
  return out;
}

// The error carries an empty path because this function doesn't know where the text stood; the
// callers wrap the reading in withPath, which has the key.
std::string textOf(const json::value& v) {
  if (!v.is_string()) throw JsonFormatError("", "expected a text");
  return std::string(v.get_string());
}

std::vector<std::string> texts(const json::array& list) {
  return readList<std::string>(list, textOf);
}

// A set saved as a list: repeated entries collapse into the first.
std::vector<std::string> textSet(const json::array& list) {
  std::vector<std::string> out;
  for (std::string& s : texts(list)) {
    // The linear search keeps the saved order, which a sorted or hashed set would lose: a, b, a
    // becomes a, b.
    if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(std::move(s));
  }
  return out;
}

// Each entry must be a boolean; the first 25 are kept, the rest of the flags stay true.
void readExport(const json::array& list, GoodFlags& target) {
  // Entries beyond the last good aren't looked at, so a wrong type there goes unnoticed.
  std::size_t n = std::min(list.size(), target.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!list[i].is_bool()) throw JsonFormatError("[" + std::to_string(i) + "]", "expected a boolean");
    target[i] = list[i].get_bool();
  }
}

// Every entry must be a number; one support value per faction is kept and
// factions the list does not reach keep their default.
void readFactions(const json::array& list, FactionArray& target) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The conversion comes before the range test, so a bad entry past the last faction still
    // fails, unlike in readExport.
    double x = withIndex(i, [&] { return jsonReal(list[i]); });
    if (i < target.size()) target[i] = x;
  }
}

// The treasury, the budget and the ledger, the goods' stocks and flows, and the power grid.
void readCountryEconomy(const JsonIn& in, CountryState& c) {
  c.treasury = in.real("treasury");
  c.debt = in.real("debt");
  c.gdp = in.real("gdp");
  c.growth = in.real("growth");
  c.baseGrowth = in.real("baseGrowth");
  c.inflation = in.real("inflation");
  c.unemployment = in.real("unemp");
  c.baseUnemployment = in.real("baseUnemp");
  c.tax = in.real("tax");
  c.interest = in.real("interest");
  const json::object& budget = in.obj("budget");
  c.budget = withPath("budget", [&] { return enumMapFromJson<BudgetLine, double>(budget, jsonReal); });
  // The writer skips an empty ledger, so without the key the map just stays empty.
  if (in.has("led")) {
    const json::object& led = in.obj("led");
    c.ledger = withPath("led", [&] { return textMapFromJson<double>(led, jsonReal); });
  }
  c.lastDayBalance = in.real("ldb", 0);

  auto fill = [&](const char* key, GoodArray& target) {
    in.read(key, [&](const json::value& list) { readDoubles(list, target); });
  };
  fill("stock", c.stock);
  fill("pg", c.produced);
  fill("cg", c.consumed);
  fill("tg", c.traded);
  fill("sg", c.shortage);
  fill("demandScale", c.demandScale);
  fill("reserveDays", c.reserveDays);
  const json::array& flags = in.list("export");
  withPath("export", [&] { readExport(flags, c.exportAllowed); });
  c.powerSupply = in.real("ps", 0);
  c.powerDemand = in.real("pd", 0);
  // These two rest at 1, not 0: the writer skips them at 1, and a default of 0 would turn a fully
  // powered, fully efficient country into the opposite on loading.
  c.powerRatio = in.real("pr", 1);
  c.tradeEfficiency = in.real("te", 1);
  c.militaryFuel = in.real("mf", 0);
}

}  // namespace

// A key read without a default is one the writer puts in every record; the optional ones name
// their fallback here. Civil demand, industry demand and the modifiers aren't read at all: the
// first two start at zero and the modifier table is empty with stamp 0 until the simulation
// rebuilds it.
CountryState CountryState::fromJson(const json::value& v) {
  JsonIn in(v);
  CountryState c(in.int32("i"));
  c.alive = in.boolean("alive");
  c.exileHost = in.int32("ex", -1);
  c.exileDay = in.integer("exd", -1);
  c.fallDay = in.integer("fd", -1);
  const json::array& fa = in.listOrEmpty("fa");
  c.fallAllies = withPath("fa", [&] { return readList<int>(fa, jsonInt32); });
  c.refugee = in.flag("rfg");

  c.capBase = in.read("fcb", _catMap);
  c.capStart = in.read("fcs", _catMap);
  c.capLevels = in.read("fcl", _catMap);
  c.capWork = in.optRecord<CapWork>("fcw");
  c.capWork2 = in.optRecord<CapWork>("fcw2");
  c.capProvinces = in.integer("fsp", 0);
  c.autoSupplyAll = in.flag("asa");
  if (in.has("hc")) c.hasCoast = in.boolean("hc");
  c.armsBonus = in.integer("ab", 0);
  c.armsProgramDays = in.real("aw", -1);

  readCountryEconomy(in, c);

  c.population = in.real("pop");
  c.approval = in.real("approval");
  c.stability = in.real("stability");
  c.legitimacy = in.real("legitimacy");
  c.corruption = in.real("corruption");
  c.influence = in.real("influence");
  c.prestige = in.real("prestige");
  c.reputation = in.real("reputation");
  c.exhaustion = in.real("exhaustion");
  // Targets are percentages; one far outside would fling the figure after it.
  for (auto [key, target] : {std::pair{"apt", &c.approvalTarget}, std::pair{"stt", &c.stabilityTarget}}) {
    // Without the key the target stays unset instead of becoming 0.
    if (!in.has(key)) continue;
    const double v = in.real(key);
    // The negated form also rejects NaN, for which both comparisons are false; testing for below 0
    // or above 100 would let it through. Exactly 0 and 100 pass, 100.5 doesn't.
    if (!(v >= 0 && v <= 100)) throw JsonFormatError(key, readableNumber(v) + " is outside 0..100");
    *target = v;
  }
  const json::array& factions = in.list("factions");
  withPath("factions", [&] { readFactions(factions, c.factions); });
  c.government = in.text("gov");
  c.leader = in.text("leader");
  c.bio = in.text("bio", "");
  c.election = in.integer("election");
  const json::object& laws = in.obj("laws");
  // Option indexes aren't checked against the laws here. lawOption does that at each use, so an
  // out-of-range choice stays in the map and is saved again as it was.
  c.laws = withPath("laws", [&] { return textMapFromJson<std::int64_t>(laws, jsonInt); });
  const json::array& traits = in.list("traits");
  c.traits = withPath("traits", [&] { return texts(traits); });
  c.tempModifiers = in.records<TempModifier>("temp");
  c.loans = in.optRecords<Loan>("loans");

  c.depot = in.read("depot", unitMapFromJson);
  c.production = in.records<ProductionOrder>("production");
  c.training = in.records<TrainingBatch>("training");
  c.deliveries = in.records<ArmsDelivery>("deliveries");
  c.readiness = in.real("readiness");
  c.armsImport = in.real("armsImport");
  c.suppliers = in.read("suppliers", intDoubleMapFromJson);
  c.manpowerUsed = in.real("manpowerUsed");
  c.casusBelli = in.read("cb", intIntMapFromJson);
  c.construction = in.records<ConstructionProject>("construction");

  const json::object& tech = in.obj("tech");
  c.tech = withPath("tech", [&] { return enumMapFromJson<TechBranch, std::int64_t>(tech, jsonInt); });
  c.research = in.records<ResearchSlot>("research");
  c.researchPerDay = in.real("rpt", 0);
  const json::array& dlg = in.listOrEmpty("dlg");
  c.delegated = withPath("dlg", [&] { return textSet(dlg); });
  c.vicePresident = in.flag("vp");
  c.ministerLog = in.optRecords<MinisterLogEntry>("mlog");
  const json::array& gd = in.listOrEmpty("gd");
  c.guideDone = withPath("gd", [&] { return textSet(gd); });

  c.warheads = in.integer("nw", 0);
  c.nuclearProgress = in.real("np", 0);
  c.nuclearPermit = in.boolean("nperm", false);
  c.nuclearIllegal = in.boolean("nill", false);

  c.personality = in.enumeration<AiPersonality>("personality");
  c.aiPlan = in.integer("aiPlan");
  c.aiArmy = in.integer("aiArmy");
  if (in.has("aiTarget")) c.aiTarget = in.int32("aiTarget");
  c.aiPrep = in.integer("aiPrep");
  const json::object& cooldown = in.obj("cooldown");
  c.cooldown = withPath("cooldown", [&] { return textMapFromJson<std::int64_t>(cooldown, jsonInt); });

  c.score = in.real("score");
  c.rank = in.integer("rank");
  c.militaryPower = in.real("mp", 0);
  // A record made by toJsonWithoutHistory loads with an empty history, so a caller that keeps the
  // histories apart has to put them back itself.
  c.history = in.records<CountrySnapshot>("history");
  return c;
}

}  // namespace dravik
