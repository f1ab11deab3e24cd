// The operations sheet on the fixture world: what it lists and in which
// order, the card of one operation in its three looks and its buttons, the
// phase chips, and the report of a finished operation.
#include <QAbstractButton>
#include <QImage>
#include <QLabel>

#include "core/theme/accent_colors.h"
#include "features/war/operation_phases.h"
#include "features/war/operation_report.h"
#include "features/war/operation_sheet.h"
#include "game/guidance_fixture.h"
#include "ui/dialog_route.h"
#include "ui/icons.h"
#include "ui/widgets.h"

#include "model/operations.h"
#include "model/wars.h"
#include "rules/doctrines.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runFrame;

// Returns a reference into militaryOps, which the next call may invalidate by growing the vector,
// so callers read the id at once or finish with the reference first. The number in the name is the
// count before the insertion plus one: the first operation of a state is "عملية 1". The operation
// starts on day 4, which the day counts in the tests build on.
MilitaryOperation& addOperation(GameState& s, int owner, int defender, OpStatus status = OpStatus::active,
                                Doctrine doctrine = Doctrine::shockAndAwe, int lines = 0) {
  s.militaryOps.emplace_back(s.newId(), owner, defender, province::balNorth, doctrine,
                             "عملية " + std::to_string(s.militaryOps.size() + 1), 4,
                             std::vector<std::int64_t>{}, std::vector<std::int64_t>{},
                             std::vector<std::int64_t>{}, UnitMap{});
  MilitaryOperation& op = s.militaryOps.back();
  op.status = status;
  // Lines are added oldest first, so the highest number is the newest line. With 8 lines, "سطر 8"
  // is the latest entry.
  for (int i = 1; i <= lines; ++i) op.log.push_back("سطر " + std::to_string(i));
  return op;
}

// Puts the player among the attackers and the enemy among the defenders. The war is written
// straight into the state, with no command run, so call it before the state is handed to open().
void atWar(GameState& s, int enemy = country::baltora) {
  War w;
  w.id = static_cast<std::int64_t>(s.wars.size()) + 1;
  w.name = "حرب";
  w.attackers = {s.player};
  w.defenders = {enemy};
  s.wars.push_back(w);
}

// Turns operations into ids so that one comparison covers both which operations are listed and
// their order.
std::vector<std::int64_t> ids(const std::vector<const MilitaryOperation*>& ops) {
  std::vector<std::int64_t> out;
  for (const MilitaryOperation* op : ops) out.push_back(op->id);
  return out;
}

// Tests build a GameState, then move it into open() or openSheet(); from there on the game is read
// through the controller. Some look at the widgets of the whole sheet or of a single card, others
// only at the view structs that operationsSheetView, operationCardView and operationReportView
// return.
class OperationSheetTest : public test::GuidanceTest {
 protected:
  QWidget* openSheet(GameState s) {
    // The state is moved away here, so a caller must take the ids and figures it needs from its
    // own state before the call.
    open(std::move(s));
    showOperations(page, *controller);
    runFrame();
    return findByName<QWidget>(&app, QStringLiteral("operations-sheet"));
  }
  template <class W = QWidget>
  W* child(QWidget* root, const QString& name) {
    // A null root or an unknown name gives null, which lets the tests assert that a widget is
    // absent.
    return root ? root->findChild<W*>(name) : nullptr;
  }
  QString text(QWidget* root, const QString& name) {
    if (auto* line = child<LineText>(root, name)) return line->text();
    if (auto* label = child<QLabel>(root, name)) return label->text();
    return QStringLiteral("<none>");
  }
  static QString key(std::int64_t id) { return QStringLiteral("op-") + QString::number(id); }
  /// How many log lines the card shows.
  int logLines(QWidget* card, std::int64_t id) {
    // Counts the names -log-0, -log-1 and so on up to the first gap. Six lines are named 0 to 5,
    // and the search ends at 6.
    int n = 0;
    while (child(card, key(id) + QStringLiteral("-log-") + QString::number(n))) ++n;
    return n;
  }
};

TEST_F(OperationSheetTest, WhatTheSheetListsAndInWhichOrder) {
  // At peace: the hint instead of the new-plan button, earlier operations still listed.
  {
    GameState s = fixtureState();
    const std::int64_t old = addOperation(s, s.player, country::baltora, OpStatus::success).id;
    QWidget* sheet = openSheet(std::move(s));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(text(sheet, QStringLiteral("ops-peace")), QStringLiteral("العمليات تحتاج حرباً قائمة."));
    EXPECT_EQ(child(sheet, QStringLiteral("ops-new-plan")), nullptr);
    EXPECT_NE(child(sheet, QStringLiteral("ops-own-title")), nullptr);
    EXPECT_NE(child(sheet, key(old)), nullptr);
    EXPECT_EQ(child(sheet, QStringLiteral("ops-empty")), nullptr);
    // The next block opens another sheet under the same object name in the same app. This one has
    // to be closed and its deferred deletion carried out, or a search by name could find the old
    // sheet.
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    runFrame();
    test::runDeferredDeletes();
  }
  // At war with nothing launched: the button opens the planner, the hint stands under the title.
  {
    GameState s = fixtureState();
    atWar(s);
    QWidget* sheet = openSheet(std::move(s));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(child(sheet, QStringLiteral("ops-peace")), nullptr);
    auto* plan = child<QAbstractButton>(sheet, QStringLiteral("ops-new-plan"));
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->text(), QStringLiteral("خطة هجوم جديدة"));
    EXPECT_EQ(child(sheet, QStringLiteral("ops-hostile-title")), nullptr);
    EXPECT_EQ(child(sheet, QStringLiteral("ops-empty"))->accessibleName(),
              QStringLiteral("لا عمليات بعد. خطّط هجوماً متكاملاً: طيران ثم صواريخ ثم بحر ثم مشاة."));
    plan->click();
    // The click is judged by the navigation request it leaves in the recording navigator.
    EXPECT_EQ(navigator.requests.back().name, ShowOperationPlanner::name);
  }
}

TEST_F(OperationSheetTest, HostileOperationsShowWhileActiveAndKnownAboveThirty) {
  struct Case {
    const char* what;
    double knows;
    OpStatus status;
    int defender;
    bool listed;
  };
  // A hostile operation is listed when it is active, aimed at the player and known above 30;
  // exactly 30 is not enough. The last two rows use 90, well over that bar, so only the ended
  // status or the other defender can keep them out.
  const Case cases[] = {
      {"known at 31", 31, OpStatus::active, country::arvand, true},
      {"known at exactly 30", 30, OpStatus::active, country::arvand, false},
      {"ended", 90, OpStatus::failed, country::arvand, false},
      {"aimed at someone else", 90, OpStatus::active, country::kestria, false},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    const std::int64_t id = addOperation(s, country::baltora, k.defender, k.status).id;
    s.setKnows(s.player, country::baltora, k.knows);
    open(std::move(s));
    const OperationsSheetView view = operationsSheetView(*controller);
    EXPECT_EQ(ids(view.hostile), k.listed ? std::vector<std::int64_t>{id} : std::vector<std::int64_t>{})
        << k.what;
    EXPECT_TRUE(view.own.empty()) << k.what;
  }
  // Listed: under the red title, as a hostile card.
  GameState s = fixtureState();
  const std::int64_t id = addOperation(s, country::baltora, s.player).id;
  s.setKnows(s.player, country::baltora, 31);
  QWidget* sheet = openSheet(std::move(s));
  ASSERT_NE(child(sheet, QStringLiteral("ops-hostile-title")), nullptr);
  // A hostile card adds the name of the attacking country in brackets after the operation's own
  // name.
  EXPECT_EQ(text(sheet, key(id) + QStringLiteral("-title")),
            QStringLiteral("عملية 1 (") +
                QString::fromStdString(controller->state().nameOf(country::baltora)) + QStringLiteral(")"));
  // The hostile section stands above the player's own. Its own-title is there even though this
  // player has launched nothing.
  EXPECT_LT(child(sheet, QStringLiteral("ops-hostile-title"))->y(),
            child(sheet, QStringLiteral("ops-own-title"))->y());
}

TEST_F(OperationSheetTest, OwnOperationsNewestFirstAndDetailedOnlyWhileActive) {
  GameState s = fixtureState();
  atWar(s);
  // All three own operations get 8 log lines, so the different number of lines shown comes from
  // their status alone: 6 for the active one, 2 for each ended one.
  const std::int64_t first =
      addOperation(s, s.player, country::baltora, OpStatus::cancelled, Doctrine::blitz, 8).id;
  const std::int64_t second =
      addOperation(s, s.player, country::baltora, OpStatus::active, Doctrine::blitz, 8).id;
  addOperation(s, country::kestria, country::baltora);  // of others, not against us
  const std::int64_t third =
      addOperation(s, s.player, country::baltora, OpStatus::success, Doctrine::blitz, 8).id;
  QWidget* sheet = openSheet(std::move(s));
  // The order is the reverse of the order of insertion, and the status plays no part: the active
  // second operation stays between the two ended ones.
  EXPECT_EQ(ids(operationsSheetView(*controller).own), (std::vector<std::int64_t>{third, second, first}));
  ASSERT_NE(sheet, nullptr);
  EXPECT_LT(child(sheet, key(third))->y(), child(sheet, key(second))->y());
  EXPECT_LT(child(sheet, key(second))->y(), child(sheet, key(first))->y());
  EXPECT_EQ(logLines(sheet, second), 6);
  EXPECT_EQ(logLines(sheet, first), 2);
  EXPECT_EQ(logLines(sheet, third), 2);
}

TEST_F(OperationSheetTest, TheSheetFollowsTheGame) {
  GameState s = fixtureState();
  atWar(s);
  s.day = 4;  // the operation's first day
  const std::int64_t id = addOperation(s, s.player, country::baltora).id;
  QWidget* sheet = openSheet(std::move(s));
  EXPECT_EQ(text(sheet, key(id) + QStringLiteral("-status")), QStringLiteral("جارية · اليوم 1"));
  // Changing the state alone tells nobody; the changed() signal makes the sheet read it again. The
  // day shown counts the starting day as 1, so day 6 gives 6 - 4 + 1 = 3.
  controller->stateForTests().day += 2;
  Q_EMIT controller->changed();
  runFrame();
  EXPECT_EQ(text(sheet, key(id) + QStringLiteral("-status")), QStringLiteral("جارية · اليوم 3"));
}

TEST_F(OperationSheetTest, CardStatusTextAndColour) {
  struct Case {
    OpStatus status;
    bool hostile;
    const char* text;
    unsigned int color;
  };
  // The active rows say day 7 because 10 - 4 + 1 = 7. Being hostile turns the amber of an active
  // operation to red; the words stay the same.
  const Case cases[] = {
      {OpStatus::active, false, "جارية · اليوم 7", Kit::amber},
      {OpStatus::active, true, "جارية · اليوم 7", Kit::red},
      {OpStatus::success, false, "نجحت", Kit::green},
      {OpStatus::failed, false, "فشلت", Kit::red},
      {OpStatus::cancelled, false, "أُلغيت", Kit::grey},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    s.day = 10;  // the operation started on day 4
    // A copy and not a reference, because the state that holds the operation is moved into open()
    // before the view is built. The defender is the player in every row, so the hostile look
    // follows the flag passed in.
    MilitaryOperation op = addOperation(s, k.hostile ? country::baltora : s.player, s.player, k.status);
    open(std::move(s));
    // The three flags are, in order: hostile, detailed, compact. With all of them false the card
    // takes its plain look.
    const OperationCardView view = operationCardView(*controller, op, k.hostile, false, false);
    EXPECT_EQ(view.status, QString::fromUtf8(k.text)) << k.text;
    EXPECT_EQ(view.color, k.color) << k.text;
    EXPECT_EQ(QString::fromUtf8(view.icon),
              k.hostile ? QStringLiteral("warning") : QStringLiteral("military_tech"));
  }
}

TEST_F(OperationSheetTest, AnEndedOperationShowsEveryPhaseDoneItsFiguresAndOnlyTheMap) {
  GameState s = fixtureState();
  MilitaryOperation& op =
      addOperation(s, s.player, country::baltora, OpStatus::failed, Doctrine::shockAndAwe, 5);
  // The operation failed in its second phase, yet the card treats an ended operation as past its
  // last phase: current is 5, the number of phases, and every chip is done. The report differs and
  // keeps the phase where a failed operation stopped.
  op.phase = 1;
  op.suppression = 0.5;
  op.fortBreak = 1.4;  // shown as it is, the bar clamps it
  op.airControl = 0.25;
  op.sorties = 1234;
  op.planesLost = 3;
  op.missilesFired = 40;
  op.missilesHit = 31;
  // The id and prep() are read here because op refers into s, which the next call moves away.
  // prep() comes after the figures above are set.
  const std::int64_t id = op.id;
  const double prep = op.prep();
  open(std::move(s));
  // The card is built on the operation held by the controller, not on the local one. It is shown
  // on its own, without the sheet, and deleted by hand at the end.
  auto* card =
      new OperationCard(*controller, controller->state().militaryOps.back(), false, false, false, page);
  card->show();
  runFrame();
  const OperationCardView& view = card->view();
  EXPECT_EQ(view.current, 5);
  const std::vector<PhaseChipView> chips =
      findByName<PhaseTimeline>(card, key(id) + QStringLiteral("-timeline"))->chips();
  ASSERT_EQ(chips.size(), 5u);
  for (const PhaseChipView& chip : chips) EXPECT_TRUE(chip.done);
  // The order of the meters is fixed: air defence suppressed, forts broken, air control, then
  // battlefield readiness.
  ASSERT_EQ(view.meters.size(), 4u);
  EXPECT_EQ(view.meters[0].label, QStringLiteral("الدفاع الجوي المعطّل"));
  EXPECT_EQ(view.meters[0].percent, QStringLiteral("50%"));
  // The text is not cut at the full bar: 1.4 reads 140%, and the bar is handed the same 1.4.
  EXPECT_EQ(view.meters[1].percent, QStringLiteral("140%"));
  EXPECT_EQ(view.meters[2].label, QStringLiteral("السيطرة الجوية"));
  EXPECT_EQ(view.meters[3].label, QStringLiteral("جاهزية ساحة المعركة"));
  EXPECT_DOUBLE_EQ(view.meters[3].value, prep);
  EXPECT_EQ(child(card, key(id) + QStringLiteral("-meter-1"))->findChild<MeterBar*>()->value(), 1.4);
  EXPECT_EQ(text(card, key(id) + QStringLiteral("-losses")),
            QStringLiteral("1234 طلعة · 3 طائرات مفقودة · 40 صاروخاً (31 إصابة)"));
  // Five lines were logged and a card that is not detailed shows the newest two, latest first: 5,
  // then 4.
  EXPECT_EQ(logLines(card, id), 2);
  EXPECT_EQ(text(card, key(id) + QStringLiteral("-log-0")), QStringLiteral("• سطر 5"));
  EXPECT_EQ(text(card, key(id) + QStringLiteral("-log-1")), QStringLiteral("• سطر 4"));
  EXPECT_EQ(child(card, key(id) + QStringLiteral("-next")), nullptr);
  EXPECT_EQ(child(card, key(id) + QStringLiteral("-cancel")), nullptr);
  auto* map = findByName<QAbstractButton>(card, key(id) + QStringLiteral("-map"));
  ASSERT_NE(map, nullptr);
  map->click();
  // The map button leads to the operation's target province, where addOperation aims every
  // operation.
  const OpenMap& opened = navigator.last<OpenMap>();
  EXPECT_EQ(opened.province, province::balNorth);
  EXPECT_EQ(opened.zoom, 4);
  delete card;
}

TEST_F(OperationSheetTest, TheLossesLineCountsEachFigure) {
  struct Case {
    int sorties, lost, fired, hit;
    const char* line;
  };
  // The noun follows the Arabic rules for counting, so each figure is inflected by itself: one and
  // two have forms of their own without a digit, 3 to 10 take the plural, and 11 and above go back
  // to the singular. Zero takes the singular too. The rows sit on the edges of these ranges, such
  // as 10 missiles and 11 sorties.
  const Case cases[] = {
      {1, 1, 1, 1, "طلعة واحدة · طائرة واحدة مفقودة · صاروخ واحد (إصابة واحدة)"},
      {2, 2, 2, 2, "طلعتان · طائرتان مفقودتان · صاروخان (إصابتان)"},
      {3, 0, 10, 7, "3 طلعات · 0 طائرة مفقودة · 10 صواريخ (7 إصابات)"},
      {11, 12, 40, 31, "11 طلعة · 12 طائرة مفقودة · 40 صاروخاً (31 إصابة)"},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    MilitaryOperation& op =
        addOperation(s, s.player, country::baltora, OpStatus::active, Doctrine::shockAndAwe, 1);
    op.sorties = k.sorties;
    op.planesLost = k.lost;
    op.missilesFired = k.fired;
    op.missilesHit = k.hit;
    open(std::move(s));
    const MilitaryOperation& shown = controller->state().militaryOps.back();
    EXPECT_EQ(operationCardView(*controller, shown, false, true, false).losses, QString::fromUtf8(k.line));
  }
}

TEST_F(OperationSheetTest, TheCardButtonsSendTheOrders) {
  GameState s = fixtureState();
  atWar(s);
  addOperation(s, s.player, country::baltora, OpStatus::active, Doctrine::blitz);  // cyber, air, ground
  open(std::move(s));
  // Builds a card from the operation as it is at the time of the call, so a change made to the
  // state by hand shows up only on a card made after it.
  auto card = [&] {
    auto* c =
        new OperationCard(*controller, controller->state().militaryOps.back(), false, false, false, page);
    c->show();
    runFrame();
    return c;
  };
  const std::int64_t id = controller->state().militaryOps.back().id;
  OperationCard* first = card();
  ASSERT_NE(child(first, key(id) + QStringLiteral("-next")), nullptr);
  // The click runs the order through to the game state, so the check reads the phase from the
  // controller and not from the card. Any later phase will do, since the engine may pass over
  // some.
  child<QAbstractButton>(first, key(id) + QStringLiteral("-next"))->click();
  runFrame();
  EXPECT_GT(controller->state().militaryOps.back().phase, 0);
  delete first;

  // In the ground phase the commander can no longer skip ahead, only cancel.
  controller->stateForTests().militaryOps.back().phase = 2;
  // Phase 2 is the ground phase, the last of blitz's three, so there is nothing left to skip to.
  // The phase is set directly, which avoids playing the days in between.
  OperationCard* ground = card();
  EXPECT_EQ(child(ground, key(id) + QStringLiteral("-next")), nullptr);
  ASSERT_NE(child(ground, key(id) + QStringLiteral("-cancel")), nullptr);
  child<QAbstractButton>(ground, key(id) + QStringLiteral("-cancel"))->click();
  runFrame();
  EXPECT_EQ(controller->state().militaryOps.back().status, OpStatus::cancelled);
  delete ground;
}

TEST_F(OperationSheetTest, CompactHostileAndDetailedLooks) {
  GameState s = fixtureState();
  addOperation(s, s.player, country::baltora, OpStatus::active, Doctrine::shockAndAwe, 9);
  // The owner -1 is no country, which tests the title of a hostile card whose attacker has no name
  // to show.
  addOperation(s, -1, s.player, OpStatus::active, Doctrine::shockAndAwe, 9);
  open(std::move(s));
  // Both references are taken after open(), when no more operations are added, so they stay valid
  // to the end of the test.
  const MilitaryOperation& own = controller->state().militaryOps[0];
  const MilitaryOperation& stray = controller->state().militaryOps[1];

  // The compact look leaves out the meters and the losses and keeps one log line, the newest. It
  // still has all the phases and the three buttons.
  const OperationCardView compact = operationCardView(*controller, own, false, false, true);
  EXPECT_TRUE(compact.meters.empty());
  EXPECT_TRUE(compact.losses.isEmpty());
  EXPECT_EQ(compact.log, QStringList{QStringLiteral("سطر 9")});
  EXPECT_TRUE(compact.mapButton && compact.nextButton && compact.cancelButton);
  EXPECT_EQ(compact.phases.size(), 5u);

  // A hostile card offers no buttons at all, although the operation is active: the map, the skip
  // and the cancel are for the player's own operations.
  const OperationCardView hostile = operationCardView(*controller, stray, true, false, false);
  EXPECT_EQ(hostile.title, QStringLiteral("عملية 2 (أرض محايدة)"));
  EXPECT_FALSE(hostile.mapButton || hostile.nextButton || hostile.cancelButton);
  // The view only says which buttons to show; building the widget as well checks that the card
  // obeys it.
  auto* card = new OperationCard(*controller, stray, true, false, false, page);
  EXPECT_TRUE(card->findChildren<QAbstractButton*>().isEmpty());
  delete card;

  const OperationCardView detailed = operationCardView(*controller, own, false, true, false);
  // Of the nine lines the detailed card shows the newest six, from 9 down to 4.
  ASSERT_EQ(detailed.log.size(), 6);
  EXPECT_EQ(detailed.log.front(), QStringLiteral("سطر 9"));
  EXPECT_EQ(detailed.log.back(), QStringLiteral("سطر 4"));
  EXPECT_EQ(detailed.subtitle.left(detailed.subtitle.indexOf(QStringLiteral(" على "))),
            QString::fromStdString(doctrineDef(Doctrine::shockAndAwe).name));
}

TEST_F(OperationSheetTest, PhaseChips) {
  const std::vector<PhaseDef>& phases =
      doctrineDef(Doctrine::shockAndAwe).phases;  // cyber 1, air 4, missiles 3, naval 3, ground
  struct Case {
    int current;
    std::vector<unsigned int> colors;
    std::vector<bool> done;
    int currentAt;
  };
  // Chips before the current index are green and done, the current one has the colour of its own
  // phase, and later ones are grey. With 2, chips 0 and 1 are done and chip 2 is amber, the colour
  // of the missile phase. An index of 5 is past the end, so all are done. With -1 there is no
  // progress to show, and each chip has its own colour.
  const Case cases[] = {
      {2, {Kit::green, Kit::green, Kit::amber, Kit::grey, Kit::grey}, {true, true, false, false, false}, 2},
      {0, {Kit::violet, Kit::grey, Kit::grey, Kit::grey, Kit::grey}, {false, false, false, false, false}, 0},
      {5, {Kit::green, Kit::green, Kit::green, Kit::green, Kit::green}, {true, true, true, true, true}, -1},
      {-1, {Kit::violet, Kit::sky, Kit::amber, Kit::teal, Kit::red}, {false, false, false, false, false}, -1},
  };
  for (const Case& k : cases) {
    const std::vector<PhaseChipView> chips = phaseChips(phases, k.current);
    ASSERT_EQ(chips.size(), 5u);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(chips[i].color, k.colors[i]) << k.current << " chip " << i;
      EXPECT_EQ(chips[i].done, k.done[i]) << k.current << " chip " << i;
      EXPECT_EQ(chips[i].current, i == k.currentAt) << k.current << " chip " << i;
    }
  }
  const std::vector<PhaseChipView> chips = phaseChips(phases, -1);
  // The text is the name of the phase and its planned days. A phase planned with 0 days, like the
  // ground attack, shows the name alone.
  EXPECT_EQ(chips[0].text, QStringLiteral("الهجوم السيبراني 1 ي"));
  EXPECT_EQ(chips[1].text, QStringLiteral("الضربات الجوية 4 ي"));
  EXPECT_EQ(chips[3].text, QStringLiteral("القصف البحري 3 ي"));
  EXPECT_EQ(chips[4].text, QStringLiteral("الهجوم البري"));  // planned with 0 days

  // The current chip is filled three tenths of its colour, the others a seventh of theirs.
  PhaseTimeline timeline(phases, 2);
  timeline.setLayoutDirection(Qt::RightToLeft);
  timeline.resize(900, 60);
  timeline.show();
  runFrame();
  // Draws one chip on black without the widget's own window background, so a see-through fill
  // comes out as its opacity times its colour. The sample is taken in the middle, 3 pixels below
  // the top edge.
  auto fill = [&](int chip) {
    QWidget* w = findByName<QWidget>(&timeline, QStringLiteral("phase-timeline-") + QString::number(chip));
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return QColor(image.pixel(w->width() / 2, 3));
  };
  // Amber has 245 in red, so the current chip should read about 73.5. For the two others, 0.14 of
  // 184 is about 26 and 0.14 of 197 about 28. The tolerance of 4 leaves room for rounding.
  EXPECT_NEAR(fill(2).red(), 0.3 * 0xF5, 4);     // amber, current
  EXPECT_NEAR(fill(3).blue(), 0.14 * 0xB8, 4);   // grey, to come
  EXPECT_NEAR(fill(0).green(), 0.14 * 0xC5, 4);  // green, done
  // The phases read from right to left, so the arrows between them point left.
  const QList<IconView*> arrows = timeline.findChildren<IconView*>();
  // Arrows stand only between chips: five chips have four.
  ASSERT_EQ(arrows.size(), static_cast<qsizetype>(chips.size() - 1));
  for (const IconView* arrow : arrows) EXPECT_EQ(arrow->icon(), iconNamed("chevron_left"));
}

// 1200 fights with armies and fleets alone: its chips, meters, figures and log leave out the cyber, air
// and missile phases the engine passes over, which read "الهجوم السيبراني" and "الضربات الجوية" there.
TEST_F(OperationSheetTest, A1200OperationShowsOnlyItsSeaAndLandPhases) {
  const std::vector<PhaseDef>& phases =
      doctrineDef(Doctrine::shockAndAwe).phases;  // cyber, air, missiles, naval, ground
  struct Case {
    const char* scenario;
    int current;
    std::vector<QString> chips;
    std::vector<bool> done;
  };
  // The current index counts through the doctrine's full list of five phases, even where some
  // chips are left out. In 1200, index 3 is the naval phase, shown as the first chip and not yet
  // done; at 4, the ground phase, the naval chip is done.
  const Case cases[] = {
      {"world2026",
       3,
       {QStringLiteral("الهجوم السيبراني 1 ي"), QStringLiteral("الضربات الجوية 4 ي"),
        QStringLiteral("الموجات الصاروخية 3 ي"), QStringLiteral("القصف البحري 3 ي"),
        QStringLiteral("الهجوم البري")},
       {true, true, true, false, false}},
      {"medieval1200",
       3,
       {QStringLiteral("القصف البحري 3 ي"), QStringLiteral("الهجوم البري")},
       {false, false}},
      {"medieval1200",
       4,
       {QStringLiteral("القصف البحري 3 ي"), QStringLiteral("الهجوم البري")},
       {true, false}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.scenario) + " at " + std::to_string(k.current));
    // phaseChips is given no state or controller, and yet its result depends on the scenario, so
    // the game must be opened before the call.
    open(fixtureState(k.scenario));
    std::vector<QString> texts;
    std::vector<bool> done;
    for (const PhaseChipView& chip : phaseChips(phases, k.current)) {
      texts.push_back(chip.text);
      done.push_back(chip.done);
    }
    EXPECT_EQ(texts, k.chips);
    EXPECT_EQ(done, k.done);
  }

  // A card and a report of 1200: no air meters, losses or figures, no passing over a modern phase.
  GameState s = fixtureState("medieval1200");
  MilitaryOperation& added = addOperation(s, s.player, country::baltora);
  added.phase = 3;
  // The first three lines report modern phases being passed over and must vanish from the card and
  // the report. The fourth, the start of the naval phase, must stay.
  added.log = {"تجاوز مرحلة الهجوم السيبراني: لا قدرات سيبرانية",
               "تجاوز مرحلة الضربات الجوية: لا أسراب مخصصة", "تجاوز مرحلة الموجات الصاروخية: لا صواريخ مخصصة",
               "بدأت مرحلة القصف البحري"};
  // Both views are built after s has been moved away, so they work on a copy.
  const MilitaryOperation op = added;
  open(std::move(s));
  const OperationCardView card = operationCardView(*controller, op, false, true, false);
  std::vector<QString> meters;
  for (const OpMeterView& m : card.meters) meters.push_back(m.label);
  // Of the usual four meters the two about the air are gone, and the forts and the readiness
  // remain.
  EXPECT_EQ(meters, (std::vector<QString>{QStringLiteral("التحصينات المحطمة"),
                                          QStringLiteral("جاهزية ساحة المعركة")}));
  EXPECT_TRUE(card.losses.isEmpty());
  EXPECT_EQ(card.log, QStringList{QStringLiteral("بدأت مرحلة القصف البحري")});
  const OperationReportView report = operationReportView(*controller, op);
  // The figures are searched for the words for sorties, missiles and planes, so the test does not
  // depend on how many others the report shows.
  for (const OpStatView& stat : report.stats) {
    EXPECT_FALSE(stat.label.contains(QStringLiteral("طلعة")) ||
                 stat.label.contains(QStringLiteral("صاروخ")) || stat.label.contains(QStringLiteral("طائرة")))
        << stat.label.toStdString();
  }
  EXPECT_EQ(report.log, QStringList{QStringLiteral("بدأت مرحلة القصف البحري")});
}

TEST_F(OperationSheetTest, TheReport) {
  struct Case {
    const char* what;
    OpStatus status;
    std::optional<int> endDay;
    const char* title;
    unsigned int color;
    const char* icon;
    int current;
    const char* days;
  };
  // Days are counted from day 4 to the end with both ends included: 9 - 4 + 1 = 6, and an end on
  // day 4 itself is one day. Without an end day, today's 20 is used, giving 17. Every operation is
  // in phase 2; only success moves the current index on to 5.
  const Case cases[] = {
      {"success: every phase done", OpStatus::success, 9, "عملية 1: نجاح", Kit::green, "emoji_events", 5,
       "6 أيام"},
      {"failed: stopped in phase 2", OpStatus::failed, 12, "عملية 1: فشل", Kit::red, "flag", 2, "9 أيام"},
      {"cancelled, from start to end inclusive", OpStatus::cancelled, 4, "عملية 1: أُلغيت", Kit::grey, "flag",
       2, "يوم واحد"},
      {"no end day: counted to today", OpStatus::cancelled, std::nullopt, "عملية 1: أُلغيت", Kit::grey, "flag",
       2, "17 يوماً"},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    s.day = 20;
    MilitaryOperation& op = addOperation(s, s.player, country::baltora, k.status, Doctrine::shockAndAwe, 7);
    op.phase = 2;
    op.endDay = k.endDay;
    op.sorties = 12345;
    op.missilesFired = 9;
    op.missilesHit = 4;
    op.planesLost = 2;
    op.suppression = op.fortBreak = op.airControl = 0.5;
    const MilitaryOperation copy = op;
    open(std::move(s));
    const OperationReportView view = operationReportView(*controller, copy);
    EXPECT_EQ(view.title, QString::fromUtf8(k.title)) << k.what;
    EXPECT_EQ(view.color, k.color) << k.what;
    EXPECT_STREQ(view.icon, k.icon) << k.what;
    EXPECT_EQ(view.current, k.current) << k.what;
    EXPECT_TRUE(view.line.endsWith(QStringLiteral(" · ") + QString::fromUtf8(k.days))) << k.what;
    ASSERT_EQ(view.stats.size(), 4u);
    // The report groups thousands with a comma, while the card's losses line writes 1234 without
    // one. The second figure is hits over missiles fired.
    EXPECT_EQ(view.stats[0].value, QStringLiteral("12,345"));
    EXPECT_EQ(view.stats[1].value, QStringLiteral("4/9"));
    EXPECT_EQ(view.stats[2].value, QStringLiteral("2"));
    EXPECT_EQ(view.stats[3].value, QStringLiteral("50%"));
    // The report shows the newest four log lines, latest first: 7 down to 4 of the seven.
    EXPECT_EQ(view.log, (QStringList{QStringLiteral("سطر 7"), QStringLiteral("سطر 6"),
                                     QStringLiteral("سطر 5"), QStringLiteral("سطر 4")}))
        << k.what;
  }
}

TEST_F(OperationSheetTest, TheReportDialogPulsesAndCompletesWhenClosed) {
  GameState s = fixtureState();
  addOperation(s, s.player, country::baltora, OpStatus::failed);
  open(std::move(s));
  // Discards the pulses recorded so far, so the next take() holds only what the dialog itself
  // sent.
  haptics.take();
  int done = 0;
  showOperationReport(page, *controller, controller->state().militaryOps.back(), [&done] { ++done; });
  runFrame();
  EXPECT_EQ(haptics.take(), std::vector<Haptic>{Haptic::heavy});
  ASSERT_NE(findByName<DialogRoute>(&app, QStringLiteral("op-report")), nullptr);
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("op-report-title"))->text(),
            QStringLiteral("عملية 1: فشل"));
  // Opening the dialog must not run the callback. It runs once, when the OK button closes the
  // dialog.
  EXPECT_EQ(done, 0);
  findByName<QAbstractButton>(&app, QStringLiteral("op-report-ok"))->click();
  runFrame();
  EXPECT_EQ(done, 1);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
