/*
 * Settles which server address and older aliases the online client starts from. fromBuild takes
 * the values compiled in, fromStart lays the command line or the environment over them, and
 * current hands out the result. A start value passes through _option and wholeServerAddress before
 * it can replace a build value, so a malformed one leaves the build's address standing. An
 * installed configuration takes precedence over all of this, and the computed one is made once and
 * kept for the life of the process.
 */
#include "features/online/online_config.h"

#include <QStandardPaths>
#include <QUrl>

#include <cstdio>

#include "core/app_arguments.h"

#ifndef DRAVIK_OFFICIAL_SERVER
#define DRAVIK_OFFICIAL_SERVER ""
#endif
#ifndef DRAVIK_LEGACY_ALIAS
#define DRAVIK_LEGACY_ALIAS ""
#endif

namespace dravik {
namespace {

// Borrowed, never deleted here: an installed object must outlive its use, and references from
// current() point straight into it.
const OnlineConfig* gInstalled = nullptr;

// The value of `--name=value` or `--name value`; the last one given counts.
std::optional<QString> _option(const std::vector<std::string>& arguments, std::string_view name) {
  std::optional<QString> found;
  const std::string flag = "--" + std::string(name);
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // The "=" belongs to the match, so "--server-alias=x" is not taken for "--server". In the
    // two-word form ++i steps over the value, and a flag standing last with no value is ignored.
    if (a.starts_with(flag + "="))
      found = QString::fromStdString(a.substr(flag.size() + 1));
    else if (a == flag && i + 1 < arguments.size())
      found = QString::fromStdString(arguments[++i]);
  }
  return found;
}

struct StartValue {
  QString address;
  QString source;
};

// The option's value, else the variable's, skipping one that is not a whole address.
std::optional<StartValue> _startValue(const std::vector<std::string>& arguments,
                                      const std::function<QString(const char*)>& environment,
                                      std::string_view option, const char* variable, QStringList* problems) {
  const QString flag =
      QStringLiteral("--") + QString::fromLatin1(option.data(), static_cast<qsizetype>(option.size()));
  // Array order is precedence: the option at 0 is tried before the variable at 1, and sources must
  // keep the same order to name the right one. A malformed option is reported and the variable
  // still gets its turn; a blank one is passed over silently.
  const std::optional<QString> given[] = {_option(arguments, option), environment(variable)};
  const QString sources[] = {flag, QString::fromLatin1(variable)};
  for (int i = 0; i < 2; ++i) {
    if (!given[i] || given[i]->trimmed().isEmpty()) continue;
    if (const std::optional<QString> address = wholeServerAddress(*given[i]))
      return StartValue{*address, sources[i]};
    if (problems)
      *problems << sources[i] + QStringLiteral(" is not a whole http:// or https:// address; ignored");
  }
  return std::nullopt;
}

}  // namespace

std::optional<QString> wholeServerAddress(const QString& text) {
  const QString trimmed = text.trimmed();
  if (!trimmed.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) &&
      !trimmed.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
    return std::nullopt;
  const QUrl url(trimmed, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() ||
      url.hasFragment())
    return std::nullopt;
  if (!url.path().isEmpty() && url.path() != QStringLiteral("/")) return std::nullopt;
  return url.adjusted(QUrl::StripTrailingSlash | QUrl::RemovePath).toString();
}

OnlineConfig OnlineConfig::fromBuild() {
  OnlineConfig c;
  c.officialAddress = QStringLiteral(DRAVIK_OFFICIAL_SERVER);
  const QString alias = QStringLiteral(DRAVIK_LEGACY_ALIAS);
  if (!alias.isEmpty()) c.legacyAliases << alias;
  c.prefsFolder =
      QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/online");
  return c;
}

OnlineConfig OnlineConfig::fromStart(const std::vector<std::string>& arguments,
                                     const std::function<QString(const char*)>& environment,
                                     QStringList* problems) {
  OnlineConfig c = fromBuild();
  const std::optional<StartValue> address =
      _startValue(arguments, environment, "server", "DRAVIK_SERVER", problems);
  const std::optional<StartValue> alias =
      _startValue(arguments, environment, "server-alias", "DRAVIK_SERVER_ALIAS", problems);
  if (address) {
    c.officialAddress = address->address;
    c.startSource = address->source;
    // Cleared before the start's alias is looked at, so an alias given beside the address survives
    // while the build's does not. An alias given alone replaces the build's and keeps the build's
    // address.
    c.legacyAliases.clear();
  }
  if (alias) c.legacyAliases = {alias->address};
  return c;
}

const OnlineConfig& OnlineConfig::current() {
  if (gInstalled) return *gInstalled;
  // The initialiser runs on the first call that finds nothing installed, so the problems are
  // printed once and later changes to the environment have no effect.
  static const OnlineConfig started = [] {
    QStringList problems;
    OnlineConfig c = fromStart(
        appArguments(), [](const char* name) { return qEnvironmentVariable(name); }, &problems);
    for (const QString& line : problems) std::fprintf(stderr, "dravik: %s\n", qUtf8Printable(line));
    return c;
  }();
  return started;
}

void OnlineConfig::install(const OnlineConfig* config) {
  gInstalled = config;
}

}  // namespace dravik
