// The ruling team: role labels, the role dialog's order, the leader's,
// assistant's and pending views with their enabled actions, the sheet's gate
// and its actions against a stand-in server, and a whole team against the real
// round server with two accounts.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>

#include "app/kelvora_app.h"
#include "core/qt_text.h"
#include "features/game/dashboard.h"
#include "features/online/team_sheet.h"
#include "game/guidance_fixture.h"
#include "online/gold_test_support.h"
#include "online/online_test_support.h"
#include "support/round_server_process.h"
#include "support/scripted_dialogs.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runFrame;
using test::valueOf;
using test::waitUntil;

namespace {

// Order and duplicates of the list are kept, which the tests on first appearance and entry order
// depend on.
std::vector<QString> names(std::initializer_list<const char*> list) {
  std::vector<QString> out;
  for (const char* n : list) out.push_back(QString::fromUtf8(n));
  return out;
}

// One person as the team view's JSON carries them. `roles` is taken by value and moved in, and
// "seen" stays 0 for everyone built here.
json::object member(const char* id, const char* name, json::array roles, bool online = false) {
  return json::object{
      {"id", id}, {"name", name}, {"roles", std::move(roles)}, {"online", online}, {"seen", 0}};
}

// Ids are numbered from zero, so ownerView(3, 1) holds members m0, m1, m2 and request r0; the
// tests build widget names such as "team-edit-m0" from them. Every member holds the economy role
// and m0 alone is online. `max` is just reported in "max": it does not cap how many members are
// generated.
json::object ownerView(std::size_t members, std::size_t requests, int max = 4) {
  json::array m;
  for (std::size_t i = 0; i < members; ++i)
    m.push_back(member(("m" + std::to_string(i)).c_str(), "عضو", json::array{"economy"}, i == 0));
  json::array r;
  for (std::size_t i = 0; i < requests; ++i)
    r.push_back(json::object{
        {"id", "r" + std::to_string(i)}, {"name", "طالب"}, {"age", 20 + i}, {"residence", "SYR"}});
  return json::object{
      {"role", "owner"},         {"countryAr", "سوريا"},     {"code", "ABC12D"},         {"max", max},
      {"members", std::move(m)}, {"requests", std::move(r)}, {"allRoles", json::array{}}};
}

}  // namespace

// The first case traces the rule: of war, economy, war, pilot, the second war is dropped as a
// repeat and pilot because it has no label, leaving the war label and then the economy label. The
// order comes from the input, not from a fixed ranking. A list with nothing known in it yields an
// empty text, the same as an empty list.
TEST(TeamTextsTest, RolesTextKeepsFirstAppearanceAndDropsUnknownNames) {
  const struct {
    std::vector<QString> names;
    const char* text;
  } cases[] = {
      {names({"war", "economy", "war", "pilot"}), "قرارات الحرب الكبرى، الاقتصاد والبناء"},
      {names({"intel"}), "الاستخبارات"},
      {names({"pilot"}), ""},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(rolesText(c.names), QString::fromUtf8(c.text));
}

// Entry order means the order in which roles were last switched on. From military, economy the
// toggle of war appends it; switching military off and on again then moves it from the front to
// the end, giving economy, war, military. The repeated military passed to the constructor counts
// once.
TEST(TeamTextsTest, TheRoleSelectionKeepsEntryOrder) {
  RoleSelection s(names({"military", "economy", "military"}));
  EXPECT_EQ(s.names(), names({"military", "economy"}));
  s.toggle(QStringLiteral("war"));
  EXPECT_EQ(s.names(), names({"military", "economy", "war"}));
  s.toggle(QStringLiteral("military"));
  s.toggle(QStringLiteral("military"));
  EXPECT_EQ(s.names(), names({"economy", "war", "military"}));
  // An empty selection is valid to hold but not to save, which is what disables the dialog's save
  // button further down.
  RoleSelection none({});
  EXPECT_FALSE(none.canSave());
}

// Accepting needs a free place as well as an idle sheet, while refusing needs just the idle sheet.
// With a maximum of 4, three members leave one place, and four leave none, yet a waiting request
// can still be turned away. The busy case has a single member, so room cannot be the reason both
// actions are off.
TEST(TeamViewTest, TheLeadersActionsFollowRoomAndBusy) {
  const struct {
    const char* what;
    std::size_t members;
    bool busy;
    bool accept;
    bool refuse;
  } cases[] = {
      {"room left", 3, false, true, true},
      {"a full team", 4, false, false, true},
      {"busy", 1, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TeamSheetView v = teamSheetView(ownerView(c.members, 2), std::nullopt, c.busy);
    ASSERT_EQ(v.kind, TeamSheetView::Kind::owner);
    // Asserted before the loop, since with an empty list the loop would check nothing and the case
    // would pass.
    ASSERT_EQ(v.requests.size(), 2u);
    for (const TeamRequestView& r : v.requests) {
      EXPECT_EQ(r.acceptEnabled, c.accept);
      EXPECT_EQ(r.refuseEnabled, c.refuse);
    }
    // The 4 in the title is ownerView's default `max`, and the first number is the count of member
    // entries.
    EXPECT_EQ(v.membersTitle,
              QStringLiteral("الفريق (") + QString::number(c.members) + QStringLiteral(" من 4)"));
    EXPECT_EQ(v.requestsTitle, QStringLiteral("طلبات الانضمام (2)"));
  }
  const TeamSheetView v = teamSheetView(ownerView(1, 0), std::nullopt, false);
  // With no requests the title is absent altogether, not a heading that counts zero.
  EXPECT_FALSE(v.requestsTitle);
  EXPECT_EQ(v.code, QStringLiteral("ABC12D"));
  EXPECT_EQ(v.members[0].rolesLine, QStringLiteral("الصلاحيات: الاقتصاد والبناء"));
  EXPECT_TRUE(v.members[0].online);
}

TEST(TeamViewTest, AssistantPendingAndEmptyViews) {
  json::array others;
  others.push_back(member("m2", "هدى", json::array{"war", "intel"}));
  const TeamSheetView assistant =
      teamSheetView(json::object{{"role", "assistant"},
                                 {"countryAr", "سوريا"},
                                 {"ownerName", "سالم"},
                                 {"roles", json::array{"diplomacy", "economy", "diplomacy"}},
                                 {"members", std::move(others)}},
                    std::nullopt, false);
  ASSERT_EQ(assistant.kind, TeamSheetView::Kind::assistant);
  EXPECT_EQ(assistant.headline, QStringLiteral("أنت مساعد في حكم سوريا"));
  EXPECT_EQ(assistant.ownerLine, QStringLiteral("صاحب الدولة: سالم"));
  // Three role names went in with diplomacy twice, so two rows come out, in the order of first
  // appearance.
  ASSERT_EQ(assistant.roles.size(), 2u);
  EXPECT_EQ(assistant.roles[0].label, QStringLiteral("الدبلوماسية والسياسة"));
  EXPECT_EQ(assistant.roles[1].description,
            QStringLiteral("البناء والترقية، الميزانية، البحث العلمي، السوق والموارد، القوانين"));
  EXPECT_EQ(
      assistant.note,
      QStringLiteral(
          "ما سوى ذلك يرفضه الخادم برسالة \"ليس من صلاحياتك\". اطلب من صاحب الدولة صلاحيات أكثر إن احتجت."));
  // A colleague's line joins the name with the labels of their roles in the order received: war,
  // then intel.
  EXPECT_EQ(assistant.others,
            std::vector<QString>{QStringLiteral("• هدى: قرارات الحرب الكبرى، الاستخبارات")});

  // "visitor" is not one of the other roles used here and still gets the pending view, the same as
  // "pending" itself.
  const struct { const char* role; } pending[] = {{"pending"}, {"visitor"}};
  for (const auto& p : pending) {
    const TeamSheetView v =
        teamSheetView(json::object{{"role", p.role}, {"countryAr", "مصر"}}, std::nullopt, false);
    EXPECT_EQ(v.kind, TeamSheetView::Kind::pending) << p.role;
    EXPECT_EQ(v.pendingLine, QStringLiteral("طلبك لفريق مصر بانتظار الموافقة"));
  }
  // The kind depends on which of the two optionals is set: neither means still waiting, an error
  // without a view means the error kind with that text passed on unchanged.
  EXPECT_EQ(teamSheetView(std::nullopt, std::nullopt, false).kind, TeamSheetView::Kind::waiting);
  const TeamSheetView failed =
      teamSheetView(std::nullopt, QStringLiteral("لست في فريق حكم في هذه الجولة"), false);
  EXPECT_EQ(failed.kind, TeamSheetView::Kind::error);
  EXPECT_EQ(failed.error, QStringLiteral("لست في فريق حكم في هذه الجولة"));
}

// Drives the sheet through showTeamSheet inside the full app. The session is not handed to the
// controller here, so a test that wants the sheet to open must call setSession first.
class TeamSheetTest : public test::GuidanceTest {
 protected:
  // The base set-up runs first, then the app is opened again on a fixture state marked as an
  // online game.
  void SetUp() override {
    test::GuidanceTest::SetUp();
    GameState s = fixtureState();
    s.settings.online = true;
    open(std::move(s));
  }
  // Looked up anew on each call, so the result is null while no sheet exists; the offline test
  // relies on that.
  TeamSheet* sheet() { return app.findChild<TeamSheet*>(QStringLiteral("team")); }
  // A missing or already removed toast reads as an empty string, so a comparison with an expected
  // text fails instead of dereferencing null.
  QString toast() {
    return currentToast() && !currentToast()->removed() ? currentToast()->text() : QString();
  }
  /// A picker that answers `pickAnswer` and records what it was asked.
  RolePicker picker() {
    // `done` is called before the picker returns, so a click on accept or edit goes straight
    // through to the request. `pickAnswer` is read at that moment through `this`, which lets a
    // test change the answer between clicks.
    return [this](QWidget*, const QString& name, const std::vector<QString>& current, auto done) {
      picked.emplace_back(name, current);
      done(pickAnswer);
    };
  }
  void click(const QString& name) {
    auto* b = findByName<QAbstractButton>(&app, name);
    ASSERT_TRUE(b) << name.toStdString();
    // QAbstractButton::click() does nothing on a disabled button, so without this check a wrongly
    // disabled action would show up later as a puzzling time-out.
    ASSERT_TRUE(b->isEnabled()) << name.toStdString();
    b->click();
    runFrame();
  }

  std::vector<std::pair<QString, std::vector<QString>>> picked;
  // Empty stands for a cancelled dialog, and that is the starting value.
  std::optional<std::vector<QString>> pickAnswer;
  test::FakeOnlineSession session;
  test::RouteServer server;
};

TEST_F(TeamSheetTest, WithoutASessionOnlyTheToast) {
  showTeamSheet(page, *controller, {}, server.api());
  runFrame();
  EXPECT_EQ(sheet(), nullptr);
  EXPECT_EQ(toast(), qtext(kTeamOfflineText));
  EXPECT_TRUE(currentToast()->error());
  EXPECT_FALSE(controller->guide().visited().contains(QStringLiteral("team")));
  // The gate acts before the network: no request reaches the server, and the guide does not count
  // the sheet as visited.
  EXPECT_EQ(server.count(), 0u);
}

// One sheet is carried through five steps in order, and later steps build on earlier ones: the
// request left by the cancelled dialog is still there for the busy check, and the four members
// from the saved roles are what the refusal must preserve.
TEST_F(TeamSheetTest, ActionsSendTheirBodiesAndBusyDisablesAllButCopying) {
  controller->online().setSession(&session);
  server.set("/api/team", ownerView(3, 1));
  // The action's reply differs from the first read, four members against three, so the later count
  // of four shows that the reply replaced the view. The first read must stay below the maximum of
  // 4, or "team-accept-r0" would be disabled.
  server.set("/api/team/act", ownerView(4, 0));
  showTeamSheet(page, *controller, {}, server.api(), picker());
  runFrame();
  ASSERT_TRUE(sheet());
  EXPECT_TRUE(controller->guide().visited().contains(QStringLiteral("team")));
  // Checked before waitUntil lets the first answer in; once the view arrives the spinner is no
  // longer what the sheet waits behind.
  EXPECT_TRUE(findByName<QWidget>(&app, QStringLiteral("team-spinner")));
  ASSERT_TRUE(waitUntil([&] { return sheet()->view().kind == TeamSheetView::Kind::owner; }));
  // The name comes from another player, and plain text keeps QLabel from rendering any markup in
  // it.
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("team-request-name-r0"))->textFormat(), Qt::PlainText);

  // A cancelled role dialog sends nothing.
  click(QStringLiteral("team-accept-r0"));
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0].first, QStringLiteral("طالب"));
  EXPECT_TRUE(picked[0].second.empty());
  EXPECT_TRUE(server.to("/api/team/act").empty());

  // Editing hands the dialog the member's roles; while the answer is awaited only copying works.
  pickAnswer = names({"economy", "war"});
  click(QStringLiteral("team-edit-m0"));
  ASSERT_EQ(picked.size(), 2u);
  EXPECT_EQ(picked[1].second, names({"economy"}));
  // Has to be read before the next waitUntil, which lets the reply arrive and ends the busy state.
  ASSERT_TRUE(sheet()->state().busy);
  for (const char* name :
       {"team-renew", "team-accept-r0", "team-reject-r0", "team-edit-m0", "team-remove-m0", "team-refresh"})
    EXPECT_FALSE(findByName<QAbstractButton>(&app, QString::fromUtf8(name))->isEnabled()) << name;
  EXPECT_TRUE(findByName<QAbstractButton>(&app, QStringLiteral("team-copy"))->isEnabled());
  ASSERT_TRUE(waitUntil([&] { return !sheet()->state().busy; }));
  EXPECT_EQ(toast(), QStringLiteral("حُفظت الصلاحيات"));
  // The cancelled dialog sent nothing, so the last body is the edit's. Its roles are in the order
  // the picker returned them.
  const json::object sent = json::parse(server.to("/api/team/act").back().body.toStdString()).as_object();
  EXPECT_EQ(sent.at("action"), "roles");
  EXPECT_EQ(sent.at("id"), "m0");
  EXPECT_EQ(sent.at("roles"), (json::array{"economy", "war"}));
  // The reply became the view: four of four.
  EXPECT_EQ(sheet()->view().members.size(), 4u);

  // A refusal keeps the view and shows the server's text.
  server.set("/api/team/act", json::object{{"error", "الفريق مكتمل"}}, 409);
  click(QStringLiteral("team-renew"));
  ASSERT_TRUE(waitUntil([&] { return !sheet()->state().busy; }));
  EXPECT_EQ(toast(), QStringLiteral("الفريق مكتمل"));
  EXPECT_TRUE(currentToast()->error());
  EXPECT_EQ(sheet()->view().members.size(), 4u);

  // {"left": true} empties the view: the spinner, no error.
  server.set("/api/team/act", json::object{{"left", true}});
  click(QStringLiteral("team-renew"));
  ASSERT_TRUE(waitUntil([&] { return !sheet()->state().busy; }));
  EXPECT_EQ(sheet()->view().kind, TeamSheetView::Kind::waiting);
  EXPECT_TRUE(findByName<QWidget>(&app, QStringLiteral("team-spinner")));
}

TEST_F(TeamSheetTest, AFailedFirstReadShowsItsTextUntilRefreshed) {
  controller->online().setSession(&session);
  server.set("/api/team", json::object{{"error", "لست في فريق حكم في هذه الجولة"}}, 404);
  showTeamSheet(page, *controller, {}, server.api());
  runFrame();
  // The failed read leaves the sheet open, showing the server's text, with its refresh button
  // still usable.
  ASSERT_TRUE(waitUntil([&] { return sheet() && sheet()->view().kind == TeamSheetView::Kind::error; }));
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("team-error"))->text(),
            QStringLiteral("لست في فريق حكم في هذه الجولة"));
  server.set("/api/team", json::object{{"role", "pending"}, {"countryAr", "مصر"}});
  click(QStringLiteral("team-refresh"));
  ASSERT_TRUE(waitUntil([&] { return sheet()->view().kind == TeamSheetView::Kind::pending; }));
  EXPECT_TRUE(findByName<QLabel>(&app, QStringLiteral("team-pending")));
  // Two reads in total, the opening one and the refresh: the sheet did not retry by itself after
  // the failure.
  EXPECT_EQ(server.to("/api/team").size(), 2u);
}

TEST_F(TeamSheetTest, TheRoleDialogChecksTheCurrentRolesAndSavesInEntryOrder) {
  // Two levels tell two things apart: the outer optional is empty until the callback has run, the
  // inner one is empty when the dialog was cancelled.
  std::optional<std::optional<std::vector<QString>>> answer;
  auto* dialog = new RoleDialog(
      QStringLiteral("سامر"), names({"military", "economy"}),
      [&](std::optional<std::vector<QString>> roles) { answer = roles; }, page);
  dialog->show();
  EXPECT_TRUE(findByName<QCheckBox>(dialog, QStringLiteral("team-role-military"))->isChecked());
  EXPECT_FALSE(findByName<QCheckBox>(dialog, QStringLiteral("team-role-war"))->isChecked());
  findByName<QCheckBox>(dialog, QStringLiteral("team-role-war"))->click();
  findByName<QAbstractButton>(dialog, QStringLiteral("team-roles-save"))->click();
  ASSERT_TRUE(answer && *answer);
  // The two roles given at the start keep their places and the newly checked war goes last.
  EXPECT_EQ(**answer, names({"military", "economy", "war"}));
  // The dialog's callback holds a reference to the local `answer`, so the dialog is deleted here
  // instead of being left to its parent `page`.
  delete dialog;

  // With nothing checked "حفظ" cannot be pressed; "إلغاء" answers none.
  answer.reset();
  dialog = new RoleDialog(
      QStringLiteral("سامر"), names({"war"}),
      [&](std::optional<std::vector<QString>> roles) { answer = roles; }, page);
  dialog->show();
  // This unchecks the one role given, leaving the selection empty.
  findByName<QCheckBox>(dialog, QStringLiteral("team-role-war"))->click();
  EXPECT_FALSE(findByName<QAbstractButton>(dialog, QStringLiteral("team-roles-save"))->isEnabled());
  findByName<QAbstractButton>(dialog, QStringLiteral("team-roles-cancel"))->click();
  ASSERT_TRUE(answer);
  EXPECT_FALSE(*answer);
  delete dialog;
}

// Builds TeamSheet widgets directly on the page, so two accounts can have their sheets open side
// by side, which showTeamSheet's single lookup by name would not suit.
class TeamRoundTest : public test::GuidanceTest {
 protected:
  void TearDown() override {
    // Done before the base tears down. These widgets are children of `page`, and were the page
    // destroyed first, Qt would delete them with it and these pointers would dangle.
    for (QWidget* w : owned) delete w;
    test::GuidanceTest::TearDown();
  }
  QString toast() {
    return currentToast() && !currentToast()->removed() ? currentToast()->text() : QString();
  }
  /// A team sheet for `token` on the page, outside any sheet frame.
  TeamSheet* open(OnlineSession& link, const OnlineApi& api, RolePicker pick, LeaveToFirst leave = {}) {
    auto* team = new TeamSheet(link, api, std::move(pick), std::move(leave), page);
    team->resize(440, 800);
    team->show();
    owned.push_back(team);
    EXPECT_TRUE(waitUntil([&] { return team->view().kind != TeamSheetView::Kind::waiting; }, 30'000));
    return team;
  }
  // The search starts at `root`, not at the app, because the leader's and the assistant's sheets
  // share the page and use the same widget names.
  static void press(QWidget* root, const QString& name) {
    auto* b = findByName<QAbstractButton>(root, name);
    ASSERT_TRUE(b) << name.toStdString();
    ASSERT_TRUE(b->isEnabled()) << name.toStdString();
    b->click();
  }
  // Returns true at once if nothing is in flight, so call it after the press that starts an
  // action. A time-out gives false for the caller to assert.
  static bool settle(TeamSheet* team) {
    return waitUntil([&] { return !team->state().busy; }, 30'000);
  }
  // Only the device and the code vary. The name given here is the one the toasts and the
  // confirmation title are checked against.
  static json::object assistBody(const QString& device, const std::string& code) {
    return json::object{{"device", device.toStdString()},
                        {"name", "سامر"},
                        {"realName", "سامر علي حسن"},
                        {"phone", "+963 944444445"},
                        {"age", 30},
                        {"gender", "male"},
                        {"residence", "ARV"},
                        {"consent", true},
                        {"code", code}};
  }
  std::vector<QWidget*> owned;
};

TEST_F(TeamRoundTest, ALeaderTakesAnAssistantWithRolesRenewsTheCodeAndRemovesThem) {
  test::RoundServerProcess round;
  ASSERT_TRUE(round.started());
  const OnlineApi api = OnlineApi::at(round.address());
  const QUrl ws(QStringLiteral("ws://127.0.0.1:%1/ws").arg(round.port()));
  const JoinResult leader =
      valueOf(api.join(QStringLiteral("device-team-lead-01"), QStringLiteral("القائد")));
  OnlineSession leaderLink(ws, fixtureAssets(), QString(), leader.token);

  // The leader reads the code; the second account asks with it.
  TeamSheet* lead =
      open(leaderLink, api, [](QWidget*, const QString&, const std::vector<QString>&, auto done) {
        done(names({"military", "economy"}));
      });
  ASSERT_EQ(lead->view().kind, TeamSheetView::Kind::owner);
  // Taken from the label, so the code that the second account uses is the one the leader sees on
  // screen.
  const QString code = findByName<QLabel>(lead, QStringLiteral("team-code"))->text();
  ASSERT_FALSE(code.isEmpty());
  const AssistResult asked =
      valueOf(api.assist(assistBody(QStringLiteral("device-team-help-01"), code.toStdString())));
  ASSERT_FALSE(asked.token.isEmpty());

  // Refreshed, the request is there; accepted with the roles the dialog gave.
  press(lead, QStringLiteral("team-refresh"));
  // Waits for the request itself, since the refreshed view is what carries it. Its id is assigned
  // by the server and has to be read from the view to find the accept button.
  ASSERT_TRUE(waitUntil([&] { return lead->view().requests.size() == 1; }, 30'000));
  const QString requestId = lead->view().requests[0].id;
  press(lead, QStringLiteral("team-accept-") + requestId);
  ASSERT_TRUE(settle(lead));
  EXPECT_EQ(toast(), QStringLiteral("انضم سامر إلى فريقك"));
  ASSERT_EQ(lead->view().members.size(), 1u);
  // Military comes before economy because the picker returned them so; the order has survived the
  // trip through the server.
  EXPECT_EQ(lead->view().members[0].rolesLine, QStringLiteral("الصلاحيات: الجيش والتسليح، الاقتصاد والبناء"));
  const QString memberId = lead->view().members[0].id;

  // The assistant's own sheet lists the roles in that order, with the server's refusal quoted.
  OnlineSession helperLink(ws, fixtureAssets(), QString(), asked.token);
  int wentBack = 0;
  // The assistant's sheet gets an empty picker, as this test opens no role dialog from it, and a
  // callback that counts the returns to the first screen.
  TeamSheet* help = open(helperLink, api, {}, [&](QWidget*) { ++wentBack; });
  ASSERT_EQ(help->view().kind, TeamSheetView::Kind::assistant);
  ASSERT_EQ(help->view().roles.size(), 2u);
  EXPECT_EQ(help->view().roles[0].label, QStringLiteral("الجيش والتسليح"));
  EXPECT_EQ(help->view().roles[1].label, QStringLiteral("الاقتصاد والبناء"));
  EXPECT_TRUE(findByName<QLabel>(help, QStringLiteral("team-assistant-note"))
                  ->text()
                  .contains(QStringLiteral("\"ليس من صلاحياتك\"")));

  // A new code: the old one is refused.
  press(lead, QStringLiteral("team-renew"));
  ASSERT_TRUE(settle(lead));
  EXPECT_EQ(toast(), QStringLiteral("صار للدعوة رمز جديد، والقديم لم يعد يعمل"));
  EXPECT_NE(lead->view().code, code);
  // A second device id is used, so the refusal cannot come from the first device already being in
  // the team.
  EXPECT_TRUE(
      test::failureOf(api.assist(assistBody(QStringLiteral("device-team-help-02"), code.toStdString()))));

  // Removed after the confirmation.
  {
    test::ScriptedDialogs dialogs;
    dialogs.answers = {true};
    press(lead, QStringLiteral("team-remove-") + memberId);
    // Read right after the press, so the confirmation must be asked during the click itself. The
    // scripted answer has to be in place before it.
    EXPECT_EQ(dialogs.confirms.at(0).title, QStringLiteral("إخراج سامر"));
    EXPECT_EQ(dialogs.confirms.at(0).cancel, QStringLiteral("تراجع"));
  }
  ASSERT_TRUE(settle(lead));
  EXPECT_EQ(toast(), QStringLiteral("خرج سامر من الفريق"));
  EXPECT_TRUE(lead->view().members.empty());

  // The removed assistant leaves: refused now, the way back to the first screen is taken all the same.
  {
    test::ScriptedDialogs dialogs;
    dialogs.answers = {true};
    press(help, QStringLiteral("team-leave"));
  }
  // Waiting on the callback, not on the busy flag, proves that the way back is taken; the error
  // toast then shows that the server had refused.
  ASSERT_TRUE(waitUntil([&] { return wentBack == 1; }, 30'000));
  EXPECT_TRUE(currentToast() && currentToast()->error());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
