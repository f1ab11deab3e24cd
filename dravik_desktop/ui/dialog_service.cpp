/*
 * Offers the app's dialogs behind one replaceable service, where a request is answered once even
 * when no dialog can open. Callers reach it through current, which prefers an installed service to
 * the built-in one. The requests here go through answerOnce: it wraps the caller's callback, lets
 * a lambda build and show the dialog, and gives the refusal itself when that lambda returns false.
 * The dialogs come from DialogRoute directly or from the free functions confirmTyped and askCount.
 */
#include "ui/dialog_service.h"

#include <QBoxLayout>
#include <QLabel>

#include <memory>
#include <utility>

#include "ui/confirm_typed.h"
#include "ui/count_tap.h"
#include "ui/dialog_route.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

// Not owned: an installed service must outlive its use, and nullptr brings back the built-in one.
DialogService* gInstalledDialogs = nullptr;

/// Hands `done` to `open` and, when no dialog could be opened, answers with `refusal` itself.
template <class T>
void answerOnce(std::function<void(T)> done, T refusal,
                const std::function<bool(std::function<void(T)>)>& open) {
  // Shared, because std::function copies its callable: with a plain bool, the copy held by the
  // dialog and the one kept here would each count for themselves.
  auto answered = std::make_shared<bool>(false);
  auto once = [done = std::move(done), answered](T value) {
    if (std::exchange(*answered, true)) return;
    if (done) done(std::move(value));
  };
  // A route that found no overlay is deleted without calling back, so the refusal is given here;
  // had an answer already come, the flag drops this one.
  if (!open(once)) once(std::move(refusal));
}

QLabel* dialogTitle(const QString& text, const QString& name, QWidget* box) {
  auto* title = new QLabel(text, box);
  title->setObjectName(name);
  title->setTextFormat(Qt::PlainText);
  title->setWordWrap(true);
  title->setAlignment(Qt::AlignCenter);
  title->setProperty("textStyle", QStringLiteral("dialogTitle"));
  return title;
}

}  // namespace

DialogService& DialogService::current() {
  static DialogService window;
  return gInstalledDialogs ? *gInstalledDialogs : window;
}

void DialogService::install(DialogService* service) {
  gInstalledDialogs = service;
}

void DialogService::confirm(QWidget* context, const ConfirmAsk& ask, std::function<void(bool)> done) {
  // The builder may capture by reference because answerOnce runs it before returning. The route's
  // callback runs later and so keeps its own copy of answer.
  answerOnce<bool>(std::move(done), false, [&](std::function<void(bool)> answer) {
    auto* route =
        new DialogRoute(true, [answer](const QVariant& value) { answer(value.isValid() && value.toBool()); });
    route->setFill(ask.fill);
    QBoxLayout* content = route->content();
    QWidget* box = route->box();
    if (ask.icon.isNull()) {
      content->addWidget(dialogTitle(ask.title, QStringLiteral("ask-title"), box));
    } else {
      auto* head = new QHBoxLayout;
      head->setSpacing(8);
      head->addStretch(1);
      auto* icon =
          new IconView(ask.icon, 22, ask.iconColor.isValid() ? ask.iconColor : QColor(Qt::white), box);
      icon->setObjectName(QStringLiteral("ask-icon"));
      head->addWidget(icon);
      head->addWidget(dialogTitle(ask.title, QStringLiteral("ask-title"), box));
      head->addStretch(1);
      content->addLayout(head);
    }
    if (!ask.text.isEmpty()) {
      content->addSpacing(12);
      content->addWidget(dialogText(ask.text, QStringLiteral("ask-text"), box));
    }
    content->addSpacing(20);
    PrimaryButton* accept = addDialogChoice(route, ask.cancel, QStringLiteral("ask-cancel"), ask.accept,
                                            QStringLiteral("ask-accept"), ask.acceptColor);
    // While the button is disabled, the dialog can only end in false, through cancelling or
    // dismissal.
    accept->setEnabled(ask.acceptEnabled);
    return showDialogRoute(context, route);
  });
}

void DialogService::confirmTyped(QWidget* context, const QStringList& points, const QString& title,
                                 std::function<void(bool)> done, const QString& accept) {
  answerOnce<bool>(std::move(done), false, [&](std::function<void(bool)> answer) {
    // Qualified, since the plain name would find this member function first.
    return dravik::confirmTyped(context, points, title, answer, accept) != nullptr;
  });
}

void DialogService::askCount(QWidget* context, const QString& title, qint64 current, qint64 maximum,
                             std::function<void(std::optional<qint64>)> done) {
  answerOnce<std::optional<qint64>>(
      std::move(done), std::nullopt, [&](std::function<void(std::optional<qint64>)> answer) {
        return dravik::askCount(context, title, current, maximum, answer) != nullptr;
      });
}

void DialogService::choose(QWidget* context, const QString& title, const QStringList& options,
                           std::function<void(std::optional<int>)> done, const QString& text) {
  answerOnce<std::optional<int>>(
      std::move(done), std::nullopt, [&](std::function<void(std::optional<int>)> answer) {
        auto* route = new DialogRoute(true, [answer](const QVariant& value) {
          // The index 0 is a valid QVariant, so the first option is not mistaken for a dismissal.
          answer(value.isValid() ? std::optional<int>(value.toInt()) : std::nullopt);
        });
        QBoxLayout* content = route->content();
        QWidget* box = route->box();
        content->addWidget(dialogTitle(title, QStringLiteral("choose-title"), box));
        if (!text.isEmpty()) {
          content->addSpacing(8);
          content->addWidget(dialogText(text, QStringLiteral("choose-text"), box));
        }
        content->addSpacing(12);
        // With no options the dialog has no buttons and can only be dismissed, which gives
        // nothing.
        for (int i = 0; i < options.size(); ++i) {
          auto* option = new GhostButton(
              {.label = options[i], .action = [route, i] { route->close(i); }, .expand = true}, box);
          option->setObjectName(QStringLiteral("choose-option-%1").arg(i));
          content->addWidget(option);
        }
        return showDialogRoute(context, route);
      });
}

}  // namespace dravik
