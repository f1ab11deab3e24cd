// The wonders sheet on the fixture world: the chip row of what the country
// builds and owns, every wonder in type order, a card with nobody racing,
// with our own project and with others', the race rows' colours, shares and
// times, the owner line, the spans offline and online, and both confirmations.
#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QPointer>

#include <cmath>
#include <limits>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/economy/wonders_sheet.h"
#include "game/guidance_fixture.h"
#include "support/fake_online_session.h"
#include "support/scripted_dialogs.h"
#include "ui/flags.h"
#include "ui/format.h"
#include "ui/widgets.h"

#include "engine/economy/wonder_catalogue.h"
#include "engine/economy/wonder_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "rules/era.h"

namespace dravik {
// Tests the wonders sheet from its computed views up to its built widgets. The race is written
// straight into the live state, so a test can set owners, shares and dates that would take long to
// play out. Views read that state at the moment they are asked, while a built card or sheet shows
// the state of its last build and needs a refresh or a new card. Cards are mostly tested alone on
// the page; the whole sheet is opened for the chip row, the card order and the title.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;
using W = WonderType;
namespace country = fixture::country;

// The player; SetUp checks that the fixture agrees. Of the other two, the race row test makes
// kRival a human and leaves kComputer to the computer.
constexpr int kUs = country::arvand;
constexpr int kRival = country::baltora;
constexpr int kComputer = country::kestria;

class WondersSheetTest : public test::GuidanceTest {
 protected:
  void SetUp() override {
    GuidanceTest::SetUp();
    open(fixtureState());
    ASSERT_EQ(controller->state().player, kUs);
    // A start takes the whole cost at once and a treasury below zero halts a project, so every
    // country begins with money.
    for (CountryState& c : controller->stateForTests().countries) c.treasury = 5'000'000;
  }

  // A reference into the live state: a change is seen by the next view, but by an open sheet only
  // after a refresh.
  WonderState& race() { return controller->stateForTests().wonders; }
  // Adds a project without the engine: nothing is paid and no rule is checked, so a test can set
  // any race it likes.
  void build(int country, W wonder, int n, double p) {
    race().projects.push_back({country, wonder, 0, n, wonderDef(wonder).cost, p, false});
  }
  static QString wonderName(W wonder) { return QString::fromStdString(wonderDef(wonder).name); }
  // The length is passed along, because a string view need not end in a zero byte.
  static QString key(W wonder) { return QString::fromLatin1(toName(wonder).data(), toName(wonder).size()); }
  QString countryName(int c) { return QString::fromStdString(controller->state().nameOf(c)); }

  // A single card outside the sheet. The page is its parent and frees it at the latest; a test
  // that builds a second card for the same wonder deletes the first, or a lookup could meet both.
  WonderCard* card(W wonder) {
    auto* c = new WonderCard(*controller, wonder, page);
    c->resize(440, c->sizeHint().height());
    c->show();
    runFrame();
    return c;
  }
  Wonders* openSheet() {
    showWondersSheet(page, *controller);
    runFrame();
    return app.findChild<Wonders*>();
  }
};

TEST_F(WondersSheetTest, TheChipRowTellsWhatWeBuildAndOwnAndOnlineTheRoundPoints) {
  // We own canal and arsenal and the rival owns fusion, which must not appear among our chips.
  race().owners.insertOrAssign(W::canal, kUs);
  race().owners.insertOrAssign(W::fusion, kRival);
  race().owners.insertOrAssign(W::arsenal, kUs);
  build(kUs, W::space, 300, 30);
  // The project comes first with the neutral flag, then what we own.
  const std::vector<WonderChipView> solo = {
      {QStringLiteral("نبني الآن: ") + wonderName(W::space), false},
      {QStringLiteral("نملك: ") + wonderName(W::canal), true},
      {QStringLiteral("نملك: ") + wonderName(W::arsenal), true},
  };
  EXPECT_EQ(wondersSheetView(*controller).chips, solo);

  // It is the attached session that adds the points chip here; the state's settings are not
  // touched.
  test::FakeOnlineSession session;
  controller->online().setSession(&session);
  std::vector<WonderChipView> online = solo;
  online.push_back({QStringLiteral("+") + Fmt::points(controller->sim().wonders().wonderPoints(kUs)) +
                        QStringLiteral(" نقطة في ترتيب الجولة"),
                    true});
  EXPECT_EQ(wondersSheetView(*controller).chips, online);

  // Built, the neutral chip is grey and the others green.
  Wonders* body = openSheet();
  ASSERT_NE(body, nullptr);
  auto* row = findByName<QWidget>(body, QStringLiteral("wonders-chips"));
  ASSERT_NE(row, nullptr);
  const QList<EffectChip*> chips = row->findChildren<EffectChip*>();
  ASSERT_EQ(chips.size(), 4);
  // Compared with chips made on the spot from the same flags, so a change of palette does not
  // break the test.
  EXPECT_EQ(chips[0]->color(), EffectChip(QString(), false, true).color());
  for (int i = 1; i < 4; ++i) EXPECT_EQ(chips[i]->color(), EffectChip(QString(), true).color());
  // The session is a local that dies before the controller, so it must be detached before the test
  // ends.
  controller->online().setSession(nullptr);

  // Online but owning nothing: no points chip; neither building nor owning: no row at all.
  race().owners.clear();
  controller->online().setSession(&session);
  // The one chip left is the project under way.
  EXPECT_EQ(wondersSheetView(*controller).chips.size(), 1u);
  controller->online().setSession(nullptr);
  race().projects.clear();
  EXPECT_TRUE(wondersSheetView(*controller).chips.empty());
  // The race was emptied directly, so the sheet must be rebuilt and its old row deleted before the
  // row can be missed.
  controller->refresh();
  runFrame();
  runDeferredDeletes();
  EXPECT_EQ(body->findChild<QWidget*>(QStringLiteral("wonders-chips")), nullptr);
}

TEST_F(WondersSheetTest, EveryWonderHasItsCardInTypeOrderInBothEras) {
  for (Era era : {Era::modern, Era::medieval}) {
    SCOPED_TRACE(toName(era));
    const ScopedEra scope(era);
    // The current era and the era stored in the state are set together, as the code under test may
    // read either.
    controller->stateForTests().era = era;
    // The cards in layout order, the closing stretch last.
    auto cards = [this] {
      QStringList out;
      // A layout item without a widget is the stretch; widgets other than cards are passed over.
      QLayout* column =
          findByName<QWidget>(app.findChild<Wonders*>(), QStringLiteral("wonders-page"))->layout();
      for (int i = 0; i < column->count(); ++i)
        if (auto* c = qobject_cast<WonderCard*>(column->itemAt(i)->widget()))
          out << c->objectName();
        else if (!column->itemAt(i)->widget())
          out << QStringLiteral("stretch");
      return out;
    };
    QStringList expected;
    for (std::size_t i = 0; i < enumCount<W>; ++i)
      expected << QStringLiteral("wonder-") + key(static_cast<W>(i));
    expected << QStringLiteral("stretch");
    // Eleven wonders and the stretch.
    EXPECT_EQ(expected.size(), 12);
    // The first frame shows the first cards, the others follow it; a rebuild comes whole.
    showWondersSheet(page, *controller);
    // mid returns a copy, so adding the stretch leaves the expected list whole.
    EXPECT_EQ(cards(), expected.mid(0, kWonderCardsFirst) << QStringLiteral("stretch"));
    runFrame();
    Wonders* body = app.findChild<Wonders*>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("game-sheet-title"))->text(),
              QStringLiteral("المشاريع العظمى"));
    EXPECT_EQ(cards(), expected);
    controller->refresh();
    // Checked before any frame has run: a rebuild puts in every card at once. The check after the
    // frame shows that none is added twice.
    EXPECT_EQ(cards(), expected);
    runFrame();
    runDeferredDeletes();
    EXPECT_EQ(cards(), expected);
    EXPECT_EQ(controller->guide().visited().count(QStringLiteral("wonders")), 1u);
    // A world of 1200 refuses every start with the era's reason.
    const WonderCardView space = wonderCardView(*controller, W::space);
    EXPECT_EQ(space.canStart, era == Era::modern);
    if (era == Era::medieval) {
      EXPECT_EQ(space.blocker, QStringLiteral("المشاريع العظمى لا تُبنى في هذا العصر"));
    }
    // Closed and deleted within the round, so the next era's lookups find the new sheet and not
    // this one.
    SheetRoute::of(body)->close();
    runFrame();
    runDeferredDeletes();
  }
}

TEST_F(WondersSheetTest, ACardNobodyBuildsOffersTheStartWithItsCostAndDuration) {
  WonderCard* c = card(W::researchHub);
  const WonderDef& def = wonderDef(W::researchHub);
  // With nobody racing there is neither a race label nor a row.
  EXPECT_EQ(c->findChild<QLabel*>(QStringLiteral("wonder-race-researchHub")), nullptr);
  EXPECT_EQ(c->findChild<RaceRow*>(), nullptr);
  EXPECT_EQ(
      findByName<QLabel>(c, QStringLiteral("wonder-cost-researchHub"))->text(),
      QStringLiteral("التكلفة ") + Fmt::money(def.cost) + QStringLiteral(" · المدة ") + Fmt::days(def.days));
  auto* start = findByName<QAbstractButton>(c, QStringLiteral("wonder-start-researchHub"));
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->isEnabled());
  EXPECT_EQ(c->findChild<QLabel*>(QStringLiteral("wonder-blocker-researchHub")), nullptr);
  // One chip for each perk in the catalogue.
  EXPECT_EQ(
      findByName<QWidget>(c, QStringLiteral("wonder-perks-researchHub"))->findChildren<EffectChip*>().size(),
      static_cast<qsizetype>(def.perks.size()));
  // Plain text keeps Qt from reading anything in the name as markup.
  EXPECT_EQ(findByName<QLabel>(c, QStringLiteral("wonder-name-researchHub"))->textFormat(), Qt::PlainText);
}

TEST_F(WondersSheetTest, WhileWeBuildOneEveryOtherUnownedCardIsBlocked) {
  build(kUs, W::canal, 200, 50);
  // The rival joins the same race, so our card must count two and show two rows.
  build(kRival, W::canal, 200, 20);
  race().owners.insertOrAssign(W::fusion, kRival);
  // The reason names the wonder we are building, not the one on the blocked card.
  const QString oneAtATime =
      QStringLiteral("تبني «") + wonderName(W::canal) + QStringLiteral("» الآن: مشروع عظيم واحد في كل مرة");
  for (std::size_t i = 0; i < enumCount<W>; ++i) {
    const W wonder = static_cast<W>(i);
    SCOPED_TRACE(toName(wonder));
    WonderCard* c = card(wonder);
    const QString k = key(wonder);
    // Three outcomes are covered: our own project offers a stop in place of the start, an owned
    // wonder has no button at all, and the other nine show a disabled start with the reason.
    if (wonder == W::canal) {
      EXPECT_NE(findByName<QAbstractButton>(c, QStringLiteral("wonder-stop-canal")), nullptr);
      EXPECT_EQ(c->findChild<QAbstractButton*>(QStringLiteral("wonder-start-canal")), nullptr);
      EXPECT_EQ(c->findChild<QLabel*>(QStringLiteral("wonder-blocker-canal")), nullptr);
      EXPECT_EQ(findByName<QLabel>(c, QStringLiteral("wonder-race-canal"))->text(),
                QStringLiteral("2 في السباق"));
      EXPECT_EQ(c->findChildren<RaceRow*>().size(), 2);
    } else if (wonder == W::fusion) {
      EXPECT_TRUE(c->findChildren<QAbstractButton*>().isEmpty());
      EXPECT_NE(findByName<QWidget>(c, QStringLiteral("wonder-owner-fusion")), nullptr);
    } else {
      auto* start = findByName<QAbstractButton>(c, QStringLiteral("wonder-start-") + k);
      ASSERT_NE(start, nullptr);
      EXPECT_FALSE(start->isEnabled());
      EXPECT_EQ(findByName<QLabel>(c, QStringLiteral("wonder-blocker-") + k)->text(), oneAtATime);
    }
    // Deleted in each round, so cards do not pile up on the page.
    delete c;
  }
}

TEST_F(WondersSheetTest, RaceRowsColourEachRacerAndRoundItsShareDown) {
  controller->stateForTests().settings.online = true;  // a game day of no set length: times stay game days
  // The rival counts as a human and gets violet, we get sky, and Kestria, not on the list, gets
  // grey.
  controller->stateForTests().humans = {kUs, kRival};
  build(kRival, W::space, 1000, 996);  // 99.6 %
  build(kUs, W::space, 1000, 500);
  build(kComputer, W::space, 1000, 100);
  own().treasury = -1;  // our project stands still
  const std::vector<WonderRaceView> rows = wonderCardView(*controller, W::space).racers;
  ASSERT_EQ(rows.size(), 3u);
  struct Row {
    int country;
    QString name;
    unsigned int color;
    QString tail;
  };
  WonderSystem& wonders = controller->simForTests().wonders();
  // The time is the work left divided by the racer's speed: 1000 - 996 leaves 4, and 1000 - 100
  // leaves 900. The share is cut, not rounded, so 99.6 shows as 99% and an unfinished wonder never
  // reads as 100%.
  const Row expected[] = {
      {kRival, countryName(kRival), Kit::violet,
       QStringLiteral("99% · ") + Fmt::days(4 / wonders.speed(kRival))},
      {kUs, countryName(kUs) + QStringLiteral(" (أنت)"), Kit::sky, QStringLiteral("50% · متوقف")},
      {kComputer, countryName(kComputer), Kit::grey,
       QStringLiteral("10% · ") + Fmt::days(900 / wonders.speed(kComputer))},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].country, expected[i].country);
    EXPECT_EQ(rows[i].name, expected[i].name);
    EXPECT_EQ(rows[i].color, argb(expected[i].color));
    EXPECT_EQ(rows[i].tail, expected[i].tail);
    EXPECT_EQ(rows[i].ours, expected[i].country == kUs);
  }
}

TEST_F(WondersSheetTest, ASpanIsGameDaysOfflineAndRealTimeInARound) {
  struct Case {
    const char* what;
    bool online;
    double mpd;
    double pace;
    double days;
    QString text;
  };
  // 576 game days at ten minutes each are 5,760 minutes, which is 4 days; pace two halves that to
  // 2. Without a day length an online span falls back to game days, and an infinite or undefined
  // span reads as stopped.
  const Case cases[] = {
      {"offline", false, 10, 1, 300, Fmt::days(300)},
      {"online at ten minutes a day", true, 10, 1, 576, QStringLiteral("4 أيام")},
      {"online at pace two", true, 10, 2, 576, QStringLiteral("يومين")},
      {"online without a day length", true, 0, 1, 300, Fmt::days(300)},
      {"endless", true, 10, 1, std::numeric_limits<double>::infinity(), QStringLiteral("متوقف")},
      {"not a number", false, 0, 1, std::nan(""), QStringLiteral("متوقف")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A reference, so each row's settings are in the live state when span reads them.
    GameSettings& settings = controller->stateForTests().settings;
    settings.online = k.online;
    settings.minutesPerDay = k.mpd;
    settings.pace = k.pace;
    EXPECT_EQ(WonderCard::span(*controller, k.days), k.text);
  }
}

TEST_F(WondersSheetTest, AnOwnedWonderNamesItsOwnerAndTheDayOnlyWhenKnown) {
  // The owner is set without a completion day, which the card must bear by leaving the date out.
  race().owners.insertOrAssign(W::deepMining, kRival);
  WonderCard* c = card(W::deepMining);
  EXPECT_EQ(findByName<FlaggedText>(c, QStringLiteral("wonder-owner-name-deepMining"))
                ->label()
                ->text()
                .contains(countryName(kRival)),
            true);
  EXPECT_EQ(c->findChild<QLabel*>(QStringLiteral("wonder-completed-deepMining")), nullptr);
  // Once owned, the wonder has no cost line and no button left.
  EXPECT_EQ(c->findChild<QLabel*>(QStringLiteral("wonder-cost-deepMining")), nullptr);
  EXPECT_TRUE(c->findChildren<QAbstractButton*>().isEmpty());
  delete c;

  // The earlier card was built without the day, so a new one is made after it is set.
  race().completedOn.insertOrAssign(W::deepMining, 40);
  c = card(W::deepMining);
  EXPECT_EQ(findByName<QLabel>(c, QStringLiteral("wonder-completed-deepMining"))->text(),
            QStringLiteral(" · اكتمل ") + Fmt::date(dateOfDay(controller->state().era, 40)));
}

TEST_F(WondersSheetTest, BothConfirmationsAskAndOnlyYesSends) {
  test::ScriptedDialogs dialogs;
  const WonderDef& def = wonderDef(W::foodBelt);
  const double before = own().treasury;

  // The first answer is no: the question is asked, but no project begins.
  dialogs.answers = {false};
  WonderCard* c = card(W::foodBelt);
  findByName<QAbstractButton>(c, QStringLiteral("wonder-start-foodBelt"))->click();
  runFrame();
  ASSERT_EQ(dialogs.confirms.size(), 1u);
  EXPECT_EQ(dialogs.confirms[0].title,
            QStringLiteral("بناء «") + wonderName(W::foodBelt) + QStringLiteral("»"));
  EXPECT_EQ(
      dialogs.confirms[0].text,
      QStringLiteral("تُدفع التكلفة كاملة الآن: ") + Fmt::money(def.cost) +
          QStringLiteral(". إن سبقتك دولة أخرى إلى إكماله توقف مشروعك واسترددت 50% فقط. سيعلم العالم كله أنك "
                         "دخلت السباق."));
  EXPECT_EQ(dialogs.confirms[0].accept, QStringLiteral("نعم"));
  EXPECT_EQ(dialogs.confirms[0].cancel, QStringLiteral("تراجع"));
  EXPECT_TRUE(race().projects.empty());

  dialogs.answers = {true};
  // The same card asks again, so a declined question does not use up the button.
  findByName<QAbstractButton>(c, QStringLiteral("wonder-start-foodBelt"))->click();
  runFrame();
  ASSERT_EQ(race().projects.size(), 1u);
  // The whole cost is taken at the start.
  EXPECT_EQ(own().treasury, before - def.cost);
  delete c;

  // A new card, built now that our project exists, carries the stop button.
  c = card(W::foodBelt);
  dialogs.answers = {false};
  findByName<QAbstractButton>(c, QStringLiteral("wonder-stop-foodBelt"))->click();
  runFrame();
  // The third question: the declined start, the accepted start, and now the stop at index 2.
  ASSERT_EQ(dialogs.confirms.size(), 3u);
  EXPECT_EQ(dialogs.confirms[2].title,
            QStringLiteral("إيقاف «") + wonderName(W::foodBelt) + QStringLiteral("»"));
  EXPECT_EQ(dialogs.confirms[2].text, QStringLiteral("يضيع ما أنجزته من العمل، وتسترد 50% من التكلفة فقط."));
  EXPECT_EQ(race().projects.size(), 1u);

  // A yes after the card has left the screen sends nothing.
  c->hide();
  dialogs.answers = {true};
  findByName<QAbstractButton>(c, QStringLiteral("wonder-stop-foodBelt"))->click();
  runFrame();
  EXPECT_EQ(race().projects.size(), 1u);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
