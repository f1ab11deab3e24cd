// The producer unions sheet on the fixture world: the empty state of a single
// player game, the order of the cards, the price line with and without a
// target, the members' chips, a member's vote line, slider and button, and
// the draft vote through notifications, a refusal and a success.
#include <QAbstractButton>
#include <QLabel>
#include <QSlider>

#include "core/qt_text.h"
#include "features/diplomacy/unions_sheet.h"
#include "game/guidance_fixture.h"
#include "support/fake_online_session.h"
#include "ui/game_sheet.h"

#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/union_system.h"
#include "engine/economy/economy_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "rules/goods.h"

namespace dravik {
// Exercises the producer unions at two levels: the card data that unionsView computes from the
// controller, and the sheet's widgets, found by object names such as union-oil-slider. A typical
// test builds a world, lets start() form the unions and refresh the controller, then calls
// openSheet(). Votes leave through the fake session, which the test answers by hand, so the sheet
// can be examined before and after the reply. Changes to the state have to come before the refresh
// that is meant to show them.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

/// An online round of four human countries; Arvand, the player, produces oil and iron.
GameState unionsWorld() {
  GameState s = fixtureState();
  s.settings.online = true;
  s.humans = {country::arvand, country::baltora, country::kestria, country::sundar};
  s.players = s.humans;
  // Wipes the fixture's own output, so the producers of a good are exactly those listed below.
  // Leftovers would shift the shares and could give copper a third producer.
  for (CountryState& c : s.countries) c.produced = {};
  const auto make = [&s](Good good, std::initializer_list<std::pair<int, double>> output) {
    for (const auto& [c, amount] : output)
      s.countries[static_cast<std::size_t>(c)].produced[enumIndex(good)] = amount;
  };
  // Oil adds up to 100, so the amounts double as the percentages on the chips. Arvand makes oil
  // and iron but no gas or coal, which gives both groups of cards two entries.
  make(Good::oil, {{country::arvand, 50}, {country::baltora, 30}, {country::kestria, 20}});
  make(Good::gas, {{country::baltora, 60}, {country::kestria, 30}, {country::sundar, 10}});
  make(Good::coal, {{country::baltora, 10}, {country::kestria, 10}, {country::sundar, 10}});
  make(Good::iron, {{country::arvand, 40}, {country::kestria, 40}, {country::sundar, 20}});
  make(Good::copper, {{country::arvand, 40}, {country::kestria, 40}});  // two producers: no union
  return s;
}

// Pairs a controller on the given world with a session that collects commands in sent until
// answer() is called. The helpers change the live state directly, so an open sheet follows such a
// change after controller->refresh().
class UnionsSheetTest : public test::GuidanceTest {
 protected:
  /// The world with its unions formed, the session linked when online.
  GameController& start(GameState s) {
    const bool online = s.settings.online;
    open(std::move(s));
    // Unions are worked out here from the countries' output, so this has to run after open() and
    // before refresh(), or the first view would miss them.
    controller->simForTests().unions().daily();
    if (online) controller->online().setSession(&session);
    controller->refresh();
    return *controller;
  }
  UnionsSheet* openSheet() {
    showUnionsSheet(page, *controller);
    runFrame();
    return findByName<UnionsSheet>(&app, QStringLiteral("unions"));
  }
  template <class T = QWidget>
  T* widget(const QString& name) {
    // A rebuild may leave the old card waiting for deletion beside a new one of the same name.
    // Flushing first makes the search return the current widget; pointers found earlier should not
    // be kept across a rebuild.
    runDeferredDeletes();
    return findByName<T>(&app, name);
  }
  bool has(const QString& name) {
    runDeferredDeletes();
    return !app.findChildren<QWidget*>(name).isEmpty();
  }
  MarketState& market() { return controller->stateForTests().market; }
  // A ratio is a multiple of the base price: 1.5 stores one and a half times goodDef(good).price,
  // shown as 150%.
  void setRatio(Good good, double ratio) { market().prices[enumIndex(good)] = ratio * goodDef(good).price; }

  test::FakeOnlineSession session;
};

// The producers are the same as in the online tests and daily() still runs, so the online flag
// alone decides between four cards and none.
TEST_F(UnionsSheetTest, ASinglePlayerGameShowsTheBoxAndTheEmptyHintOnly) {
  GameState s = unionsWorld();
  s.settings.online = false;
  start(std::move(s));
  EXPECT_TRUE(unionsView(*controller).empty());
  openSheet();
  EXPECT_EQ(widget<QLabel>(QStringLiteral("unions-about-text"))->text(), qtext(kUnionsBoxText));
  ASSERT_TRUE(has(QStringLiteral("unions-empty")));
  EXPECT_EQ(widget(QStringLiteral("unions-empty"))->findChild<QLabel*>()->text(), qtext(kUnionsEmptyText));
  EXPECT_FALSE(has(QStringLiteral("union-oil")));
  EXPECT_TRUE(controller->guide().visited().empty()) << "the sheet records no visit";
}

TEST_F(UnionsSheetTest, ThePlayersUnionsComeFirstEachGroupInTheErasOrder) {
  start(unionsWorld());
  std::vector<Good> order;
  std::vector<bool> member;
  for (const UnionCardView& card : unionsView(*controller)) {
    order.push_back(card.good);
    member.push_back(card.member);
  }
  EXPECT_EQ(order, (std::vector<Good>{Good::oil, Good::iron, Good::gas, Good::coal}));
  EXPECT_EQ(member, (std::vector<bool>{true, true, false, false}));
  openSheet();
  EXPECT_FALSE(has(QStringLiteral("unions-empty")));
  EXPECT_FALSE(has(QStringLiteral("union-copper"))) << "two producers make no union";
  EXPECT_TRUE(has(QStringLiteral("union-oil-member")));
  EXPECT_FALSE(has(QStringLiteral("union-gas-member")));
  EXPECT_FALSE(has(QStringLiteral("union-gas-slider"))) << "only a member votes";
  EXPECT_EQ(widget<QLabel>(QStringLiteral("union-oil-title"))->text(),
            QStringLiteral("اتحاد منتجي ") + qtext(goodDef(Good::oil).name));
}

// Percentages are the ratio times 100, rounded to the nearest whole: 1.234 gives 123, 0.996 gives
// 100 and 0.505 gives 51. Without a target the current ratio takes its place, so both figures read
// 123%.
TEST_F(UnionsSheetTest, ThePriceLineShowsTodaysPriceTheRatioAndTheUnionsTarget) {
  struct Case {
    const char* what;
    double ratio;
    std::optional<double> target;  // none: the union has no target yet
    QString percents;
  };
  const Case cases[] = {
      {"a target", 1.5, 2.25, QStringLiteral(" (150% من الأساسي) · سعر الاتحاد 225%")},
      {"no target: the ratio", 1.234, std::nullopt, QStringLiteral(" (123% من الأساسي) · سعر الاتحاد 123%")},
      {"rounded to the nearest", 0.996, 0.505, QStringLiteral(" (100% من الأساسي) · سعر الاتحاد 51%")},
  };
  for (const Case& k : cases) {
    start(unionsWorld());
    setRatio(Good::oil, k.ratio);
    // Targets are keyed by the good's enum index. The erase matters because daily() in start() may
    // already have stored one.
    if (k.target)
      market().unionTargets.insertOrAssign(static_cast<std::int64_t>(enumIndex(Good::oil)), *k.target);
    else
      market().unionTargets.erase(static_cast<std::int64_t>(enumIndex(Good::oil)));
    const std::vector<UnionCardView> cards = unionsView(*controller);
    ASSERT_EQ(cards.front().good, Good::oil);
    EXPECT_EQ(cards.front().priceLine,
              QStringLiteral("السعر العالمي الآن ") +
                  qtext(goodUnitPrice(Good::oil, controller->sim().economy().price(Good::oil))) + k.percents)
        << k.what;
  }
}

// The share is the member's part of the union's output, so Baltora's 30 of 100 gives 30%. Its vote
// of 1.8 adds 180%; a member without a vote gets no second figure.
TEST_F(UnionsSheetTest, ChipsShowEachMembersShareAndAVoteOnlyWhenRecorded) {
  start(unionsWorld());
  // A false result means the vote was accepted, hence the inverted assertion.
  ASSERT_FALSE(controller->simForTests().unions().vote(country::baltora, Good::oil, 1.8));
  controller->refresh();
  // Copied, because the vector returned by unionsView ends with this statement. Oil is in front as
  // the first of the player's own unions.
  const UnionCardView oil = unionsView(*controller).front();
  ASSERT_EQ(oil.chips.size(), 3u);
  struct Row {
    std::int64_t country;
    QString figures;
    bool own;
  };
  const Row rows[] = {{country::arvand, QStringLiteral(" 50%"), true},
                      {country::baltora, QStringLiteral(" 30% · 180%"), false},
                      {country::kestria, QStringLiteral(" 20%"), false}};
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(oil.chips[i].country, rows[i].country) << i;
    EXPECT_EQ(oil.chips[i].figures, rows[i].figures) << i;
    EXPECT_EQ(oil.chips[i].own, rows[i].own) << i;
  }
  openSheet();
  EXPECT_TRUE(has(QStringLiteral("union-oil-chip-") + QString::number(country::baltora)));
}

// The starting value is the price ratio clamped to 0.5 to 3, and its slider step is (value - 0.5)
// / 0.05. A ratio of 4 becomes 3 at step 50, 0.2 becomes 0.5 at step 0, and 1.2 lands on step 14.
TEST_F(UnionsSheetTest, AMemberWhoNeverVotedSeesTheRatioWithinTheRangeAndVotesIt) {
  struct Case {
    double ratio;
    QString percent;
    int slider;
    double sent;
  };
  const Case cases[] = {
      {4, QStringLiteral("300%"), 50, 3},
      {0.2, QStringLiteral("50%"), 0, 0.5},
      {1.2, QStringLiteral("120%"), 14, 1.2},
  };
  for (const Case& k : cases) {
    start(unionsWorld());
    setRatio(Good::oil, k.ratio);
    controller->refresh();
    openSheet();
    EXPECT_EQ(widget<QLabel>(QStringLiteral("union-oil-vote-line"))->text(),
              QStringLiteral("صوتك: ") + k.percent + QStringLiteral(" من السعر الأساسي"));
    auto* slider = widget<QSlider>(QStringLiteral("union-oil-slider"));
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), kUnionVoteSteps);
    EXPECT_EQ(slider->value(), k.slider);
    auto* vote = widget<QAbstractButton>(QStringLiteral("union-oil-vote"));
    EXPECT_EQ(vote->text(), QStringLiteral("صوّت بـ") + k.percent);
    vote->click();
    ASSERT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(session.sent[0].t, "unionVote");
    EXPECT_EQ(session.sent[0].a.at("g").as_string(), "oil");
    // A tolerance is needed, as a value rebuilt from steps, 0.5 + 14 × 0.05, need not match the
    // literal 1.2 bit for bit.
    EXPECT_NEAR(session.sent[0].a.at("r").to_number<double>(), k.sent, 1e-9);
    session.answer(CommandResult::done());
    runFrame();
    session.sent.clear();
    // The old sheet has to be gone before the next case opens one, since its widgets carry the
    // same names and a search could return them.
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    runFrame();
    runDeferredDeletes();
  }
}

// Step 10 is the base price itself. Steps outside 0 to 50 are clamped, so 70 gives 3 and -3 gives
// 0.5.
TEST_F(UnionsSheetTest, TheSliderRunsFromHalfToThreeTimesTheBaseInFiftySteps) {
  EXPECT_DOUBLE_EQ(unionVoteAt(0), 0.5);
  EXPECT_DOUBLE_EQ(unionVoteAt(1), 0.55);
  EXPECT_DOUBLE_EQ(unionVoteAt(10), 1);
  EXPECT_DOUBLE_EQ(unionVoteAt(50), 3);
  EXPECT_DOUBLE_EQ(unionVoteAt(70), 3) << "beyond the end";
  EXPECT_DOUBLE_EQ(unionVoteAt(-3), 0.5);
}

// A draft is the slider's value, kept in the sheet by good until a vote succeeds. It outranks the
// recorded vote, which outranks the price ratio. The three are 250%, 200% and 100% here, so the
// vote line reveals which one is in use.
TEST_F(UnionsSheetTest, TheDraftSurvivesNotificationsStaysOnRefusalAndGoesOnSuccess) {
  start(unionsWorld());
  setRatio(Good::oil, 1);
  ASSERT_FALSE(controller->simForTests().unions().vote(country::arvand, Good::oil, 2));
  controller->refresh();
  // The sheet outlives the rebuilds below, so this pointer may be kept, while its sliders, labels
  // and buttons are looked up afresh.
  UnionsSheet* sheet = openSheet();
  EXPECT_EQ(widget<QLabel>(QStringLiteral("union-oil-vote-line"))->text(),
            QStringLiteral("صوتك: 200% من السعر الأساسي"))
      << "the recorded vote";

  widget<QSlider>(QStringLiteral("union-oil-slider"))->setValue(40);  // 0.5 + 40 × 0.05
  EXPECT_DOUBLE_EQ(sheet->drafts().at(Good::oil), 2.5);
  EXPECT_EQ(widget<QLabel>(QStringLiteral("union-oil-vote-line"))->text(),
            QStringLiteral("صوتك: 250% من السعر الأساسي"));
  EXPECT_EQ(widget<QAbstractButton>(QStringLiteral("union-oil-vote"))->text(), QStringLiteral("صوّت بـ250%"));

  controller->refresh();  // a notification rebuilds every card
  runFrame();
  EXPECT_EQ(widget<QLabel>(QStringLiteral("union-oil-vote-line"))->text(),
            QStringLiteral("صوتك: 250% من السعر الأساسي"));
  EXPECT_EQ(widget<QSlider>(QStringLiteral("union-oil-slider"))->value(), 40);

  widget<QAbstractButton>(QStringLiteral("union-oil-vote"))->click();
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent.back(), GameCommand::unionVote(Good::oil, 2.5));
  session.answer(CommandResult::fail("سعر غير صالح"));
  runFrame();
  EXPECT_DOUBLE_EQ(sheet->drafts().at(Good::oil), 2.5) << "a refusal keeps the draft";
  EXPECT_EQ(widget<QAbstractButton>(QStringLiteral("union-oil-vote"))->text(), QStringLiteral("صوّت بـ250%"));

  widget<QAbstractButton>(QStringLiteral("union-oil-vote"))->click();
  ASSERT_EQ(session.sent.size(), 2u);
  session.answer(CommandResult::done());
  runFrame();
  EXPECT_TRUE(sheet->drafts().empty()) << "a success drops the draft";
  // The fake session reports success without applying the command, so the world still holds the 2
  // recorded at the start. With the draft gone, the line falls back to 200%.
  EXPECT_EQ(widget<QLabel>(QStringLiteral("union-oil-vote-line"))->text(),
            QStringLiteral("صوتك: 200% من السعر الأساسي"))
      << "the recorded vote again, as the world holds it";
  EXPECT_TRUE(controller->guide().visited().empty());
}

TEST_F(UnionsSheetTest, AUnionThatDisappearsLosesItsCardAtTheNextRebuild) {
  start(unionsWorld());
  openSheet();
  ASSERT_TRUE(has(QStringLiteral("union-gas")));
  // Leaves Baltora and Kestria as the gas producers, one short of a union. daily() has to run to
  // dissolve it and refresh() to rebuild the open sheet; oil keeps its three producers and its
  // card.
  controller->stateForTests().countries[country::sundar].produced[enumIndex(Good::gas)] = 0;
  controller->simForTests().unions().daily();
  controller->refresh();
  runFrame();
  EXPECT_FALSE(has(QStringLiteral("union-gas")));
  EXPECT_TRUE(has(QStringLiteral("union-oil")));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
