#include "features/online/online_config.h"

#include <QStandardPaths>

#ifndef DRAVIK_OFFICIAL_SERVER
#define DRAVIK_OFFICIAL_SERVER "https://play.dravik.example"
#endif
#ifndef DRAVIK_LEGACY_ALIAS
#define DRAVIK_LEGACY_ALIAS ""
#endif

namespace dravik {
namespace {

const OnlineConfig* gInstalled = nullptr;

}  // namespace

OnlineConfig OnlineConfig::fromBuild() {
  OnlineConfig c;
  c.officialAddress = QStringLiteral(DRAVIK_OFFICIAL_SERVER);
  const QString alias = QStringLiteral(DRAVIK_LEGACY_ALIAS);
  if (!alias.isEmpty()) c.legacyAliases << alias;
  c.prefsFolder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/online");
  return c;
}

const OnlineConfig& OnlineConfig::current() {
  if (gInstalled) return *gInstalled;
  static const OnlineConfig built = fromBuild();
  return built;
}

void OnlineConfig::install(const OnlineConfig* config) { gInstalled = config; }

}  // namespace dravik
