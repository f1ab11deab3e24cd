// The kit's buttons: the tap sound coming before their action, and their looks under the themes.

#include <QTest>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/theme/app_theme.h"
#include "core/theme/color_mix.h"
#include "game/services/audio_service.h"
#include "support/recording_audio.h"
#include "support/ui_harness.h"
#include "ui/dialog_route.h"
#include "ui/filled_button.h"
#include "ui/kit_buttons.h"

namespace dravik {
// Clicks and paints the kit's buttons without showing them, then reads the result back from two
// places. The fixture installs an audio service whose backend writes to a log, so sound and action
// end up in one ordered list. The looks are read from the pixels of an image each button is
// rendered into. The applied theme outlives a single case, so the second test sets the dark one
// again when its loop is done.
inline namespace DRAVIK_UNITY_ID {

class KitButtonTest : public testing::Test {
 protected:
  // Taking the log at the end throws away whatever starting the service recorded, so a test sees
  // only its own calls.
  KitButtonTest() {
    service.start();
    AudioService::install(&service);
    log.take();
  }
  // The installed pointer aims at a member, so it is cleared here, before the members are
  // destroyed.
  ~KitButtonTest() override { AudioService::install(nullptr); }

  test::ManualClock clock;
  // Declared before the service because the backend is built on it; members go in reverse order,
  // so the log outlives the backend.
  test::Recording log;
  AudioService service{std::make_unique<test::RecordingBackend>(log), false,
                       [] { return static_cast<const ProfileService*>(nullptr); }};
};

TEST_F(KitButtonTest, AnEnabledButtonPlaysTheTapBeforeItsActionAndADisabledOneDoesNeither) {
  // Writes to the same log as the sound backend, which is what makes their order comparable.
  auto action = [this] { log.calls.push_back("action"); };
  PrimaryButton primary({.label = QStringLiteral("ابدأ"), .action = action});
  GhostButton ghost({.label = QStringLiteral("رجوع"), .action = action, .compact = true});
  // Given no action, and that alone leaves it disabled.
  PrimaryButton disabled({.label = QStringLiteral("معطّل")});
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{&primary, &ghost}) {
    button->resize(button->sizeHint());
    clock.advance(1000);  // beyond the taps' gap
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(log.take(),
              (std::vector<std::string>{"tap stop", "tap volume 0.350000", "tap play", "action"}));
  }
  disabled.resize(disabled.sizeHint());
  EXPECT_FALSE(disabled.isEnabled());
  QTest::mouseClick(&disabled, Qt::LeftButton);
  EXPECT_TRUE(log.take().empty());
}

// The kit's buttons keep their own colours and corner whatever the theme; a dialog's accept of no
// colour of its own is the theme's filled button and follows the theme that is applied.
TEST(KitButtonLookTest, TheFilledButtonWearsTheAppliedThemeAndTheKitsOwnKeepTheirLook) {
  ThemeData green = AppTheme::dark();
  green.filledButton = argb(0xFF16A34A);
  green.buttonRadius = 2;
  struct Case {
    const char* name;
    // A reference, so both themes must outlive the table of cases.
    const ThemeData& theme;
    bool filled;  // the theme's button, else the kit's primary one
    bool enabled;
    QColor middle;  // the fill beside the label, over black
    bool corner;    // the pixel next to the corner is filled
  };
  const ThemeData dark = AppTheme::dark();
  const Case cases[] = {
      {"theme's, dark", dark, true, true, argb(0xFFDC2626), false},
      {"theme's, disabled", dark, true, false, QColor(30, 30, 30), false},
      {"theme's, another theme", green, true, true, argb(0xFF16A34A), true},
      {"kit's primary, another theme", green, false, true, argb(0xFFF59E0B), false},
      {"kit's primary, disabled", green, false, false, argb(0xFF2A3446), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    applyTheme(c.theme);
    const ButtonOptions options{.label = QStringLiteral("تم"),
                                .action = c.enabled ? std::function<void()>([] {}) : std::function<void()>(),
                                .compact = true};
    std::unique_ptr<PrimaryButton> button(c.filled ? new FilledButton(options) : new PrimaryButton(options));
    button->resize(120, 40);
    QImage image(button->size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    // DrawChildren leaves out the window background, so pixels the button doesn't paint stay
    // black; the corner check depends on that.
    button->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QColor middle = image.pixelColor(5, 20);
    // The three channel differences are summed: 34, 34, 34 against 30, 30, 30 gives 12 and still
    // passes.
    EXPECT_LE(std::abs(middle.red() - c.middle.red()) + std::abs(middle.green() - c.middle.green()) +
                  std::abs(middle.blue() - c.middle.blue()),
              12)
        << middle.name().toStdString();
    // With a radius of 2 the fill reaches pixel (1, 1); the rounder corners leave it black.
    EXPECT_EQ(image.pixelColor(1, 1) != QColor(Qt::black), c.corner);
  }
  applyTheme(AppTheme::dark());

  DialogRoute route(true, {});
  EXPECT_NE(qobject_cast<FilledButton*>(addDialogChoice(&route, QStringLiteral("لا"), QStringLiteral("no"),
                                                        QStringLiteral("نعم"), QStringLiteral("yes"))),
            nullptr);
  // The same call with a colour of its own must give a plain primary button, so the cast below
  // yields null.
  PrimaryButton* teal = addDialogChoice(&route, QStringLiteral("لا"), QStringLiteral("no-2"),
                                        QStringLiteral("نعم"), QStringLiteral("yes-2"), argb(0xFF14B8A6));
  EXPECT_EQ(qobject_cast<FilledButton*>(teal), nullptr);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
