#pragma once
// One letter of a conversation: the labels of its sender, its bubble's model and the bubble that
// shows it, with the long press that answers or mutes.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "model/proposals.h"
#include "rules/titles.h"

namespace dravik {

class GameController;
class UiTimer;

/// The sender of the round owner's forum posts.
inline constexpr std::int64_t kOwnerSender = -2;

/// The label of a forum post's sender: "لاجئ سياسي - " for a refugee government, the country's
/// name and, online for a country a person plays, " · " and the player's name (" · لاعب" unnamed).
QString forumSender(const GameController& controller, std::int64_t country);
/// The player's name for the country in the round's name map; none offline, unnamed or blank.
std::optional<QString> playerAlias(const GameController& controller, std::int64_t country);
/// True when the round's leader board has the country's player as a gold supporter.
bool letterSupporter(const GameController& controller, std::int64_t country);

struct QuoteView {
  QString sender;
  QString text;
  bool operator==(const QuoteView&) const = default;
};

/// The excerpt of the answered post; none unless the message carries both its id and its text.
std::optional<QuoteView> letterQuote(const GameController& controller, const LeaderMessage& message);

struct BubbleView {
  std::int64_t id = 0;
  std::int64_t from = 0;
  bool mine = false;
  bool owner = false;       // the round owner's post: its own bubble, always on the end side
  bool senderLine = false;  // in group conversations, for every post but the player's own
  QString flag;             // the sender's three-letter id
  QString sender;           // forumSender (+ " · داعم ذهبي"), or the staff name of an owner post
  bool supporter = false;
  std::optional<PlayerTitle> staff;  // admin or mod, on owner posts in groups
  std::optional<QuoteView> quote;
  QString text;
  QString date;
  bool hold = false;     // a long press does something
  bool canMute = false;  // a country's post, not the player's, in a group
  bool operator==(const BubbleView&) const = default;
};

/// `replyable` is true in the world forum, where a bubble can be answered.
BubbleView bubbleView(const GameController& controller, const LeaderMessage& message, bool group,
                      bool replyable);

/// One message. A press held for `kHoldMs` (or the context menu) runs `longPressMenu`.
class Bubble : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHoldMs = 500;
  static constexpr double kWidthShare = 0.78;

  Bubble(GameController& controller, LeaderMessage message, bool group,
         std::function<void(const LeaderMessage&)> reply = {}, QWidget* parent = nullptr);
  ~Bubble() override;

  const BubbleView& view() const { return view_; }
  const LeaderMessage& message() const { return message_; }
  /// The long-press choices: with a reply action a menu of "رد" and, for another country's post,
  /// "كتم هذه الدولة"; without one the mute question straight away, or nothing.
  void longPressMenu();
  /// Asks whether to mute the sender and, on yes, mutes its forum posts.
  void mute();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QPointer<GameController> controller_;
  LeaderMessage message_;
  bool group_;
  std::function<void(const LeaderMessage&)> reply_;
  BubbleView view_;
  std::unique_ptr<UiTimer> timer_;
  bool held_ = false;
};

}  // namespace dravik
