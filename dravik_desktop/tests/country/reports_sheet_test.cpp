// The reports sheet: the alert rows and their groups, the world's headlines
// (nuclear programmes, wars, important news), the read count while it is open
// and a row that takes the player to its province.
#include <QLabel>
#include <QTest>

#include "features/country/feed_chip.h"
#include "features/country/reports_sheet.h"
#include "features/game/game_hud.h"
#include "game/guidance_fixture.h"
#include "ui/format.h"
#include "ui/link_copy.h"
#include "ui/map/map_camera.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "model/enum_table.h"
#include "model/wars.h"

namespace dravik {
// The helpers below are plain non-static functions with short names such as alert, texts and
// lines. This inline namespace, named by a macro, gives them a scope of their own, while code in
// dravik still reaches them unqualified.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;
using namespace std::chrono;

// The date is fixed at 5 January 2026 because the tests below compare the date string built from
// it. With no province given, the notice carries nullopt and its row names no place.
AlertEntry alert(NoticeKind kind, const char* text, std::optional<int> province = std::nullopt) {
  return {2026y / January / 5,
          std::make_shared<const SimNotice>(kind, text, NoticeOptions{.province = province})};
}

/// One alert of every kind, newest first in this order.
std::vector<AlertEntry> everyKind() {
  std::vector<AlertEntry> log;
  // The text of each alert is the name of its kind, so a list of row texts tells directly which
  // kinds passed a filter and in which order.
  for (NoticeKind kind : allValues<NoticeKind>()) log.push_back(alert(kind, toName(kind).data()));
  return log;
}

// Copies out only the texts, so that a whole list, order and length included, is compared in one
// expectation.
std::vector<QString> texts(const std::vector<ReportRow>& rows) {
  std::vector<QString> out;
  for (const ReportRow& r : rows) out.push_back(r.text);
  return out;
}

// The group argument has three outcomes: nullopt lets all nine kinds through, a known key keeps
// its own kinds, and an unknown key yields an empty list. The four groups hold 2 + 1 + 3 + 3 = 9
// kinds, so each kind belongs to exactly one group, and a new kind needs a place here too.
TEST(ReportGroupsTest, EachGroupKeepsItsKindsInTheLogsOrder) {
  const GameState s = fixtureState();
  const struct {
    std::optional<QString> group;
    std::vector<QString> kinds;
  } cases[] = {
      {std::nullopt,
       {"info", "success", "warning", "danger", "construction", "production", "war", "diplomacy", "event"}},
      {QStringLiteral("war"), {"danger", "war"}},
      {QStringLiteral("diplomacy"), {"diplomacy"}},
      {QStringLiteral("economy"), {"success", "construction", "production"}},
      {QStringLiteral("other"), {"info", "warning", "event"}},
      {QStringLiteral("unknown"), {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.group.value_or(QStringLiteral("all")).toStdString());
    // Rows must follow the log and not the group's own order. The war group gives danger before
    // war because the log built by everyKind has them that way round.
    EXPECT_EQ(texts(ourReports(s, everyKind(), k.group)), k.kinds);
  }
  std::vector<QString> keys, labels;
  for (const ReportGroup& g : reportGroups()) {
    keys.push_back(g.key);
    labels.push_back(g.label);
  }
  // The order is checked as well as the content. There is no key for "all", since that choice is
  // expressed by nullopt.
  EXPECT_EQ(keys, (std::vector<QString>{"war", "diplomacy", "economy", "other"}));
  EXPECT_EQ(labels, (std::vector<QString>{"حرب وهجمات", "دبلوماسية", "اقتصاد وبناء", "أحداث"}));
}

// Two passes: the first checks icon, colour and bare date for alerts without a province, the
// second checks how a province changes the secondary line and the row's target.
TEST(ReportGroupsTest, RowsWearTheirKindsLookAndNameTheirProvince) {
  const GameState s = fixtureState();
  const struct {
    NoticeKind kind;
    const char* icon;
    unsigned int color;
  } looks[] = {
      {NoticeKind::info, "info", 0xFF38BDF8},
      {NoticeKind::success, "check_circle", 0xFF22C55E},
      {NoticeKind::warning, "warning", 0xFFF59E0B},
      {NoticeKind::danger, "error", 0xFFEF4444},
      {NoticeKind::construction, "construction", 0xFF14B8A6},
      {NoticeKind::production, "precision_manufacturing", 0xFF38BDF8},
      {NoticeKind::war, "local_fire_department", 0xFFEF4444},
      {NoticeKind::diplomacy, "handshake", 0xFFA78BFA},
      {NoticeKind::event, "bolt", 0xFFF59E0B},
  };
  for (const auto& k : looks) {
    const std::vector<ReportRow> rows = ourReports(s, {alert(k.kind, "x")}, std::nullopt);
    // An assertion and not an expectation, because the lines after it index rows[0] and would read
    // past the end of an empty vector.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].icon, iconNamed(k.icon)) << toName(k.kind);
    EXPECT_EQ(rows[0].color, k.color) << toName(k.kind);
    EXPECT_EQ(rows[0].secondary, QStringLiteral("5 يناير 2026"));
    EXPECT_EQ(rows[0].province, std::nullopt);
  }
  const QString capital = QString::fromStdString(s.atlasRef().provinces[province::arvCapital].nameAr);
  // Two alerts of the same kind differ only in their province: one the atlas knows and one
  // numbered 9999, which it lacks. Both must still produce a row.
  const std::vector<ReportRow> placed = ourReports(
      s, {alert(NoticeKind::war, "هجوم", province::arvCapital), alert(NoticeKind::war, "بعيد", 9999)},
      std::nullopt);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].secondary, QStringLiteral("5 يناير 2026 · ") + capital);
  EXPECT_EQ(placed[0].province, province::arvCapital);
  // A province the atlas lacks is no place to go.
  EXPECT_EQ(placed[1].secondary, QStringLiteral("5 يناير 2026"));
  // The unknown number is dropped from the row altogether, so the row shows the date alone and has
  // no province to go to.
  EXPECT_EQ(placed[1].province, std::nullopt);
}

// Several kinds share a look on purpose of the table: politics, science and world have the same
// icon and colour, while war and military share the colour but not the icon. A change to one entry
// must keep these pairs in mind.
TEST(NewsLooksTest, EachNewsKindHasItsIconAndColour) {
  const struct {
    NewsKind kind;
    const char* icon;
    unsigned int color;
  } cases[] = {
      {NewsKind::war, "local_fire_department", 0xFFEF4444},
      {NewsKind::peace, "flag", 0xFF22C55E},
      {NewsKind::diplomacy, "handshake", 0xFFA78BFA},
      {NewsKind::economy, "trending_up", 0xFFF59E0B},
      {NewsKind::council, "gavel", 0xFFA78BFA},
      {NewsKind::military, "shield", 0xFFEF4444},
      {NewsKind::disaster, "warning_amber", 0xFFF59E0B},
      {NewsKind::politics, "public", 0xFF38BDF8},
      {NewsKind::science, "public", 0xFF38BDF8},
      {NewsKind::world, "public", 0xFF38BDF8},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(newsLook(k.kind).icon, iconNamed(k.icon)) << toName(k.kind);
    EXPECT_EQ(newsLook(k.kind).color, k.color) << toName(k.kind);
  }
}

// ---- The headlines -----------------------------------------------------------------------------

std::vector<QString> lines(const ReportSection& s) {
  return texts(s.rows);
}
// Wraps the state's name lookup as a QString, so the expected lines are built from the fixture's
// own country names instead of repeating them.
QString nameOf(const GameState& s, int c) {
  return QString::fromStdString(s.nameOf(c));
}

TEST(TopNewsTest, NuclearStatesOneLineEachByWarheadsAndProgress) {
  GameState s = fixtureState();
  // Wipes nuclear data from all countries, so that the counts and rows below come only from the
  // values this test sets.
  for (CountryState& c : s.countries) {
    c.warheads = 0;
    c.nuclearProgress = 0;
    c.nuclearIllegal = false;
  }
  s.news.clear();
  s.wars.clear();
  {
    // With nothing to report the three sections still come back, in the fixed order nuclear, wars,
    // news. Each then has no rows and its own empty text, and the first two titles count 0.
    const std::vector<ReportSection> empty = topNews(s);
    ASSERT_EQ(empty.size(), 3u);
    EXPECT_EQ(empty[0].title, QStringLiteral("البرامج النووية (0)"));
    EXPECT_EQ(empty[0].empty, QStringLiteral("لا دولة بدأت برنامجاً نووياً."));
    EXPECT_EQ(empty[1].title, QStringLiteral("الحروب الجارية (0)"));
    EXPECT_EQ(empty[1].empty, QStringLiteral("لا حروب الآن."));
    EXPECT_EQ(empty[2].title, QStringLiteral("أهم أخبار العالم"));
    EXPECT_EQ(empty[2].empty, QStringLiteral("لا أخبار كبيرة بعد."));
    for (const ReportSection& section : empty) EXPECT_TRUE(section.rows.empty());
  }
  auto& k = s.countries;
  // The sort value is warheads plus progress: kestria 2 + 0.3 = 2.3, arvand 1, then baltora and
  // sundar at 0.456 each. Mirel's 5 would lead, but a fallen country is left out, so the title
  // counts 4. The progress 0.456 is shown as 46%.
  k[country::baltora].nuclearProgress = 0.456;  // 0.456
  k[country::kestria].warheads = 2;             // 2.3, a programme running as well
  k[country::kestria].nuclearProgress = 0.3;
  k[country::sundar].nuclearProgress = 0.456;  // equal to baltora: the world's order
  k[country::sundar].nuclearIllegal = true;
  k[country::mirel].warheads = 5;
  k[country::mirel].alive = false;  // fallen: gone from the list
  k[country::arvand].warheads = 1;  // the player's own
  k[country::arvand].nuclearIllegal = true;
  // The section is held by value, so it doesn't depend on the temporary vector that topNews
  // returned.
  const ReportSection nuclear = topNews(s)[0];
  EXPECT_EQ(nuclear.title, QStringLiteral("البرامج النووية (4)"));
  EXPECT_EQ(
      lines(nuclear),
      (std::vector<QString>{
          nameOf(s, country::kestria) + QStringLiteral(": تملك سلاحاً نووياً"),
          nameOf(s, country::arvand) + QStringLiteral(": تملك سلاحاً نووياً (رغم رفض مجلس الأمن)"),
          nameOf(s, country::baltora) + QStringLiteral(": برنامج نووي قيد التنفيذ 46%"),
          nameOf(s, country::sundar) + QStringLiteral(": برنامج نووي قيد التنفيذ 46% (رغم رفض مجلس الأمن)"),
      }));
  // The check on rows[1] holds only if the player is arvand, so this is settled before the player
  // and computer labels are compared.
  ASSERT_EQ(s.player, country::arvand);
  EXPECT_EQ(nuclear.rows[1].secondary, QStringLiteral("لاعب"));
  EXPECT_EQ(nuclear.rows[0].secondary, QStringLiteral("دولة يديرها الحاسوب"));
  // The look follows what the country has: rows[0] owns warheads, even though its programme runs
  // as well, and rows[2] has only a programme.
  EXPECT_EQ(nuclear.rows[0].icon, iconNamed("dangerous"));
  EXPECT_EQ(nuclear.rows[0].color, 0xFFEF4444u);
  EXPECT_EQ(nuclear.rows[2].icon, iconNamed("science"));
  EXPECT_EQ(nuclear.rows[2].color, 0xFFF59E0Bu);
  for (const ReportRow& r : nuclear.rows) EXPECT_EQ(r.province, std::nullopt);
}

TEST(TopNewsTest, ActiveWarsByTheirLeadersSinceTheirStart) {
  // Both scenarios use start day 10 and expect 11 January, each in its own year. Day 0 is thus 1
  // January of the scenario's first year, and the date must not be tied to one fixed era.
  const struct {
    const char* scenario;
    const char* since;
  } eras[] = {{"world2026", "منذ 11 يناير 2026"}, {"medieval1200", "منذ 11 يناير 1200"}};
  for (const auto& e : eras) {
    SCOPED_TRACE(e.scenario);
    GameState s = fixtureState(e.scenario);
    s.wars.clear();
    // Writes through this reference are finished before the next startWar call, so nothing relies
    // on it staying valid while the list of wars grows.
    War& first = startWar(s, country::baltora, country::kestria);
    first.startDay = 10;
    // A second attacker joins, yet the expected line still names only baltora against kestria, the
    // leaders of the two sides.
    first.attackers.push_back(country::sundar);
    War& ended = startWar(s, country::arvand, country::mirel);
    // An ended war stays in the state but must be neither listed nor counted: three wars are
    // started and the title says 2.
    ended.active = false;
    War& second = startWar(s, country::mirel, country::sundar);
    second.startDay = 10;
    const ReportSection wars = topNews(s)[1];
    EXPECT_EQ(wars.title, QStringLiteral("الحروب الجارية (2)"));
    EXPECT_EQ(lines(wars),
              (std::vector<QString>{
                  nameOf(s, country::baltora) + QStringLiteral(" ضد ") + nameOf(s, country::kestria),
                  nameOf(s, country::mirel) + QStringLiteral(" ضد ") + nameOf(s, country::sundar),
              }));
    EXPECT_EQ(wars.rows[0].secondary, QString::fromUtf8(e.since));
    EXPECT_EQ(wars.rows[0].icon, iconNamed("local_fire_department"));
  }
}

// Of the 60 items, the 20 on days divisible by 3 are minor, which leaves 40 important ones for 30
// places. The rows run 59, 58, 56, 55 and so on down to day 16.
TEST(TopNewsTest, OnlyTheThirtyNewestImportantItems) {
  GameState s = fixtureState();
  s.news.clear();
  // Stored newest first: day 60 down to day 1, every third item minor.
  for (int day = 60; day >= 1; --day) {
    NewsItem item(day, NewsKind::diplomacy, "خبر " + std::to_string(day));
    // Days divisible by 3 get importance 1. The others get 2 when even and 3 when odd, so day 58
    // has 2 and day 59 has 3. Both levels must appear, and the order stays by day, not by
    // importance.
    item.importance = day % 3 == 0 ? 1 : 2 + day % 2;
    // Only day 59, the newest important item, gets a body and a province, so rows[0] shows the
    // full form and rows[1] the plain one.
    if (day == 59) {
      item.bodyAr = "تفاصيل";
      item.province = province::balCapital;
    }
    s.news.push_back(std::move(item));
  }
  const ReportSection news = topNews(s)[2];
  ASSERT_EQ(news.rows.size(), 30u);
  int expected = 60;
  for (const ReportRow& r : news.rows) {
    while (expected % 3 == 0) --expected;
    // A prefix is compared because the row of day 59 has its body appended after a line break. The
    // days expected here all have two digits, so one number can't pass as the start of another.
    EXPECT_TRUE(r.text.startsWith(QStringLiteral("خبر ") + QString::number(expected)))
        << r.text.toStdString();
    --expected;
  }
  const QString capital = QString::fromStdString(s.atlasRef().provinces[province::balCapital].nameAr);
  EXPECT_EQ(news.rows[0].text, QStringLiteral("خبر 59\nتفاصيل"));
  // Day 59 falls on 1 March: January's 31 days and February's 28 make 59, counted from day 0 on 1
  // January. Day 58 is therefore 28 February.
  EXPECT_EQ(news.rows[0].secondary, QStringLiteral("1 مارس 2026 · ") + capital);
  EXPECT_EQ(news.rows[0].province, province::balCapital);
  EXPECT_EQ(news.rows[1].text, QStringLiteral("خبر 58"));
  EXPECT_EQ(news.rows[1].secondary, QStringLiteral("28 فبراير 2026"));
  EXPECT_EQ(news.rows[1].icon, iconNamed("handshake"));
}

// ---- The sheet ---------------------------------------------------------------------------------

class ReportsSheetTest : public test::GuidanceTest {
 protected:
  // Returns null unless exactly one sheet exists under the app. A closed sheet that still awaits
  // deletion counts too, so deferred deletes must run before a reopened sheet can be found.
  SheetRoute* sheet() {
    const QList<SheetRoute*> sheets = app.findChildren<SheetRoute*>();
    return sheets.size() == 1 ? sheets.front() : nullptr;
  }
  // Counts rows by their object names from 0 until one is absent, so it relies on names numbered
  // without a gap. A sheet must be open, as the pointer isn't checked.
  int rows() {
    int n = 0;
    while (sheet()->findChild<ReportsSheetRow*>(QStringLiteral("report-row-") + QString::number(n))) ++n;
    return n;
  }
  // The row's first label is taken as its text. A row that isn't found gives an empty string.
  QString rowText(int i) {
    auto* row = findByName<ReportsSheetRow>(sheet(), QStringLiteral("report-row-") + QString::number(i));
    return row ? row->findChildren<QLabel*>().value(0)->text() : QString();
  }
  // Runs a frame and the deferred deletes after the press, so that replaced widgets are gone
  // before a test counts rows or looks them up by name. A failed assertion here leaves only this
  // helper; the calling test goes on.
  void click(const QString& name) {
    auto* w = findByName<QWidget>(sheet(), name);
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton);
    runFrame();
    runDeferredDeletes();
  }
  /// One game day on the controller's clock, bringing these notices.
  void day(GameController& c, std::vector<std::pair<NoticeKind, std::string>> notices) {
    // The notices are queued before time moves, since it is the coming day that delivers them.
    for (auto& [kind, text] : notices) queue(c, kind, text);
    c.clock().setSpeed(1);
    // The fixture's clock is advanced by the length of a day at speed 1, so the index must match
    // the speed set just above. Pausing afterwards keeps later frames from starting another day.
    clock.advance(DayClock::kDayMs[1]);
    c.clock().pause();
    runFrame();
  }
};

TEST_F(ReportsSheetTest, OpeningReadsEveryAlertAndKeepsReadingWhileOpen) {
  GameController& c = open(fixtureState());
  day(c, {{NoticeKind::war, "هجوم على الحدود"}, {NoticeKind::diplomacy, "عرض معاهدة"}});
  // A lower bound and not an exact count, because the day itself may bring alerts besides the two
  // queued. Later checks compare with the log's size for the same reason.
  ASSERT_GE(c.alerts().unread(), 2);
  int closed = 0;
  // The callback captures the counter by reference, so the counter must outlive the sheet. It is
  // checked after closing to have run exactly once.
  showReports(page, c, [&] { ++closed; });
  runFrame();
  ASSERT_NE(sheet(), nullptr);
  EXPECT_DOUBLE_EQ(sheet()->heightFraction(), 0.9);
  // At its cap whatever the list's length, so a tab or a filter never resizes it.
  const int cap = static_cast<int>(sheet()->height() * 0.9);
  // The outer sheet() is the route that covers the page, the inner one its visible panel. The cast
  // cuts the fraction off: a height of 605 would give 544.5 and so a cap of 544.
  EXPECT_EQ(sheet()->sheet()->height(), cap);
  EXPECT_EQ(c.alerts().read(), static_cast<int>(c.alerts().log().size()));
  EXPECT_EQ(c.alerts().unread(), 0);
  EXPECT_EQ(rows(), static_cast<int>(c.alerts().log().size()));
  EXPECT_TRUE(findByName<FeedChip>(sheet(), QStringLiteral("reports-chip-all"))->selected());
  EXPECT_TRUE(findByName<FeedChip>(sheet(), QStringLiteral("reports-tab-ours"))->selected());

  // A new alert comes in at the top, already read. The tabs and chips stay the same widgets: a press
  // before the day and its release after it make one click.
  const QPointer<FeedChip> warChip = findByName<FeedChip>(sheet(), QStringLiteral("reports-chip-war"));
  const QPointer<FeedChip> worldTab = findByName<FeedChip>(sheet(), QStringLiteral("reports-tab-world"));
  day(c, {{NoticeKind::danger, "صاروخ قادم"}});
  // Any chip that had been scheduled for deletion is really destroyed here, before the pointers
  // are compared.
  runDeferredDeletes();
  EXPECT_TRUE(warChip && warChip == findByName<FeedChip>(sheet(), QStringLiteral("reports-chip-war")));
  EXPECT_TRUE(worldTab && worldTab == findByName<FeedChip>(sheet(), QStringLiteral("reports-tab-world")));
  EXPECT_EQ(c.alerts().unread(), 0);
  EXPECT_EQ(rowText(0), QString::fromStdString(c.alerts().log().front().notice->text));
  EXPECT_EQ(rows(), static_cast<int>(c.alerts().log().size()));

  // The war chip keeps war and danger alerts only.
  click(QStringLiteral("reports-chip-war"));
  EXPECT_TRUE(findByName<FeedChip>(sheet(), QStringLiteral("reports-chip-war"))->selected());
  EXPECT_FALSE(findByName<FeedChip>(sheet(), QStringLiteral("reports-chip-all"))->selected());
  const auto wars = ourReports(c.state(), c.alerts().log(), QStringLiteral("war"));
  // At least two are needed, the war alert of the first day and the danger alert of the second, so
  // that the filter is shown to keep both kinds.
  ASSERT_GE(wars.size(), 2u);
  EXPECT_EQ(rows(), static_cast<int>(wars.size()));
  // Tapping the selected chip keeps it.
  click(QStringLiteral("reports-chip-war"));
  EXPECT_TRUE(findByName<FeedChip>(sheet(), QStringLiteral("reports-chip-war"))->selected());
  // The frame and the deferred deletes let the old route go, so that sheet() finds a single one
  // after the reopening below.
  sheet()->close();
  runFrame();
  runDeferredDeletes();
  EXPECT_EQ(closed, 1);

  // Once closed it reads nothing more; reopened it starts at "الكل".
  day(c, {{NoticeKind::info, "خبر"}});
  EXPECT_GE(c.alerts().unread(), 1);
  showReports(page, c);
  runFrame();
  EXPECT_EQ(c.alerts().unread(), 0);
  EXPECT_TRUE(findByName<FeedChip>(sheet(), QStringLiteral("reports-chip-all"))->selected());
  EXPECT_EQ(rows(), static_cast<int>(c.alerts().log().size()));
}

TEST_F(ReportsSheetTest, AGroupWithoutAlertsSaysSoWhileTheLogHasOthers) {
  GameController& c = open(fixtureState());
  day(c, {{NoticeKind::war, "هجوم"}});
  // This precondition keeps the test meaningful: if the simulated day brought a diplomatic alert
  // by itself, the chip would show a row and no hint.
  ASSERT_TRUE(ourReports(c.state(), c.alerts().log(), QStringLiteral("diplomacy")).empty())
      << "the fixture's first day brought a diplomatic alert";
  showReports(page, c);
  runFrame();
  // With "all" selected the log has rows, so the hint must be absent. It appears only once the
  // chosen group matches nothing.
  EXPECT_EQ(sheet()->findChild<EmptyHint*>(QStringLiteral("reports-empty")), nullptr);
  click(QStringLiteral("reports-chip-diplomacy"));
  auto* empty = findByName<EmptyHint>(sheet(), QStringLiteral("reports-empty"));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->findChild<QLabel*>()->text(), QString::fromUtf8(kNoReportsText));
  EXPECT_EQ(rows(), 0);
}

TEST_F(ReportsSheetTest, ARowWithAProvinceClosesTheSheetAndGoesThere) {
  GameController& c = open(fixtureState());
  // The viewport is fixed at 800 by 600 so that its middle, (400, 300), is known when the camera
  // is checked at the end.
  c.map().camera().setViewport(QSizeF(800, 600));
  queue(c, NoticeKind::war, "سقوط المدينة", {.province = province::balCapital});
  // No new notices are passed; the day only delivers the one queued above, which needed a province
  // and so couldn't go through the helper's pairs.
  day(c, {});
  showReports(page, c);
  runFrame();
  // The alert's place isn't assumed, as the day may add others around it. The index in ourReports
  // is also the number in the row's object name, which makes it usable for the click.
  int placed = -1;
  const auto all = ourReports(c.state(), c.alerts().log(), std::nullopt);
  for (std::size_t i = 0; i < all.size() && placed < 0; ++i)
    if (all[i].province == province::balCapital) placed = static_cast<int>(i);
  ASSERT_GE(placed, 0);
  click(QStringLiteral("report-row-") + QString::number(placed));
  EXPECT_TRUE(app.findChildren<SheetRoute*>().isEmpty() ||
              app.findChildren<SheetRoute*>().front()->isHidden() || !sheet());
  EXPECT_EQ(c.selection().selectedProvince(), province::balCapital);
  // The jump both selects the province and moves the camera: zoom 3, with the province's map
  // position under the middle of the viewport. The small tolerances allow for floating-point
  // conversion.
  EXPECT_NEAR(c.map().camera().zoom(), 3.0, 1e-6);
  const ProvinceDef& def = c.state().atlasRef().provinces[province::balCapital];
  const QPointF middle = c.map().camera().toWorld(QPointF(400, 300));
  EXPECT_NEAR(middle.x(), def.mapX, 1e-3);
  EXPECT_NEAR(middle.y(), def.mapY, 1e-3);
}

TEST_F(ReportsSheetTest, TheWorldTabListsTheHeadlinesAndLettersOfTheAdministrationCarryTheirLinks) {
  // Removing the fixture's wars and starting one makes the war count exactly 1. The state is
  // prepared before open, which takes it over by move, so s isn't used afterwards.
  GameState s = fixtureState();
  s.wars.clear();
  startWar(s, country::baltora, country::kestria);
  s.countries[country::sundar].nuclearProgress = 0.5;
  GameController& c = open(std::move(s));
  // Both notices contain a link and differ in their opening words, so the copy buttons must depend
  // on the sender's wording and not on the link alone.
  queue(c, NoticeKind::info, "رسالة من إدارة اللعبة: https://example.org/rules");
  queue(c, NoticeKind::info, "رابط عادي https://example.org/other");
  day(c, {});
  showReports(page, c);
  runFrame();
  // Only the administration's letter gets copy buttons for its links.
  const QList<LinkCopyButtons*> copies = sheet()->findChildren<LinkCopyButtons*>();
  ASSERT_EQ(copies.size(), 1);
  EXPECT_TRUE(copies.front()->parentWidget()->findChildren<QLabel*>().value(0)->text().contains(
      QStringLiteral("إدارة اللعبة")));

  // Measured on the first tab, to be compared after the switch: the panel keeps its height though
  // the two tabs hold different content.
  const int height = sheet()->sheet()->height();
  click(QStringLiteral("reports-tab-world"));
  EXPECT_TRUE(findByName<FeedChip>(sheet(), QStringLiteral("reports-tab-world"))->selected());
  EXPECT_EQ(sheet()->sheet()->height(), height);
  // The group chips belong to the alerts tab and must be gone from the world tab, not merely
  // unselected.
  EXPECT_EQ(sheet()->findChild<QWidget*>(QStringLiteral("reports-chip-all")), nullptr);
  std::vector<QString> titles;
  // The sections are named by position, so this also checks that the sheet keeps the order in
  // which topNews returns them.
  for (int i = 0; i < 3; ++i) {
    auto* title = findByName<SectionTitle>(sheet(), QStringLiteral("top-section-") + QString::number(i));
    ASSERT_NE(title, nullptr);
    titles.push_back(title->findChildren<QLabel*>().value(0)->text());
  }
  EXPECT_EQ(titles[0], QStringLiteral("البرامج النووية (1)"));
  EXPECT_EQ(titles[1], QStringLiteral("الحروب الجارية (1)"));
  EXPECT_EQ(titles[2], QStringLiteral("أهم أخبار العالم"));
  EXPECT_NE(sheet()->findChild<ReportsSheetRow*>(QStringLiteral("top-row-0")), nullptr);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
