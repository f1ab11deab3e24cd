// The commander's record: a new profile, unlocked rows and flags named by the
// atlas, an unknown flag and an unlocked id the catalogue no longer has.
#include <QGraphicsOpacityEffect>
#include <QLabel>

#include "features/menu/achievements_screen.h"
#include "menu/menu_fixture.h"
#include "ui/widgets.h"

#include "rules/achievements.h"

namespace dravik::test {
inline namespace DRAVIK_UNITY_ID {

// Arabic literals reach Qt as UTF-8 bytes, so they are decoded explicitly. A plain literal picks
// this overload, while the std::string fields of the rule tables pick the one below.
QString u(const char* text) {
  return QString::fromUtf8(text);
}
QString u(const std::string& text) {
  return QString::fromStdString(text);
}

TEST(AchievementsModel, ANewProfileStartsAtTheFirstRankWithEverythingLocked) {
  const AchievementsModel m = achievementsModel(nullptr, nullptr);
  EXPECT_EQ(m.rank, u("الرتبة: ") + u(commanderRanks().front().name));
  EXPECT_EQ(m.meter, 0);
  EXPECT_EQ(m.line, u("0 نقطة خبرة · 0 حملة"));
  // The total is read from the catalogue, so adding an achievement does not break this
  // expectation.
  EXPECT_EQ(m.title, u("الإنجازات 0 / ") + QString::number(achievementDefs().size()));
  // Checked before the loop, which would pass without testing anything if the rows were empty.
  ASSERT_EQ(m.rows.size(), achievementDefs().size());
  for (const AchievementRow& row : m.rows) EXPECT_FALSE(row.unlocked) << row.id.toStdString();
  EXPECT_EQ(m.flagsTitle, u("مجموعة الأعلام (0)"));
  EXPECT_TRUE(m.flags.isEmpty());
}

TEST(AchievementsModel, CountsUnlockedIdsAndNamesFlagsByTheAtlas) {
  const AchievementDef& first = achievementDefs().front();
  // One id the catalogue has and one it lacks. The title below still expects 2, so it counts the
  // unlocked ids given, not the rows that match them.
  const QStringList unlocked = {u(first.id), QStringLiteral("retired_long_ago")};
  const QStringList flags = {QStringLiteral("BAL"), QStringLiteral("ZZZ")};
  const std::pair<std::int64_t, std::int64_t> progress = rankProgress(150);
  const AchievementsModel m = achievementsModel(150, 4, unlocked, flags, &fixtureAtlas());
  EXPECT_EQ(m.title, u("الإنجازات 2 / ") + QString::number(achievementDefs().size()));
  // The meter is the first value of the pair over the second, cast to double because integer
  // division would drop the fraction.
  EXPECT_DOUBLE_EQ(m.meter, static_cast<double>(progress.first) / static_cast<double>(progress.second));
  EXPECT_EQ(m.line, u("150 نقطة خبرة · 4 حملة"));
  EXPECT_TRUE(m.rows[0].unlocked);
  EXPECT_EQ(m.rows[0].points, u("+") + QString::number(first.points));
  // The unmatched id must not unlock a neighbouring row.
  EXPECT_FALSE(m.rows[1].unlocked);
  // A code the atlas cannot name stays in the list as its raw code, in its original place.
  EXPECT_EQ(m.flags, (QStringList{u("بالتورا"), QStringLiteral("ZZZ")}));
  // With no atlas, every code passes through unchanged.
  EXPECT_EQ(achievementsModel(0, 0, {}, flags, nullptr).flags, flags);
  // The top rank has no span: the meter is full.
  EXPECT_EQ(achievementsModel(commanderRanks().back().threshold + 5, 0, {}, {}, nullptr).meter, 1.0);
}

class AchievementsScreenTest : public MenuTest {
 protected:
  void SetUp() override { page = showBlankPage(blank, QSize(480, 900)); }
  KelvoraApp blank;
  // The page underneath the screen under test, kept so that going back can be checked against it.
  QWidget* page = nullptr;
};

TEST_F(AchievementsScreenTest, LockedRowsAreFadedAndFlagsAreChips) {
  // XP is added before the screen is built, and no achievement is explicitly unlocked, so the loop
  // below expects every row to be faded.
  profile.addXp(50);
  auto* screen = new AchievementsScreen(&profile, fixtureAssets());
  blank.pages().push(screen);
  runFrame();
  EXPECT_EQ(findByName<QLabel>(screen, QStringLiteral("achievements-rank"))->text(),
            u("الرتبة: ") + u(commanderRank(50)));
  for (const AchievementDef& def : achievementDefs()) {
    QWidget* row = findByName(screen, QStringLiteral("achievement-") + u(def.id));
    auto* faded = qobject_cast<QGraphicsOpacityEffect*>(row->graphicsEffect());
    // Stops here if the effect is missing, since the next line dereferences it.
    ASSERT_TRUE(faded) << def.id;
    EXPECT_DOUBLE_EQ(faded->opacity(), kLockedOpacity);
  }
  EXPECT_TRUE(
      findByName(screen, QStringLiteral("achievements-flags"))->findChildren<EffectChip*>().isEmpty());
  findByName<QAbstractButton>(screen, QStringLiteral("achievements-back"))->click();
  // Runs a frame after the click, before the top page is read.
  runFrame();
  EXPECT_EQ(blank.pages().top(), page);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::test
