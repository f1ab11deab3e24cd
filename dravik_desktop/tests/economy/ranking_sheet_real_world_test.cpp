// The ranking sheet on the 2026 world, where it lists sixty countries: the
// first rows come on the sheet's first frame and the others after it, each
// once and in rank order above the closing stretch.
#include <QAbstractButton>
#include <QLayout>
#include <QRegularExpression>

#include "features/economy/ranking_sheet.h"
#include "support/real_world_panel_test.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::findByName;

class RankingSheetRealWorldTest : public test::RealWorldPanelTest {};

TEST_F(RankingSheetRealWorldTest, TheRowsBelowTheFoldFollowTheFirstFrame) {
  GameController& c = play("EGY");
  showRankingSheet(page, c);
  auto* ranking = app.findChild<Ranking*>();
  ASSERT_NE(ranking, nullptr);
  const auto rows = [ranking] {
    return ranking->findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^ranking-row-\\d+$")))
        .size();
  };
  ASSERT_EQ(ranking->view().rows.size(), kRankingRowsShown);
  EXPECT_EQ(rows(), static_cast<qsizetype>(kRankingRowsFirst));

  settle();
  QStringList expected;
  for (const RankingRowView& r : ranking->view().rows)
    expected << QStringLiteral("ranking-row-%1").arg(r.country);
  expected << QStringLiteral("stretch");
  QStringList shown;
  QLayout* column =
      findByName(ranking, QStringLiteral("ranking-row-%1").arg(ranking->view().rows.front().country))
          ->parentWidget()
          ->layout();
  for (int i = 0; i < column->count(); ++i) {
    QWidget* w = column->itemAt(i)->widget();
    if (!w)
      shown << QStringLiteral("stretch");
    else if (w->objectName().startsWith(QStringLiteral("ranking-row-")))
      shown << w->objectName();
  }
  EXPECT_EQ(shown, expected);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
