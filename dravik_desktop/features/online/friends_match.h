#pragma once
// What the friends match screen shows, computed from its state alone: the
// speeds and lengths on offer, the months a match lasts in the game, the host's
// address box, the match card, the country picker's rows, and the whole page
// for each step. The screen (friends_match_screen.h) only lays these out and
// runs the calls.

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

#include "online/protocol.h"
#include "online/utc_time.h"

namespace dravik {

class WorldAtlas;

/// The screen's step (`_Mode`).
enum class FriendsStep { choose, host, join };

struct FriendsSpeed {
  const char* label;
  int seconds;  // real seconds per game day
  const char* description;
};
struct FriendsLength {
  const char* label;
  int minutes;
};

/// Fast, middle, calm; the middle one first.
inline constexpr FriendsSpeed kFriendsSpeeds[] = {
    {"سريع", 5, "يوم كل 5 ثوانٍ"},
    {"متوسط", 12, "يوم كل 12 ثانية"},
    {"هادئ", 30, "يوم كل 30 ثانية"},
};
inline constexpr FriendsLength kFriendsLengths[] = {
    {"30 دقيقة", 30},
    {"ساعة", 60},
    {"ساعتان", 120},
    {"3 ساعات", 180},
};
inline constexpr int kFriendsFirstSpeed = 1;
inline constexpr int kFriendsFirstLength = 1;
inline constexpr int kFriendsPollMs = 3000;
inline constexpr int kFriendsNameMax = 24;

namespace FriendsText {
inline constexpr const char* title = "العب مع صديقك";
inline constexpr const char* noName = "اكتب اسمك أولاً";
inline constexpr const char* startFailed = "تعذر بدء المباراة: ";
inline constexpr const char* publicServer = "هذا العنوان لخادم عام، استخدمه من شاشة \"اللعب أونلاين\"";
inline constexpr const char* randomCountry = "دولة عشوائية";
inline constexpr const char* takenCountry = "اختارها لاعب آخر";
inline constexpr const char* noNetwork = "ما في شبكة. شغّل الواي فاي أو نقطة الاتصال (Hotspot).";
inline constexpr const char* otherAddresses = "عناوين أخرى: ";
inline constexpr const char* emptyBoard = "ما حدا دخل لسا. ادخل أنت أولاً!";
inline constexpr const char* copied = "نُسخ العنوان";
}  // namespace FriendsText

/// Rounded game months of a match: minutes × 60 ÷ seconds per day ÷ 30.
int friendsMonths(int minutes, int daySeconds);
/// "خلال المباراة يمر نحو N شهراً في اللعبة."
QString friendsEstimate(int speedIndex, int lengthIndex);
/// The typed address trimmed, with ":8080" appended when it is not empty and holds no ":".
QString friendsAddressWithPort(const QString& typed);
/// The device id a friends match is joined with: an HMAC-SHA256 of the address keyed by the
/// device id of the public servers, so a host never learns the id those servers know.
QString friendsDevice(const QString& device, const QString& address);

/// The host's address box: the first address large, the others in one small line.
struct HostAddressBox {
  bool noNetwork = false;
  QString main;    // "192.168.1.7:8080"
  QString others;  // "عناوين أخرى: 10.0.0.4:8080  172.20.10.2:8080", empty with one address
};
HostAddressBox hostAddressBox(const QStringList& addresses, int port);

/// One leader-board line of the match card.
struct MatchCardRow {
  bool online = false;
  QString who;  // the name, " · " and the Arabic country name
  QString points;
};
struct MatchCardView {
  QString players;    // "اللاعبون (2/8)"
  QString remaining;  // "باقي " + the time left
  QString dayLine;    // "يوم جديد كل … · التاريخ …"
  std::vector<MatchCardRow> rows;
  QString empty;  // set when the board is empty
};
MatchCardView matchCardView(const RoundInfo& round, UtcTime now);

/// One row of the country picker; an empty id is the random country.
struct PickerRow {
  QString id;
  QString name;
  QString note;  // population in millions, or the taken note
  bool enabled = true;
};
/// The random row while the search is empty, then every country above 1,000,000 inhabitants whose
/// Arabic name holds the trimmed search, most populous first; taken ones disabled.
std::vector<PickerRow> pickerRows(const WorldAtlas& atlas, const QString& search,
                                  const std::vector<std::string>& taken);

/// The screen's state as far as the page depends on it.
struct FriendsMatchState {
  FriendsStep step = FriendsStep::choose;
  int speed = kFriendsFirstSpeed;
  int length = kFriendsFirstLength;
  bool busy = false;
  QString error;
  bool hosting = false;  // a local host runs and the screen is attached to it
  int hostPort = 0;
  QStringList addresses;
  bool serverKnown = false;  // a match server was found or is hosted
  std::optional<RoundInfo> round;
  std::optional<std::string> country;  // none: a random country
};

struct FriendsMatchView {
  FriendsStep step = FriendsStep::choose;
  // Host setup.
  QString speedDescription;
  QString estimate;
  QString startLabel;
  bool startEnabled = true;
  // Host running.
  bool hostRunning = false;
  HostAddressBox box;
  // Join.
  QString searchLabel;
  bool searchEnabled = true;
  bool matchFound = false;
  // Both.
  std::optional<MatchCardView> card;
  QString countryName;
  bool playEnabled = true;
  QString error;
};
FriendsMatchView friendsMatchView(const FriendsMatchState& state, const WorldAtlas& atlas, UtcTime now);

/// The chosen country's Arabic name, or "دولة عشوائية".
QString chosenCountryName(const WorldAtlas& atlas, const std::optional<std::string>& country);

}  // namespace dravik
