// The share card: its text with and without the address, what stands on the
// card, its PNG at ratio 3, the dot of an id without a flag, and a press that
// shares once while the first share runs.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTest>

#include "app/kelvora_app.h"
#include "support/ui_harness.h"
#include "ui/dialog_route.h"
#include "ui/flags.h"
#include "ui/share_card.h"

namespace dravik {
// Checks the share card from its plain text up to the dialog that sends it. Pure functions come
// first: the text, the address line and the list of items with their gaps need no window. The
// widget tests then build an application and a blank page for each test, render the card or its
// flag to an image and measure the pixels. The last test replaces the saving step with a callback
// that holds back its completion, so the dialog can be examined in the middle of a share.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;

QString u(const char* text) {
  return QString::fromUtf8(text);
}

const ShareFigures kFigures = {{u("النقاط"), QStringLiteral("1200")},
                               {u("الأقاليم"), QStringLiteral("31")},
                               {u("معارك رابحة"), QStringLiteral("7")}};

TEST(ShareText, FourLinesAndTheAddressOnAFifthWhenThereIsOne) {
  const QString text = shareCardText(u("مصر"), u("المركز 2 من 40 لاعب"), kFigures);
  // One line for the subtitle and title, then one for each of the three figures, makes four.
  const QStringList lines = text.split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], u("المركز 2 من 40 لاعب — مصر في لعبة زنتار"));
  EXPECT_EQ(lines[1], u("النقاط: 1200"));
  EXPECT_EQ(lines[3], u("معارك رابحة: 7"));
  EXPECT_EQ(withAddress(text, QStringLiteral("https://zentar.example")).split(QLatin1Char('\n')).size(), 5);
  EXPECT_TRUE(withAddress(text, QStringLiteral("https://zentar.example"))
                  .endsWith(QLatin1String("\nhttps://zentar.example")));
  // An empty address must not leave a line break at the end, and a card without figures is a
  // single line.
  EXPECT_EQ(withAddress(text, QString()), text);
  EXPECT_EQ(shareCardText(u("مصر"), u("المركز 1"), {}), u("المركز 1 — مصر في لعبة زنتار"));
  // The scheme is taken off whatever its letter case, the path after the host stays, and an
  // address without a scheme comes back as it was.
  const std::pair<const char*, const char*> schemes[] = {{"https://zentar.example", "zentar.example"},
                                                         {"HTTP://zentar.example/x", "zentar.example/x"},
                                                         {"zentar.example", "zentar.example"}};
  for (const auto& [address, shown] : schemes)
    EXPECT_EQ(addressWithoutScheme(QLatin1String(address)), QLatin1String(shown));
}

TEST(ShareCardItems, FiguresAndTheAddressFollowTheSubtitle) {
  using K = ShareCardItem::Kind;
  // These four open the card in every case; the number beside each kind is the gap above it in
  // pixels.
  const std::vector<ShareCardItem> head = {{K::brand, 0}, {K::flag, 10}, {K::title, 8}, {K::subtitle, 6}};
  struct Case {
    const char* name;
    int figures;
    bool address;
    std::vector<ShareCardItem> tail;
  };
  // The first figure stands 14 below the subtitle and later ones 4 below each other. The address
  // takes 14 after figures but 12 straight after the subtitle.
  const Case cases[] = {
      {"no figures: the subtitle, 12 pixels, the address", 0, true, {{K::address, 12}}},
      {"no figures and no address", 0, false, {}},
      {"three figures", 3, true, {{K::figure, 14}, {K::figure, 4}, {K::figure, 4}, {K::address, 14}}},
      {"one figure, no address", 1, false, {{K::figure, 14}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ShareCardItem> expected = head;
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(shareCardItems(c.figures, c.address), expected);
  }
}

class ShareDialogTest : public testing::Test {
 protected:
  void SetUp() override { page = test::showBlankPage(app, QSize(480, 900)); }
  // Widgets handed to deleteLater are destroyed here, while the application member still exists.
  void TearDown() override { test::runDeferredDeletes(); }
  ShareCardOptions options(QString country = QStringLiteral("EGY")) {
    return {.country = country,
            .title = u("مصر"),
            .subtitle = u("المركز 2 من 40 لاعب"),
            .figures = kFigures,
            .address = QStringLiteral("https://zentar.example")};
  }
  // The temporary folder is shared with other programs and runs, so the test compares this list
  // before and after instead of expecting it to be empty.
  QStringList shareFiles() const {
    return QDir::temp().entryList({QStringLiteral("dravik-share-*")}, QDir::Files);
  }

  KelvoraApp app;
  QWidget* page = nullptr;
};

TEST_F(ShareDialogTest, TheCardRendersNineHundredSixtyPixelsWideAtRatioThree) {
  ShareCard card(options());
  // The card is never shown, so it has to be given its size before rendering. 960 pixels at ratio
  // 3 are 320 in layout units.
  card.adjustSize();
  const QImage image = card.render(3);
  EXPECT_EQ(image.width(), 960);
  EXPECT_EQ(findByName<QLabel>(&card, QStringLiteral("share-address"))->text(),
            QStringLiteral("zentar.example"));
  ShareCardOptions bare = options();
  bare.address.clear();
  ShareCard without(bare);
  // Without an address the label is not created at all, rather than left empty.
  EXPECT_TRUE(without.findChildren<QLabel*>(QStringLiteral("share-address")).isEmpty());
}

TEST_F(ShareDialogTest, AnIdWithoutAFlagShowsAGreyDotOfSeventyPercent) {
  ShareCard card(options(QStringLiteral("QQQ")));
  card.adjustSize();
  auto* flag = findByName<CountryFlag>(&card, QStringLiteral("share-flag"));
  EXPECT_EQ(flag->kind(), CountryFlag::Kind::dot);
  // Ten device pixels to one layout pixel make the dot's width measurable to a tenth: 70 percent
  // of 54 is 37.8, or 378 here, and the tolerance of 6 is 0.6 of a layout pixel.
  QImage image(flag->size() * 10, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(10);
  image.fill(Qt::transparent);
  flag->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  // The widest run of the dot's grey across its rows, in device pixels: 37.8 pixels at ratio 10.
  int widest = 0;
  for (int y = 0; y < image.height(); ++y) {
    // Counts pixels more than half opaque, which leaves out the faint edge. A row through a filled
    // circle has no gaps, so the count is its width and the largest is the diameter.
    int run = 0;
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 127) ++run;
    widest = std::max(widest, run);
  }
  EXPECT_NEAR(widest, 378, 6);
}

TEST_F(ShareDialogTest, ADoublePressSharesOnceAndLeavesNoFileBehind) {
  const QStringList before = shareFiles();
  std::vector<std::function<void()>> saves;
  std::vector<QByteArray> pngs;
  int closings = 0;
  ASSERT_TRUE(shareAchievement(
      page, options(), [&] { ++closings; },
      [&](QWidget*, const QByteArray& png, std::function<void()> done) {
        // The bytes are copied and done is kept without being called, so the first share stays
        // unfinished until the test ends it.
        pngs.push_back(png);
        saves.push_back(std::move(done));
      }));
  test::runFrame();
  auto* dialog = app.findChild<ShareDialog*>();
  ASSERT_TRUE(dialog);
  auto* share = findByName<QAbstractButton>(&app, QStringLiteral("share-button"));
  EXPECT_EQ(share->text(), u("شارك"));
  QTest::mouseClick(share, Qt::LeftButton);
  // Called directly, this gets past the disabled button, so the dialog itself has to refuse a
  // second share while it is busy.
  dialog->shareCard();
  QTest::mouseClick(share, Qt::LeftButton);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_TRUE(dialog->busy());
  EXPECT_FALSE(share->isEnabled());
  EXPECT_EQ(share->text(), u("…"));
  EXPECT_EQ(QImage::fromData(pngs[0], "PNG").width(), 960);
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            withAddress(shareCardText(u("مصر"), u("المركز 2 من 40 لاعب"), kFigures),
                        QStringLiteral("https://zentar.example")));
  // Completion frees the dialog and the button again. It does not close the dialog: that takes the
  // close button, and closings reaches 1 after the next frame.
  saves[0]();
  EXPECT_FALSE(dialog->busy());
  EXPECT_TRUE(share->isEnabled());
  EXPECT_EQ(shareFiles(), before);
  findByName<QAbstractButton>(&app, QStringLiteral("share-close"))->click();
  test::runFrame();
  EXPECT_EQ(closings, 1);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
