// The committed world of 1200 (assets/geo/medieval1200.json) over the committed
// modern map: it builds, and the kingdoms that the campaign's rules name by id exist.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/asset_check.h"
#include "data/medieval_atlas.h"
#include "data/world_atlas.h"
#include "model/enum_table.h"
#include "model/enums.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

std::string committedAsset(const std::string& relative) {
  std::ifstream in(std::string(DRAVIK_ASSETS_DIR) + "/" + relative, std::ios::binary);
  EXPECT_TRUE(in) << relative;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct Assets {
  WorldAtlas modern;
  WorldAtlas medieval;
};

const Assets& assets() {
  static const Assets loaded = [] {
    WorldAtlas modern = WorldAtlas::parse(committedAsset("geo/world.json"));
    WorldAtlas medieval = buildMedievalAtlas(modern, committedAsset("geo/medieval1200.json"));
    return Assets{std::move(modern), std::move(medieval)};
  }();
  return loaded;
}

const WorldAtlas& medieval() {
  return assets().medieval;
}

const CountryDef& kingdom(std::string_view id) {
  const std::optional<int> k = medieval().indexOf(id);
  if (!k) throw std::runtime_error("no kingdom " + std::string(id));
  return medieval().countries[static_cast<std::size_t>(*k)];
}

const KingdomInfo& infoOf(std::string_view id) {
  return kingdomsOf(medieval())->at(static_cast<std::size_t>(kingdom(id).index));
}

// The ids the campaign build and the calendar of 1200 look up by value: the faith
// groups, the two opening wars and the steppe calendar.
const std::vector<std::string> kNamedIds = {
    "AYY", "AYH", "YAY", "MEC", "ABB", "ZNG", "ART", "RUM", "ELD", "KHW", "TAB", "NIZ", "SAL", "GHU",
    "DEL", "ALM", "BGH", "ARB", "BHR", "OMA", "KRK", "SHW", "MOG", "KAN", "KIL", "TAK", "VBU", "FRA",
    "ENG", "TOU", "SCO", "WAL", "IRE", "HRE", "BOH", "POL", "DEN", "NOR", "SWE", "ICE", "CAS", "LEO",
    "ARA", "POR", "SIC", "PAP", "VEN", "HUN", "BOS", "JER", "BYZ", "BUL", "SRB", "GEO", "VLA", "NOV",
    "KIE", "GAL", "POT", "ARM", "MAK", "ALW", "ZAG", "MON", "KER", "NAI", "XIA", "JIN"};

TEST(MedievalAssets, BuildsOverTheCommittedMapWithoutFaults) {
  const WorldAtlas& m = medieval();
  ASSERT_NE(kingdomsOf(m), nullptr);
  EXPECT_EQ(kingdomsOf(m)->size(), m.countries.size());
  EXPECT_EQ(m.provinces.size(), assets().modern.provinces.size());
  EXPECT_EQ(checkMedievalAtlas(m), std::vector<std::string>{});
}

TEST(MedievalAssets, EveryIdTheRulesNameIsAKingdomWithLand) {
  for (const std::string& id : kNamedIds) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(medieval().indexOf(id));
    EXPECT_FALSE(kingdom(id).provinces.empty());
  }
}

TEST(MedievalAssets, KingdomsHoldTheirCapitalsAndUseMedievalFormsAndKnownPersonalities) {
  const std::vector<std::string> forms = {"kingdom", "sultanate",         "caliphate", "empire",
                                          "khanate", "merchant_republic", "theocracy", "tribal"};
  for (const CountryDef& c : medieval().countries) {
    SCOPED_TRACE(c.id);
    const KingdomInfo& info = kingdomsOf(medieval())->at(static_cast<std::size_t>(c.index));
    EXPECT_NE(std::find(forms.begin(), forms.end(), c.gov), forms.end()) << c.gov;
    EXPECT_TRUE(fromName<AiPersonality>(info.personality)) << info.personality;
    EXPECT_NE(std::find(c.provinces.begin(), c.provinces.end(), c.capitalProvince), c.provinces.end());
    EXPECT_FALSE(info.ruler.empty());
    EXPECT_LT(info.born, 1200);
    EXPECT_LE(info.heirBorn, 1200);  // 0 when the file gives none
  }
}

TEST(MedievalAssets, OpeningWarsAreBetweenNeighbours) {
  const WorldAtlas& m = medieval();
  for (const auto& [a, b] : {std::pair{"ALM", "BGH"}, std::pair{"KHW", "GHU"}}) {
    SCOPED_TRACE(std::string(a) + " on " + b);
    bool touching = false;
    for (int p : kingdom(a).provinces) {
      for (int q : m.provinces[static_cast<std::size_t>(p)].neighbors) {
        touching = touching || m.provinces[static_cast<std::size_t>(q)].country == b;
      }
    }
    EXPECT_TRUE(touching);
  }
}

TEST(MedievalAssets, CalendarRealmsHaveTheShapeItExpects) {
  // The steppe assembly recognises the young khan by the name the atlas gives him.
  EXPECT_EQ(infoOf("MON").ruler, "تيموجين");
  // Delhi's independence ends a vassal treaty that the campaign opens with.
  EXPECT_EQ(infoOf("DEL").overlord, std::optional<std::string>("GHU"));
}

// Cities of 1200 by the realm that held them on 1 January 1200. Cities, not province ids,
// so the table survives a redrawn modern map; it follows the frontiers the record is sure of.
TEST(MedievalAssets, CitiesLieInTheRealmsThatHeldThem) {
  const struct {
    const char* city;
    const char* realm;
  } cases[] = {
      // The Angevin lands, Brittany and Flanders under the French crown; Ireland of the English lordship.
      {"روان", "ENG"},
      {"باريس", "FRA"},
      {"رين", "BRI"},
      {"بروج", "FLA"},
      {"غنت", "FLA"},
      {"دبلن", "ENG"},
      {"توام", "IRE"},
      {"كيلارني", "DES"},
      // Wales of several princes; Norway's isles and its vassal kingdom of Mann and the Isles.
      {"أبرفراو", "WAL"},
      {"ويلشبول", "POW"},
      {"دينفور", "DEH"},
      {"كيركوول", "NOR"},
      {"كاسلتاون", "MNS"},
      // The Piast duchies and Pomerania.
      {"كراكوف", "POL"},
      {"فروتسواف", "SIL"},
      {"ساندومير", "SAN"},
      {"شتشيتسين", "POM"},
      {"القسطنطينية", "BYZ"},
      // The Crusader states among the Ayyubid realms.
      {"عكا", "JER"},
      {"طرابلس الشام", "TRI"},
      {"أنطاكية", "ANT"},
      {"القدس", "AYY"},
      {"دمشق", "AYY"},
      {"حلب", "AYH"},
      {"الموصل", "ZNG"},
      {"بغداد", "ABB"},
      // Gökböri's Erbil apart from Mosul, Saltukid Erzurum until 1202, Lesser and Greater Lur under their
      // atabegs, Shiraz the Salghurids'.
      {"أربيل", "BGT"},
      {"أرضروم", "SLT"},
      {"خرم آباد", "LUR"},
      {"ده كرد", "HZR"},
      {"شيراز", "SAL"},
      // Arabia: Medina under its Husaynid emirs, not the sharifs of Mecca.
      {"مكة", "MEC"},
      {"المدينة المنورة", "MED"},
      {"الأحساء", "BHR"},
      {"حجر اليمامة", "ARB"},
      {"صنعاء", "YAY"},
      {"صعدة", "ZAY"},
      // Africa.
      {"مراكش", "ALM"},
      {"تونس", "ALM"},
      {"قابس", "BGH"},
      {"ميورقة", "BGH"},
      {"دنقلة", "MAK"},
      {"سوبا", "ALW"},
      {"مقديشو", "MOG"},
      {"صوصو", "SOS"},
      {"نياني", "MAN"},
      // Asia: Tibet of many lords, the Kalachuris beside the Chandelas, Champa against Dai Viet and Angkor.
      {"ساكيا", "TIB"},
      {"لاسا", "DRI"},
      {"تريبوري", "KAL"},
      {"مهوبا", "CND"},
      {"كاشغر", "QKH"},
      {"فيجايا", "CMP"},
      {"ثانغ لونغ", "DVT"},
      {"أنغكور", "KHM"},
      // Mithila of the Karnats beside the Sena's Bengal.
      {"دربهنغا", "MIT"},
      {"نوديا", "SNA"},
  };
  const WorldAtlas& m = medieval();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.city);
    const auto city =
        std::find_if(m.cities.begin(), m.cities.end(), [&](const CityDef& d) { return d.nameAr == c.city; });
    ASSERT_NE(city, m.cities.end());
    EXPECT_EQ(m.provinces.at(static_cast<std::size_t>(city->province)).country,
              std::optional<std::string>(c.realm));
  }
}

// Border provinces by the realm that held them on 1 January 1200, as the dated sources named in
// medieval_lands.csv draw the frontier; by province id, since no city of either atlas stands for most.
TEST(MedievalAssets, BorderProvincesLieInTheRealmsThatHeldThem) {
  const struct {
    const char* province;
    std::optional<std::string> realm;
  } cases[] = {
      // Templar Tortosa in the County of Tripoli; Ayyubid Baalbek, Beaufort and Toron.
      {"SYR.tartus", "TRI"},
      {"LBN.beqaa", "AYY"},
      {"LBN.an_nabatiyah", "AYY"},
      {"LBN.south_lebanon", "JER"},
      // The Konkan and Goa before the Yadavas came, about 1212.
      {"IND.maharashtra_mumbai", "SHN"},
      {"IND.maharashtra_sangli", "SHK"},
      {"IND.goa_mormugao", "KDG"},
      {"IND.maharashtra_aurangabad", "YAD"},
      // Byzantine Thrace and Bulgarian Sofia before 1201; Zeta's Shkodër.
      {"BGR.plovdiv", "BYZ"},
      {"BGR.sofia_capital", "BUL"},
      {"ALB.durres_2", "SRB"},
      // The Huai between Jin and Song; Gilan of its own chiefs; Racibórz apart from Kraków.
      {"CHN.henan_zhumadian", "JIN"},
      {"CHN.henan_xinyang", "SNG"},
      {"IRN.gilan", std::nullopt},
      {"IRN.mazandaran", "TAB"},
      {"POL.silesian", "RAC"},
      {"POL.lesser_poland", "POL"},
      // Belgrade back in Byzantine hands since 1185; Jaffa Ayyubid from 1197 to 1204; Hangal's Kadambas
      // under the Hoysalas; Dagestan of its own princes; Mangyshlak Khwarazm's.
      {"SRB.grad_beograd", "BYZ"},
      {"ISR.hamerkaz", "AYY"},
      {"IND.karnataka_karwar", "HOY"},
      {"RUS.dagestan", std::nullopt},
      {"KAZ.mangghystau_aktau", "KHW"},
      // Mithila north of the Ganges the Karnats', not the Sena's; Greater Lur the Hazaraspids', Fars the
      // Salghurids'.
      {"IND.bihar_muzaffarpur", "MIT"},
      {"IND.bihar_bettiah", "MIT"},
      {"IND.bihar_bhagalpur", "SNA"},
      {"IRN.chahar_mahall_and_bakhtiari", "HZR"},
      {"IRN.fars_shiraz", "SAL"},
  };
  const WorldAtlas& m = medieval();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.province);
    const auto p = std::find_if(m.provinces.begin(), m.provinces.end(),
                                [&](const ProvinceDef& d) { return d.id == c.province; });
    ASSERT_NE(p, m.provinces.end());
    EXPECT_EQ(p->country, c.realm);
  }
}

TEST(MedievalAssets, LandWithoutARealmStaysOwnerless) {
  const auto& provinces = medieval().provinces;
  const auto owned = std::count_if(provinces.begin(), provinces.end(),
                                   [](const ProvinceDef& p) { return p.country.has_value(); });
  EXPECT_GT(owned, 0);
  EXPECT_LT(static_cast<std::size_t>(owned), provinces.size());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
