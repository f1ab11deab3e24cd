/*
 * Runs the administrators' forum page, the dialog that asks for its code, and the hidden way in by
 * holding a page title. The page gets a code from the preferences or the dialog, loads the server
 * list and picks the first server. It then either gives way to the owner's console or starts the
 * forum, which is read once and then polled. Replies land in view_ or error_, and rebuild_ draws
 * the whole page from those fields. Requests are asynchronous, so their handlers check that the
 * page still exists, and forum replies also carry a serial that tells whether the reader has since
 * changed server.
 */
#include "features/online/admin_chat_screen.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QSet>

#include <boost/json.hpp>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/online/online_answer.h"
#include "features/online/online_prefs.h"
#include "features/online/owner_console.h"
#include "features/online/paid_posts.h"
#include "ui/chip_wrap.h"
#include "ui/dialog_actions.h"
#include "ui/dialog_route.h"
#include "ui/flags.h"
#include "ui/icons.h"
#include "ui/kit_text.h"
#include "ui/page_stack.h"
#include "ui/snack_bar.h"
#include "ui/title_badge.h"
#include "ui/toggle_rows.h"
#include "ui/ui_clock.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

// Both are in milliseconds: how long a title must be held, and how long a failed post's message
// stays.
constexpr int kAdminHoldMs = 500;
constexpr int kAdminSnackMs = 3000;

// The codes the owner check refused in this run; memory only, like the code.
QSet<QString>& _acRefused() {
  // One set for the whole process, so a refusal noted by one page is known to the next one opened.
  static QSet<QString> refused;
  return refused;
}

// One post: the name row, then the message.
class AdminChatScreenPost : public QWidget {
 public:
  // The optional parts of the name row are created with head as their parent and not added to it
  // by hand. A badge takes the place of the written title; the title shows only without a badge.
  AdminChatScreenPost(const AdminPostView& post, QWidget* parent) : QWidget(parent), admin_(post.admin) {
    setObjectName(QStringLiteral("admin-post"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    auto* head = new ChipWrap(6, this);
    if (post.admin) new IconView(iconNamed("verified"), 16, argb(Kit::amber), head);
    if (!post.flag.isEmpty()) new CountryFlag(post.flag, 14, argb(Kit::grey), std::nullopt, head);
    QLabel* name = plainLabel(post.name, 13.5, 800, argb(post.admin ? Kit::amber : Kit::sky), head);
    name->setObjectName(QStringLiteral("post-name"));
    if (post.badge) {
      auto* badge = new TitleBadge(*post.badge, 9.5, head);
      badge->setObjectName(QStringLiteral("post-badge"));
    } else if (!post.title.isEmpty()) {
      QLabel* title = plainLabel(post.title, 10.5, 600, argb(0xFFFDE68A), head);
      title->setObjectName(QStringLiteral("post-title"));
    }
    column->addWidget(head);
    QLabel* text = plainLabel(ownWords(post.text), 13.5, 500, argb(0xFFE2E8F0), this);
    text->setObjectName(QStringLiteral("post-text"));
    text->setWordWrap(true);
    column->addWidget(text);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // Ordinary posts use the common card. Posts by administrators get an amber frame, inset by
    // 0.6, half of the 1.2 pen width, so the outline is not cut off at the widget's edge.
    if (!admin_) return paintEraCard(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(withAlpha(Kit::amber, 0.12));
    painter.setPen(QPen(withAlpha(Kit::amber, 0.7), 1.2));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 14, 14);
  }

 private:
  bool admin_;
};

// Holds a press on a title: after a while it opens the administrators' entry instead of nothing.
class TitleHold : public QObject {
 public:
  // The title is the parent, so this object and its timer end with the label and the raw title_
  // pointer stays valid for as long as the timer can fire.
  explicit TitleHold(QWidget* title)
      : QObject(title), title_(title), timer_(UiClock::current().createTimer()) {
    timer_->onTimeout = [this] { navigate(title_, nullptr, ShowAdminChat{.forumOnly = false}); };
    title->installEventFilter(this);
  }

 protected:
  // A left press starts the timer; release, leaving or hiding stops it. Letting go after 300 ms
  // does nothing, while holding for 500 ms opens the entry. The stopping events return false, so
  // the title still receives them.
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        // Taken here, so the release comes back to the title.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
        timer_->start(kAdminHoldMs);
        return true;
      case QEvent::MouseButtonRelease:
      case QEvent::Leave:
      case QEvent::Hide:
        timer_->stop();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  QWidget* title_;
  std::unique_ptr<UiTimer> timer_;
};

}  // namespace

// Only a 403 from the owner check puts a code in the set. For such a code withCode_ goes straight
// to the forum and spares the request.
bool adminCodeRefused(const QString& code) {
  return _acRefused().contains(code);
}
// After this, a code refused earlier goes through the owner check again.
void forgetRefusedAdminCodes() {
  _acRefused().clear();
}

// Calls done with the code, or with nothing when the dialog closes without one. The route's close
// handler reports the result, so every way of closing it ends in the same call.
void askAdminCode(QWidget* context, std::function<void(std::optional<QString>)> done) {
  // Shared by the confirm button, which fills it, and the close handler, which reads it. It starts
  // out empty, which stands for a cancelled dialog.
  auto answer = std::make_shared<std::optional<QString>>();
  auto* route = new DialogRoute(true, [answer, done](const QVariant&) { done(*answer); });
  route->setObjectName(QStringLiteral("admin-code-dialog"));
  QWidget* box = route->box();
  QBoxLayout* content = route->content();
  content->addWidget(plainLabel(qtext("دخول الإدارة"), 17, 900, Qt::white, box));
  content->addWidget(
      dialogText(qtext("اكتب رمز «حساب الإدارة في التطبيق» من لوحة الإدارة. حسابك كلاعب يبقى كما هو."),
                 QStringLiteral("admin-code-text"), box));
  content->addWidget(plainLabel(qtext("رمز الإدارة"), 12.5, 700, argb(0xFFCBD5E1), box));
  auto* field = new QLineEdit(box);
  field->setObjectName(QStringLiteral("admin-code-field"));
  field->setFont(kitFont(15, 700));
  // The surrounding text is Arabic; the code is entered from left to right regardless.
  field->setLayoutDirection(Qt::LeftToRight);
  field->setEchoMode(QLineEdit::Password);
  field->setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
  field->setStyleSheet(
      QStringLiteral("QLineEdit { background: rgba(148,163,184,0.14); color: white; border: none; "
                     "border-radius: 10px; padding: 8px 10px; }"));
  content->addWidget(field);
  QPointer<DialogRoute> guard = route;
  QPointer<QLineEdit> fieldGuard = field;
  addDialogActions(route, {.cancelName = QStringLiteral("admin-code-cancel"),
                           .confirm = {.label = qtext("دخول"),
                                       .action =
                                           [guard, answer, fieldGuard] {
                                             if (!guard || !fieldGuard) return;
                                             const QString code = adminCodeOf(fieldGuard->text());
                                             // An input with no code in it leaves the answer empty
                                             // and still closes the dialog, so the caller sees the
                                             // same result as after a cancel.
                                             if (!code.isEmpty()) *answer = code;
                                             guard->close();
                                           },
                                       .icon = iconNamed("login")},
                           .confirmName = QStringLiteral("admin-code-go")});
  // When the dialog can't be shown, the caller is still answered and isn't left waiting.
  if (!showDialogRoute(context, route)) {
    done(std::nullopt);
    return;
  }
  route->growIn();
  field->setFocus();
}

// ---- AdminChatScreen -----------------------------------------------------------------------------

AdminChatScreen::AdminChatScreen(bool forumOnly, QWidget* parent)
    : OnlinePage(QStringLiteral("admin-chat"), qtext("منبر الإدارة"), parent), forumOnly_(forumOnly) {
  auto* leave = new IconButton(iconNamed("logout"), 22);
  leave->setObjectName(QStringLiteral("admin-chat-leave"));
  leave->setToolTip(qtext("خروج من حساب الإدارة"));
  connect(leave, &QAbstractButton::clicked, this, [this] { leaveChat(); });
  setBarAction(leave);

  // The composer sits in the page's own layout and not in the scrolled column that rebuild_
  // clears, so a half-written message survives each poll.
  composer_ = new QWidget(this);
  composer_->setObjectName(QStringLiteral("admin-chat-composer"));
  auto* row = new QHBoxLayout(composer_);
  row->setContentsMargins(12, 8, 12, 12);
  row->setSpacing(8);
  PaidPost shape{.hint = qtext("اكتب للعالم باسمك من الإدارة"), .maxLength = kAdminPostMax};
  field_ = paidPostField(shape, composer_);
  field_->setObjectName(QStringLiteral("admin-chat-field"));
  // The field is between one and two lines high, plus its margins and frame. With a line of 20, a
  // margin of 4 and a frame of 1, chrome is 10 and the height runs from 30 to 50.
  const int line = QFontMetrics(field_->font()).lineSpacing();
  const int chrome = 2 * static_cast<int>(field_->document()->documentMargin()) + 2 * field_->frameWidth();
  field_->setMinimumHeight(line + chrome);
  field_->setMaximumHeight(2 * line + chrome);
  row->addWidget(field_, 1);
  auto* send = new PrimaryButton({.label = qtext("أرسل"),
                                  .action = [this] { postMessage(); },
                                  .icon = iconNamed("send"),
                                  .compact = true},
                                 composer_);
  send->setObjectName(QStringLiteral("admin-chat-send"));
  send_ = send;
  row->addWidget(send, 0, Qt::AlignBottom);
  static_cast<QVBoxLayout*>(layout())->addWidget(composer_);

  // Each tick reads quietly, so a failed poll does not replace the posts with an error, and then
  // starts the next wait without waiting for the reply.
  poll_ = UiClock::current().createTimer();
  poll_->onTimeout = [this] {
    // A page taken off its stack waits only for its deletion.
    if (!isVisible()) return;
    read(true);
    poll_->start(kAdminPollMs);
  };
  QScrollBar* bar = scroll()->verticalScrollBar();
  // Word-wrapped cards can grow after the first scroll to the end. While endPending_ is set, each
  // change of range moves the bar to the new end.
  connect(bar, &QScrollBar::rangeChanged, this, [this](int, int max) {
    if (endPending_) scroll()->verticalScrollBar()->setValue(max);
  });
  // The reader moved the list: it stays where it was put.
  connect(bar, &QAbstractSlider::actionTriggered, this, [this] { endPending_ = false; });
  // Draws the first state, with no view and no servers yet. It has to follow the creation of
  // field_ and send_, which rebuild_ uses.
  rebuild_(false);
  // After the constructor: a replacement by the console needs this page on its stack.
  QMetaObject::invokeMethod(
      this, [this] { askCode(); }, Qt::QueuedConnection);
}

AdminChatScreen::~AdminChatScreen() = default;

bool AdminChatScreen::polling() const {
  return poll_ && poll_->isActive();
}

// Needs a chosen server: chosen_ is dereferenced unchecked. read and postMessage test it first,
// and checkOwner_ runs only after withCode_ has set it.
OnlineApi AdminChatScreen::api_() const {
  return OnlineApi::at(servers_[*chosen_].address);
}

// A stored code skips the dialog. Loading the preferences comes first because withCode_ needs them
// for the server list.
void AdminChatScreen::askCode() {
  prefs_ = OnlinePrefs::load();
  code_ = prefs_->adminKey();
  if (!code_.isEmpty()) return withCode_();
  QPointer<AdminChatScreen> self = this;
  askAdminCode(this, [self](std::optional<QString> code) {
    if (!self) return;
    if (!code) {
      // Without a code there is nothing to show, so the page closes, but only while it is on top;
      // otherwise pop would remove another page.
      if (PageStack* stack = PageStack::of(self); stack && stack->top() == self) stack->pop();
      return;
    }
    self->code_ = *code;
    // Stored before a server has seen it, so the next visit starts without the dialog. Leaving
    // through leaveChat clears it.
    self->prefs_->setAdminKey(*code);
    self->withCode_();
  });
}

void AdminChatScreen::withCode_() {
  QPointer<AdminChatScreen> self = this;
  onAnswer(
      RoundDirectory(prefs_).servers(),
      [self](std::vector<ServerEntry> servers) {
        if (!self) return;
        self->servers_ = std::move(servers);
        // With no servers chosen_ stays unset, so reading and posting do nothing and the page
        // shows its empty state.
        if (self->servers_.empty()) {
          self->rebuild_(false);
          Q_EMIT self->answered();
          return;
        }
        self->chosen_ = 0;
        if (self->forumOnly_ || adminCodeRefused(self->code_)) return self->startForum_();
        self->checkOwner_();
      },
      [self](const QString& message) {
        if (!self) return;
        self->error_ = message;
        self->rebuild_(false);
        Q_EMIT self->answered();
      });
}

// Asks the first server whether the code is the owner's. Success replaces this page with the
// console, a 403 or 404 means the forum, and other failures show an error without starting the
// forum or its polling.
void AdminChatScreen::checkOwner_() {
  QPointer<AdminChatScreen> self = this;
  const QString code = code_;
  api_().owner(code_, QStringLiteral("owner-summary")).then(this, [self, code](QFuture<json::object> done) {
    if (!self) return;
    try {
      // The future is already finished here; the call rethrows a failure stored in it, which is
      // what leads to the catch branches.
      done.waitForFinished();
      auto* console = new OwnerHomeScreen(code, self->servers_);
      Q_EMIT self->answered();
      replacePage(self, console);
      return;
    } catch (const OnlineException& e) {
      if (e.status == 403 || e.status == 404) {
        // Only 403 is remembered as a refusal of the code. After a 404 the next visit asks again.
        if (e.status == 403) _acRefused().insert(code);
        return self->startForum_();
      }
      self->error_ = e.message;
    } catch (...) {
      self->error_ = qtext(OnlineText::unclear);
    }
    self->rebuild_(false);
    Q_EMIT self->answered();
  });
}

void AdminChatScreen::startForum_() {
  // The first read is not quiet: nothing is on the page yet, so a failure has to be shown.
  read(false);
  poll_->start(kAdminPollMs);
}

void AdminChatScreen::read(bool quiet) {
  if (!chosen_) return;
  QPointer<AdminChatScreen> self = this;
  // Kept to recognise late replies. If a request leaves with serial 3 and chooseServer raises it
  // to 4, the reply no longer matches and is dropped, so one server's posts don't appear under
  // another.
  const std::uint64_t serial = serial_;
  onAnswer(
      api_().adminChat(code_),
      [self, serial](json::object reply) {
        if (!self) return;
        // A reply for a server the reader has left is dropped.
        if (self->serial_ != serial) return Q_EMIT self->answered();
        // Has to run before the move below, since it compares the posts now shown with the new
        // reply to decide whether to scroll to the end.
        const bool toEnd = adminForumScrolls(self->view_, reply);
        self->view_ = std::move(reply);
        self->error_.reset();
        self->rebuild_(toEnd);
        Q_EMIT self->answered();
      },
      [self, serial, quiet](const QString& message) {
        if (!self) return;
        if (!quiet && self->serial_ == serial) {
          self->error_ = message;
          self->rebuild_(false);
        }
        Q_EMIT self->answered();
      });
}

// Ignores an index past the list and the server already chosen. The serial is raised before the
// new read, so that read carries the new number while requests still under way keep the old one.
void AdminChatScreen::chooseServer(std::size_t server) {
  if (server >= servers_.size() || chosen_ == server) return;
  chosen_ = server;
  ++serial_;
  view_.reset();
  error_.reset();
  rebuild_(false);
  read(false);
}

void AdminChatScreen::postMessage() {
  const QString text = field_->toPlainText().trimmed();
  if (text.isEmpty() || !chosen_ || sending_) return;
  // Set until the reply or the failure arrives, so a second tap can't send the same text twice.
  // The rebuild after it lets the composer show that state.
  sending_ = true;
  rebuild_(false);
  QPointer<AdminChatScreen> self = this;
  const std::uint64_t serial = serial_;
  onAnswer(
      api_().adminSend(code_, text),
      [self, serial](json::object reply) {
        if (!self) return;
        // Cleared before the serial is tested: after a change of server the reply is dropped, but
        // the composer must still be released.
        self->sending_ = false;
        if (self->serial_ == serial) {
          self->field_->clear();
          self->view_ = std::move(reply);
          self->error_.reset();
        }
        self->rebuild_(true);
        Q_EMIT self->answered();
      },
      [self](const QString& message) {
        if (!self) return;
        self->sending_ = false;
        // The message passes by in a snack bar and error_ stays untouched. The text is left in the
        // field for another try.
        showSnackBar(self, message, kAdminSnackMs);
        self->rebuild_(false);
        Q_EMIT self->answered();
      });
}

void AdminChatScreen::leaveChat() {
  // The button exists before the queued askCode has loaded the preferences, so they may still be
  // missing here.
  if (!prefs_) prefs_ = OnlinePrefs::load();
  prefs_->setAdminKey({});
  code_.clear();
  poll_->stop();
  if (PageStack* stack = PageStack::of(this); stack && stack->top() == this) stack->pop();
}

void AdminChatScreen::rebuild_(bool toEnd) {
  QScrollBar* bar = scroll()->verticalScrollBar();
  // Read before the column is cleared, because emptying it can shrink the range and move the bar.
  const int kept = bar->value();
  QVBoxLayout* column = clearColumn();
  QWidget* body = this->body();
  const AdminForumView v = adminForumView(view_, error_.has_value(), servers_.size(), sending_);
  if (v.chips) {
    auto* chips = new ChipWrap(8, body);
    chips->setObjectName(QStringLiteral("admin-servers"));
    for (std::size_t i = 0; i < servers_.size(); ++i) {
      auto* chip = new ChoiceChip(
          {.label = servers_[i].name, .selected = chosen_ == i, .onTap = [this, i] { chooseServer(i); }},
          chips);
      chip->setObjectName(QStringLiteral("admin-server-") + QString::number(i));
    }
    column->addWidget(chips);
  }
  if (error_) {
    QLabel* line = plainLabel(*error_, 13.5, 700, argb(Kit::red), body);
    line->setObjectName(QStringLiteral("admin-chat-error"));
    line->setWordWrap(true);
    column->addWidget(line);
  }
  if (v.spinner) {
    auto* spinner = new QProgressBar(body);
    spinner->setObjectName(QStringLiteral("admin-chat-spinner"));
    // A range of 0 to 0 makes Qt show a busy indicator without a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(120, 6);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
  }
  if (!v.empty.isEmpty()) {
    QLabel* empty = centredLabel(plainLabel(v.empty, 14, 600, argb(Kit::grey), body));
    empty->setObjectName(QStringLiteral("admin-chat-empty"));
    column->addSpacing(40);
    column->addWidget(empty);
  }
  for (const AdminPostView& post : v.posts) column->addWidget(new AdminChatScreenPost(post, body));
  column->addStretch(1);
  field_->setEnabled(v.fieldEnabled);
  send_->setEnabled(v.sendEnabled);
  // The first time the field opens it takes the keys: left on the back button, a first space typed
  // would close the forum.
  if (v.fieldEnabled && !fieldFocused_) {
    fieldFocused_ = true;
    field_->setFocus();
  }
  // Once the layout has taken the new cards: the end (kept there as the range grows), or where the reader
  // was.
  endPending_ = toEnd;
  QPointer<QScrollBar> guard = bar;
  QMetaObject::invokeMethod(
      this,
      [guard, toEnd, kept] {
        // The maximum is read when this runs, not when it was queued, so it counts the new cards.
        // setValue clamps: a kept position of 900 in a list that now ends at 600 becomes 600.
        if (guard) guard->setValue(toEnd ? guard->maximum() : kept);
      },
      Qt::QueuedConnection);
}

void holdTitleForAdminChat(OnlinePage* page) {
  // Relies on the title label being named after its page, as in admin-chat-title for a page named
  // admin-chat. Without such a label nothing happens. The new object belongs to the title, so no
  // pointer is kept.
  if (auto* title = page->findChild<QLabel*>(page->objectName() + QStringLiteral("-title")))
    new TitleHold(title);
}

void registerAdminChat(Navigator& navigator) {
  navigator.add<ShowAdminChat>(
      [](const NavCall& call, const ShowAdminChat& entry, NavDone<ShowAdminChat> done) {
        // Without a window or a page stack nothing opens. done is called in either case, and right
        // after the push, so it doesn't wait for the page to be closed.
        if (PageStack* stack = call.window ? call.window->findChild<PageStack*>() : nullptr)
          stack->push(new AdminChatScreen(entry.forumOnly));
        done();
      });
}

}  // namespace dravik
