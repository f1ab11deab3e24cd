#pragma once
// The owner's console for the round servers: for one server at a time the
// players' letters to the administration with their replies, the bloc chats,
// the countries that players lead with the owner's actions on them (a letter,
// a forum mute, a money gift, the pardon) and the owner log. Every call goes
// to the server's owner routes with the owner's key; the key is held by the
// screen alone and never shown.

#include <QFuture>
#include <QSet>
#include <QString>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "features/online/online_page.h"
#include "features/online/owner_console_dialogs.h"
#include "features/online/owner_console_views.h"
#include "features/online/round_directory.h"
#include "model/json_fwd.h"
#include "ui/dialog_route.h"
#include "ui/money_unit_chips.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace dravik {

class UiTimer;

inline constexpr int kOwnerReloadMs = 20000;

// ---- Widgets -------------------------------------------------------------------------------------

/// One message: title and time on one line, the quoted text under a bar, then the text.
class OwnerBubble : public QWidget {
  Q_OBJECT

 public:
  OwnerBubble(const OwnerBubbleView& bubble, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool own_;
};

/// One conversation; it shows the letters as they were when it opened and the replies sent since.
class OwnerThread : public OnlinePage {
  Q_OBJECT

 public:
  /// `send` posts a reply and ends when the server took it.
  OwnerThread(const json::object& thread, std::function<QFuture<json::object>(const QString&)> send,
              QWidget* parent = nullptr);

  const std::vector<OwnerBubbleView>& replies() const { return replies_; }
  void sendReply();

 Q_SIGNALS:
  void sent();

 private:
  void rebuild_();

  OwnerThreadView view_;
  std::function<QFuture<json::object>(const QString&)> send_;
  std::vector<OwnerBubbleView> replies_;
  bool sending_ = false;
  QPlainTextEdit* field_ = nullptr;
  QWidget* button_ = nullptr;
};

class OwnerHomeScreen : public OnlinePage {
  Q_OBJECT

 public:
  enum Tab { messages, blocs, countries, log };

  /// `servers` is not empty; the first is shown first.
  OwnerHomeScreen(QString key, std::vector<ServerEntry> servers, QWidget* parent = nullptr);
  ~OwnerHomeScreen() override;

  std::size_t current() const { return current_; }
  const std::optional<json::object>& summary() const { return summary_; }
  const std::optional<QString>& error() const { return error_; }
  int tab() const { return tab_; }
  bool reloading() const;

  void loadHome(bool quiet);
  void act(const QString& path, const json::object& body, const QString& success);
  void chooseServer(std::size_t server);
  void openThread(const json::object& thread);
  void showTab(int tab);
  void countryMenu(const OwnerCountryRow& row);

 Q_SIGNALS:
  /// A load has ended, kept or not.
  void loaded();
  /// An action has ended, done or refused.
  void acted();

 private:
  void rebuild_();
  void messagesTab_(QVBoxLayout* column);
  void blocsTab_(QVBoxLayout* column);
  void countriesTab_(QVBoxLayout* column);
  void logTab_(QVBoxLayout* column);
  QFuture<json::object> call_(const QString& path,
                              const std::optional<json::object>& body = std::nullopt) const;

  QString key_;
  std::vector<ServerEntry> servers_;
  std::size_t current_ = 0;
  std::uint64_t serial_ = 0;  // which choice of server a load belongs to
  std::optional<json::object> summary_;
  json::array threads_;
  json::array blocs_;
  json::array log_;
  std::optional<QString> error_;
  int tab_ = messages;
  QSet<QString> openBlocs_;  // by name
  std::unique_ptr<UiTimer> reload_;
};

}  // namespace dravik
