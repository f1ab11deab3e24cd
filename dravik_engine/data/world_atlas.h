#pragma once
// The static world of the modern game as read from "assets/geo/world.json":
// countries, provinces, cities, straits, blocs, defence pacts, the permanent
// council members and the side pairs of the map's border arcs. Countries and
// provinces are known everywhere by their position in these lists. An atlas is
// built once and then shared read-only (see WorldAtlas::load).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/enums.h"
#include "model/json_fwd.h"
#include "model/ordered_map.h"
#include "model/text_hash.h"

namespace dravik {

struct KingdomInfo;  // data/medieval_atlas.h

/// Resource key ("oil", "iron", …) to level, in file order.
using ResourceLevels = OrderedMap<std::string, int>;

struct CountryDef {
  int index = 0;
  std::string id;
  std::string nameAr;
  std::string nameEn;
  std::string continent;
  std::string subregion;
  int income = 0;
  std::int64_t pop = 0;
  double gdp = 0;
  int mapColor = 0;
  double labelX = 0;
  double labelY = 0;
  std::string gov;
  int tech = 0;
  double milPct = 0;
  double milParticipation = 0;
  double debtPct = 0;
  int armsIndustry = 0;
  bool nuclear = false;
  std::vector<std::string> traits;
  ResourceLevels resources;
  int capitalProvince = 0;
  std::string capitalName;
  bool landlocked = false;
  std::vector<int> provinces;
};

/// A province outline at one level of detail: closed rings of arc references.
/// A reference v >= 0 is arc v forwards, v < 0 is arc ~v backwards.
using ProvinceRings = std::vector<std::vector<std::int32_t>>;

struct ProvinceDef {
  int index = 0;
  std::string id;
  std::optional<std::string> country;
  std::string nameAr;
  std::string nameEn;
  double area = 0;
  std::int64_t pop = 0;
  double mapX = 0;
  double mapY = 0;
  double lon = 0;
  double lat = 0;
  Terrain terrain = Terrain::plains;
  bool coastal = false;
  bool river = false;
  bool capital = false;
  ResourceLevels deposits;
  std::vector<int> neighbors;
  std::vector<ProvinceRings> rings;  // one entry per level of detail
};

struct CityDef {
  std::string nameAr;
  double x = 0;
  double y = 0;
  std::int64_t pop = 0;
  bool capital = false;
  int province = 0;

  /// A city object of the atlas file (its "nameEn" is required and not kept).
  static CityDef fromJson(const json::value& v);
};

struct StraitDef {
  std::string id;
  std::string nameAr;
  double x = 0;
  double y = 0;
  double tradeShare = 0;
  std::vector<int> provinces;
};

struct BlocDef {
  std::string id;
  std::string name;
  std::string kind;
  std::uint32_t color = 0xFF000000;  // 0xAARRGGBB, always opaque
  std::vector<std::string> members;
};

using CountryPair = std::pair<std::string, std::string>;

using TextIndex = TextMap<int>;

/// Immutable once built: hand it out as std::shared_ptr<const WorldAtlas>.
struct WorldAtlas {
  double width = 0;
  double height = 0;
  std::vector<CountryDef> countries;
  std::vector<ProvinceDef> provinces;
  std::vector<CityDef> cities;
  std::vector<StraitDef> straits;
  std::vector<BlocDef> blocs;
  std::vector<CountryPair> defensePacts;
  std::vector<std::string> councilPermanent;
  /// Per level of detail: arc j's two side provinces at 2j and 2j+1, -1 for the sea.
  std::vector<std::vector<std::int32_t>> arcSides;
  /// Country id to index; of two equal ids the later country wins.
  TextIndex indexById;
  /// The kingdoms of 1200, parallel to countries; set only by buildMedievalAtlas.
  std::shared_ptr<const std::vector<KingdomInfo>> kingdoms;

  WorldAtlas() = default;
  WorldAtlas(double width, double height, std::vector<CountryDef> countries,
             std::vector<ProvinceDef> provinces, std::vector<CityDef> cities, std::vector<StraitDef> straits,
             std::vector<BlocDef> blocs, std::vector<CountryPair> defensePacts,
             std::vector<std::string> councilPermanent, std::vector<std::vector<std::int32_t>> arcSides);

  /// Reads the atlas file's whole text; throws JsonFormatError on any malformed input.
  /// A pure function of the text, safe to run on any thread.
  static WorldAtlas parse(std::string_view text);
  /// parse, made shareable.
  static std::shared_ptr<const WorldAtlas> load(std::string_view text);
  /// An atlas with new cities, countries and provinces on the base's projection,
  /// straits and arc sides, with no blocs, pacts or council members.
  static WorldAtlas derived(const WorldAtlas& base, std::vector<CityDef> cities,
                            std::vector<CountryDef> countries, std::vector<ProvinceDef> provinces);

  /// The country index of an id; none for none or an unknown id.
  std::optional<int> indexOf(std::optional<std::string_view> id) const;
  /// Great-circle distance between the centres of two provinces (indexes);
  /// throws std::out_of_range for an index that is not a province.
  double distanceKm(int a, int b) const;
};

/// Great-circle distance in kilometres between two points in degrees, longitude first.
double haversineKm(double lon1, double lat1, double lon2, double lat2);

/// The terrain with exactly this saved name; plains for any other text.
Terrain terrainFromId(std::string_view name);

}  // namespace dravik
