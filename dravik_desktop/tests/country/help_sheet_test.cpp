// The guide: its catalogue, the search and the topic that the sheet lists,
// the sheet itself and the help button that opens it.
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <set>

#include "app/kelvora_app.h"
#include "features/country/help_sheet.h"
#include "support/restyle_count.h"
#include "support/ui_harness.h"
#include "ui/game_sheet.h"

namespace dravik {
// Tests the guide in two layers. The first needs no window: helpCatalogue() is held against a
// literal table, and helpLines() is checked for its headings, search and topic. The second opens
// the sheet on a blank page, where cards are built as the list scrolls, unfold on a press and give
// way to a new list when the search changes. The total of 133 entries is fixed in several tests
// and in the table, so adding or removing a topic means changing them together, while the search
// results are computed from the catalogue and follow its wording.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// A stretch of neighbouring catalogue entries that share one section. The same section may head
// several runs.
struct HelpRun {
  const char* section;
  std::vector<std::pair<const char*, const char*>> entries;  // key, title
};

// The order here is the catalogue's order, for the runs and for the entries inside them. Two runs
// in a row must not name the same section: the list would show one heading for both, and the count
// of headings would no longer equal the count of runs.
const std::vector<HelpRun> kHelpRuns = {
    {"الأساسيات",
     {{"goal", "ما هدف اللعبة؟"},
      {"time", "الزمن والسرعة"},
      {"team", "فريق الحكم: المساعدون (أونلاين)"},
      {"protection", "حماية البداية (أونلاين)"},
      {"fairstart", "البداية المتساوية (أونلاين)"}}},
    {"الجيش والحرب", {{"fairwar", "الهجوم الجماعي وحماية الغائب (أونلاين)"}}},
    {"الاقتصاد",
     {{"inflation", "التضخم: أسبابه وعلاجه"}, {"futures", "العقود الآجلة"}, {"market", "سوق اللعبة"}}},
    {"الأساسيات",
     {{"worldevents", "الأحداث العالمية (أونلاين)"},
      {"weekly", "مهام اليوم والأسبوع والذهب (أونلاين)"},
      {"invite", "ادعُ أصدقاءك وشارك إنجازاتك (أونلاين)"}}},
    {"الاقتصاد", {{"wonders", "المشاريع العظمى"}}},
    {"الدبلوماسية", {{"blocboard", "ترتيب التكتلات وجائزتها"}}},
    {"الأساسيات", {{"titles", "الألقاب والأوسمة (أونلاين)"}, {"ticker", "شريط الأخبار"}}},
    {"الدبلوماسية", {{"shortcuts", "اختصارات الدبلوماسية والمجلس"}}},
    {"الأساسيات",
     {{"rush", "التسريع بالذهب (أونلاين)"},
      {"map", "الخريطة"},
      {"missions", "مهام القائد"},
      {"finder", "ماذا تريد أن تفعل؟"},
      {"online", "اللعب أونلاين والتسجيل في الجولات"},
      {"friends", "اللعب ضد صديقك"},
      {"goals", "أهداف القائد وصندوق الجوائز"},
      {"talents", "مواهب القائد والهدية اليومية"},
      {"menu", "القائمة الجانبية: كل شيء بضغطة"},
      {"reports", "التقارير"}}},
    {"الجيش والحرب", {{"live", "العمليات الجارية"}}},
    {"الدبلوماسية", {{"councilpresident", "رئيس مجلس الأمن"}}},
    {"الاقتصاد", {{"buildings", "المنشآت وسعة كل فئة"}}},
    {"الأساسيات", {{"ministers", "الوزراء والتفويض"}}},
    {"الاقتصاد", {{"harms", "ما يضر دولتك وكيف تصلحه"}}},
    {"الأساسيات", {{"store", "المتجر وما يشتريه الذهب (أونلاين)"}, {"advisor", "المستشار"}}},
    {"الاقتصاد",
     {{"treasury", "الخزينة والدين"}, {"bank", "البنك الدولي"}, {"stocks", "المخزون وسوق الموارد"}}},
    {"الأساسيات", {{"geography", "جغرافيا دولتك: قوتها وضعفها"}}},
    {"الجيش",
     {{"coalition", "العمليات المشتركة مع الحلفاء"},
      {"forces", "كم أحتاج من القوات للفوز؟"},
      {"provisions", "مؤونة الجيوش في الخارج"},
      {"allyGuard", "مساندة الحلفاء أثناء غيابك"},
      {"airspace", "المجال الجوي واستضافة الطيران"}}},
    {"الاقتصاد",
     {{"lands", "بيع الأرض وسوق الأراضي"},
      {"debts", "القروض بين الدول"},
      {"transfers", "تحويل الأموال"},
      {"gdp", "الناتج المحلي والنمو"},
      {"budget", "الميزانية"},
      {"resources", "الموارد والسوق العالمي"},
      {"chains", "سلاسل الإنتاج"},
      {"power", "الكهرباء"},
      {"build", "البناء"}}},
    {"الجيش والحرب",
     {{"warroom", "غرفة الحرب: قيادة كل الجيوش"},
      {"alerts", "الإنذارات وإشعارات الجوال"},
      {"capitalfall", "ماذا يحدث إن سقطت العاصمة؟"}}},
    {"الاقتصاد", {{"famine", "نقص الغذاء والمجاعة: كيف أوقفها؟"}}},
    {"الأساسيات", {{"prizes", "الجوائز: أي ترتيب يربح؟"}}},
    {"الجيش والحرب",
     {{"expedition", "إرسال جيوش لحليف أو لاعب آخر"},
      {"allyaid", "تعزيزات للحلفاء"},
      {"airdefense", "الدفاع الجوي والصاروخي"},
      {"army", "الجيوش"},
      {"move", "تحريك الجيوش"},
      {"operations", "خطة الهجوم المتكاملة"},
      {"balance", "توازن الأسلحة المشتركة"},
      {"baseops", "تعزيز القواعد والهجوم منها"},
      {"warcost", "الحرب مكلفة: الوقود والغذاء والذخيرة"},
      {"navalwar", "فتح المضائق وكسر الحصار البحري"},
      {"exile", "سقوط الدولة والحكومة في المنفى"},
      {"refuge", "دولة اللجوء السياسي"},
      {"basemissiles", "الصواريخ في القواعد والدولة المضيفة"}}},
    {"الدبلوماسية", {{"decisions", "قراراتك بيدك"}}},
    {"الجيش والحرب",
     {{"bases", "القواعد العسكرية في الخارج"},
      {"battle", "المعارك"},
      {"supply", "الإمداد والتنظيم"},
      {"readiness", "الجاهزية"},
      {"production", "التصنيع وصفقات السلاح"},
      {"war", "إعلان الحرب والسلام"},
      {"nuclear", "السلاح النووي والصواريخ العابرة للقارات"},
      {"strikes", "الضربات الصاروخية"},
      {"navy", "البحرية والمضائق"},
      {"siege", "حصار المدن"},
      {"rebuild", "إعادة الإعمار بعد الحرب"},
      {"airMove", "نقل الطائرات بين المطارات والحاملات"},
      {"protectionBuy", "شراء حماية 6 ساعات"},
      {"occupied", "الأقاليم المحتلة وإعادتها"},
      {"warFund", "التمويل الحربي"}}},
    {"الدبلوماسية",
     {{"relations", "العلاقات"},
      {"letters", "الرسائل بين القادة"},
      {"ownerMail", "مراسلة إدارة اللعبة"},
      {"world", "المنبر الدولي"},
      {"treaties", "المعاهدات"},
      {"blocgov", "قيادة التكتل: القبول والمناصب"},
      {"blocwar", "حرب التكتلات وقرار منع الحرب"},
      {"bloctreasury", "خزينة التكتل وانتخاب القائد"},
      {"worldreply", "الرد على الرسائل في المنبر"}}},
    {"الجيش والحرب", {{"straits", "المضائق: من يسيطر وكم يكلف المرور"}}},
    {"الدبلوماسية",
     {{"blocs", "التكتلات"},
      {"mediation", "الوساطة ووقف إطلاق النار"},
      {"influence", "النفوذ"},
      {"council", "مجلس الأمن العالمي"},
      {"intel", "الاستخبارات"}}},
    {"السياسة الداخلية", {{"approval", "الرضا الشعبي"}}},
    {"الاقتصاد",
     {{"worldEconomy", "الاقتصاد العالمي والأزمات"},
      {"bazaar", "سوق المواد وسوق السلاح بين الدول"},
      {"unions", "اتحادات المنتجين والأسعار العالمية (أونلاين)"}}},
    {"الجيش والحرب",
     {{"provdefense", "دفاعات كل إقليم: الجوي والصاروخي والليزري والتحصينات"},
      {"nosmallnuke", "دول لا تُضرب بالنووي"}}},
    {"الاقتصاد", {{"antiCheat", "قواعد الأموال بين اللاعبين (ضد الغش)"}}},
    {"الأساسيات", {{"opsroom", "غرفة العمليات"}}},
    {"الاقتصاد", {{"weeklycrisis", "الأزمات العالمية الأسبوعية"}}},
    {"الأساسيات", {{"strategic", "المواقع الاستراتيجية"}}},
    {"الدبلوماسية", {{"blocweek", "هدف التكتل الأسبوعي وتقريره"}}},
    {"الأساسيات", {{"mercenary", "بعد سقوط دولتك: مستشار أو مرتزق"}}},
    {"الاقتصاد", {{"bonds", "السندات الحكومية (أونلاين)"}}},
    {"الدبلوماسية",
     {{"court", "المحكمة الدولية (أونلاين)"}, {"press", "صحيفة العالم"}, {"secret", "التحالفات السرية"}}},
    {"الأساسيات", {{"honours", "ألقاب الشرف في الجولة"}, {"hall", "قاعة المشاهير"}}},
    {"السياسة الداخلية",
     {{"stability", "الاستقرار والشرعية والفساد"},
      {"laws", "القوانين"},
      {"borders", "الحدود والهجرة"},
      {"research", "البحث العلمي"}}},
    {"العصور الوسطى 1200",
     {{"medieval", "ما هو مود العصور الوسطى؟"},
      {"m_army", "جيوش 1200"},
      {"m_siege", "الحصار الطويل"},
      {"m_crown", "الملك والوريث وصراع العرش"},
      {"m_marriage", "الزواج السياسي"},
      {"m_vassal", "التابعون والجزية"},
      {"m_economy", "اقتصاد 1200"},
      {"m_mongols", "المغول وأحداث العصر"},
      {"m_online", "العصور الوسطى أونلاين"}}},
    {"السياسة الداخلية", {{"events", "بطاقات الأحداث"}}},
};

TEST(HelpCatalogueTest, HoldsEveryTopicInOrderUnderItsRunsOfHeadings) {
  const std::vector<HelpEntry>& catalogue = helpCatalogue();
  ASSERT_EQ(catalogue.size(), 133u);
  // Walks the catalogue straight through all runs without restarting, so a missing, extra or
  // swapped entry shows up at its own position.
  std::size_t i = 0;
  int runs = 0;
  for (const HelpRun& run : kHelpRuns) {
    ++runs;
    for (const auto& [key, title] : run.entries) {
      // Stops before reading past the catalogue if the table is the longer one; the comparison
      // after the loop catches a table that is shorter.
      ASSERT_LT(i, catalogue.size());
      const HelpEntry& e = catalogue[i++];
      SCOPED_TRACE(key);
      EXPECT_EQ(e.key, QString::fromUtf8(key));
      EXPECT_EQ(e.title, QString::fromUtf8(title));
      EXPECT_EQ(e.section, QString::fromUtf8(run.section));
    }
  }
  EXPECT_EQ(i, catalogue.size());
  EXPECT_EQ(runs, 43);

  // Headings shown over the whole list: one per run, since neighbouring runs differ.
  int headings = 0;
  // A line without an entry is a heading, so the comparison adds 1 for a heading and 0 for a card.
  for (const HelpLine& line : helpLines({}, std::nullopt)) headings += line.entry == nullptr;
  EXPECT_EQ(headings, 43);

  std::set<QString> keys;
  for (const HelpEntry& e : catalogue) {
    SCOPED_TRACE(e.key.toStdString());
    // insert() reports false for a key already seen. Keys have to be unique because helpEntry()
    // looks topics up by them and the cards carry them in their object names.
    EXPECT_TRUE(keys.insert(e.key).second) << "two entries keyed " << e.key.toStdString();
    // The bounds count UTF-16 units, not bytes. They catch a body that was lost or cut short, and
    // a rewrite that goes outside them has to move them.
    EXPECT_GE(e.body.size(), 123);
    EXPECT_LE(e.body.size(), 2263);
    EXPECT_FALSE(e.body.contains(QLatin1Char('\n')));  // one paragraph
    // A name the icon table lacks would fall back to the info mark unseen.
    EXPECT_TRUE(e.iconName == "info" || e.icon() != iconFor("info_outline")) << e.iconName;
  }
  EXPECT_EQ(helpEntry(QStringLiteral("store"))->title, QStringLiteral("المتجر وما يشتريه الذهب (أونلاين)"));
  // An unknown key gives null, so a caller with a key from elsewhere has to check before reading
  // the entry.
  EXPECT_EQ(helpEntry(QStringLiteral("nothing")), nullptr);
}

// Compared character for character. The literal is written in adjacent pieces that the language
// joins, so the blank that ends one piece is part of the text.
TEST(HelpCatalogueTest, TheTwoGivenBodiesReadAsWritten) {
  EXPECT_EQ(
      helpEntry(QStringLiteral("events"))->body,
      QStringLiteral("كوارث وأزمات وفرص تظهر كبطاقات. تحت كل خيار تظهر آثاره: الأخضر مكسب والأحمر ثمن. بعض "
                     "الأحداث تتسلسل وتعود لاحقاً حسب قرارك."));
  EXPECT_EQ(
      helpEntry(QStringLiteral("advisor"))->body,
      QStringLiteral("زر المستشار في الشريط السفلي يجمع كل مشكلات دولتك ونصائح حلها: نقص كهرباء، عجز، غضب "
                     "شعبي، خانة بحث فارغة… الرقم الأحمر يعني وجود خطر."));
}

// Uses EXPECT and not ASSERT, so one run names every key that is absent. Renaming a topic in the
// catalogue breaks this list until the key is changed here too.
TEST(HelpCatalogueTest, EveryTopicThatScreensOpenExists) {
  for (const char* key :
       {"goal",      "warroom",  "treasury",    "bank",      "relations",  "council",    "army",
        "intel",     "research", "build",       "approval",  "medieval",   "m_crown",    "fairwar",
        "nuclear",   "titles",   "worldevents", "fairstart", "lands",      "ownerMail",  "futures",
        "rebuild",   "siege",    "navy",        "allyGuard", "airspace",   "provisions", "forces",
        "coalition", "exile",    "prizes",      "famine",    "capitalfall"})
    EXPECT_NE(helpEntry(QString::fromUtf8(key)), nullptr) << key;
}

// The entries and headings a search leaves, as the sheet lists them.
struct Listed {
  // These point into the catalogue itself, so two lists are equal only if they hold the same
  // entries in the same order.
  std::vector<const HelpEntry*> entries;
  // Kept in the order shown, repeats included.
  std::vector<QString> headings;
  std::vector<QString> unfolded;
};

// Splits the lines of helpLines() into cards and headings, and checks on the way that each card
// stands under the right heading. Tests that look only at the counts get that check as well.
Listed listed(const QString& search, const std::optional<QString>& topic = std::nullopt) {
  Listed out;
  for (const HelpLine& line : helpLines(search, topic)) {
    if (!line.entry) {
      out.headings.push_back(line.heading);
      continue;
    }
    // Each card sits under the heading of its own section.
    EXPECT_FALSE(out.headings.empty());
    // EXPECT does not stop the function, and back() on an empty vector is undefined, so the guard
    // is needed even after the check above.
    if (!out.headings.empty()) {
      EXPECT_EQ(out.headings.back(), line.entry->section) << line.entry->key.toStdString();
    }
    out.entries.push_back(line.entry);
    if (line.unfolded) out.unfolded.push_back(line.entry->key);
  }
  return out;
}

TEST(HelpLinesTest, ASearchKeepsTheEntriesHoldingItWithTheirHeadings) {
  const QString word = QStringLiteral("كهرباء");
  std::vector<const HelpEntry*> holding;
  for (const HelpEntry& e : helpCatalogue())
    if (e.title.contains(word) || e.body.contains(word)) holding.push_back(&e);
  // At least two entries and fewer than all must hold the word. Otherwise a search that keeps
  // everything, or one that stops at the first hit, could pass.
  ASSERT_GE(holding.size(), 2u);
  ASSERT_LT(holding.size(), helpCatalogue().size());

  const struct {
    const char* name;
    QString search;
  } cases[] = {{"plain", word}, {"blanks around", QStringLiteral("  ") + word + QStringLiteral(" ")}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const Listed l = listed(k.search);
    // The expected list was built by walking the catalogue, so this also requires the search to
    // keep the catalogue's order.
    EXPECT_EQ(l.entries, holding);
    // One heading per change of section among the kept entries.
    std::size_t changes = 0;
    // The test for i == 0 comes first so that holding[i - 1] is never read before the start. Kept
    // sections A, A, B, A count at i = 0, 2 and 3, which makes three headings, with A shown twice.
    for (std::size_t i = 0; i < holding.size(); ++i)
      changes += i == 0 || holding[i]->section != holding[i - 1]->section;
    EXPECT_EQ(l.headings.size(), changes);
  }

  // A plain substring: case and letter forms are not folded.
  EXPECT_TRUE(listed(QStringLiteral("qqq كهرباء")).entries.empty());
  // A search without a hit must not leave headings standing over nothing.
  const Listed nothing = listed(QStringLiteral("لا يوجد هذا النص"));
  EXPECT_TRUE(nothing.entries.empty());
  EXPECT_TRUE(nothing.headings.empty());
  // A search made only of blanks is trimmed to nothing and therefore lists the whole guide.
  EXPECT_EQ(listed(QStringLiteral("   ")).entries.size(), helpCatalogue().size());
}

TEST(HelpLinesTest, AHeadingComesBackWhenItsSectionReturns) {
  const Listed all = listed({});
  const QString basics = QStringLiteral("الأساسيات");
  // Twelve runs of kHelpRuns carry this section. The first is at index 0, and the next at index 3
  // after one run on war and one on the economy. Collecting the entries under one heading per
  // section would give 1 here.
  EXPECT_EQ(std::count(all.headings.begin(), all.headings.end(), basics), 12);
  EXPECT_EQ(all.headings.front(), basics);
  EXPECT_EQ(all.headings[1], QStringLiteral("الجيش والحرب"));
  EXPECT_EQ(all.headings[3], basics);
  // "الجيش" stands on its own, apart from "الجيش والحرب".
  EXPECT_EQ(std::count(all.headings.begin(), all.headings.end(), QStringLiteral("الجيش")), 1);
}

TEST(HelpLinesTest, OnlyTheTopicsCardStartsUnfolded) {
  // An unknown topic behaves like no topic: the list is still shown, with all of its cards folded.
  const struct {
    const char* name;
    std::optional<QString> topic;
    std::vector<QString> unfolded;
  } cases[] = {
      {"goal", QStringLiteral("goal"), {QStringLiteral("goal")}},
      {"medieval topic", QStringLiteral("m_crown"), {QStringLiteral("m_crown")}},
      {"unknown", QStringLiteral("no-such-topic"), {}},
      {"none", std::nullopt, {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // The whole vector is compared, so a second unfolded card fails as surely as a missing one.
    EXPECT_EQ(listed({}, k.topic).unfolded, k.unfolded);
  }
  // The topic stays unfolded while a search keeps it.
  EXPECT_EQ(listed(QStringLiteral("هدف"), QStringLiteral("goal")).unfolded,
            std::vector<QString>{QStringLiteral("goal")});
}

// Opens the sheet on a blank page of fixed size. The size matters, because how many cards are
// built at first depends on how much of the list fits.
class HelpSheetTest : public testing::Test {
 protected:
  void SetUp() override { page = test::showBlankPage(app, QSize(480, 900)); }
  // Closes whatever a test left open, also after a failed ASSERT, while the app still exists to
  // run the deferred deletions.
  void TearDown() override {
    for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
    runFrame();
    runDeferredDeletes();
  }
  // Null for no sheet and for more than one, so a test that opens a second sheet must first let
  // the old one be deleted.
  SheetRoute* sheet() {
    const QList<SheetRoute*> sheets = app.findChildren<SheetRoute*>();
    return sheets.size() == 1 ? sheets.front() : nullptr;
  }
  // Scrolls the guide to its end until every card it lists is built.
  void readToTheEnd() {
    auto* scroll = findByName<QScrollArea>(sheet(), QStringLiteral("help-scroll"));
    ASSERT_NE(scroll, nullptr);
    // One jump to the end is not enough: the cards built in a frame lengthen the list and move the
    // maximum, so the end is looked up again each time. Twenty steps is a fixed limit, and a much
    // longer guide could need more.
    for (int step = 0; step < 20; ++step) {
      scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
      runFrame();
    }
  }
  // isVisibleTo() asks whether the card would show if the sheet did, so a card scrolled out of
  // view still counts and a hidden one does not. Cards not yet built are missing from the result.
  std::vector<HelpCard*> cards() {
    std::vector<HelpCard*> out;
    for (HelpCard* c : sheet()->findChildren<HelpCard*>())
      if (c->isVisibleTo(sheet())) out.push_back(c);
    return out;
  }

  KelvoraApp app;
  QWidget* page = nullptr;
};

TEST_F(HelpSheetTest, OpensOnItsTopicAndFiltersAsThePlayerTypes) {
  int closed = 0;
  showHelpSheet(page, QStringLiteral("goal"), [&] { ++closed; });
  runFrame();
  ASSERT_NE(sheet(), nullptr);
  EXPECT_DOUBLE_EQ(sheet()->heightFraction(), 0.92);
  // Without this the count below would cover only the cards built for the first view.
  readToTheEnd();
  EXPECT_EQ(cards().size(), 133u);
  auto* goal = findByName<HelpCard>(sheet(), QStringLiteral("help-card-goal"));
  ASSERT_NE(goal, nullptr);
  EXPECT_TRUE(goal->unfolded());
  EXPECT_TRUE(findByName<QLabel>(sheet(), QStringLiteral("help-body-goal"))->isVisibleTo(sheet()));
  auto* time = findByName<HelpCard>(sheet(), QStringLiteral("help-card-time"));
  EXPECT_FALSE(time->unfolded());
  // Asks for no label at all, not for a hidden one: a folded card that was never opened has no
  // body yet.
  EXPECT_TRUE(sheet()->findChildren<QLabel*>(QStringLiteral("help-body-time")).isEmpty());

  // A press on a folded card's header unfolds it.
  QWidget* head = time->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).value(0);
  // The header is taken to be the card's first direct child widget. value(0) gives null for an
  // empty list, so this check catches a card without children.
  ASSERT_NE(head, nullptr);
  QTest::mouseClick(head, Qt::LeftButton);
  EXPECT_TRUE(time->unfolded());
  EXPECT_TRUE(findByName<QLabel>(sheet(), QStringLiteral("help-body-time"))->isVisibleTo(sheet()));

  auto* field = findByName<QLineEdit>(sheet(), QStringLiteral("help-search"));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->placeholderText(), QStringLiteral("ابحث: كهرباء، معركة، معاهدة…"));
  // The blanks around the word are deliberate; the count below is made with the bare word and must
  // still agree.
  field->setText(QStringLiteral(" كهرباء "));
  runFrame();
  // The search makes a new list that may also be built in steps, so it is read to its end before
  // the cards are counted.
  readToTheEnd();
  std::size_t holding = 0;
  for (const HelpEntry& e : helpCatalogue())
    holding += e.title.contains(QStringLiteral("كهرباء")) || e.body.contains(QStringLiteral("كهرباء"));
  EXPECT_EQ(cards().size(), holding);
  field->setText(QStringLiteral("لا يوجد هذا النص"));
  runFrame();
  EXPECT_TRUE(cards().empty());
  EXPECT_EQ(sheet()->findChild<QWidget*>(QStringLiteral("help-section-0")), nullptr);
  // The field has to outlast an empty result, or the player could not change the search.
  EXPECT_TRUE(field->isVisibleTo(sheet()));

  sheet()->close();
  runFrame();
  runDeferredDeletes();
  // The callback runs exactly once for one closing, however the route is taken down.
  EXPECT_EQ(closed, 1);

  // A new opening starts with an empty search, every card folded without a topic.
  showHelpSheet(page);
  runFrame();
  ASSERT_NE(sheet(), nullptr);
  EXPECT_TRUE(findByName<QLineEdit>(sheet(), QStringLiteral("help-search"))->text().isEmpty());
  readToTheEnd();
  const std::vector<HelpCard*> shown = cards();
  EXPECT_EQ(shown.size(), 133u);
  // none_of is true for an empty list, so the count just above is what gives this line its weight.
  EXPECT_TRUE(std::none_of(shown.begin(), shown.end(), [](HelpCard* c) { return c->unfolded(); }));
}

// The guide opens with its first cards and the topic's, wherever that stands, and builds the others as
// the reader scrolls towards them, each once.
TEST_F(HelpSheetTest, TheGuideBuildsItsCardsAsTheReaderScrollsToThem) {
  showHelpSheet(page);
  runFrame();
  ASSERT_NE(sheet(), nullptr);
  // Counted before any scrolling. Zero would mean an empty first view, and 133 would mean that the
  // whole guide was built at once.
  const std::size_t first = cards().size();
  EXPECT_GT(first, 0u);
  EXPECT_LT(first, 133u);
  readToTheEnd();
  std::set<QString> keys;
  // The set and the list answer different questions. 133 distinct names show that every card was
  // built, and 133 widgets show that none was built twice.
  for (HelpCard* c : sheet()->findChildren<HelpCard*>()) keys.insert(c->objectName());
  EXPECT_EQ(keys.size(), 133u);
  EXPECT_EQ(sheet()->findChildren<HelpCard*>().size(), 133);
  sheet()->close();
  runFrame();
  runDeferredDeletes();

  // The last entry is the farthest from the first view, so finding its card without scrolling
  // shows that a topic's card is built wherever it stands.
  const QString last = helpCatalogue().back().key;
  showHelpSheet(page, last);
  runFrame();
  ASSERT_NE(sheet(), nullptr);
  auto* topic = findByName<HelpCard>(sheet(), QStringLiteral("help-card-") + last);
  ASSERT_NE(topic, nullptr);
  EXPECT_TRUE(topic->unfolded());
}

// The guide lists every entry and opens with at most one unfolded: a body is laid out on its card's first
// unfolding, and a fold keeps it for the next one.
TEST_F(HelpSheetTest, ACardHoldsItsBodyOnlyOnceUnfolded) {
  auto bodies = [this] {
    // Puts which bodies exist and which of them are hidden into one string, for example
    // "help-body-goal, help-body-time folded". The names are sorted so that the result does not
    // depend on the order in which the labels are found.
    QStringList out;
    for (QLabel* label : sheet()->findChildren<QLabel*>())
      if (label->objectName().startsWith(QLatin1String("help-body-")))
        out << label->objectName() + (label->isVisibleTo(sheet()) ? QString() : QStringLiteral(" folded"));
    out.sort();
    return out.join(QStringLiteral(", ")).toStdString();
  };
  showHelpSheet(page, QStringLiteral("goal"));
  runFrame();
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(bodies(), "help-body-goal");
  auto* time = findByName<HelpCard>(sheet(), QStringLiteral("help-card-time"));
  ASSERT_NE(time, nullptr);
  time->setUnfolded(true);
  EXPECT_EQ(bodies(), "help-body-goal, help-body-time");
  // Folding hides the label but does not delete it, so the name stays in the string with the mark
  // added.
  time->setUnfolded(false);
  EXPECT_EQ(bodies(), "help-body-goal, help-body-time folded");
  time->setUnfolded(true);
  EXPECT_EQ(bodies(), "help-body-goal, help-body-time");
  auto* body = findByName<QLabel>(sheet(), QStringLiteral("help-body-time"));
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->text(), helpEntry(QStringLiteral("time"))->body);
  EXPECT_EQ(body->textFormat(), Qt::PlainText);
}

// A search rebuilds the list inside its scroll area: built aside and moved in, every card of it was
// restyled again under the program's style sheet.
TEST_F(HelpSheetTest, ASearchsListIsStyledOnce) {
  test::RestyleCount restyles;
  showHelpSheet(page);
  runFrame();
  ASSERT_NE(sheet(), nullptr);
  // Forgets the styling done while the sheet opened, so that only the search's work is counted.
  restyles.clear();
  findByName<QLineEdit>(sheet(), QStringLiteral("help-search"))->setText(QStringLiteral("كهرباء"));
  runFrame();
  // Fetched after the search, since the list that was there before may have been replaced.
  auto* list = findByName<QScrollArea>(sheet(), QStringLiteral("help-scroll"))->widget();
  ASSERT_NE(list, nullptr);
  // An empty list would make the count below meaningless, so there must be cards in it.
  EXPECT_FALSE(list->findChildren<HelpCard*>().isEmpty());
  EXPECT_EQ(restyles.mostIn(list), 1);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
