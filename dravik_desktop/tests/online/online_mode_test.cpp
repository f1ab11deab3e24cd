// The play mode catalogue and its notice card.

#include <QLabel>

#include <gtest/gtest.h>

#include <set>

#include "core/qt_text.h"
#include "features/online/online_mode.h"
#include "support/ui_harness.h"

#include "rules/era.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(OnlineModes, CatalogueLookups) {
  const auto& modes = onlineModes();
  std::vector<std::string_view> ids;
  for (const OnlineMode& m : modes) ids.push_back(m.id);
  EXPECT_EQ(ids, (std::vector<std::string_view>{"sim", "challenge", "rapid", "blocs", "newbie", "grand",
                                                "medieval"}));
  for (const char* unknown : {"", "nope", "SIM"}) {
    EXPECT_EQ(modeById(unknown).id, "sim") << unknown;
    EXPECT_EQ(qtext(modeById(unknown).title), qtext("المحاكاة"));
  }
  EXPECT_EQ(&modeById("medieval"), &modes.back());
  for (const OnlineMode& m : modes) {
    SCOPED_TRACE(std::string(m.id));
    EXPECT_EQ(m.soon, m.id == "grand");
    EXPECT_EQ(m.hasNotice(), m.id != "sim");
    EXPECT_FALSE(iconNamed(m.icon).isNull());
  }
  // The great wars' notice is four paragraphs.
  EXPECT_EQ(qtext(modeById("grand").notice).split(QStringLiteral("\n\n")).size(), 4);
}

TEST(OnlineModes, NoticeCardIconAndText) {
  for (const OnlineMode& m : onlineModes()) {
    if (!m.hasNotice()) continue;
    SCOPED_TRACE(std::string(m.id));
    ModeNotice notice(m);
    auto* icon = test::findByName<IconView>(&notice, QStringLiteral("mode-notice-icon"));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->icon(), m.id == "challenge" ? iconNamed("info_outline") : iconNamed(m.icon));
    EXPECT_EQ(icon->color(), QColor::fromRgba(m.color));
    EXPECT_EQ(test::findByName<QLabel>(&notice, QStringLiteral("mode-notice-text"))->text(), qtext(m.notice));
  }
}

TEST(OnlineModes, BackgroundFollowsTheEra) {
  EXPECT_EQ(onlineBackground(), QColor(0x04, 0x0B, 0x14));
  setCurrentEra(Era::medieval);
  EXPECT_EQ(onlineBackground(), QColor(0x8D, 0xA6, 0x97));
  setCurrentEra(Era::modern);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
