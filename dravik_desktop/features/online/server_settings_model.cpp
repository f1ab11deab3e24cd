/*
 * Builds the settings page's texts from the saved address and the build's own, and judges a typed
 * address. Nothing is written here, so both can be asked again after each change.
 */
#include "features/online/server_settings_model.h"

#include "core/qt_text.h"
#include "features/online/online_config.h"
#include "features/online/online_prefs.h"

namespace dravik {

QString ltrIsolate(const QString& text) {
  return QChar(0x2066) + text + QChar(0x2069);
}

// Blanks are an accepted answer: `address` is then set but empty, and nullopt alone means refusal.
ServerFieldCheck checkServerField(const QString& typed) {
  if (typed.trimmed().isEmpty()) return {QString(), {}};
  if (const std::optional<QString> address = wholeServerAddress(typed)) return {*address, {}};
  return {std::nullopt, qtext(kServerAddressError)};
}

ServerSettingsView serverSettingsView(const OnlineConfig& config, const OnlinePrefs& prefs) {
  ServerSettingsView v;
  const QString current = prefs.officialAddress();
  v.current = current.isEmpty() ? qtext(kNoServerYetText) : ltrIsolate(current);
  v.field = prefs.savedServer();
  v.official = !config.officialAddress.isEmpty();
  v.placeholder = v.official ? config.officialAddress : QStringLiteral("http://192.168.1.5:8080");
  v.hint = v.official ? qtext("الخادم الذي تبحث فيه عن الجولات. اتركه فارغاً لتلعب على الخادم الرسمي.")
                      : qtext(kAskServerText);
  // The note stays empty, and the page hides its label, unless the run was started with a server
  // of its own.
  if (!config.startSource.isEmpty())
    v.startNote = qtext("شُغّل البرنامج على هذا الخادم (") + ltrIsolate(config.startSource) +
                  qtext(")، فالعنوان المحفوظ هنا يُستعمل حين يُشغّل بدونه.");
  return v;
}

}  // namespace dravik
