// The server's notice cards from its version reply and announcement, at a
// fixed UTC moment, and their widgets offscreen.

#include <QGuiApplication>
#include <QLabel>

#include <boost/json.hpp>

#include <gtest/gtest.h>

#include "app/kelvora_app.h"
#include "core/qt_text.h"
#include "features/online/server_cards.h"
#include "support/ui_harness.h"
#include "ui/icons.h"
#include "ui/toast.h"

namespace dravik {
// The first tests feed small JSON texts through `obj` into plain model functions and compare the
// values that come back, so no widget or server is involved. The later ones build the cards from
// the same kind of JSON and read them back through the object names of their labels, buttons and
// icons. Time enters as an argument: `kNow` is handed in wherever a return time is compared, so
// those results do not depend on the day of the run. The widget tests share the one current toast,
// which their fixture clears after each of them.
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;

// The `until` values in the tables are chosen around this noon. The parse result is dereferenced
// unchecked while the program starts, so the literal must stay one that `parseUtcTime` can read.
const UtcTime kNow = *parseUtcTime("2026-05-01T12:00:00Z");

// Gives back an object of its own, so nothing refers to the parsed temporary. Both steps throw, on
// malformed text and on a top value that is not an object, so a typo in a table row ends the test
// instead of passing as an empty reply.
json::object obj(std::string_view text) {
  return json::parse(text).as_object();
}

// The gate and the banner are asked separately because they can disagree: maintenance with build
// 40 has both, while `minBuild` 32 has the gate and no banner. The rows fit a client of build 31,
// since 31 triggers neither and 32 triggers the gate as `minBuild` and the banner as `build`.
TEST(ServerCards, GateUpdateAndMaintenanceFromTheVersionReply) {
  struct Case {
    const char* name;
    const char* version;
    GateKind gate;
    bool banner;
    const char* back;  // the maintenance card's return line; empty without one
  };
  // An end at 12:05:10 is 5 minutes and 10 seconds after `kNow` and reads as 6, so a started
  // minute counts whole. An end 30 seconds away, a past one, an unreadable one, null and none at
  // all share the line without a number.
  const Case cases[] = {
      {"failed fetch", "{}", GateKind::none, false, ""},
      {"maintenance soon over", R"({"maintenance":{"on":true,"until":"2026-05-01T12:00:30Z"}})",
       GateKind::maintenance, false, "نعود خلال لحظات"},
      {"maintenance without an end", R"({"maintenance":{"on":true}})", GateKind::maintenance, false,
       "نعود خلال لحظات"},
      {"maintenance with a null end", R"({"maintenance":{"on":true,"until":null,"message":"م"}})",
       GateKind::maintenance, false, "نعود خلال لحظات"},
      {"maintenance unreadable end", R"({"maintenance":{"on":true,"until":"soon"}})", GateKind::maintenance,
       false, "نعود خلال لحظات"},
      {"maintenance past its end", R"({"maintenance":{"on":true,"until":"2026-05-01T11:00:00Z"}})",
       GateKind::maintenance, false, "نعود خلال لحظات"},
      {"maintenance five minutes on", R"({"maintenance":{"on":true,"until":"2026-05-01T12:05:10Z"}})",
       GateKind::maintenance, false, "نعود بعد 6 دقيقة تقريباً"},
      {"maintenance ahead of an outdated build", R"({"maintenance":{"on":true},"minBuild":40,"build":40})",
       GateKind::maintenance, true, "نعود خلال لحظات"},
      {"maintenance off", R"({"maintenance":{"on":false},"minBuild":31})", GateKind::none, false, ""},
      {"maintenance not an object", R"({"maintenance":true})", GateKind::none, false, ""},
      {"outdated client", R"({"minBuild":32,"build":31})", GateKind::update, false, ""},
      {"newer build available", R"({"minBuild":31,"build":32})", GateKind::none, true, ""},
      {"same build", R"({"build":31})", GateKind::none, false, ""},
      {"numbers as text count as none", R"({"minBuild":"40","build":"40"})", GateKind::none, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const json::object version = obj(c.version);
    EXPECT_EQ(gateKind(version), c.gate);
    EXPECT_EQ(showsUpdate(version), c.banner);
    // The other rows have to stay out: `at` throws on a reply without the key and `as_object`
    // throws on `"maintenance":true`.
    if (c.gate == GateKind::maintenance) {
      const MaintenanceModel m = maintenanceModel(version.at("maintenance").as_object(), kNow);
      EXPECT_EQ(m.back.toStdString(), c.back);
    }
  }
}

// Colour and title follow `required`, which only the row with `minBuild` 32 sets. A reply without
// a version still gives a title, ending in the space where the number would stand.
TEST(ServerCards, UpdateBannerModel) {
  struct Case {
    const char* version;
    bool required;
    unsigned int color;
    const char* title;
    const char* url;  // the button's address; empty: no button
  };
  // Addresses with http and https come through unchanged, while file and javascript ones come out
  // empty. The javascript row needs the `j` delimiter because its text contains a bracket followed
  // by a quote, which would end a plain raw string early.
  const Case cases[] = {
      {R"({"build":32,"version":"1.9","url":"https://dl.example/d.exe","notes":"أسرع"})", false, 0xFF22C55E,
       "تحديث جديد متاح: النسخة 1.9", "https://dl.example/d.exe"},
      {R"({"build":33,"minBuild":32,"version":"2.0","url":"http://10.0.0.2:8080/download/dravik-pc.exe"})",
       true, 0xFFEF4444, "يجب تحديث اللعبة للعب (النسخة 2.0)", "http://10.0.0.2:8080/download/dravik-pc.exe"},
      {R"({"build":32,"version":"1.9","url":"file:///etc/passwd"})", false, 0xFF22C55E,
       "تحديث جديد متاح: النسخة 1.9", ""},
      {R"j({"build":32,"version":"1.9","url":"javascript:alert(1)"})j", false, 0xFF22C55E,
       "تحديث جديد متاح: النسخة 1.9", ""},
      {R"({"build":32})", false, 0xFF22C55E, "تحديث جديد متاح: النسخة ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // The parsed object is gone at the end of this statement, so the model has to own everything
    // that is read from it below.
    const UpdateModel m = updateModel(obj(c.version));
    EXPECT_EQ(m.required, c.required);
    EXPECT_EQ(m.color, c.color);
    EXPECT_EQ(m.title.toStdString(), c.title);
    // An empty `QUrl` turns into empty text, which is how the rows without a button match.
    EXPECT_EQ(m.url.toString().toStdString(), c.url);
  }
}

// A title or at least one prize is enough to show the card; a body alone is not, nor are an empty
// title and an empty prize list together. Prizes under an empty title get the default heading.
TEST(ServerCards, AnnouncementModel) {
  EXPECT_FALSE(showsAnnouncement({}));
  EXPECT_FALSE(showsAnnouncement(obj(R"({"body":"نص فقط"})")));
  EXPECT_FALSE(showsAnnouncement(obj(R"({"title":"","prizes":[]})")));
  EXPECT_TRUE(showsAnnouncement(obj(R"({"title":"بطولة"})")));
  const json::object two = obj(R"({"title":"","prizes":["ذهب","فضة"]})");
  ASSERT_TRUE(showsAnnouncement(two));
  const AnnouncementModel m = announcementModel(two);
  EXPECT_EQ(m.title, qtext("إعلان"));
  // Stops the test on a wrong size, since the next lines index the list.
  ASSERT_EQ(m.prizes.size(), 2u);
  EXPECT_EQ(m.prizes[0].trophy, 0xFFF59E0Bu);
  EXPECT_EQ(m.prizes[1].trophy, 0xFFCBD5E1u);
  // Five prizes cover each colour step: place 0 has the first colour, places 1 and 2 share the
  // second, and places 3 and 4 share the third.
  const AnnouncementModel five = announcementModel(obj(R"({"title":"ت","prizes":["1","2","3","4","5"]})"));
  std::vector<unsigned int> trophies;
  for (const PrizeLine& p : five.prizes) trophies.push_back(p.trophy);
  // Comparing whole vectors checks the number of prizes along with their colours.
  EXPECT_EQ(trophies,
            (std::vector<unsigned int>{0xFFF59E0B, 0xFFCBD5E1, 0xFFCBD5E1, 0xFF94A3B8, 0xFF94A3B8}));
}

// Pins the count and the places of the lines. The first and last are compared only by their
// beginning, so the rest of their wording may change without touching this test.
TEST(ServerCards, RulesLinesInOrder) {
  const std::vector<RuleLine>& lines = howRoundsWorkLines();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_TRUE(lines.front().text.startsWith(qtext("يُفتح التسجيل قبل بدء الجولة بـ48 ساعة.")));
  EXPECT_EQ(lines[5].text, qtext("حماية البداية: يومان حقيقيان لا يهاجمك فيهما أحد."));
  EXPECT_TRUE(lines.back().text.startsWith(qtext("في النهاية يفوز أصحاب أعلى نقاط الموسم")));
  // Each line names its icon by text, so a misspelt name would only show as a null icon; the name
  // is printed on failure.
  for (const RuleLine& line : lines) EXPECT_FALSE(iconNamed(line.icon).isNull()) << line.icon;
}

// The length and protection lines tell the round on screen where it is not the standard one; the
// standard round, and rounds that differ among themselves or do not say, read as before.
TEST(ServerCards, TheRulesTellTheRoundsOwnLengthAndProtection) {
  const QString standardLength = qtext("كل جولة تدوم 30 يوماً حقيقياً في عالم واحد مشترك بين كل اللاعبين.");
  const QString standardShield = qtext("حماية البداية: يومان حقيقيان لا يهاجمك فيهما أحد.");
  // All rounds below start at this one moment, so the rows differ only in length and protection.
  const UtcTime start = UtcTime{} + std::chrono::hours(24 * 365 * 57);
  // Builds a round from its length and its protection in hours. Hours convert to minutes without
  // loss, and a protection of 0.5 stands for 30 minutes. No value means the server did not say,
  // which is different from 0, a round without protection.
  auto round = [start](std::chrono::minutes length, std::optional<double> prot) {
    RoundInfo r;
    r.start = start;
    r.end = start + length;
    r.prot = prot;
    return r;
  };
  using std::chrono::hours;
  using std::chrono::minutes;
  struct Case {
    const char* name;
    std::vector<RoundInfo> rounds;
    QString length;
    QString shield;
  };
  // 720 hours are the standard 30 days and 48 hours the standard two days, so that row keeps the
  // fixed sentences. Otherwise the unit follows the size: 72 hours read as 3 days, 4 hours as
  // hours, and 150 minutes as two hours and 30 minutes. Two equal rounds count as one, but two
  // different ones fall back to the standard text.
  const Case cases[] = {
      {"the standard round", {round(hours(720), 48)}, standardLength, standardShield},
      {"an older server that tells no protection",
       {round(hours(720), std::nullopt)},
       standardLength,
       standardShield},
      {"a four-hour match with ten hours",
       {round(hours(4), 10)},
       qtext("تدوم الجولة 4 ساعات من الزمن الحقيقي في عالم واحد مشترك بين كل اللاعبين."),
       qtext("حماية البداية: 10 ساعات من الزمن الحقيقي لا يهاجمك فيها أحد.")},
      {"a rapid round without protection",
       {round(hours(72), 0)},
       qtext("تدوم الجولة 3 أيام من الزمن الحقيقي في عالم واحد مشترك بين كل اللاعبين."),
       qtext("لا حماية في بداية هذه الجولة: يمكن لأي لاعب أن يهاجمك من يومها الأول.")},
      {"two hours and a half",
       {round(minutes(150), 0.5)},
       qtext("تدوم الجولة ساعتين و30 دقيقة من الزمن الحقيقي في عالم واحد مشترك بين كل اللاعبين."),
       qtext("حماية البداية: 30 دقيقة من الزمن الحقيقي لا يهاجمك فيها أحد.")},
      {"two rounds alike",
       {round(hours(4), 10), round(hours(4), 10)},
       qtext("تدوم الجولة 4 ساعات من الزمن الحقيقي في عالم واحد مشترك بين كل اللاعبين."),
       qtext("حماية البداية: 10 ساعات من الزمن الحقيقي لا يهاجمك فيها أحد.")},
      {"two rounds that differ", {round(hours(4), 10), round(hours(720), 0)}, standardLength, standardShield},
      {"no round", {}, standardLength, standardShield},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<const RoundInfo*> rounds;
    // The pointers refer to the rounds inside `cases`, which outlive the loop; going by value here
    // would leave them pointing at a dead copy.
    for (const RoundInfo& r : c.rounds) rounds.push_back(&r);
    const std::vector<RuleLine> lines = howRoundsWorkLines(kEveryRoad, roundFigures(rounds));
    ASSERT_EQ(lines.size(), 9u);
    // Places 2 and 5 are the length and protection lines. A line inserted before them in the rules
    // has to move these indexes too.
    EXPECT_EQ(lines[2].text, c.length);
    EXPECT_EQ(lines[5].text, c.shield);
    EXPECT_EQ(lines[3].text, howRoundsWorkLines()[3].text);  // the rest as always
  }
}

// Base of the widget tests, with a clean-up after each and a shortcut for reading a label.
class ServerCardWidgets : public testing::Test {
 protected:
  // A toast left by one test would be found by the next one's `currentToast()`. Removing it comes
  // first, so that a deletion it defers is carried out by the call after it.
  void TearDown() override {
    if (currentToast()) currentToast()->remove();
    test::runDeferredDeletes();
  }
  // A missing label and an empty one both come back as equal empty strings, so a test that needs
  // to tell them apart has to look for the label itself.
  QString textOf(QWidget* root, const char* name) {
    auto* label = test::findByName<QLabel>(root, QString::fromLatin1(name));
    return label ? label->text() : QString();
  }
};

TEST_F(ServerCardWidgets, GateWidgets) {
  // `gateOf` gives a widget without a parent, or null when nothing blocks play; the test takes
  // ownership. A newer build alone, here 40, makes no gate.
  std::unique_ptr<QWidget> none(gateOf(obj(R"({"maintenance":{"on":false},"build":40})")));
  EXPECT_FALSE(none);
  std::unique_ptr<QWidget> empty(gateOf(obj(R"({"minBuild":32})")));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->objectName(), QStringLiteral("update-gate"));
  // The update gate is a bare named widget, with no text or button inside it.
  EXPECT_TRUE(empty->findChildren<QWidget*>().isEmpty());
  std::unique_ptr<QWidget> card(gateOf(obj(R"({"maintenance":{"on":true,"message":"نحدّث الخادم"}})")));
  ASSERT_TRUE(qobject_cast<MaintenanceCard*>(card.get()));
  EXPECT_EQ(textOf(card.get(), "maintenance-message"), qtext("نحدّث الخادم"));
  EXPECT_EQ(textOf(card.get(), "maintenance-title"), qtext("اللعبة في صيانة حالياً"));
}

// The moment is passed in, so the same 5 minutes and 10 seconds as in the model's table give 6
// here as well.
TEST_F(ServerCardWidgets, MaintenanceCardCountsFromTheGivenMoment) {
  MaintenanceCard card(obj(R"({"on":true,"until":"2026-05-01T12:05:10Z"})"), kNow);
  EXPECT_EQ(textOf(&card, "maintenance-back"), qtext("نعود بعد 6 دقيقة تقريباً"));
  EXPECT_EQ(textOf(&card, "maintenance-message"), QString());
  // Following the pointer also shows that the label exists although its text is empty, which the
  // line above cannot tell. Plain format keeps markup in a server's message from being rendered.
  EXPECT_EQ(test::findByName<QLabel>(&card, QStringLiteral("maintenance-message"))->textFormat(),
            Qt::PlainText);
}

TEST_F(ServerCardWidgets, AnnouncementCardListsPrizesWithTrophies) {
  AnnouncementCard card(obj(R"({"title":"","body":"<b>جولة</b>","prizes":["ذهب","فضة"]})"));
  EXPECT_EQ(textOf(&card, "announcement-title"), qtext("إعلان"));
  // The tags come back as written, and the plain format checked next makes them show as characters
  // instead of bold text.
  EXPECT_EQ(textOf(&card, "announcement-body"), qtext("<b>جولة</b>"));
  EXPECT_EQ(test::findByName<QLabel>(&card, QStringLiteral("announcement-body"))->textFormat(),
            Qt::PlainText);
  // Row names count from 0, so this is the second prize.
  EXPECT_EQ(textOf(&card, "announcement-prize-1"), qtext("فضة"));
  // The same colour as 0xFFF59E0B in the model, with the leading 0xFF as its alpha and the other
  // three bytes as red, green and blue.
  EXPECT_EQ(test::findByName<IconView>(&card, QStringLiteral("announcement-trophy-0"))->color(),
            QColor(0xF5, 0x9E, 0x0B));
  EXPECT_EQ(test::findByName<IconView>(&card, QStringLiteral("announcement-trophy-1"))->color(),
            QColor(0xCB, 0xD5, 0xE1));
  AnnouncementCard bare(obj(R"({"title":"ت"})"));
  // Looks for the labels themselves, because `textOf` would give the same empty text for a label
  // that is there but blank.
  EXPECT_TRUE(bare.findChildren<QLabel*>(QStringLiteral("announcement-prizes")).isEmpty());
  EXPECT_TRUE(bare.findChildren<QLabel*>(QStringLiteral("announcement-body")).isEmpty());
}

TEST_F(ServerCardWidgets, RulesCardShowsTheNineLines) {
  HowRoundsWork card;
  EXPECT_EQ(textOf(&card, "rules-title"), qtext("كيف تعمل الجولات؟"));
  // Compares with the list from `howRoundsWorkLines()` instead of repeating the sentences, so this
  // checks only that each line lands in the label of its number.
  for (std::size_t i = 0; i < 9; ++i)
    EXPECT_EQ(textOf(&card, ("rules-line-" + std::to_string(i)).c_str()), howRoundsWorkLines()[i].text);
}

// The banner hands the address to a callback that tells whether it could be opened. True ends the
// matter; false copies the address to the clipboard and says so in a toast.
TEST_F(ServerCardWidgets, DownloadOpensOrFallsBackToTheClipboard) {
  KelvoraApp app;
  QWidget* page = test::showBlankPage(app);
  const json::object version = obj(R"({"build":32,"version":"1.9","url":"https://dl.example/d.exe"})");
  std::vector<QUrl> opened;
  // The page is the banner's parent and deletes it. The callback keeps `opened` by reference, so
  // the click has to happen while that list is in scope.
  auto* opens = new UpdateBanner(version, page, [&](const QUrl& u) {
    opened.push_back(u);
    return true;
  });
  opens->show();
  // Starts from an empty clipboard, so the address found there at the end cannot be left over from
  // earlier.
  QGuiApplication::clipboard()->clear();
  test::findByName<QAbstractButton>(opens, QStringLiteral("update-download"))->click();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://dl.example/d.exe")));
  EXPECT_FALSE(currentToast());

  auto* fails = new UpdateBanner(version, page, [](const QUrl&) { return false; });
  fails->show();
  // Searches inside `fails`, not the page, because both banners hold a button of this name.
  test::findByName<QAbstractButton>(fails, QStringLiteral("update-download"))->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://dl.example/d.exe"));
  ASSERT_TRUE(currentToast());
  EXPECT_EQ(currentToast()->text(), qtext("نُسخ رابط التحميل، افتحه في المتصفح"));

  // No web address, no button.
  UpdateBanner bare(obj(R"({"build":32,"version":"1.9","url":"ftp://x/y"})"));
  EXPECT_TRUE(bare.findChildren<QAbstractButton*>().isEmpty());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
