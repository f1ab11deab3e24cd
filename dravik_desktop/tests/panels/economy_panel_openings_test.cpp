// The economy panels start afresh at every opening: each is opened on the
// fixture world, its choices are changed, it is closed and opened again, and it
// shows its starting values once more. The bazaar's first section follows what
// it was opened for; the buildings panel's day cache fills on its first lookup.
#include <QPointer>

#include <functional>

#include "features/panels/bazaar_sheet.h"
#include "features/panels/buildings_sheet.h"
#include "features/panels/economy_sheet.h"
#include "features/panels/finance_sheet.h"
#include "features/panels/good_sheet.h"
#include "features/panels/land_sheet.h"
#include "features/panels/wonders_sheet.h"
#include "game/guidance_fixture.h"

#include "model/country_state.h"
#include "model/enum_table.h"
#include "rules/buildings.h"
#include "rules/goods.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::runDeferredDeletes;
using test::runFrame;
namespace province = fixture::province;

class EconomyPanelOpeningsTest : public test::GuidanceTest {
 protected:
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
    runFrame();
    const QList<T*> all = app.findChildren<T*>();
    EXPECT_EQ(all.size(), 1);
    return all.size() == 1 ? all.front() : nullptr;
  }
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
         shown<_Bazaar>()->state().kind = _Kind::metals;
         shown<_Bazaar>()->showTab(_Tab::mine);
       },
       [&] {
         EXPECT_EQ(shown<_Bazaar>()->state().tab, _Tab::browse);
         EXPECT_EQ(shown<_Bazaar>()->state().kind, _Kind::all);
       }},
      {"sell form",
       [&] {
         showBazaar(page, c);
         shown<_Bazaar>()->showTab(_Tab::sell);
       },
       [&] {
         _SellFormState& form = shown<_SellForm>()->state();
         form.key = "g:iron";
         form.share = 0.8;
         form.factor = 1.2;
       },
       [&] {
         const _SellFormState& form = shown<_SellForm>()->state();
         EXPECT_EQ(form.key, std::nullopt);
         EXPECT_EQ(form.share, 0.25);
         EXPECT_EQ(form.factor, 1.0);
       }},
      {"buildings", [&] { showBuildings(page, c); },
       [&] { shown<_Buildings>()->setFilter(BuildingCategory::energy); },
       [&] {
         EXPECT_EQ(shown<_Buildings>()->state().filter(), std::nullopt);
         EXPECT_EQ(shown<_Buildings>()->state().cacheDay(), -1);
       }},
      {"economy sheet", [&] { showEconomySheet(page, c); }, [&] { shown<_EconomySheet>()->switchTo(2); },
       [&] { EXPECT_EQ(shown<_EconomySheet>()->current(), 0); }},
      {"finance sheet", [&] { showFinanceSheet(page, c); },
       [&] { shown<_FinanceSheet>()->switchTo(kFinanceTabTransfers); },
       [&] { EXPECT_EQ(shown<_FinanceSheet>()->current(), kFinanceTabBank); }},
      {"bank", [&] { showFinanceSheet(page, c); },
       [&] {
         _BankState& bank = shown<_Bank>()->state();
         bank.amount = 400;
         bank.months = 24;
         bank.pledge = province::arvCapital;
       },
       [&] {
         const _BankState& bank = shown<_Bank>()->state();
         EXPECT_EQ(bank.amount, 0);
         EXPECT_EQ(bank.months, 12);
         EXPECT_EQ(bank.pledge, std::nullopt);
       }},
      {"good sheet and its futures", [&] { showGoodSheet(page, c, Good::oil); },
       [&] {
         _GoodSheet* sheet = shown<_GoodSheet>();
         sheet->state().amount = 30;
         sheet->futures() = {.sell = false, .share = 0.9, .hours = 168};
       },
       [&] {
         _GoodSheet* sheet = shown<_GoodSheet>();
         EXPECT_EQ(sheet->state().amount, std::nullopt);
         EXPECT_TRUE(sheet->futures().sell);
         EXPECT_EQ(sheet->futures().share, 0.5);
         EXPECT_EQ(sheet->futures().hours, 72);
       }},
      {"land sale", [&] { showLandSale(page, c, province::arvWest); },
       [&] { shown<_LandSale>()->state().ratio = 2.5; },
       [&] { EXPECT_EQ(shown<_LandSale>()->state().ratio, 1.2); }},
      {"wonders", [&] { showWondersSheet(page, c); }, [&] { c.refresh(); },
       [&] { EXPECT_EQ(shown<_Wonders>()->builds(), 1); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.panel);
    for (int opening = 1; opening <= 2; ++opening) {
      SCOPED_TRACE(opening);
      k.open();
      k.start();
      k.change();
      closeAll();
    }
  }
}

TEST_F(EconomyPanelOpeningsTest, TheBazaarOpensOnTheLandsOnlyForTheMaterialsMarket) {
  struct Case {
    bool arms;
    bool lands;
    _Tab tab;
  };
  for (const Case& k : {Case{false, true, _Tab::lands}, Case{true, true, _Tab::browse}, Case{false, false, _Tab::browse},
                        Case{true, false, _Tab::browse}}) {
    SCOPED_TRACE(testing::Message() << "arms " << k.arms << " lands " << k.lands);
    showBazaar(page, *controller, k.arms, k.lands);
    EXPECT_EQ(shown<_Bazaar>()->state().tab, k.tab);
    closeAll();
  }
}

TEST_F(EconomyPanelOpeningsTest, TheBuildingsCacheFillsOnItsFirstLookupAndAgainOnANewDay) {
  showBuildings(page, *controller);
  _BuildingsState& state = shown<_Buildings>()->state();
  EXPECT_EQ(state.cacheDay(), -1);
  const BuildingType type = buildingDefs().begin()->first;
  state.where(type);
  EXPECT_EQ(state.cacheDay(), 40);
  controller->state().day = 41;
  state.where(type);
  EXPECT_EQ(state.cacheDay(), 41);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
