// The era's card and the titled value on it: the texts stay plain, the value
// takes its colour, and the small card is the smaller one.
#include <QLabel>

#include "app/kelvora_app.h"
#include "core/theme/color_mix.h"
#include "support/ui_harness.h"
#include "ui/era_card.h"
#include "ui/widgets.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(EraCardTest, TheTitledValueShowsBothTextsPlainAndTheValueInItsColour) {
  KelvoraApp app;
  const QColor green = argb(0xFF22C55E);
  TitledValueCard big(
      {.title = QStringLiteral("<b>السعر</b>"), .value = QStringLiteral("12 مليار"), .color = green});
  TitledValueCard small(
      {.title = QStringLiteral("السعر"), .value = QStringLiteral("12 مليار"), .color = green, .small = true});
  for (TitledValueCard* card : {&big, &small}) {
    const QList<QLabel*> labels = card->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    for (QLabel* label : labels) EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(card->valueLabel()->text(), QStringLiteral("12 مليار"));
    EXPECT_EQ(card->valueLabel()->palette().color(QPalette::WindowText), green);
  }
  EXPECT_LT(small.valueLabel()->font().pixelSize(), big.valueLabel()->font().pixelSize());
  EXPECT_LT(small.sizeHint().height(), big.sizeHint().height());
}

TEST(EraCardTest, TheCardPaintsTheErasTile) {
  KelvoraApp app;
  EraCard card;
  card.resize(120, 60);
  const QImage image = test::render(&card, QWidget::DrawChildren);
  // The middle is the tile's colour; the corner outside its rounding stays clear.
  EXPECT_EQ(image.pixelColor(60, 30).rgb(), eraCardColor().rgb());
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
