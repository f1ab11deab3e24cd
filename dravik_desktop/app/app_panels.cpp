// The program's composition root for panels: the UI kit's Navigator knows no feature, the
// program gives it every body.
#include "ui/navigator.h"

#include "features/country/country_actions.h"
#include "features/country/country_sheet.h"
#include "features/country/event_dialog.h"
#include "features/country/help_sheet.h"
#include "features/country/letters_sheet.h"
#include "features/country/ministers_sheet.h"
#include "features/country/more_menu.h"
#include "features/country/news_sheet.h"
#include "features/country/outcome_dialog.h"
#include "features/country/politics_sheet.h"
#include "features/country/province_sheet.h"
#include "features/country/reports_sheet.h"
#include "features/diplomacy/ally_aid.h"
#include "features/diplomacy/bloc_manager.h"
#include "features/diplomacy/coalition_list.h"
#include "features/diplomacy/coalition_sheet.h"
#include "features/diplomacy/council_sheet.h"
#include "features/diplomacy/court_sheet.h"
#include "features/diplomacy/diplomacy_sheet.h"
#include "features/diplomacy/intel_sheet.h"
#include "features/diplomacy/protection_sheet.h"
#include "features/diplomacy/refuge_sheet.h"
#include "features/diplomacy/treaty_builder.h"
#include "features/diplomacy/unions_sheet.h"
#include "features/diplomacy/world_affairs.h"
#include "features/economy/bazaar_sheet.h"
#include "features/economy/building_info.h"
#include "features/economy/buildings_sheet.h"
#include "features/economy/economy_sheet.h"
#include "features/economy/finance_sheet.h"
#include "features/economy/good_sheet.h"
#include "features/economy/inflation_sheet.h"
#include "features/economy/land_sheet.h"
#include "features/economy/market_sheet.h"
#include "features/economy/power_sheet.h"
#include "features/economy/ranking_sheet.h"
#include "features/economy/research_sheet.h"
#include "features/economy/war_fund_sheet.h"
#include "features/economy/wonders_sheet.h"
#include "features/economy/world_economy_sheet.h"
#include "features/game/advisor.h"
#include "features/game/country_search.h"
#include "features/game/dashboard.h"
#include "features/game/feature_finder.h"
#include "features/game/focus_actions.h"
#include "features/game/guide_sheet.h"
#include "features/game/map_screen/map_screen.h"
#include "features/game/ops_room.h"
#include "features/menu/achievements_screen.h"
#include "features/menu/country_select_screen.h"
#include "features/menu/medieval_start_screen.h"
#include "features/menu/talents_screen.h"
#include "features/navy_air/bases_sheet.h"
#include "features/navy_air/nuclear_sheet.h"
#include "features/navy_air/raid_sheet.h"
#include "features/navy_air/strait_rules_sheet.h"
#include "features/navy_air/strike_target_sheet.h"
#include "features/online/admin_chat_screen.h"
#include "features/online/friends_match_screen.h"
#include "features/online/hall_sheet.h"
#include "features/online/missions_sheet.h"
#include "features/online/online_modes_screen.h"
#include "features/online/paid_posts.h"
#include "features/online/season_sheet.h"
#include "features/online/store_sheet.h"
#include "features/online/team_sheet.h"
#include "features/war/army_sheet.h"
#include "features/war/deploy_sheet.h"
#include "features/war/military_sheet.h"
#include "features/war/occupied_sheet.h"
#include "features/war/operation_sheet.h"
#include "features/war/unit_count_picker.h"
#include "features/war/war_sheet.h"
#include "game/game_controller.h"
#include "game/harm_card.h"
#include "game/services/profile_service.h"
#include "ui/navigator_game_entry.h"
#include "ui/page_stack.h"

namespace dravik {

// One line per built panel, appended as panels arrive: navigator.add<ShowWarRoom>(showWarRoomBody);
void registerPanels(Navigator& navigator) {
  // Each entry type is tied to one handler, which gets the call's context, the entry's own fields
  // and a done callback. A handler either calls done itself or hands it on to the function that
  // opens the panel, so every path through a new handler needs one of the two.
  navigator.add<OpenFocus>([](const NavCall& call, const OpenFocus& entry, NavDone<OpenFocus> done) {
    // The focus works on a running game, so a call without a controller opens nothing. The pointer
    // has to be tested before it is dereferenced for openFocus.
    if (call.controller)
      openFocus(call.window, *call.controller, entry.focus, entry.buildCategory, entry.adviceId);
    // Kept outside the test, so the request also completes when there was no controller. It runs
    // as soon as openFocus returns.
    done();
  });
  // These functions are registered directly because they already take what addGameEntry passes on:
  // the window, the controller, the entry and done. Finishing the request is therefore left to
  // them, and nothing here calls done on their behalf.
  addGameEntry<ShowAdvisorSheet>(navigator, showAdvisorSheet);
  addGameEntry<ShowGoalsSheet>(navigator, showGoalsSheet);
  addGameEntry<ShowGuide>(navigator, showGuide);
  addGameEntry<ShowHarms>(navigator, showHarms);
  addGameEntry<ShowFeatureFinder>(navigator, showFeatureFinder);
  addGameEntry<ShowOpsRoom>(navigator, showOpsRoom);
  addGameEntry<ShowCountrySearch>(navigator, showCountrySearch);
  // Choosing a country comes before a game exists, so the assets and the profile travel in the
  // entry and the call's controller is not read.
  navigator.add<ShowCountrySelect>(
      [](const NavCall& call, const ShowCountrySelect& entry, NavDone<ShowCountrySelect> done) {
        // Both are required: without assets or without a profile no page is pushed. The profile is
        // passed on as a reference, so it must be tested first.
        if (entry.assets && entry.profile)
          pushCountrySelect(call.window, entry.assets, *entry.profile, entry.scenario, entry.difficulty);
        // Means that the request was handled, not that the player has left the page: it follows
        // the push at once, and also runs when nothing was pushed.
        done();
      });
  navigator.add<ShowMedievalStart>(
      [](const NavCall& call, const ShowMedievalStart& entry, NavDone<ShowMedievalStart> done) {
        // The conditional yields a null stack when the window or the profile is missing, and
        // findChild yields null when the window holds no page stack. The screen is created only
        // inside the branch, so in none of these cases is a widget left without an owner.
        // entry.load is passed on unchecked.
        if (PageStack* stack = call.window && entry.profile ? call.window->findChild<PageStack*>() : nullptr)
          stack->push(new MedievalStartScreen(*entry.profile, entry.load));
        done();
      });
  navigator.add<ShowAchievements>(
      [](const NavCall& call, const ShowAchievements& entry, NavDone<ShowAchievements> done) {
        // Only the window is a condition here. An entry without a profile falls back to the shared
        // ProfileService instance, so the screen opens where the medieval start would be skipped.
        // The assets go to the screen as they came, even when empty.
        if (PageStack* stack = call.window ? call.window->findChild<PageStack*>() : nullptr)
          stack->push(new AchievementsScreen(entry.profile ? entry.profile : ProfileService::instance(),
                                             entry.assets));
        done();
      });
  navigator.add<ShowFriendsMatch>(
      [](const NavCall& call, const ShowFriendsMatch& entry, NavDone<ShowFriendsMatch> done) {
        // Unlike the country choice, only the profile is tested, because it is dereferenced here.
        // The window and the assets reach pushFriendsMatch as they are.
        if (entry.profile) pushFriendsMatch(call.window, entry.assets, *entry.profile);
        done();
      });
  // From here on most features add their own entries: their function gets the navigator and keeps
  // the entry types and handlers in the feature's own code. A new panel of this kind needs its
  // header included above and its call in this list.
  registerMapScreen(navigator);
  registerStrikeTargetSheet(navigator);
  registerUnitCountPicker(navigator);
  registerWarRoom(navigator);
  registerAllyAid(navigator);
  registerCoalitionJoin(navigator);
  registerTreatyBuilder(navigator);
  registerBlocManager(navigator);
  registerBuildingInfo(navigator);
  registerBuildingsSheet(navigator);
  registerCouncilSheet(navigator);
  navigator.add<ShowHelpSheet>(
      [](const NavCall& call, const ShowHelpSheet& entry, NavDone<ShowHelpSheet> done) {
        // done is handed over rather than called, so the request ends when showHelpSheet decides.
        // Calling it here too would finish the same request twice. The controller is not used, so
        // help does not depend on a running game.
        showHelpSheet(call.window, entry.topic, done);
      });
  addGameEntry<ShowReports>(navigator, showReports);
  // A lambda stands between because showNewsSheet takes the entry's breaking field, not the whole
  // entry, and so does not fit addGameEntry directly as showReports does.
  addGameEntry<ShowNewsSheet>(
      navigator, [](QWidget* window, GameController& controller, const ShowNewsSheet& entry, auto done) {
        showNewsSheet(window, controller, entry.breaking, done);
      });
  registerLettersSheet(navigator);
  registerPoliticsSheet(navigator);
  registerMinisters(navigator);
  registerCourtSheet(navigator);
  registerRankingSheet(navigator);
  registerDiplomacySheet(navigator);
  registerIntelSheet(navigator);
  // The one handler here that may either hand done over or call it itself, depending on what
  // showTalents returns.
  navigator.add<ShowTalents>([](const NavCall& call, const ShowTalents& entry, NavDone<ShowTalents> done) {
    // With no profile the first test is true, so showTalents is skipped and done runs here. With a
    // profile, a false result also ends the request here, while a true one leaves done to
    // showTalents. Since done may still be needed after the call, it must not be moved into it.
    if (!entry.profile || !showTalents(call.window, *entry.profile, done)) done();
  });
  registerProvinceSheet(navigator);
  registerPowerSheet(navigator);
  registerFinanceSheet(navigator);
  registerGoodSheet(navigator);
  registerCountrySheet(navigator);
  registerCountryActions(navigator);
  registerEconomySheet(navigator);
  registerCoalitionPlanner(navigator);
  registerOccupiedSheet(navigator);
  registerMilitarySheet(navigator);
  registerDeploySheet(navigator);
  registerEventDialog(navigator);
  registerOutcomeDialog(navigator);
  registerMoreMenu(navigator);
  registerOperationSheet(navigator);
  registerBazaar(navigator);
  registerLandSheet(navigator);
  registerRaidSheet(navigator);
  registerNuclearSheet(navigator);
  registerArmySheet(navigator);
  registerWarFundSheet(navigator);
  registerProtectionSheet(navigator);
  registerRefuge(navigator);
  registerUnionsSheet(navigator);
  registerWorldAffairs(navigator);
  registerInflationSheet(navigator);
  registerWorldEconomy(navigator);
  registerMarket(navigator);
  registerStraitSheets(navigator);
  // The research and wonders sheets.
  registerResearchSheet(navigator);
  registerWondersSheet(navigator);
  registerBasesSheet(navigator);
  // The online road's first page.
  navigator.add<ShowOnlineModes>(
      [](const NavCall& call, const ShowOnlineModes& entry, NavDone<ShowOnlineModes> done) {
        // The stack is looked up only when the window, the assets and the profile are all present.
        // If one is missing, or the window has no stack, the page is not created and the request
        // still completes below.
        if (PageStack* stack =
                call.window && entry.assets && entry.profile ? call.window->findChild<PageStack*>() : nullptr)
          stack->push(new OnlineModesScreen(entry.assets, *entry.profile));
        done();
      });
  // Gold in an online round: the store, the missions and the paid posts.
  registerStoreSheet(navigator);
  registerMissionsSheet(navigator);
  registerPaidPosts(navigator);
  // The season, the hall of fame and the ruling team.
  registerSeasonSheet(navigator);
  registerHallSheet(navigator);
  registerTeamSheet(navigator);
  // The administrators' forum, and through it the owner console.
  registerAdminChat(navigator);
}

}  // namespace dravik
