// The politics sheet on the fixture world: when the election box shows and the
// chance it gives, the approval drivers kept, the coup warning, the factions'
// colours, every law card with its costs and commands, the forms a reform
// offers in both eras, an unknown government, the body built offscreen
// with its law rows and reform chips sending their commands, and its first
// page drawn before the law cards below the fold while a rebuild is whole.
#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <set>

#include "core/theme/accent_colors.h"
#include "features/country/politics_sheet.h"
#include "game/guidance_fixture.h"
#include "support/fake_online_session.h"
#include "ui/format.h"

#include "engine/commands/game_command.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "rules/era.h"
#include "rules/laws.h"
#include "rules/traits.h"

namespace dravik {
// Checks the politics sheet at two levels. Most tests set the player's country by hand, compute
// the view afresh and compare texts, colours and commands, with no widget involved. The last two
// build the real body, press its buttons and watch what the state, the toast and the rebuilt page
// show. A test that needs several worlds opens a new one for each case, so that no value carries
// over. Widgets are counted only after frames and deferred deletions have run, except where the
// timing itself is under test.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// Adds the reading of toasts and a fake online session, which is attached only in the case that
// needs one.
class PoliticsSheetTest : public test::GuidanceTest {
 protected:
  /// The latest toast's text and style, taken off the screen.
  std::pair<QString, bool> toast() {
    // Waits up to three seconds for a toast still on show. If none comes, the result is an empty
    // text, so the caller's comparison fails and no null pointer is followed.
    if (!QTest::qWaitFor([] { return currentToast() != nullptr && !currentToast()->removed(); }, 3000))
      return {};
    // Copied out first, because the toast is removed and its widget deleted in the lines that
    // follow. Taking it away keeps the next call from reading the same message again.
    std::pair<QString, bool> out{currentToast()->text(), currentToast()->error()};
    currentToast()->remove();
    runFrame();
    runDeferredDeletes();
    return out;
  }

  test::FakeOnlineSession session;
};

// Each refusing case differs from the first in one point only, so a failure names the condition
// that broke.
TEST_F(PoliticsSheetTest, TheElectionBoxShowsOnlyOfflineUnderAnElectedFormWithADayAhead) {
  struct Case {
    const char* what;
    const char* government;
    std::int64_t election;
    bool online;
    bool shown;
  };
  const Case cases[] = {
      {"a republic with an election ahead", "presidential_republic", 400, false, true},
      {"the same republic online", "presidential_republic", 400, true, false},
      {"a form without elections", "kingdom", 400, false, false},
      {"no election scheduled (0)", "presidential_republic", 0, false, false},
      {"no election scheduled (below 0)", "presidential_republic", -1, false, false},
      {"a form outside the catalogue", "no_such_form", 400, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A new world and controller for each case, so the session attached in the online case does
    // not reach the next one.
    open(fixtureState());
    if (k.online) controller->online().setSession(&session);
    own().government = k.government;
    own().election = k.election;
    // These two values make both terms of the chance formula zero, which gives the 50% expected
    // below.
    own().approval = 45;
    own().legitimacy = 50;
    const PoliticsView view = politicsView(*controller);
    // An ASSERT, because the text is dereferenced next.
    ASSERT_EQ(view.election.has_value(), k.shown);
    if (k.shown) {
      // The date comes from the stored day 400 and the state's era; the chance stands on a second
      // line of the same text.
      EXPECT_EQ(*view.election, QStringLiteral("الانتخابات القادمة: ") +
                                    Fmt::date(dateOfDay(controller->state().era, 400)) +
                                    QStringLiteral("\nفرصة الفوز الآن: 50%"));
    }
  }
}

// The expected figures follow the logistic curve 1 / (1 + e^-x). 52 and 50 give x = 1, which is
// 73%; 45 and 90 give x = 1 again, so 40 points of legitimacy weigh as much as 7 of approval. 80
// and 100 give x = 6.25, which rounds to 100%, and 0 and 0 give about -7.7, which rounds to 0%.
TEST_F(PoliticsSheetTest, TheChanceOfWinningFollowsApprovalAndLegitimacy) {
  struct Case {
    double approval, legitimacy;
    const char* shown;
  };
  // x = (approval − 45) / 7 + (legitimacy − 50) / 40.
  const Case cases[] = {{45, 50, "50%"}, {52, 50, "73%"},   {38, 50, "27%"},
                        {45, 90, "73%"}, {80, 100, "100%"}, {0, 0, "0%"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.shown);
    open(fixtureState());
    own().government = "presidential_republic";
    // Any day above zero brings up the box; the date is not checked here.
    own().election = 10;
    own().approval = k.approval;
    own().legitimacy = k.legitimacy;
    const PoliticsView view = politicsView(*controller);
    ASSERT_TRUE(view.election);
    EXPECT_TRUE(view.election->endsWith(QStringLiteral("فرصة الفوز الآن: ") + QString::fromUtf8(k.shown)));
  }
}

// The limit is on the size, without the sign, and includes 0.5 itself. Rows keep the order of the
// map and are not sorted: -0.5 stands before +12.3. Values show one decimal, so 12.34 reads +12.3.
TEST_F(PoliticsSheetTest, DriversOfHalfAPointOrMoreAreKeptInOrderWithTheirSign) {
  struct Case {
    const char* what;
    OrderedMap<std::string, double> breakdown;
    std::vector<std::pair<QString, bool>> rows;  // value text and whether green
  };
  const Case cases[] = {
      {"exactly half a point is shown with its plus", {{"a", 0.5}}, {{QStringLiteral("+0.5"), true}}},
      {"just under half a point down is hidden", {{"a", -0.49}}, {}},
      {"every entry small leaves the title alone", {{"a", 0.0}, {"b", 0.3}, {"c", -0.2}}, {}},
      {"half a point down is red",
       {{"a", -0.5}, {"b", 12.34}, {"c", 0.1}},
       {{QStringLiteral("-0.5"), false}, {QStringLiteral("+12.3"), true}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const std::vector<ApprovalDriverView> rows = approvalDrivers(k.breakdown);
    // Sizes are asserted first, since the loop indexes both lists.
    ASSERT_EQ(rows.size(), k.rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].value, k.rows[i].first);
      EXPECT_EQ(rows[i].good, k.rows[i].second);
    }
  }
  // The key of the breakdown is already the text shown; it passes through as the label unchanged.
  const std::vector<ApprovalDriverView> labelled = approvalDrivers({{"الضرائب", -3.0}});
  ASSERT_EQ(labelled.size(), 1u);
  EXPECT_EQ(labelled[0].label, QStringLiteral("الضرائب"));
}

TEST_F(PoliticsSheetTest, TheCoupWarningShowsTheRiskAndNothingAtZero) {
  // No risk gives no value at all, not an empty text, so the sheet can leave the warning out.
  EXPECT_FALSE(coupWarning(0));
  EXPECT_EQ(coupWarning(0.35), QStringLiteral("⚠ خطر انقلاب 35% شهرياً: الجيش غير راضٍ والشرعية منخفضة."));
  // A discontented army under a weak government brings it to the sheet.
  open(fixtureState());
  // Only the army's mood changes between the two checks. Legitimacy and stability stay at 20, so
  // the second shows that a weak government alone raises no warning.
  own().factions[enumIndex(Faction::military)] = 10;
  own().legitimacy = 20;
  own().stability = 20;
  EXPECT_TRUE(politicsView(*controller).coup);
  own().factions[enumIndex(Faction::military)] = 60;
  EXPECT_FALSE(politicsView(*controller).coup);
}

TEST_F(PoliticsSheetTest, FactionsAreColouredByMoodAndTheHeaderFloorsInfluence) {
  open(fixtureState());
  // Values on and beside both limits: green from 50, amber from 30, red below. The colour goes by
  // the stored number, not the one shown: 49.9 reads 50 and is still amber.
  const double support[] = {50, 30, 29, 100, 0, 49.9, 30.4};
  for (std::size_t i = 0; i < 7; ++i) own().factions[i] = support[i];
  // Influence is cut down, so 99.9 reads 99 and the sheet never promises a point the player lacks.
  // Approval is rounded, so 59.6 reads 60%.
  own().influence = 99.9;
  own().approval = 59.6;
  const PoliticsView view = politicsView(*controller);
  ASSERT_EQ(view.factions.size(), 7u);
  const unsigned int colors[] = {Kit::green, Kit::amber, Kit::red,  Kit::green,
                                 Kit::red,   Kit::amber, Kit::amber};
  const char* values[] = {"50", "30", "29", "100", "0", "50", "30"};
  for (std::size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(view.factions[i].color, colors[i]);
    EXPECT_EQ(view.factions[i].value, QString::fromLatin1(values[i]));
  }
  EXPECT_EQ(view.factions[0].label, QStringLiteral("المؤسسة العسكرية"));
  EXPECT_EQ(view.factions[6].label, QStringLiteral("الوجهاء التقليديون"));
  EXPECT_EQ(view.lawsTitle, QStringLiteral("القوانين (النفوذ المتاح: 99)"));
  EXPECT_EQ(view.meters[0].value, QStringLiteral("60%"));
}

TEST_F(PoliticsSheetTest, EveryLawStandsAtItsDefaultUntilChosenAndTheOthersCarryCostAndCommand) {
  open(fixtureState());
  // With no stored choice each law stands at its catalogue default, which the loop then expects to
  // be the current option.
  own().laws.clear();
  const std::vector<LawDef>& laws = lawDefs();
  PoliticsView view = politicsView(*controller);
  ASSERT_EQ(view.laws.size(), laws.size());
  // Shows that the catalogue holds at least one wartime option. Without it the comparison of
  // warOnly could pass on false values alone.
  bool sawWarOnly = false;
  for (std::size_t l = 0; l < laws.size(); ++l) {
    SCOPED_TRACE(laws[l].id);
    const LawCardView& card = view.laws[l];
    EXPECT_EQ(card.law, QString::fromStdString(laws[l].id));
    ASSERT_EQ(card.options.size(), laws[l].options.size());
    for (const LawOptionView& o : card.options) {
      // Looked up by the option's own index, not by its place on the card, because a card may
      // leave options out.
      const LawOption& def = laws[l].options[static_cast<std::size_t>(o.index)];
      EXPECT_EQ(o.current, o.index == laws[l].defaultOption);
      EXPECT_EQ(o.warOnly, def.wartimeOnly);
      sawWarOnly |= o.warOnly;
      // The option in force has neither a price nor a command, so there is nothing to send when it
      // is pressed.
      if (o.current) {
        EXPECT_FALSE(o.cost);
        EXPECT_FALSE(o.command);
      } else {
        // The view carries the cost as text, rounded to a whole number.
        EXPECT_EQ(o.cost, QString::number(std::lround(def.influenceCost)));
        EXPECT_EQ(o.command, GameCommand::law(laws[l].id, o.index));
        EXPECT_EQ(o.success, QStringLiteral("صدر القانون: ") + QString::fromStdString(def.name));
      }
    }
  }
  EXPECT_TRUE(sawWarOnly);

  // A stored choice moves the mark.
  const LawDef& taxes = laws.front();
  // Any option but the default will do: 1 if the default is 0, otherwise 0.
  const int other = taxes.defaultOption == 0 ? 1 : 0;
  own().laws.insertOrAssign(taxes.id, other);
  const LawCardView card = lawCardView(*controller, taxes);
  // The card of this law lists every option, as the sizes above proved, so the index can serve as
  // the position.
  EXPECT_TRUE(card.options[static_cast<std::size_t>(other)].current);
  EXPECT_FALSE(card.options[static_cast<std::size_t>(taxes.defaultOption)].current);
}

// Clean energy speaks of renewable power, which 1200 has not: the sultan is not offered it, yet a realm
// that stands at it (a save from before) still sees it in force, its stored index meaning what it meant.
TEST_F(PoliticsSheetTest, The1200EnvironmentCardOffersNoModernOptionButShowsOneInForce) {
  // An empty stored value means that the law was never touched; shown lists the option indexes
  // expected on the card.
  struct Case {
    const char* scenario;
    std::optional<int> stored;
    std::vector<int> shown;
  };
  // Option 2 is the one held back in 1200. It is missing with no choice stored and with 0 stored,
  // and comes back only when 2 itself is in force. The indexes are never renumbered, so a stored 2
  // keeps its meaning in both eras.
  const Case cases[] = {{"world2026", std::nullopt, {0, 1, 2}},
                        {"medieval1200", std::nullopt, {0, 1}},
                        {"medieval1200", 0, {0, 1}},
                        {"medieval1200", 2, {0, 1, 2}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.scenario + std::string(" ") + std::to_string(k.stored.value_or(-1)));
    open(fixtureState(k.scenario));
    own().laws.clear();
    if (k.stored) own().laws.insertOrAssign("environment", *k.stored);
    std::vector<int> shown;
    // The loop reads a data member of a temporary, which keeps the whole card alive until the loop
    // ends. A member function returning a reference in its place would not do so before C++23.
    for (const LawOptionView& o : lawCardView(*controller, lawDef("environment")).options)
      shown.push_back(o.index);
    EXPECT_EQ(shown, k.shown);
  }
}

TEST_F(PoliticsSheetTest, AReformOffersEveryOtherFormButTheJuntaTheSameInBothEras) {
  // Opens a new world on each call, so only the copied names are returned and nothing that belongs
  // to the closed one.
  auto offered = [this](const char* scenario, const char* government) {
    open(fixtureState(scenario));
    own().government = government;
    std::vector<QString> ids;
    for (const ReformChipView& r : politicsView(*controller).reforms) {
      ids.push_back(r.government);
      EXPECT_EQ(r.command, GameCommand::reform(r.government.toStdString()));
    }
    return ids;
  };
  const std::size_t forms = governmentDefs().size();
  const std::vector<QString> republic = offered("world2026", "presidential_republic");
  // Two forms are missing from the list: the one in force and the junta. Under the junta these are
  // the same form, so only one is missing: 13 offered there means 14 in the catalogue and 12
  // offered to the republic.
  EXPECT_EQ(republic.size(), forms - 2);
  EXPECT_EQ(std::count(republic.begin(), republic.end(), QStringLiteral("presidential_republic")), 0);
  EXPECT_EQ(std::count(republic.begin(), republic.end(), QStringLiteral("military")), 0);
  EXPECT_EQ(std::count(republic.begin(), republic.end(), QStringLiteral("kingdom")), 1);
  const std::vector<QString> junta = offered("world2026", "military");
  EXPECT_EQ(junta.size(), 13u);
  // A medieval kingdom is offered the modern republics, in catalogue order as everywhere.
  const std::vector<QString> kingdom = offered("medieval1200", "kingdom");
  EXPECT_EQ(std::count(kingdom.begin(), kingdom.end(), QStringLiteral("presidential_republic")), 1);
  // Comparing the vectors checks the order as well as the contents, so the era changes neither.
  EXPECT_EQ(offered("medieval1200", "military"), junta);
}

TEST_F(PoliticsSheetTest, AnUnknownGovernmentLeavesTheNameAndDescriptionEmpty) {
  open(fixtureState());
  own().government = "no_such_form";
  own().leader = "فلان";
  // A day ahead is set on purpose: the box must stay away because the form is unknown, not because
  // no election is planned.
  own().election = 300;
  const PoliticsView view = politicsView(*controller);
  // The line ends in the leader, the dot and a space, with nothing where the name of the form
  // would stand.
  EXPECT_TRUE(view.header.endsWith(QStringLiteral(" فلان · ")));
  EXPECT_TRUE(view.description.isEmpty());
  EXPECT_FALSE(view.election);

  // A medieval form has no title: the line starts with the space.
  own().government = "kingdom";
  EXPECT_EQ(politicsView(*controller).header, QStringLiteral(" فلان · مملكة"));
}

TEST_F(PoliticsSheetTest, TheBodyEnactsALawIgnoresTheOptionInForceAndShowsARefusedReform) {
  open(fixtureState());
  own().laws.clear();
  // Enough for the law chosen below; the reform later gets too little on purpose.
  own().influence = 100;
  auto* body = new PoliticsSheet(*controller, page);
  body->resize(460, 800);
  body->show();
  runFrame();
  const std::vector<LawDef>& laws = lawDefs();
  // Each option has a button, the one in force and the wartime ones included, named by law and
  // index.
  for (const LawDef& law : laws)
    for (std::size_t i = 0; i < law.options.size(); ++i)
      EXPECT_NE(findByName<QAbstractButton>(body, QStringLiteral("law-") + QString::fromStdString(law.id) +
                                                      u'-' + QString::number(i)),
                nullptr);

  // The option in force does nothing.
  const LawDef& law = laws.front();
  // The whole state as text, so that any change at all would show, not just one in the laws.
  const std::string before = controller->state().toText();
  findByName<QAbstractButton>(body, QStringLiteral("law-") + QString::fromStdString(law.id) + u'-' +
                                        QString::number(law.defaultOption))
      ->click();
  runFrame();
  EXPECT_EQ(controller->state().toText(), before);
  EXPECT_TRUE(!currentToast() || currentToast()->removed());

  // The cheapest other option is enacted, and the sheet shows it in force after its rebuild.
  int cheapest = -1;
  for (std::size_t i = 0; i < law.options.size(); ++i)
    if (static_cast<int>(i) != law.defaultOption &&
        (cheapest < 0 ||
         law.options[i].influenceCost < law.options[static_cast<std::size_t>(cheapest)].influenceCost) &&
        !law.options[i].wartimeOnly)
      cheapest = static_cast<int>(i);
  ASSERT_GE(cheapest, 0);
  const QString name =
      QStringLiteral("law-") + QString::fromStdString(law.id) + u'-' + QString::number(cheapest);
  findByName<QAbstractButton>(body, name)->click();
  runFrame();
  // The second value is the toast's error style: false for a law passed, true for the refusal
  // below.
  EXPECT_EQ(toast(),
            std::make_pair(QStringLiteral("صدر القانون: ") +
                               QString::fromStdString(law.options[static_cast<std::size_t>(cheapest)].name),
                           false));
  // The fallback of -1 matches no option, so a law that was not stored fails here.
  EXPECT_EQ(own().laws.valueOr(law.id, -1), cheapest);
  runDeferredDeletes();
  EXPECT_TRUE(lawCardView(*controller, law).options[static_cast<std::size_t>(cheapest)].current);

  // A reform without 120 influence comes back as the engine's refusal.
  own().influence = 50;
  // Influence was changed behind the controller's back, so the sheet is told to rebuild. The old
  // buttons must be deleted before the lookups by name, or they could still be found.
  controller->refresh(true);
  runFrame();
  runDeferredDeletes();
  // The two forms that are not offered have no chip: the junta and the republic in force.
  EXPECT_EQ(body->findChild<QAbstractButton*>(QStringLiteral("reform-military")), nullptr);
  EXPECT_EQ(body->findChild<QAbstractButton*>(QStringLiteral("reform-presidential_republic")), nullptr);
  findByName<QAbstractButton>(body, QStringLiteral("reform-kingdom"))->click();
  runFrame();
  EXPECT_EQ(toast(), std::make_pair(QStringLiteral("الإصلاح الدستوري يحتاج 120 نفوذاً"), true));
  // The command did reach the engine, which answered with the reason and left the form as it was.
  EXPECT_EQ(own().government, "presidential_republic");
  for (QLabel* label : body->findChildren<QLabel*>())
    if (label->objectName() == QLatin1String("politics-header")) {
      // Plain text keeps a leader's name with markup characters in it from being drawn as rich
      // text.
      EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
}

// The click that opens the sheet waits for its first frame: the law cards and the reforms, below the
// fold, come once that is drawn. A rebuild replaces the page on show, so it comes whole at once, also
// when it comes before the first frame; nothing is added twice or to a page no longer shown.
TEST_F(PoliticsSheetTest, TheFirstPageIsDrawnBeforeItsLawCardsAndARebuildComesWhole) {
  const LawDef& law = lawDefs().front();
  const QString firstRow = QStringLiteral("law-") + QString::fromStdString(law.id) + QStringLiteral("-0");
  // Counts the first law's first button and the reforms box together: 0 before the lower part
  // exists, 2 when it stands once, more if anything was added twice.
  auto rows = [&](QWidget* body) {
    return body->findChildren<QAbstractButton*>(firstRow).size() +
           body->findChildren<QWidget*>(QStringLiteral("politics-reforms")).size();
  };
  auto lawsTitles = [](QWidget* body) {
    return body->findChildren<QWidget*>(QStringLiteral("politics-laws-title")).size();
  };
  struct Case {
    const char* what;
    bool rebuildBeforeFirstFrame;
  };
  // Both openings must end at the same page. They differ only in whether a rebuild overtakes the
  // part waiting for the first frame.
  for (const Case& k : {Case{"opened and left alone", false}, Case{"rebuilt before its first frame", true}}) {
    SCOPED_TRACE(k.what);
    open(fixtureState());
    auto* body = new PoliticsSheet(*controller, page);
    body->resize(460, 800);
    body->show();
    // The header is there at once, before the event loop has turned; only the lower part waits.
    EXPECT_NE(body->findChild<QWidget*>(QStringLiteral("politics-header")), nullptr);
    if (k.rebuildBeforeFirstFrame) {
      // No frame runs between the refresh and the counts, so the rebuilt page must already be
      // complete.
      controller->refresh();
      EXPECT_EQ(lawsTitles(body), 1u);
      EXPECT_EQ(rows(body), 2u);
    } else {
      EXPECT_EQ(lawsTitles(body), 0u);
      EXPECT_EQ(rows(body), 0u);
    }
    runFrame();
    runDeferredDeletes();
    // The part put off at opening has had its turn by now. In the rebuilt case it must have added
    // nothing, or the counts would be 2 and 4.
    EXPECT_EQ(lawsTitles(body), 1u);
    EXPECT_EQ(rows(body), 2u);
    EXPECT_TRUE(findByName<QAbstractButton>(body, firstRow)->isVisible());

    // Later rebuilds are whole before the next turn of the event loop.
    controller->refresh();
    // Counted before the deferred deletions: the replaced page must already be out of the body's
    // children, or two titles would be found.
    EXPECT_EQ(lawsTitles(body), 1u);
    EXPECT_TRUE(findByName<QAbstractButton>(body, firstRow));
    runFrame();
    runDeferredDeletes();
    EXPECT_EQ(lawsTitles(body), 1u);
    EXPECT_EQ(rows(body), 2u);
    // Deleted by hand because the next pass opens another world, and the body must not outlive the
    // controller it was given.
    delete body;
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
