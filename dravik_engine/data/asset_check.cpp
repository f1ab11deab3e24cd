/*
 * Walks loaded atlases, geometry and event catalogues and turns broken references, repeated ids
 * and rings that do not close into lines of text, without changing its inputs. Each public check
 * fills its own Faults collector, which puts the file name before every line, and hands the lines
 * back; an empty list means that check found nothing. A fault does not end a check: the bad item
 * is reported or skipped and the walk goes on, so one run shows as much as it can. The checks
 * share no state and can be called alone or together through checkAssets.
 */
#include "data/asset_check.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "data/medieval_atlas.h"
#include "rules/event_vocabulary.h"

namespace dravik {

namespace {

// Collects the fault lines of one check. It keeps its own copy of the file name, and add puts that
// name first, as in "world.json: bloc ...", so callers pass only the rest of the sentence. take
// moves the lines out and therefore comes last.
class Faults {
 public:
  explicit Faults(std::string_view file) : file_(file) {}
  void add(const std::string& line) { lines_.push_back(file_ + ": " + line); }
  std::vector<std::string> take() { return std::move(lines_); }

 private:
  std::string file_;
  std::vector<std::string> lines_;
};

std::string quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// Reads the province at p without a bounds check, so p must already be a valid index. Messages
// about a reference that may not exist print the bare number instead.
std::string provinceName(const WorldAtlas& atlas, std::size_t p) {
  return "province " + std::to_string(p) + " (" + atlas.provinces[p].id + ")";
}

std::string countryName(const WorldAtlas& atlas, std::size_t c) {
  return "country " + std::to_string(c) + " (" + atlas.countries[c].id + ")";
}

// Takes a signed number because references in the atlas are signed. The test for negatives comes
// before the cast, which would turn -1 into a huge unsigned value.
bool isProvince(const WorldAtlas& atlas, long long p) {
  return p >= 0 && static_cast<std::size_t>(p) < atlas.provinces.size();
}

template <class Id>
void checkUnique(Faults& faults, std::string_view what, const std::vector<Id>& ids) {
  std::unordered_map<std::string, std::size_t> first;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // emplace leaves an existing entry alone, so each repeat is reported against the first use:
    // for ids a, b, a, a the lines name 0 and 2, then 0 and 3.
    auto [it, fresh] = first.emplace(ids[i], i);
    if (!fresh) {
      faults.add(std::string(what) + " id " + quoted(ids[i]) + " is used twice, at " +
                 std::to_string(it->second) + " and " + std::to_string(i));
    }
  }
}

// `where` is the subject of the message, so callers pass a phrase that reads on into "names
// unknown country".
void checkKnownCountry(Faults& faults, const WorldAtlas& atlas, const std::string& where,
                       std::string_view id) {
  if (!atlas.indexOf(id)) faults.add(where + " names unknown country " + quoted(id));
}

// What both atlases share: country ids and capitals, province owners and cities.
void checkCountriesAndCities(Faults& faults, const WorldAtlas& atlas) {
  std::vector<std::string> countryIds;
  for (const CountryDef& c : atlas.countries) countryIds.push_back(c.id);
  checkUnique(faults, "country", countryIds);

  for (std::size_t c = 0; c < atlas.countries.size(); ++c) {
    const CountryDef& country = atlas.countries[c];
    // A capital is required: a negative number counts as a missing province here, unlike in the
    // arc sides, where it is let through.
    if (!isProvince(atlas, country.capitalProvince)) {
      faults.add(countryName(atlas, c) + " has capital province " + std::to_string(country.capitalProvince) +
                 ", which does not exist");
    }
    for (int p : country.provinces) {
      if (!isProvince(atlas, p)) {
        faults.add(countryName(atlas, c) + " lists province " + std::to_string(p) + ", which does not exist");
      }
    }
  }
  for (std::size_t p = 0; p < atlas.provinces.size(); ++p) {
    const ProvinceDef& province = atlas.provinces[p];
    // A province with no country is accepted; only an owner that is named has to be known.
    if (province.country) checkKnownCountry(faults, atlas, provinceName(atlas, p), *province.country);
  }
  for (std::size_t i = 0; i < atlas.cities.size(); ++i) {
    const CityDef& city = atlas.cities[i];
    if (!isProvince(atlas, city.province)) {
      faults.add("city " + std::to_string(i) + " (" + city.nameAr + ") lies in province " +
                 std::to_string(city.province) + ", which does not exist");
    }
  }
}

// The two ends of an arc as traversed by a reference.
struct Ends {
  float x0, y0, x1, y1;
};

Ends endsOf(const Polyline& arc, bool forwards) {
  const std::size_t n = arc.size();
  // A polyline is a flat list x, y, x, y, ..., so the last point sits at n - 2 and n - 1, and at
  // least two numbers are needed. For 1, 2, 5, 6, 9, 4 the ends are (1, 2) and (9, 4), and
  // backwards they swap. A single point is both start and end.
  Ends e{arc[0], arc[1], arc[n - 2], arc[n - 1]};
  if (!forwards) e = {e.x1, e.y1, e.x0, e.y0};
  return e;
}

// A letter of the Latin script: ASCII, Latin-1 and Latin Extended-A/B, Latin Extended Additional.
bool isLatinLetter(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the Latin-1 letters.
  if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;
  return c >= 0x1E00 && c <= 0x1EFF;
}

// Decodes UTF-8 leniently: a malformed byte counts as a code point of its own, which is no letter.
bool hasLatinLetter(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the length of the sequence. A stray continuation byte matches
    // none of the patterns and gets length 1.
    const std::size_t len = b < 0x80           ? 1
                            : (b >> 5) == 0x6  ? 2
                            : (b >> 4) == 0xE  ? 3
                            : (b >> 3) == 0x1E ? 4
                                               : 1;
    if (len == 1 || i + len > text.size()) {
      // Only ASCII is tested here. A lone high byte such as 0xE9, cut off at the end of the text,
      // would otherwise be taken for the code point of an accented e.
      if (b < 0x80 && isLatinLetter(b)) return true;
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte, 0x1F for two bytes, and each further byte
    // adds six. C3 A9 gives 0x03 << 6 | 0x29 = 0xE9, a Latin letter; D9 85 gives 0x19 << 6 | 0x05
    // = 0x645, an Arabic one.
    char32_t c = b & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if (isLatinLetter(c)) return true;
    i += len;
  }
  return false;
}

// The test is by exclusion: digits, punctuation and letters of other non-Latin scripts pass too.
bool isArabicName(std::string_view name) {
  return !name.empty() && !hasLatinLetter(name);
}

// Calls visit(kind, what the name is, name) for every player-facing name, kind by kind.
template <class Visit>
void forEachPlayerName(const WorldAtlas& atlas, Visit&& visit) {
  // Names of one kind must be visited in one unbroken run, since arabicNameShares starts a new
  // entry whenever the kind changes.
  for (std::size_t c = 0; c < atlas.countries.size(); ++c)
    visit("countries", countryName(atlas, c) + " Arabic name", atlas.countries[c].nameAr);
  for (std::size_t c = 0; c < atlas.countries.size(); ++c)
    visit("capitals", countryName(atlas, c) + " capital name", atlas.countries[c].capitalName);
  for (std::size_t p = 0; p < atlas.provinces.size(); ++p)
    visit("provinces", provinceName(atlas, p) + " Arabic name", atlas.provinces[p].nameAr);
  for (std::size_t i = 0; i < atlas.cities.size(); ++i)
    visit("cities", "city " + std::to_string(i) + " Arabic name", atlas.cities[i].nameAr);
}

}  // namespace

std::vector<ArabicNameShare> arabicNameShares(const WorldAtlas& atlas) {
  std::vector<ArabicNameShare> shares;
  forEachPlayerName(atlas, [&](const char* kind, const std::string&, const std::string& name) {
    // Entries are made on the first name of a kind, so a kind without names has no entry at all,
    // and an empty atlas gives an empty list.
    if (shares.empty() || shares.back().kind != kind) shares.push_back({kind, 0, 0});
    ++shares.back().total;
    if (isArabicName(name)) ++shares.back().arabic;
  });
  return shares;
}

std::vector<std::string> checkArabicNames(const WorldAtlas& atlas) {
  Faults faults("world.json");
  forEachPlayerName(atlas, [&](const char*, const std::string& what, const std::string& name) {
    if (name.empty()) {
      faults.add(what + " is empty");
    } else if (hasLatinLetter(name)) {
      faults.add(what + " holds Latin letters: " + quoted(name));
    }
  });
  return faults.take();
}

std::vector<std::string> checkAtlas(const WorldAtlas& atlas) {
  Faults faults("world.json");
  checkCountriesAndCities(faults, atlas);

  std::vector<std::string> provinceIds;
  for (const ProvinceDef& p : atlas.provinces) provinceIds.push_back(p.id);
  checkUnique(faults, "province", provinceIds);

  for (std::size_t p = 0; p < atlas.provinces.size(); ++p) {
    for (int q : atlas.provinces[p].neighbors) {
      if (!isProvince(atlas, q)) {
        faults.add(provinceName(atlas, p) + " has neighbour " + std::to_string(q) + ", which does not exist");
      } else if (static_cast<std::size_t>(q) == p) {
        // Needs its own branch: a province that lists itself would be found in its own list and
        // pass the test for mutual neighbours below.
        faults.add(provinceName(atlas, p) + " is its own neighbour");
      } else {
        // q is a valid index by now. A one-way link is reported once, from the side that has it:
        // if 3 lists 7 but 7 does not list 3, the line is about province 3.
        const auto& back = atlas.provinces[static_cast<std::size_t>(q)].neighbors;
        if (std::find(back.begin(), back.end(), static_cast<int>(p)) == back.end()) {
          faults.add(provinceName(atlas, p) + " has neighbour " + std::to_string(q) +
                     ", which does not list it back");
        }
      }
    }
  }
  for (const StraitDef& strait : atlas.straits) {
    for (int p : strait.provinces) {
      if (!isProvince(atlas, p)) {
        faults.add("strait " + quoted(strait.id) + " has shore province " + std::to_string(p) +
                   ", which does not exist");
      }
    }
  }
  for (const BlocDef& bloc : atlas.blocs) {
    for (const std::string& id : bloc.members)
      checkKnownCountry(faults, atlas, "bloc " + quoted(bloc.id), id);
  }
  for (std::size_t i = 0; i < atlas.defensePacts.size(); ++i) {
    const auto& [a, b] = atlas.defensePacts[i];
    checkKnownCountry(faults, atlas, "defence pact " + std::to_string(i), a);
    checkKnownCountry(faults, atlas, "defence pact " + std::to_string(i), b);
  }
  for (const std::string& id : atlas.councilPermanent) {
    checkKnownCountry(faults, atlas, "the permanent council", id);
  }
  for (std::size_t l = 0; l < atlas.arcSides.size(); ++l) {
    const auto& sides = atlas.arcSides[l];
    for (std::size_t k = 0; k < sides.size(); ++k) {
      // The list holds two entries per arc, so entry 7 is the second side of arc 3. A negative
      // side stands for no province and is passed over.
      if (sides[k] >= 0 && !isProvince(atlas, sides[k])) {
        faults.add("arc " + std::to_string(k / 2) + " of level " + std::to_string(l) +
                   " lies beside province " + std::to_string(sides[k]) + ", which does not exist");
      }
    }
  }
  std::vector<std::string> lines = faults.take();
  // checkArabicNames has already put the file name before its lines, so they are appended as they
  // are; going through add would name the file twice.
  for (std::string& line : checkArabicNames(atlas)) lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> checkGeometry(const WorldAtlas& atlas, const WorldGeometry& geometry) {
  Faults faults("world.bin");
  const std::size_t levels = geometry.arcs.size();
  if (atlas.arcSides.size() != levels) {
    faults.add("has " + std::to_string(levels) + " levels of detail but the atlas has arc sides for " +
               std::to_string(atlas.arcSides.size()));
  }
  // Only levels that both sides have are compared, as the difference in number is already
  // reported. Ten arcs need twenty side entries.
  for (std::size_t l = 0; l < std::min(levels, atlas.arcSides.size()); ++l) {
    if (atlas.arcSides[l].size() != 2 * geometry.arcs[l].size()) {
      faults.add("level " + std::to_string(l) + " has " + std::to_string(geometry.arcs[l].size()) +
                 " arcs but the atlas has " + std::to_string(atlas.arcSides[l].size() / 2) + " side pairs");
    }
  }

  for (std::size_t p = 0; p < atlas.provinces.size(); ++p) {
    const ProvinceDef& province = atlas.provinces[p];
    if (province.rings.size() != levels) {
      faults.add(provinceName(atlas, p) + " has rings for " + std::to_string(province.rings.size()) +
                 " levels of " + std::to_string(levels));
    }
    for (std::size_t l = 0; l < std::min(levels, province.rings.size()); ++l) {
      const std::vector<Polyline>& arcs = geometry.arcs[l];
      // Null when the atlas has no arc sides for this level; the rings are then still checked for
      // existing arcs and for closing.
      const std::vector<std::int32_t>* sides = l < atlas.arcSides.size() ? &atlas.arcSides[l] : nullptr;
      for (std::size_t r = 0; r < province.rings[l].size(); ++r) {
        const std::vector<std::int32_t>& ring = province.rings[l][r];
        const std::string where =
            provinceName(atlas, p) + " ring " + std::to_string(r) + " of level " + std::to_string(l);
        if (ring.empty()) {
          faults.add(where + " is empty");
          continue;
        }
        // Every reference first; joining is only worth checking between real arcs.
        std::vector<Ends> ends;
        for (std::int32_t ref : ring) {
          // The sign carries the direction: 5 is arc 5 forwards and -6, which is ~5, is arc 5
          // backwards. The complement lets arc 0 be reversed too, as -1.
          const std::int64_t arc = ref >= 0 ? ref : ~static_cast<std::int64_t>(ref);
          if (static_cast<std::size_t>(arc) >= arcs.size()) {
            faults.add(where + " references arc " + std::to_string(arc) + ", which does not exist");
            continue;
          }
          const Polyline& line = arcs[static_cast<std::size_t>(arc)];
          // size counts numbers, not points, so two is one point, the least that endsOf can read.
          if (line.size() < 2) {
            faults.add(where + " references arc " + std::to_string(arc) + ", which has no points");
            continue;
          }
          // An arc beyond the side list is left out here, since the differing counts have been
          // reported for the level. Either side may be the province; which one is not compared
          // with the direction of the reference.
          if (sides && sides->size() > static_cast<std::size_t>(2 * arc + 1)) {
            const std::int32_t a = (*sides)[static_cast<std::size_t>(2 * arc)];
            const std::int32_t b = (*sides)[static_cast<std::size_t>(2 * arc + 1)];
            if (a != static_cast<std::int32_t>(p) && b != static_cast<std::int32_t>(p)) {
              faults.add(where + " references arc " + std::to_string(arc) + ", whose sides are " +
                         std::to_string(a) + " and " + std::to_string(b));
            }
          }
          ends.push_back(endsOf(line, ref >= 0));
        }
        // A skipped reference leaves a hole, so its neighbours would look disconnected and k would
        // no longer be the position in the ring.
        if (ends.size() != ring.size()) continue;
        for (std::size_t k = 0; k < ends.size(); ++k) {
          const Ends& here = ends[k];
          // The remainder joins the last reference to the first: with three, 2 is followed by 0. A
          // ring of one arc must end where it starts. Coordinates are compared exactly, with no
          // tolerance, and only the first gap of a ring is reported.
          const Ends& next = ends[(k + 1) % ends.size()];
          if (here.x1 != next.x0 || here.y1 != next.y0) {
            faults.add(where + " does not close: reference " + std::to_string(k) + " ends where reference " +
                       std::to_string((k + 1) % ends.size()) + " does not start");
            break;
          }
        }
      }
    }
  }
  return faults.take();
}

std::vector<std::string> checkMedievalAtlas(const WorldAtlas& medieval) {
  Faults faults("medieval1200.json");
  checkCountriesAndCities(faults, medieval);
  const std::vector<KingdomInfo>* kingdoms = kingdomsOf(medieval);
  if (!kingdoms) {
    faults.add("the atlas has no kingdoms");
  } else {
    if (kingdoms->size() != medieval.countries.size()) {
      faults.add(std::to_string(kingdoms->size()) + " kingdoms for " +
                 std::to_string(medieval.countries.size()) + " countries");
    }
    // Stops at the shorter list, so a wrong number of kingdoms is reported once above. A kingdom
    // without an overlord is accepted.
    for (std::size_t k = 0; k < std::min(kingdoms->size(), medieval.countries.size()); ++k) {
      const auto& overlord = (*kingdoms)[k].overlord;
      if (overlord)
        checkKnownCountry(faults, medieval, "kingdom " + std::to_string(k) + "'s overlord", *overlord);
    }
  }
  return faults.take();
}

std::vector<std::string> checkEventCatalog(std::string_view file, const EventCatalog& catalog) {
  Faults faults(file);
  std::vector<std::string> ids;
  for (const EventDef& e : catalog.events) ids.push_back(e.id);
  checkUnique(faults, "event", ids);
  // These lines come without a file name, so they go through add, which tells the two catalogues
  // apart.
  for (const std::string& line : eventCatalogFaults(catalog)) faults.add(line);
  return faults.take();
}

std::vector<std::string> checkAssets(const WorldAtlas& atlas, const WorldGeometry& geometry,
                                     const WorldAtlas& medieval, const EventCatalog& events,
                                     const EventCatalog& medievalEvents) {
  std::vector<std::string> out;
  // A braced list is evaluated from left to right, so the faults come out in the order written
  // here.
  for (auto part : {checkAtlas(atlas), checkGeometry(atlas, geometry), checkMedievalAtlas(medieval),
                    checkEventCatalog("events.json", events),
                    checkEventCatalog("medieval_events.json", medievalEvents)}) {
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

}  // namespace dravik
