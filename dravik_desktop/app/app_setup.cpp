#include "app/app_setup.h"

#include <QApplication>
#include <QLocale>
#include <QProxyStyle>
#include <QStyleFactory>

#include "app/app_fonts.h"
#include "desktop/desktop_scroll.h"
#include "game/services/asset_folder.h"
#include "game/services/audio_service.h"
#include "game/services/profile_service.h"
#include "ui/haptics.h"
#include "ui/sounds.h"

namespace dravik {
namespace {

class KelvoraStyle : public QProxyStyle {
 public:
  KelvoraStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return 240;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

void setupApplication() {
  // The layout is right to left whatever the system's language; the locale only
  // decides number and date conventions, and it is English (US).
  QGuiApplication::setLayoutDirection(Qt::RightToLeft);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  registerAppFonts(assetFolder() + QStringLiteral("/fonts"));
  QApplication::setStyle(new KelvoraStyle);
  DesktopScrollBehavior::install();
  // The kit's controls sound and pulse through the services, which know the profile's switches.
  setSoundPlayer(&AudioService::kitPlayer());
  HapticSink::setRunSwitch(&ProfileService::runHapticSwitch());
}

}  // namespace dravik
