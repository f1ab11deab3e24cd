// The fleet card: its header, ships and mission line, the blockade and
// break-blockade chips by war and blockade, what each chip sends and toasts,
// and the straits sheet's rows, buttons and the passage rules it opens.
#include <QLabel>

#include "features/navy_air/fleet_card.h"
#include "game/guidance_fixture.h"
#include "ui/game_sheet.h"
#include "war/forces_card_fixture.h"

#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/navy_air/naval_system.h"
#include "model/forces.h"
#include "rules/units.h"

namespace dravik {
// Members of an inline namespace are found as if they stood directly in dravik, so the tests name
// engine and interface types without qualification while their own declarations stay grouped under
// the macro's name.
inline namespace DRAVIK_UNITY_ID {

namespace province = fixture::province;
namespace country = fixture::country;
using test::findByName;
using test::runFrame;

// Each test builds a GameState with world(), edits it, hands it to open() and only then reads
// views or presses chips. After the move the state belongs to the controller, so the fleet is
// tracked by id and looked up again through ours().
class FleetCardTest : public test::ForcesCardTest {
 protected:
  /// A world with one frigate fleet of ours at the west coast; `fleet` is its id.
  GameState world() {
    // The new fleet goes in last, which is why tests reach it with s.fleets.back() straight after
    // world(). A test that adds another fleet must edit ours first or find it by id.
    GameState s = fixtureState();
    fleet = s.fleets
                .emplace_back(s.newId(), 0, province::arvWest, FleetMission::patrol,
                              UnitMap{{UnitType::frigate, 2}})
                .id;
    return s;
  }
  // Returns a reference into the controller's current state, so it works only after open(). A
  // missing fleet throws, which fails the test at that point instead of comparing against nothing.
  const Fleet& ours() {
    for (const Fleet& f : controller->state().fleets)
      if (f.id == fleet) return f;
    throw std::logic_error("no fleet");
  }
  FleetCard* card() {
    // The page is the card's Qt parent and deletes it, so callers may ignore the returned pointer
    // and find the chips by object name.
    auto* c = new FleetCard(*controller, ours(), page);
    c->resize(460, 300);
    c->show();
    return c;
  }
  // Builds a chip's object name from the fleet id and a suffix: fleet 7 with "-patrol" gives
  // "formation-fleet-7-patrol".
  QString key(const char* suffix) {
    return QStringLiteral("formation-fleet-") + QString::number(fleet) + QString::fromUtf8(suffix);
  }

  std::int64_t fleet = 0;
};

// view.chips holds only the chips that depend on wars and blockades, so it is empty at peace even
// though the card also has patrol and straits buttons. The labels are compared as a whole list, so
// an extra chip or a changed order fails too.
TEST_F(FleetCardTest, BlockadeChipsFollowWarsAndBlockades) {
  // Sundar blockades Baltora with a strong fleet at war with it.
  auto blockadeByOthers = [](GameState& s) {
    startWar(s, country::sundar, country::baltora);
    s.fleets.emplace_back(s.newId(), country::sundar, province::sunWest, FleetMission::blockade,
                          UnitMap{{UnitType::destroyer, 20}});
    // The target goes on the fleet just added, so this line has to follow the emplace_back
    // directly.
    s.fleets.back().targetCountry = country::baltora;
  };
  struct Case {
    const char* what;
    std::function<void(GameState&)> setup;
    std::vector<const char*> labels;
  };
  const Case cases[] = {
      {"at peace", [](GameState&) {}, {}},
      {"at war with a landlocked country and a coastal one, as attacker and defender",
       [](GameState& s) {
         // Both directions of war are covered: we attack Kestria and Baltora attacks us. Only
         // Baltora yields a chip, because a landlocked enemy has no coast to blockade.
         startWar(s, 0, country::kestria);
         startWar(s, country::baltora, 0);
       },
       {"حصار بالتورا"}},
      {"a country blockaded by another, not our enemy", blockadeByOthers, {"كسر حصار بالتورا"}},
      {"the blockaded country at war with us too",
       [blockadeByOthers](GameState& s) {
         // Baltora is now both blockaded by Sundar and our enemy. The war wins: we are offered a
         // blockade of it and no chip to break the one it is under.
         blockadeByOthers(s);
         startWar(s, 0, country::baltora);
       },
       {"حصار بالتورا"}},
  };
  for (const Case& k : cases) {
    GameState s = world();
    k.setup(s);
    open(std::move(s));
    // The naval system's daily step runs before the view is read, so the chips are judged on the
    // blockades it has worked through.
    controller->simForTests().naval().daily();
    const ForcesFleetView view = forcesFleetView(*controller, ours());
    std::vector<QString> labels;
    for (const FleetChipView& chip : view.chips) labels.push_back(chip.label);
    std::vector<QString> expected;
    for (const char* l : k.labels) expected.push_back(QString::fromUtf8(l));
    EXPECT_EQ(labels, expected) << k.what;
  }
}

// A mission against a country ends with that country's name, one about a strait ends with the
// strait's name, and patrol and port name no target. An unknown strait id does not fail: the line
// keeps its dash and leaves the name empty.
TEST_F(FleetCardTest, HeaderShipsAndMissionLine) {
  struct Case {
    FleetMission mission;
    std::optional<int> country;
    std::optional<std::string> strait;
    const char* line;
  };
  const Case cases[] = {
      {FleetMission::patrol, std::nullopt, std::nullopt, "المهمة: دورية وحماية السواحل"},
      {FleetMission::port, std::nullopt, std::nullopt, "المهمة: في الميناء"},
      {FleetMission::blockade, country::baltora, std::nullopt, "المهمة: حصار بحري ضد بالتورا"},
      {FleetMission::breakBlockade, country::sundar, std::nullopt, "المهمة: كسر الحصار ضد سوندار"},
      {FleetMission::escort, std::nullopt, "mirel_strait", "المهمة: فتح المضيق وحماية الملاحة — مضيق ميريل"},
      {FleetMission::closeStrait, std::nullopt, "no_such_strait", "المهمة: السيطرة على مضيق — "},
  };
  for (const Case& k : cases) {
    GameState s = world();
    // This reference points into s, so all edits through it must come before s is moved into
    // open().
    Fleet& f = s.fleets.back();
    f.mission = k.mission;
    f.targetCountry = k.country;
    f.targetStrait = k.strait;
    open(std::move(s));
    const ForcesFleetView view = forcesFleetView(*controller, ours());
    EXPECT_EQ(view.mission, QString::fromUtf8(k.line));
    EXPECT_EQ(view.title, QStringLiteral("أسطول الساحل الغربي"));
    // Two ships are written with the Arabic dual and no digit.
    EXPECT_EQ(view.ships, QStringLiteral("فرقاطتان"));
    // The expected figure comes from the simulation and is rounded here, so a change in unit
    // strengths does not break the test, but a change in rounding does.
    EXPECT_EQ(view.power, QStringLiteral("قوة ") +
                              QString::number(std::lround(controller->sim().naval().fleetPower(ours()))));
  }
}

// Only the first strait's holder and rules vary. The second stays untouched and must read as open
// in every case, which shows that one strait's rules do not leak into another row.
TEST_F(FleetCardTest, StraitRows) {
  struct Case {
    const char* what;
    std::function<void(GameState&)> setup;
    const char* mirel;
    bool rules;
  };
  const Case cases[] = {
      {"nobody holds it", [](GameState&) {}, "مفتوح · 6% من التجارة العالمية", false},
      {"we hold it", [](GameState& s) { s.straits.insertOrAssign("mirel_strait", 0); },
       "تسيطر عليه أرفاند · لنا: مرور مجاني · 6% من التجارة العالمية", true},
      {"another holds it without rules",
       [](GameState& s) { s.straits.insertOrAssign("mirel_strait", country::mirel); },
       "تسيطر عليه ميريل · لنا: منع المرور · 6% من التجارة العالمية", false},
      {"a fee of 12.5 for us",
       [](GameState& s) {
         s.straits.insertOrAssign("mirel_strait", country::mirel);
         s.straitRuleOwners.insertOrAssign("mirel_strait", country::mirel);
         // The inner key is the country the fee applies to and the value is a percentage. Key 0 is
         // our country, so 12.5 appears as our own fee.
         s.straitRules["mirel_strait"].insertOrAssign(0, 12.5);
       },
       "تسيطر عليه ميريل · لنا: مرور برسوم 12.5% من التجارة العابرة · 6% من التجارة العالمية", false},
      {"a fee of 10 for everyone",
       [](GameState& s) {
         s.straits.insertOrAssign("mirel_strait", country::mirel);
         s.straitRuleOwners.insertOrAssign("mirel_strait", country::mirel);
         // Key -1 stands for everyone. With no entry under our own key, its 10 percent is what our
         // row shows.
         s.straitRules["mirel_strait"].insertOrAssign(-1, 10);
       },
       "تسيطر عليه ميريل · لنا: مرور برسوم 10% من التجارة العابرة · 6% من التجارة العالمية", false},
  };
  for (const Case& k : cases) {
    GameState s = world();
    k.setup(s);
    open(std::move(s));
    const std::vector<StraitRowView> rows = straitRows(*controller);
    // There is one row for each strait in the atlas. The assertion ends the test here on a
    // mismatch, before the rows are indexed below.
    ASSERT_EQ(rows.size(), controller->state().atlasRef().straits.size());
    EXPECT_EQ(rows[0].strait, "mirel_strait");
    EXPECT_EQ(rows[0].name, QStringLiteral("مضيق ميريل"));
    EXPECT_EQ(rows[0].line, QString::fromUtf8(k.mirel)) << k.what;
    // The rules flag is true only in the case where we hold the strait; a fee set by another
    // country does not raise it.
    EXPECT_EQ(rows[0].rules, k.rules) << k.what;
    EXPECT_EQ(rows[1].line, QStringLiteral("مفتوح · 2% من التجارة العالمية")) << k.what;
  }
  // One decimal is kept and a half rounds up, so 12.25 becomes 12.3. A whole number such as 100
  // has no decimal part.
  EXPECT_EQ(straitFeeText(12.25), QStringLiteral("12.3"));
  EXPECT_EQ(straitFeeText(100), QStringLiteral("100"));
}

TEST_F(FleetCardTest, PatrolIsSilentEitherWay) {
  GameState s = world();
  // world() starts the fleet on patrol, so it is moved to port first to make the patrol order a
  // real change.
  s.fleets.back().mission = FleetMission::port;
  open(std::move(s));
  goOnline();
  card();
  expectSilentChip(key("-patrol"), GameCommand::fleetMission(fleet, FleetMission::patrol),
                   "الأسطول غير موجود");
}

// The setup needs both kinds of chip on one card: Baltora is our enemy, while Mirel is blockaded
// by Sundar and is not at war with us.
TEST_F(FleetCardTest, BlockadeAndBreakChipsSendTheirMissions) {
  GameState s = world();
  startWar(s, 0, country::baltora);
  startWar(s, country::sundar, country::mirel);
  s.fleets.emplace_back(s.newId(), country::sundar, province::sunWest, FleetMission::blockade,
                        UnitMap{{UnitType::destroyer, 20}});
  s.fleets.back().targetCountry = country::mirel;
  open(std::move(s));
  controller->simForTests().naval().daily();
  goOnline();
  card();

  // The number at the end of the chip's name selects the country: 1 sends Baltora, and 4 below
  // sends Mirel.
  button(key("-blockade-1"))->click();
  settle();
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::fleetMission(fleet, FleetMission::blockade, country::baltora));
  // The engine's "x" must not appear. On success the toast is the card's own sentence for the
  // mission.
  session.answer(CommandResult::done("x"));
  EXPECT_EQ(toast(), QStringLiteral("بدأ الحصار البحري على بالتورا"));
  // The toast is removed so that the next check cannot read this one again.
  currentToast()->remove();

  button(key("-break-4"))->click();
  settle();
  ASSERT_EQ(session.sent.size(), 2u);
  EXPECT_EQ(session.sent[1], GameCommand::fleetMission(fleet, FleetMission::breakBlockade, country::mirel));
  session.answer(CommandResult::done("x"));
  EXPECT_EQ(toast(),
            QStringLiteral("انطلق الأسطول لكسر الحصار عن ميريل. يشتبك مع المحاصرين إن كنا في حرب معهم"));
  currentToast()->remove();

  // A refusal is the engine's sentence.
  button(key("-blockade-1"))->click();
  settle();
  // The failure text is shown word for word and the toast is marked as an error, unlike a success,
  // where the engine's text is dropped.
  session.answer(CommandResult::fail("لسنا في حرب مع هذه الدولة"));
  EXPECT_EQ(toast(), QStringLiteral("لسنا في حرب مع هذه الدولة"));
  EXPECT_TRUE(currentToast()->error());
}

// We hold one strait and Sundar the other, so one sheet shows both sides: passage rules only for
// ours, and fleet orders aimed at the foreign one.
TEST_F(FleetCardTest, TheStraitsSheet) {
  GameState s = world();
  s.straits.insertOrAssign("mirel_strait", 0);
  s.straits.insertOrAssign("sundar_strait", country::sundar);
  open(std::move(s));
  goOnline();
  card();
  // Each order closes the sheet, so it has to be opened again through this helper before every
  // further press.
  auto openSheet = [this] {
    button(key("-straits"))->click();
    settle();
    return findByName<QWidget>(&app, QStringLiteral("straits-sheet"));
  };

  ASSERT_TRUE(openSheet());
  EXPECT_TRUE(findByName<QLabel>(&app, QStringLiteral("straits-explanation"))
                  ->text()
                  .startsWith(QStringLiteral("«السيطرة»")));
  EXPECT_TRUE(app.findChildren<QWidget*>(QStringLiteral("strait-sundar_strait-rules")).isEmpty())
      << "not ours";
  button(QStringLiteral("strait-mirel_strait-rules"))->click();
  settle();
  EXPECT_TRUE(app.findChildren<QWidget*>(QStringLiteral("straits-sheet")).isEmpty())
      << "the sheet closes first";
  // The rules button only asks the navigator to open the rules. No command goes to the session
  // until something is changed there.
  EXPECT_EQ(navigator.last<ShowStraitRules>().strait, "mirel_strait");
  EXPECT_TRUE(session.sent.empty());

  struct Case {
    const char* button;
    FleetMission mission;
    const char* success;
  };
  for (const Case& k : {Case{"strait-sundar_strait-escort", FleetMission::escort,
                             "انطلق الأسطول إلى مضيق سوندار ليفتحه ويحمي المرور فيه"},
                        Case{"strait-sundar_strait-hold", FleetMission::closeStrait,
                             "انطلق الأسطول إلى مضيق سوندار: يسيطر عليه ما دام الأقوى فيه"}}) {
    ASSERT_TRUE(openSheet());
    button(QString::fromUtf8(k.button))->click();
    settle();
    EXPECT_TRUE(app.findChildren<QWidget*>(QStringLiteral("straits-sheet")).isEmpty()) << k.button;
    ASSERT_FALSE(session.sent.empty());
    // Commands pile up over the two passes, so the last one is compared. It carries a strait and
    // no country, the reverse of a blockade order.
    EXPECT_EQ(session.sent.back(),
              GameCommand::fleetMission(fleet, k.mission, std::nullopt, "sundar_strait"));
    session.answer(CommandResult::done("x"));
    EXPECT_EQ(toast(), QString::fromUtf8(k.success));
    currentToast()->remove();
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
