// The dossier and the quick actions on Egypt's 2026 world through the real
// command executor: a visit, sanctions imposed and lifted, a condemnation, an
// operation started, a treaty cancelled, our description saved and shown, a
// war declared, and each refusal leaving the world as it was; on France's
// world of 1200 the operations carry their period names.
#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <boost/json/serialize.hpp>

#include "core/qt_text.h"
#include "features/country/country_actions.h"
#include "features/country/country_sheet.h"
#include "game/guidance_fixture.h"
#include "game/services/game_assets.h"
#include "support/await_future.h"
#include "support/scripted_dialogs.h"
#include "ui/dialog_route.h"
#include "ui/game_sheet.h"

#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/war/war_system.h"
#include "model/country_state.h"
#include "model/wars.h"
#include "rules/era.h"
#include "rules/intel_ops.h"
#include "support/fixture_state.h"

namespace dravik {
// Plays one long session on real scenario data, pressing the dossier's own buttons and reading the
// outcome from the toast and from the live state. The steps of the Egyptian test share one world
// and depend on their order: the peaceful dealings come first, then the war, then the panels that
// can be opened during it. Refusals are checked by comparing the serialized world before and
// after. A second, shorter test compares the operations offered in the medieval scenario with the
// table of period names. Screenshots are taken along the way only when a directory for them is
// set.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

class CountryPanelsRealWorldTest : public test::GuidanceTest {
 protected:
  // Country indices belong to the loaded atlas, so they are looked up by id. An unknown id records
  // a failure and returns 0, which is still a usable index, so the test runs on against that
  // country.
  int indexOf(const char* id) {
    for (const CountryDef& c : controller->state().atlasRef().countries)
      if (c.id == id) return c.index;
    ADD_FAILURE() << "no country " << id;
    return 0;
  }
  // A reference into the live state: writing through it changes the running game without any
  // command.
  CountryState& us() { return own(); }
  // The whole state as text, so a single comparison notices a change in any serialized field.
  std::string world() { return boost::json::serialize(controller->state().toJson()); }
  // Waits up to five seconds for a toast, since a command's answer may come later than the click.
  // The toast is then removed so that the next call cannot read the same text twice. A timeout
  // gives an empty string. Some steps call it only to wait and to clear the toast.
  QString toast() {
    if (!QTest::qWaitFor([] { return currentToast() != nullptr && !currentToast()->removed(); }, 5000))
      return {};
    const QString text = currentToast()->text();
    currentToast()->remove();
    runFrame();
    runDeferredDeletes();
    return text;
  }
  CountrySheet* dossier(int c) {
    app.resize(520, 900);
    showCountrySheet(page, *controller, c);
    runFrame();
    // More than one dossier may exist at a time, so the visible one for the wanted country is
    // chosen.
    for (CountrySheet* s : app.findChildren<CountrySheet*>())
      if (s->isVisible() && s->country() == c) return s;
    return nullptr;
  }
  // The assertion leaves only this helper and not the calling test. A click on a disabled button
  // does nothing in Qt, so the caller has to check the effect.
  void press(QWidget* root, const QString& name) {
    auto* b = findByName<QAbstractButton>(root, name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    b->click();
    runFrame();
  }
  // The position of a button in the view is the number in its object name. The view must have an
  // actions section, so this works only for a foreign country. The button is pressed in the first
  // dossier found, which therefore has to be the right one.
  void pressLabel(int c, const QString& label) {
    const CountrySheetView v = countrySheetView(*controller, c);
    for (std::size_t i = 0; i < v.actions->diplomacy.size(); ++i)
      if (v.actions->diplomacy[i].label == label)
        return press(app.findChild<CountrySheet*>(), QStringLiteral("dossier-button-") + QString::number(i));
    ADD_FAILURE() << "no button " << label.toStdString();
  }
  void shoot(const QString& name) {
    // Without the variable the function returns at once, so ordinary runs write no images.
    const QByteArray shots = qgetenv("DRAVIK_SHOT_DIR");
    if (shots.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(shots));
    runFrame();
    app.grab().save(QString::fromLocal8Bit(shots) + QLatin1Char('/') + name + QStringLiteral(".png"));
  }
  void closeSheets() {
    // Dialogs are closed before the sheets under them, and the deferred deletes then make sure
    // that later searches by type do not find old panels.
    for (DialogRoute* d : app.findChildren<DialogRoute*>()) d->close();
    for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
    runFrame();
    runDeferredDeletes();
  }
  /// The command is refused with `text` and the world is left byte for byte as it was.
  void refused(const GameCommand& command, const QString& text) {
    // The snapshot is taken before the command is sent and compared only after its answer has
    // arrived. A refusal without a message is compared as an empty text.
    const std::string before = world();
    QFuture<CommandResult> answer = controller->act(command);
    ASSERT_TRUE(test::await(answer));
    EXPECT_FALSE(answer.result().ok);
    EXPECT_EQ(qtext(answer.result().msg.value_or("")), text);
    EXPECT_EQ(world(), before) << command.t;
  }
};

TEST_F(CountryPanelsRealWorldTest, EgyptWorksOnBrazilThroughItsDossier) {
  test::ScriptedDialogs dialogs;
  play(loaded(GameAssets::load()), "EGY", "world2026");
  GameController& c = *controller;
  const int egypt = c.state().player;
  const int brazil = indexOf("BRA");
  // The steps below need peace at the start, or the diplomacy section would offer other buttons.
  ASSERT_FALSE(c.state().atWar(egypt, brazil));
  // Fifty is enough for the visit, which costs 10 and must leave exactly 40. The treasury is
  // filled so that money does not stop the later steps.
  us().influence = 50;
  us().treasury = 1e6;

  CountrySheet* sheet = dossier(brazil);
  ASSERT_NE(sheet, nullptr);
  shoot(QStringLiteral("dossier-foreign-2026"));

  {
    SCOPED_TRACE("an official visit");
    // Copied as a number before the button is pressed, because the state itself changes under the
    // test.
    const double relation = c.state().relation(egypt, brazil);
    pressLabel(brazil, QStringLiteral("زيارة رسمية (10 نفوذ)"));
    EXPECT_EQ(toast(), QStringLiteral("تحسنت العلاقات بعد الزيارة"));
    EXPECT_DOUBLE_EQ(us().influence, 40);
    EXPECT_GT(c.state().relation(egypt, brazil), relation);
  }
  {
    SCOPED_TRACE("sanctions imposed, then lifted");
    pressLabel(brazil, QStringLiteral("فرض عقوبات"));
    EXPECT_EQ(toast(), QStringLiteral("فُرضت العقوبات"));
    // Sanctions are stored under the country that suffers them, with the countries that impose
    // them as the list. Egypt must appear there once.
    ASSERT_NE(c.state().sanctions.get(brazil), nullptr);
    EXPECT_TRUE(std::ranges::count(*c.state().sanctions.get(brazil), egypt) == 1);
    EXPECT_TRUE(relationText(c, brazil).contains(QStringLiteral("نفرض عليها عقوبات")));
    pressLabel(brazil, QStringLiteral("رفع العقوبات"));
    EXPECT_EQ(toast(), QStringLiteral("رُفعت العقوبات"));
    // After lifting, either the entry is gone or its list no longer names Egypt; both are
    // accepted.
    const std::vector<std::int64_t>* by = c.state().sanctions.get(brazil);
    EXPECT_TRUE(!by || std::ranges::count(*by, egypt) == 0);
  }
  {
    SCOPED_TRACE("a condemnation");
    const double relation = c.state().relation(egypt, brazil);
    const double reputation = c.state().countries[static_cast<std::size_t>(brazil)].reputation;
    pressLabel(brazil, QStringLiteral("إدانة رسمية"));
    EXPECT_EQ(toast(), QStringLiteral("صدر بيان الإدانة"));
    EXPECT_LT(c.state().relation(egypt, brazil), relation);
    EXPECT_LT(c.state().countries[static_cast<std::size_t>(brazil)].reputation, reputation);
  }
  {
    SCOPED_TRACE("an operation started");
    const std::size_t before = c.state().intelOps.size();
    // The operation asks for confirmation first, so the scripted answer must be waiting before the
    // press.
    dialogs.answers = {true};
    press(sheet, QStringLiteral("intel-network"));
    EXPECT_EQ(toast(), QStringLiteral("بدأت العملية"));
    ASSERT_EQ(c.state().intelOps.size(), before + 1);
    EXPECT_EQ(c.state().intelOps.back().target, brazil);
  }
  {
    SCOPED_TRACE("a treaty cancelled");
    // The treaty is written into the state without a command, so the controller is refreshed to
    // make the open dossier show a cancel button with the new id.
    const std::int64_t id = signTreaty(c.stateForTests(), TreatyType::freeTrade, egypt, brazil).id;
    c.refresh();
    runFrame();
    press(sheet, QStringLiteral("treaty-cancel-") + QString::number(id));
    // The text does not matter here; the call waits for the command to finish before the state is
    // read.
    toast();
    EXPECT_FALSE(c.state().hasTreaty(egypt, brazil, TreatyType::freeTrade));
    refused(GameCommand::cancelTreaty(987654321), QStringLiteral("المعاهدة غير موجودة"));
  }
  {
    SCOPED_TRACE("a visit without the influence");
    // Five is less than the cost of 10. The snapshot comes after this change, so only the refused
    // visit could make a difference.
    us().influence = 5;
    const std::string before = world();
    pressLabel(brazil, QStringLiteral("زيارة رسمية (10 نفوذ)"));
    EXPECT_FALSE(toast().isEmpty());
    EXPECT_EQ(world(), before);
  }
  {
    SCOPED_TRACE("a war declared, and a second refused");
    press(sheet, QStringLiteral("declare-war"));
    DialogRoute* dialog = app.findChild<DialogRoute*>(QStringLiteral("declare-dialog"));
    ASSERT_NE(dialog, nullptr);
    shoot(QStringLiteral("declare-dialog-2026"));
    press(dialog, QStringLiteral("declare-goal-regimeChange"));
    press(dialog, QStringLiteral("declare-ok"));
    toast();
    // The dossier that closed on success must really be deleted before the search below can come
    // back empty.
    runDeferredDeletes();
    EXPECT_TRUE(c.state().atWar(egypt, brazil));
    EXPECT_TRUE(app.findChildren<CountrySheet*>().isEmpty()) << "a declared war closes the dossier";
    // The rule's own reason is fetched and compared with the executor's message, so the two must
    // give the same words.
    const std::optional<std::string> again = c.sim().war().canDeclare(egypt, brazil);
    ASSERT_TRUE(again.has_value());
    refused(GameCommand::declare(brazil, WarGoalType::annexProvinces), qtext(*again));

    // The declaration closed the earlier dossier, so a new one is opened to show the state of war.
    ASSERT_NE(dossier(brazil), nullptr);
    EXPECT_NE(findByName<QWidget>(app.findChild<CountrySheet*>(), QStringLiteral("country-war-line")),
              nullptr);
    shoot(QStringLiteral("dossier-at-war-2026"));
    closeSheets();
  }
  {
    SCOPED_TRACE("the quick actions toward it");
    showCountryActions(page, c, brazil);
    runFrame();
    ASSERT_NE(app.findChild<CountryActionsActions*>(), nullptr);
    shoot(QStringLiteral("country-actions-2026"));
    closeSheets();
  }
  {
    SCOPED_TRACE("our description saved and shown");
    // The description is filled in first because an empty one has no box offline, and then there
    // would be no edit button to press.
    us().bio = "مصر";
    CountrySheet* mine = dossier(egypt);
    ASSERT_NE(mine, nullptr);
    press(mine, QStringLiteral("country-bio-edit"));
    DialogRoute* dialog = app.findChild<DialogRoute*>(QStringLiteral("bio-dialog"));
    ASSERT_NE(dialog, nullptr);
    findByName<QPlainTextEdit>(dialog, QStringLiteral("bio-field"))
        ->setPlainText(QStringLiteral("مصر أم الدنيا"));
    press(dialog, QStringLiteral("bio-save"));
    toast();
    runDeferredDeletes();
    EXPECT_EQ(us().bio, "مصر أم الدنيا");
    auto* text = findByName<QLabel>(app.findChild<CountrySheet*>(), QStringLiteral("country-bio-text"));
    ASSERT_NE(text, nullptr);
    // The label wraps the text in direction isolates, U+2068 and U+2069, while the stored
    // description above stays without them.
    EXPECT_EQ(text->text(), QStringLiteral("\u2068مصر أم الدنيا\u2069"));
    shoot(QStringLiteral("dossier-own-2026"));
    closeSheets();
  }
}

TEST_F(CountryPanelsRealWorldTest, FranceOf1200SeesPeriodNamesAndNoCyberOperations) {
  play(loaded(GameAssets::medieval()), "FRA", kMedievalScenario);
  ASSERT_TRUE(isMedieval());
  // Takes the first living country other than the player, so the test does not depend on who
  // exists in 1200. The value -1 means that none was found and stops the test.
  int target = -1;
  for (const CountryState& x : controller->state().countries)
    if (x.alive && x.index != controller->state().player) {
      target = x.index;
      break;
    }
  ASSERT_GE(target, 0);
  const std::vector<DossierIntelView> ops = dossierIntelOps(*controller, target);
  // Equal sizes together with the lookup by operation mean that the operations offered are the
  // ones with a period name; at() throws for one without a name.
  ASSERT_EQ(ops.size(), medievalIntelOpNames().size());
  for (const DossierIntelView& op : ops) {
    EXPECT_EQ(op.name, qtext(medievalIntelOpNames().at(op.op)));
    EXPECT_FALSE(intelOpDef(op.op)->cyber);
  }
  ASSERT_NE(dossier(target), nullptr);
  EXPECT_NE(findByName<QWidget>(app.findChild<CountrySheet*>(), QStringLiteral("intel-network")), nullptr);
  // The absence of a chip is checked through a list, which may be empty.
  EXPECT_TRUE(
      app.findChild<CountrySheet*>()->findChildren<QWidget*>(QStringLiteral("intel-cyberGrid")).isEmpty());
  shoot(QStringLiteral("dossier-foreign-1200"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
