// The bloc manager on the fixture world: who sees which tabs and controls, the
// frame for a bloc that is gone or a player expelled, the weekly goal and its
// time left, rename and announcement, leaving, applications, member rows and
// roles, the role editor and member sheet, the treasury log, the amount
// dialog and the support flow, and the war, pact and leader-vote rows.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <set>

#include "core/theme/accent_colors.h"
#include "features/diplomacy/bloc_manager.h"
#include "game/guidance_fixture.h"
#include "support/scripted_dialogs.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"

#include "engine/commands/game_command.h"
#include "engine/diplomacy/bloc_affairs.h"
#include "engine/diplomacy/bloc_week.h"
#include "model/blocs.h"
#include "model/country_state.h"
#include "model/json_util.h"
#include "model/wars.h"

namespace dravik {
// Checks the bloc manager on two levels over worlds built by hand. A test fills Bloc values, wraps
// them in a GameState and hands that to open(); it then reads the plain view structs computed from
// the controller, or drives the real widget by object name and looks at the engine state that
// results. Most tests are tables of cases, with a new world opened for each case. Clicks go
// through a helper that lets the manager rebuild and drops the replaced widgets, so child widgets
// have to be looked up again after a click, while the Manager pointer stays good until its sheet
// closes.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// Builds a bloc whose name derives from its id, so "b" is shown as "تكتل b", the text that the
// titles and confirmations below are compared with. The leader is not added to the members: the
// caller must list him in both places. Roles, holders, pacts, log and votes start out as Bloc
// defaults.
Bloc blocOf(std::string id, std::vector<std::int64_t> members, std::int64_t leader,
            std::string kind = "military") {
  Bloc b;
  b.id = id;
  b.name = "تكتل " + id;
  b.kind = std::move(kind);
  b.color = 0xFF3366CC;
  b.members = std::move(members);
  b.leader = leader;
  return b;
}

// The powers keep the order given, which the role cards and the editor test depend on. An empty
// list makes an honorary post that grants nothing.
BlocRole roleOf(std::int64_t id, std::string name, std::vector<BlocPower> powers) {
  return BlocRole{.id = id, .name = std::move(name), .powers = std::move(powers)};
}

/// The fixture world, Arvand the player, with these blocs.
GameState blocWorld(std::vector<Bloc> blocs) {
  // The given blocs replace whatever the fixture holds. Every country gets the same treasury and
  // GDP, so expected sums can be worked out by hand: two members together have a GDP of 200'000.
  GameState s = fixtureState();
  s.blocs = std::move(blocs);
  for (CountryState& c : s.countries) {
    c.treasury = 5'000'000;
    c.gdp = 100'000;
  }
  return s;
}

class BlocManagerTest : public test::GuidanceTest {
 protected:
  // Closes dialogs that a test left open, for instance after a failed assertion. The base teardown
  // comes last, so the routes close while what the base class set up still exists.
  void TearDown() override {
    // findChildren returns a list of its own, so closing a route while looping does not disturb
    // the iteration.
    for (DialogRoute* d : app.findChildren<DialogRoute*>()) d->close();
    GuidanceTest::TearDown();
  }

  // Needs a world from open() first, since it uses the controller. The frame has to run before the
  // lookup, because shown() counts visible managers only; the result is null when none came up,
  // hence the ASSERT_NE in the callers.
  Manager* show(const std::string& id) {
    showBlocManager(page, *controller, id);
    runFrame();
    return shown();
  }
  /// The manager on screen, none once it closed.
  Manager* shown() {
    // A closed manager can remain a child of the app until its deferred deletion runs, so
    // visibility decides, not existence.
    for (Manager* m : app.findChildren<Manager*>())
      if (m->isVisible()) return m;
    return nullptr;
  }
  /// The manager after its last rebuild, the old frame gone.
  void settle() {
    // The order matters: the frame performs the rebuild, which schedules the old widgets for
    // deletion, and the second call then deletes them. The other way round, old and new widgets of
    // the same name would both be findable.
    runFrame();
    runDeferredDeletes();
  }
  // Presses a button by object name and waits for the consequences. Pointers to child widgets
  // taken before the call may be dead after it.
  void click(QWidget* root, const QString& name) {
    auto* w = findByName<QAbstractButton>(root, name);
    // A fatal failure inside a helper leaves only the helper. The calling test goes on, so it
    // still has to check the pointers it uses itself.
    ASSERT_NE(w, nullptr) << name.toStdString();
    // QAbstractButton::click() does nothing on a disabled button, so a wrongly disabled control
    // shows up as a missing effect in the checks that follow.
    w->click();
    settle();
  }
  // Finds the open route of that name, or null. Closed ones are skipped because several dialogs of
  // one name follow each other within a test, such as the three amount dialogs, and an earlier one
  // may still await deletion.
  DialogRoute* dialog(const QString& name) {
    for (DialogRoute* d : app.findChildren<DialogRoute*>(name))
      if (!d->closed()) return d;
    return nullptr;
  }
  // Points into the controller's state and is null once the bloc is gone. Fetch it again after
  // each command instead of keeping it, since a command may change the list of blocs.
  const Bloc* bloc(const std::string& id) { return blocById(controller->state(), id); }
  // A missing label gives an empty string, so a comparison with a real text fails with a readable
  // message instead of crashing.
  QString label(QWidget* root, const QString& name) {
    auto* l = findByName<QLabel>(root, name);
    return l ? l->text() : QString();
  }
  // Keeps the order of the tabs, so comparing the result checks their sequence as well as their
  // presence.
  std::vector<QString> keysOf(const BlocManagerView& view) {
    std::vector<QString> out;
    for (const BlocTab& t : view.tabs) out.push_back(t.key);
    return out;
  }
};

// ---- Who may do what ---------------------------------------------------------------------------

TEST_F(BlocManagerTest, PowersDecideTabsControlsAndCounts) {
  using P = BlocPower;
  // One kind of viewer. member and leader place the player in the bloc; powers belong to the
  // single role he holds and stay empty for the leader, who gets no role at all.
  struct Case {
    const char* what;
    bool member;
    bool leader;
    std::vector<P> powers;  // of the player's role
  };
  // Each power is tried alone, so a control tied to the wrong one is caught. No expectation below
  // depends on invite, which means that its holder must see exactly what a plain member sees here.
  const Case cases[] = {
      {"the leader", true, true, {}},       {"accept", true, false, {P::accept}},
      {"invite", true, false, {P::invite}}, {"kick", true, false, {P::kick}},
      {"roles", true, false, {P::roles}},   {"announce", true, false, {P::announce}},
      {"war", true, false, {P::war}},       {"economy", true, false, {P::economy}},
      {"a plain member", true, false, {}},  {"no member", false, false, {}},
  };
  // The expected rule: a leader has every power without holding a role, anyone else has just those
  // of his role.
  const auto has = [](const Case& k, P p) {
    return k.leader || std::find(k.powers.begin(), k.powers.end(), p) != k.powers.end();
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<std::int64_t> members = {country::baltora, country::kestria};
    // The player goes in the second place, giving Baltora, Arvand, Kestria. In the leader's case
    // the bloc is thus led by someone who is not first in the list.
    if (k.member) members.insert(members.begin() + 1, country::arvand);
    Bloc b = blocOf("b", members, k.leader ? country::arvand : country::baltora);
    // One applicant and one war request are enough to tell a label with "(1)" from a label without
    // a count.
    b.applicants = {country::sundar};
    b.warAsks = {
        BlocWarAsk{.id = 7, .member = country::kestria, .target = country::mirel, .goal = "annexProvinces"}};
    if (k.member && !k.leader) {
      // A plain member gets a role too, with no powers, so holding a post by itself must not open
      // any control. holders maps a country to a role id, not to a position in roles.
      b.roles = {roleOf(1, "مكلف", k.powers)};
      b.holders.insertOrAssign(country::arvand, 1);
    }
    open(blocWorld({b}));
    const BlocManagerView view = blocManagerView(*controller, "b");

    // A country outside the bloc sees the first two tabs; membership adds the treasury and the
    // wars. The checks below rely on this order: index 1 is the members tab, and index 3 exists
    // for members only.
    std::vector<QString> keys = {QStringLiteral("bloc-tab-overview"), QStringLiteral("bloc-tab-members")};
    if (k.member)
      keys.insert(keys.end(), {QStringLiteral("bloc-tab-treasury"), QStringLiteral("bloc-tab-wars")});
    EXPECT_EQ(keysOf(view), keys);
    // The count of waiting applicants is shown to those who can decide on them. Others get the
    // bare label although the same applicant is waiting.
    EXPECT_EQ(view.tabs[1].label,
              has(k, P::accept) ? QStringLiteral("الأعضاء (1)") : QStringLiteral("الأعضاء"));
    if (k.member) {
      EXPECT_EQ(view.tabs[3].label,
                has(k, P::war) ? QStringLiteral("الحرب والمعاهدات (1)") : QStringLiteral("الحرب والمعاهدات"));
    }

    // Renaming belongs to the leader and no power grants it, while announcing can be delegated
    // through a role.
    EXPECT_EQ(view.overview.rename, k.leader);
    EXPECT_EQ(view.overview.announce, has(k, P::announce));
    EXPECT_EQ(view.overview.leave, k.member);
    EXPECT_EQ(view.members.applications, has(k, P::accept));
    // Defining posts is the leader's alone. The roles power does not open this section; it makes
    // member rows tappable, where existing posts are handed out.
    EXPECT_EQ(view.members.roles, k.leader);
    // Rows: the leader's and the player's own never open anything.
    for (const BlocMemberRow& row : view.members.members) {
      // For the kick case this leaves Kestria's row tappable, but not Baltora's, who leads, nor
      // Arvand's, the player. For the accept case no row is, since neither roles nor kick is held.
      const bool other = row.country != country::arvand && row.country != b.leader;
      EXPECT_EQ(row.tappable, other && (has(k, P::roles) || has(k, P::kick))) << row.name.toStdString();
    }
    // Fatal on purpose: the block below dereferences both optionals, which are empty for a country
    // outside the bloc.
    ASSERT_EQ(view.money.has_value(), k.member);
    ASSERT_EQ(view.wars.has_value(), k.member);
    if (k.member) {
      // Paying out of the bloc's treasury takes the economy power. Paying in does not: the donate
      // button is expected further down for each member case.
      EXPECT_EQ(view.money->support, has(k, P::economy));
      EXPECT_EQ(view.wars->warPower, has(k, P::war));
      // Without the war power the list is empty instead of shown without buttons, so Kestria's
      // request is not disclosed to a plain member.
      EXPECT_EQ(view.wars->asks.size(), has(k, P::war) ? 1u : 0u);
    }

    // The widget offers what the view says, on each of its tabs.
    Manager* manager = show("b");
    ASSERT_NE(manager, nullptr);
    for (const QString& key : keys) EXPECT_NE(findByName<QAbstractButton>(manager, key), nullptr);
    EXPECT_EQ(manager->findChild<QWidget*>(QStringLiteral("bloc-rename")) != nullptr, k.leader);
    EXPECT_EQ(manager->findChild<QWidget*>(QStringLiteral("bloc-leave")) != nullptr, k.member);
    click(manager, QStringLiteral("bloc-tab-members"));
    // The number ends the name with the applicant's country id, here Sundar, not with his place in
    // the list. War requests use their own id in the same way, hence the 7 in "bloc-ask-ok-7".
    EXPECT_EQ(manager->findChild<QWidget*>(QStringLiteral("bloc-applicant-3")) != nullptr, has(k, P::accept));
    EXPECT_EQ(manager->findChild<QWidget*>(QStringLiteral("bloc-role-new")) != nullptr, k.leader);
    if (k.member) {
      click(manager, QStringLiteral("bloc-tab-treasury"));
      EXPECT_NE(manager->findChild<QWidget*>(QStringLiteral("bloc-donate")), nullptr);
      EXPECT_EQ(manager->findChild<QWidget*>(QStringLiteral("bloc-support")) != nullptr, has(k, P::economy));
      click(manager, QStringLiteral("bloc-tab-wars"));
      EXPECT_EQ(manager->findChild<QWidget*>(QStringLiteral("bloc-war-ban")) != nullptr, has(k, P::war));
      EXPECT_EQ(manager->findChild<QWidget*>(QStringLiteral("bloc-ask-ok-7")) != nullptr, has(k, P::war));
    }
    // The sheet has to go before the next case opens its world; otherwise shown() could return
    // this manager instead of the new one.
    if (SheetRoute* s = SheetRoute::of(manager)) s->close();
    settle();
  }
}

// ---- The frame ---------------------------------------------------------------------------------

TEST_F(BlocManagerTest, SummaryPostsAndAFrameThatFollowsTheWorld) {
  Bloc b = blocOf("b", {country::baltora, country::arvand, country::kestria}, country::baltora);
  b.treasury = 2'500;
  b.roles = {roleOf(1, "وزير الدفاع", {BlocPower::war})};
  // A kind that the interface has no wording for. It is expected on the kind line as it stands,
  // and the single member gives the worded form "عضو واحد" instead of a numeral.
  Bloc odd = blocOf("odd", {country::sundar}, country::sundar, "pirates");
  open(blocWorld({b, odd}));
  BlocManagerView view = blocManagerView(*controller, "b");
  EXPECT_EQ(view.title, QStringLiteral("تكتل b"));
  EXPECT_EQ(view.kindLine, QStringLiteral("حلف عسكري · 3 أعضاء · القائد: بالتورا"));
  EXPECT_EQ(view.treasury, Fmt::money(2'500));
  EXPECT_EQ(blocManagerView(*controller, "odd").kindLine,
            QStringLiteral("pirates · عضو واحد · القائد: سوندار"));

  // edit turns a copy of the base bloc into the case, and line is the post line expected for the
  // player afterwards.
  struct Post {
    const char* what;
    std::function<void(Bloc&)> edit;
    QString line;
  };
  const Post posts[] = {
      {"plain", [](Bloc&) {}, QStringLiteral("منصبنا: عضو")},
      {"a role", [](Bloc& x) { x.holders.insertOrAssign(country::arvand, 1); },
       QStringLiteral("منصبنا: وزير الدفاع")},
      {"the leader", [](Bloc& x) { x.leader = country::arvand; }, QStringLiteral("منصبنا: المؤسس والقائد")},
  };
  for (const Post& p : posts) {
    // Works on a copy, so an edit such as the changed leader does not carry over into the next
    // case.
    Bloc edited = b;
    p.edit(edited);
    open(blocWorld({edited}));
    EXPECT_EQ(blocManagerView(*controller, "b").postLine, p.line) << p.what;
  }

  // Open as a member with a role; expelled meanwhile, then the bloc dissolved by someone else.
  Bloc holder = b;
  holder.holders.insertOrAssign(country::arvand, 1);
  open(blocWorld({holder}));
  Manager* manager = show("b");
  ASSERT_NE(manager, nullptr);
  click(manager, QStringLiteral("bloc-tab-wars"));
  EXPECT_EQ(label(manager, QStringLiteral("bloc-post-line")), QStringLiteral("منصبنا: وزير الدفاع"));
  // Edits the controller's state in place, without a command, to stand for a change made by
  // someone else. The reference dies with blocs.clear() below and must not be used after that.
  Bloc& live = controller->stateForTests().blocs.front();
  std::erase(live.members, country::arvand);
  // Membership and post are stored apart, so both entries have to be removed to represent a
  // complete expulsion.
  live.holders.erase(country::arvand);
  // The direct edit announces nothing by itself; refresh() is what makes the open manager read the
  // changed world.
  controller->refresh();
  settle();
  EXPECT_EQ(manager->tab(), kBlocTabOverview);  // the wars tab went with the membership
  EXPECT_EQ(manager->findChild<QWidget*>(QStringLiteral("bloc-tab-treasury")), nullptr);
  EXPECT_NE(manager->findChild<QWidget*>(QStringLiteral("bloc-tab-members")), nullptr);
  EXPECT_EQ(label(manager, QStringLiteral("bloc-post-line")), QStringLiteral("منصبنا: عضو"));
  EXPECT_EQ(manager->findChild<QWidget*>(QStringLiteral("bloc-leave")), nullptr);

  controller->stateForTests().blocs.clear();
  controller->refresh();
  settle();
  // The manager stays open and says that the bloc is gone, with a generic title and no tabs. This
  // differs from the player dissolving the bloc himself, after which the next test but one expects
  // it to close.
  EXPECT_NE(findByName(manager, QStringLiteral("bloc-missing")), nullptr);
  EXPECT_EQ(label(manager, QStringLiteral("game-sheet-title")), QStringLiteral("التكتل"));
  EXPECT_EQ(manager->findChild<QWidget*>(QStringLiteral("bloc-summary")), nullptr);
  EXPECT_EQ(manager->findChild<QWidget*>(QStringLiteral("bloc-tab-overview")), nullptr);
}

// ---- Overview ----------------------------------------------------------------------------------

TEST_F(BlocManagerTest, TheWeeklyGoalOnlineWithItsTimeLeft) {
  // minutes is the real time that one game day takes and pace speeds it up. left is the remaining
  // time in words and also decides, by being empty, whether a goal is expected at all.
  struct Case {
    const char* what;
    bool online;
    double minutes;
    double pace;
    bool reached;
    QString heading;
    QString left;  // empty: no card
  };
  // With 30 game days left, 10 minutes a day make 300 minutes, or 5 hours. At 120 minutes a day it
  // is 60 hours, or 2.5 days, shown as two whole days. At 20 minutes and pace 2 it is 30 × 20 / 2
  // = 300 minutes, again 5 hours.
  const Case cases[] = {
      {"single player: no goal card", false, 10, 1, false, {}, {}},
      {"10 minutes a day: hours", true, 10, 1, false, QStringLiteral("هدف الأسبوع"),
       QStringLiteral("5 ساعات")},
      {"120 minutes a day: whole days", true, 120, 1, false, QStringLiteral("هدف الأسبوع"),
       QStringLiteral("يومين")},
      {"pace 2 halves the real time", true, 20, 2, false, QStringLiteral("هدف الأسبوع"),
       QStringLiteral("5 ساعات")},
      {"reached", true, 10, 1, true, QStringLiteral("هدف الأسبوع ✓ تحقق"), QStringLiteral("5 ساعات")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    GameState s = blocWorld({blocOf("b", {country::arvand, country::baltora}, country::arvand)});
    s.settings.online = k.online;
    s.settings.minutesPerDay = k.minutes;
    s.settings.pace = k.pace;
    s.players = {country::arvand};
    s.humans = {country::arvand};
    // Together with the end day 42 stored below, this gives the 30 days on which the expected
    // times are based.
    s.day = 12;
    // The economy goal, set as the week starts, ending in 30 game days.
    s.stats.insertOrAssign("bg_b_k", static_cast<double>(BlocGoal::economy));
    // The value the growth is measured from. The two members now have 200'000 together, so a start
    // of 100'000 is far beyond the 5% asked for, while a start of 200'000 means no growth yet.
    s.stats.insertOrAssign("bg_b_s", k.reached ? 100'000.0 : 200'000.0);
    s.stats.insertOrAssign("bg_b_u", 42.0);
    open(std::move(s));
    const BlocOverviewView o = blocManagerView(*controller, "b").overview;
    // The goal must be there exactly when a time is expected. Single player has none, although the
    // same stats are set.
    ASSERT_EQ(o.goal.has_value(), !k.left.isEmpty());
    if (!o.goal) continue;
    EXPECT_EQ(o.goal->heading, k.heading);
    EXPECT_EQ(o.goal->text, QStringLiteral("زيدوا اقتصاد أعضاء التكتل معاً 5%"));
    // The progress part comes from the engine itself, so this pins how the line is put together,
    // the reward and the time left, not the engine's wording of the progress.
    EXPECT_EQ(o.goal->line, QString::fromStdString(controller->sim().blocWeek().progressAr(*bloc("b"))) +
                                QStringLiteral(" · الجائزة ") + Fmt::money(500'000) +
                                QStringLiteral(" لخزينة التكتل · ينتهي بعد ") + k.left);
  }
}

TEST_F(BlocManagerTest, RenameAnnounceAndLeave) {
  // Both blocs are led by the player: "b" has a successor to hand over to, while "solo" has nobody
  // else and so takes the dissolving path.
  open(blocWorld({blocOf("b", {country::arvand, country::baltora}, country::arvand),
                  blocOf("solo", {country::arvand}, country::arvand)}));
  Manager* manager = show("b");
  ASSERT_NE(manager, nullptr);

  // Rename: the field starts with the name; cancelling sends nothing, saving renames.
  click(manager, QStringLiteral("bloc-rename"));
  DialogRoute* named = dialog(QStringLiteral("bloc-name-dialog"));
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(findByName<QLineEdit>(named, QStringLiteral("bloc-name-field"))->text(),
            QStringLiteral("تكتل b"));
  click(named, QStringLiteral("bloc-name-cancel"));
  EXPECT_EQ(bloc("b")->name, "تكتل b");
  click(manager, QStringLiteral("bloc-rename"));
  named = dialog(QStringLiteral("bloc-name-dialog"));
  ASSERT_NE(named, nullptr);
  // Typed with two spaces between the words and expected back with one: the name is normalised
  // before it is stored.
  findByName<QLineEdit>(named, QStringLiteral("bloc-name-field"))->setText(QStringLiteral("حلف  النهر"));
  click(named, QStringLiteral("bloc-name-ok"));
  EXPECT_EQ(bloc("b")->name, "حلف النهر");
  // The rename rebuilds the content of the open manager, so its title has to show the new name
  // without reopening the sheet.
  EXPECT_EQ(label(manager, QStringLiteral("game-sheet-title")), QStringLiteral("حلف النهر"));

  // The announcement: a refused text stays in the box, across rebuilds; a sent one is emptied.
  auto* box = findByName<QPlainTextEdit>(manager, QStringLiteral("bloc-announce-box"));
  ASSERT_NE(box, nullptr);
  box->setPlainText(QStringLiteral(" x "));
  click(manager, QStringLiteral("bloc-announce-send"));
  // The draft is kept exactly as typed, outer spaces included. It lives in the manager's state and
  // not in the text box, which is why it can outlast a rebuild.
  EXPECT_EQ(manager->state().announcement, QStringLiteral(" x "));
  controller->refresh();
  settle();
  // Looked up again because refresh() and settle() replaced the old box; the earlier pointer must
  // not be touched.
  box = findByName<QPlainTextEdit>(manager, QStringLiteral("bloc-announce-box"));
  EXPECT_EQ(box->toPlainText(), QStringLiteral(" x "));
  // Ten characters over the limit: the draft is cut to 300 and the counter reads 300/300. This
  // letter takes one UTF-16 unit, so size() equals the number of characters.
  box->setPlainText(QString(310, u'ب'));
  EXPECT_EQ(manager->state().announcement.size(), 300);
  EXPECT_EQ(label(manager, QStringLiteral("bloc-announce-count")), QStringLiteral("300/300"));
  click(manager, QStringLiteral("bloc-announce-send"));
  EXPECT_TRUE(manager->state().announcement.isEmpty());
  EXPECT_TRUE(
      findByName<QPlainTextEdit>(manager, QStringLiteral("bloc-announce-box"))->toPlainText().isEmpty());

  // Leaving with others: the leader hears who leads next; declining sends nothing.
  {
    // The inner scope ends this script before the second ScriptedDialogs is created further down.
    // Answers are used up in order, and the single false declines the confirmation.
    test::ScriptedDialogs dialogs;
    dialogs.answers = {false};
    click(manager, QStringLiteral("bloc-leave"));
    ASSERT_EQ(dialogs.confirms.size(), 1u);
    EXPECT_EQ(dialogs.confirms[0].title, QStringLiteral("الانسحاب من حلف النهر؟"));
    EXPECT_EQ(dialogs.confirms[0].text,
              QStringLiteral(
                  "تخسر مزايا التكتل وتتراجع علاقتك بأعضائه قليلاً. تنتقل القيادة إلى أقوى عضو اقتصادياً."));
    EXPECT_EQ(dialogs.confirms[0].accept, QStringLiteral("انسحب"));
    EXPECT_NE(bloc("b"), nullptr);
  }
  // Only the wording is tested here, so a changed copy is passed straight to blocLeaveAsk. With
  // another leader the sentence about the succession must be gone.
  Bloc plain = *bloc("b");
  plain.leader = country::baltora;
  EXPECT_EQ(blocLeaveAsk(controller->state(), plain).text,
            QStringLiteral("تخسر مزايا التكتل وتتراجع علاقتك بأعضائه قليلاً."));
  // Closed so that the manager found next is the one for "solo".
  if (SheetRoute* s = SheetRoute::of(manager)) s->close();
  settle();

  // The sole member dissolves the bloc, and the manager closes.
  manager = show("solo");
  ASSERT_NE(manager, nullptr);
  // With no other member the button itself announces that leaving dissolves the bloc, before any
  // confirmation appears.
  EXPECT_EQ(findByName<QAbstractButton>(manager, QStringLiteral("bloc-leave"))->text(),
            QStringLiteral("الانسحاب وحلّ التكتل"));
  test::ScriptedDialogs dialogs;
  dialogs.answers = {true};
  click(manager, QStringLiteral("bloc-leave"));
  ASSERT_EQ(dialogs.confirms.size(), 1u);
  EXPECT_EQ(dialogs.confirms[0].title, QStringLiteral("حلّ تكتل solo؟"));
  EXPECT_EQ(dialogs.confirms[0].accept, QStringLiteral("حلّ التكتل"));
  EXPECT_EQ(bloc("solo"), nullptr);
  settle();
  EXPECT_EQ(shown(), nullptr);
}

// ---- Members -----------------------------------------------------------------------------------

TEST_F(BlocManagerTest, ApplicationsMemberRowsAndTheRolesSection) {
  Bloc b =
      blocOf("b", {country::arvand, country::baltora, country::kestria, country::sundar}, country::arvand);
  // The first role lists war before accept and the second has no powers; the role cards below must
  // reflect both facts.
  b.roles = {roleOf(1, "نائب", {BlocPower::war, BlocPower::accept}), roleOf(2, "شرفي", {})};
  // Sundar is entered before Baltora although he comes later among the members. The role card must
  // name holders in this order, while the member rows keep the order of the member list.
  b.holders.insertOrAssign(country::sundar, 1);
  b.holders.insertOrAssign(country::baltora, 1);
  GameState s = blocWorld({b});
  open(std::move(s));
  BlocMembersView m = blocManagerView(*controller, "b").members;
  EXPECT_EQ(m.applicationsTitle, QStringLiteral("طلبات الانضمام (0)"));
  EXPECT_TRUE(m.applicants.empty());
  EXPECT_EQ(m.membersTitle, QStringLiteral("الأعضاء (4)"));
  // Expected in member order: Arvand leads, Baltora and Sundar share role 1, and Kestria holds
  // none. A post of any kind is amber and plain membership grey.
  const std::pair<QString, unsigned int> posts[] = {{QStringLiteral("القائد"), Kit::amber},
                                                    {QStringLiteral("نائب"), Kit::amber},
                                                    {QStringLiteral("عضو"), Kit::grey},
                                                    {QStringLiteral("نائب"), Kit::amber}};
  ASSERT_EQ(m.members.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(m.members[i].post, posts[i].first) << i;
    EXPECT_EQ(m.members[i].postColor, posts[i].second) << i;
  }
  ASSERT_EQ(m.roleCards.size(), 2u);
  // The powers are spelled out in the order the role stores them, war first.
  EXPECT_EQ(m.roleCards[0].powers,
            QStringLiteral("الحرب: إعلان حرب التكتل والموافقة على حروب الأعضاء، قبول ورفض طلبات الانضمام"));
  EXPECT_EQ(m.roleCards[0].holders, QStringLiteral("يشغله: سوندار، بالتورا"));  // the holders' order
  // An honorary post gets an explicit sentence on its card, whereas the member sheet leaves the
  // powers line of such a post empty.
  EXPECT_EQ(m.roleCards[1].powers, QStringLiteral("بلا صلاحيات (منصب شرفي)"));
  EXPECT_EQ(m.roleCards[1].holders, QStringLiteral("يشغله: لا أحد"));
  // The command carries the role's id, 2, not its index in the list, which is 1.
  EXPECT_EQ(m.roleCards[1].remove, GameCommand::blocDeleteRole("b", 2));

  // Applicants: relation rounded, world rank, and the player mark online.
  struct Case {
    const char* what;
    bool online;
    QString line;
  };
  const Case cases[] = {
      {"a computer", false, QStringLiteral("علاقتنا 13 · الترتيب #4")},
      {"a player online", true, QStringLiteral("علاقتنا 13 · الترتيب #4 · لاعب")},
  };
  for (const Case& k : cases) {
    GameState w = blocWorld({b});
    w.blocs[0].applicants = {country::mirel};
    // 12.6 is shown as 13, so the relation is rounded and not cut off.
    w.setRelation(country::arvand, country::mirel, 12.6);
    w.countries[country::mirel].rank = 4;
    w.settings.online = k.online;
    // Mirel is listed as a player in both cases. Only the online flag differs, so the mark "لاعب"
    // must depend on it and not on the list alone.
    w.players = {country::arvand, country::mirel};
    open(std::move(w));
    m = blocManagerView(*controller, "b").members;
    ASSERT_EQ(m.applicants.size(), 1u) << k.what;
    EXPECT_EQ(m.applicants[0].line, k.line) << k.what;
    // Accepting and refusing are the same command with a different last argument; a swap of the
    // two would be caught here.
    EXPECT_EQ(m.applicants[0].accept, GameCommand::blocDecide("b", country::mirel, true));
    EXPECT_EQ(m.applicants[0].refuse, GameCommand::blocDecide("b", country::mirel, false));
  }

  // The widget: no applications says so; the own row takes no tap, another opens the member sheet.
  open(blocWorld({b}));
  Manager* manager = show("b");
  ASSERT_NE(manager, nullptr);
  click(manager, QStringLiteral("bloc-tab-members"));
  EXPECT_EQ(label(manager, QStringLiteral("bloc-no-applications")), QStringLiteral("لا طلبات الآن."));
  // Member rows are named by country id: 0 is Arvand, the player, and 2 is Kestria.
  EXPECT_FALSE(findByName<QAbstractButton>(manager, QStringLiteral("bloc-member-0"))->isEnabled());
  click(manager, QStringLiteral("bloc-member-2"));
  EXPECT_NE(app.findChild<QWidget*>(QStringLiteral("bloc-member-sheet")), nullptr);
}

TEST_F(BlocManagerTest, TheRoleEditorSendsPowersInTickingOrder) {
  Bloc b = blocOf("b", {country::arvand, country::baltora}, country::arvand);
  b.roles = {roleOf(1, "نائب", {BlocPower::kick})};
  open(blocWorld({b}));
  Manager* manager = show("b");
  ASSERT_NE(manager, nullptr);
  click(manager, QStringLiteral("bloc-tab-members"));

  // A new role: war ticked before accept is saved in that order.
  click(manager, QStringLiteral("bloc-role-new"));
  DialogRoute* editor = dialog(QStringLiteral("bloc-role-dialog"));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(label(editor, QStringLiteral("bloc-role-title")), QStringLiteral("منصب جديد"));
  findByName<QLineEdit>(editor, QStringLiteral("bloc-role-name"))->setText(QStringLiteral("وزير الحرب"));
  // The ticks run war, kick, accept, and then kick again, which takes it out. What remains is war,
  // accept, in the order of ticking, and that is what the saved role must hold.
  click(editor, QStringLiteral("bloc-role-power-war"));
  click(editor, QStringLiteral("bloc-role-power-kick"));
  click(editor, QStringLiteral("bloc-role-power-accept"));
  click(editor, QStringLiteral("bloc-role-power-kick"));  // unticked again
  click(editor, QStringLiteral("bloc-role-ok"));
  ASSERT_EQ(bloc("b")->roles.size(), 2u);
  EXPECT_EQ(bloc("b")->roles[1].name, "وزير الحرب");
  EXPECT_EQ(bloc("b")->roles[1].powers, (std::vector<BlocPower>{BlocPower::war, BlocPower::accept}));

  // Editing starts from the role; dismissing sends nothing.
  click(manager, QStringLiteral("bloc-role-edit-1"));
  editor = dialog(QStringLiteral("bloc-role-dialog"));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(label(editor, QStringLiteral("bloc-role-title")), QStringLiteral("تعديل المنصب"));
  EXPECT_EQ(findByName<QLineEdit>(editor, QStringLiteral("bloc-role-name"))->text(), QStringLiteral("نائب"));
  EXPECT_TRUE(findByName<CheckRow>(editor, QStringLiteral("bloc-role-power-kick"))->isChecked());
  // Leaves an unsaved change in the editor, so that closing it really has something to discard.
  click(editor, QStringLiteral("bloc-role-power-economy"));
  // The whole state is written out and compared afterwards, which shows that dismissing the editor
  // changed nothing anywhere, not just in this role.
  const std::string before = writeJson(controller->state().toJson());
  editor->close();
  settle();
  EXPECT_EQ(writeJson(controller->state().toJson()), before);

  // A deletion goes at once.
  click(manager, QStringLiteral("bloc-role-delete-1"));
  ASSERT_EQ(bloc("b")->roles.size(), 1u);
  EXPECT_EQ(bloc("b")->roles[0].name, "وزير الحرب");
}

TEST_F(BlocManagerTest, TheMemberSheetOffersWhatThePowersAllow) {
  using P = BlocPower;
  // roles, handOver and kick are the sections expected on the sheet for Kestria, an ordinary
  // member seen by the player.
  struct Case {
    const char* what;
    bool leader;
    std::vector<P> powers;
    bool roles;
    bool handOver;
    bool kick;
  };
  // Handing over the leadership is expected for the leader alone. The roles and kick powers each
  // open their own section and nothing else.
  const Case cases[] = {
      {"the leader", true, {}, true, true, true},
      {"roles only", false, {P::roles}, true, false, false},
      {"kick only", false, {P::kick}, false, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Bloc b = blocOf("b", {country::baltora, country::arvand, country::kestria},
                    k.leader ? country::arvand : country::baltora);
    b.roles = {roleOf(1, "مكلف", k.powers), roleOf(2, "شرفي", {})};
    if (!k.leader) b.holders.insertOrAssign(country::arvand, 1);
    // Kestria holds the second role, so the second option must be the selected one and the first
    // must not be.
    b.holders.insertOrAssign(country::kestria, 2);
    open(blocWorld({b}));
    const BlocMemberSheetView view = blocMemberSheetView(*controller, *bloc("b"), country::kestria);
    EXPECT_EQ(view.title, QStringLiteral("كستريا"));
    EXPECT_EQ(view.roles, k.roles);
    EXPECT_EQ(view.handOver, k.handOver);
    EXPECT_EQ(view.kick, k.kick);
    if (k.roles) {
      // Two roles and the closing entry "no post". The options are checked where the viewer may
      // assign posts; the kick-only case skips them.
      ASSERT_EQ(view.options.size(), 3u);
      EXPECT_FALSE(view.options[0].selected);
      EXPECT_TRUE(view.options[1].selected);
      EXPECT_TRUE(view.options[1].powers.isEmpty());  // no powers: no line
      EXPECT_EQ(view.options[2].name, QStringLiteral("عضو بلا منصب"));
      // The entry without a role id is the choice that takes a post away.
      EXPECT_EQ(view.options[2].role, std::nullopt);
      EXPECT_TRUE(view.hint.isEmpty());
    }
  }

  // No roles yet: only "no post", selected, and the hint.
  open(blocWorld({blocOf("b", {country::arvand, country::kestria}, country::arvand)}));
  const BlocMemberSheetView bare = blocMemberSheetView(*controller, *bloc("b"), country::kestria);
  ASSERT_EQ(bare.options.size(), 1u);
  EXPECT_TRUE(bare.options[0].selected);
  EXPECT_EQ(bare.hint, QStringLiteral("لا مناصب بعد. أنشئها من قسم \"المناصب والصلاحيات\"."));
}

TEST_F(BlocManagerTest, TheMemberSheetAssignsHandsOverAndKicks) {
  Bloc b = blocOf("b", {country::arvand, country::baltora, country::kestria}, country::arvand);
  // The id differs from the index 0, so the button name and the stored holder value show that the
  // id is used.
  b.roles = {roleOf(5, "نائب", {BlocPower::war})};
  open(blocWorld({b}));
  Manager* manager = show("b");
  ASSERT_NE(manager, nullptr);
  // Looks the sheet up on each call, because every choice closes it and the next step opens
  // another.
  auto memberSheet = [this] { return app.findChild<QWidget*>(QStringLiteral("bloc-member-sheet")); };

  manager->openMember(country::kestria);
  settle();
  ASSERT_NE(memberSheet(), nullptr);
  click(memberSheet(), QStringLiteral("bloc-assign-5"));
  // This can be checked at once since click() has already run the deferred deletions.
  EXPECT_EQ(memberSheet(), nullptr);  // the choice closes the sheet
  ASSERT_NE(bloc("b")->holders.get(country::kestria), nullptr);
  EXPECT_EQ(*bloc("b")->holders.get(country::kestria), 5);
  manager->openMember(country::kestria);
  settle();
  click(memberSheet(), QStringLiteral("bloc-assign-none"));
  // Removing a post erases the holder entry; no placeholder value is left behind.
  EXPECT_EQ(bloc("b")->holders.get(country::kestria), nullptr);

  // Expelling asks first; "تراجع" keeps the member, "اطرده" sends the kick.
  {
    test::ScriptedDialogs dialogs;
    // One answer for each confirmation: the first attempt is declined, the second accepted. The
    // sheet is opened again between them.
    dialogs.answers = {false, true};
    manager->openMember(country::kestria);
    settle();
    click(memberSheet(), QStringLiteral("bloc-kick"));
    EXPECT_EQ(dialogs.confirms.back().title, QStringLiteral("طرد كستريا من تكتل b؟"));
    EXPECT_EQ(dialogs.confirms.back().accept, QStringLiteral("اطرده"));
    EXPECT_EQ(dialogs.confirms.back().cancel, QStringLiteral("تراجع"));
    EXPECT_EQ(bloc("b")->members.size(), 3u);
    manager->openMember(country::kestria);
    settle();
    click(memberSheet(), QStringLiteral("bloc-kick"));
    // The remaining members keep their order, so Arvand still stands before Baltora.
    EXPECT_EQ(bloc("b")->members, (std::vector<std::int64_t>{country::arvand, country::baltora}));
  }

  // The hand-over goes at once.
  manager->openMember(country::baltora);
  settle();
  click(memberSheet(), QStringLiteral("bloc-hand-over"));
  EXPECT_EQ(bloc("b")->leader, country::baltora);
}

// ---- Treasury ----------------------------------------------------------------------------------

TEST_F(BlocManagerTest, TheTreasuryLogShowsTheNewest30) {
  Bloc b = blocOf("b", {country::arvand, country::baltora}, country::arvand);
  b.treasury = 1'234;
  // Entries are appended oldest first, and entry i holds the amount 1 + i. The view turns this
  // round: row r shows entry 44 - r, so row 2 is entry 42 with 43 and row 29 is entry 15 with 16.
  for (int i = 0; i < 45; ++i)
    b.log.push_back(BlocEntry{
        .day = i, .outflow = false, .member = country::baltora, .by = country::baltora, .amount = 1.0 + i});
  // The two newest entries become payments, one with a note and one without. The note must appear
  // in brackets, and an absent note must leave no brackets.
  b.log[44] = BlocEntry{.day = 44,
                        .outflow = true,
                        .member = country::baltora,
                        .by = country::arvand,
                        .amount = 1'500,
                        .note = "حماية"};
  b.log[43] =
      BlocEntry{.day = 43, .outflow = true, .member = country::baltora, .by = country::arvand, .amount = 2};
  open(blocWorld({b}));
  // Taken by value, because the view returned by the call is a temporary and a reference into its
  // optional would dangle.
  const BlocTreasuryView t = *blocManagerView(*controller, "b").money;
  EXPECT_EQ(t.heading, QStringLiteral("خزينة التكتل: ") + Fmt::money(1'234));
  ASSERT_EQ(t.log.size(), 30u);
  EXPECT_EQ(t.log[0].text,
            QStringLiteral("↗ أرفاند دعم بالتورا بـ") + Fmt::money(1'500) + QStringLiteral(" (حماية)"));
  // Payments out are green and donations amber, so the direction can be told from the colour as
  // well as from the arrow.
  EXPECT_EQ(t.log[0].color, Kit::green);
  EXPECT_EQ(t.log[1].text, QStringLiteral("↗ أرفاند دعم بالتورا بـ") + Fmt::money(2));
  EXPECT_EQ(t.log[2].text, QStringLiteral("↙ بالتورا تبرعت بـ") + Fmt::money(43));
  EXPECT_EQ(t.log[2].color, Kit::amber);
  EXPECT_EQ(t.log[29].text, QStringLiteral("↙ بالتورا تبرعت بـ") + Fmt::money(16));  // entry 15

  // The other end of the range: a bloc with an empty log must not produce even a first row.
  open(blocWorld({blocOf("b", {country::arvand}, country::arvand)}));
  Manager* manager = show("b");
  ASSERT_NE(manager, nullptr);
  click(manager, QStringLiteral("bloc-tab-treasury"));
  EXPECT_EQ(manager->findChild<QLabel*>(QStringLiteral("bloc-log-0")), nullptr);
}

TEST_F(BlocManagerTest, AmountsReadAsThePlayerMeansThem) {
  // unit is the size of the chosen unit in millions: 1 for a million, 1'000 for a billion.
  // millions is empty where the text is no usable amount.
  struct Case {
    QString typed;
    double unit;
    std::optional<double> millions;
  };
  // A comma can be a decimal sign or a thousands separator. "1,5" in billions gives 1.5 × 1'000 =
  // 1'500, while "1,000" reads as one thousand and gives 1'000'000. The Arabic decimal sign works
  // like the first. Zero, negative numbers, empty text and words give no amount.
  const Case cases[] = {
      {QStringLiteral("1,5"), 1'000, 1'500},           {QStringLiteral("1٫5"), 1'000, 1'500},
      {QStringLiteral("1,000"), 1'000, 1'000'000},  // a thousand billions, not one
      {QStringLiteral(" 2.5 "), 1'000'000, 2'500'000}, {QStringLiteral("7"), 1, 7},
      {QStringLiteral("0"), 1'000, std::nullopt},      {QString(), 1'000, std::nullopt},
      {QStringLiteral("-3"), 1'000, std::nullopt},     {QStringLiteral("مليار"), 1'000, std::nullopt},
  };
  for (const Case& k : cases) EXPECT_EQ(blocAmount(k.typed, k.unit), k.millions) << k.typed.toStdString();

  // The dialog: "مليار" preselected, another unit kept once chosen; cancel gives nothing.
  std::vector<std::optional<double>> answers;
  askMoney(page, QStringLiteral("مبلغ"), QStringLiteral("نص"),
           [&answers](std::optional<double> a) { answers.push_back(a); });
  DialogRoute* d = dialog(QStringLiteral("bloc-money-dialog"));
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(findByName<ChoiceChip>(d, QStringLiteral("bloc-money-unit-1000"))->selected());
  findByName<QLineEdit>(d, QStringLiteral("bloc-money-field"))->setText(QStringLiteral("1,5"));
  click(d, QStringLiteral("bloc-money-ok"));
  askMoney(page, QStringLiteral("مبلغ"), QStringLiteral("نص"),
           [&answers](std::optional<double> a) { answers.push_back(a); });
  d = dialog(QStringLiteral("bloc-money-dialog"));
  ASSERT_NE(d, nullptr);
  click(d, QStringLiteral("bloc-money-unit-1000000"));
  // The units exclude each other: choosing one must clear the preselected one.
  EXPECT_FALSE(findByName<ChoiceChip>(d, QStringLiteral("bloc-money-unit-1000"))->selected());
  findByName<QLineEdit>(d, QStringLiteral("bloc-money-field"))->setText(QStringLiteral("3"));
  click(d, QStringLiteral("bloc-money-ok"));
  askMoney(page, QStringLiteral("مبلغ"), QStringLiteral("نص"),
           [&answers](std::optional<double> a) { answers.push_back(a); });
  d = dialog(QStringLiteral("bloc-money-dialog"));
  ASSERT_NE(d, nullptr);
  // A valid amount is typed before cancelling, so the empty answer comes from the cancel button
  // and not from an empty field.
  findByName<QLineEdit>(d, QStringLiteral("bloc-money-field"))->setText(QStringLiteral("9"));
  click(d, QStringLiteral("bloc-money-cancel"));
  // The results in order: 1.5 × 1'000, then 3 × 1'000'000, then nothing. Cancelling still calls
  // back, with an empty value, so a caller hears of it.
  EXPECT_EQ(answers, (std::vector<std::optional<double>>{1'500, 3'000'000, std::nullopt}));
}

TEST_F(BlocManagerTest, DonationAndSupportMoveMoneyWithinTheDailyCap) {
  Bloc b = blocOf("b", {country::arvand, country::baltora, country::kestria}, country::arvand);
  b.treasury = 3'000'000;
  GameState s = blocWorld({b});
  // A country that is no longer alive remains in the member list, yet it must not be offered as a
  // receiver. The player himself stays eligible.
  s.countries[country::kestria].alive = false;
  open(std::move(s));
  EXPECT_EQ(blocSupportMembers(controller->state(), *bloc("b")),
            (std::vector<int>{country::arvand, country::baltora}));

  Manager* manager = show("b");
  ASSERT_NE(manager, nullptr);
  click(manager, QStringLiteral("bloc-tab-treasury"));

  // Support: the member, the purpose, then the amount in billions.
  const double before = own().treasury;
  {
    test::ScriptedDialogs dialogs;
    // Both answers are zero-based picks: the second member, Baltora, and the second purpose, which
    // ends up as the note "حماية" in the log.
    dialogs.answers = {1, 1};
    click(manager, QStringLiteral("bloc-support"));
    EXPECT_EQ(dialogs.asked, (QStringList{QStringLiteral("دعم أي عضو؟"), QStringLiteral("الغرض من الدعم")}));
    DialogRoute* d = dialog(QStringLiteral("bloc-money-dialog"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(label(d, QStringLiteral("bloc-money-title")), QStringLiteral("دعم بالتورا"));
    // Nothing has been paid to Baltora today, so the amount left equals the full cap.
    EXPECT_EQ(label(d, QStringLiteral("bloc-money-text")),
              QStringLiteral("في خزينة التكتل ") + Fmt::money(3'000'000) +
                  QStringLiteral(". بقي لهذه الدولة اليوم ") + Fmt::money(1'000'000) +
                  QStringLiteral(" من حد الدعم (") + Fmt::money(1'000'000) +
                  QStringLiteral(" كل يوم حقيقي)."));
    findByName<QLineEdit>(d, QStringLiteral("bloc-money-field"))->setText(QStringLiteral("1,5"));
    click(d, QStringLiteral("bloc-money-ok"));
  }
  // "1,5" was entered with the unit still on billions, so 1'500 leaves the bloc's treasury.
  EXPECT_DOUBLE_EQ(bloc("b")->treasury, 3'000'000 - 1'500);
  ASSERT_EQ(bloc("b")->log.size(), 1u);
  EXPECT_EQ(bloc("b")->log[0].note, "حماية");
  EXPECT_EQ(bloc("b")->log[0].member, country::baltora);

  // Donation: the player's treasury into the bloc's.
  click(manager, QStringLiteral("bloc-donate"));
  DialogRoute* d = dialog(QStringLiteral("bloc-money-dialog"));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(label(d, QStringLiteral("bloc-money-title")), QStringLiteral("تبرّع لخزينة «تكتل b»"));
  EXPECT_EQ(label(d, QStringLiteral("bloc-money-text")),
            QStringLiteral("في خزينة دولتك ") + Fmt::money(before) + u'.');
  // In millions the typed number is used as it is: 250 leaves the player and the same 250 reaches
  // the bloc.
  click(d, QStringLiteral("bloc-money-unit-1"));
  findByName<QLineEdit>(d, QStringLiteral("bloc-money-field"))->setText(QStringLiteral("250"));
  click(d, QStringLiteral("bloc-money-ok"));
  EXPECT_DOUBLE_EQ(own().treasury, before - 250);
  EXPECT_DOUBLE_EQ(bloc("b")->treasury, 3'000'000 - 1'500 + 250);

  // The whole cap paid to the player: nothing left today, and the texts say 0.
  ASSERT_EQ(controller->simForTests().blocAffairs().support(
                country::arvand, controller->stateForTests().blocs[0], country::arvand, "", 1'000'000),
            std::nullopt);
  // The payment above went straight to the engine, so the open manager has to be told to read
  // again. It also shows that the cap counts per receiver: Arvand could still get the full
  // 1'000'000 after Baltora had received 1'500.
  controller->refresh();
  settle();
  EXPECT_TRUE(label(manager, QStringLiteral("bloc-treasury-rules"))
                  .contains(QStringLiteral("بقي لدولتك اليوم ") + Fmt::money(0) + u'.'));
}

// ---- Wars, pacts and the vote ------------------------------------------------------------------

TEST_F(BlocManagerTest, WarRowsWithAndWithoutTheWarPower) {
  // Baltora leads, so the player's war power can come only from the role that some cases give him.
  Bloc ours = blocOf("b", {country::arvand, country::baltora, country::kestria}, country::baltora);
  ours.warBan = true;
  ours.roles = {roleOf(1, "وزير", {BlocPower::war})};
  // One request from another member and one from the player himself, since the two are treated
  // differently without the war power.
  ours.warAsks = {BlocWarAsk{.id = 3, .member = country::kestria, .target = country::sundar},
                  BlocWarAsk{.id = 4, .member = country::arvand, .target = country::mirel}};
  // The three switches are independent inputs: the player's power, the state of the ban, and
  // whether another bloc exists to fight or to sign with.
  struct Case {
    const char* what;
    bool warPower;
    bool banOn;
    bool otherBloc;
  };
  const Case cases[] = {
      {"war power, alone in the world", true, true, false},
      {"war power, another bloc", true, false, true},
      {"no war power", false, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Bloc b = ours;
    b.warBan = k.banOn;
    if (k.warPower) b.holders.insertOrAssign(country::arvand, 1);
    std::vector<Bloc> blocs = {b};
    if (k.otherBloc) blocs.push_back(blocOf("o", {country::mirel}, country::mirel));
    open(blocWorld(blocs));
    const BlocWarsView w = *blocManagerView(*controller, "b").wars;
    // The explanation depends on the ban alone, not on what the viewer may do.
    EXPECT_EQ(
        w.explanation,
        k.banOn
            ? QStringLiteral("قرار منع الحرب مفعّل: لا يعلن أي عضو حرباً قبل موافقة القائد أو من يملك صلاحية "
                             "الحرب. ومن هاجمته دولة يرد على أي عضو في تكتلها دون إذن.")
            : QStringLiteral(
                  "يعلن كل عضو حروبه بنفسه. يستطيع القائد أو من يملك صلاحية الحرب تفعيل قرار منع الحرب."));
    EXPECT_EQ(w.warPower, k.warPower);
    // Declaring war needs both the power and an opponent, while the pacts section appears for any
    // member as soon as another bloc exists.
    EXPECT_EQ(w.blocWar, k.warPower && k.otherBloc);
    EXPECT_EQ(w.pacts, k.otherBloc);
    if (k.warPower) {
      // The command carries the state wanted, so with the ban on it says off, and the reverse.
      EXPECT_EQ(w.banToggle, GameCommand::blocWarBan("b", !k.banOn));
      ASSERT_EQ(w.asks.size(), 2u);
      EXPECT_EQ(w.asks[0].line, QStringLiteral("كستريا تطلب الحرب على سوندار"));
      EXPECT_EQ(w.asks[0].approve, GameCommand::blocWarDecide("b", 3, true));
      EXPECT_EQ(w.asks[0].refuse, GameCommand::blocWarDecide("b", 3, false));
      // Whoever can decide finds his own request among the ones to decide, so it is not listed a
      // second time as waiting.
      EXPECT_TRUE(w.ownAsks.empty());
    } else {
      EXPECT_TRUE(w.asks.empty());
      // Without the power only the player's own request is reported; Kestria's is left out.
      EXPECT_EQ(w.ownAsks,
                (std::vector<QString>{QStringLiteral("طلبنا للحرب على ميريل بانتظار موافقة القيادة")}));
    }
  }

  // The switch sends the ban's new state: off, and the engine drops the asks.
  Bloc b = ours;
  b.holders.insertOrAssign(country::arvand, 1);
  open(blocWorld({b}));
  Manager* manager = show("b");
  ASSERT_NE(manager, nullptr);
  click(manager, QStringLiteral("bloc-tab-wars"));
  EXPECT_EQ(findByName<QAbstractButton>(manager, QStringLiteral("bloc-tab-wars"))->text(),
            QStringLiteral("الحرب والمعاهدات (2)"));
  // The ban is on in this world, so the click turns it off. Requests for permission then have no
  // purpose, and both are expected to be gone.
  click(manager, QStringLiteral("bloc-war-ban"));
  EXPECT_FALSE(bloc("b")->warBan);
  EXPECT_TRUE(bloc("b")->warAsks.empty());
  EXPECT_TRUE(findByName<SwitchRow>(manager, QStringLiteral("bloc-war-ban"))->isChecked() == false);
  EXPECT_EQ(manager->findChild<QWidget*>(QStringLiteral("bloc-ask-3")), nullptr);
}

TEST_F(BlocManagerTest, TheBlocWarFlowPicksConfirmsAndSends) {
  Bloc ours = blocOf("b", {country::arvand, country::baltora}, country::arvand);
  Bloc bound = blocOf("p", {country::kestria}, country::kestria);
  Bloc free = blocOf("f", {country::sundar, country::mirel}, country::sundar);
  // -1 marks a pact without an end day, in force until someone ends it.
  ours.pacts.insertOrAssign("p", -1);

  // Every other bloc bound by a pact in force: the toast and nothing else.
  open(blocWorld({ours, bound}));
  Manager* manager = show("b");
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(blocWarCandidates(*controller, *bloc("b")).empty());
  // Called directly instead of through a button. No scripted answers are needed, because the flow
  // must stop at the toast before asking anything.
  manager->declareBlocWar();
  settle();
  ASSERT_NE(currentToast(), nullptr);
  EXPECT_EQ(currentToast()->text(), QStringLiteral("لا يوجد تكتل آخر يمكن إعلان الحرب عليه"));
  // Removed so that this toast does not remain for the rest of the test.
  currentToast()->remove();
  if (SheetRoute* s = SheetRoute::of(manager)) s->close();
  settle();

  // A pact that has lapsed binds no more.
  Bloc lapsed = ours;
  // A pact entry is otherwise the day on which the pact ends. Day 0 is not ahead of the current
  // day, so "p" can be attacked again, listed in the order of the blocs.
  lapsed.pacts.insertOrAssign("p", 0);
  open(blocWorld({lapsed, bound, free}));
  EXPECT_EQ(blocWarCandidates(*controller, *bloc("b")), (std::vector<std::string>{"p", "f"}));

  open(blocWorld({ours, bound, free}));
  manager = show("b");
  ASSERT_NE(manager, nullptr);
  test::ScriptedDialogs dialogs;
  // Two rounds of pick and confirm. Since "p" is bound by its pact, index 0 is "f" each time; the
  // first round is declined and the second accepted.
  dialogs.answers = {0, false, 0, true};
  manager->declareBlocWar();  // declined at the confirmation
  settle();
  // Declining at the confirmation must leave no war behind, even though a target was already
  // picked.
  EXPECT_TRUE(controller->state().wars.empty());
  manager->declareBlocWar();
  settle();
  EXPECT_EQ(
      dialogs.asked,
      (QStringList{QStringLiteral("الحرب على أي تكتل؟"), QStringLiteral("حرب «تكتل b» على «تكتل f»؟"),
                   QStringLiteral("الحرب على أي تكتل؟"), QStringLiteral("حرب «تكتل b» على «تكتل f»؟")}));
  EXPECT_EQ(dialogs.confirms[0].accept, QStringLiteral("أعلن الحرب"));
  EXPECT_EQ(dialogs.confirms[0].cancel, QStringLiteral("تراجع"));
  ASSERT_EQ(controller->state().wars.size(), 1u);
  // The declaring bloc's leader heads the attackers.
  EXPECT_EQ(controller->state().wars[0].attackers.front(), country::arvand);
  EXPECT_EQ(toName(controller->state().wars[0].goal), "annexProvinces");
}

TEST_F(BlocManagerTest, PactCardsByTheirStateAndWhoLeads) {
  // entry is the stored end day of the pact, or none when the two blocs have no entry. An empty
  // button means that the card offers no action.
  struct Case {
    const char* what;
    std::optional<std::int64_t> entry;  // none: no entry
    bool leader;
    QString status;
    QString button;
  };
  // All cases are on day 10. An end day of 15 is still ahead, so the pact is ending; an end day of
  // 10 has been reached, and the card looks as if there had been no pact. Non-leaders see the
  // status but get no button.
  const Case cases[] = {
      {"standing", -1, true, QStringLiteral(" · معاهدة قائمة"), QStringLiteral("إلغاء")},
      {"ending", 15, true, QStringLiteral(" · تنتهي المعاهدة قريباً"), {}},
      {"ended today", 10, true, {}, QStringLiteral("اعرض معاهدة")},
      {"none", std::nullopt, true, {}, QStringLiteral("اعرض معاهدة")},
      {"standing, not the leader", -1, false, QStringLiteral(" · معاهدة قائمة"), {}},
      {"none, not the leader", std::nullopt, false, {}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Bloc ours =
        blocOf("b", {country::arvand, country::baltora}, k.leader ? country::arvand : country::baltora);
    if (k.entry) ours.pacts.insertOrAssign("o", *k.entry);
    GameState s = blocWorld({ours, blocOf("o", {country::kestria}, country::kestria)});
    s.day = 10;
    open(std::move(s));
    const BlocWarsView w = *blocManagerView(*controller, "b").wars;
    ASSERT_EQ(w.pactCards.size(), 1u);
    const BlocPactCard& card = w.pactCards[0];
    // Name and status are compared joined, because the status brings its own separator and is
    // empty without a pact.
    EXPECT_EQ(card.name + card.status, QStringLiteral("تكتل o") + k.status);
    EXPECT_EQ(card.button, k.button);
    // A card without a button must carry no command either, so the expected value starts out
    // empty.
    std::optional<GameCommand> command;
    if (k.button == QStringLiteral("إلغاء")) command = GameCommand::blocPactEnd("b", "o");
    if (k.button == QStringLiteral("اعرض معاهدة")) command = GameCommand::blocPact("b", "o");
    EXPECT_EQ(card.command, command);
  }
}

TEST_F(BlocManagerTest, TheLeaderVoteOnlineWhileTheLeaderIsAway) {
  // Baltora leads and is away; Arvand and Kestria are present; Mirel voted and then went away.
  Bloc b =
      blocOf("b", {country::baltora, country::arvand, country::kestria, country::mirel}, country::baltora);
  // Each entry maps a voter to his candidate: both Mirel and Arvand chose Kestria.
  b.leaderVotes.insertOrAssign(country::mirel, country::kestria);
  b.leaderVotes.insertOrAssign(country::arvand, country::kestria);
  struct Case {
    const char* what;
    bool online;
    std::int64_t player;
    bool election;
  };
  // The vote needs an online game and a viewer other than the leader; the same bloc with the same
  // votes shows none otherwise.
  const Case cases[] = {
      {"a present member online", true, country::arvand, true},
      {"single player", false, country::arvand, false},
      {"the leader", true, country::baltora, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    GameState s = blocWorld({b});
    s.settings.online = k.online;
    // players names all countries held by people, humans those who are present. Baltora and Mirel
    // are in the first list only, which is what makes them absent.
    s.players = {country::baltora, country::arvand, country::kestria, country::mirel};
    s.humans = {country::arvand, country::kestria};
    s.player = static_cast<int>(k.player);
    open(std::move(s));
    const BlocWarsView w = *blocManagerView(*controller, "b").wars;
    EXPECT_EQ(w.election, k.election);
    if (!k.election) continue;
    EXPECT_EQ(w.electionText,
              QStringLiteral("القائد بالتورا غائب منذ مدة طويلة: صوّت لعضو حاضر، ومن ينال أكثر من نصف أصوات "
                             "الحاضرين يصير القائد."));
    // Only present members stand as candidates, so of four members Arvand and Kestria remain.
    ASSERT_EQ(w.votes.size(), 2u);
    EXPECT_EQ(w.votes[0].line, QStringLiteral("أرفاند · 0 صوتاً"));
    // own marks the candidate the player voted for, not the player's own row: Arvand's row is
    // false and Kestria's is true.
    EXPECT_FALSE(w.votes[0].own);
    EXPECT_EQ(w.votes[1].line, QStringLiteral("كستريا · صوتان"));  // the absent voter's vote counts
    EXPECT_TRUE(w.votes[1].own);
    EXPECT_EQ(w.votes[0].vote, GameCommand::blocVote("b", country::arvand));
  }

  // "صوتك" cannot be pressed.
  GameState s = blocWorld({b});
  s.settings.online = true;
  s.players = {country::baltora, country::arvand, country::kestria, country::mirel};
  s.humans = {country::arvand, country::kestria};
  open(std::move(s));
  Manager* manager = show("b");
  ASSERT_NE(manager, nullptr);
  click(manager, QStringLiteral("bloc-tab-wars"));
  // The name ends with the candidate's country id. Kestria is in the second row but has the number
  // 2.
  auto* mine = findByName<QAbstractButton>(manager, QStringLiteral("bloc-vote-2"));
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->text(), QStringLiteral("صوتك"));
  EXPECT_FALSE(mine->isEnabled());
  // The other candidate stays open, so a vote already given can be moved.
  EXPECT_TRUE(findByName<QAbstractButton>(manager, QStringLiteral("bloc-vote-0"))->isEnabled());
}

// The world is filled so that most sections hold several rows, since repeated names show up only
// where rows repeat.
TEST_F(BlocManagerTest, EveryTabReadsRightToLeftWithUniqueNamesAndPlainTexts) {
  Bloc b = blocOf("b", {country::arvand, country::baltora, country::kestria}, country::arvand);
  b.applicants = {country::sundar};
  b.roles = {roleOf(1, "نائب", {BlocPower::kick}), roleOf(2, "شرفي", {})};
  b.holders.insertOrAssign(country::baltora, 1);
  b.warAsks = {BlocWarAsk{.id = 1, .member = country::kestria, .target = country::mirel},
               BlocWarAsk{.id = 2, .member = country::baltora, .target = country::mirel}};
  b.log = {BlocEntry{.member = country::baltora, .by = country::baltora, .amount = 5},
           BlocEntry{.outflow = true,
                     .member = country::kestria,
                     .by = country::arvand,
                     .amount = 3,
                     .note = "<b>x</b>"}};
  Bloc other = blocOf("o", {country::mirel}, country::mirel);
  Bloc third = blocOf("t", {country::sundar}, country::sundar);
  // One of the two other blocs has a pact and the other does not, so both kinds of pact card are
  // on screen.
  b.pacts.insertOrAssign("t", -1);
  open(blocWorld({b, other, third}));
  Manager* manager = show("b");
  ASSERT_NE(manager, nullptr);
  for (int tab : {kBlocTabOverview, kBlocTabMembers, kBlocTabTreasury, kBlocTabWars}) {
    SCOPED_TRACE(tab);
    manager->switchTo(tab);
    // Needed before counting names: widgets of the previous tab still awaiting deletion would be
    // taken for duplicates.
    settle();
    // Starts empty for each tab, because a name has to be unique only among the widgets present at
    // the same time.
    std::set<QString> names;
    for (QWidget* w : manager->findChildren<QWidget*>()) {
      const QString id = w->objectName();
      // Unnamed widgets and those that Qt names itself with the prefix "qt_" are left out, as Qt
      // may use such a name more than once.
      if (!id.isEmpty() && !id.startsWith(QLatin1String("qt_"))) {
        EXPECT_TRUE(names.insert(id).second) << "two controls named " << id.toStdString();
      }
      // Children normally inherit the direction, so this finds a widget that was given a different
      // one.
      EXPECT_EQ(w->layoutDirection(), Qt::RightToLeft) << id.toStdString();
      if (auto* l = qobject_cast<QLabel*>(w)) {
        // QLabel's default format guesses whether a text is rich text. The log note "<b>x</b>" in
        // this world would then be rendered as markup instead of being shown as typed.
        EXPECT_EQ(l->textFormat(), Qt::PlainText) << id.toStdString();
      }
    }
  }
}

TEST_F(BlocManagerTest, TheNavigatorOpensTheManagerOfTheBlocNamed) {
  // A navigator of its own, so the test covers the registration done by registerPanels and not
  // whatever the fixture set up.
  Navigator nav;
  registerPanels(nav);
  EXPECT_TRUE(nav.registered("showBlocManager"));
  open(blocWorld({blocOf("b", {country::arvand}, country::arvand)}));
  Navigator::install(&nav);
  navigate(page, controller.get(), ShowBlocManager{.bloc = "b"});
  // The fixture's navigator goes back in before the first fatal assertion. A test that ends early
  // therefore cannot leave the local one installed after it has been destroyed.
  Navigator::install(&navigator);
  runFrame();
  Manager* manager = shown();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->blocId(), "b");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
