#pragma once
// The letters centre: the inbox of the player's conversations (leaders, the
// world forum, the bloc chats, the administration), the mail with the round's
// administration, and the sheet that picks another living country. Each view
// is computed afresh from the world and the player's markers; the widgets
// follow the controller live.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "features/country/letters_admin_mail.h"
#include "features/country/letters_picker.h"
#include "features/country/letters_views.h"
#include "ui/navigator.h"

class QLineEdit;
class QScrollArea;

namespace dravik {

class GameController;

/// The date of a game day in the world's era.
std::chrono::year_month_day letterDayDate(const GameController& controller, std::int64_t day);

// ---- The inbox ---------------------------------------------------------------------------------

inline constexpr const char* kLettersIntroOffline =
    "راسل قادة العالم: كل قائد يرد حسب علاقتكم وشخصيته. الرسائل تمهّد للمعاهدات والسلام.";
inline constexpr const char* kLettersIntroOnline =
    "راسل قادة الدول الأخرى مباشرة. اللاعبون الحقيقيون يقرؤون رسائلك ويردون بأنفسهم.";
inline constexpr const char* kForumPreviewEmpty = "دردشة عامة يقرؤها كل قادة العالم";
inline constexpr const char* kLettersHint = "لا رسائل بعد. ابدأ بتحية جارك أو اقترح تحالفاً.";
inline constexpr const char* kAnnounceLabel = "إعلان منبثق لكل اللاعبين (100 ذهب)";

struct BlocRowView {
  std::string bloc;
  QString title;
  QString subtitle;
  int badge = 0;  // 0: a chevron instead
};

struct InboxRowView {
  int country = -1;
  QString flag;  // the three-letter id
  QString name;
  bool playerTag = false;
  QString text;  // the last letter, with "أنت: " before the player's own
  int unread = 0;
  QString date;  // of the last letter; shown when nothing is unread
};

struct InboxView {
  QString intro;
  QString forumPreview;
  int forumBadge = 0;
  std::vector<BlocRowView> blocs;
  bool announce = false;
  std::optional<AdminRowView> admin;
  bool hint = false;
  std::vector<InboxRowView> rows;  // most recent correspondent first
};

InboxView inboxView(const GameController& controller);
AdminRowView adminRowView(const GameController& controller);

/// Asks "حذف المحادثة مع <name>" and, on "احذف", hides the whole exchange from the player;
/// `done` once answered, true when something was cleared.
void clearConversation(QWidget* context, GameController& controller, int country,
                       std::function<void(bool)> done = {});

/// The small "لاعب" tag beside a country a person plays in an online round.
class PlayerTag : public QWidget {
  Q_OBJECT

 public:
  explicit PlayerTag(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

/// The world forum's row: the newest post of a sender not muted and the unread badge.
class WorldRow : public HoldCard {
  Q_OBJECT

 public:
  WorldRow(GameController& controller, const InboxView& view, QWidget* parent = nullptr);
};

/// One conversation's row: a tap opens it, a long press clears it.
class InboxRow : public HoldCard {
  Q_OBJECT

 public:
  InboxRow(GameController& controller, const InboxRowView& row, QWidget* parent = nullptr);
  int country() const { return country_; }

 private:
  int country_;
};

class LettersSheetInbox : public QWidget {
  Q_OBJECT

 public:
  explicit LettersSheetInbox(GameController& controller, QWidget* parent = nullptr);

 private:
  void rebuild_();

  QPointer<GameController> controller_;
  QScrollArea* scroll_ = nullptr;
};

/// The title and icon a conversation's sheet carries.
struct ThreadHead {
  QString title;
  const char* icon = "forum";
  unsigned int color = 0;
};
ThreadHead threadHead(const GameController& controller, std::int64_t conversation,
                      const std::optional<std::string>& bloc);

// ---- Opening -----------------------------------------------------------------------------------

/// The letters sheet at 0.92 of the window: a bloc's chat, else the conversation of `country`
/// (a country index, -1 or -4), else the inbox.
void showLetters(QWidget* context, GameController& controller,
                 std::optional<std::int64_t> country = std::nullopt,
                 std::optional<std::string> bloc = std::nullopt, std::function<void()> done = {});
void showWorldChat(QWidget* context, GameController& controller, std::function<void()> done = {});
void showCouncilChat(QWidget* context, GameController& controller, std::function<void()> done = {});

void registerLettersSheet(Navigator& navigator);

}  // namespace dravik
