// The decision card: the category table, the texts filled for the answering
// country, the choice buttons with their effect chips, the answer sent as
// "event", the card that cannot close any other way, the card whose event the
// catalogue lost, online answers and the haptic pulses; its entrance.
#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include "core/theme/app_theme.h"
#include "features/country/event_dialog.h"
#include "features/game/game_screen.h"
#include "game/guidance_fixture.h"
#include "ui/animation.h"
#include "ui/dialog_route.h"
#include "ui/page_stack.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "model/events_state.h"
#include "rules/events.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// Each card covers one shape of catalogue entry. "quake" has placeholders, effects of both signs
// and a choice with an empty effect list. "odd" has a category outside the table and a choice
// without an effects key. "notice" has no choices. The id "retired" must stay out of this list,
// since the tests below use it as the event the catalogue lost.
constexpr std::string_view kCards = R"([
 {"id": "quake", "category": "natural", "titleAr": "زلزال في {province}", "icon": "warning",
  "bodyAr": "ضرب زلزال {country} قرب {city}، والجارة {neighbor} تعرض العون.",
  "choices": [{"labelAr": "إغاثة {capital}", "effects": [{"type": "treasury", "value": -500},
                                                         {"type": "approval", "value": 6}]},
              {"labelAr": "انتظار", "effects": []}]},
 {"id": "odd", "category": "weather", "titleAr": "ت", "bodyAr": "ب", "choices": [{"labelAr": "أ"}]},
 {"id": "notice", "category": "economic", "titleAr": "إعلان", "bodyAr": "ب", "choices": []}
])";

TEST(EventCategoryTest, EachCategoryHasItsLabelAndColourAndAnyOtherIsAmberWithoutLabel) {
  const struct {
    const char* key;
    const char* label;
    // Colours are 0xAARRGGBB with full alpha, so the amber fallback 0xFFF59E0B is red 245, green
    // 158, blue 11.
    unsigned int color;
  } cases[] = {
      {"natural", "كارثة طبيعية", 0xFF38BDF8},
      {"economic", "اقتصاد", 0xFFF59E0B},
      {"political", "سياسة داخلية", 0xFFA78BFA},
      {"security", "أمن", 0xFFEF4444},
      {"international", "شؤون دولية", 0xFF14B8A6},
      {"tech", "علوم وتقنية", 0xFF22D3EE},
      {"health", "صحة", 0xFF4ADE80},
      {"culture", "ثقافة ورياضة", 0xFFF472B6},
      {"weather", "", 0xFFF59E0B},
      {"", "", 0xFFF59E0B},
      {"Natural", "", 0xFFF59E0B},
  };
  // The last three rows pin the fallback: an unknown key, an empty key and "Natural", which shows
  // that keys match by exact case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const EventCategoryLook look = eventCategory(c.key);
    EXPECT_EQ(look.label, QString::fromUtf8(c.label));
    EXPECT_EQ(look.color, c.color);
  }
}

// A test first calls openCards(), then wait() for the cards it needs, then shows one and runs a
// frame before looking for widgets. The controller stays a fixture member, so it outlives objects
// declared inside a test body.
class EventDialogTest : public test::GuidanceTest {
 protected:
  // Builds the controller around a Sim whose catalogue is parsed from kCards, with saves under the
  // fixture's own directory. The state is taken by value and moved in, so a test that needs a
  // different state must change it before this call. The returned reference is good until the
  // controller is replaced.
  GameController& openCards(GameState state = fixtureState()) {
    auto sim = std::make_unique<Sim>(std::move(state),
                                     std::make_shared<const EventCatalog>(EventCatalog::parse(kCards)));
    controller = std::make_unique<GameController>(fixtureAssets(), profile, std::move(sim),
                                                  SaveService(dir.path() + QStringLiteral("/saves")));
    return *controller;
  }
  /// A card for the player's country, waiting in the world.
  PendingEvent wait(const char* id, std::int64_t day = 4) {
    // The player is read from the controller, so openCards() must have run. The returned copy
    // equals the queued entry, which lets a test pass it to showEventDialog() and later compare it
    // with what is left in the list.
    PendingEvent p{.eventId = id, .country = controller->state().player, .day = day};
    controller->stateForTests().pendingEvents.push_back(p);
    return p;
  }
  // Finds the open card among all routes below the app. Routes that report closed are skipped,
  // because such a widget can still be in the tree. Null means that no card is open, so callers
  // assert on it before using the pointer.
  DialogRoute* dialog() const {
    for (DialogRoute* d : app.findChildren<DialogRoute*>())
      if (!d->closed()) return d;
    return nullptr;
  }
  QString label(const QString& name) const {
    auto* l = findByName<QLabel>(dialog(), name);
    return l ? l->text() : QStringLiteral("<none>");
  }
  // A count rather than a flag, so that a callback run twice for one card fails the check for 1.
  int closed = 0;
  std::function<void()> onClose = [this] { ++closed; };
};

TEST_F(EventDialogTest, TextsAreFilledForTheAnsweringCountryAndItsContext) {
  GameController& c = openCards();
  const GameState& s = c.state();
  const WorldAtlas& atlas = s.atlasRef();
  // The place names come from the pending event itself: province, neighbour and city are set here
  // and must reappear in the texts.
  const PendingEvent pending{.eventId = "quake",
                             .country = country::baltora,
                             .day = 2,
                             .province = province::balEast,
                             .neighbor = country::kestria,
                             .city = "مدينة الاختبار"};
  const std::optional<EventDialogView> view = eventDialogView(c.simForTests(), pending);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->category.label, QStringLiteral("كارثة طبيعية"));
  EXPECT_EQ(view->title,
            QStringLiteral("زلزال في ") + QString::fromStdString(atlas.provinces[province::balEast].nameAr));
  EXPECT_EQ(view->body, QStringLiteral("ضرب زلزال ") + QString::fromStdString(s.nameOf(country::baltora)) +
                            QStringLiteral(" قرب مدينة الاختبار، والجارة ") +
                            QString::fromStdString(s.nameOf(country::kestria)) +
                            QStringLiteral(" تعرض العون."));
  ASSERT_EQ(view->choices.size(), 2u);
  // {capital} has no field in the pending event; it is looked up through the answering country.
  EXPECT_EQ(view->choices[0].label,
            QStringLiteral("إغاثة ") + QString::fromStdString(atlas.countries[country::baltora].capitalName));
  // One line per effect in the catalogue's order: the cost first, unfavourable.
  ASSERT_EQ(view->choices[0].effects.size(), 2u);
  // The second member of an effect line says whether it is favourable: treasury -500 gives false,
  // approval +6 gives true.
  EXPECT_FALSE(view->choices[0].effects[0].second);
  EXPECT_TRUE(view->choices[0].effects[1].second);
  EXPECT_EQ(view->choices[1].label, QStringLiteral("انتظار"));
  EXPECT_TRUE(view->choices[1].effects.empty());

  // An id the catalogue does not know gives an empty optional rather than a view with blank texts.
  EXPECT_FALSE(eventDialogView(c.simForTests(), {.eventId = "retired", .country = country::arvand}));
  // A card without choices can still be closed: it is acknowledged.
  const std::optional<EventDialogView> notice = eventDialogView(c.simForTests(), {.eventId = "notice"});
  ASSERT_TRUE(notice);
  // The empty choice list turns into one made-up choice without effects, so the card still has a
  // button with index 0.
  ASSERT_EQ(notice->choices.size(), 1u);
  EXPECT_EQ(notice->choices[0].label, QStringLiteral("حسناً"));
  EXPECT_TRUE(notice->choices[0].effects.empty());
}

TEST_F(EventDialogTest, AChoiceReachesTheEngineAsItsChipsSaidAndClosesTheCard) {
  GameController& c = openCards();
  // A reference into the live state, so the checks at the end read what the engine wrote after the
  // answer.
  CountryState& me = own();
  me.treasury = 10000;
  me.approval = 40;
  const PendingEvent pending = wait("quake");
  showEventDialog(page, c, pending, onClose);
  runFrame();
  ASSERT_NE(dialog(), nullptr);
  // take() also empties the record: the later check expects the heavy pulse alone, without this
  // medium one.
  EXPECT_EQ(haptics.take(), std::vector<Haptic>{Haptic::medium});
  EXPECT_EQ(label(QStringLiteral("event-category")), QStringLiteral("كارثة طبيعية"));

  // The first choice's chips red then green, the second choice a label alone.
  auto* first = findByName<QWidget>(dialog(), QStringLiteral("event-choice-0"));
  auto* second = findByName<QWidget>(dialog(), QStringLiteral("event-choice-1"));
  ASSERT_TRUE(first && second);
  const QList<EffectChip*> chips = first->findChildren<EffectChip*>();
  ASSERT_EQ(chips.size(), 2);
  EXPECT_TRUE(test::reddish(chips[0]->color()));
  EXPECT_FALSE(test::reddish(chips[1]->color()));
  EXPECT_TRUE(second->findChildren<EffectChip*>().empty());
  EXPECT_EQ(findByName<QLabel>(second, QStringLiteral("event-choice-label"))->text(),
            QStringLiteral("انتظار"));

  // Neither a tap outside nor Escape closes it.
  QTest::mouseClick(dialog(), Qt::LeftButton, {}, QPoint(3, 3));
  QTest::keyClick(dialog(), Qt::Key_Escape);
  // The frame gives a close that was wrongly started time to show before the card is looked up
  // again.
  runFrame();
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(closed, 0);

  QTest::mouseClick(first, Qt::LeftButton);
  runFrame();
  EXPECT_EQ(haptics.take(), std::vector<Haptic>{Haptic::heavy});
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(c.state().pendingEvents.empty());
  // The effects of choice 0 are applied once: 10000 - 500 = 9500 for the treasury and 40 + 6 = 46
  // for approval.
  EXPECT_EQ(me.treasury, 10000 - 500);
  EXPECT_EQ(me.approval, 46);
}

TEST_F(EventDialogTest, ACardWithoutChoicesIsAcknowledged) {
  GameController& c = openCards();
  const PendingEvent pending = wait("notice");
  showEventDialog(page, c, pending, onClose);
  runFrame();
  auto* ok = findByName<QAbstractButton>(dialog(), QStringLiteral("event-choice-0"));
  ASSERT_NE(ok, nullptr);
  // Exactly one button is built for the card, the acknowledgement with index 0.
  EXPECT_EQ(dialog()->findChild<QWidget*>(QStringLiteral("event-choice-1")), nullptr);
  QTest::mouseClick(ok, Qt::LeftButton);
  runFrame();
  EXPECT_EQ(closed, 1);
  // Acknowledging counts as an answer, so the event leaves the list although nothing was chosen.
  EXPECT_TRUE(c.state().pendingEvents.empty());
}

TEST_F(EventDialogTest, TheCardGrowsFromMostOfItsSizeWhileItFadesIn) {
  GameController& c = openCards();
  showEventDialog(page, c, wait("quake"), onClose);
  runFrame();
  DialogRoute* route = dialog();
  ASSERT_NE(route, nullptr);
  // This is the card's final place. The entrance only changes how it is painted, so points taken
  // from this geometry stay valid throughout.
  const QRect box = route->box()->geometry();
  // Renders the whole route anew on every call, so each comparison sees the card as it stands at
  // the current clock time.
  const auto pixel = [route](QPoint at) { return route->grab().toImage().pixelColor(at).rgb(); };
  // Halfway between the route's left side and the box, at the height of the other two points. It
  // shows the bare backdrop, and the comparisons rely on that having one colour at all three
  // points.
  const QPoint outside(box.left() / 2, box.center().y());
  const QPoint edge(box.left() + 6, box.center().y());  // in the box's margin, clear of its text
  const QPoint middle = box.center();

  EXPECT_EQ(pixel(middle), pixel(outside)) << "not yet visible";
  // One frame in, the centre is already tinted, but the shrunken card does not yet reach the edge
  // point. A box 400 pixels wide drawn at 95 % would start 10 pixels inside its place, beyond the
  // 6 pixels sampled.
  clock.advance(AnimationController::kFrameMs);
  EXPECT_NE(pixel(middle), pixel(outside)) << "fading in";
  EXPECT_EQ(pixel(edge), pixel(outside)) << "still smaller than its place";
  // Together with the frame above this goes past the whole entrance, so the card must be at rest.
  // The effect has to be gone by then, and the edge point must show the plain dialog colour.
  clock.advance(DialogRoute::kEntranceMs);
  EXPECT_EQ(route->box()->graphicsEffect(), nullptr);
  EXPECT_EQ(QColor::fromRgb(pixel(edge)), appliedTheme().dialogColor) << "full size, opaque";
}

TEST_F(EventDialogTest, AnEventTheCatalogueLacksShowsNothingAndLeavesTheList) {
  GameController& c = openCards();
  const PendingEvent gone = wait("retired");
  const PendingEvent next = wait("quake", 5);
  showEventDialog(page, c, gone, onClose);
  // Checked before any frame runs: the callback comes from within showEventDialog(), not from a
  // later event.
  EXPECT_EQ(closed, 1);  // at once
  runFrame();
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_TRUE(haptics.take().empty());
  // Only the lost event is removed; the card queued behind it is untouched and not opened by this
  // call.
  EXPECT_EQ(c.state().pendingEvents, std::vector<PendingEvent>{next});
}

TEST_F(EventDialogTest, OnlineTheAnswerGoesToTheServerAndTheCardLeavesTheLocalListAtOnce) {
  GameController& c = openCards();
  test::FakeOnlineSession session;
  c.online().setSession(&session);
  const PendingEvent pending = wait("quake", 9);
  // Both cards share day 9, so removing the answered one by its day alone would take this one too.
  const PendingEvent other = wait("odd", 9);
  showEventDialog(page, c, pending, onClose);
  runFrame();
  QTest::mouseClick(findByName<QAbstractButton>(dialog(), QStringLiteral("event-choice-1")), Qt::LeftButton);
  runFrame();
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::chooseEvent(pending, 1));
  // The command carries the event id, its day and the choice index counted from 0, so the second
  // button sends 1.
  EXPECT_EQ(session.sent[0].a, (json::object{{"e", "quake"}, {"d", 9}, {"c", 1}}));
  // Before the server has answered, only the other card still waits.
  EXPECT_EQ(c.state().pendingEvents, std::vector<PendingEvent>{other});
  EXPECT_EQ(closed, 1);
  session.answer(CommandResult::done());
  runFrame();
  // The session is local to this test while the controller lives on in the fixture, so it must be
  // detached before it goes out of scope.
  c.online().setSession(nullptr);
}

TEST_F(EventDialogTest, With1200ChoiceButtonsWearTheBrownOfTheMedievalLook) {
  GameState state = fixtureState();
  // The era is set before openCards() moves the state into the Sim.
  state.era = Era::medieval;
  GameController& c = openCards(std::move(state));
  // "odd" gives one button without chips, and its category falls back to amber, which the rim
  // check needs.
  const PendingEvent pending = wait("odd");
  showEventDialog(page, c, pending, onClose);
  runFrame();
  auto* button = findByName<QWidget>(dialog(), QStringLiteral("event-choice-0"));
  ASSERT_NE(button, nullptr);
  const QImage shot = test::render(button);
  // Taken 4 pixels above the bottom, inside the rim, so it reads the button's fill.
  const QColor middle = shot.pixelColor(shot.width() / 2, shot.height() - 4);
  EXPECT_EQ(middle.rgb(), QColor::fromRgba(ChoiceButton::kMedievalBrown).rgb());
  // The unknown category's amber rims the button.
  const QColor rim = shot.pixelColor(shot.width() / 2, 0);
  // The bounds are loose around amber's 245, 158, 11, leaving room for a rim blended with what
  // lies beside it.
  EXPECT_GT(rim.red(), 150);
  EXPECT_GT(rim.green(), 80);
  EXPECT_LT(rim.blue(), 100);
}

TEST_F(EventDialogTest, WithHapticsOffTheCardGivesNoPulse) {
  GameController& c = openCards();
  // Switched off before the card is shown, so the single check at the end covers both the opening
  // pulse and the answering one.
  profile.setHaptics(false);
  showEventDialog(page, c, wait("quake"), onClose);
  runFrame();
  QTest::mouseClick(findByName<QAbstractButton>(dialog(), QStringLiteral("event-choice-0")), Qt::LeftButton);
  runFrame();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(haptics.take().empty());
}

TEST_F(EventDialogTest, TheGameScreenSkipsALostCardAndOpensTheNextOneAfterEachAnswer) {
  Navigator::install(nullptr);  // the program's own panels
  profile.setTutorialDone();
  GameController& c = openCards();
  wait("retired", 1);
  wait("quake", 2);
  wait("odd", 3);
  app.pages().push(new GameScreen(c));
  runFrame();
  c.refresh();  // the screen checks its dialogs after a change
  runFrame();
  runFrame();
  ASSERT_NE(dialog(), nullptr);
  // Three were queued and "retired" is gone. "quake" still counts while its card is open, since an
  // event leaves the list only when it is answered.
  EXPECT_EQ(c.state().pendingEvents.size(), 2u);  // the lost card is answered and gone
  EXPECT_EQ(label(QStringLiteral("event-category")), QStringLiteral("كارثة طبيعية"));
  // The second choice of "quake" has no effects, so this answer does nothing but free the way for
  // the next card.
  QTest::mouseClick(findByName<QAbstractButton>(dialog(), QStringLiteral("event-choice-1")), Qt::LeftButton);
  runFrame();
  runFrame();
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(label(QStringLiteral("event-category")), QString());  // "odd" has a category outside the table
  QTest::mouseClick(findByName<QAbstractButton>(dialog(), QStringLiteral("event-choice-0")), Qt::LeftButton);
  runFrame();
  runFrame();
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_TRUE(c.state().pendingEvents.empty());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
