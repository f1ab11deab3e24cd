// The operations room: the snapshot it takes, the spans it writes, the chips
// against the previous visit, the alert sections, the union price lines and
// the three tips.
#include <QLabel>

#include "features/game/ops_room.h"
#include "game/guidance_fixture.h"
#include "support/fake_online_session.h"
#include "ui/format.h"
#include "ui/game_sheet.h"

#include "engine/core/sim.h"
#include "model/council.h"
#include "model/enum_table.h"
#include "model/forces.h"
#include "model/wars.h"
#include "rules/goods.h"

namespace dravik {
// Checks the operations room as a chain. takeOpsSnapshot() returns the values of the previous
// visit and in the same call stores the present ones among the statistics; opsReport() compares
// the returned values with the live state; opsTips() reads the state on its own. The snapshot
// therefore has to be taken first and its result passed on, since a second call would return the
// values just written. Several tests skip the first link and hand opsReport() a snapshot made by
// hand.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runFrame;

// Green marks a gain, no change or no earlier value to compare with; red marks a loss, and also a
// tip of danger level.
constexpr unsigned int kGreen = 0xFF22C55E;
constexpr unsigned int kRed = 0xFFEF4444;

/// A country the advisor and the harms leave alone.
GameState quiet() {
  // Other tests lean on these values: the chips expect the treasury of 1000, and the tips test
  // asserts that adviseFor() finds nothing to say about this country.
  GameState s = fixtureState();
  CountryState& c = s.countries[static_cast<std::size_t>(s.player)];
  c.gdp = 100000;
  c.treasury = 1000;
  c.research.push_back(ResearchSlot{});
  return s;
}

class OpsRoomTest : public test::GuidanceTest {
 protected:
  // The settings go in before the controller opens. At pace 1 with six real minutes to a game day,
  // five days come out as the 30 minutes that the alert test expects.
  GameController& online(GameState state, double minutesPerDay = 6) {
    state.settings.minutesPerDay = minutesPerDay;
    state.settings.pace = 1;
    GameController& c = open(std::move(state));
    c.online().setSession(&link);
    return c;
  }
  /// Moves the online world on by `days`, bringing these notices with it.
  void arrive(GameController& c, std::int64_t days, std::vector<SimNotice> notices) {
    // Begins from quiet() and not from the current world, so settings and day are copied over by
    // hand. The stored visit is not copied: the "ops" statistics are the client's own, and
    // replaceState() carries them across.
    GameState next = quiet();
    next.settings = c.state().settings;
    next.day = c.state().day + days;
    c.replaceState(std::move(next), std::move(notices));
  }
  int owned(const GameController& c) const {
    return static_cast<int>(c.sim().index.owned(c.state().player).size());
  }

  test::FakeOnlineSession link;
};

TEST_F(OpsRoomTest, AgoInRealOrGameTime) {
  struct Case {
    double days;
    bool online;
    double minutes;
    const char* text;
  };
  // Online the days are turned into real minutes and rounded down. 9 days of 6 minutes are 54
  // minutes and 10 are one hour; 479 days are 47.9 hours, shown as 47, while 480 are 48 hours,
  // shown as two days. 500 days, 50 hours, still read as two. Offline, or with 0 minutes a day,
  // the text counts game days.
  const Case cases[] = {
      {5, true, 6, "قبل 30 دقيقة"},      {9, true, 6, "قبل 54 دقيقة"},      {10, true, 6, "قبل ساعة واحدة"},
      {100, true, 6, "قبل 10 ساعات"},    {479, true, 6, "قبل 47 ساعة"},     {480, true, 6, "قبل يومين"},
      {500, true, 6, "قبل يومين"},       {5, false, 6, "5 أيام في اللعبة"}, {5, true, 0, "5 أيام في اللعبة"},
      {0, false, 0, "0 يوماً في اللعبة"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(agoText(k.days, k.online, k.minutes), QString::fromUtf8(k.text)) << k.days << " " << k.online;
}

// Two snapshots on an unchanged world: the first returns nothing because no visit is stored, the
// second returns what the first one wrote.
TEST_F(OpsRoomTest, SnapshotKeepsThePreviousVisitAndWritesTheNewOne) {
  GameController& c = open(quiet());
  // Stored by the snapshot under "opsU13", the key read back below.
  c.stateForTests().market.unionTargets.insertOrAssign(enumIndex(Good::food), 1.3);
  const OpsSnapshot first = takeOpsSnapshot(c);
  EXPECT_TRUE(first.empty());
  const OpsReport report = opsReport(c, first);
  EXPECT_EQ(report.header, QStringLiteral("أول زيارة لغرفة العمليات: هذا ما جرى مؤخراً."));
  ASSERT_EQ(report.chips.size(), 2u);
  EXPECT_EQ(report.chips[0].value, QString::number(owned(c)));
  EXPECT_EQ(report.chips[1].value, Fmt::money(1000));
  // With no earlier visit there is no difference to show, so the chips carry the plain values.
  for (const OpsChip& chip : report.chips) EXPECT_EQ(chip.color, kGreen);

  const OpsSnapshot second = takeOpsSnapshot(c);
  EXPECT_EQ(second.at("opsDay"), static_cast<double>(c.state().day));
  EXPECT_EQ(second.at("opsProv"), owned(c));
  EXPECT_EQ(second.at("opsTre"), 1000);
  EXPECT_EQ(second.at("opsU13"), 1.3);
  // The day has not moved between the two visits, so the elapsed time is zero, yet the header no
  // longer speaks of a first visit.
  EXPECT_EQ(opsReport(c, second).header, QStringLiteral("منذ زيارتك السابقة (0 يوماً في اللعبة):"));
}

// A chip shows the present value and, in brackets, the change since the snapshot: 900 then and
// 1000 now gives +100, 1200 gives -200. No change, or a key missing from the snapshot as "opsTre"
// is in the last case, leaves the brackets out.
TEST_F(OpsRoomTest, ChipsAgainstThePreviousVisit) {
  GameController& c = open(quiet());
  const int n = owned(c);
  struct Case {
    OpsSnapshot was;
    QString provinces;
    unsigned int provincesColor;
    QString treasury;
    unsigned int treasuryColor;
  };
  const Case cases[] = {
      {{{"opsProv", n - 2}, {"opsTre", 900}},
       QString::number(n) + QStringLiteral(" (+2)"),
       kGreen,
       Fmt::money(1000) + QStringLiteral(" (") + Fmt::money(100, true) + QStringLiteral(")"),
       kGreen},
      {{{"opsProv", n + 1}, {"opsTre", 1200}},
       QString::number(n) + QStringLiteral(" (-1)"),
       kRed,
       Fmt::money(1000) + QStringLiteral(" (") + Fmt::money(-200, true) + QStringLiteral(")"),
       kRed},
      {{{"opsProv", n}}, QString::number(n), kGreen, Fmt::money(1000), kGreen},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.provinces.toStdString());
    const OpsReport r = opsReport(c, k.was);
    // An ASSERT, as both chips are indexed below; further chips would not fail the test.
    ASSERT_GE(r.chips.size(), 2u);
    EXPECT_EQ(r.chips[0].label, QStringLiteral("الأقاليم"));
    EXPECT_EQ(r.chips[0].value, k.provinces);
    EXPECT_EQ(r.chips[0].color, k.provincesColor);
    EXPECT_EQ(r.chips[1].label, QStringLiteral("الخزينة"));
    EXPECT_EQ(r.chips[1].value, k.treasury);
    EXPECT_EQ(r.chips[1].color, k.treasuryColor);
  }
}

TEST_F(OpsRoomTest, UnionTargetsThatMovedAtLeastFivePoints) {
  GameController& c = open(quiet());
  const QString food = QString::fromStdString(goodDef(Good::food).name);
  struct Case {
    double now;
    std::vector<QString> lines;
  };
  // Measured against 1.30 in points of the base price: 1.34 is 4 points away and stays silent,
  // 1.36 is 6 up and 1.20 is 10 down, and both give a line. Movement counts in either direction.
  const Case cases[] = {
      {1.30, {}},
      {1.34, {}},
      {1.36, {QStringLiteral("• ") + food + QStringLiteral(": 130% ← 136% من السعر الأساسي")}},
      {1.20, {QStringLiteral("• ") + food + QStringLiteral(": 130% ← 120% من السعر الأساسي")}},
  };
  for (const Case& k : cases) {
    c.stateForTests().market.unionTargets.insertOrAssign(enumIndex(Good::food), k.now);
    // The snapshot's day is today, so no alerts come into it and the "nothing" flag turns on the
    // union lines alone.
    const OpsReport r = opsReport(c, {{"opsDay", static_cast<double>(c.state().day)}, {"opsU13", 1.30}});
    EXPECT_EQ(r.unionLines, k.lines) << k.now;
    EXPECT_EQ(r.nothing, k.lines.empty()) << k.now;
  }
}

TEST_F(OpsRoomTest, AlertSectionsSinceThePreviousVisit) {
  auto notice = [](const std::string& text, std::optional<std::string> topic) {
    return SimNotice(NoticeKind::info, text, NoticeOptions{.topic = std::move(topic)});
  };
  struct Case {
    const char* name;
    std::vector<SimNotice> notices;
    std::vector<QString> titles;
    bool nothing;
  };
  std::vector<SimNotice> sevenWars;
  // Even numbers carry no topic and odd ones carry "war". All seven are expected under the war
  // heading, so an alert without a topic is counted there.
  for (int i = 0; i < 7; ++i)
    sevenWars.push_back(
        notice("w" + std::to_string(i), i % 2 ? std::optional<std::string>("war") : std::nullopt));
  // Sections come in a fixed order whatever order the notices arrived in, and diplomacy and
  // message share one, hence its count of 2. Research, economy and build alerts get no section,
  // but they still clear the "nothing" flag.
  const Case cases[] = {
      {"nothing", {}, {}, true},
      {"seven war alerts", sevenWars, {QStringLiteral("الهجمات والحرب (7)")}, false},
      {"research, economy and build only",
       {notice("r", "research"), notice("e", "economy"), notice("b", "build")},
       {},
       false},
      {"each section",
       {notice("d", "diplomacy"), notice("m", "message"), notice("c", "council"), notice("x", "world"),
        notice("w", "war")},
       {QStringLiteral("الهجمات والحرب (1)"), QStringLiteral("الصفقات والمعاهدات والرسائل (2)"),
        QStringLiteral("مجلس الأمن والعقوبات (1)"), QStringLiteral("الأسواق والعالم (1)")},
       false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameController& c = online(quiet());
    // Stores the day from which the alerts that arrive next are counted.
    takeOpsSnapshot(c);  // the first visit
    arrive(c, 5, k.notices);
    const OpsSnapshot was = takeOpsSnapshot(c);
    ASSERT_FALSE(was.empty());
    const OpsReport r = opsReport(c, was);
    EXPECT_EQ(r.header, QStringLiteral("منذ زيارتك السابقة (قبل 30 دقيقة):"));
    std::vector<QString> titles;
    for (const OpsSection& s : r.alerts) titles.push_back(s.title);
    EXPECT_EQ(titles, k.titles);
    EXPECT_EQ(r.nothing, k.nothing);
    // The name is a plain character pointer; the string_view makes this a comparison of the text
    // and not of addresses.
    if (k.name == std::string_view("seven war alerts")) {
      ASSERT_EQ(r.alerts.size(), 1u);
      // The title counts all seven, while the lines stop at the newest five, newest first.
      EXPECT_EQ(r.alerts[0].lines,
                (std::vector<QString>{QStringLiteral("• w6"), QStringLiteral("• w5"), QStringLiteral("• w4"),
                                      QStringLiteral("• w3"), QStringLiteral("• w2")}));
    }
    // The same day again: nothing new.
    const OpsSnapshot again = takeOpsSnapshot(c);
    // The snapshot before this one was taken on the same day, after the notices came in, so they
    // now belong to the previous visit.
    EXPECT_TRUE(opsReport(c, again).alerts.empty());
    controller.reset();
  }
}

TEST_F(OpsRoomTest, TipsFixedOnesFirstThenAdviceElseAllClear) {
  // Two armies of the enemy, one in the player's capital and one in a province of its own. The tip
  // must speak of one army, so the distant one is not counted.
  auto atWar = [](GameState& s) {
    War w;
    w.id = 1;
    w.attackers = {country::baltora};
    w.defenders = {s.player};
    s.wars.push_back(w);
    s.armies.push_back(Army(50, country::baltora, "الغزاة", province::arvCapital, {{UnitType::infantry, 5}}));
    s.armies.push_back(Army(51, country::baltora, "البعيد", province::balEast, {{UnitType::infantry, 5}}));
  };
  // 95 in the treasury at a loss of 10 a day lasts 9.5 days, which the tip shows as 10.
  auto deficit = [](GameState& s) {
    CountryState& c = s.countries[static_cast<std::size_t>(s.player)];
    c.treasury = 95;
    c.lastDayBalance = -10;
  };
  // One resolution with two measures; the 2 in the tip counts the measures. It has passed and runs
  // for another 30 days, so it is in force.
  auto sanctioned = [](GameState& s) {
    Resolution r;
    r.id = 9;
    r.type = ResolutionType::sanctions;
    r.target = s.player;
    r.state = "passed";
    r.until = s.day + 30;
    r.measures = {"trade", "arms"};
    s.council.resolutions.push_back(r);
  };
  const QString runway = QStringLiteral("الخزينة تكفي نحو %1 فقط بهذا العجز اليومي: خفّض الإنفاق أو زِد الدخل");
  struct Case {
    const char* name;
    std::function<void(GameState&)> set;
    std::vector<QString> fixed;  // advice fills the places left
  };
  const Case cases[] = {
      {"nothing fixed", [](GameState&) {}, {}},
      {"deficit", deficit, {runway.arg(QStringLiteral("10 أيام"))}},
      {"three fixed tips",
       [&](GameState& s) {
         atWar(s);
         deficit(s);
         sanctioned(s);
       },
       {QStringLiteral("جيش معادٍ واحد على حدودنا أو داخل أرضنا: وزّع جيوشك على الحدود من غرفة الحرب"),
        runway.arg(QStringLiteral("10 أيام")),
        QStringLiteral("علينا عقوبات من مجلس الأمن (2): راجعها في شاشة المجلس قبل أي صفقة")}},
  };
  // Runs the cases on two worlds. The quiet one draws no advice, as asserted below, so its first
  // case reaches the all-clear line.
  for (const GameState& base : {quiet(), fixtureState()}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(k.name);
      GameState s = base;
      k.set(s);
      GameController& c = open(std::move(s));
      // The expected list takes its advice from adviseFor() on the same controller. What is tested
      // is the order and the limit of three, not the wording of the advice.
      std::vector<QString> want = k.fixed;
      for (const Advice& a : adviseFor(c))
        if (want.size() < 3) want.push_back(a.title + QStringLiteral(": ") + a.text);
      // Settled before the all-clear line is added, since the list is no longer empty after that.
      const bool allClear = want.empty();
      if (allClear) want.push_back(QStringLiteral("كل شيء على ما يرام: استمر في البناء والتحالفات"));
      const std::vector<OpsTip> tips = opsTips(c);
      std::vector<QString> texts;
      for (std::size_t i = 0; i < tips.size(); ++i) {
        texts.push_back(tips[i].text);
        // Advice is attached to the places after the fixed tips. The all-clear line also stands
        // there but carries none.
        EXPECT_EQ(tips[i].advice.has_value(), i >= k.fixed.size() && !allClear) << i;
        if (tips[i].advice) {
          EXPECT_EQ(tips[i].color, tips[i].advice->level == AdviceLevel::danger ? kRed : 0xFF38BDF8u);
        }
      }
      EXPECT_EQ(texts, want);
    }
  }
  GameState calm = quiet();
  GameController& q = open(std::move(calm));
  ASSERT_TRUE(adviseFor(q).empty());
  ASSERT_EQ(opsTips(q).size(), 1u);
  EXPECT_EQ(opsTips(q).front().color, kGreen);

  // Online, 60 real minutes a game day: the runway in real hours.
  GameState s = quiet();
  // The same 9.5 days as above; at 60 real minutes a day they are 9.5 hours, shown as 10.
  deficit(s);
  GameController& c = online(std::move(s), 60);
  ASSERT_FALSE(opsTips(c).empty());
  EXPECT_EQ(opsTips(c).front().text, runway.arg(QStringLiteral("10 ساعات حقيقية")));
}

// Opening the sheet is itself the visit. It still greets a first visit although "opsDay" is stored
// by the time the test looks, so the report must come from the values held before the snapshot was
// written.
TEST_F(OpsRoomTest, SheetShowsTheReportAndTakesTheSnapshot) {
  GameController& c = open(quiet());
  showOpsRoom(page, c);
  runFrame();
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("ops-header"))->text(),
            QStringLiteral("أول زيارة لغرفة العمليات: هذا ما جرى مؤخراً."));
  EXPECT_TRUE(findByName(&app, QStringLiteral("ops-tip-0")));
  EXPECT_TRUE(findByName(&app, QStringLiteral("ops-empty")));
  EXPECT_NE(c.state().stats.get("opsDay"), nullptr);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
