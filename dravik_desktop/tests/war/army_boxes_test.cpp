// The provisions and ally-guard boxes of the army sheet: when an army eats
// what it carries, how long that lasts and in which colour, what a convoy
// would carry and cost, the two switches and the allies named.
#include <QAbstractButton>
#include <QLabel>

#include "core/theme/accent_colors.h"
#include "features/war/ally_guard_box.h"
#include "features/war/supply_box.h"
#include "game/guidance_fixture.h"
#include "ui/format.h"
#include "ui/toggle_rows.h"

#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "model/battles.h"
#include "model/blocs.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/forces.h"

namespace dravik {
// Puts the provisions and ally-guard boxes through their states by building a world in memory,
// planting an army in it and comparing the texts, colours and commands that come out. A test edits
// a GameState, copies the army's id and moves the state into open(); from then on the army is
// looked up by id through the controller. Results are read from the view, or from named widgets
// where the drawing matters. Where sending is checked, a fake online session records the commands
// and holds the answers back, so a box can be examined between the two.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

const QString kHomeNote =
    QStringLiteral("المؤونة: الجيش داخل أرضنا أو في قاعدتنا ويتموّن من المخازن تلقائياً.");

class ArmyBoxesTest : public test::GuidanceTest {
 protected:
  /// An army of 1000 soldiers of the player in `at`.
  static Army& boxArmy(GameState& s, int at) {
    // The returned reference points into s.armies, so a further insertion there may invalidate it.
    // Callers finish their changes and copy the id before the state is moved away.
    s.armies.emplace_back(s.newId(), country::arvand, "الفيلق", at, UnitMap{{UnitType::infantry, 1000}});
    return s.armies.back();
  }
  // Dereferences the lookup unchecked: the id must belong to an army that still exists.
  const Army& army(std::int64_t id) { return *controller->sim().index.armyById(id); }
  void settle() {
    runFrame();
    runDeferredDeletes();
  }
  // Returns the text and error flag of the toast on screen and takes it down, so the next call
  // cannot read the same one again. When none appears within 200 ms the result is an empty text
  // and false, which is how a test shows that nothing was announced.
  std::pair<QString, bool> toast() {
    if (!QTest::qWaitFor([] { return currentToast() != nullptr && !currentToast()->removed(); }, 200))
      return {};
    std::pair<QString, bool> out{currentToast()->text(), currentToast()->error()};
    currentToast()->remove();
    settle();
    return out;
  }

  test::FakeOnlineSession session;
};

TEST_F(ArmyBoxesTest, AtHomeAtSeaOrAtOurBaseOnlyTheNote) {
  struct Case {
    const char* what;
    std::function<void(GameState&, Army&)> setup;
  };
  const Case cases[] = {
      {"at home", [](GameState&, Army&) {}},
      {"at sea toward foreign land", [](GameState&, Army& a) { a.seaTarget = province::kesMarsh; }},
      {"at our base abroad",
       [](GameState& s, Army& a) {
         // Here the army really stands on foreign land; the base of ours added next is what turns
         // this back into the home case.
         a.province = province::kesMarsh;
         s.bases.emplace_back(s.newId(), country::arvand, country::kestria, province::kesMarsh,
                              BaseKind::army, 0);
       }},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    Army& a = boxArmy(s, province::arvWest);
    // With nothing left, an army abroad would get the red "run out" text. Starting from 0 shows
    // that the position decides here and not the load.
    a.provisions = 0;
    const std::int64_t id = a.id;
    k.setup(s, a);
    open(std::move(s));
    ProvisionsBox box(*controller, army(id), page);
    EXPECT_FALSE(box.view().abroad) << k.what;
    EXPECT_EQ(findByName<QLabel>(&box, QStringLiteral("provisions-home"))->text(), kHomeNote) << k.what;
    // Neither the send button nor the automatic switch is built for an army that draws on the
    // stores.
    EXPECT_TRUE(box.findChildren<QAbstractButton*>().isEmpty()) << k.what;
  }
}

TEST_F(ArmyBoxesTest, ProvisionsLeftAndTheirColour) {
  struct Case {
    const char* what;
    double provisions;
    std::int64_t supplyDays;  // 0: the single-player period of 60 days
    unsigned int color;
    QString left;  // empty: not checked
    QString explanationHas;
  };
  const QString hungerEnd = QStringLiteral(" بلا إمداد ينهار ويخسر خُمس قواته وينسحب إلى الوطن.");
  // The wait before the collapse shrinks with the period but has a floor: 9 of 60 days is 15%,
  // which would be 1.5 days of a 10-day period, yet 3 are expected.
  const Case cases[] = {
      {"none left: the collapse after 9 of 60 days", 0, 0, Kit::red, QStringLiteral("نفدت!"),
       QStringLiteral("يقاتل بنصف قوته، وبعد 9 أيام") + hungerEnd},
      {"below zero is none left too", -2, 0, Kit::red, QStringLiteral("نفدت!"), hungerEnd},
      {"a short period still waits 3 days", 0, 10, Kit::red, QStringLiteral("نفدت!"),
       QStringLiteral("وبعد 3 أيام") + hungerEnd},
      {"a quarter is green", 15, 0, Kit::green, QStringLiteral("تكفي 15 يوماً"),
       QStringLiteral("كل جيش خارج حدودنا يحمل مؤونة شهرين من الغذاء")},
      {"just under a quarter is amber", 14.94, 0, Kit::amber, QString(),
       QStringLiteral("أرسل قافلة إمداد قبل أن تنفد")},
      {"never counted: a full load", Army::kProvisionsUncounted, 0, Kit::green, QStringLiteral("تكفي شهرين"),
       QStringLiteral("أو فعّل الإمداد التلقائي.")},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    s.settings.supplyDays = k.supplyDays;
    Army& a = boxArmy(s, province::kesMarsh);
    // kProvisionsUncounted is a marker and not an amount of days; the view must read it as a full
    // load, so it gives two months in green.
    a.provisions = k.provisions;
    const std::int64_t id = a.id;
    open(std::move(s));
    const ProvisionsView view = provisionsView(*controller, army(id));
    EXPECT_TRUE(view.abroad) << k.what;
    EXPECT_EQ(view.color, k.color) << k.what;
    if (!k.left.isEmpty()) {
      EXPECT_EQ(view.left, k.left) << k.what;
    }
    EXPECT_TRUE(view.explanation.contains(k.explanationHas))
        << k.what << ": " << view.explanation.toStdString();
  }
}

// Online, one game day lasts one real minute with these settings, so 30 days are shown as 30
// minutes. The full load of 12 months is shown as 6.0 hours, which is 360 minutes and so 360 days.
TEST_F(ArmyBoxesTest, OnlineTheDaysComeWithRealTime) {
  GameState s = fixtureState();
  s.settings.online = true;
  s.settings.minutesPerDay = 1;
  s.settings.pace = 1;
  Army& a = boxArmy(s, province::kesMarsh);
  a.provisions = 30;
  const std::int64_t id = a.id;
  open(std::move(s));
  const ProvisionsView view = provisionsView(*controller, army(id));
  EXPECT_EQ(view.left, QStringLiteral("تكفي 30 يوماً (≈ 30 دقيقة حقيقية)"));
  EXPECT_TRUE(view.explanation.startsWith(
      QStringLiteral("كل جيش خارج حدودنا يحمل مؤونة 12 شهراً (≈ 6.0 ساعة حقيقية) من")))
      << view.explanation.toStdString();
  // The colour is measured against the longer online period: 30 of 360 days is about 0.08 and
  // amber, while the same 30 of 60 days would be green.
  EXPECT_EQ(view.color, Kit::amber);
}

TEST_F(ArmyBoxesTest, TheConvoyAndItsPrice) {
  const QString surcharge =
      QStringLiteral("ما ينقص المخزون يُشترى من السوق بزيادة 25%، والنقل البحري +25% والجسر الجوي +80%.");
  // The same convoy is priced twice, once with full stores and once with empty ones, so the
  // difference in the line comes from the stock alone.
  for (const bool stocked : {true, false}) {
    GameState s = fixtureState();
    own(s).stock[enumIndex(Good::food)] = stocked ? 1e6 : 0;
    own(s).stock[enumIndex(Good::fuel)] = stocked ? 1e6 : 0;
    s.market.prices[enumIndex(Good::food)] = 2;
    Army& a = boxArmy(s, province::kesMarsh);
    // 20 days left of 60 leave 40 to be carried.
    a.provisions = 20;
    const std::int64_t id = a.id;
    open(std::move(s));
    const ProvisionsView view = provisionsView(*controller, army(id));
    ASSERT_TRUE(view.convoy) << stocked;
    EXPECT_TRUE(view.convoyLine.startsWith(QStringLiteral("القافلة: "))) << view.convoyLine.toStdString();
    if (stocked) {
      EXPECT_TRUE(view.convoyLine.endsWith(QStringLiteral(" · براً عبر أرض صديقة · من المخزون")))
          << view.convoyLine.toStdString();
    } else {
      // 2 of food for the 40 days short, bought at 2 with the market's quarter on top.
      EXPECT_TRUE(
          view.convoyLine.endsWith(QStringLiteral(" · براً عبر أرض صديقة · تكلفة إضافية ") + Fmt::money(5)))
          << view.convoyLine.toStdString();
    }
    // The surcharge line explains the rules of pricing, so it reads the same whether or not this
    // convoy has to buy.
    EXPECT_EQ(view.surchargeLine, surcharge);
    // The view carries the finished command, bound to this army's id, for the button to send.
    EXPECT_EQ(view.send, GameCommand::resupply(id));
  }
}

TEST_F(ArmyBoxesTest, AFullArmyAsksForNoConvoy) {
  GameState s = fixtureState();
  Army& a = boxArmy(s, province::kesMarsh);
  // 60 days is the whole single-player period, so nothing is short and the convoy and surcharge
  // lines are left out.
  a.provisions = 60;
  const std::int64_t id = a.id;
  open(std::move(s));
  ProvisionsBox box(*controller, army(id), page);
  EXPECT_FALSE(box.view().convoy);
  EXPECT_TRUE(box.findChildren<QWidget*>(QStringLiteral("provisions-convoy")).isEmpty());
  EXPECT_TRUE(box.findChildren<QWidget*>(QStringLiteral("provisions-surcharge")).isEmpty());
  // The send button stays in place but disabled, unlike the two lines above, which are not built.
  EXPECT_FALSE(findByName<QAbstractButton>(&box, QStringLiteral("provisions-send"))->isEnabled());
}

// Three commands go out before an answer arrives, and the answers are then given in the order of
// sending: the convoy's success is announced, the switch's success is silent, and the switch's
// failure is announced as an error.
TEST_F(ArmyBoxesTest, SendAndTheQuietAutomaticSwitch) {
  GameState s = fixtureState();
  Army& a = boxArmy(s, province::kesMarsh);
  a.provisions = 5;
  const std::int64_t id = a.id;
  open(std::move(s));
  controller->online().setSession(&session);
  auto* box = new ProvisionsBox(*controller, army(id), page);
  box->show();
  findByName<QAbstractButton>(box, QStringLiteral("provisions-send"))->click();
  auto* automatic = findByName<SwitchRow>(box, QStringLiteral("provisions-auto"));
  automatic->click();
  // Until the sheet is drawn again the switch shows the army's flag.
  EXPECT_FALSE(automatic->on());
  // The second click asks for true again and not for false, because the command is derived from
  // the army's flag, which no answer has changed yet.
  automatic->click();
  EXPECT_EQ(session.sent,
            (std::vector<GameCommand>{GameCommand::resupply(id), GameCommand::autoSupply(id, true),
                                      GameCommand::autoSupply(id, true)}));
  session.answer(CommandResult::done("انطلقت قافلة الإمداد إلى الفيلق: مؤونتها ممتلئة"));
  EXPECT_EQ(toast(),
            std::make_pair(QStringLiteral("انطلقت قافلة الإمداد إلى الفيلق: مؤونتها ممتلئة"), false));
  session.answer(CommandResult::done("تم"));
  settle();
  // The empty pair means that toast() waited its full time and nothing came up.
  EXPECT_EQ(toast(), (std::pair<QString, bool>{}));
  session.answer(CommandResult::fail("لا يمكن الآن"));
  EXPECT_EQ(toast(), std::make_pair(QStringLiteral("لا يمكن الآن"), true));
}

TEST_F(ArmyBoxesTest, AlliesLine) {
  const QStringList six = {QStringLiteral("أ"), QStringLiteral("ب"), QStringLiteral("ج"),
                           QStringLiteral("د"), QStringLiteral("ه"), QStringLiteral("و")};
  EXPECT_EQ(
      alliesLine({}),
      QStringLiteral("ليس لنا حلفاء الآن: الحليف دولة بيننا وبينها معاهدة دفاع مشترك أو تكتل عسكري واحد."));
  EXPECT_EQ(alliesLine({QStringLiteral("أ")}), QStringLiteral("حلفاؤنا الآن: أ"));
  EXPECT_EQ(alliesLine(six), QStringLiteral("حلفاؤنا الآن: أ، ب، ج، د، ه، و"));
  // Six names are the most that are written out; a seventh becomes "and 1 others".
  EXPECT_EQ(alliesLine(six + QStringList{QStringLiteral("ز")}),
            QStringLiteral("حلفاؤنا الآن: أ، ب، ج، د، ه، و و1 غيرهم"));
}

// Kestria qualifies twice, through the pact and the military bloc, and must appear once; Baltora
// qualifies through the bloc alone. Sundar has just trade ties and is left out.
TEST_F(ArmyBoxesTest, AlliesByPactOrMilitaryBlocNamedOnce) {
  GameState s = fixtureState();
  signTreaty(s, TreatyType::defensePact, country::arvand, country::kestria);
  signTreaty(s, TreatyType::defensePact, country::mirel, country::arvand);
  signTreaty(s, TreatyType::freeTrade, country::arvand, country::sundar);
  // A defence pact with a country that is no longer alive makes no ally, so Mirel must be missing
  // from the list.
  s.countries[country::mirel].alive = false;
  Bloc military;
  military.id = "m";
  military.kind = "military";
  military.members = {country::kestria, country::arvand, country::baltora};
  Bloc trade;
  trade.id = "e";
  trade.kind = "economic";
  trade.members = {country::arvand, country::sundar};
  s.blocs = {military, trade};
  open(std::move(s));
  const GameState& w = controller->state();
  // Baltora is expected first although Kestria comes first in both the pact and the bloc, so the
  // result does not follow the order of signing or of membership.
  EXPECT_EQ(allyNames(w), (QStringList{QString::fromStdString(w.nameOf(country::baltora)),
                                       QString::fromStdString(w.nameOf(country::kestria))}));
  open(fixtureState());
  EXPECT_TRUE(allyNames(controller->state()).isEmpty());
}

TEST_F(ArmyBoxesTest, AllyGuardSwitchAndHelp) {
  for (const bool on : {false, true}) {
    GameState s = fixtureState();
    s.settings.online = true;
    Army& a = boxArmy(s, province::arvWest);
    a.allyGuard = on;
    const std::int64_t id = a.id;
    open(std::move(s));
    controller->online().setSession(&session);
    // The session and navigator serve both rounds, so what the first round recorded is cleared
    // before the second one counts.
    session.sent.clear();
    navigator.requests.clear();
    auto* box = new AllyGuardBox(*controller, army(id), page);
    box->show();
    EXPECT_EQ(box->view().subtitle,
              on ? QStringLiteral("جاهز: إن هوجم حليف وأنت غير متصل يتحرك هذا الجيش وحده للدفاع عنه")
                 : QStringLiteral("فعّله ليخرج هذا الجيش للدفاع عن حليف يُهاجَم، فقط حين تكون غير متصل"));
    auto* guard = findByName<SwitchRow>(box, QStringLiteral("ally-guard-switch"));
    EXPECT_EQ(guard->on(), on);
    guard->click();
    EXPECT_EQ(guard->on(), on);
    // The command asks for the opposite of the flag, while the switch itself keeps showing the
    // flag until the army changes.
    EXPECT_EQ(session.sent, std::vector<GameCommand>{GameCommand::allyGuard(id, !on)});
    findByName<QAbstractButton>(box, QStringLiteral("ally-guard-help"))->click();
    EXPECT_EQ(navigator.last<ShowHelpSheet>().topic, QStringLiteral("allyGuard"));
    while (!session.waiting.empty()) session.answer(CommandResult::done("تم"));
    // The answers still waiting have been delivered by now; their follow-up work runs before the
    // toast and the box are removed.
    settle();
    if (currentToast()) currentToast()->remove();
    delete box;
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
