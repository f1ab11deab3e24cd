#pragma once
// The client's live link to one online round: one WebSocket to the server's
// "/ws". It greets with the account token, assembles the states the server
// sends into a fresh GameState for the controller to adopt, carries the
// player's commands and item uses and their answers, the wallet, the round's
// end and the server's refusals, and keeps the link up: it reconnects after a
// drop with a growing delay and lets the link go while the program stays in
// the background.
//
// Test doubles derive from it through the protected constructor: they have no
// link and override what they answer.

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <boost/json/object.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/commands/commands.h"
#include "game/services/game_assets.h"
#include "model/json_fwd.h"
#include "online/protocol.h"

class QWebSocket;

namespace dravik {

class GameController;
class GameState;
class InboundBudget;
class ProfileService;
class StateAssembler;
class UiTimer;
struct GameCommand;

/// The link's state.
enum class LinkStatus { connecting, online, reconnecting, offline, roundOver };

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

class OnlineSession : public QObject {
  Q_OBJECT

 public:
  /// What the hello announces: protocol 3, client build 31.
  static constexpr int kProtocol = 3;
  static constexpr int kBuild = 31;
  /// The largest message the link takes; a larger one ends the socket.
  static constexpr qint64 kMaxMessageBytes = qint64{16} << 20;
  /// What one message may unpack to, its text and its tree together: a busy world takes some 30 MiB.
  static constexpr std::size_t kMaxUnpackedBytes = std::size_t{64} << 20;
  /// What the messages on their way in may hold unpacked together, their texts and their trees, until
  /// each reaches the assembler.
  static constexpr std::size_t kInboundBytes = std::size_t{80} << 20;
  /// State frames that may wait to be unpacked or applied, and the bytes they may hold together as they
  /// came (one frame of the largest size); one more closes the link as too fast.
  static constexpr std::size_t kMaxFramesWaiting = 8;
  static constexpr std::size_t kWaitingFrameBytes = static_cast<std::size_t>(kMaxMessageBytes);
  static constexpr int kOpenLimitMs = 10'000;
  static constexpr int kReplyLimitMs = 20'000;
  static constexpr int kFirstStateLimitMs = 40'000;
  static constexpr int kWakeLimitMs = 10'000;
  static constexpr int kSleepAfterMs = 30'000;
  static constexpr int kPingMs = 25'000;
  static constexpr qint64 kFullEveryMs = 6'000;

  /// A session in `connecting` on the link address `link` (the server's "/ws"); nothing is opened yet.
  OnlineSession(QUrl link, GameAssetsPtr assets, QString label, QString token, QObject* parent = nullptr);
  ~OnlineSession() override;

  /// Opens the link and completes with the first assembled world; fails with the reason's
  /// Arabic text. Called once per session.
  QFuture<GameState> connect();
  /// The online game's controller around the first world; the caller owns it, its
  /// `dispose` closes this session.
  std::unique_ptr<GameController> makeController(GameState state, ProfileService& profile);
  /// The medieval set for a medieval scenario once it is loaded, else the session's assets.
  GameAssetsPtr assetsFor(const std::string& scenario) const;
  /// The 1200 set `assetsFor` hands out; without it the process-wide set, once loaded.
  void setMedievalAssets(GameAssetsPtr medieval) { medieval_ = std::move(medieval); }

  /// Delay before reconnect attempt `n` (0 first): 2, 4, 8, 16, then 30 s.
  static int reconnectDelayMs(int n);

  // ---- what the controller and the screens use ---------------------------------------------
  /// Completes with the server's answer, or with a failed result of the link's own
  /// ("لا يوجد اتصال بالخادم الآن", "الخادم لم يرد في الوقت").
  virtual QFuture<CommandResult> send(const GameCommand& command);
  /// Closes the link for good and detaches the controller.
  virtual void close();
  virtual void setBackground(bool background);
  /// Real time until the round's next day change; zero when unknown or past.
  virtual std::chrono::milliseconds nextDay() const;
  /// Real time left in the round; zero when unknown or past.
  virtual std::chrono::milliseconds remaining() const;
  /// Whether the link is up right now.
  virtual bool linkOnline() const { return status_ == LinkStatus::online; }
  /// The player's roles in the ruler's team ("economy", "war" …); none when the player is no team member.
  virtual std::optional<std::vector<QString>> teamRoles() const { return roles_; }
  /// The latest round summary (from the welcome and each state), none before the first.
  virtual std::optional<RoundInfo> round() const { return round_; }
  /// Set when the server refused the link for maintenance or an outdated version.
  virtual std::optional<ClosingNotice> closingNotice() const;
  /// The round's final table once it has ended, best first.
  virtual std::optional<std::vector<RoundResult>> results() const;
  /// The player's own name, when the link knows it.
  virtual std::optional<QString> playerName() const { return name_; }
  /// Uses a store item (or a rush) on the server: its result within 20 s, a failed one at once without a
  /// link.
  virtual QFuture<CommandResult> useItem(const QString& item,
                                         std::optional<std::int64_t> target = std::nullopt,
                                         std::optional<QString> text = std::nullopt);
  /// The player's gold as the server last told it.
  virtual std::int64_t gold() const { return gold_; }
  /// A balance the server gave outside the link (the wallet's read); goldChanged when it moved.
  virtual void setGold(std::int64_t gold) { _setGold(gold); }
  /// How many times the link has told the gold (welcome, results, pushes). A read answered
  /// after the count moved may be older than what the link told, as the two travel apart.
  virtual std::uint64_t goldTold() const { return goldTold_; }
  /// The round's leader board, best first; empty before the first.
  /// Read through `round`, so a double's round carries its board.
  std::vector<LeaderEntry> board() const {
    std::optional<RoundInfo> info = round();
    return info ? std::move(info->board) : std::vector<LeaderEntry>{};
  }
  /// The session's own label for the round, when it has one.
  virtual std::optional<QString> label() const {
    return label_.isEmpty() ? std::nullopt : std::optional<QString>(label_);
  }

  LinkStatus status() const { return status_; }
  bool supporter() const { return supporter_; }
  bool closed() const { return closed_; }
  bool asleep() const { return asleep_; }
  /// State frames unpacking or waiting for their turn to be applied.
  std::size_t framesWaiting() const { return decodes_.size(); }
  /// State frames that came on every link of the session, those refused among them.
  std::uint64_t framesCome() const { return framesCome_; }
  /// The memory the messages on their way in hold unpacked, and the most they ever held at once.
  const InboundBudget& inbound() const { return *inbound_; }
  /// The bytes of the state frames that wait to be unpacked.
  const InboundBudget& framesHeld() const { return *waitingFrames_; }
  /// Whether a socket is open or being opened.
  bool socketOpen() const { return socket_ != nullptr || attempt_ != nullptr; }
  /// The refusal as it came, none unless the server refused for maintenance or the version.
  const std::optional<json::object>& gate() const { return gate_; }
  /// The "msg" of the last "error", none before one or when it had none.
  const std::optional<QString>& lastError() const { return lastError_; }
  /// The final standings of "roundOver", as the server wrote them.
  const std::optional<std::vector<json::object>>& resultRows() const { return results_; }
  GameController* controller() const { return controller_.data(); }
  const QString& token() const { return token_; }
  const QUrl& link() const { return link_; }

 Q_SIGNALS:
  /// The link status changed (connecting, online, offline, …).
  void linkStatusChanged();
  void goldChanged();

 protected:
  /// A session without a link, for doubles that answer by themselves.
  explicit OnlineSession(QObject* parent = nullptr);

 private:
  struct Pending;
  struct Decode;

  void _makeTimers();
  void open();
  void _opened(QWebSocket* socket);
  void _abandonAttempt(QWebSocket* socket);
  void _openFailed(QWebSocket* socket);
  void _onText(const QString& text);
  void _onBinary(const QByteArray& bytes);
  void _drainDecodes();
  void _tooFast();
  void _refuseWorld();
  void _onFrame(json::object message);
  void _onWelcome(const json::object& m);
  void _onResult(const json::object& m);
  void _onWallet(const json::object& m);
  void _onRoundOver(const json::object& m);
  void _onError(const json::object& m);
  void _onDone();
  void _scheduleReconnect();
  void _sleep();
  void _awake();
  void _ping();
  void _sendText(const json::object& message);
  QFuture<CommandResult> _request(json::object message);
  QFuture<CommandResult> _requestNow(json::object message);
  void _failPending(const QString& why);
  void _completeWake();
  void _failConnect(const QString& why);
  void _setStatus(LinkStatus status);
  void _setGold(std::int64_t gold);
  void _linkGold(std::int64_t gold);
  void _dropSocket(bool quietly);
  void _retire(std::unique_ptr<UiTimer> timer);

  QUrl link_;
  GameAssetsPtr assets_;
  GameAssetsPtr medieval_;
  QString label_;
  QString token_;
  LinkStatus status_ = LinkStatus::connecting;
  std::optional<RoundInfo> round_;
  std::optional<std::vector<json::object>> results_;
  QPointer<GameController> controller_;
  std::int64_t gold_ = 0;
  std::uint64_t goldTold_ = 0;
  bool supporter_ = false;
  std::optional<std::vector<QString>> roles_;
  std::optional<QString> name_;
  bool closed_ = false;
  std::optional<json::object> gate_;
  std::optional<QString> lastError_;
  std::int64_t nextId_ = 1;
  int reconnects_ = 0;
  std::map<std::int64_t, std::unique_ptr<Pending>> pending_;

  QWebSocket* socket_ = nullptr;   // the open link
  QWebSocket* attempt_ = nullptr;  // the connection being opened
  quint64 linkSerial_ = 0;         // counts sockets, so a late decode knows whether its socket is gone
  bool opening_ = false;
  bool asleep_ = false;
  bool awaitingPong_ = false;
  std::unique_ptr<StateAssembler> assembler_;
  std::shared_ptr<InboundBudget> inbound_;
  std::shared_ptr<InboundBudget> waitingFrames_;
  std::deque<std::unique_ptr<Decode>> decodes_;
  std::uint64_t framesCome_ = 0;
  std::optional<qint64> lastFullMs_;

  struct ConnectWaiter;
  std::unique_ptr<ConnectWaiter> connectWaiter_;
  // Requests that wait for the welcome after a return from the background, each for at most 10 s.
  bool waking_ = false;
  std::vector<std::pair<std::unique_ptr<UiTimer>, std::function<void()>>> afterWake_;

  std::unique_ptr<UiTimer> openTimer_;
  std::unique_ptr<UiTimer> reconnectTimer_;
  std::unique_ptr<UiTimer> sleepTimer_;
  std::unique_ptr<UiTimer> pingTimer_;
  std::vector<std::unique_ptr<UiTimer>> spent_;
};

}  // namespace dravik
