// What the pointer rests on stays put: rows that come and go above a card of
// the game screen, while the pointer is over it, leave it where it stood.
#include <QCursor>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>

#include "game/game_screen_fixture.h"

#include "model/proposals.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::findByName;
using test::runFrame;

class StillUnderPointer : public test::GameScreenTest {
 protected:
  void TearDown() override {
    QCursor::setPos(-1000, -1000);  // the next test starts with the pointer away
    GameScreenTest::TearDown();
  }
  QRect onScreen(const char* name) {
    QWidget* w = findByName(screen, QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w ? QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) : QRect();
  }

 public:  // the cases below name these steps
  /// One game day, as the clock runs it.
  void day() {
    controller->clock().setSpeed(4);
    clock.advance(280);
    controller->clock().pause();
    runFrame();
  }
  void notice() {
    queue(*controller, NoticeKind::war, "أعلنت كستريا الحرب علينا");
    day();
  }
  void twoNotices() {
    queue(*controller, NoticeKind::war, "أعلنت كستريا الحرب علينا");
    queue(*controller, NoticeKind::info, "وصلت بعثة تجارية إلى العاصمة");
    day();
  }
  // The column of notices stays, one row shorter: its height reaches the screen's layout a step
  // later than a column that hides.
  void oneNoticeGoes() {
    controller->alerts().dismissToast(controller->alerts().toasts().front());
    runFrame();
  }
  void noNotices() {
    for (const NoticePtr& n : std::vector<NoticePtr>(controller->alerts().toasts()))
      controller->alerts().dismissToast(n);
    runFrame();
  }
  void offer() {
    Proposal p;
    p.from = country::kestria;
    p.to = controller->state().player;
    controller->stateForTests().proposals.push_back(p);
    change();
  }
  void noOffers() {
    controller->stateForTests().proposals.clear();
    change();
  }
};

TEST_F(StillUnderPointer, ARowThatComesOrGoesAboveLeavesTheCardUnderThePointerWhereItStood) {
  using Step = void (StillUnderPointer::*)();
  const struct {
    const char* name;
    const char* card;
    Step before;  // what stands on screen when the pointer comes
    Step change;
    bool pointerOver = true;
  } cases[] = {
      {"a notice comes above the column", "dashboard-finder", nullptr, &StillUnderPointer::notice},
      {"the notice goes, the column at its top", "dashboard-nation", &StillUnderPointer::notice,
       &StillUnderPointer::noNotices},
      {"one of two notices goes", "dashboard-finder", &StillUnderPointer::twoNotices,
       &StillUnderPointer::oneNoticeGoes},
      {"a card comes above", "dashboard-quick", nullptr, &StillUnderPointer::offer},
      {"the card goes", "dashboard-quick", &StillUnderPointer::offer, &StillUnderPointer::noOffers},
      {"the notice goes while the pointer is on the top bar", "dashboard-finder", &StillUnderPointer::notice,
       &StillUnderPointer::noNotices, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    open();
    if (k.before) (this->*k.before)();
    auto* cards = findByName<QScrollArea>(screen, QStringLiteral("dashboard"));
    ASSERT_NE(cards, nullptr);
    cards->ensureWidgetVisible(findByName(cards, QString::fromLatin1(k.card)), 0, 0);
    runFrame();
    const QRect before = onScreen(k.card);
    QWidget* hud = findByName(screen, QStringLiteral("game-top-hud"));
    QCursor::setPos(k.pointerOver ? before.center() : hud->mapToGlobal(hud->rect().center()));
    runFrame();

    (this->*k.change)();
    EXPECT_EQ(onScreen(k.card) == before, k.pointerOver)
        << "at " << onScreen(k.card).y() << ", was " << before.y();

    QCursor::setPos(-1000, -1000);
    test::closePages(app);
    controller.reset();
    test::runDeferredDeletes();
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
