// The intelligence sheet on the fixture world: the strength tiles, the
// player's running operations, which countries it watches and in what order,
// and the sheet itself, drawn once when it opens.
#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>

#include <algorithm>
#include <set>

#include "features/diplomacy/intel_sheet.h"
#include "game/guidance_fixture.h"
#include "ui/format.h"
#include "ui/help_button.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/intel_system.h"
#include "model/country_state.h"
#include "model/operations.h"
#include "rules/intel_ops.h"

namespace dravik {
// Tests build a GameState by hand, pass it to open() and then read the result at two levels: the
// plain functions watchedCountries and intelView, and the widgets that showIntelSheet puts under
// the app. Each state starts from unranked(), so a country is watched only for a reason the test
// itself adds, apart from shared land borders, which come from the opened world. Expected values
// are taken from the same controller's simulation where the rules compute them, and written out
// where the sheet formats them.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::findByName;
using test::runFrame;

/// The fixture world with no country ranked and the player knowing nothing of anyone.
GameState unranked() {
  GameState s = fixtureState();
  // Rank 0 stands for unranked: the first case of WhichCountriesAreWatched leaves each rank at 0
  // and expects the neighbours alone.
  for (CountryState& c : s.countries) c.rank = 0;
  for (int a = 0; a < s.n(); ++a)
    for (int b = 0; b < s.n(); ++b) s.setKnows(a, b, 0);
  return s;
}

// Builds an operation without starting it. It takes a fresh id from `s`, so the state is changed
// even before the caller pushes the result onto intelOps. A target of -1 means no country.
IntelOp intelOp(GameState& s, int owner, int target, IntelOpType type, double days) {
  IntelOp op;
  op.id = s.newId();
  op.owner = owner;
  op.target = target;
  op.type = type;
  op.daysLeft = days;
  return op;
}

class IntelSheetTest : public test::GuidanceTest {
 protected:
  // Reads the land borders from the controller's simulation, so open() has to run first. The set
  // hands its members over in ascending order, which makes front() the neighbour with the lowest
  // index.
  std::vector<int> neighbours() {
    const std::set<int>& n = controller->sim().index.landNeighbors(country::arvand);
    return {n.begin(), n.end()};
  }
};

TEST_F(IntelSheetTest, WhichCountriesAreWatched) {
  open(unranked());
  const std::vector<int> near = neighbours();
  ASSERT_FALSE(near.empty());
  // The cases below add Mirel to the expected list. If it were a neighbour too, the list would
  // hold it twice and the cases that expect it absent would prove nothing.
  ASSERT_EQ(std::count(near.begin(), near.end(), country::mirel), 0) << "the fixture's Mirel borders no one";

  struct Case {
    const char* what;
    std::function<void(GameState&)> setup;
    std::vector<int> added;  // besides the neighbours
  };
  const Case cases[] = {
      {"the neighbours alone", [](GameState&) {}, {}},
      {"the side we fight as attackers",
       [](GameState& s) { startWar(s, country::arvand, country::mirel); },
       {country::mirel}},
      {"the side we fight as defenders",
       [](GameState& s) { startWar(s, country::mirel, country::arvand); },
       {country::mirel}},
      {"a war that is over",
       [](GameState& s) { startWar(s, country::arvand, country::mirel).active = false; },
       {}},
      {"a war between others", [](GameState& s) { startWar(s, country::mirel, country::kestria); }, {}},
      {"the first of the ranking",
       [](GameState& s) { s.countries[country::mirel].rank = 1; },
       {country::mirel}},
      {"the twelfth of the ranking",
       [](GameState& s) { s.countries[country::mirel].rank = 12; },
       {country::mirel}},
      {"the thirteenth is not", [](GameState& s) { s.countries[country::mirel].rank = 13; }, {}},
      {"a dead country's rank does not count",
       [](GameState& s) {
         // Rank 3 is well inside the first twelve, so only `alive` can keep Mirel off the list
         // here.
         s.countries[country::mirel].rank = 3;
         s.countries[country::mirel].alive = false;
       },
       {}},
      {"our own rank never lists us", [](GameState& s) { s.countries[country::arvand].rank = 1; }, {}},
  };
  for (const Case& k : cases) {
    // Each case gets its own state, so a war or rank set by one cannot leak into the next. `s` is
    // moved into open() and is not read again after that.
    GameState s = unranked();
    k.setup(s);
    open(std::move(s));
    std::vector<int> expected = neighbours();
    expected.insert(expected.end(), k.added.begin(), k.added.end());
    // Knowledge is 0 for all, so the sort by knowledge ties throughout and the country index
    // decides. An added Mirel therefore belongs at its place by index, not after the neighbours.
    std::sort(expected.begin(), expected.end());  // equal knowledge: atlas order
    EXPECT_EQ(watchedCountries(*controller), expected) << k.what;
  }
}

TEST_F(IntelSheetTest, ANeighbourThatIsAlsoAnEnemyAndRankedIsListedOnceAndTheBestKnownComeFirst) {
  // This first world is opened only to learn a neighbour's index. The state under test is then
  // built around it and opened in its place.
  open(unranked());
  const int near = neighbours().front();
  GameState s = unranked();
  startWar(s, country::arvand, near);
  s.countries[static_cast<std::size_t>(near)].rank = 2;
  s.countries[country::mirel].rank = 5;
  // Sundar has the lowest placing of the three, 7 against 2 and 5, but the highest knowledge, 80
  // against 30. Its place at the front shows that rank decides who is listed and not in which
  // order.
  s.countries[country::sundar].rank = 7;
  s.setKnows(country::arvand, country::sundar, 80);
  s.setKnows(country::arvand, country::mirel, 30);
  s.setKnows(country::arvand, near, 30);
  open(std::move(s));
  const std::vector<int> watched = watchedCountries(*controller);
  EXPECT_EQ(std::count(watched.begin(), watched.end(), near), 1);
  ASSERT_GE(watched.size(), 3u);
  EXPECT_EQ(watched[0], country::sundar);
  // Equally known: in atlas order.
  EXPECT_EQ(watched[1], std::min(near, static_cast<int>(country::mirel)));
  EXPECT_EQ(watched[2], std::max(near, static_cast<int>(country::mirel)));
}

TEST_F(IntelSheetTest, TheTilesAndTheRunningOperations) {
  GameState s = unranked();
  // The operations go into `s` now, but a world without them is opened first, to give the zero
  // readings. The second entry belongs to Kestria and must be neither counted nor listed, so three
  // operations give "2 / 4".
  s.intelOps.push_back(intelOp(s, country::arvand, country::kestria, IntelOpType::network, 12));
  s.intelOps.push_back(intelOp(s, country::kestria, country::arvand, IntelOpType::sabotage, 3));  // theirs
  s.intelOps.push_back(intelOp(s, country::arvand, -1, IntelOpType::recon, 90));
  open(unranked());
  const IntelView none = intelView(*controller);
  ASSERT_EQ(none.tiles.size(), 4u);
  EXPECT_EQ(none.tiles[3].value, QStringLiteral("0 / 4"));
  EXPECT_TRUE(none.ops.empty());
  // Exactly one digit after the point, even for a whole number: "5.0" matches, "5" and "5.25" do
  // not.
  const QRegularExpression oneDecimal(QStringLiteral("^-?\\d+\\.\\d$"));
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_TRUE(oneDecimal.match(none.tiles[i].value).hasMatch()) << none.tiles[i].value.toStdString();
  IntelSystem& intel = controller->simForTests().intel();
  EXPECT_EQ(none.tiles[0].value, QString::number(intel.intelPower(country::arvand), 'f', 1));
  EXPECT_EQ(none.tiles[1].value, QString::number(intel.counterPower(country::arvand), 'f', 1));
  EXPECT_EQ(none.tiles[2].value, QString::number(intel.cyberPower(country::arvand), 'f', 1));
  EXPECT_EQ(none.tiles[0].label, QStringLiteral("قدرة التجسس"));
  EXPECT_EQ(none.tiles[3].label, QStringLiteral("العمليات النشطة"));

  open(std::move(s));
  const IntelView view = intelView(*controller);
  EXPECT_EQ(view.tiles[3].value, QStringLiteral("2 / 4"));
  // The view keeps the order of the state's list with Kestria's entry left out, so the third
  // operation pushed is found at index 1.
  ASSERT_EQ(view.ops.size(), 2u);
  const GameState& w = controller->state();
  EXPECT_EQ(view.ops[0].title, QString::fromStdString(intelOpDef(IntelOpType::network)->name) +
                                   QStringLiteral(" ضد ") +
                                   QString::fromStdString(w.nameOf(country::kestria)));
  // The chance is a fraction, rounded to the nearest whole percent: 0.426 would read 43%.
  const long chance = std::lround(
      controller->sim().intel().successChance(country::arvand, country::kestria, IntelOpType::network) * 100);
  EXPECT_EQ(view.ops[0].line, QStringLiteral("متبقٍ ") + Fmt::days(12) + QStringLiteral(" · فرصة ") +
                                  QString::number(chance) + QStringLiteral("%"));
  // With target -1 there is no country to name or to work out a chance against, so the title ends
  // in neutral ground and the chance reads 0%.
  EXPECT_TRUE(view.ops[1].title.endsWith(QStringLiteral(" ضد أرض محايدة")));
  EXPECT_EQ(view.ops[1].line, QStringLiteral("متبقٍ ") + Fmt::days(90) + QStringLiteral(" · فرصة 0%"));
}

TEST_F(IntelSheetTest, KnowledgeBarsFromEmptyToFull) {
  GameState s = unranked();
  // The ranks are there only to get both countries onto the watched list, whatever their borders.
  s.countries[country::sundar].rank = 1;
  s.countries[country::mirel].rank = 2;
  s.setKnows(country::arvand, country::sundar, 100);
  // 42.5 lies halfway between two whole percents. The bar keeps the exact share, 0.425, while the
  // text rounds up to 43%.
  s.setKnows(country::arvand, country::mirel, 42.5);
  open(std::move(s));
  const IntelView view = intelView(*controller);
  // Looks a row up by country, since its position depends on the sort. A country that is not
  // listed records a failure and yields an empty row, so the checks that follow still run.
  auto row = [&view](int c) {
    for (const IntelCountryRowView& r : view.watched)
      if (r.country == c) return r;
    ADD_FAILURE() << "not watched: " << c;
    return IntelCountryRowView{};
  };
  EXPECT_DOUBLE_EQ(row(country::sundar).fill, 1);
  EXPECT_EQ(row(country::sundar).percent, QStringLiteral("100%"));
  EXPECT_DOUBLE_EQ(row(country::mirel).fill, 0.425);
  EXPECT_EQ(row(country::mirel).percent, QStringLiteral("43%"));
  const int near = neighbours().front();
  EXPECT_DOUBLE_EQ(row(near).fill, 0);
  EXPECT_EQ(row(near).percent, QStringLiteral("0%"));
}

TEST_F(IntelSheetTest, TheSheetRecordsTheVisitIsDrawnOnceAndOpensADossier) {
  GameState s = unranked();
  s.countries[country::sundar].rank = 1;
  s.setKnows(country::arvand, country::sundar, 100);
  open(std::move(s));
  showIntelSheet(page, *controller);
  runFrame();
  EXPECT_TRUE(controller->guide().visited().contains(QStringLiteral("intel")));
  ASSERT_TRUE(findByName<QWidget>(&app, QStringLiteral("intel-sheet")));
  EXPECT_EQ(findByName<HelpButton>(&app, QStringLiteral("intel-help"))->topic(), QStringLiteral("intel"));
  // With nothing running, the section's title is not created at all, rather than shown above an
  // empty list.
  EXPECT_FALSE(app.findChild<QWidget*>(QStringLiteral("intel-ops-title")));
  auto* intel = findByName<IntelSheet>(&app, QStringLiteral("intel"));
  const QString row = QStringLiteral("intel-country-") + QString::number(country::sundar);
  EXPECT_DOUBLE_EQ(findByName<MeterBar>(intel, row + QStringLiteral("-bar"))->value(), 1);
  EXPECT_EQ(findByName<QLabel>(intel, row + QStringLiteral("-percent"))->text(), QStringLiteral("100%"));
  const int near = neighbours().front();
  const QString nearRow = QStringLiteral("intel-country-") + QString::number(near);
  EXPECT_DOUBLE_EQ(findByName<MeterBar>(intel, nearRow + QStringLiteral("-bar"))->value(), 0);
  EXPECT_EQ(findByName<QLabel>(intel, nearRow + QStringLiteral("-percent"))->text(), QStringLiteral("0%"));

  // A game day changes nothing on the open sheet.
  controller->stateForTests().setKnows(country::arvand, country::sundar, 10);
  // Both edits would show on a redraw: the percentage would fall to 10% and the operations section
  // would appear.
  controller->stateForTests().intelOps.push_back(
      intelOp(controller->stateForTests(), country::arvand, country::sundar, IntelOpType::network, 5));
  controller->refresh();
  // Widgets queued for deletion go now, so a sheet that had been replaced could not be found in
  // place of its successor. Getting the same pointer back means that nothing was rebuilt.
  test::runDeferredDeletes();
  EXPECT_EQ(findByName<IntelSheet>(&app, QStringLiteral("intel")), intel);
  EXPECT_EQ(findByName<QLabel>(intel, row + QStringLiteral("-percent"))->text(), QStringLiteral("100%"));
  EXPECT_FALSE(app.findChild<QWidget*>(QStringLiteral("intel-ops-title")));

  findByName<QAbstractButton>(intel, row)->click();
  ASSERT_EQ(navigator.requests.size(), 1u);
  EXPECT_EQ(navigator.last<ShowCountrySheet>().country, country::sundar);
}

TEST_F(IntelSheetTest, RunningOperationsGetTheirSection) {
  GameState s = unranked();
  // The widgets are named by position in the player's list, so this single operation is number 0.
  s.intelOps.push_back(intelOp(s, country::arvand, country::kestria, IntelOpType::leakScandal, 8));
  open(std::move(s));
  showIntelSheet(page, *controller);
  runFrame();
  EXPECT_TRUE(findByName<QWidget>(&app, QStringLiteral("intel-ops-title")));
  EXPECT_EQ(findByName<LineText>(&app, QStringLiteral("intel-op-0-title"))->text(),
            intelView(*controller).ops[0].title);
  EXPECT_EQ(findByName<QWidget>(&app, QStringLiteral("intel-tile-ops"))->accessibleName(),
            QStringLiteral("1 / 4"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
