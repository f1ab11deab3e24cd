// The bloc manager on Egypt's 2026 world, through the program's Navigator and
// the real command executor: a bloc founded and joined by a computer country,
// a role made, given and its holder expelled, money given and paid out with
// the log, a pact with an atlas bloc signed or refused by its rule and then
// cancelled, a rename, the sole member's dissolving leave, and a manager left
// open on a bloc that its own members dissolved.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include "features/diplomacy/bloc_manager.h"
#include "game/services/game_assets.h"
#include "support/await_future.h"
#include "support/real_world_panel_test.h"
#include "support/scripted_dialogs.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/navigator.h"
#include "ui/toast.h"

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "model/blocs.h"
#include "model/country_state.h"

namespace dravik {
// Plays the bloc manager end to end on a real world, clicking its widgets and then reading the
// game state to see what the commands did. The first test is one chain: the bloc's id, the country
// that joined, the role and the treasury sums from earlier steps are needed by later ones, so its
// sections cannot be reordered. Some steps go straight to the command executor and need a refresh
// before the screen is looked at. The second test removes a bloc behind an open manager, which
// must survive it.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

class BlocManagerRealWorldTest : public test::RealWorldPanelTest {
 protected:
  GameController& egypt() { return play("EGY"); }
  // The live state, not a copy: the tests write to it for their setup and read it again after each
  // click.
  GameState& s() { return controller->stateForTests(); }
  // The id must exist in the atlas, since the lookup result is dereferenced unchecked.
  int index(const char* id) { return *s().atlasRef().indexOf(std::string_view(id)); }
  // Null once the bloc is dissolved. The tests look it up anew after each step instead of keeping
  // the pointer across commands.
  const Bloc* bloc(const std::string& id) { return blocById(s(), id); }
  /// The manager on screen, none once it closed.
  Manager* manager() {
    for (Manager* m : app.findChildren<Manager*>())
      if (m->isVisible()) return m;
    return nullptr;
  }
  // Settles after the click, so callers can look for the new state or dialog straight away. A
  // failed assertion here leaves only this helper; the test itself carries on.
  void click(QWidget* root, const QString& name) {
    auto* w = findByName<QAbstractButton>(root, name);
    ASSERT_NE(w, nullptr) << name.toStdString();
    w->click();
    settle();
  }
  // A closed route can still be among the children until it is deleted, so closed ones are passed
  // over.
  DialogRoute* dialog(const QString& name) {
    for (DialogRoute* d : app.findChildren<DialogRoute*>(name))
      if (!d->closed()) return d;
    return nullptr;
  }
  // Empty when there is no toast or the last one has been removed, so an old message cannot match
  // an expected text.
  QString toast() {
    return currentToast() && !currentToast()->removed() ? currentToast()->text() : QString();
  }
  QString name(int country) { return QString::fromStdString(s().nameOf(country)); }
};

TEST_F(BlocManagerRealWorldTest, EgyptRunsItsOwnBlocFromFoundingToDissolving) {
  GameController& c = egypt();
  const int player = s().player;
  s().countries[static_cast<std::size_t>(player)].influence = 200;
  // Set directly, before any command runs; it has to cover the 2,000 donated further down.
  s().countries[static_cast<std::size_t>(player)].treasury = 50'000;
  CommandExecutor& executor = c.simForTests().commands();
  ASSERT_TRUE(executor.apply(player, GameCommand::createBloc("حلف النيل", "political", 0xFF2E7D32)).ok);
  // The new bloc is the last in the list. Its id is copied, because it is still used after the
  // bloc is gone.
  const std::string id = s().blocs.back().id;

  // A computer country joins when invited, by its own rule.
  int joined = -1;
  // Stops at the first country that accepts. A refusal is no failure by itself; the test gives up
  // only when all ten refuse.
  for (const char* candidate : {"SDN", "LBY", "JOR", "TUN", "MAR", "DZA", "SAU", "ARE", "KWT", "OMN"}) {
    if (executor.apply(player, GameCommand::inviteToBloc(id, index(candidate))).ok) {
      joined = index(candidate);
      break;
    }
  }
  ASSERT_GE(joined, 0) << "no neighbour joined";
  // The founding and the invitation went straight to the executor, so the controller is refreshed
  // before the manager opens.
  c.refresh();

  navigate(page, &c, ShowBlocManager{.bloc = id});
  runFrame();
  ASSERT_NE(manager(), nullptr);
  EXPECT_EQ(findByName<QLabel>(manager(), QStringLiteral("bloc-post-line"))->text(),
            QStringLiteral("منصبنا: المؤسس والقائد"));

  // A role saved, given to the new member, and the member expelled.
  click(manager(), QStringLiteral("bloc-tab-members"));
  click(manager(), QStringLiteral("bloc-role-new"));
  DialogRoute* editor = dialog(QStringLiteral("bloc-role-dialog"));
  ASSERT_NE(editor, nullptr);
  findByName<QLineEdit>(editor, QStringLiteral("bloc-role-name"))->setText(QStringLiteral("وزير المال"));
  click(editor, QStringLiteral("bloc-role-power-economy"));
  click(editor, QStringLiteral("bloc-role-ok"));
  ASSERT_EQ(bloc(id)->roles.size(), 1u);
  // The role's id, not its position in the list, names the assign button and is what the holder's
  // entry stores.
  const std::int64_t role = bloc(id)->roles[0].id;
  click(manager(), QStringLiteral("bloc-member-") + QString::number(joined));
  auto* sheet = app.findChild<QWidget*>(QStringLiteral("bloc-member-sheet"));
  ASSERT_NE(sheet, nullptr);
  click(sheet, QStringLiteral("bloc-assign-") + QString::number(role));
  // Holders map a country to a role id, and null means it holds no post; hence the check before
  // the value is read.
  ASSERT_NE(bloc(id)->holders.get(joined), nullptr);
  EXPECT_EQ(*bloc(id)->holders.get(joined), role);
  EXPECT_EQ(
      findByName<QLabel>(manager(), QStringLiteral("bloc-member-post-") + QString::number(joined))->text(),
      QStringLiteral("وزير المال"));

  // Money in and out, both in the log.
  click(manager(), QStringLiteral("bloc-tab-treasury"));
  const double own = s().countries[static_cast<std::size_t>(player)].treasury;
  click(manager(), QStringLiteral("bloc-donate"));
  DialogRoute* amount = dialog(QStringLiteral("bloc-money-dialog"));
  ASSERT_NE(amount, nullptr);
  // Typed in the dialog's starting unit, where 2 stands for 2,000: the bloc gains that sum and the
  // player's treasury loses it.
  findByName<QLineEdit>(amount, QStringLiteral("bloc-money-field"))->setText(QStringLiteral("2"));
  click(amount, QStringLiteral("bloc-money-ok"));
  EXPECT_DOUBLE_EQ(bloc(id)->treasury, 2'000);
  EXPECT_DOUBLE_EQ(s().countries[static_cast<std::size_t>(player)].treasury, own - 2'000);
  const double theirs = s().countries[static_cast<std::size_t>(joined)].treasury;
  {
    test::ScriptedDialogs dialogs;
    // Positions in the two questions asked before the amount: which member, then which reason. The
    // amount dialog is not scripted and opens as a real route, so it is filled in by hand.
    dialogs.answers = {1, 2};  // the new member, "دعم عام"
    click(manager(), QStringLiteral("bloc-support"));
    amount = dialog(QStringLiteral("bloc-money-dialog"));
    ASSERT_NE(amount, nullptr);
    // This unit takes the number as it is: 500 stays 500. The bloc's 2,000 therefore falls to
    // 1,500 and the member gains 500.
    click(amount, QStringLiteral("bloc-money-unit-1"));
    findByName<QLineEdit>(amount, QStringLiteral("bloc-money-field"))->setText(QStringLiteral("500"));
    click(amount, QStringLiteral("bloc-money-ok"));
  }
  EXPECT_DOUBLE_EQ(bloc(id)->treasury, 1'500);
  EXPECT_DOUBLE_EQ(s().countries[static_cast<std::size_t>(joined)].treasury, theirs + 500);
  ASSERT_EQ(bloc(id)->log.size(), 2u);
  // Row 0 shows the payment, the later of the two entries, so the log lists the newest first.
  EXPECT_EQ(findByName<QLabel>(manager(), QStringLiteral("bloc-log-0"))->text(),
            QStringLiteral("↗ ") + name(player) + QStringLiteral(" دعم ") + name(joined) +
                QStringLiteral(" بـ") + Fmt::money(500) + QStringLiteral(" (دعم عام)"));

  // A pact with an atlas bloc that the computer leads: signed or refused by its rule, then cancelled.
  click(manager(), QStringLiteral("bloc-tab-wars"));
  std::string partner;
  for (const Bloc& other : s().blocs) {
    if (other.id == id) continue;
    // Name and id are copied before the click, so the checks after it do not read through the
    // reference once a command has run.
    const std::string otherName = other.name;
    const std::string otherId = other.id;
    click(manager(), QStringLiteral("bloc-pact-button-") + QString::fromStdString(otherId));
    // Either answer is accepted, since the other bloc decides by its own rule. The state says
    // which one it was, and the toast must agree.
    const bool signedNow = bloc(id)->pacts.get(otherId) != nullptr;
    EXPECT_EQ(toast(), signedNow ? QStringLiteral("وافق «") + QString::fromStdString(otherName) +
                                       QStringLiteral("»: وُقّعت معاهدة عدم الاعتداء")
                                 : QStringLiteral("رفض «") + QString::fromStdString(otherName) +
                                       QStringLiteral("» المعاهدة"));
    // One signed pact is enough. After a refusal the next bloc is asked, and the test fails only
    // if none signs.
    if (signedNow) {
      partner = otherId;
      break;
    }
  }
  ASSERT_FALSE(partner.empty()) << "no atlas bloc signed";
  const QString line = QStringLiteral("bloc-pact-line-") + QString::fromStdString(partner);
  const QString button = QStringLiteral("bloc-pact-button-") + QString::fromStdString(partner);
  EXPECT_EQ(findByName<QLabel>(manager(), line)->text(),
            QString::fromStdString(bloc(partner)->name) + QStringLiteral(" · معاهدة قائمة"));
  // The button that proposed the pact now cancels it.
  click(manager(), button);
  ASSERT_NE(bloc(id)->pacts.get(partner), nullptr);
  // Cancelling does not erase the pact. Its entry holds a day later than today, and the line says
  // it ends soon.
  EXPECT_GT(*bloc(id)->pacts.get(partner), s().day);
  EXPECT_EQ(findByName<QLabel>(manager(), line)->text(),
            QString::fromStdString(bloc(partner)->name) + QStringLiteral(" · تنتهي المعاهدة قريباً"));
  // With the end already set the button is gone, so the pact cannot be cancelled a second time.
  EXPECT_EQ(manager()->findChild<QWidget*>(button), nullptr);

  // The member expelled through the member sheet and its confirmation.
  click(manager(), QStringLiteral("bloc-tab-members"));
  {
    test::ScriptedDialogs dialogs;
    // Answers yes to the one confirmation that the expulsion asks for.
    dialogs.answers = {true};
    click(manager(), QStringLiteral("bloc-member-") + QString::number(joined));
    click(app.findChild<QWidget*>(QStringLiteral("bloc-member-sheet")), QStringLiteral("bloc-kick"));
  }
  EXPECT_EQ(bloc(id)->members, (std::vector<std::int64_t>{player}));
  // Expelling also clears the post: no holder entry may remain for a country that is no longer a
  // member.
  EXPECT_EQ(bloc(id)->holders.get(joined), nullptr);

  // Renamed, then dissolved by its sole member: the manager closes.
  click(manager(), QStringLiteral("bloc-tab-overview"));
  click(manager(), QStringLiteral("bloc-rename"));
  DialogRoute* rename = dialog(QStringLiteral("bloc-name-dialog"));
  ASSERT_NE(rename, nullptr);
  findByName<QLineEdit>(rename, QStringLiteral("bloc-name-field"))->setText(QStringLiteral("حلف وادي النيل"));
  click(rename, QStringLiteral("bloc-name-ok"));
  // Found by the same id as before: a rename changes the name and leaves the id alone.
  EXPECT_EQ(bloc(id)->name, "حلف وادي النيل");
  {
    test::ScriptedDialogs dialogs;
    dialogs.answers = {true};
    // The player is the only member left, so leaving dissolves the bloc. The question must say so
    // and use the new name.
    click(manager(), QStringLiteral("bloc-leave"));
    EXPECT_EQ(dialogs.confirms.at(0).title, QStringLiteral("حلّ حلف وادي النيل؟"));
  }
  EXPECT_EQ(bloc(id), nullptr);
  settle();
  EXPECT_EQ(manager(), nullptr);
}

TEST_F(BlocManagerRealWorldTest, AManagerLeftOpenOnABlocItsMembersDissolved) {
  GameController& c = egypt();
  const Bloc* sahel = bloc("sahel_alliance");
  ASSERT_NE(sahel, nullptr);
  // Copied, because each departure changes the bloc's own list and the last one removes the bloc
  // that sahel points to.
  const std::vector<std::int64_t> members = sahel->members;
  navigate(page, &c, ShowBlocManager{.bloc = "sahel_alliance"});
  runFrame();
  ASSERT_NE(manager(), nullptr);
  // Not a member: the overview and members only.
  EXPECT_NE(manager()->findChild<QWidget*>(QStringLiteral("bloc-tab-members")), nullptr);
  EXPECT_EQ(manager()->findChild<QWidget*>(QStringLiteral("bloc-tab-treasury")), nullptr);
  // Each member leaves by its own command, past the manager, which keeps its old content until the
  // refresh below.
  for (std::int64_t m : members)
    ASSERT_TRUE(
        c.simForTests().commands().apply(static_cast<int>(m), GameCommand::leaveBloc("sahel_alliance")).ok);
  EXPECT_EQ(bloc("sahel_alliance"), nullptr);
  c.refresh();
  settle();
  // Unlike a leave made from inside, this does not close the manager. It stays, shows the notice
  // for a missing bloc, and its title falls back to the general word for a bloc.
  ASSERT_NE(manager(), nullptr);
  EXPECT_NE(findByName(manager(), QStringLiteral("bloc-missing")), nullptr);
  EXPECT_EQ(findByName<QLabel>(manager(), QStringLiteral("game-sheet-title"))->text(),
            QStringLiteral("التكتل"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
