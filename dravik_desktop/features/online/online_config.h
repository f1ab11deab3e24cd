#pragma once
// Where the online client looks by default: the official round server, the
// older addresses it was known by, and the folder of the online settings.
// The address is the deployment's: the program's `--server` option, else the
// DRAVIK_SERVER environment variable, else the address saved in the online
// settings (OnlinePrefs), else the one the build was configured with. Tests
// and the screenshot tool install their own, pointing at loopback.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dravik {

struct OnlineConfig {
  QString officialAddress;    // the built-in server; empty when the build names none
  QStringList legacyAliases;  // older addresses of the official server, in lookup order
  QString prefsFolder;        // the folder of the online settings file; readable by the user alone
  /// Set when the program's start chose the address (option or environment): the saved one then waits.
  QString startSource;

  /// The values of the build (DRAVIK_OFFICIAL_SERVER, DRAVIK_LEGACY_ALIAS) and the user's config folder.
  static OnlineConfig fromBuild();
  /// The build's values under `--server`/`--server-alias` (as "--server=ADDRESS" or "--server ADDRESS"),
  /// else DRAVIK_SERVER/DRAVIK_SERVER_ALIAS. A start address brings only the alias given beside it: the
  /// build's alias names an older address of the build's server, and its tokens are not for another one.
  /// A value that is not a whole http:// or https:// address is named in `problems` and skipped.
  static OnlineConfig fromStart(const std::vector<std::string>& arguments,
                                const std::function<QString(const char*)>& environment,
                                QStringList* problems = nullptr);
  /// The installed configuration, else the start's (from appArguments() and the process environment).
  static const OnlineConfig& current();
  /// Installs a configuration (nullptr puts the start's back). The caller keeps ownership.
  static void install(const OnlineConfig* config);
};

/// A typed server address checked as a whole: "http://" or "https://", a host, an optional port and
/// nothing after them but one "/". Gives the address without that "/", or nothing.
std::optional<QString> wholeServerAddress(const QString& text);

}  // namespace dravik
