// The force estimate box: its colour, texts and meter for each kind of
// assessment, and the box built from the engine's estimate.
#include <QLabel>

#include "game/assessment_box.h"
#include "game/guidance_fixture.h"
#include "ui/widgets.h"

#include "engine/war/coalition_system.h"

namespace dravik {
// Checks the force estimate in two stages. assessmentView turns an estimate into colour, lines and
// an optional meter, which is tested with handmade values and no widgets. AssessmentBox is then
// compared with the view of an estimate taken from the engine, so the second test needs no fixed
// numbers of its own.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;

ForceAssessment known(double ours, double needed, double win) {
  ForceAssessment a;
  // The fractions here and in the upper defence value are there to show rounding: the texts read
  // 62% and 3,400.
  a.knows = 62.4;
  a.defenseLow = 1200;
  a.defenseHigh = 3400.4;
  a.attackPower = ours;
  a.powerNeeded = needed;
  a.winChance = win;
  return a;
}

TEST(AssessmentView, ColourTextsAndMeter) {
  ForceAssessment secret;
  // The power and win chance set below must not lead to a percentage or a meter while this is on.
  secret.hidden = true;
  secret.attackPower = 5000;
  secret.winChance = 0.9;
  secret.notes = {"دفاعات مجهولة"};
  struct Case {
    const char* what;
    ForceAssessment a;
    unsigned int color;
    const char* result;
    std::optional<double> meter;
  };
  // Meeting the need is green even at a 20 % chance. Below the need, 0.45 is amber and 0.449 red,
  // though both read 45%. The meter is ours over needed, 1,000 / 4,000 = 0.25, and full when the
  // need is 0 or less, where a division would make no sense.
  const Case cases[] = {
      {"secret", secret, Kit::amber, "دفاعهم سري", std::nullopt},
      {"ours at least the need", known(6800.8, 6800.8, 0.2), Kit::green, "فرصة النصر 20%", 1.0},
      {"win 0.45", known(1000, 4000, 0.45), Kit::amber, "فرصة النصر 45%", 0.25},
      {"win 0.449", known(1000, 4000, 0.449), Kit::red, "فرصة النصر 45%", 0.25},
      {"no need", known(0, 0, 0), Kit::green, "فرصة النصر 0%", 1.0},
      {"need below 0", known(0, -1, 0), Kit::green, "فرصة النصر 0%", 1.0},
  };
  for (const Case& k : cases) {
    const AssessmentView v = assessmentView(k.a);
    EXPECT_EQ(v.color, QColor::fromRgba(k.color)) << k.what;
    EXPECT_EQ(v.result, QString::fromUtf8(k.result)) << k.what;
    EXPECT_EQ(v.meter.has_value(), k.meter.has_value()) << k.what;
    if (v.meter && k.meter) {
      EXPECT_DOUBLE_EQ(*v.meter, *k.meter) << k.what;
    }
  }
  const AssessmentView hidden = assessmentView(secret);
  // Without knowledge of the defence only our own strength is stated, with no required power
  // beside it.
  EXPECT_FALSE(hidden.defenseLine);
  EXPECT_EQ(hidden.strengthLine, QStringLiteral("قوة قواتنا المختارة: 5,000"));
  EXPECT_EQ(hidden.notes, std::vector<QString>{QStringLiteral("• دفاعات مجهولة")});

  ForceAssessment open = known(1000, 6800.8, 0.3);
  open.notes = {"أولى", "ثانية"};
  const AssessmentView seen = assessmentView(open);
  EXPECT_EQ(seen.defenseLine, QStringLiteral("دفاع العدو المتوقع: 1,200 – 3,400 (دقة معلوماتنا 62%)"));
  EXPECT_EQ(seen.strengthLine, QStringLiteral("المطلوب لنصر واضح: 6,801 · قواتنا المختارة: 1,000"));
  EXPECT_EQ(seen.notes, (std::vector<QString>{QStringLiteral("• أولى"), QStringLiteral("• ثانية")}));
}

class AssessmentBoxTest : public test::GuidanceTest {};

TEST_F(AssessmentBoxTest, ShowsTheEnginesEstimate) {
  GameState s = fixtureState();
  startWar(s, fixture::country::arvand, fixture::country::kestria);
  open(std::move(s));
  // Asks the engine with the same province and strength that the box gets, so both must arrive at
  // the same estimate.
  const ForceAssessment a =
      controller->sim().coalition().assess(controller->state().player, fixture::province::kesMarsh, 1500);
  const AssessmentView want = assessmentView(a);
  // Created on the stack after its parent page, so it is destroyed first and takes itself off the
  // page.
  AssessmentBox box(*controller, fixture::province::kesMarsh, 1500, page);
  box.show();
  EXPECT_EQ(findByName<QLabel>(&box, QStringLiteral("assessment-result"))->text(), want.result);
  EXPECT_EQ(findByName<QLabel>(&box, QStringLiteral("assessment-strength"))->text(), want.strengthLine);
  // The bar is left out altogether when the view has no meter, not shown empty.
  EXPECT_EQ(box.findChildren<MeterBar*>().size(), want.meter ? 1 : 0);
  EXPECT_EQ(static_cast<std::size_t>(
                box.findChildren<QLabel*>(QRegularExpression(QStringLiteral("^assessment-note-"))).size()),
            want.notes.size());
  EXPECT_FALSE(test::render(&box).isNull());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
