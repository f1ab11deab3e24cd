#pragma once
// Texts a player sends to the round server as an item use with a text: a
// complaint about the security council to the game's administration (free),
// and a pop-up announcement to every player of the round (paid in gold). One
// form serves both.

#include <QString>

#include <cstdint>
#include <functional>

#include "ui/navigator.h"

class QPlainTextEdit;
class QWidget;

namespace dravik {

class DialogRoute;
class GameController;

struct PaidPost {
  QString title;
  QString explanation;
  QString hint;
  QString confirm;
  QString item;  // the store item the server handles
  int maxLength = 0;
  std::int64_t price = 0;  // gold; 0 is free
};

const PaidPost& councilComplaintPost();
const PaidPost& announcementPost();

/// What the form shows for the gold held when it opens.
struct PostFormView {
  bool goldLine = false;   // only for a paid post
  QString goldText;        // "رصيدك " + gold + " ذهب"
  bool goldShort = false;  // the gold is below the price: the line is red
  bool confirmEnabled = true;
};
PostFormView postFormView(const PaidPost& post, std::int64_t gold);

/// The form's text field: what goes past the limit is cut off where it is typed.
QPlainTextEdit* paidPostField(const PaidPost& post, QWidget* parent);

/// Opens the form of `post`; once it closes with a text the text goes to the server and its answer is
/// toasted. Without a session nothing happens; a paid post in a round without gold only toasts why.
void sendPaidPost(QWidget* context, GameController& controller, const PaidPost& post,
                  std::function<void()> done = {});

void showCouncilComplaint(QWidget* context, GameController& controller, std::function<void()> done = {});
void showAnnounceDialog(QWidget* context, GameController& controller, std::function<void()> done = {});

void registerPaidPosts(Navigator& navigator);

}  // namespace dravik
