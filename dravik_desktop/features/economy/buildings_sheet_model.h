#pragma once
// The buildings sheet's view model: what each tab lists, worked out from the controller's state, and
// the day's cache of where each type may be built. Pure of widgets, so it is tested with tables.

#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "features/economy/building_info.h"
#include "ui/dialog_service.h"

#include "engine/commands/game_command.h"
#include "engine/economy/build_commands.h"
#include "model/enums.h"

namespace dravik {

class GameController;
struct BuildingDef;

// The tabs in bar order.
inline constexpr int kBuildingsTabOurs = 0;
inline constexpr int kBuildingsTabCities = 1;
inline constexpr int kBuildingsTabNew = 2;
inline constexpr int kBuildingsTabCount = 3;

/// The bar position a requested tab opens: 0 our buildings, 1 build anew, 2 by city; clamped to 0 … 2.
int buildingsFirstTab(int tab);

/// The daily output of a type at `levels` summed levels, or its description when it yields nothing.
QString buildingSummary(const BuildingDef& def, double levels);

/// How the build-new tab asks the engine whether a type may be built in a province.
using BuildCheckFn = std::function<BuildCheck(int country, int province, BuildingType type)>;

// ---- What the sheet shows -------------------------------------------------------------------------

struct BuildingsChipView {
  std::optional<BuildingCategory> category;  // none: "الكل"
  QString key;                               // "all" or the category's name
  QString label;
  bool selected = false;
};

/// What stands at the end of a building row.
enum class BuildingRowEnd { upgrading, upgrade, top };

struct BuildingRowView {
  int province = -1;
  int position = 0;  // in the province's building list
  QString text;
  std::optional<QString> damage;
  BuildingRowEnd end = BuildingRowEnd::top;
  QString endText;          // the upgrade's progress, the button's label, or "أعلى مستوى"
  double upgradeShare = 0;  // of an upgrade under way
  GameCommand upgrade;      // sent by the button
  QString upgradeSuccess;
};

struct TypeGroupView {
  BuildingType type{};
  QString title;
  QString places;
  QString summary;
  bool open = false;  // at first
  int infoLevel = 1;
  std::vector<BuildingRowView> rows;
};

struct OursSectionView {
  BuildingCategory category{};
  std::vector<TypeGroupView> groups;
};

struct ProjectRowView {
  int province = -1;
  BuildingType type{};
  QString title;
  QString subtitle;
  double progress = 0;
  QString percent;
  std::optional<QString> rushKey;  // online only
  ConfirmAsk cancelAsk;
  GameCommand cancel;
};

struct OursTabView {
  std::optional<QString> queueTitle;  // present while a project passes the filter
  std::vector<ProjectRowView> projects;
  std::optional<QString> empty;
  std::vector<OursSectionView> sections;  // each under its capacity header
};

struct CityChipView {
  BuildingType type{};
  QString text;
};

struct CityCardView {
  int province = -1;
  QString name;
  QString count;
  std::vector<CityChipView> chips;
};

struct CitiesTabView {
  QString hint;
  std::optional<QString> empty;
  std::vector<CityCardView> cards;
};

struct NewCardView {
  BuildingType type{};
  QString name;
  QString summary;
  QString owned;
  bool ownsAny = false;
  std::vector<BenefitLine> effects;
  QString cost;
  double days = 0;  // passed to playTime
  QString time;
  std::vector<int> candidates;  // most populous first; empty: cannot be started
  std::optional<QString> refusal;
  std::optional<QString> buildLabel;
  std::optional<QString> elsewhere;
  bool available() const { return !candidates.empty(); }
};

struct NewSectionView {
  BuildingCategory category{};
  std::vector<NewCardView> available;
  std::vector<NewCardView> unavailable;
  QString unavailableTitle;
};

struct NewTabView {
  QString intro;
  std::vector<NewSectionView> sections;
};

/// One province of the list that moves a start elsewhere.
struct BuildPlaceView {
  int province = -1;
  QString name;
  QString line;
  QString cost;
};

/// Where a type may be built today, and the first refusal met.
struct BuildWhere {
  std::vector<int> provinces;
  QString refusal;
};

/// The sheet's state: the category filter and the day's availability cache; everything else is read
/// from the controller when asked.
class BuildingsState {
 public:
  BuildingsState(GameController& controller, std::optional<BuildingCategory> filter, BuildCheckFn check = {});

  std::optional<BuildingCategory> filter() const { return filter_; }
  void setFilter(std::optional<BuildingCategory> filter) { filter_ = filter; }
  std::int64_t cacheDay() const { return cacheDay_; }

  /// The era's categories, or the filtered one alone.
  std::vector<BuildingCategory> cats() const;
  /// The player's own provinces that no one else occupies, in index order.
  std::vector<int> ours() const;
  std::array<QString, kBuildingsTabCount> tabLabels() const;
  std::vector<BuildingsChipView> chips() const;
  OursTabView oursTab() const;
  CitiesTabView citiesTab() const;
  /// Fills the day's cache for the types not yet in it; the best province of each card is checked afresh.
  NewTabView newTab();
  const BuildWhere& where(BuildingType type);
  /// The list of a card's candidates with the cost each one's check gives now.
  std::vector<BuildPlaceView> places(const std::vector<int>& candidates, BuildingType type);

  BuildCheck check(int province, BuildingType type);
  /// The start of a type in a province, with its success text.
  std::pair<GameCommand, QString> start(int province, BuildingType type) const;
  /// Whether the first tab still lists the project of this province and type.
  bool showsProject(int province, BuildingType type) const;

 private:
  NewCardView _card(BuildingType type, const BuildWhere& where, int owned);

  QPointer<GameController> controller_;
  std::optional<BuildingCategory> filter_;
  BuildCheckFn check_;
  std::map<BuildingType, BuildWhere> cache_;
  std::map<BuildingType, std::pair<QString, std::vector<BenefitLine>>>
      facts_;  // summary and effects, same day
  std::int64_t cacheDay_ = -1;
};

}  // namespace dravik
