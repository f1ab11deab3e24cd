#include "data/medieval_atlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <unordered_set>

#include "data/atlas_json.h"

namespace dravik {

using namespace atlas_json;

namespace {

struct DevelopmentRow {
  int income;
  double gdpPerHead;  // currency units per person
};
constexpr std::array<DevelopmentRow, 4> kDevelopment = {{{5, 500}, {4, 1300}, {3, 2600}, {2, 4200}}};

// The deposits that existed in 1200; everything else (oil, uranium, …) is dropped.
bool isMedievalDeposit(std::string_view key) {
  return key == "iron" || key == "gold" || key == "copper" || key == "timber" || key == "fish";
}

struct Kingdom {
  CountryDef country;
  KingdomInfo info;
};

Kingdom readKingdom(const json::value& v) {
  JsonIn in(v);
  Kingdom k;
  CountryDef& c = k.country;
  KingdomInfo& info = k.info;
  c.id = in.text("id");
  c.nameAr = in.text("nameAr");
  c.nameEn = in.text("nameEn");
  c.continent = in.text("continent", "");
  info.dev = static_cast<int>(std::clamp<std::int64_t>(in.integer("dev"), 0, 3));
  c.pop = in.integer("pop");
  c.mapColor = in.int32("color");
  c.gov = in.text("gov");
  c.milPct = in.real("mil");
  c.capitalProvince = in.int32("capital");
  c.capitalName = in.text("capitalName");
  info.dynasty = in.text("dynasty");
  info.title = in.text("title");
  info.ruler = in.text("ruler");
  info.born = in.int32("born");
  info.heir = in.optText("heir");
  info.heirBorn = in.int32("heirBorn", 0);
  info.personality = in.text("personality");
  info.overlord = in.optText("overlord");
  return k;
}

// One integer per modern province; extra entries are ignored.
std::vector<std::int64_t> perProvince(const JsonIn& in, std::string_view key, std::size_t provinces) {
  const json::array& list = in.list(key);
  if (list.size() < provinces) {
    throw JsonFormatError(std::string(key), "has " + std::to_string(list.size()) + " entries for " +
                                                std::to_string(provinces) + " provinces");
  }
  return withPath(
      key, [&] { return readList<std::int64_t>(list, [](const json::value& e) { return jsonInt(e); }); });
}

ProvinceDef provinceIn1200(const ProvinceDef& modern, const std::optional<std::string>& owner,
                           std::int64_t pop, bool capital) {
  ProvinceDef p;
  p.index = modern.index;
  p.id = modern.id;
  p.country = owner;
  p.nameAr = modern.nameAr;
  p.nameEn = modern.nameEn;
  p.area = modern.area;
  p.pop = pop;
  p.mapX = modern.mapX;
  p.mapY = modern.mapY;
  p.lon = modern.lon;
  p.lat = modern.lat;
  p.terrain = modern.terrain == Terrain::urban ? Terrain::plains : modern.terrain;
  p.coastal = modern.coastal;
  p.river = modern.river;
  p.capital = capital;
  for (const auto& [key, level] : modern.deposits) {
    if (isMedievalDeposit(key)) p.deposits.insertOrAssign(key, level);
  }
  p.neighbors = modern.neighbors;
  p.rings = modern.rings;
  return p;
}

// Fills in what a kingdom takes from its provinces and its development level.
void completeKingdom(CountryDef& c, int index, int dev, const std::vector<ProvinceDef>& provinces,
                     const std::vector<std::int64_t>& owner) {
  c.index = index;
  double weightSum = 0;
  double x = 0;
  double y = 0;
  c.landlocked = true;
  for (std::size_t p = 0; p < provinces.size(); ++p) {
    if (owner[p] != index) continue;
    const ProvinceDef& province = provinces[p];
    c.provinces.push_back(static_cast<int>(p));
    for (const auto& [key, level] : province.deposits) {
      int& best = c.resources[key];
      best = std::max({best, level, 0});
    }
    const double weight = std::max(1.0, std::sqrt(province.area));
    weightSum += weight;
    x += province.mapX * weight;
    y += province.mapY * weight;
    if (province.coastal) c.landlocked = false;
  }
  if (weightSum > 0) {
    c.labelX = x / weightSum;
    c.labelY = y / weightSum;
  }
  const DevelopmentRow& row = kDevelopment[static_cast<std::size_t>(dev)];
  c.income = row.income;
  c.gdp = static_cast<double>(c.pop) / 1'000'000 * row.gdpPerHead;
  c.tech = dev;
  c.milParticipation = dev == 0 ? 0.9 : 0.5;
  c.debtPct = 0;
  c.armsIndustry = dev;
  c.nuclear = false;
}

}  // namespace

WorldAtlas buildMedievalAtlas(const WorldAtlas& modern, std::string_view text) {
  json::value root = parseJson(text);
  JsonIn in(root);
  const json::array& kingdomList = in.list("kingdoms");
  std::vector<Kingdom> kingdoms =
      withPath("kingdoms", [&] { return readList<Kingdom>(kingdomList, readKingdom); });
  const std::size_t provinceCount = modern.provinces.size();
  std::vector<std::int64_t> owner = perProvince(in, "owner", provinceCount);
  std::vector<std::int64_t> pop = perProvince(in, "pop", provinceCount);
  owner.resize(provinceCount);
  pop.resize(provinceCount);
  for (std::size_t p = 0; p < provinceCount; ++p) {
    if (owner[p] >= static_cast<std::int64_t>(kingdoms.size())) {
      throw JsonFormatError("owner[" + std::to_string(p) + "]", "no kingdom " + std::to_string(owner[p]));
    }
    if (owner[p] < 0) owner[p] = -1;
  }

  std::unordered_set<int> capitals;
  for (const Kingdom& k : kingdoms) capitals.insert(k.country.capitalProvince);

  std::vector<ProvinceDef> provinces;
  provinces.reserve(provinceCount);
  for (std::size_t p = 0; p < provinceCount; ++p) {
    std::optional<std::string> country;
    if (owner[p] >= 0) country = kingdoms[static_cast<std::size_t>(owner[p])].country.id;
    const ProvinceDef& m = modern.provinces[p];
    provinces.push_back(provinceIn1200(m, country, pop[p], capitals.contains(static_cast<int>(p))));
  }

  std::vector<CountryDef> countries;
  auto infos = std::make_shared<std::vector<KingdomInfo>>();
  countries.reserve(kingdoms.size());
  infos->reserve(kingdoms.size());
  for (std::size_t k = 0; k < kingdoms.size(); ++k) {
    completeKingdom(kingdoms[k].country, static_cast<int>(k), kingdoms[k].info.dev, provinces, owner);
    countries.push_back(std::move(kingdoms[k].country));
    infos->push_back(std::move(kingdoms[k].info));
  }

  const json::array& cityList = in.list("cities");
  std::vector<CityDef> cities =
      withPath("cities", [&] { return readList<CityDef>(cityList, CityDef::fromJson); });

  WorldAtlas atlas =
      WorldAtlas::derived(modern, std::move(cities), std::move(countries), std::move(provinces));
  atlas.kingdoms = std::move(infos);
  return atlas;
}

const std::vector<KingdomInfo>* kingdomsOf(const WorldAtlas& atlas) {
  return atlas.kingdoms.get();
}

}  // namespace dravik
