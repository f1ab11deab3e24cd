// The online sheets on a live round of the real round server program read as
// Arabic should: each is opened through the Navigator once its data has come,
// and the walk's text rules run over what it shows.
#include "app/kelvora_app.h"
#include "features/online/hall_sheet.h"
#include "features/online/missions_sheet.h"
#include "features/online/online_api.h"
#include "features/online/online_config.h"
#include "features/online/store_sheet.h"
#include "features/online/team_sheet.h"
#include "online/online_test_support.h"
#include "online/session_fixture.h"
#include "support/arabic_text_rules.h"
#include "support/panel_walk.h"
#include "support/round_server_process.h"
#include "ui/dialog_route.h"
#include "ui/game_sheet.h"
#include "ui/navigator.h"
#include "ui/toast.h"

namespace dravik {
// Starts a round server, joins it as a player, links a session and enters it, then hands the page
// and a list of stops to the panel walk. Each stop opens one route by name and, where a condition
// is given, runs the event loop until the sheet's data is in. The walk returns what was shown, and
// the rules are checked over that afterwards, so a fault in one sheet does not stop the others
// from being read.
inline namespace DRAVIK_UNITY_ID {

using test::RoundServerProcess;
using test::runFrame;
using test::valueOf;
using test::waitUntil;

class OnlineTextWalkTest : public test::SessionTest {
 protected:
  void SetUp() override {
    registerPanels(navigator);
    Navigator::install(&navigator);
    page = test::showBlankPage(app, QSize(600, 1000));
  }
  void TearDown() override {
    // Routes and the toast go first, and the frame and deferred deletes let their widgets die,
    // while the controller they were opened with is still alive.
    for (DialogRoute* d : app.findChildren<DialogRoute*>()) d->close();
    for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
    if (currentToast()) currentToast()->remove();
    runFrame();
    test::runDeferredDeletes();
    if (controller) controller->dispose();
    // Both installs were given the address of a fixture member, so they are cleared before those
    // members are destroyed.
    Navigator::install(nullptr);
    OnlineConfig::install(nullptr);
    test::SessionTest::TearDown();
  }

  /// An entry opened with its defaults, seen once `ready` holds (or after a bounded wait).
  test::WalkStop entry(std::string_view name, std::function<bool()> ready = {}) {
    // The lambda runs later, during the walk, and keeps `name` as a view, so the characters must
    // outlive the stop; the route name constants do. A `ready` that never holds is a non-fatal
    // failure, and the walk goes on.
    return {std::string(name), [this, name, ready](QWidget* from) {
              navigator.openWithDefaults(name, from, controller.get());
              runFrame();
              if (ready) {
                EXPECT_TRUE(waitUntil(ready, 30'000)) << name;
              }
            }};
  }
  template <class Sheet>
  Sheet* opened(const char* name) {
    // Null until a sheet of that type and object name exists, which is why the conditions below
    // test the pointer first.
    return app.findChild<Sheet*>(QString::fromLatin1(name));
  }

  Navigator navigator;
  KelvoraApp app;
  QWidget* page = nullptr;
  OnlineConfig config;
};

TEST_F(OnlineTextWalkTest, TheOnlineSheetsOfALiveRoundReadAsArabicShould) {
  RoundServerProcess round;
  ASSERT_TRUE(round.started());
  config.prefsFolder = dir.path() + QStringLiteral("/online");
  config.officialAddress = round.address();
  OnlineConfig::install(&config);
  const OnlineApi api = OnlineApi::at(round.address());
  const JoinResult me = valueOf(api.join(QStringLiteral("device-walk-000001"), QStringLiteral("سالم")));
  ASSERT_FALSE(me.token.isEmpty());
  // The gold is granted by name, so this must be the name used in the join above.
  ASSERT_EQ(
      round.admin(QStringLiteral("POST"), QStringLiteral("/admin/gold"), R"({"name":"سالم","amount":300})")
          .status,
      200);
  session = linkTo(static_cast<quint16>(round.port()), me.token);
  controller = enter(*session);
  ASSERT_TRUE(controller);

  // Stops without a condition are read after a single frame. The store waits for its wallet as
  // well as its list.
  const std::vector<test::WalkStop> stops = {
      entry(ShowSeason::name),
      entry(ShowStore::name,
            [this] {
              auto* store = opened<StoreSheet>("store");
              return store && store->view().loaded && store->state().wallet;
            }),
      entry(ShowWeeklyMissions::name,
            [this] {
              auto* missions = opened<MissionsSheet>("missions");
              return missions && !missions->view().waiting;
            }),
      entry(ShowTeamSheet::name,
            [this] {
              auto* team = opened<TeamSheet>("team");
              return team && team->view().kind != TeamSheetView::Kind::waiting;
            }),
      entry(ShowHallOfFame::name,
            [this] {
              auto* hall = opened<HallSheet>("hall");
              return hall && !hall->pending();
            }),
      entry(ShowAnnounceDialog::name),
      entry(ShowCouncilComplaint::name),
  };
  const std::vector<test::PanelSight> seen = test::walkStops(app, page, stops);
  std::vector<test::WalkRule> rules = test::arabicTextRules();
  rules.push_back({.name = "cut or empty",
                   .refusesText = {},
                   .refusesIcon = {},
                   .iconName = {},
                   .faultsIn = [](const test::ShownText& s) { return test::cutFaults(s); }});
  // An empty panel has no text to break a rule, so it would pass the check below unnoticed.
  for (const test::PanelSight& sight : seen)
    EXPECT_FALSE(sight.shown.empty()) << sight.panel << " showed nothing";
  std::vector<test::WalkFinding> found = test::check(seen, rules);
  // Both parts must match: a different fault on the code, or Latin letters in another control,
  // still fails.
  std::erase_if(found, [](const test::WalkFinding& f) {
    // An invitation code is letters and digits to type, not a word.
    return f.control == QStringLiteral("team-code") && f.rule == "latin";
  });
  EXPECT_TRUE(found.empty()) << found.size() << " found:\n" << test::describe(found);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
