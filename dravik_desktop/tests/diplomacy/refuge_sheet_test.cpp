// The political refuge: the explanation or the player's own box, the refugee
// cards, and the liberation counter's rows of undecided, returned and annexed land.
#include <QAbstractButton>
#include <QLabel>

#include "core/theme/accent_colors.h"
#include "features/diplomacy/refuge_sheet.h"
#include "game/guidance_fixture.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/war/war_system.h"
#include "model/country_state.h"
#include "model/province_state.h"

namespace dravik {
// Covers the refuge sheet from three sides: the RefugeView that the open widget exposes, the named
// child widgets that stand for its states, and refugeCounterView, which works out who freed a
// refugee's homeland. A test edits a fixture state, moves it into open(), and where widgets matter
// calls show(). Land under occupation is read from the provinces, while the tallies of returned
// and annexed land are kept in the world's stats. The last test changes the running world and
// refreshes the controller to see the labels follow.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runFrame;

class RefugeSheetTest : public test::GuidanceTest {
 protected:
  // Reads the controller's state, so it can be called only after open().
  QString nameOf(int c) { return QString::fromStdString(controller->state().nameOf(c)); }
  // Gives a reference into the state passed in, so edits belong before that state is moved into
  // open().
  static ProvinceState& site(GameState& s, int p) { return s.provinces[static_cast<std::size_t>(p)]; }
  void show() {
    showRefuge(page, *controller);
    runFrame();
  }
  // The view returned by this widget is held by reference in the tests, so the sheet has to stay
  // open while it is read.
  Refuge* sheet() { return findByName<Refuge>(&app, QStringLiteral("refuge")); }
  // Asks Qt directly, because here a null result is the expected one.
  bool absent(const QString& name) { return app.findChild<QWidget*>(name) == nullptr; }
};

// With no refugees the sheet explains the place and shows its empty notice; the player's own box
// must not appear beside the explanation.
TEST_F(RefugeSheetTest, NobodyInTheRefuge) {
  open(fixtureState());
  show();
  const RefugeView& view = sheet()->view();
  EXPECT_FALSE(view.refugee);
  EXPECT_TRUE(view.text.startsWith(QStringLiteral("ليست دولة على الخريطة بل ملجأ لا يُهاجَم")));
  EXPECT_EQ(view.section, QStringLiteral("اللاجئون الآن (0)"));
  EXPECT_TRUE(view.cards.empty());
  EXPECT_TRUE(findByName(&app, QStringLiteral("refuge-explain")));
  EXPECT_TRUE(findByName(&app, QStringLiteral("refuge-empty")));
  EXPECT_TRUE(absent(QStringLiteral("refuge-own")));
}

// The player is counted in the section's total but gets no card, being shown in the own box
// instead. An empty card list is thus not enough for the empty notice: the total is 1, so the
// notice stays away.
TEST_F(RefugeSheetTest, ThePlayerTheOnlyRefugee) {
  GameState s = fixtureState();
  own(s).refugee = true;
  open(std::move(s));
  show();
  const RefugeView& view = sheet()->view();
  EXPECT_TRUE(view.refugee);
  EXPECT_TRUE(view.text.startsWith(QStringLiteral("أنت لاجئ سياسي: سقطت ") + nameOf(country::arvand) +
                                   QStringLiteral(" ولا يستطيع أحد مهاجمتك هنا.")));
  EXPECT_EQ(view.section, QStringLiteral("اللاجئون الآن (1)"));
  EXPECT_TRUE(view.cards.empty());
  EXPECT_TRUE(findByName(&app, QStringLiteral("refuge-own")));
  EXPECT_TRUE(findByName(&app, QStringLiteral("refuge-counter-") + QString::number(country::arvand)));
  EXPECT_TRUE(absent(QStringLiteral("refuge-empty")));
  EXPECT_TRUE(absent(QStringLiteral("refuge-explain")));
  EXPECT_TRUE(findByName(&app, QStringLiteral("refuge-nobody-") + QString::number(country::arvand)));

  // Its two ways out go to the forum and the letters.
  findByName<QAbstractButton>(&app, QStringLiteral("refuge-forum"))->click();
  navigator.last<ShowWorldChat>();
  findByName<QAbstractButton>(&app, QStringLiteral("refuge-letters"))->click();
  const ShowLetters& letters = navigator.last<ShowLetters>();
  // Neither a country nor a bloc is set, so the letters open without a chosen correspondent.
  EXPECT_FALSE(letters.country.has_value());
  EXPECT_FALSE(letters.bloc.has_value());
}

// Baltora's counter takes three kinds of evidence and gives each its own row, so one liberator can
// appear twice, as Kestria does. Sundar is a refugee itself and is still listed for what it
// annexed.
TEST_F(RefugeSheetTest, EachLiberatorByWhatItDid) {
  GameState s = fixtureState();
  s.countries[country::baltora].refugee = true;
  s.countries[country::sundar].refugee = true;
  // Kestria holds two provinces of Baltora's homeland and gave one back; Sundar annexed one for good;
  // the provinces a fallen country holds count for nobody.
  site(s, province::balNorth).occupier = country::kestria;
  site(s, province::balEast).occupier = country::kestria;
  site(s, province::balHills).owner = country::sundar;
  site(s, province::balWoods).occupier = country::mirel;
  // Marks the occupier of balWoods as fallen, which keeps that province out of the count: 2
  // liberated, not 3.
  s.countries[country::mirel].alive = false;
  // Keys run prefix, refugee, liberator: rfg_ counts provinces given back, rfa_ those annexed. A
  // return leaves no trace in the provinces set up here, so the stat is its source.
  s.stats["rfg_" + std::to_string(country::baltora) + "_" + std::to_string(country::kestria)] = 1;
  s.stats["rfa_" + std::to_string(country::baltora) + "_" + std::to_string(country::sundar)] = 1;
  open(std::move(s));
  show();

  const RefugeView& view = sheet()->view();
  EXPECT_EQ(view.section, QStringLiteral("اللاجئون الآن (2)"));
  ASSERT_EQ(view.cards.size(), 2u);
  EXPECT_EQ(view.cards[0].country, country::baltora);
  EXPECT_EQ(view.cards[1].country, country::sundar);
  EXPECT_TRUE(view.cards[0].sender.startsWith(QStringLiteral("لاجئ سياسي - ")));
  EXPECT_EQ(
      findByName<QLabel>(&app, QStringLiteral("refuge-sender-") + QString::number(country::baltora))->text(),
      view.cards[0].sender);
  EXPECT_TRUE(absent(QStringLiteral("refuge-empty")));

  const RefugeCounterView counter = refugeCounterView(*controller, country::baltora);
  const std::int64_t home =
      static_cast<std::int64_t>(controller->sim().war().homeland(country::baltora).size());
  // The homeland must be larger than the provinces touched one by one above, so that the fraction
  // stays below a full bar.
  ASSERT_GT(home, 3);
  EXPECT_EQ(counter.liberated, 2);
  EXPECT_EQ(counter.line,
            QStringLiteral("حُرِّر من أرضه الآن 2 من ") + QString::number(home) + QStringLiteral(" إقليم"));
  EXPECT_DOUBLE_EQ(counter.fraction, 2.0 / static_cast<double>(home));
  // The order is part of the check: undecided in amber, returned in green, annexed in red.
  const struct {
    int liberator;
    QString text;
    unsigned int color;
  } rows[] = {
      {country::kestria, nameOf(country::kestria) + QStringLiteral(": تحرر 2 إقليم، ولم تقرر بعد"),
       Kit::amber},
      {country::kestria, nameOf(country::kestria) + QStringLiteral(": أعادت 1 إقليم"), Kit::green},
      {country::sundar, nameOf(country::sundar) + QStringLiteral(": ضمّت 1 إقليم لنفسها"), Kit::red},
  };
  ASSERT_EQ(counter.rows.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(counter.rows[i].liberator, rows[i].liberator) << i;
    EXPECT_EQ(counter.rows[i].text, rows[i].text) << i;
    EXPECT_EQ(counter.rows[i].color, rows[i].color) << i;
  }
  // Row names end in a zero-based index, so -2 is the third and last row.
  EXPECT_TRUE(findByName(
      &app, QStringLiteral("refuge-row-") + QString::number(country::baltora) + QStringLiteral("-2")));
  // Nobody holds land of Sundar's, so its own card says so although Sundar has a row in Baltora's.
  EXPECT_TRUE(findByName(&app, QStringLiteral("refuge-nobody-") + QString::number(country::sundar)));
}

TEST_F(RefugeSheetTest, AnEmptyHomelandCountsNothingAndFillsNoBar) {
  GameState s = fixtureState();
  // Works on a copy of the atlas and gives the state the new pointer, so the atlas it came from is
  // left unchanged.
  auto atlas = std::make_shared<WorldAtlas>(s.atlasRef());
  for (auto& p : atlas->provinces)
    if (p.country && *p.country == atlas->countries[country::mirel].id) p.country.reset();
  s.atlas = atlas;
  s.countries[country::mirel].refugee = true;
  open(std::move(s));
  const RefugeCounterView counter = refugeCounterView(*controller, country::mirel);
  EXPECT_EQ(counter.homeland, 0);
  EXPECT_EQ(counter.line, QStringLiteral("حُرِّر من أرضه الآن 0 من 0 إقليم"));
  // The share would be 0 / 0 here; the bar must get a plain 0 instead of a NaN.
  EXPECT_EQ(counter.fraction, 0);
  EXPECT_TRUE(counter.rows.empty());
}

TEST_F(RefugeSheetTest, TheCountersFollowTheGame) {
  GameState s = fixtureState();
  s.countries[country::baltora].refugee = true;
  open(std::move(s));
  show();
  const QString line = QStringLiteral("refuge-line-") + QString::number(country::baltora);
  EXPECT_TRUE(findByName<QLabel>(&app, line)->text().startsWith(QStringLiteral("حُرِّر من أرضه الآن 0 من ")));
  controller->stateForTests().provinces[province::balNorth].occupier = country::kestria;
  // Writing to the state does not notify anyone by itself; the refresh does that, and the frame
  // lets the widgets catch up. The label is then looked up again by name, not kept from before, as
  // a refresh may replace it.
  controller->refresh();
  runFrame();
  EXPECT_TRUE(findByName<QLabel>(&app, line)->text().startsWith(QStringLiteral("حُرِّر من أرضه الآن 1 من ")));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
