// The era's card and the titled value on it: the texts stay plain, the value
// takes its colour, the small card is the smaller one, and a list row lights
// up under the pointer.
#include <QLabel>
#include <QPainter>
#include <QStyleOptionViewItem>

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

TEST(EraCardTest, AListRowIsTheCardLighterUnderThePointer) {
  KelvoraApp app;
  struct Case {
    const char* name;
    QStyle::State state;
    QColor fill;
  };
  const Case cases[] = {
      {"at rest", QStyle::State_Enabled, eraCardColor()},
      {"under the pointer", QStyle::State_Enabled | QStyle::State_MouseOver, eraCardColor().lighter(115)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage image(120, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QStyleOptionViewItem option;
    option.state = c.state;
    {
      QPainter painter(&image);
      paintEraCardRow(painter, option, QRect(0, 0, 120, 60));
      // What the row draws next is not outlined.
      EXPECT_EQ(painter.pen().style(), Qt::NoPen);
    }
    EXPECT_EQ(image.pixelColor(60, 30).rgb(), c.fill.rgb());
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
