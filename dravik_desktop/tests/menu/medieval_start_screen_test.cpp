// The 1200 start: normal chosen, the way to the map closed until the 1200 set
// arrives (for good when it fails), the era held while the page is open.
#include <QLabel>

#include <stdexcept>

#include "core/theme/medieval_look.h"
#include "features/menu/country_select_screen.h"
#include "features/menu/medieval_start_screen.h"
#include "menu/menu_fixture.h"

namespace dravik::test {
inline namespace DRAVIK_UNITY_ID {

QString u(const char* text) { return QString::fromUtf8(text); }

class MedievalStartScreenTest : public MenuTest {
 protected:
  void SetUp() override {
    page = showBlankPage(blank, QSize(480, 900));
    promise.start();
  }
  void TearDown() override {
    if (!promise.future().isFinished()) promise.finish();
    MenuTest::TearDown();
  }
  MedievalStartScreen* openPage() {
    screen = new MedievalStartScreen(profile, [this] { return promise.future(); });
    blank.pages().push(screen);
    runFrame();
    return screen;
  }
  void click(const QString& name) {
    QWidget* w = findByName(screen, name);
    ASSERT_TRUE(w) << name.toStdString();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    runFrame();
  }
  QAbstractButton* pick() { return findByName<QAbstractButton>(screen, QStringLiteral("medieval-pick")); }
  bool chosen(const char* d) {
    return findByName<QAbstractButton>(screen, QStringLiteral("medieval-difficulty-") + QLatin1String(d))->isChecked();
  }

  KelvoraApp blank;
  QWidget* page = nullptr;
  QPromise<GameAssetsPtr> promise;
  MedievalStartScreen* screen = nullptr;
};

TEST_F(MedievalStartScreenTest, ThePickWaitsForThe1200Set) {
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
  click(QStringLiteral("medieval-pick"));
  EXPECT_EQ(blank.pages().top(), screen);
  promise.addResult(medievalSet());
  promise.finish();
  runFrame();
  EXPECT_EQ(pick()->text(), u("اختر مملكتك على الخريطة"));
  EXPECT_TRUE(pick()->isEnabled());
  click(QStringLiteral("medieval-difficulty-hard"));
  click(QStringLiteral("medieval-pick"));
  ASSERT_TRUE(qobject_cast<CountrySelectScreen*>(blank.pages().top()));
}

TEST_F(MedievalStartScreenTest, AFailedLoadKeepsThePickClosedWithoutAMessage) {
  openPage();
  promise.setException(std::make_exception_ptr(std::runtime_error("no file")));
  promise.finish();
  runFrame();
  EXPECT_EQ(pick()->text(), u("تُرسم خريطة 1200…"));
  EXPECT_FALSE(pick()->isEnabled());
  EXPECT_TRUE(blank.findChildren<_Toast*>().isEmpty());
}

TEST_F(MedievalStartScreenTest, ChipsChooseAndTheChosenOneStays) {
  openPage();
  struct Step {
    const char* tap;
    Difficulty chosen;
  };
  for (const Step& s : {Step{"normal", Difficulty::normal}, Step{"nightmare", Difficulty::nightmare},
                        Step{"nightmare", Difficulty::nightmare}, Step{"easy", Difficulty::easy}}) {
    SCOPED_TRACE(s.tap);
    click(QStringLiteral("medieval-difficulty-") + QLatin1String(s.tap));
    EXPECT_EQ(screen->difficulty(), s.chosen);
    EXPECT_TRUE(chosen(s.tap));
  }
}

TEST_F(MedievalStartScreenTest, BackRestoresTheModernLook) {
  const int before = MedievalLook::openGames();
  openPage();
  EXPECT_EQ(MedievalLook::openGames(), before + 1);
  EXPECT_TRUE(MedievalLook::active());
  click(QStringLiteral("medieval-back"));
  runDeferredDeletes();
  runFrame();
  EXPECT_EQ(blank.pages().top(), page);
  EXPECT_EQ(MedievalLook::openGames(), before);
  EXPECT_FALSE(MedievalLook::active());
  EXPECT_EQ(currentEra(), Era::modern);
}

}  // namespace
}  // namespace dravik
