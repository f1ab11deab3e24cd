// Every registered page and frame, built in the running client: right to left
// throughout, unique names, plain-text labels.
#include <QLabel>

#include <set>

#include "app/kelvora_app.h"
#include "app/page_registry.h"
#include "support/ui_harness.h"
#include "ui/page_stack.h"

namespace dravik {

// Test names and failures show the entry's name.
inline void PrintTo(const PageEntry& entry, std::ostream* os) {
  *os << entry.name;
}

inline namespace DRAVIK_UNITY_ID {

class PageRegistryTest : public testing::TestWithParam<PageEntry> {};

TEST_P(PageRegistryTest, BuildsRightToLeftWithUniqueNames) {
  test::ManualClock clock;
  KelvoraApp app;
  app.resize(1000, 700);
  auto* host = new QWidget;
  app.pages().push(host);
  QWidget* page = GetParam().build(host);
  ASSERT_TRUE(page);
  app.show();

  std::set<QString> names;
  QList<QWidget*> all = page->findChildren<QWidget*>();
  all.push_back(page);
  for (QWidget* w : all) {
    SCOPED_TRACE(w->metaObject()->className());
    EXPECT_EQ(w->layoutDirection(), Qt::RightToLeft);
    // Nothing forces left to right on itself.
    EXPECT_FALSE(w->testAttribute(Qt::WA_SetLayoutDirection) && w->layoutDirection() == Qt::LeftToRight);
    if (!w->objectName().isEmpty()) {
      EXPECT_TRUE(names.insert(w->objectName()).second) << w->objectName().toStdString();
    }
    // Texts of players and servers must never be read as markup.
    if (auto* label = qobject_cast<QLabel*>(w)) {
      EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllPages, PageRegistryTest, testing::ValuesIn(pageRegistry()),
                         [](const testing::TestParamInfo<PageEntry>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
