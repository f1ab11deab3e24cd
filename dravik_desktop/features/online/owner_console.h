#pragma once
// The owner's console for the round servers: for one server at a time the
// players' letters to the administration with their replies, the bloc chats,
// the countries that players lead with the owner's actions on them (a letter,
// a forum mute, a money gift, the pardon) and the owner log. Every call goes
// to the server's owner routes with the owner's key; the key is held by the
// screen alone and never shown.

#include <QDateTime>
#include <QFuture>
#include <QSet>
#include <QString>
#include <QStringList>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "features/online/online_page.h"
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
/// The largest gift the server takes, in millions.
inline constexpr double kOwnerMoneyMost = 1e12;

// ---- What the console shows, from the server's views ---------------------------------------------

/// The four tab labels; the first carries the unread count when there is one.
QStringList ownerTabLabels(const std::optional<json::object>& summary);

/// One country a player leads, as its card shows it.
struct OwnerCountryRow {
  QString id;
  QString ar;
  QString player;
  QString title;    // "{ar} · {player}"
  QString label;    // "{ar} ({player})", the dialogs' name for it
  QString muteLine; // the red line of a muted country; empty otherwise
  bool muted = false;
};
/// The summary's countries that a player leads, in its order.
std::vector<OwnerCountryRow> ownerCountries(const json::object& summary);
/// "ممنوع من المنبر، متبقٍ " and the time left: minutes below two hours, else whole hours.
QString muteLeftLine(double hours);

struct MuteChoice {
  int hours;
  QString label;
};
/// The mute dialog's durations, in order.
const std::vector<MuteChoice>& muteChoices();
inline constexpr int kMuteFirstHours = 24;

/// The money dialog's units, largest first; the first is chosen at first.
const std::vector<MoneyUnit>& moneyUnits();
/// The gift in millions for the typed amount and unit; none unless it is a finite number above 0 and the
/// gift at most the server's bound.
std::optional<double> moneyGift(const QString& typed, double unitMillions);

/// "{day}/{month} {HH}:{MM}" of an ISO-8601 moment in local time; empty when it does not parse.
QString bubbleTime(const QString& at);

/// One message drawn as a bubble.
struct OwnerBubbleView {
  QString title;
  QString text;
  QString at;     // as the server sent it
  QString quote;  // empty: none
  bool own = false;
};

/// A conversation with a country's leader, as its card and screen show it.
struct OwnerThreadView {
  QString id;
  QString title;     // "{ar}" and " · {player}" when a player leads the country
  QString lastText;  // the last letter's text
  int unread = 0;
  bool canReply = false;  // a player leads the country
  std::vector<OwnerBubbleView> letters;
};
OwnerThreadView ownerThreadView(const json::object& thread);
/// A reply sent from the conversation screen, as the owner's own letter at `at`.
OwnerBubbleView ownReply(const QString& text, const QDateTime& at);

struct OwnerBlocView {
  QString name;
  QString subtitle;  // "القائد {leader} · {members} عضو · {messages} رسالة"
  std::vector<OwnerBubbleView> messages;  // newest first
};
/// The blocs, the most messages first (ties keep the server's order).
std::vector<OwnerBlocView> ownerBlocs(const json::array& blocs);
/// The log entries, in the server's order (newest first).
std::vector<OwnerBubbleView> ownerLog(const json::array& entries);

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

/// The mute dialog: a duration (24 h at first) and an optional reason.
class MuteDialog : public DialogRoute {
  Q_OBJECT

 public:
  struct Answer {
    int hours;
    QString reason;  // trimmed
  };
  /// Opens it over `context`; `done` gets the answer of "امنع", none otherwise.
  static void open(QWidget* context, const QString& label, std::function<void(std::optional<Answer>)> done);

  int hours() const { return hours_; }

 private:
  MuteDialog(const QString& label, std::function<void(std::optional<Answer>)> done,
              std::shared_ptr<std::optional<Answer>> answer = std::make_shared<std::optional<Answer>>());
  void choose_(int hours);

  int hours_ = kMuteFirstHours;
  std::vector<QWidget*> chips_;
  QLineEdit* reason_ = nullptr;
  std::shared_ptr<std::optional<Answer>> answer_;
};

/// The money dialog: an amount ("1" at first) and a unit (trillions at first).
class MoneyDialog : public DialogRoute {
  Q_OBJECT

 public:
  /// Opens it over `context`; `done` gets the gift in millions, none when it was closed without one.
  static void open(QWidget* context, const QString& label, std::function<void(std::optional<double>)> done);

 private:
  MoneyDialog(const QString& label, std::function<void(std::optional<double>)> done,
               std::shared_ptr<std::optional<double>> answer = std::make_shared<std::optional<double>>());

  QLineEdit* amount_ = nullptr;
  QComboBox* unit_ = nullptr;
  std::shared_ptr<std::optional<double>> answer_;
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
  QFuture<json::object> call_(const QString& path, const std::optional<json::object>& body = std::nullopt) const;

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
