// The 1200 start: normal chosen, the way to the map closed until the 1200 set
// arrives (for good when it fails), the era held while the page is open.
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <stdexcept>

#include "core/theme/medieval_look.h"
#include "features/menu/country_select_screen.h"
#include "features/menu/medieval_start_screen.h"
#include "menu/menu_fixture.h"
#include "ui/chip_wrap.h"
#include "ui/spaced_text.h"
#include "ui/widgets.h"

namespace dravik::test {
inline namespace DRAVIK_UNITY_ID {

QString u(const char* text) {
  return QString::fromUtf8(text);
}

// These tests run on a blank app of their own with a plain page at the bottom; the fixture's app
// stays null. The promise plays the load of the 1200 set, so each test decides whether it arrives,
// fails or stays pending.
class MedievalStartScreenTest : public MenuTest {
 protected:
  void SetUp() override {
    page = showBlankPage(blank, QSize(480, 900));
    // Started before a page asks for the future, so the page sees a load that is under way and
    // results can be added later.
    promise.start();
  }
  void TearDown() override {
    // Some tests never finish the load; it is ended here before the pages close, so none is left
    // pending. Tests that finished it themselves skip this.
    if (!promise.future().isFinished()) promise.finish();
    // The page holds the medieval look; closed here, with a frame to put the
    // look back, it leaves the next test a modern screen.
    closePages(blank);
    // Last, because the base class sets the era back to modern and the page that holds the
    // medieval era must be gone by then.
    MenuTest::TearDown();
  }
  MedievalStartScreen* openPage() {
    screen = new MedievalStartScreen(profile, [this] { return promise.future(); });
    blank.pages().push(screen);
    runFrame();
    return screen;
  }
  // Hides the fixture's click(), which searches the app that is null here; this one searches the
  // pushed screen.
  void click(const QString& name) {
    QWidget* w = findByName(screen, name);
    ASSERT_TRUE(w) << name.toStdString();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    runFrame();
  }
  // Looked up afresh on each call, so a test does not hold on to a button that the page may have
  // replaced.
  QAbstractButton* pick() { return findByName<QAbstractButton>(screen, QStringLiteral("medieval-pick")); }
  bool chosen(const char* d) {
    return findByName<QAbstractButton>(screen, QStringLiteral("medieval-difficulty-") + QLatin1String(d))
        ->isChecked();
  }

  KelvoraApp blank;
  QWidget* page = nullptr;
  QPromise<GameAssetsPtr> promise;
  // Set by openPage() and not cleared when the page closes, so it must not be used after the way
  // back was taken.
  MedievalStartScreen* screen = nullptr;
};

TEST_F(MedievalStartScreenTest, ThePickWaitsForThe1200Set) {
  // The false says that the set has not arrived. The model alone already fixes the four chips and
  // their order, with normal at index 1 chosen.
  const MedievalStartModel waiting = medievalStartModel(Difficulty::normal, false);
  ASSERT_EQ(waiting.chips.size(), 4u);
  const char* labels[] = {"سهل", "عادي", "صعب", "كابوس"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(waiting.chips[i].label, u(labels[i]));
    EXPECT_EQ(waiting.chips[i].chosen, i == 1);
  }
  openPage();
  EXPECT_EQ(currentEra(), Era::medieval);
  EXPECT_TRUE(chosen("normal"));
  EXPECT_EQ(pick()->text(), u("تُرسم خريطة 1200…"));
  EXPECT_FALSE(pick()->isEnabled());
  // The button is disabled, so the click must leave this screen on top.
  click(QStringLiteral("medieval-pick"));
  EXPECT_EQ(blank.pages().top(), screen);
  promise.addResult(medievalSet());
  promise.finish();
  runFrame();
  EXPECT_EQ(pick()->text(), u("اختر مملكتك على الخريطة"));
  EXPECT_TRUE(pick()->isEnabled());
  // The difficulty is changed after the set arrived and has to reach the next screen together with
  // the scenario.
  click(QStringLiteral("medieval-difficulty-hard"));
  click(QStringLiteral("medieval-pick"));
  auto* select = qobject_cast<CountrySelectScreen*>(blank.pages().top());
  ASSERT_TRUE(select);
  EXPECT_EQ(select->scenario(), "medieval1200");
  EXPECT_EQ(select->difficulty(), Difficulty::hard);
}

// The feature texts keep their 12.5 pixels with lines 1.5 of that apart; the chips wrap in a narrow frame.
TEST_F(MedievalStartScreenTest, FeatureTextsAndChipsTakeTheirRoom) {
  openPage();
  for (int row = 0; row < 6; ++row) {
    SCOPED_TRACE(row);
    auto* text = findByName<SpacedText>(screen, QStringLiteral("medieval-feature-%1-text").arg(row));
    ASSERT_NE(text, nullptr);
    EXPECT_DOUBLE_EQ(text->lineHeight(), 1.5);
    // 12.5 * 1.5 is 18.75 pixels; the tolerance of 0.01 rules out a pitch rounded to 18 or 19.
    EXPECT_NEAR(text->linePitch(), 12.5 * 1.5, 0.01);
    const int lines = text->lineCount(text->width());
    // The widget must be tall enough for all its lines: three of them need 3 * 18.75 = 56.25, cut
    // to 56 because heights are whole pixels.
    EXPECT_GE(text->height(), static_cast<int>(lines * text->linePitch()));
  }

  // The half pixel is kept: a font is only ever asked for at whole pixels.
  const QString sample = medievalFeatures()[2].text;
  // A size rounded to 12 or 13 would give the same width as one of the two neighbours. Asking for
  // more than 2 pixels of distance on both sides shows that neither happened.
  EXPECT_GT(SpacedText(sample, 12.5, 500, Qt::black, 1.5).naturalWidth(),
            SpacedText(sample, 12, 500, Qt::black, 1.5).naturalWidth() + 2);
  EXPECT_LT(SpacedText(sample, 12.5, 500, Qt::black, 1.5).naturalWidth(),
            SpacedText(sample, 13, 500, Qt::black, 1.5).naturalWidth() - 2);

  auto* chips = findByName<ChipWrap>(screen, QStringLiteral("medieval-difficulty"));
  ASSERT_NE(chips, nullptr);
  auto* easy = findByName<QAbstractButton>(screen, QStringLiteral("medieval-difficulty-easy"));
  auto* nightmare = findByName<QAbstractButton>(screen, QStringLiteral("medieval-difficulty-nightmare"));
  EXPECT_EQ(easy->y(), nightmare->y()) << "one row in a page of 480";
  // The same chips are measured again after the window shrinks, so this checks that they wrap anew
  // on a resize and not only when first laid out.
  blank.resize(220, 900);
  runFrame();
  EXPECT_GT(nightmare->y(), easy->y()) << "a second row when four do not fit";
  EXPECT_LE(chips->width(), 220);
}

TEST_F(MedievalStartScreenTest, AFailedLoadKeepsThePickClosedWithoutAMessage) {
  openPage();
  promise.setException(std::make_exception_ptr(std::runtime_error("no file")));
  promise.finish();
  runFrame();
  // The text is the one shown while waiting: from this page a failed load looks just like one that
  // goes on.
  EXPECT_EQ(pick()->text(), u("تُرسم خريطة 1200…"));
  EXPECT_FALSE(pick()->isEnabled());
  EXPECT_TRUE(blank.findChildren<Toast*>().isEmpty());
}

TEST_F(MedievalStartScreenTest, ChipsChooseAndTheChosenOneStays) {
  openPage();
  struct Step {
    const char* tap;
    Difficulty chosen;
  };
  // Nightmare is tapped twice in a row because a chip that toggled would switch itself off the
  // second time.
  for (const Step& s : {Step{"normal", Difficulty::normal}, Step{"nightmare", Difficulty::nightmare},
                        Step{"nightmare", Difficulty::nightmare}, Step{"easy", Difficulty::easy}}) {
    SCOPED_TRACE(s.tap);
    click(QStringLiteral("medieval-difficulty-") + QLatin1String(s.tap));
    EXPECT_EQ(screen->difficulty(), s.chosen);
    EXPECT_TRUE(chosen(s.tap));
  }
}

// The chips stand at the page's foot: each tap rebuilt the page, which stood empty for a turn, and the
// scroll went back to the top under the pointer.
TEST_F(MedievalStartScreenTest, ATapOnAChipLeavesThePageWhereItWasScrolled) {
  // Low enough that the page overflows and can scroll; the check of the bar's maximum below keeps
  // the test from passing on a page that fits.
  blank.resize(480, 420);
  openPage();
  auto* scroll = findByName<QScrollArea>(screen, QStringLiteral("medieval-scroll"));
  QScrollBar* bar = scroll->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum());
  runFrame();
  // The first two taps change the choice and the third repeats it; the scroll must hold in both
  // cases.
  for (const char* key : {"hard", "normal", "normal"}) {
    SCOPED_TRACE(key);
    const int at = bar->value();
    const QString name = QStringLiteral("medieval-difficulty-") + QLatin1String(key);
    // Taken on the screen and compared after the tap with a fresh lookup, so the chip must stand
    // at the same spot under the pointer even if its widget was replaced. The bar's value alone
    // would miss a shift in the content.
    const QPoint before = findByName(screen, name)->mapToGlobal(QPoint(0, 0));
    click(name);
    EXPECT_EQ(bar->value(), at);
    EXPECT_EQ(findByName(screen, name)->mapToGlobal(QPoint(0, 0)), before);
    EXPECT_TRUE(chosen(key));
  }
}

TEST_F(MedievalStartScreenTest, BackRestoresTheModernLook) {
  // The count is shared by the whole process, so the test compares with the value it found instead
  // of assuming zero.
  const int before = MedievalLook::openGames();
  openPage();
  EXPECT_EQ(MedievalLook::openGames(), before + 1);
  EXPECT_TRUE(MedievalLook::active());
  click(QStringLiteral("medieval-back"));
  // The page gives up the look when it is really destroyed, so its deferred delete has to run
  // before the frame and the checks.
  runDeferredDeletes();
  runFrame();
  EXPECT_EQ(blank.pages().top(), page);
  EXPECT_EQ(MedievalLook::openGames(), before);
  EXPECT_FALSE(MedievalLook::active());
  EXPECT_EQ(currentEra(), Era::modern);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::test
