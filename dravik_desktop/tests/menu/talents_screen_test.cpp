// The talents sheet: the free points, the stars and which "+" can raise, and
// a raise that the profile's change redraws at once.
#include <QLabel>

#include "features/menu/talents_screen.h"
#include "game/services/talents.h"
#include "menu/menu_fixture.h"
#include "ui/game_sheet.h"
#include "ui/haptics.h"

#include "rules/achievements.h"

namespace dravik::test {
// Checks the talents sheet from both sides: the model made from the profile and the widgets drawn
// from it. A test first gives the profile experience, which becomes talent points, then opens the
// sheet and compares the points label, the enabled state of the raise buttons and the star icons.
// A click on a raise button reaches the profile through the sheet, and the open sheet is then read
// again without being reopened.
inline namespace DRAVIK_UNITY_ID {

QString u(const char* text) {
  return QString::fromUtf8(text);
}

class RecordingHaptics final : public HapticSink {
 public:
  // Installed for as long as the fixture lives. The destructor clears the sink, so a later impulse
  // does not reach a destroyed recorder.
  RecordingHaptics() { HapticSink::install(this); }
  ~RecordingHaptics() override { HapticSink::install(nullptr); }
  void impulse(Haptic kind) override { kinds.push_back(kind); }
  std::vector<Haptic> kinds;
};

class TalentsSheetTest : public MenuTest {
 protected:
  void SetUp() override { page = showBlankPage(blank, QSize(480, 900)); }
  void openSheet() {
    sheet = showTalents(page, profile, [this] { ++closings; });
    ASSERT_TRUE(sheet);
    runFrame();
  }
  QAbstractButton* plus(const QString& id) {
    return findByName<QAbstractButton>(&blank, QStringLiteral("talent-raise-") + id);
  }
  std::vector<bool> enabled() {
    std::vector<bool> out;
    // One flag for each talent in the order of talentDefs, so index 0 in an expected vector is the
    // first talent.
    for (const TalentDef& t : talentDefs()) out.push_back(plus(t.id)->isEnabled());
    return out;
  }
  QString points() { return findByName<QLabel>(&blank, QStringLiteral("talents-points"))->text(); }
  /// Experience for exactly `n` talent points.
  void earnPoints(int n) { profile.addXp(commanderRanks().at(static_cast<std::size_t>(n)).threshold); }

  KelvoraApp blank;
  QWidget* page = nullptr;
  // A QPointer, because the sheet can be destroyed after it closes; it then reads as null instead
  // of dangling.
  QPointer<SheetRoute> sheet;
  int closings = 0;
  RecordingHaptics haptics;
};

TEST_F(TalentsSheetTest, WithoutPointsEveryRaiseIsClosed) {
  const TalentsModel m = talentsModel(profile);
  EXPECT_EQ(m.freePoints, 0);
  ASSERT_EQ(m.rows.size(), talentDefs().size());
  for (std::size_t i = 0; i < m.rows.size(); ++i) {
    EXPECT_EQ(m.rows[i].id, talentDefs()[i].id);
    EXPECT_EQ(m.rows[i].text, u("كل مستوى: ") + talentDefs()[i].text);
    EXPECT_EQ(m.rows[i].level, 0);
    EXPECT_FALSE(m.rows[i].canRaise);
  }
  openSheet();
  EXPECT_EQ(points(), u("نقاط متاحة: 0"));
  EXPECT_EQ(enabled(), std::vector<bool>(talentDefs().size(), false));
  sheet->close();
  runFrame();
  EXPECT_EQ(closings, 1);
}

TEST_F(TalentsSheetTest, ALevelThreeTalentStaysClosedWithThreeStars) {
  // Five points earned and three spent on the first talent leave two, the number the label must
  // show. The first talent is then at its top level, so its button stays closed although points
  // are left, while the others are open.
  earnPoints(5);
  const QString first = talentDefs()[0].id;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(profile.upgradeTalent(first));
  openSheet();
  EXPECT_EQ(points(), u("نقاط متاحة: 2"));
  std::vector<bool> expected(talentDefs().size(), true);
  expected[0] = false;
  EXPECT_EQ(enabled(), expected);
  for (int i = 0; i < 3; ++i) {
    auto* star = findByName<IconView>(&blank, QStringLiteral("talent-star-%1-%2").arg(first).arg(i));
    EXPECT_EQ(star->icon(), iconNamed("star"));
  }
  auto* empty = findByName<IconView>(&blank, QStringLiteral("talent-star-%1-0").arg(talentDefs()[1].id));
  EXPECT_EQ(empty->icon(), iconNamed("star_border"));
}

TEST_F(TalentsSheetTest, TheLastPointSpentClosesEveryRaise) {
  earnPoints(1);
  openSheet();
  EXPECT_EQ(enabled(), std::vector<bool>(talentDefs().size(), true));
  const QString second = talentDefs()[1].id;
  QTest::mouseClick(plus(second), Qt::LeftButton);
  runFrame();
  // Widgets replaced by the redraw may still wait for deletion under the same names; clearing them
  // first lets the lookups below find the new ones.
  runDeferredDeletes();
  EXPECT_EQ(profile.talentLevel(second), 1);
  // One successful raise gives one impulse; its kind is not checked.
  EXPECT_EQ(haptics.kinds.size(), 1u);
  EXPECT_EQ(points(), u("نقاط متاحة: 0"));
  EXPECT_EQ(enabled(), std::vector<bool>(talentDefs().size(), false));
  EXPECT_EQ(findByName<IconView>(&blank, QStringLiteral("talent-star-%1-0").arg(second))->icon(),
            iconNamed("star"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::test
