// The straits list and the passage rule dialog on the fixture world: the
// cards in trade order with their holder lines and frames, and the fee the
// dialog reads, refuses or closes with.
#include <QAbstractButton>
#include <QLineEdit>

#include <algorithm>

#include "features/navy_air/strait_rules_sheet.h"
#include "game/guidance_fixture.h"
#include "ui/dialog_route.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/navy_air/naval_system.h"
#include "model/game_state.h"

namespace dravik {
// Builds a fixture world, opens it through the fixture's controller and checks the strait cards,
// the fee parser and the passage rule dialog against values worked out from the same world. State
// is edited first and then moved into open(), so later reads go through the controller. The fee
// tests need no world, while the dialog test drives real widgets by object name and collects the
// answer in a callback. One number carries a rule throughout: -1 for closed, 0 for free and a
// positive percentage for a fee.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::findByName;
using test::runFrame;

class StraitSheetsTest : public test::GuidanceTest {
 protected:
  // Gives an empty string when no toast is up, so a comparison with the expected text fails
  // instead of dereferencing null.
  QString toast() { return currentToast() ? currentToast()->text() : QString(); }
};

TEST_F(StraitSheetsTest, TheListRunsByTradeShareWithItsHolders) {
  GameState s = fixtureState();
  const auto& straits = s.atlasRef().straits;
  // order[0] and order[1] are read below, so a table with fewer than two straits has to end the
  // test here.
  ASSERT_GE(straits.size(), 2u);
  std::vector<const StraitDef*> order;
  // The pointers lead into the atlas, which the state holds through a shared_ptr, so they stay
  // valid after s is moved into open().
  for (const StraitDef& d : straits) order.push_back(&d);
  // The stable sort keeps straits with equal shares in atlas order, which the card list has to
  // match.
  std::stable_sort(order.begin(), order.end(),
                   [](const StraitDef* a, const StraitDef* b) { return a->tradeShare > b->tradeShare; });
  const std::string ours = order[0]->id;
  const std::string theirs = order[1]->id;
  s.straits[ours] = country::arvand;
  s.straits[theirs] = country::baltora;
  // The rule is stored only under key -1 and nothing is stored for the player, yet the second card
  // must show 12.5% for us: the -1 entry reaches countries without a rule of their own.
  s.straitRules[theirs][-1] = 12.5;
  s.straitRuleOwners[theirs] = country::baltora;
  open(std::move(s));

  const std::vector<StraitCardView> cards = straitsView(*controller);
  ASSERT_EQ(cards.size(), order.size());
  for (std::size_t i = 0; i < cards.size(); ++i) {
    EXPECT_EQ(cards[i].strait, order[i]->id) << i;
    // The share is rounded to a whole percent, so 0.125 would read 13%, because llround takes
    // halves away from zero.
    EXPECT_EQ(cards[i].share, QString::number(std::llround(order[i]->tradeShare * 100)) +
                                  QStringLiteral("% من تجارة العالم"));
  }
  EXPECT_EQ(cards[0].hold, StraitHold::us);
  EXPECT_EQ(cards[0].holder, QStringLiteral("نسيطر عليه نحن"));
  EXPECT_TRUE(cards[0].rules);
  EXPECT_TRUE(cards[0].ours.isEmpty());

  EXPECT_EQ(cards[1].hold, StraitHold::other);
  EXPECT_EQ(cards[1].holder, QStringLiteral("تسيطر عليه ") +
                                 QString::fromStdString(controller->state().nameOf(country::baltora)));
  EXPECT_FALSE(cards[1].holderFlag.isEmpty());
  EXPECT_FALSE(cards[1].rules);
  // A fixture country's trade passes no strait of the table: no dependence part.
  EXPECT_EQ(cards[1].ours, QStringLiteral("لنا: مرور برسوم 12.5% من التجارة العابرة"));
  EXPECT_EQ(cards[1].oursColor, kStraitFeeColor);

  for (std::size_t i = 2; i < cards.size(); ++i) {
    EXPECT_EQ(cards[i].hold, StraitHold::nobody);
    EXPECT_EQ(cards[i].holder, QStringLiteral("مفتوح: لا يسيطر عليه أحد"));
  }

  // The sheet: the rules button only on our strait.
  showStraits(page, *controller);
  runFrame();
  EXPECT_TRUE(findByName<QAbstractButton>(
      &app, QStringLiteral("strait-") + QString::fromStdString(ours) + QStringLiteral("-rules")));
  // findChild returns null for a name that does not exist, which is the result wanted here.
  EXPECT_FALSE(app.findChild<QWidget*>(QStringLiteral("strait-") + QString::fromStdString(theirs) +
                                       QStringLiteral("-rules")));
}

TEST_F(StraitSheetsTest, RuleColours) {
  EXPECT_EQ(straitRuleColor(-1), kStraitClosedColor);
  EXPECT_EQ(straitRuleColor(0), kStraitFreeColor);
  EXPECT_EQ(straitRuleColor(0.5), kStraitFeeColor);
}

// The upper limit applies to the number as typed: 50.04 is refused although it would round to 50.
// At the low end one decimal decides: 0.05 becomes 0.1, while 0.04 would become 0 and is refused.
// An empty optional marks refused input.
TEST_F(StraitSheetsTest, TheFeeAsTyped) {
  struct Case {
    const char* typed;
    std::optional<double> fee;
  };
  const Case cases[] = {
      {"12٫5", 12.5}, {"12,5", 12.5}, {"7%", 7},    {" 7 % ", 7}, {"0.5", 0.5},
      {"50", 50},     {"0.05", 0.1},  {"0", {}},    {"51", {}},   {"50.04", {}},
      {"abc", {}},    {"", {}},       {"0.04", {}}, {"-3", {}},   {"%", {}},
  };
  for (const Case& k : cases) EXPECT_EQ(readStraitFee(QString::fromUtf8(k.typed)), k.fee) << k.typed;

  // The prefill for the dialog's field drops a zero decimal, and the non-fee rules 0 and -1 leave
  // the field empty.
  EXPECT_EQ(straitFeeField(12.5), QStringLiteral("12.5"));
  EXPECT_EQ(straitFeeField(7), QStringLiteral("7"));
  EXPECT_EQ(straitFeeField(0), QString());
  EXPECT_EQ(straitFeeField(-1), QString());
}

// A nullopt answer can mean cancelled or never called, so the number of calls is checked beside
// the value.
TEST_F(StraitSheetsTest, TheRuleDialogClosesWithARuleOrStays) {
  struct Case {
    const char* what;
    const char* button;
    const char* typed;
    bool closes;
    std::optional<double> rule;
  };
  // The free and closed buttons ignore the field: "abc" still gives 0 and an empty text still
  // gives -1. Only the fee button reads what was typed.
  const Case cases[] = {
      {"a fee", "strait-rule-fee", "12٫5", true, 12.5},
      {"a fee with a percent sign", "strait-rule-fee", "7%", true, 7},
      {"a fee out of range stays open", "strait-rule-fee", "51", false, std::nullopt},
      {"letters stay open", "strait-rule-fee", "abc", false, std::nullopt},
      {"an empty field stays open", "strait-rule-fee", "", false, std::nullopt},
      {"free passage", "strait-rule-free", "abc", true, 0},
      {"no passage", "strait-rule-closed", "", true, -1},
      {"cancel", "strait-rule-cancel", "9", true, std::nullopt},
  };
  for (const Case& k : cases) {
    int calls = 0;
    std::optional<double> got;
    // The callback writes to locals of this pass, so the dialog must be closed before the pass
    // ends. The starting fee 3 has to appear in the field as "3".
    askStraitRule(page, QStringLiteral("القاعدة لكل الدول"), 3, [&](std::optional<double> r) {
      ++calls;
      got = r;
    });
    runFrame();
    auto* field = findByName<QLineEdit>(&app, QStringLiteral("strait-rule-field"));
    EXPECT_EQ(field->text(), QStringLiteral("3")) << k.what;
    field->setText(QString::fromUtf8(k.typed));
    findByName<QAbstractButton>(&app, QString::fromLatin1(k.button))->click();
    runFrame();
    EXPECT_EQ(calls, k.closes ? 1 : 0) << k.what;
    EXPECT_EQ(got, k.rule) << k.what;
    if (!k.closes) {
      EXPECT_EQ(toast(), QStringLiteral("اكتب نسبة من 1 إلى 50")) << k.what;
      // After a refused fee the dialog is still open with no call made. Closing its route must
      // then report exactly once, with nullopt.
      findByName<DialogRoute>(&app, QStringLiteral("strait-rule-dialog"))->close();
      EXPECT_EQ(calls, 1) << k.what << ": closing otherwise gives none";
      EXPECT_EQ(got, std::nullopt) << k.what;
    }
    runFrame();
    // Removes the closed dialog before the next pass, whose lookups use the same object names.
    test::runDeferredDeletes();
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
