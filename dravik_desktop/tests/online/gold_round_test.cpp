// The gold sheets against the real round server program on 127.0.0.1: a
// joined player given gold by the administration uses a store item and is
// refused past the day's limit, follows pushed gold and a changed store, is
// refused a claim of an unfinished mission, pays for an announcement that a
// second player receives, and files a complaint.
#include <QAbstractButton>
#include <QGuiApplication>
#include <QPlainTextEdit>

#include "app/kelvora_app.h"
#include "features/online/missions_sheet.h"
#include "features/online/online_api.h"
#include "features/online/paid_posts.h"
#include "features/online/store_sheet.h"
#include "online/session_fixture.h"
#include "support/recording_navigator.h"
#include "support/round_server_process.h"
#include "ui/dialog_route.h"
#include "ui/game_sheet.h"
#include "ui/toast.h"

#include "engine/season/store_items.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::RoundServerProcess;
using test::runFrame;
using test::valueOf;
using test::waitUntil;

class GoldRoundTest : public test::SessionTest {
 protected:
  void SetUp() override { page = test::showBlankPage(app, QSize(480, 900)); }
  void TearDown() override {
    for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
    if (currentToast()) currentToast()->remove();
    runFrame();
    test::runDeferredDeletes();
    if (otherController) otherController->dispose();
    otherController.reset();
    other.reset();
    if (controller) controller->dispose();
    test::SessionTest::TearDown();
  }

  QString toast() {
    return currentToast() && !currentToast()->removed() ? currentToast()->text() : QString();
  }
  bool waitToast(const std::function<bool(const QString&)>& wanted) {
    return waitUntil([&] { return !toast().isEmpty() && wanted(toast()); }, 30'000);
  }
  void dropToast() {
    if (currentToast()) currentToast()->remove();
    runFrame();
  }
  DialogRoute* form() {
    for (DialogRoute* r : app.findChildren<DialogRoute*>())
      if (!r->closed()) return r;
    return nullptr;
  }
  /// Types `text` into the open form and confirms it.
  void post(const QString& text) {
    ASSERT_TRUE(form());
    findByName<QPlainTextEdit>(form(), QStringLiteral("post-field"))->setPlainText(text);
    findByName<QAbstractButton>(form(), QStringLiteral("post-send"))->click();
    runFrame();
  }
  static const StoreItemView* card(const StoreSheet& store, const char* id) {
    for (const StoreItemView& i : store.view().items)
      if (i.id == QString::fromUtf8(id)) return &i;
    return nullptr;
  }

  test::RecordingNavigator navigator;
  KelvoraApp app;
  QWidget* page = nullptr;
  std::unique_ptr<OnlineSession> other;
  std::unique_ptr<GameController> otherController;
};

TEST_F(GoldRoundTest, AJoinedPlayerSpendsGoldThroughTheSheets) {
  RoundServerProcess round;
  ASSERT_TRUE(round.started());
  const OnlineApi api = OnlineApi::at(round.address());
  const JoinResult me = valueOf(api.join(QStringLiteral("device-gold-000001"), QStringLiteral("سالم")));
  const JoinResult second = valueOf(api.join(QStringLiteral("device-gold-000002"), QStringLiteral("رامي")));
  ASSERT_FALSE(me.token.isEmpty());
  ASSERT_FALSE(second.token.isEmpty());
  ASSERT_EQ(
      round.admin(QStringLiteral("POST"), QStringLiteral("/admin/gold"), R"({"name":"سالم","amount":300})")
          .status,
      200);
  session = linkTo(static_cast<quint16>(round.port()), me.token);
  controller = enter(*session);
  ASSERT_TRUE(controller);
  other = linkTo(static_cast<quint16>(round.port()), second.token);
  otherController = enter(*other);
  ASSERT_TRUE(otherController);
  // The gift and whatever gold a new account starts with.
  const std::int64_t start = session->gold();
  ASSERT_GE(start, 300);

  // The store lists the server's items in its order, with the wallet.
  showStore(page, *controller);
  runFrame();
  auto* store = app.findChild<StoreSheet*>(QStringLiteral("store"));
  ASSERT_TRUE(store);
  ASSERT_TRUE(waitUntil([&] { return store->view().loaded && store->state().wallet; }, 30'000));
  std::vector<QString> ids;
  for (const StoreItemView& i : store->view().items) ids.push_back(i.id);
  std::vector<QString> catalogue;
  for (const StoreItem& i : storeItems()) catalogue.push_back(QString::fromStdString(i.id));
  EXPECT_EQ(ids, catalogue);
  EXPECT_EQ(store->state().gold, start);
  ASSERT_TRUE(card(*store, "influence"));
  const std::int64_t price = card(*store, "influence")->price;
  EXPECT_EQ(card(*store, "influence")->usesLine, QStringLiteral("متبقٍ اليوم: 1"));

  // Using it takes its price; the uses line drops with the reload that follows.
  findByName<QAbstractButton>(&app, QStringLiteral("store-use-influence"))->click();
  ASSERT_TRUE(waitToast([](const QString& t) { return t.startsWith(QStringLiteral("تم")); }));
  EXPECT_FALSE(currentToast()->error());
  ASSERT_TRUE(waitUntil([&] { return card(*store, "influence")->spent; }, 30'000));
  EXPECT_EQ(card(*store, "influence")->usesLine, QStringLiteral("انتهى حد اليوم، عُد غداً"));
  EXPECT_EQ(session->gold(), start - price);
  EXPECT_EQ(store->findChild<Wallet*>()->gold(), start - price);
  dropToast();

  // Past the day's limit the server refuses and nothing changes.
  store->useStoreItem(card(*store, "influence")->item);
  ASSERT_TRUE(waitToast([](const QString& t) { return t.contains(QStringLiteral("عُد غداً")); }));
  EXPECT_TRUE(currentToast()->error());
  ASSERT_TRUE(waitUntil([&] { return !store->state().busy; }));
  EXPECT_EQ(session->gold(), start - price);
  dropToast();

  // A targeted item whose country choice is closed sends nothing.
  const int loads = store->state().loads;
  store->useStoreItem(json::object{{"id", "influence"}, {"target", true}});
  ASSERT_FALSE(navigator.requests.empty());
  navigator.complete<PickCountry>(navigator.requests.size() - 1, std::nullopt);
  runFrame();
  EXPECT_FALSE(store->state().busy);
  EXPECT_EQ(store->state().loads, loads);
  EXPECT_EQ(toast(), QString());

  // Gold given while the store is open moves the wallet without a read.
  ASSERT_EQ(
      round.admin(QStringLiteral("POST"), QStringLiteral("/admin/gold"), R"({"name":"سالم","amount":50})")
          .status,
      200);
  ASSERT_TRUE(waitUntil([&] { return store->findChild<Wallet*>()->gold() == start + 50 - price; }, 30'000))
      << "wallet " << store->findChild<Wallet*>()->gold() << ", session " << session->gold() << ", start "
      << start << ", price " << price;
  EXPECT_EQ(store->state().loads, loads);

  // Back in the foreground the store reads again and shows the owner's new limit.
  round.writeFile(QStringLiteral("store.json"), R"({"limits":{"influence":3}})");
  Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
  Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  ASSERT_TRUE(waitUntil(
      [&] { return card(*store, "influence")->usesLine == QStringLiteral("متبقٍ اليوم: 2"); }, 30'000));
  for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
  runFrame();
  test::runDeferredDeletes();

  // The missions load; a claim of an unfinished one is refused and the view stays.
  showWeeklyMissions(page, *controller);
  runFrame();
  auto* missions = app.findChild<MissionsSheet*>(QStringLiteral("missions"));
  ASSERT_TRUE(missions);
  ASSERT_TRUE(waitUntil([&] { return !missions->view().waiting || missions->view().error; }, 30'000));
  ASSERT_FALSE(missions->view().error) << missions->view().error->toStdString();
  ASSERT_FALSE(missions->view().weekly.empty());
  const MissionRowView unfinished = missions->view().weekly.front();
  const std::size_t listed = missions->view().weekly.size();
  ASSERT_FALSE(unfinished.done);
  missions->loadMissions(unfinished.id, false);
  ASSERT_TRUE(waitUntil([&] { return !missions->state().inFlight; }, 30'000));
  EXPECT_FALSE(toast().isEmpty());
  EXPECT_TRUE(currentToast() && currentToast()->error());
  EXPECT_FALSE(missions->view().error);
  EXPECT_EQ(missions->view().weekly.size(), listed);
  EXPECT_EQ(missions->view().weekly.front().key, unfinished.key);
  dropToast();
  for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
  runFrame();
  test::runDeferredDeletes();

  // An announcement for 100 gold reaches the other player's notices.
  const std::int64_t before = session->gold();
  showAnnounceDialog(page, *controller);
  runFrame();
  post(QStringLiteral("أهلاً بكل اللاعبين في هذه الجولة"));
  ASSERT_TRUE(waitToast([](const QString& t) { return t.contains(QStringLiteral("100 ذهب")); }));
  EXPECT_FALSE(currentToast()->error()) << toast().toStdString();
  ASSERT_TRUE(waitUntil([&] { return session->gold() == before - 100; }, 30'000));
  const auto heard = [&] {
    for (const AlertEntry& a : otherController->alerts().log())
      if (QString::fromStdString(a.notice->text).startsWith(QStringLiteral("📢 إعلان من "))) return true;
    return false;
  };
  ASSERT_TRUE(waitUntil(heard, 60'000));
  dropToast();

  // A complaint about the council is accepted.
  showCouncilComplaint(page, *controller);
  runFrame();
  post(QStringLiteral("المجلس يرفض كل قرار يخالف مصلحة تكتله الكبير"));
  ASSERT_TRUE(waitToast(
      [](const QString& t) { return t == QStringLiteral("وصلت شكواك إلى إدارة اللعبة، وستراجعها"); }));
  EXPECT_FALSE(currentToast()->error());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
