// The gift card: the cycle's cells for the profile's day, the claim and its
// toast, and a second claim on the same day granting nothing.
#include <QLabel>

#include "features/menu/daily_gift_card.h"
#include "menu/menu_fixture.h"
#include "ui/icons.h"

namespace dravik::test {
// Covers the gift cycle twice: as the plain model that giftModel returns, and as the card on a
// page, claimed through a click. The model needs two values, whether a gift waits and how many
// days of the cycle are claimed, and derives the seven cells and the heading from them. The card
// tests use a profile service of their own whose date the test sets, so days pass by changing a
// field.
inline namespace DRAVIK_UNITY_ID {

QString u(const char* text) {
  return QString::fromUtf8(text);
}

using State = GiftCell::State;

TEST(DailyGiftModel, CellsFollowTheDayAndWhetherAGiftWaits) {
  struct Case {
    const char* name;
    bool ready;
    int day;
    std::array<State, 7> states;
    const char* heading;
  };
  const State c = State::claimed, t = State::today, w = State::waiting;
  // The day counts the claimed gifts of the running cycle, from 0 to 6. Cells before it are
  // claimed, and the cell at that index is today's if a gift waits, otherwise just waiting. Day 3
  // with nothing ready thus gives three claimed and four waiting cells; after the seventh claim
  // the day is 0 again and no cell is claimed.
  const Case cases[] = {
      {"a new profile", true, 0, {t, w, w, w, w, w, w}, "هدية اليوم بانتظارك!"},
      {"day 3 waiting", true, 2, {c, c, t, w, w, w, w}, "هدية اليوم بانتظارك!"},
      {"day 3 claimed today", false, 3, {c, c, c, w, w, w, w}, "عُد غداً لهديتك التالية"},
      {"the seventh claimed: the cycle starts again",
       false,
       0,
       {w, w, w, w, w, w, w},
       "عُد غداً لهديتك التالية"},
      {"the seventh waiting", true, 6, {c, c, c, c, c, c, t}, "هدية اليوم بانتظارك!"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const GiftModel m = giftModel(k.ready, k.day);
    EXPECT_EQ(m.heading, u(k.heading));
    for (std::size_t i = 0; i < 7; ++i) {
      EXPECT_EQ(m.cells[i].state, k.states[i]) << i;
      EXPECT_EQ(m.cells[i].day, QString::number(i + 1));
      // The check mark wins over the special icon of the seventh day, which shows as long as that
      // gift is unclaimed.
      const char* icon = k.states[i] == c ? "check" : (i == 6 ? "redeem" : "bolt");
      EXPECT_STREQ(m.cells[i].icon, icon) << i;
    }
  }
  const GiftModel fresh = giftModel(true, 0);
  EXPECT_EQ(fresh.cells[0].xp, QStringLiteral("40"));
  EXPECT_EQ(fresh.cells[6].xp, QStringLiteral("250"));
}

class DailyGiftCardTest : public MenuTest {
 protected:
  void SetUp() override { page = showBlankPage(blank, QSize(480, 900)); }
  /// The card as the menu builds it, from the profile as it stands.
  void showCard() {
    // The card is created here and not in SetUp, so a test can first claim gifts and move the
    // date.
    card = new DailyGiftCard(gifts, page);
    card->resize(440, 140);
    card->show();
    runFrame();
  }
  QStringList toasts() {
    QStringList texts;
    // Collects the texts of all toasts under the app, so a second toast for the same claim would
    // show up as an extra entry.
    for (Toast* t : blank.findChildren<Toast*>()) texts << t->text();
    return texts;
  }
  QString heading() { return findByName<QLabel>(card, QStringLiteral("gift-heading"))->text(); }
  bool hasButton() { return !card->findChildren<QWidget*>(QStringLiteral("claim-gift")).isEmpty(); }

  // The service reads this field through its clock function, so changing it moves the service to
  // another day. It stands before gifts because members are initialised in the order of their
  // declaration.
  QDate date = QDate(2026, 3, 7);
  ProfileService gifts{
      std::make_unique<QSettings>(dir.path() + QStringLiteral("/gifts.ini"), QSettings::IniFormat),
      [this] { return date; }};
  KelvoraApp blank;
  QWidget* page = nullptr;
  DailyGiftCard* card = nullptr;
};

TEST_F(DailyGiftCardTest, ANewProfileWaitsOnDayOneWithTheSeventhDaysBigGift) {
  showCard();
  EXPECT_EQ(heading(), u("هدية اليوم بانتظارك!"));
  EXPECT_TRUE(hasButton());
  EXPECT_EQ(findByName<QLabel>(card, QStringLiteral("gift-xp-0"))->text(), QStringLiteral("40"));
  EXPECT_EQ(findByName<IconView>(card, QStringLiteral("gift-icon-0"))->icon(), iconNamed("bolt"));
  EXPECT_EQ(findByName<IconView>(card, QStringLiteral("gift-icon-6"))->icon(), iconNamed("redeem"));
  EXPECT_EQ(findByName<QLabel>(card, QStringLiteral("gift-xp-6"))->text(), QStringLiteral("250"));
}

TEST_F(DailyGiftCardTest, AClaimOnDayThreeToastsSixtyAndASecondPressGrantsNothing) {
  // Claims on 7 and 8 March, moving on a day after each, so the card opens on 9 March with the
  // third gift waiting.
  for (int day = 0; day < 2; ++day) {
    ASSERT_GT(gifts.claimGift(), 0);
    date = date.addDays(1);
  }
  showCard();
  ASSERT_TRUE(hasButton());
  const std::int64_t before = gifts.xp();
  auto* claim = findByName<QAbstractButton>(card, QStringLiteral("claim-gift"));
  QTest::mouseClick(claim, Qt::LeftButton);
  // Calls the claim directly while the old button still stands. The XP has to rise by 60 once, not
  // by 120, and one toast has to appear.
  card->claimToday();  // a second press before the card has redrawn
  runFrame();
  EXPECT_EQ(gifts.xp(), before + 60);
  EXPECT_EQ(toasts(), QStringList{u("حصلت على 60 خبرة!")});
  // The claimed button lives on until the deferred deletes have run, so its absence is checked
  // after them.
  runDeferredDeletes();
  EXPECT_FALSE(hasButton());
  EXPECT_EQ(heading(), u("عُد غداً لهديتك التالية"));
  EXPECT_EQ(findByName<IconView>(card, QStringLiteral("gift-icon-2"))->icon(), iconNamed("check"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::test
