// The special-forces raid sheet on the fixture world: its kinds, the armies
// with commandos and the engine's verdict on each, the chance or its online
// secret, and the raid's three outcomes with their sounds, none of which
// follow once the sheet is gone.
#include <QAbstractButton>
#include <QLabel>

#include <cmath>

#include "features/navy_air/raid_sheet.h"
#include "game/guidance_fixture.h"
#include "support/fake_online_session.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/game_sheet.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/war/raid_system.h"
#include "model/forces.h"

namespace dravik {
// A world at war is opened in the sheet, a place and an army are given to it directly, and the
// tests compare its view and buttons with what the engine's raid system says of the same army.
// Sending goes through a fake online session, so a test decides when and how the raid is answered.
// The army's position in the state's list is what links the world builder to the helpers, and the
// sheet pointer is renewed at each opening.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// Given straight to choosePlace(), so these tests need no pick on the map.
const StrikeAim kMarsh{.province = province::kesMarsh, .name = QStringLiteral("إقليم المستنقع")};

// The commandos stand in Kestria's capital, next to the marsh they raid.
constexpr int kBase = province::kesCapital;

/// Arvand at war with Kestria; with `commandos`, an army of them that pushed into Kestria's capital.
GameState raidWorld(std::int64_t commandos) {
  // The order of the armies matters: infantry at index 0, commandos at 1, the enemy at 2. With no
  // commandos the enemy moves up to index 1.
  GameState s = fixtureState();
  startWar(s, country::arvand, country::kestria);
  s.armies.emplace_back(s.newId(), country::arvand, "الأول", province::arvCapital,
                        UnitMap{{UnitType::infantry, 9}});
  if (commandos > 0)
    s.armies.emplace_back(s.newId(), country::arvand, "الصاعقة", kBase,
                          UnitMap{{UnitType::specialForces, commandos}});
  // Twenty commandos under another owner in the same province as ours, so a list that forgot to
  // check the owner would show them.
  s.armies.emplace_back(s.newId(), country::kestria, "العدو", province::kesCapital,
                        UnitMap{{UnitType::specialForces, 20}});
  return s;
}

// Keeps the sheet at hand, because the tests both press its buttons and call its methods for the
// place and the army.
class RaidSheetTest : public test::GuidanceTest {
 protected:
  // The session is attached before the sheet is shown, so the sheet is built as online or offline
  // from the start.
  Raid* openSheet(GameState s, bool online = false) {
    open(std::move(s));
    if (online) controller->online().setSession(&session);
    showRaidSheet(page, *controller);
    runFrame();
    raid = findByName<Raid>(&app, QStringLiteral("raid"));
    return raid;
  }
  QAbstractButton* button(const QString& name) {
    runDeferredDeletes();
    return findByName<QAbstractButton>(&app, name);
  }
  // Valid only for a world made with a positive number of commandos; otherwise index 1 is
  // Kestria's army.
  std::int64_t commandoArmy() const { return controller->state().armies[1].id; }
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
  // Closed dialogs may linger as children until deleted, so just an open one counts; null means
  // there is none.
  DialogRoute* openDialog() {
    for (DialogRoute* r : app.findChildren<DialogRoute*>())
      if (!r->closed()) return r;
    return nullptr;
  }

  // Set by openSheet() and not cleared by closeAll(), so do not use it between closing one sheet
  // and opening the next.
  Raid* raid = nullptr;
  test::FakeOnlineSession session;
};

TEST_F(RaidSheetTest, OpensOnAirDefenceAndWithoutCommandosNothingCanGo) {
  openSheet(raidWorld(0));
  ASSERT_TRUE(raid);
  const RaidView& v = raid->view();
  ASSERT_EQ(v.kinds.size(), 4u);
  EXPECT_TRUE(v.kinds[1].chosen);
  EXPECT_EQ(v.kinds[1].title, QStringLiteral("تعطيل الرادارات والدفاع الجوي"));
  EXPECT_EQ(
      v.noArmy,
      QStringLiteral("لا يوجد جيش فيه قوات خاصة. صنّع \"فوج قوات خاصة\" من شاشة الجيش ثم أضفه لأحد جيوشك."));
  EXPECT_TRUE(v.armies.empty()) << "the enemy's commandos and our infantry are no candidates";
  // A place by itself is not enough: with no army to go, sending stays disabled, though the kind
  // of raid can still be changed.
  raid->choosePlace(kMarsh);
  EXPECT_FALSE(button(QStringLiteral("raid-send"))->isEnabled());
  button(QStringLiteral("raid-kind-sabotage"))->click();
  EXPECT_EQ(raid->state().kind, RaidKind::sabotage);
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("raid-holder"))->text(),
            QString::fromStdString(controller->state().nameOf(country::kestria)));
}

TEST_F(RaidSheetTest, EachArmysVerdictOnceAPlaceIsChosen) {
  openSheet(raidWorld(3));
  // Army buttons are named after the army's id and not its place in the list.
  const QString army = QStringLiteral("raid-army-") + QString::number(commandoArmy());
  ASSERT_EQ(raid->view().armies.size(), 1u);
  EXPECT_EQ(raid->view().armies[0].title, QStringLiteral("الصاعقة · 3 فوج قوات خاصة"));
  EXPECT_EQ(raid->view().armies[0].line,
            QString::fromStdString(controller->state().atlasRef().provinces[kBase].nameAr));
  EXPECT_TRUE(button(army)->isEnabled()) << "selectable before a place";
  button(army)->click();
  EXPECT_EQ(raid->state().army, commandoArmy());
  // The place is what brings the verdict. Three regiments are short of the six required, so the
  // army chosen a moment ago is now refused and sending is disabled despite that choice.
  raid->choosePlace(kMarsh);
  EXPECT_TRUE(raid->view().armies[0].refused);
  EXPECT_EQ(raid->view().armies[0].line, QStringLiteral("يحتاج الجيش 6 أفواج قوات خاصة على الأقل"));
  EXPECT_FALSE(button(army)->isEnabled());
  EXPECT_FALSE(button(QStringLiteral("raid-send"))->isEnabled());

  // Eight regiments pass the minimum of six. The same world then runs offline, where the chance is
  // shown, and online, where it is withheld.
  for (const bool online : {false, true}) {
    controller.reset();
    closeAll();
    openSheet(raidWorld(8), online);
    raid->choosePlace(kMarsh);
    // A reference into the controller's state, good until the controller is reset at the top of
    // the next round.
    const Army& commandos = controller->state().armies[1];
    // An empty result means the raid is allowed; otherwise it holds the reason. The message after
    // the assertion is evaluated only on failure, when there is a reason to read.
    const std::optional<std::string> refusal =
        controller->sim().raids().canRaid(commandos, province::kesMarsh);
    ASSERT_FALSE(refusal) << *refusal;
    const QString where =
        QString::fromStdString(
            controller->state().atlasRef().provinces[static_cast<std::size_t>(commandos.province)].nameAr) +
        QStringLiteral(" · ") +
        Fmt::count(controller->state().atlasRef().distanceKm(commandos.province, province::kesMarsh)) +
        QStringLiteral(" كم · ");
    // The engine gives the chance as a fraction, so it is multiplied by 100 and rounded: 0.426
    // would read 43%.
    const QString odds =
        online ? QStringLiteral("حراسة الهدف سرية")
               : QStringLiteral("فرصة النجاح ") +
                     QString::number(
                         std::lround(controller->sim().raids().chance(commandos, province::kesMarsh) * 100)) +
                     QStringLiteral("%");
    EXPECT_EQ(raid->view().armies[0].line, where + odds) << online;
    EXPECT_FALSE(button(QStringLiteral("raid-send"))->isEnabled()) << "no army chosen yet";
    // Sending needs both a place and an accepted army; this supplies the second.
    raid->chooseArmy(commandos.id);
    EXPECT_TRUE(button(QStringLiteral("raid-send"))->isEnabled());
  }
}

// A raid that ran and was lost is still a done result, differing from a won one here in its
// message alone, yet it needs its own title and sound. A failed result means that the raid never
// set out.
TEST_F(RaidSheetTest, TheOutcomeDialogAndSound) {
  struct Case {
    CommandResult result;
    QString title;
    const char* sound;
  };
  const Case cases[] = {
      {CommandResult::done("نجحت الغارة على المستنقع: دمرنا الرادارات"), QStringLiteral("نجحت الغارة"),
       "explosion"},
      {CommandResult::done("فشلت الغارة على المستنقع وخسرنا 2 فوج قوات خاصة"), QStringLiteral("فشلت الغارة"),
       "alert"},
      {CommandResult::fail("الجيش في الطريق"), QStringLiteral("لم تنطلق الغارة"), "alert"},
  };
  for (const Case& k : cases) {
    openSheet(raidWorld(8), true);
    raid->choosePlace(kMarsh);
    raid->chooseArmy(commandoArmy());
    button(QStringLiteral("raid-send"))->click();
    EXPECT_EQ(haptics.take(), std::vector<Haptic>{Haptic::heavy});
    // Between sending and the answer the button is disabled, so a second click cannot send the
    // raid again.
    EXPECT_EQ(button(QStringLiteral("raid-send"))->text(), QStringLiteral("تتسلل…"));
    EXPECT_FALSE(button(QStringLiteral("raid-send"))->isEnabled());
    ASSERT_EQ(session.sent.size(), 1u);
    // The kind was not touched, so the command carries the sheet's default, air defence.
    EXPECT_EQ(session.sent[0], GameCommand::raid(commandoArmy(), province::kesMarsh, RaidKind::airDefense));
    session.answer(k.result);
    runFrame();
    EXPECT_FALSE(raid->state().busy);
    DialogRoute* dialog = openDialog();
    ASSERT_TRUE(dialog) << k.title.toStdString();
    EXPECT_EQ(findByName<QLabel>(dialog, QStringLiteral("dialog-title"))->text(), k.title);
    EXPECT_EQ(findByName<QLabel>(dialog, QStringLiteral("dialog-text"))->text(),
              QString::fromStdString(*k.result.msg));
    EXPECT_EQ(effects(), std::vector<std::string>{k.sound});
    dialog->close();
    session.sent.clear();
    controller.reset();
    closeAll();
  }

  // Last, the sheet closes with the raid still unanswered. The late success must then bring
  // neither dialog nor sound.
  openSheet(raidWorld(8), true);
  raid->choosePlace(kMarsh);
  raid->chooseArmy(commandoArmy());
  button(QStringLiteral("raid-send"))->click();
  haptics.take();
  closeAll();
  session.answer(CommandResult::done("نجحت الغارة"));
  runFrame();
  EXPECT_FALSE(openDialog()) << "the sheet closed while the raid was on its way";
  EXPECT_TRUE(effects().empty());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
