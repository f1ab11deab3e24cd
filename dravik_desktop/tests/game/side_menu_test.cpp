// The game's side menu: which rows stand in each kind of game and where each
// leads, the badges, the header, the two switches, leaving the game, and the
// tap that closes the menu before its action runs.
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <any>
#include <functional>

#include "app/kelvora_app.h"
#include "features/game/game_screen.h"
#include "features/game/side_menu.h"
#include "game/game_screen_fixture.h"
#include "game/guidance_fixture.h"
#include "game/request_text.h"
#include "support/fake_online_session.h"
#include "support/recording_audio.h"
#include "ui/toast.h"
#include "ui/wax_seal.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "model/game_state.h"
#include "model/proposals.h"

namespace dravik {
// Tests the menu at two levels. SideMenuRowsTest reads sideMenuRows and sideMenuHeader as plain
// data from small fixture worlds, compares them with kRows, and runs row actions against a
// recording navigator whose requests describe() turns into text. SideMenuScreenTest opens the game
// page, finds entries by object name, taps them and watches the drawer, toasts, music, saves and
// page stack. On the page an action runs only on the turn after the tap, so those tests run a
// frame between tapping and checking. Tests that go through several worlds reset the controller
// before opening the next one.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;
using Request = Navigator::Request;

// The kinds of game the rows are shown in.
constexpr unsigned kSolo = 1;      // single player, modern
// Each kind is a bit of its own, so a row can belong to several. kSolo | kRound is 5, and 5 &
// kMedieval is 0, which keeps such a row out of the medieval list.
constexpr unsigned kMedieval = 2;  // single player, medieval
constexpr unsigned kRound = 4;     // online modern round whose world is marked online and has straits
// A new kind has to be added here too, or the rows marked kAll will be missing from its expected
// list.
constexpr unsigned kAll = kSolo | kMedieval | kRound;

// One expected row, whose position in kRows is also its expected position in the menu. Wording
// that differs by era goes into `medieval`, or into two rows with separate masks, as the first two
// headings do.
struct Row {
  const char* label;     // "# " opens a group heading, "---" is the divider
  const char* medieval;  // the medieval label; none: the same
  const char* opens;     // what `describe` gives for the request; empty: a switch, not a panel
  unsigned shown;
};

// The order is compared as well as the text, so a new menu row needs its line at the right place
// with the right mask. The store test also counts the kRound rows of this table.
const Row kRows[] = {
    {"# الدولة", nullptr, "", kSolo | kRound},
    {"# المملكة", nullptr, "", kMedieval},
    {"البلاط والسلالة: العرش والمصاهرة والجزية", nullptr, "showCourtSheet", kMedieval},
    {"فريق الحكم: ادعُ مساعدين", nullptr, "showTeamSheet", kRound},
    {"السياسة الداخلية", nullptr, "showPoliticsSheet", kAll},
    {"الوزراء ونائب الرئيس", "الوزراء والوزير الأكبر", "showMinisters", kAll},
    {"البحث والتطوير", "العلوم والصنائع", "showResearchSheet", kAll},
    {"التقارير", nullptr, "showReports", kAll},
    {"الخريطة", nullptr, "openMap", kAll},
    {"# الاقتصاد", nullptr, "", kAll},
    {"التضخم: الأسباب والحلول", nullptr, "showInflationSheet", kAll},
    {"الاقتصاد الوطني والميزانية", nullptr, "showEconomySheet 0", kAll},
    {"ما يضر دولتك وكيف تصلحه", nullptr, "showHarms", kAll},
    {"البنك والقروض والتحويلات", "بيت المال والقروض", "showFinanceSheet 0", kAll},
    {"المنشآت", nullptr, "showBuildings 0", kAll},
    {"المشاريع العظمى", nullptr, "showWondersSheet", kSolo | kRound},
    {"سوق اللعبة", nullptr, "showMarket", kAll},
    {"سوق المواد بين الدول", nullptr, "showBazaar", kAll},
    {"سوق السلاح بين الدول", nullptr, "showBazaar arms", kAll},
    {"السندات الحكومية", nullptr, "showBondsSheet", kRound},
    {"المحكمة الدولية", nullptr, "showWorldCourt", kRound},
    {"صحيفة العالم", nullptr, "showPressSheet", kRound},
    {"اتحادات المنتجين والأسعار العالمية", nullptr, "showUnionsSheet", kRound},
    {"سوق الأراضي", nullptr, "showBazaar lands", kAll},
    {"الاقتصاد العالمي والأزمات", "أسواق العالم", "showWorldEconomy", kAll},
    {"# الجيش والحرب", nullptr, "", kAll},
    {"غرفة الحرب: القوات البرية", nullptr, "showWarRoom tab 0", kAll},
    {"الحروب والسلام", nullptr, "showWarRoom tab 3", kAll},
    {"العمليات الجارية", nullptr, "showWarRoom tab 1", kAll},
    {"القوات المسلحة والإنتاج", "الجيوش ودور السلاح", "showMilitarySheet 0", kAll},
    {"القوات الجوية: الأسراب ونقل الطائرات", nullptr, "showWarRoom air", kSolo | kRound},
    {"القوات البحرية", nullptr, "showWarRoom sea", kAll},
    {"الدفاع الجوي والصاروخي", nullptr, "showWarRoom tab 2", kSolo | kRound},
    {"الضربات الصاروخية", nullptr, "showMilitarySheet 3", kSolo | kRound},
    {"القواعد العسكرية", "الحاميات خارج الحدود", "showBasesSheet", kAll},
    {"البرنامج النووي", nullptr, "showNuclearSheet", kSolo | kRound},
    {"المضائق", nullptr, "showStraits", kAll},  // both fixture atlases hold straits
    {"شراء حماية 6 ساعات", nullptr, "showProtectionSheet", kRound},
    {"الأقاليم المحتلة", nullptr, "showOccupiedSheet", kAll},
    {"التمويل الحربي", nullptr, "showWarFundSheet", kRound},
    {"# الدبلوماسية", nullptr, "", kAll},
    {"الدبلوماسية والمعاهدات والتكتلات", nullptr, "showDiplomacySheet 1", kAll},
    {"مجلس الأمن والانتخابات", nullptr, "showCouncilSheet", kSolo | kRound},
    {"الاستخبارات", "العيون والجواسيس", "showIntelSheet", kAll},
    {"دولة اللجوء السياسي", nullptr, "showRefuge", kRound},
    {"# التواصل والأخبار", nullptr, "", kAll},
    {"الرسائل ومحادثات التكتلات", nullptr, "showLetters inbox", kAll},
    {"المنبر الدولي", nullptr, "showWorldChat", kAll},
    {"الأخبار العالمية", "أخبار الممالك", "showNewsSheet", kAll},
    {"# الترتيب والجوائز", nullptr, "", kAll},
    {"الترتيب العالمي", nullptr, "showRankingSheet", kAll},
    {"ترتيب الجولة والجوائز", nullptr, "showSeason", kRound},
    {"# اللعبة", nullptr, "", kAll},
    {"أهداف القائد", nullptr, "showGoalsSheet", kAll},
    {"المستشار", nullptr, "showAdvisorSheet", kAll},
    {"دليل المبتدئين", nullptr, "showGuide", kAll},
    {"كيف ألعب؟", nullptr, "showHelpSheet without a controller", kAll},
    {"متجر الزنتار", nullptr, "showStore", kRound},
    {"الإنجازات", nullptr, "showAchievements of this profile", kAll},
    {"حفظ اللعبة", nullptr, "showSaveSheet", kSolo | kMedieval},
    {"الإعدادات", nullptr, "showSettingsSheet", kSolo | kMedieval},
    {"الموسيقى: تعمل", nullptr, "", kAll},
    {"المؤثرات: تعمل", nullptr, "", kAll},
    {"---", nullptr, "", kAll},
    {"القائمة الرئيسية", nullptr, "", kSolo | kMedieval},
    {"مغادرة (العالم يستمر)", nullptr, "", kRound},
};

// The cast throws std::bad_any_cast when the request holds another entry type, so callers compare
// the request's name first.
template <class E>
const E& as(const Request& r) {
  return test::entryOf<E>(r);
}

/// The request's entry name with the options that tell the menu's targets apart.
QString describe(const Request& r, const GameController& c) {
  const std::string_view n = r.name;
  // The shared text already carries tabs and sections; only the options that matter to this menu
  // are added below.
  QString out = test::describeRequest(r);
  auto add = [&out](const QString& part) { out += QLatin1Char(' ') + part; };
  if (n == OpenMap::name) {
    const OpenMap& m = as<OpenMap>(r);
    // Any departure from a default OpenMap alters the text. The table expects a bare "openMap", so
    // a preset province, pick or zoom makes the comparison fail.
    if (m.province || m.pick || m.zoom != OpenMap{}.zoom) add(QStringLiteral("with options"));
  }
  // The table expects the name alone, so a menu row that asked for breaking news would fail here.
  if (n == ShowNewsSheet::name && as<ShowNewsSheet>(r).breaking) add(QStringLiteral("breaking"));
  if (n == ShowHelpSheet::name) {
    if (as<ShowHelpSheet>(r).topic) add(*as<ShowHelpSheet>(r).topic);
    // The help row is expected to pass no controller, and this text is how the table says so. A
    // topic would be added as well and break the match.
    if (!r.call.controller) add(QStringLiteral("without a controller"));
  }
  // Compares addresses: the request must carry the controller's own profile object, and assets as
  // well. If either is missing the suffix is left off and the row fails.
  if (n == ShowAchievements::name && as<ShowAchievements>(r).profile == &c.profile() &&
      as<ShowAchievements>(r).assets)
    add(QStringLiteral("of this profile"));
  return out;
}

/// The rows as the table writes them.
std::vector<std::string> written(const std::vector<SideMenuRow>& rows) {
  std::vector<std::string> out;
  for (const SideMenuRow& row : rows) {
    switch (row.kind) {
      case SideMenuRow::Kind::heading:
        // The prefix keeps headings apart from entries once all kinds of row are plain strings, so
        // one comparison covers kind, text and order.
        out.push_back("# " + row.label.toStdString());
        break;
      case SideMenuRow::Kind::divider:
        out.push_back("---");
        break;
      case SideMenuRow::Kind::entry:
        out.push_back(row.label.toStdString());
        break;
    }
  }
  return out;
}

// Finds an entry by its key, or gives null; headings and the divider are passed over. The pointer
// points into `rows`, so with a temporary list it may be used only within the same expression.
const SideMenuRow* rowNamed(const std::vector<SideMenuRow>& rows, const char* key) {
  for (const SideMenuRow& row : rows)
    if (row.kind == SideMenuRow::Kind::entry && row.key == QLatin1String(key)) return &row;
  return nullptr;
}

// Works on the rows without building the game page; actions are run with the fixture's bare page
// as their view.
class SideMenuRowsTest : public test::GuidanceTest {
 protected:
  GameController& openKind(unsigned kind, std::optional<RoundInfo> round = std::nullopt) {
    // Only kMedieval gets the medieval world; the online round is a modern one.
    GameState s = fixtureState(kind == kMedieval ? "medieval1200" : "world2026");
    // An online round needs both marks: this setting in the saved world, and the session attached
    // after opening.
    if (kind == kRound) s.settings.online = true;
    GameController& c = open(std::move(s));
    if (kind == kRound) {
      // Set before the session is attached, so the rows never see a session with an older round.
      // Left empty, it stands for a round not told yet.
      session.info = std::move(round);
      c.online().setSession(&session);
    }
    return c;
  }

  test::FakeOnlineSession session;
};

TEST_F(SideMenuRowsTest, EachKindOfGameListsItsRowsInOrderAndEachReachesItsPanel) {
  const struct {
    const char* name;
    unsigned kind;
  } kinds[] = {{"single player modern", kSolo},
               {"single player medieval", kMedieval},
               {"online modern round", kRound}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    GameController& c = openKind(k.kind);
    std::vector<std::string> expected;
    // Filled in step with `expected`, so entries[i] is the table row behind the i-th menu row.
    std::vector<const Row*> entries;
    for (const Row& row : kRows) {
      if (!(row.shown & k.kind)) continue;
      // The medieval label is used only where the table gives one; otherwise both eras share the
      // wording.
      expected.push_back(k.kind == kMedieval && row.medieval ? row.medieval : row.label);
      entries.push_back(&row);
    }
    const std::vector<SideMenuRow> rows = sideMenuRows(c);
    // Has to stop the test on a mismatch, because the loop below uses the same index for `rows`
    // and `entries`.
    ASSERT_EQ(written(rows), expected);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const SideMenuRow& row = rows[i];
      SCOPED_TRACE(row.label.toStdString());
      if (row.kind != SideMenuRow::Kind::entry) continue;
      EXPECT_FALSE(row.icon.isNull());
      // Nothing in the untouched fixture worlds is waiting, so a badge here would be a wrong
      // count.
      EXPECT_TRUE(row.badge.isEmpty());
      EXPECT_TRUE(row.enabled);
      // The two switches and the leave row open no panel. Their actions are left to the screen
      // tests, which have the page they act on.
      if (!*entries[i]->opens) continue;
      // Cleared for each row, so the count of one below is this row's own request.
      navigator.requests.clear();
      row.action(page, c);
      ASSERT_EQ(navigator.requests.size(), 1u);
      EXPECT_EQ(describe(navigator.requests.back(), c), QString::fromUtf8(entries[i]->opens));
      // The panel must open over the window of the widget the action was given.
      EXPECT_EQ(navigator.requests.back().call.window, page->window());
    }
    controller.reset();
  }
}

TEST_F(SideMenuRowsTest, TheStoreGoesOnlyWithARoundMarkedWithoutGold) {
  const struct {
    const char* name;
    std::optional<RoundInfo> round;
    bool store;
  } cases[] = {
      {"no round information yet", std::nullopt, true},
      {"a round with gold", RoundInfo{.id = 1}, true},
      {"a round without gold", RoundInfo{.id = 1, .ng = true}, false},
  };
  // Taken from the table and not written as a number, so adding a round row to kRows keeps this
  // test right. Without gold exactly one row fewer is expected.
  const auto roundRows = static_cast<std::size_t>(std::count_if(
      std::begin(kRows), std::end(kRows), [](const Row& r) { return (r.shown & kRound) != 0; }));
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    GameController& c = openKind(kRound, k.round);
    const std::vector<SideMenuRow> rows = sideMenuRows(c);
    EXPECT_EQ(rowNamed(rows, "store") != nullptr, k.store);
    // Only the store depends on gold.
    EXPECT_EQ(written(rows).size(), roundRows - (k.store ? 0 : 1));
    controller.reset();
  }
}

TEST_F(SideMenuRowsTest, AnAtlasWithoutStraitsHasNoStraitsRow) {
  GameState s = fixtureState();
  // Without straits in the fixture to begin with, the check at the end would prove nothing.
  ASSERT_FALSE(s.atlasRef().straits.empty());
  // A copy, because the atlas is held by a shared pointer and others may hold the same one. The
  // state is pointed to the copy before the controller opens.
  auto bare = std::make_shared<WorldAtlas>(s.atlasRef());
  bare->straits.clear();
  s.atlas = bare;
  GameController& c = open(std::move(s));
  EXPECT_EQ(rowNamed(sideMenuRows(c), "straits"), nullptr);
}

/// A debt record with `missed` instalments missed in all, the last `streak` of them in a row.
StateLoan loan(std::int64_t lender, std::int64_t debtor, std::int64_t missed, std::int64_t streak = -1) {
  StateLoan l;
  l.lender = lender;
  l.debtor = debtor;
  l.missed = missed;
  // A negative streak means "as many as missed". loan(a, me, 2) has a streak of 2, while loan(a,
  // me, 1, 0) has one miss that was followed by a payment on time.
  l.missStreak = streak < 0 ? missed : streak;
  return l;
}

CourtCase courtCase(std::int64_t plaintiff, std::int64_t defendant, std::vector<std::int64_t> voters,
                    const char* status = "open") {
  CourtCase c;
  c.plaintiff = plaintiff;
  c.defendant = defendant;
  // Only who voted matters to these cases, so each voter gets the same vote. A voter named twice
  // is still one entry.
  for (std::int64_t v : voters) c.votes.insertOrAssign(v, true);
  c.status = status;
  return c;
}

// Both sides are lists because a country can stand beside others: in the badge cases the player
// once defends together with an ally.
War war(std::vector<std::int64_t> attackers, std::vector<std::int64_t> defenders, bool active = true) {
  War w;
  w.attackers = std::move(attackers);
  w.defenders = std::move(defenders);
  w.active = active;
  return w;
}

// Each case edits a fresh world and names the one entry allowed to carry a badge. The remaining
// entries must stay empty, so a case also shows that its edit does not spill over to another row.
TEST_F(SideMenuRowsTest, BadgesCountWhatWaitsAndOnlyThat) {
  // Serves both as country id and as index into `countries`; the ASSERT in the loop checks that it
  // is the player.
  const int me = 0;
  const int a = country::kestria;
  const int b = country::mirel;
  const struct {
    const char* name;
    std::function<void(GameState&)> edit;
    const char* key;
    const char* badge;  // empty: none
  } cases[] = {
      {"one queued project",
       [=](GameState& s) { s.countries[me].construction.assign(1, ConstructionProject{}); }, "buildings",
       "1"},
      {"no queued project", [=](GameState& s) { s.countries[me].construction.clear(); }, "buildings", ""},
      {"a missed instalment as lender", [=](GameState& s) { s.stateLoans = {loan(me, a, 1)}; }, "finance",
       "!"},
      {"a missed instalment as debtor", [=](GameState& s) { s.stateLoans = {loan(a, me, 2)}; }, "finance",
       "!"},
      {"our debts all paid on time",
       [=](GameState& s) {
         // Debts in both directions with nothing missed: merely owing or lending raises no mark.
         s.stateLoans = {loan(me, a, 0), loan(a, me, 0)};
       },
       "finance", ""},
      {"an instalment missed once, paid on time since",
       [=](GameState& s) { s.stateLoans = {loan(a, me, 1, 0)}; }, "finance", "!"},
      {"a missed instalment between others", [=](GameState& s) { s.stateLoans = {loan(a, b, 3)}; }, "finance",
       ""},
      {"two open cases of others",
       [=](GameState& s) {
         // The second case already has a vote, but from another country. Only our own vote settles
         // a case for us, so both still wait.
         s.courtCases = {courtCase(a, b, {}), courtCase(b, a, {a})};
       },
       "world-court", "2"},
      {"a case we voted on", [=](GameState& s) { s.courtCases = {courtCase(a, b, {me})}; }, "world-court",
       ""},
      {"a case we bring", [=](GameState& s) { s.courtCases = {courtCase(me, a, {})}; }, "world-court", ""},
      {"a case against us", [=](GameState& s) { s.courtCases = {courtCase(a, me, {})}; }, "world-court", ""},
      {"a judged case", [=](GameState& s) { s.courtCases = {courtCase(a, b, {}, "guilty")}; }, "world-court",
       ""},
      {"a wonder under way", [=](GameState& s) { s.wonders.projects.push_back(WonderProject{.c = me}); },
       "wonders", "1"},
      {"another's wonder", [=](GameState& s) { s.wonders.projects.push_back(WonderProject{.c = a}); },
       "wonders", ""},
      {"two unions",
       [=](GameState& s) {
         // The player has a share in both unions, 0.4 and 0.2. The badge counts memberships, not
         // shares or members.
         s.market.unionMembers.insertOrAssign(0, std::vector<UnionShare>{{me, 0.4}});
         s.market.unionMembers.insertOrAssign(2, std::vector<UnionShare>{{country::kestria, 0.5}, {me, 0.2}});
       },
       "unions", "2"},
      {"two wars of ours, one ended and one of others",
       [=](GameState& s) {
         // We attack in the first war and defend in the second, which makes 2. The third has ended
         // and the fourth is fought by others.
         s.wars = {war({me}, {a}), war({b}, {a, me}), war({me}, {b}, false), war({a}, {b})};
       },
       "war-land", "2"},
      {"two letters and a forum post",
       [=](GameState& s) {
         // Two letters to us and another country's forum post make 3; our own forum post, the last
         // one, is not counted.
         s.messages = {LeaderMessage{.id = 4, .from = a, .to = me},
                       LeaderMessage{.id = 5, .from = b, .to = me},
                       LeaderMessage{.id = 6, .from = a, .to = kWorldChannel},
                       LeaderMessage{.id = 7, .from = me, .to = kWorldChannel}};
       },
       "letters", "3"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    GameState s = fixtureState();
    ASSERT_EQ(s.player, me);
    s.settings.online = true;  // the world institutions stand in an online world
    // Done before the edit, so that the buildings badge depends only on what the case itself
    // queues.
    s.countries[me].construction.clear();
    k.edit(s);
    GameController& c = open(std::move(s));
    const std::vector<SideMenuRow> rows = sideMenuRows(c);
    // Goes over all entries and not just the named one, which is how a badge on the wrong row is
    // noticed.
    for (const SideMenuRow& row : rows) {
      if (row.kind != SideMenuRow::Kind::entry) continue;
      const char* wanted = row.key == QLatin1String(k.key) ? k.badge : "";
      EXPECT_EQ(row.badge, QString::fromUtf8(wanted)) << row.key.toStdString();
    }
    controller.reset();
  }
}

TEST_F(SideMenuRowsTest, TheReportsBadgeCountsAlertsNotYetRead) {
  GameController& c = open(fixtureState());
  EXPECT_EQ(rowNamed(sideMenuRows(c), "reports")->badge, QString());
  queue(c, NoticeKind::info, "أولى");
  queue(c, NoticeKind::info, "ثانية", {.alert = true});
  // Queued notices are handed out as the clock runs, so one whole day at speed 1 is played before
  // the alerts are counted.
  c.clock().setSpeed(1);
  clock.advance(DayClock::kDayMs[1]);
  // Stopped so that the unread count cannot move between the checks.
  c.clock().pause();
  // A lower bound, as the day played may bring alerts of its own. The badge is therefore compared
  // with the live count and not with a fixed number.
  ASSERT_GE(c.alerts().unread(), 2);
  EXPECT_EQ(rowNamed(sideMenuRows(c), "reports")->badge, QString::number(c.alerts().unread()));
  c.alerts().markRead();  // as the reports sheet marks them
  EXPECT_EQ(rowNamed(sideMenuRows(c), "reports")->badge, QString());
}

// The subtitle depends on two things, the era and whether a session is attached, which gives the
// first four cases; the fifth has no country to name.
TEST_F(SideMenuRowsTest, TheHeaderNamesTheCountryAndTheKindOfGame) {
  const struct {
    const char* name;
    const char* scenario;
    bool online;
    bool neutral;
    const char* country;
    const char* subtitle;
  } cases[] = {
      {"single player medieval", "medieval1200", false, false, "مملكة فارين", "حملة العصور الوسطى · 1200"},
      {"single player modern", "world2026", false, false, "أرفاند", "حملة"},
      {"online medieval", "medieval1200", true, false, "مملكة فارين", "جولة العصور الوسطى"},
      {"online modern", "world2026", true, false, "أرفاند", "جولة أونلاين"},
      {"no country", "world2026", false, true, "أرض محايدة", "حملة"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    GameState s = fixtureState(k.scenario);
    // A player of -1 means no country is being played; the header must still give a name.
    if (k.neutral) s.player = -1;
    GameController& c = open(std::move(s));
    // Only the session is attached here, while settings.online stays as the fixture has it: the
    // session alone changes the subtitle.
    if (k.online) c.online().setSession(&session);
    const SideMenuHeader h = sideMenuHeader(c);
    EXPECT_EQ(h.country, QString::fromUtf8(k.country));
    EXPECT_EQ(h.subtitle, QString::fromUtf8(k.subtitle));
    controller.reset();
  }
}

// The row stays in the list while the save runs and is only disabled, so the menu does not change
// its length under the player.
TEST_F(SideMenuRowsTest, TheExitRowIsDisabledWhileItsSaveRuns) {
  GameController& c = open(fixtureState());
  EXPECT_TRUE(rowNamed(sideMenuRows(c, {.leaving = false}), "leave")->enabled);
  EXPECT_FALSE(rowNamed(sideMenuRows(c, {.leaving = true}), "leave")->enabled);
}

// ---- The menu on the game page --------------------------------------------------------------------

/// Points the asset folder elsewhere while it lives.
class AssetsFrom {
 public:
  // Both the value and whether it was set are read before the body overwrites them. qgetenv gives
  // an empty array for an unset variable and for an empty one, so the value alone could not be
  // restored faithfully.
  explicit AssetsFrom(const QString& folder)
      : had_(qEnvironmentVariableIsSet("DRAVIK_ASSETS")), before_(qgetenv("DRAVIK_ASSETS")) {
    qputenv("DRAVIK_ASSETS", folder.toUtf8());
  }
  // Puts back the exact earlier state: a variable that was not set is removed and not left empty.
  ~AssetsFrom() {
    if (had_)
      qputenv("DRAVIK_ASSETS", before_);
    else
      qunsetenv("DRAVIK_ASSETS");
  }

 private:
  bool had_;
  QByteArray before_;
};

// Works on the real page. An entry's object name is "side-" followed by the key its row has in
// sideMenuRows.
class SideMenuScreenTest : public test::GameScreenTest {
 protected:
  GameSideMenu* menu() { return findByName<GameSideMenu>(screen, QStringLiteral("game-side-menu")); }
  // Looked up anew on each call, since a rebuild of the menu may replace its widgets; a pointer
  // kept across a change or a tap may be stale.
  QAbstractButton* entry(const char* key) {
    return findByName<QAbstractButton>(screen, QStringLiteral("side-") + QLatin1String(key));
  }
  void showMenu() {
    screen->openDrawer();
    // The slide runs on the test clock, so the whole duration has to pass before the menu stands
    // in its place.
    clock.advance(GameScreen::kDrawerSlideMs);
    runFrame();
  }
  /// Taps an entry of the open drawer and lets its action run.
  void tapEntry(const char* key) {
    // Opens the drawer itself, so tests may call this with the menu closed, or already open as the
    // switch test does.
    showMenu();
    entry(key)->click();
    runFrame();
  }
};

TEST_F(SideMenuScreenTest, ATapClosesTheMenuFirstAndRunsTheActionOnTheNextTurn) {
  open();
  showMenu();
  // Opening the page may already have recorded requests, so the checks count from here and not
  // from zero.
  const std::size_t before = navigator.requests.size();
  entry("guide")->click();
  // Between the click and the next frame the drawer is already closed but nothing has been asked
  // for yet; these two checks hold that order fixed.
  EXPECT_FALSE(screen->drawerOpen());
  EXPECT_EQ(navigator.requests.size(), before);
  runFrame();
  ASSERT_EQ(navigator.requests.size(), before + 1);
  EXPECT_EQ(navigator.requests.back().name, ShowGuide::name);
  EXPECT_EQ(navigator.requests.back().call.controller, controller.get());

  // The search button goes the same way to the finder.
  showMenu();
  auto* search = findByName<QAbstractButton>(screen, QStringLiteral("side-search"));
  EXPECT_EQ(search->toolTip(), QStringLiteral("ابحث عن أي ميزة"));
  search->click();
  EXPECT_FALSE(screen->drawerOpen());
  // Still only the request from the guide entry; the search waits for its turn as well.
  EXPECT_EQ(navigator.requests.size(), before + 1);
  runFrame();
  EXPECT_EQ(navigator.requests.back().name, ShowFeatureFinder::name);

  // A menu gone before the next turn runs nothing.
  showMenu();
  entry("map")->click();
  // The page goes between the tap and the turn its action would run in. The deferred deletes
  // destroy the menu, so the waiting action must be dropped and the count stays at the two earlier
  // requests.
  app.pages().pop();
  runDeferredDeletes();
  runFrame();
  EXPECT_EQ(navigator.requests.size(), before + 2);
}

TEST_F(SideMenuScreenTest, TheMenuFollowsTheControllerAndPutsBadgesAtTheEnd) {
  open();
  showMenu();
  // With nothing to count there is no badge label at all, not an empty one.
  EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("side-buildings-badge")), nullptr);
  // Edits the state behind the controller's back, so change() must follow before the menu can show
  // it.
  controller->stateForTests().countries[0].construction.assign(1, ConstructionProject{});
  change();
  // Rows replaced by the rebuild are deleted first, so the lookups below find the new ones.
  runDeferredDeletes();
  QLabel* badge = findByName<QLabel>(screen, QStringLiteral("side-buildings-badge"));
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->text(), QStringLiteral("1"));
  // Right to left the end is the left edge.
  QAbstractButton* row = entry("buildings");
  // The position is taken within the row, and a badge in its left half has x below half the row's
  // width.
  EXPECT_LT(badge->mapTo(row, QPoint(0, 0)).x(), row->width() / 2);
  // The drawer stands at the start (right) edge.
  EXPECT_EQ(menu()->mapTo(screen, QPoint(menu()->width(), 0)).x(), screen->width());
  EXPECT_EQ(menu()->width(), GameSideMenu::kWidth);
  for (QLabel* label : menu()->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

TEST_F(SideMenuScreenTest, MedievalEntriesWearAWaxSealModernOnesAPlainIcon) {
  for (const char* scenario : {"world2026", "medieval1200"}) {
    SCOPED_TRACE(scenario);
    const bool medieval = std::string_view(scenario) == "medieval1200";
    open(fixtureState(scenario));
    showMenu();
    QAbstractButton* politics = entry("politics");
    // A null result is expected in the modern world, where the entry must hold an IconView in
    // place of the seal.
    auto* seal = politics->findChild<WaxSeal*>();
    EXPECT_EQ(seal != nullptr, medieval);
    if (seal) {
      EXPECT_EQ(seal->size(), QSize(30, 30));
      EXPECT_EQ(seal->color(), QColor::fromRgba(GameSideMenu::kSealColor));
      EXPECT_EQ(seal->icon(), iconNamed("account_balance"));
    } else {
      EXPECT_NE(politics->findChild<IconView*>(), nullptr);
    }
    // The page goes before the controller it refers to, and both before the next world is opened.
    app.pages().pop();
    controller.reset();
    runDeferredDeletes();
  }
}

TEST_F(SideMenuScreenTest, WithoutTheEmblemImageTheHeaderShowsTheAmberGlobe) {
  open();
  showMenu();
  QTemporaryDir assets;
  // The folder exists but holds no emblem, so the first rebuild meets a missing file.
  ASSERT_TRUE(QDir().mkpath(assets.path() + QStringLiteral("/brand")));
  // Declared after the temporary folder, so it is destroyed first: the variable is restored before
  // the folder it names is removed.
  const AssetsFrom from(assets.path());
  menu()->rebuild();
  runDeferredDeletes();
  auto* globe = qobject_cast<IconView*>(findByName(screen, QStringLiteral("side-emblem")));
  ASSERT_NE(globe, nullptr);
  EXPECT_EQ(globe->icon(), iconNamed("public"));
  EXPECT_EQ(globe->color(), QColor::fromRgba(Kit::amber));

  QImage image(64, 64, QImage::Format_ARGB32);
  image.fill(Qt::red);
  // Written after the first rebuild, so the second one must look for the file again and not rely
  // on the earlier miss.
  ASSERT_TRUE(image.save(assets.path() + QStringLiteral("/brand/emblem.png")));
  menu()->rebuild();
  runDeferredDeletes();
  auto* emblem = qobject_cast<QLabel*>(findByName(screen, QStringLiteral("side-emblem")));
  ASSERT_NE(emblem, nullptr);
  // The picture is 64 pixels wide and high, so 40 shows that it was scaled to the header's place.
  EXPECT_EQ(emblem->pixmap().size(), QSize(40, 40));
}

TEST_F(SideMenuScreenTest, TheSwitchesFlipTheirPreferenceAndSayItOnTheWindow) {
  // A service that reads this profile, so the music follows the switch.
  test::Recording music;
  // Reads the test's own profile through the function given here, the same profile whose
  // preference the switch changes.
  AudioService following(std::make_unique<test::RecordingBackend>(music), false, [this] { return &profile; });
  following.start();
  following.setApplicationState(Qt::ApplicationActive);
  // Puts the fixture's audio service back when the test ends, even after a failed ASSERT. It is
  // declared after `following`, so the global service is switched back before that object is
  // destroyed.
  const struct Installed {
    explicit Installed(AudioService* s, AudioService* back) : back(back) { AudioService::install(s); }
    ~Installed() { AudioService::install(back); }
    AudioService* back;
  } installed(&following, &audio);
  // Drops the calls made while starting, so that only what the switches cause is heard at the end.
  music.take();
  open();
  const struct {
    const char* key;
    // A pointer to the profile's getter, which lets one loop check either preference.
    bool (ProfileService::*read)() const;
    const char* before;
    const char* after;
    const char* toast;
    const char* back;
    const char* toastBack;
  } cases[] = {
      {"music", &ProfileService::music, "الموسيقى: تعمل", "الموسيقى: متوقفة", "توقفت الموسيقى",
       "الموسيقى: تعمل", "الموسيقى تعمل"},
      {"sound", &ProfileService::sound, "المؤثرات: تعمل", "المؤثرات: متوقفة", "توقفت المؤثرات الصوتية",
       "المؤثرات: تعمل", "المؤثرات الصوتية تعمل"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.key);
    // Both taps below are judged against this starting point: the first must turn the preference
    // off and the second on again.
    ASSERT_TRUE((profile.*k.read)());  // unset reads as on
    showMenu();
    EXPECT_EQ(entry(k.key)->text(), QString::fromUtf8(k.before));
    tapEntry(k.key);
    EXPECT_FALSE((profile.*k.read)());
    ASSERT_NE(currentToast(), nullptr);
    EXPECT_EQ(currentToast()->text(), QString::fromUtf8(k.toast));
    EXPECT_FALSE(currentToast()->error());
    // The tap closed the drawer, so it is opened again to read the label the switch now shows.
    showMenu();
    EXPECT_EQ(entry(k.key)->text(), QString::fromUtf8(k.after));
    tapEntry(k.key);
    EXPECT_TRUE((profile.*k.read)());
    EXPECT_EQ(currentToast()->text(), QString::fromUtf8(k.toastBack));
    showMenu();
    EXPECT_EQ(entry(k.key)->text(), QString::fromUtf8(k.back));
    screen->closeDrawer();
  }
  // Only the music switch moves the music: off, then on again.
  std::vector<std::string> heard;
  // Other backend calls are left out. Since the sound switch was flipped in the same run, any
  // music call it made would show up as an extra item.
  for (const std::string& call : music.take())
    if (call.starts_with("music ")) heard.push_back(call);
  EXPECT_EQ(heard, (std::vector<std::string>{"music stop", "music play"}));
  currentToast()->remove();
  runFrame();
}

TEST_F(SideMenuScreenTest, LeavingSinglePlayerPausesSavesAndReturnsToTheMainMenu) {
  open();
  controller->clock().setSpeed(2);
  QWidget* root = app.pages().root();
  ASSERT_NE(root, screen);
  showMenu();
  EXPECT_EQ(entry("leave")->text(), QStringLiteral("القائمة الرئيسية"));
  // Created before the tap, so that a page change during the tap's own frame is recorded too.
  QSignalSpy top(&app.pages(), &PageStack::topChanged);
  tapEntry("leave");
  // The clock must already stand while the save is still being written.
  EXPECT_EQ(controller->clock().speed(), 0);
  // The save finishes on a worker; the page goes once it is written.
  if (top.isEmpty()) {
    // Waits only if the signal has not come yet, because a wait begun after it would run out its
    // full time. The minute is an upper limit; the wait ends with the signal.
    EXPECT_TRUE(top.wait(60000));
  }
  EXPECT_EQ(app.pages().depth(), 1);
  EXPECT_EQ(app.pages().top(), root);
  EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/saves/auto.sav")));
  runDeferredDeletes();
}

// No waiting is needed here: with nothing to write, the page is gone after the tap's own frame.
// The online clock and session are left alone, so no command may have been sent.
TEST_F(SideMenuScreenTest, LeavingOnlineSavesNothingAndLeavesTheWorldRunning) {
  open(fixtureState(), true);
  showMenu();
  EXPECT_EQ(entry("leave")->text(), QStringLiteral("مغادرة (العالم يستمر)"));
  tapEntry("leave");
  EXPECT_EQ(app.pages().depth(), 1);
  EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/saves/auto.sav")));
  EXPECT_TRUE(session.sent.empty());
  runDeferredDeletes();
}

TEST_F(SideMenuScreenTest, AFailedSaveKeepsThePlayerInTheGame) {
  // The saves folder cannot be made: a file stands in its place.
  QFile blocker(dir.path() + QStringLiteral("/blocker"));
  // Opening for writing creates the file, and a folder cannot be made beneath a file, so the save
  // below is bound to fail.
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  profile.setTutorialDone();
  // Built by hand and not through open(), because the save service needs the blocked path.
  controller = std::make_unique<GameController>(
      fixtureAssets(), profile, std::make_unique<Sim>(fixtureState(), fixtureAssets()->catalog),
      SaveService(dir.path() + QStringLiteral("/blocker/saves")));
  screen = new GameScreen(*controller, [this] { return now; });
  app.pages().push(screen);
  app.show();
  runFrame();
  tapEntry("leave");
  runFrame();
  ASSERT_NE(currentToast(), nullptr);
  EXPECT_EQ(currentToast()->text(), QStringLiteral("تعذر حفظ اللعبة"));
  EXPECT_TRUE(currentToast()->error());
  // The page may leave only after a successful save; here the game must still be on top.
  EXPECT_EQ(app.pages().top(), screen);
  showMenu();
  // The row was disabled while the save ran and must come back after the failure, so the player
  // can try again.
  EXPECT_TRUE(entry("leave")->isEnabled());
  currentToast()->remove();
  runFrame();
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
