// The diplomacy sheet on the fixture world: the inbox count and card order,
// the three tiles and where they lead, the relations filters, search and rows
// (kept across tabs and redraws, changed in place), the treaty rows and their
// cancel, the bloc cards' order, names and actions, the founding dialog, and
// the sheet's visit, redraws and opening tab.
#include <QAbstractButton>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <map>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/diplomacy/diplomacy_sheet.h"
#include "features/diplomacy/proposal_card.h"
#include "game/guidance_fixture.h"
#include "game/treaty_end.h"
#include "ui/dialog_route.h"
#include "ui/game_sheet.h"
#include "ui/palette.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"

#include "engine/commands/game_command.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "model/blocs.h"
#include "model/country_state.h"
#include "model/wars.h"
#include "rules/events.h"

namespace dravik {
// Checks the sheet at two levels on a small five-country world: the view functions that turn
// controller state into titles, rows and cards, and the widgets drawn from them. A test builds a
// GameState, hands it to world(), which makes the controller, and then calls the view functions or
// opens the sheet with show(). Changes made later through stateForTests reach an open sheet after
// refresh() and settle(). Requests for other screens are read back from the fixture's navigator,
// and a test that opens sheets in a loop closes them before the next world() replaces the
// controller.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// Makes a peace offer from Baltora that expires 30 days after its day, with the id in its title so
// each card can be told apart.
Proposal proposalTo(std::int64_t id, int to, std::int64_t day) {
  Proposal p;
  p.id = id;
  p.type = ProposalType::peace;
  p.from = country::baltora;
  p.to = to;
  p.day = day;
  p.expires = day + 30;
  p.title = "عرض " + std::to_string(id);
  return p;
}

// Builds a bloc whose displayed name carries its id, so an expected text such as "تكتل led"
// follows from the id alone. The members keep the order given, which decides the order of names on
// a card.
Bloc dipBloc(std::string id, std::vector<std::int64_t> members, std::int64_t leader,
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

/// One event whose title names the province and the neighbour.
std::shared_ptr<const EventCatalog> riotCatalog() {
  // This is the catalogue's one event, so any other event id stands for one the catalogue lacks.
  EventDef riot;
  riot.id = "riot";
  riot.titleAr = "اضطرابات في {province} بتحريض من {neighbor}";
  return std::make_shared<const EventCatalog>(std::vector<EventDef>{riot});
}

// Holds the helpers that build a world, open the sheet, click in it and read it back. The
// controller, profile, page and navigator used here come from the base fixture.
class DiplomacySheetTest : public test::GuidanceTest {
 protected:
  void TearDown() override {
    // Open dialogs are closed before the base fixture takes its own parts down.
    for (DialogRoute* d : app.findChildren<DialogRoute*>()) d->close();
    GuidanceTest::TearDown();
  }

  /// The fixture world, Arvand the player, on the catalogue with the riot.
  GameController& world(GameState state = fixtureState()) {
    // Enough for actions that cost influence: founding a bloc takes 50 and leaves the 150 checked
    // in the founding test.
    own(state).influence = 200;
    // Assigning here destroys the controller of an earlier call, so references taken from it, and
    // sheets still showing it, must be finished with first.
    controller = std::make_unique<GameController>(fixtureAssets(), profile,
                                                  std::make_unique<Sim>(std::move(state), riotCatalog()),
                                                  SaveService(dir.path() + QStringLiteral("/saves")));
    return *controller;
  }
  // Opens the sheet directly, without a Navigator, and returns null if it did not become visible.
  DiplomacySheet* show(int tab = kDipTabRelations) {
    showDiplomacySheet(page, *controller, tab);
    runFrame();
    return shown();
  }
  // Searches the whole application and skips closed sheets that still wait for their deletion.
  DiplomacySheet* shown() {
    for (DiplomacySheet* s : app.findChildren<DiplomacySheet*>())
      if (s->isVisible()) return s;
    return nullptr;
  }
  // The frame comes first, so that redraws and closings happen, and then the widgets they dropped
  // are destroyed. Checks that a widget is absent rely on both steps.
  void settle() {
    runFrame();
    runDeferredDeletes();
  }
  // Clicks by object name and waits for the redraw. A missing button fails the test but returns
  // from this helper only, so the caller carries on.
  void click(QWidget* root, const QString& name) {
    auto* w = findByName<QAbstractButton>(root, name);
    ASSERT_NE(w, nullptr) << name.toStdString();
    w->click();
    settle();
  }
  // A missing label gives an empty text, so a comparison with real text fails instead of the test
  // crashing.
  QString label(QWidget* root, const QString& name) {
    auto* l = findByName<QLabel>(root, name);
    return l ? l->text() : QString();
  }
  QString tabLabel(QWidget* root, const char* key) {
    auto* tab = findByName<QAbstractButton>(root, QStringLiteral("dip-tab-") + QString::fromLatin1(key));
    return tab ? tab->text() : QString();
  }
  // Reduces rows to their country indexes in row order, which lets a whole ordering be compared at
  // once.
  std::vector<int> countries(const std::vector<RelationRowView>& rows) {
    std::vector<int> out;
    for (const RelationRowView& r : rows) out.push_back(r.country);
    return out;
  }
  QString toast() {
    return currentToast() && !currentToast()->removed() ? currentToast()->text() : QString();
  }
  // Returns a pointer into the live state for changing a bloc, or null for an unknown id. It must
  // not be kept once the blocs list changes or world() is called again.
  Bloc* bloc(const std::string& id) {
    for (Bloc& b : controller->stateForTests().blocs)
      if (b.id == id) return &b;
    return nullptr;
  }
};

// ---- The inbox -------------------------------------------------------------------------------

TEST_F(DiplomacySheetTest, InboxCountsProposalsToThePlayerAndPendingEvents) {
  struct Case {
    const char* what;
    std::vector<Proposal> proposals;
    std::vector<PendingEvent> events;
    QString title;
  };
  // An event pending for the player, with neither province nor neighbour, as this test only counts
  // it.
  const PendingEvent riot{.eventId = "riot", .country = country::arvand, .day = 1};
  const std::vector<Case> cases = {
      {"nothing", {}, {}, QStringLiteral("الوارد")},
      {"one proposal", {proposalTo(1, country::arvand, 3)}, {}, QStringLiteral("الوارد (1)")},
      {"one event", {}, {riot}, QStringLiteral("الوارد (1)")},
      {"a proposal to another country", {proposalTo(2, country::kestria, 3)}, {}, QStringLiteral("الوارد")},
      {"both",
       {proposalTo(1, country::arvand, 3), proposalTo(3, country::arvand, 4)},
       {riot},
       QStringLiteral("الوارد (3)")},
  };
  // The count adds both kinds: two proposals to the player and one event give 3, while a proposal
  // to Kestria adds nothing and leaves the title bare.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameState s = fixtureState();
    s.proposals = c.proposals;
    s.pendingEvents = c.events;
    world(std::move(s));
    const DipInboxView view = dipInboxView(*controller);
    EXPECT_EQ(view.tabTitle, c.title);
    // The title goes without a number exactly when the inbox is empty, so the case needs no
    // separate field for it.
    EXPECT_EQ(view.empty, c.title == QStringLiteral("الوارد"));
    DiplomacySheet* sheet = show(kDipTabInbox);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(tabLabel(sheet, "inbox"), c.title);
    // The hint never stands beside a card.
    const bool hint = sheet->findChild<QWidget*>(QStringLiteral("dip-inbox-empty")) != nullptr;
    // One card of either kind is enough, so the proposals and the first event are looked for
    // together.
    const bool cards = !sheet->findChildren<ProposalCard*>().empty() ||
                       sheet->findChild<QWidget*>(QStringLiteral("dip-event-0")) != nullptr;
    // The two booleans must differ: either the hint or at least one card is shown, never both and
    // never neither.
    EXPECT_NE(hint, cards);
    EXPECT_EQ(hint, view.empty);
    // The sheet has to be gone before the next pass replaces the controller it shows.
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    settle();
  }
}

TEST_F(DiplomacySheetTest, InboxListsEventsAboveProposalsNewestFirst) {
  GameState s = fixtureState();
  // Day 12 is the newest but goes to Kestria, so it must not appear. Ids 2 and 4 share day 9,
  // which tests that ties keep the order of the state.
  s.proposals = {proposalTo(1, country::arvand, 5), proposalTo(2, country::arvand, 9),
                 proposalTo(3, country::kestria, 12), proposalTo(4, country::arvand, 9)};
  // The first event has a province and a neighbour to fill the title's two markers; the second has
  // an id that riotCatalog does not hold.
  s.pendingEvents = {
      PendingEvent{.eventId = "riot",
                   .country = country::arvand,
                   .day = 2,
                   .province = fixture::province::arvNorth,
                   .neighbor = country::baltora},
      PendingEvent{.eventId = "gone", .country = country::arvand, .day = 3},
  };
  world(std::move(s));
  const DipInboxView view = dipInboxView(*controller);
  ASSERT_EQ(view.events.size(), 2u);
  EXPECT_EQ(view.events[0].title, QStringLiteral("اضطرابات في الشمال بتحريض من بالتورا"));
  EXPECT_EQ(view.events[1].title, QString());  // the catalogue lacks it: a card all the same
  std::vector<std::int64_t> ids;
  for (const Proposal& p : view.proposals) ids.push_back(p.id);
  EXPECT_EQ(ids, (std::vector<std::int64_t>{2, 4, 1}));  // day 9 twice in the world's order, then day 5

  DiplomacySheet* sheet = show(kDipTabInbox);
  ASSERT_NE(sheet, nullptr);
  auto* first = findByName<QWidget>(sheet, QStringLiteral("dip-event-0"));
  auto* second = findByName<QWidget>(sheet, QStringLiteral("dip-event-1"));
  auto* newest = findByName<QWidget>(sheet, QStringLiteral("dip-proposal-2"));
  auto* oldest = findByName<QWidget>(sheet, QStringLiteral("dip-proposal-1"));
  // The positions below are read from these pointers, so the test stops here if a card is missing.
  ASSERT_TRUE(first && second && newest && oldest);
  // y() is measured within the parent widget, so these comparisons describe the order down the
  // page for cards in one column.
  EXPECT_LT(first->y(), second->y());
  EXPECT_LT(second->y(), newest->y());
  EXPECT_LT(newest->y(), oldest->y());
  EXPECT_EQ(sheet->findChild<QWidget*>(QStringLiteral("dip-proposal-3")), nullptr);

  // The card was looked up as a plain widget; the cast relies on event cards being buttons.
  static_cast<QAbstractButton*>(first)->click();
  settle();
  // The request carries the clicked event itself, so the dialog opens for the first card and not
  // for the other one.
  EXPECT_EQ(navigator.last<ShowEventDialog>().event.eventId, "riot");
}

// An offer arriving above the card under a resting pointer leaves that card where it stood; with the
// pointer elsewhere the page keeps its scroll as before and the card moves down.
TEST_F(DiplomacySheetTest, ANewOfferDoesNotPushTheCardUnderThePointer) {
  for (const bool pointerOver : {true, false}) {
    SCOPED_TRACE(pointerOver);
    GameState s = fixtureState();
    // The offers expire on days 31 to 38, so on day 30 all eight are still open.
    s.day = 30;
    // Newest first puts ids 8, 7 and 6 above the watched card 5, which leaves cards on both sides
    // of it.
    for (std::int64_t id = 1; id <= 8; ++id) s.proposals.push_back(proposalTo(id, country::arvand, id));
    world(std::move(s));
    DiplomacySheet* sheet = show(kDipTabInbox);
    ASSERT_NE(sheet, nullptr);
    const QString read = QStringLiteral("dip-proposal-5");
    auto* card = findByName<QWidget>(sheet, read);
    ASSERT_NE(card, nullptr);
    QScrollArea* scroll = nullptr;
    // Climbs from the card through its parents to the scroll area around it, since positions are
    // compared inside that viewport.
    for (QWidget* w = card; w && !scroll; w = w->parentWidget()) scroll = qobject_cast<QScrollArea*>(w);
    ASSERT_NE(scroll, nullptr);
    auto topOf = [&] {
      // The card is looked up again at each call because a redraw may have replaced the widget; a
      // missing card gives -1.
      QWidget* now = findByName<QWidget>(sheet, read);
      return now ? now->mapTo(scroll->viewport(), QPoint(0, 0)).y() : -1;
    };
    const int before = topOf();
    // The pointer rests at the card's centre in one pass and far outside the window in the other,
    // which is the single difference between the two.
    QCursor::setPos(pointerOver ? card->mapToGlobal(card->rect().center()) : QPoint(-1000, -1000));

    controller->stateForTests().proposals.push_back(proposalTo(9, country::arvand, 29));  // newest: on top
    controller->refresh();
    settle();
    ASSERT_NE(findByName<QWidget>(sheet, QStringLiteral("dip-proposal-9")), nullptr);
    if (pointerOver) {
      // The page has grown by a card above this one, so an unchanged viewport position means the
      // scroll moved by the same amount.
      EXPECT_EQ(topOf(), before);
    } else {
      // With the scroll left alone, the new card on top pushes this one down by its height.
      EXPECT_GT(topOf(), before);
    }
    // Moves the pointer away so that it does not rest on a card in the next pass or in a later
    // test.
    QCursor::setPos(-1000, -1000);
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    settle();
  }
}

// ---- The tiles -------------------------------------------------------------------------------

TEST_F(DiplomacySheetTest, CouncilTileShowsVotesThenViolationsAndCountsBoth) {
  struct Case {
    int votes;
    int violations;
    QString subtitle;
    int badge;
  };
  // Votes take the subtitle whenever there are any, yet the badge still adds the violations: 2
  // votes and 1 violation show the votes text with a badge of 3. Violations get the subtitle only
  // when no vote waits.
  const std::vector<Case> cases = {
      {2, 1, QStringLiteral("2 بانتظار صوتك"), 3},
      {1, 0, QStringLiteral("1 بانتظار صوتك"), 1},
      {0, 4, QStringLiteral("4 مخالفة مفتوحة"), 4},
      {0, 0, QStringLiteral("القرارات والانتخابات"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subtitle.toStdString());
    // The function takes the two counts directly, so these cases need no world.
    const TileView t = councilTile(c.votes, c.violations);
    EXPECT_EQ(t.subtitle, c.subtitle);
    EXPECT_EQ(t.count, c.badge);
    EXPECT_EQ(t.key, QStringLiteral("dip-council"));
    EXPECT_EQ(t.title, QStringLiteral("مجلس الأمن"));
  }
}

TEST_F(DiplomacySheetTest, BlocTileShowsThePlayersFirstBlocAndApplicantsOnlyWithAcceptPower) {
  struct Case {
    const char* what;
    std::vector<Bloc> blocs;
    unsigned int color;
    QString title;
    QString subtitle;
    int badge;
    TileAction action;
  };
  // The player leads this bloc and may therefore see its two applicants. Its own colour shows that
  // the tile takes the bloc's colour.
  Bloc led = dipBloc("led", {country::arvand, country::kestria}, country::arvand);
  led.color = 0xFF112233;
  led.applicants = {country::baltora, country::sundar};
  // The player is a member but Kestria leads, so the waiting applicant must not be counted for the
  // player.
  Bloc plain = dipBloc("plain", {country::kestria, country::arvand}, country::kestria);
  plain.applicants = {country::baltora};
  // The same bloc with one difference: the player holds role 1, which carries the accept power.
  // The badge then goes from 0 to 1.
  Bloc granted = plain;
  granted.roles = {BlocRole{.id = 1, .name = "نائب", .powers = {BlocPower::accept}}};
  granted.holders.insertOrAssign(country::arvand, 1);
  Bloc other = dipBloc("other", {country::baltora}, country::baltora);
  // The leader's case lists a bloc without the player first, so taking the first bloc of the world
  // instead of the player's first would fail.
  const std::vector<Case> cases = {
      {"no bloc",
       {other},
       Kit::teal,
       QStringLiteral("إدارة التكتل"),
       QStringLiteral("أسس تكتلاً أو انضم"),
       0,
       TileAction::blocsTab},
      {"the leader",
       {other, led},
       0xFF112233,
       QStringLiteral("تكتلي"),
       QStringLiteral("تكتل led"),
       2,
       TileAction::blocManager},
      {"a member without the power",
       {plain},
       0xFF3366CC,
       QStringLiteral("تكتلي"),
       QStringLiteral("تكتل plain"),
       0,
       TileAction::blocManager},
      {"a member granted it",
       {granted},
       0xFF3366CC,
       QStringLiteral("تكتلي"),
       QStringLiteral("تكتل plain"),
       1,
       TileAction::blocManager},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameState s = fixtureState();
    s.blocs = c.blocs;
    world(std::move(s));
    const TileView t = shortcutsView(*controller).bloc;
    EXPECT_EQ(t.key, QStringLiteral("dip-bloc"));
    EXPECT_EQ(t.color, c.color);
    EXPECT_EQ(t.title, c.title);
    EXPECT_EQ(t.subtitle, c.subtitle);
    EXPECT_EQ(t.count, c.badge);
    EXPECT_EQ(t.action, c.action);
  }
}

TEST_F(DiplomacySheetTest, TilesOpenTheCouncilTheBlocOrTheBlocsTabAndPickATreatyPartner) {
  GameState s = fixtureState();
  s.blocs = {dipBloc("ours", {country::arvand}, country::arvand)};
  world(std::move(s));
  DiplomacySheet* sheet = show();
  ASSERT_NE(sheet, nullptr);

  click(sheet, QStringLiteral("dip-council"));
  navigator.last<ShowCouncilSheet>();
  click(sheet, QStringLiteral("dip-bloc"));
  EXPECT_EQ(navigator.last<ShowBlocManager>().bloc, "ours");

  // Without a bloc the tile moves to the blocs tab and opens nothing.
  controller->stateForTests().blocs.clear();
  // Clearing the list changes only the state; the tile learns that the bloc is gone through this
  // refresh.
  controller->refresh();
  settle();
  // The number of requests so far, to show that the next click changes the tab without asking for
  // another screen.
  const std::size_t asked = navigator.requests.size();
  click(sheet, QStringLiteral("dip-bloc"));
  EXPECT_EQ(sheet->tab(), kDipTabBlocs);
  EXPECT_EQ(navigator.requests.size(), asked);

  // The treaty tile asks for a country, then opens the builder for it while the sheet stands.
  click(sheet, QStringLiteral("dip-treaty"));
  EXPECT_EQ(navigator.last<PickCountry>().title, QStringLiteral("لمن تقترح المعاهدة؟"));
  // The index of the request just made, by which the test answers that very question and not an
  // earlier one.
  const std::size_t picked = navigator.requests.size() - 1;
  navigator.complete<PickCountry>(picked, std::optional<std::int64_t>(country::kestria));
  EXPECT_EQ(navigator.last<ShowTreatyBuilder>().country, country::kestria);
  click(sheet, QStringLiteral("dip-treaty"));
  const std::size_t none = navigator.requests.size() - 1;
  // An empty choice means no country was picked, so the picker's own request must stay the last
  // one.
  navigator.complete<PickCountry>(none, std::optional<std::int64_t>());
  EXPECT_EQ(navigator.requests.size(), none + 1);
  // A choice that comes back after the sheet closed opens nothing.
  click(sheet, QStringLiteral("dip-treaty"));
  const std::size_t late = navigator.requests.size() - 1;
  // The picker's answer is held back until the sheet is closed and destroyed, so the callback has
  // to cope with a sheet that no longer exists.
  for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
  settle();
  navigator.complete<PickCountry>(late, std::optional<std::int64_t>(country::kestria));
  EXPECT_EQ(navigator.requests.size(), late + 1);
}

// ---- Relations -------------------------------------------------------------------------------

TEST_F(DiplomacySheetTest, RelationsFiltersOrderOrNarrowTheSearchedCountries) {
  GameState s = fixtureState();
  s.setRelation(country::arvand, country::baltora, 40);
  s.setRelation(country::arvand, country::kestria, -30);
  s.setRelation(country::arvand, country::sundar, 10);
  s.setRelation(country::arvand, country::mirel, 40);
  // Ranks by country index, the player's being 1. Among the others Kestria has 2, Mirel 3, Baltora
  // 4 and Sundar 5, an order that matches neither the relations nor the atlas.
  const std::int64_t ranks[] = {1, 4, 2, 5, 3};
  for (int c = 0; c < country::count; ++c) s.countries[static_cast<std::size_t>(c)].rank = ranks[c];
  world(std::move(s));
  // The expected list is built from the world's own land borders, in ascending country index, so
  // it follows the map if that changes.
  std::vector<int> neighbours;
  for (int c = 0; c < country::count; ++c)
    if (c != country::arvand && controller->sim().index.landNeighbors(country::arvand).contains(c))
      neighbours.push_back(c);
  ASSERT_FALSE(neighbours.empty());
  // With all four others as neighbours the filter would leave nothing out and the case would prove
  // nothing.
  ASSERT_LT(neighbours.size(), 4u);

  struct Case {
    int filter;
    QString search;
    std::vector<int> expected;
  };
  using namespace country;
  // Relations of 40, 40, 10 and -30 give the friends' order. The rivals' order is not its mirror,
  // because Baltora stays before Mirel in both. A search is trimmed first, so blanks alone leave
  // the list whole.
  const std::vector<Case> cases = {
      {kRelFriends, {}, {baltora, mirel, sundar, kestria}},  // equal relations keep the atlas order
      {kRelRivals, {}, {kestria, sundar, baltora, mirel}},
      {kRelStrongest, {}, {kestria, mirel, baltora, sundar}},
      {kRelNeighbours, {}, neighbours},
      {kRelFriends, QStringLiteral("  كستريا "), {kestria}},
      {kRelFriends, QStringLiteral("   "), {baltora, mirel, sundar, kestria}},
      {kRelRivals, QStringLiteral("لا دولة"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.filter) + " " + c.search.toStdString());
    EXPECT_EQ(countries(relationRows(*controller, {.search = c.search, .filter = c.filter})), c.expected);
  }

  // A dead country is not listed.
  controller->stateForTests().countries[country::mirel].alive = false;
  // No refresh is needed here, since relationRows reads the state at each call. With Mirel gone
  // the rest keep their order by relation.
  EXPECT_EQ(countries(relationRows(*controller, {})), (std::vector<int>{baltora, sundar, kestria}));
}

TEST_F(DiplomacySheetTest, RelationRowsShowWarBeforeAllianceThenTheRankAndTheRelation) {
  GameState s = fixtureState();
  // The halves and tenths are there for the rounding: -62.5 is shown as -63, away from zero, and
  // 37.4 as 37.
  s.setRelation(country::arvand, country::baltora, -62.5);
  s.setRelation(country::arvand, country::kestria, 37.4);
  s.countries[country::sundar].rank = 7;
  // Baltora is given both a pact and a war, so its row has to choose between the two words.
  signTreaty(s, TreatyType::defensePact, country::arvand, country::baltora);
  startWar(s, country::arvand, country::baltora);
  signTreaty(s, TreatyType::defensePact, country::arvand, country::kestria);
  world(std::move(s));
  // Keyed by country, so the checks do not depend on the order of the rows.
  std::map<int, RelationRowView> rows;
  for (const RelationRowView& r : relationRows(*controller, {})) rows[r.country] = r;

  EXPECT_EQ(rows[country::baltora].subtitle, QStringLiteral("حرب"));  // allied too
  EXPECT_EQ(rows[country::baltora].subtitleColor, Kit::red);
  EXPECT_EQ(rows[country::kestria].subtitle, QStringLiteral("حليف"));
  EXPECT_EQ(rows[country::kestria].subtitleColor, Kit::grey);
  EXPECT_EQ(rows[country::sundar].subtitle, QStringLiteral("الترتيب #7"));
  EXPECT_EQ(rows[country::sundar].subtitleColor, Kit::grey);

  // The meter maps relations from -100 to 100 onto 0 to 1, here 37.5 / 200 = 0.1875, and uses the
  // exact value rather than the rounded number.
  EXPECT_DOUBLE_EQ(rows[country::baltora].meter, (100 - 62.5) / 200);
  EXPECT_EQ(rows[country::baltora].number, QStringLiteral("-63"));
  EXPECT_EQ(rows[country::kestria].number, QStringLiteral("37"));
  // The colour is also taken from the unrounded relation.
  EXPECT_EQ(rows[country::baltora].numberColor, GamePalette::relation(-62.5).rgba());
  EXPECT_EQ(rows[country::baltora].name, QStringLiteral("بالتورا"));
  EXPECT_EQ(rows[country::baltora].flag, QStringLiteral("BAL"));
}

TEST_F(DiplomacySheetTest, NeighboursFilterIsEmptyForAPlayerWithoutLandNeighbours) {
  GameState s = fixtureState();
  s.player = country::mirel;
  world(std::move(s));
  // The case depends on the map giving Mirel no land border, so this is confirmed before the
  // filter is tried.
  ASSERT_TRUE(controller->sim().index.landNeighbors(country::mirel).empty());
  EXPECT_TRUE(relationRows(*controller, {.filter = kRelNeighbours}).empty());
  // The other four countries are there without the filter, so the empty result above comes from
  // the filter itself.
  EXPECT_EQ(relationRows(*controller, {}).size(), 4u);
}

TEST_F(DiplomacySheetTest, RelationsKeepSearchAndFilterAcrossTabsAndRedrawsAndChangeRowsInPlace) {
  world();
  DiplomacySheet* sheet = show();
  ASSERT_NE(sheet, nullptr);
  auto* list = findByName<QListView>(sheet, QStringLiteral("dip-relations"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->model()->rowCount(), 4);

  auto* search = findByName<QLineEdit>(sheet, QStringLiteral("dip-search"));
  ASSERT_NE(search, nullptr);
  // No country's name contains this text, so the list must empty while the controls around it
  // remain.
  search->setText(QStringLiteral("لا دولة"));
  settle();
  EXPECT_EQ(list->model()->rowCount(), 0);  // an empty list under the field and the chips
  EXPECT_TRUE(findByName<QWidget>(sheet, QStringLiteral("dip-filter-0"))->isVisible());
  // The typed text starts with a space: the stored search is trimmed, while the field goes on
  // showing what was typed.
  search->setText(QStringLiteral(" ا"));
  settle();
  EXPECT_EQ(sheet->relations().search, QStringLiteral("ا"));
  click(sheet, QStringLiteral("dip-filter-1"));
  EXPECT_EQ(sheet->relations().filter, kRelRivals);
  // The chips exclude each other, so choosing one has to clear the other.
  EXPECT_TRUE(findByName<ChoiceChip>(sheet, QStringLiteral("dip-filter-1"))->selected());
  EXPECT_FALSE(findByName<ChoiceChip>(sheet, QStringLiteral("dip-filter-0"))->selected());

  click(sheet, QStringLiteral("dip-tab-treaties"));
  click(sheet, QStringLiteral("dip-tab-relations"));
  // A day changes the rows' data: no new list, no reset of the model.
  QSignalSpy resets(list->model(), &QAbstractItemModel::modelReset);
  QSignalSpy changes(list->model(), &QAbstractItemModel::dataChanged);
  // Baltora stays first of the rivals: the same rows in the same order.
  controller->stateForTests().setRelation(country::arvand, country::baltora, -5);
  controller->refresh();
  settle();
  // The same pointer means the list widget itself survived the redraw, and its scroll position and
  // selection need not be rebuilt.
  EXPECT_EQ(findByName<QListView>(sheet, QStringLiteral("dip-relations")), list);
  EXPECT_EQ(resets.count(), 0);
  // One refresh gives one dataChanged signal, not one for each row.
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(sheet->relations().search, QStringLiteral("ا"));
  EXPECT_EQ(sheet->relations().filter, kRelRivals);
  // The redraw must not write the trimmed search back into the field, which would disturb someone
  // who is still typing.
  EXPECT_EQ(search->text(), QStringLiteral(" ا"));

  // A row opens its country's dossier.
  const QModelIndex first = list->model()->index(0, 0);
  // The row keeps its country index under UserRole, so the expected dossier is read from the row
  // that is about to be clicked.
  const int country = list->model()->data(first, Qt::UserRole).toInt();
  // visualRect is given in viewport coordinates, so the click goes to the viewport and not to the
  // list.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
  settle();
  EXPECT_EQ(navigator.last<ShowCountrySheet>().country, country);

  // Reopened, the sheet starts again.
  for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
  settle();
  sheet = show();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->relations().search, QString());
  EXPECT_EQ(sheet->relations().filter, kRelFriends);
  EXPECT_TRUE(findByName<ChoiceChip>(sheet, QStringLiteral("dip-filter-0"))->selected());
}

// ---- Treaties --------------------------------------------------------------------------------

TEST_F(DiplomacySheetTest, TreatiesInTypeOrderWithTheirEndAndCancelExceptReparationsAndVassal) {
  GameState s = fixtureState();
  s.day = 100;
  // The end day is set and the id copied before the next signing, because adding to the list could
  // leave this reference stale.
  Treaty& trade = signTreaty(s, TreatyType::freeTrade, country::arvand, country::baltora);
  trade.endDay = 145;
  const std::int64_t tradeId = trade.id;
  // Here the player is the second party, so the row's title must still name the other side,
  // Kestria.
  const std::int64_t vassalId = signTreaty(s, TreatyType::vassal, country::kestria, country::arvand).id;
  const std::int64_t reparationsId =
      signTreaty(s, TreatyType::reparations, country::arvand, country::sundar).id;
  const std::int64_t pactId = signTreaty(s, TreatyType::defensePact, country::arvand, country::mirel).id;
  signTreaty(s, TreatyType::freeTrade, country::kestria, country::sundar);  // not the player's
  world(std::move(s));

  // The expected order is made separately: the player's treaties sorted by type, with a stable
  // sort so that equal types keep the state's order.
  std::vector<const Treaty*> mine = controller->state().treatiesOf(country::arvand);
  std::stable_sort(mine.begin(), mine.end(),
                   [](auto* a, auto* b) { return enumIndex(a->type) < enumIndex(b->type); });
  const std::vector<TreatyRowView> rows = treatyRows(*controller);
  // Five treaties were signed, and the one between Kestria and Sundar is left out.
  ASSERT_EQ(rows.size(), 4u);
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].id, mine[i]->id);
  const auto names = treatyNames();
  std::map<std::int64_t, TreatyRowView> byId;
  for (const TreatyRowView& r : rows) byId[r.id] = r;
  EXPECT_EQ(byId[tradeId].title,
            QString::fromStdString(names.at(TreatyType::freeTrade)) + QStringLiteral(" — بالتورا"));
  EXPECT_EQ(byId[vassalId].title,
            QString::fromStdString(names.at(TreatyType::vassal)) + QStringLiteral(" — كستريا"));
  // The end day 145 less the current day 100 leaves 45 days.
  EXPECT_EQ(byId[tradeId].subtitle, QStringLiteral("تنتهي خلال 45 يوماً"));
  EXPECT_EQ(byId[pactId].subtitle, QStringLiteral("دائمة"));
  EXPECT_TRUE(byId[tradeId].cancel);
  EXPECT_TRUE(byId[pactId].cancel);
  EXPECT_FALSE(byId[vassalId].cancel);
  EXPECT_FALSE(byId[reparationsId].cancel);

  DiplomacySheet* sheet = show(kDipTabTreaties);
  ASSERT_NE(sheet, nullptr);
  // For these two types the button does not exist at all, rather than being shown and disabled.
  EXPECT_EQ(sheet->findChild<QWidget*>(QStringLiteral("dip-cancel-") + QString::number(vassalId)), nullptr);
  EXPECT_EQ(sheet->findChild<QWidget*>(QStringLiteral("dip-cancel-") + QString::number(reparationsId)),
            nullptr);
  EXPECT_EQ(sheet->findChild<QWidget*>(QStringLiteral("dip-treaties-empty")), nullptr);
  // Sent at once, without a question.
  click(sheet, QStringLiteral("dip-cancel-") + QString::number(tradeId));
  EXPECT_TRUE(app.findChildren<DialogRoute*>().empty());
  bool active = false;
  // The result is false both when the treaty is kept as inactive and when it is removed.
  for (const Treaty& t : controller->state().treaties) active |= t.id == tradeId && t.active;
  EXPECT_FALSE(active);
  settle();
  EXPECT_EQ(sheet->findChild<QWidget*>(QStringLiteral("dip-treaty-") + QString::number(tradeId)), nullptr);
}

// Against a player the cancel first says what it costs, by the path the command will take; against a
// computer, or where the command refuses anyway, it goes at once as before.
TEST_F(DiplomacySheetTest, EndingATreatyWithAPlayerSaysItsCostFirst) {
  // Marks where the Council's penalty goes in an expected text. The penalty depends on the treaty
  // type and is worded by the diplomacy system, so it is filled in once the case has its world.
  const QString penaltyOf = QStringLiteral("{penalty}");
  // Each case describes one treaty and the question expected for it. The flags pick the parties,
  // the end day and the terms that decide which path the command takes.
  struct Case {
    const char* name;
    TreatyType type;
    bool hostIsPlayer;  // the player is party b
    bool permanent;
    bool askedBefore;  // "endBy" is the player's
    bool human;
    bool fromBloc;
    std::optional<QString> text;  // none: no question
    QString accept = QStringLiteral("ألغِ المعاهدة");
  };
  // The price of ending an ordinary treaty: 4 points of reputation and 10 of relation. The base
  // case reuses this text from the word for the reputation loss onwards.
  const QString trade = QStringLiteral(
      "إلغاؤها من طرف واحد له ثمن: تنخفض سمعتنا 4 نقاط وعلاقتنا بـبالتورا 10 نقاط، "
      "ويحق لـبالتورا أن تقاضينا أمام المحكمة الدولية.");
  // The heavier price of a breach, 12 and 30 points. It holds the cost alone, so the defence pact
  // and the second request can each put their own opening before it.
  const QString breachCost = QStringLiteral(
      "تنخفض سمعتنا 12 نقطة وعلاقتنا بـبالتورا 30 نقطة، ويحق لـبالتورا أن "
      "تقاضينا أمام المحكمة الدولية.");
  const Case cases[] = {
      {"a trade treaty with a player", TreatyType::freeTrade, false, false, false, true, false, trade},
      {"a defence pact with a player", TreatyType::defensePact, false, false, false, true, false,
       QStringLiteral("إلغاؤها من طرف واحد له ثمن: ") + breachCost},
      {"a permanent treaty, first asked", TreatyType::defensePact, false, true, false, true, false,
       QStringLiteral(
           "المعاهدة الدائمة لا تنتهي إلا بموافقة الطرفين: يصل إلى بالتورا طلب إنهائها، فإن وافق انتهت "
           "بلا عقوبات على أحد. وإن رفض أو تأخر فإلغاؤها مرة ثانية ينقضها من طرفنا وحدنا."),
       QStringLiteral("اطلب إنهاءها")},
      {"a permanent treaty asked before", TreatyType::defensePact, false, true, true, true, false,
       QStringLiteral("نقضها الآن من طرف واحد يفرض علينا مجلس الأمن ") + penaltyOf + QStringLiteral("، و") +
           breachCost},
      {"a base closed by its host", TreatyType::baseRights, true, false, false, true, false,
       QStringLiteral("تعود قوات بالتورا من القاعدة، ويفرض علينا مجلس الأمن ") + penaltyOf +
           QStringLiteral("، و") + trade.mid(trade.indexOf(QStringLiteral("تنخفض")))},
      {"a trade treaty with a computer", TreatyType::freeTrade, false, false, false, false, false,
       std::nullopt},
      {"access that comes from a bloc", TreatyType::militaryAccess, false, true, false, true, true,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState s = fixtureState();
    s.day = 100;
    s.settings.online = true;
    s.settings.minutesPerDay = 10;
    // Who is a player is decided by this list: with Baltora in it the other side is a person,
    // without it a computer.
    s.players =
        c.human ? std::vector<int>{country::arvand, country::baltora} : std::vector<int>{country::arvand};
    // The first country passed becomes party a, so swapping the two makes the player the host of
    // the base.
    Treaty& t = c.hostIsPlayer ? signTreaty(s, c.type, country::baltora, country::arvand)
                               : signTreaty(s, c.type, country::arvand, country::baltora);
    // A treaty without an end day is permanent; the others run to day 400, which is 300 days away.
    if (c.permanent)
      t.endDay.reset();
    else
      t.endDay = 400;
    // Records that the player has asked for the end before, which turns the next cancel of a
    // permanent treaty into a breach.
    if (c.askedBefore) t.terms["endBy"] = country::arvand;
    if (c.fromBloc) t.terms["bloc"] = true;
    // The id is copied now because the state, and the treaty with it, is moved into the controller
    // on the next line.
    const std::int64_t id = t.id;
    world(std::move(s));
    const Treaty& kept = controller->state().treaties.back();
    const std::optional<ConfirmAsk> ask = treatyEndAsk(*controller, kept);
    // Both sides must agree on whether a question is asked at all. The assertion also makes it
    // certain that the expected text exists below.
    ASSERT_EQ(ask.has_value(), c.text.has_value());
    if (!ask) continue;
    QString text = *c.text;
    // Texts without the marker pass through unchanged.
    text.replace(penaltyOf, QString::fromStdString(controller->sim().diplomacy().breachPenaltyText(c.type)));
    EXPECT_EQ(ask->text, text);
    EXPECT_EQ(ask->title, QStringLiteral("إلغاء معاهدة ") + QString::fromStdString(treatyNames().at(c.type)) +
                              QStringLiteral(" مع بالتورا"));
    EXPECT_EQ(ask->accept, c.accept);
    EXPECT_EQ(ask->cancel, QStringLiteral("تراجع"));
    const std::vector<TreatyRowView> rows = treatyRows(*controller);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, id);
    // The row has to carry the same question, since the cancel button asks with what its row
    // holds.
    ASSERT_TRUE(rows[0].endAsk);
    EXPECT_EQ(rows[0].endAsk->text, text);
  }
}

// The question comes before the command: "تراجع" leaves the treaty standing, the accept ends it.
TEST_F(DiplomacySheetTest, TheCancelAgainstAPlayerWaitsForItsYes) {
  GameState s = fixtureState();
  s.day = 100;
  s.settings.online = true;
  s.players = {country::arvand, country::baltora};
  Treaty& trade = signTreaty(s, TreatyType::freeTrade, country::arvand, country::baltora);
  trade.endDay = 400;
  const std::int64_t id = trade.id;
  world(std::move(s));
  DiplomacySheet* sheet = show(kDipTabTreaties);
  ASSERT_NE(sheet, nullptr);
  // Reads the treaty from the live state at each call, so one helper serves before and after the
  // answer.
  auto active = [&] {
    for (const Treaty& t : controller->state().treaties)
      if (t.id == id) return t.active;
    return false;
  };
  // The refusal comes first, because accepting ends the treaty and would leave no button for a
  // second pass.
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    click(sheet, QStringLiteral("dip-cancel-") + QString::number(id));
    QList<DialogRoute*> open;
    // The dialog closed in the first pass may still await deletion, so only open ones are counted.
    for (DialogRoute* d : app.findChildren<DialogRoute*>())
      if (!d->closed()) open << d;
    ASSERT_EQ(open.size(), 1);
    // The treaty still stands while the question is open, so the click alone has sent nothing.
    EXPECT_TRUE(active());
    click(open.front(), yes ? QStringLiteral("ask-accept") : QStringLiteral("ask-cancel"));
    EXPECT_EQ(active(), !yes);
  }
}

TEST_F(DiplomacySheetTest, NoTreatiesShowOnlyTheHint) {
  world();
  DiplomacySheet* sheet = show(kDipTabTreaties);
  ASSERT_NE(sheet, nullptr);
  EXPECT_NE(findByName<QWidget>(sheet, QStringLiteral("dip-treaties-empty")), nullptr);
  EXPECT_TRUE(treatyRows(*controller).empty());
}

// ---- Blocs -----------------------------------------------------------------------------------

TEST_F(DiplomacySheetTest, ABlocCardCountsTheMembersBeyondItsFourteenNames) {
  // The wording follows Arabic counting: one and two have forms of their own, 3 to 10 take the
  // plural, and 11 and above, 100 included, take the singular. A null tail means nothing follows
  // the fourteen names.
  const std::pair<int, const char*> cases[] = {
      {14, nullptr},         {15, " ودولة أخرى"},    {16, " ودولتان أخريان"},  {17, " و3 دول أخرى"},
      {24, " و10 دول أخرى"}, {25, " و11 دولة أخرى"}, {114, " و100 دولة أخرى"},
  };
  for (const auto& [size, tail] : cases) {
    SCOPED_TRACE(size);
    std::vector<std::int64_t> members;
    // Cycles through countries 1 to 3, since the small world has too few for long lists. The card
    // counts entries, so the repeats do no harm.
    for (int i = 0; i < size; ++i) members.push_back(i % 3 + 1);
    GameState s = fixtureState();
    s.blocs = {dipBloc("big", members, country::baltora)};
    world(std::move(s));
    const QString text = blocsTabView(*controller).cards.at(0).members;
    // Fourteen names; with no more members the last of them ends the list.
    const QString end =
        tail ? QString::fromUtf8(tail) : qtext(controller->state().nameOf(static_cast<int>(members[13])));
    // Fourteen names need 13 separators at any size, because the tail is joined by its own "و" and
    // adds no comma.
    EXPECT_EQ(text.count(QStringLiteral("، ")), 13);
    EXPECT_TRUE(text.endsWith(end)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("…")));
  }
}

TEST_F(DiplomacySheetTest, BlocCardsPutThePlayersFirstThenTheLargestAndNameFourteenMembers) {
  using namespace country;
  std::vector<std::int64_t> fourteen, fifteen;
  for (int i = 0; i < 14; ++i) fourteen.push_back(i % 3 + 1);  // Mirel comes fifteenth only
  fifteen = fourteen;
  // The fifteenth member differs from the others, so its name would be noticed if the card went
  // past fourteen.
  fifteen.push_back(mirel);
  Bloc led = dipBloc("led", {arvand}, arvand);
  Bloc asked = dipBloc("asked", {kestria, arvand}, kestria);
  asked.applicants = {sundar, baltora};
  Bloc big = dipBloc("big", fifteen, baltora, "energy");
  // The kind is one without a label, so the card is expected to show the raw word.
  Bloc mid = dipBloc("mid", fourteen, kestria, "oddkind");
  Bloc small = dipBloc("small", {sundar, mirel}, sundar);
  small.applicants = {arvand};
  Bloc tie = dipBloc("tie", {kestria, mirel}, kestria);
  GameState s = fixtureState();
  // Listed out of order on purpose. The player's blocs come first by size, asked with 2 and led
  // with 1, then big with 15, mid with 14, and small before tie, as both have 2 and keep this
  // order.
  s.blocs = {small, big, led, tie, mid, asked};
  world(std::move(s));

  BlocsTabView view = blocsTabView(*controller);
  std::vector<std::string> order;
  for (const BlocCardView& c : view.cards) order.push_back(c.id);
  EXPECT_EQ(order, (std::vector<std::string>{"asked", "led", "big", "mid", "small", "tie"}));
  EXPECT_FALSE(view.season);

  std::map<std::string, BlocCardView> cards;
  for (const BlocCardView& c : view.cards) cards[c.id] = c;
  EXPECT_EQ(cards["big"].members.count(QStringLiteral("، ")), 13);
  EXPECT_TRUE(cards["big"].members.endsWith(QStringLiteral(" ودولة أخرى")));
  EXPECT_FALSE(cards["big"].members.contains(QStringLiteral("ميريل")));
  EXPECT_EQ(cards["mid"].members.count(QStringLiteral("، ")), 13);
  EXPECT_FALSE(cards["mid"].members.contains(QStringLiteral("…")));
  EXPECT_EQ(cards["big"].leaderLine, QStringLiteral("القيادة: بالتورا · 15 عضواً"));
  EXPECT_EQ(cards["big"].kind, QStringLiteral("كارتل طاقة"));
  EXPECT_EQ(cards["mid"].kind, QStringLiteral("oddkind"));

  EXPECT_EQ(cards["led"].standing, DipStanding::member);
  EXPECT_EQ(cards["led"].manageLabel, QStringLiteral("إدارة التكتل"));
  EXPECT_EQ(cards["asked"].manageLabel, QStringLiteral("التكتل والأعضاء"));
  EXPECT_EQ(cards["small"].standing, DipStanding::applicant);
  EXPECT_EQ(cards["tie"].standing, DipStanding::outsider);
  // The expected percentage comes from the same rule the executor uses, rounded to a whole number
  // as on the button.
  const double chance = controller->sim().diplomacy().blocJoinChance(*bloc("tie"), arvand);
  EXPECT_EQ(cards["tie"].joinLabel, QStringLiteral("طلب الانضمام (فرصة ") +
                                        QString::number(std::llround(100 * chance)) + QStringLiteral("%)"));

  // A leader with applicants counts them.
  bloc("led")->applicants = {kestria, sundar};
  // The card at index 1 is led, as asked still comes before it; new applicants do not change the
  // order.
  EXPECT_EQ(blocsTabView(*controller).cards[1].manageLabel, QStringLiteral("إدارة التكتل (2 طلب)"));

  // Online, another player's bloc is the leader's to decide, and the season table shows.
  test::FakeOnlineSession link;
  controller->stateForTests().settings.online = true;
  // Kestria, the leader of tie, is now a player, so no chance is shown and the decision is left to
  // that leader.
  controller->stateForTests().players = {arvand, kestria};
  controller->online().setSession(&link);
  view = blocsTabView(*controller);
  EXPECT_TRUE(view.season);
  for (const BlocCardView& c : view.cards)
    if (c.id == "tie") {
      EXPECT_EQ(c.joinLabel, QStringLiteral("طلب الانضمام (يقرر القائد)"));
    }
  // The session is a local object and the controller outlives this function, so the link is taken
  // off before it goes out of scope.
  controller->online().setSession(nullptr);
}

TEST_F(DiplomacySheetTest, BlocButtonsOpenTheManagerLeaveAtOnceAndAskToJoin) {
  using namespace country;
  Bloc ours = dipBloc("ours", {kestria, arvand}, kestria);
  Bloc theirs = dipBloc("theirs", {sundar}, sundar, "economic");
  Bloc waiting = dipBloc("waiting", {baltora}, baltora);
  // The player has already applied here, so the card shows a waiting text in place of a join
  // button.
  waiting.applicants = {arvand};
  GameState s = fixtureState();
  s.blocs = {ours, theirs, waiting};
  s.setRelation(sundar, arvand, 100);
  world(std::move(s));
  DiplomacySheet* sheet = show(kDipTabBlocs);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->findChild<QWidget*>(QStringLiteral("dip-season")), nullptr);
  EXPECT_EQ(label(sheet, QStringLiteral("dip-waiting-waiting")),
            QStringLiteral("طلبنا قيد الانتظار عند قيادة التكتل"));
  EXPECT_EQ(sheet->findChild<QWidget*>(QStringLiteral("dip-join-waiting")), nullptr);

  // Kestria leads this bloc, so the manager opens for an ordinary member too.
  click(sheet, QStringLiteral("dip-manage-ours"));
  EXPECT_EQ(navigator.last<ShowBlocManager>().bloc, "ours");

  // A friend's bloc takes the player in for sure.
  ASSERT_DOUBLE_EQ(controller->sim().diplomacy().blocJoinChance(*bloc("theirs"), arvand), 1);
  EXPECT_EQ(findByName<QAbstractButton>(sheet, QStringLiteral("dip-join-theirs"))->text(),
            QStringLiteral("طلب الانضمام (فرصة 100%)"));
  click(sheet, QStringLiteral("dip-join-theirs"));
  // Exactly one, so joining neither fails nor enters the player twice.
  EXPECT_EQ(std::ranges::count(bloc("theirs")->members, arvand), 1);
  EXPECT_EQ(toast(), QStringLiteral("قُبلت عضويتك في تكتل theirs"));

  click(sheet, QStringLiteral("dip-leave-ours"));
  // Leaving asks nothing: the click has already taken the player out.
  EXPECT_TRUE(app.findChildren<DialogRoute*>().empty());
  EXPECT_EQ(std::ranges::count(bloc("ours")->members, arvand), 0);
  settle();
  // After the redraw the former member is an outsider again and gets the join button.
  EXPECT_NE(sheet->findChild<QWidget*>(QStringLiteral("dip-join-ours")), nullptr);
}

// ---- Founding --------------------------------------------------------------------------------

TEST_F(DiplomacySheetTest, FoundingColourNameAndKinds) {
  // Day 9 and day -1 share a colour, as with a remainder by ten that is never negative; the plain
  // % of C++ would give -1 for the latter.
  const std::pair<std::int64_t, unsigned int> colours[] = {
      {0, 0xFFF59E0B}, {1, 0xFF14B8A6}, {7, 0xFFA78BFA}, {8, 0xFFEC4899}, {9, 0xFF22C55E}, {-1, 0xFF22C55E}};
  for (const auto& [day, colour] : colours) EXPECT_EQ(blocFoundingColor(day), colour) << day;

  world();
  // The founding colour follows from the day, and day 7 gives the 0xFFA78BFA expected in each
  // command below.
  controller->stateForTests().day = 7;
  EXPECT_EQ(blocFoundingName(controller->state()), QStringLiteral("تحالف أرفاند"));
  // Names are trimmed before they are sent, and one that is empty or all blanks becomes the
  // default name.
  const std::pair<QString, std::string> names[] = {
      {QString(), "تكتل جديد"}, {QStringLiteral("   "), "تكتل جديد"}, {QStringLiteral("  حلف  "), "حلف"}};
  for (const auto& [typed, sent] : names) {
    const GameCommand c = blocFoundingCommand(controller->state(), typed, "energy");
    EXPECT_EQ(c, GameCommand::createBloc(sent, "energy", 0xFFA78BFA));
  }
  // The order matters as well as the content, since it is the order in which the dialog offers the
  // kinds.
  std::vector<std::string> kinds;
  for (const BlocKindChoice& k : blocKindChoices()) kinds.push_back(k.kind);
  EXPECT_EQ(kinds,
            (std::vector<std::string>{"military", "economic", "political", "comprehensive", "energy"}));
  EXPECT_EQ(blocKindChoices().front().label, QStringLiteral("حلف عسكري"));
}

TEST_F(DiplomacySheetTest, FoundingDialogSendsTheNameAndKindWithTheSuccessText) {
  world();
  DiplomacySheet* sheet = show(kDipTabBlocs);
  ASSERT_NE(sheet, nullptr);
  click(sheet, QStringLiteral("dip-found"));
  DialogRoute* dialog = app.findChild<DialogRoute*>(QStringLiteral("dip-found-dialog"));
  ASSERT_NE(dialog, nullptr);
  auto* name = findByName<QLineEdit>(dialog, QStringLiteral("dip-found-name"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), QStringLiteral("تحالف أرفاند"));
  // Cancelled, nothing is founded.
  click(dialog, QStringLiteral("dip-found-cancel"));
  EXPECT_TRUE(controller->state().blocs.empty());

  click(sheet, QStringLiteral("dip-found"));
  dialog = nullptr;
  // The cancelled dialog has the same object name and may still exist, so the one that is not
  // closed is taken.
  for (DialogRoute* d : app.findChildren<DialogRoute*>(QStringLiteral("dip-found-dialog")))
    if (!d->closed()) dialog = d;
  ASSERT_NE(dialog, nullptr);
  click(dialog, QStringLiteral("dip-found-kind-political"));
  // Blanks replace the suggested name, so the dialog has to pass the default name on and not this
  // text.
  findByName<QLineEdit>(dialog, QStringLiteral("dip-found-name"))->setText(QStringLiteral("  "));
  click(dialog, QStringLiteral("dip-found-ok"));
  ASSERT_EQ(controller->state().blocs.size(), 1u);
  EXPECT_EQ(controller->state().blocs[0].name, "تكتل جديد");
  EXPECT_EQ(controller->state().blocs[0].kind, "political");
  EXPECT_EQ(toast(), QStringLiteral("تأسس التكتل! ادعُ الدول من ملفاتها."));
  // The world starts with 200 and one founding costs 50; the cancelled dialog before it took
  // nothing.
  EXPECT_DOUBLE_EQ(own().influence, 150);
  settle();
  EXPECT_NE(sheet->findChild<QWidget*>(QStringLiteral("dip-manage-") +
                                       QString::fromStdString(controller->state().blocs[0].id)),
            nullptr);
}

// ---- The sheet -------------------------------------------------------------------------------

TEST_F(DiplomacySheetTest, OpeningRecordsTheVisitStartsOnItsTabAndRedrawsWhileShown) {
  world();
  Navigator real;
  // This test uses a Navigator of its own with the sheet registered, so opening runs the
  // registered route and not the direct call in show().
  registerDiplomacySheet(real);
  real.open(page, controller.get(), ShowDiplomacySheet{});
  runFrame();
  DiplomacySheet* sheet = shown();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->tab(), kDipTabRelations);
  EXPECT_TRUE(controller->guide().visited().contains(QStringLiteral("diplomacy")));
  // The help button is looked up from the window, while the tiles and tabs are found within the
  // sheet.
  EXPECT_NE(findByName<QWidget>(sheet->window(), QStringLiteral("dip-help")), nullptr);
  for (const char* key : {"dip-council", "dip-bloc", "dip-treaty"})
    EXPECT_NE(findByName<DiplomacySheetTile>(sheet, QString::fromLatin1(key)), nullptr);
  EXPECT_TRUE(findByName<QAbstractButton>(sheet, QStringLiteral("dip-tab-relations"))->isChecked());

  // A new proposal shows on the next notification.
  controller->stateForTests().proposals.push_back(proposalTo(5, country::arvand, 1));
  // The proposal was put straight into the state, so this refresh is what tells the open sheet
  // about it. The count changes even though another tab is shown.
  controller->refresh();
  settle();
  EXPECT_EQ(tabLabel(sheet, "inbox"), QStringLiteral("الوارد (1)"));
  click(sheet, QStringLiteral("dip-tab-inbox"));
  EXPECT_NE(findByName<QWidget>(sheet, QStringLiteral("dip-proposal-5")), nullptr);

  // Closed, the sheet is gone and the controller's notifications reach nothing.
  for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
  settle();
  runFrame();
  runDeferredDeletes();
  // Closing must destroy the sheet and not merely hide it, or the refresh below would still reach
  // it.
  EXPECT_TRUE(app.findChildren<DiplomacySheet*>().empty());
  controller->refresh();
  settle();

  // A tab named in the request overrides the default one, also after an earlier sheet has been
  // closed.
  real.open(page, controller.get(), ShowDiplomacySheet{.tab = kDipTabInbox});
  runFrame();
  ASSERT_NE(shown(), nullptr);
  EXPECT_EQ(shown()->tab(), kDipTabInbox);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
