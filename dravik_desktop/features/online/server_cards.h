#pragma once
// The cards the hub and the lobby build from a server's version reply and its
// announcement: the gate that hides the rounds during maintenance or for an
// outdated client, the update banner, the announcement and the rules card.
// Each is rebuilt from the map it is given (empty when the fetch failed) and
// keeps nothing of its own.

#include <QString>
#include <QUrl>
#include <QWidget>

#include <boost/json/object.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "model/json_fwd.h"
#include "online/protocol.h"
#include "online/utc_time.h"

namespace dravik {

/// The build this client reports; the version reply is compared with it.
inline constexpr int kClientBuild = 31;

/// What blocks the rounds, in this order: maintenance that is on, then a build the server no longer accepts.
enum class GateKind { none, maintenance, update };
GateKind gateKind(const json::object& version);
/// The blocking card for a version reply (an empty block for an outdated client), or nullptr.
QWidget* gateOf(const json::object& version, QWidget* parent = nullptr);
/// The update banner is shown when the server has a newer build.
bool showsUpdate(const json::object& version);
/// The announcement card is shown when it has a title or prizes.
bool showsAnnouncement(const json::object& announcement);

struct MaintenanceModel {
  QString message;  // the server's, centred; empty when it gave none
  QString back;     // when the game is expected back
};
MaintenanceModel maintenanceModel(const json::object& maintenance, UtcTime now);

struct UpdateModel {
  bool required = false;  // the server no longer accepts this build
  unsigned int color = 0;
  QString title;
  QString notes;
  QUrl url;  // empty: no download button (none given, or not a web address)
};
UpdateModel updateModel(const json::object& version);

struct PrizeLine {
  QString text;
  unsigned int trophy = 0;  // the trophy's colour by place
};
struct AnnouncementModel {
  QString title;
  QString body;
  std::vector<PrizeLine> prizes;
};
AnnouncementModel announcementModel(const json::object& announcement);

inline constexpr const char* kJoinRunningRuleText =
    "الجولة الجارية بلا تسجيل مسبق: افتحها وانضم من صفحتها ما دام الانضمام مفتوحاً، فتبدأ اللعب فوراً بدولة "
    "عشوائية.";

/// The ways into the listed rounds just now; the cards tell only of these.
struct RoundRoads {
  bool registration = false;  // a round in its registration phase
  bool late = false;          // a round started, still taking sign-ups until its registration end
  bool running = false;       // a round started without sign-ups: joined from its lobby
};
RoundRoads roundRoads(const std::vector<const RoundInfo*>& rounds, UtcTime now);
/// Every way: the rules as written for a server with registration phases.
inline constexpr RoundRoads kEveryRoad{true, true, true};

/// What the listed rounds share of their length and their start protection; each none where they
/// differ or do not say.
struct RoundFigures {
  std::optional<std::chrono::microseconds> length;
  std::optional<double> protectionHours;  // 0: no protection
};
RoundFigures roundFigures(const std::vector<const RoundInfo*>& rounds);

struct RuleLine {
  const char* icon;
  QString text;
};
/// The rules card's lines, in order: the registration phase's line only with `roads.registration`, the
/// late window's only with `roads.late`, and the lobby's join line for a running round without either.
/// The length and protection lines tell `figures` where they differ from the standard round's.
std::vector<RuleLine> howRoundsWorkLines(const RoundRoads& roads = kEveryRoad,
                                         const RoundFigures& figures = {});

/// The current UTC moment, as the cards count from it.
UtcTime utcNow();

class MaintenanceCard : public QWidget {
  Q_OBJECT

 public:
  explicit MaintenanceCard(const json::object& maintenance, UtcTime now = utcNow(),
                           QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class UpdateBanner : public QWidget {
  Q_OBJECT

 public:
  /// Opens an address outside the program; false when nothing was opened.
  using Opener = std::function<bool(const QUrl&)>;
  /// The system's browser.
  static bool openExternally(const QUrl& url);

  explicit UpdateBanner(const json::object& version, QWidget* parent = nullptr,
                        Opener opener = openExternally);

  /// The download button's press: the address opened, else copied with a toast while the banner is shown.
  void openDownload();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  UpdateModel model_;
  Opener opener_;
};

class AnnouncementCard : public QWidget {
  Q_OBJECT

 public:
  explicit AnnouncementCard(const json::object& announcement, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class HowRoundsWork : public QWidget {
  Q_OBJECT

 public:
  explicit HowRoundsWork(const RoundRoads& roads = kEveryRoad, QWidget* parent = nullptr,
                         const RoundFigures& figures = {});

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace dravik
