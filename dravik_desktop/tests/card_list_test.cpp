// The list of painted cards: nothing of its own shows behind the rows, a tap
// selects nothing, and the pointer is followed without a button held.
#include <QStandardItemModel>
#include <QTest>

#include "app/kelvora_app.h"
#include "support/ui_harness.h"
#include "ui/card_list.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(CardListTest, LiesOnTheSheetSelectsNothingAndFollowsThePointer) {
  KelvoraApp app;
  QStandardItemModel model;
  for (const char* row : {"أ", "ب"}) model.appendRow(new QStandardItem(QString::fromUtf8(row)));
  CardList list(58);
  list.setModel(&model);
  list.resize(200, 300);
  list.show();
  // Below the rows the sheet shows through.
  const QImage image = test::render(&list, QWidget::DrawChildren);
  EXPECT_EQ(image.pixelColor(100, 290).alpha(), 0);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(model.index(0, 0)).center());
  EXPECT_TRUE(list.selectionModel()->selectedIndexes().isEmpty());
  EXPECT_TRUE(list.hasMouseTracking());
  EXPECT_EQ(list.minimumSizeHint().height(), 58);
  EXPECT_GT(list.sizeHint().height(), 1000);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
