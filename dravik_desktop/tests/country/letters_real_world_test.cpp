// The letters centre on the real worlds: Egypt in 2026 gets a computer
// leader's letter, clears it, writes a new one through the picker, and online
// writes to the administration, whose rule runs on a copy of the world as the
// round server would; France in 1200 shows its kingdoms. With DRAVIK_SHOT_DIR
// set, the sheets are saved there as PNGs.
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>

#include "app/kelvora_app.h"
#include "features/country/letters_sheet.h"
#include "features/game/game_screen.h"
#include "game/controller_fixture.h"
#include "game/letters_markers.h"
#include "game/services/game_assets.h"
#include "support/await_future.h"
#include "support/fake_online_session.h"
#include "support/scripted_dialogs.h"
#include "ui/game_sheet.h"
#include "ui/navigator.h"
#include "ui/toast.h"

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "engine/diplomacy/message_system.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// Sheets are children of the app window, so the helpers look for them there and take the last one
// found as the top. A step that opens, closes or rebuilds a sheet needs settle() before the next
// lookup. Each test starts one offline controller on real assets and ends by handing its state to
// ownerMailOnline().
class LettersRealWorldTest : public test::ControllerTest {
 protected:
  // The panels are registered and the navigator installed first, because navigate() names just the
  // page, the controller and the request and relies on both being in place.
  void SetUp() override {
    registerPanels(navigator);
    Navigator::install(&navigator);
    page = test::showBlankPage(app, QSize(1000, 800));
  }
  // Sheets go before the controller whose state they show, and the navigator is uninstalled before
  // the member it points to is destroyed. The closing frame and deferred deletes clear what these
  // steps leave behind.
  void TearDown() override {
    closeSheets();
    controller.reset();
    if (currentToast()) currentToast()->remove();
    Navigator::install(nullptr);
    runFrame();
    runDeferredDeletes();
  }

  // The reference points into `controller`, so it ends with the next start() or reset. Assets and
  // scenario go together: the medieval assets are used with kMedievalScenario.
  GameController& start(const GameAssetsPtr& assets, const char* player, std::string_view scenario) {
    ScenarioBuilder builder(assets->atlas, assets->catalog);
    controller = std::make_unique<GameController>(assets, profile,
                                                  builder.build(Difficulty::normal, player, scenario, 7),
                                                  SaveService(dir.path() + QStringLiteral("/saves")));
    return *controller;
  }
  // Null when no sheet is open, which is why the tests assert on it after navigating and before
  // looking inside.
  SheetRoute* top() {
    const QList<SheetRoute*> sheets = app.findChildren<SheetRoute*>();
    return sheets.isEmpty() ? nullptr : sheets.back();
  }
  int sheets() { return static_cast<int>(app.findChildren<SheetRoute*>().size()); }
  void closeSheets() {
    for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
    runFrame();
    runDeferredDeletes();
  }
  // The frame comes first so that its own deleteLater() calls are also carried out. Until then a
  // closed sheet or a rebuilt row may still be found as a child, and the checks for absence or for
  // a sheet count would fail.
  void settle() {
    runFrame();
    runDeferredDeletes();
  }
  // The assertion leaves just this helper, so a missing widget is reported but the calling test
  // goes on. The fixed point lies near the widget's top left corner.
  void click(const QString& name) {
    QWidget* w = findByName(top(), name);
    ASSERT_NE(w, nullptr) << name.toStdString();
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(12, 12));
    settle();
  }
  // Compares the whole text of the labels in the top sheet, so a title inside a longer line does
  // not count. A sheet must be open.
  bool titled(const QString& title) {
    for (QLabel* l : top()->findChildren<QLabel*>())
      if (l->text() == title) return true;
    return false;
  }
  /// Saves the window as shown under $DRAVIK_SHOT_DIR when it is set.
  void shoot(const QString& name) {
    // An unset variable reads as an empty array, so ordinary runs return here without the extra
    // frame.
    const QByteArray shots = qgetenv("DRAVIK_SHOT_DIR");
    if (shots.isEmpty()) return;
    settle();
    app.grab().save(QString::fromLocal8Bit(shots) + QLatin1Char('/') + name + QStringLiteral(".png"));
  }
  /// The online mail, written by the player and answered: each command the session carries is
  /// applied to `server`, an online copy of the world, whose state the controller then adopts.
  void ownerMailOnline(GameController& offline, const QString& era) {
    // Works on a copy, so the offline game keeps its mode and its mail. The copy becomes a round
    // in which the player is the one person.
    GameState copy = offline.state();
    copy.settings.online = true;
    copy.players = {copy.player};
    copy.humans = {copy.player};
    // Two sims start from the same copy: `server` applies the commands, while the controller
    // learns the outcome through replaceState() and the session's answer, as a client would.
    Sim server(copy, offline.sim().catalog);
    auto c = std::make_unique<GameController>(offline.sharedAssets(), profile,
                                              std::make_unique<Sim>(copy, server.catalog),
                                              SaveService(dir.path() + QStringLiteral("/saves-online")));
    test::FakeOnlineSession session;
    session.info = RoundInfo{.id = 9};
    c->online().setSession(&session);
    const int player = copy.player;

    navigate(page, c.get(), ShowLetters{});
    settle();
    ASSERT_NE(top(), nullptr);
    EXPECT_NE(findByName(top(), QStringLiteral("letters-announce")), nullptr);
    EXPECT_NE(findByName(top(), QStringLiteral("admin-row")), nullptr);
    shoot(QStringLiteral("letters-inbox-online-") + era);
    click(QStringLiteral("admin-row"));
    ASSERT_EQ(sheets(), 2);
    // The spaces around the text are deliberate: the label sought further down holds the same
    // words without them.
    findByName<QPlainTextEdit>(top(), QStringLiteral("admin-text"))
        ->setPlainText(QStringLiteral("  عندي مشكلة في الخريطة  "));
    click(QStringLiteral("admin-send"));
    ASSERT_EQ(session.sent.size(), 1u);
    // The fake session just records the command, so it is applied here by hand, and its result is
    // kept for the session to hand back later.
    const CommandResult sent = server.commands().apply(player, session.sent[0]);
    ASSERT_TRUE(sent.ok) << sent.msg.value_or("");
    EXPECT_EQ(sent.msg.value_or(""), "وصلت رسالتك إلى إدارة اللعبة");
    server.messages().adminLetter(player, "شكراً، نصلحها اليوم. التفاصيل: https://dravik.example/fix");
    // The new state arrives before the answer to the send. It holds both letters, the player's as
    // admin-letter-0 and the reply as admin-letter-1; the answer then empties the field.
    c->replaceState(server.state, {});
    session.answer(sent);
    settle();
    EXPECT_TRUE(findByName<QPlainTextEdit>(top(), QStringLiteral("admin-text"))->toPlainText().isEmpty());
    EXPECT_NE(findByName(top(), QStringLiteral("admin-letter-0")), nullptr);
    EXPECT_NE(findByName(top(), QStringLiteral("admin-letter-1")), nullptr);
    EXPECT_EQ(adminRowView(*c).badge, 0);  // the open mail saw the answer
    bool shown = false;
    for (QLabel* l : top()->findChildren<QLabel*>())
      shown |= l->text() == QStringLiteral("عندي مشكلة في الخريطة");
    EXPECT_TRUE(shown);
    shoot(QStringLiteral("letters-admin-online-") + era);
    closeSheets();
    // The controller holds a pointer to `session`, a local declared after it and so destroyed
    // before it. Resetting it here ends that link in time.
    c.reset();
  }

  Navigator navigator;
  KelvoraApp app;
  QWidget* page = nullptr;
  std::unique_ptr<GameController> controller;
};

TEST_F(LettersRealWorldTest, EgyptReadsClearsAndWritesLetters) {
  QFuture<GameAssetsPtr> loading = GameAssets::load();
  ASSERT_TRUE(test::await(loading));
  GameController& c = start(loading.result(), "EGY", "world2026");
  const WorldAtlas& atlas = c.state().atlasRef();
  const int saudi = *atlas.indexOf(std::string_view("SAU"));
  const int player = c.state().player;
  Dock dock(c, {});
  auto badge = [&dock] {
    return findByName<QAbstractButton>(&dock, QStringLiteral("dock-letters"))->property("badge").toInt();
  };
  // A real world may open with unread letters, so the badge is compared with this starting count
  // and not with fixed numbers.
  const int before = badge();

  // The letter is written straight into the sim, past the controller. Hence refresh() for what
  // follows the controller and rebuild() for the dock.
  c.simForTests().messages().aiWrites(saudi, player, "نقترح تعاوناً في الطاقة والموانئ بين بلدينا");
  c.refresh();
  dock.rebuild();
  EXPECT_EQ(badge(), before + 1);

  navigate(page, &c, ShowLetters{});
  settle();
  ASSERT_NE(top(), nullptr);
  const QString row = QStringLiteral("letters-row-") + QString::number(saudi);
  EXPECT_NE(findByName(top(), row + QStringLiteral("-badge")), nullptr);
  EXPECT_TRUE(top()->findChildren<QWidget*>(QStringLiteral("letters-hint")).isEmpty());
  EXPECT_TRUE(top()->findChildren<QWidget*>(QStringLiteral("admin-row")).isEmpty());
  shoot(QStringLiteral("letters-inbox-modern"));

  // Cleared from the row's context menu: the row and the badge go.
  {
    test::ScriptedDialogs dialogs;
    // The confirmation is answered from this list, so no real dialog waits for a click. The script
    // has to be alive while the menu event is handled.
    dialogs.answers = {true};
    QWidget* card = findByName(top(), row);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(10, 10), card->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(card, &menu);
    settle();
  }
  EXPECT_TRUE(top()->findChildren<QWidget*>(row).isEmpty());
  dock.rebuild();
  EXPECT_EQ(badge(), before);
  EXPECT_TRUE(keptThread(c, saudi).empty());

  // A new letter: the picker asks, a country is found and chosen, its conversation opens over the inbox.
  click(QStringLiteral("letters-new"));
  ASSERT_EQ(sheets(), 2);
  EXPECT_TRUE(titled(QStringLiteral("لمن تكتب؟")));
  EXPECT_TRUE(
      top()->findChildren<QWidget*>(QStringLiteral("picker-row-") + QString::number(player)).isEmpty());
  shoot(QStringLiteral("letters-picker-modern"));
  const QString saudiName = QString::fromStdString(atlas.countries[static_cast<std::size_t>(saudi)].nameAr);
  findByName<QLineEdit>(top(), QStringLiteral("picker-search"))->setText(saudiName);
  settle();
  click(QStringLiteral("picker-row-") + QString::number(saudi));
  ASSERT_EQ(sheets(), 2);  // the picker closed, the conversation opened
  EXPECT_TRUE(titled(saudiName));
  EXPECT_NE(findByName(top(), QStringLiteral("letters-thread")), nullptr);
  // The mail scenario counts two sheets, inbox and mail, so none may be left open from this part.
  closeSheets();

  // Offline the administration's rule refuses.
  const CommandResult refused = c.simForTests().commands().apply(player, GameCommand::toOwner("مرحباً"));
  // The command went straight to the sim, so the refusal is the rule's own and does not depend on
  // the sheet hiding its input offline.
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.msg.value_or(""), "مراسلة الإدارة في اللعب أونلاين فقط");

  ownerMailOnline(c, QStringLiteral("modern"));
}

TEST_F(LettersRealWorldTest, FranceIn1200PicksItsKingdoms) {
  QFuture<GameAssetsPtr> loading = GameAssets::medieval();
  ASSERT_TRUE(test::await(loading));
  GameController& c = start(loading.result(), "FRA", kMedievalScenario);
  const std::vector<PickerRowView> rows = pickerRows(c, {});
  // An empty list would satisfy all_of() below, so the size is checked first.
  ASSERT_GT(rows.size(), 20u);
  // A kingdom's ruler has no government title: the line opens with the blank.
  EXPECT_TRUE(std::all_of(rows.begin(), rows.end(),
                          [](const PickerRowView& r) { return r.subtitle.startsWith(QLatin1Char(' ')); }));

  const int england = *c.state().atlasRef().indexOf(std::string_view("ENG"));
  c.simForTests().messages().aiWrites(england, c.state().player, "نرسل إليكم رسولنا بالسلام");
  c.refresh();
  navigate(page, &c, ShowLetters{});
  settle();
  ASSERT_NE(top(), nullptr);
  EXPECT_NE(
      findByName(top(), QStringLiteral("letters-row-") + QString::number(england) + QStringLiteral("-badge")),
      nullptr);
  shoot(QStringLiteral("letters-inbox-medieval"));
  click(QStringLiteral("letters-new"));
  ASSERT_EQ(sheets(), 2);
  shoot(QStringLiteral("letters-picker-medieval"));
  closeSheets();

  ownerMailOnline(c, QStringLiteral("medieval"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
