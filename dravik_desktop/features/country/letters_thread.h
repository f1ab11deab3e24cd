#pragma once
// One conversation of the letters centre: the letters with a country's leader,
// the world forum, the council hall or a bloc chat, as bubbles oldest to
// newest with the input row below; and the sender labels of forum posts that
// other sheets show too. The view models are computed afresh on every
// notification; the widgets keep what did not change.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/letters_markers.h"

#include "model/proposals.h"
#include "rules/titles.h"

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;

namespace dravik {

class GameController;
class UiTimer;

/// The sender of the round owner's forum posts.
inline constexpr std::int64_t kOwnerSender = -2;

// ---- Sender labels -------------------------------------------------------------------------------

/// The label of a forum post's sender: "لاجئ سياسي - " for a refugee government, the country's
/// name and, online for a country a person plays, " · " and the player's name (" · لاعب" unnamed).
QString forumSender(const GameController& controller, std::int64_t country);
/// The player's name for the country in the round's name map; none offline, unnamed or blank.
std::optional<QString> playerAlias(const GameController& controller, std::int64_t country);
/// True when the round's leader board has the country's player as a gold supporter.
bool letterSupporter(const GameController& controller, std::int64_t country);

// ---- Bubbles -------------------------------------------------------------------------------------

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
BubbleView bubbleView(const GameController& controller, const LeaderMessage& message, bool group, bool replyable);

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

// ---- The conversation ----------------------------------------------------------------------------

inline constexpr const char* kForumInfo =
    "كل قادة العالم يقرؤون هنا. اضغط اسم أي دولة لتراسلها أو تعرض عليها معاهدة أو ترسل جيوشاً أو تتجسس عليها. "
    "اضغط مطولاً على رسالة لكتم دولة مزعجة.";
inline constexpr const char* kHallMemberInfo =
    "أنت عضو في المجلس: تكلم هنا مع باقي الأعضاء قبل التصويت. كل قادة العالم يقرؤون القاعة.";
inline constexpr const char* kHallOtherInfo =
    "يكتب هنا أعضاء مجلس الأمن فقط، ويقرأ الجميع. فز بمقعد في انتخابات المجلس لتشارك.";
inline constexpr int kLetterLimit = 280;

struct LeaderLineView {
  QString text;  // the title, the leader and " · لاعب حقيقي" for a real player, before "· خيارات"
  std::optional<PlayerTitle> title;  // the real player's best title
  QString relation;
  unsigned int relationColor = 0;
  bool operator==(const LeaderLineView&) const = default;
};

struct ThreadChipView {
  QString label;
  const char* icon = "";
  bool war = false;  // the war room, else the treaty builder
  bool operator==(const ThreadChipView& o) const { return label == o.label && war == o.war; }
};

struct ThreadView {
  QString title;
  const char* icon = "forum";
  unsigned int iconColor = 0;
  bool group = false;
  QString info;                           // group conversations
  std::optional<LeaderLineView> leader;   // a country conversation
  QString emptyHint;
  std::vector<LeaderMessage> messages;    // oldest first
  bool clear = false;                     // a country conversation with letters
  std::optional<ThreadChipView> chip;     // a country conversation
  bool input = false;
  QString hint;
  unsigned int sendColor = 0;
};

/// The conversation `conversation` (a country, -1, -4, or -3 with `bloc`) as it stands.
ThreadView threadView(const GameController& controller, std::int64_t conversation,
                      const std::optional<std::string>& bloc);

struct ThreadState {
  QString input;
  bool sending = false;
  std::optional<LeaderMessage> replyTo;
};

class Thread : public QWidget {
  Q_OBJECT

 public:
  Thread(GameController& controller, std::int64_t conversation, std::optional<std::string> bloc,
          QWidget* parent = nullptr);

  const ThreadState& state() const { return state_; }
  /// A conversation takes all the height its sheet allows.
  QSize sizeHint() const override { return {QWidget::sizeHint().width(), 4000}; }
  bool hasHeightForWidth() const override { return false; }
  /// The header's clearing button; shown only while the conversation with a country has letters.
  QWidget* clearButton() const { return clear_; }

  bool isBloc() const { return bloc_.has_value(); }
  bool isCouncil() const { return !bloc_ && conversation_ == kHallConversation; }
  bool isWorld() const { return !bloc_ && conversation_ == kForumConversation; }
  bool isGroup() const { return isBloc() || isCouncil() || isWorld(); }
  /// "ms_bloc_" + the bloc id, else "ms_" + the conversation id.
  std::string seenStoreKey() const;

  /// Sends the field's cleaned text as the conversation's command.
  void sendPost();
  /// Raises the seen marker to the newest message counted as the player's to read.
  void markRead(const std::vector<LeaderMessage>& shown);
  /// Makes `message` the forum post being answered.
  void setReplyTo(const LeaderMessage& message);
  void clearReply();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rebuild_();
  void rebuildHead_(const ThreadView& view);
  void rebuildList_(const ThreadView& view, std::vector<BubbleView> bubbles);
  void rebuildChips_(const ThreadView& view);
  void rebuildPreview_();
  void setSending_(bool sending);
  void clearAsked_();

  QPointer<GameController> controller_;
  std::int64_t conversation_;
  std::optional<std::string> bloc_;
  ThreadState state_;

  QWidget* clear_ = nullptr;
  QVBoxLayout* headBox_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QVBoxLayout* chipBox_ = nullptr;
  QVBoxLayout* previewBox_ = nullptr;
  QWidget* inputRow_ = nullptr;
  QPlainTextEdit* field_ = nullptr;
  QWidget* send_ = nullptr;

  // What the widgets show now, to keep them across notifications that change nothing.
  std::optional<LeaderLineView> shownLeader_;
  QString shownInfo_;
  std::optional<std::vector<BubbleView>> shownBubbles_;
  std::optional<ThreadChipView> shownChip_;
  bool built_ = false;
};

}  // namespace dravik
