// The capacity of building categories on the fixture world: research slots
// and whether an expansion may start, each state of a category's strip and of
// its research row, the running expansions with their cancel, the small-country
// box and the rules text, the medieval names, and both views built offscreen
// with their buttons sending the commands.
#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <set>

#include "core/theme/color_mix.h"
#include "features/economy/capacity_panel.h"
#include "game/guidance_fixture.h"
#include "support/await_future.h"
#include "ui/durations.h"
#include "ui/format.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/economy/facility_system.h"
#include "engine/economy/research_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "rules/buildings.h"

namespace dravik {
// Each test opens a world through the inherited fixture, edits the player's country in place
// through own(), then reads the result back. Most checks compare the plain view structs from
// capacityHeaderView and capacityResearchView with expected text, figures and commands. The widget
// tests build CapacityHeader and CapacityResearch on the fixture's page and look up their parts by
// object name. State is set before a view is read or a widget is built, so what is checked
// reflects the edited country. Only the last test clicks buttons and waits for the controller to
// change the state.
inline namespace DRAVIK_UNITY_ID {

namespace province = fixture::province;
using test::findByName;
using test::runFrame;

using Cat = BuildingCategory;

/// A building type of the category in the current era, counted against its capacity.
BuildingType typeOf(Cat category) {
  // Takes the first match in the order of buildingDefs(). The four defence types are passed over
  // even when their category matches, because the callers need a type that takes up a place.
  for (const auto& [type, def] : buildingDefs())
    if (def.category == category && type != BuildingType::airDefenseSite &&
        type != BuildingType::missileDefenseSite && type != BuildingType::fortifications &&
        type != BuildingType::laserDefense)
      return type;
  // ADD_FAILURE marks the test failed but does not leave the function, so a value still has to be
  // returned. The oil field only satisfies the return type.
  ADD_FAILURE() << "no type of the category";
  return BuildingType::oilField;
}

/// `n` new buildings of the category under construction.
void building(CountryState& c, Cat category, int n) {
  // The sites go into the construction list, not among finished buildings. The tests below then
  // expect them in the count: three sites against a base of 3 read as "3 من 3".
  for (int i = 0; i < n; ++i)
    c.construction.push_back({.province = province::arvCapital, .type = typeOf(category), .level = 1});
}

// The name comes from the same table the toast text is compared with, so the category must have an
// entry there: the result of get() is dereferenced directly.
QString categoryName(Cat category) {
  return QString::fromStdString(*buildingCategoryNames().get(category));
}

// Shortcuts on top of the guidance fixture, which supplies controller, own() and page. Both
// facilities() and player() read through controller, so a test calls open() before using them.
class CapacityTest : public test::GuidanceTest {
 protected:
  FacilitySystem& facilities() { return controller->simForTests().facilities(); }
  int player() { return controller->state().player; }
  // The search goes through all descendants, so a root that contains another view also yields that
  // view's buttons. Matching on the name's prefix leaves out the cancel buttons, which are named
  // "capacity-cancel-".
  std::vector<QAbstractButton*> expandButtons(QWidget* root) {
    std::vector<QAbstractButton*> out;
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
      if (b->objectName().startsWith(QLatin1String("capacity-expand-"))) out.push_back(b);
    return out;
  }
};

// Two conditions decide an expansion: a slot not taken by a research or another expansion, and
// fewer than two expansions running. The GDP limits are exclusive, so exactly 150,000 million
// still gives one slot and 150,001 gives two.
TEST_F(CapacityTest, ResearchSlotsFollowGdpAndDecideWhetherAnExpansionMayStart) {
  struct Case {
    const char* what;
    double gdp;
    int research;
    std::vector<Cat> running;
    // The total number of slots, taken or free: one research at 150,000 million still expects 1
    // here, while expand turns false.
    int slots;
    bool expand;
  };
  const Case cases[] = {
      {"exactly 150,000 million is one slot", 150'000, 0, {}, 1, true},
      {"150,001 million is two", 150'001, 0, {}, 2, true},
      {"one research fills the one slot", 150'000, 1, {}, 1, false},
      {"one research leaves the second slot", 150'001, 1, {}, 2, true},
      {"a research and an expansion fill two slots", 150'001, 1, {Cat::energy}, 2, false},
      {"one expansion fills the one slot", 150'000, 0, {Cat::energy}, 1, false},
      {"above 1,200,000 million three slots", 1'200'001, 0, {}, 3, true},
      {"above 7,000,000 million four slots", 7'000'001, 0, {}, 4, true},
      {"two expansions stop a third whatever the slots", 7'000'001, 0, {Cat::energy, Cat::mining}, 4, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A new world for each case, so that research and expansions put in by the case before do not
    // take up slots in this one.
    open(fixtureState());
    CountryState& c = own();
    c.gdp = k.gdp;
    for (int i = 0; i < k.research; ++i) c.research.push_back({.branch = TechBranch::economy});
    // The first running expansion goes into capWork and the second into capWork2. Together with
    // the research entries they fill the slots: one research and one expansion use both slots at
    // 150,001 million.
    if (!k.running.empty()) c.capWork = CapWork{.category = k.running[0]};
    if (k.running.size() > 1) c.capWork2 = CapWork{.category = k.running[1]};
    EXPECT_EQ(researchSlotCount(c), k.slots);
    EXPECT_EQ(canExpand(*controller), k.expand);
  }
}

// With two slots left free, a lack of slots cannot be what disables the buttons. The test
// therefore isolates the limit of two expansions at a time.
TEST_F(CapacityTest, TwoRunningExpansionsShowEveryButtonOfBothViewsDisabled) {
  open(fixtureState());
  own().gdp = 9'000'000;  // four slots, two of them free
  own().capWork = CapWork{.category = Cat::energy};
  own().capWork2 = CapWork{.category = Cat::mining};
  auto* holder = new QWidget(page);
  auto* column = new QVBoxLayout(holder);
  // Seven categories are capped. Energy and mining are running and show no expand button, which
  // leaves five strips with one.
  for (Cat category : FacilitySystem::cappedCategories())
    column->addWidget(new CapacityHeader(*controller, category, holder));
  auto* research = new CapacityResearch(*controller, holder);
  column->addWidget(research);
  holder->show();
  runFrame();
  // The research section is a child of the holder, so searching the holder finds the five strip
  // buttons and the section's five, while searching the section finds only its own.
  for (QWidget* view : {static_cast<QWidget*>(holder), static_cast<QWidget*>(research)}) {
    SCOPED_TRACE(view->objectName().toStdString());
    std::vector<QAbstractButton*> buttons = expandButtons(view);
    if (view == research) {
      EXPECT_EQ(buttons.size(), 5u);  // every capped category but the two running
    } else {
      EXPECT_EQ(buttons.size(), 10u);  // and the research section's five
    }
    for (QAbstractButton* b : buttons) {
      // isVisibleTo asks whether the button would show if the page did, so the check does not
      // depend on a window on the screen. A blocked expansion stays in view but greyed out, rather
      // than disappearing.
      EXPECT_TRUE(b->isVisibleTo(page)) << b->objectName().toStdString();
      EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
  }
  // The view data has to agree with the widgets. Rows of the two running categories carry no
  // button, hence the test before the dereference.
  for (const CapacityRowView& row : capacityResearchView(*controller).rows)
    if (row.expand) {
      EXPECT_FALSE(row.expand->enabled);
    }
}

// Each case fixes the base capacity by hand, so the total is that base plus five places for each
// expansion done. The strip and the research row are then read from the same state and must tell
// the same count, button and duration.
TEST_F(CapacityTest, EachStateOfACategoryInTheStripAndTheResearchRow) {
  // Arvand has 7 home provinces: 5 places per expansion, 6 expansions at most; the first takes
  // 20 days less 12 %, 17.6 days.
  struct Case {
    const char* what;
    std::function<void(CountryState&)> setup;
    QString capacity;
    bool full;
    // Count divided by capacity, held at 1: 3 of 4 gives 0.75 and 3 of 2 gives 1. A capacity of 0
    // also gives 1, since it counts as full.
    std::optional<double> meter;
    std::optional<QString> hint;
    // Compared only when a hint is expected, so the rows without one put 0 here.
    unsigned hintColor;
    bool button;
    std::optional<QString> progress;
    bool maxed;
    QString rowLine;
  };
  // One label serves every case with a button, because none of them has an expansion done and the
  // next is thus always the first one.
  const QString headerButton = QStringLiteral("وسّع +5 (") + Fmt::days(17.6) + QStringLiteral(")");
  const QString fullHint =
      QStringLiteral("امتلأت السعة: لن تبني جديداً هنا حتى توسّعها. الترقية مسموحة دائماً.");
  const QString roomHint = QStringLiteral("الترقية لا تأخذ من السعة.");
  const Case cases[] = {
      {"count at the capacity is full",
       [](CountryState& c) {
         c.capBase.insertOrAssign(Cat::industry, 3);
         building(c, Cat::industry, 3);
       },
       QStringLiteral("السعة 3 من 3"), true, 1.0, fullHint, Kit::red, true, std::nullopt, false,
       QStringLiteral("3 من 3 · توسعات 0/6")},
      {"one below the capacity has room",
       [](CountryState& c) {
         c.capBase.insertOrAssign(Cat::industry, 4);
         building(c, Cat::industry, 3);
       },
       QStringLiteral("السعة 3 من 4"), false, 0.75, roomHint, Kit::grey, true, std::nullopt, false,
       QStringLiteral("3 من 4 · توسعات 0/6")},
      {"above the capacity stays full and the meter stops at its end",
       [](CountryState& c) {
         c.capBase.insertOrAssign(Cat::industry, 2);
         building(c, Cat::industry, 3);
       },
       QStringLiteral("السعة 3 من 2"), true, 1.0, fullHint, Kit::red, true, std::nullopt, false,
       QStringLiteral("3 من 2 · توسعات 0/6")},
      {"a capacity of 0 fills the meter", [](CountryState& c) { c.capBase.insertOrAssign(Cat::industry, 0); },
       QStringLiteral("السعة 0 من 0"), true, 1.0, fullHint, Kit::red, true, std::nullopt, false,
       QStringLiteral("0 من 0 · توسعات 0/6")},
      {"every expansion done leaves no button",
       [](CountryState& c) {
         // A base of 4 and six expansions of five places make 4 + 30 = 34. Six is Arvand's
         // maximum, so the button gives way to the text that the maximum is reached.
         c.capBase.insertOrAssign(Cat::industry, 4);
         c.capLevels.insertOrAssign(Cat::industry, 6);
       },
       QStringLiteral("السعة 0 من 34"), false, 0.0, std::nullopt, 0, false, std::nullopt, true,
       QStringLiteral("0 من 34 · توسعات 6/6")},
      {"a running expansion shows its progress and no button",
       [](CountryState& c) {
         c.capBase.insertOrAssign(Cat::industry, 4);
         // 100 of 400 is 25 %. The remaining three quarters of 17.6 days are the 13.2 days in the
         // progress line.
         c.capWork = CapWork{.category = Cat::industry, .progress = 100};  // a quarter of 400
       },
       QStringLiteral("السعة 0 من 4"), false, 0.0, std::nullopt, 0, false,
       QStringLiteral("توسعة قيد البحث: 25% · تكتمل خلال ") + Fmt::days(13.2), false,
       QStringLiteral("0 من 4 · توسعات 0/6")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    open(fixtureState());
    k.setup(own());
    const CapacityHeaderView view = capacityHeaderView(*controller, Cat::industry);
    EXPECT_EQ(view.name, QStringLiteral("المصانع"));
    EXPECT_EQ(view.capacity, k.capacity);
    EXPECT_EQ(view.full, k.full);
    // The colour follows the full flag: red at or above the capacity, teal below it.
    EXPECT_EQ(view.color, argb(k.full ? Kit::red : Kit::teal));
    ASSERT_TRUE(view.meter.has_value());
    EXPECT_DOUBLE_EQ(*view.meter, *k.meter);
    // Capped categories have no note; that text belongs to infrastructure, which has no limit.
    EXPECT_FALSE(view.note.has_value());
    EXPECT_EQ(view.hint, k.hint);
    if (k.hint) {
      EXPECT_EQ(view.hintColor, argb(k.hintColor));
    }
    EXPECT_EQ(view.expand.has_value(), k.button);
    if (view.expand) {
      EXPECT_EQ(view.expand->label, headerButton);
      EXPECT_TRUE(view.expand->enabled);
      EXPECT_EQ(view.expand->command, GameCommand::expandCapacity(Cat::industry));
    }
    EXPECT_EQ(view.progress, k.progress);
    EXPECT_EQ(view.maxed, k.maxed ? std::optional<QString>(QStringLiteral(
                                        "بلغت أقصى توسعة بالأبحاث. الأراضي الجديدة تزيد السعة أيضاً."))
                                  : std::nullopt);
    // Dropping the first six characters removes the leading word and its space, so capacityText
    // must give the bare figures, such as "3 من 4".
    EXPECT_EQ(capacityText(*controller, Cat::industry), k.capacity.mid(6));

    const CapacityResearchView research = capacityResearchView(*controller);
    // The row is looked up by category, so this test does not depend on the order of the rows. It
    // must be present even while the category's expansion runs.
    const auto row = std::find_if(research.rows.begin(), research.rows.end(),
                                  [](const CapacityRowView& r) { return r.category == Cat::industry; });
    ASSERT_NE(row, research.rows.end());
    EXPECT_EQ(row->line, k.rowLine);
    EXPECT_EQ(row->expand.has_value(), k.button);
    if (row->expand) {
      EXPECT_EQ(row->expand->label, QStringLiteral("+5 · ") + Fmt::days(17.6));
    }
  }
}

// Both expansions are written straight into the state with chosen progress, one a quarter done and
// one complete. No time passes in between, so the completed one is still listed.
TEST_F(CapacityTest, ARunningExpansionHasItsBoxWithCancelInTheResearchSection) {
  open(fixtureState());
  own().gdp = 9'000'000;
  own().capWork = CapWork{.category = Cat::civil, .progress = 100};
  own().capLevels.insertOrAssign(Cat::agriculture, 1);  // the next one is 900 of work
  own().capWork2 = CapWork{.category = Cat::agriculture, .progress = 900};
  // Agriculture stands before civil in the section's rows, while civil is the first of the works.
  // The two orders differ here, so the checks by index can tell which one the boxes follow.
  const CapacityResearchView view = capacityResearchView(*controller);
  ASSERT_EQ(view.running.size(), 2u);
  // In the order of the country's works, not of the categories.
  EXPECT_EQ(view.running[0].category, Cat::civil);
  EXPECT_EQ(view.running[0].title, QStringLiteral("قيد البحث: توسعة «الخدمات والمجتمع»"));
  EXPECT_DOUBLE_EQ(view.running[0].share, 0.25);
  EXPECT_EQ(view.running[0].line, QStringLiteral("25% · تكتمل خلال ") + Fmt::days(13.2));
  // The cancel command names the category, not the position of the work.
  EXPECT_EQ(view.running[0].cancel, GameCommand::cancelExpansion(Cat::civil));
  // Done work shows 100 % and nothing left.
  EXPECT_EQ(view.running[1].title, QStringLiteral("قيد البحث: توسعة «الغذاء والمياه»"));
  EXPECT_DOUBLE_EQ(view.running[1].share, 1.0);
  EXPECT_EQ(view.running[1].line, QStringLiteral("100% · تكتمل خلال ") + Fmt::days(0));
  // Only the two running categories lose their button. The others keep theirs although no third
  // expansion may start, since a blocked button is disabled and not removed.
  for (const CapacityRowView& row : view.rows)
    EXPECT_EQ(row.expand.has_value(), row.category != Cat::civil && row.category != Cat::agriculture)
        << toName(row.category);
}

// Infrastructure has a strip but takes no part in expansions. Its count is shown with the words
// for "no limit" in place of a capacity, and a note explains why.
TEST_F(CapacityTest, InfrastructureHasNoLimitNoMeterAndNoResearchRow) {
  GameState s = fixtureState();
  open(std::move(s));
  building(own(), Cat::infrastructure, 2);
  const CapacityHeaderView view = capacityHeaderView(*controller, Cat::infrastructure);
  EXPECT_EQ(view.capacity, QStringLiteral("2 · بلا حد"));
  EXPECT_EQ(capacityText(*controller, Cat::infrastructure), QStringLiteral("2 · بلا حد"));
  EXPECT_EQ(view.color, argb(Kit::teal));
  EXPECT_EQ(view.note,
            QStringLiteral(
                "قسم منفصل: لا حد لعددها ولا تنتظر طاقة البناء، تبنيها وتطورها متى توفر المال والمواد."));
  // All five are optional parts of the strip, and a single one being set fails the check.
  EXPECT_FALSE(view.meter || view.hint || view.expand || view.progress || view.maxed);
  // Comparing the whole list fixes both which categories have a row and their order.
  // Infrastructure is absent from it.
  std::vector<Cat> rows;
  for (const CapacityRowView& row : capacityResearchView(*controller).rows) rows.push_back(row.category);
  EXPECT_EQ(rows, (std::vector<Cat>{Cat::energy, Cat::mining, Cat::industry, Cat::militaryIndustry,
                                    Cat::agriculture, Cat::civil, Cat::military}));

  // The same facts on the built widget: no meter and no button of any kind, but a label with the
  // note.
  auto* header = new CapacityHeader(*controller, Cat::infrastructure, page);
  header->show();
  runFrame();
  EXPECT_EQ(header->objectName(), QStringLiteral("capacity-infrastructure"));
  EXPECT_TRUE(header->findChildren<MeterBar*>().empty());
  EXPECT_TRUE(header->findChildren<QAbstractButton*>().empty());
  EXPECT_NE(findByName<QLabel>(header, QStringLiteral("capacity-note-infrastructure")), nullptr);
}

/// The fixture atlas with Arvand's homeland `home` provinces large.
GameState worldWithHome(int home) {
  // The changes are made to a copy, which then replaces the atlas of this one state, so the
  // fixture's own atlas stays as it was for other tests.
  WorldAtlas atlas = fixtureAtlas();
  std::vector<int> arvand;
  for (const ProvinceDef& p : atlas.provinces)
    if (p.country == std::optional<std::string>("ARV")) arvand.push_back(p.index);
  // Three foreign provinces are on offer to enlarge the homeland, taken in this order until the
  // number is reached. From Arvand's seven, 8 takes one and 10 takes all three. A larger number
  // would fall short, which the test's assertion on homeProvinces would report.
  for (int p : {province::frontier, province::kesMarsh, province::mirel}) {
    if (static_cast<int>(arvand.size()) >= home) break;
    atlas.provinces[static_cast<std::size_t>(p)].country = "ARV";
    arvand.push_back(p);
  }
  // Provinces beyond the wanted number go to another country. For a home of 2 the first two found
  // stay and the other five change hands; when there is no surplus the loop does nothing.
  for (std::size_t i = static_cast<std::size_t>(home); i < arvand.size(); ++i)
    atlas.provinces[static_cast<std::size_t>(arvand[i])].country = "BAL";
  GameState s = fixtureState();
  s.atlas = std::make_shared<const WorldAtlas>(std::move(atlas));
  return s;
}

// Checks the engine's figures first and then the sentence made from them, including the Arabic
// forms for one, two and more provinces.
TEST_F(CapacityTest, TheSmallCountryBoxTellsItsOwnFigures) {
  struct Case {
    int home;
    int bonus, steps, places, expansions;
    std::optional<QString> box;
  };
  // The figures fit one pattern. The bonus is 10 less the home provinces, half of it rounded up is
  // added to the 3 places of an expansion, and each point makes research 4 % faster. Two provinces
  // give 8, so 3 + 4 = 7 places and 32 %. Ten provinces give 0 and no box.
  const Case cases[] = {
      {8, 2, 1, 4, 6,
       QStringLiteral(
           "دولتك صغيرة (8 أقاليم): +2 أماكن في كل فئة، وكل توسعة تضيف 4 أماكن بدل 3، وحتى 6 توسعات بدل 5، "
           "وأسرع بـ8%، وترقية المباني مستوى واحد أعلى، ومشروع بناء إضافي واحد في وقت واحد.")},
      {2, 8, 3, 7, 8,
       QStringLiteral(
           "دولتك صغيرة (إقليمان): +8 أماكن في كل فئة، وكل توسعة تضيف 7 أماكن بدل 3، وحتى 8 توسعات بدل "
           "5، وأسرع بـ32%، وترقية المباني 3 مستويات أعلى، و3 مشاريع بناء إضافية في وقت واحد.")},
      {1, 9, 3, 8, 8,
       QStringLiteral(
           "دولتك صغيرة (إقليم واحد): +9 أماكن في كل فئة، وكل توسعة تضيف 8 أماكن بدل 3، وحتى 8 توسعات بدل 5، "
           "وأسرع بـ36%، وترقية المباني 3 مستويات أعلى، و3 مشاريع بناء إضافية في وقت واحد.")},
      {10, 0, 0, 3, 5, std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.home);
    open(worldWithHome(k.home));
    // Confirms that the altered atlas really produced the wanted homeland before any figure
    // derived from it is checked.
    ASSERT_EQ(facilities().homeProvinces(player()), k.home);
    EXPECT_EQ(facilities().smallBonus(player()), k.bonus);
    EXPECT_EQ(facilities().smallSteps(player()), k.steps);
    EXPECT_EQ(facilities().perExpansionFor(player()), k.places);
    EXPECT_EQ(facilities().maxExpansionsFor(player()), k.expansions);
    EXPECT_EQ(capacityResearchView(*controller).smallCountry, k.box);

    auto* research = new CapacityResearch(*controller, page);
    research->show();
    runFrame();
    // The box is a widget only when the view has text for it; otherwise it is not built at all,
    // not merely hidden.
    EXPECT_EQ(research->findChildren<QWidget*>(QStringLiteral("capacity-small-box")).size(), k.box ? 1 : 0);
    // Removed by hand so that this round's section is gone before the next round opens another
    // world.
    delete research;
  }
}

// The rules give the general figures, 3 places and 5 expansions, even though Arvand as a small
// country gets 5 and 6. Only the phrase about durations changes between the cases.
TEST_F(CapacityTest, TheRulesTellTheFixedDurationsOfTheWorldsKind) {
  // The adjacent literals join into one string; the breaks between them add no line break to the
  // expected text.
  const QString start = QStringLiteral(
      "لكل فئة من المنشآت حد. تبدأ كل دولة بما تملكه و3 أماكن إضافية (5 على الأقل)، وكل توسعة تضيف 3 أماكن "
      "(حتى 5 "
      "توسعات لكل فئة)، وكل إقليم تضمه من دولة أخرى يضيف إلى كل فئة من مكان إلى 3 أماكن حسب حجمه، والمنشآت "
      "القائمة "
      "عليه تأتي بأماكنها. كل توسعة تشغل خانة بحث، ويمكنك تشغيل توسعتين معاً بدل الأبحاث (أنت تختار: توسعة أو "
      "بحث في "
      "كل خانة)، ومدتها ثابتة ومتساوية لكل الدول ");
  const QString end = QStringLiteral(" ولا تأخذ من نقاط أبحاثك الأخرى. البنية التحتية بلا حد.");
  struct Case {
    bool online;
    double minutes;
    QString phrase;
  };
  // Offline the durations are told in game months, online in real hours and days. Both online rows
  // expect the same phrase, so the text does not depend on how many minutes a game day lasts, even
  // when that is 0.
  const Case cases[] = {
      {false, 0, QStringLiteral("(من شهر للأولى إلى 6 أشهر للخامسة)")},
      {true, 12, QStringLiteral("(من 6 ساعات حقيقية للأولى إلى يومين للخامسة)")},
      {true, 0, QStringLiteral("(من 6 ساعات حقيقية للأولى إلى يومين للخامسة)")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.online);
    GameState s = fixtureState();
    // The settings are written before open() takes the state over by move.
    s.settings.online = k.online;
    s.settings.minutesPerDay = k.minutes;
    open(std::move(s));
    EXPECT_EQ(capacityResearchView(*controller).rules, start + k.phrase + end);
  }
}

TEST_F(CapacityTest, OnlineTimesAreRealTimeOnBothButtons) {
  GameState s = fixtureState();
  s.settings.online = true;
  s.settings.minutesPerDay = 12;
  open(std::move(s));
  // The first expansion online is 3 real hours, less 12 % for Arvand's size.
  const double days = facilities().days(player(), Cat::energy);
  // 180 real minutes at 12 minutes a day are 15 game days, and 12 % less leaves 13.2.
  EXPECT_DOUBLE_EQ(days, 3 * 60 / 12.0 * 0.88);
  const QString time = durations::playTime(controller->state().settings, days);
  // Converted back, 13.2 days of 12 minutes are 158.4 minutes, shown rounded up to 2 hours and 39
  // minutes.
  EXPECT_EQ(time, QStringLiteral("ساعتين و39 دقيقة"));
  EXPECT_EQ(capacityHeaderView(*controller, Cat::energy).expand->label,
            QStringLiteral("وسّع +5 (") + time + u')');
  // Energy is the first research row in the modern era, so front() is the same category as the
  // strip above.
  EXPECT_EQ(capacityResearchView(*controller).rows.front().expand->label, QStringLiteral("+5 · ") + time);
}

// 1200 builds no power: its energy category stands under a dash, and the research section offers no
// row for it (a row named "—" beside the electricity icon).
TEST_F(CapacityTest, MedievalEnergyStandsUnderADashAndHasNoResearchRow) {
  open(fixtureState("medieval1200"));
  const CapacityResearchView view = capacityResearchView(*controller);
  // Seven categories are capped, and without energy six remain.
  ASSERT_EQ(view.rows.size(), 6u);
  for (const CapacityRowView& row : view.rows) {
    EXPECT_NE(row.category, Cat::energy);
    EXPECT_NE(row.name, QStringLiteral("—"));
  }
  // The strip's view still exists for the category; only the research row is left out.
  EXPECT_EQ(capacityHeaderView(*controller, Cat::energy).name, QStringLiteral("—"));
  EXPECT_EQ(view.rows.front().name, QStringLiteral("المناجم والمقالع"));
}

// The strips alone are built first, then the research section after the expansion has started.
// Both views use the same names for their expand buttons, so names can be unique only within one
// of them.
TEST_F(CapacityTest, TheViewsAreNamedPlainRightToLeftAndTheirButtonsSendTheCommands) {
  open(fixtureState());
  // With two slots and nothing running, the expand button is enabled and can be clicked.
  own().gdp = 200'000;  // two slots
  auto* holder = new QWidget(page);
  auto* column = new QVBoxLayout(holder);
  for (Cat category : allValues<Cat>()) column->addWidget(new CapacityHeader(*controller, category, holder));
  holder->resize(460, 900);
  holder->show();
  runFrame();
  std::set<QString> names;
  for (QWidget* w : holder->findChildren<QWidget*>()) {
    EXPECT_EQ(w->layoutDirection(), Qt::RightToLeft) << w->objectName().toStdString();
    if (!w->objectName().isEmpty()) {
      // insert() reports false for a name already in the set, so two widgets sharing a name fail
      // here. Unnamed widgets are not counted.
      EXPECT_TRUE(names.insert(w->objectName()).second) << w->objectName().toStdString();
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
      // Plain text makes a label show its characters as they are instead of reading them as
      // markup.
      EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
  }
  for (Cat category : allValues<Cat>()) {
    // The length is passed along with the pointer because a string view need not end in a zero
    // byte.
    const QString name =
        QString::fromLatin1(toName(category).data(), static_cast<qsizetype>(toName(category).size()));
    EXPECT_TRUE(names.contains(QStringLiteral("capacity-") + name)) << name.toStdString();
    EXPECT_EQ(names.contains(QStringLiteral("capacity-expand-") + name), category != Cat::infrastructure);
  }

  auto* expand = findByName<QAbstractButton>(holder, QStringLiteral("capacity-expand-military"));
  ASSERT_TRUE(expand && expand->isEnabled());
  expand->click();
  // The click only sends the command. The event loop has to run until the controller has applied
  // it, so the state is polled instead of read at once.
  QTRY_VERIFY(own().capWork.has_value());
  EXPECT_EQ(own().capWork->category, Cat::military);
  QTRY_VERIFY(currentToast() != nullptr);
  EXPECT_EQ(currentToast()->text(), QStringLiteral("بدأ بحث توسعة «") + categoryName(Cat::military) + u'»');
  // The first toast is cleared away before the second command, so that the later wait cannot be
  // met by the old message.
  currentToast()->remove();
  runFrame();
  test::runDeferredDeletes();

  auto* research = new CapacityResearch(*controller, page);
  research->show();
  runFrame();
  // Searched within the research section only, because the strips built earlier are still on the
  // page. A running category offers a cancel button there in place of expand.
  EXPECT_TRUE(research->findChildren<QWidget*>(QStringLiteral("capacity-expand-military")).isEmpty());
  auto* cancel = findByName<QAbstractButton>(research, QStringLiteral("capacity-cancel-military"));
  ASSERT_NE(cancel, nullptr);
  cancel->click();
  QTRY_VERIFY(!own().capWork.has_value());
  // Besides existing, the toast must not be one already taken off the screen.
  QTRY_VERIFY(currentToast() != nullptr && !currentToast()->removed());
  EXPECT_EQ(currentToast()->text(), QStringLiteral("أُلغيت التوسعة"));
  // Cancelling is reported in the normal style, not as a failure.
  EXPECT_FALSE(currentToast()->error());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
