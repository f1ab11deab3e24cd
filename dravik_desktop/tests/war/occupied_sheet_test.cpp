// The occupied provinces sheet: which land is listed as ours to give back and
// to whom it goes, our own land in other hands, and giving a province back.
#include <QAbstractButton>
#include <QLabel>

#include "features/war/occupied_sheet.h"
#include "game/guidance_fixture.h"
#include "ui/dialog_route.h"

#include "data/world_atlas.h"
#include "model/country_state.h"
#include "model/province_state.h"

namespace dravik {
// Builds worlds in memory, opens them through the fixture, and checks both the plain data from
// `occupiedView` and the live widgets from `showOccupiedSheet`. `heldWorld` edits a fresh fixture
// state, `open` puts it behind `controller`, and the view and sheet are then read from that
// controller. The give-back test clicks real buttons found by object name and reads the result
// from the game state as well as the sheet. After a click it runs a frame and then the deferred
// deletes, so that checks on the sheet see its settled widgets.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runFrame;

class OccupiedSheetTest : public test::GuidanceTest {
 protected:
  QString nameOf(int c) { return QString::fromStdString(controller->state().nameOf(c)); }
  // The province id doubles as the index into `provinces`, with no bounds check, so ids must come
  // from the fixture. It takes a state argument because worlds are edited before the controller
  // holds them.
  static ProvinceState& site(GameState& s, int p) { return s.provinces[static_cast<std::size_t>(p)]; }
  // Looks the province up in the controller on each call, so a check after a click sees the
  // changed province.
  const ProvinceState& site(int p) { return controller->state().provinces[static_cast<std::size_t>(p)]; }

  /// Arvand holds land of others in every way the sheet tells apart.
  static GameState heldWorld() {
    GameState s = fixtureState();
    site(s, province::kesMarsh).owner = country::arvand;     // annexed from Kestria
    site(s, province::balNorth).occupier = country::arvand;  // occupied from Baltora
    // The rightful holder is the owner at the moment of occupation, not the first one: with owner
    // Kestria and occupier Arvand, the tests expect the land to go back to Kestria, not Sundar.
    site(s, province::sunWest).owner = country::kestria;     // Sundar's land that Kestria took ...
    site(s, province::sunWest).occupier = country::arvand;   // ... now occupied by us
    site(s, province::mirel).owner = country::arvand;        // the home of a fallen country
    // A dead country cannot take land back, so Mirel is ours yet has no row in the expected list.
    s.countries[country::mirel].alive = false;
    site(s, province::sunSouth).owner = country::arvand;  // scarred: never listed
    site(s, province::sunSouth).nuclearScar = NuclearScar{};
    site(s, province::arvCapital).occupier = country::baltora;  // our land in Baltora's hands
    return s;
  }
};

TEST_F(OccupiedSheetTest, WhatIsHeldAndWhoItGoesBackTo) {
  open(heldWorld());
  const OccupiedView view = occupiedView(*controller);
  // Rows are compared by index, so this table also fixes the order: the annexed marsh first, then
  // the two occupied provinces, although `heldWorld` sets balNorth before sunWest.
  const struct {
    int province;
    bool occupied;
    int rightful;
    QString line;
  } expected[] = {
      {province::kesMarsh, false, country::kestria, QStringLiteral("ضممناها من ") + nameOf(country::kestria)},
      {province::sunWest, true, country::kestria,
       QStringLiteral("نحتلها، وهي ملك ") + nameOf(country::kestria)},
      {province::balNorth, true, country::baltora,
       QStringLiteral("نحتلها، وهي ملك ") + nameOf(country::baltora)},
  };
  // Fatal on purpose: the loop below indexes `expected` by the size of `view.held`, so a longer
  // view would read past the table.
  ASSERT_EQ(view.held.size(), std::size(expected));
  for (std::size_t i = 0; i < view.held.size(); ++i) {
    EXPECT_EQ(view.held[i].province, expected[i].province) << i;
    EXPECT_EQ(view.held[i].occupied, expected[i].occupied) << i;
    EXPECT_EQ(view.held[i].rightful, expected[i].rightful) << i;
    EXPECT_EQ(view.held[i].line, expected[i].line) << i;
  }
  // Five foreign provinces are in our hands, but the count is 3 because the dead country's home
  // and the scarred province are left out.
  EXPECT_EQ(view.heldTitle, QStringLiteral("أقاليم لغيرنا بيدنا (3)"));
  ASSERT_EQ(view.ours.size(), 1u);
  EXPECT_EQ(view.ours[0].province, province::arvCapital);
  EXPECT_EQ(view.ours[0].line, QStringLiteral("تحتلها ") + nameOf(country::baltora) +
                                   QStringLiteral(": اتفق معها لتعيدها إليك من صفحتها هذه"));
  EXPECT_EQ(view.lostTitle, QStringLiteral("أقاليمنا بيد غيرنا (1)"));
}

TEST_F(OccupiedSheetTest, NothingHeldAndNothingLost) {
  open(fixtureState());
  showOccupiedSheet(page, *controller);
  EXPECT_TRUE(findByName(&app, QStringLiteral("occupied-held-empty")));
  EXPECT_TRUE(findByName(&app, QStringLiteral("occupied-lost-empty")));
  const OccupiedView view = occupiedView(*controller);
  EXPECT_EQ(view.heldTitle, QStringLiteral("أقاليم لغيرنا بيدنا (0)"));
  EXPECT_EQ(view.lostTitle, QStringLiteral("أقاليمنا بيد غيرنا (0)"));
}

TEST_F(OccupiedSheetTest, GivingBackAsksFirstThenTheCardLeaves) {
  open(heldWorld());
  showOccupiedSheet(page, *controller);
  auto* sheet = findByName<OccupiedSheet>(&app, QStringLiteral("occupied-sheet"));
  ASSERT_TRUE(sheet);

  // "تراجع" sends nothing.
  findByName<QAbstractButton>(&app, QStringLiteral("occupied-give-") + QString::number(province::sunWest))
      ->click();
  // Read while the question is still open; the text names the current owner as the receiver.
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("occupied-give-text"))->text(),
            QStringLiteral("يعود الإقليم إلى ") + nameOf(country::kestria) +
                QStringLiteral(" الآن، ولا رجعة في ذلك إلا بحرب أو اتفاق جديد."));
  findByName<QAbstractButton>(&app, QStringLiteral("occupied-give-no"))->click();
  runFrame();
  test::runDeferredDeletes();
  EXPECT_EQ(site(province::sunWest).occupier, country::arvand);
  EXPECT_EQ(sheet->view().held.size(), 3u);

  // Occupied from a third country's ownership: it goes back to that owner.
  findByName<QAbstractButton>(&app, QStringLiteral("occupied-give-") + QString::number(province::sunWest))
      ->click();
  findByName<QAbstractButton>(&app, QStringLiteral("occupied-give-yes"))->click();
  runFrame();
  test::runDeferredDeletes();
  // -1 stands for no occupier. Ending an occupation clears this field and leaves the owner as it
  // was.
  EXPECT_EQ(site(province::sunWest).occupier, -1);
  EXPECT_EQ(site(province::sunWest).owner, country::kestria);
  ASSERT_TRUE(currentToast());
  EXPECT_FALSE(currentToast()->error());
  EXPECT_EQ(sheet->view().held.size(), 2u);
  EXPECT_EQ(sheet->view().heldTitle, QStringLiteral("أقاليم لغيرنا بيدنا (2)"));
  // A widget queued with `deleteLater` is still found as a child, so this holds only after the
  // deferred deletes have run.
  EXPECT_TRUE(
      app.findChildren<QWidget*>(QStringLiteral("occupied-held-") + QString::number(province::sunWest))
          .isEmpty());

  // Annexed: it goes home.
  findByName<QAbstractButton>(&app, QStringLiteral("occupied-give-") + QString::number(province::kesMarsh))
      ->click();
  findByName<QAbstractButton>(&app, QStringLiteral("occupied-give-yes"))->click();
  runFrame();
  test::runDeferredDeletes();
  // Annexed land has no occupier to clear, so here the owner itself changes. The one row left is
  // balNorth.
  EXPECT_EQ(site(province::kesMarsh).owner, country::kestria);
  EXPECT_EQ(sheet->view().held.size(), 1u);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
