// The new game screen: the six scenarios and the four difficulties, the
// explanation under the choice, and the country selection it opens.
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "features/menu/new_game_screen.h"
#include "menu/menu_fixture.h"

namespace dravik::test {
// Drives the new game page by mouse clicks on named widgets and reads the result from the screen,
// its labels and the navigator. Each test starts with a fresh screen pushed above a blank page.
// Clicks on scenarios and difficulties change the screen's state, and the choose-country button
// turns that state into a ShowCountrySelect request, which the fixture's navigator records so that
// the test can read it. The helpers look widgets up by name at each call, so they hold no pointer
// across a rebuild of the page.
inline namespace DRAVIK_UNITY_ID {

QString u(const char* text) {
  return QString::fromUtf8(text);
}

class NewGameScreenTest : public MenuTest {
 protected:
  void SetUp() override {
    page = showBlankPage(blank, QSize(480, 900));
    screen = new NewGameScreen(fixtureAssets(), profile);
    blank.pages().push(screen);
    runFrame();
  }
  void click(const QString& name) {
    QWidget* w = findByName(screen, name);
    // A failed ASSERT here leaves only this helper; the calling test goes on with its next line.
    ASSERT_TRUE(w) << name.toStdString();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    runFrame();
  }
  QString explanation() {
    return findByName<QLabel>(screen, QStringLiteral("difficulty-explanation"))->text();
  }
  bool checked(const char* difficulty) {
    return findByName<QAbstractButton>(screen, QStringLiteral("difficulty-") + QLatin1String(difficulty))
        ->isChecked();
  }

  KelvoraApp blank;
  QWidget* page = nullptr;
  NewGameScreen* screen = nullptr;
};

TEST_F(NewGameScreenTest, OpensOnTheRealWorldAtNormal) {
  EXPECT_EQ(screen->scenario(), "world2026");
  EXPECT_EQ(screen->difficulty(), Difficulty::normal);
  EXPECT_TRUE(checked("normal"));
  EXPECT_EQ(explanation(), u("عالم واقعي متوازن."));
  const NewGameModel model = newGameModel("world2026", Difficulty::normal);
  ASSERT_EQ(model.cards.size(), 6u);
  const char* order[] = {"world2026", "energy_crisis", "arms_race",
                         "recession", "multipolar",    "random_world"};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(model.cards[i].id, order[i]);
    // Just the first card is chosen, because the model was built for world2026, the id at index 0.
    EXPECT_EQ(model.cards[i].chosen, i == 0);
    EXPECT_FALSE(model.cards[i].icon.isNull());
  }
  EXPECT_EQ(model.cards[5].title, u("عالم بديل"));
}

TEST_F(NewGameScreenTest, EachDifficultyShowsItsOwnExplanation) {
  struct Case {
    const char* key;
    Difficulty difficulty;
    const char* label;
    const char* explanation;
  };
  // The screen opens at normal, so that difficulty comes last: by then nightmare is chosen and the
  // tap on normal is a real change.
  const Case cases[] = {
      {"easy", Difficulty::easy, "سهل", "الدول أكثر تسامحاً وقبولاً للمعاهدات، وحروب الذكاء الاصطناعي نادرة."},
      {"hard", Difficulty::hard, "صعب", "دول أكثر طموحاً، تحالفات أصعب، وحروب أكثر."},
      {"nightmare", Difficulty::nightmare, "كابوس", "العالم يتكتل ضد من يتصدر. للخبراء فقط."},
      {"normal", Difficulty::normal, "عادي", "عالم واقعي متوازن."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    click(QStringLiteral("difficulty-") + QLatin1String(c.key));
    EXPECT_EQ(screen->difficulty(), c.difficulty);
    EXPECT_EQ(
        findByName<QAbstractButton>(screen, QStringLiteral("difficulty-") + QLatin1String(c.key))->text(),
        u(c.label));
    EXPECT_TRUE(checked(c.key));
    EXPECT_EQ(explanation(), u(c.explanation));
  }
  // A second tap on the chosen segment keeps it chosen.
  click(QStringLiteral("difficulty-normal"));
  EXPECT_TRUE(checked("normal"));
}

// A reader scrolled down to the difficulties keeps his place: each tap rebuilt the page, which stood
// empty for a turn, and the scroll went back to the top under the pointer.
TEST_F(NewGameScreenTest, ATapOnADifficultyLeavesThePageWhereItWasScrolled) {
  // The lower window is there to make the content overflow. The ASSERT on the bar's maximum stops
  // the test if it does not, because with nothing to scroll the checks below would pass without
  // proving anything.
  blank.resize(480, 420);
  runFrame();
  auto* scroll = findByName<QScrollArea>(screen, QStringLiteral("new-game-scroll"));
  QScrollBar* bar = scroll->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum());
  runFrame();
  // The second easy taps a segment that is already chosen, which must not move the page either.
  for (const char* key : {"hard", "easy", "easy"}) {
    SCOPED_TRACE(key);
    const int at = bar->value();
    QWidget* segment = findByName(screen, QStringLiteral("difficulty-") + QLatin1String(key));
    // The place on the screen is compared as well as the bar's value: content that changed its
    // height above the segment would move it under the pointer while the bar still showed the same
    // number.
    const QPoint before = segment->mapToGlobal(QPoint(0, 0));
    click(QStringLiteral("difficulty-") + QLatin1String(key));
    EXPECT_EQ(bar->value(), at);
    EXPECT_EQ(
        findByName(screen, QStringLiteral("difficulty-") + QLatin1String(key))->mapToGlobal(QPoint(0, 0)),
        before);
    EXPECT_TRUE(checked(key));
  }
}

TEST_F(NewGameScreenTest, TheChosenScenarioAndDifficultyGoToTheCountrySelection) {
  click(QStringLiteral("scenario-random_world"));
  click(QStringLiteral("difficulty-hard"));
  EXPECT_EQ(screen->scenario(), "random_world");
  click(QStringLiteral("choose-country"));
  // The request is only recorded and no country screen is pushed, so the new game screen is still
  // there for the back button, and one step back reaches the blank page.
  ASSERT_EQ(navigator.requests.size(), 1u);
  const ShowCountrySelect& asked = navigator.last<ShowCountrySelect>();
  EXPECT_EQ(asked.scenario, "random_world");
  EXPECT_EQ(asked.difficulty, Difficulty::hard);
  // The back button returns to the page below.
  click(QStringLiteral("new-game-back"));
  EXPECT_EQ(blank.pages().top(), page);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::test
