// The economy panels start afresh at every opening: each is opened on the
// fixture world, its choices are changed, it is closed and opened again, and it
// shows its starting values once more. The bazaar's first section follows what
// it was opened for; the buildings panel's day cache fills on its first lookup.
#include <QPointer>

#include <functional>

#include "features/economy/bazaar_sheet.h"
#include "features/economy/buildings_sheet.h"
#include "features/economy/economy_sheet.h"
#include "features/economy/finance_sheet.h"
#include "features/economy/good_sheet.h"
#include "features/economy/land_sheet.h"
#include "features/economy/wonders_sheet.h"
#include "game/guidance_fixture.h"

#include "model/country_state.h"
#include "model/enum_table.h"
#include "rules/buildings.h"
#include "rules/goods.h"

namespace dravik {
// Opens the economy panels through their show functions on a shared fixture world and reads the
// resulting state back from the widgets. A table gives each panel its open, change and start
// steps, and one loop runs them twice, so a choice that outlived its panel would fail the second
// pass. Two further tests tie the bazaar's first tab to its arms and lands flags, and the
// buildings cache to the world's day. Between openings the old sheets must be closed and deleted,
// because the lookup helper accepts exactly one panel of a type.
inline namespace DRAVIK_UNITY_ID {

using test::runDeferredDeletes;
using test::runFrame;
namespace province = fixture::province;

class EconomyPanelOpeningsTest : public test::GuidanceTest {
 protected:
  // Day 40 is the value the buildings cache test reads back, and the 500 iron is the good that the
  // sell form case selects as g:iron.
  void SetUp() override {
    GuidanceTest::SetUp();
    GameState state = fixtureState();
    state.day = 40;
    for (const auto& [good, def] : goodDefs()) state.market.prices[enumIndex(good)] = def.price;
    for (CountryState& c : state.countries) c.treasury = 100'000;
    own(state).stock[enumIndex(Good::iron)] = 500;
    open(std::move(state));
  }

  /// The one panel of type T now open.
  template <class T>
  T* shown() {
    // A frame runs first so that a panel just opened or redrawn is in place before the search.
    // Finding none or several is recorded as a failure and gives null.
    runFrame();
    const QList<T*> all = app.findChildren<T*>();
    EXPECT_EQ(all.size(), 1);
    return all.size() == 1 ? all.front() : nullptr;
  }
  // Closing is not enough: the deferred deletes must run too, or the next opening would find the
  // old panel beside the new one and the count of one would fail.
  void closeAll() {
    for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
    runFrame();
    runDeferredDeletes();
  }
};

TEST_F(EconomyPanelOpeningsTest, EveryPanelStartsFromItsValuesAtEachOpening) {
  GameController& c = *controller;
  struct Case {
    const char* panel;
    std::function<void()> open;
    std::function<void()> change;  // the player's choices on the open panel
    std::function<void()> start;   // what an opening shows
  };
  const Case cases[] = {
      {"bazaar", [&] { showBazaar(page, c); },
       [&] {
         shown<Bazaar>()->state().kind = BazaarSheetKind::metals;
         shown<Bazaar>()->showTab(BazaarSheetTab::mine);
       },
       [&] {
         EXPECT_EQ(shown<Bazaar>()->state().tab, BazaarSheetTab::browse);
         EXPECT_EQ(shown<Bazaar>()->state().kind, BazaarSheetKind::all);
       }},
      {"sell form",
       [&] {
         // The form sits on the sell tab, so both openings have to switch there before it can be
         // found.
         showBazaar(page, c);
         shown<Bazaar>()->showTab(BazaarSheetTab::sell);
       },
       [&] {
         SellFormState& form = shown<SellForm>()->state();
         form.key = "g:iron";
         form.share = 0.8;
         form.factor = 1.2;
       },
       [&] {
         const SellFormState& form = shown<SellForm>()->state();
         EXPECT_EQ(form.key, std::nullopt);
         EXPECT_EQ(form.share, 0.25);
         EXPECT_EQ(form.factor, 1.0);
       }},
      {"buildings", [&] { showBuildings(page, c); },
       [&] { shown<BuildingsSheet>()->setFilter(BuildingCategory::energy); },
       [&] {
         EXPECT_EQ(shown<BuildingsSheet>()->state().filter(), std::nullopt);
         EXPECT_EQ(shown<BuildingsSheet>()->state().cacheDay(), -1);
       }},
      {"economy sheet", [&] { showEconomySheet(page, c); }, [&] { shown<EconomySheet>()->switchTo(2); },
       [&] { EXPECT_EQ(shown<EconomySheet>()->current(), 0); }},
      {"finance sheet", [&] { showFinanceSheet(page, c); },
       [&] { shown<FinanceSheet>()->switchTo(kFinanceTabTransfers); },
       [&] { EXPECT_EQ(shown<FinanceSheet>()->current(), kFinanceTabBank); }},
      {"bank", [&] { showFinanceSheet(page, c); },
       [&] {
         // The bank is the finance sheet's starting tab, so no switch is needed before its state
         // is looked up.
         BankState& bank = shown<FinanceSheetBank>()->state();
         bank.amount = 400;
         bank.months = 24;
         bank.pledge = province::arvCapital;
       },
       [&] {
         const BankState& bank = shown<FinanceSheetBank>()->state();
         EXPECT_EQ(bank.amount, 0);
         EXPECT_EQ(bank.months, 12);
         EXPECT_EQ(bank.pledge, std::nullopt);
       }},
      {"good sheet and its futures", [&] { showGoodSheet(page, c, Good::oil); },
       [&] {
         GoodSheet* sheet = shown<GoodSheet>();
         sheet->state().amount = 30;
         sheet->futures() = {.sell = false, .share = 0.9, .hours = 168};
       },
       [&] {
         GoodSheet* sheet = shown<GoodSheet>();
         EXPECT_EQ(sheet->state().amount, std::nullopt);
         EXPECT_TRUE(sheet->futures().sell);
         EXPECT_EQ(sheet->futures().share, 0.5);
         EXPECT_EQ(sheet->futures().hours, 72);
       }},
      {"land sale", [&] { showLandSale(page, c, province::arvWest); },
       [&] { shown<LandSheetLandSale>()->state().ratio = 2.5; },
       [&] { EXPECT_EQ(shown<LandSheetLandSale>()->state().ratio, 1.2); }},
      {"wonders", [&] { showWondersSheet(page, c); }, [&] { c.refresh(); },
       [&] { EXPECT_EQ(shown<Wonders>()->builds(), 1); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.panel);
    // The first pass checks a fresh panel, the second that the changes of the first did not carry
    // over: the loan's 24 months, for instance, must read 12 again.
    for (int opening = 1; opening <= 2; ++opening) {
      SCOPED_TRACE(opening);
      k.open();
      k.start();
      k.change();
      closeAll();
    }
  }
}

// Both flags matter: lands alone opens the lands tab, while arms together with lands falls back to
// browse, as do the two cases without lands.
TEST_F(EconomyPanelOpeningsTest, TheBazaarOpensOnTheLandsOnlyForTheMaterialsMarket) {
  struct Case {
    bool arms;
    bool lands;
    BazaarSheetTab tab;
  };
  for (const Case& k :
       {Case{false, true, BazaarSheetTab::lands}, Case{true, true, BazaarSheetTab::browse},
        Case{false, false, BazaarSheetTab::browse}, Case{true, false, BazaarSheetTab::browse}}) {
    SCOPED_TRACE(testing::Message() << "arms " << k.arms << " lands " << k.lands);
    showBazaar(page, *controller, k.arms, k.lands);
    EXPECT_EQ(shown<Bazaar>()->state().tab, k.tab);
    closeAll();
  }
}

TEST_F(EconomyPanelOpeningsTest, TheBuildingsCacheFillsOnItsFirstLookupAndAgainOnANewDay) {
  showBuildings(page, *controller);
  BuildingsState& state = shown<BuildingsSheet>()->state();
  // -1 stands for a cache not yet filled, and opening the sheet must leave it so.
  EXPECT_EQ(state.cacheDay(), -1);
  const BuildingType type = buildingDefs().begin()->first;
  state.where(type);
  EXPECT_EQ(state.cacheDay(), 40);
  // The day is moved in the world alone, with no refresh, so the lookup itself has to notice the
  // change from 40 to 41.
  controller->stateForTests().day = 41;
  state.where(type);
  EXPECT_EQ(state.cacheDay(), 41);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
