#pragma once
// What the country selection shows, apart from its widgets: the countries by
// GDP, the search list, the difficulty rating of a rank and the dossier of one
// country, every text ready to draw.

#include <QString>

#include <cstdint>
#include <vector>

namespace dravik {

struct KingdomInfo;
struct WorldAtlas;

enum class ChipTone { good, neutral, bad };

struct DossierChip {
  QString text;
  ChipTone tone = ChipTone::neutral;
  bool operator==(const DossierChip&) const = default;
};

struct DossierTile {
  QString label;
  QString value;
  const char* icon = "";
  unsigned int colour = 0;  // 0: the tile's default
  QString sub;              // empty: none
};

struct DossierModel {
  QString flagId;
  QString name;
  DossierChip rating;
  QString line;         // government · capital · provinces
  QString kingdomLine;  // empty without a kingdom record
  std::vector<DossierTile> tiles;
  std::vector<DossierChip> chips;  // traits, then resources
  QString startLabel;
};

inline constexpr unsigned int kSelectionGold = 0xFFF5B83D;
inline constexpr unsigned int kFlagFallbackGrey = 0xFF64748B;
/// The zoom, over the fitting scale, at which a country found by search is shown.
inline constexpr double kSearchZoom = 2.4;
inline constexpr const char* kSelectHint =
    "اضغط على أي دولة في الخريطة لعرض ملفها. يمكنك التكبير والتحريك بإصبعين.";

QString countrySelectHeading(bool medieval);

/// Atlas indexes by GDP, highest first; equal GDPs by atlas index.
std::vector<int> countriesByGdp(const WorldAtlas& atlas);

/// The countries of `byGdp`, in that order, whose Arabic name holds the trimmed query or
/// whose English name holds it in any case; every one for an empty query.
std::vector<int> searchCountries(const WorldAtlas& atlas, const std::vector<int>& byGdp,
                                 const QString& query);
/// The line under a search row: "الناتج " and the shown GDP.
QString searchRowSub(double gdp);

/// "سهل" to rank 15, "متوسط" to 60, "تحدٍ صعب" above.
DossierChip difficultyRating(int rank);
/// The size word of a resource amount, capped at 4.
QString resourceSize(int amount);
/// A percentage with at least one digit after the point: 3.0, 2.5.
QString militaryShareText(double percent);
/// The kingdom's civilisation level as a word.
QString civilisationText(int dev);

/// The dossier of atlas country `country` at `rank` (1: the highest GDP).
DossierModel dossierModel(const WorldAtlas& atlas, int country, int rank);

/// A new game's seed from milliseconds since 1970: 0 ≤ seed < 2^31.
inline std::int64_t seedFromClock(std::int64_t ms) {
  return ms & 0x7fffffff;
}

}  // namespace dravik
