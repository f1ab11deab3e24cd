#include "data/world_atlas.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <tuple>

#include "data/atlas_json.h"
#include "model/enum_table.h"
#include "model/json_util.h"

namespace dravik {

// ---- shared readers of the atlas files ----------------------------------------------------

namespace atlas_json {

int toInt(const json::value& v) {
  std::int64_t x = jsonInt(v);
  if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max()) {
    throw JsonFormatError("", "integer out of range");
  }
  return static_cast<int>(x);
}

std::pair<double, double> toPoint(const json::value& v) {
  const json::array* list = v.if_array();
  if (!list) throw JsonFormatError("", "expected a list of numbers");
  std::vector<double> numbers = readList<double>(*list, [](const json::value& e) { return jsonReal(e); });
  if (numbers.size() < 2) throw JsonFormatError("", "expected at least 2 numbers");
  return {numbers[0], numbers[1]};
}

std::vector<int> toInts(const json::value& v) {
  const json::array* list = v.if_array();
  if (!list) throw JsonFormatError("", "expected a list of numbers");
  return readList<int>(*list, toInt);
}

std::vector<std::string> toTexts(const json::value& v) {
  const json::array* list = v.if_array();
  if (!list) throw JsonFormatError("", "expected a list of texts");
  return readList<std::string>(*list, [](const json::value& e) {
    if (!e.is_string()) throw JsonFormatError("", "expected a text");
    return std::string(e.get_string());
  });
}

ResourceLevels toLevels(const json::value& v) {
  const json::object* object = v.if_object();
  if (!object) throw JsonFormatError("", "expected an object");
  ResourceLevels out;
  for (const auto& kv : *object) {
    out.insertOrAssign(std::string(kv.key()), withPath(kv.key(), [&] { return toInt(kv.value()); }));
  }
  return out;
}

const json::array& toList(const json::value& v) {
  if (!v.is_array()) throw JsonFormatError("", "expected a list");
  return v.get_array();
}

}  // namespace atlas_json

using namespace atlas_json;

namespace {

CountryDef readCountry(const json::value& v, int index) {
  JsonIn in(v);
  CountryDef c;
  c.index = index;
  std::tie(c.labelX, c.labelY) = required(in, "label", toPoint);
  c.id = in.text("id");
  c.nameAr = in.text("nameAr");
  c.nameEn = in.text("nameEn");
  c.continent = in.text("continent", "");
  c.subregion = in.text("subregion", "");
  c.income = in.int32("income");
  c.pop = in.integer("pop");
  c.gdp = in.real("gdp");
  c.mapColor = in.int32("mapColor");
  in.integer("labelRank");  // required although the game has no use for it
  c.gov = in.text("gov");
  c.tech = in.int32("tech");
  c.milPct = in.real("milPct");
  c.milParticipation = in.real("milParticipation");
  c.debtPct = in.real("debtPct");
  c.armsIndustry = in.int32("armsIndustry");
  c.nuclear = in.boolean("nuclear");
  c.traits = required(in, "traits", toTexts);
  c.resources = required(in, "resources", toLevels);
  c.capitalProvince = in.int32("capitalProvince");
  c.capitalName = in.text("capitalName");
  c.landlocked = in.boolean("landlocked");
  c.provinces = required(in, "provinces", toInts);
  return c;
}

std::vector<ProvinceRings> readRings(const json::value& v) {
  return readList<ProvinceRings>(toList(v), [](const json::value& level) {
    return readList<std::vector<std::int32_t>>(
        toList(level), [](const json::value& ring) { return readList<std::int32_t>(toList(ring), toInt); });
  });
}

ProvinceDef readProvince(const json::value& v, int index) {
  JsonIn in(v);
  ProvinceDef p;
  p.index = index;
  std::tie(p.mapX, p.mapY) = required(in, "c", toPoint);
  std::tie(p.lon, p.lat) = required(in, "ll", toPoint);
  p.rings = required(in, "rings", readRings);
  p.id = in.text("id");
  p.country = in.optText("country");
  p.nameAr = in.text("nameAr");
  p.nameEn = in.text("nameEn");
  p.area = in.real("area");
  p.pop = in.integer("pop");
  p.terrain = terrainFromId(in.text("terrain"));
  p.coastal = in.boolean("coastal");
  p.river = in.boolean("river");
  p.capital = in.boolean("capital");
  p.deposits = required(in, "deposits", toLevels);
  p.neighbors = required(in, "neighbors", toInts);
  return p;
}

StraitDef readStrait(const json::value& v) {
  JsonIn in(v);
  StraitDef s;
  s.id = in.text("id");
  s.nameAr = in.text("nameAr");
  s.x = in.real("x");
  s.y = in.real("y");
  s.tradeShare = in.real("tradeShare");
  s.provinces = required(in, "provinces", toInts);
  return s;
}

// "#RRGGBB" (or "#AARRGGBB"): the hex number after the first character, made opaque.
std::uint32_t readColor(std::string_view text) {
  std::string_view digits = text.empty() ? text : text.substr(1);
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || value > 0xFFFFFFFFu) {
    throw JsonFormatError("", "\"" + std::string(text) + "\" is not a hexadecimal colour");
  }
  return static_cast<std::uint32_t>(value) | 0xFF000000u;
}

BlocDef readBloc(const json::value& v) {
  JsonIn in(v);
  BlocDef b;
  b.id = in.text("id");
  b.name = in.text("name");
  b.kind = in.text("kind");
  b.color = withPath("color", [&] { return readColor(in.text("color")); });
  b.members = required(in, "members", toTexts);
  return b;
}

std::vector<std::int32_t> readSideLevel(const json::value& v) {
  const json::array& pairs = toList(v);
  std::vector<std::int32_t> out;
  out.reserve(2 * pairs.size());
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    withIndex(k, [&] {
      const json::array& pair = toList(pairs[k]);
      if (pair.size() < 2) throw JsonFormatError("", "expected a pair of numbers");
      out.push_back(withPath("[0]", [&] { return toInt(pair[0]); }));
      out.push_back(withPath("[1]", [&] { return toInt(pair[1]); }));
    });
  }
  return out;
}

CountryPair readPact(const json::value& v) {
  const json::array& pair = toList(v);
  if (pair.size() < 2 || !pair[0].is_string() || !pair[1].is_string()) {
    throw JsonFormatError("", "expected a pair of country ids");
  }
  return {std::string(pair[0].get_string()), std::string(pair[1].get_string())};
}

template <class T, class F>
std::vector<T> readIndexed(const JsonIn& in, std::string_view key, F&& read) {
  const json::array& list = in.list(key);
  return withPath(key, [&] {
    int index = 0;
    return readList<T>(list, [&](const json::value& e) { return read(e, index++); });
  });
}

template <class T, class F>
std::vector<T> readRecords(const JsonIn& in, std::string_view key, F&& read) {
  const json::array& list = in.list(key);
  return withPath(key, [&] { return readList<T>(list, read); });
}

}  // namespace

CityDef CityDef::fromJson(const json::value& v) {
  JsonIn in(v);
  CityDef c;
  c.nameAr = in.text("nameAr");
  in.text("nameEn");  // required although only the Arabic name is shown
  c.x = in.real("x");
  c.y = in.real("y");
  c.pop = in.integer("pop");
  c.capital = in.boolean("capital");
  c.province = in.int32("province");
  return c;
}

// ---- the atlas ----------------------------------------------------------------------------

WorldAtlas::WorldAtlas(double width, double height, std::vector<CountryDef> countries,
                       std::vector<ProvinceDef> provinces, std::vector<CityDef> cities,
                       std::vector<StraitDef> straits, std::vector<BlocDef> blocs,
                       std::vector<CountryPair> defensePacts, std::vector<std::string> councilPermanent,
                       std::vector<std::vector<std::int32_t>> arcSides)
    : width(width),
      height(height),
      countries(std::move(countries)),
      provinces(std::move(provinces)),
      cities(std::move(cities)),
      straits(std::move(straits)),
      blocs(std::move(blocs)),
      defensePacts(std::move(defensePacts)),
      councilPermanent(std::move(councilPermanent)),
      arcSides(std::move(arcSides)) {
  indexById.reserve(this->countries.size());
  for (const CountryDef& c : this->countries) indexById.insert_or_assign(c.id, c.index);
}

WorldAtlas WorldAtlas::parse(std::string_view text) {
  json::value root = parseJson(text);
  JsonIn in(root);
  const JsonIn projection(in.obj("projection"));
  double width = withPath("projection", [&] { return projection.real("width"); });
  double height = withPath("projection", [&] { return projection.real("height"); });
  auto countries = readIndexed<CountryDef>(in, "countries", readCountry);
  auto provinces = readIndexed<ProvinceDef>(in, "provinces", readProvince);
  auto cities = readRecords<CityDef>(in, "cities", CityDef::fromJson);
  auto straits = readRecords<StraitDef>(in, "straits", readStrait);
  auto blocs = readRecords<BlocDef>(in, "blocs", readBloc);
  auto arcSides = readRecords<std::vector<std::int32_t>>(in, "arcSides", readSideLevel);
  auto pacts = readRecords<CountryPair>(in, "defensePacts", readPact);
  auto council = required(in, "councilPermanent", toTexts);
  return WorldAtlas(width, height, std::move(countries), std::move(provinces), std::move(cities),
                    std::move(straits), std::move(blocs), std::move(pacts), std::move(council),
                    std::move(arcSides));
}

std::shared_ptr<const WorldAtlas> WorldAtlas::load(std::string_view text) {
  return std::make_shared<const WorldAtlas>(parse(text));
}

WorldAtlas WorldAtlas::derived(const WorldAtlas& base, std::vector<CityDef> cities,
                               std::vector<CountryDef> countries, std::vector<ProvinceDef> provinces) {
  return WorldAtlas(base.width, base.height, std::move(countries), std::move(provinces), std::move(cities),
                    base.straits, {}, {}, {}, base.arcSides);
}

std::optional<int> WorldAtlas::indexOf(std::optional<std::string_view> id) const {
  if (!id) return std::nullopt;
  auto it = indexById.find(*id);
  if (it == indexById.end()) return std::nullopt;
  return it->second;
}

double WorldAtlas::distanceKm(int a, int b) const {
  auto province = [&](int i) -> const ProvinceDef& {
    if (i < 0 || static_cast<std::size_t>(i) >= provinces.size()) {
      throw std::out_of_range("no province " + std::to_string(i));
    }
    return provinces[static_cast<std::size_t>(i)];
  };
  const ProvinceDef& pa = province(a);
  const ProvinceDef& pb = province(b);
  return haversineKm(pa.lon, pa.lat, pb.lon, pb.lat);
}

double haversineKm(double lon1, double lat1, double lon2, double lat2) {
  constexpr double toRad = std::numbers::pi / 180;
  const double phi1 = lat1 * toRad;
  const double phi2 = lat2 * toRad;
  const double sinLat = std::sin((phi2 - phi1) / 2);
  const double sinLon = std::sin((lon2 * toRad - lon1 * toRad) / 2);
  const double h = sinLat * sinLat + std::cos(phi1) * std::cos(phi2) * sinLon * sinLon;
  return 12742 * std::asin(std::min(1.0, std::sqrt(h)));
}

Terrain terrainFromId(std::string_view name) {
  return fromName<Terrain>(name).value_or(Terrain::plains);
}

}  // namespace dravik
