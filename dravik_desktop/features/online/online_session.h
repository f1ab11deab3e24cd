#pragma once
// The client's link to a round server, as the game controller uses it: it sends
// the player's commands, follows the application's foreground, tells the time
// to the next game day and is closed when the game's page goes away.

#include <QFuture>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/commands.h"
#include "online/protocol.h"

namespace dravik {

struct GameCommand;

/// Why the server refused the link for good: {"code", "msg", "until"}.
struct ClosingNotice {
  QString code;  // "maintenance", else an outdated client
  QString msg;
  QString until;  // when maintenance ends, as the server wrote it
};

/// One line of the round's final table.
struct RoundResult {
  int place = 0;
  QString name;
  QString countryAr;
  QString title;  // empty: none
  double score = 0;
};

/// One row of the round's leader board.
struct BoardRow {
  QString name;       // the player
  QString countryAr;  // "ca"
  double score = 0;
  QString country;          // "c": the atlas id of the player's country
  bool supporter = false;   // "g": a gold supporter
};

class OnlineSession : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  /// Completes with the server's answer, or with a failed result of the link's own
  /// ("لا يوجد اتصال بالخادم الآن", "الخادم لم يرد في الوقت").
  virtual QFuture<CommandResult> send(const GameCommand& command) = 0;
  /// Closes the link for good and detaches the controller.
  virtual void close() = 0;
  virtual void setBackground(bool background) = 0;
  /// Real time until the round's next day change; zero when unknown or past.
  virtual std::chrono::milliseconds nextDay() const = 0;
  /// Real time left in the round; zero when unknown or past.
  virtual std::chrono::milliseconds remaining() const { return std::chrono::milliseconds(0); }
  /// Whether the link is up right now.
  virtual bool linkOnline() const { return true; }
  /// The player's roles in the ruler's team ("economy", "war" …); none when the player is no team member.
  virtual std::optional<std::vector<QString>> teamRoles() const { return std::nullopt; }
  /// The latest round summary (from the welcome and each state), none before the first.
  virtual std::optional<RoundInfo> round() const = 0;
  /// Set when the server refused the link for maintenance or an outdated version.
  virtual std::optional<ClosingNotice> closingNotice() const { return std::nullopt; }
  /// The round's final table once it has ended, best first.
  virtual std::optional<std::vector<RoundResult>> results() const { return std::nullopt; }
  /// The player's own name, when the link knows it.
  virtual std::optional<QString> playerName() const { return std::nullopt; }
  /// Uses a store item (or a rush) on the server: its result within 20 s, a failed one at once without a link.
  virtual QFuture<CommandResult> useItem(const QString& item, std::optional<std::int64_t> target = std::nullopt,
                                         std::optional<QString> text = std::nullopt) {
    Q_UNUSED(item) Q_UNUSED(target) Q_UNUSED(text)
    return QtFuture::makeReadyFuture(CommandResult::fail("لا يوجد اتصال بالخادم الآن"));
  }
  /// The player's gold as the server last told it.
  virtual std::int64_t gold() const { return 0; }
  /// The round's leader board, best first; empty before the first.
  virtual std::vector<BoardRow> board() const { return {}; }
  /// The session's own label for the round, when it has one.
  virtual std::optional<QString> label() const { return std::nullopt; }

 signals:
  /// The link status changed (connecting, online, offline, …).
  void linkStatusChanged();
  void goldChanged();
};

}  // namespace dravik
