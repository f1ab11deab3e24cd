// The court sheet on the fixture world of 1200: the crown through throne
// crisis, regency and heir; marriage candidates by relation and none for a house
// with three marriages; fealty offered from a strength ratio of 2, never to
// another's vassal, with the overlord and vassal rows; the sieges that concern
// the player; the rulers of the leading houses; and the body built offscreen
// with its marriage choice, release and revolt sending their commands.
#include <QAbstractButton>
#include <QTest>

#include <functional>
#include <set>

#include "core/theme/accent_colors.h"
#include "features/diplomacy/court_sheet.h"
#include "game/guidance_fixture.h"
#include "support/scripted_dialogs.h"
#include "ui/dialog_route.h"
#include "ui/format.h"

#include "engine/core/score_system.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/war/military_system.h"
#include "model/country_state.h"
#include "model/forces.h"
#include "model/medieval_state.h"
#include "model/province_state.h"
#include "model/wars.h"
#include "rules/era.h"

namespace dravik {
// Names in this inline namespace are used as if they stood directly in dravik, while their full
// names carry the macro's identifier, so equal names in two sources stay apart as long as that
// identifier differs.
inline namespace DRAVIK_UNITY_ID {

namespace fk = fixture::kingdom;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// The helpers edit the live state behind the controller, so a test sets up its world by direct
// writes and then asks for a new view. A CourtView taken before an edit is not refreshed by it.
class CourtSheetTest : public test::GuidanceTest {
 public:
  /// The fixture world of 1200 played by Varen, every realm with a plain house and an heir.
  GameState& court() {
    // The world is prepared in a local copy and moved into open() only when complete. Use the
    // returned reference after that, not this variable.
    GameState state = fixtureState("medieval1200");
    state.player = fk::varen;
    // Country ids double as the numbers in the names, which makes expected texts traceable: Varen
    // is 0, Kesh 1, Baltar 2 and Sondra 3, so "حاكم 2" is Baltar's ruler.
    for (int c = 0; c < fk::count; ++c) {
      RoyalHouse house;
      house.dynasty = "بيت " + std::to_string(c);
      house.title = "الملك";
      house.ruler = "حاكم " + std::to_string(c);
      // In 1200 these years give a ruler of 30 and an heir of 10, the ages the expected lines
      // spell out.
      house.rulerBorn = 1170;
      house.heir = "وريث " + std::to_string(c);
      house.heirBorn = 1190;
      house.reignSince = 1195;
      state.medievalState.houses.insertOrAssign(c, house);
      // Both loops run over all countries, so each pair is set in both orders; only a country's
      // relation with itself is skipped.
      for (int o = 0; o < fk::count; ++o)
        if (o != c) state.setRelation(c, o, 10);
    }
    open(std::move(state));
    // neighbours() reads its answer from this index, so it is rebuilt once the prepared world is
    // in place.
    controller->simForTests().index.rebuild();
    return controller->stateForTests();
  }
  GameState& world() { return controller->stateForTests(); }
  // The lookup yields null for a country without a house, and this dereferences it unchecked: call
  // it only while the house exists, not after a test has erased it.
  RoyalHouse& house(int c) { return *controller->stateForTests().medievalState.houses.get(c); }
  std::int64_t today() { return controller->state().day; }

  /// Takes every force of the country off the world.
  void disarm(int c) {
    // Strength can sit in four places: armies, air wings, fleets and the depot. All four are
    // emptied, as a leftover in one could tip the fealty ratio.
    GameState& s = controller->stateForTests();
    std::erase_if(s.armies, [c](const Army& a) { return a.owner == c; });
    std::erase_if(s.airWings, [c](const AirWing& a) { return a.owner == c; });
    std::erase_if(s.fleets, [c](const Fleet& f) { return f.owner == c; });
    s.countries[static_cast<std::size_t>(c)].depot.clear();
    // The lists were edited without the military system knowing, so it is told to drop the power
    // figures it holds before a view compares strengths.
    controller->sim().military().invalidatePower();
  }
  /// Gives the country a depot of foot soldiers.
  void arm(int c) {
    // This replaces the infantry count instead of adding to it, so arming twice still leaves 5000.
    // Armies already on the map are untouched.
    controller->stateForTests().countries[static_cast<std::size_t>(c)].depot.insertOrAssign(
        UnitType::infantry, 5000);
    controller->sim().military().invalidatePower();
  }
  // The set is copied out in ascending order, so front() is the neighbour with the lowest id.
  std::vector<int> neighbours() {
    const std::set<int>& n = controller->sim().index.landNeighbors(fk::varen);
    return {n.begin(), n.end()};
  }
  int provinceOf(int country) {
    for (const ProvinceState& p : controller->state().provinces)
      if (p.owner == country) return p.index;
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and the test runs on with province 0.
    ADD_FAILURE() << "no province of " << country;
    return 0;
  }
  std::pair<QString, bool> toast() {
    // Waits up to three seconds. On a timeout it returns an empty text and false without failing
    // the test, so a caller that needs the toast has to check the result.
    if (!QTest::qWaitFor([] { return currentToast() != nullptr && !currentToast()->removed(); }, 3000))
      return {};
    // Text and error flag are copied before the toast is removed, because the deferred deletes
    // below may destroy it. Clearing it also keeps a later call from reading the same toast again.
    std::pair<QString, bool> out{currentToast()->text(), currentToast()->error()};
    currentToast()->remove();
    runFrame();
    runDeferredDeletes();
    return out;
  }
  // The page is the parent and owns the body, so tests do not delete it. Set up the world first:
  // the body is built from the state as it stands at this call.
  CourtSheet* body() {
    auto* b = new CourtSheet(*controller, page);
    b->resize(460, 800);
    b->show();
    runFrame();
    return b;
  }
};

TEST_F(CourtSheetTest, TheCrownFollowsCrisisRegencyAndHeir) {
  // An empty head means that no crown is expected at all; the five flags then go unread. Otherwise
  // each flag says whether that optional part of the crown must be filled.
  struct Case {
    const char* what;
    std::function<void(CourtSheetTest&)> setup;
    std::optional<QString> head;  // none: no crown
    bool age, regency, crisis, heir, noHeir;
  };
  // The crisis end day is inclusive: crisisUntil equal to today still leaves the throne vacant,
  // while today - 1 brings back ruler, age and heir.
  const Case cases[] = {
      {"no house, no crown", [](CourtSheetTest& t) { t.world().medievalState.houses.erase(fk::varen); },
       std::nullopt, false, false, false, false, false},
      {"a ruler with an heir", [](CourtSheetTest&) {}, QStringLiteral("الملك حاكم 0"), true, false, false,
       true, false},
      {"a ruler without an heir", [](CourtSheetTest& t) { t.house(fk::varen).heir.reset(); },
       QStringLiteral("الملك حاكم 0"), true, false, false, false, true},
      {"a throne crisis hides age and heir",
       [](CourtSheetTest& t) { t.house(fk::varen).crisisUntil = t.today(); }, QStringLiteral("العرش شاغر"),
       false, false, true, false, false},
      {"regency and crisis together",
       [](CourtSheetTest& t) {
         t.house(fk::varen).crisisUntil = t.today() + 30;
         t.house(fk::varen).regencyUntil = t.today() + 30;
         // The heir is removed as well, yet noHeir is expected to stay empty: during a crisis
         // neither the heir nor the lack of one is shown.
         t.house(fk::varen).heir.reset();
       },
       QStringLiteral("العرش شاغر"), false, true, true, false, false},
      {"a crisis that ended yesterday is over",
       [](CourtSheetTest& t) { t.house(fk::varen).crisisUntil = t.today() - 1; },
       QStringLiteral("الملك حاكم 0"), true, false, false, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Reopening the world for each case keeps one setup, such as the erased house, from leaking
    // into the next.
    court();
    k.setup(*this);
    const CourtView view = courtView(*controller);
    // This check is fatal because the crown is dereferenced below; a missing crown must end the
    // test here.
    ASSERT_EQ(view.crown.has_value(), k.head.has_value());
    // The other sections stand either way.
    EXPECT_FALSE(view.rulers.empty());
    if (!k.head) continue;
    const CrownView& crown = *view.crown;
    EXPECT_EQ(crown.head, *k.head);
    EXPECT_EQ(crown.age.has_value(), k.age);
    EXPECT_EQ(crown.regency.has_value(), k.regency);
    EXPECT_EQ(crown.crisis.has_value(), k.crisis);
    EXPECT_EQ(crown.heir.has_value(), k.heir);
    EXPECT_EQ(crown.noHeir.has_value(), k.noHeir);
    EXPECT_TRUE(crown.house.startsWith(QStringLiteral("بيت 0 · ")));
    if (crown.age) {
      EXPECT_EQ(*crown.age, QStringLiteral("العمر: 30 سنة · على العرش منذ 1195"));
    }
    if (crown.heir) {
      EXPECT_EQ(*crown.heir, QStringLiteral("وليّ العهد: وريث 0 (10 سنوات)"));
    }
    if (crown.crisis) {
      // The expected date comes from the house's own crisisUntil, so one check serves both crisis
      // cases, the one ending today and the one ending in 30 days.
      EXPECT_EQ(*crown.crisis, QStringLiteral("صراع على العرش حتى ") +
                                   Fmt::date(dateOfDay(Era::medieval, house(fk::varen).crisisUntil)) +
                                   QStringLiteral(": الخراج أقل والجيش أضعف والأقاليم تضطرب."));
    }
  }
}

TEST_F(CourtSheetTest, MarriageCandidatesGoBestRelationFirstAndAHouseOfThreeMarriagesHasNone) {
  court();
  GameState& s = controller->stateForTests();
  // Relations of 10, 50 and -5 must give Baltar, then Kesh, with Sondra left out. Putting the
  // better match second in id order shows that the list is sorted by relation.
  s.setRelation(fk::varen, fk::kesh, 10);
  s.setRelation(fk::varen, fk::baltar, 50);
  s.setRelation(fk::varen, fk::sondra, -5);  // refused by the blocker
  EXPECT_EQ(marriageCandidates(*controller), (std::vector<int>{fk::baltar, fk::kesh}));
  const std::vector<BrideRowView> rows = brideRows(*controller);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].line, QStringLiteral("الملك حاكم 2 · العلاقات 50"));
  // This note is about marriages already made, not about candidates: it is set here although two
  // brides are on offer, and goes once marriages exist.
  EXPECT_TRUE(courtView(*controller).noMarriage);

  // The marriages go straight into the list, with partners Kesh, Baltar and Sondra as i runs from
  // 0 to 2. The third one brings Varen's house to the limit.
  for (int i = 0; i < 3; ++i)
    s.medievalState.marriages.push_back({fk::varen, fk::kesh + i, 1, "زواج " + std::to_string(i)});
  EXPECT_TRUE(marriageCandidates(*controller).empty());
  const CourtView view = courtView(*controller);
  EXPECT_FALSE(view.noMarriage);
  ASSERT_EQ(view.marriages.size(), 3u);
  EXPECT_EQ(view.marriages[1].country, fk::baltar);
  EXPECT_EQ(view.marriages[1].line, QStringLiteral("زواج 1"));

  // The choice says so, and a tap outside sends nothing.
  CourtSheet* b = body();
  findByName<QAbstractButton>(b, QStringLiteral("court-marry"))->click();
  runFrame();
  // The dialog is searched for from the application, since it is a route of its own and not a
  // child of the sheet body.
  auto* dialog = findByName<DialogRoute>(&app, QStringLiteral("court-brides"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_NE(findByName<QWidget>(dialog, QStringLiteral("court-brides-none")), nullptr);
  // Comparing the whole state as text catches any change a stray command would make, not just a
  // new marriage.
  const std::string before = s.toText();
  dialog->close();
  runFrame();
  EXPECT_EQ(s.toText(), before);
}

TEST_F(CourtSheetTest, FealtyIsOfferedFromARatioOfTwo) {
  struct Case {
    double own, theirs;
    bool offered;
  };
  // The cases fit a ratio with one added to both sides. 199 against 99 is 200/100 = 2 and is
  // offered; 198 gives 1.99 and is not. Against no forces, 1 gives 2/1 and passes, 0.99 falls
  // short, and 0 against 0 is only 1.
  const Case cases[] = {{199, 99, true}, {198, 99, false}, {1, 0, true}, {0.99, 0, false}, {0, 0, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.own << " against " << k.theirs);
    EXPECT_EQ(fealtyOffered(k.own, k.theirs), k.offered);
  }
}

TEST_F(CourtSheetTest, FealtyRowsForOverlordVassalsAndWeakNeighbours) {
  court();
  const std::vector<int> around = neighbours();
  ASSERT_FALSE(around.empty());
  const int weak = around.front();
  // With the neighbours emptied and Varen armed, strength cannot be what rules a neighbour out
  // below; only the treaties can.
  for (int n : around) disarm(n);
  arm(fk::varen);
  CourtView view = courtView(*controller);
  ASSERT_FALSE(view.candidates.empty());
  EXPECT_EQ(view.candidates.front().country, weak);
  EXPECT_EQ(view.candidates.front().button, QStringLiteral("اطلب الطاعة"));
  EXPECT_TRUE(view.candidates.front().line.startsWith(QStringLiteral("جيشك أقوى بـ")));
  EXPECT_EQ(view.candidates.front().command,
            GameCommand::treaty(weak, TreatyDraft{.type = TreatyType::vassal, .years = 0, .terms = {}}));
  EXPECT_FALSE(view.noFealty);

  // A neighbour that is anyone's vassal is not asked; the player's own vassal has its row instead.
  GameState& s = controller->stateForTests();
  // The foreign overlord must be a country other than the weak neighbour, so Kesh steps in when
  // Sondra is that neighbour.
  const int other = weak == fk::sondra ? fk::kesh : fk::sondra;
  // The overlord comes first and the vassal second; swapping them would reverse the bond.
  signTreaty(s, TreatyType::vassal, other, weak);
  view = courtView(*controller);
  for (const CourtRowView& r : view.candidates) EXPECT_NE(r.country, weak);
  s.treaties.back().active = false;
  // The flag was changed directly on the treaty, so the state has to be told, or lookups could
  // still treat the neighbour as another's vassal.
  s.invalidateTreaties();
  const Treaty& bond = signTreaty(s, TreatyType::vassal, fk::varen, weak);
  // Tribute is keyed by the vassal who pays: the neighbour's entry feeds Varen's vassal row, and
  // Varen's own entry further down feeds the overlord row.
  s.medievalState.tribute.insertOrAssign(weak, 12.5);
  view = courtView(*controller);
  for (const CourtRowView& r : view.candidates) EXPECT_NE(r.country, weak);
  ASSERT_EQ(view.vassals.size(), 1u);
  EXPECT_EQ(view.vassals[0].line, QStringLiteral("تابع لك: دفع حتى الآن ") + Fmt::money(12.5));
  EXPECT_EQ(view.vassals[0].command, GameCommand::cancelTreaty(bond.id));

  // The player's overlord: the revolt row, and the overlord is never asked for fealty.
  const int lord = around.size() > 1 ? around[1] : other;
  // Varen is now overlord of one country and vassal of another at once, and the view has to keep
  // the two bonds apart.
  const Treaty& bound = signTreaty(s, TreatyType::vassal, lord, fk::varen);
  s.medievalState.tribute.insertOrAssign(fk::varen, 3);
  view = courtView(*controller);
  ASSERT_TRUE(view.overlord);
  EXPECT_EQ(view.overlord->country, lord);
  EXPECT_EQ(view.overlord->treaty, bound.id);
  EXPECT_EQ(view.overlord->line, QStringLiteral("أنت تابع لـ") + QString::fromStdString(s.nameOf(lord)) +
                                     QStringLiteral(": دفعت حتى الآن ") + Fmt::money(3));
  for (const CourtRowView& r : view.candidates) EXPECT_NE(r.country, lord);
}

TEST_F(CourtSheetTest, WithoutOverlordVassalOrWeakNeighbourOnlyTheNoteShows) {
  court();
  // With nothing left, Varen's ratio cannot reach 2 even against an unarmed neighbour, so no
  // candidate can appear.
  disarm(fk::varen);
  const CourtView view = courtView(*controller);
  EXPECT_FALSE(view.overlord);
  EXPECT_TRUE(view.vassals.empty());
  EXPECT_TRUE(view.candidates.empty());
  EXPECT_EQ(view.noFealty, QString::fromUtf8(kNoFealtyText));
}

TEST_F(CourtSheetTest, SiegesListedAreThoseThePlayerLaysOrSuffers) {
  court();
  GameState& s = controller->stateForTests();
  struct Siege {
    int province;
    int besieger;
    double days;
  };
  const int ours = provinceOf(fk::varen);
  const int theirs = provinceOf(fk::kesh);
  const int elsewhere = provinceOf(fk::baltar);
  const int fresh = provinceOf(fk::sondra);
  // Two of the four must be left out: the siege between Baltar and Sondra, which does not involve
  // Varen, and Varen's own siege with 0 days behind it.
  for (const Siege& g : {Siege{ours, fk::kesh, 4.4}, Siege{theirs, fk::varen, 12},
                         Siege{elsewhere, fk::sondra, 9}, Siege{fresh, fk::varen, 0}}) {
    ProvinceState& p = s.provinces[static_cast<std::size_t>(g.province)];
    p.besieger = g.besieger;
    p.siegeDays = g.days;
  }
  // No besieging army stands in any of them.
  std::erase_if(s.armies, [&](const Army& a) { return a.province == ours || a.province == theirs; });
  const CourtView view = courtView(*controller);
  ASSERT_EQ(view.sieges.size(), 2u);
  // Rows are expected in province order, so which one comes first depends on the two indices the
  // fixture happens to give.
  const SiegeView& first = ours < theirs ? view.sieges[0] : view.sieges[1];
  const SiegeView& second = ours < theirs ? view.sieges[1] : view.sieges[0];
  const QString ourName =
      QString::fromStdString(s.atlasRef().provinces[static_cast<std::size_t>(ours)].nameAr);
  const QString theirName =
      QString::fromStdString(s.atlasRef().provinces[static_cast<std::size_t>(theirs)].nameAr);
  // The view's flag tells who besieges, not who owns the province: it is false for the siege of
  // Varen's own province.
  EXPECT_FALSE(first.ours);
  EXPECT_EQ(first.title, QString::fromStdString(s.nameOf(fk::kesh)) + QStringLiteral(" تحاصر ") + ourName);
  // The 4.4 days are shown as 4, and the expected length is 0 because no army is left in the
  // province to work it out from.
  EXPECT_EQ(first.line, QStringLiteral("مضى 4 من نحو 0 يوماً. المجانيق وأبراج الحصار والمدافع تقصّره، والأسوار "
                                       "والقلاع تطيله."));
  EXPECT_TRUE(second.ours);
  EXPECT_EQ(second.title, QStringLiteral("نحاصر ") + theirName);
}

TEST_F(CourtSheetTest, RulersAreTheBestRankedOtherHousesWithTheirState) {
  court();
  GameState& s = controller->stateForTests();
  s.medievalState.houses.erase(fk::kesh);
  house(fk::baltar).crisisUntil = today() + 5;
  house(fk::sondra).heir.reset();
  const CourtView view = courtView(*controller);
  std::vector<int> expected;
  // The expected order is taken from the score system itself, so the test does not depend on
  // particular scores. Kesh drops out because a country without a house has no ruler to list.
  for (int c : controller->sim().score().ranking())
    if (c != fk::varen && c != fk::kesh && s.medievalState.houses.get(c)) expected.push_back(c);
  std::vector<int> listed;
  for (const CourtRowView& r : view.rulers) listed.push_back(r.country);
  EXPECT_EQ(listed, expected);
  for (const CourtRowView& r : view.rulers) {
    SCOPED_TRACE(r.country);
    // A crisis replaces the whole line, hiding the ruler's name and age, while a missing heir is
    // only added to the end of it. Both turn the row red.
    if (r.country == fk::baltar) {
      EXPECT_EQ(r.line, QStringLiteral("صراع على العرش"));
      EXPECT_EQ(r.color, Kit::red);
    } else if (r.country == fk::sondra) {
      EXPECT_EQ(r.line, QStringLiteral("الملك حاكم 3 · 30 سنة · بلا وريث"));
      EXPECT_EQ(r.color, Kit::red);
    }
  }
}

TEST_F(CourtSheetTest, TheBodyReleasesAVassalAndRevoltsOnlyWhenConfirmed) {
  court();
  GameState& s = controller->stateForTests();
  const std::vector<int> around = neighbours();
  ASSERT_GE(around.size(), 1u);
  const int vassal = fk::sondra == around.front() ? fk::kesh : fk::sondra;
  // Only the ids are kept, since the next signing adds to the treaty list and a held reference
  // might not survive that.
  const std::int64_t bondId = signTreaty(s, TreatyType::vassal, fk::varen, vassal).id;
  const int lord = fk::baltar == vassal ? fk::kesh : fk::baltar;
  const std::int64_t boundId = signTreaty(s, TreatyType::vassal, lord, fk::varen).id;
  CourtSheet* b = body();
  EXPECT_NE(findByName<QWidget>(b, QStringLiteral("court-crown")), nullptr);

  test::ScriptedDialogs dialogs;
  // The answers are used in order: the first click on revolt is declined and must leave the state
  // unchanged, the second is accepted.
  dialogs.answers = {false, true};
  const std::string before = s.toText();
  findByName<QAbstractButton>(b, QStringLiteral("court-revolt"))->click();
  ASSERT_EQ(dialogs.confirms.size(), 1u);
  EXPECT_EQ(dialogs.confirms[0].title, QStringLiteral("خلع الطاعة"));
  EXPECT_EQ(dialogs.confirms[0].accept, QStringLiteral("اخلع الطاعة"));
  EXPECT_EQ(dialogs.confirms[0].cancel, QStringLiteral("تراجع"));
  EXPECT_EQ(s.toText(), before);
  findByName<QAbstractButton>(b, QStringLiteral("court-revolt"))->click();
  toast();
  // Looks the treaty up anew each time and assumes it is found: an ended treaty stays in the list
  // with active set to false.
  auto treaty = [&s](std::int64_t id) -> const Treaty& {
    return *std::find_if(s.treaties.begin(), s.treaties.end(), [id](const Treaty& t) { return t.id == id; });
  };
  EXPECT_FALSE(treaty(boundId).active);
  // Widgets waiting for deletion are cleared first, so that the search by name does not hit a
  // stale button.
  runDeferredDeletes();

  findByName<QAbstractButton>(b, QStringLiteral("court-release-") + QString::number(vassal))->click();
  toast();
  EXPECT_FALSE(treaty(bondId).active);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
