// Forming, reinforcing, splitting, merging, disbanding, renaming, destroying and
// repatriating armies.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <set>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/war/military_system.h"

namespace dravik {

namespace {

// Creates, changes and removes entries of the world's army list and moves units between armies and
// their owner's depot. Armies sit by value in one vector, so adding or erasing one can shift the
// rest, and references or pointers taken earlier may then name another army or none. Methods that
// lengthen or shorten the list therefore copy what they still need first and rebuild the index's
// armies afterwards. Split and merge only shift units between armies of one owner and do not call
// invalidatePower.
constexpr const char* kOrdinals[] = {
    "الأولى",       "الثانية",      "الثالثة",      "الرابعة",      "الخامسة",
    "السادسة",      "السابعة",      "الثامنة",      "التاسعة",      "العاشرة",
    "الحادية عشرة", "الثانية عشرة", "الثالثة عشرة", "الرابعة عشرة", "الخامسة عشرة",
};

// Both limits count characters, not bytes, and rename's refusal text spells them out, so the text
// has to change along with them.
constexpr std::size_t kShortestName = 2;
constexpr std::size_t kLongestName = 30;
constexpr double kFarFromCapitalKm = 3000;

// The cast matters for Arabic text: its UTF-8 bytes are above 127, and std::isspace is undefined
// for a negative char.
bool isSpace(char ch) {
  return std::isspace(static_cast<unsigned char>(ch)) != 0;
}

/// Trimmed, each run of white space made one space.
std::string tidyName(std::string_view name) {
  std::string out;
  bool gap = false;
  for (char ch : name) {
    if (isSpace(ch)) {
      // A gap is only remembered here and written before the next visible character, so leading
      // and trailing white space vanish: "  a   b " becomes "a b".
      gap = !out.empty();
      continue;
    }
    if (gap) out += ' ';
    gap = false;
    out += ch;
  }
  return out;
}

/// Characters of a UTF-8 text: every byte that does not continue a sequence.
std::size_t characters(std::string_view text) {
  // Arabic letters take two bytes each, so a three-letter word of six bytes counts as 3.
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
}

// The offset comes from the address, without a search, so army must be an element of this very
// vector and not a copy.
std::vector<Army>::iterator positionOf(std::vector<Army>& armies, const Army& army) {
  return armies.begin() + (&army - armies.data());
}

}  // namespace

// Units come out of the depot, each type capped at what is there: asking for 10 with 6 in stock
// gives 6. The returned reference holds only until the army list next changes.
Army& MilitarySystem::createArmy(int country, int province, const UnitMap& units,
                                 std::optional<std::string> name) {
  GameState& s = sim_.state;
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  UnitMap taken;
  for (const auto& [type, count] : units) {
    const std::int64_t n = std::min(count, c.depotCount(type));
    if (n <= 0) continue;
    taken[type] += n;
    c.addDepot(type, -n);
  }
  const std::int64_t id = s.newId();
  std::string armyName = name ? std::move(*name) : freshName(country);
  Army& army = s.armies.emplace_back(id, country, std::move(armyName), province, std::move(taken));
  army.autoSupply = c.autoSupplyAll;
  invalidatePower();
  sim_.index.rebuildArmies();
  return s.armies.back();
}

// Picks the lowest number whose name the country is not using, so with the first and third taken
// it gives the second. A name freed by a removed army is used again.
std::string MilitarySystem::freshName(int country) const {
  std::set<std::string, std::less<>> taken;
  for (const Army& a : sim_.state.armies)
    if (a.owner == country) taken.insert(a.name);
  for (std::size_t j = 1;; ++j) {
    std::string name = "الفرقة ";
    // j counts from one: 1 to 15 take the ordinal words, 16 and above are written in digits.
    name += j <= std::size(kOrdinals) ? std::string(kOrdinals[j - 1]) : std::to_string(j);
    if (!taken.contains(name)) return name;
  }
}

// Caps each type at the depot's stock as createArmy does. The army list keeps its length, so the
// index needs no rebuild.
void MilitarySystem::reinforceArmy(Army& army, const UnitMap& units) {
  CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(army.owner));
  for (const auto& [type, count] : units) {
    const std::int64_t n = std::min(count, c.depotCount(type));
    if (n <= 0) continue;
    c.addDepot(type, -n);
    army.add(type, n);
  }
  invalidatePower();
}

// Moves half of each type, rounded down, into a new army in the same province: of 5 units 2 leave
// and 3 stay. Returns null when no type has two units to divide. The caller's reference to army
// may be stale afterwards, because the list has grown.
Army* MilitarySystem::splitArmy(Army& army) {
  if (army.isEmpty()) return nullptr;
  UnitMap halves;
  for (const auto& [type, count] : army.units)
    if (count / 2 > 0) halves[type] = count / 2;
  if (halves.empty()) return nullptr;
  // Subtracted in a second pass so that army.units is not altered while the loop above walks it.
  for (const auto& [type, half] : halves) army.add(type, -half);

  GameState& s = sim_.state;
  // Everything read from army before the list grows and may move it.
  const int owner = army.owner;
  const int province = army.province;
  const double organization = army.organization, morale = army.morale, supply = army.supply;
  const double experience = army.experience;
  const std::int64_t id = s.newId();
  Army& made = s.armies.emplace_back(id, owner, freshName(owner), province, std::move(halves));
  made.organization = organization;
  made.morale = morale;
  made.supply = supply;
  made.experience = experience;
  sim_.index.rebuildArmies();
  return &s.armies.back();
}

// Does nothing unless these are two different armies of one owner in one province. Morale and
// supply stay those of army.
void MilitarySystem::mergeArmies(Army& army, Army& other) {
  if (&army == &other || army.province != other.province || army.owner != other.owner) return;
  for (const auto& [type, count] : other.units) army.add(type, count);
  army.organization = std::min(army.organization, other.organization);
  // A plain mean, not weighted by size: 20 and 60 give 40 however many units each side brings.
  army.experience = (army.experience + other.experience) / 2;
  std::vector<Army>& armies = sim_.state.armies;
  // If other stood before army in the list, army's own element moves down one place, so neither
  // reference may be used from here on.
  armies.erase(positionOf(armies, other));
  sim_.index.rebuildArmies();
}

// Everything but infantry goes back to the depot, and the result lists exactly what was returned.
UnitMap MilitarySystem::disbandArmy(Army& army) {
  CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(army.owner));
  UnitMap returned;
  for (const auto& [type, count] : army.units) {
    if (type == UnitType::infantry || count <= 0) continue;
    returned[type] = count;
    c.addDepot(type, count);
  }
  std::vector<Army>& armies = sim_.state.armies;
  armies.erase(positionOf(armies, army));
  invalidatePower();
  sim_.index.rebuildArmies();
  return returned;
}

// Returns the refusal text, or nothing on success. The tidied name is what gets compared, so names
// differing only in extra spaces clash; other countries may use the same name.
std::optional<std::string> MilitarySystem::rename(Army& army, std::string_view name) {
  std::string tidy = tidyName(name);
  const std::size_t length = characters(tidy);
  if (length < kShortestName || length > kLongestName) return "الاسم من 2 إلى 30 حرفاً";
  for (const Army& a : sim_.state.armies)
    if (&a != &army && a.owner == army.owner && a.name == tidy) return "لديك جيش بهذا الاسم";
  army.name = std::move(tidy);
  return std::nullopt;
}

void MilitarySystem::destroyArmy(Army& army, std::string_view reason) {
  // Owner, province and text are copied first, since after the erase army no longer refers to the
  // destroyed one.
  const int owner = army.owner;
  const int province = army.province;
  std::string text = army.name + ": " + std::string(reason);
  std::vector<Army>& armies = sim_.state.armies;
  armies.erase(positionOf(armies, army));
  invalidatePower();
  sim_.index.rebuildArmies();
  sim_.notify(owner, SimNotice(NoticeKind::danger, std::move(text), {.province = province, .pause = true}));
}

// An army stays where its country controls the province, may enter the controller's land or has a
// base. Otherwise it moves to the nearest controlled province, or is removed when the country
// controls none.
void MilitarySystem::repatriate(int country) {
  GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  // Ids are collected because an erase in the loop shifts the elements, while an id still finds
  // its army.
  std::vector<std::int64_t> ids;
  for (const Army& a : s.armies)
    if (a.owner == country) ids.push_back(a.id);
  const std::vector<int> home = sim_.index.controlled(country);  // a copy: rebuilt below
  const int capital = static_cast<std::size_t>(country) < atlas.countries.size()
                          ? atlas.countries[static_cast<std::size_t>(country)].capitalProvince
                          : -1;
  const bool holdsCapital = std::find(home.begin(), home.end(), capital) != home.end();
  bool removed = false;

  for (const std::int64_t id : ids) {
    auto it = std::find_if(s.armies.begin(), s.armies.end(), [id](const Army& a) { return a.id == id; });
    if (it == s.armies.end()) continue;
    const int controller = s.provinces.at(static_cast<std::size_t>(it->province)).controller();
    if (controller == country || s.canEnter(country, controller) || s.baseAt(country, it->province)) continue;
    if (home.empty()) {
      s.armies.erase(it);
      removed = true;
      continue;
    }
    int nearest = home.front();
    double best = std::numeric_limits<double>::infinity();
    for (const int p : home) {
      const double km = atlas.distanceKm(it->province, p);
      if (km < best) {
        best = km;
        nearest = p;
      }
    }
    // With the nearest home province 3500 km away the army goes to the capital, if held; at 2900
    // km it goes to the nearest.
    if (holdsCapital && best > kFarFromCapitalKm) nearest = capital;
    it->province = nearest;
    // The old path led from the province just left.
    it->path.clear();
  }
  if (removed) invalidatePower();
  sim_.index.rebuildArmies();
}

std::string MilitarySystem::_fmt(std::int64_t n) {
  // The magnitude as unsigned, so the lowest value has one too.
  std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  std::string digits = std::to_string(magnitude);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits left are a multiple of three: 1234567 gets them at i = 1
    // and i = 4, giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}

}  // namespace dravik
