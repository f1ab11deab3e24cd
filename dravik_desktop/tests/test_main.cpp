// The client tests run offscreen, at pixel ratio 1, with the bundled fonts
// unhinted and an English (US) system locale, so pixels and layouts do not
// depend on the machine. Every test starts in the modern era, whatever world
// the test before it built.
#include <QApplication>
#include <QFont>
#include <QLocale>

#include <gtest/gtest.h>

#include <cstring>

#include "app/app_setup.h"

#include "rules/era.h"

namespace {

class ModernEraAtEachTest : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { dravik::setCurrentEra(dravik::Era::modern); }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    // Listing the tests needs no window system.
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return RUN_ALL_TESTS();
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("DRAVIK_TESTING", "1");  // the run's audio stays silent
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qputenv("QT_SCALE_FACTOR", "1");
  qputenv("LANG", "en_US.UTF-8");
  qputenv("LC_ALL", "en_US.UTF-8");
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  QApplication app(argc, argv);
  dravik::setupApplication();
  testing::UnitTest::GetInstance()->listeners().Append(new ModernEraAtEachTest);
  return RUN_ALL_TESTS();
}
