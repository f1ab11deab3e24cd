// The finder's catalogue: its order, categories, colours and where every entry
// leads; the chains that wait for a pick; the ranking of a query; and the
// sheet's list, headers, empty hint and chosen row.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <any>
#include <map>

#include "features/game/feature_finder.h"
#include "game/guidance_fixture.h"
#include "game/request_text.h"
#include "support/fake_online_session.h"
#include "ui/game_sheet.h"

#include "rules/era.h"

namespace dravik {
// Checks the feature finder from its data up to its sheet. A literal table of expected entries is
// compared with `features()`, and opening an entry is judged by the requests that a recording
// navigator collects, turned into short strings by `describe`. Chained entries are driven by
// completing a recorded request by hand and looking at what is recorded next. The search tests
// call the scoring and ranking functions directly, while the sheet tests type into the real search
// field and count the widgets by object name. Rows are added and removed over time, so those tests
// run frames and deferred deletes before they count.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;
using Request = Navigator::Request;

// The category strings are compared with `Feature::category` by exact text after decoding as
// UTF-8, so a change of one letter here or in the finder breaks the catalogue test and the
// category counts.
constexpr const char* E = "الاقتصاد";
constexpr const char* M = "الجيش";
constexpr const char* D = "الدبلوماسية";
constexpr const char* I = "الداخل";
constexpr const char* B = "الأساسيات";
constexpr const char* X = "العصور الوسطى";
// Differs in text from `M`, so the one entry that uses it, number 120, counts as a category of its
// own and splits the run of `D` entries around it in two.
constexpr const char* MW = "الجيش والحرب";

// One expected entry. The texts stay plain UTF-8 literals and are decoded with `QString::fromUtf8`
// where they are compared.
struct Entry {
  const char* category;
  const char* title;
  // An entry that starts a chain is described here by its first request only; what follows the
  // pick is covered by the chain tests.
  const char* opens;  // what `describe` gives for the request, in a modern single-player game
};

// The row order is part of what is tested: row i must match `features()[i]`. Adding, removing or
// moving an entry therefore shifts the numbers in the trailing comments and also touches the
// totals of 145, the category, colour and run counts, the fixed range 140 to 144 and the header
// and row counts of the sheet. Two titles occur twice, at 39 and 88 and at 103 and 118, so a title
// alone does not identify those entries.
const Entry kCatalogue[] = {
    {E, "بناء مشروع جديد", "pickOwnProvince"},                                   // 0
    {E, "الميزانية والضرائب", "showEconomySheet 0"},                             // 1
    {E, "سوق اللعبة", "showMarket"},                                             // 2
    {E, "سوق المواد بين الدول", "showBazaar"},                                   // 3
    {E, "سوق السلاح بين الدول", "showBazaar arms"},                              // 4
    {E, "اتحادات المنتجين", "showUnionsSheet"},                                  // 5
    {E, "الاقتصاد العالمي والأزمات", "showWorldEconomy"},                        // 6
    {E, "الخزينة والدخل اليومي", "showEconomySheet 0"},                          // 7
    {E, "سداد الدين العام", "showEconomySheet 0"},                               // 8
    {E, "الكهرباء", "showPowerSheet"},                                           // 9
    {E, "البنك الدولي", "showFinanceSheet 0"},                                   // 10
    {E, "قرض من دولة", "showFinanceSheet 1"},                                    // 11
    {E, "تحويل أموال لدولة", "showFinanceSheet 2"},                              // 12
    {I, "فتح الحدود للمهاجرين", "showPoliticsSheet"},                            // 13
    {B, "التسريع بالذهب", "showBuildings 0"},                                    // 14
    {B, "فريق الحكم والمساعدون", "showTeamSheet"},                               // 15
    {M, "تكلفة الحرب والموارد", "showEconomySheet 1"},                           // 16
    {M, "قيادة الأساطيل والإبحار", "showWarRoom sea"},                           // 17
    {M, "نقل جيش بحراً أو جواً لأي دولة", "showWarRoom tab 0"},                    // 18
    {D, "انتخابات مجلس الأمن", "showCouncilSheet"},                              // 19
    {M, "سقوط العاصمة", "showHelpSheet capitalfall"},                            // 20
    {E, "نقص الغذاء والمجاعة", "showHelpSheet famine"},                          // 21
    {B, "الجوائز وأي ترتيب يربح", "showHelpSheet prizes"},                       // 22
    {M, "إرسال جيش أو سلاح لحليف", "showWarRoom tab 0"},                         // 23
    {E, "ما يضر دولتك وكيف تصلحه", "showHarms"},                                 // 24
    {B, "نائب رئيس الدولة والوزراء", "showMinisters"},                           // 25
    {D, "محادثة التكتل", "showLetters inbox"},                                   // 26
    {M, "فتح مضيق أو كسر حصار بحري", "showMilitarySheet 0"},                     // 27
    {M, "الحكومة في المنفى", "showHelpSheet exile"},                             // 28
    {M, "قواعد أجنبية على أرضنا", "showBasesSheet"},                             // 29
    {E, "الموارد والسوق العالمي", "showEconomySheet 1"},                         // 30
    {E, "المشاريع الجارية", "showEconomySheet 2"},                               // 31
    {E, "البحث العلمي", "showResearchSheet"},                                    // 32
    {M, "جيوشي وتحريكها", "showMilitarySheet 2"},                                // 33
    {M, "إلغاء التصنيع وتسريح الجيوش", "showMilitarySheet 0"},                   // 34
    {M, "خطة هجوم متكاملة", "showOperationPlanner"},                             // 35
    {M, "غارة قوات خاصة", "showRaidSheet"},                                      // 36
    {M, "حرب إلكترونية", "showIntelSheet"},                                      // 37
    {M, "البرنامج النووي", "showNuclearSheet"},                                  // 38
    {M, "العمليات الجارية", "showOperations"},                                   // 39
    {M, "تحريك جيش", "showMilitarySheet 2"},                                     // 40
    {M, "قواعدنا العسكرية", "showBasesSheet"},                                   // 41
    {M, "بناء قاعدة في دولة أخرى", "showBasesSheet"},                            // 42
    {M, "ميناء بحري وأحواض سفن", "pickCountry على ساحل أي دولة تريد الميناء؟"},  // 43
    {M, "طلب مرور عسكري", "pickCountry من أي دولة تطلب المرور؟"},                // 44
    {M, "تصنيع وشراء السلاح", "showMilitarySheet 1"},                            // 45
    {M, "التطوير العسكري", "showMilitarySheet 4"},                               // 46
    {M, "مشاة ومدرعات الدفاع الجوي", "showMilitarySheet 1"},                     // 47
    {M, "ضربة صاروخية", "showMilitarySheet 3"},                                  // 48
    {M, "غرفة الحرب", "showWarRoom"},                                            // 49
    {M, "هدف لكل جيش", "showWarRoom"},                                           // 50
    {M, "الضربات من غرفة الحرب", "showWarRoom tab 4"},                           // 51
    {D, "قاعة مجلس الأمن", "showCouncilChat"},                                   // 52
    {M, "تقارير المعارك", "showWarRoom tab 1"},                                  // 53
    {M, "تشكيل جيش بالعدد الذي تريده", "showMilitarySheet 2"},                   // 54
    {M, "توزيع الجيوش على الحدود", "showWarRoom tab 0"},                         // 55
    {M, "جمع كل الجيوش في مكان", "showWarRoom tab 0"},                           // 56
    {M, "وضع الجيش: دفاعي أو هجومي", "showWarRoom tab 0"},                       // 57
    {M, "تعزيزات لحليف", "showWarRoom tab 0"},                                   // 58
    {M, "الإنذارات والتقارير", "showWarRoom tab 0"},                             // 59
    {M, "الدفاع الجوي والصاروخي", "showWarRoom tab 2"},                          // 60
    {M, "إعلان حرب", "pickCountry على من تعلن الحرب؟"},                          // 61
    {M, "خريطة العالم", "openMap"},                                              // 62
    {B, "ابحث عن دولة على الخريطة", "showCountrySearch"},                        // 63
    {E, "المنشآت: منشآتنا والترقية", "showBuildings 0"},                         // 64
    {E, "منشآت كل مدينة", "showBuildings 2"},                                    // 65
    {E, "بناء منشأة جديدة", "showBuildings 1"},                                  // 66
    {E, "توسعة سعة المنشآت", "showResearchSheet"},                               // 67
    {E, "المخزون وشراء الموارد", "showEconomySheet 1"},                          // 68
    {B, "نقاط قوة دولتي وضعفها", "showCountrySheet own"},                        // 69
    {M, "برنامج التصنيع العسكري الوطني", "showMilitarySheet 1"},                 // 70
    {M, "عملية مشتركة مع الحلفاء", "showHelpSheet coalition"},                   // 71
    {M, "كم أحتاج من القوات للفوز؟", "showHelpSheet forces"},                    // 72
    {M, "إمداد الجيوش في الخارج", "showHelpSheet provisions"},                   // 73
    {M, "استضافة طيراني عند حليف", "showHelpSheet airspace"},                    // 74
    {M, "مساندة الحلفاء أثناء غيابك", "showHelpSheet allyGuard"},                // 75
    {M, "نقل جيش كبير بحراً (قافلة)", "showHelpSheet navy"},                      // 76
    {M, "حصار المدن", "showHelpSheet siege"},                                    // 77
    {M, "إعادة الإعمار بعد الحرب", "showHelpSheet rebuild"},                     // 78
    {E, "العقود الآجلة", "showHelpSheet futures"},                               // 79
    {D, "مراسلة إدارة اللعبة", "showHelpSheet ownerMail"},                       // 80
    {M, "نقل الطائرات", "showWarRoom air"},                                      // 81
    {M, "شراء حماية 6 ساعات", "showProtectionSheet"},                            // 82
    {M, "الأقاليم المحتلة", "showOccupiedSheet"},                                // 83
    {M, "التمويل الحربي", "showWarFundSheet"},                                   // 84
    {E, "التضخم", "showInflationSheet"},                                         // 85
    {E, "سوق الأراضي", "showBazaar lands"},                                      // 86
    {E, "بيع أرض", "showHelpSheet lands"},                                       // 87
    {M, "العمليات الجارية", "showWarRoom tab 1"},                                // 88
    {B, "التقارير", "showReports"},                                              // 89
    {D, "بيان رئيس مجلس الأمن", "showCouncilSheet"},                             // 90
    {B, "البداية المتساوية", "showHelpSheet fairstart"},                         // 91
    {B, "مهام اليوم والأسبوع", "showWeeklyMissions"},                            // 92
    {E, "المشاريع العظمى", "showWondersSheet"},                                  // 93
    {B, "الأحداث العالمية", "showHelpSheet worldevents"},                        // 94
    {B, "ادعُ أصدقاءك وشارك", "showSeason"},                                      // 95
    {E, "السندات الحكومية", "showBondsSheet"},                                   // 96
    {D, "المحكمة الدولية", "showWorldCourt"},                                    // 97
    {D, "صحيفة العالم", "showPressSheet"},                                       // 98
    {D, "تحالف سري", "showDiplomacySheet 1"},                                    // 99
    {B, "قاعة المشاهير", "showHallOfFame"},                                      // 100
    {B, "غرفة العمليات", "showOpsRoom"},                                         // 101
    {M, "إزالة الحماية نهائياً", "showSeason"},                                   // 102
    {D, "ترتيب التكتلات", "showSeason"},                                         // 103
    {B, "الألقاب والأوسمة", "showHelpSheet titles"},                             // 104
    {M, "السلاح النووي", "showHelpSheet nuclear"},                               // 105
    {M, "الهجوم الجماعي وحماية الغائب", "showHelpSheet fairwar"},                // 106
    {D, "مراسلة قائد", "showLetters inbox"},                                     // 107
    {D, "المنبر الدولي", "showWorldChat"},                                       // 108
    {D, "العروض الواردة", "showDiplomacySheet 0"},                               // 109
    {D, "اقتراح معاهدة", "pickCountry مع أي دولة؟"},                             // 110
    {D, "العلاقات مع الدول", "showDiplomacySheet 1"},                            // 111
    {D, "التكتلات والأحلاف", "showDiplomacySheet 3"},                            // 112
    {D, "تغيير اسم التكتل", "showDiplomacySheet 3"},                             // 113
    {D, "حرب التكتلات وقرار منع الحرب", "showDiplomacySheet 3"},                 // 114
    {D, "خزينة التكتل", "showDiplomacySheet 3"},                                 // 115
    {D, "معاهدة عدم اعتداء بين تكتلين", "showDiplomacySheet 3"},                 // 116
    {D, "انتخاب قائد جديد للتكتل", "showDiplomacySheet 3"},                      // 117
    {D, "ترتيب التكتلات", "showSeason"},                                         // 118
    {D, "دولة اللجوء السياسي", "showRefuge"},                                    // 119
    {MW, "المضائق", "showStraits"},                                              // 120
    {D, "الانسحاب من التكتل", "showDiplomacySheet 3"},                           // 121
    {D, "مساعدات وعقوبات", "pickCountry اختر الدولة"},                           // 122
    {D, "الاستخبارات", "showIntelSheet"},                                        // 123
    {D, "مجلس الأمن", "showCouncilSheet"},                                       // 124
    {D, "إيقاف كل الحروب", "showCouncilSheet"},                                  // 125
    {D, "عقوبات مجلس الأمن والمخالفات", "showCouncilSheet"},                     // 126
    {I, "القوانين والإصلاحات", "showPoliticsSheet"},                             // 127
    {I, "رضا الشعب والاستقرار", "showPoliticsSheet"},                            // 128
    {I, "أهداف القائد", "showGoalsSheet"},                                       // 129
    {I, "نصائح المستشار", "showAdvisorSheet"},                                   // 130
    {I, "الترتيب العالمي", "showRankingSheet"},                                  // 131
    {I, "الأخبار", "showNewsSheet"},                                             // 132
    {I, "ملف دولتي", "showCountrySheet own"},                                    // 133
    {I, "الوزراء والتفويض", "showMinisters"},                                    // 134
    {I, "ترتيب الموسم ونقاطي", "showRankingSheet"},                              // 135
    {I, "متجر الزنتار", "showStore"},                                            // 136
    {I, "حفظ وإعدادات", "showMoreMenu"},                                         // 137
    {I, "دليل المبتدئين", "showGuide"},                                          // 138
    {I, "دليل اللعبة", "showHelpSheet"},                                         // 139
    {X, "البلاط والسلالة", "showHelpSheet m_crown"},                             // 140
    {X, "زواج سياسي", "showHelpSheet m_crown"},                                  // 141
    {X, "التابعون والجزية", "showHelpSheet m_crown"},                            // 142
    {X, "الحصار والقلاع", "showHelpSheet m_crown"},                              // 143
    {X, "مود العصور الوسطى 1200", "showHelpSheet medieval"},                     // 144
};

// Inside this template `E` is the type parameter and hides the category constant of the same name.
template <class E>
const E& as(const Request& r) {
  return test::entryOf<E>(r);
}

/// The request's entry name with the arguments that tell its targets apart.
QString describe(const Request& r, const GameController& c) {
  // Each branch below compares the name before it calls `as`, because the request may be read as a
  // given type only once its name says it is that type. The short-circuit of `&&` keeps that order
  // within a condition.
  const std::string_view n = r.name;
  // The base text already carries some arguments, such as the 0 in "showEconomySheet 0"; the
  // branches append the ones this test needs on top of it.
  QString out = test::describeRequest(r);
  auto add = [&out](const QString& part) { out += QLatin1Char(' ') + part; };
  // The topic is optional. With one the text becomes "showHelpSheet famine", without one it stays
  // "showHelpSheet", which is what entry 139 expects.
  if (n == ShowHelpSheet::name && as<ShowHelpSheet>(r).topic) add(*as<ShowHelpSheet>(r).topic);
  if (n == PickCountry::name) add(as<PickCountry>(r).title);
  // The player's country is written as "own", so the table does not depend on which country the
  // fixture plays. Another country appears by its number, as in "showCountrySheet 2" after a war
  // target is chosen.
  if (n == ShowCountrySheet::name)
    add(as<ShowCountrySheet>(r).country == c.state().player
            ? QStringLiteral("own")
            : QString::number(as<ShowCountrySheet>(r).country));
  // The suffix makes a map opened at a province or for picking differ from plain "openMap", so an
  // entry expecting the plain text fails if either argument is set.
  if (n == OpenMap::name && (as<OpenMap>(r).province || as<OpenMap>(r).pick))
    add(QStringLiteral("with a place"));
  return out;
}

// Adds lookup by title and a readable form of the latest request to the guidance fixture, which
// supplies the page, the controller and the recording navigator.
class FeatureFinderTest : public test::GuidanceTest {
 protected:
  // Returns a reference into the catalogue itself, not a copy; `position` relies on that. The
  // first match wins, so for a title used twice, such as the one at 39 and 88, this gives the
  // earlier entry.
  static const Feature& titled(const char* title) {
    for (const Feature& f : features())
      if (f.title == QString::fromUtf8(title)) return f;
    // `ADD_FAILURE` marks the test as failed but lets it run on, so a reference must still be
    // returned; the first entry stands in for the missing one.
    ADD_FAILURE() << "no entry " << title;
    return features().front();
  }
  // The distance between the entry's address and the start of the array is its catalogue index,
  // which works because `titled` returns a reference into that array. The declaration of war gives
  // 61, and its row in the sheet is named "feature-61".
  static int position(const char* title) { return static_cast<int>(&titled(title) - features().data()); }

  // Needs at least one recorded request, since `back()` on an empty list is undefined. Tests that
  // cannot be sure of one assert the number of requests first.
  QString lastOpened() const { return describe(navigator.requests.back(), *controller); }
};

// Opens entries directly rather than through the sheet, so those that the sheet leaves out offline
// have their targets checked as well.
TEST_F(FeatureFinderTest, CatalogueInOrderAndEachEntryReachesItsTarget) {
  GameController& c = open(fixtureState());
  // Fatal on purpose: with differing sizes the loop would index past the end of the shorter list
  // or leave entries unchecked.
  ASSERT_EQ(features().size(), std::size(kCatalogue));
  for (std::size_t i = 0; i < std::size(kCatalogue); ++i) {
    SCOPED_TRACE(testing::Message() << "entry " << i);
    const Feature& f = features()[i];
    EXPECT_EQ(f.category, QString::fromUtf8(kCatalogue[i].category));
    EXPECT_EQ(f.title, QString::fromUtf8(kCatalogue[i].title));
    EXPECT_FALSE(f.icon.isNull());
    EXPECT_FALSE(f.subtitle.isEmpty());
    EXPECT_FALSE(f.keywords.isEmpty());
    // Cleared for each entry so that the size check below counts this entry's requests alone and
    // an entry that opens two screens at once fails.
    navigator.requests.clear();
    // The last argument is the callback for the end of the entry's run. It is empty here, so an
    // entry must cope with a caller that does not want to be told.
    f.open(page, c, {});
    ASSERT_EQ(navigator.requests.size(), 1u);
    EXPECT_EQ(lastOpened(), QString::fromUtf8(kCatalogue[i].opens));
    // The request has to carry the window of the page that opened the entry and the very
    // controller passed in, not merely lead to the right screen.
    EXPECT_EQ(navigator.requests.back().call.window, page->window());
    EXPECT_EQ(navigator.requests.back().call.controller, &c);
  }
}

// Counts the catalogue in three ways that do not depend on the table above, so an entry moved to
// another category or given another colour shows up even if the table was edited along with it.
TEST_F(FeatureFinderTest, CategoriesRunsAndColours) {
  std::map<QString, int> categories;
  std::map<unsigned int, int> colours;
  int runs = 0;
  for (std::size_t i = 0; i < features().size(); ++i) {
    ++categories[features()[i].category];
    ++colours[features()[i].color];
    // A run is a stretch of neighbouring entries with the same category. Entries 0 to 12 form the
    // first, 13 the second and 14 to 15 the third. Categories come back later in the list, which
    // is how 7 categories make 43 runs, and the sheet puts a header before each run.
    if (i == 0 || features()[i].category != features()[i - 1].category) ++runs;
  }
  EXPECT_EQ(runs, 43);
  // The counts add up to 145, the size of the catalogue, and so do the colour counts below; a new
  // entry changes one number in each map.
  const std::map<QString, int> wantCategories = {{E, 29}, {M, 54}, {D, 28}, {I, 14},
                                                 {B, 14}, {X, 5},  {MW, 1}};
  EXPECT_EQ(categories, wantCategories);
  const std::map<unsigned int, int> wantColours = {
      {0xFFF59E0B, 41}, {0xFFEF4444, 28}, {0xFF38BDF8, 28}, {0xFFA78BFA, 17}, {0xFF14B8A6, 15},
      {0xFF22C55E, 8},  {0xFFD4A84B, 5},  {0xFFFACC15, 1},  {0xFFF472B6, 1},  {0xFFF5B83D, 1}};
  EXPECT_EQ(colours, wantColours);
  // Three colours belong to one entry each. The map above shows only that such an entry exists, so
  // these lines pin down which one it is.
  EXPECT_EQ(titled("البرنامج النووي").color, 0xFFFACC15u);
  EXPECT_EQ(titled("القوانين والإصلاحات").color, 0xFFF472B6u);
  EXPECT_EQ(titled("ملف دولتي").color, 0xFFF5B83Du);
  for (int i = 140; i <= 144; ++i) EXPECT_EQ(features()[static_cast<std::size_t>(i)].color, 0xFFD4A84Bu);
}

// The catalogue is the same in each era and mode; an entry reads the controller's state when it is
// opened. The same four titles that lead to the help topic "m_crown" in a modern game lead to the
// court sheet in a medieval one.
TEST_F(FeatureFinderTest, EraAndModeChooseTheTargetNotTheCatalogue) {
  GameController& c = open(fixtureState());
  // Kept to compare with the address after the era has changed twice: an equal address and size
  // show that the list was not rebuilt, so pointers and indexes into it stay valid.
  const Feature* before = features().data();
  c.stateForTests().era = Era::medieval;
  for (const char* title : {"البلاط والسلالة", "زواج سياسي", "التابعون والجزية", "الحصار والقلاع"}) {
    titled(title).open(page, c, {});
    EXPECT_EQ(lastOpened(), QStringLiteral("showCourtSheet")) << title;
  }
  c.stateForTests().era = Era::modern;
  EXPECT_EQ(features().size(), 145u);
  EXPECT_EQ(features().data(), before);

  auto* link = new test::FakeOnlineSession;
  // With a session set the ranking entry opens the season screen instead of the "showRankingSheet"
  // that the table expects in single-player.
  c.online().setSession(link);
  titled("ترتيب الموسم ونقاطي").open(page, c, {});
  EXPECT_EQ(lastOpened(), QStringLiteral("showSeason"));
  // The controller was given the fake's raw pointer, so it is destroyed first and the fake is
  // deleted only when nothing in the controller can reach it.
  controller.reset();
  delete link;
}

// Follows a chain past its first request. The done callback must run exactly once, at the end of
// the chain: right after a pick that is closed without a choice, or otherwise only when the second
// screen has closed.
TEST_F(FeatureFinderTest, ChainsGoOnOnlyAfterAChoice) {
  struct Case {
    const char* title;
    // The described request that the chain stops at until it is completed.
    const char* waits;
    std::function<void(test::RecordingNavigator&)> choose;  // none: the wait ends without a choice
    const char* then;                                       // nullptr: nothing more opens
  };
  const Case cases[] = {
      {"إعلان حرب", "pickCountry على من تعلن الحرب؟", {}, nullptr},
      {"إعلان حرب", "pickCountry على من تعلن الحرب؟",
       [](test::RecordingNavigator& n) {
         n.complete<PickCountry>(0, std::int64_t{fixture::country::kestria});
       },
       "showCountrySheet 2"},
      {"بناء مشروع جديد", "pickOwnProvince", {}, nullptr},
      {"بناء مشروع جديد", "pickOwnProvince",
       [](test::RecordingNavigator& n) {
         n.complete<PickOwnProvince>(0, std::int64_t{fixture::province::arvNorth});
       },
       "showProvinceSheet"},
      {"ابحث عن دولة على الخريطة", "showCountrySearch", {}, nullptr},
      {"ابحث عن دولة على الخريطة", "showCountrySearch",
       [](test::RecordingNavigator& n) {
         n.complete<ShowCountrySearch>(0, std::int64_t{fixture::country::baltora});
       },
       "openMap"},
  };
  // One controller serves the six cases; the recorder and the `done` counter start afresh in each.
  GameController& c = open(fixtureState());
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.title << (k.choose ? " chosen" : " closed"));
    navigator.requests.clear();
    int done = 0;
    titled(k.title).open(page, c, [&done] { ++done; });
    ASSERT_EQ(navigator.requests.size(), 1u);
    EXPECT_EQ(lastOpened(), QString::fromUtf8(k.waits));
    // An empty `std::function` tests as false, and the pick is then completed with no value, as
    // when the user closes it.
    if (k.choose)
      k.choose(navigator);
    else
      navigator.requests[0].completeWithNone();
    // Without a choice nothing more may open, and the caller is told at once because the chain is
    // over.
    if (!k.then) {
      EXPECT_EQ(navigator.requests.size(), 1u);
      EXPECT_EQ(done, 1);
      continue;
    }
    ASSERT_EQ(navigator.requests.size(), 2u);
    EXPECT_EQ(lastOpened(), QString::fromUtf8(k.then));
    // For a war target the trace is: request 0 asks for the country, completing it records request
    // 1, the country sheet, and `done` is still 0. Completing request 1 brings it to 1. A chain
    // that reported its end after the pick would fail here.
    EXPECT_EQ(done, 0);
    navigator.requests[1].completeWithNone();
    EXPECT_EQ(done, 1);
  }
  // The described text is just "showProvinceSheet", so the chain runs once more to read the
  // arguments it leaves out. The lambda returns a reference to the recorded request, which is why
  // it must be read before the recorder is cleared or used again.
  const ShowProvinceSheet& sheet = [&]() -> const ShowProvinceSheet& {
    navigator.requests.clear();
    titled("بناء مشروع جديد").open(page, c, {});
    navigator.complete<PickOwnProvince>(0, std::int64_t{fixture::province::arvNorth});
    return navigator.last<ShowProvinceSheet>();
  }();
  EXPECT_EQ(sheet.province, fixture::province::arvNorth);
  // The province sheet has to arrive with building already open, since the entry is about starting
  // a project and not about viewing a province.
  EXPECT_TRUE(sheet.openBuild);
}

// A pick can be answered after the widget that started the chain has been destroyed. The chain
// must notice this, open nothing over the dead widget and still report its end once, so that a
// caller waiting for `done` is not left hanging.
TEST_F(FeatureFinderTest, AChainEndsWhenItsOpeningScreenIsGone) {
  GameController& c = open(fixtureState());
  for (const char* title : {"إعلان حرب", "بناء مشروع جديد", "ابحث عن دولة على الخريطة"}) {
    SCOPED_TRACE(title);
    navigator.requests.clear();
    // A throwaway child of the page serves as the opening screen. Deleting it directly is fine
    // with Qt's ownership, as a destroyed child removes itself from its parent.
    auto* opener = new QWidget(page);
    int done = 0;
    titled(title).open(opener, c, [&done] { ++done; });
    delete opener;
    navigator.complete<PickCountry>(0, std::int64_t{1});
    // Still the first request alone: the country or province sheet or the map that would normally
    // follow was not opened.
    EXPECT_EQ(navigator.requests.size(), 1u);
    EXPECT_EQ(done, 1);
  }
}

// Folding lets a query match however its letters are written: the hamza and madda forms of alef
// become bare alef, teh marbuta becomes heh, alef maksura becomes yeh, short vowel marks vanish
// and Latin letters turn to lower case. In the fourth pair only the marks go, so the space between
// them remains and the result ends in a space.
TEST_F(FeatureFinderTest, NormFoldsOnlyWhatItShould) {
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("أإآ"), QStringLiteral("ااا")},
      {QStringLiteral("ميزانية"), QStringLiteral("ميزانيه")},
      {QStringLiteral("مستشفى"), QStringLiteral("مستشفي")},
      {QStringLiteral("حَرْبٌ ًٍُِّ"), QStringLiteral("حرب ")},
      {QStringLiteral("Hello"), QStringLiteral("hello")},
      // Tatweel, superscript alef, hamza on waw and yeh, digits and outer spaces stay.
      {QStringLiteral(" ـ ٰ ؤ ئ 6 "), QStringLiteral(" ـ ٰ ؤ ئ 6 ")},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(finderNormalized(in), out) << in.toStdString();
}

// The score is a sum over the words of the query. A strong title match gives 3, a whole word of
// the subtitle 2 and a piece of a keyword 1, while a word found nowhere gives 0. A repeated word
// counts again, so two times 3 makes the 6 expected for the doubled query.
TEST_F(FeatureFinderTest, QueryScores) {
  struct Case {
    const char* query;
    const char* title;
    int score;
  };
  const Case cases[] = {
      {"الميزانيه", "الميزانية والضرائب", 3},
      {"حَرْب", "حرب إلكترونية", 3},
      {"حَرْب", "إعلان حرب", 3},
      {"حَرْب", "حرب التكتلات وقرار منع الحرب", 3},
      {"نقل", "نقل جيش بحراً أو جواً لأي دولة", 3},
      {"نقل", "نقل جيش كبير بحراً (قافلة)", 3},
      {"نقل", "نقل الطائرات", 3},
      {"ولي العهد", "البلاط والسلالة", 4},
      {"حرب حرب", "إعلان حرب", 6},
      // A long word anywhere in the title, a whole subtitle word, a piece of a keyword.
      {"مشروع", "بناء مشروع جديد", 3},
      {"مزرعة", "بناء مشروع جديد", 2},
      {"مستشف", "بناء مشروع جديد", 1},
      {"زززز", "بناء مشروع جديد", 0},
  };
  for (const Case& k : cases)
    EXPECT_EQ(featureScore(titled(k.title), QString::fromUtf8(k.query)), k.score)
        << k.query << " / " << k.title;
  // The title holds the short query word only with the article attached, as a piece of a longer
  // word. That must still match, but for less than the 3 points of the word standing alone.
  EXPECT_GT(featureScore(titled("غرفة الحرب"), QStringLiteral("حرب")), 0);
  EXPECT_LT(featureScore(titled("غرفة الحرب"), QStringLiteral("حرب")), 3);
}

// Ranking is checked against `featureScore` itself instead of a fixed list, so new entries do not
// break it as long as the order rule holds.
TEST_F(FeatureFinderTest, SearchRanksBestFirstAndKeepsCatalogueOrderOnTies) {
  for (const char* blank : {"", "   ", " \t "}) {
    const std::vector<const Feature*> all = searchFeatures(QString::fromUtf8(blank));
    ASSERT_EQ(all.size(), 145u);
    // Compares addresses: the results point at the catalogue's own entries. A blank query returns
    // them in catalogue order, whatever the era or mode, because leaving out entries that are not
    // offered is up to the sheet.
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i], &features()[i]);
  }
  EXPECT_TRUE(searchFeatures(QStringLiteral("زززز")).empty());
  for (const char* query : {"حرب", "نقل جيش", "تكتل"}) {
    const QString q = QString::fromUtf8(query);
    const std::vector<const Feature*> found = searchFeatures(q);
    ASSERT_FALSE(found.empty()) << query;
    std::size_t matching = 0;
    // Counting the entries that score above 0 gives the exact size the result must have, so a
    // dropped match or an added non-match fails.
    for (const Feature& f : features()) matching += featureScore(f, q) > 0 ? 1 : 0;
    EXPECT_EQ(found.size(), matching) << query;
    for (std::size_t i = 1; i < found.size(); ++i) {
      const int a = featureScore(*found[i - 1], q);
      const int b = featureScore(*found[i], q);
      EXPECT_GE(a, b) << query;
      if (a == b) {
        // The pointers lie in one array, so a lower address means an earlier entry. Strict order
        // within equal scores, together with scores that never rise, also rules out the same entry
        // appearing twice.
        EXPECT_LT(found[i - 1], found[i]) << query;
      }
    }
  }
  const std::vector<const Feature*> war = searchFeatures(QStringLiteral("حرب"));
  // Entry 37 is the first in the catalogue to have the word standing alone in its title. Entry 16
  // comes earlier but has it only with the article, so it would lead if pieces scored as much as
  // whole words.
  EXPECT_EQ(war.front()->title, QStringLiteral("حرب إلكترونية"));
}

TEST_F(FeatureFinderTest, SheetListsHeadersOnlyForABlankQuery) {
  GameController& c = open(fixtureState());
  showFeatureFinder(page, c);
  runFrame();
  auto* field = findByName<QLineEdit>(&app, QStringLiteral("finder-search"));
  ASSERT_TRUE(field);
  EXPECT_TRUE(field->text().isEmpty());
  // Opening the finder must not put the cursor in the search field.
  EXPECT_FALSE(field->hasFocus());
  struct Case {
    const char* query;
    int headers;
    int rows;
    bool empty;
  };
  // Offline: the 17 entries of the online rounds stay out.
  auto offered = [](const QString& query) {
    const std::vector<const Feature*> found = searchFeatures(query);
    // Applies the sheet's own filter to the search results, with false for the online argument, so
    // the expected number of rows follows the catalogue instead of being typed in.
    return static_cast<int>(std::count_if(found.begin(), found.end(),
                                          [](const Feature* f) { return featureOffered(*f, false); }));
  };
  const Case cases[] = {
      {"", 37, 128, false},
      {"   ", 37, 128, false},
      {"حرب", 0, offered(QStringLiteral("حرب")), false},
      {"زززز", 0, 0, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.query);
    // Setting the text the field already has emits no change, so the first case looks at the list
    // as it was opened.
    field->setText(QString::fromUtf8(k.query));
    // The frame brings in the rows that a long list holds back, and the deferred deletes remove
    // the widgets of the previous query, which `findChildren` would otherwise still count.
    runFrame();
    runDeferredDeletes();
    const QList<QLabel*> headers =
        app.findChildren<QLabel*>(QRegularExpression(QStringLiteral("^finder-header-\\d+$")));
    EXPECT_EQ(headers.size(), k.headers);
    if (k.headers > 0) {
      EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("finder-header-0"))->text(),
                QStringLiteral("الاقتصاد"));
    }
    EXPECT_EQ(app.findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^feature-\\d+$"))).size(),
              k.rows);
    EXPECT_EQ(app.findChildren<QWidget*>(QStringLiteral("finder-empty")).size(), k.empty ? 1 : 0);
  }
}

// A long list shows its first rows on the first frame and the rest after it, each row once and in
// the order of the results; a short one comes whole. A sheet closed before its first frame adds nothing.
TEST_F(FeatureFinderTest, TheRowsBelowTheFoldFollowTheFirstFrame) {
  GameController& c = open(fixtureState());
  const Feature* catalogue = features().data();
  auto rows = [this] {
    return app.findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^feature-\\d+$"))).size();
  };
  // The list's widgets in layout order, and what they should be: a header before each category's
  // run, the closing stretch last.
  auto shown = [this] {
    QStringList names;
    QLayout* column = findByName(&app, QStringLiteral("finder-results"))->layout();
    for (int i = 0; i < column->count(); ++i)
      names << (column->itemAt(i)->widget() ? column->itemAt(i)->widget()->objectName()
                                            : QStringLiteral("stretch"));
    return names;
  };
  auto expected = [catalogue](const QString& query) {
    std::vector<const Feature*> found = searchFeatures(query);
    // Filtered before the runs are counted, as headers depend on which entries are neighbours
    // after the online ones have been taken out.
    std::erase_if(found, [](const Feature* f) { return !featureOffered(*f, false); });
    QStringList names;
    int runs = 0;
    for (std::size_t i = 0; i < found.size(); ++i) {
      if (query.trimmed().isEmpty() && (i == 0 || found[i - 1]->category != found[i]->category))
        names << QStringLiteral("finder-header-%1").arg(runs++);
      // A row is named after its catalogue index and not its place in the results, so with a query
      // the numbers can jump and need not ascend.
      names << QStringLiteral("feature-%1").arg(found[i] - catalogue);
    }
    names << QStringLiteral("stretch");
    return std::pair{names, static_cast<qsizetype>(found.size())};
  };
  struct Case {
    const char* query;
    bool whole;  // all rows before the first frame
  };
  showFeatureFinder(page, c);
  auto* field = findByName<QLineEdit>(&app, QStringLiteral("finder-search"));
  // Read before any frame has run: the opening itself has built exactly the first 20 rows.
  EXPECT_EQ(rows(), 20) << "opened";
  // The order goes from long to short and back to long, so the last case shows that the split into
  // two steps also works after a list that came whole.
  for (const Case& k : {Case{"", false}, Case{"حرب", true}, Case{"   ", false}}) {
    SCOPED_TRACE(k.query);
    const QString query = QString::fromUtf8(k.query);
    field->setText(query);
    runDeferredDeletes();
    const auto [names, total] = expected(query);
    // A long list must have more than 20 rows and a short one fewer than 20; otherwise the counts
    // before the first frame could not tell the two ways of filling apart.
    ASSERT_GT(total, k.whole ? 0 : 20);
    if (k.whole) {
      EXPECT_LT(total, 20);
    }
    EXPECT_EQ(rows(), k.whole ? total : 20);
    runFrame();
    runDeferredDeletes();
    // Compares names and order together, so a late row that is doubled, missing or placed after
    // the stretch fails, as does a header repeated where the second part joins the first.
    EXPECT_EQ(shown(), names);
  }

  // Clears away the finder used so far, so that the count at the end can only come from the one
  // opened next.
  for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
  runFrame();
  runDeferredDeletes();
  showFeatureFinder(page, c);
  for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
  // This is the frame in which the held-back rows would arrive. The sheet is already closed, so
  // they must not, and the 20 rows built on opening have to be gone as well.
  runFrame();
  runDeferredDeletes();
  EXPECT_EQ(rows(), 0) << "closed before its first frame";
}

// The finder offers an entry only where its system runs: no modern system in 1200, no online feature offline.
TEST_F(FeatureFinderTest, EntriesAreOfferedWhereTheirSystemRuns) {
  // Unlike `titled`, this returns null for an unknown title so that the caller can stop the test.
  // The cast gives both returns the same type, which a lambda with a deduced return type requires.
  auto entry = [](const char* title) {
    for (const Feature& f : features())
      if (f.title == QString::fromUtf8(title)) return &f;
    return static_cast<const Feature*>(nullptr);
  };
  const struct {
    const char* title;
    bool modernOffline, modernOnline, medievalOffline;
  } cases[] = {
      {"بناء مشروع جديد", true, true, true}, {"البرنامج النووي", true, true, false},
      {"ضربة صاروخية", true, true, false},   {"اتحادات المنتجين", false, true, false},
      {"متجر الزنتار", false, true, false},  {"البلاط والسلالة", true, true, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.title);
    const Feature* f = entry(k.title);
    ASSERT_NE(f, nullptr);
    {
      ScopedEra era(Era::modern);
      EXPECT_EQ(featureOffered(*f, false), k.modernOffline);
      EXPECT_EQ(featureOffered(*f, true), k.modernOnline);
    }
    ScopedEra era(Era::medieval);
    EXPECT_EQ(featureOffered(*f, false), k.medievalOffline);
  }
  ScopedEra era(Era::medieval);
  // The project entry is offered in both eras but carries a second subtitle for 1200, with
  // buildings that fit the age.
  EXPECT_EQ(entry("بناء مشروع جديد")->medievalSubtitle,
            QStringLiteral("مزرعة حبوب، منجم، حدادة، سوق وخان، بيمارستان…"));
}

// The finder has to be out of the way before the entry opens, and the entry opens over the page
// that showed the finder, not over the sheet that is closing.
TEST_F(FeatureFinderTest, AChosenRowClosesTheFinderThenOpensOverTheOpeningScreen) {
  GameController& c = open(fixtureState());
  int closed = 0;
  showFeatureFinder(page, c, [&closed] { ++closed; });
  runFrame();
  // Typed without the hamza that the title has, so the row is found only because query and title
  // are folded alike.
  findByName<QLineEdit>(&app, QStringLiteral("finder-search"))->setText(QStringLiteral("اعلان حرب"));
  // Removes the rows of the blank list first; one of them could bear the same object name and be
  // clicked in place of the new row.
  runDeferredDeletes();
  findByName<QAbstractButton>(&app, QStringLiteral("feature-%1").arg(position("إعلان حرب")))->click();
  // Already 1 while the country pick is still unanswered: the callback reports the closing of the
  // finder, not the end of the chain that the row started.
  EXPECT_EQ(closed, 1);
  // The sheets may still exist until their deferred deletion, so the check is that none is
  // visible.
  for (SheetRoute* s : app.findChildren<SheetRoute*>()) EXPECT_FALSE(s->isVisible());
  ASSERT_EQ(navigator.requests.size(), 1u);
  EXPECT_EQ(lastOpened(), QStringLiteral("pickCountry على من تعلن الحرب؟"));
  EXPECT_EQ(navigator.requests.back().call.window, page->window());
  // Destroys the closed finder, so that the lookup below finds the search field of the new one.
  runDeferredDeletes();

  // The next opening starts with an empty query.
  showFeatureFinder(page, c);
  runFrame();
  EXPECT_TRUE(findByName<QLineEdit>(&app, QStringLiteral("finder-search"))->text().isEmpty());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
