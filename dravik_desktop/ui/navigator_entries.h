#pragma once
// The Navigator's entries: one typed options struct per panel, with the result its completion carries.

#include <QFuture>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "model/enums.h"
#include "model/events_state.h"
#include "model/map_types.h"

namespace dravik {

class ProfileService;
struct GameAssets;
struct Proposal;

// ---- What entries take and give ------------------------------------------------------------------

/// The sections of the war room, in the order of its tabs.
enum class WarTab { land, air, sea, live, airDefense, wars, strikes };

/// Where a beginner step, a goal or an advice points.
enum class MissionFocus {
  map,
  capital,
  economy,
  build,
  research,
  military,
  armies,
  diplomacy,
  ranking,
  layers,
  speed,
  events
};

/// A request to pick one province on the map: the validator's text refuses a province, none accepts it.
struct MapPick {
  QString prompt;
  std::function<std::optional<QString>(std::int64_t province)> validator;
  QString confirmLabel;
};

/// A place a strike can aim at: a city, or a province without one.
struct StrikeAim {
  std::int64_t province = -1;
  QString name;
  bool capital = false;
  std::int64_t population = 0;
  friend bool operator==(const StrikeAim&, const StrikeAim&) = default;
};

/// Counts per unit type in the caller's order (the engine's insertion-ordered map).
using UnitCounts = UnitMap;

/// What an entry that only opens something completes with.
struct Closed {};

template <class R>
struct NavDoneOf {
  using type = std::function<void(std::optional<R>)>;
};
template <>
struct NavDoneOf<Closed> {
  using type = std::function<void()>;
};
/// An entry's completion: nothing for one that only opens, else its value or none.
template <class E>
using NavDone = typename NavDoneOf<typename E::Result>::type;

template <class Done>
void completeWithNone(const Done& done) {
  if (!done) return;
  if constexpr (std::is_invocable_v<Done>)
    done();
  else
    done(std::nullopt);
}

// ---- The entries ---------------------------------------------------------------------------------

// ---- Economy and construction ---------------------------------------------------------------
struct ShowEconomySheet {
  static constexpr std::string_view name = "showEconomySheet";
  using Result = Closed;
  int tab = 0;
};
struct ShowFinanceSheet {
  static constexpr std::string_view name = "showFinanceSheet";
  using Result = Closed;
  int tab = 0;
};
struct ShowBuildings {
  static constexpr std::string_view name = "showBuildings";
  using Result = Closed;
  int tab = 0;
  std::optional<BuildingCategory> category;
};
struct ShowBuildingInfo {
  static constexpr std::string_view name = "showBuildingInfo";
  using Result = Closed;
  BuildingType type{};
  std::function<double(Good good)> price;  // none: the world's prices and the player's tax share of now
  double taxShare = 0;
  int level = 1;
};
struct ShowInflationSheet {
  static constexpr std::string_view name = "showInflationSheet";
  using Result = Closed;
};
struct ShowMarket {
  static constexpr std::string_view name = "showMarket";
  using Result = Closed;
};
struct ShowGoodSheet {
  static constexpr std::string_view name = "showGoodSheet";
  using Result = Closed;
  Good good{};
};
struct ShowBazaar {
  static constexpr std::string_view name = "showBazaar";
  using Result = Closed;
  bool arms = false;
  bool lands = false;
};
struct ShowLandSale {
  static constexpr std::string_view name = "showLandSale";
  using Result = Closed;
  std::int64_t province = 0;
};
struct ShowResearchSheet {
  static constexpr std::string_view name = "showResearchSheet";
  using Result = Closed;
};
struct ShowWondersSheet {
  static constexpr std::string_view name = "showWondersSheet";
  using Result = Closed;
};
struct ShowWorldEconomy {
  static constexpr std::string_view name = "showWorldEconomy";
  using Result = Closed;
};
struct ShowPowerSheet {
  static constexpr std::string_view name = "showPowerSheet";
  using Result = Closed;
};
struct ShowLoanRequest {
  static constexpr std::string_view name = "showLoanRequest";
  using Result = Closed;
  std::int64_t country = 0;
};
struct ShowTransferDialog {
  static constexpr std::string_view name = "showTransferDialog";
  using Result = Closed;
  std::int64_t country = 0;
};

// ---- War room, armed forces and deployment --------------------------------------------------
struct ShowWarRoom {
  static constexpr std::string_view name = "showWarRoom";
  using Result = Closed;
  std::optional<WarTab> section;
  std::optional<int> tab;
};
struct ShowMilitarySheet {
  static constexpr std::string_view name = "showMilitarySheet";
  using Result = Closed;
  int tab = 0;
};
struct ShowArmySheet {
  static constexpr std::string_view name = "showArmySheet";
  using Result = Closed;
  std::int64_t army = 0;
};
struct ShowArmyOnMap {
  static constexpr std::string_view name = "showArmyOnMap";
  using Result = Closed;
  std::int64_t army = 0;
};
struct ShowDeploySheet {
  static constexpr std::string_view name = "showDeploySheet";
  using Result = Closed;
  std::int64_t army = 0;
  std::optional<std::int64_t> dest;
};
struct ShowAllyAid {
  static constexpr std::string_view name = "showAllyAid";
  using Result = Closed;
  std::optional<std::int64_t> ally;
};
struct ShowOccupiedSheet {
  static constexpr std::string_view name = "showOccupiedSheet";
  using Result = Closed;
};
struct ShowProtectionSheet {
  static constexpr std::string_view name = "showProtectionSheet";
  using Result = Closed;
};
struct ShowRefuge {
  static constexpr std::string_view name = "showRefuge";
  using Result = Closed;
};
struct ShowWarFundSheet {
  static constexpr std::string_view name = "showWarFundSheet";
  using Result = Closed;
};
struct PickUnits {
  static constexpr std::string_view name = "pickUnits";
  using Result = UnitCounts;
  UnitCounts available;
  QString confirmLabel;
  QString explanation;
  QString title;
};

// ---- Navy, air, bases, strikes and operations -----------------------------------------------
struct ShowBasesSheet {
  static constexpr std::string_view name = "showBasesSheet";
  using Result = Closed;
};
/// Founding a base in the host country: the treaty first when there is none, then the kind and the place.
struct StartBaseAbroad {
  static constexpr std::string_view name = "startBaseAbroad";
  using Result = Closed;
  std::int64_t country = 0;
};
struct ShowIntelSheet {
  static constexpr std::string_view name = "showIntelSheet";
  using Result = Closed;
};
struct ShowNuclearSheet {
  static constexpr std::string_view name = "showNuclearSheet";
  using Result = Closed;
};
struct ShowOperationPlanner {
  static constexpr std::string_view name = "showOperationPlanner";
  using Result = Closed;
};
struct ShowCoalitionPlanner {
  static constexpr std::string_view name = "showCoalitionPlanner";
  using Result = Closed;
  std::int64_t war = 0;
  std::int64_t province = 0;
};
/// Joining an ally's joint operation from its invitation.
struct ShowCoalitionJoin {
  static constexpr std::string_view name = "showCoalitionJoin";
  using Result = Closed;
  std::shared_ptr<const Proposal> proposal;  // the invitation; none opens nothing
};
struct ShowOperationReport {
  static constexpr std::string_view name = "showOperationReport";
  using Result = Closed;
  std::int64_t operation = 0;
};
struct ShowOperations {
  static constexpr std::string_view name = "showOperations";
  using Result = Closed;
};
struct ShowRaidSheet {
  static constexpr std::string_view name = "showRaidSheet";
  using Result = Closed;
};
struct ShowStraits {
  static constexpr std::string_view name = "showStraits";
  using Result = Closed;
};
struct ShowStraitRules {
  static constexpr std::string_view name = "showStraitRules";
  using Result = Closed;
  std::string strait;
};
struct PickStrikeTarget {
  static constexpr std::string_view name = "pickStrikeTarget";
  using Result = StrikeAim;
  QString title = QStringLiteral("اختر هدف الضربة");
  std::optional<std::int64_t> fromProvince;
};

// ---- Diplomacy, blocs and world institutions ------------------------------------------------
struct ShowDiplomacySheet {
  static constexpr std::string_view name = "showDiplomacySheet";
  using Result = Closed;
  int tab = 1;
};
struct ShowTreatyBuilder {
  static constexpr std::string_view name = "showTreatyBuilder";
  using Result = Closed;
  std::int64_t country = 0;
};
/// The manager of one bloc, by its id.
struct ShowBlocManager {
  static constexpr std::string_view name = "showBlocManager";
  using Result = Closed;
  std::string bloc;
};
struct ShowCouncilSheet {
  static constexpr std::string_view name = "showCouncilSheet";
  using Result = Closed;
};
struct ShowCouncilComplaint {
  static constexpr std::string_view name = "showCouncilComplaint";
  using Result = Closed;
};
struct ShowBondsSheet {
  static constexpr std::string_view name = "showBondsSheet";
  using Result = Closed;
};
struct ShowPressSheet {
  static constexpr std::string_view name = "showPressSheet";
  using Result = Closed;
};
struct ShowUnionsSheet {
  static constexpr std::string_view name = "showUnionsSheet";
  using Result = Closed;
};
struct ShowWorldCourt {
  static constexpr std::string_view name = "showWorldCourt";
  using Result = Closed;
};

// ---- Country, province, letters and dialogs -------------------------------------------------
struct ShowCountrySheet {
  static constexpr std::string_view name = "showCountrySheet";
  using Result = Closed;
  std::int64_t country = 0;
};
/// The quick actions toward another country; from its conversation the letter tile is left out.
struct ShowCountryActions {
  static constexpr std::string_view name = "showCountryActions";
  using Result = Closed;
  std::int64_t country = 0;
  bool inThread = false;
};
struct ShowCountrySearch {
  static constexpr std::string_view name = "showCountrySearch";
  using Result = std::int64_t;  // the chosen country
};
struct PickCountry {
  static constexpr std::string_view name = "pickCountry";
  using Result = std::int64_t;
  QString title;
};
struct ShowProvinceSheet {
  static constexpr std::string_view name = "showProvinceSheet";
  using Result = Closed;
  std::int64_t province = 0;
  bool openBuild = false;
  std::optional<BuildingCategory> category;
};
struct ShowPoliticsSheet {
  static constexpr std::string_view name = "showPoliticsSheet";
  using Result = Closed;
};
struct ShowCourtSheet {
  static constexpr std::string_view name = "showCourtSheet";
  using Result = Closed;
};
struct ShowMinisters {
  static constexpr std::string_view name = "showMinisters";
  using Result = Closed;
};
struct ShowLetters {
  static constexpr std::string_view name = "showLetters";
  using Result = Closed;
  std::optional<std::int64_t> country;
  std::optional<std::string> bloc;
};
struct ShowWorldChat {
  static constexpr std::string_view name = "showWorldChat";
  using Result = Closed;
};
struct ShowCouncilChat {
  static constexpr std::string_view name = "showCouncilChat";
  using Result = Closed;
};
struct ShowNewsSheet {
  static constexpr std::string_view name = "showNewsSheet";
  using Result = Closed;
  bool breaking = false;
};
struct ShowEventDialog {
  static constexpr std::string_view name = "showEventDialog";
  using Result = Closed;
  PendingEvent event;
};
struct ShowOutcomeDialog {
  static constexpr std::string_view name = "showOutcomeDialog";
  using Result = Closed;
};
struct ShowReports {
  static constexpr std::string_view name = "showReports";
  using Result = Closed;
};
struct ShowMoreMenu {
  static constexpr std::string_view name = "showMoreMenu";
  using Result = Closed;
  std::optional<QString> open;
};
struct ShowHelpSheet {
  static constexpr std::string_view name = "showHelpSheet";
  using Result = Closed;
  std::optional<QString> topic;
};
struct ShowSaveSheet {
  static constexpr std::string_view name = "showSaveSheet";
  using Result = Closed;
};
struct ShowSettingsSheet {
  static constexpr std::string_view name = "showSettingsSheet";
  using Result = Closed;
};
struct ShowFeatureFinder {
  static constexpr std::string_view name = "showFeatureFinder";
  using Result = Closed;
};

// ---- Game screen, dashboard and guidance ----------------------------------------------------
struct OpenFocus {
  static constexpr std::string_view name = "openFocus";
  using Result = Closed;
  MissionFocus focus = MissionFocus::map;
  std::optional<QString> adviceId;
  std::optional<QString> buildCategory;
};
struct ShowAdvisorSheet {
  static constexpr std::string_view name = "showAdvisorSheet";
  using Result = Closed;
};
struct ShowGoalsSheet {
  static constexpr std::string_view name = "showGoalsSheet";
  using Result = Closed;
};
struct ShowGuide {
  static constexpr std::string_view name = "showGuide";
  using Result = Closed;
};
struct ShowOpsRoom {
  static constexpr std::string_view name = "showOpsRoom";
  using Result = Closed;
};
struct ShowHarms {
  static constexpr std::string_view name = "showHarms";
  using Result = Closed;
};
struct ShowRankingSheet {
  static constexpr std::string_view name = "showRankingSheet";
  using Result = Closed;
};
struct OpenMap {
  static constexpr std::string_view name = "openMap";
  using Result = std::int64_t;
  std::optional<std::int64_t> province;
  double zoom = 3;
  std::optional<MapPick> pick;
};

// ---- World map ------------------------------------------------------------------------------
struct PickOwnProvince {
  static constexpr std::string_view name = "pickOwnProvince";
  using Result = std::int64_t;
};
struct ShowSeason {
  static constexpr std::string_view name = "showSeason";
  using Result = Closed;
};

// ---- Online rounds --------------------------------------------------------------------------
struct ShowStore {
  static constexpr std::string_view name = "showStore";
  using Result = Closed;
};
struct ShowTeamSheet {
  static constexpr std::string_view name = "showTeamSheet";
  using Result = Closed;
};
struct ShowWeeklyMissions {
  static constexpr std::string_view name = "showWeeklyMissions";
  using Result = Closed;
};
struct ShowAnnounceDialog {
  static constexpr std::string_view name = "showAnnounceDialog";
  using Result = Closed;
};
struct ShowHallOfFame {
  static constexpr std::string_view name = "showHallOfFame";
  using Result = Closed;
};

// ---- Menus and the online entry -----------------------------------------------------------
// The menus' screens read and change the profile given; without one nothing opens.
struct ShowTalents {
  static constexpr std::string_view name = "showTalents";
  using Result = Closed;
  ProfileService* profile = nullptr;
};
struct ShowAchievements {
  static constexpr std::string_view name = "showAchievements";
  using Result = Closed;
  ProfileService* profile = nullptr;         // none: the run's profile, if loaded
  std::shared_ptr<const GameAssets> assets;  // names the flags
};
struct ShowMedievalStart {
  static constexpr std::string_view name = "showMedievalStart";
  using Result = Closed;
  ProfileService* profile = nullptr;
  /// Loads the 1200 set; none: the run's own.
  std::function<QFuture<std::shared_ptr<const GameAssets>>()> load;
};
/// The country selection of a new modern campaign.
struct ShowCountrySelect {
  static constexpr std::string_view name = "showCountrySelect";
  using Result = Closed;
  std::string scenario = "world2026";
  Difficulty difficulty = Difficulty::normal;
  /// The set shown and played, and the profile passed to the game; without both nothing opens.
  std::shared_ptr<const GameAssets> assets;
  ProfileService* profile = nullptr;
};
/// The play modes of online rounds; without both the set and the profile nothing opens.
struct ShowOnlineModes {
  static constexpr std::string_view name = "showOnlineModes";
  using Result = Closed;
  std::shared_ptr<const GameAssets> assets;
  ProfileService* profile = nullptr;
};
struct ShowFriendsMatch {
  static constexpr std::string_view name = "showFriendsMatch";
  using Result = Closed;
  /// The modern set the match is played on, and the profile handed to the game; without both nothing opens.
  std::shared_ptr<const GameAssets> assets;
  ProfileService* profile = nullptr;
};
/// The operators' chat; its administration code lives in that screen's memory only.
struct ShowAdminChat {
  static constexpr std::string_view name = "showAdminChat";
  using Result = Closed;
  bool forumOnly = false;
};

}  // namespace dravik
