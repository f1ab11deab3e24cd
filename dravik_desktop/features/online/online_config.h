#pragma once
// Where the online client looks by default: the official round server, the
// older addresses it was known by, and the folder of the online settings.
// The program uses the values its build was configured with; tests and the
// screenshot tool install their own, pointing at loopback.

#include <QString>
#include <QStringList>

namespace dravik {

struct OnlineConfig {
  QString officialAddress;    // the built-in server, an https address
  QStringList legacyAliases;  // older addresses of the official server, in lookup order
  QString prefsFolder;        // the folder of the online settings file; readable by the user alone

  /// The values of the build (DRAVIK_OFFICIAL_SERVER, DRAVIK_LEGACY_ALIAS) and the user's config folder.
  static OnlineConfig fromBuild();
  /// The installed configuration, else the build's.
  static const OnlineConfig& current();
  /// Installs a configuration (nullptr puts the build's back). The caller keeps ownership.
  static void install(const OnlineConfig* config);
};

}  // namespace dravik
