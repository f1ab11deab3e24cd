#include "features/online/paid_posts.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextCursor>

#include <algorithm>
#include <memory>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/online/round_gold.h"
#include "game/game_controller.h"
#include "game/online/online_session.h"
#include "ui/dialog_actions.h"
#include "ui/dialog_route.h"
#include "ui/haptics.h"
#include "ui/navigator_game_entry.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

constexpr int kPostWidth = 380;
constexpr int kPostBoxMargins = 2 * 24;  // the dialog box's own side margins
constexpr int kPostLinesLeast = 3;
constexpr int kPostLinesMost = 5;

}  // namespace

const PaidPost& councilComplaintPost() {
  static const PaidPost post{
      .title = QStringLiteral("شكوى على مجلس الأمن"),
      .explanation = QStringLiteral(
          "إن كان المجلس يتخذ قرارات لمصلحته أو لمصلحة تكتلاته ويظلم اللاعبين، اشرح ما حصل: من، "
          "ومتى، وأي قرار. تصل شكواك إلى إدارة اللعبة مع حال المجلس الآن لتراجعها وتقرر."),
      .hint = QStringLiteral("ماذا حصل؟"),
      .confirm = QStringLiteral("أرسل الشكوى"),
      .item = QStringLiteral("complaint"),
      .maxLength = 1000,
      .price = 0};
  return post;
}

const PaidPost& announcementPost() {
  static const PaidPost post{
      .title = QStringLiteral("إعلان منبثق لكل اللاعبين"),
      .explanation = QStringLiteral(
          "يظهر إعلانك في نافذة منبثقة لكل لاعبي الجولة، باسم دولتك واسمك، مقابل 100 ذهب. إعلان "
          "واحد كل ساعة، و200 حرف كحد أقصى."),
      .hint = QStringLiteral("نص الإعلان"),
      .confirm = QStringLiteral("انشر بـ100 ذهب"),
      .item = QStringLiteral("announce"),
      .maxLength = 200,
      .price = 100};
  return post;
}

PostFormView postFormView(const PaidPost& post, std::int64_t gold) {
  PostFormView view;
  if (post.price <= 0) return view;
  view.goldLine = true;
  view.goldText = QStringLiteral("رصيدك ") + QString::number(gold) + QStringLiteral(" ذهب");
  view.goldShort = gold < post.price;
  view.confirmEnabled = !view.goldShort;
  return view;
}

QPlainTextEdit* paidPostField(const PaidPost& post, QWidget* parent) {
  auto* field = new QPlainTextEdit(parent);
  field->setObjectName(QStringLiteral("post-field"));
  field->setPlaceholderText(post.hint);
  field->setFont(kitFont(14, 500));
  field->setTabChangesFocus(true);
  field->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  const int line = QFontMetrics(field->font()).lineSpacing();
  const int chrome = 2 * static_cast<int>(field->document()->documentMargin()) + 2 * field->frameWidth();
  field->setMinimumHeight(kPostLinesLeast * line + chrome);
  field->setMaximumHeight(kPostLinesMost * line + chrome);
  const int limit = post.maxLength;
  QObject::connect(field, &QPlainTextEdit::textChanged, field, [field, limit] {
    const QString text = field->toPlainText();
    if (text.size() <= limit) return;
    // What the player typed or pasted last is what goes: the cursor marks where it ended.
    QTextCursor cursor = field->textCursor();
    const int end = cursor.position();
    const int over = static_cast<int>(text.size()) - limit;
    const int from = std::max(0, end - over);
    const QSignalBlocker quiet(field);
    cursor.setPosition(from);
    cursor.setPosition(from + over, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    field->setTextCursor(cursor);
  });
  return field;
}

void sendPaidPost(QWidget* context, GameController& controller, const PaidPost& post,
                  std::function<void()> done) {
  auto finish = std::make_shared<std::function<void()>>(std::move(done));
  auto end = [finish] {
    if (*finish) std::exchange(*finish, {})();
  };
  OnlineSession* session = controller.online().session();
  if (!session) return end();
  if (post.price > 0 && roundWithoutGold(*session)) {
    showToast(context, qtext(kNoGoldText), true);
    return end();
  }
  const QPointer<QWidget> caller(context);
  const QPointer<OnlineSession> link(session);
  const QString item = post.item;
  auto* route = new DialogRoute(true, [caller, link, item, end](const QVariant& value) {
    if (!value.isValid() || !stillShown(caller) || !link) return end();
    link->useItem(item, std::nullopt, value.toString())
        .then(QCoreApplication::instance(), [caller, end](const CommandResult& result) {
          if (stillShown(caller)) {
            if (result.ok) haptic(Haptic::medium);
            QString message = qtext(result.msg.value_or(std::string()));
            if (message.isEmpty())
              message = result.ok ? QStringLiteral("تم") : QStringLiteral("تعذر الإرسال");
            showToast(caller, message, !result.ok);
          }
          end();
        });
  });
  route->setObjectName(QStringLiteral("post-") + post.item);
  QBoxLayout* content = route->content();
  QWidget* box = route->box();
  auto* form = new QWidget(box);
  form->setObjectName(QStringLiteral("post-form"));
  form->setFixedWidth(kPostWidth - kPostBoxMargins);
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  QLabel* title = plainLabel(post.title, 17, 800, Qt::white, form);
  title->setObjectName(QStringLiteral("post-title"));
  title->setWordWrap(true);
  column->addWidget(title);
  column->addWidget(
      wrappedLabel(post.explanation, 12, 500, Kit::grey, QStringLiteral("post-explanation"), form));
  QPlainTextEdit* field = paidPostField(post, form);
  column->addWidget(field);
  QLabel* count =
      plainLabel(QStringLiteral("0/") + QString::number(post.maxLength), 11.5, 600, argb(Kit::grey), form);
  count->setObjectName(QStringLiteral("post-count"));
  QObject::connect(field, &QPlainTextEdit::textChanged, count, [field, count, limit = post.maxLength] {
    count->setText(QString::number(field->toPlainText().size()) + QStringLiteral("/") +
                   QString::number(limit));
  });
  column->addWidget(count);
  const PostFormView view = postFormView(post, session->gold());
  QLabel* gold = nullptr;
  if (view.goldLine) {
    gold = plainLabel(view.goldText, 13, 800, argb(view.goldShort ? Kit::red : Kit::amber), form);
    gold->setObjectName(QStringLiteral("post-gold"));
    column->addWidget(gold);
  }
  content->addWidget(form);
  content->addSpacing(16);
  PrimaryButton* send =
      addDialogActions(route, {.cancelName = QStringLiteral("post-cancel"),
                               .confirm = {.label = post.confirm,
                                           .action = [route, field] { route->close(field->toPlainText()); },
                                           .icon = iconNamed("send"),
                                           .color = argb(Kit::amber)},
                               .confirmName = QStringLiteral("post-send")});
  send->setEnabled(view.confirmEnabled);
  // Gold that arrives while the form is open (a gift, the owner's grant) counts at once.
  if (gold) {
    QObject::connect(session, &OnlineSession::goldChanged, gold, [gold, send, link, post] {
      if (!link) return;
      const PostFormView now = postFormView(post, link->gold());
      gold->setText(now.goldText);
      QPalette ink = gold->palette();
      ink.setColor(QPalette::WindowText, argb(now.goldShort ? Kit::red : Kit::amber));
      gold->setPalette(ink);
      send->setEnabled(now.confirmEnabled);
    });
  }
  if (!showDialogRoute(context, route)) return end();
  route->growIn();
  field->setFocus();
}

void showCouncilComplaint(QWidget* context, GameController& controller, std::function<void()> done) {
  sendPaidPost(context, controller, councilComplaintPost(), std::move(done));
}

void showAnnounceDialog(QWidget* context, GameController& controller, std::function<void()> done) {
  sendPaidPost(context, controller, announcementPost(), std::move(done));
}

void registerPaidPosts(Navigator& navigator) {
  addGameEntry<ShowCouncilComplaint>(navigator, showCouncilComplaint);
  addGameEntry<ShowAnnounceDialog>(navigator, showAnnounceDialog);
}

}  // namespace dravik
