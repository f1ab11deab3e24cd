// The joint operations list of the land command: which operations it shows,
// their lines, and the way in for an invited country.
#include <QAbstractButton>

#include "features/diplomacy/coalition_list.h"
#include "game/guidance_fixture.h"
#include "ui/toast.h"

#include "data/world_atlas.h"
#include "model/forces.h"
#include "model/operations.h"
#include "model/proposals.h"

namespace dravik {
// Builds small worlds by hand and compares what the list makes of them: coalitionCards as plain
// data, CoalitionList as widgets, and showCoalitionJoin for an operation that cannot be found. A
// test first fills a GameState, then gives it to open(), after which the world is read through the
// controller. Operations and invitations are tied together by the operation's id, which the
// invitation carries in its payload under "op".
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runFrame;

// The first participant becomes the organizer, so the list must not be empty. The result refers to
// the element just added; take what is needed from it before adding another operation, as the
// callers do.
CoalitionOperation& jointOp(GameState& s, int launchDay, std::vector<int> participants,
                            std::vector<int> invited = {}) {
  s.coalitionOps.emplace_back(s.newId(), 1, participants.front(), province::kesCapital, launchDay,
                              participants);
  s.coalitionOps.back().invited = std::move(invited);
  return s.coalitionOps.back();
}

// Needs the state just to draw a fresh id. The proposal is not added to the world; a caller that
// wants it there pushes it itself.
Proposal invitation(GameState& s, std::int64_t op, int to) {
  Proposal p;
  p.id = s.newId();
  p.type = ProposalType::operation;
  p.from = country::baltora;
  p.to = to;
  p.payload["op"] = op;
  return p;
}

class CoalitionListTest : public test::GuidanceTest {};

TEST_F(CoalitionListTest, WhichOperationsAndWhatTheyRead) {
  GameState s = fixtureState();
  // Day 10 drives both headlines: launch day 14 reads as an attack in 4 days, and launch day 10 as
  // one under way.
  s.day = 10;
  jointOp(s, 20, {country::baltora, country::sundar});  // not ours
  const std::int64_t invitedId = jointOp(s, 14, {country::baltora}, {country::arvand}).id;
  const std::int64_t joinedId = jointOp(s, 10, {country::baltora, country::arvand}).id;
  jointOp(s, 30, {country::arvand}).done = true;  // done: never
  // The third operation added, looked up after the last jointOp call so that no later insertion
  // can disturb the reference.
  CoalitionOperation& joined = s.coalitionOps[2];
  s.armies.emplace_back(s.newId(), country::baltora, "الأول", province::balCapital,
                        UnitMap{{UnitType::infantry, 9}});
  const std::int64_t first = s.armies.back().id;
  s.armies.emplace_back(s.newId(), country::arvand, "الثاني", province::arvWest,
                        UnitMap{{UnitType::infantry, 9}});
  const std::int64_t second = s.armies.back().id;
  joined.armies.insertOrAssign(first, country::baltora);
  joined.armies.insertOrAssign(999, country::baltora);  // gone
  joined.armies.insertOrAssign(second, country::arvand);
  // The army in departed reads as having set out, while the other reads as waiting. Id 999 matches
  // no army and gives no line.
  joined.departed = {first};
  open(std::move(s));

  const std::vector<CoalitionCard> cards = coalitionCards(controller->state());
  ASSERT_EQ(cards.size(), 2u);
  const GameState& w = controller->state();
  const QString target = QString::fromStdString(w.atlasRef().provinces[province::kesCapital].nameAr);
  const QString baltora = QString::fromStdString(w.nameOf(country::baltora));
  const QString arvand = QString::fromStdString(w.nameOf(country::arvand));
  EXPECT_EQ(cards[0].operation, invitedId);
  EXPECT_EQ(cards[0].headline, target + QStringLiteral(" · الهجوم بعد 4 أيام"));
  // An invited country is not yet a participant, so Arvand is missing from this line.
  EXPECT_EQ(cards[0].people, QStringLiteral("المنظِّم ") + baltora + QStringLiteral(" · المشاركون ") + baltora);
  EXPECT_TRUE(cards[0].canJoin);
  EXPECT_EQ(cards[1].operation, joinedId);
  EXPECT_EQ(cards[1].headline, target + QStringLiteral(" · الهجوم جارٍ"));
  EXPECT_FALSE(cards[1].canJoin);
  EXPECT_EQ(cards[1].armies,
            (std::vector<QString>{
                QStringLiteral("• الأول (") + baltora + QStringLiteral("): انطلق"),
                QStringLiteral("• الثاني (") + arvand + QStringLiteral("): ينتظر موعد الانطلاق")}));
}

TEST_F(CoalitionListTest, NothingAtAllWithoutAnOperation) {
  GameState s = fixtureState();
  // An operation does exist, but Arvand neither takes part in it nor is invited.
  jointOp(s, 20, {country::baltora, country::sundar});
  open(std::move(s));
  CoalitionList list(*controller, page);
  EXPECT_TRUE(list.cards().empty());
  EXPECT_TRUE(list.isHidden());
  EXPECT_TRUE(list.findChildren<QWidget*>().isEmpty());
}

TEST_F(CoalitionListTest, JoiningOpensTheInvitationOrNothing) {
  GameState s = fixtureState();
  const std::int64_t op = jointOp(s, 20, {country::baltora}, {country::arvand}).id;
  // The two decoys go in before the real invitation. A lookup that checked just the operation, or
  // just the recipient, would stop at one of them.
  s.proposals.push_back(invitation(s, op + 100, country::arvand));  // another operation's
  s.proposals.push_back(invitation(s, op, country::sundar));        // someone else's
  const Proposal mine = invitation(s, op, country::arvand);
  s.proposals.push_back(mine);
  // Opens a copy, because s is used again for the second half.
  open(GameState(s));
  {
    // This list lives in an inner scope, so it is destroyed before open() replaces the world
    // below.
    CoalitionList list(*controller, page);
    list.show();
    findByName<QAbstractButton>(&list, QStringLiteral("coalition-join-") + QString::number(op))->click();
    ASSERT_EQ(navigator.requests.size(), 1u);
    const ShowCoalitionJoin& join = navigator.last<ShowCoalitionJoin>();
    ASSERT_TRUE(join.proposal);
    EXPECT_EQ(*join.proposal, mine);
  }
  // The invitation has gone: the button does nothing.
  s.proposals.pop_back();
  open(std::move(s));
  CoalitionList list(*controller, page);
  list.show();
  findByName<QAbstractButton>(&list, QStringLiteral("coalition-join-") + QString::number(op))->click();
  // The count still includes the request from the first half, so 1 means that this click added
  // none.
  EXPECT_EQ(navigator.requests.size(), 1u);
}

TEST_F(CoalitionListTest, AJoinForAnOperationThatIsGoneSaysSo) {
  GameState s = fixtureState();
  const Proposal stale = invitation(s, 4242, country::arvand);
  open(std::move(s));
  bool over = false;
  // No frame is run before the check, so the callback has to be called before showCoalitionJoin
  // returns.
  showCoalitionJoin(page, *controller, stale, [&over] { over = true; });
  EXPECT_TRUE(over);
  ASSERT_TRUE(currentToast());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
