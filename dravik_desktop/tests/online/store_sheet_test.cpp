// The store: which items can be used for the gold held and today's uses, the
// icons of the item keys, and the sheet against a stand-in server: its gates,
// a use from the tap to the answer and the reload after it, a targeted item's
// country choice, the wallet following the link's gold and the reload on the
// way back to the foreground.
#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QSignalSpy>

#include "core/qt_text.h"
#include "features/online/round_gold.h"
#include "features/online/store_sheet.h"
#include "game/guidance_fixture.h"
#include "online/gold_test_support.h"
#include "online/online_test_support.h"

namespace dravik {
// Two pure functions, `storeView` and `storeIcon`, are tested on plain values first; the sheet
// tests then run the whole path. The sheet has two sources: `RouteServer` answers the reads of the
// item list and of the wallet, while `GoldSession` holds the gold, records the uses asked for and
// gives their answers when a test says so. Replies must be set before the step that triggers a
// read. Network results are awaited with `waitUntil`, while the wallet's running count moves only
// with the test's `clock`, so its half-way state can be checked exactly.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runFrame;
using test::waitUntil;

namespace {

// One item as the server lists it. A `perDay` of 0 means no daily limit, and `target` marks an
// item that needs a country before it can be used.
json::object item(const char* id, std::int64_t price, std::int64_t perDay, bool cosmetic = false,
                  bool target = false) {
  return json::object{{"id", id},         {"name", std::string("اسم ") + id},
                      {"desc", "وصف"},    {"icon", "payments"},
                      {"price", price},   {"perDay", perDay},
                      {"target", target}, {"cosmetic", cosmetic}};
}

// Entries of an initializer list are const, so each is copied into the array, in the order given.
json::object storeOf(std::initializer_list<json::object> items) {
  json::array list;
  for (const json::object& i : items) list.push_back(i);
  return json::object{{"items", std::move(list)}};
}

// The wallet's reply; `uses` maps an item's id to how often it was used today, and left out it is
// an empty map.
json::object walletOf(std::int64_t gold, bool supporter, json::object uses = {}) {
  return json::object{{"gold", gold}, {"supporter", supporter}, {"uses", std::move(uses)}};
}

}  // namespace

// Each row is one item under one wallet. A card is usable when the gold covers the price, today's
// limit is not reached, a cosmetic is not yet owned and no other use is on its way; every row that
// is not usable fails just one of these.
TEST(StoreViewTest, TodaysUsesTheGoldAndOwnershipDecideEachCard) {
  const struct {
    const char* name;
    json::object item;
    // Uses count only against a limit: 7 uses of an item with `perDay` 0 change nothing, while 2
    // of 2 close the card for the day.
    json::object uses;
    std::int64_t gold;
    bool supporter;
    bool busy;
    // No value for an item without a daily limit, which has no such line; otherwise what is left,
    // such as 2 - 1 = 1.
    std::optional<QString> usesLine;
    // Set only by the daily limit. Too little gold makes a card unusable without making it spent.
    bool spent;
    // The price, or the word for owned when a supporter looks at the badge.
    QString button;
    bool usable;
  } cases[] = {
      {"no daily limit, gold enough",
       item("cash", 30, 0),
       {{"cash", 7}},
       30,
       false,
       false,
       std::nullopt,
       false,
       QStringLiteral("30"),
       true},
      {"no daily limit, gold short",
       item("cash", 30, 0),
       {},
       29,
       false,
       false,
       std::nullopt,
       false,
       QStringLiteral("30"),
       false},
      {"two a day, both used",
       item("build", 25, 2),
       {{"build", 2}},
       500,
       false,
       false,
       QStringLiteral("انتهى حد اليوم، عُد غداً"),
       true,
       QStringLiteral("25"),
       false},
      {"two a day, one used",
       item("build", 25, 2),
       {{"build", 1}},
       500,
       false,
       false,
       QStringLiteral("متبقٍ اليوم: 1"),
       false,
       QStringLiteral("25"),
       true},
      {"no uses entry counts as none",
       item("build", 25, 2),
       {},
       500,
       false,
       false,
       QStringLiteral("متبقٍ اليوم: 2"),
       false,
       QStringLiteral("25"),
       true},
      {"gold exactly the price",
       item("influence", 20, 1),
       {},
       20,
       false,
       false,
       QStringLiteral("متبقٍ اليوم: 1"),
       false,
       QStringLiteral("20"),
       true},
      {"one gold short",
       item("influence", 20, 1),
       {},
       19,
       false,
       false,
       QStringLiteral("متبقٍ اليوم: 1"),
       false,
       QStringLiteral("20"),
       false},
      {"a supporter owns the badge",
       item("badge", 50, 0, true),
       {},
       500,
       true,
       false,
       std::nullopt,
       false,
       QStringLiteral("لديك"),
       false},
      {"the badge before it is owned",
       item("badge", 50, 0, true),
       {},
       500,
       false,
       false,
       std::nullopt,
       false,
       QStringLiteral("50"),
       true},
      {"a use on its way",
       item("cash", 30, 0),
       {},
       500,
       false,
       true,
       std::nullopt,
       false,
       QStringLiteral("30"),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The gold goes in twice, inside the wallet and as the separate count, and the two agree here.
    // The missing third argument is the error text.
    const StoreView view =
        storeView(storeOf({c.item}), walletOf(c.gold, c.supporter, c.uses), std::nullopt, c.gold, c.busy);
    ASSERT_TRUE(view.loaded);
    // Needed before the first entry is taken below.
    ASSERT_EQ(view.items.size(), 1u);
    EXPECT_EQ(view.supporter, c.supporter);
    const StoreItemView& card = view.items[0];
    EXPECT_EQ(card.usesLine, c.usesLine);
    EXPECT_EQ(card.spent, c.spent);
    EXPECT_EQ(card.buttonLabel, c.button);
    EXPECT_EQ(card.usable, c.usable);
  }
}

// The ids are not in alphabetical order, so sorting by id would show. The wallet is left out
// entirely, the state between the list's arrival and the wallet's.
TEST(StoreViewTest, ItemsKeepTheServersOrderAndCosmeticsAreMarked) {
  const StoreView view =
      storeView(storeOf({item("vp", 5000, 0), item("badge", 50, 0, true), item("cash", 30, 1)}), std::nullopt,
                std::nullopt, 0, false);
  ASSERT_EQ(view.items.size(), 3u);
  EXPECT_EQ(view.items[0].id, QStringLiteral("vp"));
  EXPECT_EQ(view.items[1].id, QStringLiteral("badge"));
  EXPECT_EQ(view.items[2].id, QStringLiteral("cash"));
  EXPECT_TRUE(view.items[1].cosmetic);
  EXPECT_FALSE(view.items[2].cosmetic);
  // Before the wallet has come nothing is owned and no use counted.
  EXPECT_EQ(view.items[1].buttonLabel, QStringLiteral("50"));
  // With no wallet the full limit is left: 1 - 0 = 1.
  EXPECT_EQ(view.items[2].usesLine, QStringLiteral("متبقٍ اليوم: 1"));

  // No list yet but an error already: the view says it is not loaded and still carries the text.
  const StoreView waiting = storeView(std::nullopt, std::nullopt, QStringLiteral("تعذر"), 0, false);
  EXPECT_FALSE(waiting.loaded);
  EXPECT_EQ(waiting.error, QStringLiteral("تعذر"));
}

// Eight keys are themselves icon names. One is mapped to an icon of another name, and the empty
// and the unknown key fall back to the star.
TEST(StoreViewTest, EachIconKeyHasItsIconAndAnyOtherAStar) {
  for (const char* key : {"payments", "construction", "groups", "visibility", "campaign", "record_voice_over",
                          "handyman", "workspace_premium"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(storeIcon(key), iconNamed(key));
    // Two null icons could compare equal, so the match above would not prove that the icon exists.
    EXPECT_FALSE(storeIcon(key).isNull());
  }
  EXPECT_EQ(storeIcon("shield_person"), iconNamed("admin_panel_settings"));
  EXPECT_EQ(storeIcon(""), iconNamed("star"));
  EXPECT_EQ(storeIcon("rocket"), iconNamed("star"));
}

// Holds the sheet on a page of the app, with an online game, a session and a server whose replies
// each test can change.
class StoreSheetTest : public test::GuidanceTest {
 protected:
  // The session is not attached here, because one test opens the store without it. The figures put
  // each card in a state of its own: cash has its single daily use spent, influence at 20 is
  // within the 60 gold, the badge is owned by the supporter, and spy needs a country.
  void SetUp() override {
    test::GuidanceTest::SetUp();
    GameState s = fixtureState();
    s.settings.online = true;
    open(std::move(s));
    // Equal to the wallet reply's count, so the first read brings no change of gold unless a test
    // sets another value.
    session.held = 60;
    server.set("/api/store", storeOf({item("cash", 30, 1), item("influence", 20, 1),
                                      item("badge", 50, 0, true), item("spy", 10, 0, false, true)}));
    server.set("/api/store/me", walletOf(60, true, {{"cash", 1}}));
  }

  /// Opens the store with the session and waits for its first load.
  StoreSheet* openStore() {
    // Has to come before `showStore`, which gives only a toast when there is no session.
    controller->online().setSession(&session);
    showStore(
        page, *controller, [this] { ++closed; }, server.api());
    runFrame();
    StoreSheet* store = app.findChild<StoreSheet*>(QStringLiteral("store"));
    EXPECT_TRUE(store);
    // A failed EXPECT goes on, so this keeps a missing sheet from being dereferenced. Callers get
    // null and stop at their own ASSERT.
    if (store) {
      EXPECT_TRUE(waitUntil([&] { return store->view().loaded; }));
      runFrame();  // the new list is shown by a queued call of its layout
    }
    return store;
  }
  // Looks the button up by item id on every call, so a test keeps no pointer to a button across a
  // reload.
  QAbstractButton* use(const QString& id) {
    return findByName<QAbstractButton>(&app, QStringLiteral("store-use-") + id);
  }
  // What the label shows at this moment. It trails `state().gold` while the count is running.
  QString goldShown() { return findByName<QLabel>(&app, QStringLiteral("store-gold"))->text(); }
  // The text of the live toast; one already removed counts as none.
  QString toast() {
    return currentToast() && !currentToast()->removed() ? currentToast()->text() : QString();
  }
  // The store's reads run on this test's clock: none may outlive it.
  void TearDown() override {
    if (auto* store = app.findChild<StoreSheet*>(QStringLiteral("store"))) {
      EXPECT_TRUE(waitUntil([&] { return store->state().reading == 0; }));
    }
    // Comes last, since the store is looked up in the app that the base fixture set up.
    test::GuidanceTest::TearDown();
  }

  test::GoldSession session;
  test::RouteServer server;
  // How often the callback given to `showStore` has run.
  int closed = 0;
};

// Both refusals happen before a sheet is made or a request is sent, and the close callback still
// runs each time, so the caller is not left waiting for a sheet that never opened.
TEST_F(StoreSheetTest, WithoutASessionOrInARoundWithoutGoldOnlyAToastShows) {
  showStore(
      page, *controller, [this] { ++closed; }, server.api());
  runFrame();
  EXPECT_EQ(toast(), QStringLiteral("المتجر متاح في اللعب أونلاين فقط"));
  EXPECT_TRUE(currentToast()->error());
  EXPECT_EQ(app.findChild<StoreSheet*>(), nullptr);
  EXPECT_EQ(closed, 1);
  // Clears the first refusal, so the text read next can only come from the second one.
  currentToast()->remove();

  session.info = RoundInfo{.id = 3, .ng = true};
  controller->online().setSession(&session);
  showStore(
      page, *controller, [this] { ++closed; }, server.api());
  runFrame();
  EXPECT_EQ(toast(), qtext(kNoGoldText));
  EXPECT_EQ(app.findChild<StoreSheet*>(), nullptr);
  EXPECT_EQ(closed, 2);
  // Covers both attempts, as the server counts from the start of the test.
  EXPECT_EQ(server.count(), 0u);
}

// Checks what the cards look like once list and wallet are in, against the replies prepared in
// `SetUp`.
TEST_F(StoreSheetTest, TheListShowsTheWalletAndTheServersItemsInOrder) {
  StoreSheet* store = openStore();
  ASSERT_TRUE(store);
  ASSERT_EQ(store->view().items.size(), 4u);
  std::vector<QString> order;
  for (const StoreItemView& i : store->view().items) order.push_back(i.id);
  EXPECT_EQ(order, (std::vector<QString>{"cash", "influence", "badge", "spy"}));
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("store-left-cash"))->text(),
            QStringLiteral("انتهى حد اليوم، عُد غداً"));
  // The 60 gold would cover the price of 30; the spent daily use is what disables it.
  EXPECT_FALSE(use(QStringLiteral("cash"))->isEnabled());
  EXPECT_TRUE(use(QStringLiteral("influence"))->isEnabled());
  EXPECT_EQ(use(QStringLiteral("badge"))->text(), QStringLiteral("لديك"));
  EXPECT_FALSE(use(QStringLiteral("badge"))->isEnabled());
  EXPECT_TRUE(findByName(&app, QStringLiteral("store-supporter"))->isVisible());
  // Item names come from the server, so markup in them is shown as characters.
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("store-name-cash"))->textFormat(), Qt::PlainText);
  // The wallet's token went with the wallet's read.
  ASSERT_EQ(server.to("/api/store/me").size(), 1u);
  EXPECT_TRUE(server.to("/api/store/me")[0].body.contains("\"token\""));

  // The count runs up from 0 to the gold over 600 ms.
  EXPECT_LT(store->findChild<Wallet*>()->shown(), 60);
  // Moving the clock by the whole run ends the count at once, without waiting in real time.
  clock.advance(Wallet::kRunMs);
  EXPECT_EQ(store->findChild<Wallet*>()->shown(), 60);
  EXPECT_EQ(goldShown(), QStringLiteral("60"));
}

// Follows one use through tap, wait, answer and reload, then a second one that the session
// refuses.
TEST_F(StoreSheetTest, AUseDisablesEveryCardUntilItsAnswerThenReloads) {
  StoreSheet* store = openStore();
  ASSERT_TRUE(store);
  // Opening has already read the list, so the reload is measured from here.
  const std::size_t reads = server.to("/api/store").size();
  use(QStringLiteral("influence"))->click();
  runFrame();
  ASSERT_EQ(session.uses.size(), 1u);
  EXPECT_EQ(session.uses[0].item, QStringLiteral("influence"));
  EXPECT_FALSE(session.uses[0].target);
  // The whole list is blocked, not only the tapped card, so a second item cannot be bought with
  // gold that is about to be spent.
  for (const StoreItemView& i : store->view().items) EXPECT_FALSE(i.usable) << i.id.toStdString();
  EXPECT_FALSE(use(QStringLiteral("influence"))->isEnabled());
  // A second tap while the first is on its way sends nothing.
  store->useStoreItem(store->view().items[1].item);
  // The call goes straight to the sheet because a disabled button would swallow a click; it is the
  // sheet itself that has to turn the second use down.
  EXPECT_EQ(session.uses.size(), 1u);

  // Set before the answer, because the answer sets off the reload that reads it. 60 - 20 leaves
  // 40, and influence now has its one use for today.
  server.set("/api/store/me", walletOf(40, true, {{"cash", 1}, {"influence", 1}}));
  session.answer(CommandResult::done("تم: حملة دبلوماسية"));
  ASSERT_TRUE(waitUntil([&] { return server.to("/api/store").size() == reads + 1; }));
  EXPECT_EQ(toast(), QStringLiteral("تم: حملة دبلوماسية"));
  EXPECT_FALSE(currentToast()->error());
  // Success gives one heavy haptic. Taking the list here also makes the check after the refusal
  // see only what came later.
  EXPECT_EQ(haptics.take(), std::vector<Haptic>{Haptic::heavy});
  // The tap comes from the button and the coin from the successful answer, in that order.
  EXPECT_EQ(played(), (std::vector<std::string>{"tap", "coin"}));
  // Waited for apart from the list, since the wallet has a read of its own that may finish later.
  ASSERT_TRUE(waitUntil([&] { return store->state().gold == 40; }));
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("store-left-influence"))->text(),
            QStringLiteral("انتهى حد اليوم، عُد غداً"));

  // A refusal is an error toast, and the cards are usable again.
  session.linked = false;
  // Entry 3 is the spy, a targeted item, so the country has to be chosen before the use reaches
  // the session and is refused there.
  store->useStoreItem(store->view().items[3].item);
  navigator.complete<PickCountry>(navigator.requests.size() - 1, std::optional<std::int64_t>(2));
  ASSERT_TRUE(waitUntil([&] { return toast() == QStringLiteral("لا يوجد اتصال بالخادم الآن"); }));
  EXPECT_TRUE(currentToast()->error());
  // A refusal has to clear this as well, or every card would stay disabled.
  EXPECT_FALSE(store->state().busy);
  EXPECT_TRUE(haptics.take().empty());
}

// The country is asked for first and the use is sent only with the answer, so leaving the choice
// costs nothing.
TEST_F(StoreSheetTest, ATargetedItemAsksForTheCountryAndACancelSendsNothing) {
  StoreSheet* store = openStore();
  ASSERT_TRUE(store);
  use(QStringLiteral("spy"))->click();
  runFrame();
  EXPECT_EQ(navigator.last<PickCountry>().title, QStringLiteral("على أي دولة؟"));
  // No value is how the navigator reports a cancelled choice.
  navigator.complete<PickCountry>(navigator.requests.size() - 1, std::nullopt);
  runFrame();
  EXPECT_TRUE(session.uses.empty());
  // A cancel must not leave the sheet busy, otherwise the second tap below would do nothing.
  EXPECT_FALSE(store->state().busy);

  use(QStringLiteral("spy"))->click();
  runFrame();
  navigator.complete<PickCountry>(navigator.requests.size() - 1, std::optional<std::int64_t>(4));
  runFrame();
  ASSERT_EQ(session.uses.size(), 1u);
  EXPECT_EQ(session.uses[0].item, QStringLiteral("spy"));
  // The chosen country's id travels with the use unchanged.
  EXPECT_EQ(session.uses[0].target, std::optional<std::int64_t>(4));
  session.answer(CommandResult::fail("الدولة محمية"));
  ASSERT_TRUE(waitUntil([&] { return toast() == QStringLiteral("الدولة محمية"); }));
  EXPECT_TRUE(currentToast()->error());
}

// Gold pushed over the link reaches both the count and the cards, and the total number of requests
// stays as it was.
TEST_F(StoreSheetTest, PushedGoldMovesTheWalletAndTheCardsWithoutAReload) {
  StoreSheet* store = openStore();
  ASSERT_TRUE(store);
  // Lets the opening run from 0 finish, so the next one starts from 60.
  clock.advance(Wallet::kRunMs);
  const std::size_t requests = server.count();
  session.push(15);
  runFrame();
  // 15 is below the price of 20. The card changes at once, while the shown number is still on its
  // way down.
  EXPECT_FALSE(use(QStringLiteral("influence"))->isEnabled());
  clock.advance(Wallet::kRunMs / 2);
  const std::int64_t halfway = store->findChild<Wallet*>()->shown();
  // Half the run later the number lies strictly between the new 15 and the old 60, so it moves
  // gradually instead of jumping.
  EXPECT_GT(halfway, 15);
  EXPECT_LT(halfway, 60);
  clock.advance(Wallet::kRunMs / 2);
  EXPECT_EQ(goldShown(), QStringLiteral("15"));
  session.push(25);
  runFrame();
  // 25 covers the price of 20 again, and influence has not been used today, so gold alone decides
  // here.
  EXPECT_TRUE(use(QStringLiteral("influence"))->isEnabled());
  EXPECT_EQ(server.count(), requests);
}

// The wallet's read is news for every view of the session's gold, not only for the sheet.
TEST_F(StoreSheetTest, TheWalletsCountBecomesTheSessionsGold) {
  // Different from the wallet's 60, so the first read has something to change.
  session.held = 10;
  // Set up before the store opens, or the signal from the first load would be missed.
  QSignalSpy moved(&session, &OnlineSession::goldChanged);
  StoreSheet* store = openStore();
  ASSERT_TRUE(store);
  EXPECT_EQ(session.gold(), 60);
  EXPECT_EQ(moved.count(), 1);
  clock.advance(Wallet::kRunMs);
  EXPECT_EQ(goldShown(), QStringLiteral("60"));
  // The same count again moves nothing.
  Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
  // Going through hidden first is what makes this a return to the foreground, and so a second
  // read.
  Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  ASSERT_TRUE(
      waitUntil([&] { return server.to("/api/store/me").size() == 2 && store->state().reading == 0; }));
  EXPECT_EQ(moved.count(), 1);
}

// The link's push and the wallet's read travel apart: a push that reaches the client while the read
// is being answered is not stepped back by the read's older count.
TEST_F(StoreSheetTest, APushDuringTheWalletsReadKeepsItsCount) {
  StoreSheet* store = openStore();
  ASSERT_TRUE(store);
  EXPECT_EQ(session.gold(), 60);
  // Runs while the server handles the wallet's request, so the push to 110 is made before the
  // reply, which still says 60, is taken in.
  server.onRequest = [this](const QByteArray& path) {
    if (path == "/api/store/me") session.push(110);
  };
  Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
  Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  // Waiting for `reading` to reach 0 as well makes sure the older count has been handled, not
  // merely requested.
  ASSERT_TRUE(
      waitUntil([&] { return server.to("/api/store/me").size() == 2 && store->state().reading == 0; }));
  EXPECT_EQ(session.gold(), 110);
  EXPECT_EQ(store->state().gold, 110);
  clock.advance(Wallet::kRunMs);
  EXPECT_EQ(goldShown(), QStringLiteral("110"));

  // A read asked for after the push has the last word again.
  server.onRequest = nullptr;
  // Lower than 110 on purpose: a rule that simply kept the larger count would fail here.
  server.set("/api/store/me", walletOf(90, true));
  Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
  Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  ASSERT_TRUE(
      waitUntil([&] { return server.to("/api/store/me").size() == 3 && store->state().reading == 0; }));
  EXPECT_EQ(session.gold(), 90);
}

TEST_F(StoreSheetTest, TheStoreReadsAgainOnTheWayBackToTheForeground) {
  StoreSheet* store = openStore();
  ASSERT_TRUE(store);
  const std::size_t reads = server.to("/api/store").size();
  // No hidden state came before this one, so it is not a return and nothing is read.
  Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  runFrame();
  EXPECT_EQ(server.to("/api/store").size(), reads) << "already in the foreground";
  server.set("/api/store", storeOf({item("cash", 30, 3)}));
  Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
  Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  ASSERT_TRUE(waitUntil([&] { return store->view().items.size() == 1; }));
  // The new limit of 3 less the one use in the wallet's reply leaves 2.
  EXPECT_EQ(store->view().items[0].usesLine, QStringLiteral("متبقٍ اليوم: 2"));
}

// Before any list has come, an error takes the place of the list. Afterwards it is only noted in
// the state, and the cards stay.
TEST_F(StoreSheetTest, AFailedFirstLoadShowsItsTextAndALaterOneKeepsTheList) {
  server.set("/api/store", json::object{{"error", "انضم إلى جولة أولاً"}}, 403);
  // `openStore` cannot be used, as it waits for a loaded list that does not come here.
  controller->online().setSession(&session);
  showStore(page, *controller, {}, server.api());
  runFrame();
  StoreSheet* store = app.findChild<StoreSheet*>(QStringLiteral("store"));
  ASSERT_TRUE(store);
  ASSERT_TRUE(waitUntil([&] { return store->state().error.has_value(); }));
  EXPECT_EQ(*store->state().error, QStringLiteral("انضم إلى جولة أولاً"));
  auto* hint = findByName(&app, QStringLiteral("store-error"));
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->findChild<QLabel*>()->text(), QStringLiteral("انضم إلى جولة أولاً"));

  server.set("/api/store", storeOf({item("cash", 30, 1)}));
  // Starts the reload directly, without a change of the application's state.
  store->loadStore();
  ASSERT_TRUE(waitUntil([&] { return store->view().loaded; }));
  EXPECT_FALSE(store->state().error);
  // Only the wallet's read fails this time; the list's reply is still a good one.
  server.set("/api/store/me", json::object{{"error", "الخادم مشغول"}}, 503);
  store->loadStore();
  ASSERT_TRUE(waitUntil([&] { return store->state().error.has_value(); }));
  EXPECT_TRUE(store->view().loaded);
  EXPECT_TRUE(use(QStringLiteral("cash")));
  // The hint belongs to an empty sheet, so it must not appear beside the cards.
  EXPECT_EQ(app.findChild<QWidget*>(QStringLiteral("store-error")), nullptr);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
