#pragma once
// The administration's entry on the desktop: asks once a run for the
// administration code, hands the owner's code to the owner console, and shows
// every other code the administrators' forum of a server: the world forum's
// posts, read again every 5 s, and a field that posts into it under the
// administration's name. The code stays in memory; nothing here writes it.

#include <QFuture>
#include <QString>

#include <boost/json/object.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "features/online/admin_chat_view.h"
#include "features/online/online_page.h"
#include "features/online/round_directory.h"
#include "model/json_fwd.h"
#include "ui/navigator.h"

class QPlainTextEdit;
class QWidget;

namespace dravik {

class OnlinePrefs;
class UiTimer;

inline constexpr int kAdminPollMs = 5000;
inline constexpr int kAdminPostMax = 280;

/// Whether the owner check has refused this code in this run (then it is not asked again: each refusal
/// counts against the server's limit on failed credentials).
bool adminCodeRefused(const QString& code);
void forgetRefusedAdminCodes();

/// The code dialog; `done` gets the kept form of a typed code, or none for "إلغاء" or an empty field.
void askAdminCode(QWidget* context, std::function<void(std::optional<QString>)> done);

class AdminChatScreen : public OnlinePage {
  Q_OBJECT

 public:
  explicit AdminChatScreen(bool forumOnly, QWidget* parent = nullptr);
  ~AdminChatScreen() override;

  bool forumOnly() const { return forumOnly_; }
  const QString& code() const { return code_; }
  const std::vector<ServerEntry>& servers() const { return servers_; }
  std::optional<std::size_t> chosen() const { return chosen_; }
  const std::optional<json::object>& view() const { return view_; }
  const std::optional<QString>& error() const { return error_; }
  bool polling() const;

  void askCode();
  void read(bool quiet);
  void chooseServer(std::size_t server);
  void postMessage();
  void leaveChat();

 Q_SIGNALS:
  /// A read of the forum, an owner check or a post has ended, kept or not.
  void answered();

 private:
  void withCode_();
  void checkOwner_();
  void startForum_();
  void rebuild_(bool toEnd);
  OnlineApi api_() const;

  bool forumOnly_;
  std::shared_ptr<OnlinePrefs> prefs_;
  QString code_;
  std::vector<ServerEntry> servers_;
  std::optional<std::size_t> chosen_;
  std::optional<json::object> view_;
  std::optional<QString> error_;
  bool sending_ = false;
  bool endPending_ = false;
  bool fieldFocused_ = false;  // the field took the focus when it first opened  // the list follows its end
                               // until the reader moves it or the next rebuild
  std::uint64_t serial_ = 0;   // which choice of server a reply belongs to
  std::unique_ptr<UiTimer> poll_;
  QWidget* composer_ = nullptr;
  QPlainTextEdit* field_ = nullptr;
  QWidget* send_ = nullptr;
};

/// A long press on `page`'s title opens the administrators' entry (owner console first).
void holdTitleForAdminChat(OnlinePage* page);

void registerAdminChat(Navigator& navigator);

}  // namespace dravik
