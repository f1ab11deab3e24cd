// Links in message texts and the buttons that copy them.
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "app/kelvora_app.h"
#include "support/ui_harness.h"
#include "ui/link_copy.h"
#include "ui/page_stack.h"
#include "ui/snack_bar.h"

namespace dravik {
// Checks the link finder on plain strings, then the row of copy buttons built from the same kind
// of text. The button tests run inside an app with a blank page, and a click is followed through
// to the clipboard and the snack bar. Time comes from a manual clock, so the notice's end is
// tested to the millisecond without waiting.
inline namespace DRAVIK_UNITY_ID {

TEST(LinksInTest, FindsLinksInOrderWithoutTheirClosingPunctuation) {
  struct Case {
    const char* text;
    QStringList links;
  };
  const Case cases[] = {
      {"القناة https://example.org/a، ثم الموقع www.Example.org/b.",
       {QStringLiteral("https://example.org/a"), QStringLiteral("www.Example.org/b")}},
      {"HTTP://A.org/x?) (و!) http://a.org/x?",
       {QStringLiteral("HTTP://A.org/x"), QStringLiteral("http://a.org/x")}},
      {"(انظر www.a.org»؟!)", {QStringLiteral("www.a.org")}},
      {"ftp://a.org و t.me/قناة وبلا رابط", {}},
      {"https://a.org/x.y.", {QStringLiteral("https://a.org/x.y")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(linksIn(QString::fromUtf8(c.text)), c.links);
  }
}

class LinkCopyButtonsTest : public testing::Test {
 protected:
  void SetUp() override { page = test::showBlankPage(app); }
  // Runs while the app still exists, so a notice left up and any widgets awaiting deletion are
  // gone before it.
  void TearDown() override {
    if (currentSnackBar()) currentSnackBar()->remove();
    test::runDeferredDeletes();
  }

  test::ManualClock clock;
  KelvoraApp app;
  QWidget* page = nullptr;
};

TEST_F(LinkCopyButtonsTest, OneButtonPerLinkCopiesItAndSaysSoForTwoSeconds) {
  // The page is the parent and owns this widget, so the test doesn't delete it.
  auto* buttons =
      new LinkCopyButtons(QStringLiteral("القناة https://example.org/a، ثم www.example.org/b."), page);
  buttons->resize(600, buttons->heightForWidth(600));
  buttons->show();
  auto* first = test::findByName<QAbstractButton>(buttons, QStringLiteral("link-copy-0"));
  auto* second = test::findByName<QAbstractButton>(buttons, QStringLiteral("link-copy-1"));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->text(), QStringLiteral("نسخ https://example.org/a"));
  EXPECT_EQ(second->text(), QStringLiteral("نسخ www.example.org/b"));
  // Reading order: the first link's button stands to the right of the second.
  EXPECT_GT(first->x(), second->x());

  // Clicking the second button shows that each copies its own link, not just the first.
  QTest::mouseClick(second, Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("www.example.org/b"));
  ASSERT_TRUE(currentSnackBar());
  EXPECT_EQ(currentSnackBar()->text(), QStringLiteral("نُسخ الرابط"));
  clock.advance(LinkCopyButtons::kNoticeMs - 1);
  EXPECT_TRUE(currentSnackBar());
  clock.advance(1);
  EXPECT_FALSE(currentSnackBar());
}

TEST_F(LinkCopyButtonsTest, ASingleLinkGetsTheShortLabelAndNoLinkNoSize) {
  // On the stack though it has a parent: it is destroyed first and leaves the page's children, so
  // it isn't deleted twice.
  LinkCopyButtons one(QStringLiteral("انضم: https://example.org"), page);
  EXPECT_EQ(test::findByName<QAbstractButton>(&one, QStringLiteral("link-copy-0"))->text(),
            QStringLiteral("نسخ الرابط"));
  LinkCopyButtons none(QStringLiteral("لا روابط هنا"), page);
  EXPECT_TRUE(none.findChildren<QAbstractButton*>().isEmpty());
  EXPECT_EQ(none.sizeHint(), QSize(0, 0));
  EXPECT_EQ(none.maximumSize(), QSize(0, 0));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
