// The nuclear programme sheet on the fixture world: its status and stall
// lines, the permit and start buttons through the programme's phases, the
// start's warning, the rules' times, and the strike with its refusal, warning,
// sounds and nothing once the sheet is gone; then the memorial of a struck land.
#include <QAbstractButton>
#include <QLabel>

#include <chrono>
#include <cmath>

#include "core/theme/color_mix.h"
#include "features/navy_air/nuclear_memorial.h"
#include "features/navy_air/nuclear_sheet.h"
#include "game/guidance_fixture.h"
#include "support/fake_online_session.h"
#include "support/scripted_dialogs.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/game_sheet.h"

#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/navy_air/nuclear_system.h"
#include "model/council.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/province_state.h"
#include "rules/era.h"

namespace dravik {
// Each test builds a GameState from the fixture world, hands it to a controller through the
// fixture and then reads either the view computed by nuclearView or the widgets found by object
// name. Commands leave through a fake online session that records them and answers when the test
// says so, while confirmations, map picks, sounds and time are scripted in the same way. A test
// can therefore stop between a click and its answer and close the sheet there. World, session and
// dialogs carry over within a test, so each round has to reset what it leaves behind.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

/// Arvand meeting every condition of a programme's start.
GameState readyWorld() {
  // Energy level 5, the uranium, the treasury and the two buildings in the capital together make
  // the start button enabled. Cases below take away or add one thing, so lowering a value here
  // changes what they prove: with energy at 2 the button asks for level 5 instead.
  GameState s = fixtureState();
  CountryState& c = s.countries[country::arvand];
  c.tech[TechBranch::energy] = 5;
  c.stock[enumIndex(Good::uranium)] = 1000;
  c.treasury = 1'000'000;
  ProvinceState& p = s.provinces[province::arvCapital];
  p.buildings.push_back(BuildingInstance{BuildingType::nuclearPlant, 1, 1});
  p.buildings.push_back(BuildingInstance{BuildingType::researchCenter, 1, 1});
  return s;
}

// Uses the application's own formatter, so the expected text follows its wording and the tests fix
// just the number of minutes.
QString minutesText(int minutes) {
  return remainingText(std::chrono::minutes(minutes));
}

// Drives the sheet from outside as a player would, finding widgets by object name under the
// application's root and not keeping them, since the sheet may replace its buttons when the state
// changes.
class NuclearSheetTest : public test::GuidanceTest {
 protected:
  // The online flag goes into the settings before the state is moved into the controller, and the
  // session is attached before the sheet is shown, so the sheet is online from its first build.
  // The frame runs before the lookup so that the route is in place.
  NuclearSheet* openSheet(GameState s, bool online = false) {
    s.settings.online = online;
    open(std::move(s));
    if (online) controller->online().setSession(&session);
    showNuclearSheet(page, *controller);
    runFrame();
    return findByName<NuclearSheet>(&app, QStringLiteral("nuclear"));
  }
  // Widgets awaiting deletion are still children and can still be found by name, so they are
  // flushed first; otherwise a lookup after a rebuild could return the old button. Look the button
  // up again after each change.
  QAbstractButton* button(const QString& name) {
    runDeferredDeletes();
    return findByName<QAbstractButton>(&app, name);
  }
  // Flushes like button() does, because a removed widget that still awaits deletion would count as
  // present.
  bool has(const QString& name) {
    runDeferredDeletes();
    return !app.findChildren<QWidget*>(name).isEmpty();
  }
  // Closing comes first, then a frame for the routes to react, then the deletes they have queued.
  // After this, pointers to the sheet or its widgets are no longer valid.
  void closeAll() {
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    runFrame();
    runDeferredDeletes();
  }
  /// The sounds since the last call, without the buttons' own tap.
  std::vector<std::string> effects() {
    std::vector<std::string> out;
    for (std::string& sound : played())
      if (sound != "tap") out.push_back(std::move(sound));
    return out;
  }
  // A closed dialog can remain a child until it is deleted, so closed ones are passed over. Null
  // means no dialog is open, which callers assert on before using it.
  DialogRoute* openDialog() {
    for (DialogRoute* r : app.findChildren<DialogRoute*>())
      if (!r->closed()) return r;
    return nullptr;
  }

  test::FakeOnlineSession session;
};

// The status follows progress and warheads, while the stall line also needs the treasury. Progress
// 0.5 on a treasury of 0 is stalled; a bare permit at progress 0 is not, as there is nothing to
// hold up.
TEST_F(NuclearSheetTest, StatusAndStallLines) {
  struct Case {
    const char* what;
    // Progress as a fraction: 0 is no programme, 1 a finished one, and 0.424 is shown as 42%.
    double np;
    std::int64_t nw;
    bool permit;
    double treasury;
    QString status;
    bool stall;
  };
  // With the treasury at 0, five warheads still stall because more are to be made, but thirty do
  // not. The warhead count alone separates those two rows.
  const Case cases[] = {
      {"an arsenal", 1, 3, true, 500000, QStringLiteral("قوة نووية: 3 رأس نووي · 4 صاروخ عابر للقارات"),
       false},
      {"building", 0.424, 0, false, 500000, QStringLiteral("البرنامج قيد الإنشاء: 42%"), false},
      {"building on an empty treasury", 0.5, 0, false, 0, QStringLiteral("البرنامج قيد الإنشاء: 50%"), true},
      {"warheads still coming on an empty treasury", 1, 5, true, 0,
       QStringLiteral("قوة نووية: 5 رأس نووي · 4 صاروخ عابر للقارات"), true},
      {"thirty warheads cost nothing more", 1, 30, true, 0,
       QStringLiteral("قوة نووية: 30 رأس نووي · 4 صاروخ عابر للقارات"), false},
      {"a permit only", 0, 0, true, 0, QStringLiteral("لديك إذن مجلس الأمن، ولم يبدأ البرنامج"), false},
      {"nothing", 0, 0, false, 0, QStringLiteral("لا يوجد برنامج نووي"), false},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    CountryState& c = s.countries[country::arvand];
    c.nuclearProgress = k.np;
    c.warheads = k.nw;
    c.nuclearPermit = k.permit;
    c.treasury = k.treasury;
    // Every row gets four missiles, which is why each arsenal status ends in 4 whatever its
    // warhead count.
    c.depot.insertOrAssign(UnitType::icbm, 4);
    open(std::move(s));
    const NuclearView v = nuclearView(*controller);
    EXPECT_EQ(v.status, k.status) << k.what;
    // Strictly between the ends: at exactly 1 the programme is an arsenal and no longer building.
    EXPECT_EQ(v.building, k.np > 0 && k.np < 1) << k.what;
    EXPECT_EQ(v.stall.isEmpty(), !k.stall) << k.what;
    // The sentence quotes a threshold of 50000; the rows sit on both sides of it with 0 and
    // 500000.
    if (k.stall) {
      EXPECT_EQ(v.stall, QStringLiteral("متوقف: الخزينة أقل من ") + Fmt::money(50000) +
                             QStringLiteral("، فلا يتقدم البرنامج ولا تُصنع رؤوس حتى تتعافى الخزينة."));
    }
  }
}

// Permit, start and strike buttons appear independently of each other, so each row states all
// three, and the line on legality as well.
TEST_F(NuclearSheetTest, ButtonsThroughTheProgrammesPhases) {
  struct Case {
    const char* what;
    // Applied on top of readyWorld(), so a row's setup holds just what differs from a country able
    // to start.
    std::function<void(GameState&)> setup;
    bool permitShown;
    bool permitEnabled;
    QString permitLabel;
    bool startEnabled;
    QString startLabel;
    bool green;
    bool strike;
    QString legality;
  };
  const QString ask = QStringLiteral("اطلب إذن مجلس الأمن (40 نفوذ)");
  const Case cases[] = {
      {"ready, no permit", [](GameState&) {}, true, true, ask, true,
       QStringLiteral("ابدأ البرنامج رغم المجلس (عقوبات!)"), false, false,
       QStringLiteral("أي برنامج نووي يحتاج موافقة مجلس الأمن أولاً.")},
      {"a vote pending",
       [](GameState& s) {
         // Arvand is both target and proposer, which makes this its own request. The permit button
         // stays visible but disabled, while starting in defiance of the council remains possible.
         s.council.resolutions.push_back(Resolution{.id = 90,
                                                    .type = ResolutionType::nuclearPermit,
                                                    .target = country::arvand,
                                                    .proposer = country::arvand});
       },
       true, false, QStringLiteral("طلبك قيد التصويت في المجلس"), true,
       QStringLiteral("ابدأ البرنامج رغم المجلس (عقوبات!)"), false, false,
       QStringLiteral("أي برنامج نووي يحتاج موافقة مجلس الأمن أولاً.")},
      {"a permit",
       [](GameState& s) { s.countries[country::arvand].nuclearPermit = true; },
       false,
       false,
       {},
       true,
       QStringLiteral("ابدأ البرنامج النووي"),
       true,
       false,
       QStringLiteral("برنامجك شرعي بإذن مجلس الأمن.")},
      {"warheads without a programme", [](GameState& s) { s.countries[country::arvand].warheads = 2; }, true,
       true, ask, false, QStringLiteral("لديك برنامج نووي بالفعل"), false, true,
       QStringLiteral("أي برنامج نووي يحتاج موافقة مجلس الأمن أولاً.")},
      {"no research yet", [](GameState& s) { s.countries[country::arvand].tech[TechBranch::energy] = 2; },
       true, true, ask, false, QStringLiteral("يحتاج بحث الطاقة مستوى 5 أولاً"), false, false,
       QStringLiteral("أي برنامج نووي يحتاج موافقة مجلس الأمن أولاً.")},
      {"building without a permit",
       [](GameState& s) {
         // Progress above 0 removes the start button, so this row's start label, enabled flag and
         // colour are left blank and are not compared.
         s.countries[country::arvand].nuclearProgress = 0.3;
         s.countries[country::arvand].nuclearIllegal = true;
       },
       false,
       false,
       {},
       false,
       {},
       false,
       false,
       QStringLiteral("برنامجك قائم دون إذن مجلس الأمن: العالم يعتبره خرقاً.")},
  };
  for (const Case& k : cases) {
    GameState s = readyWorld();
    k.setup(s);
    openSheet(std::move(s));
    // Read back from the controller because the local state has been moved away.
    const double np = controller->state().countries[country::arvand].nuclearProgress;
    EXPECT_EQ(has(QStringLiteral("nuclear-permit")), k.permitShown) << k.what;
    if (k.permitShown) {
      EXPECT_EQ(button(QStringLiteral("nuclear-permit"))->isEnabled(), k.permitEnabled) << k.what;
      EXPECT_EQ(button(QStringLiteral("nuclear-permit"))->text(), k.permitLabel) << k.what;
    }
    // The start button exists only at progress 0. Two warheads at progress 0 still show it, but
    // disabled and saying that a programme exists.
    EXPECT_EQ(has(QStringLiteral("nuclear-start")), np == 0) << k.what;
    if (np == 0) {
      EXPECT_EQ(button(QStringLiteral("nuclear-start"))->isEnabled(), k.startEnabled) << k.what;
      EXPECT_EQ(button(QStringLiteral("nuclear-start"))->text(), k.startLabel) << k.what;
      EXPECT_EQ(nuclearView(*controller).startGreen, k.green) << k.what;
    }
    // Tied to the warheads and not to progress: the row with 2 warheads at progress 0 shows it,
    // the one building at 0.3 does not.
    EXPECT_EQ(has(QStringLiteral("nuclear-strike")), k.strike) << k.what;
    EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("nuclear-legality"))->text(), k.legality) << k.what;
    // Without this the next row's lookups by name could find this row's sheet.
    closeAll();
  }
}

TEST_F(NuclearSheetTest, TheStartAsksFirstWithoutAPermitAndTheRequestGoesAsIs) {
  test::ScriptedDialogs dialogs;
  openSheet(readyWorld(), true);
  // One answer for each click on start: the first declines, the second accepts. Both ask, so two
  // confirmations are recorded but a single command is sent.
  dialogs.answers = {false, true};
  button(QStringLiteral("nuclear-start"))->click();
  EXPECT_TRUE(session.sent.empty()) << "تراجع sends nothing";
  button(QStringLiteral("nuclear-start"))->click();
  // An assertion that stops the test, because the lines below index into the list.
  ASSERT_EQ(dialogs.confirms.size(), 2u);
  EXPECT_EQ(dialogs.confirms[0].title, QStringLiteral("تحدي مجلس الأمن؟"));
  EXPECT_EQ(dialogs.confirms[0].accept, QStringLiteral("نعم، ابدأ"));
  EXPECT_EQ(dialogs.confirms[0].cancel, QStringLiteral("تراجع"));
  EXPECT_TRUE(dialogs.confirms[0].text.contains(QStringLiteral("15 يوماً حقيقياً"))) << "the online warning";
  EXPECT_EQ(dialogs.confirms[0].fill, argb(NuclearSheet::kWarningFill));
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::nukeProgram);

  // Sends at once. The confirmation count checked further down is still 2, which proves that
  // neither this request nor a start with a permit asks anything.
  button(QStringLiteral("nuclear-permit"))->click();
  ASSERT_EQ(session.sent.size(), 2u);
  EXPECT_EQ(session.sent[1], GameCommand::nukeRequest);
  session.answer(CommandResult::done("بدأ البرنامج النووي"));
  session.answer(CommandResult::done("قُدّم الطلب إلى مجلس الأمن"));
  runFrame();

  // The second part needs a new world with a permit, so the first controller and its sheet go
  // before it opens.
  controller.reset();
  closeAll();
  GameState permitted = readyWorld();
  permitted.countries[country::arvand].nuclearPermit = true;
  // The session outlives the first sheet and keeps its record, so it is emptied for the count of 1
  // below to mean this start alone.
  session.sent.clear();
  openSheet(std::move(permitted), true);
  button(QStringLiteral("nuclear-start"))->click();
  EXPECT_EQ(dialogs.confirms.size(), 2u) << "with a permit no warning";
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::nukeProgram);
  session.answer(CommandResult::done("بدأ البرنامج النووي"));
  runFrame();
}

// Pace is 2 in both cases, so the difference comes from minutesPerDay. At 2 the times are in real
// minutes, 2880 (48 hours) and 720 (12 hours); at 0 there is no such rate and they are game days,
// 1095 and 120.
TEST_F(NuclearSheetTest, TheProgrammesTimesFollowTheRoundsClock) {
  struct Case {
    double mpd;
    double pace;
    QString length;
    QString interval;
  };
  for (const Case& k : {Case{2, 2, minutesText(2880), minutesText(720)},
                        Case{0, 2, QStringLiteral("1095 يوماً"), QStringLiteral("120 يوماً")}}) {
    GameState s = fixtureState();
    s.settings.minutesPerDay = k.mpd;
    s.settings.pace = k.pace;
    open(std::move(s));
    const QString rules = nuclearView(*controller).rules;
    // Matched together with the words before it and the start of item 3 after it, so the figure
    // must stand at the end of the second rule and not merely somewhere in the text.
    EXPECT_TRUE(rules.contains(QStringLiteral("، ويستغرق ") + k.length + QStringLiteral(".\n3)")))
        << rules.toStdString();
    EXPECT_TRUE(rules.contains(QStringLiteral("يُصنع رأس نووي كل ") + k.interval + QStringLiteral(" بتكلفة ")))
        << rules.toStdString();
    EXPECT_TRUE(rules.contains(QStringLiteral(" ويصوّت الأعضاء.")));
  }
}

TEST_F(NuclearSheetTest, TheStrikeRefusedAskedSentAndSilentOnceTheSheetIsGone) {
  test::ScriptedDialogs dialogs;
  // Baltora holds many provinces: a country of one or two cannot be struck.
  const StrikeAim target{.province = province::balCapital, .name = QStringLiteral("تاليس"), .capital = true};
  // Builds a new world at each call, since openSheet() consumes the one it is given. War,
  // warheads, finished progress and missiles are all set, so the strike is allowed unless a test
  // removes something.
  const auto armed = [] {
    GameState s = fixtureState();
    startWar(s, country::arvand, country::baltora);
    s.countries[country::arvand].warheads = 2;
    s.countries[country::arvand].nuclearProgress = 1;
    s.countries[country::arvand].depot.insertOrAssign(UnitType::icbm, 2);
    return s;
  };

  // Not at war with the holder: the engine's sentence in the dialog, and no command.
  GameState peace = armed();
  // The war is the one thing taken away, so the refusal can have no other cause.
  peace.wars.clear();
  openSheet(std::move(peace), true);
  button(QStringLiteral("nuclear-strike"))->click();
  EXPECT_EQ(navigator.last<PickStrikeTarget>().title, QStringLiteral("هدف الضربة النووية"));
  // Plays the part of the player choosing on the map: the click left a request with the navigator,
  // the newest is the last in the list, and the sheet goes on once it is completed.
  navigator.complete<PickStrikeTarget>(navigator.requests.size() - 1, target);
  DialogRoute* refusal = openDialog();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(findByName<QLabel>(refusal, QStringLiteral("dialog-title"))->text(),
            QStringLiteral("لا يمكن استهداف هذا الهدف بالنووي"));
  EXPECT_EQ(
      findByName<QLabel>(refusal, QStringLiteral("dialog-text"))->text(),
      QString::fromStdString(*controller->sim().nuclear().canStrike(country::arvand, province::balCapital)));
  // Renders the box and samples a pixel 6 in from the left at half height. Both sides are compared
  // through rgb(), which leaves transparency out.
  const QImage box = refusal->box()->grab().toImage();
  EXPECT_EQ(box.pixelColor(6, box.height() / 2).rgb(), argb(NuclearSheet::kWarningFill).rgb())
      << "the dark red box";
  // The engine is asked before the player: a forbidden target must not reach the warning, let
  // alone the session.
  EXPECT_TRUE(dialogs.confirms.empty());
  EXPECT_TRUE(session.sent.empty());
  refusal->close();
  controller.reset();
  closeAll();

  // The same strike twice, differing only in whether the sheet closes between the sending and the
  // answer.
  for (const bool closeFirst : {false, true}) {
    openSheet(armed(), true);
    ASSERT_FALSE(controller->sim().nuclear().canStrike(country::arvand, province::balCapital));
    dialogs.answers = {true};
    button(QStringLiteral("nuclear-strike"))->click();
    navigator.complete<PickStrikeTarget>(navigator.requests.size() - 1, target);
    // Confirmations pile up over both rounds, so the latest is the one to read.
    EXPECT_EQ(dialogs.confirms.back().title, QStringLiteral("ضربة نووية على تاليس؟"));
    EXPECT_EQ(dialogs.confirms.back().accept, QStringLiteral("أطلق"));
    EXPECT_EQ(dialogs.confirms.back().fill, argb(NuclearSheet::kWarningFill));
    ASSERT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(session.sent[0], GameCommand::nuclearStrike(province::balCapital));
    // The launch sounds on sending, before any answer. Reading it here also empties the list, so
    // the checks below see later sounds only.
    EXPECT_EQ(effects(), std::vector<std::string>{"launch"});
    if (closeFirst) closeAll();
    session.answer(CommandResult::done("نُفذت الضربة النووية"));
    runFrame();
    // One millisecond short of the delay nothing may sound; the next one brings the explosion, or
    // still nothing when the sheet was closed first.
    clock.advance(NuclearSheet::kExplosionMs - 1);
    EXPECT_TRUE(effects().empty());
    clock.advance(1);
    EXPECT_EQ(effects(), closeFirst ? std::vector<std::string>{} : std::vector<std::string>{"explosion"})
        << closeFirst;
    session.sent.clear();
    controller.reset();
    closeAll();
  }
}

TEST_F(NuclearSheetTest, TheMemorialNamesTheAttackerTheDateAndTheDead) {
  open(fixtureState());
  const GameState& s = controller->state();
  const NuclearScar byKestria{
      .attacker = country::kestria, .day = 12, .killed = 2'400'000, .populationBefore = 3'000'000};
  // Everything after the attacker's name, shared by both checks below so that they differ in the
  // name alone.
  const QString tail = QStringLiteral(" في ") + Fmt::date(dateOfDay(s.era, 12)) +
                       QStringLiteral(". قُتل فيها ") + Fmt::people(2'400'000) +
                       QStringLiteral(" إنسان كانوا يعيشون هنا.");
  EXPECT_TRUE(nuclearMemorialText(s, byKestria)
                  .startsWith(QStringLiteral("استُهدفت بالسلاح النووي من ") +
                              QString::fromStdString(s.nameOf(country::kestria)) + tail));
  NuclearScar nobody = byKestria;
  // -1 stands for no country, so the text must use the words for neutral land and not look up a
  // name.
  nobody.attacker = -1;
  EXPECT_TRUE(nuclearMemorialText(s, nobody).startsWith(
      QStringLiteral("استُهدفت بالسلاح النووي من أرض محايدة") + tail));
  EXPECT_TRUE(nuclearMemorialText(s, nobody).endsWith(
      QStringLiteral("ولا يمكن العيش فيها أو احتلالها أو البناء عليها.")));

  // The compact card leaves out the former population and uses its own text size; the full one has
  // exactly one such label.
  for (const bool compact : {true, false}) {
    NuclearMemorial card(s, byKestria, compact);
    EXPECT_EQ(card.findChildren<QLabel*>(QStringLiteral("memorial-before")).size(), compact ? 0u : 1u);
    if (!compact) {
      EXPECT_EQ(findByName<QLabel>(&card, QStringLiteral("memorial-before"))->text(),
                QStringLiteral("كان يسكنها ") + Fmt::people(3'000'000));
    }
    // Pixel sizes in a QFont are whole numbers, so the size constant is rounded before comparing.
    EXPECT_EQ(findByName<QLabel>(&card, QStringLiteral("memorial-text"))->font().pixelSize(),
              std::lround(compact ? NuclearMemorial::kCompactTextSize : NuclearMemorial::kFullTextSize));
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
