#pragma once
// The mail between a player and the game's administration: its inbox row, the thread and its sheet.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QPlainTextEdit;
class QScrollArea;

namespace dravik {

class GameController;

/// The administration row: the last letter either way, or the invitation.
struct AdminRowView {
  QString subtitle;
  int badge = 0;
  std::optional<std::int64_t> lastId;  // what a tap marks seen
};

// The Latin word sits in its own left-to-right isolate so the line stays right to left and starts
// with it on the right.
inline constexpr const char* kAdminTitle = "\u2066Admin\u2069 · إدارة اللعبة";
inline constexpr const char* kAdminInvite = "راسل إدارة اللعبة: مشكلة، اقتراح، أو بلاغ عن لاعب";
inline constexpr const char* kAdminHint =
    "اكتب لإدارة اللعبة مباشرة: مشكلة في اللعبة، اقتراح، أو بلاغ عن لاعب. يصلك الرد هنا وإشعاراً.";
inline constexpr const char* kAdminOffline = "مراسلة الإدارة في اللعب أونلاين فقط.";
inline constexpr int kAdminBoxWidth = 520;
inline constexpr int kAdminTextLimit = 280;

struct AdminLetterView {
  bool mine = false;  // on the start side under "أنت", else the administration's under "إدارة اللعبة"
  QString label;
  QString text;
  QString date;
};

struct AdminThreadView {
  std::vector<AdminLetterView> letters;  // oldest first
  bool hint = false;
  bool input = false;  // online only
};

AdminThreadView adminThreadView(const GameController& controller);

/// The inbox row of the administration mail; a tap marks its letters seen and opens the mail.
class AdminMailRow : public QWidget {
  Q_OBJECT

 public:
  AdminMailRow(GameController& controller, const AdminRowView& view, QWidget* parent = nullptr);
};

struct AdminThreadState {
  QString input;
  bool sending = false;
};

class AdminThread : public QWidget {
  Q_OBJECT

 public:
  explicit AdminThread(GameController& controller, QWidget* parent = nullptr);

  const AdminThreadState& state() const { return state_; }
  /// Sends the field's text, trimmed, as the player's letter to the administration.
  void sendLetter();

 private:
  void rebuild_();
  void setSending_(bool sending);

  QPointer<GameController> controller_;
  AdminThreadState state_;
  QScrollArea* scroll_ = nullptr;
  QWidget* inputRow_ = nullptr;
  QPlainTextEdit* field_ = nullptr;
  QWidget* send_ = nullptr;
};

/// Opens the mail at 0.85 of the window.
void showAdminMail(QWidget* context, GameController& controller, std::function<void()> done = {});

}  // namespace dravik
