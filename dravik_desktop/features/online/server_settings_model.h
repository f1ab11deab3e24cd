#pragma once
// What the server settings page shows and keeps: the round server this run
// talks to, where that choice came from, and the check of a typed address.

#include <QString>

#include <optional>

namespace dravik {

class OnlinePrefs;
struct OnlineConfig;

// The addresses are isolated left to right, so the Arabic line does not turn their slashes around.
inline constexpr const char* kServerAddressError =
    "اكتب عنوان الخادم كاملاً: يبدأ بـ \u2066http://\u2069 أو \u2066https://\u2069 ثم اسم الخادم أو رقمه "
    "ومنفذه إن وُجد، مثل \u2066https://play.example.com\u2069 أو \u2066http://192.168.1.5:8080\u2069";
inline constexpr const char* kServerSavedText = "حُفظ عنوان الخادم";
// A build without an official server: the hub's first words, and the settings page's.
inline constexpr const char* kAskServerTitle = "على أي خادم تلعب؟";
inline constexpr const char* kAskServerText =
    "هذه النسخة من اللعبة بلا خادم رسمي. اكتب عنوان خادم الجولات الذي تلعب عليه كما يعطيك إياه صاحبه، مثل "
    "\u2066http://192.168.1.5:8080\u2069 أو \u2066https://play.example.com\u2069، ولا تتصل اللعبة بأحد قبل "
    "ذلك.";
inline constexpr const char* kNoServerYetText = "لم يُحدَّد خادم بعد";
inline constexpr const char* kServerResetText = "عدت إلى الخادم الرسمي";

/// `text` isolated left to right inside an Arabic line: an address, an option name.
QString ltrIsolate(const QString& text);

/// The typed field as it would be saved: "" (back to the built-in server) for blanks, the whole address, or
/// an error to show under the field with nothing saved.
struct ServerFieldCheck {
  std::optional<QString> address;
  QString error;
};
ServerFieldCheck checkServerField(const QString& typed);

struct ServerSettingsView {
  QString current;       // the address the hub asks now
  QString field;         // the saved address, "" when none
  QString placeholder;   // the server an empty field leaves, or an example when there is none
  QString startNote;     // why the saved address is not used this run; "" when it is
  QString hint;          // what the field is for
  bool official = true;  // the build names a server an empty field goes back to
};
ServerSettingsView serverSettingsView(const OnlineConfig& config, const OnlinePrefs& prefs);

}  // namespace dravik
