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

#include "features/country/letters_thread_bubble.h"
#include "features/country/letters_thread_model.h"
#include "game/letters_markers.h"

#include "model/proposals.h"
#include "rules/titles.h"

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;

namespace dravik {

class GameController;

// ---- The conversation ----------------------------------------------------------------------------

inline constexpr int kLetterLimit = 280;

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
